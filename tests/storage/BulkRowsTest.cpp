/*
 * Writes small delimited files to a temporary folder, or feeds bytes through a device, and checks
 * the rows, counts and errors that BulkRows gives for them. Many tests repeat the same call with
 * several chunk sizes, and the answer must not depend on the size. The larger tests take the plain
 * reading of pages as the reference and hold the searches, the sort and the stored places against
 * it. Stored hits are read back from the file later, so some tests rewrite the file in between and
 * expect an error.
 */
#include "storage/BulkRows.h"
#include "support/Rows.h"

#include "core/models/project/Formula.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace kv;
using kv::test::rows;

namespace {

// Builds a table whose source is a file. With the empty default delimiter the choice is left to
// the reading: twoColumns is used below for files split by commas and for files split by
// semicolons. Cases that pass "," or "|" fix it instead, which matters where the first line holds
// no delimiter at all, as in "Ann\nBob,Köln,extra".
DatabaseTable makeTable(std::initializer_list<std::pair<const char*, ColumnType>> columns,
                        const char* delimiter = "")
{
    DatabaseTable table;
    table.name = u"Orders"_qs;
    for (const auto& [name, type] : columns) {
        DatabaseColumn column;
        column.name = QString::fromUtf8(name);
        column.type = type;
        table.columns.append(column);
    }
    table.source.kind = TableSource::Kind::file;
    table.source.delimiter = QString::fromUtf8(delimiter);
    return table;
}

class BulkRowsTest : public ::testing::Test
{
protected:
    // Returns the path of the written file. The file is closed when the function returns, so its
    // bytes are on disk before a caller reads the path. Calls with the same name replace the
    // earlier content, which the loops over cases rely on; a test that needs several files at once
    // must give each its own name.
    QString write(const QByteArray& bytes, const char* name = "orders.csv")
    {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so
        // cannot stand in a function that returns a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Each test runs on a fresh fixture, so the folder and its files go when the test ends and no
    // test sees another's files.
    QTemporaryDir m_dir;
};

const DatabaseTable twoColumns = makeTable({{"name", ColumnType::text}, {"city", ColumnType::text}});

// Chunk sizes that put chunk boundaries everywhere, inside multi-byte characters and CR LF pairs.
const qint64 chunkSizes[] = {262144, 1, 2, 3, 5};

} // namespace

// The first chunk size takes each of these files whole, the others cut it up. A case that fails
// with 262144 too has a wrong line rule, while one that fails just with small chunks points to the
// handling of chunk edges.
TEST_F(BulkRowsTest, LineRulesAreTheSameForEveryChunkSize)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        DatabaseTable table;
        QList<QStringList> rows;
        // Counts the rows that could be read in the whole file; skipped lines are not part of it.
        // In the case with the bytes FF FE one row is left, so total is 1 and skipped is 1.
        qint64 total;
        qint64 skipped;
    };
    const auto ab = rows({{"Ann", "Zürich"}, {"Bob", "Köln"}});
    // A first line is dropped as a header only if its cells are the column names, in order and
    // with no cell more, ignoring case: "Name,CITY" goes, "name,city,extra" stays as a row and is
    // cut to two cells. Some literals are split after an escape such as \xA8 because a hex escape
    // takes in following letters from A to F, so the "A" of "Ann" would become part of it.
    const Case cases[] = {
        {"LF", "name,city\nAnn,Zürich\nBob,Köln\n", twoColumns, ab, 2, 0},
        {"CR LF", "name,city\r\nAnn,Zürich\r\nBob,Köln\r\n", twoColumns, ab, 2, 0},
        {"CR alone", "name,city\rAnn,Zürich\rBob,Köln", twoColumns, ab, 2, 0},
        {"U+2028 and NEL",
         "name,city\xE2\x80\xA8"
         "Ann,Zürich\xC2\x85"
         "Bob,Köln",
         twoColumns, ab, 2, 0},
        {"blank lines, no final break", "\n\nname,city\n\nAnn,Zürich\n\n\nBob,Köln", twoColumns, ab, 2, 0},
        {"byte-order mark before the header", "\xEF\xBB\xBFName,CITY\nAnn,Zürich\nBob,Köln\n", twoColumns, ab,
         2, 0},
        {"header with a column more is data", "name,city,extra\nAnn,Zürich\n", twoColumns,
         rows({{"name", "city"}, {"Ann", "Zürich"}}), 2, 0},
        {"header in another order is data", "city,name\nAnn,Zürich\n", twoColumns,
         rows({{"city", "name"}, {"Ann", "Zürich"}}), 2, 0},
        {"quoted line break stays in its cell", "name,city\n\"Ann\nLee\",\"Zürich\"\nBob,Köln\n", twoColumns,
         rows({{"Ann\nLee", "Zürich"}, {"Bob", "Köln"}}), 2, 0},
        {"a line that is not UTF-8 is skipped and counted", "name,city\nAnn,Z\xFF\xFErich\nBob,Köln\n",
         twoColumns, rows({{"Bob", "Köln"}}), 1, 1},
        {"rows fitted to the columns", "Ann\nBob,Köln,extra\n",
         makeTable({{"name", ColumnType::text}, {"city", ColumnType::text}}, ","),
         rows({{"Ann", ""}, {"Bob", "Köln"}}), 2, 0},
        {"one delimiter for the file", "name;city\nAnn;Zürich\n\"Smith, Bob\";Köln\n", twoColumns,
         rows({{"Ann", "Zürich"}, {"Smith, Bob", "Köln"}}), 2, 0},
        {"the source's delimiter", "Ann|Zürich\nBob|Köln\n",
         makeTable({{"name", ColumnType::text}, {"city", ColumnType::text}}, "|"), ab, 2, 0},
        {"astral characters", "𝄞,😀\n", twoColumns, rows({{"𝄞", "😀"}}), 1, 0},
        // Only the file's own mark goes: a U+FEFF that starts a row is its first cell's.
        {"a cell's own U+FEFF", "\xEF\xBB\xBFname,city\n\xEF\xBB\xBF" "Ann,Zürich\n\xEF\xBB\xBF\xEF\xBB\xBF" "Bob,Köln\n",
         twoColumns, {{u"\uFEFFAnn"_qs, u"Zürich"_qs}, {u"\uFEFF\uFEFFBob"_qs, u"Köln"_qs}}, 2, 0},
    };
    for (const auto& c : cases) {
        const QString path = write(c.bytes);
        for (qint64 chunk : chunkSizes) {
            // The braces set just the chunk size, the first of the limits. The page limit of 100
            // is above the rows of every case, so the page holds the whole file.
            const auto page = BulkRows::read(path, c.table, 0, 100, {chunk});
            ASSERT_TRUE(page.has_value()) << c.what;
            EXPECT_EQ(page->rows, c.rows) << c.what << ", chunk " << chunk;
            EXPECT_EQ(page->total, c.total) << c.what << ", chunk " << chunk;
            EXPECT_EQ(page->skippedLines, c.skipped) << c.what << ", chunk " << chunk;
        }
    }
}

