#pragma once

// The measures of the drawn phone for each size: the glass, the insets above and below the
// designed screen, the corner radii and the cutout at the top of the glass. The fit check and
// the canvas both read them, so a screen is measured the way it is drawn.

#include "core/models/project/DeviceSize.h"

#include <QSizeF>

namespace kv {

struct PhoneGeometry
{
    enum class Cutout { none, notch, island };

    static double width(DeviceSize size);
    static double height(DeviceSize size);
    static QSizeF screenSize(DeviceSize size) { return {width(size), height(size)}; }
    static QSizeF frameSize(DeviceSize size);
    static bool hasHomeButton(DeviceSize size);
    static double topInset(DeviceSize size);
    static double screenCornerRadius(DeviceSize size);
    static double bezelCornerRadius(DeviceSize size);
    static Cutout cutout(DeviceSize size);
    // The width of the notch; 0 without one.
    static double notchWidth(DeviceSize size);
    // The width of the status bar's boxes beside the cutout.
    static double sideWidth(DeviceSize size);
    // The status bar's height: the top inset and the padding above it.
    static double statusBarHeight(DeviceSize size);
    // The strip of the home indicator: 0 on phones with a home button.
    static double homeIndicatorHeight(DeviceSize size);
    // How far the glass lies below the frame's top edge.
    static double topBezel(DeviceSize size) { return hasHomeButton(size) ? 56 : 10; }
};

} // namespace kv
