// The long commands that bring files into the project or make files from it: importing a data
// file into tables, printing a paper to a PDF, and adding an app test from a sentence.

#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

#include "ai/PaperToApp.h"
#include "analysis/ExportProblem.h"
#include "platform/LongWork.h"
#include "platform/TextRecognizer.h"
#include "store/PendingImport.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

namespace {

// Turns the event loop in short slices until the flag is set; false when the store went away.
QCoro::Task<bool> waitFor(std::shared_ptr<bool> done, QPointer<ProjectStore> store)
{
    while (!*done) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        if (!store) co_return false;
    }
    co_return true;
}

} // namespace

QCoro::Task<QJsonObject> RemoteControl::Commands::paper(RemoteControl&, QJsonObject command,
                                                        ProjectStore* store)
{
    // The path is taken as given: a photographed form is never looked for in the home folder.
    const auto file = text(command, u"file"_qs);
    if (!file) co_return errorAnswer(u"paper needs a file"_qs);
    const bool useModel = flag(command, u"model"_qs).value_or(true);
    const QPointer<ProjectStore> front(store);
    // Reading a picture takes seconds: it blocks a worker thread, never the designer.
    QFuture<std::expected<QStringList, PaperToApp::PictureFailure>> reading = QtConcurrent::run(
        longWork(), [path = *file] { return PaperToApp::readPicture(path, *TextRecognizer::system()); });
    const auto lines = co_await reading;
    if (!lines) co_return errorAnswer(PaperToApp::description(lines.error()));
    if (lines->isEmpty()) co_return errorAnswer(PaperToApp::Failure::nothingFound().description());
    auto making = PaperToApp::makeApp(*lines, useModel, std::make_shared<NoOnDeviceModel>());
    const auto made = co_await making;
    if (!made) co_return errorAnswer(PaperToApp::description(made.error()));
    const KelvasterProjectPtr project = made->result.project;
    if (flag(command, u"adopt"_qs).value_or(false) && front) front->useDesign(project);

    const PaperToApp::Paper& paper = made->paper;
    co_return okAnswer(QJsonObject{
        {u"title"_qs, paper.title},
        {u"fields"_qs, paperFields(paper.fields)},
        {u"tableColumns"_qs, QJsonArray::fromStringList(paper.tableColumns)},
        {u"tableRows"_qs, qint64(paper.tableRows.size())},
        {u"unplaced"_qs, QJsonArray::fromStringList(paper.unplaced)},
        {u"lines"_qs, QJsonArray::fromStringList(made->lines)},
        {u"notes"_qs, QJsonArray::fromStringList(made->result.notes)},
        {u"screens"_qs, nameList(*project)},
        {u"tables"_qs, titleList(project->schema.tables)},
        {u"problems"_qs,
         QJsonArray::fromStringList(problemLines(exportProblems(*project, SwiftGenerator(*project))))},
    });
}

QJsonObject remote::importedTableSummary(const QString& name, const ProjectStore& store)
{
    const auto table = store.project()->schema.table(name);
    QJsonArray columns;
    if (table)
        for (const auto& column : table->columns)
            columns.append(QJsonObject{{u"name"_qs, column.name}, {u"type"_qs, rawText(column.type)}});
    const qint64 rows = table ? table->sampleRows.size() : 0;
    return QJsonObject{{u"name"_qs, name},
                       {u"columns"_qs, columns},
                       {u"rows"_qs, rows},
                       {u"total"_qs, table ? std::max(rows, table->source.knownRowCount) : 0},
                       {u"source"_qs, table ? table->source.summary() : QString()}};
}

QCoro::Task<QJsonObject> RemoteControl::Commands::importTables(RemoteControl&, QJsonObject command,
                                                               ProjectStore* store)
{
    auto file = text(command, u"file"_qs);
    if (!file) co_return errorAnswer(u"import needs a file"_qs);
    if (file->startsWith(u'~')) file = QDir::homePath() + file->mid(1);
    // A file that cannot be read leaves an earlier import waiting in the store; that one is not
    // this file's and must not be imported in its name.
    QPointer<ProjectStore> reading(store);
    const bool read = co_await store->prepareImport(*file);
    if (!reading) co_return errorAnswer(u"No project open"_qs);
    auto pending = store->pendingImport();
    if (!read || !pending) {
        const auto said = store->statusMessage();
        co_return QJsonObject{{u"ok"_qs, false}, {u"error"_qs, said ? QJsonValue(*said) : QJsonValue()}};
    }
    QSet<QString> chosen;
    const auto wanted = textList(command, u"tables"_qs);
    for (const auto& candidate : pending->reading.candidates) {
        const bool asked = !wanted || std::any_of(wanted->begin(), wanted->end(), [&](const QString& name) {
            return name.compare(candidate.name, Qt::CaseInsensitive) == 0;
        });
        if (asked) chosen.insert(candidate.name);
    }
    pending->chosen = chosen;
    store->setPendingImport(pending);

    // The import calls back in every case, with the names of the tables that arrived.
    auto done = std::make_shared<bool>(false);
    auto made = std::make_shared<QStringList>();
    store->importChosenTables(*pending, [done, made](QStringList names) {
        *made = std::move(names);
        *done = true;
    });
    QPointer<ProjectStore> alive(store);
    if (!co_await waitFor(done, alive)) co_return errorAnswer(u"No project open"_qs);
    // Nothing arrived (no candidate chosen, or a table too big for an unsaved project): the store's
    // status line says why.
    if (made->isEmpty()) co_return errorAnswer(store->statusMessage().value_or(u"No table was imported"_qs));
    QJsonArray tables;
    for (const QString& name : std::as_const(*made))
        tables.append(importedTableSummary(name, *store));
    co_return QJsonObject{{u"ok"_qs, true},
                          {u"kind"_qs, rawText(pending->reading.kind)},
                          {u"note"_qs, pending->reading.note},
                          {u"tables"_qs, tables}};
}

QJsonObject RemoteControl::trySheetCommand(const QJsonObject& command, ProjectStore& store)
{
    const auto& papers = store.project()->papers;
    const auto paper = paperNamed(papers, text(command, u"name"_qs).value_or(QString()).toLower());
    if (!paper) {
        QStringList names;
        for (const auto& each : papers)
            names.append(each->name);
        return errorAnswer(u"No sheet called that — the project has: "_qs + names.join(u", "_qs));
    }
    const auto path = store.printPaper(paper, flag(command, u"all"_qs).value_or(false));
    if (!path) return errorAnswer(store.statusMessage().value_or(u"That sheet could not be made"_qs));
    return okAnswer(QJsonObject{{u"sheet"_qs, paper->name},
                                {u"path"_qs, *path},
                                {u"said"_qs, store.statusMessage().value_or(QString())}});
}

QCoro::Task<QJsonObject> RemoteControl::Commands::addTest(RemoteControl&, QJsonObject command,
                                                          ProjectStore* store)
{
    const auto sentence = text(command, u"text"_qs);
    if (!sentence || sentence->isEmpty()) co_return errorAnswer(u"addtest needs a text"_qs);
    QPointer<ProjectStore> alive(store);
    const auto test = co_await store->addTest(*sentence, false);
    if (!alive) co_return errorAnswer(u"No project open"_qs);
    if (!test) co_return errorAnswer(test.error());
    co_return okAnswer(testVerdict(*test, *store));
}

} // namespace kv
