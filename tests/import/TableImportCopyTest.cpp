#include "import/CsvCopy.h"
#include "import/DelimitedRecords.h"
#include "support/Fixtures.h"
#include "import/TableImport.h"

#include "import/ImportSupport.h"

#include <gtest/gtest.h>

using namespace kv;
using test::writeFile;

namespace {

QByteArray copied(const QString& source, qint64* flattened = nullptr)
{
    const auto reading = TableImport::read(source);
    EXPECT_TRUE(reading) << (reading ? "" : reading.error().sentence().toStdString());
    if (!reading) return {};
    const QString destination = source + u".out"_qs;
    const auto written =
        TableImport::writeCSV(source, reading->candidates.first(), *reading, destination, flattened);
    EXPECT_TRUE(written) << (written ? "" : written.error().sentence().toStdString());
    return test::readFile(destination);
}

} // namespace

TEST(TableImportCopy, ReadsAFileThatIsNotUtf8AsWindows1252WithEveryRow)
{
    // Windows-1252 bytes: ö is F6, € is 80, the typographic quotes 93 and 94.
    const QString path =
        writeFile("latin.csv", "Name,City\nAnn,Berlin\nJ\xF6rg,K\xF6ln\nBea,\x93Z\xFCrich\x94\n"
                               "Cem,\x80 5\n");
    const auto reading = TableImport::read(path);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->note, "Comma separated · first line is the header · not UTF-8, read as Windows-1252");
    const auto& candidate = reading->candidates.first();
    EXPECT_EQ(candidate.total, 4);
    const QList<QStringList> rows = {
        {"Ann", "Berlin"}, {"Jörg", "Köln"}, {"Bea", "“Zürich”"}, {"Cem", "€ 5"}};
    EXPECT_EQ(candidate.preview, rows);
    EXPECT_EQ(TableImport::readRows(path, candidate, *reading, 100).value(), rows);
    EXPECT_EQ(copied(path), "Name,City\nAnn,Berlin\nJörg,Köln\nBea,“Zürich”\nCem,€ 5\n");

    // A UTF-8 file says nothing of the kind.
    const auto utf8 = TableImport::read(writeFile("utf8.csv", "Name,City\nJörg,Köln\n"));
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->note, "Comma separated · first line is the header");
}

