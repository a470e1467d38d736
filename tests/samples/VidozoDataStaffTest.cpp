/*
 * Checks the pay arithmetic on its own, then the payslips, employees, time stamps, work days and
 * balances written to a temporary folder. Time data passes through two steps: writeStampings
 * returns the finished days of each employee, and writeWorkDaysAndBalances measures them against
 * the weekly hours in the roster. Days are plain numbers in which 900 is the clock's today. The
 * expected dates and day counts rely on that clock standing at Monday, 16 March 2026.
 */
#include "samples/VidozoData.h"
#include "samples/VidozoDataSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kv;
using namespace kv::VidozoData;
using kv::test::csvColumn;
using kv::test::readCsv;

TEST(VidozoDataPay, IncomeTaxFollowsTheTariffZones)
{
    // Pairs such as 17799 and 17800 sit on both sides of a zone border. The tax comes out in whole
    // amounts, so 12349 still gives 0 although it lies past the allowance. 8669.1 is what a
    // monthly pay of 1050 leaves to tax: 12600 - 1266 - 12 x 222.075.
    const std::pair<double, double> cases[] = {
        {0, 0},        {8669.1, 0},      {12348.99, 0},  {12349, 0},       {12358, 1},       {17799, 1034},
        {17800, 1035}, {17800.99, 1035}, {69879, 18213}, {277826, 105551}, {300000, 115529},
    };
    for (const auto& [taxable, tax] : cases)
        EXPECT_DOUBLE_EQ(incomeTax(taxable), tax) << taxable;
}

TEST(VidozoDataPay, ContributionsStopAtTheirCeilings)
{
    struct Case
    {
        double gross;
        bool higherCare;
        Contributions expected;
    };
    // Health and care stop growing at a gross of 5812.50, where 8.75 % gives 508.59375. Pension
    // and unemployment run on to 8450, so 6000 x 9.3 % = 558 is not capped yet, while 10049 gives
    // 8450 x 9.3 % = 785.85. The flag changes care alone, from 1.8 % to 2.4 %.
    const Case cases[] = {
        {1050, false, {91.875, 18.9, 97.65, 13.65}},
        {6000, false, {508.59375, 104.625, 558.0, 78.0}},
        {6000, true, {508.59375, 139.5, 558.0, 78.0}},
        {10049, false, {508.59375, 104.625, 785.85, 109.85}},
    };
    for (const Case& c : cases) {
        const Contributions got = contributions(c.gross, c.higherCare);
        // The amounts come back unrounded, so rounding to cents is left to the caller.
        EXPECT_NEAR(got.health, c.expected.health, 1e-9) << c.gross;
        EXPECT_NEAR(got.care, c.expected.care, 1e-9) << c.gross;
        EXPECT_NEAR(got.pension, c.expected.pension, 1e-9) << c.gross;
        EXPECT_NEAR(got.unemployment, c.expected.unemployment, 1e-9) << c.gross;
    }
    // The lowest pay drawn stays below the basic allowance.
    const Contributions low = contributions(1050, true);
    // With the higher care share a month costs 91.875 + 25.20 + 97.65 + 13.65 = 228.375, which
    // leaves 12600 - 1266 - 2740.50 = 8593.50 to tax.
    const double taxable = 12 * 1050 - 1266 - 12 * (low.health + low.care + low.pension + low.unemployment);
    EXPECT_LT(taxable, 12349);
    EXPECT_EQ(incomeTax(taxable), 0);
}

TEST(VidozoDataPay, PayslipsRunThroughTheMonthsOfEachEmployee)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writePayslips(folder.path(), 60, 2));
    const auto rows = readCsv(folder.filePath(u"payslips.csv"_qs));
    ASSERT_EQ(rows.size(), 61);
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months.append(u"2026-%1"_qs.arg(m, 2, 10, QLatin1Char('0')));
    // Each employee has a block of 30 slips. The year in the text stays 2026, so after December
    // the months start again at 2026-01: 12 + 12 + 6.
    const QStringList oneEmployee = months + months + months.mid(0, 6);
    for (int i = 0; i < 60; ++i) {
        const QStringList& row = rows[i + 1];
        EXPECT_EQ(row[9], i < 30 ? u"P-10000"_qs : u"P-10001"_qs) << i;
        EXPECT_EQ(row[0], oneEmployee[i % 30]) << i;
        const auto cents = [&](int column) { return std::llround(row[column].toDouble() * 100); };
        // Columns 2 to 8 must add up to the gross to the cent, so a change to the rounding of one
        // part has to be balanced in another.
        EXPECT_EQ(cents(1), cents(2) + cents(3) + cents(4) + cents(5) + cents(6) + cents(7) + cents(8)) << i;
        EXPECT_EQ(std::llround(row[5].toDouble() * 100),
                  std::llround(roundToCents(contributions(row[1].toDouble(), false).health) * 100));
        // The 9 % are taken from the printed column 3. Taking them from an unrounded amount could
        // be a cent off.
        EXPECT_TRUE(row[4] == u"0.00"_qs ||
                    row[4] == QString::number(roundToCents(row[3].toDouble() * 0.09), 'f', 2));
    }
}

