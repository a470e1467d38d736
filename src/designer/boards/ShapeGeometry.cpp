/*
 * Places the board in a view and finds shapes on it. The rectangle from board() goes through
 * zoomed() for zoom and pan, and the result is the `board` by which the other functions convert.
 * index() brings each candidate shape into view points through point() and rect() and tests it
 * there, so the tap tolerance stays the same on screen at any zoom.
 */
#include "designer/boards/ShapeGeometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace kv {

QPointF CanvasGeometry::point(const QPointF& p, const QRectF& board)
{
    return {board.left() + p.x() / 1000 * board.width(), board.top() + p.y() / 1000 * board.height()};
}

QRectF CanvasGeometry::rect(const QRectF& r, const QRectF& board)
{
    return {point(r.topLeft(), board), QSizeF(r.width() / 1000 * board.width(), r.height() / 1000 * board.height())};
}

QPointF CanvasGeometry::boardPoint(const QPointF& v, const QRectF& board)
{
    // An empty board would divide by zero below; it gives the board's origin instead.
    if (!(board.width() > 0 && board.height() > 0)) return {0, 0};
    return {(v.x() - board.left()) / board.width() * 1000, (v.y() - board.top()) / board.height() * 1000};
}

QRectF CanvasGeometry::board(const QSizeF& size, bool keepsAspect)
{
    if (!keepsAspect) return {0, 0, size.width(), size.height()};
    // A 300 × 500 view gets a side of 300 and its square at (0, 100).
    const double side = std::min(size.width(), size.height());
    return {(size.width() - side) / 2, (size.height() - side) / 2, side, side};
}

QRectF CanvasGeometry::zoomed(const QRectF& board, double scale, const QSizeF& pan, const QSizeF& size)
{
    const double width = board.width() * scale, height = board.height() * scale;
    double x = board.center().x() - width / 2 + pan.width();
    double y = board.center().y() - height / 2 + pan.height();
    // On an axis the board covers, its edges may not come inside the view. A board 300 wide at
    // scale 2 in a view of 300 starts at -150 + pan, held to -300...0, so panning past 150 either
    // way changes nothing. A narrower board ignores the pan and stays centred; clamp would also
    // get its bounds reversed there.
    if (width >= size.width())
        x = std::clamp(x, size.width() - width, 0.0);
    else
        x = board.center().x() - width / 2;
    if (height >= size.height())
        y = std::clamp(y, size.height() - height, 0.0);
    else
        y = board.center().y() - height / 2;
    return {x, y, width, height};
}

double CanvasGeometry::distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    // The squared length: dividing the dot product by it gives the place along the segment as a
    // fraction, held to 0...1 so that the ends count as nearest beyond them. When a and b
    // coincide, the distance is to a.
    const double length = d.x() * d.x() + d.y() * d.y();
    QPointF nearest = a;
    if (length > 0) {
        const double t = std::clamp(QPointF::dotProduct(p - a, d) / length, 0.0, 1.0);
        nearest = a + t * d;
    }
    return QLineF(p, nearest).length();
}

std::optional<qsizetype> CanvasGeometry::index(const QPointF& p, const QList<CanvasShape>& shapes,
                                               const QRectF& board)
{
    // From the end of the list, so that of overlapping shapes the later one wins.
    for (qsizetype i = shapes.size() - 1; i >= 0; --i) {
        const CanvasShape& shape = shapes[i];
        if (shape.hidden || !shape.tappable) continue;
        bool hit = false;
        switch (shape.kind) {
        case CanvasShape::Kind::line:
        case CanvasShape::Kind::arrow:
            hit = distanceToSegment(p, point({shape.x, shape.y}, board), point({shape.x2, shape.y2}, board)) <=
                  hitTolerance + shape.width / 2;
            break;
        case CanvasShape::Kind::path:
            // A single point makes no segment and is measured directly; an empty path is never
            // hit.
            if (shape.points.size() == 1) {
                hit = QLineF(p, point(shape.points[0], board)).length() <= hitTolerance;
            } else {
                for (qsizetype k = 1; k < shape.points.size() && !hit; ++k)
                    hit = distanceToSegment(p, point(shape.points[k - 1], board), point(shape.points[k], board)) <=
                          hitTolerance;
            }
            break;
        case CanvasShape::Kind::ellipse: {
            const QRectF frame = rect(shape.boardFrame(), board);
            // Offsets are counted in half axes, so the ellipse becomes a unit circle: in a 100 ×
            // 50 frame, 30 across and 20 down give 0.6 and 0.8, just on the edge. The check on the
            // size keeps the divisions from zero.
            if (frame.width() > 0 && frame.height() > 0) {
                const double nx = (p.x() - frame.center().x()) / (frame.width() / 2);
                const double ny = (p.y() - frame.center().y()) / (frame.height() / 2);
                hit = nx * nx + ny * ny <= 1;
            }
            break;
        }
        default: {
            // The margin leaves even a frame of no size a target 4 points wide.
            const QRectF grown = rect(shape.boardFrame(), board).adjusted(-2, -2, 2, 2);
            hit = p.x() >= grown.left() && p.x() <= grown.right() && p.y() >= grown.top() && p.y() <= grown.bottom();
            break;
        }
        }
        if (hit) return i;
    }
    return std::nullopt;
}

} // namespace kv
