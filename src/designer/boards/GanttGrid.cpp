/*
 * Works out where the parts of a Gantt chart lie, and which part lies under a point. lanes()
 * stacks the tasks downwards from the date header, range() chooses the first day and length of the
 * axis, and bar() joins a lane's y with the day offset from x() into a rectangle. hit() and
 * groupAt() go the other way, from a position back to a task or a group. No state is kept here, so
 * hit() must be given the same lanes, axis start and day width that the bars were placed with.
 */
#include "designer/boards/GanttGrid.h"

#include <QTimeZone>

#include <algorithm>

namespace kv {

double GanttGrid::dayWidth(KGantt::Scale scale)
{
    switch (scale) {
    case KGantt::Scale::days:
        return 28;
    case KGantt::Scale::weeks:
        return 12;
    case KGantt::Scale::months:
        return 5;
    }
    // Reached only by a value outside the three scales; it is then treated as days.
    return 28;
}

// Groups stand in the order of their first dated task, and tasks keep their list order inside a
// group. With two dated tasks in group A and one undated task, the header of A is at 40, its tasks
// at 64 and 104, the "No date" header at 144, the undated task at 168, and the height is 208 + 8 =
// 216.
GanttGrid::Layout GanttGrid::lanes(const QList<GanttTask>& tasks)
{
    QList<const GanttTask*> dated, undated;
    QStringList groups;
    for (const GanttTask& task : tasks) {
        if (task.start) {
            dated << &task;
            if (!groups.contains(task.group)) groups << task.group;
        } else {
            undated << &task;
        }
    }
    // One named group is enough to give every group a header, and the dated tasks without a group
    // then stand under a dash. When no dated task names a group, the rows begin right under the
    // date header.
    const bool grouped = std::any_of(groups.begin(), groups.end(), [](const QString& g) { return !g.isEmpty(); });
    Layout layout;
    double y = headerHeight;
    for (const QString& group : groups) {
        if (grouped) {
            layout.lanes << Lane::header(group.isEmpty() ? u"—"_qs : group, y);
            y += groupHeight;
        }
        for (const GanttTask* task : dated)
            if (task->group == group) {
                layout.lanes << Lane::task(task->index, y);
                y += rowHeight;
            }
    }
    if (!undated.isEmpty()) {
        layout.lanes << Lane::header(u"No date"_qs, y);
        y += groupHeight;
        for (const GanttTask* task : undated) {
            layout.lanes << Lane::task(task->index, y);
            y += rowHeight;
        }
    }
    layout.height = y + bottomMargin;
    return layout;
}

std::optional<double> GanttGrid::laneY(qint64 index, const QList<Lane>& lanes)
{
    for (const Lane& lane : lanes)
        if (lane.kind == Lane::Kind::task && lane.index == index) return lane.y;
    return std::nullopt;
}

// The result keeps the local, UTC or zoned kind of the date. On a day whose midnight is skipped by
// a clock change, Qt gives the first moment that exists.
QDateTime GanttGrid::startOfDay(const QDateTime& date)
{
    // Asking a local date for its time zone reads the zone database: avoided on the common road.
    if (date.timeSpec() == Qt::LocalTime || date.timeSpec() == Qt::UTC) return date.date().startOfDay(date.timeSpec());
    return date.date().startOfDay(date.timeZone());
}

// The search begins with today, so the axis holds today even when all tasks lie on one side of it.
// Two days are added before and three after. With today on 10 March and one task from 12 to 20
// March, the axis runs from 8 to 23 March: 15 days apart, so 16 columns. Without dated tasks that
// sum is 6, and the minimum of 14 applies.
GanttGrid::Range GanttGrid::range(const QList<GanttTask>& tasks, const QDateTime& today)
{
    const QDateTime todayDay = startOfDay(today);
    // Compared by calendar day: comparing local date-times converts each to UTC.
    QDateTime first = todayDay, last = todayDay;
    QDate firstDate = todayDay.date(), lastDate = todayDay.date();
    for (const GanttTask& task : tasks) {
        if (!task.start) continue;
        const QDate start = task.start->date();
        if (start < firstDate) {
            firstDate = start;
            first = *task.start;
        }
        // An end on or before the start's day is ignored, so such a task reaches no further than
        // its start.
        const QDateTime& lastDay = task.end && task.end->date() > start ? *task.end : *task.start;
        if (lastDay.date() > lastDate) {
            lastDate = lastDay.date();
            last = lastDay;
        }
    }
    const QDateTime begin = day(first, -2), end = day(last, 3);
    return {begin, std::max<qint64>(days(begin, end) + 1, 14)};
}

QDateTime GanttGrid::openingDay(const QList<GanttTask>& tasks, const QDateTime& today)
{
    const QDateTime todayDay = startOfDay(today);
    std::optional<QDateTime> first, last;
    for (const GanttTask& task : tasks) {
        if (!task.start) continue;
        const QDateTime lastDay = task.lastDay().value_or(*task.start);
        if (!first || task.start->date() < first->date()) first = *task.start;
        if (!last || lastDay.date() > last->date()) last = lastDay;
    }
    // Only the earliest start and the latest last day are compared, so today also counts as inside
    // when it falls in a gap between two tasks.
    if (!first || (todayDay.date() >= first->date() && todayDay.date() <= last->date())) return todayDay;
    return *first;
}

// When the step leaves the range Qt can hold, the start is returned unmoved instead of an invalid
// date.
QDateTime GanttGrid::day(const QDateTime& start, qint64 count)
{
    const QDateTime moved = start.addDays(count);
    return moved.isValid() ? moved : start;
}

// Counts calendar days, negative when `to` lies earlier, and 0 when either date is invalid. For
// other zones `to` is first read on the calendar of `from`: 23:00 UTC on the 1st is already the
// 2nd in a zone two hours ahead.
qint64 GanttGrid::days(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid()) return 0;
    if (from.timeSpec() == to.timeSpec() && (from.timeSpec() == Qt::LocalTime || from.timeSpec() == Qt::UTC))
        return from.date().daysTo(to.date());
    return from.date().daysTo(to.toTimeZone(from.timeZone()).date());
}

