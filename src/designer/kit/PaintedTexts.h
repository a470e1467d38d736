#pragma once

// Widgets that draw their texts themselves (a segmented picker, the phone canvas) say where each
// text went and how much room it had there, so that a check of the window reads them as it reads
// its labels.

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

namespace kv {

struct PaintedText
{
    QString text;     // the whole text
    QString shown;    // what was drawn: the text, or the text shortened with "…"
    QFont font;       // the font it was drawn in
    double scale = 1; // widget pixels per unit of the font (the phone canvas draws scaled)
    QRectF room;      // where it was drawn, in the widget's coordinates
    QString toolTip;  // what the widget shows when the pointer rests on the text
};

class PaintedTexts
{
public:
    virtual ~PaintedTexts() = default;
    // The texts as the last drawing (or the next one, for a widget that draws from its state
    // alone) placed them.
    virtual QList<PaintedText> paintedTexts() const = 0;
};

} // namespace kv
