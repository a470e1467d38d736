/*
 * Creates a switch with its caption and starting value, and carries both to and from JSON on top
 * of the base fields.
 */
#include "core/models/objects/KSwitch.h"

namespace kv {

KSwitch::KSwitch(QString name, QString caption) : KelvasterObject(std::move(name)), caption(std::move(caption)) {}

KSwitch::KSwitch(QString name, QString caption, bool value)
    : KelvasterObject(std::move(name)), value(value), caption(std::move(caption))
{
}

std::shared_ptr<KSwitch> KSwitch::decode(JsonReader& r)
{
    // The empty name is only a placeholder until decodeBase reads the real one.
    auto control = std::make_shared<KSwitch>(QString(), QString());
    control->value = r.boolean(u"value", control->value);
    control->caption = r.string(u"caption");
    control->decodeBase(r);
    return control;
}

void KSwitch::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"value", value);
    w.set(u"caption", caption);
}

} // namespace kv
