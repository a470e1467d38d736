// The list and lookup verbs: loading, narrowing and ordering what a control shows (big tables
// answered from their data file), reading one value or a figure out of a table, formulas, and
// fetching rows and texts from outside the play.

#include "preview/PreviewStepPerformer.h"

#include "core/models/behaviour/AddUpMode.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/records/FormColumns.h"
#include "core/models/records/RecordQueries.h"
#include "core/values/CellText.h"
#include "preview/CloudError.h"
#include "platform/LaterResult.h"
#include "platform/LongWork.h"
#include "preview/CloudStoring.h"
#include "storage/BulkRows.h"
#include "storage/TableDataSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cmath>

namespace kv {

namespace {

// How many rows a search or a sort of a big table brings into hand at most.
constexpr qint64 bigTableRowCap = 20000;
// How many rows a fetch reads from the web or the cloud. A data file is read as far as a play
// holds rows, which is as far as the exported app reads it: both show the same rows of a big table.
constexpr qint64 fetchLimit = 1000;

qint64 rowsFetched(const DatabaseTable& table)
{
    return table.source.kind == TableSource::Kind::file ? PreviewRuntime::heldRowLimit : fetchLimit;
}

QStringList recordCells(const Record& record, const QStringList& columns)
{
    QStringList cells;
    cells.reserve(columns.size());
    for (const QString& column : columns)
        cells.append(record.value(column));
    return cells;
}

QList<QStringList> recordCellRows(const QList<Record>& records, const QStringList& columns)
{
    QList<QStringList> rows;
    rows.reserve(records.size());
    for (const Record& record : records)
        rows.append(recordCells(record, columns));
    return rows;
}

// Shows the rows in the control; the rows it showed before are freed on a worker when they are many.
void showListRows(PreviewRuntime& rt, const KelvasterObject& control, QList<QStringList> rows)
{
    auto shown = rt.listRows();
    QList<QStringList> before = shown.take(control.id);
    shown.insert(control.id, paddedListRows(std::move(rows), control));
    rt.setListRows(std::move(shown));
    if (before.size() >= PreviewRuntime::bigRows) releaseAsLongWork(std::move(before));
}

// The rows a search of a big table's file brought into hand, of all it found.
struct FoundRows
{
    QList<QStringList> rows;
    qint64 found = 0;
};

// The rows of a big table found in its data file; none when the table is not kept on disk, the
// file cannot be read, or there is nothing to look for. The file is read whole on a worker thread,
// and the rows come back in a later turn of the window's.
QCoro::Task<std::optional<FoundRows>> bigTableRows(const PreviewRuntime& rt, DatabaseTable table, QString column,
                                                   QString value, bool containing)
{
    const auto file = rt.bigTableFile(table);
    if (!file) co_return std::nullopt;
    auto finding = QtConcurrent::run(
        longWork(), [path = *file, table = std::move(table), column = std::move(column), value = std::move(value),
                     containing]() -> std::optional<FoundRows> {
            // The hits are held as places in the file; only the rows brought into hand are built.
            const auto hits = containing ? BulkRows::findContaining(path, table, column, value)
                                         : BulkRows::findMatching(path, table, column, value);
            if (!hits) return std::nullopt;
            auto rows = BulkRows::hitRows(path, table, *hits, 0, bigTableRowCap);
            if (!rows) return std::nullopt;
            return FoundRows{std::move(*rows), hits->size()};
        });
    co_return co_await resultInALaterTurn(std::move(finding));
}

// A name in a formula: a module's input, a control of the screen's form, a variable in sight or
// one of the app's settings.
double formulaNumber(const PreviewRuntime& rt, const QString& name, const KScreen& screen,
                     const KelvasterProject& project, const EventFacts& facts)
{
    // The module's inputs stand in the facts beside the event's own.
    QStringList inputs;
    for (auto it = facts.begin(); it != facts.end(); ++it)
        if (!it.key().startsWith(u"event:"_qs)) inputs.append(it.key());
    const QList<KelvasterObjectPtr> fields =
        screen.scrollForm ? screen.scrollForm->fields : QList<KelvasterObjectPtr>();
    const Formula::NameMeaning meaning =
        Formula::meaningOf(name, inputs, fields, screen.id, rt.insideModule(), project.variables, project.preferences);
    if (meaning.input) return Formula::readNumber(facts.value(*meaning.input));
    if (meaning.control) return Formula::readNumber(rt.currentValueText(*meaning.control));
    if (meaning.variable) return Formula::readNumber(rt.variableValues().value(meaning.variable->name));
    if (meaning.setting) return Formula::readNumber(rt.preferenceValues().value(meaning.setting->name));
    return 0;
}

std::optional<double> formulaListSum(const PreviewRuntime& rt, const QString& listName, const QString& column,
                                     const KScreen& screen, const KelvasterProject& project)
{
    const QList<KelvasterObjectPtr> fields =
        screen.scrollForm ? screen.scrollForm->fields : QList<KelvasterObjectPtr>();
    const auto found = Formula::resolveReference(listName, fields);
    if (!found || found->kind() != ObjectKind::listBox) return std::nullopt;
    const auto& list = static_cast<const KListBox&>(*found);
    QStringList names;
    if (const auto table = project.schema.table(list.boundTable); table && !table->columns.isEmpty())
        names = table->columnNames();
    else
        names = list.columnHeadings;
    if (names.isEmpty()) return std::nullopt;
    const auto index = indexOfTextIgnoringCase(names, column);
    if (!index) return std::nullopt;
    double total = 0;
    for (const QStringList& row : rt.rows(list))
        if (*index < row.size()) total += Formula::readNumber(row.at(*index));
    return total;
}

// The rows as records of the table's columns.
QList<Record> recordsOf(const QStringList& columns, const QList<QStringList>& rows)
{
    QList<Record> records;
    records.reserve(rows.size());
    for (const QStringList& row : rows) {
        Record record;
        for (qsizetype i = 0; i < std::min(row.size(), columns.size()); ++i)
            record.insert(columns.at(i), row.at(i));
        records.append(std::move(record));
    }
    return records;
}

// The rows read into the table, and into what the target lists (none: the table alone).
void storeRecords(PreviewRuntime& rt, const DatabaseTable& table, const QList<QStringList>& rows,
                  QList<Record> records, qint64 total, const KelvasterObject* target)
{
    const QStringList columns = table.columnNames();
    // What the play saved since the table was read last is shown with the rows read again.
    const QList<Record> held = rt.takeSourceRows(table.name, records);
    if (target && listsRows(*target))
        showListRows(rt, *target, held == records ? rows : recordCellRows(held, columns));
    auto totals = rt.rowTotals();
    totals.insert(table.name, total);
    rt.setRowTotals(std::move(totals));
}

void storeRows(PreviewRuntime& rt, const DatabaseTable& table, const QList<QStringList>& rows, qint64 total,
               const KelvasterObject* target)
{
    storeRecords(rt, table, rows, recordsOf(table.columnNames(), rows), total, target);
}

void setLoading(PreviewRuntime& rt, const QString& table, bool loading)
{
    auto set = rt.loading();
    if (loading)
        set.insert(table);
    else
        set.remove(table);
    rt.setLoading(std::move(set));
}

// The rows of a load, handed from the loader's completion to the waiting fetch.
QCoro::Task<TableRowsAnswer> loadRows(DatabaseTable table, std::optional<QString> folder)
{
    struct Waiter
    {
        std::optional<TableRowsAnswer> answer;
        std::coroutine_handle<> handle;
    };
    auto waiter = std::make_shared<Waiter>();
    struct Awaiter
    {
        std::shared_ptr<Waiter> waiter;
        DatabaseTable table;
        std::optional<QString> folder;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            waiter->handle = handle;
            // The fetch goes on in a turn of its own, after the loader has let go of its completion.
            loadTableRows(table, folder, 0, rowsFetched(table), [w = waiter](TableRowsAnswer answer) {
                w->answer = std::move(answer);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [w] { w->handle.resume(); }, Qt::QueuedConnection);
            });
        }
        TableRowsAnswer await_resume() { return std::move(*waiter->answer); }
    };
    // A named awaiter: a temporary one in the co_await expression is destroyed twice by this compiler.
    Awaiter awaiter{waiter, std::move(table), std::move(folder)};
    TableRowsAnswer answer = co_await awaiter;
    co_return answer;
}

} // namespace