TEST_F(BulkRowsTest, LongLinesAcrossChunksAndLinesPastTheLimit)
{
    const QByteArray longCell = QByteArray("ä").repeated(1500);
    const QString path = write("name,city\n" + longCell + ",x\n" + QByteArray(5000, 'z') + "\nBob,Köln\n");
    // The second limit is the longest line that is kept. The first long line has 1500 times two
    // bytes and ",x", 3002 bytes, so it passes 4096 and has to be put together from many chunks of
    // 64. The line of 5000 letters is past the limit: it is counted as skipped, and the reading
    // goes on with Bob's line.
    const auto page = BulkRows::read(path, twoColumns, 0, 10, {64, 4096});
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->rows,
              (QList<QStringList>{{QString::fromUtf8(longCell), u"x"_qs}, {u"Bob"_qs, u"Köln"_qs}}));
    EXPECT_EQ(page->total, 2);
    EXPECT_EQ(page->skippedLines, 1);
}

TEST_F(BulkRowsTest, PagesOfRows)
{
    // Every row is followed by an empty line. Pages are numbered by rows, so the 12 empty lines
    // must move neither the offsets nor the total.
    QByteArray bytes = "name,city\n";
    for (int i = 0; i < 12; ++i)
        bytes += "n" + QByteArray::number(i) + ",c\n\n";
    const QString path = write(bytes);
    struct Case
    {
        qint64 offset, limit;
        qsizetype count;
        const char* first;
        qint64 offset_reported;
    };
    // Offset 5 with limit 10 leaves n5 to n11, seven rows. An offset past the end gives no rows
    // but is reported as asked, while -4 is taken as 0 and reported as 0, so its page starts at
    // n0. A limit of 0 or -1 gives no rows, yet the total is still 12.
    const Case cases[] = {{5, 10, 7, "n5", 5},
                          {20, 10, 0, nullptr, 20},
                          {0, 0, 0, nullptr, 0},
                          {-4, 2, 2, "n0", 0},
                          {3, -1, 0, nullptr, 3}};
    for (const auto& c : cases) {
        const auto page = BulkRows::read(path, twoColumns, c.offset, c.limit);
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->rows.size(), c.count) << c.offset << "/" << c.limit;
        EXPECT_EQ(page->total, 12);
        EXPECT_EQ(page->offset, c.offset_reported);
        // Cases without a first name expect an empty page, where first() on the list has nothing
        // to return.
        if (c.first) {
            EXPECT_EQ(page->rows.first().first(), QString::fromUtf8(c.first));
        }
    }
}

