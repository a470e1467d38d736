/*
 * Checks XlsxReader on small workbooks, nearly all put together in memory from XML snippets, from
 * opening the zip to the text of single cells. A test mostly runs in two steps: open gives the
 * sheets, shared strings and moment styles, and that result is then handed with a member path to
 * rows or forEachRow, which do the reading of cells. Both steps answer with either a value or a
 * failure, so the tests assert success before looking inside. The styles and shared strings below
 * are shared by several tests, and the cells refer to them by position, so changing their order
 * changes what those cells mean.
 */
#include "import/XlsxReader.h"
#include "support/Fixtures.h"
#include "import/ImportSupport.h"

#include <gtest/gtest.h>

using namespace kv;
using test::makeWorkbook;
using test::makeZip;
using test::sheetXml;

namespace {

// A cell's s attribute counts the entries of cellXfs from 0: 1 is a date, 2 and 4 are timestamps,
// 3 is a time, 5 is an elapsed time, and 0 and 6 are plain. The format in cellStyleXfs is there to
// be passed over; if it were counted, every index would shift by one.
const QByteArray styles = R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="yyyy-mm-dd hh:mm"/>
<numFmt numFmtId="165" formatCode="[h]:mm"/></numFmts>
<cellStyleXfs><xf numFmtId="14"/></cellStyleXfs>
<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="22"/><xf numFmtId="20"/><xf numFmtId="164"/><xf numFmtId="165"/><xf/></cellXfs></styleSheet>)";

// Index 0 is plain, 1 is joined from two runs, 2 is empty and still takes up its place, and 3
// carries a phonetic guide. Cells in the tests below use these indices.
const QByteArray sharedStrings =
    R"(<sst><si><t>first</t></si><si><r><t>rich </t></r><r><t>runs</t></r></si><si/>)"
    R"(<si><t>東京</t><rPh sb="0" eb="2"><t>トウキョウ</t></rPh><phoneticPr fontId="1"/></si></sst>)";

// Turns either outcome into text, so that one table can hold successes and failures side by side.
QString sentenceOf(const std::expected<XlsxReader::Workbook, XlsxReader::Failure>& opened)
{
    // The brackets keep this apart from the sentences a failure gives.
    return opened ? u"(opened)"_qs : opened.error().sentence();
}

// The text of one cell, read through a whole workbook.
QString cellText(const QByteArray& cell, const QByteArray& extraWorkbookXml = {})
{
    // The filled A1 puts the tested cell, which names no position of its own, into column B. It
    // also keeps the row from being dropped when the tested cell has no text, so an empty text can
    // be told from a missing cell.
    const auto workbook = XlsxReader::open(makeWorkbook(
        {{"S", sheetXml({"<c r=\"A1\"><v>x</v></c>" + cell})}}, sharedStrings, styles, extraWorkbookXml));
    // A failure comes back as its sentence, so it shows up in the comparison as the text that was
    // read.
    if (!workbook) return workbook.error().sentence();
    // Opening fails for a workbook without sheets, so there is a first one here.
    const auto read = XlsxReader::rows(workbook->sheets.first().path, *workbook, 10);
    if (!read) return read.error().sentence();
    return read->rows.isEmpty() || read->rows.first().size() < 2 ? u"(none)"_qs : read->rows.first().at(1);
}

} // namespace

