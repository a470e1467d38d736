/*
 * Exercises the table import end to end, from telling a file's kind to copying its rows into a CSV
 * data file, with delimited text, JSON, SQLite databases and Excel workbooks. The usual path is to
 * write a small source file, pass its path to read, and take a candidate table out of the reading.
 * The candidate then goes, together with that same reading and path, to readRows or writeCSV,
 * which open the source again, so the three have to belong together. Failures come back as values
 * whose sentences are compared word for word, so rewording a message means changing the
 * expectation here too.
 */
#include "import/TableImport.h"

#include "core/values/CellText.h"
#include "support/Fixtures.h"
#include "core/values/ColumnGuess.h"
#include "import/DelimitedRecords.h"
#include "import/XlsxReader.h"
#include "import/ImportSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace kv;
using test::writeFile;

namespace {

// Folds both outcomes into one string, so that a table of cases can expect a note or an error
// sentence in the same column. If a read succeeds where a failure was expected, the mismatch
// prints the note.
QString sentenceOrNote(const TableImport::Result<TableImport::Reading>& reading)
{
    return reading ? reading->note : reading.error().sentence();
}

// Gives the first candidate by reference into the reading, so the reading has to be a named
// variable that outlives the result; a temporary passed here would leave it dangling. It does not
// check that there are no further candidates.
const TableImport::Candidate& only(const TableImport::Result<TableImport::Reading>& reading)
{
    EXPECT_TRUE(reading) << (reading ? "" : reading.error().sentence().toStdString());
    // A failed or empty reading yields this blank candidate, so the caller's comparisons fail in
    // the ordinary way instead of reaching into a missing value. It is static because a reference
    // to it is returned.
    static const TableImport::Candidate none;
    return reading && !reading->candidates.isEmpty() ? reading->candidates.first() : none;
}

// Joins type and scale per column, for example "amount/2", so that one list comparison covers both
// and a mismatch prints readably.
QStringList typesOf(const TableImport::Candidate& candidate)
{
    QStringList types;
    for (const auto& column : candidate.columns)
        types.append(rawText(column.guess.type) + u'/' + QString::number(column.guess.scale));
    return types;
}

} // namespace

