#pragma once

// An area is a drawer in front of the tab bar: the app lands on a hub of areas, and each area
// brings its own tabs. Areas are shared: every holder of the project sees the same object, and
// they are told apart by id.

#include "core/models/project/AreaTab.h"
#include "core/values/JsonReader.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

namespace kv {

class AppArea
{
public:
    AppArea(QUuid id, QString name, QString subtitle, QString symbol, QString tint, QList<AreaTab> tabs,
            QString badgeTable);

    QUuid id;
    QString name;
    // A short line under the name on the hub's card.
    QString subtitle;
    QString symbol;
    // Six hex digits without "#".
    QString tint;
    QList<AreaTab> tabs;
    // The table whose row count the hub shows as a badge; empty for no badge.
    QString badgeTable;

    // The screen the area opens on: that of its first tab that has one.
    std::optional<QUuid> firstScreenID() const;

    // The symbol of an area that has none chosen: "square.grid.2x2".
    static QString defaultSymbol();
    // The tints offered for an area, in the order new areas take them.
    static QStringList presetTints();

    // The tint for a new area, given the tints of the areas that exist in the project's order.
    static QString nextTint(const QStringList& tintsInUse);

    // An area as the designer adds it. The caller makes `name` unique among the project's areas.
    static std::shared_ptr<AppArea> fresh(const QString& name, const QStringList& tintsInUse);

    static std::shared_ptr<AppArea> decode(JsonReader& reader);
    // Every key, always.
    QJsonObject encode() const;
    // Whether the other area holds every value this one does, as encode() writes them (areas are
    // shared: their pointers are equal only for the same area).
    bool holdsTheSameAs(const AppArea& other) const;
};

} // namespace kv
