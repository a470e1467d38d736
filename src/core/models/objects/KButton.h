/*
 * Declares a button as an object with a caption and one of three looks, along with the texts that
 * stand for those looks.
 */
#pragma once

#include "core/models/objects/KelvasterObject.h"

namespace kv {

enum class ButtonStyle { filled, tinted, plain };

template <> struct EnumTable<ButtonStyle>
{
    static constexpr auto rows = std::to_array<EnumRow<ButtonStyle>>({
        {ButtonStyle::filled, u"Filled"},
        {ButtonStyle::tinted, u"Tinted"},
        {ButtonStyle::plain, u"Plain"},
    });
};
// Stops the build when the rows and the enum's order part ways, so add a new style at the same
// place in both.
static_assert(tableIsInDeclarationOrder<ButtonStyle>());

// A tappable caption.
class KButton : public KelvasterObject
{
public:
    KV_OBJECT_KIND(button)

    QString caption;
    ButtonStyle style = ButtonStyle::filled;

    KButton(QString name, QString caption);
    KButton(QString name, QString caption, ButtonStyle style);

    static std::shared_ptr<KButton> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
