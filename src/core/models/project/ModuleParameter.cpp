/*
 * Builds a module input with a fresh id and carries it to and from JSON under the same four keys.
 */
#include "core/models/project/ModuleParameter.h"

#include "core/values/JsonWriter.h"

namespace kv {

ModuleParameter::ModuleParameter(QString name, Kind kind, QString defaultValue)
    : id(QUuid::createUuid()), name(std::move(name)), kind(kind), defaultValue(std::move(defaultValue))
{
}

std::shared_ptr<ModuleParameter> ModuleParameter::decode(JsonReader& r)
{
    const QUuid id = r.requiredUuid(u"id");
    auto parameter = std::make_shared<ModuleParameter>(r.requiredString(u"name"));
    // The constructor has just made up a random id, so without this line a parameter would change
    // identity at each load.
    parameter->id = id;
    parameter->kind = r.requiredEnum(u"kind", Kind::text);
    parameter->defaultValue = r.requiredString(u"defaultValue");
    return parameter;
}

QJsonObject ModuleParameter::encode() const
{
    JsonWriter w;
    w.set(u"id", id);
    w.set(u"name", name);
    w.set(u"kind", kind);
    w.set(u"defaultValue", defaultValue);
    return w.take();
}

} // namespace kv
