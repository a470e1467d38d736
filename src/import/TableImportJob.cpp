#include "import/TableImportJob.h"

#include "platform/LaterResult.h"
#include "platform/LongWork.h"
#include "platform/PathSafety.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>

namespace kv::TableImport {

namespace {

constexpr qint64 progressMilliseconds = 100;

// A data file written under a name of its own until the whole import is through: then it takes the
// table's file name, or, when the import is stopped, it is removed.
struct StagedFile
{
    QString staged;
    QString final;
};

struct Copied
{
    ImportOutcome outcome;
    QList<StagedFile> staged; // one per table of the outcome that has a data file
};

// Hands the rows done so far to the main thread, at most every 100 ms unless asked always.
class ProgressPost
{
public:
    explicit ProgressPost(WorkTold told) : m_told(std::move(told)) { m_since.start(); }

    void operator()(qint64 done, bool always) { (*this)(done, -1, always); }

    // With a total of 0 or more, the total told changes with the count.
    void operator()(qint64 done, qint64 total, bool always)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!always && m_since.elapsed() < progressMilliseconds) return;
            m_since.restart();
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner = m_told.owner, told = m_told.told, done, total] {
                if (owner && told) told(done, total);
            },
            Qt::QueuedConnection);
    }

private:
    WorkTold m_told;
    std::mutex m_mutex;
    QElapsedTimer m_since;
};

std::expected<ImportedTable, QString> importOne(const ImportJob& job, qsizetype i, qint64& counter, Copied& copied,
                                                ProgressPost& progress)
{
    const auto& candidate = job.candidates[i];
    const QString& name = job.tableNames[i];
    if (candidate.total <= keptWhole) {
        auto rows = readRows(job.url, candidate, job.reading, keptWhole);
        if (!rows) return std::unexpected(rows.error().sentence());
        counter += rows->size();
        progress(counter, true);
        return ImportedTable{makeTable(candidate, name, *rows), candidate.total, 0};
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
    auto written = writeCSV(job.url, candidate, job.reading, staged, &flattened,
                            [&](qint64 n) { progress(before + n, false); }, budget);
    if (!written) return std::unexpected(written.error().sentence());
    copied.staged.append({staged, *path});
    auto samples = readRows(job.url, candidate, job.reading, sampleRows);
    if (!samples) {
        QFile::remove(copied.staged.takeLast().staged);
        return std::unexpected(samples.error().sentence());
    }
    DatabaseTable table = makeTable(candidate, name, *samples);
    table.source = TableSource();
    table.source.kind = TableSource::Kind::file;
    table.source.fileName = job.fileNames[i];
    // The copy is always comma-separated, whatever the imported file used.
    table.source.delimiter = u","_qs;
    table.source.knownRowCount = *written;
    if (flattened > 0) copied.outcome.lineBreaks.insert(name, flattened);
    counter += *written;
    progress(counter, true);
    return ImportedTable{table, candidate.total, *written};
}

Copied copyAll(const ImportJob& job, const std::shared_ptr<ProgressPost>& progress)
{
    Copied copied;
    qint64 counter = 0;
    for (qsizetype i = 0; i < job.candidates.size(); ++i) {
        if (job.stop->load()) break;
        auto made = importOne(job, i, counter, copied, *progress);
        if (made)
            copied.outcome.tables.append(*made);
        else
            copied.outcome.failures.append(job.candidates[i].name + u": "_qs + made.error());
    }
    return copied;
}

} // namespace

QCoro::Task<ImportOutcome> runImport(ImportJob job, WorkTold told)
{
    auto progress = std::make_shared<ProgressPost>(std::move(told));
    QFuture<Copied> running = QtConcurrent::run(longWork(), copyAll, job, progress);
    // The outcome comes in a later turn also when the copy was done at once: whoever started the
    // import hears back only after the call that started it has returned.
    Copied copied = co_await resultInALaterTurn(std::move(running));
    if (job.stop->load()) {
        // Stopped: no file of this import stays.
        for (const auto& file : std::as_const(copied.staged))
            QFile::remove(file.staged);
        if (!job.dataFolderExisted && !job.dataFolder.isEmpty()) QDir().rmdir(job.dataFolder);
        co_return ImportOutcome{};
    }
    // Every data file takes its table's name only now, so a file an earlier import wrote stays
    // whole until its replacement is.
    ImportOutcome& outcome = copied.outcome;
    for (const auto& file : std::as_const(copied.staged)) {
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
    co_return outcome;
}

QCoro::Task<Result<Reading>> readOnWorker(QString url, std::shared_ptr<std::atomic<bool>> stop, WorkTold told)
{
    auto progress = std::make_shared<ProgressPost>(std::move(told));
    QFuture<Result<Reading>> running = QtConcurrent::run(longWork(), [url, stop, progress] {
        SqliteReader::Budget budget;
        budget.cancelled = stop.get();
        return read(url, budget, [&](qint64 done, qint64 total) { (*progress)(done, total, false); });
    });
    co_return co_await running;
}

} // namespace kv::TableImport
