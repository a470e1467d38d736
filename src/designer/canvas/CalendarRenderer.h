#pragma once

// A calendar control: a header with arrows, title and mode switcher, a month grid, a week row or
// nothing, and the entries of the shown day. Design shows the sample rows around the first
// entry's day; preview shows the runtime's rows, day and mode, and taps change them.

#include "core/models/rich/CalendarEntry.h"
#include "core/models/rich/CalendarMode.h"
#include "designer/canvas/PhonePainter.h"

namespace kv {

class KCalendar;

class CalendarRenderer
{
public:
    static QList<CalendarEntry> entries(const KCalendar& calendar, const CanvasContext& context);
    static CalendarMode shownMode(const KCalendar& calendar, const CanvasContext& context);
    static QDateTime shownDay(const KCalendar& calendar, const CanvasContext& context);
    // The shown day moved by one unit of the mode, forwards or backwards.
    static QDateTime steppedDay(const QDateTime& day, CalendarMode mode, int direction);
    static double height(const KCalendar& calendar, const CanvasContext& context);
    static void paint(PhonePainter& painter, const std::shared_ptr<KCalendar>& calendar, const QRectF& rect);
};

} // namespace kv
