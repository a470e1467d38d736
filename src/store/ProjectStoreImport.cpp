// Turning a data file into project tables: small tables live inside the project, big ones in a
// data file beside it with sample rows in the project. The reading and copying run away from the
// main thread; the project changes only on the main thread, once, at the end.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

#include "core/values/JsonWriter.h"
#include "platform/PathSafety.h"
#include "storage/KeychainItem.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <mutex>

namespace kv {

namespace {

constexpr qint64 keptWhole = 2000;
constexpr qint64 sampleRows = 300;
constexpr qint64 progressMilliseconds = 100;

const QStringList importExtensions{u"csv"_qs,    u"tsv"_qs,     u"txt"_qs, u"json"_qs,
                                   u"sqlite"_qs, u"sqlite3"_qs, u"db"_qs,  u"xlsx"_qs};

bool sameNameIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The base when nothing taken has it (letter case ignored), else the base followed directly by the
// first free number from 2.
QString freeName(const QString& base, const QStringList& taken)
{
    const auto isTaken = [&](const QString& name) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const QString& t) { return sameNameIgnoringCase(t, name); });
    };
    if (!isTaken(base)) return base;
    for (int n = 2;; ++n)
        if (const QString name = base + QString::number(n); !isTaken(name)) return name;
}

// A table name as a data file name: characters that cannot stand in one path component become "_".
QString dataFileStem(const QString& tableName)
{
    QString stem = tableName;
    for (QChar& c : stem)
        if (c == u'/' || c == u'\\' || c.unicode() == 0 || c.category() == QChar::Other_Control) c = u'_';
    if (stem.trimmed().isEmpty() || stem.startsWith(u'.')) stem.prepend(u"Imported");
    return stem;
}

struct ImportJob
{
    QString url;
    TableImport::Reading reading;
    QList<TableImport::Candidate> candidates;
    QStringList tableNames;
    QStringList fileNames; // the data file of each big candidate; empty for the others
    QString dataFolder;    // empty while the project has no folder
    bool dataFolderExisted = true;
    std::shared_ptr<std::atomic<bool>> stop; // set by the store's owner to stop the copy
};

// A data file written under a name of its own until the whole import is through: then it takes the
// table's file name, or, when the import is stopped, it is removed.
struct StagedFile
{
    QString staged;
    QString final;
};

struct ImportOutcome
{
    QList<ProjectStore::ImportedTable> tables;
    QStringList failures;
    QMap<QString, qint64> lineBreaks;
    QList<StagedFile> staged; // one per table of the tables list that has a data file, else empty
};

// Hands the rows done so far to the store on the main thread, at most every 100 ms.
class ProgressPost
{
public:
    explicit ProgressPost(QPointer<ProjectStore> store) : m_store(std::move(store)) { m_since.start(); }

    void operator()(qint64 done, bool always) { (*this)(done, -1, always); }

    // With a total of 0 or more, the total shown changes with the count.
    void operator()(qint64 done, qint64 total, bool always)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!always && m_since.elapsed() < progressMilliseconds) return;
            m_since.restart();
        }
        QPointer<ProjectStore> store = m_store;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [store, done, total] {
                if (!store || !store->work()) return;
                if (total < 0) return store->setWorkDone(done);
                WorkProgress work = *store->work();
                work.done = done;
                work.total = total;
                store->setWork(work);
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<ProjectStore> m_store;
    std::mutex m_mutex;
    QElapsedTimer m_since;
};

