#pragma once

// Objects, screens, bars and the navigator's screen folders.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

#include "core/authoring/PropertyTable.h"

namespace kv {

enum class DeviceSize;  // core/models/project/DeviceSize.h
class KelvasterObject;  // core/models/objects/KelvasterObject.h
using ObjectProperty = PropertyRowOf<KelvasterObject>; // core/authoring/ObjectProperties.h

class StoreObjectCommands : public StoreCommandFamily<StoreObjectCommands>
{
public:
    KelvasterObjectPtr addObject(ObjectKind kind);
    void bindNewCalendar(KCalendar& calendar);
    void addDeviceSize(DeviceSize size);
    bool renameColumn(const QString& oldName, const QString& newName, const QString& tableName);
    // Spaces and tabs around the name are dropped, and an empty result changes nothing. False, with
    // the refusal in the status line, only for a name no save could keep as a file name.
    bool renameObject(const KelvasterObjectPtr& object, const QString& name);
    void moveSelectedBarButton(qint64 offset);
    void deleteScreen(const KScreenPtr& screen);
    void addTabBar();
    void addTabItem();
    void addBarButton(bool right);

    // Editing one object

    // Writes an inspector property through its row, the way every property command writes
    // (PropertyWrites), and does what the write leaves to do, all one undo step: a tab bar made for the screen that wants one, and the question whether the app may
    // use the location when it now shows where the phone is. A refused value changes nothing and
    // puts the setter's sentence on the status line; false then, and for an unknown key.
    // The remote control's setting writes in its own mode (ObjectProperties.h).
    bool setObjectProperty(KelvasterObject& object, const ObjectProperty& property, const PropertyValue& value);
    bool setObjectProperty(KelvasterObject& object, const ObjectProperty& property, const PropertyValue& value,
                           PropertyWriteMode mode);
    bool setObjectProperty(const KelvasterObjectPtr& object, QStringView key, const PropertyValue& value);

    // A list box's design rows, each edit one undo step marked as its "rows": all replaced, one
    // appended (both padded to the headings), a numbered row added at the end, the last removed.
    // False, with nothing marked, for no list box, for a removal from none, and for a cell longer
    // than a project file keeps (the reason on the status line).
    bool setListBoxRows(const KelvasterObjectPtr& listBox, const QList<QStringList>& rows);
    bool appendListBoxRow(const KelvasterObjectPtr& listBox, const QStringList& row);
    bool addListBoxRow(const KelvasterObjectPtr& listBox);
    bool removeListBoxRow(const KelvasterObjectPtr& listBox);
    // A list box's column shares (ObjectProperties), one undo step marked as its "columnWidths".
    bool setListBoxWidthPercent(const KelvasterObjectPtr& listBox, qsizetype column, double percent);
    bool equalListBoxWidths(const KelvasterObjectPtr& listBox);
    // One of the areas an area grid shows, or one of the groups a settings list shows, switched on or
    // off (MembershipChoices), one undo step marked as its "shown"; false for another kind of object.
    bool setShownItem(const KelvasterObjectPtr& object, const QString& key, bool on);

    // A map's own pins (MapPinEdits), each edit one undo step; an edit of a pin no longer there
    // changes and marks nothing and says so with false.
    bool setMapPinTitle(const KelvasterObjectPtr& map, qsizetype index, const QString& title);
    bool setMapPinPlace(const KelvasterObjectPtr& map, qsizetype index, const QString& place);
    bool removeMapPin(const KelvasterObjectPtr& map, qsizetype index);
    void addMapPin(const KelvasterObjectPtr& map);

    // The navigator's folders of screens: the name added (the one wanted, or a free "Group…"), or
    // the empty text, with the reason on the status line, for a name a project file cannot keep;
    // a rename is false then too.
    QString addScreenFolder(const std::optional<QString>& name = std::nullopt);
    bool renameScreenFolder(const QString& oldName, const QString& newName);
    void moveScreenFolder(const QString& name, qint64 offset);
    void removeScreenFolder(const QString& name);
    void moveScreenToFolder(const KScreenPtr& screen, const QString& folder);
};

} // namespace kv
