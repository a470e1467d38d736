#pragma once

// The fields of the app sheet's tabs bound to rows of the project's settings table by key: the
// kit's fields over that table (PropertyFields), written through the store's setSettingsProperty.

#include "designer/kit/PropertyFields.h"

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

    // A text field written as typed, on every keystroke; the row's hint as its placeholder.
    InspectorTextField* text(const QString& key, bool monospaced);
    InspectorToggle* toggle(const QString& key);
    // A menu of the row's choices, "—" when the value is none of them.
    InspectorMenu* menu(const QString& key);
    // The field in a line labelled with its row's label.
    InspectorRow* labelled(const QString& key, QWidget* field) const;

    // Shows every field's value as the project holds it now.
    void show() const;
    // Whether an edit may have changed what the fields show: the project's own parts, among them
    // a setting written through the table.
    static bool touches(const StoreEdit& edit);

private:
    PropertyFields m_fields;
};

} // namespace kv
