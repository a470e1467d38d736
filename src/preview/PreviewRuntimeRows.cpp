// The play's own rows: a table's rows, the rows each control shows, the list refresh that follows
// every change of a table, and the cells that steps and conditions read from them.

#include "preview/PreviewRuntime.h"

#include "core/models/objects/KApp.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

namespace {

// Rows live here in three forms: the source's last read in m_sourceRows, the play's working
// records in m_database, and text cells by control id in m_listRows. A fresh read passes through
// takeSourceRows, which compares the first two to find what the play changed and lays those
// changes over the new rows. Controls then show either their own cells or the table's records in
// schema column order. A selection is kept as a row index, so code here that rewrites a list's
// cells also drops its selection.
size_t recordHash(const Record& record)
{
    size_t seed = 0;
    // Each cell is hashed on top of the previous result, so the order of iteration counts.
    // Different records can still share a hash, which is why playChanges also compares the records
    // themselves.
    for (auto it = record.begin(); it != record.end(); ++it)
        seed = qHashMulti(seed, it.key(), it.value());
    return seed;
}

// The result has one cell for each column, in the order of the columns, so a cell's index is its
// column's index. Fields of the record outside the columns are dropped.
QStringList shownRow(const Record& row, const QStringList& columns)
{
    QStringList cells;
    cells.reserve(columns.size());
    for (const QString& column : columns)
        cells.append(row.value(column));
    return cells;
}

// Calls `each` with every list of the played screens' forms bound to the table, but the one excepted.
void forEachListOf(const KelvasterProject& played, const QString& table, const std::optional<QUuid>& except,
                   const std::function<void(const KListBox&)>& each)
{
    for (const auto& screen : played.screens) {
        if (!screen->scrollForm) continue;
        for (const auto& field : screen->scrollForm->fields) {
            if (field->kind() != ObjectKind::listBox) continue;
            const auto& list = static_cast<const KListBox&>(*field);
            // An empty `except` is unequal to every id, so then no list is left out. Table names
            // are compared with case.
            if (list.boundTable && *list.boundTable == table && list.id != except) each(list);
        }
    }
}

} // namespace

QList<QStringList> PreviewRuntime::rowsOfTable(const QString& table) const
{
    const auto played = project();
    if (!played) return {};
    const auto found = played->schema.table(table);
    if (!found) return {};
    const auto held = m_database.constFind(table);
    if (held == m_database.constEnd() || held->isEmpty()) return {};
    const QStringList columns = found->columnNames();
    QList<QStringList> out;
    out.reserve(held->size());
    for (const Record& row : *held)
        out.append(shownRow(row, columns));
    return out;
}

// An entry in m_listRows counts as set even when it is empty: a list narrowed to nothing shows
// nothing, not the whole table. A bound control that does not list rows ignores its entry and
// reads the table.
QList<QStringList> PreviewRuntime::rowsForBoundControl(const KelvasterObject& control,
                                                       const std::optional<QString>& table) const
{
    const auto set = m_listRows.constFind(control.id);
    if (set != m_listRows.constEnd()) {
        if (listsRows(control)) return *set;
        if (!table) return *set;
    } else if (!table) {
        return {};
    }
    return rowsOfTable(*table);
}

QList<QStringList> PreviewRuntime::rowsForControl(const KelvasterObject& control) const
{
    switch (control.kind()) {
    case ObjectKind::listBox:
        return rows(static_cast<const KListBox&>(control));
    case ObjectKind::chart:
    case ObjectKind::calendar:
    case ObjectKind::photoGrid:
    case ObjectKind::canvas:
    case ObjectKind::gantt:
    case ObjectKind::camera:
        return rowsForBoundControl(control, boundTable(control));
    case ObjectKind::map:
        return mapPinRows(static_cast<const KMap&>(control));
    case ObjectKind::model:
        return modelRows(static_cast<const KModel&>(control));
    default:
        return {};
    }
}

// Unlike rowsForBoundControl, this gives no rows to an unbound model even when some were set under
// its id.
QList<QStringList> PreviewRuntime::modelRows(const KModel& model) const
{
    if (!model.boundTable) return {};
    return rowsForBoundControl(model, model.boundTable);
}

