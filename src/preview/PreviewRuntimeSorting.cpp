// Sorting a list by one of its columns: in memory when the play holds all its rows, on disk in the
// background for a big table kept in a data file beside the project.

#include "preview/PreviewRuntime.h"

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/records/FormColumns.h"
#include "platform/LongWork.h"
#include "platform/PathSafety.h"
#include "storage/BulkRows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace kv {

namespace {

// The number is written in the default locale, so 12345 reads "12,345" under US English. The
// notices about row counts go through here.
QString count(qint64 value)
{
    return QLocale().toString(value);
}

} // namespace

// Returns a path only when a sort has to read the disk: the table comes from a named file, the
// project has a folder, the play holds fewer rows than the table's known total, and the file is
// there. Whatever fails on the way gives nullopt, and sortList then falls back to the rows in
// hand.
std::optional<QString> PreviewRuntime::bigTableFile(const DatabaseTable& table) const
{
    if (table.source.kind != TableSource::Kind::file || table.source.fileName.isEmpty() || !m_projectURL)
        return std::nullopt;
    // A table with no entry in m_database counts as holding nothing, so any total above zero makes
    // it partial. With 2000 rows held of 5000 the file is needed; with 2000 of 2000 it is not.
    const qint64 total = tableRowCount(table.name);
    const auto held = m_database.constFind(table.name);
    const bool partial = held == m_database.constEnd() ? total > 0 : held->size() < total;
    if (!partial) return std::nullopt;
    const auto path =
        PathSafety::resolveInside(*m_projectURL + u"/data"_qs, table.source.fileName, table.name);
    if (!path || !QFileInfo(*path).isFile()) return std::nullopt;
    return *path;
}

// Leaves the notice alone when the control is bound to no table or already shows the whole total.
// With 200 rows shown of 1000 it says that 200 are in hand and the other 800 are on disk.
void PreviewRuntime::noteRowsInHand(const KelvasterObject& control, const QString& word)
{
    const auto table = boundTable(control);
    if (!table) return;
    const qint64 shown = rowsForControl(control).size();
    const qint64 total = tableRowCount(*table);
    if (shown >= total) return;
    setMessageField(MessageField::notice, word + u" the "_qs + count(shown) + u" rows in hand \u2014 "_qs +
                                              u"the other "_qs + count(total - shown) +
                                              u" are still on disk."_qs);
}

void PreviewRuntime::sortList(KelvasterObjectPtr control, qint64 column, bool ascending)
{
    // The order is stored before either way of sorting is chosen, because finishBigTableSort
    // compares it with the order its job was started for.
    m_listOrder.insert(control->id, ListOrder{column, ascending});
    announce(Field::listOrder);

    const auto played = project();
    const auto tableName = boundTable(*control);
    const auto table = played && tableName ? played->schema.table(*tableName) : std::nullopt;
    // The column may lie outside the table, or there may be no table at all; the cells are then
    // compared as text and the sort stays in memory.
    const bool columnInTable = table && column >= 0 && column < table->columns.size();
    const ColumnType type = columnInTable ? table->columns.at(column).type : ColumnType::text;

    // The file is sorted where the list shows the rows of the table in hand and the file holds more;
    // a list a search or a record narrowed sorts what it shows, and stays narrowed.
    const auto file = table ? bigTableFile(*table) : std::nullopt;
    if (file && columnInTable && !m_narrowedLists.contains(control->id)) {
        const qint64 total = tableRowCount(table->name);
        const QStringList columns = table->columnNames();
        const QString columnName = columns.at(column);
        setMessageField(MessageField::notice, u"Sorting all "_qs + count(total) + u" rows of "_qs +
                                                  table->name + u" on disk\u2026"_qs);
        setProgress(WorkProgress{u"Sorting "_qs + table->name + u" on disk"_qs, 0, 0});
        // While a job runs for this table no second one is started. If the same list asked for
        // another order, that order is already in m_listOrder, and the running job's finish sorts
        // again by it.
        if (m_sorting.contains(table->name)) return;
        m_sorting.insert(table->name);
        announce(Field::sorting);

        // The job holds the runtime only weakly, so a long sort does not keep an ended play alive.
        // The table, path and column names are copied for the worker, which therefore needs
        // nothing from the project while it reads.
        const std::weak_ptr<PreviewRuntime> runtime = weak_from_this();
        const DatabaseTable sortedTable = *table;
        const QString path = *file;
        // The file is read and ordered on a worker thread, which touches no runtime state; the
        // result comes back to the main thread.
        (void)QtConcurrent::run(
            longWork(), [runtime, control, sortedTable, path, columnName, column, ascending, total, columns] {
                SortedRows sorted;
                // The direction goes in inverted: an ascending sort passes false. heldRowLimit is
                // the same limit loadTables puts on the rows it keeps.
                const auto page = BulkRows::topRows(path, sortedTable, columnName, !ascending, heldRowLimit);
                if (page) {
                    sorted.rows = page->rows;
                    sorted.total = page->total;
                    sorted.records.reserve(sorted.rows.size());
                    for (const QStringList& row : std::as_const(sorted.rows)) {
                        Record record;
                        // A row shorter than the column list leaves its last columns out of the
                        // record, and cells past the last column are dropped: with 3 columns, a
                        // row of 5 cells gives 3 entries.
                        for (qsizetype i = 0; i < std::min(row.size(), columns.size()); ++i)
                            record.insert(columns.at(i), row.at(i));
                        sorted.records.append(std::move(record));
                    }
                } else {
                    sorted.failure = page.error().description();
                }
                // The call is queued on the application object, which does not depend on the
                // runtime still existing. The weak pointer is locked only there, and the lock
                // keeps the runtime alive until finishBigTableSort returns.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [runtime, control, sortedTable, columnName, column, ascending, total, columns,
                     sorted = std::move(sorted)]() mutable {
                        if (const auto self = runtime.lock())
                            self->finishBigTableSort(control, sortedTable.name, columnName, column, ascending,
                                                     total, columns, std::move(sorted));
                        else // the play has ended: its many rows are freed on a worker
                            releaseAsLongWork(std::move(sorted));
                    },
                    Qt::QueuedConnection);
            });
        return;
    }

    // Only this list's shown rows are replaced; the table's own records keep their order.
    QList<QStringList> sorted = KListBox::sortedRows(rowsForControl(*control), column, ascending, type);
    replaceRows(m_listRows, control->id, std::move(sorted));
    announce(Field::listRows);
    noteRowsInHand(*control, u"Sorted"_qs);
}

