// The record verbs: rows added to and removed from what a control shows, records saved, updated and
// deleted in the play's tables, the record a form makes, and the write-back of every change.

#include "preview/PreviewStepPerformer.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/records/FormColumns.h"
#include "core/models/records/RecordQueries.h"
#include "preview/CloudError.h"
#include "preview/CloudStoring.h"
#include "preview/PostTask.h"
#include "storage/WriteBackRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace kv {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString cellIgnoringCase(const Record& row, const QString& column)
{
    return recordValueIgnoringCase(row, column);
}

QList<std::shared_ptr<KTextField>> textFieldsOf(const KScreen& screen)
{
    QList<std::shared_ptr<KTextField>> out;
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields)
            if (isTextField(*field)) out.append(std::static_pointer_cast<KTextField>(field));
    return out;
}

// The sentence that starts with the table's name when its write-back cannot work; none when it can
// or when the table writes back nowhere.
std::optional<QString> writeBackProblem(const DatabaseTable& table)
{
    const TableSource& source = table.source;
    const WriteBack& writeBack = source.writeBack;
    if (writeBack.to == WriteBack::Destination::none) return std::nullopt;
    const QStringList columns = table.columnNames();
    const auto hasColumn = [&](const QString& name) {
        return std::ranges::any_of(columns, [&](const QString& c) { return sameName(c, name); });
    };
    if (writeBack.to != WriteBack::Destination::calendar) {
        if (writeBack.keyColumn.isEmpty()) return table.name + u" has no key column to write back by."_qs;
        if (!hasColumn(writeBack.keyColumn))
            return table.name + u" has no column "_qs + writeBack.keyColumn + u"."_qs;
    }
    switch (writeBack.to) {
    case WriteBack::Destination::cloud:
        if (source.kind != TableSource::Kind::cloud) return table.name + u" is not read from iCloud."_qs;
        break;
    case WriteBack::Destination::web:
        if (writeBack.address.isEmpty() && source.url.isEmpty())
            return table.name + u" has no address to write back to."_qs;
        break;
    case WriteBack::Destination::calendar:
        if (!writeBack.changedColumn.isEmpty() && !hasColumn(writeBack.changedColumn))
            return table.name + u" has no column "_qs + writeBack.changedColumn + u"."_qs;
        break;
    case WriteBack::Destination::none:
        break;
    }
    return std::nullopt;
}

// The request of a web write-back in its safe form: http or https only, and the row's key one
// segment of the path (a "/" in a key is written as %2F, never as a step down the path).
std::optional<WriteBackRequest> safeRequest(RowChange change, const Record& row, const DatabaseTable& table,
                                            const std::optional<QString>& token)
{
    const WriteBack::Change kind = change == RowChange::insert   ? WriteBack::Change::added
                                   : change == RowChange::update ? WriteBack::Change::changed
                                                                 : WriteBack::Change::deleted;
    auto request = WriteBackRequest::make(kind, row, table, token);
    if (!request) return std::nullopt;
    if (change != RowChange::insert) {
        QString address =
            table.source.writeBack.address.isEmpty() ? table.source.url : table.source.writeBack.address;
        if (!address.endsWith(u'/')) address += u'/';
        address += QString::fromUtf8(
            QUrl::toPercentEncoding(cellIgnoringCase(row, table.source.writeBack.keyColumn)));
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid()) return std::nullopt;
        request->request.setUrl(url);
    }
    const QString scheme = request->request.url().scheme().toLower();
    if (scheme != u"http" && scheme != u"https") return std::nullopt;
    return request;
}

void restoreRows(PreviewRuntime& runtime, const QString& notice, const QString& table, QList<Record> rows)
{
    auto database = runtime.database();
    database.insert(table, std::move(rows));
    runtime.setDatabase(std::move(database));
    runtime.refreshLists(table);
    runtime.setMessageField(PreviewRuntime::MessageField::notice, notice);
}

