// Save, Update and Delete Record: whole records of a table built from the form or picked from a
// list. On a screen that a list fills, Update and Delete mean the record the screen is editing.

#include "generator/SwiftEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv::swiftgen {

namespace {

// Whether a Fill Form From Row fills the screen from this table.
bool editsRecordsOf(const SwiftGenerator& analysis, const KScreen& screen, const DatabaseTable& table)
{
    return analysis.formFillSource(screen) == table.name;
}

void writeBack(const SwiftGenerator& analysis, WriteBack::Change change, const DatabaseTable& table,
               const QString& record, Code& code)
{
    if (const auto call = writeBackCall(analysis, change, table.name, record)) code.line(*call);
}

// Every screen that shows the record just updated shows it as it is now: its form is filled from
// it again, so a detail screen behind the form that saved it does not keep the old values.
QStringList shownRecordLines(const SwiftGenerator& analysis, const DatabaseTable& table)
{
    // Every update of the table writes the same lines: they are made once.
    return analysis.linesOnce(u"records shown of "_qs + table.name, [&analysis, &table] {
        Code code;
        for (const auto& screen : analysis.screensFilledFrom.value(table.name)) {
            code.open(u"if "_qs + analysis.route(*screen) + u".editingRecord?.id == record.id {"_qs);
            code.addLines(formFillLines(analysis, table, table.columnNames(), *screen, u"record"_qs));
            code.close(u"}"_qs);
        }
        return code.lines;
    });
}

} // namespace

// The lists of the table show the record changed (or no more, without a record), each row at the
// record's id, and go on showing what they showed besides: a search's rows stay a search's rows.
QStringList changedInLists(const SwiftGenerator& analysis, const QString& tableName, const QString& id,
                           const std::optional<QString>& record, const QString& except = {})
{
    QStringList lines;
    const QString rowType = analysis.rowType(tableName);
    for (const auto& field : analysis.listsShowing.value(tableName)) {
        const auto path = analysis.controlPath(field->id);
        if (!path || *path == except) continue;
        if (record)
            lines.append(*path + u" = "_qs + *path + u".map { (shown: "_qs + rowType + u") -> "_qs + rowType +
                         u" in shown.id == "_qs + id + u" ? "_qs + *record + u" : shown }"_qs);
        else
            lines.append(*path + u".removeAll { (shown: "_qs + rowType + u") -> Bool in shown.id == "_qs + id + u" }"_qs);
        lines.append(*path + u"Selection = nil"_qs);
    }
    return lines;
}

QStringList refreshedLists(const SwiftGenerator& analysis, const QString& tableName)
{
    QStringList lines;
    for (const auto& field : analysis.listsShowing.value(tableName)) {
        const auto path = analysis.controlPath(field->id);
        if (!path) continue;
        lines.append(*path + u" = database."_qs + analysis.tableProperty(tableName));
        lines.append(*path + u"Selection = nil"_qs);
    }
    return lines;
}

