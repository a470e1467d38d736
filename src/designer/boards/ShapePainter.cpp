#include "designer/boards/ShapePainter.h"

#include "designer/boards/ShapeGeometry.h"
#include "designer/kit/Symbol.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <numbers>

namespace kv {

namespace {

std::optional<QColor> shapeColour(const QString& text, const QColor& fallback)
{
    // Most colour texts are six hex digits and nothing else, read here at once: a board of a
    // thousand shapes reads several a shape at every repaint.
    if (text.size() == 6) {
        uint rgb = 0;
        bool hex = true;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const int digit = u >= u'0' && u <= u'9'   ? u - u'0'
                              : u >= u'a' && u <= u'f' ? u - u'a' + 10
                              : u >= u'A' && u <= u'F' ? u - u'A' + 10
                                                       : -1;
            if (digit < 0) {
                hex = false;
                break;
            }
            rgb = rgb << 4 | uint(digit);
        }
        if (hex) return QColor::fromRgb(int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff));
    }
    return CanvasShape::colorFromText(text, fallback);
}

QFont shapeFont(double size, QFont::Weight weight)
{
    // One font object per size and weight: a font made anew looks its glyphs' engine up again at
    // its first use. Main thread only, as all painting of widgets.
    static QHash<std::pair<int, int>, QFont> fonts;
    const int pixels = std::max(1, int(std::lround(size)));
    const std::pair key(pixels, int(weight));
    if (const auto found = fonts.constFind(key); found != fonts.constEnd()) return *found;
    if (fonts.size() > 512) fonts.clear();
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    fonts.insert(key, font);
    return font;
}

// Text measured once per font, box, flags and text: the board measures the same labels on every
// repaint. Main thread only, as all painting of widgets.
struct ShapeMeasureKey
{
    QFont font;
    QSizeF box;
    int flags = 0;
    QString text;
    bool operator==(const ShapeMeasureKey&) const = default;
};

size_t qHash(const ShapeMeasureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font.pixelSize(), int(key.font.weight()), key.box.width(), key.box.height(), key.flags,
                      key.text);
}

QSizeF shapeMeasuredIn(QHash<ShapeMeasureKey, QSizeF>& measured, ShapeMeasureKey key)
{
    if (const auto found = measured.constFind(key); found != measured.constEnd()) return *found;
    if (measured.size() > 8192) measured.clear();
    const QSizeF size =
        QFontMetricsF(key.font).boundingRect(QRectF(QPointF(0, 0), key.box), key.flags, key.text).size();
    measured.insert(std::move(key), size);
    return size;
}

// Whether the text offers no place to break a line: one word of plain letters and digits, which
// runs on past a narrow box whole.
bool shapeUnbreakable(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

// The size of the text laid out in the box. Within a box wider than the text's own width nothing
// wraps, nor does a text without a place to break, and the text measures the same as in a box of
// any width: that measure, kept per font and text alone, serves every size a board is drawn at (a
// resize changes every box, the fonts of few).
QSizeF shapeMeasured(const QFont& font, const QSizeF& box, int flags, const QString& text)
{
    static QHash<ShapeMeasureKey, QSizeF> unbounded;
    static QHash<ShapeMeasureKey, QSizeF> boxed;
    const QSizeF natural = shapeMeasuredIn(unbounded, ShapeMeasureKey{font, QSizeF(1e6, 1e6), flags, text});
    if (natural.width() < box.width() || shapeUnbreakable(text)) return natural;
    return shapeMeasuredIn(boxed, ShapeMeasureKey{font, box, flags, text});
}

// A text laid out as the painter's drawText lays it out in a box, kept so that a repaint only places
// and draws its glyphs: its lines (each placed on a whole pixel below the one before, a leading
// apart) with their glyphs from the line's left end. Kept per font, text and line width; a text
// that wraps nowhere in the box is kept once for every width.
struct ShapeTextLine
{
    double bottom = 0;
    double advance = 0;
    double natural = 0;
    QList<QGlyphRun> runs;
};

struct ShapeTextKey
{
    int pixels = 0;
    int weight = 0;
    int dpi = 0;
    int direction = 0; // the painter's: left to right, or each text's own
    double width = 0; // of the lines; negative where nothing wraps
    QString text;
    bool operator==(const ShapeTextKey&) const = default;
};

size_t qHash(const ShapeTextKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.pixels, key.weight, key.dpi, key.direction, key.width, key.text);
}

