// Fill Form From Row: the row selected in a bound control is copied into the controls of a form
// screen, each control taking the column it names (or the one at its position among the controls
// of its kind) in its own way, and the screen remembers the row as the record it is editing.

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/records/FormColumns.h"
#include "core/models/project/ProjectWalk.h"

namespace kv::swiftgen {

namespace {

// The controls that can show a table's rows and keep a selected one.
bool picksRows(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::listBox:
    case ObjectKind::calendar:
    case ObjectKind::photoGrid:
    case ObjectKind::map:
    case ObjectKind::model:
    case ObjectKind::canvas:
    case ObjectKind::gantt:
        return true;
    default:
        return false;
    }
}

struct Filling
{
    const SwiftGenerator& analysis;
    const DatabaseTable& table;
    QStringList headings;
    QStringList columns;
    QString row;

    std::optional<qsizetype> named(const QString& caption, const QString& name) const
    {
        const auto at = headingIndexForField(caption, name, headings, columns);
        if (at && *at >= 0 && *at < columns.size()) return at;
        return std::nullopt;
    }
    // The column the n-th control of a kind takes when it names none.
    std::optional<qsizetype> positional(qsizetype n) const
    {
        return n < columns.size() ? std::optional(n) : std::nullopt;
    }
    QString cell(qsizetype at) const
    {
        return row + u'.' + analysis.columnProperty(table.name, columns.at(at));
    }
};

// The controls of one kind in form order that name a column by caption or name, each with that
// column. A control that names none keeps its value: a switch is not turned on by whatever column
// happens to stand at its position.
QList<std::pair<KelvasterObjectPtr, qsizetype>>
byColumn(const Filling& filling, const QList<KelvasterObjectPtr>& form, ObjectKind kind)
{
    QList<std::pair<KelvasterObjectPtr, qsizetype>> taken;
    for (const auto& control : form)
        if (control->kind() == kind)
            if (const auto at = filling.named(formCaption(*control), control->name)) taken.append({control, *at});
    return taken;
}

} // namespace

QStringList formFillLines(const SwiftGenerator& analysis, const DatabaseTable& table, const QStringList& headings,
                          const KScreen& formScreen, const QString& row)
{
    Code code;
    const QList<KelvasterObjectPtr>& form = formScreen.scrollForm->fields;
    const Filling filling{analysis, table, headings, table.columnNames(), row};
    const QString formState = analysis.route(formScreen);

    // Text fields go by position only when none of them names a column.
    const auto isTextField = [](const KelvasterObjectPtr& control) { return isTextEntry(control->kind()); };
    QList<std::pair<KelvasterObjectPtr, qsizetype>> textFields;
    for (const auto& control : form)
        if (isTextField(control))
            if (const auto at = filling.named(formCaption(*control), control->name))
                textFields.append({control, *at});
    if (textFields.isEmpty()) {
        qsizetype n = 0;
        for (const auto& control : form) {
            if (!isTextField(control)) continue;
            if (const auto at = filling.positional(n++)) textFields.append({control, *at});
        }
    }
    for (const auto& [control, at] : textFields)
        if (const auto p = analysis.controlPath(control->id)) code.line(*p + u" = "_qs + filling.cell(at));

    for (const auto& [control, at] : byColumn(filling, form, ObjectKind::datePicker))
        if (const auto p = analysis.controlPath(control->id))
            // The cell as it is: an empty cell leaves the picker empty, so that a record saved from
            // the form keeps its cell empty rather than the day the picker showed before.
            code.line(*p + u" = "_qs + filling.cell(at));

    for (const auto& [control, at] : byColumn(filling, form, ObjectKind::picker)) {
        const auto p = analysis.controlPath(control->id);
        if (!p) continue;
        code.line(u"if let match = "_qs +
                  analysis.optionsProperty(static_cast<const KPicker&>(*control), formScreen, false) +
                  u".firstIndex(where: {"_qs);
        code.line(u"    $0.compare("_qs + filling.cell(at) +
                  u", options: .caseInsensitive) == .orderedSame }) {"_qs);
        code.indent();
        code.line(*p + u" = match"_qs);
        code.outdent();
        code.line(u"}"_qs);
    }

    // A picture is matched by its name alone and never by position.
    for (const auto& control : form)
        if (control->kind() == ObjectKind::imageView && analysis.photoImageViews.contains(control->id))
            if (const auto at = filling.named({}, control->name))
                code.line(formState + u'.' + analysis.objectName(*control) + u"Photo = "_qs +
                          filling.cell(*at));

    for (const auto& [control, at] : byColumn(filling, form, ObjectKind::slider))
        if (const auto p = analysis.controlPath(control->id))
            code.line(*p + u" = Calc.number("_qs + filling.cell(at) + u')');

    for (const auto& [control, at] : byColumn(filling, form, ObjectKind::switchControl))
        if (const auto p = analysis.controlPath(control->id))
            code.line(*p + u" = "_qs + yesWordTest(filling.cell(at)));

    const auto label = std::ranges::find_if(
        form, [](const KelvasterObjectPtr& control) { return control->kind() == ObjectKind::label; });
    if (label != form.end() && analysis.writtenLabels.contains((*label)->id) && !table.columns.isEmpty())
        if (const auto p = analysis.controlPath((*label)->id)) code.line(*p + u" = "_qs + filling.cell(0));

    if (analysis.formFillSource(formScreen) == table.name) code.line(formState + u".editingRecord = "_qs + row);
    return code.lines;
}

