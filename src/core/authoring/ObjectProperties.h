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

// Whose value a write takes (PropertyWriteMode, PropertyTable.h): for an object, the remote control's
// setting takes a number or a colour as given (a size may be below zero, a colour is stored as typed,
// an index out of range is held inside what an index can be) and keeps the property when a text names
// none of the choices.

// An object's property is a row of the one row type over the object; what only objects need (the
// inspector's companions, the write's follow-ups, the remote control's names) are its optional members.
using ObjectProperty = PropertyRowOf<KelvasterObject>;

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
// The rows every object shares, a screen's and a form's too (where no editor shows them).
QList<const ObjectProperty*> sharedRows();
// The rows of the object's class alone, offered or not.
QList<const ObjectProperty*> classRows(const KelvasterObject& object);
// Every property of the object's class and the common ones, offered or not.
QList<const ObjectProperty*> all(const KelvasterObject& object);
// The property of the object by key, offered or not; none when the class has no such property.
const ObjectProperty* find(const KelvasterObject& object, QStringView key);
// The property the remote control names: the rows every object shares (a screen's and a form's
// too), then the class's, each by key or by one of its remote names.
const ObjectProperty* named(const KelvasterObject& object, QStringView name);

using PropertyTable::longestPropertyText;
using PropertyTable::textRefusal;

// Writes the value through the property's row, in the mode's way, refusing a field's choice the row
// no longer offers; what the write leaves for the caller to do.
std::expected<PropertyFollowUp, QString> write(const ObjectProperty& property,
                                               KelvasterProject& project, KelvasterObject& object,
                                               const PropertyValue& value,
                                               PropertyWriteMode mode = PropertyWriteMode::field);
// The same in a project of nothing else (a test's object on its own).
std::expected<PropertyFollowUp, QString> write(const ObjectProperty& property, KelvasterObject& object,
                                               const PropertyValue& value);

// A design row of the list box with an empty cell for every heading it lacks (one empty cell for
// a list without headings); a longer row is never cut.
QStringList paddedListBoxRow(const QStringList& row, const KelvasterObject& listBox);
// Binds a list box to the table of that name (the empty name: to none); a bound table with columns
// gives it their names as headings, and its design rows grow to have a cell under each.
void bindListBox(const KelvasterProject& project, KelvasterObject& listBox, const QString& table);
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
