/*
 * Writes the Swift text for a screen's Gantt charts: the board itself, the computed height of a
 * chart that does not fill its space, and the record extension through which both read their rows.
 * The view and the height build the same kind of task expression, rows mapped by ganttRecord plus
 * the column names, so all three must agree on that name. They must also agree on which charts
 * have a height property, since the view refers to it and ganttHeights declares it. No state is
 * kept between calls.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KGantt.h"

namespace kv::swiftgen {

namespace {

// The eight column names as one GanttColumns, without the closing brackets.
QString columnsLine(const KGantt& gantt)
{
    // Two brackets are still open after this text: GanttColumns( and the GanttTask.tasks( its
    // caller has begun. Both callers add "))" straight after it.
    const auto lit = [](const QString& text) { return SwiftGenerator::literal(text); };
    return u"columns: GanttColumns(title: "_qs + lit(gantt.titleColumn) + u", start: "_qs +
           lit(gantt.startColumn) + u", end: "_qs + lit(gantt.endColumn) + u", group: "_qs +
           lit(gantt.groupColumn) + u", progress: "_qs + lit(gantt.progressColumn) + u", after: "_qs +
           lit(gantt.afterColumn) + u", color: "_qs + lit(gantt.colorColumn) + u", locked: "_qs +
           lit(gantt.lockedColumn);
}

// The kind is tested first because static_cast checks nothing itself. The pointer is borrowed from
// the field and must not outlive the object.
const KGantt* ganttOf(const KelvasterObjectPtr& field)
{
    return field->kind() == ObjectKind::gantt ? static_cast<const KGantt*>(field.get()) : nullptr;
}

} // namespace

// Views reach the property through their model, while the extension of AppModel declares it bare.
// Building both from one name keeps the use and the declaration in step.
QString ganttHeightName(const SwiftGenerator& analysis, const KGantt& gantt, bool withModel)
{
    return (withModel ? u"model."_qs : QString()) + analysis.ganttHeight(gantt);
}

// A picture is a still board with no selection and empty callbacks. Otherwise the callbacks change
// the rows, set the selection and run the chart's handlers.
QStringList ganttView(const SwiftGenerator& analysis, const KGantt& gantt, const KScreen& screen,
                      const QString& prefix, bool picture)
{
    const auto table = analysis.project.schema.table(gantt.boundTable);
    if (!table) return tablePlaceholder(gantt.height);
    // Without an expression from rowsExpression the chart reads its table straight from the
    // database. Moves and additions write through this same text, so it must be something Swift
    // can assign to, not only read.
    const QString rows = rowsExpression(analysis, gantt, screen, prefix)
                             .value_or(prefix + u"database."_qs + analysis.tableProperty(table->name));
    const QString id = prefix + statePath(analysis, screen, false) + u'.' + analysis.objectName(gantt);
    const auto property = [&](const QString& column) { return analysis.columnProperty(table->name, column); };

    Code code;
    // The order of the test matters: for a picture no caption group is opened, so the early return
    // below has no brace to close.
    const bool captioned = !picture && openCaptionGroup(code, gantt.caption);
    code.open(u"GanttBoardView(tasks: GanttTask.tasks("_qs + rows + u".map(\\.ganttRecord),"_qs);
    code.line(columnsLine(gantt) + u")),"_qs);
    code.line(u"scale: ."_qs + rawText(gantt.scale).toLower() + u","_qs);
    code.line(u"showsToday: "_qs + boolLiteral(gantt.showsToday) + u","_qs);
    code.line(u"isDraggable: "_qs + boolLiteral(gantt.isDraggable) + u","_qs);
    code.line(u"fillsHeight: "_qs + boolLiteral(gantt.fillsHeight) + u","_qs);
    if (picture) {
        code.line(u"selected: nil,"_qs);
        code.line(u"onTap: { _ in }, onMove: { _, _, _ in }, onHold: { _ in }, onAdd: { _, _ in })"_qs);
        code.line(
            u".background(Color(.secondarySystemBackground), in: RoundedRectangle(cornerRadius: 12, style: .continuous))"_qs);
        return code.lines;
    }
    // The Swift closure around these lines must have an index in scope: onTap, onMove and onHold
    // receive one, and onAdd declares its own. The selection is set first, so the handler runs
    // with the row already selected.
    const auto selectAndRun = [&](ActionTrigger trigger) {
        code.line(id + u"Selection = index"_qs);
        if (const auto run = runLine(analysis, gantt, trigger, u"index"_qs)) code.line(*run);
    };
    code.line(u"selected: "_qs + id + u"Selection,"_qs);
    code.open(u"onTap: { index in"_qs);
    selectAndRun(ActionTrigger::rowSelected);
    code.close(u"},"_qs);
    code.open(u"onMove: { index, start, end in"_qs);
    // Subscripting out of range traps in Swift, so a bad index leaves the closure before a date,
    // the selection or the handler is touched.
    code.line(u"guard "_qs + rows + u".indices.contains(index) else { return }"_qs);
    code.line(rows + u"[index]."_qs + property(gantt.startColumn) + u" = GanttDates.iso(start)"_qs);
    code.line(rows + u"[index]."_qs + property(gantt.endColumn) + u" = GanttDates.iso(end)"_qs);
    selectAndRun(ActionTrigger::rowMoved);
    code.close(u"},"_qs);
    code.open(u"onHold: { index in"_qs);
    selectAndRun(ActionTrigger::rowHeld);
    code.close(u"},"_qs);
    code.open(u"onAdd: { day, group in"_qs);
    code.line(u"var row = "_qs + analysis.rowType(table->name) + u"()"_qs);
    code.line(u"row."_qs + property(gantt.titleColumn) + u" = \"New task\""_qs);
    code.line(u"row."_qs + property(gantt.startColumn) + u" = GanttDates.iso(day)"_qs);
    // A new task starts and ends on the same day, the one it was added on.
    code.line(u"row."_qs + property(gantt.endColumn) + u" = GanttDates.iso(day)"_qs);
    if (!gantt.groupColumn.isEmpty()) code.line(u"row."_qs + property(gantt.groupColumn) + u" = group"_qs);
    code.line(rows + u".append(row)"_qs);
    // This has to follow the append: with three rows before, the count is now 4 and the new row's
    // index 3.
    code.line(u"let index = "_qs + rows + u".count - 1"_qs);
    selectAndRun(ActionTrigger::rowSelected);
    code.close(u"})"_qs);
    code.line(
        u".background(Color(.secondarySystemBackground), in: RoundedRectangle(cornerRadius: 12, style: .continuous))"_qs);
    code.line(u".clipShape(RoundedRectangle(cornerRadius: 12, style: .continuous))"_qs);
    const QString h = wholeNumber(gantt.height);
    // A filling chart takes its designed height as minimum and ideal. A fixed one names the
    // property that ganttHeights declares, so a change to either condition must be made in both
    // places.
    code.line(gantt.fillsHeight
                  ? u".frame(minHeight: "_qs + h + u", idealHeight: "_qs + h + u", maxHeight: .infinity)"_qs
                  : u".frame(height: "_qs + ganttHeightName(analysis, gantt, true) + u')');
    // The "})" above also closed the board's own bracket, so its indentation is given back here
    // without writing a line.
    code.outdent();
    if (captioned) code.close(u"}"_qs);
    return code.lines;
}

QStringList ganttHeights(const SwiftGenerator& analysis, const KScreen& screen)
{
    QList<const KGantt*> charts;
    // The same charts for which ganttView writes a fixed frame: a filling chart needs no property,
    // and one without a table became a placeholder. The filter also makes the dereference of
    // boundTable below valid.
    for (const auto& field : screen.scrollForm->fields)
        if (const KGantt* gantt = ganttOf(field);
            gantt && !gantt->fillsHeight && analysis.project.schema.table(gantt->boundTable))
            charts.append(gantt);
    if (charts.isEmpty()) return {};
    Code code;
    code.line(u"// MARK: - How tall a fixed Gantt chart is"_qs);
    code.line({});
    code.open(u"extension AppModel {"_qs);
    for (qsizetype i = 0; i < charts.size(); ++i) {
        const KGantt& gantt = *charts.at(i);
        if (i > 0) code.line({});
        code.line(u"/// "_qs + gantt.name + u": its lanes, never less than the height it was"_qs);
        code.line(u"/// designed at — so the page, and not the chart, does the scrolling."_qs);
        code.open(u"var "_qs + ganttHeightName(analysis, gantt, false) + u": CGFloat {"_qs);
        code.line(u"let tasks = GanttTask.tasks(database."_qs + analysis.tableProperty(*gantt.boundTable) +
                  u".map(\\.ganttRecord),"_qs);
        // "let tasks = GanttTask.tasks(" is 12 + 16 = 28 characters long, so the columns line up
        // under the first argument.
        code.line(QString(28, u' ') + columnsLine(gantt) + u"))"_qs);
        code.line(u"return GanttGrid.grownHeight(for: tasks, designed: "_qs + wholeNumber(gantt.height) +
                  u')');
        code.close(u"}"_qs);
    }
    code.close(u"}"_qs);
    return code.lines;
}

// The last argument must stay the name that the view and the height map rows by.
QStringList ganttRecordExtension(const SwiftGenerator& analysis, const KScreen& screen)
{
    return recordExtensions(analysis, screen, ObjectKind::gantt, u" as bars"_qs,
                            u"/// The columns the Gantt chart reads, by name."_qs, u"ganttRecord"_qs);
}

} // namespace kv::swiftgen