namespace {

// What a Fill Form step copies and where: the rows it picks from, the table and the headings that
// name its columns, and the form it fills.
struct Fill
{
    QString path;
    QString rows;
    DatabaseTable table;
    QStringList headings;
    const KScreen* form = nullptr;
};

std::optional<Fill> fillOf(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen)
{
    const auto list = analysis.object(step.targetObjectID);
    if (!list || !picksRows(list->kind())) return std::nullopt;
    const auto bound = boundTable(*list);
    const auto path = analysis.controlPath(list->id);
    if (!bound || !path) return std::nullopt;
    const auto table = analysis.project.schema.table(bound);
    if (!table) return std::nullopt;
    const auto named = stepScreen(analysis, step.sourceObjectID);
    const bool isList = list->kind() == ObjectKind::listBox;
    return Fill{*path, isList ? *path : u"database."_qs + analysis.tableProperty(table->name), *table,
                isList ? static_cast<const KListBox&>(*list).columnHeadings : table->columnNames(),
                named ? named.get() : &screen};
}

// The lines of every Fill Form step of the project that fills the form from the table, each as the
// step writes it; a module's steps as they play on its own screen.
QList<QStringList> fillsOf(const SwiftGenerator& analysis, const KScreen& form, const QString& table)
{
    QList<QStringList> fills;
    for (const auto& [step, screen] : analysis.formFills.value(form.id)) {
        const auto fill = fillOf(analysis, *step, *screen);
        if (fill && fill->form->id == form.id && fill->table.name == table)
            fills.append(formFillLines(analysis, fill->table, fill->headings, form, u"row"_qs));
    }
    return fills;
}

// Whether the form's filling from the table is a method of its own, named after the form: so it is
// when every step that fills the form from the table copies the same cells into the same fields.
bool fillsByMethod(const QList<QStringList>& fills)
{
    return !fills.isEmpty() && std::ranges::all_of(fills, [&](const QStringList& lines) { return lines == fills.first(); });
}

QString fillMethod(const SwiftGenerator& analysis, const KScreen& form)
{
    return u"fill"_qs + analysis.screenBaseOf(form);
}

} // namespace

Code fillFormCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen)
{
    Code code;
    const auto fill = fillOf(analysis, step, screen);
    if (!fill) return code;
    code.open(u"if let picked = "_qs + fill->path + u"Selection, "_qs + fill->rows + u".indices.contains(picked) {"_qs);
    const QStringList lines = formFillLines(analysis, fill->table, fill->headings, *fill->form, u"row"_qs);
    if (const QList<QStringList> fills = fillsOf(analysis, *fill->form, fill->table.name);
        fillsByMethod(fills) && fills.first() == lines) {
        code.line(fillMethod(analysis, *fill->form) + u"(from: "_qs + fill->rows + u"[picked])"_qs);
    } else {
        code.line(u"let row = "_qs + fill->rows + u"[picked]"_qs);
        code.addLines(lines);
    }
    code.close(u"}"_qs);
    return code;
}

QStringList formFillers(const SwiftGenerator& analysis, const KScreen& form)
{
    Code code;
    for (const DatabaseTable& table : analysis.project.schema.tables) {
        const QList<QStringList> fills = fillsOf(analysis, form, table.name);
        if (!fillsByMethod(fills)) continue;
        if (code.lines.isEmpty()) code.open(u"extension AppModel {"_qs);
        else code.line({});
        code.line(u"/// Fill Form From Row: a row of "_qs + table.name + u" copied into the fields of "_qs + form.name +
                  u"."_qs);
        code.open(u"func "_qs + fillMethod(analysis, form) + u"(from row: "_qs + analysis.rowType(table.name) + u") {"_qs);
        code.addLines(fills.first());
        code.close(u"}"_qs);
    }
    if (!code.lines.isEmpty()) code.close(u"}"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
