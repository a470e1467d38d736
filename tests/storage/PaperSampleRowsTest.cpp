/*
 * Checks which rows a PaperSampleRows answers for a table, a key column and a key value. Tables
 * built in memory answer from the rows in the schema, while file tables are read from a data
 * folder that the fixture class fills anew for each of its tests. Without a match to narrow by, an
 * answer stops at 40 rows. Answers are kept per question, which one test shows by deleting and
 * rewriting the file between calls. The last test covers the lookup of a column's type, which
 * needs no rows.
 */
#include "storage/PaperSampleRows.h"
#include "support/ProjectFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kv;
using kv::test::writeFile;

namespace {

using Row = PaperSampleRows::Row;

DatabaseTable table(const QString& name, const QStringList& columns)
{
    DatabaseTable t = kv::test::table(name, columns);
    // The loop takes references so that the type is changed in the table itself. It gives the type
    // lookup a column that is not text.
    for (DatabaseColumn& c : t.columns)
        if (c.name == u"Amount") c.type = ColumnType::amount;
    return t;
}

// The table gets no sample rows, so whatever it answers must come from the file. The file name is
// relative to the data folder.
DatabaseTable fileTable(const QString& name, const QString& fileName)
{
    DatabaseTable t = table(name, {u"Name"_qs, u"City"_qs});
    t.source.kind = TableSource::Kind::file;
    t.source.fileName = fileName;
    t.source.delimiter = u","_qs;
    return t;
}

// Rows numbered from 0, the key column cycling through the given cities.
QList<QStringList> visits(int count, const QStringList& cities)
{
    // The numbering starts at 0 in each call, so joining two calls repeats names. The list of
    // cities must not be empty, because its size is the divisor that picks the city.
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QString::number(i), cities[i % cities.size()]});
    return rows;
}

QStringList names(const QList<Row>& rows)
{
    // A row without a Name adds an empty string, so the result has as many entries as there are
    // rows.
    QStringList out;
    for (const Row& row : rows)
        out.append(row.value(u"Name"_qs));
    return out;
}

TEST(PaperSampleRows, SampleRowsNarrowedToTheKey)
{
    DatabaseTable visitsTable = table(u"Visits"_qs, {u"Name"_qs, u"City"_qs});
    // 100 rows: 55 in Berlin, 45 in Wien.
    visitsTable.sampleRows = visits(55, {u"Berlin"_qs}) + visits(45, {u"Wien"_qs});
    DatabaseTable blanks = table(u"Blanks"_qs, {u"Name"_qs, u"City"_qs});
    // Three shapes of row: a filled city, a row too short to have one, and a city cell that is
    // empty.
    blanks.sampleRows = {{u"a"_qs, u"X"_qs}, {u"b"_qs}, {u"c"_qs, QString()}};
    PaperSampleRows sample(DatabaseSchema{{visitsTable, blanks}}, std::nullopt);

    struct Case
    {
        const char* table;
        const char* keyColumn;
        const char* keyValue;
        qsizetype count;
        const char* first; // name of the first row answered
    };
    // The limit of 40 holds when nothing narrows the rows; matching rows are all answered, as the
    // 55 for Berlin show. An empty key value without a match falls back to the first 40 rows,
    // while a filled one such as Paris gives none. A key value without a key column is ignored.
    // Table names are matched with case.
    const Case cases[] = {
        {"Visits", "", "", 40, "0"},
        {"Visits", "", "Berlin", 40, "0"},
        {"Visits", "City", "Berlin", 55, "0"},
        {"Visits", "City", "Wien", 45, "0"},
        {"Visits", "City", "berlin", 0, nullptr}, // with case
        {"Visits", "City", "Paris", 0, nullptr},
        {"Visits", "City", "", 40, "0"},     // no row has an empty city
        {"Visits", "Country", "", 100, "0"}, // every row lacks it: all count as empty, all match
        {"Visits", "Country", "DE", 0, nullptr},
        {"Blanks", "City", "", 2, "b"}, // a missing cell and an empty one
        {"Blanks", "City", "X", 1, "a"},
        {"visits", "", "", 0, nullptr},
        {"Nowhere", "", "", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "/" + c.keyColumn + "/" + c.keyValue);
        const QList<Row> rows = sample.rows(QString::fromUtf8(c.table), QString::fromUtf8(c.keyColumn),
                                            QString::fromUtf8(c.keyValue));
        ASSERT_EQ(rows.size(), c.count);
        // A case that expects no rows has a null name here, and first() must not be called on an
        // empty list.
        if (c.first) {
            EXPECT_EQ(rows.first().value(u"Name"_qs), QString::fromUtf8(c.first));
        }
    }
    // Berlin's rows are 0 … 54; Wien's start again at 0.
    EXPECT_EQ(sample.rows(u"Visits"_qs, u"City"_qs, u"Berlin"_qs).last(),
              (Row{{u"Name"_qs, u"54"_qs}, {u"City"_qs, u"Berlin"_qs}}));
}

