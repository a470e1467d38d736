#include "core/models/project/AppSettings.h"

#include "core/values/JsonWriter.h"

namespace kv {

namespace {
namespace Keys {
constexpr QStringView displayName = u"displayName";
constexpr QStringView version = u"version";
constexpr QStringView build = u"build";
constexpr QStringView deploymentTarget = u"deploymentTarget";
constexpr QStringView currency = u"currency";
constexpr QStringView iconSymbol = u"iconSymbol";
constexpr QStringView iconAsset = u"iconAsset";
constexpr QStringView animation = u"animation";
constexpr QStringView supportsPortrait = u"supportsPortrait";
constexpr QStringView supportsLandscape = u"supportsLandscape";
constexpr QStringView intelligenceFallback = u"intelligenceFallback";
constexpr QStringView requiresUnlock = u"requiresUnlock";
constexpr QStringView cloud = u"cloud";
} // namespace Keys
} // namespace

QString AppSettings::shownName(const QString& fallback) const
{
    // Blanks and tabs around the name go, line breaks stay; a name of nothing but blanks is no name.
    const auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = displayName.size();
    while (start < end && isBlank(displayName.at(start)))
        ++start;
    while (end > start && isBlank(displayName.at(end - 1)))
        --end;
    if (start == end) return fallback;
    return displayName.mid(start, end - start);
}

AppSettings AppSettings::decode(JsonReader& reader)
{
    const AppSettings defaults;
    AppSettings s;
    s.displayName = reader.string(Keys::displayName, defaults.displayName);
    s.version = reader.string(Keys::version, defaults.version);
    s.build = reader.string(Keys::build, defaults.build);
    s.deploymentTarget = reader.string(Keys::deploymentTarget, defaults.deploymentTarget);
    s.currency = reader.string(Keys::currency, defaults.currency);
    s.iconSymbol = reader.string(Keys::iconSymbol, defaults.iconSymbol);
    s.iconAsset = reader.string(Keys::iconAsset, defaults.iconAsset);
    s.animation = reader.enumeration(Keys::animation, defaults.animation);
    s.supportsPortrait = reader.boolean(Keys::supportsPortrait, defaults.supportsPortrait);
    s.supportsLandscape = reader.boolean(Keys::supportsLandscape, defaults.supportsLandscape);
    s.intelligenceFallback = reader.enumeration(Keys::intelligenceFallback, defaults.intelligenceFallback);
    s.requiresUnlock = reader.boolean(Keys::requiresUnlock, defaults.requiresUnlock);
    s.cloud = reader.optObject(Keys::cloud, CloudSettings::decode).value_or(defaults.cloud);
    return s;
}

QJsonObject AppSettings::encode() const
{
    JsonWriter writer;
    writer.set(Keys::displayName, displayName);
    writer.set(Keys::version, version);
    writer.set(Keys::build, build);
    writer.set(Keys::deploymentTarget, deploymentTarget);
    writer.set(Keys::currency, currency);
    writer.set(Keys::iconSymbol, iconSymbol);
    writer.set(Keys::iconAsset, iconAsset);
    writer.set(Keys::animation, animation);
    writer.set(Keys::supportsPortrait, supportsPortrait);
    writer.set(Keys::supportsLandscape, supportsLandscape);
    writer.set(Keys::intelligenceFallback, intelligenceFallback);
    writer.set(Keys::requiresUnlock, requiresUnlock);
    writer.set(Keys::cloud, cloud.encode());
    return writer.take();
}

size_t qHash(const AppSettings& s, size_t seed)
{
    seed = qHashMulti(seed, s.displayName, s.version, s.build, s.deploymentTarget, s.currency, s.iconSymbol,
                      s.iconAsset, rawText(s.animation), s.supportsPortrait, s.supportsLandscape);
    return qHashMulti(seed, rawText(s.intelligenceFallback), s.requiresUnlock, s.cloud);
}

} // namespace kv
