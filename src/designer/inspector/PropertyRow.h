#pragma once

// One inspector row bound to one property of one design object: its field reads the property
// whenever the inspector refreshes and writes an edit through the property's setter, followed by
// one change mark of the store. The row holds the object it was built for, so an edit that ends
// after the selection moved on still lands in that object.

#include "core/authoring/ObjectProperties.h"

#include <QWidget>

class QDateEdit;

namespace kv {

class InspectorCommitField;
class InspectorMenu;
class InspectorNumberField;
class InspectorRow;
class InspectorStringList;
class InspectorTextField;
class InspectorToggle;
class ProjectStore;
class SymbolField;

class PropertyRow final : public QWidget
{
    Q_OBJECT
public:
    PropertyRow(ProjectStore& store, KelvasterObjectPtr object, const ObjectProperty& property,
                QWidget* parent = nullptr);

    const ObjectProperty& property() const { return m_property; }
    const KelvasterObjectPtr& object() const { return m_object; }
    InspectorRow* row() const { return m_row; }
    // The field, by its kind; null where the row holds another kind.
    InspectorTextField* textField() const { return m_text; }
    InspectorNumberField* numberField() const { return m_number; }
    InspectorToggle* toggle() const { return m_toggle; }
    InspectorMenu* menu() const { return m_menu; }
    InspectorCommitField* colourField() const { return m_colour; }
    InspectorStringList* stringList() const { return m_list; }
    QDateEdit* dateEdit() const { return m_date; }
    SymbolField* symbolField() const { return m_symbol; }

    // Shows the property's current value; a field being typed into keeps its text and caret.
    void sync();
    // Hands over what is typed and not yet handed over.
    void commitPending();

    // Writes a value through the property's setter and marks the change; a refusal is said in the
    // store's status line and changes nothing.
    static bool writeProperty(ProjectStore& store, KelvasterObject& object, const ObjectProperty& property,
                              const PropertyValue& value);

private:
    void write(const PropertyValue& value);

    ProjectStore& m_store;
    KelvasterObjectPtr m_object;
    const ObjectProperty& m_property;
    InspectorRow* m_row = nullptr;
    InspectorTextField* m_text = nullptr;
    InspectorNumberField* m_number = nullptr;
    InspectorToggle* m_toggle = nullptr;
    InspectorMenu* m_menu = nullptr;
    InspectorCommitField* m_colour = nullptr;
    InspectorStringList* m_list = nullptr;
    QDateEdit* m_date = nullptr;
    SymbolField* m_symbol = nullptr;
};

} // namespace kv