TEST(PaperSampleRows, CellsFittedToTheColumns)
{
    DatabaseTable t = table(u"Odd"_qs, {u"Name"_qs, u"Amount"_qs, u"Name"_qs});
    // The rows have one, four and two cells for three columns, so they are too short, too long and
    // short by one.
    t.sampleRows = {{u"a"_qs}, {u"b"_qs, u"2"_qs, u"b2"_qs, u"extra"_qs}, {u"c"_qs, u"3"_qs}};
    PaperSampleRows sample(DatabaseSchema{{t}}, std::nullopt);
    const QList<Row> rows = sample.rows(u"Odd"_qs, QString(), QString());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (Row{{u"Name"_qs, u"a"_qs}}));
    // A missing cell leaves its key out of the row instead of adding an empty value.
    EXPECT_FALSE(rows[0].contains(u"Amount"_qs));
    // The later of the two Name columns wins; the cell past the last column is dropped.
    EXPECT_EQ(rows[1], (Row{{u"Name"_qs, u"b2"_qs}, {u"Amount"_qs, u"2"_qs}}));
    EXPECT_EQ(rows[2], (Row{{u"Name"_qs, u"c"_qs}, {u"Amount"_qs, u"3"_qs}}));
}

class PaperSampleRowsFile : public ::testing::Test
{
protected:
    // Each test gets its own folder, so one test may delete or rewrite the data file without
    // disturbing another.
    QTemporaryDir dir;
    QString data;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The data folder is one level down, so outside.csv lies beside it and can be named with
        // “../” alone.
        data = dir.filePath(u"data"_qs);
        ASSERT_TRUE(QDir().mkpath(data));
        // The remainder of i by 3 picks the city: 0 gives BERLIN, 1 gives Berlin, 2 gives Wien.
        // That makes 20 rows of each.
        QByteArray text = "Name,City\n";
        for (int i = 0; i < 60; ++i)
            text += QByteArray::number(i) + (i % 3 == 0 ? ",BERLIN\n" : i % 3 == 1 ? ",Berlin\n" : ",Wien\n");
        writeFile(data + u"/visits.csv"_qs, text);
        writeFile(dir.filePath(u"outside.csv"_qs), "Name,City\nx,Berlin\n");
    }
};

