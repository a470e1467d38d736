#pragma once

// One pin of the map board drawn as a numbered drop: larger and ringed when selected.

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace kv {

class MapMarkerView
{
public:
    static QSizeF size(bool isSelected);
    // The marker standing with its point on `anchor`.
    static void paint(QPainter& painter, QPointF anchor, const QColor& color, bool isSelected, qint64 number);
    // The marker part of the way from plain (0) to selected (1), as the selection spring has it.
    static void paint(QPainter& painter, QPointF anchor, const QColor& color, double selected, qint64 number);
    static QRectF frame(QPointF anchor, bool isSelected);
    // The drop's outline in a frame: a round head over a tip at the bottom middle. The board draws
    // its crowds of plain markers from the same outline.
    static QPainterPath drop(const QRectF& frame);
    // How much a pin's number is narrowed to stay inside the marker's round head: 1 when it fits.
    static double numberNarrowing(double textWidth, double room);
};

} // namespace kv