double GanttGrid::x(const QDateTime& date, const QDateTime& start, double dayWidth)
{
    return double(days(start, date)) * dayWidth;
}

// The first lane of an index wins, as in laneY(), so both ways of finding a lane agree when an
// index occurs twice.
GanttGrid::LaneTops GanttGrid::laneTops(const QList<Lane>& lanes)
{
    LaneTops tops;
    tops.reserve(lanes.size());
    for (const Lane& lane : lanes)
        if (lane.kind == Lane::Kind::task && !tops.contains(lane.index)) tops.insert(lane.index, lane.y);
    return tops;
}

std::optional<QRectF> GanttGrid::bar(const GanttTask& task, const QList<Lane>& lanes, const QDateTime& start,
                                     double w)
{
    if (!task.start) return std::nullopt;
    const auto y = laneY(task.index, lanes);
    if (!y) return std::nullopt;
    return bar(task, LaneTops{{task.index, *y}}, start, w);
}

// The last day is included, hence the extra `w` on the right. At 28 points a day, a task on days 2
// to 4 in the lane at 64 spans x from 56 to 140 and y from 72 to 96. A bar is never narrower than
// one day.
std::optional<QRectF> GanttGrid::bar(const GanttTask& task, const LaneTops& tops, const QDateTime& start, double w)
{
    if (!task.start) return std::nullopt;
    const auto y = tops.constFind(task.index);
    if (y == tops.constEnd()) return std::nullopt;
    const double x0 = x(*task.start, start, w);
    const double x1 = x(*task.lastDay(), start, w) + w;
    return QRectF(x0, *y + barInset, std::max(w, x1 - x0), barHeight);
}

std::optional<GanttGrid::Hit> GanttGrid::hit(const QPointF& point, const QList<GanttTask>& tasks,
                                             const QList<Lane>& lanes, const QDateTime& start, double w)
{
    return hit(point, tasks, laneTops(lanes), start, w);
}

// The list is searched from its end, so of two tasks sharing an index, and with it a lane, the
// later one answers. Bars in neighbouring lanes do not compete: grown by 6 points, each still ends
// 2 points inside its 40-point row.
std::optional<GanttGrid::Hit> GanttGrid::hit(const QPointF& point, const QList<GanttTask>& tasks,
                                             const LaneTops& tops, const QDateTime& start, double w)
{
    for (qsizetype i = tasks.size() - 1; i >= 0; --i) {
        const GanttTask& task = tasks[i];
        if (!task.start) continue;
        // Cheap vertical test first: a bar lies in its lane.
        const auto top = tops.constFind(task.index);
        // Uses the same 6 points of slack as the grown rectangle below. For a lane at 64, y counts
        // from 66 up to but not including 102.
        if (top == tops.constEnd() || point.y() < *top + barInset - 6 || point.y() >= *top + barInset + barHeight + 6)
            continue;
        const auto rect = bar(task, tops, start, w);
        if (!rect) continue;
        const QRectF grown = rect->adjusted(-6, -6, 6, 6);
        if (!(point.x() >= grown.left() && point.x() < grown.right() && point.y() >= grown.top() &&
              point.y() < grown.bottom()))
            continue;
        // The grip for the end is measured from the bar's true right edge and reaches into the
        // slack beyond it. It is 16.8 points wide at 28 points a day and 14 at 12 points a day.
        const bool end = !task.isMilestone() && !task.locked && point.x() >= rect->right() - std::max(14.0, 0.6 * w);
        return Hit{task.index, end ? Handle::end : Handle::move};
    }
    return std::nullopt;
}

QString GanttGrid::groupAt(double y, const QList<Lane>& lanes, const QList<GanttTask>& tasks)
{
    for (const Lane& lane : lanes) {
        if (lane.kind == Lane::Kind::header) {
            // The two titles compared here are the ones lanes() writes for tasks without a date or
            // a group, so they must stay the same in both places.
            if (lane.y <= y && y < lane.y + groupHeight)
                return lane.title == u"No date" || lane.title == u"—" ? QString() : lane.title;
        } else if (lane.y <= y && y < lane.y + rowHeight) {
            for (const GanttTask& task : tasks)
                if (task.index == lane.index) return task.group;
            return {};
        }
    }
    return {};
}

std::optional<QString> GanttGrid::nothingToDraw(const QList<GanttTask>& tasks)
{
    if (tasks.isEmpty()) return std::nullopt;
    if (std::any_of(tasks.begin(), tasks.end(), [](const GanttTask& t) { return t.start.has_value(); }))
        return std::nullopt;
    return QString::number(tasks.size()) + u" rows, and not one start the chart could read. "_qs +
           u"A start is a day written 2026-09-14."_qs;
}

// Unlike lanes(), this counts undated tasks too and sorts the names, so the result does not depend
// on the order of the tasks.
QStringList GanttGrid::sortedGroups(const QList<GanttTask>& tasks)
{
    QStringList groups;
    for (const GanttTask& task : tasks)
        if (!groups.contains(task.group)) groups << task.group;
    std::sort(groups.begin(), groups.end());
    return groups;
}

} // namespace kv
