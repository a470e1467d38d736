#include "designer/boards/ShapeBoardView.h"

#include "designer/boards/ShapeGeometry.h"

#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

namespace kv {

namespace {

constexpr double shapeBoardDragMinimum = 4;
constexpr double shapeBoardHoldSlack = 10;
constexpr double shapeBoardHoldSeconds = 0.5;

double shapeBoardRounded(double value)
{
    return std::round(value); // halves away from zero
}

// A shape's picture is kept when it covers at most this many pixels; larger shapes are few and
// drawn each time. All kept pictures together stay within the budget (in bytes); a shape beyond it
// is drawn each time, and a shape out of the view keeps no picture.
constexpr qint64 shapeBoardPictureLimit = 256 * 256;
constexpr qint64 shapeBoardPictureBudget = qint64(64) << 20;
// A resize is over when no new size has come for this long.
constexpr int shapeBoardSettleMs = 150;
// Shapes changed over more than this part of the view paint the whole sheet again.
constexpr double shapeBoardPartialShare = 0.4;
// The radius of the view's rounded corners, which clip the board.
constexpr double shapeBoardCornerRadius = 12;

bool shapeBoardSameList(const QList<CanvasShape>& a, const QList<CanvasShape>& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

void shapeBoardShift(CanvasShape& shape, double dx, double dy)
{
    shape.x += dx;
    shape.x2 += dx;
    shape.y += dy;
    shape.y2 += dy;
    for (QPointF& p : shape.points)
        p += QPointF(dx, dy);
}

} // namespace

// A shape's body (outline, fill, stroke) as painted at one place of one board, kept per position
// in the list. The picture is made when a shape is painted the second time exactly alike, so
// that a shape being dragged or a board being pinched is simply drawn; any change of the shape,
// of the board rectangle or of where the painter's pixels lie paints it anew.
struct CanvasBoardView::Pictures
{
    struct Entry
    {
        CanvasShape shape;
        QRectF board;
        QPoint device;
        bool seen = false;
        bool drawn = false; // the picture below is made (or the body draws nothing)
        bool direct = false; // too large, or a picture from the lookup: always drawn
        QImage image;
        QPoint at;
        std::optional<QRectF> bounds;
    };
    QList<Entry> entries;
    qint64 bytes = 0;

    void forget(Entry& entry)
    {
        bytes -= entry.image.sizeInBytes();
        entry = Entry{};
    }

    void paint(qsizetype position, const CanvasShape& shape, QPainter& painter, const QRectF& board,
               const QRectF& view, const CanvasPainter::PictureLookup& lookup)
    {
        const QTransform device = painter.deviceTransform();
        const bool whole = device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
                           device.dy() == std::floor(device.dy());
        const double opacity = std::clamp(shape.opacity, 0.0, 1.0);
        if (!whole) {
            painter.setOpacity(opacity);
            CanvasPainter::drawShapeBody(shape, painter, board, lookup);
            return;
        }
        if (entries.size() <= position) entries.resize(position + 1);
        Entry& entry = entries[position];
        const QPoint offset(int(device.dx()), int(device.dy()));
        if (!(entry.seen && entry.device == offset && entry.board == board && entry.shape == shape)) {
            forget(entry);
            entry = Entry{shape, board, offset, true};
            painter.setOpacity(opacity);
            CanvasPainter::drawShapeBody(shape, painter, board, lookup);
            return;
        }
        if (!entry.bounds && !entry.direct) {
            entry.bounds = CanvasPainter::bodyBounds(shape, board);
            if (!entry.bounds) entry.direct = true;
        }
        if (entry.bounds && !entry.bounds->intersects(view)) return; // nothing of it shows
        if (!entry.drawn && !entry.direct) make(entry, lookup);
        if (entry.direct) {
            painter.setOpacity(opacity);
            CanvasPainter::drawShapeBody(shape, painter, board, lookup);
        } else if (!entry.image.isNull()) {
            painter.setOpacity(1);
            painter.drawImage(entry.at, entry.image);
        }
    }