// The path's suffix is matched in any letter case and comes first; the leading bytes decide where
// the suffix says nothing.
TEST(TableImport, RecognisesTheKind)
{
    using K = TableImport::Kind;
    // An SQLite file opens with 16 bytes, these 15 characters and a zero byte. QByteArray does not
    // count the literal's own terminator, so the zero is appended by hand.
    const QByteArray sqliteHead = QByteArray("SQLite format 3") + '\0';
    struct Case
    {
        const char* path;
        QByteArray head;
        std::optional<K> kind;
    };
    // data.TXT stays delimited although its text looks like JSON, while export.dat, whose suffix
    // is unknown, is judged by its first byte. That byte has to be the bracket itself: a byte
    // order mark or a space before it leaves the kind open. letter.docx counts as Excel here just
    // because it starts like a zip archive; read turns it away later, when it finds no workbook
    // inside.
    const Case cases[] = {
        {"data.TXT", "{\"a\":1}", K::delimited},
        {"x.tsv", "", K::delimited},
        {"x.Json", "", K::json},
        {"x.sqlite3", "", K::sqlite},
        {"x.db", "", K::sqlite},
        {"x.XLSX", "", K::excel},
        {"export.dat", "{\"a\":1}", K::json},
        {"export.dat", "[1]", K::json},
        {"export.dat", "id;name", {}},
        {"letter.docx", "PK\x03\x04", K::excel},
        {"blob.bin", sqliteHead, K::sqlite},
        {"notes", "hello", {}},
        {"empty.dat", "", {}},
        {"bom.dat", "\xEF\xBB\xBF{}", {}},
        {"space.dat", " {}", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableImport::sniff(QString::fromUtf8(c.path), QByteArrayView(c.head)), c.kind) << c.path;
    // Without a head there is nothing but the suffix to go by, and .dat settles nothing.
    EXPECT_EQ(TableImport::sniff("export.dat"), std::nullopt);
}

// Two stages can fail: no reader is found for the file, or the reader chosen finds nothing it can
// use. The sentence shows which one it was.
TEST(TableImport, ReadFailuresSaySo)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    // The missing-reader sentence repeats the suffix in its own letter case, ".Dat", and writes
    // ".?" when there is none. A .csv of line breaks alone counts as empty, as do a JSON object
    // with no list in it and a list of records without keys. bad.xlsx is sent to the workbook
    // reader by its suffix and fails as an archive, whereas letter.docx is a real archive that
    // lacks a workbook.
    const Case cases[] = {
        {"report.pdf", "%PDF-1.4", "There is no reader for a .pdf file."},
        {"notes", "just text", "There is no reader for a .? file."},
        {"people.csv", "", "people.csv holds no rows this can read."},
        {"blank.csv", "\n\r\n\n", "blank.csv holds no rows this can read."},
        {"empty.Dat", "", "There is no reader for a .Dat file."},
        {"export.dat", "id;name\n1;a\n", "There is no reader for a .dat file."},
        {"broken.json", "[{\"a\": 1,]", "broken.json holds no rows this can read."},
        {"nothing.json", "{\"a\": 1}", "nothing.json holds no rows this can read."},
        {"hollow.json", "[{}, {}]", "hollow.json holds no rows this can read."},
        {"letter.docx", test::makeZip({{"word/document.xml", "<w/>"}}),
         "That file is not an Excel workbook."},
        {"bad.xlsx", "PK but not a zip", "That file is not a zip archive."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sentenceOrNote(TableImport::read(writeFile(c.name, c.bytes))), c.expected) << c.name;
    // The file is never written, so the text after the colon is the operating system's own message
    // and not one worded by the import.
    EXPECT_EQ(sentenceOrNote(TableImport::read(test::tempPath("missing.csv"))),
              "missing.csv: No such file or directory.");
}

TEST(TableImport, FindsHeadersAndNames)
{
    struct Case
    {
        QStringList row;
        QStringList names;
        bool isHeader;
    };
    // One blank cell, or a cell that reads as a date, is enough for the row to count as data, and
    // the columns are then lettered by position. Repeated names do not disqualify a header; they
    // are numbered, as "NAME 3" shows for the third spelling of one name.
    const Case cases[] = {
        {{"Name", "Born"}, {"Name", "Born"}, true},
        {{"Ann", "1990-04-01"}, {"A", "B"}, false},
        {{"Name", " "}, {"A", "B"}, false},
        {{"Amount", "amount", "\t"}, {"A", "B", "C"}, false},
        {{"Name", "name", "Kind", "NAME"}, {"Name", "name 2", "Kind", "NAME 3"}, true},
    };
    for (const auto& c : cases) {
        const auto header = TableImport::headerNames(c.row);
        EXPECT_EQ(header.names, c.names) << c.row.join(u'|').toStdString();
        EXPECT_EQ(header.isHeader, c.isHeader) << c.row.join(u'|').toStdString();
    }
    // A blank cell takes the letter of its position, so the third becomes "C". A repeat tries 2
    // first and moves up until the name is free: in "a 2", "a", "a" the last one finds "a 2" taken
    // and becomes "a 3".
    const std::pair<QStringList, QStringList> names[] = {
        {{"Amount", "amount", ""}, {"Amount", "amount 2", "C"}},
        {{"Name", "name", " ", "NAME"}, {"Name", "name 2", "C", "NAME 3"}},
        // A numbered name that is already taken is not given twice.
        {{"a", "a", "a 2"}, {"a", "a 2", "a 2 2"}},
        {{"a 2", "a", "a"}, {"a 2", "a", "a 3"}},
        // One name whatever the form of its accent or its letter case.
        {{u"Caf\u00e9"_qs, u"Cafe\u0301"_qs, u"CAF\u00c9"_qs, u"CAFE\u0301"_qs},
         {u"Caf\u00e9"_qs, u"Cafe\u0301 2"_qs, u"CAF\u00c9 3"_qs, u"CAFE\u0301 4"_qs}},
    };
    for (const auto& [cells, expected] : names)
        EXPECT_EQ(TableImport::cleanNames(cells), expected) << cells.join(u'|').toStdString();

    // Words are joined with their first letters raised and the separators dropped. A name that
    // would start with a digit gets "Table" in front, and one with nothing left becomes
    // "Imported". Raising ß gives two letters, so "ßtart" becomes "SStart", while the ß inside
    // "straße" stays as it is.
    const std::pair<QString, QString> tables[] = {
        {"customer list", "CustomerList"},
        {"2024-sales", "Table2024Sales"},
        {"orders_Q1", "OrdersQ1"},
        {"-", "Imported"},
        {"", "Imported"},
        {"über straße", "ÜberStraße"},
        {"2024 Sales", "Table2024Sales"},
        {"ßtart", "SStart"},
    };
    for (const auto& [text, expected] : tables)
        EXPECT_EQ(TableImport::tableName(text), expected) << text.toStdString();
}

TEST(TableImport, AssemblesCandidates)
{
    // The rows are uneven on purpose. The second has a third cell, which adds a lettered column
    // "C", and the shorter rows are filled with blanks to that width. The last argument, 1, is
    // lower than the three rows handed over, and the total still has to be 3.
    const auto candidate = TableImport::makeCandidate(
        "T", {"Name", "Total"}, {{"Ann", "1,234,567"}, {"Bob", "2,000", "extra"}, {"Cy"}}, 1);
    EXPECT_EQ(candidate.columnNames(), QStringList({"Name", "Total", "C"}));
    EXPECT_EQ(candidate.total, 3);
    // Every grouping comma is removed before the stored number is made.
    const auto& total = candidate.columns[1].guess;
    // Stops the test here if the comma was not recognised as grouping, since the expected preview
    // below is built on that.
    ASSERT_EQ(total.grouping, QChar(u','));
    // The numbers are made with the guessed type and scale, so this fixes that "1,234,567" is
    // stored as 1234567 in canonical form without fixing which numeric type the guess picks.
    const QList<QStringList> preview = {
        {"Ann", canonicalText(total.type, u"1234567", total.scale).value(), ""},
        {"Bob", canonicalText(total.type, u"2000", total.scale).value(), "extra"},
        {"Cy", "", ""}};
    EXPECT_EQ(candidate.preview, preview);

    // A lettered column never takes a name the header already gave.
    EXPECT_EQ(TableImport::makeCandidate("T", {"C", "x"}, {{"1", "2", "3"}}, 0).columnNames(),
              QStringList({"C", "x", "C 2"}));
    // A cell that does not fit its column keeps its text exactly as it came.
    ColumnGuess integer;
    integer.type = ColumnType::integer;
    integer.scale = 0;
    EXPECT_EQ(TableImport::conformCell(" n/a ", integer), " n/a ");
    // A cell that does fit is stored without the spaces around it, and a cell of white space alone
    // is empty rather than text that does not fit.
    EXPECT_EQ(TableImport::conformCell(" 12 ", integer), "12");
    EXPECT_EQ(TableImport::conformCell(" \n ", integer), "");
}

// The delimiter is worked out from the text and not from the suffix: the .csv in the first case is
// separated by semicolons.
TEST(TableImport, ReadsDelimitedText)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        QString note;
        QStringList columns;
        QList<QStringList> preview;
        qint64 total;
    };
    // In c.txt the empty line between the two records is neither a row nor part of the total, so
    // three lines count as 2. A first line of numbers is no header, so it stays in the preview and
    // is counted.
    const Case cases[] = {
        {"a.csv",
         "Name;Born\nAnn;1990-04-01\n",
         "Semicolon separated · first line is the header",
         {"Name", "Born"},
         {{"Ann", "1990-04-01"}},
         1},
        {"b.tsv",
         "1\t2\n3\t4\n",
         "Tab separated · no header line, columns are lettered",
         {"A", "B"},
         {{"1", "2"}, {"3", "4"}},
         2},
        {"c.txt",
         "1;2;3\r\n\r\n4;5;6\r\n",
         "Semicolon separated · no header line, columns are lettered",
         {"A", "B", "C"},
         {{"1", "2", "3"}, {"4", "5", "6"}},
         2},
        // A quoted cell with a line break stays one record.
        {"d.csv",
         "Name,Note\nAnn,\"two\nlines\"\nBob,plain\n",
         "Comma separated · first line is the header",
         {"Name", "Note"},
         {{"Ann", "two\nlines"}, {"Bob", "plain"}},
         2},
    };
    for (const auto& c : cases) {
        // Kept in a variable because the candidate below refers into it.
        const auto reading = TableImport::read(writeFile(c.name, c.text));
        const auto& candidate = only(reading);
        EXPECT_EQ(sentenceOrNote(reading), c.note) << c.name;
        EXPECT_EQ(candidate.columnNames(), c.columns) << c.name;
        EXPECT_EQ(candidate.preview, c.preview) << c.name;
        EXPECT_EQ(candidate.total, c.total) << c.name;
    }
    // The table's name comes from the file's base name, cleaned in the same way as tableName does
    // it.
    const auto reading = TableImport::read(writeFile("customer list.csv", "Name,Born\nAnn,1990-04-01\n"));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->candidates.first().name, "CustomerList");
    EXPECT_EQ(reading->delimiter, ",");
    EXPECT_TRUE(reading->hasHeader);
    EXPECT_EQ(reading->kind, TableImport::Kind::delimited);
}

