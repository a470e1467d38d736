/*
 * Answers every measure from the size alone. The glass comes from pointSize and the home button
 * from enumRow, while insets, radii and cutouts share one table here. The status bar and its side
 * boxes are worked out from those, so a changed table row moves them too.
 */
#include "designer/canvas/PhoneGeometry.h"

namespace kv {

namespace {

struct Measures
{
    double topInset;
    double screenRadius;
    double bezelRadius;
    PhoneGeometry::Cutout cutout;
    double notchWidth;
};

const Measures& measures(DeviceSize size)
{
    using C = PhoneGeometry::Cutout;
    // In the order of the sizes.
    static const Measures table[] = {
        {20, 4, 40, C::none, 0},     {20, 4, 40, C::none, 0},     {20, 4, 40, C::none, 0},
        {44, 44, 50, C::notch, 154}, {44, 39, 45, C::notch, 162}, {44, 47, 53, C::notch, 162},
        {54, 55, 61, C::island, 0},  {54, 62, 68, C::island, 0},  {44, 41, 47, C::notch, 162},
        {54, 62, 68, C::island, 0},  {44, 53, 59, C::notch, 162}, {54, 55, 61, C::island, 0},
        {54, 62, 68, C::island, 0},
    };
    // The enum value is the row number, so a size added or moved in DeviceSize needs its row added
    // or moved here.
    return table[static_cast<int>(size)];
}

} // namespace

double PhoneGeometry::width(DeviceSize size)
{
    return pointSize(size).width();
}

double PhoneGeometry::height(DeviceSize size)
{
    return pointSize(size).height();
}

QSizeF PhoneGeometry::frameSize(DeviceSize size)
{
    // With topBezel at 56 or 10, the height left below the glass is the same again: 112 - 56 = 56,
    // or 20 - 10 = 10.
    return {width(size) + 12, height(size) + 12 + (hasHomeButton(size) ? 100 : 8)};
}

bool PhoneGeometry::hasHomeButton(DeviceSize size)
{
    return enumRow(size).hasHomeButton;
}

double PhoneGeometry::topInset(DeviceSize size)
{
    return measures(size).topInset;
}

double PhoneGeometry::screenCornerRadius(DeviceSize size)
{
    return measures(size).screenRadius;
}

double PhoneGeometry::bezelCornerRadius(DeviceSize size)
{
    return measures(size).bezelRadius;
}

PhoneGeometry::Cutout PhoneGeometry::cutout(DeviceSize size)
{
    return measures(size).cutout;
}

double PhoneGeometry::notchWidth(DeviceSize size)
{
    return measures(size).notchWidth;
}

double PhoneGeometry::sideWidth(DeviceSize size)
{
    switch (cutout(size)) {
    case Cutout::none:
        return 80;
    case Cutout::island:
        return 120;
    case Cutout::notch:
        // What the notch leaves is halved: a glass 390 wide with a 162 notch gives 114 a side.
        return (width(size) - notchWidth(size)) / 2;
    }
    return 80;
}

double PhoneGeometry::statusBarHeight(DeviceSize size)
{
    // An inset of 44 gives 52 under a notch, 54 gives 58 under an island, and 20 stays 20.
    switch (cutout(size)) {
    case Cutout::none:
        return topInset(size);
    case Cutout::notch:
        return topInset(size) + 8;
    case Cutout::island:
        return topInset(size) + 4;
    }
    return topInset(size);
}

double PhoneGeometry::homeIndicatorHeight(DeviceSize size)
{
    return hasHomeButton(size) ? 0 : 34;
}

} // namespace kv
