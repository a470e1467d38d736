#pragma once

// One setting of the designed app's own settings page. The running app keeps the value as text
// under the preference's name and falls back to the start value while nothing is stored.

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <utility>

namespace kv {

struct AppPreference
{
    enum class Kind { toggle, text, number, choice };

    QUuid id;
    // Steps and value references name the preference by it; the app stores the value under it.
    QString name;
    QString title;
    // Preferences with the same group text form one section.
    QString group;
    Kind kind = Kind::toggle;
    // The choices of a choice preference.
    QStringList options;
    // Empty means the kind's own start value.
    QString defaultValue;
    QString footnote;

    QString startValue() const;

    // The sections of a settings page: one per group text, in the order the texts first appear,
    // each with its preferences in the given order.
    static QList<std::pair<QString, QList<AppPreference>>> grouped(const QList<AppPreference>& preferences);

    // A preference as the designer adds it to a group: "Setting" made unique among the names in use.
    static AppPreference fresh(const QStringList& namesInUse, const QString& group);

    // "name" is required.
    static AppPreference decode(JsonReader& reader);
    // Every key, always.
    QJsonObject encode() const;

    bool operator==(const AppPreference&) const = default;
};

size_t qHash(const AppPreference& preference, size_t seed = 0);

template <> struct EnumTable<AppPreference::Kind>
{
    using K = AppPreference::Kind;
    static constexpr auto rows = std::to_array<EnumRow<K>>({
        {K::toggle, u"Switch"},
        {K::text, u"Text"},
        {K::number, u"Number"},
        {K::choice, u"Choice"},
    });
};
static_assert(tableIsInDeclarationOrder<AppPreference::Kind>());

} // namespace kv