// The preview may come from the head of the file, but the total has to cover the whole of it.
TEST(TableImport, PreviewsABigTextFileFromItsHead)
{
    QByteArray text = "Id,Name\n";
    for (int i = 0; i < 60000; ++i)
        text += QByteArray::number(i) + ",name number " + QByteArray::number(i) + "\n";
    // Guards the test itself: the text, about 1.4 MB, has to reach well past the head, or a total
    // counted from the head alone would pass as well.
    ASSERT_GT(text.size(), 3 * TableImport::headSize / 2);
    const auto reading = TableImport::read(writeFile("big.csv", text));
    const auto& candidate = only(reading);
    // The preview stops at 300 rows while the total counts all 60,000, with the header in neither.
    EXPECT_EQ(candidate.total, 60000);
    EXPECT_EQ(candidate.preview.size(), 300);
    EXPECT_EQ(candidate.columnNames(), QStringList({"Id", "Name"}));

    // One line longer than the head is read whole: a first line is never cut where the head stopped.
    const auto single =
        TableImport::read(writeFile("long.csv", QByteArray(TableImport::headSize + 100, '1')));
    const auto& longLine = only(single);
    // The next line takes the first row, which must not be done on an empty list. A line of digits
    // is not taken for a header, so it ends up in the preview, where its length can be measured.
    ASSERT_EQ(longLine.preview.size(), 1);
    EXPECT_EQ(longLine.preview.first().first().size(), TableImport::headSize + 100);
}

