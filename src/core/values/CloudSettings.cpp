#include "core/values/CloudSettings.h"

#include "core/values/JsonWriter.h"

namespace kv {

namespace {
const QString cloudPrefix = QStringLiteral("iCloud.");
} // namespace

QString CloudSettings::containerIdentifier(const QString& fallback) const
{
    if (!container.isEmpty()) return container;
    return cloudPrefix + fallback;
}

std::optional<QString> CloudSettings::containerProblem(const QString& fallback) const
{
    if (!isOn) return std::nullopt;
    const QString id = containerIdentifier(fallback);
    if (id.startsWith(cloudPrefix, Qt::CaseSensitive)) {
        if (id.size() > cloudPrefix.size()) return std::nullopt;
        return QStringLiteral("The container needs a name after iCloud.");
    }
    return QStringLiteral("A CloudKit container is named iCloud.something — ") + id +
           QStringLiteral(" is not.");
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

size_t qHash(const CloudSettings& cloud, size_t seed)
{
    return qHashMulti(seed, cloud.isOn, cloud.container);
}

} // namespace kv
