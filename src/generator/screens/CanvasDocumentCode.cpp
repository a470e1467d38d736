/*
 * Writes the Swift for canvas and document controls and decides whether the app needs the document
 * code at all. A canvas draws the rows of its table as shapes, and its closures write moves and
 * new strokes back to that table before they select the row and start the handler. A document
 * board instead works on state members of its screen for address, page, search text and link.
 * Canvas columns are found by canonical name in any letter case, and statements for columns the
 * table lacks are left out.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDocument.h"
#include "core/models/project/ProjectWalk.h"

namespace kv::swiftgen {

namespace {

// Collects a step before the steps nested in its branches, at any depth. The pointers are borrowed
// from the rules and hold only while the project keeps them.
void allSteps(const QList<ActionRulePtr>& steps, QList<const ActionRule*>& into)
{
    for (const auto& step : steps) {
        into.append(step.get());
        allSteps(step->thenSteps, into);
        allSteps(step->elseSteps, into);
    }
}

} // namespace

// With picture set, the board is only drawn: no caption, no selection, closures that do nothing
// and no height frame, which is left to the caller. Otherwise the closures edit the table.
QStringList canvasView(const SwiftGenerator& analysis, const KCanvas& canvas, const KScreen& screen,
                       const QString& prefix, bool picture)
{
    const auto table = analysis.project.schema.table(canvas.boundTable);
    if (!table) return tablePlaceholder(canvas.height);
    const QString r = rowsExpression(analysis, canvas, screen, prefix)
                          .value_or(prefix + u"database."_qs + analysis.tableProperty(table->name));
    const QString c = prefix + statePath(analysis, screen, false) + u'.' + analysis.objectName(canvas);
    const QStringList names = table->columnNames();
    const auto column = [&](const QString& canonical) -> std::optional<QString> {
        if (const auto found = findIgnoringCase(canonical, names))
            return analysis.columnProperty(table->name, *found);
        return std::nullopt;
    };

    Code code;
    const bool captioned = !picture && openCaptionGroup(code, canvas.caption);
    code.open(u"CanvasBoard(shapes: CanvasShape.prepared(CanvasShape.shapes("_qs + r +
              u".map(\\.canvasRecord)), scaleLow: "_qs + SwiftGenerator::literal(canvas.scaleLow) +
              u", scaleHigh: "_qs + SwiftGenerator::literal(canvas.scaleHigh) + u"),"_qs);
    code.line(u"keepsAspect: "_qs + boolLiteral(canvas.keepsAspect) + u","_qs);
    code.line(u"background: "_qs + SwiftGenerator::literal(canvas.background) + u","_qs);
    code.line(u"selected: "_qs + (picture ? u"nil"_qs : c + u"Selection"_qs) + u","_qs);
    code.line(u"isDrawable: "_qs + boolLiteral(canvas.isDrawable) + u","_qs);
    code.line(u"penColor: "_qs + SwiftGenerator::literal(canvas.penColor) + u","_qs);
    code.line(u"penWidth: "_qs + doubleLiteral(canvas.penWidth) + u","_qs);
    // Returns with the board's indentation still open, which does no harm because only the
    // finished lines are handed back.
    if (picture) {
        code.line(u"onTap: { _ in }, onMove: { _, _, _ in }, onHold: { _ in }, onStroke: { _ in })"_qs);
        return code.lines;
    }
    // The selection is set before the handler starts, so the handler finds the affected row
    // selected.
    const auto selectAndRun = [&](ActionTrigger trigger, const QString& argument) {
        code.line(c + u"Selection = "_qs + argument);
        if (const auto run = runLine(analysis, canvas, trigger, argument)) code.line(*run);
    };
    // Writes a cell back from its own old content, as in rows[index].x =
    // CanvasMath.shift(rows[index].x, by: dx).
    const auto shift = [&](const QString& member, const QString& delta) {
        const QString cell = r + u"[index]."_qs + member;
        code.line(cell + u" = CanvasMath.shift("_qs + cell + u", by: "_qs + delta + u')');
    };
    code.open(u"onTap: { index in"_qs);
    selectAndRun(ActionTrigger::rowSelected, u"index"_qs);
    code.close(u"},"_qs);
    code.open(u"onMove: { index, dx, dy in"_qs);
    // Swift stops the app on a subscript out of range, so an index whose row has gone in the
    // meantime is dropped here.
    code.line(u"guard "_qs + r + u".indices.contains(index) else { return }"_qs);
    if (const auto x = column(u"X"_qs)) shift(*x, u"dx"_qs);
    if (const auto y = column(u"Y"_qs)) shift(*y, u"dy"_qs);
    const auto x2 = column(u"X2"_qs);
    const auto y2 = column(u"Y2"_qs);
    // The second point moves only if the table has both columns, and in the running app only for a
    // row whose X2 is filled; a row that leaves it empty keeps it empty.
    if (x2 && y2) {
        code.open(u"if !"_qs + r + u"[index]."_qs + *x2 + u".isEmpty {"_qs);
        shift(*x2, u"dx"_qs);
        shift(*y2, u"dy"_qs);
        code.close(u"}"_qs);
    }
    // Points holds a whole list in one cell, so both distances are applied in one call.
    if (const auto points = column(u"Points"_qs)) {
        const QString cell = r + u"[index]."_qs + *points;
        code.line(cell + u" = CanvasMath.shiftPoints("_qs + cell + u", dx: dx, dy: dy)"_qs);
    }
    // Comes after the cells are written, so the handler reads the new position.
    selectAndRun(ActionTrigger::rowMoved, u"index"_qs);
    code.close(u"},"_qs);
    code.open(u"onHold: { index in"_qs);
    selectAndRun(ActionTrigger::rowHeld, u"index"_qs);
    code.close(u"},"_qs);
    code.open(u"onStroke: { points in"_qs);
    code.line(u"var row = "_qs + analysis.rowType(table->name) + u"()"_qs);
    const auto kind = column(u"Kind"_qs);
    if (kind) code.line(u"row."_qs + *kind + u" = \"path\""_qs);
    if (const auto points = column(u"Points"_qs))
        code.line(u"row."_qs + *points + u" = CanvasMath.pointsText(points)"_qs);
    if (const auto stroke = column(u"Stroke"_qs))
        code.line(u"row."_qs + *stroke + u" = "_qs + SwiftGenerator::literal(canvas.penColor));
    if (const auto width = column(u"Width"_qs))
        code.line(u"row."_qs + *width + u" = \""_qs + wholeNumber(canvas.penWidth) + u'"');
    // Needs Kind as well, because the number comes from counting rows of that kind: with two paths
    // in the table the new one is tagged "Stroke 3". The count is taken before the append, hence
    // the + 1.
    if (const auto tag = column(u"Tag"_qs); tag && kind)
        code.line(u"row."_qs + *tag + u" = \"Stroke \\("_qs + r + u".filter { $0."_qs + *kind +
                  u".lowercased() == \"path\" }.count + 1)\""_qs);
    code.line(r + u".append(row)"_qs);
    code.line(u"let index = "_qs + r + u".count - 1"_qs);
    selectAndRun(ActionTrigger::strokeEnded, u"index"_qs);
    code.close(u"})"_qs);
    code.line(heightFrame(canvas, canvas.height));
    code.outdent();
    if (captioned) code.close(u"}"_qs);
    return code.lines;
}

// Produces the canvasRecord member that the board's shapes are mapped from in canvasView.
QStringList canvasRecordExtension(const SwiftGenerator& analysis, const KScreen& screen)
{
    return recordExtensions(analysis, screen, ObjectKind::canvas, u" as shapes"_qs,
                            u"/// The columns the canvas reads, by their canonical names."_qs,
                            u"canvasRecord"_qs);
}

QStringList documentView(const SwiftGenerator& analysis, const KDocument& document, const KScreen& screen,
                         const ScreenOptions& options)
{
    const QString s = statePath(analysis, screen, false);
    const QString c = u"model."_qs + s + u'.' + analysis.objectName(document);
    QString address = c + u"Address"_qs;
    // The cell of the source control is used only while the document's own Address is empty, so an
    // address set there wins. If the source or its cell expression cannot be found, Address alone
    // remains.
    if (document.source == KDocument::Source::column && options.cellExpression)
        if (const auto source = analysis.object(document.sourceObjectID))
            if (auto cell = options.cellExpression(*source, document.column)) {
                // The cell is written for code inside the app model; the view reaches the same
                // members through its model.
                cell->replace(u"database."_qs, u"model.database."_qs);
                // The path was built without "model.", so "home." becomes "model.home."; replace
                // does not scan the inserted text again, so the prefix is added once per place.
                cell->replace(s + u'.', u"model."_qs + s + u'.');
                address = u'(' + c + u"Address.isEmpty ? "_qs + *cell + u" : "_qs + c + u"Address)"_qs;
            }
    Code code;
    const bool captioned = openCaptionGroup(code, document.caption);
    code.open(u"DocumentBoard(address: "_qs + address + u","_qs);
    code.line(u"page: "_qs + c + u"Page,"_qs);
    code.line(u"query: "_qs + c + u"Query,"_qs);
    code.line(u"showsThumbnails: "_qs + boolLiteral(document.showsThumbnails) + u","_qs);
    code.line(u"showsSearch: "_qs + boolLiteral(document.showsSearch) + u","_qs);
    code.line(u"showsPageNumber: "_qs + boolLiteral(document.showsPageNumber) + u","_qs);
    code.line(u"links: "_qs + SwiftGenerator::literal(rawText(document.links)) + u","_qs);
    code.line(u"name: "_qs + SwiftGenerator::literal(document.name) + u","_qs);
    code.line(u"reads: "_qs + boolLiteral(document.fillsHeight) + u","_qs);
    code.open(u"onOpened: { pages in"_qs);
    // Without a handler the closure still gets a statement, one that takes the parameter and does
    // nothing.
    code.line(runLine(analysis, document, ActionTrigger::documentOpened, u"pages"_qs).value_or(u"_ = pages"_qs));
    code.close(u"},"_qs);
    code.open(u"onPageChanged: { page in"_qs);
    // Keeps the state in step with the board even when no handler is designed, since the board is
    // given this member as its page.
    code.line(c + u"Page = page"_qs);
    if (const auto run = runLine(analysis, document, ActionTrigger::pageChanged, u"page"_qs)) code.line(*run);
    code.close(u"},"_qs);
    code.open(u"onLink: { link in"_qs);
    code.line(c + u"Link = link"_qs);
    // No argument is passed, so the link is stored in the Link member beforehand, where the
    // handler can read it.
    if (const auto run = runLine(analysis, document, ActionTrigger::linkTapped)) code.line(*run);
    code.close(u"})"_qs);
    code.line(heightFrame(document, document.height));
    code.outdent();
    if (captioned) code.close(u"}"_qs);
    return code.lines;
}

// True for a document control on a screen or a shareFile step in the project's step lists,
// including one nested in a branch of another step.
bool usesDocuments(const KelvasterProject& project)
{
    for (const auto& screen : project.screens)
        if (std::ranges::any_of(screen->scrollForm->fields, [](const KelvasterObjectPtr& field) {
                return field->kind() == ObjectKind::document;
            }))
            return true;
    QList<const ActionRule*> steps;
    // The app object's handlers write the same step code, which needs the board's file helpers.
    walkStepLists(project, [&steps](const QList<ActionRulePtr>& list) { allSteps(list, steps); });
    return std::ranges::any_of(steps,
                               [](const ActionRule* step) { return step->verb == ActionVerb::shareFile; });
}

} // namespace kv::swiftgen