TEST(TableImport, AHeaderLongerThanTheHeadIsReadWholeOrRefused)
{
    // 2,000 column names of 300 characters take about 600 KB, past the 512 KB head the preview reads.
    QByteArray header;
    QByteArray row;
    // The running number after the padding makes each name different, so none is renamed as a
    // repeat.
    const QByteArray padding(295, 'n');
    for (int i = 0; i < 2000; ++i) {
        header += (i ? "," : "") + padding + QByteArray::number(i);
        row += (i ? "," : "") + QByteArray::number(i % 10);
    }
    ASSERT_GT(header.size(), TableImport::headSize);
    const auto reading = TableImport::read(writeFile("wide.csv", header + "\n" + row + "\n" + row + "\n"));
    const auto& candidate = only(reading);
    ASSERT_EQ(candidate.columns.size(), 2000);
    // The last name would be cut or missing if the header had been split where the head ended.
    EXPECT_EQ(candidate.columns.last().name, QString::fromLatin1(padding) + u"1999"_qs);
    EXPECT_EQ(candidate.total, 2);
    ASSERT_EQ(candidate.preview.size(), 2);
    EXPECT_EQ(candidate.preview.first().size(), 2000);

    // A first line longer than any line a table is read with is refused, not cut.
    QByteArray endless(DelimitedRecords::maxLineBytes + 10, 'x');
    // Commas at 7, 15, 23 and so on leave cells of seven characters, so no single cell is long.
    // The line holds about two million cells, far above the 2,000 columns a table may have, yet
    // the sentence expected below speaks of the line's length: that check has to come before the
    // column count.
    for (qsizetype at = 7; at < endless.size(); at += 8)
        endless[at] = ',';
    const auto refused = TableImport::read(writeFile("endless.csv", endless + "\n1\n"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().sentence(),
              u"The first line of endless.csv is longer than 16 MB, so not all of its column names could be "
              "read. Nothing was imported."_qs);
}

// Records are looked for at the top level and, failing that, inside the objects wrapped around
// them.
TEST(TableImport, ReadsJSON)
{
    struct Case
    {
        const char* json;
        QStringList columns;
        QList<QStringList> preview;
    };
    const Case cases[] = {
        // The columns stand as the file first writes the keys, not sorted.
        {R"([{"b": 1, "a": 2}, {"c": 3}])", {"b", "a", "c"}, {{"1", "2", ""}, {"", "", "3"}}},
        {R"([{"zone": "A", "id": 7, "r\u00e4te": 9.5, "note": {"id": 1}}])", {"zone", "id", "r\u00e4te", "note"},
         {{"A", "7", "9.5", "{\"id\":1}"}}},
        {R"({"meta": {"page": 1}, "items": [{"id": 7}]})", {"id"}, {{"7"}}},
        {R"({"data": {"deep": {"rows": [{"x": true}]}}})", {"x"}, {{"yes"}}},
        {"[1, 2, 3]", {"value"}, {{"1"}, {"2"}, {"3"}}},
        {R"([["a", "b"], ["c", "d"]])", {"A", "B"}, {{"a", "b"}, {"c", "d"}}},
        {R"([{"Name": "Ann", "name": "Bo"}])", {"Name", "name 2"}, {{"Ann", "Bo"}}},
    };
    for (const auto& c : cases) {
        const auto reading = TableImport::read(writeFile("records.json", c.json));
        const auto& candidate = only(reading);
        EXPECT_EQ(candidate.columnNames(), c.columns) << c.json;
        // The expected cells pass through conformRows with the candidate's own columns, so they
        // can be written plainly above. This checks that each value lands in its column, not which
        // type the column was given.
        EXPECT_EQ(candidate.preview, TableImport::conformRows(c.preview, candidate)) << c.json;
    }
    const auto reading =
        TableImport::read(writeFile("orders-2024.json", R"([{"a": 1}, {"a": 2}, {"a": 3}])"));
    EXPECT_EQ(sentenceOrNote(reading), "3 records");
    EXPECT_EQ(only(reading).name, "Orders2024");

    // Whole numbers lose their decimal point, 2.0 giving "2", but a large one such as 1e15 turns
    // to exponent form. Null and undefined are both blank. A list is joined with spaces, while an
    // object stays JSON.
    const std::pair<QJsonValue, QString> values[] = {
        {QJsonValue(true), "yes"},
        {QJsonValue(false), "no"},
        {QJsonValue(2.0), "2"},
        {QJsonValue(1e15), "1e+15"},
        {QJsonValue(0.5), "0.5"},
        {QJsonValue(1234567.5), "1234567.5"},
        {QJsonValue(), ""},
        {QJsonValue(QJsonValue::Undefined), ""},
        {QJsonArray({"a", "b"}), "a b"},
        {QJsonObject({{"k", 1}}), "{\"k\":1}"},
        {QJsonValue(-3.0), "-3"},
    };
    for (const auto& [value, text] : values)
        EXPECT_EQ(TableImport::jsonText(value), text);
}

// A column's type comes from its declaration and its values together, so the schema below mixes
// declarations that settle the type with some that do not.
TEST(TableImport, ReadsDatabaseCandidates)
{
    const QString path = test::tempPath("shop.sqlite");
    // Column n of "many" has no declared type, and its 10,000 rows are generated by one recursive
    // statement. The price '12.50' is text put into an INTEGER column: SQLite stores it as the
    // number 12.5, because it cannot become a whole number without loss.
    test::makeDatabase(path,
                       {
                           "CREATE TABLE customers(id INTEGER PRIMARY KEY, name VARCHAR(40), since TEXT)",
                           "INSERT INTO customers VALUES (1, 'Ann', '2020-01-05'), (2, 'Bob', '2021-03-04')",
                           "CREATE TABLE orders(id INTEGER, customer INTEGER REFERENCES customers(id), "
                           "price INTEGER, total DECIMAL(10,2), picture BLOB)",
                           "INSERT INTO orders VALUES (1, 1, '12.50', '€ 3.20', 'a.png'), "
                           "(2, 2, '7.25', '€ 4.00', 'b.png')",
                           "CREATE VIEW open_orders AS SELECT id FROM orders",
                           "CREATE TABLE many(n)",
                           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 10000) "
                           "INSERT INTO many SELECT x FROM c",
                       });
    const auto reading = TableImport::read(path);
    ASSERT_TRUE(reading) << reading.error().sentence().toStdString();
    // The view is counted as a table. The candidates stand in the order customers, many,
    // open_orders, orders, which is not the order of creation, and the indexes below rely on it.
    EXPECT_EQ(reading->note, "4 tables");
    ASSERT_EQ(reading->candidates.size(), 4);
    const auto& customers = reading->candidates[0];
    EXPECT_EQ(customers.name, "customers");
    // "since" is declared TEXT but holds dates and comes out as a date, so a text declaration does
    // not rule out a narrower type.
    EXPECT_EQ(typesOf(customers), QStringList({"integer/0", "text/2", "date/2"}));
    const auto& many = reading->candidates[1];
    EXPECT_EQ(many.total, 10000);
    EXPECT_EQ(many.preview.size(), 300);
    EXPECT_EQ(reading->candidates[2].note, "a view");
    const auto& orders = reading->candidates[3];
    // price stays integer because it is declared so, although its values have fractions. total is
    // declared DECIMAL, which alone means decimal, but its cells carry a euro sign and it comes
    // out as an amount. BLOB stands for no type, so picture is left to the guess.
    EXPECT_EQ(typesOf(orders), QStringList({"integer/0", "integer/0", "integer/0", "amount/2", "image/2"}));
    // Taken from the REFERENCES clause of the table's definition.
    EXPECT_EQ(orders.columns[1].pointsAt, "customers");
    // The preview is conformed again to the type the database declares: an integer column's stored
    // form, without rounding away the places a value carries.
    EXPECT_EQ(orders.preview.first().at(2), "12.5");
    EXPECT_EQ(orders.preview.first().at(0), "1");

    // A length or precision in brackets does not matter, nor does letter case. DATETIME contains
    // both DATE and TIME, so matching on part of the word has to try it before either of them. No
    // value means the declaration says nothing and the cells have to decide.
    const std::pair<const char*, std::optional<ColumnType>> declared[] = {
        {"BOOLEAN", ColumnType::boolean},
        {"DATETIME", ColumnType::timestamp},
        {"timestamp", ColumnType::timestamp},
        {"DATE", ColumnType::date},
        {"TIME", ColumnType::time},
        {"BIGINT", ColumnType::integer},
        {"TINYINT", ColumnType::integer},
        {"REAL", ColumnType::decimal},
        {"FLOAT", ColumnType::decimal},
        {"DOUBLE", ColumnType::decimal},
        {"DECIMAL(10,2)", ColumnType::decimal},
        {"NUMERIC", ColumnType::decimal},
        {"VARCHAR(40)", ColumnType::text},
        {"CHARACTER", ColumnType::text},
        {"CLOB", ColumnType::text},
        {"BLOB", std::nullopt},
        {"", std::nullopt},
        {"whatever", std::nullopt},
    };
    for (const auto& [text, type] : declared)
        EXPECT_EQ(TableImport::columnType(QString::fromUtf8(text)), type) << text;

    const QString empty = test::tempPath("empty.db");
    // SQLite writes nothing into a new database until something in it changes. Setting
    // user_version produces a valid file that has no table, which is the case wanted here.
    test::makeDatabase(empty, {"PRAGMA user_version = 3"});
    EXPECT_EQ(sentenceOrNote(TableImport::read(empty)), "empty.db holds no rows this can read.");
}

