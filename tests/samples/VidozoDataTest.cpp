/*
 * Checks what the writers rest on: the random sequence, day and year arithmetic, the spreading of
 * children over parents, rounding, the CSV file class, and the list of expected files. CSVFile
 * gathers rows in memory, writes them to a part file and puts that in place under the final name
 * in close(). The failure tests hold it to this: an interrupted or failed write leaves no partial
 * file, and an older complete one survives.
 */
#include "samples/VidozoData.h"
#include "samples/VidozoDataCSVFile.h"
#include "samples/VidozoDataRandomSource.h"
#include "samples/VidozoDataSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace kv;
using namespace kv::VidozoData;

namespace {

// A file that cannot be opened looks the same as an empty one here, so existence needs a check of
// its own.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(VidozoDataRandomSource, StepsAreXorshiftFromTheSeed)
{
    RandomSource random(0x6c79409f6bf5c844);
    EXPECT_EQ(random.next(), 0xb5965a0b74f0b2d4u);
    EXPECT_EQ(random.next(), 0x4bd20a22850d66b1u);
    EXPECT_EQ(random.next(), 0xe6ef2927cff0f03cu);

    // Both helpers match a remainder of one draw: the first value, 0xb5965a0b74f0b2d4, leaves 413
    // when divided by 901 and 626388 when divided by 1000000.
    RandomSource below(0x6c79409f6bf5c844);
    EXPECT_EQ(below.below(901), 413);
    RandomSource fraction(0x6c79409f6bf5c844);
    EXPECT_DOUBLE_EQ(fraction.fraction(), 0.626388);

    // Pointers into a file without rows point at its first key rather than dividing by zero.
    RandomSource empty(0x6c79409f6bf5c844);
    EXPECT_EQ(empty.below(0), 0);
    // below(0) still uses up a draw, so the second value of the sequence follows and later fields
    // stay in step.
    EXPECT_EQ(empty.next(), 0x4bd20a22850d66b1u);
    QTemporaryDir folder;
    ASSERT_TRUE(writeQuotes(folder.path(), 3, 0, test::mondayClock()));
    EXPECT_EQ(test::csvColumn(folder.filePath(u"quotes.csv"_qs), u"Customer"_qs),
              QStringList(3, u"K-100000"_qs));
}

TEST(VidozoDataDays, DateTextCountsFromNineHundredDaysAgo)
{
    const QDate today(2026, 3, 16);
    struct Case
    {
        int day;
        int extra;
        const char* expected;
    };
    // Day and extra are added, and 900 is today: 0 + 930 lies 30 days ahead, on 15 April. 154 and
    // 155 - 1 both reach the leap day.
    const Case cases[] = {
        {900, 0, "2026-03-16"}, {0, 0, "2023-09-28"},    {0, 930, "2026-04-15"},   {899, 1, "2026-03-16"},
        {154, 0, "2024-02-29"}, {155, -1, "2024-02-29"}, {-2200, 0, "2017-09-19"}, {900, -1, "2026-03-15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateText(c.day, c.extra, today).view(), c.expected) << c.day << " " << c.extra;
    // An invalid today gives a fixed day instead of an invalid text.
    EXPECT_EQ(dateText(0, 0, QDate()).view(), "2026-01-01");
}

TEST(VidozoDataDays, ShiftYearMovesTheLeadingYear)
{
    struct Case
    {
        const char* text;
        int years;
        const char* expected;
    };
    // The year runs up to the first dash or the end of the text, and text without a number there
    // comes back unchanged. A leading plus sign is lost. Month and day are not validated, as
    // 2025-13-40 shows, but a 29 February is corrected even when the shift is 0 years.
    const Case cases[] = {
        {"2025-06-30", 10, "2035-06-30"},
        {"", 10, ""},
        {"ab12-01-01", 10, "ab12-01-01"},
        {"20x5-01-01", 10, "20x5-01-01"},
        {"2025", 1, "2026"},
        {"12", 10, "22"},
        {"+123-05", 1, "124-05"},
        {"2025-13-40", 1, "2026-13-40"},
        // A 29 February whose new year has none ends on the last day of February.
        {"2024-02-29", 10, "2034-02-28"},
        {"2024-02-29", 4, "2028-02-29"},
        {"2035-02-29", 0, "2035-02-28"},
        {"2025-03-31", 10, "2035-03-31"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shiftYear(std::string_view(c.text), c.years), c.expected) << c.text;
    EXPECT_EQ(shiftYear(u"2024-02-29"_qs, 11), u"2035-02-28"_qs);
}

TEST(VidozoDataDays, EveryShiftedDayOfFourYearsIsARealDay)
{
    const QDate today(2026, 3, 16);
    // These 1800 days include 29 February 2024 at day 154, the case that a plain change of the
    // year digits would get wrong.
    for (int day = -600; day < 1200; ++day) {
        // The view points into the temporary from dateText, which lives to the end of this
        // statement. The shifted text is a string of its own and may be kept.
        const std::string shifted = shiftYear(dateText(day, 0, today).view(), 10);
        const QDate read = QDate::fromString(QString::fromStdString(shifted), Qt::ISODate);
        ASSERT_TRUE(read.isValid()) << shifted;
    }
    // A reader handed a day that does not exist gets no date, and nothing worse.
    EXPECT_FALSE(QDate::fromString(u"2035-02-29"_qs, Qt::ISODate).isValid());
}

TEST(VidozoDataArithmetic, ParentIndexSpreadsChildrenInBlocks)
{
    struct Case
    {
        // 999999 x 200000 does not fit into 32 bits, so the fields have 64.
        std::int64_t child, parents, children, expected;
    };
    // The index is child x parents / children rounded down, which keeps siblings next to each
    // other: 399 x 150 / 400 = 149.625 gives 149. Zero parents give 0.
    const Case cases[] = {
        {0, 150, 400, 0},  {2, 150, 400, 0},
        {3, 150, 400, 1},  {5, 150, 400, 1},
        {6, 150, 400, 2},  {399, 150, 400, 149},
        {7, 0, 10, 0},     {4, 200, 1000, 0},
        {5, 200, 1000, 1}, {999999, 200000, 1000000, 199999},
        {29, 2, 60, 0},    {30, 2, 60, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parentIndex(c.child, c.parents, c.children), c.expected) << c.child;
}

TEST(VidozoDataArithmetic, RoundToCentsTakesHalvesAwayFromZero)
{
    // 0.125 and 104.625 are exact in binary, so they are true halves and show the direction of
    // rounding.
    const std::pair<double, double> cases[] = {{0.125, 0.13},       {-0.125, -0.13},   {1.234, 1.23},
                                               {508.59375, 508.59}, {104.625, 104.63}, {0, 0}};
    for (const auto& [value, expected] : cases)
        EXPECT_DOUBLE_EQ(roundToCents(value), expected) << value;
}

TEST(VidozoDataCSVFile, WritesCommasAsBlanksWithoutQuoting)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"t.csv"_qs);
    auto file = CSVFile::open(path, {"Name", "City, Country"});
    ASSERT_TRUE(file);
    file->appendRow({"Frequenzumrichter 2,2 kW", "Am Kiesweg 3, 10115 Köln"});
    file->appendRow({"", "\"quoted\""});
    // 2.675 is stored slightly below its written value and therefore prints as 2.67. Cells added
    // one by one form a row only once endRow() is called.
    file->key("K-", 100042, 6).fixed(2.675, 2).integer(-7).fixed(8.5, 1).endRow();
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(file->close());
    EXPECT_EQ(contents(path), QByteArray("Name,City  Country\n"
                                         "Frequenzumrichter 2 2 kW,Am Kiesweg 3  10115 Köln\n"
                                         ",\"quoted\"\n"
                                         "K-100042,2.67,-7,8.5\n"));
    EXPECT_FALSE(QFileInfo::exists(path + u".part"_qs));
}

TEST(VidozoDataCSVFile, WritesOutOnlyWhenFourMebibytesAreBuffered)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"big.csv"_qs);
    auto file = CSVFile::open(path, {"A"});
    ASSERT_TRUE(file);
    EXPECT_GE(file->bufferCapacity(), CSVFile::reservedBytes);
    const std::string line(1023, 'x'); // 1024 bytes with its line feed
    // The header takes 2 bytes, so 4095 lines stay below 4 MiB.
    for (int i = 0; i < 4095; ++i)
        file->appendRow({line});
    // 2 + 4095 x 1024 = 4193282 bytes are 1022 short of 4 MiB, so the part file is still empty.
    EXPECT_EQ(QFileInfo(file->partPath()).size(), 0);
    EXPECT_EQ(file->bufferedBytes(), 2u + 4095u * 1024u);
    // This line brings the buffer to 4194306 bytes, and all of it is written, not just the first 4
    // MiB.
    file->appendRow({line});
    EXPECT_EQ(QFileInfo(file->partPath()).size(), qint64(2 + 4096 * 1024));
    EXPECT_EQ(file->bufferedBytes(), 0u);
    // Emptying the buffer keeps its memory, so the next rows can fill it without growing it again.
    EXPECT_GE(file->bufferCapacity(), CSVFile::reservedBytes);
    file->appendRow({"tail"});
    ASSERT_TRUE(file->close());
    EXPECT_EQ(QFileInfo(path).size(), qint64(2 + 4096 * 1024 + 5));
}

TEST(VidozoDataCSVFile, AFileDroppedBeforeClosingLeavesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"cut.csv"_qs);
    {
        auto file = CSVFile::open(path, {"A"});
        ASSERT_TRUE(file);
        file->appendRow({"1"});
        // The flush puts real content on disk, so leaving the block without close() has something
        // to remove.
        file->flush();
        EXPECT_TRUE(QFileInfo::exists(file->partPath()));
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST(VidozoDataCSVFile, AFolderThatIsMissingFailsTheOpening)
{
    QTemporaryDir folder;
    const auto result = writeCustomers(folder.filePath(u"missing"_qs), 3);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, VidozoDataFailure::Kind::fileNotOpened);
    // Only the start is compared, as the reason after the colon comes from outside this code and
    // may vary.
    EXPECT_TRUE(result.error().message.startsWith(u"Could not open “customers.csv” for writing: "_qs))
        << result.error().message.toStdString();
}

// The file system refuses to grow a file past a size limit, as a full disk would.
TEST(VidozoDataCSVFile, AFailedWriteIsReportedAndLeavesNoFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeCustomers(folder.path(), 10));
    const QByteArray before = contents(folder.filePath(u"customers.csv"_qs));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Growing a file past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error that the writers can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // 1 MiB is less than one full buffer of 4 MiB, so a full buffer cannot be written out. The
    // hard limit stays as it was, which allows the soft one to be raised again.
    limited.rlim_cur = 1 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto items = writeInvoiceItems(folder.path(), 200000, 40000, true);
    const auto customers = writeCustomers(folder.path(), 60000);
    // The limit is restored before the checks, because a failing ASSERT leaves the function and
    // later tests would run under it.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(items);
    EXPECT_EQ(items.error().kind, VidozoDataFailure::Kind::fileNotWritten);
    EXPECT_TRUE(items.error().message.startsWith(u"Could not write “invoice-items.csv”: "_qs));
    ASSERT_FALSE(customers);
    // The older complete file stays; no half file and no ".part" is left behind.
    EXPECT_EQ(contents(folder.filePath(u"customers.csv"_qs)), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"customers.csv"_qs});
    EXPECT_TRUE(missingFiles(folder.path()).contains(u"invoice-items.csv"_qs));
}

