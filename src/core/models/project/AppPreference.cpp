/*
 * Supplies the start values of an app's settings, groups them into sections and creates, reads and
 * writes them. Values are text whatever the kind, so a toggle starts as a word and a number as
 * digits. The key constants are shared by decode and encode, which keeps the two in step.
 */
#include "core/models/project/AppPreference.h"

#include "core/values/JsonWriter.h"

#include <algorithm>

namespace kv {

namespace {
namespace PreferenceKeys {
constexpr QStringView id = u"id";
constexpr QStringView name = u"name";
constexpr QStringView title = u"title";
constexpr QStringView group = u"group";
constexpr QStringView kind = u"kind";
constexpr QStringView options = u"options";
constexpr QStringView defaultValue = u"defaultValue";
constexpr QStringView footnote = u"footnote";
} // namespace PreferenceKeys
} // namespace

QString AppPreference::startValue() const
{
    // A default is taken as written, even one that is not among a choice's options.
    if (defaultValue.size() > 0) return defaultValue;
    // Reached only with an empty default: a toggle gives "no", a number "0", and a choice its
    // first option or, without options, empty text.
    switch (kind) {
    case Kind::toggle:
        return u"no"_qs;
    case Kind::text:
        return QString();
    case Kind::number:
        return u"0"_qs;
    case Kind::choice:
        return options.isEmpty() ? QString() : options.first();
    }
    return QString();
}

// Group texts are compared exactly, so "Sound" and "sound" make two sections, and preferences with
// no group share a section under the empty text. Groups A, B, A give section A with two
// preferences, then B with one.
QList<std::pair<QString, QList<AppPreference>>>
AppPreference::grouped(const QList<AppPreference>& preferences)
{
    QList<std::pair<QString, QList<AppPreference>>> sections;
    for (const AppPreference& preference : preferences) {
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&](const auto& s) { return s.first == preference.group; });
        if (section == sections.end()) {
            sections.append({preference.group, {}});
            // Appending may move the list's storage and always invalidates the iterator from the
            // search, so it is taken again from the new last element.
            section = sections.end() - 1;
        }
        section->second.append(preference);
    }
    return sections;
}

AppPreference AppPreference::fresh(const QStringList& namesInUse, const QString& group)
{
    const QString base = u"Setting"_qs;
    QString name = base;
    // Numbering starts at 2: with "Setting" and "Setting2" in use the result is "Setting3". A gap
    // is filled, so "Setting" and "Setting3" give "Setting2".
    for (int n = 2; namesInUse.contains(name, Qt::CaseSensitive); ++n)
        name = base + QString::number(n);
    AppPreference preference;
    preference.id = QUuid::createUuid();
    preference.name = name;
    preference.group = group;
    // Title, options, default and footnote stay empty and the kind stays toggle, so a new
    // preference starts as "no".
    return preference;
}

AppPreference AppPreference::decode(JsonReader& reader)
{
    AppPreference p;
    p.id = reader.uuidOrNew(PreferenceKeys::id);
    p.name = reader.requiredString(PreferenceKeys::name);
    p.title = reader.string(PreferenceKeys::title);
    p.group = reader.string(PreferenceKeys::group);
    // Toggle is passed as the fallback, the same kind a new preference has.
    p.kind = reader.enumeration(PreferenceKeys::kind, Kind::toggle);
    p.options = reader.stringList(PreferenceKeys::options);
    p.defaultValue = reader.string(PreferenceKeys::defaultValue);
    p.footnote = reader.string(PreferenceKeys::footnote);
    return p;
}

QJsonObject AppPreference::encode() const
{
    JsonWriter writer;
    writer.set(PreferenceKeys::id, id);
    writer.set(PreferenceKeys::name, name);
    writer.set(PreferenceKeys::title, title);
    writer.set(PreferenceKeys::group, group);
    writer.set(PreferenceKeys::kind, kind);
    writer.set(PreferenceKeys::options, options);
    writer.set(PreferenceKeys::defaultValue, defaultValue);
    writer.set(PreferenceKeys::footnote, footnote);
    return writer.take();
}

size_t qHash(const AppPreference& p, size_t seed)
{
    // These are the fields operator== compares, with the kind as its raw text. A field hashed here
    // but left out of the comparison would let equal preferences hash differently.
    return qHashMulti(seed, p.id, p.name, p.title, p.group, rawText(p.kind), p.options, p.defaultValue,
                      p.footnote);
}

} // namespace kv
