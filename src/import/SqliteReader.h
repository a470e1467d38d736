#pragma once

// A thin layer over SQLite's C interface for importing: recognising a database, listing its tables
// and views, and running single statements whose every value comes back as text.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>

struct sqlite3;

namespace kv {
class Clock;
}

namespace kv::SqliteReader {

// What a statement may cost: an imported file's views can hold a query that never ends (a
// recursive one without a bound), so every statement runs under a watch that stops it once it has
// gone this long without handing back a row, or once the caller asks it to stop.
struct Budget
{
    std::chrono::milliseconds withoutRow{30'000};
    const std::atomic<bool>* cancelled = nullptr; // the caller's stop flag, if it has one
    const Clock* clock = nullptr;                 // null: the machine's steady clock
};

struct Table
{
    QString name;
    QStringList columnNames;
    QStringList declared;   // declared types, "" where a column declares none
    QStringList references; // the table a foreign key points to from each column, "" where none
    qint64 rowCount = 0;
    bool isView = false;

    bool operator==(const Table&) const = default;
};

struct Failure
{
    enum class Kind { cannotOpen, failed, tooLong, cancelled, cellTooLong };

    Kind kind = Kind::failed;
    QString text; // the database's own message; the table or view for tooLong and cancelled

    QString sentence() const;

    bool operator==(const Failure&) const = default;
};

struct Closer
{
    void operator()(sqlite3* db) const;
};
// A read-only connection; closing it is the owner's business (it closes when dropped).
using Connection = std::unique_ptr<sqlite3, Closer>;

bool looksLikeDatabase(QByteArrayView head);

std::expected<Connection, Failure> open(const QString& path);

// A read-only connection to a database held in memory (a copy of the bytes).
std::expected<Connection, Failure> openBytes(QByteArrayView bytes);

// Every result row; a step that fails part-way fails the statement with the database's message.
// `subject` is the table or view the statement reads, named when the budget stops it.
std::expected<QList<QStringList>, Failure> query(const QString& statement, sqlite3* db,
                                                 const Budget& budget = {}, const QString& subject = {});

// Every result row, and for each column of the result whether one of its cells held binary data
// (which reads as an empty cell); no flags without rows.
struct Rows
{
    QList<QStringList> rows;
    QList<bool> binary;
};
std::expected<Rows, Failure> queryNotingBinary(const QString& statement, sqlite3* db, const Budget& budget = {},
                                               const QString& subject = {});

// Streams the result rows one at a time; `each` answers false to stop early (that is no failure).
std::expected<void, Failure> forEachRow(const QString& statement, sqlite3* db,
                                        const std::function<bool(const QStringList&)>& each,
                                        const Budget& budget = {}, const QString& subject = {});

std::expected<QList<Table>, Failure> tables(const QString& path, const Budget& budget = {});
// The same over an open connection, which stays open.
std::expected<QList<Table>, Failure> tables(sqlite3* db, const Budget& budget = {});

// A text cell longer than this (in bytes) is refused: no table holds one.
inline constexpr int maxCellBytes = 1 << 20;

// A name as it goes into a statement: in double quotes, inner double quotes doubled.
QString quoted(const QString& name);

} // namespace kv::SqliteReader
