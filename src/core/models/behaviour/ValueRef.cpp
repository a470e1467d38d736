/*
 * Reads a value reference from the project's JSON, writes it back and hashes it. decode and encode
 * go through the same eight keys, so a key added to one has to be added to the other or the value
 * is lost between saving and loading.
 */
#include "core/models/behaviour/ValueRef.h"

#include "core/values/JsonWriter.h"

namespace kv {

ValueRef ValueRef::parameter(const QString& name)
{
    ValueRef ref;
    ref.parameterName = name;
    ref.property = Property::text;
    return ref;
}

ValueRef ValueRef::decode(JsonReader& r)
{
    ValueRef ref;
    ref.parameterName = r.optString(u"parameterName");
    ref.preferenceName = r.optString(u"preferenceName");
    ref.variableName = r.optString(u"variableName");
    ref.objectID = r.optUuid(u"objectID");
    ref.eventFact = r.optString(u"eventFact");
    ref.stepID = r.optUuid(u"stepID");
    ref.property = r.requiredEnum(u"property", Property::text);
    ref.column = r.optString(u"column");
    return ref;
}

QJsonObject ValueRef::encode() const
{
    JsonWriter w;
    w.setIfPresent(u"parameterName", parameterName);
    w.setIfPresent(u"preferenceName", preferenceName);
    w.setIfPresent(u"variableName", variableName);
    w.setIfPresent(u"objectID", objectID);
    w.setIfPresent(u"eventFact", eventFact);
    w.setIfPresent(u"stepID", stepID);
    // The property is written every time, as decode reads it with requiredEnum; the other keys are
    // left out when unset.
    w.set(u"property", property);
    w.setIfPresent(u"column", column);
    return w.take();
}

static size_t hashOptional(const std::optional<QString>& v, size_t seed)
{
    // An absent text takes a fixed value, not the hash of an empty one, since operator== tells the
    // two apart.
    return v ? qHash(*v, seed) : seed ^ 0x9e3779b9u;
}

static size_t hashOptional(const std::optional<QUuid>& v, size_t seed)
{
    return v ? qHash(*v, seed) : seed ^ 0x7f4a7c15u;
}

size_t qHash(const ValueRef& ref, size_t seed)
{
    // Combining depends on the order, so the same text as a parameter name and as a variable name
    // normally hashes differently.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, hashOptional(ref.parameterName, 0));
    seed = combine(seed, hashOptional(ref.preferenceName, 0));
    seed = combine(seed, hashOptional(ref.variableName, 0));
    seed = combine(seed, hashOptional(ref.objectID, 0));
    seed = combine(seed, hashOptional(ref.eventFact, 0));
    seed = combine(seed, hashOptional(ref.stepID, 0));
    seed = combine(seed, static_cast<int>(ref.property));
    seed = combine(seed, hashOptional(ref.column, 0));
    return seed;
}

} // namespace kv
