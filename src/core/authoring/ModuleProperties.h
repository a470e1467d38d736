#pragma once

// The editable properties of a module (its icon and summary), of one of its inputs (its name and
// kind) and of its schedule (when it runs by itself, and at what time of day), each a table of
// rows with the rules that go with them. The modules window builds its rows from these tables and
// sets a property through the store by its key.

#include "core/authoring/PropertyTable.h"
#include "core/models/project/KelvaModule.h"

namespace kv {

using ModuleProperty = PropertyRowOf<KelvaModule>;
using ModuleInputProperty = PropertyRowOf<ModuleParameter>;

// The keys of the rows, as the windows and the remote name them.
namespace ModuleKeys {
inline constexpr QStringView icon = u"icon";
inline constexpr QStringView summary = u"summary";
} // namespace ModuleKeys

namespace ModuleInputKeys {
inline constexpr QStringView name = u"name";
inline constexpr QStringView kind = u"kind";
} // namespace ModuleInputKeys

namespace ModuleScheduleKeys {
inline constexpr QStringView kind = u"kind";
inline constexpr QStringView hour = u"hour";
inline constexpr QStringView minute = u"minute";
} // namespace ModuleScheduleKeys

namespace ModuleProperties {

// "icon" (none chosen: the default icon) and "summary".
const QList<ModuleProperty>& rows();
// "name" and "kind" of an input.
const QList<ModuleInputProperty>& inputRows();
// The module's schedule: "kind" (one of the schedules offered; a module with inputs runs only
// when it is called), "hour" and "minute" of a daily one, each held to the day's clock.
const QList<ModuleProperty>& scheduleRows();

// "Only when it is called", "Every minute", "Every hour", "Once a day, at HH:MM".
QString scheduleTitle(const ModuleSchedule& schedule);
// The symbol that stands for the schedule.
QString scheduleSymbol(const ModuleSchedule& schedule);
// The choices of the "kind" row as the module's menu shows them: the daily one at the time the
// module keeps, where it runs daily, so the menu says when it runs.
QList<PropertyChoice> scheduleChoices(const ModuleSchedule& current);

} // namespace ModuleProperties

} // namespace kv
