#include "designer/canvas/DeviceFrame.h"

#include "designer/canvas/PhoneGeometry.h"

#include <QPainter>
#include <QPainterPath>

namespace kv {

QRectF DeviceFrame::screenRect(DeviceSize size, const QRectF& frame)
{
    const QSizeF screen = PhoneGeometry::screenSize(size);
    return QRectF(frame.center().x() - screen.width() / 2, frame.center().y() - screen.height() / 2,
                  screen.width(), screen.height());
}

void DeviceFrame::paintBody(QPainter& painter, DeviceSize size, const QRectF& frame, bool dark)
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
    const QRectF glass = screenRect(size, frame);
    const double glassRadius = PhoneGeometry::screenCornerRadius(size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(glass, glassRadius, glassRadius);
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
