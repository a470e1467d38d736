#pragma once

// The drawing of one design object in a screen's form, chosen by its class: the shared frame
// (dimming when hidden or disabled, full width, the selectable frame of the designer) around the
// renderer of each kind. The same pass measures: a control's height at a width is what its
// drawing takes there.

#include "designer/canvas/PhonePainter.h"

namespace kv {

class ControlRenderer
{
public:
    // The height the object takes at the width when the form gives it no more.
    static double idealHeight(const KelvasterObject& object, double width, const CanvasContext& context);
    // The object drawn in the rectangle with the shared frame.
    static void paint(PhonePainter& painter, const KelvasterObjectPtr& object, const QRectF& rect);
    // The object's own drawing, without the shared frame.
    static void paintContent(PhonePainter& painter, const KelvasterObjectPtr& object, const QRectF& rect);
    // Whether the class has a drawing in a form; screens, bars and their items have none.
    static bool draws(const KelvasterObject& object);

    // The 13-point grey line above a control; its height, 0 for an empty caption.
    static double captionHeight(const QString& caption);
    // Draws the caption at the top of the rectangle and gives the rectangle below it and the gap.
    static QRectF captionLine(PhonePainter& painter, const QString& caption, const QRectF& rect, double gap);
    // The text a stepper shows: two places when the value has a fraction, else a whole number.
    static QString stepperText(double value);
};

} // namespace kv
