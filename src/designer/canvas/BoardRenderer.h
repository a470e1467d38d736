#pragma once

// The table-bound controls drawn as boards: the chart, the photo grid, the drawing canvas, the
// Gantt chart, the camera, the document, the map and the 3D model. Each shows its caption, then
// its board framed to its height, or a placeholder sentence while it has nothing to draw. The
// map, the 3D model and the camera are their live boards (RichBoardControls).

#include "designer/canvas/PhonePainter.h"

namespace kv {

class BoardRenderer
{
public:
    static bool handles(const KelvasterObject& object);
    static double height(const KelvasterObject& object, double width, const CanvasContext& context);
    static void paint(PhonePainter& painter, const KelvasterObjectPtr& object, const QRectF& rect);
    // The height a photo grid needs to show all its tiles at the form width of the phone.
    static double photoGridNeededHeight(qsizetype tiles, qint64 columns, bool hasCaptions, double formWidth);
};

} // namespace kv
