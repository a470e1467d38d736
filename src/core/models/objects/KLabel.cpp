/*
 * Holds a text with its style, column type and scale, and converts it to and from JSON. The
 * heading look has two forms in the file, the style and an older flag; decoding settles them into
 * one style, and encoding writes both from it.
 */
#include "core/models/objects/KLabel.h"

namespace kv {

KLabel::KLabel(QString name, QString text) : KelvasterObject(std::move(name)), text(std::move(text)) {}

KLabel::KLabel(QString name, QString text, Style style)
    : KelvasterObject(std::move(name)), text(std::move(text)), style(style)
{
}

KLabel::KLabel(QString name, QString text, Style style, ColumnType type, qint64 scale)
    : KelvasterObject(std::move(name)), text(std::move(text)), style(style), type(type), scale(scale)
{
}

std::shared_ptr<KLabel> KLabel::decode(JsonReader& r)
{
    auto label = std::make_shared<KLabel>(QString(), r.requiredString(u"text"));
    label->type = r.enumeration(u"type", label->type);
    label->scale = r.integer(u"scale", label->scale);
    // Older files carry only the heading flag; an explicit style wins over it.
    if (const auto style = r.optEnum<Style>(u"style"))
        label->style = *style;
    else
        label->style = r.boolean(u"isHeading", false) ? Style::heading : Style::body;
    label->decodeBase(r);
    return label;
}

void KLabel::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"text", text);
    w.set(u"style", style);
    w.set(u"type", type);
    w.set(u"scale", scale);
    // Derived from the style for readers that know only the flag. A big label writes false here
    // and still comes back as big, because decode looks at the style first.
    w.set(u"isHeading", style == Style::heading);
}

} // namespace kv