TEST(XlsxReader, OpensOrSaysWhy)
{
    const QByteArray workbook = R"(<workbook><sheets><sheet name="A" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels =
        R"(<Relationships><Relationship Id="rId1" Target="worksheets/a.xml"/></Relationships>)";
    const QByteArray sheet = sheetXml({"<c><v>1</v></c>"});
    struct Case
    {
        const char* label;
        QByteArray bytes;
        QString expected;
    };
    // The cases go from the outside in: the zip itself, the workbook part, then the sheets it
    // lists. A sheet whose member is absent is left out rather than reported by itself, and here
    // that leaves none. Elements with a namespace prefix are not recognised, so the prefixed
    // workbook has no sheets either, although its relationships and member are in place.
    const Case cases[] = {
        {"not a zip", "just text", "That file is not a zip archive."},
        {"no workbook part", makeZip({{"word/document.xml", "<w/>"}}), "That file is not an Excel workbook."},
        {"encrypted workbook part", makeZip({{"xl/workbook.xml", workbook, 8, true}}),
         "That file is not an Excel workbook."},
        {"sheet member missing",
         makeZip({{"xl/workbook.xml", workbook}, {"xl/_rels/workbook.xml.rels", rels}}),
         "That workbook has no sheets."},
        {"prefixed elements",
         makeZip({{"xl/workbook.xml",
                   R"(<x:workbook><x:sheets><x:sheet name="A" r:id="rId1"/></x:sheets></x:workbook>)"},
                  {"xl/_rels/workbook.xml.rels", rels},
                  {"xl/worksheets/a.xml", sheet}}),
         "That workbook has no sheets."},
        {"opens",
         makeZip({{"xl/workbook.xml", workbook},
                  {"xl/_rels/workbook.xml.rels", rels},
                  {"xl/worksheets/a.xml", sheet}}),
         "(opened)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sentenceOf(XlsxReader::open(c.bytes)), c.expected) << c.label;
}

TEST(XlsxReader, FindsSheetsByRelationshipOrName)
{
    // Five ways of naming a sheet: no id but a member of the same name, no id and no such member,
    // an r:id, an id without prefix, and an r:id without a name. The second and the last are
    // dropped.
    const QByteArray workbook = R"(<workbook><sheets><sheet name="sheet1"/><sheet name="Other"/>
        <sheet name="Rooted" r:id="r1"/><sheet name="Plain" id="r2"/><sheet r:id="r1"/></sheets></workbook>)";
    // A target with a leading slash counts from the root of the archive, one without it from xl/,
    // so both end up as full member paths.
    const QByteArray rels = R"(<Relationships><Relationship Id="r1" Target="/xl/worksheets/rooted.xml"/>
        <Relationship Id="r2" Target="worksheets/plain.xml"/></Relationships>)";
    const QByteArray sheet = sheetXml({"<c><v>1</v></c>"});
    const auto withRels = XlsxReader::open(makeZip({{"xl/workbook.xml", workbook},
                                                    {"xl/_rels/workbook.xml.rels", rels},
                                                    {"xl/worksheets/sheet1.xml", sheet},
                                                    {"xl/worksheets/rooted.xml", sheet},
                                                    {"xl/worksheets/plain.xml", sheet}}));
    ASSERT_TRUE(withRels);
    // The order is that of the workbook part, not of the zip members.
    const QList<XlsxReader::Sheet> expected = {{"sheet1", "xl/worksheets/sheet1.xml"},
                                               {"Rooted", "xl/worksheets/rooted.xml"},
                                               {"Plain", "xl/worksheets/plain.xml"}};
    EXPECT_EQ(withRels->sheets, expected);
    // Shared strings and styles are optional: without their parts the workbook opens with both
    // empty.
    EXPECT_TRUE(withRels->strings.isEmpty());
    EXPECT_TRUE(withRels->momentStyles.isEmpty());

    // Without relationships only the sheet named after its member is found.
    const auto withoutRels =
        XlsxReader::open(makeZip({{"xl/workbook.xml", workbook}, {"xl/worksheets/sheet1.xml", sheet}}));
    ASSERT_TRUE(withoutRels);
    EXPECT_EQ(withoutRels->sheets, QList<XlsxReader::Sheet>({{"sheet1", "xl/worksheets/sheet1.xml"}}));
}

