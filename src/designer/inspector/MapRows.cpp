/*
 * Works out the map section's texts from the project and the map, and builds the banner that
 * repairs a missing table or missing place columns. bannerText decides whether there is a banner
 * at all; banner() and signature() both rely on it, so what is shown and what is compared cannot
 * drift apart.
 */
#include "designer/inspector/MapRows.h"

#include "core/models/objects/KMap.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/MapPin.h"
#include "designer/inspector/RepairHint.h"
#include "store/ProjectStore.h"

#include <QWidget>

namespace kv::MapRows {

QString locationCaption(const KelvasterProject& project, const KMap& map)
{
    QString caption = u"Where the phone is"_qs;
    // The addition appears only while the map shows the user's location and the project lacks the
    // location capability.
    if (map.showsUserLocation && !project.hasCapability(AppCapability::Kind::location))
        caption += u" — asks for the location"_qs;
    return caption;
}

QString bannerText(const KelvasterProject& project, const KMap& map)
{
    const auto table = project.schema.table(map.boundTable);
    if (!table) return u"The map keeps its own pins. A table makes every row a pin instead."_qs;
    if (!hasPlaceColumns(table->columnNames(), map.pinColumns())) return table->name + u" has no place columns."_qs;
    return {};
}

QWidget* banner(ProjectStore& store, const KelvasterObjectPtr& map, QWidget* parent)
{
    const auto& shown = static_cast<const KMap&>(*map);
    const QString text = bannerText(*store.project(), shown);
    if (text.isEmpty()) return nullptr;
    const auto table = store.project()->schema.table(shown.boundTable);
    // The empty name tells the handler that there is no table yet: it then makes one for the map,
    // and otherwise adds the columns to the named table.
    const QString tableName = table ? table->name : QString();
    const std::weak_ptr<KelvasterObject> held = map;
    return repairHint(
        text, table ? u"Add the place columns"_qs : u"Make a Places table"_qs,
        [&store, held, tableName] {
            const auto object = held.lock();
            if (!object) return;
            if (tableName.isEmpty())
                store.makePlacesTable(static_cast<KMap&>(*object));
            else
                store.addPlaceColumns(tableName);
        },
        {u"mapBanner"_qs, u"bannerText"_qs, u"bannerRepair"_qs}, parent);
}

QString signature(const KelvasterProject& project, const KMap& map)
{
    // The pin count is included because the pins editor has a fixed number of lines.
    return bannerText(project, map) + u'|' + QString::number(map.pins.size()) + u'|' +
           locationCaption(project, map);
}

} // namespace kv::MapRows
