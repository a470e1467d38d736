/*
 * Builds the Swift text through which the emitters of single controls reach bound data: an
 * expression for a control's rows, one for the table behind them, and extensions that offer a row
 * as a dictionary of column names. The prefix a caller passes decides whether that text works
 * inside the app model or in a view that holds the model. Missing bindings and handlers come back
 * as an empty optional, and the caller picks the fallback. A table bound on several screens gets
 * its extension from one of them, which recordTables settles through firstToBind.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/records/RecordQueries.h"

namespace kv::swiftgen {

std::optional<QString> rowsExpression(const SwiftGenerator& analysis, const KelvasterObject& control,
                                      const KScreen& screen, const QString& prefix)
{
    const auto table = boundTable(control);
    if (!table) return std::nullopt;
    const QString own = prefix + statePath(analysis, screen, false) + u'.' + analysis.objectName(control);
    switch (control.kind()) {
    case ObjectKind::listBox:
        return own;
    case ObjectKind::model:
    case ObjectKind::chart:
    case ObjectKind::calendar:
    case ObjectKind::photoGrid:
        // The parentheses let a caller append .map or .count to the whole choice; without them the
        // call would bind to the table alone. The table is read while the control's own Rows
        // member is nil.
        return u'(' + own + u"Rows ?? "_qs + prefix + u"database."_qs + analysis.tableProperty(*table) + u')';
    default:
        return prefix + u"database."_qs + analysis.tableProperty(*table);
    }
}

std::optional<QString> tableExpression(const SwiftGenerator& analysis, const KelvasterObject& control,
                                       const QString& prefix)
{
    const auto table = boundTable(control);
    if (!table) return std::nullopt;
    return prefix + u"database."_qs + analysis.tableProperty(*table);
}

// Returns the spelling found in the list, not the one asked for, so the caller can look up the
// column's property with it.
std::optional<QString> findIgnoringCase(const QString& text, const QStringList& texts)
{
    if (const auto index = indexOfTextIgnoringCase(texts, text)) return texts.at(*index);
    return std::nullopt;
}

QStringList tablePlaceholder(double height)
{
    return {u"Text(\"Bind a table\").foregroundStyle(.secondary)"_qs,
            u"    .frame(maxWidth: .infinity, minHeight: "_qs + wholeNumber(height) + u')'};
}

// For a control that fills the height, the designed height turns into the minimum and ideal
// instead of a fixed size.
QString heightFrame(const KelvasterObject& control, double height)
{
    const QString h = wholeNumber(height);
    return control.fillsHeight
               ? u".frame(minHeight: "_qs + h + u", idealHeight: "_qs + h + u", maxHeight: .infinity)"_qs
               : u".frame(height: "_qs + h + u')';
}

// An awaited call needs an asynchronous context, so the handler is wrapped in a task on the main
// actor.
std::optional<QString> runLine(const SwiftGenerator& analysis, const KelvasterObject& control, ActionTrigger trigger, const QString& argument)
{
    const auto call = handlerCall(analysis, control, trigger, argument);
    if (!call) return std::nullopt;
    return u"Task { @MainActor in await "_qs + *call + u" }"_qs;
}

} // namespace kv::swiftgen

namespace kv::swiftgen {

// The first screen in project order with such a control owns the table: if screens A and B both
// bind Orders to a canvas, A gets true and B false. Without this the app would declare the same
// member twice and not compile.
bool firstToBind(const KelvasterProject& project, const KScreen& screen, ObjectKind kind,
                 const QString& table)
{
    for (const auto& candidate : project.screens)
        if (std::ranges::any_of(candidate->scrollForm->fields, [&](const KelvasterObjectPtr& field) {
                return field->kind() == kind && boundTable(*field) == table;
            }))
            return candidate->id == screen.id;
    return false;
}

QList<DatabaseTable> recordTables(const SwiftGenerator& analysis, const KScreen& screen, ObjectKind kind)
{
    QList<DatabaseTable> tables;
    for (const auto& field : screen.scrollForm->fields) {
        if (field->kind() != kind) continue;
        const auto table = analysis.project.schema.table(boundTable(*field));
        // Skips a binding the schema does not know and a second control of this screen on the same
        // table.
        if (!table ||
            std::ranges::any_of(tables, [&](const DatabaseTable& t) { return t.name == table->name; }))
            continue;
        if (firstToBind(analysis.project, screen, kind, table->name)) tables.append(*table);
    }
    return tables;
}

void recordDictionary(Code& code, const SwiftGenerator& analysis, const DatabaseTable& table,
                      const QString& member)
{
    code.open(u"var "_qs + member + u": [String: String] {"_qs);
    code.open(u"["_qs);
    for (const auto& name : table.columnNames())
        code.line(SwiftGenerator::literal(name) + u": "_qs + analysis.columnProperty(table.name, name) +
                  u","_qs);
    code.close(u"]"_qs);
    code.close(u"}"_qs);
}

QStringList recordExtensions(const SwiftGenerator& analysis, const KScreen& screen, ObjectKind kind,
                             const QString& mark, const QString& comment, const QString& member)
{
    Code code;
    for (const DatabaseTable& table : recordTables(analysis, screen, kind)) {
        code.line(u"// MARK: - "_qs + table.name + mark);
        code.line({});
        code.open(u"extension "_qs + analysis.rowType(table.name) + u" {"_qs);
        code.line(comment);
        recordDictionary(code, analysis, table, member);
        code.close(u"}"_qs);
        code.line({});
    }
    return code.lines;
}

QString boolLiteral(bool value)
{
    return value ? u"true"_qs : u"false"_qs;
}

// On true the stack is left open, and the caller must write its closing brace after the control.
bool openCaptionGroup(Code& code, const QString& caption)
{
    if (caption.isEmpty()) return false;
    code.open(u"VStack(alignment: .leading, spacing: 8) {"_qs);
    code.line(u"Text("_qs + SwiftGenerator::literal(caption) +
              u").font(.caption).foregroundStyle(.secondary)"_qs);
    return true;
}

} // namespace kv::swiftgen