QCoro::Task<> PreviewStepPerformer::fetch(Runtime runtime, DatabaseTable table, KelvasterObjectPtr target,
                                          bool waited)
{
    PreviewRuntime& rt = *runtime;
    if (rt.loading().contains(table.name)) co_return;
    setLoading(rt, table.name, true);

    if (table.source.kind == TableSource::Kind::cloud) {
        auto fetching = rt.cloud()->fetchRows(table, std::nullopt, fetchLimit);
        const auto page = co_await fetching;
        if (!page) {
            rt.setMessageField(PreviewRuntime::MessageField::notice,
                               table.name + u": "_qs + page.error().description());
        } else {
            storeRows(rt, table, page->rows, page->total, target.get());
            rt.setMessageField(PreviewRuntime::MessageField::notice,
                               table.name +
                                   u": staged iCloud \u2014 the canvas and the player have no container."_qs);
        }
        setLoading(rt, table.name, false);
        co_return;
    }

    switch (rt.situation()) {
    case DataSituation::failingNetwork:
        setLoading(rt, table.name, false);
        rt.setMessageField(PreviewRuntime::MessageField::notice,
                           table.name + u": no network (pretending)"_qs);
        co_return;
    case DataSituation::slowNetwork:
        if (!waited) {
            setLoading(rt, table.name, false);
            auto pause = QCoro::sleepFor(std::chrono::seconds(4));
            co_await pause;
            auto again = fetch(runtime, std::move(table), std::move(target), true);
            co_await again;
            co_return;
        }
        break;
    default:
        break;
    }

    auto loading = loadRows(table, rt.projectURL());
    const TableRowsAnswer answer = co_await loading;
    setLoading(rt, table.name, false);
    if (!answer) {
        rt.setMessageField(PreviewRuntime::MessageField::notice,
                           table.name + u": "_qs + answer.error().description());
        co_return;
    }
    // A page of a data file is up to 20,000 rows: they become records on a worker, which the
    // window's thread would take longer than a frame over.
    QList<Record> records = co_await resultInALaterTurn(
        QtConcurrent::run(longWork(), recordsOf, table.columnNames(), answer->rows));
    storeRecords(rt, table, answer->rows, std::move(records), answer->total, target.get());
    // The notice stays up as the person goes on to other screens: it names its table, so that over
    // a form it does not read as the form's.
    if (answer->rows.size() < answer->total)
        rt.setMessageField(PreviewRuntime::MessageField::notice,
                           table.name + u": "_qs + pageNotice(answer->rows.size(), answer->total));
}