TEST_F(BulkRowsTest, CountRows)
{
    struct Case
    {
        QByteArray bytes;
        bool header;
        qint64 count;
    };
    // Empty lines count here, unlike in a page's total: "h\na\n\nb" has four lines, less one for
    // the header makes 3. A break at the very end opens no further line, so "a\nb\n" and "a\nb"
    // are both 2. An empty file with a header stays at 0 and does not go to -1.
    const Case cases[] = {
        {"a\nb\n", false, 2},
        {"a\nb", false, 2},
        {"", false, 0},
        {"", true, 0},
        {"\n\n", false, 2},
        {"a\r\nb\r\n", false, 2},
        {"a\rb\r", false, 2},
        {"h\na\n\nb", true, 3},
        {"a\xE2\x80\xA8"
         "b",
         false, 2},
        // The quick count counts lines: a line break inside a quoted cell is one too.
        {"name,note\nAnn,\"two\nlines\"\nBea,one\n", true, 3},
        {"name,note\r\nAnn,\"two\r\nlines\"\r\n", true, 2},
        {"a\r\nb", false, 2},
        {"\xEF\xBB\xBFid\n1\n2\n", true, 2},
        {"id,name\n", true, 0},
        {"id,name", true, 0},
        {"\xC3\xA9\xC3\xA8,\xC3\x85\n", false, 1},
    };
    for (const auto& c : cases) {
        const QString path = write(c.bytes);
        for (qint64 chunk : chunkSizes) {
            const auto count = BulkRows::countRows(path, c.header, {chunk});
            ASSERT_TRUE(count.has_value());
            EXPECT_EQ(*count, c.count) << c.bytes.toStdString() << ", chunk " << chunk;
        }
    }

    // A file long enough to be counted a block at a time, its CR LF pairs and quoted breaks
    // falling on every place of a block and across the chunks' edges.
    QByteArray rows = "id,note\r\n";
    // The notes grow from 0 to 69 letters and start again, which shifts the breaks from row to
    // row. A row whose number divides by 3 has a break inside its quotes and so adds two lines,
    // the others add one.
    for (int i = 0; i < 1000; ++i)
        rows += QByteArray::number(i) + ",\"" + QByteArray(i % 70, 'x') + (i % 3 ? "\"\r\n" : "\nmore\"\r\n");
    const QString path = write(rows);
    for (qint64 chunk : {262144, 64, 65, 4099}) {
        const auto count = BulkRows::countRows(path, true, {chunk});
        ASSERT_TRUE(count.has_value());
        // The numbers from 0 to 999 that divide by 3 are 334, from 0 to 999 itself, and each
        // brings one line more. The header's line is already taken off.
        EXPECT_EQ(*count, 1000 + 334) << "chunk " << chunk;
    }
}

TEST_F(BulkRowsTest, MatchingAndContaining)
{
    const QString path = write("name,city\nAnn,BERLIN\nBerlin,Köln\nCem,berlin\nDora,ÜBERLINGEN\nEve,Bonn\n");
    struct Case
    {
        const char* what;
        bool contains;
        const char* column;
        const char* value;
        qint64 limit;
        QList<QStringList> rows;
    };
    // The row "Berlin,Köln" has the word in the name column and must stay out. "über" has to find
    // "ÜBERLINGEN", so ignoring case must reach beyond ASCII letters. An empty value or an unknown
    // column is a successful search without rows, not an error.
    const Case cases[] = {
        {"equal ignoring case, only in its column", false, "city", "berlin", 10,
         rows({{"Ann", "BERLIN"}, {"Cem", "berlin"}})},
        {"stops at the limit", false, "city", "berlin", 1, rows({{"Ann", "BERLIN"}})},
        {"empty value", false, "city", "", 10, {}},
        {"unknown column", false, "town", "berlin", 10, {}},
        {"non-ASCII text in another case", true, "city", "über", 10, rows({{"Dora", "ÜBERLINGEN"}})},
        {"contains", true, "city", "ER", 10,
         rows({{"Ann", "BERLIN"}, {"Cem", "berlin"}, {"Dora", "ÜBERLINGEN"}})},
    };
    for (const auto& c : cases) {
        const QString column = QString::fromUtf8(c.column);
        const QString value = QString::fromUtf8(c.value);
        const auto found = c.contains ? BulkRows::containing(path, twoColumns, column, value, c.limit)
                                      : BulkRows::matching(path, twoColumns, column, value, c.limit);
        ASSERT_TRUE(found.has_value()) << c.what;
        EXPECT_EQ(*found, c.rows) << c.what;
    }
}

