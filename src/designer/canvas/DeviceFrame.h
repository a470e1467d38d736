#pragma once

// The phone body drawn around the designed screen: bezel, glass, the notch or island, and on
// the oldest models the earpiece and the home button.

#include "core/models/project/DeviceSize.h"

#include <QRectF>

class QPainter;

namespace kv {

class DeviceFrame
{
public:
    // Where the glass lies inside a frame drawn at `frame`.
    static QRectF screenRect(DeviceSize size, const QRectF& frame);
    // Draws the bezel and gives the glass; the content goes there, clipped to the glass's shape.
    static void paintBody(QPainter& painter, DeviceSize size, const QRectF& frame, bool dark);
    // The cutout and the home-button parts, drawn over the content.
    static void paintOverlay(QPainter& painter, DeviceSize size, const QRectF& frame);
};

} // namespace kv
