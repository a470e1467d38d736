/*
 * Describes the rows through which a map's properties are edited, each tied to a KMap member by a
 * member pointer. The list is built on the first call and shared by every later one, so it can
 * hold nothing about a particular map or project. What depends on those is asked through functions
 * stored in the rows, which receive the object at hand.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KMap.h"
#include "core/models/project/KelvasterProject.h"

namespace kv::prow {

const QList<ObjectProperty>& mapProperties()
{
    static const QList<ObjectProperty> rows = [] {
        // Looks the bound name up in the schema on each call, so a map still bound to a table that
        // has since gone counts as having none.
        const auto hasTable = [](const KelvasterProject& project, const KelvasterObject& o) {
            return project.schema.table(propertyObject<KMap>(o).boundTable).has_value();
        };
        // Builds one column row that is offered only while the bound table exists. hasTable is
        // captured by value and copied into the row, because the rows outlive this initializer.
        const auto column = [hasTable](QString key, QString label, QString KMap::*member, QString emptyTitle) {
            ObjectProperty row = columnMenuRow<KMap>(std::move(key), std::move(label), member, &KMap::boundTable,
                                                     std::move(emptyTitle));
            row.offered = hasTable;
            return row;
        };
        // start and location are built ahead of the list because their hint, extra and followUp
        // are set after the row helper returns.
        ObjectProperty start = textRow<KMap>(u"startPlace"_qs, u"Start"_qs, &KMap::startPlace);
        start.hint = u"Where the pins are · München · 48.13, 11.57 · My location"_qs;
        start.extra = PropertyExtra::mapPins;
        ObjectProperty location = flagRow<KMap>(u"showsUserLocation"_qs, u"Shows"_qs, u"Where the phone is"_qs,
                                                &KMap::showsUserLocation);
        location.extra = PropertyExtra::locationCaption;
        // Showing where the phone is needs the location: the caller asks unless it is declared.
        location.followUp = [](const KelvasterObject& o) {
            // Asks only when the flag is on after the edit; switching it off needs nothing
            // further.
            return propertyObject<KMap>(o).showsUserLocation ? PropertyFollowUp::askLocation : PropertyFollowUp::none;
        };
        // The route, fit and drag flags have an empty label, so their place after the Shows row is
        // all that groups them; keep them together when adding rows.
        return QList<ObjectProperty>{
            readByScripts(boundTableRow<KMap>(&KMap::boundTable, QString(), PropertyExtra::none)),
            column(u"latitudeColumn"_qs, u"Latitude"_qs, &KMap::latitudeColumn, u"Latitude"_qs),
            column(u"longitudeColumn"_qs, u"Longitude"_qs, &KMap::longitudeColumn, u"Longitude"_qs),
            column(u"addressColumn"_qs, u"Address"_qs, &KMap::addressColumn, u"Address"_qs),
            readByScripts(column(u"titleColumn"_qs, u"Title"_qs, &KMap::titleColumn, u"First column"_qs)),
            column(u"subtitleColumn"_qs, u"Subtitle"_qs, &KMap::subtitleColumn, u"None"_qs),
            column(u"colorColumn"_qs, u"Colour"_qs, &KMap::colorColumn, u"Accent"_qs),
            start,
            checkedOnItsScreen(choiceRow<KMap>(u"style"_qs, u"Style"_qs, &KMap::style, enumChoices<KMap::Style>())),
            location,
            readByScripts(flagRow<KMap>(u"showsRoute"_qs, QString(), u"A line through the pins, in row order"_qs,
                                        &KMap::showsRoute)),
            flagRow<KMap>(u"fitsPins"_qs, QString(), u"Take in every pin when rows change"_qs, &KMap::fitsPins),
            withExtra(flagRow<KMap>(u"pinsDraggable"_qs, QString(),
                                    u"Pins can be dragged — Row Moved writes the place"_qs, &KMap::pinsDraggable),
                      PropertyExtra::mapBanner),
            checkedOnItsScreen(textRow<KMap>(u"caption"_qs, u"Header"_qs, &KMap::caption)),
            fillRow<KMap>(u"Take the rest of the screen"_qs),
            readByScripts(heightRow<KMap>(&KMap::height)),
        };
    }();
    return rows;
}

QString mapFooter()
{
    return u"A pin is a row — the map's own, or every row of its table with a place. On the canvas the blue dot "
           u"stands on Marienplatz, Munich."_qs;
}

} // namespace kv::prow