// The model's own selection wins. Otherwise the first other object on the screen that is bound to
// the same table and has a selection supplies it, so choosing a row in a list can also choose it
// in the model.
std::optional<qint64> PreviewRuntime::selectedRow(const KModel& model, const KScreen& screen) const
{
    const auto own = m_selectedRows.constFind(model.id);
    if (own != m_selectedRows.constEnd()) return *own;
    if (!model.boundTable) return std::nullopt;
    for (const auto& object : screen.allObjects()) {
        if (object->id == model.id) continue;
        const auto table = boundTable(*object);
        if (!table || *table != *model.boundTable) continue;
        const auto selected = m_selectedRows.constFind(object->id);
        if (selected != m_selectedRows.constEnd()) return *selected;
    }
    return std::nullopt;
}

QString PreviewRuntime::modelFile(const KModel& model) const
{
    const QList<ModelPart> parts = modelParts(model);
    // Only the model's own selection counts here, not one borrowed from another object as in
    // selectedRow.
    const auto selected = m_selectedRows.constFind(model.id);
    if (selected != m_selectedRows.constEnd())
        for (const ModelPart& part : parts)
            if (part.index == *selected) {
                if (!part.file.isEmpty()) return part.file;
                // A selected part without a file falls back to the model's file, and after that to
                // the first part that has one.
                break;
            }
    if (!model.file.isEmpty()) return model.file;
    for (const ModelPart& part : parts)
        if (!part.file.isEmpty()) return part.file;
    return QString();
}

QList<QStringList> PreviewRuntime::mapPinRows(const KMap& map) const
{
    if (map.boundTable) return rowsForBoundControl(map, map.boundTable);
    const auto set = m_listRows.constFind(map.id);
    // Rows set during the play replace the map's own pins, even when the set is empty.
    return set != m_listRows.constEnd() ? *set : map.pins;
}

// Rebuilds the lists from all held rows, so any filter or sort order they had is lost.
// changeInLists is the way to alter one row and keep both.
void PreviewRuntime::refreshLists(const QString& table, const std::optional<QUuid>& except)
{
    const auto played = project();
    if (!played) return;
    const auto found = played->schema.table(table);
    if (!found) return;
    const QStringList columns = found->columnNames();
    const QList<Record> stored = m_database.value(table);
    forEachListOf(*played, table, except, [&](const KListBox& list) {
        // Rows are padded to the headings and never cut: two columns under three headings gain one
        // empty cell, while four columns keep all four. Without headings a row still gets at least
        // one cell.
        const qsizetype width = std::max<qsizetype>(list.columnHeadings.size(), 1);
        QList<QStringList> shown;
        shown.reserve(stored.size());
        for (const Record& row : stored) {
            QStringList cells = shownRow(row, columns);
            while (cells.size() < width)
                cells.append(QString());
            shown.append(std::move(cells));
        }
        m_listRows.insert(list.id, std::move(shown));
        // The list shows the whole table again. A leftover mark or count would make rowsInAll
        // answer for the old search.
        m_narrowedLists.remove(list.id);
        m_rowsFound.remove(list.id);
        ++m_listRefreshes[list.id];
        announce(Field::listRows);
        m_selectedRows.remove(list.id);
        announce(Field::selectedRows);
    });
}

// Replaces one shown row in place, or removes it when `now` is empty. `occurrence` counts from
// zero among rows with equal cells, since identical records cannot be told apart by content.
void PreviewRuntime::changeInLists(const QString& table, const Record& was, const std::optional<Record>& now,
                                   qint64 occurrence, const std::optional<QUuid>& except)
{
    const auto played = project();
    if (!played) return;
    const auto found = played->schema.table(table);
    if (!found) return;
    const QStringList columns = found->columnNames();
    const QStringList old = shownRow(was, columns);
    forEachListOf(*played, table, except, [&](const KListBox& list) {
        QList<QStringList> shown = rows(list);
        std::optional<qsizetype> at;
        qint64 left = occurrence;
        // A row the list added from a form may hold fewer cells than the table has columns.
        const auto cellsOf = [&](const QStringList& row) {
            // Cells beyond the table's columns, such as padding for extra headings, take no part
            // in the comparison.
            QStringList cells = row.mid(0, columns.size());
            while (cells.size() < columns.size()) cells.append(QString());
            return cells;
        };
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (cellsOf(shown.at(i)) == old) {
                at = i;
                // With matches at 2, 5 and 7, occurrence 1 stops at 5. Occurrence 3 runs out of
                // matches and settles on the last one, 7.
                if (left-- <= 0) break;
            }
        // A narrowed list may not show the row at all; it then keeps its cells and its selection.
        if (!at) return;
        if (now) {
            QStringList cells = shownRow(*now, columns);
            // Cells past the table's columns are carried over: with two columns and a row of three
            // cells, the third stays as it was.
            cells.append(shown.at(*at).mid(columns.size()));
            shown[*at] = std::move(cells);
        } else {
            shown.removeAt(*at);
        }
        m_listRows.insert(list.id, std::move(shown));
        ++m_listRefreshes[list.id];
        announce(Field::listRows);
        m_selectedRows.remove(list.id);
        announce(Field::selectedRows);
    });
}

