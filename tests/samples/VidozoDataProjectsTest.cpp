/*
 * Writes the sample CSV files into a temporary folder, reads them back and recomputes their sums,
 * dates and references. The writers are given the number of claims, jobs or projects rather than
 * the files themselves, so a reference such as RK-600003 or PR-04002 has to follow from the row
 * index alone, and the tests repeat that arithmetic. A fixed clock is passed to each writer, and
 * the folder goes away with the test that made it.
 */
#include "samples/VidozoData.h"
#include "samples/VidozoDataSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kv;
using namespace kv::VidozoData;
using kv::test::cents;
using kv::test::csvColumn;
using kv::test::day;
using kv::test::readCsv;

namespace {

// Finds the rate for a country as it is spelled in the CSV file, where a comma in the name has
// become a space. Returns null for an unknown country.
const ForeignRate* rateOf(const QString& country)
{
    for (const ForeignRate& rate : VidozoData::foreignRates()) {
        // The view need not end in a zero byte, so its length is passed along.
        QString written = QString::fromUtf8(rate.country.data(), qsizetype(rate.country.size()));
        written.replace(u',', u' ');
        if (written == country) return &rate;
    }
    return nullptr;
}

double number(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size())).toDouble();
}

} // namespace

TEST(VidozoDataExpenses, ClaimsAddUpTheirAllowances)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeExpenseClaims(folder.path(), 2000, 2, test::mondayClock()));
    const auto rows = readCsv(folder.filePath(u"expense-claims.csv"_qs));
    // The header counts as a row, so data starts at index 1.
    ASSERT_EQ(rows.size(), 2001);
    EXPECT_EQ(rows[1][0], u"RK-600000"_qs);
    // The values vary from row to row. These flags make sure that the special cases really came up
    // among the 2000 claims.
    bool dayTrip = false, germany = false, abroadWithoutKm = false;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        ASSERT_EQ(row.size(), 13);
        const ForeignRate* rate = rateOf(row[3]);
        ASSERT_NE(rate, nullptr) << row[3].toStdString();
        const int days = row[6].toInt();
        // Both the first and the last day count, so three days make two nights and a day trip
        // none.
        const int nights = days - 1;
        EXPECT_EQ(day(row[4]).daysTo(day(row[5])), nights);
        const double arrival = number(rate->arrivalOrDeparture), full = number(rate->fullDay);
        // A day trip gets the arrival rate once; a longer one gets it for the first and last day
        // and the full rate in between. With rates of 14 and 28, three days give 2 * 14 + 1 * 28 =
        // 56, or 5600 cents. Rounding to whole cents avoids comparing doubles.
        EXPECT_EQ(cents(row[7]),
                  std::llround((nights == 0 ? arrival : 2 * arrival + (nights - 1) * full) * 100));
        EXPECT_EQ(cents(row[9]), std::llround(number(rate->overnight) * nights * 100));
        // The total is the sum of the four parts before it, compared in cents so that no rounding
        // error builds up.
        EXPECT_EQ(cents(row[11]), cents(row[7]) + cents(row[8]) + cents(row[9]) + cents(row[10]));
        // Claims within Germany have between 12.00 and 270.00 in this column; abroad it may be
        // zero and ends at 120.00.
        if (row[3] == u"Germany"_qs) {
            germany = true;
            EXPECT_GE(cents(row[8]), 1200);
            EXPECT_LE(cents(row[8]), 27000);
        } else {
            EXPECT_LE(cents(row[8]), 12000);
            abroadWithoutKm = abroadWithoutKm || cents(row[8]) == 0;
        }
        dayTrip = dayTrip || days == 1;
        if (days == 1) {
            EXPECT_EQ(row[9], u"0.00"_qs);
        }
        EXPECT_TRUE(row[1] == u"P-10000"_qs || row[1] == u"P-10001"_qs);
    }
    EXPECT_TRUE(dayTrip);
    EXPECT_TRUE(germany);
    EXPECT_TRUE(abroadWithoutKm);
}

