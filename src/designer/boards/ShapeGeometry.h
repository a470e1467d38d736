#pragma once

// Where a 1000 × 1000 shape board lies in a view, how board units map to view points and back,
// and which shape lies under a point. Pure functions of their arguments.

#include "core/models/rich/CanvasShape.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace kv {

struct CanvasGeometry
{
    // The tolerance of a tap, in view points.
    static constexpr double hitTolerance = 12;

    static QPointF point(const QPointF& p, const QRectF& board);
    static QRectF rect(const QRectF& r, const QRectF& board);
    static QPointF boardPoint(const QPointF& v, const QRectF& board);
    // The board in a view of this size: the largest centred square, or the whole view.
    static QRectF board(const QSizeF& size, bool keepsAspect);
    // The board enlarged about its centre by `scale` and shifted by `pan`, held so that no empty
    // space shows at an edge the enlarged board covers.
    static QRectF zoomed(const QRectF& board, double scale, const QSizeF& pan, const QSizeF& size);
    // The position in the list of the topmost shape under the point, or none.
    static std::optional<qsizetype> index(const QPointF& p, const QList<CanvasShape>& shapes,
                                          const QRectF& board);
    static double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b);
};

} // namespace kv