void PreviewRuntime::setListNarrowed(const QUuid& list, bool narrowed)
{
    if (narrowed) m_narrowedLists.insert(list);
    else m_narrowedLists.remove(list);
    // The count belongs to one search and is dropped either way, so setRowsFound has to come after
    // this call, as in the filter step.
    m_rowsFound.remove(list);
}

// A narrowed list showing 200 rows of 350 found gives 350. Otherwise the unread rows are added:
// 1000 shown, with 1000 of 5000 read from the source, gives 5000.
qint64 PreviewRuntime::rowsInAll(const QUuid& list, const QString& table, qint64 shown) const
{
    if (m_narrowedLists.contains(list)) return std::max(shown, m_rowsFound.value(list, shown));
    return shown + rowsLeftInSource(table);
}

// Changes the first cell whose name matches; a record without that column stays as it is and gains
// none.
void PreviewRuntime::shiftCell(Record& row, const QString& column, double delta)
{
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
            it.value() = CanvasShape::shift(it.value(), delta);
            return;
        }
}

// Takes the larger of the source's total and the rows held: a total of 5000 with 1000 held gives
// 5000, and no total with 12 held gives 12.
qint64 PreviewRuntime::tableRowCount(const QString& table) const
{
    const qint64 total = std::max<qint64>(m_rowTotals.value(table, 0), 0);
    const auto held = m_database.constFind(table);
    if (held == m_database.constEnd()) return total;
    return std::max<qint64>(total, held->size());
}

qint64 PreviewRuntime::rowsLeftInSource(const QString& table) const
{
    const qint64 total = std::max<qint64>(m_rowTotals.value(table, 0), 0);
    const auto taken = m_sourceRows.constFind(table);
    // Counts the rows read from the source, not those held, so rows saved in the play do not lower
    // the remainder: 5000 in total and 1000 read leave 4000, even after three were added.
    return std::max<qint64>(0, total - (taken == m_sourceRows.constEnd() ? 0 : taken->size()));
}

void PreviewRuntime::setTableRows(const QString& table, QList<Record> rows)
{
    replaceRows(m_database, table, std::move(rows));
    announce(Field::database);
}

void PreviewRuntime::setSourceRows(const QString& table, QList<Record> rows)
{
    // Both sides start from the same rows, so comparing them shows no difference until the play
    // changes its own.
    m_sourceRows.insert(table, rows);
    setTableRows(table, std::move(rows));
}

// Compares the two lists as bags of rows, ignoring order. An edited row appears as its old form
// removed and its new form added. With A, A, B given and A, B, C held, C is added and one A
// removed.
PreviewRuntime::PlayChanges PreviewRuntime::playChanges(const QString& table) const
{
    PlayChanges out;
    const auto source = m_sourceRows.constFind(table);
    const auto held = m_database.constFind(table);
    const QList<Record> none;
    const QList<Record>& given = source == m_sourceRows.constEnd() ? none : *source;
    const QList<Record>& now = held == m_database.constEnd() ? none : *held;
    // Rows held as the source gave them, not even copied since: nothing was done to them.
    if (given.size() == now.size() && given.constData() == now.constData()) {
        // Deletions that found no row in the last read still count, although the two lists are the
        // same.
        out.removed = m_removedUnread.value(table);
        return out;
    }
    // The source's rows by hash, each matched at most once.
    QMultiHash<size_t, qsizetype> unmatched;
    unmatched.reserve(given.size());
    for (qsizetype i = 0; i < given.size(); ++i)
        unmatched.insert(recordHash(given.at(i)), i);
    for (const Record& row : now) {
        const size_t hash = recordHash(row);
        bool found = false;
        for (auto it = unmatched.find(hash); it != unmatched.end() && it.key() == hash; ++it)
            if (given.at(it.value()) == row) {
                // Taking the match out lets each source row answer for one held row only, which
                // keeps the count of duplicates right.
                unmatched.erase(it);
                found = true;
                break;
            }
        if (!found) out.added.append(row);
    }
    QList<qsizetype> gone(unmatched.begin(), unmatched.end());
    // The hash yields its entries in no useful order; sorting the indexes puts the removed rows
    // back in source order.
    std::sort(gone.begin(), gone.end());
    for (qsizetype i : gone)
        out.removed.append(given.at(i));
    out.removed += m_removedUnread.value(table);
    return out;
}

