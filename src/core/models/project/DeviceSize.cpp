/*
 * Answers questions about a screen size from its row in the DeviceSize table: the drawn frame, the
 * texts for points and pixels, and the models sharing it. In the other direction it finds a size
 * from a typed name or from exact points. Name lookups compare both sides through deviceMatchKey,
 * so case, blanks and punctuation don't matter.
 */
#include "core/models/project/DeviceSize.h"

namespace kv {

namespace {

// Phones with a home button have a tall chin and forehead around the screen.
constexpr int homeButtonBezel = 50;
constexpr int edgeToEdgeBezel = 4;
constexpr int frameMargin = 12;

const QString times = u" \u00D7 "_qs;

} // namespace

// The margin is added once per axis, the bezel twice and only to the height: 375 × 667 with a home
// button gives 387 × 779.
QSize frameSize(DeviceSize size)
{
    const auto& row = enumRow(size);
    const int bezel = row.hasHomeButton ? homeButtonBezel : edgeToEdgeBezel;
    return QSize(row.width + frameMargin, row.height + frameMargin + 2 * bezel);
}

QString pointsText(DeviceSize size)
{
    const auto& row = enumRow(size);
    return QString::number(row.width) + times + QString::number(row.height) + u" pt"_qs;
}

QString pixelsText(DeviceSize size)
{
    const auto& row = enumRow(size);
    return QString::number(row.width * row.scale) + times + QString::number(row.height * row.scale) +
           u" px @"_qs + QString::number(row.scale) + u'x';
}

QStringList models(DeviceSize size)
{
    QStringList out;
    for (const auto model : enumRow(size).models)
        out.append(staticText(model));
    return out;
}

QString deviceMatchKey(QStringView text)
{
    QString key;
    key.reserve(text.size());
    const QString lower = text.toString().toLower();
    for (qsizetype i = 0; i < lower.size(); ++i) {
        // A surrogate pair is joined so that the letter test sees the real character; a high
        // surrogate at the very end is tested alone.
        const char32_t c = lower.at(i).isHighSurrogate() && i + 1 < lower.size()
                               ? QChar::surrogateToUcs4(lower.at(i), lower.at(i + 1))
                               : char32_t(lower.at(i).unicode());
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        if (QChar::isLetterOrNumber(c)) key.append(lower.mid(i, width));
        // Steps over the second half of a pair; the loop adds the remaining one.
        i += width - 1;
    }
    return key;
}

QString modelLabel(QStringView modelName, DeviceSize size)
{
    const QString key = deviceMatchKey(modelName);
    const QString shown = displayName(size);
    for (const auto model : enumRow(size).models) {
        const QString name = staticText(model);
        if (deviceMatchKey(name) == key && name != shown)
            return name + u" — "_qs + pointsText(size) + u" (same screen as "_qs + shown + u')';
        // The match is the display name itself, so the "same screen as" part would only repeat it.
        if (deviceMatchKey(name) == key) break;
    }
    return shown + u" — "_qs + pointsText(size);
}

std::optional<DeviceSize> deviceSizeNamed(QStringView text)
{
    const QString key = deviceMatchKey(text);
    // A text of punctuation alone has an empty key and names no size.
    if (key.isEmpty()) return std::nullopt;
    // One row is tried completely before the next, so the earlier size wins a shared key. "16 pro"
    // becomes "16pro" and meets the short name "16 Pro".
    for (const auto& row : EnumTable<DeviceSize>::rows) {
        if (deviceMatchKey(toView(row.raw)) == key || deviceMatchKey(toView(row.shortName)) == key)
            return row.value;
        for (const auto model : row.models)
            if (deviceMatchKey(toView(model)) == key) return row.value;
    }
    return std::nullopt;
}

std::optional<DeviceSize> deviceSizeWithPoints(double width, double height)
{
    // No tolerance and no turning: 375 by 812 is found, 812 by 375 is not.
    for (const auto& row : EnumTable<DeviceSize>::rows)
        if (double(row.width) == width && double(row.height) == height) return row.value;
    return std::nullopt;
}

} // namespace kv
