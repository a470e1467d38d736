// Make Document: a designed paper printed over the records the screen is about, or, without a
// paper, the screen's own form as a PDF.

#include "generator/steps/StepVerbs.h"

#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/papers/KelvasterPaper.h"
#include "core/models/papers/PaperScope.h"
#include "core/models/records/FormColumns.h"

#include <QSet>

namespace kv::swiftgen {

namespace {

// The first control of the screen that shows rows of the table, letter case ignored.
KelvasterObjectPtr rowsControl(const KScreen& screen, const QString& tableName)
{
    for (const auto& object : screen.allObjects()) {
        // A control of a kind that cannot show rows is passed over before its table is asked for.
        // When none is left, paperRecords falls back to the form.
        if (!bindsTable(object->kind())) continue;
        const auto bound = boundTable(*object);
        if (bound && bound->compare(tableName, Qt::CaseInsensitive) == 0) return object;
    }
    return nullptr;
}

// The caption sits in a different class for each kind, hence the casts. A label has none here,
// although formFieldText does give it a text, so a label can be paired with a column by its name
// alone.
QString fieldCaption(const KelvasterObject& field)
{
    switch (field.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return static_cast<const KTextField&>(field).caption;
    case ObjectKind::datePicker:
        return static_cast<const KDatePicker&>(field).caption;
    case ObjectKind::switchControl:
        return static_cast<const KSwitch&>(field).caption;
    case ObjectKind::picker:
        return static_cast<const KPicker&>(field).caption;
    default:
        return {};
    }
}

// A form field's value as the cell text its column holds; none for a field of another kind.
std::optional<QString> formFieldText(const SwiftGenerator& analysis, const KelvasterObject& field,
                                     const QString& path)
{
    switch (field.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return path;
    case ObjectKind::switchControl:
        // The parentheses keep the choice one expression wherever it is placed, after a dictionary
        // key or an equals sign.
        return u"("_qs + path + u" ? \"yes\" : \"no\")"_qs;
    case ObjectKind::datePicker:
    case ObjectKind::picker:
    case ObjectKind::label:
        return textExpression(analysis, field);
    default:
        return std::nullopt;
    }
}

// A document control shows the made file from its first page; any other control takes its name.
void madeFileInto(const KelvasterObject& target, const QString& path, const QString& file, Code& code)
{
    if (target.kind() == ObjectKind::document) {
        code.line(path + u"Address = "_qs + file);
        // The control may still stand on a later page of the document it showed before, which the
        // new one need not have.
        code.line(path + u"Page = 1"_qs);
    } else {
        code.line(path + u" = "_qs + file);
    }
}

// The title a screen prints under: its title, else its name.
QString printedTitle(const KScreen& screen)
{
    return screen.title.isEmpty() ? screen.name : screen.title;
}

} // namespace

// Builds the records from the form when no control of the screen gives rows. Each way out declares
// records with the same type, because the code paperStepCode writes next reads that name; an empty
// list leads to its notice instead of a print.
void formRecord(const SwiftGenerator& analysis, const KelvasterPaper& paper, const KScreen& screen,
                Code& code)
{
    const QString head = u"let records: [[String: String]] = "_qs;
    const auto table = analysis.project.schema.table(paper.tableName);
    if (!table) {
        code.line(head + u"[]"_qs);
        return;
    }
    const QStringList columns = table->columnNames();
    // A column filled by two fields takes the later one, as a saved record does; a dictionary
    // literal with a key twice would stop the app at its first print.
    QList<qsizetype> filled;
    // The list keeps the order in which columns were first met, the hash the latest expression for
    // each. Fields that pair with columns 2, 0 and 2 leave the list 2, 0, with column 2 holding
    // the third field's text.
    QHash<qsizetype, QString> texts;
    for (const auto& field : screen.scrollForm->fields) {
        // A control without a path has no state in the generated app to read, so it adds nothing.
        const auto path = analysis.controlPath(field->id);
        if (!path) continue;
        const auto text = formFieldText(analysis, *field, *path);
        if (!text) continue;
        const auto column = columnIndexForField(fieldCaption(*field), field->name, columns);
        if (!column) continue;
        if (!texts.contains(*column)) filled.append(*column);
        texts[*column] = *text;
    }
    // A screen a row fills prints that row as the table holds it now, the form laid over it.
    if (analysis.formFillSource(screen) == table->name) {
        // The row is looked up again by its id, since the copy the screen holds dates from when
        // the form was filled. If the table no longer has it, that copy is printed; if no record
        // is being edited, the map gives nil and the form's values start from an empty record.
        const QString rows = u"database."_qs + analysis.tableProperty(table->name);
        code.open(u"var record: [String: String] = "_qs + analysis.route(screen) +
                  u".editingRecord.map { showing in"_qs);
        code.line(u"Sheets.record("_qs + rows + u".first(where: { $0.id == showing.id }) ?? showing)"_qs);
        code.close(u"} ?? [:]"_qs);
        // These assignments must follow the row's own values, so that what stands in the form wins
        // while columns without a field keep what the table holds.
        for (const qsizetype column : filled)
            code.line(u"record["_qs + SwiftGenerator::literal(columns.at(column)) + u"] = "_qs + texts.value(column));
        code.line(u"let records: [[String: String]] = record.isEmpty ? [] : [record]"_qs);
        return;
    }
    QStringList entries;
    for (const qsizetype column : filled)
        entries.append(SwiftGenerator::literal(columns.at(column)) + u": "_qs + texts.value(column));
    // Without entries the inner brackets would be empty, and Swift writes an empty dictionary with
    // a colon, so this case needs its own line.
    if (entries.isEmpty()) {
        code.line(head + u"[]"_qs);
        return;
    }
    // One dictionary in a list: a form on its own prints as a single record. The comma after the
    // last entry is allowed in Swift.
    code.open(head + u"[["_qs);
    for (const QString& entry : entries)
        code.line(entry + u',');
    code.close(u"]]"_qs);
}

// Declares the records to print for the step's scope: the whole table straight from the database,
// the rows a control shows, or the one row selected in it. The last two need a control bound to
// the paper's table; without its rows both turn to the form.
void paperRecords(const SwiftGenerator& analysis, PaperScope scope, const KelvasterPaper& paper,
                  const KScreen& screen, Code& code)
{
    if (scope == PaperScope::wholeTable) {
        code.line(u"let records = Sheets.rows("_qs + SwiftGenerator::literal(paper.tableName) +
                  u", \"\", \"\", in: database)"_qs);
        return;
    }
    const auto control = rowsControl(screen, paper.tableName);
    const auto rows = control ? rowsExpression(analysis, *control, screen, QString()) : std::nullopt;
    if (!rows) {
        formRecord(analysis, paper, screen, code);
        return;
    }
    if (scope == PaperScope::shown) {
        code.line(u"let records = "_qs + *rows + u".map(Sheets.record)"_qs);
        return;
    }
    // The closure is called on the spot, which lets the guard return an empty list without leaving
    // the generated function.
    code.open(u"let records: [[String: String]] = {"_qs);
    code.line(u"let shown = "_qs + *rows);
    // No selection, or one beyond the rows now shown, gives no record: with three rows, index 5
    // ends in the empty list and so in the notice.
    code.line(u"guard let index = "_qs + analysis.controlPath(control->id).value_or(QString()) +
              u"Selection, shown.indices.contains(index)"_qs);
    code.line(u"else { return [] }"_qs);
    code.line(u"return [Sheets.record(shown[index])]"_qs);
    code.close(u"}()"_qs);
}

// Collects the named texts a paper can ask for besides its records, each under the name it has in
// the project. They are generated as a dictionary called chips, which the closure in paperStepCode
// reads.
void paperChips(const SwiftGenerator& analysis, const KScreen& screen, Code& code)
{
    QSet<QString> taken;
    QStringList entries;
    const auto add = [&](const QString& name, const QString& expression) {
        // The first holder of a name keeps it, so the order of the loops below is the order of
        // precedence: with a field and a variable both called Total, the paper prints the field.
        if (taken.contains(name)) return;
        taken.insert(name);
        entries.append(u"chips.updateValue("_qs + expression + u", forKey: "_qs + SwiftGenerator::literal(name) + u')');
    };
    for (const auto& object : screen.allObjects())
        if (const auto text = textExpression(analysis, *object)) add(object->name, *text);
    // Variables and preferences are texts already.
    for (const auto& variable : analysis.project.variables)
        add(variable.name, u"variables."_qs + analysis.variableProperty(variable));
    for (const auto& preference : analysis.project.preferences)
        add(preference.name, u"preferences."_qs + analysis.preferenceProperty(preference.name));
    // One statement an entry: as one dictionary literal, the entries of a screen with many controls
    // took the compiler long to type-check together. A call of updateValue is one method to pick,
    // where the subscript has several; it checks in half the time.
    if (entries.isEmpty()) {
        // With nothing to add the dictionary is a constant, as Swift warns about a variable that
        // is never changed.
        code.line(u"let chips: [String: String] = [:]"_qs);
        return;
    }
    code.line(u"var chips: [String: String] = [:]"_qs);
    code.addLines(entries);
}

// Generates one complete print: find the sheet, gather records and chips, paint the PDF, store it,
// then show it and report it. All of it stands inside the if let for the sheet, so names such as
// records and chips do not clash with those of other steps, and an unknown sheet does nothing.
Code paperStepCode(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterPaper& paper,
                   const KScreen& screen, const KelvasterObject* target)
{
    const PaperScope scope = paperScopeOfStep(step);
    const QString name = SwiftGenerator::literal(paper.name);
    Code code;
    code.open(u"if let sheet = Sheets.named("_qs + name + u") {"_qs);
    paperRecords(analysis, scope, paper, screen, code);
    paperChips(analysis, screen, code);
    // An empty list is reported before painting, so no file is made for it.
    code.open(u"if records.isEmpty {"_qs);
    code.line(u"notice = "_qs +
              SwiftGenerator::literal(scope == PaperScope::record
                                          ? u"This screen is not on a "_qs + paper.tableName +
                                                u" row — nothing to print."_qs
                                          : u"There is nothing in "_qs + paper.tableName + u" to print."_qs));
    // The level is taken back by hand so that the else if lines up with its if; the indent further
    // down restores it for the body.
    code.outdent();
    code.line(u"} else if let made = PaperPainter.pdf(sheet, records: records,"_qs);
    // A chip is looked up by name when the sheet asks for it, and an unknown name gives nil.
    code.line(
        u"                                       source: Sheets.source(in: database) { chips[$0] }),"_qs);
    // Painting and storing must both succeed. If either gives nil, the control and the notice stay
    // as they were.
    code.line(u"          let file = Paper.store(made, named: Paper.fileName(for: "_qs + name + u")) {"_qs);
    code.indent();
    // A paper can be made without a target: the file is still stored, and the notice names it.
    if (const auto path = target ? analysis.controlPath(target->id) : std::nullopt)
        madeFileInto(*target, *path, u"file"_qs, code);
    code.line(u"notice = records.count == 1 ? \"Made \\(file).\""_qs);
    code.line(u"                            : \"Made \\(file) — \\(records.count) of them.\""_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    return code;
}

// True means the step was a Make Document, even when no code came of it, so the caller need not
// try other verbs.
bool printVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen, Code& code)
{
    if (step.verb != ActionVerb::makeDocument) return false;
    const auto target = analysis.object(step.targetObjectID);
    // A name that matches no paper of the project is treated like no name at all, and the screen's
    // form is printed below.
    if (step.paperName && !step.paperName->isEmpty())
        if (const auto paper = KelvasterPaper::named(analysis.project.papers, *step.paperName)) {
            code.addLines(paperStepCode(analysis, step, *paper, screen, target.get()).lines);
            return true;
        }
    const auto path = analysis.controlPath(step.targetObjectID);
    // Unlike a paper, the form's PDF is not generated without a control to receive it.
    if (!target || !path) return true;
    // The step can name another screen to print; its title and parts are then used, while the
    // target control stays the step's own.
    const auto other = stepScreen(analysis, step.sourceObjectID);
    const KScreen& printed = other ? *other : screen;
    const QString title = SwiftGenerator::literal(printedTitle(printed));
    code.line(u"let paper = Paper.pdf(title: "_qs + title + u","_qs);
    code.line(u"                      subtitle: "_qs + SwiftGenerator::literal(analysis.project.name) +
              u" + \" · \" + Paper.today(),"_qs);
    code.open(u"                      parts: ["_qs);
    // The parts take their texts from the same function the chips use, so a control reads alike in
    // both kinds of document.
    const auto text = [&analysis](const KelvasterObject& object) { return textExpression(analysis, object); };
    for (const QString& part : screenDocumentParts(analysis, printed, text))
        code.line(part + u',');
    code.close(u"])"_qs);
    // Both the PDF and the stored file are optional, and when one is missing neither the control
    // nor the notice changes.
    code.open(u"if let paper, let made = Paper.store(paper, named: Paper.fileName(for: "_qs + title +
              u")) {"_qs);
    madeFileInto(*target, *path, u"made"_qs, code);
    code.line(u"notice = \"Made \\(made).\""_qs);
    code.close(u"}"_qs);
    return true;
}

} // namespace kv::swiftgen
