#pragma once

// What the calendar's section adds to its rows: under the table row, a hint with its repair when
// the calendar has no table to draw (make an appointments table) or its table has no "Date"
// column (add the entry columns).

#include "core/models/objects/KelvasterObject.h"

#include <QString>

class QWidget;

namespace kv {

class KCalendar;
class KelvasterProject;
class ProjectStore;

namespace CalendarRows {

// The hint's sentence; empty when the calendar needs none.
QString hintText(const KelvasterProject& project, const KCalendar& calendar);
// The hint with its button; null when the calendar needs none.
QWidget* hint(ProjectStore& store, const KelvasterObjectPtr& calendar, QWidget* parent);

} // namespace CalendarRows

} // namespace kv