TEST_F(PaperSampleRowsFile, FirstRowsOfTheDataFile)
{
    const DatabaseTable onFile = fileTable(u"Visits"_qs, u"visits.csv"_qs);
    // The web and cloud tables name a file that does exist, so their empty answers come from the
    // kind of source and not from a missing file.
    DatabaseTable onWeb = table(u"Web"_qs, {u"Name"_qs});
    onWeb.source.kind = TableSource::Kind::web;
    onWeb.source.fileName = u"visits.csv"_qs;
    DatabaseTable inCloud = onWeb;
    inCloud.name = u"Cloud"_qs;
    inCloud.source.kind = TableSource::Kind::cloud;
    // Gone names a file that does not exist, Escape one above the data folder, and Folder the data
    // folder itself.
    const DatabaseSchema schema{{onFile, onWeb, inCloud, fileTable(u"Gone"_qs, u"gone.csv"_qs),
                                 fileTable(u"Escape"_qs, u"../outside.csv"_qs),
                                 fileTable(u"Folder"_qs, u"."_qs)}};
    PaperSampleRows saved(schema, data);
    PaperSampleRows neverSaved(schema, std::nullopt);

    const QList<Row> first = saved.rows(u"Visits"_qs, QString(), QString());
    ASSERT_EQ(first.size(), 40);
    EXPECT_EQ(first.first().value(u"Name"_qs), u"0"_qs);
    EXPECT_EQ(first.last().value(u"Name"_qs), u"39"_qs);
    EXPECT_EQ(saved.dataFileURL(onFile), QDir(data).filePath(u"visits.csv"_qs));

    // The file is searched without regard to case, then narrowed with case: 40 rows are read,
    // of which every other one is spelt the key's way.
    const QList<Row> berlin = saved.rows(u"Visits"_qs, u"City"_qs, u"Berlin"_qs);
    // Rows 0, 1, 3, 4 and so on up to 58 match when case is ignored, which is 40 in all. The exact
    // spelling is in rows 1, 4 and so on up to 58, which is 20.
    EXPECT_EQ(names(berlin).size(), 20);
    EXPECT_EQ(names(berlin).first(), u"1"_qs);
    EXPECT_TRUE(saved.rows(u"Visits"_qs, u"City"_qs, u"berlin"_qs).isEmpty());
    EXPECT_EQ(saved.rows(u"Visits"_qs, u"City"_qs, u"Wien"_qs).size(), 20);
    // No row has an empty city, so this falls back to the first 40 rows, as for rows held in the
    // schema.
    EXPECT_EQ(saved.rows(u"Visits"_qs, u"City"_qs, QString()).size(), 40);

    for (const char* name : {"Web", "Cloud", "Gone", "Escape", "Folder"})
        EXPECT_TRUE(saved.rows(QString::fromUtf8(name), QString(), QString()).isEmpty()) << name;
    EXPECT_TRUE(neverSaved.rows(u"Visits"_qs, QString(), QString()).isEmpty());
    EXPECT_FALSE(neverSaved.dataFileURL(onFile));
    // Index 4 is the Escape table; a table put before it in the schema would shift the index.
    EXPECT_FALSE(saved.dataFileURL(schema.tables[4]));
}

TEST_F(PaperSampleRowsFile, EachQuestionIsReadOnce)
{
    PaperSampleRows sample(DatabaseSchema{{fileTable(u"Visits"_qs, u"visits.csv"_qs)}}, data);
    const QList<Row> wien = sample.rows(u"Visits"_qs, u"City"_qs, u"Wien"_qs);
    ASSERT_EQ(wien.size(), 20);
    // With the file gone, rows can come only from an answer kept earlier.
    ASSERT_TRUE(QFile::remove(data + u"/visits.csv"_qs));

    EXPECT_EQ(sample.rows(u"Visits"_qs, u"City"_qs, u"Wien"_qs), wien);
    // readRows goes to the file and not to the kept answers, so it finds nothing where rows still
    // answers.
    EXPECT_TRUE(sample.readRows(u"Visits"_qs, u"City"_qs, u"Wien"_qs).isEmpty());
    // Another key value is another question; its empty answer is kept too.
    EXPECT_TRUE(sample.rows(u"Visits"_qs, u"City"_qs, u"Berlin"_qs).isEmpty());
    // The file is back and has a matching row, yet the same object goes on giving the empty answer
    // it kept.
    writeFile(data + u"/visits.csv"_qs, "Name,City\n1,Berlin\n");
    EXPECT_TRUE(sample.rows(u"Visits"_qs, u"City"_qs, u"Berlin"_qs).isEmpty());
}

TEST(PaperSampleRows, ColumnType)
{
    const QList<DatabaseTable> tables = {table(u"Orders"_qs, {u"Name"_qs, u"Amount"_qs}),
                                         table(u"Orders"_qs, {u"Total"_qs})};
    // Both names are compared with case, and a missing table gives the same empty result as a
    // missing column.
    const std::tuple<const char*, const char*, std::optional<ColumnType>> cases[] = {
        {"Orders", "Amount", ColumnType::amount}, {"Orders", "Name", ColumnType::text},
        {"Orders", "Total", std::nullopt}, // only the first table of the name is looked at
        {"Orders", "amount", std::nullopt},       {"orders", "Amount", std::nullopt},
        {"Missing", "Name", std::nullopt},
    };
    for (const auto& [tableName, column, type] : cases)
        EXPECT_EQ(
            PaperSampleRows::columnType(QString::fromUtf8(tableName), QString::fromUtf8(column), tables),
            type)
            << tableName << "/" << column;
}

} // namespace
