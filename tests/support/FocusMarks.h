#pragma once

// The keyboard's ring in a picture: how many pixels within a region are drawn in the accent that
// marks where the keyboard is.

#include "designer/kit/Theme.h"

#include <QImage>
#include <QRect>

#include <cstdlib>

namespace kv::test {

// Pixels in the accent (within a few steps of each channel) inside the region, or the whole
// picture when the region is empty; `skip` is left out (a control's own accent fill inside a ring).
inline int accentPixels(const QImage& picture, QRect region = {}, const QRect& skip = {})
{
    const QColor accent = Theme::accent();
    region = region.isEmpty() ? picture.rect() : region.intersected(picture.rect());
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            if (skip.contains(x, y)) continue;
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - accent.red()) < 16 && std::abs(pixel.green() - accent.green()) < 16 &&
                std::abs(pixel.blue() - accent.blue()) < 16)
                ++count;
        }
    return count;
}

} // namespace kv::test
