#pragma once

// The project's own settings as a property table: its name, identifier and start screen, and the
// app settings the App, Access and Cloud tabs edit (the name under the icon, the release numbers,
// the currency, the animation, the orientations, the lock, what intelligence steps do without the
// model, iCloud). A row's target is the project itself. The sheets build their fields from these
// rows and set a property through the store by its key; writing never marks the project changed.

#include "core/authoring/PropertyTable.h"

namespace kv {

using SettingsProperty = PropertyRowOf<KelvasterProject>;

namespace SettingsProperties {

// Every row, in the order the sheets show them.
const QList<SettingsProperty>& rows();
// The row by key; null when there is none.
const SettingsProperty* find(QStringView key);

} // namespace SettingsProperties

} // namespace kv