TEST(VidozoDataStaff, RosterMatchesTheEmployeesFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeEmployees(folder.path(), 400, test::mondayClock()));
    const auto rows = readCsv(folder.filePath(u"employees.csv"_qs));
    // The roster comes from a call of its own and not from the file, so both must arrive at the
    // same names and hours for the same count.
    const std::vector<StaffMember> roster = staffRoster(400);
    ASSERT_EQ(rows.size(), 401);
    ASSERT_EQ(roster.size(), 400u);
    int apprentices = 0;
    for (int i = 0; i < 400; ++i) {
        const QStringList& row = rows[i + 1];
        EXPECT_EQ(row[0], u"P-%1"_qs.arg(10000 + i));
        EXPECT_EQ(row[1], roster[std::size_t(i)].name);
        EXPECT_EQ(row[10], QString::number(roster[std::size_t(i)].weeklyHours, 'f', 2));
        if (row[2] == u"Apprentice"_qs) {
            ++apprentices;
            EXPECT_EQ(row[10], u"40.00"_qs);
        }
        const qint64 ago = QDate::fromString(row[4], Qt::ISODate).daysTo(QDate(2026, 3, 16));
        // In day numbers the limits are 800 and -2200, as today is 900.
        EXPECT_GE(ago, 100);
        EXPECT_LE(ago, 3100);
    }
    EXPECT_GT(apprentices, 0);
    EXPECT_TRUE(staffRoster(0).empty());
}

TEST(VidozoDataTimeClock, SmallVariantStampsEveryWorkingDay)
{
    QTemporaryDir folder;
    // At 23:00 today's clock-out has been reached, so today counts as a finished day.
    const FixedClock clock = test::mondayClock(23, 0);
    const auto workDays = writeStampings(folder.path(), 360, 2, true, clock);
    ASSERT_TRUE(workDays);
    ASSERT_EQ(workDays->size(), 2u);
    const auto rows = readCsv(folder.filePath(u"stampings.csv"_qs));
    ASSERT_GT(rows.size(), 1);

    // 31 calendar days from 30 days ago to today, of which 21 are working days.
    QMap<QString, QStringList> kindsByEmployeeDay;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QDate date = QDate::fromString(rows[i][3], Qt::ISODate);
        ASSERT_TRUE(date.isValid());
        // Qt counts Monday as 1, so 6 and 7 are the weekend.
        EXPECT_LT(date.dayOfWeek(), 6) << rows[i][3].toStdString();
        EXPECT_GE(date, QDate(2026, 2, 14));
        EXPECT_LE(date, QDate(2026, 3, 16));
        EXPECT_TRUE(rows[i][2].startsWith(rows[i][3] + u' '));
        EXPECT_EQ(rows[i][4].isEmpty(), rows[i][1] != u"Errand"_qs);
        // Stamps are appended in file order, so the lists below check the sequence of a day. Two
        // employees on 21 working days make 42 lists.
        kindsByEmployeeDay[rows[i][0] + u' ' + rows[i][3]].append(rows[i][1]);
    }
    EXPECT_EQ(kindsByEmployeeDay.size(), 42);
    const QStringList plain = {"Clock in", "Break", "Back", "Clock out"};
    const QStringList withErrand = {"Clock in", "Break", "Back", "Errand", "Back", "Clock out"};
    for (const QStringList& kinds : kindsByEmployeeDay)
        EXPECT_TRUE(kinds == plain || kinds == withErrand) << kinds.join(u'/').toStdString();
    EXPECT_EQ((*workDays)[0].size() + (*workDays)[1].size(), 42u);
    EXPECT_EQ((*workDays)[0].back().day, 900);

    // Without the file the same days come back.
    QTemporaryDir other;
    const auto unwritten = writeStampings(other.path(), 360, 2, false, clock);
    ASSERT_TRUE(unwritten);
    EXPECT_EQ(*unwritten, *workDays);
    EXPECT_TRUE(QDir(other.path()).entryList(QDir::Files).isEmpty());
}

