#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KListBox.h"

namespace kv::swiftgen {

namespace {

struct ShownColumn
{
    QString property;
    ColumnType type = ColumnType::text;
    qint64 scale = 2;
};

QList<ShownColumn> shownColumns(const SwiftGenerator& analysis, const KListBox& list,
                                const DatabaseTable& table)
{
    const QList<qint64> indexes = list.columnIndexes(&table);
    const QList<ColumnType> types = list.columnTypes(&table);
    const QList<qint64> scales = list.columnScales(&table);
    QList<ShownColumn> result;
    const qsizetype positions = std::max<qsizetype>(list.columnHeadings.size(), 1);
    for (qsizetype position = 0; position < positions; ++position) {
        const qint64 index = position < indexes.size() ? indexes.at(position) : position;
        if (index < 0 || index >= table.columns.size()) continue;
        result.append({analysis.columnProperty(table.name, table.columns.at(index).name),
                       types.value(position, ColumnType::text), scales.value(position, 2)});
    }
    return result;
}

void cell(Code& code, const ShownColumn& column)
{
    const QString value = u"row."_qs + column.property;
    switch (column.type) {
    case ColumnType::image:
        code.line(u"ListImage(name: "_qs + value + u')');
        code.line(u"    .frame(maxWidth: .infinity, alignment: .leading)"_qs);
        return;
    case ColumnType::text:
    case ColumnType::file:
    case ColumnType::uuid:
        code.line(u"Text("_qs + value + u')');
        break;
    default:
        code.line(u"Text(ColumnValue.show("_qs + value + u", as: "_qs +
                  SwiftGenerator::literal(rawText(column.type)) + u", scale: "_qs +
                  QString::number(column.scale) + u"))"_qs);
    }
    const bool trailing = column.type == ColumnType::integer || column.type == ColumnType::decimal ||
                          column.type == ColumnType::amount;
    code.line(u"    .lineLimit(1)"_qs);
    code.line(u"    .minimumScaleFactor(0.85)"_qs);
    code.line(u"    .frame(maxWidth: .infinity, alignment: ."_qs +
              (trailing ? u"trailing"_qs : u"leading"_qs) + u')');
}

void groupHeading(Code& code, ColumnType type)
{
    switch (type) {
    case ColumnType::text:
    case ColumnType::image:
    case ColumnType::file:
    case ColumnType::uuid:
        code.line(u"Text(group.title.isEmpty ? \"—\" : group.title)"_qs);
        break;
    case ColumnType::boolean:
        code.line(u"Text(ColumnValue.isTrue(group.title) ? \"Yes\" : \"No\")"_qs);
        break;
    default:
        code.line(u"Text(ColumnValue.show(group.title, as: "_qs + SwiftGenerator::literal(rawText(type)) +
                  u"))"_qs);
    }
    code.line(u"    .font(.system(size: 13, weight: .medium))"_qs);
    code.line(u"    .foregroundStyle(.secondary)"_qs);
    code.line(u"    .frame(maxWidth: .infinity, alignment: .leading)"_qs);
    code.line(u"    .padding(.horizontal, 12).frame(height: 26)"_qs);
    code.line(u"    .background(Color(.secondarySystemFill).opacity(0.35))"_qs);
}

// The headings: one view of the list's titles, and what a tap on one does, as the preview does it:
// the rows sorted by its column first, then the list's Header Tapped handler with its position.
void headings(const SwiftGenerator& analysis, const KListBox& list, const QString& l, Code& code)
{
    const auto table = analysis.project.schema.table(list.boundTable);
    QStringList titles, columns;
    const QList<qint64> indexes = list.columnIndexes(table ? &*table : nullptr);
    for (qsizetype i = 0; i < list.columnHeadings.size(); ++i) {
        titles << SwiftGenerator::literal(list.columnHeadings.at(i));
        columns << QString::number(indexes.value(i, i));
    }
    const bool sorts = sortsByHeadings(list);
    const QString head = u"ListHeadings(titles: ["_qs + titles.join(u", "_qs) + u"], columns: ["_qs +
                         columns.join(u", "_qs) + u"], order: "_qs + (sorts ? l + u"Order"_qs : u"nil"_qs);
    const auto call = handlerCall(analysis, list, ActionTrigger::headerTapped, u"position"_qs);
    if (!sorts && !call) {
        code.line(head + u", tapped: nil)"_qs);
        return;
    }
    code.open(head + u") { (position: Int) in"_qs);
    if (sorts) code.line(l + u"Sort(heading: position)"_qs);
    if (call) code.line(u"Task { @MainActor in await "_qs + *call + u" }"_qs);
    code.close(u"}"_qs);
}

} // namespace

QStringList listBoxRow(const SwiftGenerator& analysis, const KListBox& list, const KScreen& screen)
{
    const QString l = statePath(analysis, screen) + u'.' + analysis.objectName(list);
    const auto table = analysis.project.schema.table(list.boundTable);
    // The row is a button, which VoiceOver announces as one and a tap anywhere on it presses.
    Code code;
    code.open(u"Button {"_qs);
    code.line(l + u"Selection = index"_qs);
    if (const auto call = handlerCall(analysis, list, ActionTrigger::rowSelected, u"index"_qs))
        code.line(u"Task { @MainActor in await "_qs + *call + u" }"_qs);
    code.close(u"} label: {"_qs);
    code.indent();
    code.open(u"HStack {"_qs);
    if (!table) {
        code.open(u"ForEach(row.indices, id: \\.self) { column in"_qs);
        code.line(u"Text(row[column]).lineLimit(1).minimumScaleFactor(0.85)"_qs);
        code.line(u"    .frame(maxWidth: .infinity, alignment: .leading)"_qs);
        code.close(u"}"_qs);
    } else {
        for (const auto& column : shownColumns(analysis, list, *table))
            cell(code, column);
    }
    code.close(u"}"_qs);
    code.line(u".font(.system(size: 15))"_qs);
    code.line(u".padding(.horizontal, 12).frame(height: 44)"_qs);
    code.line(u".contentShape(Rectangle())"_qs);
    code.close(u"}"_qs);
    code.line(u".buttonStyle(.plain)"_qs);
    return code.lines;
}

bool sortsByHeadings(const KListBox& list)
{
    return list.showsHeader && list.sortsOnHeaderTap;
}

QStringList listBoxView(const SwiftGenerator& analysis, const KListBox& list, const KScreen& screen)
{
    const QString l = statePath(analysis, screen) + u'.' + analysis.objectName(list);
    const auto table = analysis.project.schema.table(list.boundTable);
    std::optional<DatabaseColumn> groupColumn;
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
        code.open(u"ScrollView {"_qs);
        code.open(u"LazyVStack(spacing: 0, pinnedViews: [.sectionHeaders]) {"_qs);
        code.explain(
            u"Grouping is display only: the rows stay one flat array and every row keeps the index it has "
            u"in it."_qs,
            u"The selection is an index into that array. Rearranging the data to match the grouping would "
            u"mean a tapped row selects a different record."_qs,
            u"Identify a row by its position alone and SwiftUI keeps the old view when a filter puts a "
            u"different record at the same index: the heading would change while the rows under it stay "
            u"as they were."_qs);
        code.open(u"ForEach("_qs + l + u".grouped(by: { $0."_qs +
                  analysis.columnProperty(table->name, groupColumn->name) + u" })) { group in"_qs);
        code.open(u"Section {"_qs);
        code.open(u"ForEach(group.rows) { entry in"_qs);
        code.line(u"let index: Int = entry.index"_qs);
        code.line(u"let row: "_qs + listRowType(analysis, list) + u" = entry.row"_qs);
        code.line(analysis.controlRow(list) + u"(index, row)"_qs);
        code.close(u"}"_qs);
        code.close(u"} header: {"_qs);
        code.indent();
        groupHeading(code, groupColumn->type);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
    }
    if (list.fillsHeight) {
        code.line(u".frame(minHeight: "_qs + h + u", idealHeight: "_qs + h + u", maxHeight: .infinity)"_qs);
    } else {
        code.explain(
            u"The list grows to its rows and the screen does the scrolling; only past 200 rows does the list "
            u"keep a page's height and scroll itself."_qs,
            u"An inner list that can still scroll takes the drag for itself, so the page around it feels "
            u"stuck."_qs,
            u"The height its state works out counts 44 points a row (and 26 a group's heading), the heights "
            u"the rows below are drawn at: change one and change the other with it."_qs);
        code.line(u".frame(height: "_qs + l + u"Area)"_qs);
        code.line(u".scrollDisabled(!"_qs + l + u"ScrollsItself)"_qs);
    }
    if (const auto call = handlerCall(analysis, list, ActionTrigger::pulledToRefresh))
        // Awaited, not started: the spinner stays until the handler has reloaded the list.
        code.line(u".refreshable { await "_qs + *call + u" }"_qs);
    code.close(u"}"_qs);
    if (list.fillsHeight)
        code.line(u".frame(minHeight: "_qs + h + u", idealHeight: "_qs + h + u", maxHeight: .infinity)"_qs);
    else
        code.line(u".frame(height: "_qs + l + u"Card)"_qs);
    code.line(u".background(Color(.secondarySystemGroupedBackground))"_qs);
    code.line(u".clipShape(RoundedRectangle(cornerRadius: 10))"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