QList<ShapeTextLine> shapeTextLines(const QFont& font, const QPaintDevice* device, Qt::LayoutDirection direction,
                                    double width, const QString& text)
{
    QString shown = text;
    for (QChar& c : shown) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    QTextLayout layout(shown, font, const_cast<QPaintDevice*>(device));
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const double leading = QFontMetricsF(layout.font()).leading();
    QList<ShapeTextLine> lines;
    double height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width < 0 ? double(0x01000000) : std::max(0.0, width));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        lines.append({height, line.horizontalAdvance(), line.naturalTextWidth(), {}});
    }
    layout.endLayout();
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i].runs = layout.lineAt(int(i)).glyphRuns();
    return lines;
}

// The painter's drawText of a text wrapped at words in the box, centred in it or from its top left,
// the same pixels from a kept layout. Other flags, and a painter set to lay out right to left, take
// drawText itself.
void shapeDrawText(QPainter& painter, const QRectF& box, int flags, const QString& text)
{
    if (text.isEmpty()) return;
    const int centred = Qt::TextWordWrap | Qt::AlignCenter;
    const Qt::LayoutDirection direction = painter.layoutDirection();
    if ((flags != Qt::TextWordWrap && flags != centred) || direction == Qt::RightToLeft ||
        text.contains(QChar(0x9c))) {
        painter.drawText(box, flags, text);
        return;
    }
    static QHash<ShapeTextKey, QList<ShapeTextLine>> kept;
    const QFont& font = painter.font();
    const QPaintDevice* device = painter.device();
    const QSizeF natural = shapeMeasured(font, QSizeF(1e6, 1e6), flags, text);
    const double width = natural.width() < box.width() || shapeUnbreakable(text) ? -1 : box.width();
    ShapeTextKey key{font.pixelSize(), int(font.weight()), device ? device->logicalDpiY() : 0, int(direction), width, text};
    auto found = kept.constFind(key);
    if (found == kept.constEnd()) {
        if (kept.size() > 4096) kept.clear();
        found = kept.insert(key, shapeTextLines(font, device, direction, width, text));
    }
    const QList<ShapeTextLine>& lines = *found;
    // As drawText: the lines that reach the box's bottom, placed as a block, clipped to the box when
    // they leave it.
    qsizetype count = 0;
    double height = 0, widest = 0;
    while (count < lines.size()) {
        height = lines[count].bottom;
        widest = std::max(widest, lines[count].natural);
        ++count;
        if (height >= box.height()) break;
    }
    const bool centre = flags == centred;
    const double top = centre ? (box.height() - height) / 2 : 0;
    const QRectF bounds(box.x() + (centre ? (box.width() - widest) / 2 : 0), box.y() + top, widest, height);
    const bool clips = !box.contains(bounds);
    if (clips) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF at(box.x() + (centre ? (box.width() - lines[i].advance) / 2 : 0), box.y() + top);
        for (const QGlyphRun& run : lines[i].runs)
            painter.drawGlyphRun(at, run);
    }
    if (clips) painter.restore();
}