TEST(XlsxReader, ReadsSharedStringsAndMomentStyles)
{
    const auto workbook = XlsxReader::open(makeWorkbook({{"S", sheetXml({})}}, sharedStrings, styles));
    ASSERT_TRUE(workbook);
    // A phonetic guide is a reading aid, not part of the cell's text.
    EXPECT_EQ(workbook->strings, QStringList({"first", "rich runs", "", "東京"}));
    using M = XlsxReader::Moment;
    // The keys are positions in cellXfs, not format numbers. Positions 0, 5 and 6 are absent,
    // since their cells read as plain numbers.
    const QHash<qint64, M> expected = {{1, M::date}, {2, M::timestamp}, {3, M::time}, {4, M::timestamp}};
    EXPECT_EQ(workbook->momentStyles, expected);

    struct Case
    {
        const char* code;
        std::optional<M> moment;
    };
    // Letters count only where they stand for a part of a moment. In "mm:ss" the m means minutes,
    // so no date is seen. Quoted text, a letter after a backslash and a locale in brackets are
    // skipped, although each holds letters such as d or s. An elapsed time such as "[h]:mm" is a
    // duration, not a time of day, and so gives no moment.
    const Case codes[] = {
        {"dd/mm/yyyy", M::date},    {"hh:mm", M::time},
        {"mm:ss", M::time},         {"yyyy-mm-dd hh:mm", M::timestamp},
        {"d.m.yy s", M::timestamp}, {"[h]:mm", std::nullopt},
        {"0.00", std::nullopt},     {"0.0\" days\"", std::nullopt},
        {"[$-407]0", std::nullopt}, {"0\\d", std::nullopt},
        {"General", std::nullopt},
    };
    for (const auto& c : codes)
        EXPECT_EQ(XlsxReader::momentForFormat(QString::fromUtf8(c.code)), c.moment) << c.code;
}

