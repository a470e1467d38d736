/*
 * Turns table rows into Gantt tasks and answers questions about how they relate. Rows become
 * name-to-cell records, whose cells are looked up by the configured column names and read with
 * defaults, so a poor cell never drops a row. The relation methods work on the finished list:
 * predecessor feeds the too-early check, and lastDay gives it and the overlap check an inclusive
 * end. They tell tasks apart by index, so indexes must stay unique within a list.
 */
#include "core/models/rich/GanttTask.h"

#include "core/models/rich/CalendarModel.h"
#include "core/values/RichCells.h"

#include <cmath>

namespace kv {

const QStringList& GanttTask::palette()
{
    static const QStringList colours = {u"3D8BFF"_qs, u"0EA5A4"_qs, u"8B5CF6"_qs, u"F97316"_qs,
                                        u"E11D48"_qs, u"16A34A"_qs, u"0284C7"_qs, u"CA8A04"_qs};
    return colours;
}

QList<GanttTask> GanttTask::tasks(const QList<QStringList>& rows, const QStringList& headers,
                                  const GanttColumns& columns)
{
    QList<GanttTask> out;
    out.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        out.append(initFromRecord(recordFromRow(headers, rows[i]), i, columns));
    return out;
}

GanttTask::Record GanttTask::recordFromRow(const QStringList& headers, const QStringList& cells)
{
    Record record;
    // A short row leaves its last columns out of the record, and cell() then gives an empty text
    // for them. Of two equal headers the first keeps its value.
    const qsizetype count = std::min(headers.size(), cells.size());
    for (qsizetype i = 0; i < count; ++i)
        if (!record.contains(headers[i])) record.insert(headers[i], cells[i]);
    return record;
}

QString GanttTask::cell(const QString& name, const Record& record)
{
    if (name.isEmpty()) return {};
    if (auto it = record.constFind(name); it != record.constEnd()) return *it;
    // An exact name wins. Otherwise the first match in the map's sorted key order is taken, so
    // asking for "start" finds "START" before "Start".
    const QString lower = name.toLower();
    for (auto it = record.constBegin(); it != record.constEnd(); ++it)
        if (it.key().toLower() == lower) return it.value();
    return {};
}

std::optional<QDateTime> GanttTask::dayFromCell(QStringView text)
{
    auto day = dateFromDayKey(text);
    // A slip such as "0202-05-01" would stretch the chart's axis over hundreds of thousands of days.
    if (day && (day->date().year() < 1900 || day->date().year() > 2200)) return std::nullopt;
    return day;
}

GanttTask GanttTask::initFromRecord(const Record& record, qint64 index, const GanttColumns& columns)
{
    GanttTask t;
    t.index = index;
    t.title = cell(columns.title, record);
    if (t.title.isEmpty()) t.title = u"Row "_qs + QString::number(index + 1);
    t.start = dayFromCell(cell(columns.start, record));
    t.end = dayFromCell(cell(columns.end, record));
    t.group = cell(columns.group, record);
    QString progress = cell(columns.progress, record);
    progress.remove(u'%');
    const double p = RichCells::readDouble(RichCells::trimmed(progress)).value_or(0);
    // NaN is tested first because it would fail both comparisons and slip through the clamp; it
    // gives 100.
    t.progress = (std::isnan(p) || p >= 100) ? 100 : (p < 0 ? 0 : p);
    t.after = cell(columns.after, record);
    t.color = cell(columns.color, record);
    t.locked = RichCells::isTruthyCell(cell(columns.locked, record));
    // This column name is fixed, not part of GanttColumns. Without a tag, the title stands in.
    t.tag = cell(u"Tag"_qs, record);
    if (t.tag.isEmpty()) t.tag = t.title;
    return t;
}

std::optional<QDateTime> GanttTask::lastDay() const
{
    if (!start) return std::nullopt;
    // A missing end, or one not after the start, makes a one-day task.
    if (!end || *end <= *start) return start;
    return end;
}

bool GanttTask::isMilestone() const
{
    if (!start) return false;
    return !end || *end <= *start;
}

std::optional<GanttTask> GanttTask::predecessor(const QList<GanttTask>& all) const
{
    if (after.isEmpty()) return std::nullopt;
    // The first match in list order wins, by tag or title; a task is never its own predecessor.
    for (const GanttTask& other : all)
        if (other.index != index && (other.tag == after || other.title == after)) return other;
    return std::nullopt;
}

bool GanttTask::startsTooEarly(const QList<GanttTask>& all) const
{
    if (!start) return false;
    const auto before = predecessor(all);
    if (!before || !before->start) return false;
    const auto last = before->lastDay();
    // The last day is still occupied: after a predecessor ending on the 5th, starting on the 5th
    // is too early and on the 6th is fine.
    return last && *start <= *last;
}

bool GanttTask::overlaps(const QList<GanttTask>& all) const
{
    const auto myLast = lastDay();
    if (!start || !myLast) return false;
    for (const GanttTask& other : all) {
        if (other.index == index || other.group != group || !other.start) continue;
        const auto otherLast = other.lastDay();
        // Both ranges include their ends, so days 1 to 3 overlap days 3 to 5 but not 4 to 5.
        if (otherLast && *other.start <= *myLast && *start <= *otherLast) return true;
    }
    return false;
}

QString GanttTask::colorHex(const QStringList& groups) const
{
    if (!color.isEmpty()) return color;
    // An unlisted group gives -1 and is lifted to the first colour. Past the eighth group the
    // colours repeat: position 8 takes colour 0 again.
    const qsizetype at = std::max<qsizetype>(0, groups.indexOf(group));
    return palette()[at % palette().size()];
}

} // namespace kv