QPen shapeStrokePen(const CanvasShape& shape, double scale, const QColor& colour)
{
    QPen pen(colour, CanvasPainter::lineWidth(shape, scale), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    if (!shape.dash.isEmpty()) {
        // Qt's dashes count in line widths.
        const double width = pen.widthF();
        QList<qreal> pattern;
        for (double length : shape.dash)
            pattern << std::max(length * scale / width, 0.001);
        if (pattern.size() % 2) pattern += pattern;
        pen.setDashPattern(pattern);
    }
    return pen;
}

// A solid line between one and a pixel and a half wide on the device is filled as the band it covers,
// its flat ends pushed out to hold the ink of round ones: Qt strokes round ends and joins on its general
// way, which costs a thin line many times its few pixels. Thinner lines take Qt's own quick way. The
// bands of a path are filled together with a small disc at each joint, so that they meet as round joins
// would, without doubled ink.
constexpr double shapeThinLineWidth = 1.5;

bool shapeIsThin(const QPen& pen, const QTransform& device)
{
    const bool even = device.type() <= QTransform::TxScale && std::abs(device.m11()) == std::abs(device.m22());
    const double pixels = pen.widthF() * std::abs(device.m11());
    return even && pen.style() == Qt::SolidLine && pixels > 1 && pixels <= shapeThinLineWidth;
}

void shapeAddBand(QPainterPath& bands, double width, const QPointF& a, const QPointF& b)
{
    const double length = QLineF(a, b).length();
    if (length == 0) return;
    // A round end adds half a disc, a flat end pushed out by this much the same area.
    const QPointF along = (b - a) / length * (std::numbers::pi / 8 * width);
    const QPointF across = QPointF(a.y() - b.y(), b.x() - a.x()) / length * (width / 2);
    bands.addPolygon(QPolygonF({a - along + across, b + along + across, b + along - across, a - along - across}));
    bands.closeSubpath();
}

QPainterPath shapeOutline(const CanvasShape& shape, const QRectF& frame, double scale)
{
    QPainterPath path;
    if (shape.kind == CanvasShape::Kind::ellipse) {
        path.addEllipse(frame);
        return path;
    }
    const double radius = std::min({shape.radius * scale, frame.width() / 2, frame.height() / 2});
    const QRectF r = frame.normalized();
    if (r.isNull()) return path;
    if (radius <= 0) {
        path.addRect(r);
        return path;
    }
    // The rounded rectangle of Qt's own, a quarter circle at each corner as one curve, put together
    // directly: its arcs cost a board of a thousand shapes a good part of its drawing.
    const double k = radius * (1 - 0.5522847498); // the curve's handles, from the corner
    const double left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    path.moveTo(left, top + radius);
    path.cubicTo(left, top + k, left + k, top, left + radius, top);
    path.lineTo(right - radius, top);
    path.cubicTo(right - k, top, right, top + k, right, top + radius);
    path.lineTo(right, bottom - radius);
    path.cubicTo(right, bottom - k, right - k, bottom, right - radius, bottom);
    path.lineTo(left + radius, bottom);
    path.cubicTo(left + k, bottom, left, bottom - k, left, bottom - radius);
    path.closeSubpath();
    return path;
}

// What drawing one part of a shape changes of the painter (smoothing, pen, font), put back when it
// is done: a board of a thousand shapes would otherwise copy the painter's whole state twice a
// shape. The kinds that clip take the painter's full save instead.
class ShapePainterState
{
public:
    ShapePainterState(QPainter& painter, bool full) : m_painter(painter), m_full(full)
    {
        if (m_full)
            painter.save();
        else
            m_smooth = painter.testRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
    }
    ~ShapePainterState()
    {
        if (m_full) {
            m_painter.restore();
            return;
        }
        if (m_pen) m_painter.setPen(*m_pen);
        if (m_font) m_painter.setFont(*m_font);
        if (!m_smooth) m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
    ShapePainterState(const ShapePainterState&) = delete;
    ShapePainterState& operator=(const ShapePainterState&) = delete;
    void setPen(const QPen& pen)
    {
        if (!m_full && !m_pen) m_pen = m_painter.pen();
        m_painter.setPen(pen);
    }
    void setFont(const QFont& font)
    {
        if (!m_full && !m_font) m_font = m_painter.font();
        m_painter.setFont(font);
    }

private:
    QPainter& m_painter;
    bool m_full = false;
    bool m_smooth = true;
    std::optional<QPen> m_pen;
    std::optional<QFont> m_font;
};

} // namespace

QColor CanvasPainter::grey()
{
    return QColor(0x8E, 0x8E, 0x93);
}

QColor CanvasPainter::primary()
{
    return QColor(0x00, 0x00, 0x00);
}

QColor CanvasPainter::secondary()
{
    return QColor(0x8A, 0x8A, 0x8E);
}

QColor CanvasPainter::accent()
{
    return QColor(0x00, 0x7A, 0xFF);
}

double CanvasPainter::lineWidth(const CanvasShape& shape, double scale)
{
    return std::max(0.5, shape.width * scale);
}

QColor CanvasPainter::lineColor(const CanvasShape& shape)
{
    if (const auto c = shapeColour(shape.stroke, grey())) return *c;
    if (const auto c = shapeColour(shape.fill, grey())) return *c;
    return primary();
}

QColor CanvasPainter::labelColor(const CanvasShape& shape)
{
    return shapeColour(shape.fill, grey()) ? QColor(Qt::white) : primary();
}

double CanvasPainter::textOffset(const QString& align, double frameWidth, double measuredWidth)
{
    double offset = 0;
    if (align == u"center")
        offset = (frameWidth - measuredWidth) * 0.5;
    else if (align == u"right")
        offset = frameWidth - measuredWidth;
    return std::max(offset, 0.0);
}

QFont::Weight CanvasPainter::fontWeight(const QString& word, QFont::Weight fallback)
{
    if (word == u"bold" || word == u"600" || word == u"700") return QFont::DemiBold;
    if (word == u"medium" || word == u"500") return QFont::Medium;
    if (word == u"regular" || word == u"400") return QFont::Normal;
    return fallback;
}

QPainterPath CanvasPainter::arrowHead(const QPointF& from, const QPointF& to, double size)
{
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double spread = std::numbers::pi / 6;
    QPainterPath path(to);
    path.lineTo(to - size * QPointF(std::cos(angle - spread), std::sin(angle - spread)));
    path.lineTo(to - size * QPointF(std::cos(angle + spread), std::sin(angle + spread)));
    path.closeSubpath();
    return path;
}

void CanvasPainter::drawShape(const CanvasShape& shape, QPainter& painter, const QRectF& board,
                              const PictureLookup& image)
{
    drawShapeBody(shape, painter, board, image);
    drawShapeText(shape, painter, board);
}

QRectF CanvasPainter::textShapeBox(const CanvasShape& shape, const QRectF& board)
{
    const double scale = board.width() / 1000;
    const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board);
    const QFont font = shapeFont(std::max(4.0, shape.size * scale), fontWeight(shape.weight, QFont::Normal));
    const QSizeF measured = shapeMeasured(font, QSizeF(std::max(frame.width(), 1.0), 1e6), Qt::TextWordWrap, shape.text);
    const double offset = textOffset(shape.align, frame.width(), measured.width());
    return QRectF(frame.left() + offset, frame.top(), std::min(measured.width(), frame.width()), measured.height());
}

