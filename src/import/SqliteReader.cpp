#include "import/SqliteReader.h"

#include "import/CellNumber.h"

#include <sqlite3.h>

namespace kv::SqliteReader {

namespace {

QString message(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

QString cellText(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return CellNumber::text(sqlite3_column_double(statement, column));
    case SQLITE_BLOB:
        return QStringLiteral("[%1 bytes]").arg(sqlite3_column_bytes(statement, column));
    case SQLITE_NULL:
        return {};
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        if (!text) return {};
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
    }
    }
}

} // namespace

QString Failure::sentence() const
{
    switch (kind) {
    case Kind::cannotOpen:
        return QStringLiteral("That database would not open: %1").arg(text);
    case Kind::failed:
        return QStringLiteral("The database refused: %1").arg(text);
    }
    return {};
}

void Closer::operator()(sqlite3* db) const
{
    sqlite3_close(db);
}

bool looksLikeDatabase(QByteArrayView head)
{
    return head.size() > 15 && head.first(15) == QByteArrayView("SQLite format 3");
}

std::expected<Connection, Failure> open(const QString& path)
{
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    Connection db(handle);
    if (result == SQLITE_OK && db) {
        // The schema of an imported file is not ours: its views and triggers may not call functions
        // with side effects.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        return db;
    }
    return std::unexpected(
        Failure{Failure::Kind::cannotOpen, db ? message(db.get()) : QStringLiteral("error %1").arg(result)});
}

std::expected<void, Failure> forEachRow(const QString& statementText, sqlite3* db,
                                        const std::function<bool(const QStringList&)>& each)
{
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db, statementText.toUtf8().constData(), -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    if (prepared != SQLITE_OK || !statement)
        return std::unexpected(Failure{Failure::Kind::failed, message(db)});
    int step = SQLITE_OK;
    QStringList row;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement.get());
        row.clear();
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(cellText(statement.get(), i));
        if (!each(row)) return {};
    }
    // A step that fails part-way is a failure, not the end of the results.
    if (step != SQLITE_DONE) return std::unexpected(Failure{Failure::Kind::failed, message(db)});
    return {};
}

std::expected<QList<QStringList>, Failure> query(const QString& statement, sqlite3* db)
{
    QList<QStringList> rows;
    auto done = forEachRow(statement, db, [&](const QStringList& row) {
        rows.append(row);
        return true;
    });
    if (!done) return std::unexpected(done.error());
    return rows;
}

QString quoted(const QString& name)
{
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

std::expected<QList<Table>, Failure> tables(const QString& path)
{
    auto db = open(path);
    if (!db) return std::unexpected(db.error());
    const auto entries =
        query(QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table','view') "
                             "AND name NOT LIKE 'sqlite_%' ORDER BY name"),
              db->get());
    if (!entries) return std::unexpected(entries.error());
    QList<Table> list;
    for (const auto& entry : *entries) {
        if (entry.isEmpty() || entry.first().isEmpty()) continue;
        Table table;
        table.name = entry.first();
        table.isView = entry.size() > 1 && entry.at(1) == u"view";
        const auto info = query(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table.name)), db->get());
        if (!info) return std::unexpected(info.error());
        for (const auto& column : *info) {
            if (column.size() < 3) continue;
            table.columnNames.append(column.at(1));
            table.declared.append(column.at(2));
        }
        if (table.columnNames.isEmpty()) continue;
        for (qsizetype i = 0; i < table.columnNames.size(); ++i)
            table.references.append(QString());
        if (const auto keys =
                query(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quoted(table.name)), db->get()))
            for (const auto& key : *keys) {
                if (key.size() < 4) continue;
                const qsizetype at = table.columnNames.indexOf(key.at(3));
                if (at >= 0) table.references[at] = key.at(2);
            }
        const auto count =
            query(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table.name)), db->get());
        if (!count) return std::unexpected(count.error());
        if (!count->isEmpty() && !count->first().isEmpty())
            table.rowCount = CellNumber::readInteger(count->first().first()).value_or(0);
        list.append(std::move(table));
    }
    return list;
}

} // namespace kv::SqliteReader
