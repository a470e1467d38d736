#pragma once

// Fields made from the rows of a property table, over any kind of edited thing: a text field, a
// check box, a menu, a segmented switch, a number field or a slider that takes its label, caption,
// placeholder, help, choices and ends from its row, shows the value the row reads and hands what
// the person does to the window's store command by key. show() puts the values the rows read now
// into the fields in place, so a field being typed into keeps its text and caret, and a slider
// being dragged keeps its position; what a row says that depends on the thing (a placeholder, a
// help, the choices, whether it is offered) is read again there too.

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
class SegmentedPicker;

// One row of a table as a field sees it, whatever the thing it belongs to.
struct BoundRow
{
    QString key;
    QString label;
    PropertyField field = PropertyField::text;
    QString caption;
    QString unit;
    QString placeholder; // what a menu shows for a value none of its choices is
    std::optional<double> minimum;
    std::optional<double> maximum;
    // The value the row reads now; none while the thing is gone.
    std::function<std::optional<PropertyValue>()> value;
    std::function<QList<PropertyChoice>()> choices;
    // The placeholder of an empty text field and what the field says of itself, as they stand now.
    std::function<QString()> hint;
    std::function<QString()> help;
    // Whether the row is offered for the thing as it is now.
    std::function<bool()> offered;
};

class PropertyFields
{
public:
    // The row of a key; none for a key the table lacks, which stops the program with the key named
    // when a field is made of it.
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
            BoundRow bound{row->key,         row->label,   row->field, row->caption, row->unit,
                           row->placeholder, row->minimum, row->maximum, {},         {}, {}, {}, {}};
            // What the row says of the thing now, or what it says alone while the thing is gone.
            const auto now = [project, target](auto withThing, auto alone) {
                return [project, target, withThing, alone]() {
                    const KelvasterProject* owner = project();
                    const Target* thing = target();
                    return owner && thing ? withThing(*owner, *thing) : alone();
                };
            };
            bound.value = now([row](const auto& owner, const auto& thing) -> std::optional<PropertyValue> {
                                  return row->valueIn(owner, thing);
                              },
                              []() -> std::optional<PropertyValue> { return std::nullopt; });
            bound.choices = now([row](const auto& owner, const auto& thing) { return row->choicesFor(owner, thing); },
                                [row] { return row->choices; });
            bound.hint = now([row](const auto& owner, const auto& thing) { return row->hintFor(owner, thing); },
                             [row] { return row->hint; });
            bound.help = now([row](const auto& owner, const auto& thing) { return row->helpFor(owner, thing); },
                             [row] { return row->help; });
            bound.offered = now([row](const auto& owner, const auto& thing) { return row->isOffered(owner, thing); },
                                [] { return false; });
            return bound;
        };
    }

    // When a text field hands its text to the store: on every keystroke, or once, whole, when the
    // edit ends (Return, Tab, leaving the field), so that a text the row refuses as a whole is not
    // taken in part on the way to it.
    enum class TextWrites { asTyped, whenEditEnds };
    // A text field; the row's hint as its placeholder. A field written when the edit ends shows
    // what the store then holds, the value before for a text refused, and keeps what is being
    // typed into it while other edits show.
    InspectorTextField* text(const QString& key, bool monospaced = false, TextWrites writes = TextWrites::asTyped);
    InspectorToggle* toggle(const QString& key);
    // A menu of the row's choices, read again at every show, so it follows what they depend on;
    // the row's placeholder when the value is none of them.
    InspectorMenu* menu(const QString& key);
    // A segmented switch of the row's choices, one segment per choice by its title.
    SegmentedPicker* segments(const QString& key);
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
    // The row's placeholder and help as they stand now, and whether it is offered now.
    QString hint(const QString& key) const;
    QString help(const QString& key) const;
    bool offered(const QString& key) const;
    // A note that says the row's help, as it stands at every show; it wraps.
    QLabel* helpNote(const QString& key);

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