std::expected<ProjectStore::ImportedTable, QString>
importOne(const ImportJob& job, qsizetype i, qint64& counter, ImportOutcome& outcome, ProgressPost& progress)
{
    const auto& candidate = job.candidates[i];
    const QString& name = job.tableNames[i];
    if (candidate.total <= keptWhole) {
        auto rows = TableImport::readRows(job.url, candidate, job.reading, keptWhole);
        if (!rows) return std::unexpected(rows.error().sentence());
        counter += rows->size();
        progress(counter, true);
        return ProjectStore::ImportedTable{TableImport::makeTable(candidate, name, *rows), candidate.total,
                                           0};
    }
    if (!QDir().mkpath(job.dataFolder)) return std::unexpected(u"The folder data could not be made."_qs);
    auto path = PathSafety::resolveInside(job.dataFolder, job.fileNames[i],
                                          u"The data file of the table “%1”"_qs.arg(name));
    if (!path) return std::unexpected(path.error().description());
    qint64 flattened = 0;
    const qint64 before = counter;
    const QString staged =
        QDir(job.dataFolder)
            .filePath(u".importing-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".csv"_qs);
    SqliteReader::Budget budget;
    budget.cancelled = job.stop.get();
    auto written = TableImport::writeCSV(job.url, candidate, job.reading, staged, &flattened,
                                         [&](qint64 n) { progress(before + n, false); }, budget);
    if (!written) return std::unexpected(written.error().sentence());
    outcome.staged.append({staged, *path});
    auto samples = TableImport::readRows(job.url, candidate, job.reading, sampleRows);
    if (!samples) {
        QFile::remove(outcome.staged.takeLast().staged);
        return std::unexpected(samples.error().sentence());
    }
    DatabaseTable table = TableImport::makeTable(candidate, name, *samples);
    table.source = TableSource();
    table.source.kind = TableSource::Kind::file;
    table.source.fileName = job.fileNames[i];
    // The copy is always comma-separated, whatever the imported file used.
    table.source.delimiter = u","_qs;
    table.source.knownRowCount = *written;
    if (flattened > 0) outcome.lineBreaks.insert(name, flattened);
    counter += *written;
    progress(counter, true);
    return ProjectStore::ImportedTable{table, candidate.total, *written};
}

ImportOutcome runImport(const ImportJob& job, const std::shared_ptr<ProgressPost>& progress)
{
    ImportOutcome outcome;
    qint64 counter = 0;
    for (qsizetype i = 0; i < job.candidates.size(); ++i) {
        if (job.stop->load()) break;
        auto made = importOne(job, i, counter, outcome, *progress);
        if (made)
            outcome.tables.append(*made);
        else
            outcome.failures.append(job.candidates[i].name + u": "_qs + made.error());
    }
    return outcome;
}

QCoro::Task<> importTask(QPointer<ProjectStore> store, ImportJob job,
                         std::function<void(QStringList)> completion)
{
    auto progress = std::make_shared<ProgressPost>(store);
    QFuture<ImportOutcome> running = QtConcurrent::run(runImport, job, progress);
    ImportOutcome outcome = co_await running;
    if (job.stop->load()) {
        // Stopped: no file of this import stays, and the project is as it was.
        for (const auto& file : std::as_const(outcome.staged))
            QFile::remove(file.staged);
        if (!job.dataFolderExisted && !job.dataFolder.isEmpty()) QDir().rmdir(job.dataFolder);
        if (store) store->applyImport({}, job.url, {}, {}, completion);
        else if (completion)
            completion({});
        co_return;
    }
    // Every data file takes its table's name only now, so a file an earlier import wrote stays
    // whole until its replacement is.
    for (const auto& file : std::as_const(outcome.staged)) {
        QFile::remove(file.final);
        if (!QFile::rename(file.staged, file.final)) {
            QFile::remove(file.staged);
            const QString fileName = QFileInfo(file.final).fileName();
            for (qsizetype i = 0; i < outcome.tables.size(); ++i)
                if (outcome.tables[i].table.source.kind == TableSource::Kind::file &&
                    outcome.tables[i].table.source.fileName == fileName) {
                    outcome.failures.append(outcome.tables[i].table.name + u": the file data/"_qs + fileName +
                                            u" could not be written."_qs);
                    outcome.tables.removeAt(i);
                    break;
                }
        }
    }
    if (!store) {
        // The window closed meanwhile: nothing arrives, but nobody is left waiting.
        if (completion) completion({});
        co_return;
    }
    store->applyImport(outcome.tables, job.url, outcome.failures, outcome.lineBreaks, completion);
}

QCoro::Task<bool> answered(bool value)
{
    co_return value;
}

// Reads the file on a worker and hands the reading to the store on the main thread. The worker
// looks at the stop flag between a database's statements; a reading of another kind runs to its
// end and is dropped when it was stopped meanwhile.
QCoro::Task<bool> readingTask(QPointer<ProjectStore> store, QString url, std::shared_ptr<std::atomic<bool>> stop)
{
    auto progress = std::make_shared<ProgressPost>(store);
    QFuture<TableImport::Result<TableImport::Reading>> running = QtConcurrent::run([url, stop, progress] {
        SqliteReader::Budget budget;
        budget.cancelled = stop.get();
        return TableImport::read(url, budget, [&](qint64 done, qint64 total) { (*progress)(done, total, false); });
    });
    const auto reading = co_await running;
    if (!store) co_return false;
    co_return store->finishReading(url, stop, reading);
}

QString rowText(const DatabaseTable& table)
{
    const qint64 kept = table.sampleRows.size();
    const qint64 known = table.source.knownRowCount;
    return kept < known ? groupedCount(kept) + u" of "_qs + groupedCount(known) : groupedCount(kept);
}

} // namespace

