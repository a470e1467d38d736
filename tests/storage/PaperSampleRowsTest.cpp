#include "storage/PaperSampleRows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kv;

namespace {

using Row = PaperSampleRows::Row;

DatabaseTable table(const QString& name, const QStringList& columns)
{
    DatabaseTable t;
    t.name = name;
    for (const QString& column : columns) {
        DatabaseColumn c;
        c.name = column;
        c.type = column == u"Amount" ? ColumnType::amount : ColumnType::text;
        t.columns.append(c);
    }
    return t;
}

DatabaseTable fileTable(const QString& name, const QString& fileName)
{
    DatabaseTable t = table(name, {QStringLiteral("Name"), QStringLiteral("City")});
    t.source.kind = TableSource::Kind::file;
    t.source.fileName = fileName;
    t.source.delimiter = QStringLiteral(",");
    return t;
}

// Rows numbered from 0, the key column cycling through the given cities.
QList<QStringList> visits(int count, const QStringList& cities)
{
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QString::number(i), cities[i % cities.size()]});
    return rows;
}

QStringList names(const QList<Row>& rows)
{
    QStringList out;
    for (const Row& row : rows)
        out.append(row.value(QStringLiteral("Name")));
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(PaperSampleRows, SampleRowsNarrowedToTheKey)
{
    DatabaseTable visitsTable =
        table(QStringLiteral("Visits"), {QStringLiteral("Name"), QStringLiteral("City")});
    // 100 rows: 55 in Berlin, 45 in Wien.
    visitsTable.sampleRows = visits(55, {QStringLiteral("Berlin")}) + visits(45, {QStringLiteral("Wien")});
    DatabaseTable blanks = table(QStringLiteral("Blanks"), {QStringLiteral("Name"), QStringLiteral("City")});
    blanks.sampleRows = {
        {QStringLiteral("a"), QStringLiteral("X")}, {QStringLiteral("b")}, {QStringLiteral("c"), QString()}};
    PaperSampleRows sample(DatabaseSchema{{visitsTable, blanks}}, std::nullopt);

    struct Case
    {
        const char* table;
        const char* keyColumn;
        const char* keyValue;
        qsizetype count;
        const char* first; // name of the first row answered
    };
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
        if (c.first) {
            EXPECT_EQ(rows.first().value(QStringLiteral("Name")), QString::fromUtf8(c.first));
        }
    }
    // Berlin's rows are 0 … 54; Wien's start again at 0.
    EXPECT_EQ(sample.rows(QStringLiteral("Visits"), QStringLiteral("City"), QStringLiteral("Berlin")).last(),
              (Row{{QStringLiteral("Name"), QStringLiteral("54")},
                   {QStringLiteral("City"), QStringLiteral("Berlin")}}));
}

TEST(PaperSampleRows, CellsFittedToTheColumns)
{
    DatabaseTable t = table(QStringLiteral("Odd"),
                            {QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Name")});
    t.sampleRows = {{QStringLiteral("a")},
                    {QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("b2"), QStringLiteral("extra")},
                    {QStringLiteral("c"), QStringLiteral("3")}};
    PaperSampleRows sample(DatabaseSchema{{t}}, std::nullopt);
    const QList<Row> rows = sample.rows(QStringLiteral("Odd"), QString(), QString());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (Row{{QStringLiteral("Name"), QStringLiteral("a")}}));
    EXPECT_FALSE(rows[0].contains(QStringLiteral("Amount")));
    // The later of the two Name columns wins; the cell past the last column is dropped.
    EXPECT_EQ(rows[1], (Row{{QStringLiteral("Name"), QStringLiteral("b2")},
                            {QStringLiteral("Amount"), QStringLiteral("2")}}));
    EXPECT_EQ(rows[2], (Row{{QStringLiteral("Name"), QStringLiteral("c")},
                            {QStringLiteral("Amount"), QStringLiteral("3")}}));
}

class PaperSampleRowsFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString data;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(data));
        QByteArray text = "Name,City\n";
        for (int i = 0; i < 60; ++i)
            text += QByteArray::number(i) + (i % 3 == 0 ? ",BERLIN\n" : i % 3 == 1 ? ",Berlin\n" : ",Wien\n");
        writeFile(data + QStringLiteral("/visits.csv"), text);
        writeFile(dir.filePath(QStringLiteral("outside.csv")), "Name,City\nx,Berlin\n");
    }
};