QCoro::Task<> PreviewStepPerformer::readTable(std::shared_ptr<PreviewRuntime> runtime, QString table)
{
    const auto played = runtime->project();
    const auto found = played ? played->schema.table(table) : std::nullopt;
    if (!found || found->source.kind == TableSource::Kind::local) co_return;
    auto reading = fetch(std::move(runtime), *found, nullptr, false);
    co_await reading;
}

QCoro::Task<bool> PreviewStepPerformer::lists(Runtime runtime, StepRequest request, KelvasterObjectPtr target)
{
    PreviewRuntime& rt = *runtime;
    const ActionRule& step = *request.step;
    const KelvasterProject& project = *request.project;
    const QString tableName = step.targetTable.value_or(QString());
    const auto table = step.targetTable ? project.schema.table(tableName) : std::nullopt;
    QList<Record> heldRows = rt.database().value(tableName);
    const QList<Record>& held = heldRows;
    const auto showRows = [&](QList<QStringList> rows) {
        showListRows(rt, *target, std::move(rows));
        auto selected = rt.selectedRows();
        if (selected.remove(target->id)) rt.setSelectedRows(std::move(selected));
    };
    const auto comparedColumn = [&] {
        if (step.columnName) return *step.columnName;
        return table && !table->columns.isEmpty() ? table->columns.first().name : QString();
    };

    switch (step.verb) {
    case ActionVerb::loadRecords: {
        if (!target || !isBound(*target) || !step.targetTable) co_return true;
        const quint64 rowsStep = rt.startListRows(target->id);
        if (listsRows(*target)) {
            const QStringList columns = table ? table->columnNames() : QStringList();
            // What the play holds is shown while the source is read again; a page of a data file
            // (up to 20,000 records) is made into rows on a worker.
            if (held.size() >= PreviewRuntime::bigRows) {
                QList<QStringList> rows =
                    co_await resultInALaterTurn(QtConcurrent::run(longWork(), recordCellRows, held, columns));
                if (rt.isLatestListRows(target->id, rowsStep)) {
                    showListRows(rt, *target, std::move(rows));
                    rt.setListNarrowed(target->id, false);
                }
            } else {
                showListRows(rt, *target, recordCellRows(held, columns));
                rt.setListNarrowed(target->id, false);
            }
        }
        // The rows read again replace these: were this step the last to hold them, they would be
        // freed on the window's thread.
        if (held.size() >= PreviewRuntime::bigRows) releaseAsLongWork(std::exchange(heldRows, {}));
        if (table && table->source.kind != TableSource::Kind::local) {
            auto fetching = fetch(runtime, *table, target, false);
            co_await fetching;
        }
        co_return true;
    }
    case ActionVerb::loadRelated:
    case ActionVerb::filterList: {
        if (!target || !listsRows(*target) || !table) co_return true;
        const quint64 rowsStep = rt.startListRows(target->id);
        const QString value = rt.stepText(step, project, request.facts);
        const QString column = comparedColumn();
        const bool filtering = step.verb == ActionVerb::filterList;
        if (filtering) rt.setMessageField(PreviewRuntime::MessageField::notice, std::nullopt);
        rt.setListNarrowed(target->id, !filtering || !value.isEmpty());
        const auto belongs = [&](const Record& row) {
            return filtering ? row.value(column).contains(value, Qt::CaseInsensitive)
                             : equalIgnoringCase(row.value(column), value);
        };
        if (!value.isEmpty() && rt.bigTableFile(*table)) {
            const DatabaseTable searched = *table;
            const PreviewRuntime::PlayChanges changes = rt.playChanges(tableName);
            auto finding = bigTableRows(rt, searched, column, value, filtering);
            const auto found = co_await finding;
            if (!rt.isLatestListRows(target->id, rowsStep)) co_return true;
            if (found) {
                // The file holds none of what the play saved: a row saved or changed to is found
                // beside the file's, and one deleted or changed from is not.
                QList<QStringList> rows = found->rows;
                if (!changes.isEmpty()) {
                    const QStringList columns = searched.columnNames();
                    rows = recordCellRows(PreviewRuntime::withChanges(recordsOf(columns, rows), changes, belongs),
                                          columns);
                }
                const qint64 beyond = found->found - found->rows.size();
                const qint64 shown = rows.size();
                showRows(std::move(rows));
                if (beyond > 0) rt.setRowsFound(target->id, shown + beyond);
                co_return true;
            }
        }
        QList<Record> kept;
        if (!filtering)
            kept = recordsWhereCellEquals(held, column, value);
        else if (value.isEmpty())
            kept = held;
        else
            for (const Record& row : held)
                if (belongs(row)) kept.append(row);
        showRows(recordCellRows(kept, table->columnNames()));
        co_return true;
    }
    case ActionVerb::sortList: {
        if (!target || !listsRows(*target)) co_return true;
        // A column index that is not a finite whole number in range sorts nothing.
        if (!std::isfinite(step.numberValue) || std::abs(step.numberValue) > 1e9) co_return true;
        // The step's yes-or-no says which way: up (the smallest first) unless it is turned off.
        rt.sortList(target, qint64(std::trunc(step.numberValue)), step.boolValue);
        co_return true;
    }
    case ActionVerb::lookupValue: {
        if (!target || !step.targetTable || !step.columnName || !step.resultColumn) co_return true;
        const QString value = rt.stepText(step, project, request.facts);
        const auto row = firstRecordWhereCellEquals(held, *step.columnName, value);
        putValue(rt, row ? row->value(*step.resultColumn) : QString(), *target);
        co_return true;
    }
    case ActionVerb::addUp: {
        if (!target || !step.targetTable || !step.resultColumn) co_return true;
        QList<Record> rows = held;
        if (step.columnName)
            rows = recordsWhereCellEquals(rows, *step.columnName, rt.stepText(step, project, request.facts));
        const AddUpMode mode =
            enumFromRaw<AddUpMode>(step.option.value_or(QString())).value_or(AddUpMode::total);
        QList<double> numbers;
        if (isCount(mode))
            numbers.fill(1, rows.size());
        else
            numbers = columnNumbers(rows, *step.resultColumn);
        const double result = apply(mode, numbers);
        QString text;
        if (isCount(mode)) {
            text = QString::number(rows.size());
        } else {
            text = Formula::numberText(result);
            if (table)
                for (const DatabaseColumn& column : table->columns)
                    if (column.name == *step.resultColumn) {
                        if (isNumeric(column.type)) text = Formula::numberText(result, column.type, column.scale);
                        break;
                    }
        }
        putValue(rt, text, *target);
        co_return true;
    }
    case ActionVerb::calculate: {
        // The result goes into the control, and is kept in the variable the step names.
        const QString variable = step.columnName.value_or(QString());
        if (!target && variable.isEmpty()) co_return true;
        const Formula formula(step.stringValue);
        QString text;
        if (formula.root) {
            const KScreen& screen = *request.screen;
            const auto value = Formula::evaluate(
                *formula.root,
                [&](const QString& name) { return formulaNumber(rt, name, screen, project, request.facts); },
                [&](const QString& list, const QString& column) {
                    return formulaListSum(rt, list, column, screen, project);
                });
            text = Formula::resultText(value);
        }
        if (target) putValue(rt, text, *target);
        if (!variable.isEmpty()) rt.setVariable(variable, text);
        co_return true;
    }
    default:
        co_return true;
    }
}

void PreviewStepPerformer::fetchURL(const Runtime& runtime, const StepRequest& request,
                                    const KelvasterObjectPtr& target)
{
    if (!target) return;
    const QString address = runtime->stepText(*request.step, *request.project, request.facts).trimmed();
    if (address.isEmpty()) return;
    const QUrl url(address, QUrl::StrictMode);
    // Only web addresses are fetched: a step's text never reads a local file or another scheme.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https")) return;
    QNetworkReply* reply = network()->get(QNetworkRequest(url));
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, weak = std::weak_ptr(runtime), id = target->id] {
                         reply->deleteLater();
                         QString text;
                         if (reply->error() == QNetworkReply::NoError) {
                             const QByteArray body = reply->readAll();
                             QStringDecoder decode(QStringDecoder::Utf8);
                             text = decode(body);
                             if (decode.hasError()) text.clear();
                         }
                         if (const auto runtime = weak.lock()) runtime->storeTextValue(text, id);
                     });
}

} // namespace kv
