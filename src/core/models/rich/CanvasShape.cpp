/*
 * Reads table records as shapes on a board, filling gaps with defaults, and formats changed
 * coordinates as cell text again. Once read, a list of shapes can be passed on to have connectors
 * tied to the shapes they name, or fills blended from values. Both steps answer a new list and
 * leave the given one untouched. Connectors depend on tags, and reading a record gives each shape
 * one, from its cell or from its row position.
 */
#include "core/models/rich/CanvasShape.h"

#include "core/models/project/Formula.h"
#include "core/values/RichCells.h"

#include <cmath>

namespace kv {

namespace {

using Record = CanvasShape::Record;

double numberCell(const Record& record, const QString& name, double fallback)
{
    return RichCells::readDecimalCell(CanvasShape::cell(record, name)).value_or(fallback);
}

bool isConnector(CanvasShape::Kind kind)
{
    return kind == CanvasShape::Kind::line || kind == CanvasShape::Kind::arrow;
}

// Lines and arrows are passed over, so a connector never hangs on another connector and one pass
// over the list resolves them. Among shapes sharing a tag the first wins.
const CanvasShape* anchor(const QList<CanvasShape>& all, const QString& tag)
{
    for (const CanvasShape& s : all)
        if (s.tag == tag && !isConnector(s.kind)) return &s;
    return nullptr;
}

} // namespace

const QStringList& CanvasShape::standardColumns()
{
    static const QStringList names = {
        u"Kind"_qs,  u"X"_qs,        u"Y"_qs,         u"W"_qs,      u"H"_qs,    u"X2"_qs,     u"Y2"_qs,
        u"Fill"_qs,  u"Stroke"_qs,   u"Width"_qs,     u"Radius"_qs, u"Text"_qs, u"Size"_qs,   u"Weight"_qs,
        u"Align"_qs, u"Image"_qs,    u"Points"_qs,    u"Dash"_qs,   u"Tag"_qs,  u"Hidden"_qs, u"Opacity"_qs,
        u"Badge"_qs, u"Tappable"_qs, u"Draggable"_qs, u"From"_qs,   u"To"_qs,   u"Value"_qs};
    return names;
}

QString CanvasShape::cell(const Record& record, const QString& name)
{
    // An exact name wins over one that differs only in letter case; the slower search through the
    // keys runs only when the exact one is missing.
    if (auto it = record.constFind(name); it != record.constEnd()) return *it;
    const QString lower = name.toLower();
    for (auto it = record.constBegin(); it != record.constEnd(); ++it)
        if (it.key().toLower() == lower) return it.value();
    return {};
}

CanvasShape CanvasShape::initFromRecord(const Record& record, qint64 index)
{
    CanvasShape s;
    s.index = index;
    s.kindText = RichCells::trimmed(cell(record, u"Kind"_qs)).toString().toLower();
    // An unrecognised kind becomes unknown, while kindText keeps what the cell said, trimmed and
    // in lower case.
    s.kind = enumFromRaw<Kind>(s.kindText).value_or(Kind::unknown);
    s.x = numberCell(record, u"X"_qs, 0);
    s.y = numberCell(record, u"Y"_qs, 0);
    // The default width depends on the kind, so the kind has to be read first.
    s.w = numberCell(record, u"W"_qs, s.kind == Kind::text ? 400 : 100);
    s.h = numberCell(record, u"H"_qs, 100);
    // The end point defaults relative to the start, so x and y must be set before it: a line with
    // only X 50 and Y 20 runs to (150, 20).
    s.x2 = numberCell(record, u"X2"_qs, s.x + 100);
    s.y2 = numberCell(record, u"Y2"_qs, s.y);
    s.fill = cell(record, u"Fill"_qs);
    // A Color column stands in when Fill is missing or empty.
    if (s.fill.isEmpty()) s.fill = cell(record, u"Color"_qs);
    s.stroke = cell(record, u"Stroke"_qs);
    s.width = numberCell(record, u"Width"_qs, 4);
    s.radius = numberCell(record, u"Radius"_qs, 0);
    s.text = cell(record, u"Text"_qs);
    s.size = numberCell(record, u"Size"_qs, 32);
    s.weight = cell(record, u"Weight"_qs).toLower();
    s.align = cell(record, u"Align"_qs).toLower();
    s.image = cell(record, u"Image"_qs);
    s.points = parsePoints(cell(record, u"Points"_qs));
    const QString dash = cell(record, u"Dash"_qs);
    // Blanks and commas both separate dash lengths, so "8 4", "8,4" and "8, 4" all give 8 and 4.
    // Parts that are not numbers are skipped.
    for (QStringView piece : QStringView(dash).tokenize(u' ', Qt::SkipEmptyParts))
        for (QStringView part : piece.tokenize(u',', Qt::SkipEmptyParts))
            if (auto n = RichCells::readDouble(part)) s.dash.append(*n);
    s.tag = cell(record, u"Tag"_qs);
    // The index counts from 0 and the tag from 1, so the first row becomes "Row 1". Connectors can
    // name an untagged shape this way.
    if (s.tag.isEmpty()) s.tag = u"Row "_qs + QString::number(index + 1);
    s.hidden = RichCells::isTruthyCell(cell(record, u"Hidden"_qs));
    s.opacity = std::clamp(numberCell(record, u"Opacity"_qs, 1), 0.0, 1.0);
    // The clamp lets NaN through, since comparisons with it are false, so it is replaced here.
    if (std::isnan(s.opacity)) s.opacity = 1;
    s.badge = cell(record, u"Badge"_qs);
    const QString tappable = cell(record, u"Tappable"_qs);
    // An empty or missing cell means tappable; only a filled one is tested.
    s.tappable = tappable.isEmpty() || RichCells::isTruthyCell(tappable);
    s.draggable = RichCells::isTruthyCell(cell(record, u"Draggable"_qs));
    s.from = RichCells::trimmed(cell(record, u"From"_qs)).toString();
    s.to = RichCells::trimmed(cell(record, u"To"_qs)).toString();
    const QStringView value = RichCells::trimmed(cell(record, u"Value"_qs));
    // A blank cell leaves the value unset, which keeps the shape out of the range and the
    // recolouring in shadedByValue.
    if (!value.isEmpty()) s.value = Formula::readNumber(value);
    // A table without columns gives rows without cells; their placeholders would only clutter.
    if (s.kind == Kind::unknown && s.kindText.isEmpty() && s.x == 0 && s.y == 0 && record.isEmpty())
        s.hidden = true;
    return s;
}

// Blanks separate points and a comma separates the two numbers: "10,20 30,40" gives two points. A
// blank after the comma breaks a pair, as "10, 20" falls into two pieces of one number each and
// both are skipped.
QList<QPointF> CanvasShape::parsePoints(QStringView text)
{
    QList<QPointF> out;
    for (QStringView piece : text.tokenize(u' ', Qt::SkipEmptyParts)) {
        const QList<QStringView> parts = piece.split(u',', Qt::SkipEmptyParts);
        if (parts.size() != 2) continue;
        const auto px = RichCells::readDouble(parts[0]);
        const auto py = RichCells::readDouble(parts[1]);
        if (px && py) out.append(QPointF(*px, *py));
    }
    return out;
}

QRectF CanvasShape::boardFrame() const
{
    switch (kind) {
    case Kind::line:
    case Kind::arrow:
        // Taking the smaller ends and absolute differences keeps the size from being negative when
        // a line runs leftwards or upwards.
        return QRectF(std::min(x, x2), std::min(y, y2), std::abs(x2 - x), std::abs(y2 - y));
    case Kind::text:
        // The height follows the font size and ignores h: size 32 gives 44.8.
        return QRectF(x, y, w, size * 1.4);
    // The frame spans the points alone; x, y, w and h play no part.
    case Kind::path: {
        if (points.isEmpty()) return QRectF(0, 0, 0, 0);
        double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
        for (const QPointF& p : points) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        return QRectF(left, top, right - left, bottom - top);
    }
    default:
        return QRectF(x, y, w, h);
    }
}

QList<CanvasShape> CanvasShape::connected(const QList<CanvasShape>& shapes)
{
    QList<CanvasShape> out;
    out.reserve(shapes.size());
    for (const CanvasShape& s : shapes)
        out.append(resolvingConnector(s, shapes));
    return out;
}

CanvasShape CanvasShape::resolvingConnector(const CanvasShape& shape, const QList<CanvasShape>& all)
{
    // A connector naming neither end keeps its own coordinates. Below, each end is handled
    // separately, so one whose tag matches no shape also stays where it was.
    if (!isConnector(shape.kind) || (shape.from.isEmpty() && shape.to.isEmpty())) return shape;
    CanvasShape out = shape;
    if (const CanvasShape* start = anchor(all, shape.from)) {
        // The end lands on the centre of the named shape's frame: a box at (100, 100) sized 200 by
        // 100 gives (200, 150).
        const QPointF c = start->boardFrame().center();
        out.x = c.x();
        out.y = c.y();
    }
    if (const CanvasShape* end = anchor(all, shape.to)) {
        const QPointF c = end->boardFrame().center();
        out.x2 = c.x();
        out.y2 = c.y();
    }
    return out;
}

QList<CanvasShape> CanvasShape::shadedByValue(const QList<CanvasShape>& shapes, const QString& low,
                                              const QString& high)
{
    const auto lo = rgbFromHex(low);
    const auto hi = rgbFromHex(high);
    // If either colour does not read, the shapes keep their own fills.
    if (!lo || !hi) return shapes;
    std::optional<double> minimum, maximum;
    for (const CanvasShape& s : shapes)
        if (s.value) {
            minimum = minimum ? std::min(*minimum, *s.value) : *s.value;
            maximum = maximum ? std::max(*maximum, *s.value) : *s.value;
        }
    if (!minimum) return shapes;
    QList<CanvasShape> out = shapes;
    for (CanvasShape& s : out) {
        if (!s.value) continue;
        // With values from 10 to 30, 15 gives 0.25, and between 000000 and FFFFFF that is 63.75
        // per channel, or 404040. When all values are equal, the high colour is used and the
        // division by zero avoided.
        const double t = *maximum > *minimum ? (*s.value - *minimum) / (*maximum - *minimum) : 1.0;
        s.fill = hexFromRGB((*lo)[0] + ((*hi)[0] - (*lo)[0]) * t, (*lo)[1] + ((*hi)[1] - (*lo)[1]) * t,
                            (*lo)[2] + ((*hi)[2] - (*lo)[2]) * t);
    }
    return out;
}

std::optional<std::array<double, 3>> CanvasShape::rgbFromHex(QStringView text)
{
    QString digits = RichCells::trimmed(text).toString();
    digits.remove(u'#');
    if (digits.size() != 6) return std::nullopt;
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return std::array<double, 3>{double((rgb >> 16) & 0xff), double((rgb >> 8) & 0xff), double(rgb & 0xff)};
}

QString CanvasShape::hexFromRGB(double red, double green, double blue)
{
    // Rounds first and then limits to 0 to 255, so each channel prints as exactly two hex digits.
    auto channel = [](double v) { return int(std::clamp<qint64>(RichCells::roundedInteger(v), 0, 255)); };
    return QString::asprintf("%02X%02X%02X", channel(red), channel(green), channel(blue));
}

// Separates two cases: blank or "none" answers no colour at all, while text that is not six hex
// digits, such as a colour name, answers the fallback. "#1E90FF" gives 30, 144, 255.
std::optional<QColor> CanvasShape::colorFromText(QStringView text, const QColor& fallback)
{
    QStringView t = RichCells::trimmed(text);
    if (t.isEmpty() || t.compare(u"none", Qt::CaseInsensitive) == 0) return std::nullopt;
    if (t.startsWith(u'#')) t = t.mid(1);
    const bool hex =
        t.size() == 6 && std::all_of(t.begin(), t.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        });
    if (!hex) return fallback;
    const uint rgb = t.toUInt(nullptr, 16);
    // The inline constructor, as in HexColor: no call into Qt's GUI library from the models.
    return QColor(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff));
}

QString CanvasShape::shift(QStringView cellText, double delta)
{
    // An empty or unreadable cell counts as 0, so the result is then the delta alone.
    const double result = RichCells::readDecimalCell(cellText).value_or(0) + delta;
    // Whole results lose the decimal point: "10" moved by 5 is "15", moved by 2.34 it is "12.3".
    // Infinity equals its own truncation, so the finite test keeps it from the integer conversion.
    if (std::isfinite(result) && result == std::trunc(result))
        return QString::number(RichCells::roundedInteger(result));
    return QString::asprintf("%.1f", result);
}

// Writes the form parsePoints reads, with coordinates rounded to whole numbers, so fractions do
// not survive the round trip.
QString CanvasShape::pointsText(const QList<QPointF>& points)
{
    QStringList parts;
    for (const QPointF& p : points)
        parts.append(QString::number(RichCells::roundedInteger(p.x())) + u',' +
                     QString::number(RichCells::roundedInteger(p.y())));
    return parts.join(u' ');
}

} // namespace kv