TEST_F(PaperSampleRowsFile, FirstRowsOfTheDataFile)
{
    const DatabaseTable onFile = fileTable(QStringLiteral("Visits"), QStringLiteral("visits.csv"));
    DatabaseTable onWeb = table(QStringLiteral("Web"), {QStringLiteral("Name")});
    onWeb.source.kind = TableSource::Kind::web;
    onWeb.source.fileName = QStringLiteral("visits.csv");
    DatabaseTable inCloud = onWeb;
    inCloud.name = QStringLiteral("Cloud");
    inCloud.source.kind = TableSource::Kind::cloud;
    const DatabaseSchema schema{{onFile, onWeb, inCloud,
                                 fileTable(QStringLiteral("Gone"), QStringLiteral("gone.csv")),
                                 fileTable(QStringLiteral("Escape"), QStringLiteral("../outside.csv")),
                                 fileTable(QStringLiteral("Folder"), QStringLiteral("."))}};
    PaperSampleRows saved(schema, data);
    PaperSampleRows neverSaved(schema, std::nullopt);

    const QList<Row> first = saved.rows(QStringLiteral("Visits"), QString(), QString());
    ASSERT_EQ(first.size(), 40);
    EXPECT_EQ(first.first().value(QStringLiteral("Name")), QStringLiteral("0"));
    EXPECT_EQ(first.last().value(QStringLiteral("Name")), QStringLiteral("39"));
    EXPECT_EQ(saved.dataFileURL(onFile), QDir(data).filePath(QStringLiteral("visits.csv")));

    // The file is searched without regard to case, then narrowed with case: 40 rows are read,
    // of which every other one is spelt the key's way.
    const QList<Row> berlin =
        saved.rows(QStringLiteral("Visits"), QStringLiteral("City"), QStringLiteral("Berlin"));
    EXPECT_EQ(names(berlin).size(), 20);
    EXPECT_EQ(names(berlin).first(), QStringLiteral("1"));
    EXPECT_TRUE(
        saved.rows(QStringLiteral("Visits"), QStringLiteral("City"), QStringLiteral("berlin")).isEmpty());
    EXPECT_EQ(saved.rows(QStringLiteral("Visits"), QStringLiteral("City"), QStringLiteral("Wien")).size(),
              20);
    EXPECT_EQ(saved.rows(QStringLiteral("Visits"), QStringLiteral("City"), QString()).size(), 40);

    for (const char* name : {"Web", "Cloud", "Gone", "Escape", "Folder"})
        EXPECT_TRUE(saved.rows(QString::fromUtf8(name), QString(), QString()).isEmpty()) << name;
    EXPECT_TRUE(neverSaved.rows(QStringLiteral("Visits"), QString(), QString()).isEmpty());
    EXPECT_FALSE(neverSaved.dataFileURL(onFile));
    EXPECT_FALSE(saved.dataFileURL(schema.tables[4]));
}

TEST_F(PaperSampleRowsFile, EachQuestionIsReadOnce)
{
    PaperSampleRows sample(
        DatabaseSchema{{fileTable(QStringLiteral("Visits"), QStringLiteral("visits.csv"))}}, data);
    const QList<Row> wien =
        sample.rows(QStringLiteral("Visits"), QStringLiteral("City"), QStringLiteral("Wien"));
    ASSERT_EQ(wien.size(), 20);
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/visits.csv")));

    EXPECT_EQ(sample.rows(QStringLiteral("Visits"), QStringLiteral("City"), QStringLiteral("Wien")), wien);
    EXPECT_TRUE(
        sample.readRows(QStringLiteral("Visits"), QStringLiteral("City"), QStringLiteral("Wien")).isEmpty());
    // Another key value is another question; its empty answer is kept too.
    EXPECT_TRUE(
        sample.rows(QStringLiteral("Visits"), QStringLiteral("City"), QStringLiteral("Berlin")).isEmpty());
    writeFile(data + QStringLiteral("/visits.csv"), "Name,City\n1,Berlin\n");
    EXPECT_TRUE(
        sample.rows(QStringLiteral("Visits"), QStringLiteral("City"), QStringLiteral("Berlin")).isEmpty());
}

TEST(PaperSampleRows, ColumnType)
{
    const QList<DatabaseTable> tables = {
        table(QStringLiteral("Orders"), {QStringLiteral("Name"), QStringLiteral("Amount")}),
        table(QStringLiteral("Orders"), {QStringLiteral("Total")})};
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