TEST(XlsxReader, WritesEachKindOfCell)
{
    struct Case
    {
        QByteArray cell;
        QString text;
    };
    // The table covers typed cells, then cells with a moment style, then plain numbers. A shared
    // string index past the list, such as 7, reads as the number itself. Under a date style, text
    // and numbers too large for a date keep their own form. A time style uses only the fraction,
    // so 0.5 and 1.5 both read 12:00. Text that is not wholly a number, such as " 12" with its
    // leading blank, stays as written, and a formula without a result gives an empty text.
    const Case cases[] = {
        {R"(<c t="b"><v>1</v></c>)", "yes"},
        {R"(<c t="b"><v>0</v></c>)", "no"},
        {R"(<c t="s"><v>1</v></c>)", "rich runs"},
        {R"(<c t="s"><v>7</v></c>)", "7"},
        {R"(<c t="str"><f>A1</f><v>result</v></c>)", "result"},
        {R"(<c t="e"><v>#N/A</v></c>)", "#N/A"},
        {R"(<c t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c>)", "inline"},
        {R"(<c s="1"><v>44927</v></c>)", "2023-01-01"},
        {R"(<c s="2"><v>44927.75</v></c>)", "2023-01-01 18:00"},
        {R"(<c s="4"><v>44927.75</v></c>)", "2023-01-01 18:00"},
        {R"(<c s="3"><v>0.5</v></c>)", "12:00"},
        {R"(<c s="3"><v>1.5</v></c>)", "12:00"},
        // A fraction that rounds to a whole day carries into the next day instead of "24:00".
        {R"(<c s="3"><v>0.999999</v></c>)", "00:00"},
        {R"(<c s="2"><v>44927.999999</v></c>)", "2023-01-02 00:00"},
        {R"(<c s="1"><v>60</v></c>)", "1900-02-28"},
        {R"(<c s="1"><v>61</v></c>)", "1900-03-01"},
        {R"(<c s="1"><v>left text</v></c>)", "left text"},
        {R"(<c s="5"><v>1.5</v></c>)", "1.5"},
        {R"(<c s="1"><v>1e300</v></c>)", "1e+300"},
        {R"(<c><v>42</v></c>)", "42"},
        {R"(<c><v>0.1</v></c>)", "0.1"},
        {R"(<c><v>1E3</v></c>)", "1000"},
        // The shortest text that reads back: "%g" would have written 12345.7 and 1.23457e+06.
        {R"(<c><v>12345.67</v></c>)", "12345.67"},
        {R"(<c><v>1234567.5</v></c>)", "1234567.5"},
        // Whole numbers are written without leading zeros or sign of zero; past 2^53 as the double holds them.
        {R"(<c><v>007</v></c>)", "7"},
        {R"(<c><v>0</v></c>)", "0"},
        {R"(<c><v>-0</v></c>)", "0"},
        {R"(<c><v>123456789012345</v></c>)", "123456789012345"},
        {R"(<c><v>12345678901234567</v></c>)", "12345678901234568"},
        {R"(<c><v> 12</v></c>)", " 12"},
        {R"(<c><v>12 kg</v></c>)", "12 kg"},
        {R"(<c><f>SUM(A1)</f></c>)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellText(c.cell), c.text) << c.cell.toStdString();

    // Workbooks that count days from 1904 are 1,462 days behind the 1900 count.
    EXPECT_EQ(cellText(R"(<c s="1"><v>0</v></c>)", R"(<workbookPr date1904="1"/>)"), "1904-01-01");
    // 43465 + 1462 = 44927, the serial of 2023-01-01 in the 1900 count. The flag is accepted as
    // "true" as well as "1".
    EXPECT_EQ(cellText(R"(<c s="1"><v>43465</v></c>)", R"(<workbookPr date1904="true"/>)"), "2023-01-01");
    // An attribute that is present but "0" leaves the 1900 count in force.
    EXPECT_EQ(cellText(R"(<c s="1"><v>44927</v></c>)", R"(<workbookPr date1904="0"/>)"), "2023-01-01");
}

TEST(XlsxReader, LaysCellsOutInRows)
{
    // Only rows with some text are kept, so of these seven the first, the third with its empty
    // string and the last with its prefixed cell vanish. In the fifth row "7" and "1" have no
    // column letters and A5 points back to a column already filled, so the three cells simply take
    // the next places, in the order they come.
    const QByteArray layout = sheetXml({
        "",
        R"(<c r="B2"><v>2</v></c><c r="D2"><v>4</v></c>)",
        R"(<c r="A3" t="inlineStr"><is><t></t></is></c>)",
        R"(<c r="AA4"><v>wide</v></c>)",
        R"(<c r="7"><v>a</v></c><c r="1"><v>b</v></c><c r="A5"><v>c</v></c>)",
        R"(<c r="XFE6"><v>far</v></c>)",
        R"(<x:c r="A7"><x:v>hidden</x:v></x:c>)",
    });
    const auto workbook = XlsxReader::open(makeWorkbook({{"S", layout}}));
    ASSERT_TRUE(workbook);
    const auto read = XlsxReader::rows("xl/worksheets/sheet1.xml", *workbook, 100);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->rows.size(), 4);
    QStringList second = {"", "2", "", "4"};
    // Rows are padded to the widest row of the sheet, even those before it: AA4 is column 26
    // counted from 0, so each row has 27 cells.
    while (second.size() < 27)
        second.append(QString());
    EXPECT_EQ(read->rows[0], second);
    EXPECT_EQ(read->rows[1].at(26), "wide");
    EXPECT_EQ(read->rows[2].first(3), QStringList({"a", "b", "c"}));
    // A reference past the widest sheet falls back to the next position.
    EXPECT_EQ(read->rows[3].first(1), QStringList({"far"}));

    // A member that is not in the archive gives no rows instead of a failure; value() would throw
    // on a failure.
    EXPECT_EQ(XlsxReader::rows("xl/worksheets/none.xml", *workbook, 10).value().rows.size(), 0);
}

// The same value in cells of different styles reads as each style shows it, however often it
// repeats, and as the plain number it is where no style makes it a moment.
TEST(XlsxReader, RepeatedValuesReadByTheirOwnStyle)
{
    // The two values alternate between styles, and the row is repeated three times below, so a
    // text remembered by value alone would come out under the wrong style. The index "01" means
    // the same style as "1", and t="str" keeps the digits as text.
    const QByteArray row = R"(<c s="1"><v>44927.5</v></c><c><v>44927.5</v></c><c s="3"><v>44927.5</v></c>)"
                           R"(<c s="2"><v>44927.5</v></c><c s="5"><v>44927.5</v></c><c s="1"><v>44928</v></c>)"
                           R"(<c s="01"><v>44928</v></c><c s="6"><v>44928</v></c><c t="str"><v>44928</v></c>)";
    const auto workbook =
        XlsxReader::open(makeWorkbook({{"S", sheetXml({row, row, row})}}, sharedStrings, styles));
    ASSERT_TRUE(workbook);
    const auto read = XlsxReader::rows("xl/worksheets/sheet1.xml", *workbook, 10);
    ASSERT_TRUE(read);
    const QStringList expected = {"2023-01-01", "44927.5",    "12:00", "2023-01-01 12:00", "44927.5",
                                  "2023-01-02", "2023-01-02", "44928", "44928"};
    EXPECT_EQ(read->rows, QList<QStringList>({expected, expected, expected}));
}

TEST(XlsxReader, KeepsTheLimitButCountsTheWholeSheet)
{
    // Ten rows hold a number and a formula without a result; the eleventh has a formula with its
    // result, which must not be counted among those without.
    QList<QByteArray> rows;
    for (int i = 0; i < 10; ++i)
        rows.append("<c><v>" + QByteArray::number(i) + "</v></c><c><f>A1*2</f></c>");
    rows.append(R"(<c><f>A1</f><v>5</v></c>)");
    // Puts a formula cell after sheetData. Cells there do not belong to the rows, so the count of
    // formulas without values must stay at 10 and not become 11.
    const QByteArray sheet =
        sheetXml(rows).replace("</worksheet>", "<mergeCells><c><f>X</f></c></mergeCells></worksheet>");
    const auto workbook = XlsxReader::open(makeWorkbook({{"S", sheet}}));
    ASSERT_TRUE(workbook);
    const auto read = XlsxReader::rows("xl/worksheets/sheet1.xml", *workbook, 3);
    ASSERT_TRUE(read);
    // Only three rows are kept, while both counts below cover all eleven.
    EXPECT_EQ(read->rows.size(), 3);
    EXPECT_EQ(read->rowCount, 11);
    EXPECT_EQ(read->formulasWithoutValues, 10);
}

// Rows past the limit are only counted, without their texts being made: every kind of cell must
// still count exactly as the rows read in full do.
TEST(XlsxReader, RowsPastTheLimitCountAsRowsReadInFull)
{
    const QList<QByteArray> rows = {
        R"(<c t="s"><v>2</v></c>)",                   // an empty shared string: no text
        R"(<c t="s"><v>0</v></c>)",                   // a shared string
        R"(<c t="s"><v>99</v></c>)",                  // an index past the strings reads as itself
        R"(<c><v></v></c><c t="inlineStr"><is><t></t></is></c>)",
        R"(<c t="b"><v>0</v></c>)",
        R"(<c s="1"><v>44927</v></c>)",
        R"(<c><f>A1</f></c>)",                        // a formula without its result: no text
        R"(<c t="str"><v>x</v></c>)",
        R"(<c t="s"><v>2</v></c><c r="C9"><v>3</v></c>)",
        R"(<c t="e"><v>#N/A</v></c>)",
    };
    const auto workbook = XlsxReader::open(makeWorkbook({{"S", sheetXml(rows)}}, sharedStrings, styles));
    ASSERT_TRUE(workbook);
    const auto whole = XlsxReader::rows("xl/worksheets/sheet1.xml", *workbook, 100);
    ASSERT_TRUE(whole);
    // Ten rows less the three without any text: the lone empty shared string, the two empty cells
    // and the formula without a result. The ninth row begins with an empty string too, but counts
    // because of its C9.
    EXPECT_EQ(whole->rowCount, 7);
    // From limit 0, where every row is only counted, up to 7, where every row with text is kept,
    // so the switch from reading to counting falls at each possible place.
    for (qint64 limit = 0; limit <= 7; ++limit) {
        const auto read = XlsxReader::rows("xl/worksheets/sheet1.xml", *workbook, limit);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->rowCount, whole->rowCount) << limit;
        EXPECT_EQ(read->formulasWithoutValues, whole->formulasWithoutValues) << limit;
        EXPECT_EQ(read->rows.size(), std::min(limit, whole->rowCount)) << limit;
    }
}

