/*
 * Writes the Swift code of a 3D model control: its state members, the ModelBoard call that draws
 * it, and the expressions that find its parts, selection and file. The view reads the state
 * members through the screen's path and the model steps change them, both by adding the same
 * suffixes to a name. Parts come from the bound table or from a single file, and a non-empty file
 * in the state takes the place of the table's rows.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KModel.h"
#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv::swiftgen {

// The suffixes are a contract: the view and the steps put the same names together from text, so a
// change here must be made there too. File starts as the designed file and may be replaced while
// the app runs.
QStringList modelStateFields(const KModel& model, const QString& stem)
{
    return {u"var "_qs + stem + u"Selection: Int?"_qs,
            u"var "_qs + stem + u"Explode: Double = 0"_qs,
            u"var "_qs + stem + u"Isolated: Int?"_qs,
            u"var "_qs + stem + u"Colors: [Int: String] = [:]"_qs,
            u"var "_qs + stem + u"View: ModelViewRequest?"_qs,
            u"var "_qs + stem + u"File = "_qs + SwiftGenerator::literal(model.file)};
}

// The table's rows are turned into parts through modelRecord, the member modelRecordExtensions
// writes, so both names must agree. A table the schema does not hold leaves the model's own file.
QString modelParts(const SwiftGenerator& analysis, const KModel& model, const QString& prefix)
{
    if (const auto table = analysis.project.schema.table(model.boundTable))
        return u"ModelPart.parts("_qs + prefix + u"database."_qs + analysis.tableProperty(table->name) +
               u".map(\\.modelRecord))"_qs;
    return u"ModelPart.ownParts(name: "_qs + SwiftGenerator::literal(model.name) + u", file: "_qs +
           SwiftGenerator::literal(model.file) + u')';
}

QString modelSelectionFallback(const SwiftGenerator& analysis, const KModel& model)
{
    if (!model.boundTable) return {};
    const auto holder = std::ranges::find_if(analysis.project.screens, [&model](const KScreenPtr& screen) {
        return std::ranges::any_of(screen->scrollForm->fields, [&model](const KelvasterObjectPtr& field) {
            // Compared by address, so the model must be the project's own object; a copy would
            // find no screen.
            return field.get() == &model;
        });
    });
    if (holder == analysis.project.screens.end()) return {};
    for (const auto& object : (*holder)->allObjects()) {
        if (object.get() == &model) continue;
        if (!listsTableRows(object->kind()) || boundTable(*object) != model.boundTable) continue;
        // The first control in the screen's order that has a path wins; one without a path is
        // passed over.
        if (const auto path = analysis.controlPath(object->id)) return u" ?? "_qs + *path + u"Selection"_qs;
    }
    return {};
}

QString modelSpaceFile(const SwiftGenerator& analysis, const KModel& model)
{
    const auto path = analysis.controlPath(model.id);
    if (!path || !model.boundTable) return SwiftGenerator::literal(model.file);
    // Written without a prefix, as it runs inside the app model. When no part has the selected
    // index, or the part found has no file, the model's own file is used.
    return modelParts(analysis, model, QString()) + u".first(where: { $0.index == "_qs + *path +
           u"Selection })?.file ?? "_qs + SwiftGenerator::literal(model.file);
}

// The member name must stay the one modelParts maps the rows by.
QStringList modelRecordExtensions(const SwiftGenerator& analysis, const KScreen& screen)
{
    return recordExtensions(analysis, screen, ObjectKind::model, u" as parts"_qs,
                            u"/// The columns the model reads, by their canonical names."_qs,
                            u"modelRecord"_qs);
}

QString modelBoardFile()
{
    // Triangles of STL files a phone holds at once before the board leaves files out.
    constexpr int triangleBudget = 1'500'000;
    // The number goes in as plain digits, "1500000".
    return splicedTemplate(u"ModelBoard.swift"_qs, {{u"triangleBudget"_qs, QString::number(triangleBudget)}})
        .value_or(QString());
}

QStringList modelControlView(const SwiftGenerator& analysis, const KModel& model, const KScreen& screen)
{
    const QString m = statePath(analysis, screen) + u'.' + analysis.objectName(model);
    const QString scale = model.hasScale()
                              ? u", scaleLow: "_qs + SwiftGenerator::literal(model.scaleLow) +
                                    u", scaleHigh: "_qs + SwiftGenerator::literal(model.scaleHigh)
                              : QString();
    Code code;
    // The table's parts are drawn only while File is empty; otherwise that file is shown as a
    // single model. The call to ModelBoard.shown stays open here and is closed after the explode
    // argument on the next line.
    code.line(u"ModelBoard(parts: ModelBoard.shown("_qs + m + u"File.isEmpty ? "_qs +
              modelParts(analysis, model, u"model."_qs) + u" : ModelPart.ownParts(name: "_qs + m +
              u"File, file: "_qs + m + u"File)"_qs + scale + u","_qs);
    code.indent();
    code.line(u"colors: "_qs + m + u"Colors, isolated: "_qs + m + u"Isolated, explode: "_qs + m +
              u"Explode),"_qs);
    code.line(u"selected: "_qs + m + u"Selection,"_qs);
    code.line(u"isTurnable: "_qs + boolLiteral(model.isTurnable) + u","_qs);
    code.line(u"startView: "_qs + SwiftGenerator::literal(rawText(model.startView)) + u","_qs);
    code.line(u"request: "_qs + m + u"View,"_qs);
    // The selection is set before the handler starts, so the handler sees the tapped part. Without
    // a handler a tap still selects.
    if (const auto run = runLine(analysis, model, ActionTrigger::rowSelected, u"row"_qs)) {
        code.open(u"onTap: { row in"_qs);
        code.line(m + u"Selection = row"_qs);
        code.line(*run);
        code.close(u"},"_qs);
    } else {
        code.line(u"onTap: { row in "_qs + m + u"Selection = row },"_qs);
    }
    // Unlike a tap, a hold is written only when it has a handler.
    if (const auto run = runLine(analysis, model, ActionTrigger::rowHeld, u"row"_qs)) {
        code.open(u"onHold: { row in"_qs);
        code.line(m + u"Selection = row"_qs);
        code.line(*run);
        code.close(u"},"_qs);
    }
    if (const auto run = runLine(analysis, model, ActionTrigger::regionChanged))
        code.line(u"onMoved: { "_qs + *run + u" }"_qs);
    code.closeCall(u")"_qs);
    if (model.showsInSpaceButton) {
        code.open(u".overlay(alignment: .bottomTrailing) {"_qs);
        code.open(u"Button {"_qs);
        code.line(u"ModelSpace.show("_qs + SwiftGenerator::literal(model.file) + u')');
        code.close(u"}"_qs);
        // Must directly follow the button's closing brace, since Swift reads it as the second
        // trailing closure of the same call.
        code.line(u"label: { Image(systemName: \"arkit\").font(.title3) }"_qs);
        code.line(u".padding(10)"_qs);
        code.close(u"}"_qs);
    }
    // The fraction is cut off: a height of 320.7 is written as 320.
    code.line(u".frame(height: "_qs + wholeNumber(model.height) + u')');
    code.line(u".clipShape(RoundedRectangle(cornerRadius: 12, style: .continuous))"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
