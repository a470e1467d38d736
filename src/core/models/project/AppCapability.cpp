/*
 * Turns a declared capability into the Info.plist entries of the exported app, and reads and
 * writes it as JSON. The keys and default sentences come from the kind's row in the enum table, so
 * a new kind needs a row there rather than code here.
 */
#include "core/models/project/AppCapability.h"

#include "core/values/JsonWriter.h"

namespace kv {

namespace {
namespace CapabilityKeys {
constexpr QStringView id = u"id";
constexpr QStringView kind = u"kind";
constexpr QStringView usageDescription = u"usageDescription";
} // namespace CapabilityKeys
} // namespace

QStringList usageKeys(AppCapability::Kind kind)
{
    QStringList keys;
    for (const auto key : enumRow(kind).usageKeys)
        if (!key.empty()) keys.append(staticText(key));
    return keys;
}

std::optional<QString> usageKey(AppCapability::Kind kind)
{
    const QStringList keys = usageKeys(kind);
    if (keys.isEmpty()) return std::nullopt;
    return keys.first();
}

QString AppCapability::shownUsage() const
{
    if (usageDescription.size() > 0) return usageDescription;
    return defaultUsage(kind);
}

// Every key of the kind gets the same sentence, so microphone gives two entries with equal text;
// photos and notifications give none.
QList<std::pair<QString, QString>> AppCapability::usageEntries() const
{
    QList<std::pair<QString, QString>> entries;
    const QString sentence = shownUsage();
    for (const QString& key : usageKeys(kind))
        entries.append({key, sentence});
    return entries;
}

AppCapability AppCapability::switchedOn(Kind kind)
{
    // The description stays empty, so shownUsage follows the table's default instead of a stored
    // copy.
    return AppCapability{QUuid::createUuid(), kind, QString()};
}

AppCapability AppCapability::decode(JsonReader& reader)
{
    AppCapability capability;
    capability.id = reader.uuidOrNew(CapabilityKeys::id);
    capability.kind = reader.requiredEnum(CapabilityKeys::kind, Kind::photos);
    capability.usageDescription = reader.string(CapabilityKeys::usageDescription);
    return capability;
}

QJsonObject AppCapability::encode() const
{
    JsonWriter writer;
    writer.set(CapabilityKeys::id, id);
    writer.set(CapabilityKeys::kind, kind);
    writer.set(CapabilityKeys::usageDescription, usageDescription);
    return writer.take();
}

size_t qHash(const AppCapability& capability, size_t seed)
{
    // Covers the same fields as operator==, so equal capabilities hash alike.
    return qHashMulti(seed, capability.id, rawText(capability.kind), capability.usageDescription);
}

} // namespace kv