// Takes back one change that could not be sent, and only that change: rows added or changed by
// later steps stay. The written row is undone where it stands now.
void undoChange(PreviewRuntime& runtime, const QString& notice, RowChange change, const Record& row,
                const QList<Record>& rowsBefore, const DatabaseTable& table)
{
    QList<Record> rows = runtime.database().value(table.name);
    switch (change) {
    case RowChange::insert:
        if (const auto at = indexOfRecord(rows, row)) rows.removeAt(*at);
        break;
    case RowChange::update: {
        const auto at = indexOfRecord(rows, row);
        if (!at) break;
        // The row as it was: one of the rows before that is gone now, by its key, else the one that
        // stood in the same place.
        const QString keyColumn = table.source.writeBack.keyColumn;
        const auto gone = [&](const Record& old) { return !indexOfRecord(rows, old).has_value(); };
        std::optional<Record> before;
        for (const Record& old : rowsBefore)
            if (!keyColumn.isEmpty() &&
                cellIgnoringCase(old, keyColumn) == cellIgnoringCase(row, keyColumn) && gone(old)) {
                before = old;
                break;
            }
        if (!before && *at < rowsBefore.size() && gone(rowsBefore.at(*at))) before = rowsBefore.at(*at);
        if (before)
            rows[*at] = *before;
        else
            rows.removeAt(*at);
        break;
    }
    case RowChange::remove: {
        // Put the row back where it stood before, counted among the rows that are still there.
        const auto was = indexOfRecord(rowsBefore, row);
        qsizetype place = rows.size();
        if (was) {
            qsizetype kept = 0;
            for (qsizetype i = 0; i < *was; ++i)
                if (indexOfRecord(rows, rowsBefore.at(i))) ++kept;
            place = std::min(kept, rows.size());
        }
        rows.insert(place, row);
        break;
    }
    }
    restoreRows(runtime, notice, table.name, std::move(rows));
}

// Writes the key the far side handed out into the row that was written, found by its place in
// the table when it was written (the same row may have been changed since).
void storeReturnedKey(PreviewRuntime& runtime, const QString& key, const Record& row, qsizetype writtenAt,
                      const DatabaseTable& table)
{
    const QString keyColumn = table.source.writeBack.keyColumn;
    QString column;
    for (const QString& name : table.columnNames())
        if (sameName(name, keyColumn)) {
            column = name;
            break;
        }
    if (column.isEmpty()) return;
    auto database = runtime.database();
    const auto held = database.find(table.name);
    if (held == database.end() || held->isEmpty()) return;
    std::optional<qsizetype> at;
    if (writtenAt >= 0 && writtenAt < held->size() && held->at(writtenAt) == row)
        at = writtenAt;
    else
        at = indexOfRecord(*held, row);
    if (!at) return;
    (*held)[*at].insert(column, key);
    runtime.setDatabase(std::move(database));
    runtime.refreshLists(table.name);
}

QString jsonText(const QJsonValue& value)
{
    if (value.isString()) return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == std::floor(number) && std::abs(number) < 1e15) return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    if (value.isBool()) return value.toBool() ? u"true"_qs : u"false"_qs;
    return QString::fromUtf8(QJsonDocument(QJsonObject{{u"v"_qs, value}}).toJson(QJsonDocument::Compact));
}

QCoro::Task<> cloudWrite(std::weak_ptr<PreviewRuntime> weak, RowChange change, Record row,
                         DatabaseTable table, QList<Record> rowsBefore, QStringList values, QString key)
{
    std::shared_ptr<CloudStoring> store;
    if (const auto runtime = weak.lock()) store = runtime->cloud();
    if (!store) co_return;
    std::expected<void, CloudError> done;
    if (change == RowChange::remove && key.isEmpty()) {
        // A row without a key was never stored (saving refuses it): it is gone from the table by
        // its place already, and the store, which deletes only by key, is not asked.
    } else if (change == RowChange::remove) {
        auto removing = store->deleteRow(key, table);
        done = co_await removing;
    } else {
        auto saving = store->saveRow(values, table);
        done = co_await saving;
    }
    // The answer is dropped when the play has gone meanwhile.
    const auto runtime = weak.lock();
    if (!runtime) co_return;
    if (!done) {
        undoChange(*runtime, table.name + u": "_qs + done.error().description(), change, row, rowsBefore,
                   table);
        co_return;
    }
    runtime->setMessageField(PreviewRuntime::MessageField::notice, u"Staged iCloud \u2014 the change to "_qs +
                                                                       table.name +
                                                                       u" went nowhere real."_qs);
}

// How many rows before the one at the index hold exactly what it holds.
qint64 twinsAhead(const QList<Record>& rows, qsizetype at)
{
    qint64 twins = 0;
    for (qsizetype i = 0; i < at; ++i)
        if (indexOfShownRecord({rows.at(i)}, rows.at(at)) && indexOfShownRecord({rows.at(at)}, rows.at(i))) ++twins;
    return twins;
}