Code saveRecordCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                    bool isUpdate)
{
    Code code;
    const auto table = analysis.project.schema.table(step.targetTable);
    if (!table) return code;
    const QString rows = u"database."_qs + analysis.tableProperty(table->name);
    const QString made = analysis.rowType(table->name) + u'(' +
                         recordArguments(analysis, screen, table->name, table->columnNames()).join(u", "_qs) +
                         u')';
    const auto saved = [&] {
        code.line(rows + u".append(record)"_qs);
        code.line(u"alert = "_qs + SwiftGenerator::literal(u"Saved 1 record to "_qs + table->name + u'.'));
        writeBack(analysis, WriteBack::Change::added, *table, u"record"_qs, code);
    };
    if (!isUpdate) {
        code.line(u"let record = "_qs + made);
        saved();
        return code;
    }
    // The stored row keeps what the form does not show (a name shown by a label, coordinates); only
    // the form's columns are written over. A row found neither way is a new record, and is reported
    // and written back as one; with nothing on the screen to say which record is meant (no record
    // filled in, no key typed) nothing is written at all.
    const QStringList filled = recordColumns(analysis, screen, table->columnNames());
    const bool byEditing = editsRecordsOf(analysis, screen, *table);
    const bool byKey = !table->columns.isEmpty() && filled.contains(table->columns.first().name);
    const QString nothing =
        u"alert = "_qs +
        SwiftGenerator::literal(u"Nothing was updated: this screen shows no record of "_qs + table->name + u'.');
    if (!byEditing && !byKey) {
        code.line(nothing);
        return code;
    }
    code.line(u"let form = "_qs + made);
    code.line(u"var record = form"_qs);
    const auto updated = [&](const QString& editing) {
        code.line(u"record = "_qs + rows + u"[index]"_qs);
        for (const QString& column : filled) {
            const QString property = analysis.columnProperty(table->name, column);
            code.line(u"record."_qs + property + u" = form."_qs + property);
        }
        code.line(rows + u"[index] = record"_qs);
        if (!editing.isEmpty()) code.line(editing + u".editingRecord = record"_qs);
        code.addLines(shownRecordLines(analysis, *table));
        code.addLines(changedInLists(analysis, table->name, u"record.id"_qs, u"record"_qs));
        code.line(u"alert = "_qs + SwiftGenerator::literal(u"Updated 1 record in "_qs + table->name + u'.'));
        writeBack(analysis, WriteBack::Change::changed, *table, u"record"_qs, code);
    };
    QString head = u"if "_qs;
    if (byEditing) {
        const QString state = analysis.route(screen);
        code.line(u"if let showing = "_qs + state + u".editingRecord,"_qs);
        code.open(u"   let index = "_qs + rows + u".firstIndex(where: { $0.id == showing.id }) {"_qs);
        updated(state);
        code.outdent();
        head = u"} else if "_qs;
    }
    if (byKey) {
        const QString key = analysis.columnProperty(table->name, table->columns.first().name);
        code.open(head + u"let index = "_qs + rows + u".firstIndex(where: { $0."_qs + key + u" == form."_qs +
                  key + u" }) {"_qs);
        updated(QString());
        code.outdent();
        code.open(u"} else if !form."_qs + key + u".isEmpty {"_qs);
        saved();
        // A new record is shown with the table again.
        code.addLines(refreshedLists(analysis, table->name));
        code.close(u"} else {"_qs);
        code.indent();
        code.line(nothing);
        code.close(u"}"_qs);
    } else {
        code.open(u"} else {"_qs);
        code.line(nothing);
        code.close(u"}"_qs);
    }
    return code;
}

Code deleteRecordCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen)
{
    Code code;
    const auto table = analysis.project.schema.table(step.targetTable);
    if (!table || table->columns.isEmpty()) return code;
    const QString rows = u"database."_qs + analysis.tableProperty(table->name);
    if (!step.targetObjectID) {
        if (!editsRecordsOf(analysis, screen, *table)) return code;
        // The record shown is let go, and the lists show it no more, also when it was gone from the
        // table already.
        const QString state = analysis.route(screen);
        code.open(u"if let showing = "_qs + state + u".editingRecord {"_qs);
        code.open(u"if let index = "_qs + rows + u".firstIndex(where: { $0.id == showing.id }) {"_qs);
        code.line(rows + u".remove(at: index)"_qs);
        code.close(u"}"_qs);
        code.line(state + u".editingRecord = nil"_qs);
        code.addLines(changedInLists(analysis, table->name, u"showing.id"_qs, std::nullopt));
        writeBack(analysis, WriteBack::Change::deleted, *table, u"showing"_qs, code);
        code.close(u"}"_qs);
        return code;
    }
    const auto list = analysis.object(step.targetObjectID);
    const auto path = analysis.controlPath(step.targetObjectID);
    if (!list || list->kind() != ObjectKind::listBox || !path) return code;
    const QString& l = *path;
    code.open(u"if let index = "_qs + l + u"Selection, "_qs + l + u".indices.contains(index) {"_qs);
    code.line(u"let picked = "_qs + l + u"[index]"_qs);
    code.line(rows + u".removeAll { $0.id == picked.id }"_qs);
    code.line(l + u".remove(at: index)"_qs);
    code.line(l + u"Selection = nil"_qs);
    // The other lists of the table show the row no more either.
    code.addLines(changedInLists(analysis, table->name, u"picked.id"_qs, std::nullopt, l));
    code.line(u"_ = picked."_qs + analysis.columnProperty(table->name, table->columns.first().name));
    writeBack(analysis, WriteBack::Change::deleted, *table, u"picked"_qs, code);
    code.close(u"}"_qs);
    return code;
}

} // namespace kv::swiftgen
