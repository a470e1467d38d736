/*
 * Declares a navigation bar button as an object with a caption, an optional icon and one of three
 * styles, along with the texts that stand for those styles.
 */
#pragma once

#include "core/models/objects/KelvasterObject.h"

namespace kv {

enum class BarButtonStyle { plain, done, cancel };

template <> struct EnumTable<BarButtonStyle>
{
    static constexpr auto rows = std::to_array<EnumRow<BarButtonStyle>>({
        {BarButtonStyle::plain, u"Plain"},
        {BarButtonStyle::done, u"Done"},
        {BarButtonStyle::cancel, u"Cancel"},
    });
};

// A button on the left or right of a navigation bar.
class KBarButton : public KelvasterObject
{
public:
    KV_OBJECT_KIND(barButton)

    QString caption;
    // Without a value, encodeFields writes no icon entry at all.
    std::optional<QString> icon;
    BarButtonStyle style = BarButtonStyle::plain;

    KBarButton(QString name, QString caption);

    static std::shared_ptr<KBarButton> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
