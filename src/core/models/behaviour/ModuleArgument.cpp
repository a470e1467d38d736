/*
 * Reads, writes and hashes a module argument, whose literal is always present and whose reference
 * is optional.
 */
#include "core/models/behaviour/ModuleArgument.h"

#include "core/values/JsonWriter.h"

namespace kv {

ModuleArgument ModuleArgument::decode(JsonReader& r)
{
    ModuleArgument argument;
    argument.literal = r.requiredString(u"literal");
    argument.valueRef = r.optObject(u"valueRef", ValueRef::decode);
    return argument;
}

QJsonObject ModuleArgument::encode() const
{
    JsonWriter w;
    w.set(u"literal", literal);
    if (valueRef) w.set(u"valueRef", valueRef->encode());
    return w.take();
}

size_t qHash(const ModuleArgument& argument, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, argument.literal);
    // The 0 or 1 mixed in after the literal marks whether a reference follows, keeping "no
    // reference" distinct from a reference whose own hash is 0.
    if (!argument.valueRef) return combine(seed, 0);
    return combine(combine(seed, 1), qHash(*argument.valueRef));
}

} // namespace kv
