/*
 * Holds a text field's content and settings, turns typed text into the form its column type
 * stores, and carries the field to and from JSON. decodeTextField is kept apart from decode so
 * that a derived class can fill an object of its own type.
 */
#include "core/models/objects/KTextField.h"

#include "core/values/CellText.h"

namespace kv {

KTextField::KTextField(QString name, QString placeholder, QString caption, QString text)
    : KelvasterObject(std::move(name)), text(std::move(text)), placeholder(std::move(placeholder)),
      caption(std::move(caption))
{
}

void KTextField::decodeTextField(JsonReader& r)
{
    text = r.string(u"text");
    placeholder = r.string(u"placeholder");
    caption = r.string(u"caption");
    isRequired = r.boolean(u"isRequired", isRequired);
    isSearch = r.boolean(u"isSearch", isSearch);
    type = r.enumeration(u"type", type);
    scale = r.integer(u"scale", scale);
    decodeBase(r);
}

std::shared_ptr<KTextField> KTextField::decode(JsonReader& r)
{
    auto field = std::make_shared<KTextField>(QString());
    field->decodeTextField(r);
    return field;
}

void KTextField::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"text", text);
    w.set(u"placeholder", placeholder);
    w.set(u"caption", caption);
    w.set(u"isRequired", isRequired);
    w.set(u"isSearch", isSearch);
    // The defaults named here and below must match the initial values in the class: decode falls
    // back on those for a key that was left out.
    w.setUnlessDefault(u"type", type, ColumnType::text);
    w.setUnlessDefault(u"scale", scale, qint64(2));
}

QString KTextField::storedText(const QString& typed) const
{
    if (type == ColumnType::text) return typed;
    // Text that has no canonical form for the type is kept as typed, so nothing the person entered
    // is lost.
    return canonicalText(type, typed, scale).value_or(typed);
}

} // namespace kv
