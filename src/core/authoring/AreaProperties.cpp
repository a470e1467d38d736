/*
 * Builds the two tables through which an app area and its tabs are read and edited, each made once
 * on first use and then shared. Plain fields get their rows from shared helpers, while tint, badge
 * and screen carry their own read and write functions. Those writes check the value first and
 * return a sentence on failure, so a refused value leaves the area or tab as it was. Badge and
 * screen also look into the project, for their choices and for the check.
 */
#include "core/authoring/AreaProperties.h"

#include "core/authoring/ObjectPropertyRows.h"
#include "core/models/project/KelvasterProject.h"

namespace kv::AreaProperties {

namespace {

using Written = std::expected<void, QString>;

} // namespace

const QList<AreaProperty>& rows()
{
    static const QList<AreaProperty> table = [] {
        AreaProperty tint{u"tint"_qs, u"Colour"_qs, PropertyField::colour};
        // A preset is its own label. The presets are suggestions and not a limit: the write below
        // takes whatever propertyColour accepts.
        for (const auto& preset : AppArea::presetTints())
            tint.choices << PropertyChoice{preset, preset, {}};
        tint.read = [](const AppArea& area) -> PropertyValue { return area.tint; };
        tint.write = [](KelvasterProject&, AppArea& area, const PropertyValue& value) -> Written {
            const auto colour = prow::propertyColour(value);
            if (!colour) return std::unexpected(colour.error());
            area.tint = *colour;
            return {};
        };
        AreaProperty badge{u"badgeTable"_qs, u"Badge"_qs, PropertyField::choice};
        // Asked for anew with the project at hand, because the table of rows is built once while
        // the project's tables come and go.
        badge.choicesIn = [](const KelvasterProject& project, const AppArea&) {
            // The empty text stands for no badge; the write lets it through without looking for a
            // table.
            QList<PropertyChoice> choices{{QString(), u"None"_qs, {}}};
            for (const auto& table : project.schema.tables)
                choices << PropertyChoice{table.name, table.name, {}};
            return choices;
        };
        badge.read = [](const AppArea& area) -> PropertyValue { return area.badgeTable; };
        badge.write = [](KelvasterProject& project, AppArea& area, const PropertyValue& value) -> Written {
            const auto table = rowkit::propertyText(value);
            if (!table) return std::unexpected(table.error());
            if (!table->isEmpty() && !project.schema.table(*table))
                return std::unexpected(u"There is no table called "_qs + *table + u"."_qs);
            area.badgeTable = *table;
            return {};
        };
        return QList<AreaProperty>{
            rowkit::nameRow<AppArea>(u"name"_qs, u"Name"_qs, &AppArea::name),
            rowkit::textRow<AppArea>(u"subtitle"_qs, u"Subtitle"_qs, &AppArea::subtitle, u"Quotes, orders and invoices"_qs),
            rowkit::symbolRow<AppArea>(u"symbol"_qs, u"Symbol"_qs, &AppArea::symbol, &AppArea::defaultSymbol),
            tint,
            badge,
        };
    }();
    return table;
}

const QList<AreaTabProperty>& tabRows()
{
    static const QList<AreaTabProperty> table = [] {
        AreaTabProperty screen{u"screen"_qs, u"Screen"_qs, PropertyField::choice};
        // Holds no empty choice, unlike the badge, although the write below takes an empty name as
        // "no screen".
        screen.choicesIn = [](const KelvasterProject& project, const AreaTab&) {
            QList<PropertyChoice> choices;
            for (const auto& each : project.screens)
                choices << PropertyChoice{each->name, each->name, {}};
            return choices;
        };
        // The tab's screen by name; none while it shows no screen, or one no longer there.
        screen.readIn = [](const KelvasterProject& project, const AreaTab& tab) -> PropertyValue {
            // The tab holds the screen's id and not its name, so a renamed screen reads correctly
            // here without a change to the tab.
            const auto shown = project.screen(tab.screenID);
            return shown ? shown->name : QString();
        };
        screen.write = [](KelvasterProject& project, AreaTab& tab, const PropertyValue& value) -> Written {
            const auto name = rowkit::propertyText(value);
            if (!name) return std::unexpected(name.error());
            if (name->isEmpty()) {
                tab.screenID.reset();
                return {};
            }
            // Turns the name back into an id. If two screens share a name, the first in project
            // order is taken.
            for (const auto& each : project.screens)
                if (each->name == *name) {
                    tab.screenID = each->id;
                    return {};
                }
            return std::unexpected(u"There is no screen called "_qs + *name + u"."_qs);
        };
        return QList<AreaTabProperty>{
            rowkit::textRow<AreaTab>(u"caption"_qs, u"Caption"_qs, &AreaTab::caption),
            rowkit::symbolRow<AreaTab>(u"icon"_qs, u"Icon"_qs, &AreaTab::icon, &AreaTab::defaultIcon),
            screen,
        };
    }();
    return table;
}

} // namespace kv::AreaProperties
