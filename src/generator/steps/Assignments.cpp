// Putting a computed text into a control, turning a number into a column's stored text, what the
// names of a formula read, and the row that Add Row builds from the form.

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/Formula.h"
#include "core/models/records/RecordQueries.h"

namespace kv::swiftgen {

QString datePickerReset(const KDatePicker& picker, const QString& path)
{
    return path + u" = "_qs + SwiftGenerator::literal(picker.valueText());
}

QString datePickerText(const KDatePicker& picker, const QString& value, const QString& path)
{
    static const QStringList functions{u"dayText"_qs, u"timeText"_qs, u"dayAndTimeText"_qs};
    return path + u" = PickerText."_qs + functions.at(qsizetype(picker.mode)) + u"(from: "_qs + value + u", or: "_qs +
           path + u')';
}

Code assignText(const SwiftGenerator& analysis, const QString& value, const KelvasterObject& object)
{
    Code code;
    const auto path = analysis.controlPath(object.id);
    if (!path) return code;
    const QString& p = *path;
    switch (object.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
        code.line(p + u" = "_qs + value);
        break;
    case ObjectKind::label:
        if (analysis.writtenLabels.contains(object.id)) code.line(p + u" = "_qs + value);
        break;
    case ObjectKind::datePicker:
        code.line(datePickerText(static_cast<const KDatePicker&>(object), value, p));
        break;
    case ObjectKind::picker: {
        const auto placed = analysis.objectsByID.constFind(object.id);
        if (placed == analysis.objectsByID.cend() || !placed->screen) break;
        // In a block of its own: a form may set several pickers side by side.
        code.open(u"do {"_qs);
        code.line(u"let wanted = "_qs + value);
        code.line(u"if let match = "_qs +
                  analysis.optionsProperty(static_cast<const KPicker&>(object), *placed->screen, false) +
                  u".firstIndex(where: {"_qs);
        code.indent();
        code.line(u"    $0.compare(wanted, options: .caseInsensitive) == .orderedSame }) {"_qs);
        code.outdent();
        code.line(p + u" = match"_qs);
        code.line(u"}"_qs);
        code.close(u"}"_qs);
        break;
    }
    case ObjectKind::switchControl:
        code.line(p + u" = "_qs + yesWordTest(value));
        break;
    case ObjectKind::slider:
        code.line(p + u" = Calc.number("_qs + value + u')');
        break;
    case ObjectKind::imageView:
        if (analysis.photoImageViews.contains(object.id)) code.line(p + u"Photo = "_qs + value);
        break;
    default:
        break;
    }
    return code;
}

QString columnText(const QString& number, const std::optional<DatabaseColumn>& column)
{
    if (column && isNumeric(column->type)) {
        const qint64 places = column->type == ColumnType::integer ? 0 : column->scale;
        return u"Calc.decimalText("_qs + number + u", places: "_qs + QString::number(places) + u')';
    }
    return u"Calc.text("_qs + number + u')';
}

QString formulaName(const SwiftGenerator& analysis, const QString& name, const KScreen& screen,
                    const QStringList& inputs, const std::optional<QUuid>& module)
{
    // What the name means as the preview reads it.
    const Formula::NameMeaning meaning =
        Formula::meaningOf(name, inputs, screen.scrollForm->fields, screen.id, module, analysis.project.variables,
                           analysis.project.preferences);
    if (meaning.input) return u"Calc.number("_qs + analysis.inputName(*meaning.input) + u')';
    if (meaning.control) {
        if (const auto text = textExpression(analysis, *meaning.control)) return u"Calc.number("_qs + *text + u')';
        return u"0.0"_qs;
    }
    if (meaning.variable) return u"Calc.number(variables."_qs + analysis.variableProperty(*meaning.variable) + u')';
    // The settings live on the app model, where the steps run.
    if (meaning.setting)
        return u"Calc.number(preferences."_qs + analysis.preferenceProperty(meaning.setting->name) + u')';
    return u"0.0"_qs;
}

QString formulaSum(const SwiftGenerator& analysis, const QString& list, const QString& column,
                   const KScreen& screen)
{
    static const QString none = u"0.0"_qs;
    const auto control = Formula::resolveReference(list, screen.scrollForm->fields);
    if (!control || control->kind() != ObjectKind::listBox) return none;
    const auto path = analysis.controlPath(control->id);
    const auto table = analysis.project.schema.table(boundTable(*control));
    if (!path || !table) return none;
    const QStringList columns = table->columnNames();
    auto at = indexOfTextIgnoringCase(columns, column);
    // A heading the list shows stands for the table column at its position.
    if (!at)
        if (const auto heading =
                indexOfTextIgnoringCase(static_cast<const KListBox&>(*control).columnHeadings, column);
            heading && *heading < columns.size())
            at = heading;
    if (!at) return none;
    return *path + u".reduce(0.0) { $0 + Calc.number($1."_qs +
           analysis.columnProperty(table->name, columns.at(*at)) + u") }"_qs;
}

namespace {
// The first cell of a row added from a screen without text fields, as the preview writes it.
const QString addedRowText = u"New row"_qs;
} // namespace

Code addRowCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                const QStringList& inputs)
{
    Code code;
    const auto target = analysis.object(step.targetObjectID);
    if (!target) return code;
    const auto bound = boundTable(*target);
    const auto path = analysis.controlPath(target->id);
    const auto rows = shownRows(analysis, *target);
    if (!bound || !path || !rows) return code;

    const bool isList = target->kind() == ObjectKind::listBox;
    const QString member = rowsMember(*target, *path);
    QString into = member + u".append("_qs;
    if (!isList) {
        // The control's own narrowed rows, the whole table when nothing narrowed them yet.
        code.line(member + u" = "_qs + *rows);
        into = member + u"?.append("_qs;
    }
    QList<KelvasterObjectPtr> textFields;
    for (const auto& field : screen.scrollForm->fields)
        if (isTextEntry(field->kind())) textFields.append(field);

    if (const auto table = analysis.project.schema.table(bound)) {
        const bool valueCounts = step.valueRef || !step.stringValue.isEmpty();
        const QStringList columns = table->columnNames();
        QStringList arguments;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            std::optional<QString> value;
            if (i == 0 && valueCounts)
                value = valueText(analysis, step, inputs);
            else if (i == 0 && textFields.isEmpty())
                value = SwiftGenerator::literal(addedRowText);
            else if (i < textFields.size())
                value = analysis.controlPath(textFields.at(i)->id);
            if (value) arguments.append(analysis.columnProperty(table->name, columns.at(i)) + u": "_qs + *value);
        }
        const QString rowType = analysis.rowType(table->name);
        // The row is the record the table holds with the same cells (the one a step just saved from
        // the same form, the last of them), so that the list's row and the stored record are one: an
        // update or a delete of the row reaches the record, as in the preview. The cells are compared
        // whole, the record's id set aside.
        code.open(u"do {"_qs);
        code.line(u"let row = "_qs + rowType + u'(' + arguments.join(u", "_qs) + u')');
        code.line(into + u"database."_qs + analysis.tableProperty(table->name) + u".last(where: { (stored: "_qs +
                  rowType + u") -> Bool in var cells = stored; cells.id = row.id; return cells == row }) ?? row)"_qs);
        code.close(u"}"_qs);
        return code;
    }
    if (!isList) return code;
    // A list without a table holds rows of texts, one cell per heading.
    const qsizetype width =
        std::max<qsizetype>(static_cast<const KListBox&>(*target).columnHeadings.size(), 1);
    QStringList cells;
    for (const auto& field : textFields.first(std::min(width, textFields.size())))
        if (const auto cell = analysis.controlPath(field->id)) cells.append(*cell);
    const QString row = cells.isEmpty() ? SwiftGenerator::literal(addedRowText) : cells.join(u", "_qs);
    code.line(into + u'[' + row + u"])"_qs);
    return code;
}

const KScreen& documentScreen(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen)
{
    const auto source = stepScreen(analysis, step.sourceObjectID);
    return source ? *source : screen;
}

QStringList literalList(const QStringList& texts)
{
    QStringList literals;
    literals.reserve(texts.size());
    for (const QString& text : texts)
        literals.append(SwiftGenerator::literal(text));
    return literals;
}

} // namespace kv::swiftgen