std::optional<QRectF> CanvasPainter::bodyBounds(const CanvasShape& shape, const QRectF& board)
{
    const double scale = board.width() / 1000;
    // Antialiased edges reach a pixel beyond the geometry; a margin of two keeps every touched pixel.
    const double grow = lineWidth(shape, scale) / 2 + 2;
    switch (shape.kind) {
    case CanvasShape::Kind::rect:
    case CanvasShape::Kind::ellipse:
        return CanvasGeometry::rect(shape.boardFrame(), board).normalized().adjusted(-grow, -grow, grow, grow);
    case CanvasShape::Kind::line:
    case CanvasShape::Kind::arrow: {
        const QPointF a = CanvasGeometry::point({shape.x, shape.y}, board);
        const QPointF b = CanvasGeometry::point({shape.x2, shape.y2}, board);
        QRectF bounds = QRectF(a, b).normalized().adjusted(-grow, -grow, grow, grow);
        if (shape.kind == CanvasShape::Kind::arrow)
            bounds |= arrowHead(a, b, std::max(8.0, lineWidth(shape, scale) * 3)).boundingRect().adjusted(-2, -2, 2, 2);
        return bounds;
    }
    case CanvasShape::Kind::path: {
        if (shape.points.isEmpty()) return QRectF();
        // (A rectangle of no size is left out of a union: the corners are gathered by hand.)
        const QPointF first = CanvasGeometry::point(shape.points[0], board);
        double left = first.x(), top = first.y(), right = first.x() + 0.01, bottom = first.y();
        for (const QPointF& p : shape.points) {
            const QPointF v = CanvasGeometry::point(p, board);
            left = std::min(left, v.x());
            top = std::min(top, v.y());
            right = std::max(right, v.x());
            bottom = std::max(bottom, v.y());
        }
        return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-grow, -grow, grow, grow);
    }
    case CanvasShape::Kind::unknown:
        return CanvasGeometry::rect(shape.boardFrame(), board).normalized().adjusted(-3, -3, 3, 3);
    case CanvasShape::Kind::text:
        return QRectF();
    case CanvasShape::Kind::image:
        break;
    }
    return std::nullopt;
}

