/*
 * Writes the Swift for list boxes: the list on its screen, its rows and headings, and two shared
 * source files, one with the cell views and one with the sorting of rows. Lists of one table that
 * show the same columns share one cell view; cellViews decides which views exist and what they are
 * called, and both the rows and the shared file take their names from it. Columns are numbered by
 * their position in the table's schema, in the headings as in the sorting code. The names found
 * for lists are cached in the analysis behind a lock.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"

namespace kv::swiftgen {

namespace {

// What one cell needs to be drawn. Whole lists of these are compared to decide whether two list
// boxes can share a view, so a field added here also becomes part of that decision.
struct ShownColumn
{
    QString property;
    ColumnType type = ColumnType::text;
    qint64 scale = 2;
    bool operator==(const ShownColumn&) const = default;
};

QList<ShownColumn> shownColumns(const SwiftGenerator& analysis, const KListBox& list,
                                const DatabaseTable& table)
{
    // Each shown position takes the type and scale of its column, as KListBox::columnTypes and
    // columnScales give them, from the one pairing of headings with columns.
    const QList<qint64> indexes = list.columnIndexes(&table);
    QList<ShownColumn> result;
    const qsizetype positions = list.shownColumnCount();
    // A position beyond the given indexes falls back to the column at that same position, and one
    // that leads outside the table is dropped. With indexes 1 and 0, four positions and a table of
    // three columns, the result is columns 1, 0 and 2; the fourth position has no column. The
    // result can therefore be shorter than shownColumnCount.
    for (qsizetype position = 0; position < positions; ++position) {
        const qint64 index = position < indexes.size() ? indexes.at(position) : position;
        if (index < 0 || index >= table.columns.size()) continue;
        const DatabaseColumn& column = table.columns.at(index);
        result.append({analysis.columnProperty(table.name, column.name), column.type, column.scale});
    }
    return result;
}

void cell(Code& code, const ShownColumn& column)
{
    const QString value = u"row."_qs + column.property;
    // Images get a view of their own and text, file and uuid cells show the stored string as it
    // is. The remaining types leave the switch and are formatted by ColumnValue.show.
    switch (column.type) {
    case ColumnType::image:
        code.line(u"ListImage(name: "_qs + value + u')');
        code.line(u"    .frame(maxWidth: .infinity, alignment: .leading)"_qs);
        return;
    case ColumnType::text:
    case ColumnType::file:
    case ColumnType::uuid:
        code.line(u"ListCell("_qs + value + u')');
        return;
    default:
        break;
    }
    const bool trailing = column.type == ColumnType::integer || column.type == ColumnType::decimal ||
                          column.type == ColumnType::amount;
    // The first closing bracket ends ColumnValue.show and the last one ends ListCell. A numeric
    // column puts its trailing flag between the two.
    code.line(u"ListCell(ColumnValue.show("_qs + value + u", as: "_qs + SwiftGenerator::literal(rawText(column.type)) +
              u", scale: "_qs + QString::number(column.scale) + u")"_qs + (trailing ? u", trailing: true)"_qs : u")"_qs));
}

// The cells one view draws: every list of the table that shows the same columns draws its rows by it.
struct CellView
{
    QString table;
    QList<ShownColumn> columns;
    // Stays empty until cellViews has gathered all views, because the name depends on how many
    // share the table.
    QString name;
};

// Walks the form of each screen anew on every call and keeps views in the order they are first
// met. Unbound lists, and those whose table the schema does not have, contribute none.
QList<CellView> cellViews(const SwiftGenerator& analysis)
{
    QList<CellView> views;
    for (const auto& screen : analysis.project.screens)
        for (const auto& field : screen->scrollForm->fields) {
            if (field->kind() != ObjectKind::listBox) continue;
            const auto& list = static_cast<const KListBox&>(*field);
            const auto table = analysis.project.schema.table(list.boundTable);
            if (!table) continue;
            CellView view{table->name, shownColumns(analysis, list, *table), {}};
            // Order counts in this comparison: two lists showing the same columns in a different
            // order get separate views.
            if (std::ranges::none_of(views, [&](const CellView& known) {
                    return known.table == view.table && known.columns == view.columns;
                }))
                views.append(view);
        }
    // A table whose lists show different columns names each view by the columns it shows.
    for (CellView& view : views) {
        // Naming needs a second pass, since the count is right only once the list is complete. A
        // view alone on its table with row type Order is OrderCells; if the table has a second
        // view, one showing title and total becomes OrderTitleTotalCells. The count includes the
        // view itself, hence the test for more than one.
        view.name = analysis.rowType(view.table);
        if (std::ranges::count_if(views, [&](const CellView& other) { return other.table == view.table; }) > 1)
            for (const ShownColumn& column : view.columns)
                view.name += column.property.left(1).toUpper() + column.property.mid(1);
        view.name += u"Cells"_qs;
    }
    return views;
}

// Finds the shared view that draws a list's rows. The first call works out the names for all lists
// in listsShowing, and later calls look theirs up by the list's id.
QString cellViewName(const SwiftGenerator& analysis, const KListBox& list, const DatabaseTable& table)
{
    SwiftGenerator::CellViewNames& names = *analysis.cellViewNames;
    // Held to the end of the function, so that callers on several threads neither build the map
    // twice nor read it while it is being set. Code called from here must not call cellViewName
    // again.
    const std::lock_guard held(names.lock);
    // An engaged but empty map still counts as built. Once set, it is not refreshed here, so lists
    // changed afterwards keep the names found first.
    if (!names.byList) {
        const QList<CellView> views = cellViews(analysis);
        QHash<QUuid, QString> byList;
        for (const auto& [shown, lists] : analysis.listsShowing.asKeyValueRange())
            for (const KelvasterObjectPtr& other : lists) {
                const auto otherTable = analysis.project.schema.table(shown);
                if (!otherTable) continue;
                const QList<ShownColumn> columns =
                    shownColumns(analysis, static_cast<const KListBox&>(*other), *otherTable);
                // At most one view can match, because cellViews keeps no two with the same table
                // and columns.
                for (const CellView& view : views)
                    if (view.table == otherTable->name && view.columns == columns) byList.insert(other->id, view.name);
            }
        // The map is filled as a local and moved in whole, so the cache is set only when it is
        // complete.
        names.byList = std::move(byList);
    }
    if (const auto found = names.byList->constFind(list.id); found != names.byList->cend()) return *found;
    // A list outside the screens' forms draws by the view of its columns, where there is one.
    const QList<ShownColumn> columns = shownColumns(analysis, list, table);
    // This result is not stored, so such a list has the views gathered again on each call.
    for (const CellView& view : cellViews(analysis))
        if (view.table == table.name && view.columns == columns) return view.name;
    return {};
}

// How a group's heading shows the cell its rows share, as a closure over the cell's text.
QString groupHeading(ColumnType type)
{
    // The heading gets the cell's raw text. An empty one shows a dash in the plain types, so the
    // heading is not blank; booleans read Yes or No, and other types are formatted as in a cell
    // but without a scale.
    switch (type) {
    case ColumnType::text:
    case ColumnType::image:
    case ColumnType::file:
    case ColumnType::uuid:
        return u"{ (title: String) -> String in title.isEmpty ? \"—\" : title }"_qs;
    case ColumnType::boolean:
        return u"{ (title: String) -> String in ColumnValue.isTrue(title) ? \"Yes\" : \"No\" }"_qs;
    default:
        return u"{ (title: String) -> String in ColumnValue.show(title, as: "_qs + SwiftGenerator::literal(rawText(type)) +
               u") }"_qs;
    }
}

// The headings: one view of the list's titles, and what a tap on one does, as the preview does it:
// the rows sorted by its column first, then the list's Header Tapped handler with its position.
void headings(const SwiftGenerator& analysis, const KListBox& list, const QString& l, Code& code)
{
    const auto table = analysis.project.schema.table(list.boundTable);
    QStringList titles, columns;
    // Without a table there is nothing to pair the headings with by name, so a null pointer is
    // passed.
    const QList<qint64> indexes = list.columnIndexes(table ? &*table : nullptr);
    for (qsizetype i = 0; i < list.columnHeadings.size(); ++i) {
        titles << SwiftGenerator::literal(list.columnHeadings.at(i));
        // A heading without an index takes its own position, which keeps titles and columns
        // equally long. Three headings with indexes 2 and 0 give columns 2, 0, 2.
        columns << QString::number(indexes.value(i, i));
    }
    const bool sorts = sortsByHeadings(list);
    // The bracket of ListHeadings stays open: the cases below end it either with a nil action or
    // with a trailing closure. The order is passed only for a sorting list.
    const QString head = u"ListHeadings(titles: ["_qs + titles.join(u", "_qs) + u"], columns: ["_qs +
                         columns.join(u", "_qs) + u"], order: "_qs + (sorts ? l + u"Order"_qs : u"nil"_qs);
    const auto call = handlerCall(analysis, list, ActionTrigger::headerTapped, u"position"_qs);
    if (!sorts && !call) {
        code.line(head + u", tapped: nil)"_qs);
        return;
    }
    if (!call) {
        code.line(head + u") { (position: Int) in "_qs + l + u"Sort(heading: position) }"_qs);
        return;
    }
    // The sort is a plain call and finishes before the task starts, so the handler meets rows
    // already sorted. The handler is async and needs a Task, because a tap closure cannot await.
    code.open(head + u") { (position: Int) in"_qs);
    if (sorts) code.line(l + u"Sort(heading: position)"_qs);
    code.line(u"Task { @MainActor in await "_qs + *call + u" }"_qs);
    code.close(u"}"_qs);
}

} // namespace

// The lines use the Swift names index and row, so they belong inside a closure that provides both.
// Tapping selects the row, with or without a handler.
QStringList listBoxRow(const SwiftGenerator& analysis, const KListBox& list, const KScreen& screen)
{
    const QString l = statePath(analysis, screen) + u'.' + analysis.objectName(list);
    const auto table = analysis.project.schema.table(list.boundTable);
    // A bound list draws a typed row through its shared view. A list without a table has rows that
    // are plain arrays of cells, drawn one ListCell for each element.
    const QString cells = table ? cellViewName(analysis, list, *table) + u"(row: row)"_qs
                                : u"ForEach(row.indices, id: \\.self) { column in ListCell(row[column]) }"_qs;
    const auto call = handlerCall(analysis, list, ActionTrigger::rowSelected, u"index"_qs);
    if (!call) return {u"ListRow(tap: { "_qs + l + u"Selection = index }) { "_qs + cells + u" }"_qs};
    Code code;
    code.open(u"ListRow {"_qs);
    // The selection is set before the task starts, so the handler can rely on it.
    code.line(l + u"Selection = index"_qs);
    code.line(u"Task { @MainActor in await "_qs + *call + u" }"_qs);
    code.close(u"} cells: {"_qs);
    // The line above ended the tap closure and opened the cells closure at once, so the depth it
    // gave back is taken again.
    code.indent();
    code.line(cells);
    code.close(u"}"_qs);
    return code.lines;
}

// Returns an empty text when no list is bound to a known table. The struct names come from
// cellViews, as they do in cellViewName, so the rows refer to views that are declared here.
QString listCellsFile(const SwiftGenerator& analysis)
{
    const QList<CellView> views = cellViews(analysis);
    if (views.isEmpty()) return {};
    Code code;
    code.addLines({u"//"_qs, u"//  ListCells.swift"_qs, u"//  The cells of the rows the lists show: one view a table and the"_qs,
                   u"//  columns shown, shared by every list that shows them."_qs, u"//"_qs, {}, u"import SwiftUI"_qs});
    for (const CellView& view : views) {
        code.line({});
        code.line(u"/// A "_qs + analysis.rowType(view.table) + u" as its lists show it, one cell a column."_qs);
        code.open(u"struct "_qs + view.name + u": View {"_qs);
        code.line(u"let row: "_qs + analysis.rowType(view.table));
        code.line({});
        code.open(u"var body: some View {"_qs);
        for (const ShownColumn& column : view.columns)
            cell(code, column);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
    }
    return code.text();
}

QString listSortingFile(const SwiftGenerator& analysis)
{
    // The columns the sorting lists of each table show, in the schema's order.
    QList<std::pair<DatabaseTable, QList<qint64>>> sorted;
    // Gathers the union over a table's sorting lists: one with columns 2 and 0 and another with 0
    // and 3 give 0, 2, 3. Each column is kept once, so the switch below has one case for it, and
    // indexes outside the table are left out, which makes the later lookup by index valid.
    for (const DatabaseTable& table : analysis.project.schema.tables) {
        QList<qint64> columns;
        for (const auto& list : analysis.listsShowing.value(table.name)) {
            const auto& box = static_cast<const KListBox&>(*list);
            if (!sortsByHeadings(box)) continue;
            for (const qint64 column : box.columnIndexes(&table))
                if (column >= 0 && column < table.columns.size() && !columns.contains(column)) columns.append(column);
        }
        std::ranges::sort(columns);
        // A table with no sortable column gets no extension.
        if (!columns.isEmpty()) sorted.append({table, columns});
    }
    if (sorted.isEmpty()) return {};
    Code code;
    code.addLines({u"//"_qs, u"//  ListSorting.swift"_qs, u"//  The cells a tap on a list's heading sorts a table's rows by."_qs,
                   u"//"_qs, {}, u"import Foundation"_qs});
    for (const auto& [table, columns] : sorted) {
        code.line({});
        code.open(u"extension "_qs + analysis.rowType(table.name) + u": ListSorted {"_qs);
        code.open(u"func listCell(_ column: Int) -> String {"_qs);
        code.line(u"switch column {"_qs);
        QStringList numbers;
        for (const qint64 column : columns) {
            const DatabaseColumn& shown = table.columns.at(column);
            // The case number is the column's place in the schema, the numbering that the headings
            // pass along, and not its place in the list.
            code.line(u"case "_qs + QString::number(column) + u": return "_qs + analysis.columnProperty(table.name, shown.name));
            if (isNumeric(shown.type)) numbers << QString::number(column);
        }
        // A Swift switch over Int must be exhaustive, so other numbers give an empty cell.
        code.line(u"default: return \"\""_qs);
        code.line(u"}"_qs);
        code.close(u"}"_qs);
        code.line({});
        // With numeric columns 2 and 5, listNumber returns the number parser for those two and nil
        // for the rest. Without numeric columns it is nil throughout.
        if (numbers.isEmpty()) {
            code.line(u"static func listNumber(_ column: Int) -> ((String) -> Double?)? { nil }"_qs);
        } else {
            code.open(u"static func listNumber(_ column: Int) -> ((String) -> Double?)? {"_qs);
            code.line(u"["_qs + numbers.join(u", "_qs) + u"].contains(column) ? ColumnValue.number : nil"_qs);
            code.close(u"}"_qs);
        }
        code.close(u"}"_qs);
    }
    return code.text();
}

// Sorting needs a visible header to tap. The headings and the sorting file both ask here, so a
// list that refers to an order also has its table's sorting code written.
bool sortsByHeadings(const KListBox& list)
{
    return list.showsHeader && list.sortsOnHeaderTap;
}

QStringList listBoxView(const SwiftGenerator& analysis, const KListBox& list, const KScreen& screen)
{
    const QString l = statePath(analysis, screen) + u'.' + analysis.objectName(list);
    const auto table = analysis.project.schema.table(list.boundTable);
    std::optional<DatabaseColumn> groupColumn;
    // A grouping column counts only with a known table and an index inside it; otherwise the list
    // is drawn ungrouped. This is also why the grouped branch below can dereference the table.
    if (table && list.groupByColumn && *list.groupByColumn >= 0 &&
        *list.groupByColumn < table->columns.size())
        groupColumn = table->columns.at(*list.groupByColumn);
    const QString h = wholeNumber(list.height);

    Code code;
    code.open(u"VStack(spacing: 0) {"_qs);
    if (list.showsHeader) headings(analysis, list, l, code);
    if (!groupColumn) {
        // A table's rows are told apart by their ids; a list's designed rows by their places.
        code.line(u"RowsList(rows: "_qs + l + (table ? QString() : u", id: { index, _ in index }"_qs) + u", row: "_qs +
                  analysis.controlRow(list) + u')');
    } else {
        code.line(u"GroupedRowsList(groups: "_qs + l + u".grouped(by: { $0."_qs +
                  analysis.columnProperty(table->name, groupColumn->name) + u" }), heading: "_qs +
                  groupHeading(groupColumn->type) + u", row: "_qs + analysis.controlRow(list) + u')');
    }
    // A filling list gets its designed height as a number. A fixed one refers to its Area and
    // ScrollsItself names instead, and to Card for the frame around it, all built on the list's
    // own state path.
    code.line(list.fillsHeight ? u".listFill("_qs + h + u')'
                               : u".listArea("_qs + l + u"Area, scrollsItself: "_qs + l + u"ScrollsItself)"_qs);
    if (const auto call = handlerCall(analysis, list, ActionTrigger::pulledToRefresh))
        // Awaited, not started: the spinner stays until the handler has reloaded the list.
        code.line(u".refreshable { await "_qs + *call + u" }"_qs);
    code.close(u"}"_qs);
    code.line(list.fillsHeight ? u".listCard(filling: "_qs + h + u')' : u".listCard(height: "_qs + l + u"Card)"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
