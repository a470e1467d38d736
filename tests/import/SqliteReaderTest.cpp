/*
 * Runs the SQLite reader against small databases made on the spot and compares rows, table lists
 * and error sentences. A test opens a connection, keeps it, and lends the raw handle to the
 * queries, which must leave it usable even after a failure. Listing tables takes a path instead
 * and manages its own access. A budget, holding a clock and a cancel flag, bounds statements that
 * would not end by themselves.
 */
#include "import/SqliteReader.h"
#include "import/ImportSupport.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace kv;

TEST(SqliteReader, RecognisesADatabaseByItsFirstBytes)
{
    // The signature is 16 bytes including a closing zero. Building a QByteArray from a literal
    // stops before that zero, so this holds 15 bytes and is refused until the zero is appended.
    const QByteArray text("SQLite format 3");
    EXPECT_FALSE(SqliteReader::looksLikeDatabase(text));
    EXPECT_TRUE(SqliteReader::looksLikeDatabase(text + '\0'));
    EXPECT_FALSE(SqliteReader::looksLikeDatabase("SQLite format 4 and more"));
    EXPECT_FALSE(SqliteReader::looksLikeDatabase(""));
}

TEST(SqliteReader, GivesEveryValueAsText)
{
    const QString path = test::tempPath("values.sqlite");
    // The column has no declared type, so SQLite applies no conversion and each value keeps the
    // storage class it was written with.
    test::makeDatabase(path,
                       {"CREATE TABLE v(x)",
                        "INSERT INTO v VALUES (42), (-7), (2.0), (0.1), (123456.7), (1e20), (1e15), (-0.0),"
                        " (1234567.5), (x'010203'), (NULL), ('Grüße')"});
    auto db = SqliteReader::open(path);
    ASSERT_TRUE(db);
    const auto rows = SqliteReader::query("SELECT x FROM v", db->get());
    ASSERT_TRUE(rows);
    QStringList texts;
    for (const auto& row : *rows)
        texts.append(row.first());
    // Reals are written by the shortest text that reads back to the same number: "%g" would have
    // turned 123456.7 into 123457 and 1234567.5 into 1.23457e+06. Binary data reads as no text.
    EXPECT_EQ(texts, QStringList({"42", "-7", "2", "0.1", "123456.7", "1e+20", "1e+15", "0", "1234567.5",
                                  "", "", "Grüße"}));
}

TEST(SqliteReader, SaysWhichColumnsHeldBinaryDataInTheSameRead)
{
    const QString path = test::tempPath("binary.sqlite");
    test::makeDatabase(path, {"CREATE TABLE p(name, picture, size)",
                              "INSERT INTO p VALUES ('Dog', NULL, 1), ('Cat', x'00ff', 2), (x'01', 'none', 3)"});
    auto db = SqliteReader::open(path);
    ASSERT_TRUE(db);
    const auto read = SqliteReader::queryNotingBinary("SELECT * FROM p", db->get());
    ASSERT_TRUE(read);
    // NULL and binary data both read as empty text, so the rows alone cannot tell Dog's missing
    // picture from Cat's binary one.
    EXPECT_EQ(read->rows, (QList<QStringList>{{"Dog", "", "1"}, {"Cat", "", "2"}, {"", "none", "3"}}));
    // One flag per column, set if any row held binary data there: the name column is flagged for
    // its third row alone.
    EXPECT_EQ(read->binary, (QList<bool>{true, true, false}));

    const auto textOnly = SqliteReader::queryNotingBinary("SELECT size FROM p", db->get());
    ASSERT_TRUE(textOnly);
    EXPECT_EQ(textOnly->binary, QList<bool>{false});
    const auto none = SqliteReader::queryNotingBinary("SELECT * FROM p WHERE size > 9", db->get());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->rows.isEmpty());
    // Without rows the list is empty, not three times false, so it must not be indexed by column
    // before checking that rows came back.
    EXPECT_TRUE(none->binary.isEmpty());
}

TEST(SqliteReader, FailsInWords)
{
    const QString path = test::tempPath("fails.sqlite");
    test::makeDatabase(path, {"CREATE TABLE t(a)"});
    auto db = SqliteReader::open(path);
    ASSERT_TRUE(db);
    const auto refused = SqliteReader::query("SELEC nonsense", db->get());
    ASSERT_FALSE(refused);
    // The words after the colon are SQLite's own.
    EXPECT_EQ(refused.error().sentence(), "The database refused: near \"SELEC\": syntax error");
    // The caller's connection is still open and usable.
    EXPECT_TRUE(SqliteReader::query("SELECT count(*) FROM t", db->get()));

    const auto missing = SqliteReader::open(test::tempPath("nowhere/missing.sqlite"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().sentence(), "That database would not open: unable to open database file");
}

// The smallest integer is written as a subtraction because SQLite would read 9223372036854775808
// as a real, and abs() of a real does not overflow. The statement compiles; the error appears only
// while stepping.
TEST(SqliteReader, AStepThatFailsPartWayIsAFailure)
{
    const QString path = test::tempPath("stepfails.sqlite");
    test::makeDatabase(path, {"CREATE TABLE t(a)", "INSERT INTO t VALUES (1), (2), (3)"});
    auto db = SqliteReader::open(path);
    ASSERT_TRUE(db);
    // abs() of the smallest integer overflows on the third row, after two rows came back.
    const auto rows = SqliteReader::query(
        "SELECT CASE WHEN a < 3 THEN a ELSE abs(-9223372036854775807 - 1) END FROM t", db->get());
    // The two rows already read are not handed out as if they were the whole result.
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().sentence(), "The database refused: integer overflow");
}

