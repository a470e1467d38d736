/*
 * Writes distances given in kilometres as text and recognises the phrases that stand for the
 * phone's own place.
 */
#include "core/models/rich/MapOptions.h"

#include "core/values/RichCells.h"

#include <algorithm>

namespace kv {

QString distanceAsReadText(double kilometres)
{
    if (kilometres < 1) return QString::number(RichCells::roundedInteger(kilometres * 1000)) + u" m"_qs;
    // asprintf ignores the locale, so the decimal mark is a point everywhere.
    return QString::asprintf("%.1f km", kilometres);
}

QString distanceText(DistanceUnit unit, double kilometres)
{
    switch (unit) {
    case DistanceUnit::asRead:
        return distanceAsReadText(kilometres);
    case DistanceUnit::metres:
        return QString::number(RichCells::roundedInteger(kilometres * 1000));
    case DistanceUnit::kilometres:
        return QString::asprintf("%.2f", kilometres);
    }
    // Reached only by a value outside the enum; the switch has no default.
    return {};
}

const QStringList& myLocationWords()
{
    static const QStringList words{u"my location"_qs, u"mein standort"_qs};
    return words;
}

bool namesMyLocation(QStringView text)
{
    // The list lookup is case-sensitive, so the text must be lowered to match the lower-case
    // words.
    const QString lowered = text.trimmed().toString().toLower();
    return myLocationWords().contains(lowered);
}

bool mentionsMyLocation(QStringView text)
{
    // A part of the text is enough: "near My Location" matches here but not in namesMyLocation.
    return std::ranges::any_of(myLocationWords(),
                               [&](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
}

} // namespace kv
