#pragma once

// One row of a Gantt chart's table read as a task, and the relations between tasks that the
// chart draws: last day, milestone, predecessor, too-early start, overlap and bar colour.

#include "core/models/rich/GanttColumns.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>

#include <optional>

namespace kv {

struct GanttTask
{
    using Record = QMap<QString, QString>;

    qint64 index = 0;
    QString title;
    std::optional<QDateTime> start; // midnight starting the first day
    std::optional<QDateTime> end;   // midnight starting the last day
    QString group;
    double progress = 0; // 0 to 100
    QString after;
    QString color;
    bool locked = false;
    QString tag;

    bool operator==(const GanttTask&) const = default;

    // The bar colours, in the order groups take them.
    static const QStringList& palette();

    static QList<GanttTask> tasks(const QList<QStringList>& rows, const QStringList& headers,
                                  const GanttColumns& columns);
    static Record recordFromRow(const QStringList& headers, const QStringList& cells);
    static QString cell(const QString& name, const Record& record);
    static GanttTask initFromRecord(const Record& record, qint64 index, const GanttColumns& columns);
    // A day cell; years outside 1900 to 2200 are taken as typing slips and read as no day.
    static std::optional<QDateTime> dayFromCell(QStringView text);

    std::optional<QDateTime> lastDay() const;
    bool isMilestone() const;
    std::optional<GanttTask> predecessor(const QList<GanttTask>& all) const;
    bool startsTooEarly(const QList<GanttTask>& all) const;
    bool overlaps(const QList<GanttTask>& all) const;
    // The bar's colour text, given the chart's sorted list of group names.
    QString colorHex(const QStringList& groups) const;
};

} // namespace kv
