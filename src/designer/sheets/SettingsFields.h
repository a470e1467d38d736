#pragma once

// The fields of the app sheet's tabs bound to rows of the project's settings table by key: the
// kit's fields over that table (PropertyFields), written through the store's setSettingsProperty.
// A write the row refuses is said under its field, in the sheet where it was made, not only in the
// project window's status line behind it.

#include "designer/kit/PropertyFields.h"

#include <QHash>
#include <QPointer>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace kv {

class InspectorMenu;
class InspectorRow;
class InspectorTextField;
class InspectorToggle;
class ProjectStore;
struct StoreEdit;

class SettingsFields
{
public:
    SettingsFields(ProjectStore& store, QWidget* owner);

    // A text field written whole when its edit ends (Return, Tab, leaving it): a text the row
    // refuses changes nothing, the field shows the value kept and its note says why. The row's
    // hint as its placeholder.
    InspectorTextField* text(const QString& key, bool monospaced);
    InspectorToggle* toggle(const QString& key);
    // A menu of the row's choices, "—" when the value is none of them.
    InspectorMenu* menu(const QString& key);
    // The field in a line labelled with its row's label.
    InspectorRow* labelled(const QString& key, QWidget* field) const;
    // Adds the labelled field to the section, with the note under it that says why a write of its
    // key was refused (hidden while none was).
    InspectorRow* addLabelled(QVBoxLayout* section, const QString& key, QWidget* field);
    // The note under the key's field; null for a key added without one.
    QLabel* refusalNote(const QString& key) const { return m_notes.value(key); }
    // Says, under the key's field, why a write the sheet made was refused (none: hides it).
    void sayRefusal(const QString& key, const std::optional<QString>& sentence);

    // Shows every field's value as the project holds it now.
    void show() const;
    // Whether an edit may have changed what the fields show: the project's own parts, among them
    // a setting written through the table.
    static bool touches(const StoreEdit& edit);

private:
    void write(ProjectStore& store, const QString& key, const PropertyValue& value);

    PropertyFields m_fields;
    QWidget* m_owner = nullptr;
    QHash<QString, QPointer<QLabel>> m_notes;
};

} // namespace kv