// Every screen that shows the row as it was (the record its form was filled from) shows the row as
// it is now: its form is filled again from it and edits it, so a detail screen behind the form that
// updated the record does not go on showing the old values.
void showUpdatedRecord(PreviewRuntime& rt, const KelvasterProject& project, const Record& was,
                       const Record& now, const QString& tableName, const std::optional<DatabaseTable>& table)
{
    QStringList columns = table ? table->columnNames() : QStringList();
    if (columns.isEmpty()) columns = now.keys();
    QStringList cells;
    for (const QString& column : std::as_const(columns)) cells.append(now.value(column));
    const auto editing = rt.editingRecord();
    for (auto it = editing.begin(); it != editing.end(); ++it) {
        if (it->table != tableName) continue;
        Record shown;
        for (auto cell = it->values.begin(); cell != it->values.end(); ++cell)
            shown.insert(cell.key(), cell.value());
        if (!indexOfShownRecord({was}, shown)) continue;
        const auto screen = project.screen(it.key());
        if (!screen) continue;
        PreviewStepPerformer::fillFormWithRow(rt, *screen, cells, columns, table);
        if (!table) {
            auto records = rt.editingRecord();
            QHash<QString, QString> values;
            for (auto cell = now.begin(); cell != now.end(); ++cell) values.insert(cell.key(), cell.value());
            records.insert(screen->id, PreviewRuntime::EditedRecord{tableName, values});
            rt.setEditingRecord(std::move(records));
        }
    }
}

} // namespace