// Each sheet with rows becomes a candidate, and the notes tell the person what was assumed or
// could not be read.
TEST(TableImport, ReadsWorkbookCandidates)
{
    QList<QStringList> first = {{"Name", "Count"}};
    for (int i = 0; i < 20; ++i)
        first.append({u"n%1"_qs.arg(i), QString::number(i)});
    // One header cell, then three rows whose formula has no saved result. An empty v element
    // counts as no result too, which brings the number in the note to 3.
    const QByteArray formulas =
        test::sheetXml({R"(<c t="inlineStr"><is><t>Item</t></is></c>)", "<c><f>1+1</f></c>",
                        "<c><f>2+1</f></c>", "<c><f>3+1</f><v></v></c>"});
    // A single row with a number and an unsaved formula: it has no header and lacks a result, so
    // both remarks are due in one note.
    const QByteArray formulasNoHeader = test::sheetXml({"<c><v>5</v></c><c><f>1+1</f></c>"});
    const QByteArray workbook = test::makeWorkbook({{"Sheet1", test::sheetOfTexts(first)},
                                                    {"Sheet2", test::sheetXml({})},
                                                    {"Sheet3", test::sheetOfTexts({{"1", "2"}, {"3", "4"}})},
                                                    {"2024 Sales", formulas},
                                                    {"Plain", formulasNoHeader}});
    const auto reading = TableImport::read(writeFile("book.xlsx", workbook));
    ASSERT_TRUE(reading) << reading.error().sentence().toStdString();
    // Five sheets go in, but Sheet2 has no rows and is dropped without a mention. From there on
    // the candidates' indexes no longer match the sheets': candidate 1 is Sheet3.
    EXPECT_EQ(reading->note, "4 sheets");
    ASSERT_EQ(reading->candidates.size(), 4);
    EXPECT_EQ(reading->candidates[0].name, "Sheet1");
    EXPECT_EQ(reading->candidates[0].total, 20);
    EXPECT_EQ(reading->candidates[0].note, "");
    EXPECT_EQ(reading->candidates[1].name, "Sheet3");
    EXPECT_EQ(reading->candidates[1].note, "no header row — columns are lettered");
    EXPECT_EQ(reading->candidates[2].name, "Table2024Sales");
    EXPECT_EQ(reading->candidates[2].note,
              "3 cells hold a formula and no result — whatever wrote this workbook saved none");
    // Two remarks are joined with a middle dot, the one about the header first.
    EXPECT_EQ(reading->candidates[3].note,
              "no header row — columns are lettered · 1 cell hold a formula and no "
              "result — whatever wrote this workbook saved none");

    // A workbook in which no sheet has rows is a failure, not a reading with an empty list.
    const auto empty =
        TableImport::read(writeFile("empty.xlsx", test::makeWorkbook({{"S", test::sheetXml({})}})));
    EXPECT_EQ(sentenceOrNote(empty), "empty.xlsx holds no rows this can read.");
}

// The preview holds 300 rows, but both the total and the copy have to cover the whole sheet, so
// writeCSV must go back to the file and not write out the preview.
TEST(TableImport, CountsEveryRowOfABigSheet)
{
    QList<QStringList> rows = {{"Name"}};
    for (int i = 0; i < 5000; ++i)
        rows.append({u"row %1"_qs.arg(i)});
    const QString path = writeFile("big.xlsx", test::makeWorkbook({{"Big", test::sheetOfTexts(rows)}}));
    const auto reading = TableImport::read(path);
    const auto& candidate = only(reading);
    EXPECT_EQ(candidate.preview.size(), 300);
    EXPECT_EQ(candidate.total, 5000);
    const auto copied = TableImport::writeCSV(path, candidate, *reading, test::tempPath("big-sheet.csv"));
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, 5000);
}

// Both sheet names clean to "Sales2024", and the second candidate is numbered. A candidate's name
// is therefore no way back to its sheet: looking the sheet up by cleaned name would give both
// candidates the rows of the first.
TEST(TableImport, SheetsWithTheSameTableNameKeepTheirOwnRows)
{
    const QString path =
        writeFile("twins.xlsx", test::makeWorkbook({
                                    {"Sales 2024", test::sheetOfTexts({{"Item"}, {"first"}})},
                                    {"Sales-2024", test::sheetOfTexts({{"Item"}, {"second"}})},
                                }));
    const auto reading = TableImport::read(path);
    ASSERT_TRUE(reading);
    ASSERT_EQ(reading->candidates.size(), 2);
    EXPECT_EQ(reading->candidates[0].name, "Sales2024");
    EXPECT_EQ(reading->candidates[1].name, "Sales2024 2");
    for (qsizetype i = 0; i < 2; ++i) {
        const auto rows = TableImport::readRows(path, reading->candidates[i], *reading, 10);
        ASSERT_TRUE(rows);
        // A mix-up would show as "first" twice.
        EXPECT_EQ(*rows, QList<QStringList>({{i == 0 ? "first" : "second"}}));
    }
}