TEST(VidozoDataExpenses, LinesAndReceiptsFallInBlocksOverTheClaims)
{
    QTemporaryDir folder;
    const FixedClock clock = test::mondayClock();
    ASSERT_TRUE(writeExpenseLines(folder.path(), 120, 24, clock));
    ASSERT_TRUE(writeReceipts(folder.path(), 120, 24, clock));
    for (const char* file : {"expense-lines.csv", "receipts.csv"}) {
        const QStringList claims = csvColumn(folder.filePath(QString::fromLatin1(file)), u"Claim"_qs);
        ASSERT_EQ(claims.size(), 120) << file;
        // 120 rows over 24 claims make blocks of five: rows 0 to 4 belong to RK-600000 and row 119
        // to RK-600023.
        for (int i = 0; i < 120; ++i)
            EXPECT_EQ(claims[i], u"RK-%1"_qs.arg(600000 + i / 5)) << file << i;
    }
    const auto lines = readCsv(folder.filePath(u"expense-lines.csv"_qs));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList& row = lines[i];
        ASSERT_EQ(row.size(), 8);
        if (row[3] == u"Mileage"_qs) {
            EXPECT_EQ(row[4], u"Own car  every km driven"_qs);
            EXPECT_EQ(row[6], u"0.30"_qs);
            // Kilometres times 0.30 with two decimals: 120 km give 36.00.
            EXPECT_EQ(row[2], QString::number(row[5].toInt() * 0.3, 'f', 2));
        } else {
            // Other kinds have a quantity of one, so amount and rate are the same text.
            EXPECT_EQ(row[5], u"1"_qs);
            EXPECT_EQ(row[2], row[6]);
        }
    }
    const auto receipts = readCsv(folder.filePath(u"receipts.csv"_qs));
    EXPECT_EQ(receipts[1][3], u"B-70000000"_qs);
    for (qsizetype i = 1; i < receipts.size(); ++i) {
        const QStringList& row = receipts[i];
        EXPECT_EQ(day(row[9]), day(row[0]).addYears(10));
        const bool reduced = row[4] == u"Hotel"_qs || row[4] == u"Train"_qs;
        // Tax is worked out from the net amount and rounded to cents, so it can be half a cent
        // off. 8.40 at 19 percent is 1.596, written as 1.60.
        EXPECT_NEAR(row[6].toDouble(), row[5].toDouble() * (reduced ? 0.07 : 0.19), 0.006);
        // Net and tax are rounded separately, so their sum may miss the gross amount by one cent.
        EXPECT_LE(std::abs(cents(row[2]) - cents(row[5]) - cents(row[6])), 1);
    }

    // Without claims every line and receipt belongs to the first.
    ASSERT_TRUE(writeExpenseLines(folder.path(), 10, 0, clock));
    for (const QString& claim : csvColumn(folder.filePath(u"expense-lines.csv"_qs), u"Claim"_qs))
        EXPECT_EQ(claim, u"RK-600000"_qs);
}