    void make(Entry& entry, const CanvasPainter::PictureLookup& lookup)
    {
        const auto& bounds = entry.bounds;
        entry.drawn = true;
        if (bounds->isEmpty()) return;
        // In the painter's device pixels, whole pixels outwards.
        const QRect pixels = bounds->translated(entry.device).toAlignedRect();
        const qint64 size = qint64(pixels.width()) * pixels.height();
        if (size > shapeBoardPictureLimit || bytes + size * 4 > shapeBoardPictureBudget) {
            entry.direct = true;
            return;
        }
        entry.image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        entry.image.fill(Qt::transparent);
        QPainter painter(&entry.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(entry.device - pixels.topLeft());
        painter.setOpacity(std::clamp(entry.shape.opacity, 0.0, 1.0));
        CanvasPainter::drawShapeBody(entry.shape, painter, entry.board, lookup);
        entry.at = pixels.topLeft() - entry.device;
        bytes += entry.image.sizeInBytes();
    }
};

// The whole board as painted when still, every body drawn (never through a kept picture), so that
// it is exactly what a first paint shows. Kept with what it shows: an edit of the shapes or of the
// selection paints again only the part of it the shapes that changed covered before and cover now,
// every shape reaching into that part drawn in its order; a new zoom, pan, ground or pixel density
// paints it all. While the view is being resized, the sheet of the last settled size is shown
// scaled, and drawn sharp again once the sizes stop coming.
struct CanvasBoardView::Sheet
{
    QImage image;
    QSize size;
    double scale = 1; // device pixels a view point
    double zoom = 1;
    QSizeF pan;
    QColor background;
    bool keepsAspect = true;
    QList<CanvasShape> shapes;
    std::optional<qsizetype> selected;
    // New inputs came with a new picture lookup, which may give image shapes other pictures.
    bool lookupChanged = false;
};

qint64 CanvasBoardView::keptPictureBytes() const
{
    return m_pictures->bytes;
}

CanvasBoardView::CanvasBoardView(QWidget* parent)
    : QWidget(parent), m_pictures(std::make_unique<Pictures>()), m_sheet(std::make_unique<Sheet>())
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setMouseTracking(false);
    grabGesture(Qt::PinchGesture);
}

void CanvasBoardView::setSettleTimer(std::unique_ptr<SingleShotTimer> timer)
{
    m_settle = std::move(timer);
    if (m_resizing) startSettling(m_resizingAt);
}

void CanvasBoardView::startSettling(const QSize& at)
{
    m_resizing = true;
    m_resizingAt = at;
    m_settle->start(shapeBoardSettleMs, [this] { stopSettling(); });
}

void CanvasBoardView::stopSettling()
{
    m_resizing = false;
    if (!m_sheet->image.isNull() && m_sheet->size != size()) update();
}

void CanvasBoardView::settleResize()
{
    if (!m_resizing) return;
    m_settle->stop();
    stopSettling();
}

CanvasBoardView::~CanvasBoardView() = default;

void CanvasBoardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The sizes keep coming: the board is drawn sharp once they have stopped for a while. The same
    // size told again (as a grab of a widget never shown does each time) is no new size.
    if (m_resizing && event->size() != m_resizingAt) startSettling(event->size());
}

void CanvasBoardView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    m_sheet->lookupChanged = true;
    while (m_pictures->entries.size() > m_inputs.shapes.size()) {
        m_pictures->forget(m_pictures->entries.last());
        m_pictures->entries.removeLast();
    }
    m_shown = m_inputs.shapes;
    refreshShown();
    update();
}