bool PreviewStepPerformer::records(const Runtime& runtime, const StepRequest& request,
                                   const KelvasterObjectPtr& target)
{
    PreviewRuntime& rt = *runtime;
    const ActionRule& step = *request.step;
    const KelvasterProject& project = *request.project;
    const KScreen& screen = *request.screen;
    const QString tableName = step.targetTable.value_or(QString());
    const auto schemaTable = step.targetTable ? project.schema.table(tableName) : std::nullopt;
    const auto columns = schemaTable ? std::optional(schemaTable->columnNames()) : std::nullopt;
    const auto storeListRows = [&](const QUuid& id, QList<QStringList> rows) {
        auto shown = rt.listRows();
        shown.insert(id, std::move(rows));
        rt.setListRows(std::move(shown));
    };
    const auto dropSelection = [&](const QUuid& id) {
        auto selected = rt.selectedRows();
        if (selected.remove(id)) rt.setSelectedRows(std::move(selected));
    };
    const auto setRows = [&](QList<Record> rows) {
        auto database = rt.database();
        database.insert(tableName, std::move(rows));
        rt.setDatabase(std::move(database));
    };

    switch (step.verb) {
    case ActionVerb::addRow: {
        if (!target || !boundTable(*target)) return true;
        switch (target->kind()) {
        case ObjectKind::model:
        case ObjectKind::chart:
        case ObjectKind::photoGrid:
        case ObjectKind::listBox:
        case ObjectKind::calendar:
            break;
        default:
            return true;
        }
        const auto fields = textFieldsOf(screen);
        qsizetype width = 1;
        if (target->kind() == ObjectKind::listBox) {
            width = std::max<qsizetype>(1, static_cast<const KListBox&>(*target).columnHeadings.size());
        } else if (const auto bound = project.schema.table(boundTable(*target))) {
            width = bound->columns.size();
        }
        QStringList cells;
        if (!step.valueRef && step.stringValue.isEmpty()) {
            if (fields.isEmpty())
                cells.append(u"New row"_qs);
            else
                for (qsizetype i = 0; i < std::min(fields.size(), width); ++i)
                    cells.append(rt.textValue(*fields.at(i)));
        } else {
            cells.append(rt.stepText(step, project, request.facts));
            for (qsizetype i = 1; i < fields.size() && i < width; ++i)
                cells.append(rt.textValue(*fields.at(i)));
        }
        QList<QStringList> rows = rt.rowsForControl(*target);
        rows.append(cells);
        storeListRows(target->id, paddedListRows(std::move(rows), *target));
        return true;
    }
    case ActionVerb::deleteSelectedRow: {
        if (!target || !boundTable(*target)) return true;
        std::optional<qint64> index = request.eventValue;
        if (!index) {
            const auto selected = rt.selectedRows().constFind(target->id);
            if (selected != rt.selectedRows().constEnd()) index = *selected;
        }
        QList<QStringList> rows = rt.rowsForControl(*target);
        if (!index || *index < 0 || *index >= rows.size()) return true;
        rows.removeAt(*index);
        storeListRows(target->id, std::move(rows));
        dropSelection(target->id);
        return true;
    }
    case ActionVerb::saveRecord: {
        if (!step.targetTable) return true;
        const Record record = formRecord(rt, screen, columns);
        const QList<Record> before = rt.database().value(tableName);
        QList<Record> rows = before;
        rows.append(record);
        setRows(std::move(rows));
        rt.setMessageField(PreviewRuntime::MessageField::alert,
                           u"Saved 1 record to "_qs + tableName + u"."_qs);
        if (schemaTable) writeBack(runtime, RowChange::insert, record, *schemaTable, before);
        return true;
    }
    case ActionVerb::updateRecord:
        if (step.targetTable) updateRecord(runtime, request);
        return true;
    case ActionVerb::deleteRecord: {
        if (!step.targetTable) return true;
        auto editing = rt.editingRecord();
        const auto edited = editing.constFind(screen.id);
        if (edited != editing.constEnd() && edited->table == tableName) {
            Record values;
            for (auto it = edited->values.begin(); it != edited->values.end(); ++it)
                values.insert(it.key(), it.value());
            const QList<Record> before = rt.database().value(tableName);
            QList<Record> rows = before;
            const auto at = indexOfShownRecord(rows, values, edited->occurrence);
            const qint64 twins = at ? twinsAhead(rows, *at) : 0;
            const Record gone = at ? rows.at(*at) : values;
            if (at) {
                rows.removeAt(*at);
                setRows(std::move(rows));
            }
            editing.remove(screen.id);
            rt.setEditingRecord(std::move(editing));
            // The lists that showed it show it no more, and go on showing the rest of what they showed.
            if (at) rt.changeInLists(tableName, gone, std::nullopt, twins);
            else rt.refreshLists(tableName);
            if (schemaTable) writeBack(runtime, RowChange::remove, values, *schemaTable, before);
            return true;
        }
        if (!target || target->kind() != ObjectKind::listBox) return true;
        const auto selected = rt.selectedRows().constFind(target->id);
        if (selected == rt.selectedRows().constEnd()) return true;
        QList<QStringList> shown = rt.rows(static_cast<const KListBox&>(*target));
        const qint64 index = *selected;
        if (index < 0 || index >= shown.size()) return true;
        const QStringList row = shown.at(index);
        Record record;
        if (columns)
            for (qsizetype i = 0; i < columns->size() && i < row.size(); ++i)
                record.insert(columns->at(i), row.at(i));
        const QList<Record> before = rt.database().value(tableName);
        // Among identical rows of the list, the one tapped is the record meant.
        qint64 twins = 0;
        for (qsizetype i = 0; i < index; ++i)
            if (shown.at(i).mid(0, row.size()) == row) ++twins;
        const auto at = indexOfShownRecord(before, record, twins);
        Record gone = record;
        if (at) {
            gone = before.at(*at);
            twins = twinsAhead(before, *at);
            QList<Record> rows = before;
            rows.removeAt(*at);
            setRows(std::move(rows));
        }
        shown.removeAt(index);
        storeListRows(target->id, std::move(shown));
        dropSelection(target->id);
        // The other lists of the table no longer show the row either, and go on showing the rest.
        if (at) rt.changeInLists(tableName, gone, std::nullopt, twins, target->id);
        else rt.refreshLists(tableName, target->id);
        if (schemaTable) writeBack(runtime, RowChange::remove, record, *schemaTable, before);
        return true;
    }
    default:
        return true;
    }
}

