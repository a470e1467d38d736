/*
 * Turns an app's settings into JSON and back, works out the name shown for the app, and hashes the
 * settings. Reading and writing share one set of key constants, so a value goes out under the same
 * key it is looked up by. Reading starts from a default-constructed AppSettings, whose member
 * initialisers serve as the fallback of each key. The cloud settings are a nested object that
 * CloudSettings reads and writes itself.
 */
#include "core/models/project/AppSettings.h"

#include "core/values/JsonWriter.h"

namespace kv {

namespace {
namespace SettingsKeys {
// These strings are the stored format. After a change to one, values saved under the old key are
// no longer found and read as defaults.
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
} // namespace SettingsKeys
} // namespace

// Narrows a window from both ends and copies out what is left. " My App " becomes "My App", with
// the inner blank kept, while a name of three blanks closes the window and gives the fallback,
// which is returned untrimmed.
QString AppSettings::shownName(const QString& fallback) const
{
    // Blanks and tabs around the name go, line breaks stay; a name of nothing but blanks is no name.
    const auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = displayName.size();
    while (start < end && isBlank(displayName.at(start)))
        ++start;
    // Testing end > start first keeps at(end - 1) inside the name when the first loop has already
    // run through all of it.
    while (end > start && isBlank(displayName.at(end - 1)))
        --end;
    if (start == end) return fallback;
    return displayName.mid(start, end - start);
}

AppSettings AppSettings::decode(JsonReader& reader)
{
    // A new field needs its initialiser in the struct, a line here and a line in encode; otherwise
    // it falls back to its default on each reading.
    const AppSettings defaults;
    AppSettings s;
    s.displayName = reader.string(SettingsKeys::displayName, defaults.displayName);
    s.version = reader.string(SettingsKeys::version, defaults.version);
    s.build = reader.string(SettingsKeys::build, defaults.build);
    s.deploymentTarget = reader.string(SettingsKeys::deploymentTarget, defaults.deploymentTarget);
    s.currency = reader.string(SettingsKeys::currency, defaults.currency);
    s.iconSymbol = reader.string(SettingsKeys::iconSymbol, defaults.iconSymbol);
    s.iconAsset = reader.string(SettingsKeys::iconAsset, defaults.iconAsset);
    s.animation = reader.enumeration(SettingsKeys::animation, defaults.animation);
    s.supportsPortrait = reader.boolean(SettingsKeys::supportsPortrait, defaults.supportsPortrait);
    s.supportsLandscape = reader.boolean(SettingsKeys::supportsLandscape, defaults.supportsLandscape);
    s.intelligenceFallback = reader.enumeration(SettingsKeys::intelligenceFallback, defaults.intelligenceFallback);
    s.requiresUnlock = reader.boolean(SettingsKeys::requiresUnlock, defaults.requiresUnlock);
    // The cloud object is replaced as a whole: its defaults apply here only when optObject gives
    // nothing.
    s.cloud = reader.optObject(SettingsKeys::cloud, CloudSettings::decode).value_or(defaults.cloud);
    return s;
}

QJsonObject AppSettings::encode() const
{
    JsonWriter writer;
    writer.set(SettingsKeys::displayName, displayName);
    writer.set(SettingsKeys::version, version);
    writer.set(SettingsKeys::build, build);
    writer.set(SettingsKeys::deploymentTarget, deploymentTarget);
    writer.set(SettingsKeys::currency, currency);
    writer.set(SettingsKeys::iconSymbol, iconSymbol);
    writer.set(SettingsKeys::iconAsset, iconAsset);
    writer.set(SettingsKeys::animation, animation);
    writer.set(SettingsKeys::supportsPortrait, supportsPortrait);
    writer.set(SettingsKeys::supportsLandscape, supportsLandscape);
    writer.set(SettingsKeys::intelligenceFallback, intelligenceFallback);
    writer.set(SettingsKeys::requiresUnlock, requiresUnlock);
    writer.set(SettingsKeys::cloud, cloud.encode());
    return writer.take();
}

// Fields compared by operator== are hashed in two chained calls, the first result seeding the
// second. The defaulted comparison picks up a new field by itself, this list does not.
size_t qHash(const AppSettings& s, size_t seed)
{
    // The enums go in by their raw text rather than their number.
    seed = qHashMulti(seed, s.displayName, s.version, s.build, s.deploymentTarget, s.currency, s.iconSymbol,
                      s.iconAsset, rawText(s.animation), s.supportsPortrait, s.supportsLandscape);
    return qHashMulti(seed, rawText(s.intelligenceFallback), s.requiresUnlock, s.cloud);
}

} // namespace kv