std::optional<QRectF> CanvasPainter::textBounds(const CanvasShape& shape, const QRectF& board)
{
    const bool labelled = shape.kind == CanvasShape::Kind::rect || shape.kind == CanvasShape::Kind::ellipse;
    if (shape.kind == CanvasShape::Kind::unknown) return std::nullopt;
    if ((labelled || shape.kind == CanvasShape::Kind::text) && shape.text.isEmpty()) return QRectF();
    if (!labelled && shape.kind != CanvasShape::Kind::text) return QRectF();
    const double scale = board.width() / 1000;
    const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board);
    const double size = std::max(4.0, shape.size * scale);
    QRectF box;
    if (labelled) {
        const QFont font = shapeFont(size, fontWeight(shape.weight, QFont::DemiBold));
        box = QRectF(QPointF(0, 0), shapeMeasured(font, frame.size(), Qt::TextWordWrap | Qt::AlignCenter, shape.text));
        box.moveCenter(frame.center());
    } else {
        // A word wider than the frame runs on beyond the box the text is given.
        const QFont font = shapeFont(size, fontWeight(shape.weight, QFont::Normal));
        const QSizeF measured =
            shapeMeasured(font, QSizeF(std::max(frame.width(), 1.0), 1e6), Qt::TextWordWrap, shape.text);
        box = QRectF(frame.left() + textOffset(shape.align, frame.width(), measured.width()), frame.top(),
                     measured.width(), measured.height());
    }
    // Glyphs may reach past their advance (slanted or wide letters) and their smoothed edges a
    // pixel further.
    const double grow = size / 2 + 2;
    return box.normalized().adjusted(-grow, -grow, grow, grow);
}

bool CanvasPainter::drawShapeDot(const CanvasShape& shape, QPainter& painter, const QRectF& board)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() == 0 || device.m22() == 0 || !shape.dash.isEmpty()) return false;
    const double sx = std::abs(device.m11()), sy = std::abs(device.m22());
    QRectF extent;
    double area = 0; // in device pixels
    std::optional<QColor> colour;
    switch (shape.kind) {
    case CanvasShape::Kind::rect:
    case CanvasShape::Kind::ellipse: {
        const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board).normalized();
        // A stroke thinner than a pixel takes Qt's own way for thin lines, whose ink this does not
        // reckon: only fills become dots.
        if (shapeColour(shape.stroke, grey())) return false;
        colour = shapeColour(shape.fill, grey());
        if (!colour) return false;
        extent = frame;
        area = extent.width() * sx * extent.height() * sy;
        if (shape.kind == CanvasShape::Kind::ellipse) area *= std::numbers::pi / 4;
        break;
    }
    default:
        return false;
    }
    if (extent.width() * sx >= 1 || extent.height() * sy >= 1) return false;
    QColor dot = *colour;
    dot.setAlphaF(float(dot.alphaF() * std::min(area, 1.0)));
    // The device pixel under the middle, in the painter's own coordinates (the device transform
    // only scales and shifts).
    const QPointF middle = device.map(extent.center());
    const QRectF pixel((std::floor(middle.x()) - device.dx()) / device.m11(), (std::floor(middle.y()) - device.dy()) / device.m22(),
                       1 / device.m11(), 1 / device.m22());
    // Lying on whole pixels, the rectangle covers that one pixel fully, smoothed or not.
    painter.fillRect(pixel.normalized(), dot);
    return true;
}