TEST(VidozoDataFiles, MissingFilesListsWhatTheFolderLacksInOrder)
{
    QTemporaryDir folder;
    QStringList all;
    for (std::string_view name : fileNames)
        all.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    EXPECT_EQ(missingFiles(folder.path()), all);
    EXPECT_EQ(all.first(), u"customers.csv"_qs);
    EXPECT_EQ(all.last(), u"time-entries.csv"_qs);

    // Empty files are enough, since the list goes by the presence of the names and not by content.
    for (const QString& name : all) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(missingFiles(folder.path()).isEmpty());

    // An unfinished write does not stand in for its file.
    ASSERT_TRUE(QFile::rename(folder.filePath(u"jobs.csv"_qs), folder.filePath(u"jobs.csv.part"_qs)));
    ASSERT_TRUE(QFile::remove(folder.filePath(u"quotes.csv"_qs)));
    EXPECT_EQ(missingFiles(folder.path()), (QStringList{u"quotes.csv"_qs, u"jobs.csv"_qs}));
}

TEST(VidozoDataFiles, CityTableAndArticles)
{
    // Customers pick their city by index, so the order of this table shapes the generated data as
    // much as its entries do.
    EXPECT_EQ(cities().size(), 41u);
    EXPECT_EQ(cities()[0].name, "Hamburg");
    EXPECT_EQ(cities()[40].name, "Regensburg");
    const auto munich = cityCoordinates("München");
    ASSERT_TRUE(munich);
    EXPECT_DOUBLE_EQ(munich->first, 48.1374);
    EXPECT_DOUBLE_EQ(munich->second, 11.5755);
    EXPECT_FALSE(cityCoordinates("Atlantis"));
    EXPECT_EQ(articles().size(), 24u);
    EXPECT_EQ(articles()[10].unit, "m\u00b2");
    EXPECT_EQ(articles()[1].name, "Hydraulikschlauch DN10 \u2013 2 m");
    EXPECT_DOUBLE_EQ(articles()[23].unitPrice, 45.00);
}
