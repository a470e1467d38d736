/*
 * Reads SQLite databases through function pointers that are bound at the first open, and gives
 * every result cell back as text. Both ways of opening bind the library first and hand out a
 * connection that cannot be written through; the pointers are null until then, so no other call
 * here may come before one of them. Statements all run through eachRow, which prepares the text,
 * keeps a Watch on the connection while stepping, and passes each row to a callback; forEachRow,
 * query and queryNotingBinary differ only in what they do with the rows. Listing the tables is
 * built from such queries, several for each table.
 */
#include "import/SqliteReader.h"

#include "import/CellNumber.h"

#include "platform/Clock.h"
#include "platform/SharedLibrary.h"

#include <sqlite3.h>

#include <cstring>

namespace kv::SqliteReader {

namespace {

// SQLite, opened with the first database read: a program that reads none (the designer at its start
// among them) does not load it.
struct SqliteLibrary
{
    // Each pointer has the name of the function it stands for and takes its type from sqlite3.h,
    // so a call through it is checked like a direct one. A further SQLite function needs a member
    // here and a line in bindSqlite, or the call goes through null.
    decltype(&::sqlite3_errmsg) sqlite3_errmsg = nullptr;
    decltype(&::sqlite3_column_type) sqlite3_column_type = nullptr;
    decltype(&::sqlite3_column_int64) sqlite3_column_int64 = nullptr;
    decltype(&::sqlite3_column_double) sqlite3_column_double = nullptr;
    decltype(&::sqlite3_column_bytes) sqlite3_column_bytes = nullptr;
    decltype(&::sqlite3_column_text) sqlite3_column_text = nullptr;
    decltype(&::sqlite3_progress_handler) sqlite3_progress_handler = nullptr;
    decltype(&::sqlite3_close) sqlite3_close = nullptr;
    decltype(&::sqlite3_open_v2) sqlite3_open_v2 = nullptr;
    decltype(&::sqlite3_db_config) sqlite3_db_config = nullptr;
    decltype(&::sqlite3_prepare_v2) sqlite3_prepare_v2 = nullptr;
    decltype(&::sqlite3_finalize) sqlite3_finalize = nullptr;
    decltype(&::sqlite3_step) sqlite3_step = nullptr;
    decltype(&::sqlite3_column_count) sqlite3_column_count = nullptr;
    decltype(&::sqlite3_malloc64) sqlite3_malloc64 = nullptr;
    decltype(&::sqlite3_deserialize) sqlite3_deserialize = nullptr;
};

// Filled by `bindSqlite`: a database is opened only once it has succeeded.
SqliteLibrary sqlite;

// Both statics are set up by the first call, once even when threads race for it. The result is
// kept, error included, so after a failed binding every later open reports the same error without
// another try.
std::expected<void, QString> bindSqlite()
{
    static SharedLibrary library(KV_SQLITE_FILE, u"Reading SQLite databases"_qs);
    static const std::expected<void, QString> bound = library.bind({
        KV_LIBRARY_MEMBER(sqlite, sqlite3_errmsg),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_column_type),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_column_int64),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_column_double),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_column_bytes),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_column_text),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_progress_handler),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_close),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_open_v2),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_db_config),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_prepare_v2),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_finalize),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_step),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_column_count),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_malloc64),
        KV_LIBRARY_MEMBER(sqlite, sqlite3_deserialize),
    });
    return bound;
}

// SQLite keeps one message per connection, about its latest call, so this has to be asked before
// anything else is done with the connection.
QString message(sqlite3* db)
{
    return QString::fromUtf8(sqlite.sqlite3_errmsg(db));
}

// Goes by the type of the value in this row, not by the column's declared type: SQLite lets one
// column hold an integer in one row and text in the next.
QString cellText(sqlite3_stmt* statement, int column)
{
    switch (sqlite.sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite.sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return CellNumber::text(sqlite.sqlite3_column_double(statement, column));
    case SQLITE_BLOB:
        // Binary data has no text a cell could hold: a stand-in such as its size would be taken
        // for a value. The import says which columns held it.
        return {};
    case SQLITE_NULL:
        return {};
    default: {
        // The text is fetched before its length, since fetching may convert the value and change
        // the byte count. Passing the length keeps text that has a zero character inside it whole.
        const auto* text = reinterpret_cast<const char*>(sqlite.sqlite3_column_text(statement, column));
        if (!text) return {};
        return QString::fromUtf8(text, sqlite.sqlite3_column_bytes(statement, column));
    }
    }
}

