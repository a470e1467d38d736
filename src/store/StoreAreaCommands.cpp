// The app's areas and their tabs: adding, removing and ordering areas, adding and removing the
// tabs of one area, and writing the properties of either through their tables.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "core/authoring/AreaProperties.h"
#include "store/PropertyWrites.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/project/AppArea.h"

namespace kv {

AppAreaPtr StoreAreaCommands::addArea()
{
    auto& project = *self().project();
    QStringList tints;
    for (const auto& area : project.areas)
        tints << area->tint;
    auto area = AppArea::fresh(project.uniqueAreaName(u"Area"_qs), tints);
    project.areas.append(area);
    // An area lies outside the screens, so this change touches none of them.
    core().markChangedBesideScreens();
    return area;
}

void StoreAreaCommands::removeArea(const QUuid& id)
{
    auto& project = *self().project();
    project.areas.removeIf([&](const AppAreaPtr& area) { return area->id == id; });
    // The grids sit on screens and keep areas by id, so an id left behind would name an area that
    // is gone.
    for (const auto& [screen, grid] : project.areaGrids())
        grid->areaIDs.removeAll(id);
    // Any grid's screen may have changed and none is noted here, so the change is marked without
    // naming one.
    core().markChanged();
}

bool StoreAreaCommands::setAreaProperty(const QUuid& area, QStringView key, const PropertyValue& value)
{
    for (const auto& each : self().project()->areas)
        if (each->id == area)
            return PropertyWrites::write(self(), AreaProperties::rows(), *each, key, value,
                                         StoreEdit::ofProjectParts().writing(PropertyTarget::area, area, key.toString()));
    return false;
}

// The tab is looked for only inside the given area, and the undo step carries the tab's id, not
// the area's.
bool StoreAreaCommands::setAreaTabProperty(const QUuid& area, const QUuid& tab, QStringView key,
                                           const PropertyValue& value)
{
    for (const auto& each : self().project()->areas)
        if (each->id == area)
            for (auto& held : each->tabs)
                if (held.id == tab)
                    return PropertyWrites::write(
                        self(), AreaProperties::tabRows(), held, key, value,
                        StoreEdit::ofProjectParts().writing(PropertyTarget::areaTab, tab, key.toString()));
    return false;
}

void StoreAreaCommands::moveArea(qsizetype position, qint64 step)
{
    auto& areas = self().project()->areas;
    const qint64 target = qint64(position) + step;
    // Both ends are checked before the swap: position 0 with step -1 gives target -1, so nothing
    // moves and nothing is marked. A longer step swaps too: position 1 with step 2 trades places
    // with 3 and leaves 2 alone.
    if (position < 0 || position >= areas.size() || target < 0 || target >= areas.size()) return;
    areas.swapItemsAt(position, qsizetype(target));
    core().markChangedBesideScreens();
}

void StoreAreaCommands::addAreaTab(const QUuid& areaID)
{
    auto& project = *self().project();
    for (const auto& area : project.areas) {
        if (area->id != areaID) continue;
        AreaTab tab = AreaTab::fresh();
        for (const auto& screen : project.screens) {
            // Only this area's tabs count, so a screen shown in another area can still be taken.
            // With screens A, B and C and tabs for A and C, the new tab gets B.
            const bool shown = std::any_of(area->tabs.begin(), area->tabs.end(),
                                           [&](const AreaTab& t) { return t.screenID == screen->id; });
            if (shown) continue;
            tab.caption = screen->title;
            tab.screenID = screen->id;
            break;
        }
        area->tabs.append(tab);
        core().markChangedBesideScreens();
        return;
    }
}

void StoreAreaCommands::removeAreaTab(const QUuid& areaID, qsizetype position)
{
    for (const auto& area : self().project()->areas) {
        if (area->id != areaID) continue;
        // QList::removeAt needs an index inside the list, so a position outside it returns before
        // anything is removed or marked.
        if (position < 0 || position >= area->tabs.size()) return;
        area->tabs.removeAt(position);
        core().markChangedBesideScreens();
        return;
    }
}

} // namespace kv