void CanvasBoardView::refreshShown()
{
    // Only the moved shape differs from the inputs: the list is copied once when a move starts
    // (or new inputs arrive) and then just that shape is placed again at each step.
    if (!m_moving || m_shown.size() != m_inputs.shapes.size()) m_shown = m_inputs.shapes;
    if (!m_moving) return;
    for (qsizetype i = 0; i < m_inputs.shapes.size(); ++i) {
        const CanvasShape& shape = m_inputs.shapes.at(i);
        if (shape.index != m_moving->index) continue;
        CanvasShape moved = shape;
        shapeBoardShift(moved, m_moving->dx, m_moving->dy);
        m_shown[i] = std::move(moved);
    }
}

QRectF CanvasBoardView::zoomedBoard(const QSizeF& size) const
{
    const QRectF board = CanvasGeometry::board(size, m_inputs.keepsAspect);
    const double s = m_zoom * m_pinching;
    if (s <= 1) return board;
    return CanvasGeometry::zoomed(board, std::min(6.0, s), m_pan + m_panning, size);
}

bool CanvasBoardView::ownsTheDrag() const
{
    const bool movable = m_inputs.allowsMoving && std::any_of(m_inputs.shapes.begin(), m_inputs.shapes.end(),
                                                              [](const CanvasShape& s) { return s.draggable; });
    return movable || m_inputs.isDrawable || m_zoom > 1;
}

void CanvasBoardView::pinchChanged(double magnification)
{
    m_pinching = magnification;
    update();
}

void CanvasBoardView::pinchEnded(double magnification)
{
    m_zoom = std::clamp(m_zoom * magnification, 1.0, 6.0);
    m_pinching = 1;
    if (m_zoom == 1) m_pan = QSizeF(0, 0);
    update();
}

QRectF CanvasBoardView::paintedFrame(const CanvasShape& shape) const
{
    const QRectF board = zoomedBoard();
    const double scale = board.width() / 1000;
    QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board);
    if (shape.kind == CanvasShape::Kind::text) frame |= CanvasPainter::textShapeBox(shape, board); // wraps downwards
    const double grow = CanvasPainter::lineWidth(shape, scale) * 3 + 8 + 6;
    return frame.adjusted(-grow, -grow - 10, grow + 24, grow);
}

std::optional<QRectF> CanvasBoardView::reach(const CanvasShape& shape, const QRectF& board) const
{
    const auto text = CanvasPainter::textBounds(shape, board);
    if (!text) return std::nullopt;
    const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board).normalized();
    QRectF reach = paintedFrame(shape);
    if (!text->isEmpty()) reach |= *text;
    if (shape.kind == CanvasShape::Kind::image) {
        // The placeholder glyph is as tall as 0.8 of the inner 70 % and may run wider than the frame.
        const double glyph = frame.height() * 0.7;
        reach |= QRectF(frame.center() - QPointF(glyph, glyph), QSizeF(2 * glyph, 2 * glyph));
    } else if (const auto body = CanvasPainter::bodyBounds(shape, board); body && !body->isEmpty()) {
        reach |= *body;
    }
    if (!shape.badge.isEmpty()) reach |= CanvasPainter::badgeRect(shape.badge, frame).adjusted(-2, -2, 2, 2);
    return reach.adjusted(-1, -1, 1, 1);
}

