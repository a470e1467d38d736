#pragma once

// The editable properties of an area of the app (its name, subtitle, symbol, tint and badge) and
// of one of its tabs (caption, icon and the screen it shows), each a table of rows with the rules
// that go with them. The areas editor builds its rows from these tables and sets a property
// through the store by its key.

#include "core/authoring/PropertyTable.h"
#include "core/models/project/AppArea.h"

namespace kv {

using AreaProperty = PropertyRowOf<AppArea>;
using AreaTabProperty = PropertyRowOf<AreaTab>;

// The keys of the rows, as the windows and the remote name them.
namespace AreaKeys {
inline constexpr QStringView name = u"name";
inline constexpr QStringView subtitle = u"subtitle";
inline constexpr QStringView symbol = u"symbol";
inline constexpr QStringView tint = u"tint";
inline constexpr QStringView badgeTable = u"badgeTable";
} // namespace AreaKeys

namespace AreaTabKeys {
inline constexpr QStringView caption = u"caption";
inline constexpr QStringView icon = u"icon";
inline constexpr QStringView screen = u"screen";
} // namespace AreaTabKeys

namespace AreaProperties {

// "name", "subtitle", "symbol" (none chosen: the default symbol), "tint" (six hex digits, the
// presets offered) and "badgeTable" (a table of the project, or none).
const QList<AreaProperty>& rows();
// "caption", "icon" (none chosen: the default icon) and "screen" (a screen's name, or none).
const QList<AreaTabProperty>& tabRows();

} // namespace AreaProperties

} // namespace kv
