#pragma once

// Objects, screens, bars and the navigator's screen folders.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

#include "core/models/project/DeviceSize.h"

namespace kv {

class StoreObjectCommands : public StoreCommandFamily<StoreObjectCommands>
{
public:
    KelvasterObjectPtr addObject(ObjectKind kind);
    void bindNewCalendar(KCalendar& calendar);
    void addDeviceSize(DeviceSize size);
    bool renameColumn(const QString& oldName, const QString& newName, const QString& tableName);
    void renameObject(const KelvasterObjectPtr& object, const QString& name);
    void moveSelectedBarButton(qint64 offset);
    void deleteScreen(const KScreenPtr& screen);
    void addTabBar();
    void addTabItem();
    void addBarButton(bool right);

    QString addScreenFolder(const std::optional<QString>& name = std::nullopt);
    bool renameScreenFolder(const QString& oldName, const QString& newName);
    void moveScreenFolder(const QString& name, qint64 offset);
    void removeScreenFolder(const QString& name);
    void moveScreenToFolder(const KScreenPtr& screen, const QString& folder);
};

} // namespace kv
