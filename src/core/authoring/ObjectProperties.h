#pragma once

// The editable properties of each design-object class, one table per class: the property's key
// and row label, the kind of field that edits it, its choices, when it is offered, and its
// reading and writing with the clamps and side effects of its setter. The inspector builds its
// rows from these tables and any other editor can set a property through them, so both apply
// the same rules. Writing never marks the project changed: the caller does that once per edit.

#include "core/authoring/PropertyTable.h"
#include "core/models/objects/KelvasterObject.h"

#include <QDate>
#include <QStringList>

#include <expected>
#include <functional>
#include <variant>

namespace kv {

class KelvasterProject;

// What the inspector shows with a property's row beyond its field. The row carries it, so that a
// renamed or moved property takes its companions along.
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

// What a write leaves for the caller to do with the window's commands.
enum class PropertyFollowUp {
    none,
    addTabBar,   // the screen wants a tab bar made
    askLocation, // the app now shows where the phone is: ask for the location unless declared
};

// Whose value a write takes (PropertyWriteMode, PropertyTable.h): for an object, the remote control's
// setting takes a number or a colour as given (a size may be below zero, a colour is stored as typed,
// an index out of range is held inside what an index can be) and keeps the property when a text names
// none of the choices.

// What the remote control's setting does when its value does not read as the field's kind.
enum class PropertyUnreadable {
    keeps,    // the property keeps its value, and the setting still succeeds
    refuses,  // the setting is refused
    rewrites, // the property's own value is written again, with the row's follow-ups
    writes,   // `ObjectProperty::unreadableValue` is written
};


struct ObjectProperty
{
    QString key;   // the property's name in the model
    QString label; // the row's label
    PropertyField field = PropertyField::text;
    QString caption;               // beside a check box; the stem of a new entry of a list
    QString addLabel;              // the add button of a list
    QString placeholder = u"—"_qs; // a choice that is none of the choices
    QString hint;                  // the placeholder of an empty text field
    QString help;                  // what the field says when the pointer rests on it
    QList<PropertyChoice> choices; // of a choice field, in the order offered
    // Choices that depend on the project (its screens, tables, columns); used in place of `choices`.
    std::function<QList<PropertyChoice>(const KelvasterProject&, const KelvasterObject&)> choicesIn;
    std::function<PropertyValue(const KelvasterObject&)> read;
    // Stores the value after the property's clamps; the sentence that says why when it refuses.
    std::function<std::expected<PropertyFollowUp, QString>(KelvasterObject&, const PropertyValue&)> write;
    // Used in place of `write` where the setter looks into the project (another control's table).
    std::function<std::expected<PropertyFollowUp, QString>(const KelvasterProject&, KelvasterObject&,
                                                           const PropertyValue&)>
        writeIn;
    // The write of the remote mode where it differs from `write`: a value as given, without the
    // field's clamps; none: `write` in both modes.
    std::function<std::expected<PropertyFollowUp, QString>(KelvasterObject&, const PropertyValue&)> writeAsGiven;
    // The remote control's names of the property beside its key.
    QStringList remoteNames;
    PropertyUnreadable unreadable = PropertyUnreadable::keeps;
    PropertyValue unreadableValue;
    // Whether the row is offered for the object as it is now; none: always. A row not offered
    // keeps its property as it is.
    std::function<bool(const KelvasterObject&)> offered;
    // The same, where the answer depends on the project (the object's bound table); none: always.
    std::function<bool(const KelvasterProject&, const KelvasterObject&)> offeredIn;

    // Whether the offered row can be edited now; none: always.
    std::function<bool(const KelvasterObject&)> editable;
    PropertyExtra extra = PropertyExtra::none;

    bool isOffered(const KelvasterProject& project, const KelvasterObject& object) const
    {
        return (!offered || offered(object)) && (!offeredIn || offeredIn(project, object));
    }
    bool isEditable(const KelvasterObject& object) const { return !editable || editable(object); }
    QList<PropertyChoice> choicesFor(const KelvasterProject& project, const KelvasterObject& object) const
    {
        return choicesIn ? choicesIn(project, object) : choices;
    }
};

// The rows of one class below the rows every object shares.
struct ObjectSection
{
    QString title;
    QList<const ObjectProperty*> rows; // those offered for the object now
    QString footer;                    // the help text under the rows; empty for none
    explicit operator bool() const { return !title.isEmpty(); }
};

namespace ObjectProperties {

// "Visible" and "Enabled", for every object but screens and forms.
QList<const ObjectProperty*> commonRows(const KelvasterObject& object);
// The section of the object's class with its offered rows; an empty title for a class without one.
ObjectSection section(const KelvasterObject& object, const KelvasterProject& project);
// The same without a project: rows whose offer depends on the project are left out.
ObjectSection section(const KelvasterObject& object);
// Every property of the object's class and the common ones, offered or not.
QList<const ObjectProperty*> all(const KelvasterObject& object);
// The property of the object by key, offered or not; none when the class has no such property.
const ObjectProperty* find(const KelvasterObject& object, QStringView key);
// The property the remote control names: the rows every object shares (a screen's and a form's
// too), then the class's, each by key or by one of its remote names.
const ObjectProperty* named(const KelvasterObject& object, QStringView name);

using PropertyTable::longestPropertyText;
using PropertyTable::textRefusal;

// Writes the value through the property's setter, in the mode's way.
std::expected<PropertyFollowUp, QString> write(const ObjectProperty& property,
                                               const KelvasterProject& project, KelvasterObject& object,
                                               const PropertyValue& value,
                                               PropertyWriteMode mode = PropertyWriteMode::field);
// The same without a project: a setter that looks into the project refuses.
std::expected<PropertyFollowUp, QString> write(const ObjectProperty& property, KelvasterObject& object,
                                               const PropertyValue& value);

// A design row of the list box with an empty cell for every heading it lacks (one empty cell for
// a list without headings); a longer row is never cut.
QStringList paddedListBoxRow(const QStringList& row, const KelvasterObject& listBox);
// A list box's design row added at the end ("Row n", then an empty cell per further heading), or
// its last one removed (nothing without rows).
void addListBoxRow(KelvasterObject& listBox);
void removeListBoxRow(KelvasterObject& listBox);
// A list box's column share as a percentage, set to at least 5 %; the other columns keep theirs.
double listBoxWidthPercent(const KelvasterObject& listBox, qsizetype column);
void setListBoxWidthPercent(KelvasterObject& listBox, qsizetype column, double percent);
// Every column the same share again.
void equalListBoxWidths(KelvasterObject& listBox);

// Why the object cannot be given the name, already trimmed: none when it can. Screens need a name
// no other screen has; other objects one that no other object of their screen has.
std::optional<QString> nameRefusal(const KelvasterProject& project, const KelvasterObject& object,
                                   const QString& name);

} // namespace ObjectProperties

} // namespace kv