// readRows opens the source again and has to apply what the first reading settled: the delimiter,
// whether the first row is a header, and the number of columns.
TEST(TableImport, ReadsRowsAgain)
{
    // The header line is dropped even though its cleaned names differ from the cells.
    const QString csv = writeFile("again.csv", "Name,name\nAnn,Bo\nCy,Di\n");
    const auto reading = TableImport::read(csv);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->candidates.first().columnNames(), QStringList({"Name", "name 2"}));
    EXPECT_EQ(TableImport::readRows(csv, reading->candidates.first(), *reading, 10).value(),
              QList<QStringList>({{"Ann", "Bo"}, {"Cy", "Di"}}));
    // The limit counts data rows, so 1 still gives a row after the header has been dropped.
    EXPECT_EQ(TableImport::readRows(csv, reading->candidates.first(), *reading, 1).value().size(), 1);

    // The first line has two cells and the second three. The wider one sets the width, so the
    // first row comes back with a blank at its end, and as there is no header it is not dropped.
    const QString bare = writeFile("bare.csv", "1,2\n3,4,5\n");
    const auto bareReading = TableImport::read(bare);
    ASSERT_TRUE(bareReading);
    EXPECT_EQ(TableImport::readRows(bare, bareReading->candidates.first(), *bareReading, 10).value(),
              QList<QStringList>({{"1", "2", ""}, {"3", "4", "5"}}));

    // JSON that no longer parses fails instead of handing back the preview as if it were the file.
    const QString json = writeFile("changing.json", R"([{"a": 1}])");
    const auto jsonReading = TableImport::read(json);
    ASSERT_TRUE(jsonReading);
    // Overwrites the file that was just read, so the preview kept in the reading and the file on
    // disk no longer agree.
    writeFile("changing.json", "[{broken");
    const auto rows = TableImport::readRows(json, jsonReading->candidates.first(), *jsonReading, 10);
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().sentence(), "changing.json holds no rows this can read.");

    // A headerless sheet keeps its first row.
    const QString book =
        writeFile("lettered.xlsx", test::makeWorkbook({{"S", test::sheetOfTexts({{"1"}, {"2"}})}}));
    const auto bookReading = TableImport::read(book);
    ASSERT_TRUE(bookReading);
    EXPECT_EQ(TableImport::readRows(book, bookReading->candidates.first(), *bookReading, 10).value(),
              QList<QStringList>({{"1"}, {"2"}}));
    // The note is words for the person: rewording it changes no row.
    for (const char* note : {"", "no header here either", "Sheet without header cells"}) {
        // A copy, so that the changed note does not carry over to the next round.
        auto headed = bookReading->candidates.first();
        headed.note = QString::fromUtf8(note);
        EXPECT_EQ(TableImport::readRows(book, headed, *bookReading, 10).value(),
                  QList<QStringList>({{"1"}, {"2"}}));
    }
    const QString named =
        writeFile("named.xlsx", test::makeWorkbook({{"S", test::sheetOfTexts({{"Item"}, {"2"}})}}));
    auto namedReading = TableImport::read(named);
    ASSERT_TRUE(namedReading);
    // The opposite case: the note now denies a header that the sheet does have, and "Item" must
    // still be left out of the rows.
    namedReading->candidates.first().note = u"no header"_qs;
    EXPECT_EQ(TableImport::readRows(named, namedReading->candidates.first(), *namedReading, 10).value(),
              QList<QStringList>({{"2"}}));
}

// A data file keeps one record per line, so line breaks inside a cell are replaced by spaces and
// such cells are counted.
TEST(TableImport, WritesCsvCells)
{
    struct Case
    {
        QString cell;
        QString written;
        // Counts cells, not breaks: the cell with three line breaks adds 1.
        qint64 flattened;
    };
    // A comma, a quote, or white space at either end brings quotes around the cell, and quotes
    // inside are doubled. "\r\n" is one break and gives one space. "x\n, y" first becomes "x , y"
    // and is then quoted because of its comma.
    const Case cases[] = {
        {"plain", "plain", 0},
        {"a,b", "\"a,b\"", 0},
        {"a\"b", "\"a\"\"b\"", 0},
        {" lead", "\" lead\"", 0},
        {"tab\t", "\"tab\t\"", 0},
        {"", "", 0},
        {"two\r\nlines\nand\rmore", "two lines and more", 1},
        {"x\n, y", "\"x , y\"", 1},
    };
    for (const auto& c : cases) {
        qint64 flattened = 0;
        EXPECT_EQ(TableImport::csvCell(c.cell, flattened), c.written) << c.cell.toStdString();
        EXPECT_EQ(flattened, c.flattened) << c.cell.toStdString();
    }
    qint64 flattened = 0;
    // An empty last cell still leaves its comma, so "3," keeps two columns, and the last row ends
    // with a line break as well.
    EXPECT_EQ(TableImport::csvText({"a", "b"}, {{"1", "2"}, {"3", ""}}, flattened), "a,b\n1,2\n3,\n");
}

TEST(TableImport, CopiesDelimitedRowsIntoADataFile)
{
    // Holds what could upset the copy: doubled quotes, an empty line between records, and a line
    // break inside quotes.
    const QByteArray lf = "Name,Note\nAnn,\"said \"\"hi\"\"\"\n\nBob,\"two\nlines\"\n";
    QByteArray crlf = lf;
    // This changes the break inside the quoted cell too, so both variants have to come out as the
    // same bytes.
    crlf.replace("\n", "\r\n");
    for (const auto& [name, bytes] : {std::pair{"lf.csv", lf}, std::pair{"crlf.csv", crlf}}) {
        const QString source = writeFile(name, bytes);
        const auto reading = TableImport::read(source);
        ASSERT_TRUE(reading);
        // Starts at -1 to show that writeCSV sets the count instead of adding to it: adding the
        // one flattened cell would give 0.
        qint64 flattened = -1;
        QList<qint64> progress;
        const QString destination = test::tempPath(u"out-%1"_qs.arg(name));
        const auto written = TableImport::writeCSV(source, reading->candidates.first(), *reading, destination,
                                                   &flattened, [&](qint64 n) { progress.append(n); });
        ASSERT_TRUE(written) << written.error().sentence().toStdString();
        EXPECT_EQ(*written, 2) << name;
        EXPECT_EQ(flattened, 1) << name;
        // A short file still reports once, with the final count.
        EXPECT_EQ(progress, QList<qint64>({2})) << name;
        EXPECT_EQ(test::readFile(destination), "Name,Note\nAnn,\"said \"\"hi\"\"\"\nBob,two lines\n") << name;
    }

    const QString bare = writeFile("bare-copy.csv", "1;2\n3;4\n");
    const auto reading = TableImport::read(bare);
    ASSERT_TRUE(reading);
    const QString destination = test::tempPath("bare-out.csv");
    EXPECT_EQ(TableImport::writeCSV(bare, reading->candidates.first(), *reading, destination).value(), 2);
    // The copy is separated by commas whatever the source used, and it gets a header line of the
    // letters, so a data file has a header even when its source had none.
    EXPECT_EQ(test::readFile(destination), "A,B\n1,2\n3,4\n");

    // A source that has gone away.
    QFile::remove(bare);
    const auto missing = TableImport::writeCSV(bare, reading->candidates.first(), *reading, destination);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().sentence(), "data/bare-copy.csv is not in the project folder.");
    // The failed copy must not empty or remove the data file that the earlier, successful one left
    // at the same destination.
    EXPECT_EQ(test::readFile(destination), "A,B\n1,2\n3,4\n");
}

