#pragma once

// The work of a table import away from the main thread: reading a file into candidates, and copying
// the chosen candidates into tables. A small table comes whole; a big one is copied into a data file
// beside the project, with sample rows kept in its table. Every data file is written under a name of
// its own and takes its table's file name only when the whole import is through, so a file an
// earlier import wrote stays whole until its replacement is, and a stopped import leaves no file
// behind. What the work finds arrives on the main thread; the import waiting in the import sheet and
// the tables that arrive are the project store's.

#include "import/TableImport.h"

#include <QMap>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>

namespace kv::TableImport {

// A candidate of at most this many rows is kept whole inside the project; a bigger one gets a data
// file and keeps `sampleRows` of them.
inline constexpr qint64 keptWhole = 2000;
inline constexpr qint64 sampleRows = 300;

// One chosen candidate, made into a table.
struct ImportedTable
{
    DatabaseTable table;
    qint64 total = 0;   // rows the candidate holds in the file
    qint64 written = 0; // rows written to a data file; 0 for a table kept in the project
};

// Where the work tells how far it has come: on the main thread, at most every 100 ms and after every
// table, and only while `owner` is there. `total` is below 0 when only the count of rows changed.
struct WorkTold
{
    QPointer<QObject> owner;
    std::function<void(qint64 done, qint64 total)> told;
};

// The chosen candidates of a reading, with the table name and data file each gets.
struct ImportJob
{
    QString url;
    Reading reading;
    QList<Candidate> candidates;
    QStringList tableNames;
    QStringList fileNames; // the data file of each big candidate; empty for the others
    QString dataFolder;    // the project's data folder; empty while the project has no folder
    bool dataFolderExisted = true;
    std::shared_ptr<std::atomic<bool>> stop; // set by the job's owner to stop the copy
};

struct ImportOutcome
{
    QList<ImportedTable> tables;
    QStringList failures;             // "<candidate>: <why>" for each candidate that did not arrive
    QMap<QString, qint64> lineBreaks; // table name → values whose line breaks became spaces
};

// Copies the job's candidates on a worker, then puts every data file in place on the main thread: a
// file that cannot take its name turns its table into a failure. A job stopped meanwhile removes every
// file it wrote (and the data folder it made) and gives nothing.
QCoro::Task<ImportOutcome> runImport(ImportJob job, WorkTold progress);

// Reads the file into candidates on a worker. A database looks at the stop flag between its
// statements; a file of another kind is read to its end.
QCoro::Task<Result<Reading>> readOnWorker(QString url, std::shared_ptr<std::atomic<bool>> stop, WorkTold progress);

} // namespace kv::TableImport
