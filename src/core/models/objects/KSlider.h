#pragma once

#include "core/models/objects/KelvasterObject.h"

namespace kv {

// A number between two ends, drawn as a slider or as a stepper.
class KSlider : public KelvasterObject
{
public:
    KV_OBJECT_KIND(slider)

    enum class Style { slider, stepper };

    double value = 50;
    double minimum = 0;
    double maximum = 100;
    QString caption;
    Style style = Style::slider;
    double step = 1;

    explicit KSlider(QString name, QString caption = {});
    KSlider(QString name, QString caption, double value, double minimum, double maximum);
    KSlider(QString name, QString caption, double value, double minimum, double maximum, Style style, double step);

    // The value kept inside the ends; the lower end when the ends are the wrong way round.
    double clampedValue() const;

    static std::shared_ptr<KSlider> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

template <> struct EnumTable<KSlider::Style>
{
    static constexpr auto rows = std::to_array<EnumRow<KSlider::Style>>({
        {KSlider::Style::slider, u"Slider"},
        {KSlider::Style::stepper, u"Stepper"},
    });
};
static_assert(tableIsInDeclarationOrder<KSlider::Style>());

} // namespace kv