Record PreviewStepPerformer::formRecord(const PreviewRuntime& rt, const KScreen& screen,
                                        const std::optional<QStringList>& columns, FormUse use)
{
    struct Entry
    {
        QString name;
        QString caption;
        QString value;
        bool isText = false;
    };
    QList<Entry> entries;
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields) {
            switch (field->kind()) {
            case ObjectKind::textField:
            case ObjectKind::textArea: {
                const auto& text = static_cast<const KTextField&>(*field);
                entries.append({text.name, text.caption, rt.textValue(text), true});
                break;
            }
            case ObjectKind::datePicker: {
                const auto& picker = static_cast<const KDatePicker&>(*field);
                const auto shown = rt.pickerText().constFind(picker.id);
                entries.append({picker.name, picker.caption,
                                shown != rt.pickerText().constEnd() ? *shown : picker.valueText()});
                break;
            }
            case ObjectKind::picker: {
                const auto& picker = static_cast<const KPicker&>(*field);
                const QStringList options = rt.pickerOptions(picker);
                const qint64 index = rt.indexValues().value(picker.id, picker.selectedIndex);
                entries.append({picker.name, picker.caption,
                                index >= 0 && index < options.size() ? options.at(index) : QString()});
                break;
            }
            case ObjectKind::slider: {
                if (use == FormUse::appointment) break;
                const auto& slider = static_cast<const KSlider&>(*field);
                entries.append({slider.name, slider.caption, Formula::numberText(rt.numberValue(slider))});
                break;
            }
            case ObjectKind::switchControl: {
                const auto& toggle = static_cast<const KSwitch&>(*field);
                entries.append({toggle.name, toggle.caption, rt.boolValue(toggle) ? u"yes"_qs : u"no"_qs});
                break;
            }
            case ObjectKind::imageView: {
                if (use == FormUse::appointment) break;
                const auto& image = static_cast<const KImageView&>(*field);
                entries.append({image.name, QString(), rt.imageName(image)});
                break;
            }
            default:
                break;
            }
        }

    Record record;
    if (!columns) {
        for (const Entry& entry : std::as_const(entries))
            record.insert(entry.name, entry.value);
        return record;
    }
    QList<FormEntry> named;
    for (const Entry& entry : std::as_const(entries)) named.append({entry.caption, entry.name, entry.isText});
    const auto at = recordColumnsOf(named, *columns);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (at.at(i)) record.insert(columns->at(*at.at(i)), entries.at(i).value);
    return record;
}

void PreviewStepPerformer::writeBack(const std::shared_ptr<PreviewRuntime>& runtime, RowChange change,
                                     const Record& row, const DatabaseTable& table,
                                     const QList<Record>& rowsBefore)
{
    PreviewRuntime& rt = *runtime;
    const WriteBack& writeBack = table.source.writeBack;
    if (writeBack.to == WriteBack::Destination::none) return;
    if (writeBackProblem(table)) return;

    switch (writeBack.to) {
    case WriteBack::Destination::none:
        return;
    case WriteBack::Destination::calendar:
        rt.setMessageField(PreviewRuntime::MessageField::notice,
                           u"Would "_qs + (change == RowChange::remove ? u"remove"_qs : u"write"_qs) +
                               u" that appointment in the phone's calendar."_qs);
        return;
    case WriteBack::Destination::cloud: {
        QStringList values;
        for (const QString& column : table.columnNames())
            values.append(row.value(column));
        postTask(runtime.get(), [weak = std::weak_ptr(runtime), change, row, table, rowsBefore, values,
                                 key = cellIgnoringCase(row, writeBack.keyColumn)] {
            cloudWrite(weak, change, row, table, rowsBefore, values, key);
        });
        return;
    }
    case WriteBack::Destination::web:
        break;
    }

    const auto request = safeRequest(change, row, table, readToken(writeBack.tokenName));
    if (!request) {
        undoChange(
            rt, table.name + u" could not be written back \u2014 no address, or the row has no key yet."_qs,
            change, row, rowsBefore, table);
        return;
    }
    if (rt.situation() == DataSituation::failingNetwork) {
        undoChange(rt, u"No network \u2014 the change to "_qs + table.name + u" was not sent."_qs, change,
                   row, rowsBefore, table);
        return;
    }
    // The row's place when it was written, so a key handed out later reaches this row.
    const qsizetype writtenAt = change == RowChange::insert ? rt.database().value(table.name).size() - 1 : -1;
    QNetworkReply* reply =
        request->body ? network()->sendCustomRequest(request->request, request->method, *request->body)
                      : network()->sendCustomRequest(request->request, request->method);
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, weak = std::weak_ptr(runtime), change, row, table, rowsBefore, writtenAt] {
            reply->deleteLater();
            const auto runtime = weak.lock();
            if (!runtime) return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() != QNetworkReply::NoError && status == 0) {
                undoChange(*runtime, table.name + u" could not be reached: "_qs + reply->errorString(),
                           change, row, rowsBefore, table);
                return;
            }
            if (const auto problem = WriteBack::answer(status, table.name)) {
                undoChange(*runtime, *problem, change, row, rowsBefore, table);
                return;
            }
            if (change != RowChange::insert) return;
            const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
            if (!answer.isObject()) return;
            const QString keyColumn = table.source.writeBack.keyColumn;
            const QString remote = table.source.fieldMap.value(keyColumn, keyColumn);
            const QJsonObject object = answer.object();
            if (!object.contains(remote)) return;
            storeReturnedKey(*runtime, jsonText(object.value(remote)), row, writtenAt, table);
        });
}