// Rows are copied in batches, and progress is told after each with the running total.
TEST(TableImport, CopiesEveryDatabaseRowWithProgress)
{
    const QString path = test::tempPath("pages.sqlite");
    test::makeDatabase(path,
                       {"CREATE TABLE t(n INTEGER, half REAL)",
                        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4500) "
                        "INSERT INTO t SELECT x, x / 2.0 FROM c"});
    const auto reading = TableImport::read(path);
    ASSERT_TRUE(reading) << reading.error().sentence().toStdString();
    const auto& t = reading->candidates.at(0);
    QList<qint64> progress;
    const QString destination = test::tempPath("pages.csv");
    const auto written =
        TableImport::writeCSV(path, t, *reading, destination, nullptr, [&](qint64 n) { progress.append(n); });
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, 4500);
    // 4,500 rows make two batches of 2,000 and a last one of 500. The numbers are totals so far,
    // not batch sizes.
    EXPECT_EQ(progress, QList<qint64>({2000, 4000, 4500}));
    const QList<QByteArray> lines = test::readFile(destination).split('\n');
    // The header and 4,500 rows make 4,501 lines; splitting after the final line break adds one
    // empty piece.
    EXPECT_EQ(lines.size(), 4502);
    EXPECT_EQ(lines.at(0), "n,half");
    EXPECT_EQ(lines.at(1), "1,0.5");

    // A statement that fails part-way is a failure, and the data file written before stays as it was.
    // The view goes wrong on its third row.
    const QString badPath = test::tempPath("bad.sqlite");
    // For the third row the inner sum is the lowest 64-bit integer, which has no positive
    // counterpart, so abs raises an overflow error in SQLite. The first two rows come through, so
    // the failure falls in the middle of the copy.
    test::makeDatabase(badPath, {"CREATE TABLE s(a)", "INSERT INTO s VALUES (1), (2), (3)",
                                 "CREATE VIEW bad AS SELECT CASE WHEN a < 3 THEN a ELSE "
                                 "abs(-9223372036854775807 - 1) END AS a FROM s"});
    writeFile("kept.csv", "old\n");
    // The candidate is put together by hand, and the reading passed with it is the one of
    // pages.sqlite: it serves to say that the source is a database, while badPath names the file.
    TableImport::Candidate bad;
    bad.name = "bad";
    // Filled in by position, so it depends on the order of the column's fields.
    bad.columns.append({0, "a", {}, {}});
    const auto failed = TableImport::writeCSV(badPath, bad, *reading, test::tempPath("kept.csv"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().sentence(), "The database refused: integer overflow");
    EXPECT_EQ(test::readFile(test::tempPath("kept.csv")), "old\n");
}

// The 25,000 records are far more than a preview holds, so the copy has to come from the file.
TEST(TableImport, CopiesEveryJsonRecord)
{
    QJsonArray records;
    for (int i = 0; i < 25000; ++i)
        records.append(QJsonObject({{"n", i}}));
    const QString path = writeFile("many.json", QJsonDocument(records).toJson(QJsonDocument::Compact));
    const auto reading = TableImport::read(path);
    ASSERT_TRUE(reading);
    const auto written =
        TableImport::writeCSV(path, reading->candidates.first(), *reading, test::tempPath("many.csv"));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, 25000);
}

TEST(TableImport, MakesTheTable)
{
    const auto candidate =
        TableImport::makeCandidate("T", {"Name", "Count"}, {{"Ann", "1"}, {"Bob", "2"}}, 2);
    // The sample rows come from this argument and not from the candidate's preview, and they are
    // fitted to its two columns: the short row is filled up and "extra" is cut off. makeCandidate
    // does the reverse and widens the table.
    const auto table = TableImport::makeTable(candidate, "People", {{"Cy"}, {"Di", "3", "extra"}});
    EXPECT_EQ(table.name, "People");
    EXPECT_EQ(table.columnNames(), QStringList({"Name", "Count"}));
    EXPECT_EQ(table.columns[1].type, ColumnType::integer);
    EXPECT_EQ(table.columns[1].scale, 0);
    // The table is not tied to a data file at this point; its source is still the default one.
    EXPECT_EQ(table.source, TableSource());
    EXPECT_EQ(table.sampleRows, QList<QStringList>({{"Cy", ""}, {"Di", "3"}}));
}

TEST(TableImport, NamesDataFilesSafely)
{
    const QString project = test::tempPath("Project.kelvaster");
    QDir().mkpath(project);
    // Slashes of either kind become underscores, so a table's name cannot lead into another
    // folder. ".." gets "Imported" in front, and with ".csv" behind it that makes three dots in a
    // row. An empty name becomes "Imported" alone.
    const std::pair<QString, QString> cases[] = {
        {"Sales", "Sales.csv"},   {"Sales/2024", "Sales_2024.csv"},
        {"..", "Imported...csv"}, {"a\\b", "a_b.csv"},
        {"", "Imported.csv"},
    };
    for (const auto& [name, file] : cases) {
        const auto path = TableImport::dataFilePath(project, name);
        ASSERT_TRUE(path) << name.toStdString();
        EXPECT_EQ(*path, QDir(project).filePath("data/" + file)) << name.toStdString();
    }
    // The same name gave "Sales.csv" in the loop above. It is the file now standing there that
    // moves the answer on to "Sales 2.csv", so an existing data file is not overwritten.
    writeFile("Project.kelvaster/data/Sales.csv", "x");
    EXPECT_EQ(TableImport::dataFilePath(project, "Sales").value(),
              QDir(project).filePath("data/Sales 2.csv"));

    // A data folder that leads out of the project is refused.
    const QString other = test::tempPath("Other.kelvaster");
    QDir().mkpath(other);
    QDir().mkpath(test::tempPath("elsewhere"));
    // On Unix-like systems this makes a symbolic link: the data folder looks as if it were inside
    // the project but resolves to a folder beside it, which a check of the path's text alone would
    // not notice.
    QFile::link(test::tempPath("elsewhere"), other + "/data");
    const auto refused = TableImport::dataFilePath(other, "Sales");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().sentence(),
              "The data file of the table “Sales” points outside its folder, so it is not used.");
}