TEST(XlsxReader, PassesZipFailuresOfTheSheet)
{
    const QByteArray workbook = R"(<workbook><sheets><sheet name="A" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels =
        R"(<Relationships><Relationship Id="rId1" Target="worksheets/a.xml"/></Relationships>)";
    // The sheet's member is encrypted, but opening only needs it to be present, so the failure
    // appears when its rows are read. An encrypted workbook part, by contrast, already stops the
    // opening.
    const auto opened = XlsxReader::open(makeZip({{"xl/workbook.xml", workbook},
                                                  {"xl/_rels/workbook.xml.rels", rels},
                                                  {"xl/worksheets/a.xml", "<worksheet/>", 8, true}}));
    ASSERT_TRUE(opened);
    EXPECT_EQ(XlsxReader::rows("xl/worksheets/a.xml", *opened, 10).error().sentence(),
              "That workbook is password-protected.");
}

TEST(XlsxReader, ColumnIndices)
{
    // Letters count in base 26 with A as 1, less one at the end: AA is 26 + 1 - 1 = 26, and XFD is
    // 24 * 676 + 6 * 26 + 4 - 1 = 16383, the last column allowed. Small letters are taken too. The
    // long run of Z would overflow 64 bits if it were summed to its end, and must give no column
    // rather than a wrapped number.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"A1", 0},
        {"Z9", 25},
        {"AA10", 26},
        {"b7", 1},
        {"XFD1", 16383},
        {"XFE1", std::nullopt},
        {"ZZZZZZZZZZZZZZ1", std::nullopt},
        {"12", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [reference, index] : cases)
        EXPECT_EQ(XlsxReader::columnIndex(QString::fromUtf8(reference)), index) << reference;
    // Only the letters A to Z name columns; other letters are no reference.
    EXPECT_EQ(XlsxReader::columnIndex(u"Ä1"), std::nullopt);
    // Serials are a plain count of days from 1899-12-30 as day 0, which puts 25569 on 1970-01-01.
    EXPECT_EQ(XlsxReader::day(1), "1899-12-31");
    EXPECT_EQ(XlsxReader::day(25569), "1970-01-01");
}