// Update Record: the record the screen edits (else the one whose first column holds what the
// form's does) takes the form's columns and keeps its others; a form naming no stored record is
// saved as a new one, and one that names none at all updates nothing.
void PreviewStepPerformer::updateRecord(const Runtime& runtime, const StepRequest& request)
{
    PreviewRuntime& rt = *runtime;
    const ActionRule& step = *request.step;
    const KelvasterProject& project = *request.project;
    const KScreen& screen = *request.screen;
    const QString tableName = *step.targetTable;
    const auto schemaTable = project.schema.table(tableName);
    const auto columns = schemaTable ? std::optional(schemaTable->columnNames()) : std::nullopt;
    const Record form = formRecord(rt, screen, columns);
    const QList<Record> before = rt.database().value(tableName);
    QList<Record> rows = before;
    // The stored row keeps the columns no field of the screen shows (a name shown by a label,
    // coordinates); only the columns the form has are written over.
    Record record = form;
    std::optional<Record> replacedRow;
    qint64 twinsBefore = 0;
    const auto replace = [&](qsizetype at) {
        replacedRow = rows.at(at);
        twinsBefore = twinsAhead(rows, at);
        record = rows.at(at);
        for (auto it = form.begin(); it != form.end(); ++it)
            record.insert(it.key(), it.value());
        rows[at] = record;
    };
    const auto editing = rt.editingRecord();
    const auto edited = editing.constFind(screen.id);
    if (edited != editing.constEnd() && edited->table == tableName && !rows.isEmpty()) {
        Record values;
        for (auto it = edited->values.begin(); it != edited->values.end(); ++it)
            values.insert(it.key(), it.value());
        if (const auto at = indexOfShownRecord(rows, values, edited->occurrence)) replace(*at);
    }
    const QString key = columns && !columns->isEmpty() ? columns->first() : QString();
    if (!replacedRow && schemaTable && !rows.isEmpty() && !key.isEmpty() && form.contains(key)) {
        if (const auto at = indexOfRecordWithCell(rows, key, form.value(key))) replace(*at);
    }
    if (!replacedRow && (key.isEmpty() || form.value(key).isEmpty())) {
        // Nothing on the screen says which record is meant: no record was filled in and no key
        // was typed. A nameless record is not added in its place.
        rt.setMessageField(PreviewRuntime::MessageField::alert,
                           u"Nothing was updated: this screen shows no record of "_qs + tableName + u"."_qs);
        return;
    }
    if (!replacedRow) rows.append(record);
    auto database = rt.database();
    database.insert(tableName, std::move(rows));
    rt.setDatabase(std::move(database));
    if (replacedRow) showUpdatedRecord(rt, project, *replacedRow, record, tableName, schemaTable);
    // The lists that show the record show it changed and go on showing what they showed; a new
    // record is shown with the table again.
    if (replacedRow) rt.changeInLists(tableName, *replacedRow, record, twinsBefore);
    else rt.refreshLists(tableName);
    // A record that was not there before is new: it is reported and written back as one, since
    // an update of a row the far side has never seen cannot succeed.
    if (replacedRow) {
        rt.setMessageField(PreviewRuntime::MessageField::alert,
                           u"Updated 1 record in "_qs + tableName + u"."_qs);
        if (schemaTable) writeBack(runtime, RowChange::update, record, *schemaTable, before);
    } else {
        rt.setMessageField(PreviewRuntime::MessageField::alert,
                           u"Saved 1 record to "_qs + tableName + u"."_qs);
        if (schemaTable) writeBack(runtime, RowChange::insert, record, *schemaTable, before);
    }
}

} // namespace kv
