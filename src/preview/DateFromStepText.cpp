/*
 * Reads a step's text as a moment by trying minutes, then fixed date forms, then a time of day.
 * The first reading that fits wins, so their order matters: four digits such as “1500” skip the
 * minutes, while “90” is an hour and a half after the reference. Text that fits none gives no
 * date.
 */
#include "preview/DateFromStepText.h"

#include "core/models/rich/CalendarModel.h"
#include "core/values/RichCells.h"
#include "core/values/TextRules.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace kv {

namespace {

// An optional sign and digits, four characters in all: always a clock time, never minutes.
bool isFourCharacterWholeNumber(const QString& text)
{
    if (text.size() != 4) return false;
    qsizetype i = (text.front() == u'+' || text.front() == u'-') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!(text.at(i) >= u'0' && text.at(i) <= u'9')) return false;
    return true;
}

} // namespace

std::optional<QDateTime> dateFromStepText(const QString& text, const QDateTime& reference,
                                          const QTimeZone& zone)
{
    const QString trimmed = trimSpacesAndTabs(text);
    if (trimmed.isEmpty()) return std::nullopt;

    if (!trimmed.contains(u':') && !isFourCharacterWholeNumber(trimmed)) {
        QString decimal = trimmed;
        // A decimal comma counts too: “1,5” is 1.5 minutes, or 90000 milliseconds.
        decimal.replace(u',', u'.');
        if (const auto minutes = RichCells::readDouble(decimal); minutes && std::isfinite(*minutes)) {
            // Beyond a few thousand years the moment means nothing; no step waits that long.
            if (std::abs(*minutes) > 1e9) return std::nullopt;
            return reference.addMSecs(qint64(std::llround(*minutes * 60000.0)));
        }
    }

    const QLocale posix(QLocale::C);
    for (const QString& format : {u"yyyy-MM-dd HH:mm"_qs, u"yyyy-MM-dd'T'HH:mm"_qs, u"yyyy-MM-dd"_qs}) {
        QDateTime read = posix.toDateTime(trimmed, format);
        if (!read.isValid()) continue;
        // Keeps the digits as read and places them in the zone, without converting between zones.
        read = QDateTime(read.date(), read.time(), zone);
        if (format == u"yyyy-MM-dd") read = QDateTime(read.date(), QTime(0, 0), zone).addSecs(32400);
        return read;
    }

    if (const auto minutes = minutesFromTime(trimmed)) {
        const QDateTime local = reference.toTimeZone(zone);
        QDateTime slot(local.date(), QTime(*minutes / 60, *minutes % 60), zone);
        if (!slot.isValid()) return std::nullopt;
        // Strictly later: “09:30” read at exactly 09:30 means tomorrow.
        if (slot > reference) return slot;
        return QDateTime(local.date().addDays(1), QTime(*minutes / 60, *minutes % 60), zone);
    }
    return std::nullopt;
}

} // namespace kv