void CanvasPainter::drawShapeBody(const CanvasShape& shape, QPainter& painter, const QRectF& board,
                                  const PictureLookup& image)
{
    const double scale = board.width() / 1000;
    const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board);
    ShapePainterState state(painter, shape.kind == CanvasShape::Kind::image || shape.kind == CanvasShape::Kind::unknown);
    switch (shape.kind) {
    case CanvasShape::Kind::rect:
    case CanvasShape::Kind::ellipse: {
        const QPainterPath path = shapeOutline(shape, frame, scale);
        if (const auto fill = shapeColour(shape.fill, grey())) painter.fillPath(path, *fill);
        if (const auto stroke = shapeColour(shape.stroke, grey())) painter.strokePath(path, shapeStrokePen(shape, scale, *stroke));
        break;
    }
    case CanvasShape::Kind::line:
    case CanvasShape::Kind::arrow: {
        const QPointF a = CanvasGeometry::point({shape.x, shape.y}, board);
        const QPointF b = CanvasGeometry::point({shape.x2, shape.y2}, board);
        const QColor colour = lineColor(shape);
        const QPen pen = shapeStrokePen(shape, scale, colour);
        if (shapeIsThin(pen, painter.deviceTransform()) && a != b) {
            QPainterPath band;
            shapeAddBand(band, pen.widthF(), a, b);
            painter.fillPath(band, colour);
        } else {
            state.setPen(pen);
            painter.drawLine(a, b);
        }
        if (shape.kind == CanvasShape::Kind::arrow)
            painter.fillPath(arrowHead(a, b, std::max(8.0, lineWidth(shape, scale) * 3)), colour);
        break;
    }
    case CanvasShape::Kind::text:
        break;
    case CanvasShape::Kind::image: {
        const QPainterPath path = shapeOutline(shape, frame, scale);
        const std::optional<QImage> picture = image ? image(shape.image) : std::nullopt;
        if (picture && !picture->isNull()) {
            painter.setClipPath(path, Qt::IntersectClip);
            painter.drawImage(frame, *picture);
        } else {
            const QRectF inset = frame.adjusted(frame.width() * 0.15, frame.height() * 0.15, -frame.width() * 0.15,
                                                -frame.height() * 0.15);
            const QString glyph = Symbol::phoneGlyph(shape.image.isEmpty() ? u"photo"_qs : shape.image);
            if (!glyph.isEmpty() && inset.height() > 0) {
                state.setFont(shapeFont(inset.height() * 0.8, QFont::Normal));
                state.setPen(secondary());
                painter.drawText(inset, Qt::AlignCenter | Qt::TextSingleLine, glyph);
            }
        }
        break;
    }
    case CanvasShape::Kind::path: {
        if (shape.points.isEmpty()) break;
        const QPen pen = shapeStrokePen(shape, scale, lineColor(shape));
        if (shape.points.size() > 1 && shapeIsThin(pen, painter.deviceTransform())) {
            QPainterPath bands;
            bands.setFillRule(Qt::WindingFill);
            for (qsizetype i = 1; i < shape.points.size(); ++i)
                shapeAddBand(bands, pen.widthF(), CanvasGeometry::point(shape.points[i - 1], board),
                             CanvasGeometry::point(shape.points[i], board));
            // Round joins: an octagon of the disc's area about each inner point.
            const double radius = pen.widthF() / 2 * std::sqrt(std::numbers::pi / (2 * std::numbers::sqrt2));
            for (qsizetype i = 1; i + 1 < shape.points.size(); ++i) {
                const QPointF middle = CanvasGeometry::point(shape.points[i], board);
                QPolygonF octagon;
                for (int k = 0; k < 8; ++k)
                    octagon << middle + radius * QPointF(std::cos(k * std::numbers::pi / 4), std::sin(k * std::numbers::pi / 4));
                bands.addPolygon(octagon);
                bands.closeSubpath();
            }
            if (!bands.isEmpty()) {
                painter.fillPath(bands, lineColor(shape));
                break;
            }
        }
        QPainterPath path(CanvasGeometry::point(shape.points[0], board));
        if (shape.points.size() == 1)
            path.lineTo(CanvasGeometry::point(shape.points[0], board) + QPointF(0.01, 0));
        for (qsizetype i = 1; i < shape.points.size(); ++i)
            path.lineTo(CanvasGeometry::point(shape.points[i], board));
        painter.strokePath(path, pen);
        break;
    }
    case CanvasShape::Kind::unknown: {
        QColor ground = grey();
        ground.setAlphaF(0.25f);
        painter.fillRect(frame, ground);
        QPen pen(grey(), 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setDashPattern({6 / 1.5, 4 / 1.5});
        state.setPen(pen);
        painter.drawRect(frame);
        break;
    }
    }
}