// A record ends at a line feed, at a carriage return with a line feed and at a carriage return
// alone (old Mac line ends), wherever the file's chunks are cut, as a pasted text's lines do.
TEST(TableImportCopy, ACarriageReturnAloneEndsARecordToo)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {"old Mac line ends, an empty line among them", "H1,H2\rA,1\r\rB,2\rC,3\r",
         {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        {"line ends of every kind", "H1,H2\r\nA,2\r5,x\nB,3\r\n", {{"A", "2"}, {"5", "x"}, {"B", "3"}}},
        {"no line end after the last record", "H1,H2\rA,1\rB,2", {{"A", "1"}, {"B", "2"}}},
        // Only the file's own mark goes: a U+FEFF that starts a record is its first cell's.
        {"a cell's own U+FEFF", "\xEF\xBB\xBFH1,H2\n\xEF\xBB\xBF" "A,1\n", {{u"\uFEFFA"_qs, u"1"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(u"old-mac.csv"_qs, c.file);
        for (const qint64 chunk : {1, 2, 3, 5, 1 << 16}) {
            QList<QStringList> records;
            ASSERT_TRUE(DelimitedRecords::forEach(path, u',', [&](const QStringList& cells) {
                records.append(cells);
                return true;
            }, chunk));
            const QList<QStringList> all = QList<QStringList>{{"H1", "H2"}} + c.rows;
            EXPECT_EQ(records, all) << "chunks of " << chunk;
        }
        EXPECT_EQ(DelimitedRecords::count(path, u','), c.rows.size() + 1);
        const auto reading = TableImport::read(path);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->candidates.first().preview, c.rows);
        EXPECT_EQ(TableImport::readRows(path, reading->candidates.first(), *reading, 100).value(), c.rows);
        QByteArray copy = "H1,H2\n";
        for (const QStringList& row : c.rows) copy += row.join(u',').toUtf8() + '\n';
        EXPECT_EQ(copied(path), copy);
    }
}

TEST(TableImportCopy, KeepsEveryDigitOfEveryNumber)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        QByteArray copy;
    };
    const Case cases[] = {
        // A money column is guessed with two places: half a cent below zero is neither rounded
        // nor made -0.01, and four places stay four.
        {"a negative half cent", "Amount\n1.25\n-0.005\n", "Amount\n1.25\n-0.005\n"},
        {"four places of money", "Price\n12.50\n0.3657\n", "Price\n12.50\n0.3657\n"},
        // A whole number is padded to the column's places, never cut.
        {"a whole number in a decimal column", "Level\n7\n2.5\n", "Level\n7.0\n2.5\n"},
        {"grouped thousands", "Total\n\"1,234.56\"\n7\n", "Total\n1234.56\n7.00\n"},
        {"beyond what a double holds", "Id\n12345678901234567890\n1\n", "Id\n12345678901234567890\n1\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(copied(writeFile(QString::fromUtf8(c.what) + u".csv"_qs, c.file)), c.copy) << c.what;

    // A database's reals in a column it declares numeric: 1e15 and the rest keep their value.
    const QString path = test::tempPath("reals.sqlite");
    test::makeDatabase(path, {"CREATE TABLE m(v REAL, amount DECIMAL(10,2))",
                              "INSERT INTO m VALUES (1e15, 0.3657), (-0.005, 7), (0.1, 12.5)"});
    EXPECT_EQ(copied(path), "v,amount\n1000000000000000.00,0.3657\n-0.005,7.00\n0.10,12.50\n");
}

TEST(TableImportCopy, CopiesCellsFromTheirBytesAsTheCarefulPathDoes)
{
    ColumnGuess text;
    ColumnGuess integer;
    integer.type = ColumnType::integer;
    integer.scale = 0;
    ColumnGuess grouped = integer;
    grouped.grouping = QChar(u'.');
    ColumnGuess money;
    money.type = ColumnType::amount;
    money.grouping = QChar(u',');
    ColumnGuess date;
    date.type = ColumnType::date;
    ColumnGuess yesNo;
    yesNo.type = ColumnType::boolean;
    ColumnGuess stamp;
    stamp.type = ColumnType::timestamp;
    ColumnGuess spaced;
    spaced.type = ColumnType::decimal;
    spaced.grouping = QChar(0x00A0);
    ColumnGuess euros = money;
    euros.grouping = QChar(u'.');
    euros.scale = 0;
    const ColumnGuess guesses[] = {text, integer, grouped, money, euros, spaced, date, yesNo, stamp};
    const char* const cells[] = {
        "",
        "  ",
        "\t \xC2\xA0",
        "plain",
        " padded ",
        "a,b",
        "say \"hi\"",
        "two\r\nlines\nand\rmore",
        "Zürich",
        "007",
        "+5",
        "-0",
        "1.234.567",
        "1,234.56",
        "€ 12,50",
        "1e15",
        "2.5E-3",
        "12-3",
        "12 kg",
        "\xE2\x80\x83"
        "42\xE2\x80\x83",
        "\xE2\x82\xAC 1,234.56",
        " 1.234,56 \xE2\x82\xAC ",
        "1\xC2\xA0"
        "234,5",
        "12\xC2\xB2",
        // Amounts with their signs and marks around them, every one in a place of its own.
        "-\xE2\x82\xAC 5",
        "\xE2\x82\xAC -1,234.56",
        "\xE2\x82\xAC 1,234.56-",
        "\xE2\x82\xAC+5",
        "\xE2\x82\xAC --5",
        "\xE2\x82\xAC",
        "\xE2\x82\xAC -",
        "\xE2\x82\xAC .5",
        "\xE2\x82\xAC 5,",
        "\xE2\x82\xAC ,5",
        "\xE2\x82\xAC 1,2,3",
        "\xE2\x82\xAC 1.5e3",
        "\xE2\x82\xAC 12E-2 net",
        "\xE2\x82\xAC 12e",
        "\xE2\x82\xAC 5.e3",
        "e\xE2\x82\xAC 5",
        "\xE2\x82\xAC 12 kg 3",
        "\xE2\x82\xAC 00012.3400",
        "1.234.567,891 \xE2\x82\xAC",
        "\xE2\x82\xAC 1\xE2\x80\xAF" "234,56",
        "\xE2\x82\xAC 1\xC2\xA0" "234.5\xC2\xA0",
        "\xE2\x82\xAC\xC2\xA0\xC2\xA0" "7",
        "\xE2\x88\x92" "5 \xE2\x82\xAC",
        "\xE2\x82\xAC \xD9\xA1\xD9\xA2",
        "\xE2\x82\xAC 12\xC2\xBD",
        "CHF 1'234.50",
        "US$ 99999999999999999999999999999999999999999",
        "\xE2\x82\xAC 0000000000000000000000000000000000000000000000000000000000000000001",
        // Bytes that are not UTF-8 beside an amount: a stray byte, a cut sequence, an overlong
        // digit and a surrogate.
        "\xE2\x82\xAC 5\xFF",
        "\xE2\x82 5",
        "\xC0\xB1" "5 \xE2\x82\xAC",
        "\xED\xA0\x80 5",
        "\xC2\xA0-7\xC2\xA0",
        "٣",
        "2024-03-01",
        "2024-02-30",
        "2024-13-01",
        "0000-01-01",
        "2024-3-01",
        " 2024-03-01",
        "2024-03-01\t",
        "01.03.2024",
        "yes",
        "Nein",
        "2024-05-01 10:30",
        "99999999999999999999999999999999999999999",
    };
    for (const ColumnGuess& guess : guesses) {
        // Each cell twice through a column's memory of the cells it saw: the second time is
        // answered from it.
        CsvCopy::CarefulCells seen;
        for (int pass = 0; pass < 3; ++pass)
            for (const char* cell : cells) {
                qint64 fastFlattened = 0;
                qint64 carefulFlattened = 0;
                std::string fast;
                CsvCopy::appendCell(fast, QByteArrayView(cell), guess, fastFlattened, pass ? &seen : nullptr);
                const QString careful = TableImport::csvCell(
                    TableImport::conformCell(QString::fromUtf8(cell), guess), carefulFlattened);
                EXPECT_EQ(QString::fromStdString(fast), careful)
                    << cell << " as " << rawText(guess.type).toStdString() << ", pass " << pass;
                EXPECT_EQ(fastFlattened, carefulFlattened) << cell;
            }
    }
}

TEST(TableImportCopy, RefusesLinesAndNamesNoTableHolds)
{
    // A header name of 2,000 characters.
    const QString named = writeFile("named.csv", QByteArray(2000, 'n') + ",b\n1,2\n");
    const auto refused = TableImport::read(named);
    ASSERT_FALSE(refused);
    EXPECT_EQ(
        refused.error().sentence(),
        "A column name in named.csv is longer than 1,000 characters; a table like that is not read here.");

    // A line of 17 MB without a line break, after a readable head: the copy refuses it and the old
    // data file stays.
    QByteArray big = "a,b\n1,2\n";
    big.append(QByteArray(17 * 1024 * 1024, 'x'));
    const QString path = writeFile("endless.csv", big);
    const auto reading = TableImport::read(path);
    ASSERT_TRUE(reading);
    const QString destination = writeFile("endless-out.csv", "old\n");
    const auto written = TableImport::writeCSV(path, reading->candidates.first(), *reading, destination);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().sentence(),
              "A line of endless.csv is longer than 16 MB; a file like that is not read here.");
    EXPECT_EQ(test::readFile(destination), "old\n");
}

TEST(TableImportCopy, AYesNoCellIsKeptAsItWasWritten)
{
    ColumnGuess yesNo;
    yesNo.type = ColumnType::boolean;
    for (const char* cell : {"x", "X", "ja", "✓", "yes", "no", "Nein"}) {
        EXPECT_EQ(TableImport::conformCell(QString::fromUtf8(cell), yesNo), QString::fromUtf8(cell)) << cell;
        std::string copied;
        qint64 flattened = 0;
        CsvCopy::appendCell(copied, QByteArrayView(cell), yesNo, flattened);
        EXPECT_EQ(copied, std::string(cell)) << cell;
    }
}

// A copy whose owner has asked it to stop fails as stopped, whatever the kind of file, and leaves
// no data file behind (an earlier one stays as it was).
TEST(TableImportCopy, AStoppedCopyLeavesNoFile)
{
    QByteArray csv = "Name,Amount\n";
    for (int i = 0; i < 2500; ++i)
        csv += "n" + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
    const QString database = test::tempPath("stopped.sqlite");
    test::makeDatabase(database, {"CREATE TABLE t(a)", "INSERT INTO t VALUES (1), (2), (3)"});
    const QString sources[] = {writeFile(u"stopped.csv"_qs, csv), writeFile(u"few.csv"_qs, "a\n1\n"), database,
                               kv::test::fixtures() + u"/import/people-gnumeric.xlsx"_qs};
    const std::atomic<bool> stop{true};
    SqliteReader::Budget budget;
    budget.cancelled = &stop;
    for (const auto& source : sources) {
        const auto reading = TableImport::read(source);
        ASSERT_TRUE(reading) << source.toStdString();
        const QString destination = test::tempPath("stopped-copy.csv");
        writeFile(u"stopped-copy.csv"_qs, "earlier\n");
        const auto written =
            TableImport::writeCSV(source, reading->candidates.first(), *reading, destination, nullptr, {}, budget);
        ASSERT_FALSE(written) << source.toStdString();
        EXPECT_EQ(written.error(), (TableImport::Failure{TableImport::Failure::Stopped{}})) << source.toStdString();
        EXPECT_EQ(written.error().sentence(), u"The import was stopped."_qs);
        EXPECT_EQ(test::readFile(destination), "earlier\n") << source.toStdString();
    }
}
