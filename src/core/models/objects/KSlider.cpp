#include "core/models/objects/KSlider.h"

namespace kv {

KSlider::KSlider(QString name, QString caption, double value, double minimum, double maximum, Style style,
                 double step)
    : KelvasterObject(std::move(name)), value(value), minimum(minimum), maximum(maximum),
      caption(std::move(caption)), style(style), step(step)
{
}

double KSlider::clampedValue() const
{
    if (!(maximum > minimum)) return minimum;
    const double low = value <= minimum ? minimum : value;
    return maximum < low ? maximum : low;
}

std::shared_ptr<KSlider> KSlider::decode(JsonReader& r)
{
    auto slider = std::make_shared<KSlider>(QString());
    slider->value = r.number(u"value", 50);
    slider->minimum = r.number(u"minimum", 0);
    slider->maximum = r.number(u"maximum", 100);
    slider->caption = r.string(u"caption");
    slider->style = r.enumeration(u"style", Style::slider);
    slider->step = r.number(u"step", 1);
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
