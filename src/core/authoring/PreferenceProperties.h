#pragma once

// The fields of one setting of the designed app's own settings page as a property table: what it
// shows as, its group, its kind, its choices, its start value and its footnote. The setting's name
// is renamed through the store, which carries the steps that read it along. The settings editor
// builds its fields from these rows and sets a field through the store by its key; writing never
// marks the project changed.

#include "core/authoring/PropertyTable.h"
#include "core/models/project/AppPreference.h"

namespace kv {

using PreferenceProperty = PropertyRowOf<AppPreference>;

namespace PreferenceProperties {

// Every row, in the order the editor shows them.
const QList<PreferenceProperty>& rows();
// The row by key; null when there is none.
const PreferenceProperty* find(QStringView key);

// The yes/no reading of a switch's start value: trimmed and lower-cased, one of the words a
// yes/no column reads as yes.
bool isOn(const QString& defaultValue);
// How a group text is shown: itself, or "(no group)" for the empty text.
QString groupTitle(const QString& group);
// Holds a choice setting's start value to one of its choices: one that is none of them becomes the
// first choice (the empty text where there are none). Every row's write ends with it, so changing
// the choices or the kind never leaves a start value the settings page cannot show.
void keepDefaultAChoice(AppPreference& setting);

} // namespace PreferenceProperties

} // namespace kv
