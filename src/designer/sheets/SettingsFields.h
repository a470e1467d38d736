#pragma once

// The fields of the app sheet's tabs bound to rows of the project's settings table by key: each
// takes its label, hint, caption and choices from its row, shows the value its row reads and
// writes through the store's setSettingsProperty. show() puts the project's values into the fields
// in place, so a field being typed into keeps its focus and caret.

#include <QList>
#include <QString>

#include <functional>
#include <utility>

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
    struct Bound
    {
        QString key;
        std::function<void()> show;
    };

    ProjectStore& m_store;
    QWidget* m_owner = nullptr;
    QList<Bound> m_bound;
};

} // namespace kv
