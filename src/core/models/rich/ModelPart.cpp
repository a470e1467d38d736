/*
 * Turns table rows into model parts and offers adjustments over finished lists. Reading goes cell
 * by cell: a cell is looked up by its possible headings, trimmed or parsed, and replaced by a
 * default when it can't be used. Colours pass through one normal form, which reading, blending and
 * splitting into channels share. The adjustments keep no state: each takes a list and returns a
 * new one, and since scaling touches only colours and exploding only positions, they can run in
 * either order.
 */
#include "core/models/rich/ModelPart.h"

#include "core/values/RichCells.h"
#include "core/values/TextRules.h"

#include <cmath>

namespace kv {

// An exact heading beats a case-insensitive one, but only within the same name; an earlier name
// wins even when its cell is empty. With File empty and Datei filled, the result is the empty File
// cell.
QString ModelPart::cell(const QStringList& names, const Row& row)
{
    for (const QString& name : names) {
        if (auto it = row.constFind(name); it != row.constEnd()) return *it;
        const QString lower = name.toLower();
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            if (it.key().toLower() == lower) return it.value();
    }
    return {};
}

double ModelPart::number(const QString& name, const Row& row, double fallback)
{
    const auto value = RichCells::readDecimalCell(cell({name}, row));
    // An infinite or undefined number would poison the framing of the whole model.
    if (!value || !std::isfinite(*value)) return fallback;
    return *value;
}

ModelPart ModelPart::initFromRow(const Row& row, qint64 index)
{
    ModelPart p;
    p.index = index;
    p.name = cell({u"Name"_qs}, row);
    p.file = RichCells::trimmed(cell({u"File"_qs, u"Datei"_qs}, row)).toString();
    p.shapeText = RichCells::trimmed(cell({u"Shape"_qs, u"Form"_qs}, row)).toString().toLower();
    // Unrecognised text becomes unknown, while shapeText keeps what was typed, in lower case. With
    // no shape text, a row with a file counts as a box.
    if (!p.shapeText.isEmpty())
        p.shape = enumFromRaw<Shape>(p.shapeText).value_or(Shape::unknown);
    else
        p.shape = p.file.isEmpty() ? Shape::unknown : Shape::box;
    p.x = number(u"X"_qs, row, 500);
    p.y = number(u"Y"_qs, row, 500);
    p.z = number(u"Z"_qs, row, 500);
    p.w = number(u"W"_qs, row, 200);
    p.h = number(u"H"_qs, row, 200);
    p.d = number(u"D"_qs, row, 200);
    p.rotation = number(u"Rotation"_qs, row, 0);
    p.size = number(u"Size"_qs, row, 1);
    p.color = normalizedColor(cell({u"Color"_qs, u"Colour"_qs, u"Farbe"_qs}, row));
    // Only these words hide a part, so a missing or empty cell leaves it visible.
    static const QStringList hiding = {u"no"_qs, u"nein"_qs, u"false"_qs, u"0"_qs, u"hidden"_qs, u"off"_qs};
    p.visible =
        !hiding.contains(RichCells::trimmed(cell({u"Visible"_qs, u"Sichtbar"_qs}, row)).toString().toLower());
    p.tag = cell({u"Tag"_qs}, row);
    const QStringView value = RichCells::trimmed(cell({u"Value"_qs, u"Wert"_qs}, row));
    if (!value.isEmpty()) {
        const auto number = RichCells::readDecimalCell(value);
        if (number && std::isfinite(*number)) p.value = *number;
    }
    return p;
}

QList<ModelPart> ModelPart::fromRows(const QList<Row>& rows)
{
    QList<ModelPart> out;
    out.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        out.append(initFromRow(rows[i], i));
    return out;
}

QString ModelPart::normalizedColor(QStringView text)
{
    QString digits = RichCells::trimmed(text).toString();
    digits.remove(u'#');
    digits = digits.toUpper();
    // Short forms fail here: F80 has three digits and gives the empty string, while #ff8800
    // becomes FF8800.
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return isHexDigit(c); })) return {};
    return digits;
}

std::optional<std::array<int, 3>> ModelPart::channels(QStringView text)
{
    const QString digits = normalizedColor(text);
    if (digits.isEmpty()) return std::nullopt;
    const uint rgb = digits.toUInt(nullptr, 16);
    return std::array<int, 3>{int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff)};
}

QString ModelPart::mix(QStringView low, QStringView high, double share)
{
    const auto lo = channels(low);
    const auto hi = channels(high);
    if (!lo || !hi) return normalizedColor(low);
    // Clamping would let NaN through, so it is settled first as the high colour. With share 0.25
    // from 000000 to 640000, red is 0 + 100 * 0.25 = 25, written 19.
    const double t = std::isnan(share) ? 1.0 : std::clamp(share, 0.0, 1.0);
    QString out;
    for (int i = 0; i < 3; ++i) {
        const qint64 c = RichCells::roundedInteger((*lo)[i] + ((*hi)[i] - (*lo)[i]) * t);
        out += QString::asprintf("%02X", int(std::clamp<qint64>(c, 0, 255)));
    }
    return out;
}

QList<ModelPart> ModelPart::applyingScale(const QList<ModelPart>& parts, const QString& low,
                                          const QString& high)
{
    std::optional<double> smallest, largest;
    for (const ModelPart& p : parts)
        if (p.value) {
            smallest = smallest ? std::min(*smallest, *p.value) : *p.value;
            largest = largest ? std::max(*largest, *p.value) : *p.value;
        }
    // A single distinct value gives no range, and the share would be 0/0. Values 10, 20 and 30
    // give shares 0, 0.5 and 1.
    if (!smallest || !(*largest > *smallest)) return parts;
    QList<ModelPart> out = parts;
    for (ModelPart& p : out)
        if (p.value) p.color = mix(low, high, (*p.value - *smallest) / (*largest - *smallest));
    return out;
}

QList<ModelPart> ModelPart::exploded(const QList<ModelPart>& parts, double amount)
{
    // Written this way round, the test also turns NaN away. With amount 0.5, x = 700 moves to 500
    // + 200 * 1.5 = 800; sizes stay as they are.
    if (!(amount > 0)) return parts;
    QList<ModelPart> out = parts;
    for (ModelPart& p : out) {
        p.x = 500 + (p.x - 500) * (1 + amount);
        p.y = 500 + (p.y - 500) * (1 + amount);
        p.z = 500 + (p.z - 500) * (1 + amount);
    }
    return out;
}

} // namespace kv