// Years of more or fewer than four digits, and before year one (counted with a year 0, a minus
// sign standing in the first place of the four).
TEST(XlsxReader, DaysAndTimesOutsideTheUsualYears)
{
    // Year 0 is a leap year here: -693959 lies 366 days before 0001-01-01, while year -1 has 365
    // days. The last entry lies 30 cycles of 400 years, 30 * 146097 days, before the start of year
    // 0.
    const std::pair<qint64, const char*> days[] = {
        {2958465, "9999-12-31"}, {2958466, "10000-01-01"}, {-693593, "0001-01-01"},
        {-693959, "0000-01-01"}, {-694324, "-001-01-01"},  {-5076869, "-12000-01-01"},
    };
    for (const auto& [serial, text] : days)
        EXPECT_EQ(XlsxReader::day(serial), QString::fromUtf8(text)) << serial;
    // The day is rounded down, not towards zero: -694323.5 is day -694324 plus half a day. Cutting
    // off the fraction would give the second of January.
    EXPECT_EQ(XlsxReader::momentText(XlsxReader::Moment::timestamp, -694323.5), "-001-01-01 12:00");
    EXPECT_EQ(XlsxReader::momentText(XlsxReader::Moment::time, 65.0 / 1440), "01:05");
    // The last argument selects the 1904 count: 2958466 + 1462 lies four years and a day after
    // 10000-01-01. A date drops the fraction, so .75 does not round up to the next day.
    EXPECT_EQ(XlsxReader::momentText(XlsxReader::Moment::date, 2958466.75, true), "10004-01-02");
}

