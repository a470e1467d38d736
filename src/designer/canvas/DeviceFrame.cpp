#include "designer/canvas/DeviceFrame.h"

#include "designer/canvas/PhoneGeometry.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace kv {

QRectF DeviceFrame::screenRect(DeviceSize size, const QRectF& frame)
{
    const QSizeF screen = PhoneGeometry::screenSize(size);
    return QRectF(frame.center().x() - screen.width() / 2, frame.center().y() - screen.height() / 2,
                  screen.width(), screen.height());
}

namespace {

// How far the body's shadow reaches past the frame on each side.
constexpr double shadowLeft = 10;
constexpr double shadowTop = 0;
constexpr double shadowRight = 10;
constexpr double shadowBottom = 22;

void drawBody(QPainter& painter, DeviceSize size, const QRectF& frame, bool dark)
{
    const double radius = PhoneGeometry::bezelCornerRadius(size);
    painter.save();
    painter.setPen(Qt::NoPen);
    // A soft shadow below the phone, built from a few widening rings.
    for (int ring = 0; ring < 6; ++ring) {
        const double grow = 4.0 * ring;
        painter.setBrush(QColor(0, 0, 0, 14 - 2 * ring));
        painter.drawRoundedRect(frame.adjusted(-grow / 2, 12 - grow / 4, grow / 2, 12 + grow / 2),
                                radius + grow / 2, radius + grow / 2);
    }
    painter.setBrush(dark ? QColor(0x15, 0x17, 0x1C) : QColor(0xF7, 0xF6, 0xF3));
    painter.drawRoundedRect(frame, radius, radius);
    QPen line(dark ? QColor(0xE7, 0xEA, 0xF0) : QColor(0x1B, 0x1D, 0x22), 6);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(3, 3, -3, -3), radius - 3, radius - 3);
    const QRectF glass = DeviceFrame::screenRect(size, frame);
    const double glassRadius = PhoneGeometry::screenCornerRadius(size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(glass, glassRadius, glassRadius);
    painter.restore();
}

// The body is the same picture in every frame, and drawing its shadow rings, bezel and glass
// means blending several phone-sized shapes: it is drawn once into an image at the device's
// resolution, at the scale the canvas shows the phone, and copied. A copy is exact only when the
// painter does no more than move and scale, so other transforms draw the body afresh; the key
// keeps the scale and the frame's position inside its device pixel.
struct BodyKey
{
    DeviceSize size;
    bool dark = false;
    bool antialiased = false;
    int width = 0;
    int height = 0;
    int dpr = 0;
    int scaleX = 0;
    int scaleY = 0;
    int fractionX = 0;
    int fractionY = 0;
    bool operator==(const BodyKey&) const = default;
};

struct CachedBody
{
    BodyKey key;
    QImage image;
};

} // namespace

void DeviceFrame::paintBody(QPainter& painter, DeviceSize size, const QRectF& frame, bool dark)
{
    // From the painter's points to the device's pixels, its pixel ratio included.
    const QTransform transform = painter.combinedTransform();
    const QPaintDevice* device = painter.device();
    if (!device || transform.type() > QTransform::TxScale || transform.m11() <= 0 || transform.m22() <= 0 ||
        painter.viewTransformEnabled()) {
        drawBody(painter, size, frame, dark);
        return;
    }
    const double dpr = device->devicePixelRatioF();
    const QRectF outer = frame.adjusted(-shadowLeft, -shadowTop, shadowRight, shadowBottom);
    // Where the picture's corner lands in device pixels, split into the whole pixel the copy is
    // placed at and the part of a pixel the picture is drawn shifted by.
    const QPointF corner = transform.map(outer.topLeft());
    const QPointF whole(std::floor(corner.x()), std::floor(corner.y()));
    const QPointF fraction = corner - whole;
    const BodyKey key{size,
                      dark,
                      painter.testRenderHint(QPainter::Antialiasing),
                      qRound(frame.width() * 64),
                      qRound(frame.height() * 64),
                      qRound(dpr * 64),
                      qRound(transform.m11() * 4096),
                      qRound(transform.m22() * 4096),
                      qRound(fraction.x() * 64),
                      qRound(fraction.y() * 64)};
    thread_local std::array<CachedBody, 4> cache;
    thread_local std::size_t nextSlot = 0;
    auto found = std::find_if(cache.begin(), cache.end(), [&](const CachedBody& entry) {
        return !entry.image.isNull() && entry.key == key;
    });
    if (found == cache.end()) {
        found = cache.begin() + std::ptrdiff_t(nextSlot);
        nextSlot = (nextSlot + 1) % cache.size();
        const QSize pixels(int(std::ceil(outer.width() * transform.m11() + fraction.x())) + 1,
                           int(std::ceil(outer.height() * transform.m22() + fraction.y())) + 1);
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter into(&image);
            into.setRenderHint(QPainter::Antialiasing, key.antialiased);
            into.translate(fraction);
            into.scale(transform.m11(), transform.m22());
            into.translate(-outer.topLeft());
            drawBody(into, size, frame, dark);
        }
        image.setDevicePixelRatio(dpr);
        *found = CachedBody{key, std::move(image)};
    }
    // Copied pixel for pixel: without a transform of its own, the painter maps a point to the
    // pixel ratio's pixels.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setWorldTransform(QTransform());
    painter.drawImage(whole / dpr, found->image);
    painter.restore();
}

void DeviceFrame::paintOverlay(QPainter& painter, DeviceSize size, const QRectF& frame)
{
    const QRectF glass = screenRect(size, frame);
    painter.save();
    painter.setPen(Qt::NoPen);
    switch (PhoneGeometry::cutout(size)) {
    case PhoneGeometry::Cutout::notch: {
        const double width = PhoneGeometry::notchWidth(size);
        const QRectF notch(glass.center().x() - width / 2, glass.top(), width, 31);
        QPainterPath path;
        path.addRoundedRect(notch, 18, 18);
        path.addRect(notch.adjusted(0, 0, 0, -18));
        painter.setBrush(Qt::black);
        painter.drawPath(path.simplified());
        break;
    }
    case PhoneGeometry::Cutout::island:
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(glass.center().x() - 62, glass.top() + 11, 124, 36), 18, 18);
        break;
    case PhoneGeometry::Cutout::none: {
        painter.setBrush(QColor(0, 0, 0, qRound(255 * 0.55)));
        painter.drawRoundedRect(QRectF(frame.center().x() - 20, frame.top() + 29.25, 40, 3.5), 1.75, 1.75);
        const QRectF button(frame.center().x() - 19, frame.bottom() - 12 - 38, 38, 38);
        painter.setBrush(QColor(0xE9, 0xE9, 0xEB, qRound(255 * 0.5)));
        painter.drawEllipse(button);
        painter.setPen(QPen(QColor(0xC6, 0xC6, 0xC8), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(button.adjusted(0.75, 0.75, -0.75, -0.75));
        break;
    }
    }
    painter.restore();
}

} // namespace kv