TEST(VidozoDataTimeClock, TodayHasOnlyTheStampsAlreadyReached)
{
    struct Case
    {
        int hour;
        int minute;
    };
    const Case cases[] = {{6, 30}, {12, 10}, {13, 30}, {23, 59}};
    for (const Case& c : cases) {
        QTemporaryDir folder;
        const FixedClock clock = test::mondayClock(c.hour, c.minute);
        const auto workDays = writeStampings(folder.path(), 360, 1, true, clock);
        ASSERT_TRUE(workDays);
        const int now = c.hour * 60 + c.minute;
        bool clockedOut = false;
        for (const QStringList& row : readCsv(folder.filePath(u"stampings.csv"_qs)).mid(1)) {
            if (row[3] != u"2026-03-16"_qs) continue;
            // The date and the blank after it take 11 characters.
            const QTime at = QTime::fromString(row[2].mid(11), u"HH:mm:ss"_qs);
            EXPECT_LE(at.hour() * 60 + at.minute(), now) << row[2].toStdString();
            clockedOut = clockedOut || row[1] == u"Clock out"_qs;
        }
        // Today joins the finished days only together with its clock-out stamp. 12:10 and 13:30
        // check just this agreement, while 06:30 and 23:59 also fix the answer.
        EXPECT_EQ((*workDays)[0].back().day == 900, clockedOut) << c.hour;
        if (c.hour == 6) {
            EXPECT_NE((*workDays)[0].back().day, 900);
        }
        if (c.hour == 23) {
            EXPECT_TRUE(clockedOut);
        }
    }
}

TEST(VidozoDataTimeClock, WorkDaysAndBalancesMeasureAgainstTheDailyTarget)
{
    QTemporaryDir folder;
    const FixedClock clock = test::mondayClock();
    const std::vector<StaffMember> roster = {{35, u"Greta Lange"_qs}};
    // The braces nest employee, day and fields: day number, hours worked, break, errand. 35 weekly
    // hours over five days set a target of 7.00, so the balances are 1.50 and -0.75, together
    // 0.75. Both days fall on a weekend, and the target applies all the same.
    const WorkDays days = {{{898, 8.5, 0.5, 0}, {899, 6.25, 0.4, 1.1}}};
    ASSERT_TRUE(writeWorkDaysAndBalances(folder.path(), 1, roster, days, clock));
    EXPECT_EQ(readCsv(folder.filePath(u"work-days.csv"_qs)),
              (QList<QStringList>{{"Employee", "Date", "Worked", "Break", "Errand", "Target", "Balance"},
                                  {"P-10000", "2026-03-14", "8.50", "0.50", "0.00", "7.00", "1.50"},
                                  {"P-10000", "2026-03-15", "6.25", "0.40", "1.10", "7.00", "-0.75"}}));
    EXPECT_EQ(readCsv(folder.filePath(u"balances.csv"_qs)),
              (QList<QStringList>{{"Employee", "Name", "Hours", "Balance", "Days", "Updated"},
                                  {"P-10000", "Greta Lange", "14.75", "0.75", "2", "2026-03-16 03:00:00"}}));

    // No employees: one stand-in with a 40-hour week and no days.
    ASSERT_TRUE(writeWorkDaysAndBalances(folder.path(), 0, {}, {}, clock));
    EXPECT_EQ(readCsv(folder.filePath(u"balances.csv"_qs)).value(1),
              (QStringList{"P-10000", "Team member", "0.00", "0.00", "0", "2026-03-16 03:00:00"}));
    // Zero employees still give one list of days, matching the single row made for an empty
    // roster. Its 40 hours over five days set the target of 8.00.
    const auto stand = writeStampings(folder.path(), 6, 0, false, clock);
    ASSERT_TRUE(stand);
    ASSERT_EQ(stand->size(), 1u);
    ASSERT_TRUE(writeWorkDaysAndBalances(folder.path(), 0, staffRoster(0), *stand, clock));
    for (const QString& target : csvColumn(folder.filePath(u"work-days.csv"_qs), u"Target"_qs))
        EXPECT_EQ(target, u"8.00"_qs);
}