TEST(XlsxReader, ReadsAWorkbookWrittenByASpreadsheetProgram)
{
    const QByteArray bytes = test::readFile(kv::test::fixtures(u"/import/people-gnumeric.xlsx"));
    // Stops at a missing or unreadable fixture here, before it could pass for a fault in the
    // reading.
    ASSERT_FALSE(bytes.isEmpty());
    const auto workbook = XlsxReader::open(bytes);
    ASSERT_TRUE(workbook) << workbook.error().sentence().toStdString();
    ASSERT_EQ(workbook->sheets.size(), 1);
    const auto read = XlsxReader::rows(workbook->sheets.first().path, *workbook, 301);
    ASSERT_TRUE(read);
    const QList<QStringList> expected = {
        {"Name", "Born", "Amount", "Active"},
        {"Ann", "1990-04-01", "1234.5", "yes"},
        {"Bob", "1985-12-31", "99", "no"},
        {"Cléa", "2001-07-15", "0.25", "yes"},
    };
    EXPECT_EQ(read->rows, expected);
}

TEST(XlsxReader, StreamsSheetsWithinBounds)
{
    // Rows handed out one by one, the same as the rows read whole, and none kept past the wish.
    QList<QByteArray> cells;
    for (int i = 0; i < 2500; ++i)
        cells.append("<c><v>" + QByteArray::number(i) + "</v></c><c t=\"inlineStr\"><is><t>row " +
                     QByteArray::number(i) + "</t></is></c>");
    const auto workbook = XlsxReader::open(makeWorkbook({{"S", sheetXml(cells)}}));
    ASSERT_TRUE(workbook);
    const auto whole = XlsxReader::rows("xl/worksheets/sheet1.xml", *workbook, 10'000);
    ASSERT_TRUE(whole);
    QList<QStringList> streamed;
    // The callback returns true to go on. Every row here has two cells, so the padding of rows
    // read whole makes no difference to the comparison.
    ASSERT_TRUE(XlsxReader::forEachRow("xl/worksheets/sheet1.xml", *workbook, [&](const QStringList& row) {
        streamed.append(row);
        return true;
    }));
    EXPECT_EQ(streamed, whole->rows);
    qint64 seen = 0;
    // The seventh call returns false, which ends the reading. Stopping at the caller's wish still
    // counts as success.
    ASSERT_TRUE(XlsxReader::forEachRow("xl/worksheets/sheet1.xml", *workbook,
                                       [&](const QStringList&) { return ++seen < 7; }));
    EXPECT_EQ(seen, 7);

    // XML nested 20,000 deep holds no rows: the reading stops at the depth no workbook needs.
    // (Numbered, so that the part does not compress beyond what a real one does.)
    QByteArray deep = "<worksheet><sheetData><row><c><v>1</v></c></row>";
    for (int i = 0; i < 20'000; ++i)
        deep += "<x n=\"" + QByteArray::number(i * 7919 % 100'003) + "\">";
    deep += QByteArray("</x>").repeated(20'000) + "<row><c><v>2</v></c></row></sheetData></worksheet>";
    const auto nested = XlsxReader::open(makeWorkbook({{"S", deep}}));
    ASSERT_TRUE(nested);
    const auto read = XlsxReader::rows("xl/worksheets/sheet1.xml", *nested, 10);
    ASSERT_TRUE(read);
    // The row before the nesting is kept and the one after it is never reached; the depth limit
    // ends the reading without a failure.
    EXPECT_EQ(read->rows, QList<QStringList>({{"1"}}));

    // A cell of two million characters is refused, not held.
    QByteArray text(2'000'000, 'x');
    // A fixed seed gives the same varied letters on every run. A single repeated letter would
    // compress to almost nothing, unlike the text of a real cell. The unsigned arithmetic wraps
    // around by definition.
    quint32 seed = 1;
    for (char& c : text) {
        seed = seed * 1664525u + 1013904223u;
        c = char('a' + (seed >> 24) % 26);
    }
    const QByteArray huge = sheetXml({"<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>"});
    const auto big = XlsxReader::open(makeWorkbook({{"S", huge}}));
    ASSERT_TRUE(big);
    // The workbook opens, since the length of a cell is only noticed when the sheet's rows are
    // read.
    const auto refused = XlsxReader::rows("xl/worksheets/sheet1.xml", *big, 10);
    ASSERT_FALSE(refused);
    EXPECT_EQ(
        refused.error().sentence(),
        "A cell of that workbook is longer than a million characters; a table like that is not read here.");
}

// Sheets in UTF-8 are read by the workbook's own XML scanner; a sheet that declares another
// encoding goes to the platform's XML reader. On sheets of every awkward construct, written in
// ASCII so that both declarations mean the same text, the two give the same rows and counts.
TEST(XlsxReader, TheScannerReadsSheetsAsThePlatformReaderDoes)
{
    // Among these are four bodies that are not well-formed: a wrong closing tag for a row, an
    // unknown entity, a v closed as c, and an attribute given twice. Both readers must still
    // succeed on them and agree on how much was read before the error. The others test entities,
    // line ends, CDATA, quotes, blanks around the equals sign, prefixed and nested elements, and a
    // second sheetData.
    const QByteArray bodies[] = {
        R"(<row><c t="inlineStr"><is><t>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos; &#252; &#x1F600;</t></is></c></row>)",
        "<row><c t=\"inlineStr\"><is><t>two\r\nlines\rand\nmore</t></is></c></row>",
        R"(<row><c><v><![CDATA[12]]></v></c><!-- a comment --><?pi data?><c t='str'><v>x</v></c></row>)",
        R"(<row r = "3" ><c r = 'B3' t = "s" ><v>0</v></c><c r="D3"/><c r="E3"><v/></c></row>)",
        R"(<row><c t="inlineStr"><is><r><t>rich </t></r><r><t>runs</t></r></is></c><x:c><v>9</v></x:c></row>)",
        R"(<row><c><f>A1*2</f></c><c><f>B1</f><v>4</v></c><c><extra><v>5</v></extra></c></row>)",
        R"(<row><c><v>1</v></c></row><row><c><v>2</v></c></rowx><row><c><v>3</v></c></row>)",
        R"(<row><c t="inlineStr"><is><t>&unknown;</t></is></c></row><row><c><v>2</v></c></row>)",
        R"(<row><c><v>1</v></c></row><row><c t="b"><v>1</v></c><c s="1"><v>44927</v></c></row>)",
        R"(<row><c t="inlineStr"><is><t xml:space="preserve">  padded  </t></is></c></row>)",
        R"(<row><c r="A1" r="B1"><v>1</v></c></row><row><c><v>2</v></c></row>)",
        R"(<row><c><v>1</v></c></row></sheetData><sheetData><row><c><v>2</v></c></row>)",
    };
    // Hides the file's styles within this test; position 1 is a date here as well.
    const QByteArray styles =
        R"(<styleSheet><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)";
    for (const QByteArray& body : bodies) {
        const QByteArray sheet = "<worksheet><sheetData>" + body + "</sheetData></worksheet>";
        const auto fast = XlsxReader::open(makeWorkbook({{"S", sheet}}, sharedStrings, styles));
        // The same sheet with only the declaration put in front, so any difference comes from the
        // reader and not from the data.
        const auto careful = XlsxReader::open(makeWorkbook(
            {{"S", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + sheet}}, sharedStrings, styles));
        ASSERT_TRUE(fast && careful);
        const auto a = XlsxReader::rows("xl/worksheets/sheet1.xml", *fast, 100);
        const auto b = XlsxReader::rows("xl/worksheets/sheet1.xml", *careful, 100);
        ASSERT_TRUE(a && b) << body.toStdString();
        // The rows are compared only with each other, so a mistake that both readers share would
        // not show here; what rows should hold is checked by the tests above.
        EXPECT_EQ(a->rows, b->rows) << body.toStdString();
        EXPECT_EQ(a->rowCount, b->rowCount) << body.toStdString();
        EXPECT_EQ(a->formulasWithoutValues, b->formulasWithoutValues) << body.toStdString();
    }
}