void CanvasBoardView::drawBoard(QPainter& painter, const QRectF& board, const QRectF& dirty, bool kept)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath corners;
    corners.addRoundedRect(bounds, shapeBoardCornerRadius, shapeBoardCornerRadius);
    const QRectF sight = dirty & bounds;
    // The view's edges on whole device pixels: a rounded clip cuts nothing along them but the corners.
    const QTransform device = painter.deviceTransform();
    const QRectF pixels = device.mapRect(bounds);
    const bool straightEdges = device.type() <= QTransform::TxScale && QRectF(pixels.toRect()) == pixels;
    if (kept || !straightEdges) {
        painter.setClipPath(corners, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        drawLayers(painter, board, sight, dirty.contains(bounds), kept, std::nullopt);
        return;
    }
    // Into the sheet, which starts clear: the view's rounded corners clip only the squares they
    // round, drawn again under the rounded clip once all is drawn. A rounded clip makes every fill
    // pass through its mask, and most shapes lie far from the corners.
    painter.setClipRect(bounds, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const QSize size = this->size();
    const int side = int(shapeBoardCornerRadius) + 2;
    QList<QRect> squares;
    for (const QPoint corner : {QPoint(0, 0), QPoint(size.width() - side, 0), QPoint(0, size.height() - side),
                                QPoint(size.width() - side, size.height() - side)}) {
        const QRect square = QRect(corner, QSize(side, side)) & rect();
        if (!square.isEmpty() && sight.intersects(square)) squares << square;
    }
    QList<qsizetype> cornered;
    drawLayers(painter, board, sight, dirty.contains(bounds), false, {}, squares, &cornered);
    for (const QRect& square : squares) {
        painter.save();
        painter.setClipRect(square, Qt::IntersectClip);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(square, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The rounded rectangle twice the square's size in this corner rounds the square as the
        // view's own does, with a clip of a few pixels instead of the whole view.
        QPainterPath rounded;
        const QPoint far(square.left() == 0 ? 0 : side, square.top() == 0 ? 0 : side);
        rounded.addRoundedRect(QRectF(square.topLeft() - far, QSizeF(2 * side, 2 * side)), shapeBoardCornerRadius,
                               shapeBoardCornerRadius);
        const bool roomy = size.width() >= 2 * side && size.height() >= 2 * side;
        painter.setClipPath(roomy ? rounded : corners, Qt::IntersectClip);
        drawLayers(painter, board, sight & QRectF(square), false, false, cornered);
        painter.restore();
    }
}

void CanvasBoardView::drawLayers(QPainter& painter, const QRectF& board, const QRectF& sight, bool everything, bool kept,
                                 const std::optional<QList<qsizetype>>& only, const QList<QRect>& squares,
                                 QList<qsizetype>* reaching)
{
    QPainterPath ground;
    ground.addRoundedRect(board, 12, 12);
    painter.fillPath(ground, m_inputs.background);
    // Only what reaches into the part being painted is drawn: on a zoomed board most shapes lie
    // out of sight.
    const auto shows = [&sight](const std::optional<QRectF>& reach) {
        return !reach || (!reach->isEmpty() && reach->intersects(sight));
    };
    const QRectF bounds = rect();
    const auto inSquare = [&squares](const std::optional<QRectF>& r) {
        return !r || (!r->isEmpty() && std::any_of(squares.begin(), squares.end(),
                                                   [&r](const QRect& square) { return r->intersects(square); }));
    };
    const QList<CanvasShape>& shown = m_shown;
    const qsizetype count = only ? only->size() : shown.size();
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype i = only ? only->at(k) : k;
        const CanvasShape& shape = shown[i];
        if (shape.hidden) continue;
        if (!everything) {
            const auto r = reach(shape, board);
            if (r && !r->intersects(sight)) continue;
        }
        const auto body = CanvasPainter::bodyBounds(shape, board);
        const auto text = CanvasPainter::textBounds(shape, board);
        const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board);
        if (reaching) {
            const bool ringed = m_inputs.selected == i || !shape.badge.isEmpty();
            if (inSquare(body) || inSquare(text) || (ringed && inSquare(paintedFrame(shape)))) reaching->append(i);
        }
        const double opacity = std::clamp(shape.opacity, 0.0, 1.0);
        if (shows(body)) {
            painter.setOpacity(opacity);
            if (!CanvasPainter::drawShapeDot(shape, painter, board)) {
                if (kept)
                    m_pictures->paint(i, shape, painter, board, bounds, m_inputs.image);
                else
                    CanvasPainter::drawShapeBody(shape, painter, board, m_inputs.image);
            }
        }
        if (shows(text)) {
            painter.setOpacity(opacity);
            CanvasPainter::drawShapeText(shape, painter, board);
        }
        painter.setOpacity(1);
        if (m_inputs.selected == i) {
            QPainterPath ring;
            ring.addRoundedRect(frame.adjusted(-3, -3, 3, 3), 6, 6);
            painter.strokePath(ring, QPen(CanvasPainter::accent(), 2));
        }
        if (!shape.badge.isEmpty()) CanvasPainter::drawBadge(shape.badge, frame, painter);
    }
}

