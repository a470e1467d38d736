#pragma once

#include "core/models/objects/KelvasterObject.h"
#include "core/values/ColumnType.h"

namespace kv {

// A text on the form, shown in the shown form of its column type.
class KLabel : public KelvasterObject
{
public:
    KV_OBJECT_KIND(label)

    enum class Style { body, heading, big, quiet };

    QString text;
    Style style = Style::body;
    ColumnType type = ColumnType::text;
    qint64 scale = 2; // decimals of decimal and amount values; bounded only where a value is formatted

    KLabel(QString name, QString text);
    KLabel(QString name, QString text, Style style);
    KLabel(QString name, QString text, Style style, ColumnType type, qint64 scale);

    static std::shared_ptr<KLabel> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

template <> struct EnumTable<KLabel::Style>
{
    static constexpr auto rows = std::to_array<EnumRow<KLabel::Style>>({
        {KLabel::Style::body, u"Body"},
        {KLabel::Style::heading, u"Heading"},
        {KLabel::Style::big, u"Big"},
        {KLabel::Style::quiet, u"Quiet"},
    });
};
static_assert(tableIsInDeclarationOrder<KLabel::Style>());

} // namespace kv