// Each removed entry takes out one equal row, the first. Removals come before additions, so they
// cannot take out a row the play added. `belongs` filters the additions only, and an empty one
// admits them all.
QList<Record> PreviewRuntime::withChanges(QList<Record> rows, const PlayChanges& changes,
                                          const std::function<bool(const Record&)>& belongs,
                                          QList<Record>* unfound)
{
    for (const Record& gone : changes.removed) {
        if (const auto at = rows.indexOf(gone); at >= 0)
            rows.removeAt(at);
        else if (unfound)
            unfound->append(gone);
    }
    for (const Record& added : changes.added)
        if (!belongs || belongs(added)) rows.append(added);
    return rows;
}

QList<Record> PreviewRuntime::takeSourceRows(const QString& table, QList<Record> rows)
{
    const auto played = project();
    const auto found = played ? played->schema.table(table) : std::nullopt;
    QList<Record> held = rows;
    QList<Record> unread;
    // The changes must be worked out before m_removedUnread and m_sourceRows are overwritten
    // below, because playChanges reads both. For other sources the fresh rows simply replace the
    // held ones.
    if (found && found->source.keepsChangesApart())
        held = withChanges(std::move(held), playChanges(table), {}, &unread);
    // Deleted rows missing from this read are remembered, so that a later read that does contain
    // them leaves them out again.
    m_removedUnread.insert(table, std::move(unread));
    // The source's rows are stored without the play's changes; otherwise the next comparison would
    // no longer find those changes.
    replaceRows(m_sourceRows, table, std::move(rows));
    setTableRows(table, held);
    return held;
}

QString PreviewRuntime::cellValue(const KelvasterObject& object, const QString& column) const
{
    if (object.kind() == ObjectKind::app) {
        if (column.compare(u"Screen", Qt::CaseInsensitive) == 0)
            return screenName(currentScreenID()).value_or(QString());
        // The fact is looked up under the spelling listed here, so "dark" reads the entry "Dark".
        for (const QString& fact : {u"Dark"_qs, u"Sideways"_qs, u"Online"_qs, u"Battery"_qs})
            if (column.compare(fact, Qt::CaseInsensitive) == 0) return m_appFacts.value(fact);
        return QString();
    }
    const auto tableName = boundTable(object);
    if (!tableName) return QString();
    const auto played = project();
    if (!played) return QString();
    const auto table = played->schema.table(*tableName);
    if (!table) return QString();
    const QStringList names = table->columnNames();
    qsizetype columnIndex = -1;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(column, Qt::CaseInsensitive) == 0) {
            columnIndex = i;
            break;
        }
    if (columnIndex < 0) return QString();
    const auto selected = m_selectedRows.constFind(object.id);
    if (selected == m_selectedRows.constEnd()) return QString();
    const QList<QStringList> shown = rowsForControl(object);
    // The selection may outlast the rows it was made on, so an index out of range reads as an
    // empty text.
    if (*selected < 0 || *selected >= shown.size()) return QString();
    const QStringList& row = shown.at(*selected);
    // A shown row can have fewer cells than the table has columns.
    return columnIndex < row.size() ? row.at(columnIndex) : QString();
}

KelvasterObjectPtr PreviewRuntime::boundObject(const KelvasterObjectPtr& object)
{
    return object && boundTable(*object) ? object : nullptr;
}

QList<std::shared_ptr<KPicker>> PreviewRuntime::pickerObjects(const QList<KelvasterObjectPtr>& objects)
{
    QList<std::shared_ptr<KPicker>> out;
    for (const auto& object : objects)
        if (object && object->kind() == ObjectKind::picker)
            out.append(std::static_pointer_cast<KPicker>(object));
    return out;
}

void PreviewRuntime::setCellIgnoringCase(const QString& name, const QString& text, Record& row)
{
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = text;
            return;
        }
}

// Returns the column in the table's own spelling. The name is tried against every column before
// the fallback: with Title and Name, "name" gives Name even if the fallback is "title".
std::optional<QString> PreviewRuntime::columnIgnoringCase(const QString& name,
                                                          const std::optional<QString>& fallback,
                                                          const QStringList& columns)
{
    for (const QString& column : columns)
        if (column.compare(name, Qt::CaseInsensitive) == 0) return column;
    if (fallback)
        for (const QString& column : columns)
            if (column.compare(*fallback, Qt::CaseInsensitive) == 0) return column;
    return std::nullopt;
}

} // namespace kv