// A table wider than any a phone app keeps is refused with a sentence, whatever kind of file it
// comes in, and a JSON record's keys are not all held to find that out.
TEST(TableImport, ATableWiderThanAnAppKeepsIsRefused)
{
    // Builds one line of numbered cells. With a prefix they read as names and make a header; with
    // an empty prefix they are plain numbers and make a row of data.
    const auto line = [](int columns, const char* prefix) {
        QByteArray bytes;
        for (int i = 0; i < columns; ++i)
            bytes += (i ? "," : "") + QByteArray(prefix) + QByteArray::number(i);
        return bytes;
    };
    // Builds a list with one record of that many different keys, each with the value 1.
    const auto record = [](int keys) {
        QByteArray bytes = "[{";
        for (int i = 0; i < keys; ++i)
            bytes += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":1";
        return bytes + "}]";
    };
    const auto refusal = [](const QString& where, const QString& count) {
        return where + u" has "_qs + count +
               u" columns, and a table here has at most 2,000 — as many as an SQLite table holds, far more than a "
               "phone app shows, and each one a field in the app's code. Nothing was imported."_qs;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString expected; // the sentence, or the note of a table that is read
    };
    // 2,000 columns are still read and 2,001 are refused, which fixes the limit from both sides.
    // The refusals give the true count, as in "100,000", so counting goes on after the limit has
    // been passed.
    const Case cases[] = {
        {"edge.csv", line(2000, "c") + "\n" + line(2000, "") + "\n", u"Comma separated · first line is the header"_qs},
        {"wider.csv", line(2001, "c") + "\n" + line(2001, "") + "\n", refusal(u"wider.csv"_qs, u"2,001"_qs)},
        {"wide.csv", line(30000, "c") + "\n" + line(30000, "") + "\n", refusal(u"wide.csv"_qs, u"30,000"_qs)},
        {"edge.json", record(2000), u"1 records"_qs},
        {"keys.json", record(100000), refusal(u"keys.json"_qs, u"100,000"_qs)},
        {"lists.json", "[[" + line(2001, "") + "]]", refusal(u"lists.json"_qs, u"2,001"_qs)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sentenceOrNote(TableImport::read(writeFile(c.name, c.bytes))), c.expected) << c.name;
}

// A workbook whose first sheet has a title merged across its columns above the header: the title is
// left out and said so, the header names the columns, the columns take their types from the rows
// below it, and the moments keep their time of day though a plain day stands among them.
TEST(TableImport, AWorkbookSheetWithATitleAboveItsHeaderIsReadFromTheHeader)
{
    const QString path = kv::test::fixtures(u"/import/shipments-merged-title.xlsx");
    const auto reading = TableImport::read(path);
    ASSERT_TRUE(reading) << reading.error().sentence().toStdString();
    ASSERT_EQ(reading->candidates.size(), 2);
    const auto& shipments = reading->candidates[0];
    EXPECT_EQ(shipments.columnNames(),
              (QStringList{u"Date"_qs, u"Customer"_qs, u"Parcels"_qs, u"Weight"_qs, u"Sent"_qs, u"Note"_qs}));
    // Neither the title nor the header is counted.
    EXPECT_EQ(shipments.total, 4);
    EXPECT_EQ(shipments.note, u"the title “Shipments, December 2026” above the header is left out"_qs);
    QList<ColumnType> types;
    for (const auto& column : shipments.columns) types.append(column.guess.type);
    EXPECT_EQ(types, (QList<ColumnType>{ColumnType::date, ColumnType::text, ColumnType::integer, ColumnType::decimal,
                                        ColumnType::timestamp, ColumnType::text}));
    ASSERT_EQ(shipments.previewAsRead.size(), 4);
    // previewAsRead shows the cells as they came from the sheet, before they are fitted to the
    // column's type. That is why the plain day in the third row below has no time of day added to
    // it.
    EXPECT_EQ(shipments.previewAsRead[0][0], u"2026-12-18"_qs);
    EXPECT_EQ(shipments.previewAsRead[0][4], u"2026-12-18 09:30"_qs);
    EXPECT_EQ(shipments.previewAsRead[1][4], u"2026-12-19 16:30"_qs);
    EXPECT_EQ(shipments.previewAsRead[2][4], u"2026-12-20"_qs) << "a day among the moments";
    // Reading the rows again, and copying them, leaves the title and the header out as well.
    const auto rows = TableImport::readRows(path, shipments, *reading, 10);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4);
    // Column 1 is Customer. A title or header left in would show up here as the first row.
    EXPECT_EQ(rows->first().value(1), u"Meier AG"_qs);
    const auto copied = TableImport::writeCSV(path, shipments, *reading, test::tempPath("shipments.csv"));
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, 4);
    // The second sheet has no title: its header is its first row.
    EXPECT_EQ(reading->candidates[1].columnNames(), (QStringList{u"Zone"_qs, u"Rate"_qs}));
    EXPECT_EQ(reading->candidates[1].note, QString());
}

// A day among moments makes a column of moments: taken as a column of days, the moments would lose
// their time of day.
TEST(TableImport, ADayAmongMomentsKeepsTheMomentsTimes)
{
    EXPECT_EQ(ColumnGuess::guess(u"Sent"_qs, {u"2026-12-18 09:30"_qs, u"2026-12-19"_qs}).type, ColumnType::timestamp);
    // The day comes first this time and the moment is written with dots, so neither the order of
    // the cells nor the way a date is written may change the outcome.
    EXPECT_EQ(ColumnGuess::guess(u"Sent"_qs, {u"2026-12-19"_qs, u"18.12.2026 09:30"_qs}).type, ColumnType::timestamp);
    // With no moment among them, days stay a date column, and times alone make a time column, so
    // the rule above does not spread to columns of one sort.
    EXPECT_EQ(ColumnGuess::guess(u"Day"_qs, {u"2026-12-18"_qs, u"2026-12-19"_qs}).type, ColumnType::date);
    EXPECT_EQ(ColumnGuess::guess(u"At"_qs, {u"09:30"_qs, u"16:00"_qs}).type, ColumnType::time);
}
