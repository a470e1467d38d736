#pragma once

// Fields made from the rows of a property table, over any kind of edited thing: a text field, a
// check box, a menu or a slider that takes its label, caption, hint, choices and ends from its
// row, shows the value the row reads and hands what the person does to the window's store command
// by key. show() puts the values the rows read now into the fields in place, so a field being typed
// into keeps its text and caret, and a slider being dragged keeps its position.

#include "core/authoring/PropertyTable.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QSlider;
class QWidget;

namespace kv {

class InspectorMenu;
class InspectorNumberField;
class InspectorRow;
class InspectorTextField;
class InspectorToggle;

// One row of a table as a field sees it, whatever the thing it belongs to.
struct BoundRow
{
    QString key;
    QString label;
    PropertyField field = PropertyField::text;
    QString caption;
    QString hint;
    QString unit;
    std::optional<double> minimum;
    std::optional<double> maximum;
    // The value the row reads now; none while the thing is gone.
    std::function<std::optional<PropertyValue>()> value;
    std::function<QList<PropertyChoice>()> choices;
};

class PropertyFields
{
public:
    // The row of a key; none for a key the table lacks.
    using Lookup = std::function<std::optional<BoundRow>(const QString& key)>;
    // The store command that sets the property by key: one command, one undo step.
    using Write = std::function<void(const QString& key, const PropertyValue& value)>;

    PropertyFields(Lookup lookup, Write write, QWidget* owner);

    // The rows of a table over the thing `target` finds now (null while it is gone) in the project
    // `project` gives.
    template <class Target>
    static Lookup over(const QList<PropertyRowOf<Target>>& table,
                       std::function<const KelvasterProject*()> project,
                       std::function<const Target*()> target)
    {
        return [&table, project, target](const QString& key) -> std::optional<BoundRow> {
            const PropertyRowOf<Target>* row = PropertyTable::find(table, key);
            if (!row) return std::nullopt;
            BoundRow bound{row->key,     row->label,   row->field, row->caption, row->hint,
                           row->unit,    row->minimum, row->maximum, {},         {}};
            bound.value = [row, project, target]() -> std::optional<PropertyValue> {
                const KelvasterProject* owner = project();
                const Target* thing = target();
                if (!owner || !thing) return std::nullopt;
                return row->valueIn(*owner, *thing);
            };
            bound.choices = [row, project, target]() -> QList<PropertyChoice> {
                const KelvasterProject* owner = project();
                const Target* thing = target();
                if (!owner || !thing) return row->choices;
                return row->choicesFor(*owner, *thing);
            };
            return bound;
        };
    }

    // A text field written as typed, on every keystroke; the row's hint as its placeholder.
    InspectorTextField* text(const QString& key, bool monospaced = false);
    InspectorToggle* toggle(const QString& key);
    // A menu of the row's choices, read again at every show, so it follows what they depend on;
    // "—" when the value is none of them.
    InspectorMenu* menu(const QString& key);
    // A number field written when the typed number is handed over (Return, leaving the field).
    InspectorNumberField* number(const QString& key);
    // A slider from the row's least to its greatest value with its read-out beside it; `readout`
    // none shows the number and the row's unit. A drag writes as it goes, and its end once more.
    QWidget* slider(const QString& key, std::function<QString(double)> readout = {}, QSlider** track = nullptr,
                    QLabel** shown = nullptr);
    // The field the row's kind asks for: a text field, a check box, a menu, or a slider for a number
    // with both ends; none for a kind that needs a window's own editor (a list, a date, a symbol).
    QWidget* field(const QString& key);
    // Whether a field of the key has been made.
    bool binds(const QString& key) const { return m_keys.contains(key); }
    // The field in a line labelled with its row's label.
    InspectorRow* labelled(const QString& key, QWidget* field) const;
    QString label(const QString& key) const;

    // Shows every field's value as the rows read it now.
    void show() const;

private:
    BoundRow row(const QString& key) const;

    Lookup m_lookup;
    Write m_write;
    QWidget* m_owner = nullptr;
    QList<std::function<void()>> m_shows;
    QStringList m_keys;
};

} // namespace kv