TEST_F(BulkRowsTest, MissingFiles)
{
    const QString missing = m_dir.filePath(u"gone.csv"_qs);
    // The calls get the full path, but the error carries just the file's name, and its description
    // puts "data/" before it.
    const DataSourceError error = DataSourceError::missingFile(u"gone.csv"_qs);
    EXPECT_EQ(BulkRows::read(missing, twoColumns, 0, 10).error(), error);
    EXPECT_EQ(BulkRows::countRows(missing, false).error(), error);
    EXPECT_EQ(BulkRows::matching(missing, twoColumns, u"city"_qs, u"x"_qs, 5).error(), error);
    EXPECT_EQ(error.description(), u"data/gone.csv is not in the project folder."_qs);
    // Nothing to look for: no file is opened.
    EXPECT_EQ(BulkRows::containing(missing, twoColumns, u"city"_qs, QString(), 5), QList<QStringList>());
    EXPECT_EQ(BulkRows::matching(missing, twoColumns, u"town"_qs, u"x"_qs, 5), QList<QStringList>());
    EXPECT_EQ(BulkRows::topRows(missing, twoColumns, u"town"_qs, false, 5), BulkRows::Page());
}

TEST_F(BulkRowsTest, PagesOfHits)
{
    const QString path = write("name,city\nAnn,Berlin\nBen,Bonn\n\"Cem\nCan\",berlin\nDora,BERLIN\n");
    // The hits hold no finished rows, so hitRows needs the same path and table again to turn them
    // into cells. Ann, the joined Cem record and Dora match; Ben does not.
    const auto hits = BulkRows::findMatching(path, twoColumns, u"city"_qs, u"berlin"_qs);
    ASSERT_TRUE(hits.has_value());
    EXPECT_EQ(hits->size(), 3);
    // The record joined from two lines is held as its text, the others as places in the file.
    EXPECT_EQ(hits->joined, QStringList{u"\"Cem\nCan\",berlin"_qs});
    struct Case
    {
        qint64 offset;
        qint64 limit;
        QList<QStringList> rows;
    };
    // Offsets count hits, not rows of the file: hit 1 is the Cem record although Ben's row stands
    // before it. A negative offset is taken as 0, and an offset at or past the three hits gives an
    // empty list rather than an error.
    const Case cases[] = {
        {0, 2, rows({{"Ann", "Berlin"}, {"Cem\nCan", "berlin"}})},
        {1, 100, rows({{"Cem\nCan", "berlin"}, {"Dora", "BERLIN"}})},
        {-5, 1, rows({{"Ann", "Berlin"}})},
        {3, 5, {}},
        {0, -1, {}},
        {99, 1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BulkRows::hitRows(path, twoColumns, *hits, c.offset, c.limit).value(), c.rows)
            << c.offset << " " << c.limit;

    // Nothing to look for, no such column, or no such file.
    EXPECT_EQ(BulkRows::findContaining(path, twoColumns, u"city"_qs, QString()).value().size(), 0);
    EXPECT_EQ(BulkRows::findMatching(path, twoColumns, u"town"_qs, u"x"_qs).value().size(), 0);
    EXPECT_EQ(BulkRows::findMatching(m_dir.filePath(u"gone.csv"_qs), twoColumns, u"city"_qs, u"x"_qs).error(),
              DataSourceError::missingFile(u"gone.csv"_qs));

    // A file cut short since the search.
    write("name,city\nAnn,Berlin\n");
    // Hit 2 is Dora's line, which began at byte 47, while the new file ends after 21 bytes. Ann's
    // line is the same in both files, so asking for hit 0 would not show the change.
    EXPECT_EQ(BulkRows::hitRows(path, twoColumns, *hits, 2, 1).error(),
              DataSourceError::unreadable(u"the file changed while it was read."_qs));
}

TEST_F(BulkRowsTest, TopRows)
{
    const DatabaseTable table = makeTable({{"name", ColumnType::text}, {"n", ColumnType::integer}});
    // The three files are in use side by side, hence the separate names. The other two start with
    // a data row, which must be sorted and counted like the rest.
    const QString numbers = write("name,n\na,5\nb,1\nc,4\nd,2\ne,3\n", "numbers.csv");
    const QString zeros = write("x,2\nletters,abc\nempty,\nzero,0\ny,-1\n", "zeros.csv");
    const QString words = write("Zebra,1\napple,1\nAPPLE,1\nbanana,1\n", "words.csv");
    struct Case
    {
        // Refers to the strings above, which outlive the array of cases.
        const QString& path;
        const char* column;
        bool descending;
        qint64 limit;
        QStringList names;
        qint64 total;
    };
    // In the zeros file "abc" and the empty cell sort as 0 and keep the file's order with the real
    // 0, after -1 and before 2. Text sorts ignoring case, so "apple" and "APPLE" are equal and
    // stay as the file has them, and "Zebra" comes last. A limit of 0 gives an empty page with
    // total 0, unlike a page read with limit 0, which still tells the file's total.
    const Case cases[] = {
        {numbers, "n", false, 3, {"b", "d", "e"}, 5},
        {numbers, "n", true, 3, {"a", "c", "e"}, 5},
        {numbers, "n", false, 50, {"b", "d", "e", "c", "a"}, 5},
        {zeros, "n", false, 4, {"y", "letters", "empty", "zero"}, 5},
        {words, "name", false, 3, {"apple", "APPLE", "banana"}, 4},
        {words, "name", true, 1, {"Zebra"}, 4},
        {numbers, "n", false, 0, {}, 0},
    };
    for (const auto& c : cases) {
        const auto page =
            BulkRows::topRows(c.path, table, QString::fromUtf8(c.column), c.descending, c.limit);
        ASSERT_TRUE(page.has_value());
        QStringList names;
        for (const QStringList& row : page->rows)
            names.append(row.first());
        EXPECT_EQ(names, c.names) << c.path.toStdString() << " " << c.descending << " " << c.limit;
        EXPECT_EQ(page->offset, 0);
        EXPECT_EQ(page->total, c.total);
    }
}

namespace {

// A device that fails, or ends early, after some bytes.
class BrokenDevice : public QIODevice
{
public:
    // The claimed size is independent of the data, so that a reader can be promised more bytes
    // than it will get. What happens after the last byte depends on the flag: an error when it is
    // set, a plain end when it is not. The device opens itself and can be read as soon as it is
    // made.
    BrokenDevice(QByteArray data, qint64 claimedSize, bool fails)
        : m_data(std::move(data)), m_claimed(claimedSize), m_fails(fails)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_claimed; }
    bool seek(qint64 pos) override
    {
        m_at = pos;
        return QIODevice::seek(pos);
    }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        // The data is handed out in full before this is reached, so the failure comes after good
        // rows have been read. A result of -1 tells QIODevice that reading failed, and the error
        // string set before it is what the test expects to find in the result.
        if (m_at >= m_data.size()) {
            if (m_fails) {
                setErrorString(u"Input/output error"_qs);
                return -1;
            }
            return 0;
        }
        const qint64 n = std::min<qint64>(max, m_data.size() - m_at);
        std::memcpy(out, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    // QIODevice declares this as pure virtual, so it has to be here for the class to be created,
    // although the device is opened for reading only.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_claimed;
    bool m_fails;
    qint64 m_at = 0;
};

} // namespace

// A page is never reported as complete when the file could not be read to its end.
TEST_F(BulkRowsTest, CutOffOrFailingReadsAreErrors)
{
    const QByteArray data = "name,city\nAnn,Berlin\nBob,Bonn\n";
    struct Case
    {
        qint64 claimed;
        bool fails;
        std::optional<DataSourceError> error;
    };
    // The data is 30 bytes long. A claim of 130 with a plain end after byte 30 is reported as a
    // cut-off file; the same claim with a failing read is reported with the device's own error
    // text.
    const Case cases[] = {
        {data.size(), false, std::nullopt},
        {data.size() + 100, false,
         DataSourceError::unreadable(u"the file was cut off while it was read."_qs)},
        {data.size() + 100, true, DataSourceError::system(u"Input/output error"_qs)},
    };
    for (const auto& c : cases) {
        BrokenDevice device(data, c.claimed, c.fails);
        // With chunks of 8 bytes both rows are complete before the end turns out to be missing.
        // The result must still be an error and not a page with two rows.
        const auto page = BulkRows::readDevice(device, twoColumns, 0, 10, {8});
        if (c.error) {
            ASSERT_FALSE(page.has_value());
            EXPECT_EQ(page.error(), *c.error);
        } else {
            ASSERT_TRUE(page.has_value());
            EXPECT_EQ(page->total, 2);
        }
    }
}

// The searches and the sort read cells straight from the file's bytes; on files with every kind of
// awkward line they answer what the careful reading of all rows answers: every row read as text,
// then filtered with the text comparisons, or sorted by Formula::readNumber.
TEST_F(BulkRowsTest, FastPathsAgreeWithTheCarefulReading)
{
    const DatabaseTable table = makeTable({{"id", ColumnType::integer},
                                           {"city", ColumnType::text},
                                           {"amount", ColumnType::decimal},
                                           {"note", ColumnType::text}});
    // A byte-order mark and a line ended by U+2028 move every row's bytes off where its text stands.
    QByteArray file = "\xEF\xBB\xBFid,city,amount,note\r\n-1,Bonn,3.25,after a wide break\xE2\x80\xA8";
    const char* const amounts[] = {"12.50",
                                   "-3",
                                   "1.234,56",
                                   "1,234.56",
                                   "€ 7",
                                   "-0.5",
                                   ".5",
                                   "5.",
                                   "1e3",
                                   "",
                                   "  ",
                                   "abc",
                                   "--4",
                                   "4-",
                                   "1.2.3",
                                   "٣",
                                   "+8",
                                   "0,0001",
                                   "99999999999999999999"};
    const char* const cities[] = {"Berlin",           "BERLIN",     " berlin ",  "Zürich",
                                  "Nürnberg",         "Heidelberg", "Köln",      "\"Ber\"\"lin\"",
                                  "\"Bad Berg, OT\"", "",           "Ber\xFFlin"};
    // Runs on through both loops. There are 11 cities to an amount, so the remainder by 5 moves on
    // by one for a city from one amount to the next, and every city meets each kind of note.
    int id = 0;
    for (const char* amount : amounts)
        for (const char* city : cities) {
            // Amounts such as "1.234,56" hold the delimiter and would fall into two cells without
            // quotes, which would shift the note out of its column.
            const QByteArray cell = QByteArray(amount).contains(',') || QByteArray(amount).contains(' ')
                                        ? "\"" + QByteArray(amount) + "\""
                                        : QByteArray(amount);
            file += QByteArray::number(id) + "," + city + "," + cell + ",";
            // Notes that hold quoted line breaks, blank cells and the searched words elsewhere.
            switch (id++ % 5) {
            case 0:
                file += "\"a note\nover two lines, with berg\"\r\n";
                break;
            case 1:
                file += "   \n";
                break;
            case 2:
                file += "\"\"\n\n";
                break;
            default:
                // These notes begin with a word that is also a city, so a search of the city
                // column that looked at the whole line would return too many rows.
                file += "Berlin again\n";
            }
        }
    const QString path = write(file);

    // The reference for the rest of the test: the expected searches, sorts and pages are derived
    // from these rows.
    const auto all = BulkRows::read(path, table, 0, 1'000'000);
    ASSERT_TRUE(all.has_value());
    // 19 amounts times 11 cities make 209 records, 19 of them with a byte that is not UTF-8. The
    // bound keeps the comparisons below from passing on lists that are nearly empty.
    ASSERT_GT(all->total, 150);
    for (const qint64 chunk : {qint64(262144), qint64(7), qint64(64)}) {
        const BulkRows::Limits limits{chunk};
        // The note column also holds values that stand first in an earlier cell of the line.
        for (const auto& [column, index] : {std::pair{"city", 1}, std::pair{"note", 3}})
            for (const char* value :
                 {"berlin", "BERLIN", "berg", "ber\"\"lin", "zürich", "1,234.56", "x", "berlin again"}) {
                // Some values must find nothing. The doubled quotes in ber""lin stand in the
                // file's bytes, but the cell's text is Ber"lin, so a comparison of raw bytes would
                // wrongly match. "1,234.56" occurs in the amount column, which is not searched.
                const QString v = QString::fromUtf8(value);
                QList<QStringList> equal;
                QList<QStringList> containing;
                for (const auto& row : all->rows) {
                    if (row[index].compare(v, Qt::CaseInsensitive) == 0) equal.append(row);
                    if (row[index].contains(v, Qt::CaseInsensitive)) containing.append(row);
                }
                const QString c = QString::fromLatin1(column);
                EXPECT_EQ(BulkRows::matching(path, table, c, v, 1'000'000, limits).value(), equal)
                    << value << " in " << column << ", chunk " << chunk;
                EXPECT_EQ(BulkRows::containing(path, table, c, v, 1'000'000, limits).value(), containing)
                    << value << " in " << column << ", chunk " << chunk;
                // The paged search: its hits read back a page of 7 at a time give the same rows.
                for (const bool contains : {false, true}) {
                    const auto hits = contains ? BulkRows::findContaining(path, table, c, v, limits)
                                               : BulkRows::findMatching(path, table, c, v, limits);
                    ASSERT_TRUE(hits.has_value());
                    QList<QStringList> paged;
                    // The last page may be shorter than 7. Without hits the loop does not run, and
                    // the empty list is compared with an empty expectation.
                    for (qint64 at = 0; at < hits->size(); at += 7)
                        paged += BulkRows::hitRows(path, table, *hits, at, 7).value();
                    EXPECT_EQ(paged, contains ? containing : equal)
                        << (contains ? "contains " : "equals ") << value << " in " << column << ", chunk "
                        << chunk;
                }
                EXPECT_EQ(BulkRows::countMatching(path, table, c, v, limits).value(), equal.size()) << value;
                EXPECT_EQ(BulkRows::countContaining(path, table, c, v, limits).value(), containing.size())
                    << value;
            }
        for (const bool descending : {false, true}) {
            // What does not read as a number sorts as 0; equal keys keep the file's order.
            const auto key = [](const QStringList& row) {
                const double number = Formula::readNumber(row[2]);
                // A NaN compares false with every number and so would seem equal to all of them,
                // which breaks the ordering that std::stable_sort requires.
                return std::isnan(number) ? 0.0 : number;
            };
            QList<QStringList> sorted = all->rows;
            // Descending order has its own comparison instead of turning the ascending list round,
            // since that would also reverse the rows with equal keys.
            std::stable_sort(sorted.begin(), sorted.end(), [&](const QStringList& a, const QStringList& b) {
                return descending ? key(a) > key(b) : key(a) < key(b);
            });
            // Every row, so that rows joined from several lines and rows read back from their
            // place in the file are both among the answers.
            const auto top = BulkRows::topRows(path, table, "amount", descending, all->total, limits);
            ASSERT_TRUE(top.has_value());
            EXPECT_EQ(top->total, all->total);
            EXPECT_EQ(top->rows, sorted) << (descending ? "descending" : "ascending") << ", chunk " << chunk;
            // Rows that share an amount have equal keys, so the cut at 40 may fall among equals.
            // The rows kept must then be the ones that stand first in the file.
            const auto first = BulkRows::topRows(path, table, "amount", descending, 40, limits);
            ASSERT_TRUE(first.has_value());
            EXPECT_EQ(first->rows, sorted.mid(0, 40)) << (descending ? "descending" : "ascending");
        }
        EXPECT_EQ(BulkRows::read(path, table, 17, 9, limits).value().rows, all->rows.mid(17, 9));
    }
}

// The index a grid pages through numbers the rows exactly as reading pages does, whatever the file
// holds, and a limit stops it early.
TEST_F(BulkRowsTest, RowPlacesNumberTheRowsAsReadingDoes)
{
    const QByteArray files[] = {
        "\xEF\xBB\xBFname,city\r\nAnn,Zürich\r\n\r\nBob,Köln",
        "name,city\n\"Ann\nLee\",\"Zürich\"\nBob,Köln\nCem,Bonn\n",
        "name,city\nAnn,Z\xFF\xFErich\nBob,Köln\n\n\nDora,Ulm\n",
        "name;city\nAnn;Zürich\n\"Smith, Bob\";Köln\n",
        "city,name\nAnn,Zürich\n",
        "",
    };
    for (const auto& bytes : files) {
        const QString path = write(bytes);
        const auto page = BulkRows::read(path, twoColumns, 0, 100);
        // The result has the same form as the hits of a search, so hitRows can read any row by its
        // number without going through the pages before it.
        const auto places = BulkRows::rowPlaces(path, twoColumns);
        ASSERT_TRUE(page && places) << bytes.constData();
        EXPECT_EQ(places->size(), page->total) << bytes.constData();
        EXPECT_EQ(BulkRows::hitRows(path, twoColumns, *places, 0, 100).value(), page->rows) << bytes.constData();
        // Any row on its own, as a grid scrolled to it asks.
        for (qint64 i = 0; i < page->total; ++i)
            EXPECT_EQ(BulkRows::hitRows(path, twoColumns, *places, i, 1).value(), page->rows.mid(i, 1));
        // The third argument is the limit on places. The empty file has no row to place, hence the
        // smaller of its total and 1.
        const auto first = BulkRows::rowPlaces(path, twoColumns, 1);
        EXPECT_EQ(first->size(), std::min<qint64>(page->total, 1));
    }
    EXPECT_EQ(BulkRows::rowPlaces(m_dir.filePath(u"gone.csv"_qs), twoColumns).error(),
              DataSourceError::missingFile(u"gone.csv"_qs));
}

TEST_F(BulkRowsTest, FoundRowsReadBackAsTheSearchFoundThem)
{
    // Plain lines, a CR LF line, a record over two lines, a line with too few cells and one that
    // is not UTF-8: the rows read back, streamed and written agree with the rows search returns.
    const QByteArray file = "name,city\r\nAnn,Bamberg\r\nBen,Bonn\n\"Cem\nCan\",Freiberg\nDora\n"
                            "Eve,Heidelberg,extra\nZ\xFF,Berg\nFay,Bergen\n";
    const QString path = write(file);
    // Four records contain "berg". They are written as the file has them and not as fitted rows:
    // Eve keeps her third cell, the Cem record keeps its quotes and inner break, while Ann's CR LF
    // ends as a plain LF.
    const QByteArray lines = "Ann,Bamberg\n\"Cem\nCan\",Freiberg\nEve,Heidelberg,extra\nFay,Bergen\n";
    for (const qint64 chunk : {qint64(262144), qint64(1), qint64(5)}) {
        const BulkRows::Limits limits{chunk};
        // The search word is in capitals here and in small letters in the reference below, which
        // must make no difference to the hits.
        const auto found = BulkRows::searchContaining(path, twoColumns, u"city"_qs, u"BERG"_qs, limits);
        ASSERT_TRUE(found.has_value()) << chunk;
        const auto expected = BulkRows::containing(path, twoColumns, u"city"_qs, u"berg"_qs, 100, limits);
        ASSERT_EQ(found->size(), expected->size()) << chunk;
        EXPECT_EQ(found->rows(0, 100).value(), *expected) << chunk;
        EXPECT_EQ(found->rows(1, 2).value(), expected->mid(1, 2)) << chunk;
        QList<QStringList> streamed;
        EXPECT_EQ(found->forEachRow([&](const QStringList& row) {
            streamed.append(row);
            return true;
        }),
                  std::nullopt);
        EXPECT_EQ(streamed, *expected) << chunk;
        QBuffer written;
        written.open(QIODevice::WriteOnly);
        EXPECT_EQ(found->writeLines(written), std::nullopt);
        EXPECT_EQ(written.data(), lines) << chunk;
    }
    // Streaming stops when asked to.
    const auto found = BulkRows::searchMatching(path, twoColumns, u"city"_qs, u"bergen"_qs);
    ASSERT_EQ(found->size(), 1);
    qint64 seen = 0;
    // The callback returns true for the first row and false for the second, so two of the four
    // hits are seen. Stopping this way is not an error.
    EXPECT_EQ(BulkRows::searchContaining(path, twoColumns, u"city"_qs, u"berg"_qs)->forEachRow([&](const auto&) {
        return ++seen < 2;
    }),
              std::nullopt);
    EXPECT_EQ(seen, 2);
    // Nothing found, no such file, and a file cut short since the search.
    EXPECT_EQ(BulkRows::searchMatching(path, twoColumns, u"city"_qs, u"Rome"_qs)->size(), 0);
    EXPECT_EQ(BulkRows::searchMatching(m_dir.filePath(u"gone.csv"_qs), twoColumns, u"city"_qs, u"x"_qs).error(),
              DataSourceError::missingFile(u"gone.csv"_qs));
    // The earlier result for Fay still refers to this path. Her line began well past the 22 bytes
    // of the new file, so writing, streaming and reading a page must each report the change.
    write("name,city\nAnn,Hamburg\n");
    const DataSourceError changed = DataSourceError::unreadable(u"the file changed while it was read."_qs);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    EXPECT_EQ(found->writeLines(sink), changed);
    EXPECT_EQ(found->forEachRow([](const QStringList&) { return true; }), changed);
    EXPECT_EQ(found->rows(0, 1).error(), changed);
}

TEST_F(BulkRowsTest, FoundRowsHoldPlacesNotRows)
{
    // Rows of about a kilobyte, a hit in every other one: at 1, 2 and 4 times the hits, what the
    // result holds grows by a place a hit, never by a row.
    const QByteArray note(1000, 'n');
    qint64 heldPerHit[3] = {};
    int step = 0;
    for (const int hits : {200, 400, 800}) {
        QByteArray file = "name,city\n";
        // Rows with an even number match. With 200 hits the rows run from 0 to 399 and the last
        // hit is row 398, which is the 2 * hits - 2 expected below.
        for (int i = 0; i < 2 * hits; ++i)
            file += note + QByteArray::number(i) + (i % 2 ? ",Bonn\n" : ",Heidelberg\n");
        const QString path = write(file);
        const auto found = BulkRows::searchContaining(path, twoColumns, u"city"_qs, u"berg"_qs);
        ASSERT_TRUE(found.has_value());
        ASSERT_EQ(found->size(), hits);
        heldPerHit[step++] = found->heldBytes() / hits;
        // The rows are still all there to read.
        EXPECT_EQ(found->rows(hits - 1, 1).value(),
                  rows({{(note + QByteArray::number(2 * hits - 2)).constData(), "Heidelberg"}}));
    }
    for (const qint64 perHit : heldPerHit) {
        EXPECT_GT(perHit, 0);
        // The same bound holds for all three sizes. One kept note alone would take 1000 bytes, so
        // the held size may follow the number of hits but not the length of their rows.
        EXPECT_LE(perHit, qint64(2 * sizeof(BulkRows::Hits::Place)));
    }
}
