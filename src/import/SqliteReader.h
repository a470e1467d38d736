#pragma once

// A thin layer over SQLite's C interface for importing: recognising a database, listing its tables
// and views, and running single statements whose every value comes back as text.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>

struct sqlite3;

namespace kv::SqliteReader {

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
    enum class Kind { cannotOpen, failed };

    Kind kind = Kind::failed;
    QString text; // the database's own message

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

// Every result row; a step that fails part-way fails the statement with the database's message.
std::expected<QList<QStringList>, Failure> query(const QString& statement, sqlite3* db);

// Streams the result rows one at a time; `each` answers false to stop early (that is no failure).
std::expected<void, Failure> forEachRow(const QString& statement, sqlite3* db,
                                        const std::function<bool(const QStringList&)>& each);

std::expected<QList<Table>, Failure> tables(const QString& path);

// A name as it goes into a statement: in double quotes, inner double quotes doubled.
QString quoted(const QString& name);

} // namespace kv::SqliteReader