// Takes over a worker's result on the main thread. An outdated order or a failed read ends it
// early, before any totals, source rows or table rows are touched.
void PreviewRuntime::finishBigTableSort(KelvasterObjectPtr control, QString table, QString column,
                                        qint64 columnIndex, bool ascending, qint64 totalBefore,
                                        QStringList columns, SortedRows sorted)
{
    // The table must leave m_sorting before sortList is called again below, or that call would
    // return at its check for a running job and the newest order would never be applied.
    m_sorting.remove(table);
    announce(Field::sorting);
    setProgress(std::nullopt);

    const auto wanted = m_listOrder.constFind(control->id);
    // If column 2 was sorted ascending and descending was asked for meanwhile, this result is
    // dropped and the file is read again. The check comes before the failure check, so an outdated
    // job reports no error.
    if (wanted != m_listOrder.constEnd() &&
        (wanted->column != columnIndex || wanted->ascending != ascending)) {
        const ListOrder newest = *wanted;
        sortList(control, newest.column, newest.ascending);
        return;
    }
    if (sorted.failure) {
        setMessageField(MessageField::notice, table + u": "_qs + *sorted.failure);
        return;
    }

    // The larger count wins: 9000 rows read against 9500 known before leaves 9500.
    m_rowTotals.insert(table, std::max(sorted.total, totalBefore));
    announce(Field::rowTotals);
    QList<Record> records = std::move(sorted.records);

    // The file knows nothing of what the play saved: rows added or changed since the source gave
    // its rows stay in hand, and rows deleted since stay away.
    const PlayChanges changes = playChanges(table);
    QList<Record> unread;
    const QList<Record> kept = withChanges(records, changes, {}, &unread);
    m_removedUnread.insert(table, std::move(unread));
    // The records as the file gave them become the new source rows, while the table gets the copy
    // with the play's changes. They are moved only now because withChanges had to read them first.
    replaceRows(m_sourceRows, table, std::move(records));
    setTableRows(table, kept);

    QList<QStringList> shown;
    if (changes.isEmpty()) {
        // Without changes the file's order still holds, so no second sort is needed. The rows are
        // copied rather than moved, as the notice at the end still counts them.
        shown = sorted.rows;
    } else {
        // With changes the rows are rebuilt from the records, cell by cell in column order, and
        // sorted again, since an added or edited row need not fit the order the file gave.
        shown.reserve(kept.size());
        for (const Record& record : std::as_const(kept)) {
            QStringList row;
            row.reserve(columns.size());
            for (const QString& name : columns)
                row.append(record.value(name));
            shown.append(std::move(row));
        }
        const auto played = project();
        const auto schemaTable = played ? played->schema.table(table) : std::nullopt;
        const ColumnType type = schemaTable && columnIndex >= 0 && columnIndex < schemaTable->columns.size()
                                    ? schemaTable->columns.at(columnIndex).type
                                    : ColumnType::text;
        shown = KListBox::sortedRows(shown, columnIndex, ascending, type);
    }
    replaceRows(m_listRows, control->id, paddedListRows(std::move(shown), *control));
    announce(Field::listRows);
    setMessageField(MessageField::notice, u"Sorted all "_qs + count(sorted.total) + u" rows by "_qs + column +
                                              u" \u2014 "_qs + u"the first "_qs + count(sorted.rows.size()) +
                                              u" are in hand."_qs);
}

} // namespace kv
