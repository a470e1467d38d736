/*
 * Holds the iCloud choice: names the container, explains a name that cannot be used, and converts
 * the pair to and from JSON under the same two keys.
 */
#include "core/values/CloudSettings.h"

#include "core/values/JsonWriter.h"

namespace kv {

namespace {
const QString cloudPrefix = u"iCloud."_qs;
} // namespace

QString CloudSettings::containerIdentifier(const QString& fallback) const
{
    if (!container.isEmpty()) return container;
    return cloudPrefix + fallback;
}

std::optional<QString> CloudSettings::containerProblem(const QString& fallback) const
{
    if (!isOn) return std::nullopt;
    // Checks the resolved identifier, so an empty container with an empty fallback comes out as
    // the bare prefix and is reported too.
    const QString id = containerIdentifier(fallback);
    if (id.startsWith(cloudPrefix, Qt::CaseSensitive)) {
        if (id.size() > cloudPrefix.size()) return std::nullopt;
        return u"The container needs a name after iCloud."_qs;
    }
    return u"A CloudKit container is named iCloud.something — "_qs + id + u" is not."_qs;
}

CloudSettings CloudSettings::decode(JsonReader& reader)
{
    CloudSettings cloud;
    cloud.isOn = reader.requiredBool(u"isOn");
    cloud.container = reader.requiredString(u"container");
    return cloud;
}

QJsonObject CloudSettings::encode() const
{
    JsonWriter writer;
    writer.set(u"isOn", isOn);
    writer.set(u"container", container);
    return writer.take();
}

// Mixes the same fields that == compares, so equal settings hash alike.
size_t qHash(const CloudSettings& cloud, size_t seed)
{
    return qHashMulti(seed, cloud.isOn, cloud.container);
}

} // namespace kv
