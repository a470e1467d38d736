#pragma once

// The geometry and painting of a Gantt chart: tasks stacked into lanes (grouped, with a lane for
// tasks without a start), the day axis, bar rectangles, the hit rule, the group at a height, the
// notice for a chart without one readable start, and the painting of the timeline and the title
// column. Positions are in points of the chart's own space: x from the axis's first day, y from
// the top of the 40-point date header.

#include "core/authoring/GanttPreview.h"
#include "core/models/objects/KGantt.h"
#include "core/models/rich/GanttTask.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <limits>
#include <optional>

class QPainter;

namespace kv {

struct GanttGrid
{
    static constexpr double headerHeight = 40;
    static constexpr double groupHeight = 24;
    static constexpr double rowHeight = 40;
    static constexpr double barInset = 8;
    static constexpr double barHeight = 24;
    static constexpr double bottomMargin = 8;

    struct Lane
    {
        enum class Kind { header, task };
        Kind kind = Kind::task;
        QString title;   // header lanes
        qint64 index = 0; // task lanes
        double y = 0;

        bool operator==(const Lane& other) const
        {
            if (kind != other.kind || y != other.y) return false;
            return kind == Kind::header ? title == other.title : index == other.index;
        }
        static Lane header(const QString& title, double y) { return {Kind::header, title, 0, y}; }
        static Lane task(qint64 index, double y) { return {Kind::task, {}, index, y}; }
    };
    enum class Handle { move, end };
    struct Layout
    {
        QList<Lane> lanes;
        double height = 0;
    };
    struct Range
    {
        QDateTime start;
        qint64 days = 0;
    };
    struct Hit
    {
        qint64 index = 0;
        Handle handle = Handle::move;
        bool operator==(const Hit&) const = default;
    };

    // Points per day of a scale before the board's zoom.
    static double dayWidth(KGantt::Scale scale);

    static Layout lanes(const QList<GanttTask>& tasks);
    static std::optional<double> laneY(qint64 index, const QList<Lane>& lanes);
    static Range range(const QList<GanttTask>& tasks, const QDateTime& today);
    // The day the chart opens on: today when it lies among the tasks' days, else the first
    // task's first day, so a chart whose tasks lie far from today opens on them; today without
    // dated tasks. The chart shows two days before it.
    static QDateTime openingDay(const QList<GanttTask>& tasks, const QDateTime& today);
    static QDateTime day(const QDateTime& start, qint64 days);
    static qint64 days(const QDateTime& from, const QDateTime& to);
    static double x(const QDateTime& date, const QDateTime& start, double dayWidth);
    static std::optional<QRectF> bar(const GanttTask& task, const QList<Lane>& lanes, const QDateTime& start,
                                     double dayWidth);
    static std::optional<Hit> hit(const QPointF& point, const QList<GanttTask>& tasks, const QList<Lane>& lanes,
                                  const QDateTime& start, double dayWidth);
    // The same rules over the task lanes' tops keyed by task index, for charts of many tasks.
    using LaneTops = QHash<qint64, double>;
    static LaneTops laneTops(const QList<Lane>& lanes);
    static std::optional<QRectF> bar(const GanttTask& task, const LaneTops& tops, const QDateTime& start,
                                     double dayWidth);
    static std::optional<Hit> hit(const QPointF& point, const QList<GanttTask>& tasks, const LaneTops& tops,
                                  const QDateTime& start, double dayWidth);
    static QString groupAt(double y, const QList<Lane>& lanes, const QList<GanttTask>& tasks);
    static std::optional<QString> nothingToDraw(const QList<GanttTask>& tasks);
    static QDateTime startOfDay(const QDateTime& date);

    // What the painting derives from the whole task list, worked out once for a list and its lanes
    // and reused by every repaint: the sorted groups, the lane tops, where each index first occurs,
    // each task's predecessor, the day spans of each group, and (for one axis start and day width)
    // every bar.
    struct Chart
    {
        struct DaySpan
        {
            qint64 index = 0;
            qint64 first = 0;
            qint64 last = 0;
        };
        QStringList groups;
        LaneTops tops;
        QHash<qint64, qsizetype> positions;
        QList<qsizetype> predecessors; // per task position; -1: none
        QList<qsizetype> followers;    // the positions that have a predecessor
        QHash<QString, QList<DaySpan>> spans;
        QList<std::optional<QRectF>> bars;
        QDateTime barsStart;
        double barsDayWidth = -1;
    };
    static Chart chart(const QList<GanttTask>& tasks, const QList<Lane>& lanes);
    // Places every bar for this axis start and day width, unless they are placed so already.
    static void placeBars(Chart& chart, const QList<GanttTask>& tasks, const QDateTime& start, double dayWidth);

    // Painting.
    static void drawTimeline(const QList<GanttTask>& tasks, const QList<Lane>& lanes, const Chart& chart,
                             const QDateTime& start,
                             qint64 days, const std::optional<QDateTime>& today, std::optional<qint64> selected,
                             double dayWidth, const QSizeF& size, const std::optional<GanttPreview>& preview,
                             QPainter& painter, double shownFrom = 0);
    static void drawTitles(const QList<GanttTask>& tasks, const QList<Lane>& lanes, const Chart& chart,
                           std::optional<qint64> selected, QPainter& painter, const QSizeF& size);
    static void drawTimeline(const QList<GanttTask>& tasks, const QList<Lane>& lanes, const QDateTime& start,
                             qint64 days, const std::optional<QDateTime>& today, std::optional<qint64> selected,
                             double dayWidth, const QSizeF& size, const std::optional<GanttPreview>& preview,
                             QPainter& painter);
    static void drawTitles(const QList<GanttTask>& tasks, const QList<Lane>& lanes, std::optional<qint64> selected,
                           QPainter& painter, const QSizeF& size);
    // The month labels of the date header: one at the axis's first day and one on the first of each
    // month, each written in the box x + 3, 4, 120, 13 of its day. A label whose text would come
    // closer than monthLabelGap to the next label is left out, so two labels never meet (an axis
    // that begins on the last day of a month would otherwise write both months over each other).
    // Only the labels whose text reaches into the span [left, right] of x are given, in axis order.
    struct MonthLabel
    {
        qint64 offset = 0; // days from the axis's first day
        QDate date;
        QString text;
        QRectF box;    // where the text is written
        QRectF extent; // what the text covers of the box
    };
    static constexpr double monthLabelGap = 4;
    // With the chart scrolled to `shownFrom` (x of the timeline's left edge in sight), the first
    // day in sight takes the place of the axis's first day: its label stands at the edge.
    static QList<MonthLabel> monthLabels(const QDateTime& start, qint64 days, double dayWidth,
                                         double left = -std::numeric_limits<double>::infinity(),
                                         double right = std::numeric_limits<double>::infinity(),
                                         double shownFrom = 0);
    // Fills a tall rectangle as fillRect does, in bands of rows Qt paints without its thread pool.
    static void fillColumn(QPainter& painter, const QRectF& rect, const QColor& colour);
    static void drawLabelBeside(const QString& title, const QRectF& frame, QPainter& painter);
    // The colour a bar is drawn in, given the chart's sorted groups.
    static QColor barColor(const GanttTask& task, const QStringList& groups);
    static QStringList sortedGroups(const QList<GanttTask>& tasks);
};

} // namespace kv