bool CanvasBoardView::paintFromSheet(QPainter& painter, const QRectF& dirty)
{
    const QTransform device = painter.deviceTransform();
    const bool whole = device.dx() == std::floor(device.dx()) && device.dy() == std::floor(device.dy());
    const bool even = device.type() <= QTransform::TxScale && device.m11() == device.m22() && device.m11() > 0;
    if (!whole || !even) return false;
    Sheet& sheet = *m_sheet;
    const double scale = device.m11();
    const QSize size = this->size();
    const QRectF board = zoomedBoard();
    const bool sameView = !sheet.image.isNull() && sheet.scale == scale && sheet.zoom == m_zoom && sheet.pan == m_pan &&
                          sheet.background == m_inputs.background && sheet.keepsAspect == m_inputs.keepsAspect;
    const bool sameShapes = shapeBoardSameList(sheet.shapes, m_shown) && sheet.selected == m_inputs.selected &&
                            !sheet.lookupChanged;
    if (sameView && sheet.size != size && sameShapes && m_resizing) {
        // A size in a resize under way: the last settled sheet, scaled from its board to this one.
        // Only a new size puts the sharp drawing off (resizeEvent), not a paint of the same size.
        const QRectF wasBoard = zoomedBoard(QSizeF(sheet.size)); // the zoom and pan are the sheet's
        if (wasBoard.width() <= 0 || wasBoard.height() <= 0) return false;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(rect(), 12, 12);
        painter.setClipPath(clip);
        const double sx = board.width() / wasBoard.width(), sy = board.height() / wasBoard.height();
        painter.translate(board.left() - wasBoard.left() * sx, board.top() - wasBoard.top() * sy);
        painter.scale(sx, sy);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(sheet.size)), sheet.image);
        painter.restore();
        return true;
    }
    const bool resized = !sheet.image.isNull() && sheet.size != size;
    std::optional<QRect> part; // the part to paint again; none for all of it
    if (sameView && !resized) {
        QRectF changed;
        bool unknown = false;
        const auto add = [&](const CanvasShape& shape) {
            if (const auto r = reach(shape, board))
                changed |= *r;
            else
                unknown = true;
        };
        if (!shapeBoardSameList(sheet.shapes, m_shown)) {
            // What lies between the shapes alike at the start and at the end changed.
            const qsizetype common = std::min(sheet.shapes.size(), m_shown.size());
            qsizetype head = 0, tail = 0;
            while (head < common && sheet.shapes[head] == m_shown[head]) ++head;
            while (tail < common - head &&
                   sheet.shapes[sheet.shapes.size() - 1 - tail] == m_shown[m_shown.size() - 1 - tail])
                ++tail;
            for (qsizetype i = head; i < sheet.shapes.size() - tail; ++i) add(sheet.shapes[i]);
            for (qsizetype i = head; i < m_shown.size() - tail; ++i) add(m_shown[i]);
        }
        if (!shapeBoardSameList(sheet.shapes, m_shown) || sheet.selected != m_inputs.selected) {
            // The ring is drawn on the shape at the selected place, which may now hold another.
            if (sheet.selected && *sheet.selected >= 0 && *sheet.selected < sheet.shapes.size())
                add(sheet.shapes[*sheet.selected]);
            if (m_inputs.selected && *m_inputs.selected >= 0 && *m_inputs.selected < m_shown.size())
                add(m_shown[*m_inputs.selected]);
        }
        if (sheet.lookupChanged)
            for (const CanvasShape& shape : m_shown)
                if (shape.kind == CanvasShape::Kind::image) add(shape);
        const QRect area = changed.toAlignedRect() & rect();
        if (!unknown && qint64(area.width()) * area.height() <= shapeBoardPartialShare * size.width() * size.height())
            part = area;
    }
    if (resized) startSettling(size);
    if (!part || !part->isEmpty()) {
        if (!part) {
            sheet.image = QImage((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            sheet.image.setDevicePixelRatio(scale);
            sheet.image.fill(Qt::transparent);
        }
        QPainter drawing(&sheet.image);
        if (part) {
            drawing.setCompositionMode(QPainter::CompositionMode_Source);
            drawing.fillRect(*part, Qt::transparent);
            drawing.setCompositionMode(QPainter::CompositionMode_SourceOver);
            drawing.setClipRect(*part);
        }
        drawBoard(drawing, board, part ? QRectF(*part) : QRectF(rect()), false);
    }
    sheet.size = size;
    sheet.scale = scale;
    sheet.zoom = m_zoom;
    sheet.pan = m_pan;
    sheet.background = m_inputs.background;
    sheet.keepsAspect = m_inputs.keepsAspect;
    sheet.shapes = m_shown;
    sheet.selected = m_inputs.selected;
    sheet.lookupChanged = false;
    painter.save();
    painter.setClipRect(dirty, Qt::IntersectClip);
    painter.drawImage(QPointF(0, 0), sheet.image);
    painter.restore();
    return true;
}

void CanvasBoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF board = zoomedBoard();
    const bool still = !m_moving && m_panning.isNull() && m_pinching == 1;
    if (!still || !paintFromSheet(painter, event->rect())) drawBoard(painter, board, event->rect(), true);
    if (m_stroke.size() >= 2) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(rect(), 12, 12);
        painter.setClipPath(clip);
        QPainterPath path(CanvasGeometry::point(m_stroke[0], board));
        for (qsizetype i = 1; i < m_stroke.size(); ++i)
            path.lineTo(CanvasGeometry::point(m_stroke[i], board));
        const QColor colour = CanvasShape::colorFromText(m_inputs.penColor, CanvasPainter::grey())
                                  .value_or(CanvasPainter::primary());
        painter.strokePath(path, QPen(colour, std::max(0.5, board.width() * m_inputs.penWidth / 1000),
                                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

void CanvasBoardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressAt = event->position();
    m_dragging = false;
    m_movedFar = false;
    m_pressedSince = m_clock();
    event->accept();
}

void CanvasBoardView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt) return QWidget::mouseMoveEvent(event);
    const QPointF location = event->position();
    const double distance = QLineF(*m_pressAt, location).length();
    if (distance > shapeBoardHoldSlack) m_movedFar = true;
    if (!m_dragging && distance < shapeBoardDragMinimum) return;
    if (!m_dragging && !ownsTheDrag()) {
        // Left to what lies behind the board.
        event->ignore();
        return;
    }
    m_dragging = true;
    dragChanged(*m_pressAt, location);
}

void CanvasBoardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const QPointF start = *m_pressAt;
    m_pressAt.reset();
    const bool held = m_clock() - m_pressedSince >= shapeBoardHoldSeconds && !m_movedFar;
    if (m_dragging) {
        m_dragging = false;
        dragEnded();
        return;
    }
    const auto hit = CanvasGeometry::index(start, m_shown, zoomedBoard());
    if (held) {
        if (m_inputs.allowsHolding && hit && m_inputs.onHold) m_inputs.onHold(*hit);
        if (m_inputs.allowsHolding) return;
    }
    if (hit && m_inputs.onTap) m_inputs.onTap(*hit);
}

void CanvasBoardView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_pressAt.reset();
    m_zoom = 1;
    m_pan = QSizeF(0, 0);
    update();
}

void CanvasBoardView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(event);
    const double steps = event->angleDelta().y() / 120.0;
    pinchEnded(std::pow(1.25, steps));
    event->accept();
}

bool CanvasBoardView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            pinchChanged(m_pinching * (1 + gesture->value()));
            return true;
        }
        if (gesture->gestureType() == Qt::EndNativeGesture) {
            pinchEnded(m_pinching);
            return true;
        }
    }
    return QWidget::event(event);
}

void CanvasBoardView::dragChanged(const QPointF& start, const QPointF& location)
{
    const QRectF board = zoomedBoard();
    const double scale = board.width() > 0 ? 1000 / board.width() : 1;
    const QSizeF translation(location.x() - start.x(), location.y() - start.y());
    if (!m_moving && m_stroke.isEmpty() && m_panning.isNull()) {
        const auto hit = m_inputs.allowsMoving ? CanvasGeometry::index(start, m_inputs.shapes, board) : std::nullopt;
        const CanvasShape* grabbed = nullptr;
        if (hit)
            for (const CanvasShape& shape : m_inputs.shapes)
                if (shape.index == qint64(*hit)) {
                    grabbed = &shape;
                    break;
                }
        if (grabbed && grabbed->draggable) {
            m_moving = Moving{grabbed->index, 0, 0};
            refreshShown();
            if (m_inputs.onTick) m_inputs.onTick();
        } else if (m_inputs.isDrawable) {
            m_stroke = {CanvasGeometry::boardPoint(start, board)};
        } else if (m_zoom > 1) {
            m_panning = translation;
            update();
            return;
        } else {
            return;
        }
    }
    if (!m_panning.isNull()) {
        m_panning = translation;
        update();
    } else if (m_moving) {
        const auto before = m_moving;
        m_moving = Moving{m_moving->index, translation.width() * scale, translation.height() * scale};
        refreshShown();
        updateShape(m_moving->index, before);
    } else if (!m_stroke.isEmpty()) {
        const QPointF p = CanvasGeometry::boardPoint(location, board);
        if (QLineF(p, m_stroke.last()).length() >= 3) {
            const QPointF last = m_stroke.last();
            m_stroke.append(p);
            const double grow = std::max(0.5, board.width() * m_inputs.penWidth / 1000) + 2;
            update(QRectF(CanvasGeometry::point(last, board), CanvasGeometry::point(p, board))
                       .normalized()
                       .adjusted(-grow, -grow, grow, grow)
                       .toAlignedRect());
        }
    }
}