// How many virtual-machine steps pass between two looks at the watch.
constexpr int stepsBetweenLooks = 10'000;

// Watches one running statement from SQLite's progress handler.
class Watch
{
public:
    // The deadline is set before the handler is installed, so the first look never compares
    // against the zero it starts with. SQLite keeps the address of this object, which is why a
    // watch cannot be copied.
    Watch(sqlite3* db, const Budget& budget) : m_db(db), m_budget(budget)
    {
        restart();
        sqlite.sqlite3_progress_handler(m_db, stepsBetweenLooks, &Watch::look, this);
    }
    // The connection outlives the watch; without this the next statement on it would call into an
    // object that is gone.
    ~Watch() { sqlite.sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // A row came back: the statement is making progress.
    void restart() { m_deadline = now() + m_budget.withoutRow; }

    // Why the statement was stopped, if it was.
    std::optional<Failure::Kind> verdict() const { return m_verdict; }

private:
    // Only times from the same source are ever compared, so it does not matter that the two clocks
    // count from different starting points.
    std::chrono::milliseconds now() const
    {
        if (m_budget.clock) return std::chrono::milliseconds(m_budget.clock->now().toMSecsSinceEpoch());
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

    // Called by SQLite in the middle of a step; any answer but 0 makes that step end with an
    // interrupt. A cancellation is looked at first and so wins over a passed deadline. With 30,000
    // ms allowed and the last row at 5,000, a look at 35,000 lets the statement go on and one at
    // 35,001 stops it.
    static int look(void* context)
    {
        auto* watch = static_cast<Watch*>(context);
        if (watch->m_budget.cancelled && watch->m_budget.cancelled->load(std::memory_order_relaxed))
            watch->m_verdict = Failure::Kind::cancelled;
        else if (watch->now() > watch->m_deadline)
            watch->m_verdict = Failure::Kind::tooLong;
        return watch->m_verdict ? 1 : 0;
    }

    sqlite3* m_db;
    // Held by reference: the budget has to live as long as the watch, which it does as a parameter
    // of eachRow.
    const Budget& m_budget;
    std::chrono::milliseconds m_deadline{};
    std::optional<Failure::Kind> m_verdict;
};

} // namespace

QString Failure::sentence() const
{
    switch (kind) {
    case Kind::cannotOpen:
        return u"That database would not open: %1"_qs.arg(text);
    case Kind::failed:
        return u"The database refused: %1"_qs.arg(text);
    case Kind::tooLong:
        return u"Reading “%1” took too long and was stopped."_qs.arg(text);
    case Kind::cancelled:
        return u"Reading “%1” was cancelled."_qs.arg(text);
    case Kind::cellTooLong:
        return u"A cell of “%1” is longer than a million characters; a table like that is not read here."_qs
            .arg(text);
    }
    // Every Kind returns above, so only a value outside the enum gets here. With no default label,
    // a compiler can warn when a new Kind has no sentence.
    return {};
}

// Runs only for a handle that is not null, and such a handle exists only after the binding
// succeeded. SQLite refuses to close a connection that still has statements, so each must be
// finalized first; eachRow does that before it returns.
void Closer::operator()(sqlite3* db) const
{
    sqlite.sqlite3_close(db);
}

// Compares the 15 letters but asks for at least 16 bytes, so a file that ends right after those
// words is not taken for a database.
bool looksLikeDatabase(QByteArrayView head)
{
    return head.size() > 15 && head.first(15) == QByteArrayView("SQLite format 3");
}

// Opening read-only makes a missing path an error instead of creating an empty database there.
// SQLite reads little of the file at this point: one that is no database can still open and then
// fail at its first statement.
std::expected<Connection, Failure> open(const QString& path)
{
    if (auto bound = bindSqlite(); !bound)
        return std::unexpected(Failure{Failure::Kind::cannotOpen, bound.error()});
    sqlite3* handle = nullptr;
    const int result =
        sqlite.sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    // SQLite usually hands back a handle even when opening failed. Owning it before the result is
    // looked at closes it on every path, and lets the error below still ask it for its message.
    Connection db(handle);
    if (result == SQLITE_OK && db) {
        // The schema of an imported file is not ours: its views and triggers may not call functions
        // with side effects.
        sqlite.sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        return db;
    }
    return std::unexpected(
        Failure{Failure::Kind::cannotOpen, db ? message(db.get()) : u"error %1"_qs.arg(result)});
}

namespace {

// The rows one at a time, as forEachRow gives them; with `binary`, which columns held binary data.
std::expected<void, Failure> eachRow(const QString& statementText, sqlite3* db,
                                     const std::function<bool(const QStringList&)>& each, const Budget& budget,
                                     const QString& subject, QList<bool>* binary)
{
    sqlite3_stmt* raw = nullptr;
    // Only the first statement of the text is prepared; with no tail asked for, whatever follows
    // it is ignored.
    const int prepared = sqlite.sqlite3_prepare_v2(db, statementText.toUtf8().constData(), -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, decltype(sqlite.sqlite3_finalize)> statement(raw, sqlite.sqlite3_finalize);
    // A text of nothing but blanks or comments prepares without an error and without a statement,
    // hence the second test.
    if (prepared != SQLITE_OK || !statement)
        return std::unexpected(Failure{Failure::Kind::failed, message(db)});
    int step = SQLITE_OK;
    QStringList row;
    // Declared after the statement, so the handler is removed before the statement is finalized.
    // The time allowed starts here, with preparing already done.
    Watch watch(db, budget);
    while ((step = sqlite.sqlite3_step(statement.get())) == SQLITE_ROW) {
        // The allowance is per row, so a long table may take as long as it needs while rows keep
        // coming. It starts again before the row is handed on, so the time `each` takes counts
        // towards the next one.
        watch.restart();
        const int columns = sqlite.sqlite3_column_count(statement.get());
        // One list serves all rows; a callback that wants to keep a row has to copy it.
        row.clear();
        row.reserve(columns);
        if (binary && binary->size() < columns) binary->resize(columns, false);
        for (int i = 0; i < columns; ++i) {
            // A flag only ever turns true: one binary cell marks its column for the whole result.
            if (binary && sqlite.sqlite3_column_type(statement.get(), i) == SQLITE_BLOB) (*binary)[i] = true;
            // Type and size are asked before the cell is made into a QString, so an oversized one
            // is refused without that copy. A text of 1,048,576 bytes still passes, one byte more
            // does not. Binary cells are not measured, as they read as empty anyway.
            if (sqlite.sqlite3_column_type(statement.get(), i) == SQLITE_TEXT &&
                sqlite.sqlite3_column_bytes(statement.get(), i) > maxCellBytes)
                return std::unexpected(
                    Failure{Failure::Kind::cellTooLong, subject.isEmpty() ? u"the database"_qs : subject});
            row.append(cellText(statement.get(), i));
        }
        if (!each(row)) return {};
    }
    // Asked before the step's own result: a stopped step also ends with an error code and would
    // otherwise be reported as a plain database failure.
    if (const auto stopped = watch.verdict())
        return std::unexpected(Failure{*stopped, subject.isEmpty() ? u"the database"_qs : subject});
    // A step that fails part-way is a failure, not the end of the results.
    if (step != SQLITE_DONE) return std::unexpected(Failure{Failure::Kind::failed, message(db)});
    return {};
}

} // namespace

std::expected<void, Failure> forEachRow(const QString& statementText, sqlite3* db,
                                        const std::function<bool(const QStringList&)>& each,
                                        const Budget& budget, const QString& subject)
{
    return eachRow(statementText, db, each, budget, subject, nullptr);
}

// Holds the whole result in memory. When a later step fails, the rows read until then are dropped
// and only the failure is returned.
std::expected<QList<QStringList>, Failure> query(const QString& statement, sqlite3* db, const Budget& budget,
                                                 const QString& subject)
{
    QList<QStringList> rows;
    auto done = forEachRow(
        statement, db,
        [&](const QStringList& row) {
            rows.append(row);
            return true;
        },
        budget, subject);
    if (!done) return std::unexpected(done.error());
    return rows;
}

std::expected<Rows, Failure> queryNotingBinary(const QString& statement, sqlite3* db, const Budget& budget,
                                               const QString& subject)
{
    Rows read;
    auto done = eachRow(
        statement, db,
        [&](const QStringList& row) {
            read.rows.append(row);
            return true;
        },
        budget, subject, &read.binary);
    if (!done) return std::unexpected(done.error());
    return read;
}

// For example, a"b becomes "a""b". Names from an imported file go into statements only through
// here, because a name cannot be bound as a parameter.
QString quoted(const QString& name)
{
    QString escaped = name;
    escaped.replace(u'"', u"\"\""_qs);
    return u'"' + escaped + u'"';
}

// The empty in-memory database is opened for writing so that the bytes can be put in its place;
// the read-only flag given with them is what then keeps it from being changed.
std::expected<Connection, Failure> openBytes(QByteArrayView bytes)
{
    if (auto bound = bindSqlite(); !bound)
        return std::unexpected(Failure{Failure::Kind::cannotOpen, bound.error()});
    sqlite3* handle = nullptr;
    const int result = sqlite.sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE, nullptr);
    Connection db(handle);
    if (result != SQLITE_OK || !db)
        return std::unexpected(
            Failure{Failure::Kind::cannotOpen, db ? message(db.get()) : u"error %1"_qs.arg(result)});
    sqlite.sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    const auto size = sqlite3_int64(bytes.size());
    // Asks for at least one byte: for a size of 0 SQLite's allocator answers null, which would
    // read as being out of memory.
    auto* copy = static_cast<unsigned char*>(
        sqlite.sqlite3_malloc64(sqlite3_uint64(std::max<sqlite3_int64>(size, 1))));
    if (!copy) return std::unexpected(Failure{Failure::Kind::cannotOpen, u"out of memory"_qs});
    std::memcpy(copy, bytes.data(), size_t(size));
    // From this call on the copy belongs to SQLite, which frees it when the connection closes and
    // also when the call itself fails, so neither path frees it here. That is why it had to come
    // from SQLite's own allocator.
    if (sqlite.sqlite3_deserialize(db.get(), "main", copy, size, size,
                                   SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return std::unexpected(Failure{Failure::Kind::cannotOpen, message(db.get())});
    return db;
}

std::expected<QList<Table>, Failure> tables(const QString& path, const Budget& budget)
{
    auto db = open(path);
    if (!db) return std::unexpected(db.error());
    return tables(db->get(), budget);
}

// Each query has a time allowance of its own, so the whole listing may take many times the budget.
// A failure to read a table's columns or count fails the listing, while a failure to read its
// foreign keys only leaves the references empty.
std::expected<QList<Table>, Failure> tables(sqlite3* connection, const Budget& budget)
{
    const auto entries = query(u"SELECT name, type FROM sqlite_master WHERE type IN ('table','view') "
                               "AND name NOT LIKE 'sqlite_%' ORDER BY name"_qs,
                               connection, budget);
    if (!entries) return std::unexpected(entries.error());
    QList<Table> list;
    for (const auto& entry : *entries) {
        if (entry.isEmpty() || entry.first().isEmpty()) continue;
        Table table;
        table.name = entry.first();
        table.isView = entry.size() > 1 && entry.at(1) == u"view";
        const auto info =
            query(u"PRAGMA table_info(%1)"_qs.arg(quoted(table.name)), connection, budget, table.name);
        if (!info) return std::unexpected(info.error());
        for (const auto& column : *info) {
            // A row of table_info holds the column's position, name and declared type in its first
            // three cells.
            if (column.size() < 3) continue;
            table.columnNames.append(column.at(1));
            table.declared.append(column.at(2));
        }
        if (table.columnNames.isEmpty()) continue;
        // One empty entry per column keeps the references in step with the column names, so that
        // one index serves both.
        for (qsizetype i = 0; i < table.columnNames.size(); ++i)
            table.references.append(QString());
        if (const auto keys = query(u"PRAGMA foreign_key_list(%1)"_qs.arg(quoted(table.name)), connection,
                                    budget, table.name))
            for (const auto& key : *keys) {
                // Cell 2 is the table pointed to and cell 3 the column pointing there: the row 0,
                // 0, customers, customer_id, id sets the entry of customer_id to customers. With
                // several keys on one column, the last one read stays.
                if (key.size() < 4) continue;
                const qsizetype at = table.columnNames.indexOf(key.at(3));
                if (at >= 0) table.references[at] = key.at(2);
            }
        // A count hands back a single row, so all of the counting, and for a view all of its
        // query, has to fit into one allowance.
        const auto count =
            query(u"SELECT count(*) FROM %1"_qs.arg(quoted(table.name)), connection, budget, table.name);
        if (!count) return std::unexpected(count.error());
        if (!count->isEmpty() && !count->first().isEmpty())
            table.rowCount = CellNumber::readInteger(count->first().first()).value_or(0);
        list.append(std::move(table));
    }
    return list;
}

} // namespace kv::SqliteReader
