#pragma once

#include "core/values/JsonReader.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace kv {

// One tab of an area: a caption and icon in the area's tab bar, and the screen it shows.
struct AreaTab
{
    QUuid id;
    QString caption;
    QString icon;
    // None while no screen is chosen.
    std::optional<QUuid> screenID;

    // A tab as the designer adds it: new id, "Tab", "square", no screen.
    static AreaTab fresh();
    // The icon of a tab that has none chosen: "square".
    static QString defaultIcon();

    static AreaTab decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const AreaTab&) const = default;
};

size_t qHash(const AreaTab& tab, size_t seed = 0);

} // namespace kv
