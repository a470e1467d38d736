#pragma once

// How one shape of a shape board is painted, kind by kind, with its badge; every length of a
// shape is in board units and scaled with the board.

#include "core/models/rich/CanvasShape.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

namespace kv {

struct CanvasPainter
{
    using PictureLookup = std::function<std::optional<QImage>(const QString&)>;

    // The board's colours: the neutral grey unreadable colour texts fall back to, the primary and
    // secondary label colours and the accent of the selection ring.
    static QColor grey();
    static QColor primary();
    static QColor secondary();
    static QColor accent();

    static void drawShape(const CanvasShape& shape, QPainter& painter, const QRectF& board,
                          const PictureLookup& image);
    // The two layers of drawShape: the outline with its fill and stroke (or the picture), then the
    // text (a label, a text shape's text, the tag of an unknown kind).
    static void drawShapeBody(const CanvasShape& shape, QPainter& painter, const QRectF& board,
                              const PictureLookup& image);
    static void drawShapeText(const CanvasShape& shape, QPainter& painter, const QRectF& board);
    // Every pixel drawShapeBody may touch, when that depends on the shape and the board alone (not for
    // pictures, which come from the lookup); empty when the body draws nothing.
    static std::optional<QRectF> bodyBounds(const CanvasShape& shape, const QRectF& board);
    // Every pixel drawShapeText may touch: empty when the shape has no text, none when that is not
    // known before drawing (the tag of an unknown kind).
    static std::optional<QRectF> textBounds(const CanvasShape& shape, const QRectF& board);
    // A body smaller than a pixel of the device both ways, drawn as the one pixel under its middle in
    // its colour, as strong as the part of a pixel the body covers (what the smoothed edges of a
    // drawn body leave on the few pixels it touches, gathered on one). False, with nothing drawn,
    // for a larger body and for all but filled rects and ellipses without a stroke (lines, paths
    // and strokes thinner than a pixel take Qt's own quick way for thin lines).
    static bool drawShapeDot(const CanvasShape& shape, QPainter& painter, const QRectF& board);
    // Where a text shape's text lies: measured in its frame's width, placed by its alignment.
    static QRectF textShapeBox(const CanvasShape& shape, const QRectF& board);
    static void drawBadge(const QString& text, const QRectF& frame, QPainter& painter);
    // The red pill drawBadge paints over the top right corner of a shape's view frame.
    static QRectF badgeRect(const QString& text, const QRectF& frame);
    static QFont::Weight fontWeight(const QString& word, QFont::Weight fallback);
    static QPainterPath arrowHead(const QPointF& from, const QPointF& to, double size);

    // What the painting of a shape decides, exposed for the board and its checks.
    static double lineWidth(const CanvasShape& shape, double scale);
    // The colour of a line, an arrow or a path: the stroke, else the fill, else primary.
    static QColor lineColor(const CanvasShape& shape);
    // The label colour of a rect or an ellipse: white on a fill, primary without one.
    static QColor labelColor(const CanvasShape& shape);
    // The left offset of a text shape's text within its frame.
    static double textOffset(const QString& align, double frameWidth, double measuredWidth);
};

} // namespace kv
