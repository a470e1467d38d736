#include "designer/canvas/DeviceFrame.h"

#include "designer/canvas/PhoneGeometry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace kv {
namespace {

// The largest difference of one channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = rowA[x];
            const QRgb q = rowB[x];
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

enum class Drawing { moved, sheared };

// The body as the canvas draws it, moved and scaled only, so that it may come from the copy kept
// of it; or under a shear far below a pixel, which keeps the painter from copying and draws it
// shape by shape.
QImage body(DeviceSize size, QPointF offset, double dpr, bool dark, Drawing drawing = Drawing::moved,
            double scale = 1)
{
    const QSizeF frame = PhoneGeometry::frameSize(size);
    QImage image(((frame + QSizeF(40, 60)) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0xEE, 0xEE, 0xF0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(
        QTransform(scale, drawing == Drawing::sheared ? 1e-9 : 0, 0, scale, offset.x(), offset.y()));
    DeviceFrame::paintBody(painter, size, QRectF(QPointF(12, 0), frame), dark);
    return image;
}

TEST(DeviceFrame, TheBodyLooksTheSameWhetherCopiedOrDrawnAfresh)
{
    struct Case
    {
        DeviceSize size;
        QPointF offset;
        double dpr;
        bool dark;
        double scale = 1;
    };
    const Case cases[] = {
        {DeviceSize::iPhone16, {0, 0}, 1, false},           {DeviceSize::iPhone16, {0.25, 0.5}, 1, false},
        {DeviceSize::iPhone16, {0.25, 0.5}, 1, true},       {DeviceSize::iPhoneSE1, {3.75, 0.125}, 2, false},
        {DeviceSize::iPhone16, {1.5, 2.5}, 1.25, true},     {DeviceSize::iPhone16, {10.3, 4.7}, 1, false, 0.62},
        {DeviceSize::iPhoneSE1, {0.5, 0.25}, 2, true, 0.8}, {DeviceSize::iPhone16, {7, 3}, 1.25, false, 0.5},
    };
    for (const auto& c : cases) {
        // Twice, so that the second picture is the copy.
        (void)body(c.size, c.offset, c.dpr, c.dark, Drawing::moved, c.scale);
        const QImage copied = body(c.size, c.offset, c.dpr, c.dark, Drawing::moved, c.scale);
        const QImage fresh = body(c.size, c.offset, c.dpr, c.dark, Drawing::sheared, c.scale);
        EXPECT_LE(largestDifference(copied, fresh), 3) << c.offset.x() << "," << c.offset.y() << " at " << c.dpr
                                                        << " scaled " << c.scale << (c.dark ? " dark" : " light");
    }
}

TEST(DeviceFrame, ALightAndADarkBodyAreKeptApart)
{
    const QImage light = body(DeviceSize::iPhone16, {0, 0}, 1, false);
    const QImage dark = body(DeviceSize::iPhone16, {0, 0}, 1, true);
    const QImage lightAgain = body(DeviceSize::iPhone16, {0, 0}, 1, false);
    EXPECT_GT(largestDifference(light, dark), 100);
    EXPECT_EQ(largestDifference(light, lightAgain), 0);
}

} // namespace
} // namespace kv