TEST(SqliteReader, ListsTablesAndViews)
{
    const QString path = test::tempPath("list.sqlite");
    test::makeDatabase(path, {
                                 "CREATE TABLE Customers(id INTEGER PRIMARY KEY, name TEXT)",
                                 "CREATE TABLE orders(id INTEGER, customer INTEGER REFERENCES Customers(id), "
                                 "note, total DECIMAL(10,2))",
                                 "CREATE TABLE \"a\"\"b\"(x)",
                                 "INSERT INTO \"a\"\"b\" VALUES (1), (2)",
                                 "CREATE VIEW open_orders AS SELECT * FROM orders",
                                 "CREATE TABLE SQLITEX(x)",
                             });
    const auto tables = SqliteReader::tables(path);
    ASSERT_TRUE(tables) << tables.error().sentence().toStdString();
    QStringList names;
    for (const auto& t : *tables)
        names.append(t.name);
    // Upper-case names sort first; names like sqlite_% in any letter case (here SQLITEX) are never listed.
    EXPECT_EQ(names, QStringList({"Customers", "a\"b", "open_orders", "orders"}));
    // The lists of a table run parallel by column: an undeclared type or a column without a
    // foreign key holds an empty string, so positions still match.
    const auto& orders = tables->at(3);
    EXPECT_EQ(orders.columnNames, QStringList({"id", "customer", "note", "total"}));
    EXPECT_EQ(orders.declared, QStringList({"INTEGER", "INTEGER", "", "DECIMAL(10,2)"}));
    EXPECT_EQ(orders.references, QStringList({"", "Customers", "", ""}));
    EXPECT_FALSE(orders.isView);
    // Counting these rows works only if the quote inside the name is doubled in the statement.
    EXPECT_EQ(tables->at(1).rowCount, 2);
    EXPECT_TRUE(tables->at(2).isView);
    EXPECT_EQ(SqliteReader::quoted("a\"b"), "\"a\"\"b\"");

    const QString empty = test::tempPath("empty.sqlite");
    test::makeDatabase(empty, {"PRAGMA user_version = 1"});
    // No tables is a success with an empty list, not a failure.
    EXPECT_EQ(SqliteReader::tables(empty).value().size(), 0);
}

namespace {

// A clock that moves one second on every look, so a statement's watch runs out without waiting.
class RacingClock final : public Clock
{
public:
    // The method is const in the interface, hence the mutable time. It advances before returning,
    // so no two looks give the same moment.
    QDateTime now() const override
    {
        m_now = m_now.addSecs(1);
        return m_now;
    }

private:
    // A fixed start in UTC keeps the run independent of the machine's date and zone.
    mutable QDateTime m_now = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
};

} // namespace

TEST(SqliteReader, StopsAStatementThatRunsTooLongOrIsCancelled)
{
    const QString path = test::tempPath("endless.sqlite");
    // The recursive view has no end condition, so a count over it can be ended only from outside.
    test::makeDatabase(path, {"CREATE TABLE t(a)", "INSERT INTO t VALUES (1)",
                              "CREATE VIEW numbers AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                              "SELECT x + 1 FROM c) SELECT x FROM c"});
    RacingClock clock;
    SqliteReader::Budget budget;
    // The budget keeps only a pointer, so the clock must outlive the calls that use it.
    budget.clock = &clock;
    // Listing counts the rows of every view: this one never ends.
    const auto listed = SqliteReader::tables(path, budget);
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().sentence(), "Reading “numbers” took too long and was stopped.");

    // The preview's LIMIT ends the endless view by itself, within its budget.
    auto db = SqliteReader::open(path);
    ASSERT_TRUE(db);
    // The same budget serves again after a listing ran out of time, so time is measured per call.
    // The last argument is the name that failure sentences quote.
    const auto preview = SqliteReader::query("SELECT * FROM numbers LIMIT 300", db->get(), budget, "numbers");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->size(), 300);

    // The flag is set before the statement starts, so the outcome does not depend on timing
    // between threads.
    std::atomic<bool> cancelled{true};
    SqliteReader::Budget stopped;
    stopped.cancelled = &cancelled;
    const auto refused = SqliteReader::query("SELECT count(*) FROM numbers", db->get(), stopped, "numbers");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().sentence(), "Reading “numbers” was cancelled.");
    // The connection is still the caller's, and usable.
    EXPECT_EQ(SqliteReader::query("SELECT count(*) FROM t", db->get()).value(), QList<QStringList>({{"1"}}));
}