TEST(VidozoDataProjects, JobsAreDealtToProjectsInTurn)
{
    QTemporaryDir folder;
    const FixedClock clock = test::mondayClock();
    ASSERT_TRUE(writeProjects(folder.path(), 18, 60, 2, clock));
    ASSERT_TRUE(writeJobs(folder.path(), 140, 18, 2, clock));
    ASSERT_TRUE(writeTimeEntries(folder.path(), 600, 140, 18, 2, clock));

    const auto projects = readCsv(folder.filePath(u"projects.csv"_qs));
    ASSERT_EQ(projects.size(), 19);
    EXPECT_EQ(projects[1][0], u"PR-04000"_qs);
    EXPECT_EQ(projects[18][0], u"PR-04017"_qs);
    for (qsizetype i = 1; i < projects.size(); ++i) {
        const qint64 length = day(projects[i][3]).daysTo(day(projects[i][4]));
        EXPECT_GE(length, 30);
        EXPECT_LE(length, 140);
        // In cents, so the budget is at least 18000.00.
        EXPECT_GE(cents(projects[i][6]), 1800000);
    }

    const auto jobs = readCsv(folder.filePath(u"jobs.csv"_qs));
    ASSERT_EQ(jobs.size(), 141);
    QMap<QString, QString> tradeOfProject;
    // Job h goes to project h % 18: job 20 belongs to PR-04002.
    for (int h = 0; h < 140; ++h) {
        const QStringList& row = jobs[h + 1];
        EXPECT_EQ(row[9], u"JOB-%1"_qs.arg(70000 + h, 6, 10, QLatin1Char('0')));
        EXPECT_EQ(row[10], u"PR-%1"_qs.arg(4000 + h % 18, 5, 10, QLatin1Char('0')));
        // From the second round on, every third job follows the one 18 places earlier, which is in
        // the same project. Job 21 follows JOB-070003, while job 20 follows none.
        const QString after =
            h >= 18 && h % 3 == 0 ? u"JOB-%1"_qs.arg(70000 + h - 18, 6, 10, QLatin1Char('0')) : QString();
        EXPECT_EQ(row[5], after) << h;
        // 18 projects over 9 trades: every job of a project has the same trade.
        if (tradeOfProject.contains(row[10])) {
            EXPECT_EQ(tradeOfProject[row[10]], row[1]);
        }
        tradeOfProject[row[10]] = row[1];
        const qint64 length = day(row[2]).daysTo(day(row[3]));
        EXPECT_GE(length, 4);
        EXPECT_LE(length, 18);
    }
    EXPECT_EQ(jobs[1][1], u"Demolition"_qs);
    EXPECT_EQ(jobs[1][6], u"4A90D9"_qs);

    const auto entries = readCsv(folder.filePath(u"time-entries.csv"_qs));
    ASSERT_EQ(entries.size(), 601);
    // The 140 jobs are used in turn, so every 140th entry comes back to the first.
    for (int l : {0, 140, 280, 420, 560})
        EXPECT_EQ(entries[l + 1][5], u"JOB-070000"_qs) << l;
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const double hours = entries[i][2].toDouble();
        EXPECT_GE(hours, 1.0);
        EXPECT_LE(hours, 8.0);
        // Three characters mean one digit, a point and one decimal.
        EXPECT_EQ(entries[i][2].size(), 3);
        // Skips "JOB-" and takes off the starting number: JOB-070019 is job 19, whose project is
        // 4000 + 19 % 18, PR-04001. An entry thus names the same project as its job.
        const int job = entries[i][5].mid(4).toInt() - 70000;
        EXPECT_EQ(entries[i][6], u"PR-%1"_qs.arg(4000 + job % 18, 5, 10, QLatin1Char('0')));
    }
}

TEST(VidozoDataProjects, NoProjectsMeansTheFirstProject)
{
    QTemporaryDir folder;
    const FixedClock clock = test::mondayClock();
    // A count of zero cannot be used as a divisor when dealing out rows, so it needs a case of its
    // own.
    ASSERT_TRUE(writeJobs(folder.path(), 20, 0, 0, clock));
    ASSERT_TRUE(writeTimeEntries(folder.path(), 20, 0, 0, 0, clock));
    for (const char* file : {"jobs.csv", "time-entries.csv"})
        for (const QString& project : csvColumn(folder.filePath(QString::fromLatin1(file)), u"Project"_qs))
            EXPECT_EQ(project, u"PR-04000"_qs) << file;
    ASSERT_TRUE(writeProjects(folder.path(), 0, 0, 0, clock));
    QFile file(folder.filePath(u"projects.csv"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Zero rows still give a file with its header. The columns are in the order the tests above
    // index them by, and the line ends in a plain newline.
    EXPECT_EQ(file.readAll(), QByteArray("Number,Name,Customer,Start,End,Status,Budget,Manager\n"));
}