void StoreTableCommands::chooseImportFile()
{
    FilePicker::Request request;
    request.mode = FilePicker::Request::Mode::openFile;
    request.prompt = u"Look Inside"_qs;
    request.kind = u"import"_qs;
    request.message = u"A CSV, a tab-separated file, JSON, a SQLite database or an Excel workbook."_qs;
    request.extensions = importExtensions;
    if (auto picked = self().choose(request)) {
        QCoro::Task<bool> reading = self().prepareImport(*picked);
        Q_UNUSED(reading);
    }
}

QCoro::Task<bool> StoreTableCommands::prepareImport(QString url)
{
    const QString fileName = QFileInfo(url).fileName();
    if (self().d->importStop) {
        const QString sentence = u"Rows are still being copied — wait for them, or stop them, before reading "_qs +
                                 fileName + u'.';
        self().setStatusMessage(sentence);
        self().d->log->add(ActivityLog::Kind::info, u"Import: "_qs + sentence);
        return answered(false);
    }
    // A newer file takes the place of one still being read.
    if (self().d->readStop) self().d->readStop->store(true);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    self().d->readStop = stop;
    self().d->readingFile = fileName;
    self().setWork(WorkProgress{u"Reading "_qs + fileName, 0, 0});
    return readingTask(QPointer<ProjectStore>(&self()), std::move(url), std::move(stop));
}

bool StoreTableCommands::finishReading(const QString& url, const std::shared_ptr<std::atomic<bool>>& stop,
                                       const TableImport::Result<TableImport::Reading>& reading)
{
    if (self().d->readStop != stop || stop->load()) return false;
    self().d->readStop.reset();
    self().setWork(std::nullopt);
    if (!reading) {
        const QString sentence = reading.error().sentence();
        self().setStatusMessage(sentence);
        self().d->log->add(ActivityLog::Kind::info, u"Import: "_qs + sentence);
        return false;
    }
    PendingImport pending;
    pending.url = url;
    pending.reading = *reading;
    // Proposed names are free among the project's tables and among the names proposed before them.
    QStringList taken = self().d->project->schema.tableNames();
    for (const auto& candidate : reading->candidates) {
        const QString proposed = freeName(candidate.name, taken);
        pending.names.insert(candidate.name, proposed);
        taken.append(proposed);
    }
    if (reading->candidates.size() == 1) pending.chosen.insert(reading->candidates.first().name);
    self().setPendingImport(pending);
    return true;
}

bool StoreTableCommands::isReadingImport() const
{
    return self().d->readStop != nullptr;
}

void StoreTableCommands::importChosenTables(const PendingImport& pending,
                                      std::function<void(QStringList)> completion)
{
    const auto notStarted = [&] {
        if (completion) completion({});
    };
    ImportJob job;
    job.url = pending.url;
    job.reading = pending.reading;
    for (const auto& candidate : pending.reading.candidates)
        if (pending.chosen.contains(candidate.name)) job.candidates.append(candidate);
    if (job.candidates.isEmpty()) return notStarted();
    for (const auto& candidate : std::as_const(job.candidates))
        if (candidate.total > keptWhole && !self().d->documentURL) {
            self().setStatusMessage(u"Save the project first — "_qs + candidate.name +
                             u" is too big to live inside it."_qs);
            return notStarted();
        }

    // Two tables of one import never share a name, nor two data files a file.
    QStringList batchNames;
    QStringList usedFiles;
    for (const auto& candidate : std::as_const(job.candidates)) {
        const QString wanted = pending.names.value(candidate.name, candidate.name);
        const QString name = freeName(wanted, batchNames);
        batchNames.append(name);
        job.tableNames.append(name);
        QString file;
        if (candidate.total > keptWhole) {
            // A data file that another table reads stays that table's.
            QStringList taken = usedFiles;
            for (const auto& t : self().d->project->schema.tables)
                if (t.source.kind == TableSource::Kind::file && !sameNameIgnoringCase(t.name, name))
                    taken.append(t.source.fileName);
            const QString stem = dataFileStem(name);
            file = stem + u".csv"_qs;
            for (int n = 2; taken.contains(file, Qt::CaseInsensitive); ++n)
                file = u"%1 %2.csv"_qs.arg(stem).arg(n);
            usedFiles.append(file);
        }
        job.fileNames.append(file);
    }
    qint64 total = 0;
    for (const auto& candidate : std::as_const(job.candidates))
        total += candidate.total;
    self().setWork(WorkProgress{u"Reading "_qs + pending.reading.fileName, 0, total});
    if (self().d->documentURL) job.dataFolder = QDir(*self().d->documentURL).filePath(u"data"_qs);
    job.dataFolderExisted = job.dataFolder.isEmpty() || QFileInfo(job.dataFolder).isDir();
    job.stop = std::make_shared<std::atomic<bool>>(false);
    self().d->importStop = job.stop;
    QCoro::Task<> task = importTask(QPointer<ProjectStore>(&self()), std::move(job), std::move(completion));
    Q_UNUSED(task);
}

