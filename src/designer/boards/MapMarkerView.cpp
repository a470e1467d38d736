/*
 * Draws a map pin as a drop whose tip stands on the anchor point, with a soft shadow, a number in
 * the head and, once selection begins, a ring at the tip. The yes-or-no paint hands over to the
 * one that takes a fraction, which mixes the two marker sizes so that a spring can show any stage
 * between them. The box gives the outline through drop, and its width limits the number through
 * numberNarrowing. Nothing is kept between calls, and the painter's state is restored.
 */
#include "designer/boards/MapMarkerView.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace kv {

QSizeF MapMarkerView::size(bool isSelected)
{
    return isSelected ? QSizeF(38, 46) : QSizeF(30, 36);
}

QRectF MapMarkerView::frame(QPointF anchor, bool isSelected)
{
    const QSizeF s = size(isSelected);
    return QRectF(anchor.x() - s.width() / 2, anchor.y() - s.height(), s.width(), s.height());
}

void MapMarkerView::paint(QPainter& painter, QPointF anchor, const QColor& color, bool isSelected, qint64 number)
{
    paint(painter, anchor, color, isSelected ? 1.0 : 0.0, number);
}

void MapMarkerView::paint(QPainter& painter, QPointF anchor, const QColor& color, double selected, qint64 number)
{
    const QSizeF plain = size(false), large = size(true);
    // Halfway (0.5) this gives 34 by 41, between 30 by 36 and 38 by 46.
    const QSizeF s = plain + (large - plain) * selected;
    const QRectF box(anchor.x() - s.width() / 2, anchor.y() - s.height(), s.width(), s.height());
    // The bottom edge is not inset, so the tip stays exactly on the anchor.
    const QPainterPath outline = drop(box.adjusted(2, 1, -2, 0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 64));
    painter.drawPath(outline.translated(0, 1));
    painter.setBrush(color);
    painter.drawPath(outline);
    // The number grows from 11 to 13 points and rises from 4 to 5 points above the middle.
    const double textSize = 11 + 2 * selected;
    const QRectF textBox(box.left(), box.center().y() - (4 + selected) - 10, box.width(), 20);
    QFont font = painter.font();
    font.setPixelSize(selected > 0.5 ? 13 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Pixel sizes are whole, so the scale makes up the rest: at 0.5 the font is 11, the wanted
    // size 12, and the stretch about 1.09.
    const double stretch = textSize / font.pixelSize();
    const QString digits = QString::number(number);
    // A number wider than the round head is narrowed to fit inside it.
    const double narrow = numberNarrowing(QFontMetricsF(font).horizontalAdvance(digits) * stretch, box.width() - 8);
    if (std::abs(stretch - 1) > 1e-6 || narrow < 1) {
        painter.translate(textBox.center());
        painter.scale(stretch * narrow, stretch);
        painter.translate(-textBox.center());
    }
    painter.drawText(textBox, Qt::AlignCenter, digits);
    painter.restore();
    if (selected > 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A spring may overshoot 1, but the ring's opacity factor must not.
        painter.setOpacity(painter.opacity() * std::min(selected, 1.0));
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(anchor.x(), box.bottom() + 6 - 5), 5, 5);
        painter.restore();
    }
}

QPainterPath MapMarkerView::drop(const QRectF& frame)
{
    // A drop with its point down: a round head over a tip at the bottom middle.
    const double r = frame.width() / 2;
    const QPointF head(frame.center().x(), frame.top() + r);
    QPainterPath path;
    path.moveTo(frame.center().x(), frame.bottom());
    // The sides touch the head where the angle from straight down is acos(r / d).
    const double beta = std::acos(std::min(r / (frame.bottom() - head.y()), 1.0)) * 180 / std::numbers::pi;
    // Qt counts angles counter-clockwise from three o'clock, so -90 is straight down. The arc runs
    // from the right touching point over the top to the left one. A frame 26 by 35 has r 13 and d
    // 22, so beta is about 54 degrees and the sweep about 252.
    path.arcTo(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), -90 + beta, 360 - 2 * beta);
    path.closeSubpath();
    return path;
}

double MapMarkerView::numberNarrowing(double textWidth, double room)
{
    // With 22 of room, a text 33 wide is narrowed to two thirds.
    return textWidth > room && textWidth > 0 ? room / textWidth : 1.0;
}

} // namespace kv
