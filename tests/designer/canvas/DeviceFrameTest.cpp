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

// The body as the canvas draws it: moved only, so it may come from the copy kept of it.
QImage bodyMovedBy(DeviceSize size, QPointF offset, double dpr, bool dark)
{
    const QSizeF frame = PhoneGeometry::frameSize(size);
    QImage image(((frame + QSizeF(40, 60)) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0xEE, 0xEE, 0xF0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offset);
    DeviceFrame::paintBody(painter, size, QRectF(QPointF(12, 0), frame), dark);
    return image;
}

// The same body drawn shape by shape: a shear far below a pixel keeps the painter from copying.
QImage bodyDrawnAfresh(DeviceSize size, QPointF offset, double dpr, bool dark)
{
    const QSizeF frame = PhoneGeometry::frameSize(size);
    QImage image(((frame + QSizeF(40, 60)) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0xEE, 0xEE, 0xF0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(QTransform(1, 1e-9, 0, 1, offset.x(), offset.y()));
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
    };
    const Case cases[] = {
        {DeviceSize::iPhone16, {0, 0}, 1, false},       {DeviceSize::iPhone16, {0.25, 0.5}, 1, false},
        {DeviceSize::iPhone16, {0.25, 0.5}, 1, true},   {DeviceSize::iPhoneSE1, {3.75, 0.125}, 2, false},
        {DeviceSize::iPhone16, {1.5, 2.5}, 1.25, true},
    };
    for (const auto& c : cases) {
        // Twice, so that the second picture is the copy.
        (void)bodyMovedBy(c.size, c.offset, c.dpr, c.dark);
        const QImage copied = bodyMovedBy(c.size, c.offset, c.dpr, c.dark);
        const QImage fresh = bodyDrawnAfresh(c.size, c.offset, c.dpr, c.dark);
        EXPECT_LE(largestDifference(copied, fresh), 3)
            << c.offset.x() << "," << c.offset.y() << " at " << c.dpr << (c.dark ? " dark" : " light");
    }
}

TEST(DeviceFrame, ALightAndADarkBodyAreKeptApart)
{
    const QImage light = bodyMovedBy(DeviceSize::iPhone16, {0, 0}, 1, false);
    const QImage dark = bodyMovedBy(DeviceSize::iPhone16, {0, 0}, 1, true);
    const QImage lightAgain = bodyMovedBy(DeviceSize::iPhone16, {0, 0}, 1, false);
    EXPECT_GT(largestDifference(light, dark), 100);
    EXPECT_EQ(largestDifference(light, lightAgain), 0);
}

} // namespace
} // namespace kv