void CanvasPainter::drawShapeText(const CanvasShape& shape, QPainter& painter, const QRectF& board)
{
    const bool labelled = shape.kind == CanvasShape::Kind::rect || shape.kind == CanvasShape::Kind::ellipse;
    if (labelled && shape.text.isEmpty()) return;
    if (!labelled && shape.kind != CanvasShape::Kind::text && shape.kind != CanvasShape::Kind::unknown) return;
    const double scale = board.width() / 1000;
    const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board);
    ShapePainterState state(painter, false);
    if (labelled) {
        const QFont font = shapeFont(std::max(4.0, shape.size * scale), fontWeight(shape.weight, QFont::DemiBold));
        QRectF box(QPointF(0, 0), shapeMeasured(font, frame.size(), Qt::TextWordWrap | Qt::AlignCenter, shape.text));
        box.moveCenter(frame.center());
        state.setFont(font);
        state.setPen(labelColor(shape));
        shapeDrawText(painter, box, Qt::TextWordWrap | Qt::AlignCenter, shape.text);
    } else if (shape.kind == CanvasShape::Kind::text) {
        QColor colour = primary();
        if (const auto c = shapeColour(shape.fill, primary())) colour = *c;
        state.setFont(shapeFont(std::max(4.0, shape.size * scale), fontWeight(shape.weight, QFont::Normal)));
        state.setPen(colour);
        shapeDrawText(painter, textShapeBox(shape, board), Qt::TextWordWrap, shape.text);
    } else {
        state.setFont(shapeFont(std::max(6.0, 22 * scale), QFont::Normal));
        state.setPen(secondary());
        painter.drawText(frame.adjusted(6, 6, -6, -6), Qt::TextWordWrap, u"? "_qs + shape.tag);
    }
}

QRectF CanvasPainter::badgeRect(const QString& text, const QRectF& frame)
{
    const QSizeF measured = shapeMeasured(shapeFont(11, QFont::DemiBold), QSizeF(200, 40), Qt::TextWordWrap, text);
    const double width = std::max(20.0, measured.width() + 12);
    return QRectF(frame.right() - width / 2 - 2, frame.top() - 10, width, 20);
}

void CanvasPainter::drawBadge(const QString& text, const QRectF& frame, QPainter& painter)
{
    const QFont font = shapeFont(11, QFont::DemiBold);
    const QSizeF measured = shapeMeasured(font, QSizeF(200, 40), Qt::TextWordWrap, text);
    const QRectF badge = badgeRect(text, frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(badge, 10, 10);
    painter.fillPath(path, QColor(0xFF, 0x3B, 0x30));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(badge.left() + 6, badge.top() + (20 - measured.height()) / 2, measured.width(),
                            measured.height()),
                     Qt::TextWordWrap, text);
    painter.restore();
}

} // namespace kv
