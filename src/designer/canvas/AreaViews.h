#pragma once

// The areas of a designed app on the canvas: the hub grid of area cards, the cover shown while an
// area is entered, the area's own tab bar and the pill that leads back to the hub. In preview a
// card enters its area, a tab switches the area's screen and the pill leaves.

#include "designer/canvas/PhonePainter.h"

namespace kv {

class AppArea;
class KAreaGrid;

class AreaViews
{
public:
    // The area the played app has entered, in preview only.
    static std::shared_ptr<AppArea> currentArea(const CanvasContext& context);
    // The badge of an area's card: the larger row count of its badge table; none without one.
    static std::optional<qint64> badgeCount(const AppArea& area, const CanvasContext& context);
    static double cardHeight(const KAreaGrid& grid);
    static double gridHeight(const KAreaGrid& grid, double width, const CanvasContext& context);
    static void paintGrid(PhonePainter& painter, const std::shared_ptr<KAreaGrid>& grid, const QRectF& rect);
    static void paintCover(PhonePainter& painter, const AppArea& area, const QRectF& rect);
    static double tabBarHeight();
    static void paintTabBar(PhonePainter& painter, const AppArea& area, const QRectF& rect);
    static QSizeF exitPillSize(const AppArea& area);
    static void paintExitPill(PhonePainter& painter, const AppArea& area, const QPointF& topLeft);
};

} // namespace kv