void StoreTableCommands::applyImport(const QList<ImportedTable>& imported, const QString& url,
                               const QStringList& failures, const QMap<QString, qint64>& lineBreaks,
                               const std::function<void(QStringList)>& completion)
{
    self().setWork(std::nullopt);
    const QString fileName = QFileInfo(url).fileName();
    const bool stopped = self().d->importStop && self().d->importStop->load();
    self().d->importStop.reset();
    if (stopped) {
        const QString sentence = u"Import stopped — nothing of "_qs + fileName + u" was kept."_qs;
        self().d->log->add(ActivityLog::Kind::info, sentence);
        self().setStatusMessage(sentence);
        if (completion) completion({});
        return;
    }
    QStringList names;
    for (const auto& item : imported) {
        const DatabaseTable& table = item.table;
        auto& tables = self().d->project->schema.tables;
        auto existing = std::find_if(tables.begin(), tables.end(), [&](const DatabaseTable& t) {
            return sameNameIgnoringCase(t.name, table.name);
        });
        if (existing != tables.end()) {
            DatabaseTable refreshed = table;
            refreshed.name = existing->name;
            for (auto& column : refreshed.columns)
                for (const auto& old : existing->columns)
                    if (sameNameIgnoringCase(old.name, column.name)) {
                        column.name = old.name;
                        column.type = old.type;
                        column.scale = old.scale;
                        if (column.pointsAt.isEmpty()) column.pointsAt = old.pointsAt;
                        break;
                    }
            self().d->log->add(ActivityLog::Kind::info,
                       u"Refreshed "_qs + existing->name + u" from "_qs + fileName + u" — "_qs +
                           rowText(refreshed) +
                           u" rows. The columns keep the types this project gave them."_qs);
            *existing = refreshed;
        } else {
            tables.append(table);
            QString line = u"Imported %1 — %2 columns, %3 rows"_qs.arg(table.name)
                               .arg(table.columns.size())
                               .arg(rowText(table));
            if (table.source.kind == TableSource::Kind::file) line += u" in data/"_qs + table.source.fileName;
            self().d->log->add(ActivityLog::Kind::info, line);
        }
        // Rows the data file could not take are said as such, never passed off as the whole.
        if (item.written > 0 && item.written < item.total)
            self().d->log->add(ActivityLog::Kind::info, table.name + u": first "_qs + groupedCount(item.written) +
                                                    u" of "_qs + groupedCount(item.total) +
                                                    u" rows kept."_qs);
        names.append(table.name);
    }
    if (!names.isEmpty()) self().markChanged();
    for (const QString& failure : failures)
        self().d->log->add(ActivityLog::Kind::info, u"Import refused "_qs + failure);
    for (auto it = lineBreaks.begin(); it != lineBreaks.end(); ++it)
        self().d->log->add(ActivityLog::Kind::info,
                   it.key() + u": "_qs + QString::number(it.value()) + u" value"_qs +
                       (it.value() == 1 ? QString() : u"s"_qs) +
                       u" had a line break in it, and it is a space now — a row here ends at the next "
                       "newline, which is what lets a file this size be read on a phone."_qs);
    // The reason a table was refused stands in the sentence the person reads, not only in the log.
    QString told = names.isEmpty() ? u"Nothing was imported."_qs : u"Imported "_qs + names.join(u", "_qs) + u'.';
    for (const QString& failure : failures)
        told += u" Refused "_qs + failure + (failure.endsWith(u'.') ? QString() : u"."_qs);
    self().setStatusMessage(told);
    if (completion) completion(names);
}

void StoreTableCommands::cancelImport()
{
    if (self().d->importStop) self().d->importStop->store(true);
    if (const auto reading = self().d->readStop) {
        reading->store(true);
        self().d->readStop.reset();
        self().setWork(std::nullopt);
        const QString sentence = u"Import stopped — nothing of "_qs + self().d->readingFile + u" was read."_qs;
        self().d->log->add(ActivityLog::Kind::info, sentence);
        self().setStatusMessage(sentence);
    }
}

bool StoreTableCommands::isImporting() const
{
    return self().d->importStop != nullptr;
}

} // namespace kv
