/*
 * Holds a slider's value, ends and step, clamps the value on request and carries the settings to
 * and from JSON. Neither the constructors nor decode adjust the numbers, so value may lie outside
 * the ends until clampedValue is asked, and that leaves the stored value as it is.
 */
#include "core/models/objects/KSlider.h"

namespace kv {

KSlider::KSlider(QString name, QString caption) : KelvasterObject(std::move(name)), caption(std::move(caption)) {}

KSlider::KSlider(QString name, QString caption, double value, double minimum, double maximum)
    : KelvasterObject(std::move(name)), value(value), minimum(minimum), maximum(maximum), caption(std::move(caption))
{
}

KSlider::KSlider(QString name, QString caption, double value, double minimum, double maximum, Style style,
                 double step)
    : KelvasterObject(std::move(name)), value(value), minimum(minimum), maximum(maximum),
      caption(std::move(caption)), style(style), step(step)
{
}

double KSlider::clampedValue() const
{
    // Written as a negation so that an end that is not a number also lands here, as do equal ends.
    if (!(maximum > minimum)) return minimum;
    // With ends 0 and 100, -5 becomes 0 here, while 130 passes and is cut to 100 on the next line.
    const double low = value <= minimum ? minimum : value;
    return maximum < low ? maximum : low;
}

std::shared_ptr<KSlider> KSlider::decode(JsonReader& r)
{
    auto slider = std::make_shared<KSlider>(QString());
    slider->value = r.number(u"value", slider->value);
    slider->minimum = r.number(u"minimum", slider->minimum);
    slider->maximum = r.number(u"maximum", slider->maximum);
    slider->caption = r.string(u"caption");
    slider->style = r.enumeration(u"style", slider->style);
    slider->step = r.number(u"step", slider->step);
    slider->decodeBase(r);
    return slider;
}

void KSlider::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"value", value);
    w.set(u"minimum", minimum);
    w.set(u"maximum", maximum);
    w.set(u"caption", caption);
    w.set(u"style", style);
    w.set(u"step", step);
}

} // namespace kv