void CanvasBoardView::dragEnded()
{
    if (!m_panning.isNull()) {
        m_pan += m_panning;
        m_panning = QSizeF(0, 0);
    }
    const auto moved = m_moving;
    const QList<QPointF> stroke = m_stroke;
    m_moving.reset();
    refreshShown();
    m_stroke.clear();
    update();
    if (moved && (moved->dx != 0 || moved->dy != 0) && m_inputs.onMove)
        m_inputs.onMove(moved->index, shapeBoardRounded(moved->dx), shapeBoardRounded(moved->dy));
    if (stroke.size() > 1 && m_inputs.onStroke) m_inputs.onStroke(stroke);
}

void CanvasBoardView::updateShape(qint64 index, const std::optional<Moving>& before)
{
    // Only what the moved shape covered before and covers now is painted again.
    for (const CanvasShape& shape : m_inputs.shapes) {
        if (shape.index != index) continue;
        CanvasShape was = shape, now = shape;
        const auto shift = [](CanvasShape& s, const std::optional<Moving>& m) {
            if (!m) return;
            s.x += m->dx;
            s.x2 += m->dx;
            s.y += m->dy;
            s.y2 += m->dy;
            for (QPointF& p : s.points)
                p += QPointF(m->dx, m->dy);
        };
        shift(was, before);
        shift(now, m_moving);
        update(paintedFrame(was).united(paintedFrame(now)).toAlignedRect());
        return;
    }
}

} // namespace kv
