#pragma once

// The app's areas and their tabs.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

class StoreAreaCommands : public StoreCommandFamily<StoreAreaCommands>
{
public:
    // Appends an area named "Area" (made unique) with the next free preset tint; gives it.
    AppAreaPtr addArea();
    // Removes the area and every mention of it in the area grids' lists.
    void removeArea(const QUuid& id);
    // Applies the edit to the area with that id (its name, symbol, tint, tabs) and marks the change
    // once; false, with nothing marked, when no area has the id.
    bool editArea(const QUuid& id, const std::function<void(AppArea&)>& edit);
    // Swaps the area at the position with its neighbour one step away; nothing past either end.
    void moveArea(qsizetype position, qint64 step);
    // Appends a tab linked to the first screen no tab of the area shows yet ("Tab" with no screen
    // when every screen is shown).
    void addAreaTab(const QUuid& areaID);
    void removeAreaTab(const QUuid& areaID, qsizetype position);
};

} // namespace kv
