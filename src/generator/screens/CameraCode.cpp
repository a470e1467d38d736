/*
 * Writes the Swift for camera controls: the board with its closures, the row extension those
 * closures depend on, and the list of model files the project needs. A recognized detection is
 * merged into the bound table, while a photo becomes a new row; both then move the selection and
 * start the designed handler. The view reads rows through cameraRecord and writes them through
 * cameraSet, so a table used by cameraView needs the extension from cameraRecordExtension.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KCamera.h"

namespace kv::swiftgen {

namespace {

// The kind is checked before the cast, and the pointer is borrowed from the field, so it must not
// outlive the project.
const KCamera* cameraOf(const KelvasterObjectPtr& field)
{
    return field->kind() == ObjectKind::camera ? static_cast<const KCamera*>(field.get()) : nullptr;
}

} // namespace

QStringList cameraView(const SwiftGenerator& analysis, const KCamera& camera, const KScreen& screen)
{
    const auto table = analysis.project.schema.table(camera.boundTable);
    if (!table) return tablePlaceholder(camera.height);
    const QString tableProperty = u"model.database."_qs + analysis.tableProperty(table->name);
    // rowsExpression has no case of its own for a camera, so rows and into name the same table;
    // into is the one written to.
    const QString rows = rowsExpression(analysis, camera, screen, u"model."_qs).value_or(tableProperty);
    const QString into = tableExpression(analysis, camera, u"model."_qs).value_or(rows);
    const QString c = statePath(analysis, screen) + u'.' + analysis.objectName(camera);
    const QString row = analysis.rowType(table->name);

    Code code;
    const bool captioned = openCaptionGroup(code, camera.caption);
    code.open(u"CameraBoard(name: "_qs + SwiftGenerator::literal(camera.name) + u","_qs);
    QStringList detectors;
    for (const auto detector : camera.looksFor)
        detectors.append(SwiftGenerator::literal(rawText(detector)));
    code.line(u"looksFor: ["_qs + detectors.join(u", "_qs) + u"],"_qs);
    // Cuts the last extension only: "Parts.v2.mlmodel" gives "Parts.v2", and a name without a dot
    // stays whole.
    const qsizetype dot = camera.modelFile.lastIndexOf(u'.');
    code.line(u"modelName: "_qs +
              SwiftGenerator::literal(dot < 0 ? camera.modelFile : camera.modelFile.left(dot)) + u","_qs);
    code.line(u"minimumConfidence: "_qs + doubleLiteral(camera.minimumConfidence) + u","_qs);
    code.line(u"usesFrontCamera: "_qs + boolLiteral(camera.usesFrontCamera) + u","_qs);
    code.line(u"torch: "_qs + boolLiteral(camera.torch) + u","_qs);
    code.line(u"highlight: "_qs + SwiftGenerator::literal(rawText(camera.highlight)) + u","_qs);
    code.line(u"isOn: "_qs + c + u"Scanning,"_qs);
    code.line(u"finds: CameraCaptures.finds("_qs + rows + u".map(\\.cameraRecord)),"_qs);
    code.line(u"selected: "_qs + c + u"Selection,"_qs);
    code.open(u"onRecognized: { detection in"_qs);
    QStringList columns;
    for (const auto& name : table->columnNames())
        columns.append(SwiftGenerator::literal(name));
    // The table is passed with &, so into has to be a path Swift can assign to.
    code.line(u"let outcome = CameraCaptures.merge(detection, into: &"_qs + into + u", columns: ["_qs +
              columns.join(u", "_qs) + u"],"_qs);
    code.line(u"                                    oncePerValue: "_qs + boolLiteral(camera.oncePerValue) +
              u", make: { "_qs + row + u"() }, apply: { row, key, value in row.cameraSet(key, value) })"_qs);
    // A detection that is not new ends here, so it neither moves the selection nor runs the
    // handler again.
    code.line(u"guard outcome.isNew else { return }"_qs);
    code.line(c + u"Selection = outcome.index"_qs);
    if (const auto run = runLine(analysis, camera, ActionTrigger::recognized, u"outcome.index"_qs)) code.line(*run);
    code.close(u"},"_qs);
    code.open(u"onTap: { index in"_qs);
    code.line(c + u"Selection = index"_qs);
    if (const auto run = runLine(analysis, camera, ActionTrigger::rowSelected, u"index"_qs)) code.line(*run);
    code.close(u"},"_qs);
    code.open(u"onPhoto: { data in"_qs);
    // Missing data and a photo that could not be stored both end as an empty file name, which the
    // Value column below accounts for.
    code.line(u"let file = data.flatMap { kelvasterStorePickedPhoto($0) } ?? \"\""_qs);
    code.line(u"var row = "_qs + row + u"()"_qs);
    const QStringList names = table->columnNames();
    // Writes an assignment only when the table has the column in some letter case, so a table with
    // just Value and Image gets two of them and still compiles.
    const auto photoColumn = [&](const QString& canonical, const QString& value) {
        if (const auto found = findIgnoringCase(canonical, names))
            code.line(u"row."_qs + analysis.columnProperty(table->name, *found) + u" = "_qs + value);
    };
    photoColumn(u"Kind"_qs, u"\"Photo\""_qs);
    // Without a file the value numbers the photo: with two Photo rows in the table it is page-3.
    // The row is appended further down, so it does not count itself.
    photoColumn(u"Value"_qs,
                u"file.isEmpty ? \"page-\\("_qs + rows +
                    u".filter { $0.cameraRecord[\"Kind\"] == \"Photo\" }.count + 1)\" : file"_qs);
    photoColumn(u"Confidence"_qs, u"\"1\""_qs);
    photoColumn(u"W"_qs, u"\"1\""_qs);
    photoColumn(u"H"_qs, u"\"1\""_qs);
    photoColumn(u"Time"_qs, u"CameraCaptures.now()"_qs);
    photoColumn(u"Image"_qs, u"file"_qs);
    photoColumn(u"Count"_qs, u"\"1\""_qs);
    code.line(into + u".append(row)"_qs);
    // Taken after the append, so it is the position of the new row.
    code.line(u"let index = "_qs + into + u".count - 1"_qs);
    code.line(c + u"Selection = index"_qs);
    if (const auto run = runLine(analysis, camera, ActionTrigger::photoTaken, u"index"_qs)) code.line(*run);
    code.close(u"})"_qs);
    // The line before closed the closure and the board's call together, but the level opened for
    // the board is still on. The frame is therefore written one step in, and outdent then takes
    // that level off.
    code.line(heightFrame(camera, camera.height));
    code.outdent();
    if (captioned) code.close(u"}"_qs);
    return code.lines;
}

// Does not use recordExtensions because the type must also conform to CameraRecordReadable and
// carry the setter beside the dictionary.
QStringList cameraRecordExtension(const SwiftGenerator& analysis, const KScreen& screen)
{
    Code code;
    for (const DatabaseTable& table : recordTables(analysis, screen, ObjectKind::camera)) {
        code.line(u"// MARK: - "_qs + table.name + u" as the camera's finds"_qs);
        code.line({});
        code.open(u"extension "_qs + analysis.rowType(table.name) +
                  u": CameraRecordReadable {"_qs);
        code.line(u"/// The columns the camera reads, by their canonical names."_qs);
        recordDictionary(code, analysis, table, u"cameraRecord"_qs);
        code.line({});
        code.line(u"/// Writes one canonical column, if the table has it."_qs);
        code.open(u"mutating func cameraSet(_ key: String, _ value: String) {"_qs);
        code.open(u"switch key {"_qs);
        for (const auto& name : table.columnNames())
            // "self.": a column may be named like the parameters.
            code.line(u"case "_qs + SwiftGenerator::literal(name) + u": self."_qs +
                      analysis.columnProperty(table.name, name) + u" = value"_qs);
        // Swift requires the switch over a string to be exhaustive, and a key the table lacks is
        // ignored this way.
        code.line(u"default: break"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        code.line({});
    }
    return code.lines;
}

// Lists a file once, at its first use, however many cameras share it; cameras without a model file
// add nothing.
QStringList cameraModelFiles(const KelvasterProject& project)
{
    QStringList files;
    for (const auto& screen : project.screens)
        for (const auto& field : screen->scrollForm->fields)
            if (const KCamera* camera = cameraOf(field);
                camera && !camera->modelFile.isEmpty() && !files.contains(camera->modelFile))
                files.append(camera->modelFile);
    return files;
}

} // namespace kv::swiftgen
