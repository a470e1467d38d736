/*
 * Turns charts, photo grids and calendars bound to a database table into lines of SwiftUI code.
 * Each builder looks its table up in the schema, settles which columns it shows, asks viewRows for
 * the Swift expression that yields its rows, and writes the view around it. A chart or grid
 * without a usable table becomes a placeholder, while a calendar without one becomes no lines. The
 * grid and the calendar also write the selected position into the screen's state, and do so before
 * the control's own handler runs, so the handler finds the new selection.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KPhotoGrid.h"

namespace kv::swiftgen {

namespace {

// The rows a table-bound control shows from view code.
QString viewRows(const SwiftGenerator& analysis, const KelvasterObject& control, const KScreen& screen,
                 const QString& table)
{
    return rowsExpression(analysis, control, screen, u"model."_qs)
        .value_or(u"model.database."_qs + analysis.tableProperty(table));
}

// The table column of the given name, else the one at the fallback position; none past the columns.
std::optional<QString> columnOr(const DatabaseTable& table, const QString& name, qsizetype fallback)
{
    // Letter case counts here. In a table of Name and Price, an unknown name with fallback 1 gives
    // Price, and with fallback 2 nothing.
    const QStringList names = table.columnNames();
    if (names.contains(name)) return name;
    if (fallback < names.size()) return names.at(fallback);
    return std::nullopt;
}

} // namespace

QStringList chartView(const SwiftGenerator& analysis, const KChart& chart, const KScreen& screen)
{
    const auto table = analysis.project.schema.table(chart.boundTable);
    // The test for columns matters below: it is what guarantees a label column at position 0, so
    // the optional can be read without a check.
    if (!table || table->columns.isEmpty()) return tablePlaceholder(chart.height);
    const QString labelColumn = *columnOr(*table, chart.labelColumn, 0);
    // In a table of one column the fallback position 1 finds nothing, and that column serves as
    // both label and value.
    const QString valueColumn = columnOr(*table, chart.valueColumn, 1).value_or(table->columns.first().name);
    const QString l = analysis.columnProperty(table->name, labelColumn);
    const QString v = analysis.columnProperty(table->name, valueColumn);
    const QString tint = u"    .foregroundStyle(Color(red: "_qs + colorComponents(chart.tint) + u"))"_qs;
    const auto mark = [&](const QString& kind) {
        return kind + u"(x: .value(\"\", row."_qs + l + u"), y: .value(\"\", ChartValue.number(row."_qs + v +
               u")))"_qs;
    };
    Code code;
    const bool captioned = openCaptionGroup(code, chart.caption);
    if (chart.countsRows()) {
        // Without a column for their height the bars count the rows of each name, as the preview's.
        const auto counted = [&](const QString& kind) {
            return kind + u"(x: .value(\"\", bar.label), y: .value(\"\", bar.count))"_qs;
        };
        // The closure's parameter must be called bar, as the counted marks read bar.label and
        // bar.count; rows labelled A, A and B give counts of 2 and 1.
        code.open(u"Chart(ChartValue.counts("_qs + viewRows(analysis, chart, screen, table->name) + u".map { $0."_qs + l +
                  u" }), id: \\.label) { bar in"_qs);
        code.line(counted(chart.style == KChart::Style::bar ? u"BarMark"_qs : u"LineMark"_qs));
        code.line(tint);
        if (chart.style == KChart::Style::line) {
            code.line(counted(u"PointMark"_qs));
            code.line(tint);
        }
    } else {
        code.open(u"Chart("_qs + viewRows(analysis, chart, screen, table->name) + u") { row in"_qs);
        if (chart.style == KChart::Style::bar) {
            code.line(mark(u"BarMark"_qs));
            code.line(tint);
        } else {
            code.line(mark(u"LineMark"_qs));
            code.line(tint);
            // A line through a single row has no length to draw, so the points are what shows it.
            code.line(mark(u"PointMark"_qs));
            code.line(tint);
        }
    }
    code.close(u"}"_qs);
    const QString h = wholeNumber(chart.height);
    // The height is a floor when the chart fills its screen and exact otherwise. It is set inside
    // the caption group, so the caption comes on top of it.
    code.line(chart.fillsHeight
                  ? u".frame(minHeight: "_qs + h + u", idealHeight: "_qs + h + u", maxHeight: .infinity)"_qs
                  : u".frame(height: "_qs + h + u')');
    if (captioned) code.close(u"}"_qs);
    return code.lines;
}

QStringList photoGridView(const SwiftGenerator& analysis, const KPhotoGrid& grid, const KScreen& screen)
{
    const auto table = analysis.project.schema.table(grid.boundTable);
    if (!table || table->columns.isEmpty()) return tablePlaceholder(grid.height);
    const QStringList names = table->columnNames();
    const QString image = analysis.columnProperty(
        table->name, names.contains(grid.imageColumn) ? grid.imageColumn : names.first());
    const std::optional<QString> captionColumn =
        names.contains(grid.captionColumn) ? std::optional(grid.captionColumn) : std::nullopt;
    // A count of 0 or less becomes 1, since the written code repeats a grid item this many times
    // and divides by it.
    const QString across = QString::number(std::max<qint64>(grid.columns, 1));
    const QString rows = viewRows(analysis, grid, screen, table->name);
    const QString g = statePath(analysis, screen) + u'.' + analysis.objectName(grid);
    const QString h = wholeNumber(grid.height);

    Code code;
    const bool captioned = openCaptionGroup(code, grid.caption);
    code.open(u"ScrollView {"_qs);
    code.open(u"LazyVGrid(columns: Array(repeating: GridItem(.flexible(), spacing: 8), count: "_qs + across +
              u"), spacing: 10) {"_qs);
    // A tile is told from the others by its row's id, so it stays with its record when a search or
    // a new record moves the rows; it is a button, which VoiceOver announces as one.
    code.open(u"ForEach(Array("_qs + rows + u".enumerated()), id: \\.element.id) { index, row in"_qs);
    code.open(u"Button {"_qs);
    code.line(g + u"Selection = index"_qs);
    if (const auto run = runLine(analysis, grid, ActionTrigger::rowSelected, u"index"_qs)) code.line(*run);
    // This line ends one block and starts another, but close steps the indent back, so it is
    // brought forward again by hand for the label.
    code.close(u"} label: {"_qs);
    code.indent();
    code.open(u"VStack(spacing: 4) {"_qs);
    code.line(u"GridTile(name: row."_qs + image + u')');
    if (captionColumn)
        code.line(u"Text(row."_qs + analysis.columnProperty(table->name, *captionColumn) +
                  u").font(.system(size: 12)).lineLimit(1).foregroundStyle(.secondary)"_qs);
    code.close(u"}"_qs);
    code.line(u".contentShape(Rectangle())"_qs);
    code.close(u"}"_qs);
    code.line(u".buttonStyle(.plain)"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    if (grid.fillsHeight) {
        code.line(u".frame(minHeight: "_qs + h + u", idealHeight: "_qs + h + u", maxHeight: .infinity)"_qs);
    } else {
        code.line(u".frame(height: "_qs + h + u')');
        // Scrolling is turned off when all tiles fit. At width 320 with 3 across, a side is (320 -
        // 20) / 3 = 100; 7 captioned records need 3 rows of 100 + 20 + 8 = 128, so the content
        // takes 3 * 128 + 2 * 10 + 4 = 408. A grid of height 420 then stands still and one of 400
        // scrolls.
        code.open(u".scrollDisabled({"_qs);
        code.line(u"let across = "_qs + across);
        code.line(u"let side = ("_qs + g + u"Width - 10 * CGFloat(across - 1)) / CGFloat(across)"_qs);
        code.line(u"let rows = Int(ceil(Double("_qs + rows + u".count) / Double(across)))"_qs);
        code.line(u"let row = side + "_qs + (captionColumn ? u"20"_qs : u"0"_qs) + u" + 8"_qs);
        code.line(u"return CGFloat(rows) * row + CGFloat(max(0, rows - 1)) * 10 + 4 <= "_qs + h);
        code.close(u"}())"_qs);
        // A geometry reader in the background takes the grid's size without changing the layout.
        // It stores the width that the scroll test reads, on appearing and again when it changes,
        // as after a rotation. The second line also closes the reader's brace.
        code.open(u".background {"_qs);
        code.line(u"GeometryReader { proxy in Color.clear.onAppear { "_qs + g +
                  u"Width = proxy.size.width }"_qs);
        code.line(u"    .onChange(of: proxy.size.width) { _, width in "_qs + g + u"Width = width } }"_qs);
        code.close(u"}"_qs);
    }
    if (captioned) code.close(u"}"_qs);
    return code.lines;
}

QStringList calendarView(const SwiftGenerator& analysis, const KCalendar& calendar, const KScreen& screen)
{
    const auto table = analysis.project.schema.table(calendar.boundTable);
    if (!table) return {};
    const QStringList names = table->columnNames();
    const auto cell = [&](const std::optional<QString>& name) {
        return name ? u"row."_qs + analysis.columnProperty(table->name, *name) : u"\"\""_qs;
    };
    // A column named on the control, letter case ignored; else the column at the fallback position.
    const auto chosen = [&](const QString& wanted, qsizetype fallback) -> std::optional<QString> {
        // A fallback past the last column gives the first one, so a table of one column uses it
        // for date and title alike.
        if (const auto found = findIgnoringCase(wanted, names)) return found;
        if (fallback < names.size()) return names.at(fallback);
        return names.isEmpty() ? std::nullopt : std::optional(names.first());
    };
    const QString date = cell(chosen(calendar.dateColumn, 0));
    // An empty name means the entry has no time, and the fallback must not be tried, or the first
    // column would appear as one.
    const QString time = calendar.timeColumn.isEmpty() ? u"\"\""_qs : cell(chosen(calendar.timeColumn, 0));
    const QString title = cell(chosen(calendar.titleColumn, 1));
    const QString subtitle =
        calendar.subtitleColumn.isEmpty() ? u"\"\""_qs : cell(chosen(calendar.subtitleColumn, 0));
    const QString c = analysis.objectName(calendar);
    const QString s = statePath(analysis, screen) + u'.' + c;
    const QString b = u'$' + s;
    const auto pickDay = runLine(analysis, calendar, ActionTrigger::dateSelected);
    const auto pickEntry = runLine(analysis, calendar, ActionTrigger::rowSelected, u"index"_qs);

    Code code;
    code.open(u"CalendarBoard("_qs);
    // The index is taken before compactMap drops rows whose entry is nil, so the entries left keep
    // their position among the shown rows.
    code.open(u"entries: "_qs + viewRows(analysis, calendar, screen, table->name) +
              u".enumerated().compactMap { index, row in"_qs);
    code.line(u"CalendarEntry(index: index,"_qs);
    code.line(u"              dateText: "_qs + date + u","_qs);
    code.line(u"              timeText: "_qs + time + u","_qs);
    code.line(u"              title: "_qs + title + u","_qs);
    code.line(u"              subtitle: "_qs + subtitle + u")"_qs);
    code.close(u"},"_qs);
    code.line(u"day: "_qs + b + u"Day,"_qs);
    code.line(u"mode: "_qs + b + u"Mode,"_qs);
    code.line(u"height: "_qs + wholeNumber(calendar.height) + u","_qs);
    code.line(u"fillsHeight: "_qs + boolLiteral(calendar.fillsHeight) + u","_qs);
    code.line(u"showsWeekNumbers: "_qs + boolLiteral(calendar.showsWeekNumbers) + u","_qs);
    code.line(u"onPickDay: { "_qs + pickDay.value_or(QString()) + u" },"_qs);
    // The bracket that ends this line closes CalendarBoard, so the first open has no matching
    // close; nothing is added to this Code afterwards.
    code.line(u"onPickEntry: { index in "_qs + s + u"Selection = index"_qs +
              (pickEntry ? u"; "_qs + *pickEntry : QString()) + u" })"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
