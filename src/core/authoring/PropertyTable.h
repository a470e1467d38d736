#pragma once

// The vocabulary every property table shares (the objects' own in ObjectProperties.h, and those of
// the project's settings, preferences, papers, modules, areas, steps, tables and columns): how a
// property is edited, its value with its hints (ends, unit, start value), the choices it offers, and
// a table row over any kind of edited thing. An editor window makes its fields from a table's rows
// (designer/kit/PropertyFields.h) and sets a property through the store by its key. Where the remote
// control edits the same things it writes through the same rows in its own mode: an object's
// properties its `set` names (not every row the inspector shows), a module's summary and icon, a
// table's source. Writing never marks the project changed: the store does that once per edit,
// naming the key.

#include "core/values/JsonTextBounds.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <expected>
#include <functional>
#include <optional>
#include <variant>

namespace kv {

class KelvasterProject;

// How a property is edited.
enum class PropertyField {
    text,           // a line of text
    optionalText,   // a line of text; the empty text stores none
    flag,           // a check box
    choice,         // one of a few values, by raw text
    number,         // a real number
    wholeNumber,    // a whole number typed as a real one; the fraction is dropped
    colour,         // six hex digits
    date,           // a day
    textList,       // a list of texts
    symbol,         // a system symbol's name, chosen in the symbol browser
    optionalSymbol, // the same; the empty name stores none
};

using PropertyValue = std::variant<bool, double, QString, QStringList, QDate>;

// Whose value a write takes. An editor's field offers only what the row allows, and a value outside
// that is refused; the remote control sends what a script wrote, and a row may take it as given
// where the field would apply its rule.
enum class PropertyWriteMode {
    field,
    remote,
};

// What an editor shows with a row beyond its field (the inspector's companions of an object's
// property). The row carries it, so that a renamed or moved property takes its companions along.
enum class PropertyExtra {
    none,
    backButtonCaption, // the check box says where the back button leads
    locationCaption,   // the check box says whether the phone's location is declared
    mapPins,           // the pins editor after it, while the map has no table
    mapBanner,         // the banner on what the map's rows do, after it
    dataLine,          // the line to the data window that edits the table, after it
    calendarTable,     // the data line and the hint on the calendar's columns
    canvasTable,       // the canvas's column and template rows, then the data line
    modelTable,        // the model's column row, then the data line
    cameraTable,       // the camera's column row, then the data line
    modelFile,         // an import button in it and the parts row after it
    listBoxColumns,    // the column widths and the list's table row after it
    documentFile,      // the document's file row after it
    cameraFaces,       // the face model row after it
    seconds,           // the unit after its number
    imageFile,         // the import of a picture file after it
    noColourBehind,    // a "None" button beside the colour
    optionsColumnHelp, // how a column's values become options, after it
};

// What a write leaves for the store's command to do beside it, in the same undo step.
enum class PropertyFollowUp {
    none,
    addTabBar,   // the screen wants a tab bar made
    askLocation, // the app now shows where the phone is: ask for the location unless declared
};

// What the remote control's setting does when its value does not read as the field's kind (null, an
// object, a list for a text, …): a setting that writes nothing is never answered as set.
enum class PropertyUnreadable {
    refuses,  // the setting is refused with what the property takes
    rewrites, // the property's own value is written again, with the row's follow-ups
    writes,   // the row's `unreadableValue` is written
};

namespace PropertyTable {
// The longest text a property takes unless its row says less, in UTF-16 units: far more than any
// control shows, far less than what would make every change of the screen slow to lay out.
inline constexpr qsizetype longestPropertyText = JsonTextBounds::longestText;
} // namespace PropertyTable

struct PropertyChoice
{
    QString raw; // the value's persisted text
    QString title;
    QString symbol; // empty: none
};

// One editable property of a kind of thing (`Target`): its key, its row's label, the field that
// edits it, its choices, its reading and its writing with the rule that goes with it.
template <class Target> struct PropertyRowOf
{
    QString key;   // the property's name in the model
    QString label; // the row's label
    PropertyField field = PropertyField::text;
    QString caption; // beside a check box
    QString hint;    // the placeholder of an empty text field
    QString help;    // what the field says when the pointer rests on it
    // A number's least and greatest value (a slider runs between them, a write is held inside
    // them), the unit it is read in, and the value a new thing starts with. Whatever draws or
    // exports the property takes these from the row, so they are written once.
    std::optional<double> minimum;
    std::optional<double> maximum;
    // The longest text it takes, in UTF-16 units (each text of a list too); a longer one is refused
    // before the row sees it. A name's row takes what a project file keeps of a name
    // (JsonTextBounds::longestName).
    qsizetype longest = PropertyTable::longestPropertyText;
    QString unit;
    std::optional<PropertyValue> initial;
    QList<PropertyChoice> choices;
    // Choices that depend on the project; used in place of `choices`.
    std::function<QList<PropertyChoice>(const KelvasterProject&, const Target&)> choicesIn;
    std::function<PropertyValue(const Target&)> read;
    // Used in place of `read` where the value shown looks into the project (a screen's name).
    std::function<PropertyValue(const KelvasterProject&, const Target&)> readIn;
    // Stores the value after the property's clamps and follow-ups; the sentence that says why when
    // it refuses. The project is the one the thing belongs to, for rules that look beyond it.
    std::function<std::expected<void, QString>(KelvasterProject&, Target&, const PropertyValue&)> write;
    // The write of the remote mode where it differs from `write`: the value as given; none: `write`
    // in both modes.
    std::function<std::expected<void, QString>(KelvasterProject&, Target&, const PropertyValue&)> writeAsGiven;
    // Whether the row is offered for the thing as it is now; none: always. A row not offered keeps
    // its property as it is.
    std::function<bool(const KelvasterProject&, const Target&)> offered;
    // The same where the thing alone answers; a row with only this one is offered without a project.
    std::function<bool(const Target&)> offeredAlone;
    // Whether the offered row can be edited now; none: always.
    std::function<bool(const Target&)> editable;

    // What only some tables need (an object's, for the inspector and the remote control):
    QString addLabel;              // the add button of a list; the caption is a new entry's stem
    QString placeholder = u"—"_qs; // what a menu shows for a value that is none of its choices
    PropertyExtra extra = PropertyExtra::none;
    // What the command does beside a write the row took, read from the thing after it.
    std::function<PropertyFollowUp(const Target&)> followUp;
    // The remote control's names of the property beside its key, and what its setting does with a
    // value that does not read as the field's kind.
    QStringList remoteNames;
    PropertyUnreadable unreadable = PropertyUnreadable::refuses;
    PropertyValue unreadableValue;

    bool isOffered(const KelvasterProject& project, const Target& target) const
    {
        return (!offeredAlone || offeredAlone(target)) && (!offered || offered(project, target));
    }
    // Whether the row is offered without a project: rows whose offer looks into it are not.
    bool isOfferedAlone(const Target& target) const { return !offered && (!offeredAlone || offeredAlone(target)); }
    bool isEditable(const Target& target) const { return !editable || editable(target); }
    PropertyFollowUp followUpOf(const Target& target) const
    {
        return followUp ? followUp(target) : PropertyFollowUp::none;
    }
    QList<PropertyChoice> choicesFor(const KelvasterProject& project, const Target& target) const
    {
        return choicesIn ? choicesIn(project, target) : choices;
    }
    PropertyValue valueIn(const KelvasterProject& project, const Target& target) const
    {
        return readIn ? readIn(project, target) : read(target);
    }
};

namespace PropertyTable {

// Why a value is refused before the property sees it (a text longer than it takes); none when not.
std::optional<QString> textRefusal(const PropertyValue& value, qsizetype longest = longestPropertyText);

// The row of the table by key; null when the table has none.
template <class Target>
const PropertyRowOf<Target>* find(const QList<PropertyRowOf<Target>>& table, QStringView key)
{
    for (const auto& row : table)
        if (row.key == key) return &row;
    return nullptr;
}

// The row of the table by a key a window binds: a key the table lacks is a slip of the program, so it
// stops with the key named, in every build, rather than reading through a null row.
template <class Target>
const PropertyRowOf<Target>& row(const QList<PropertyRowOf<Target>>& table, QStringView key)
{
    const auto* found = find(table, key);
    if (!found) qFatal("A window binds the property \"%s\", which its table does not have.", qPrintable(key.toString()));
    return *found;
}

// The number held inside the row's least and greatest value (either end missing: no end there);
// what is no number reads as the greatest, as a share of "all" would.
template <class Target> double heldInside(const PropertyRowOf<Target>& row, double number)
{
    if (std::isnan(number)) return row.maximum.value_or(0.0);
    if (row.minimum && number < *row.minimum) return *row.minimum;
    if (row.maximum && number > *row.maximum) return *row.maximum;
    return number;
}

// Why a field's choice is refused because the row no longer offers it (a menu opened before its
// table or column went away); none when it is one of the row's choices now, or no choice.
template <class Target>
std::optional<QString> goneChoice(const PropertyRowOf<Target>& row, const KelvasterProject& project,
                                  const Target& target, const PropertyValue& value)
{
    if (row.field != PropertyField::choice) return std::nullopt;
    const auto* key = std::get_if<QString>(&value);
    if (!key || key->isEmpty()) return std::nullopt;
    const auto choices = row.choicesFor(project, target);
    for (const auto& choice : choices)
        if (choice.raw == *key) return std::nullopt;
    return u"“"_qs + *key + u"” is no longer one of the choices."_qs;
}

// Writes the value through the row, in the mode's way, after the refusals every property shares.
template <class Target>
std::expected<void, QString> write(const PropertyRowOf<Target>& row, KelvasterProject& project, Target& target,
                                   const PropertyValue& value, PropertyWriteMode mode = PropertyWriteMode::field)
{
    if (auto refused = textRefusal(value, row.longest)) return std::unexpected(*refused);
    if (mode == PropertyWriteMode::remote && row.writeAsGiven) return row.writeAsGiven(project, target, value);
    if (!row.write) return std::unexpected(u"“%1” cannot be changed."_qs.arg(row.label));
    return row.write(project, target, value);
}

} // namespace PropertyTable

} // namespace kv
