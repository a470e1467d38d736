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
    // Write a property of an area, or of one of its tabs, through its table
    // (core/authoring/AreaProperties.h): one undo step that names the key. False when nothing has the
    // ids or the table has no such key, or with the row's sentence in the status line when it refuses
    // the value; nothing is marked then.
    bool setAreaProperty(const QUuid& area, QStringView key, const PropertyValue& value);
    bool setAreaTabProperty(const QUuid& area, const QUuid& tab, QStringView key, const PropertyValue& value);
    // Swaps the area at the position with its neighbour one step away; nothing past either end.
    void moveArea(qsizetype position, qint64 step);
    // Appends a tab linked to the first screen no tab of the area shows yet ("Tab" with no screen
    // when every screen is shown).
    void addAreaTab(const QUuid& areaID);
    void removeAreaTab(const QUuid& areaID, qsizetype position);
};

} // namespace kv
