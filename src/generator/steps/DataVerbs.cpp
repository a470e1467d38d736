// The verbs that read and change the app's tables and form state: showing, narrowing, sorting and
// looking up rows, adding up a column, formulas, resetting the form and setting variables. The
// record verbs are handed on to their own emitters.

#include "generator/SwiftEmitters.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepVerbs.h"

#include "core/models/behaviour/AddUpMode.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/Formula.h"
#include "core/models/project/ProjectWalk.h"

#include <cmath>
#include <limits>

namespace kv::swiftgen {

namespace {

// A text spliced into a string literal of the generated code: escaped as the literal escapes it,
// so a quote or a backslash in a designed name cannot end the literal or open an interpolation.
QString insideLiteral(const QString& text)
{
    // The literal comes with its surrounding quotes, and mid() drops just those two characters. A
    // name such as a"b becomes "a\"b" as a literal and leaves here as a\"b, ready to stand between
    // other text in a longer literal.
    const QString literal = SwiftGenerator::literal(text);
    return literal.mid(1, literal.size() - 2);
}

// The column a step matches on: the named one, else the table's first, else none at all.
QString matchColumn(const ActionRule& step, const DatabaseTable& table)
{
    // A named column is returned as it stands, without a check that the table has it. The empty
    // name comes back only for a table without columns.
    if (step.columnName) return *step.columnName;
    return table.columns.isEmpty() ? QString() : table.columns.first().name;
}

// What every verb below starts from: the target, its path and the table the step names.
struct Subject
{
    // Each part is looked up on its own and may be missing, so a verb has to test the parts it
    // uses before it reads them.
    KelvasterObjectPtr object;
    std::optional<QString> path;
    std::optional<DatabaseTable> table;
};

// Writes Swift that takes the row at the control's selected index out of the rows it shows, then
// drops the selection. A target that is missing, has no path, is not bound or shows no rows gets
// no code.
void deleteSelectedRow(const SwiftGenerator& analysis, const Subject& s, Code& code)
{
    if (!s.object || !s.path || !isBound(*s.object)) return;
    const auto rows = shownRows(analysis, *s.object);
    if (!rows) return;
    const QString& p = *s.path;
    // The selection is a bare index and may outlive the rows it was made on. Swift's remove(at:)
    // traps on an index out of range, so with a selection of 5 and three rows left this condition
    // fails and nothing is removed.
    code.open(u"if let index = "_qs + p + u"Selection, "_qs + *rows + u".indices.contains(index) {"_qs);
    // A list box keeps the rows it shows at its own path, so the row is removed there; for other
    // kinds the removal goes to the expression tableExpression gives.
    if (s.object->kind() == ObjectKind::listBox)
        code.line(p + u".remove(at: index)"_qs);
    else
        code.line(*tableExpression(analysis, *s.object, {}) + u".remove(at: index)"_qs);
    // After the removal the same index would point at the row that moved up into the gap, so the
    // selection has to go too.
    code.line(p + u"Selection = nil"_qs);
    code.close(u"}"_qs);
}

// Puts the table's rows into the control, then has a table with an outside source fetched and puts
// the rows in again.
void loadRecords(const SwiftGenerator& analysis, const Subject& s, Code& code)
{
    if (!s.object || !s.path || !s.table) return;
    // A control that shows no list of rows (a map, a canvas, ...) only has the table loaded.
    std::optional<QString> into;
    // For a control that lists no rows this stays empty, and both assignments below are left out
    // while the load itself is still written.
    if (listsRows(*s.object)) into = rowsMember(*s.object, *s.path);
    const QString show =
        into ? *into + u" = database."_qs + analysis.tableProperty(s.table->name) : QString();
    if (into) code.line(show);
    // A local table has nothing to fetch, so its step ends with the one assignment and writes no
    // await.
    if (s.table->source.kind == TableSource::Kind::local) return;
    // The rows held show at once, and again once the source has answered.
    code.line(u"await database.load"_qs + analysis.tableSuffix(s.table->name) + u"()"_qs);
    // The assignment above ran before the load, so the control would go on showing the earlier
    // rows without this second one.
    if (into) code.line(show);
}

// Leaves the control showing the rows whose match column equals the value, ignoring case. The
// value is already a Swift expression and is spliced in unquoted, while the column name still has
// to be made a literal or a property name.
void loadRelated(const SwiftGenerator& analysis, const ActionRule& step, const Subject& s,
                 const QString& value, Code& code)
{
    if (!s.path || !s.table || !s.object) return;
    const QString rows = rowsMember(*s.object, *s.path);
    const QString column = matchColumn(step, *s.table);
    // A big CSV file can hold more rows than the database has in hand, so the matching is left to
    // a database function; a filter over the rows in hand could miss some.
    if (isBigCsvTable(*s.table)) {
        code.line(rows + u" = database.related"_qs + analysis.tableSuffix(s.table->name) + u'(' +
                  SwiftGenerator::literal(column) + u", "_qs + value + u')');
    } else {
        code.open(rows + u" = database."_qs + analysis.tableProperty(s.table->name) + u".filter {"_qs);
        code.line(u"$0."_qs + analysis.columnProperty(s.table->name, column) + u".compare("_qs + value +
                  u", options: .caseInsensitive) == .orderedSame"_qs);
        code.close(u"}"_qs);
    }
    // The index was chosen among the earlier rows and would mark an unrelated one among the new.
    code.line(*s.path + u"Selection = nil"_qs);
}

// Narrows the control to the rows whose match column contains the value. Each run starts from the
// table and not from what the control shows, so a second search replaces the first instead of
// narrowing it further.
void filterList(const SwiftGenerator& analysis, const ActionRule& step, const Subject& s,
                const QString& value, Code& code)
{
    if (!s.path || !s.table || !s.object) return;
    const QString rows = rowsMember(*s.object, *s.path);
    const QString column = matchColumn(step, *s.table);
    const QString whole = u"database."_qs + analysis.tableProperty(s.table->name);
    // A message left by an earlier step, such as the count a sort reports, would no longer
    // describe the rows about to be shown.
    code.line(u"notice = nil"_qs);
    // An empty search text brings the whole table back. The value may be a compound expression and
    // .isEmpty has to apply to all of it, hence operand() here; as a plain argument further down
    // it goes in as it is.
    code.open(u"if "_qs + operand(value) + u".isEmpty {"_qs);
    code.line(rows + u" = "_qs + whole);
    code.close(u"} else {"_qs);
    // close() steps the indentation back for the line it writes, so the else branch steps in again
    // by hand, and the last close() of the pair takes that step back.
    code.indent();
    if (isBigCsvTable(*s.table)) {
        code.line(rows + u" = database.searching"_qs + analysis.tableSuffix(s.table->name) + u'(' +
                  SwiftGenerator::literal(column) + u", "_qs + value + u')');
    } else {
        // Unlike loadRelated, part of the text is enough here: "an" finds both "Anna" and "Jan".
        code.line(rows + u" = "_qs + whole + u".filter {"_qs);
        code.line(u"    $0."_qs + analysis.columnProperty(s.table->name, column) +
                  u".localizedCaseInsensitiveContains("_qs + value + u')');
        code.line(u"}"_qs);
    }
    code.close(u"}"_qs);
    code.line(*s.path + u"Selection = nil"_qs);
}

// Sorts what the control shows by a column given as a number from zero. A table's column is sorted
// by its property, a big CSV table on disk when the control shows it unnarrowed, and rows made of
// plain cells by the cell at that position.
void sortList(const SwiftGenerator& analysis, const ActionRule& step, const Subject& s, Code& code)
{
    if (!s.path || !s.object || !isBound(*s.object)) return;
    const auto rows = shownRows(analysis, *s.object);
    if (!rows) return;
    // A column number that is not finite, or too large to be any position, names no column and
    // sorts nothing.
    const double whole = std::trunc(step.numberValue);
    // This has to stand before the cast: turning a NaN or an out-of-range double into an integer
    // is undefined in C++.
    if (!std::isfinite(whole) || std::fabs(whole) > double(std::numeric_limits<int>::max())) return;
    // The fraction was cut towards zero, so 2.9 means column 2, the third one, and -0.5 means
    // column 0.
    const auto n = qsizetype(whole);
    const QString into = rowsMember(*s.object, *s.path);
    const auto table = analysis.project.schema.table(boundTable(*s.object));
    // The step's yes-or-no says which way: up unless it is turned off.
    const QString ascending = step.boolValue ? u"true"_qs : u"false"_qs;
    // The direction is needed in two forms: the sort on disk takes a Bool, while the closures
    // compare with an ordering.
    const QString order = step.boolValue ? u".orderedAscending"_qs : u".orderedDescending"_qs;
    // Positions count from zero, so a table of four columns answers to 0 through 3.
    if (table && n >= 0 && n < table->columns.size()) {
        const QString column = table->columns.at(n).name;
        const QString upper = analysis.tableSuffix(table->name);
        const QString member = analysis.columnProperty(table->name, column);
        // localizedStandardCompare orders digits by their value, so "Item 2" comes before "Item
        // 10". Rows with equal text answer false both ways round, which is the strict ordering
        // Swift's sorted asks of its closure.
        const QString inHand = into + u" = "_qs + *rows + u".sorted { $0."_qs + member + u".localizedStandardCompare($1."_qs +
                               member + u") == "_qs + order + u" }"_qs;
        if (isBigCsvTable(*table)) {
            // The database keeps a row count for the file beside the rows it has in hand. With a
            // total of 50000 and 1000 in hand the sort goes to disk, provided the control shows
            // those same 1000 in the same order; with 1000 of 1000 it sorts in hand.
            const QString held = u"database."_qs + analysis.tableProperty(table->name);
            const QString total = held + u"Total"_qs;
            // The file is sorted where the list shows the table and the file holds more rows than are
            // in hand; a list a search or a record narrowed sorts what it shows, and stays narrowed.
            code.open(u"if "_qs + total + u" > "_qs + held + u".count && "_qs + *rows + u".map(\\.id) == "_qs + held +
                      u".map(\\.id) {"_qs);
            // The doubled backslash leaves a Swift interpolation in the generated text, so the
            // count is filled in at run time. The table's name is known now and lands inside the
            // same literal, so it has to be escaped on the way.
            code.line(u"notice = \"Sorting all \\("_qs + total + u".formatted()) rows of "_qs +
                      insideLiteral(table->name) + u" on disk\u2026\""_qs);
            code.line(u"progress = WorkNote(caption: \"Sorting "_qs + insideLiteral(table->name) +
                      u" on disk\")"_qs);
            // The step does not wait for this task: the steps after it run while the file is still
            // being sorted, and the control keeps its earlier rows until then.
            code.open(u"Task {"_qs);
            // A plain Task would inherit the actor it is started on; the detached one sorts away
            // from it, and only the result comes back.
            code.line(u"let sorted = await Task.detached { Database.sorted"_qs + upper + u'(' +
                      SwiftGenerator::literal(column) + u", ascending: "_qs + ascending + u") }.value"_qs);
            // The sorted rows pass through the database on their way to the control, so that it
            // and the control hold the same ones. The condition above compares their ids the next
            // time the step runs.
            code.line(into + u" = database.kept"_qs + upper + u"(sorted.rows, sortedBy: "_qs +
                      SwiftGenerator::literal(column) + u", ascending: "_qs + ascending + u')');
            // The larger count wins: a known total of 50000 stays even if the sort reports 48000,
            // while a sort that finds 52000 raises it.
            code.line(total + u" = max("_qs + total + u", sorted.total)"_qs);
            // The progress note was set before the task began, and this line takes it down, so it
            // has to stay after the await.
            code.line(u"progress = nil"_qs);
            // The message is one Swift expression over two lines, giving for instance: Sorted all
            // 50,000 rows by Name — the first 1,000 are in hand.
            code.line(u"notice = \"Sorted all \\(sorted.total.formatted()) rows by "_qs +
                      insideLiteral(column) + u" \u2014 \""_qs);
            code.line(u"       + \"the first \\(sorted.rows.count.formatted()) are in hand.\""_qs);
            code.close(u"}"_qs);
            code.close(u"} else {"_qs);
            code.indent();
            code.line(inHand);
            code.close(u"}"_qs);
        } else {
            code.line(inHand);
        }
        // Rows sorted by a column property are done here; what follows treats a row as an array of
        // cells.
        return;
    }
    const QString at = QString::number(n);
    code.open(into + u" = "_qs + *rows + u".sorted {"_qs);
    // Rows may differ in length. With column 3 and a row of two cells the index is not there, and
    // the row is compared as an empty text instead of trapping.
    code.line(u"let a = $0.indices.contains("_qs + at + u") ? $0["_qs + at + u"] : \"\""_qs);
    code.line(u"let b = $1.indices.contains("_qs + at + u") ? $1["_qs + at + u"] : \"\""_qs);
    code.line(u"return a.localizedStandardCompare(b) == "_qs + order);
    code.close(u"}"_qs);
}

// Puts into the target the result column of the first row, in table order, whose match column
// equals the value ignoring case. When no row matches, the optional chain ends in the empty text,
// so the target is emptied and does not keep an earlier answer.
void lookupValue(const SwiftGenerator& analysis, const ActionRule& step, const Subject& s,
                 const QString& value, Code& code)
{
    // Both columns must be named: unlike matchColumn, nothing falls back to the table's first
    // column.
    if (!s.object || !s.table || !step.columnName || !step.resultColumn) return;
    const QString& table = s.table->name;
    code.addLines(assignText(analysis,
                             u"(database."_qs + analysis.tableProperty(table) + u".first(where: { $0."_qs +
                                 analysis.columnProperty(table, *step.columnName) + u".compare("_qs + value +
                                 u", options: .caseInsensitive) == .orderedSame })?."_qs +
                                 analysis.columnProperty(table, *step.resultColumn) + u" ?? \"\")"_qs,
                             *s.object)
                      .lines);
}

// Builds one Swift expression in stages: the rows, narrowed if a match column is named, then the
// result column read as numbers, then the sum, average or other figure the mode asks for, written
// into the target as text.
void addUp(const SwiftGenerator& analysis, const ActionRule& step, const Subject& s, const QString& value,
           Code& code)
{
    if (!s.object || !s.table || !step.resultColumn) return;
    const QString& table = s.table->name;
    QString source = u"database."_qs + analysis.tableProperty(table);
    // Without a match column the figure covers the whole table, and the value plays no part.
    if (step.columnName)
        source += u".filter { $0."_qs + analysis.columnProperty(table, *step.columnName) + u".compare("_qs +
                  value + u", options: .caseInsensitive) == .orderedSame }"_qs;
    const QString numbers = source + u".map { Calc.number($0."_qs +
                            analysis.columnProperty(table, *step.resultColumn) + u") }"_qs;
    // A missing option, or one that names no mode, counts as a total.
    const AddUpMode mode =
        step.option ? enumFromRaw<AddUpMode>(*step.option).value_or(AddUpMode::total) : AddUpMode::total;
    QString number;
    switch (mode) {
    case AddUpMode::howMany:
        // This counts rows and not numbers, so a row with an empty result cell counts too. It
        // returns early because a count is not a figure in the column's own terms and skips
        // columnText.
        code.addLines(assignText(analysis, u"String("_qs + source + u".count)"_qs, *s.object).lines);
        return;
    case AddUpMode::average:
        // The closure holds the numbers in n so that they are worked out once for both sum and
        // count, and is called on the spot. 2, 4 and 9 give 15 / 3 = 5; no rows give 0, where the
        // division would be 0 / 0.
        number =
            u"{ let n = "_qs + numbers + u"; return n.isEmpty ? 0 : n.reduce(0, +) / Double(n.count) }()"_qs;
        break;
    case AddUpMode::smallest:
        // min() and max() give nil for no rows, so both fall back to 0, as the average and the
        // total do.
        number = numbers + u".min() ?? 0"_qs;
        break;
    case AddUpMode::largest:
        number = numbers + u".max() ?? 0"_qs;
        break;
    case AddUpMode::total:
        number = numbers + u".reduce(0, +)"_qs;
        break;
    }
    // columnText gets the definition of the result column along with the number. It stays empty
    // when the table has no column of exactly that name.
    std::optional<DatabaseColumn> column;
    for (const DatabaseColumn& candidate : s.table->columns)
        if (candidate.name == *step.resultColumn) {
            column = candidate;
            break;
        }
    code.addLines(assignText(analysis, columnText(number, column), *s.object).lines);
}

// Declared ahead of its definition because calculate hands its result on to it.
void setVariable(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                 const QString& value, Code& code);

// Turns the step's formula into a Swift expression and writes its text to the target field, to a
// variable, or to both. With neither to take the result, nothing is written.
void calculate(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
               const QStringList& inputs, const Subject& s, Code& code)
{
    // A label can take the result only if the analysis lists it among the written ones.
    const bool takesText = s.path && s.object &&
                           (isTextEntry(s.object->kind()) ||
                            (s.object->kind() == ObjectKind::label && analysis.writtenLabels.contains(s.object->id)));
    // For this verb columnName holds the name of a variable, which setVariable looks up, and not a
    // table column.
    const bool keeps = step.columnName && !step.columnName->isEmpty();
    if (!takesText && !keeps) return;
    const Formula formula(step.stringValue);
    // A text that yields no formula has no root; the target and the variable then keep what they
    // hold.
    if (!formula.root) return;
    const std::optional<QUuid> module = analysis.stepPlaces.value(step.id).module;
    // Formula::code asks back for what only the project can tell: the first callback turns a name
    // into Swift as seen from this screen and module, the second a sum over a list's column.
    const QString swift = Formula::code(
        *formula.root, [&](const QString& name) { return formulaName(analysis, name, screen, inputs, module); },
        [&](const QString& list, const QString& column) {
            return formulaSum(analysis, list, column, screen);
        });
    if (takesText) code.addLines(assignText(analysis, u"Calc.text("_qs + swift + u')', *s.object).lines);
    if (keeps) setVariable(analysis, step, screen, u"Calc.text("_qs + swift + u')', code);
}

// What Clear Form does to the screen, as statements inside its state: every field as designed.
QStringList clearedMembers(const SwiftGenerator& analysis, const KScreen& screen)
{
    // The lines name the members bare, without a route to the screen, so they only make sense
    // inside the state's own method that formClearing writes.
    Code code;
    for (const auto& field : screen.scrollForm->fields) {
        // A field without a path has no member in the state to assign.
        if (!analysis.controlPath(field->id)) continue;
        const QString p = analysis.objectName(*field);
        switch (field->kind()) {
        case ObjectKind::textField:
        case ObjectKind::textArea:
            code.line(p + u" = \"\""_qs);
            break;
        case ObjectKind::datePicker:
            code.line(datePickerReset(static_cast<const KDatePicker&>(*field), p));
            break;
        case ObjectKind::picker:
            // A cleared picker shows its first option, whatever it was designed with.
            code.line(p + u" = 0"_qs);
            break;
        case ObjectKind::switchControl:
            // A switch goes back to its designed value, which may be on, not simply to off.
            code.line(p + (static_cast<const KSwitch&>(*field).value ? u" = true"_qs : u" = false"_qs));
            break;
        case ObjectKind::slider:
            code.line(p + u" = "_qs + doubleLiteral(static_cast<const KSlider&>(*field).clampedValue()));
            break;
        case ObjectKind::imageView:
            // Only the image views the analysis lists here have a Photo member; a line for another
            // one would name something that does not exist.
            if (analysis.photoImageViews.contains(field->id))
                code.line(p + u"Photo = "_qs +
                          SwiftGenerator::literal(static_cast<const KImageView&>(*field).imageName));
            break;
        default:
            break;
        }
    }
    // Only a screen whose form is filled from a table has an editingRecord to drop.
    if (analysis.formFillSource(screen)) code.line(u"editingRecord = nil"_qs);
    return code.lines;
}

// Whether a Clear Form step is written for the screen: one of its own handlers', one of the app's
// when it is the app's screen, or a module's that plays on it.
bool clearsForm(const SwiftGenerator& analysis, const KScreen& screen)
{
    return analysis.clearedForms.contains(screen.id);
}

// Writes only the call. The method comes from formClearing, and both leave out their part when
// clearedMembers is empty; change the two together, or the call may name a method that was never
// written.
void clearForm(const SwiftGenerator& analysis, const KScreen& screen, Code& code)
{
    if (!clearedMembers(analysis, screen).isEmpty()) code.line(analysis.route(screen) + u".clear()"_qs);
}

// The value is a Swift expression. A text variable takes it directly; a variable of another type
// first has it tried against that type at run time.
void setVariable(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                 const QString& value, Code& code)
{
    // columnName carries the variable's name here.
    if (!step.columnName) return;
    // The step's module's own variables are in its sight too, as in the preview.
    const std::optional<QUuid> module = analysis.stepPlaces.value(step.id).module;
    // The lookup takes the screen and the module into account, not the name alone. A name that is
    // not found writes nothing.
    const auto variable = ProjectVariable::named(*step.columnName, screen.id, module, analysis.project.variables);
    if (!variable) return;
    const QString into = u"variables."_qs + analysis.variableProperty(*variable);
    if (variable->type == ColumnType::text) {
        code.line(into + u" = "_qs + value);
        return;
    }
    // A value that fits the type is kept in its canonical form, any other text as it came, and the
    // person is told so.
    code.line(u"let value = "_qs + value);
    // canonical gives nil for a text that does not fit the type, which leads to the else branch;
    // the type and scale are fixed now, the value only when the step runs.
    code.open(u"if let fitting = ColumnValue.canonical(value, as: "_qs +
              SwiftGenerator::literal(rawText(variable->type)) + u", scale: "_qs +
              QString::number(variable->scale) + u") {"_qs);
    code.line(into + u" = fitting"_qs);
    code.close(u"} else {"_qs);
    code.indent();
    code.line(into + u" = value"_qs);
    // Only the value is joined in at run time. The rest, the variable's name included, is known
    // now and goes through literal() as one piece, so quotes in the name are escaped.
    code.line(u"notice = \"\u201C\" + value + "_qs +
              SwiftGenerator::literal(u"\u201D is not "_qs + title(variable->type).toLower() + u" \u2014 "_qs +
                                      *step.columnName + u" kept it as it is."_qs));
    code.close(u"}"_qs);
}

} // namespace

// True means that the verb belongs here, even when a missing target left the step without code.
// False means that nothing was written and the verb is someone else's to handle.
bool dataVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                  const QStringList& inputs, Code& code)
{
    const Subject s{analysis.object(step.targetObjectID), analysis.controlPath(step.targetObjectID),
                    analysis.project.schema.table(step.targetTable)};
    // Kept as a lambda so that the value is worked out only for the verbs that use one.
    const auto value = [&] { return valueText(analysis, step, inputs); };
    switch (step.verb) {
    case ActionVerb::addRow:
        code.addLines(addRowCode(analysis, step, screen, inputs).lines);
        return true;
    case ActionVerb::saveRecord:
    case ActionVerb::updateRecord:
        code.addLines(saveRecordCode(analysis, step, screen, step.verb == ActionVerb::updateRecord).lines);
        return true;
    case ActionVerb::deleteRecord:
        code.addLines(deleteRecordCode(analysis, step, screen).lines);
        return true;
    case ActionVerb::fillFormFromRow:
        code.addLines(fillFormCode(analysis, step, screen).lines);
        return true;
    case ActionVerb::deleteSelectedRow:
        deleteSelectedRow(analysis, s, code);
        return true;
    case ActionVerb::loadRecords:
        loadRecords(analysis, s, code);
        return true;
    case ActionVerb::loadRelated:
        loadRelated(analysis, step, s, value(), code);
        return true;
    case ActionVerb::filterList:
        filterList(analysis, step, s, value(), code);
        return true;
    case ActionVerb::sortList:
        sortList(analysis, step, s, code);
        return true;
    case ActionVerb::lookupValue:
        lookupValue(analysis, step, s, value(), code);
        return true;
    case ActionVerb::addUp:
        addUp(analysis, step, s, value(), code);
        return true;
    case ActionVerb::calculate:
        calculate(analysis, step, screen, inputs, s, code);
        return true;
    case ActionVerb::clearForm:
        clearForm(analysis, screen, code);
        return true;
    case ActionVerb::setVariable:
        setVariable(analysis, step, screen, value(), code);
        return true;
    default:
        return false;
    }
}

// Writes the extension that holds the clear() method clearForm calls. The result is empty when no
// Clear Form step is written for the screen or nothing on it can be cleared.
QStringList formClearing(const SwiftGenerator& analysis, const KScreen& screen)
{
    if (!clearsForm(analysis, screen)) return {};
    const QStringList members = clearedMembers(analysis, screen);
    if (members.isEmpty()) return {};
    Code code;
    code.open(u"extension "_qs + analysis.screenBaseOf(screen) + u"State {"_qs);
    code.line(u"/// What Clear Form leaves: every field as designed, and no record being edited."_qs);
    // The method assigns to its own members, which Swift allows in a struct only when it is marked
    // mutating.
    code.open(u"mutating func clear() {"_qs);
    code.addLines(members);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
