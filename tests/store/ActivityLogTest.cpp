/*
 * Checks the log's order, size limit and change signal, the wording of durations, and the equality
 * and hashing of jump targets. A fixed clock lets entry times be compared exactly.
 */
#include "store/ActivityLog.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace kv;

namespace {

QStringList messages(const ActivityLog& log)
{
    QStringList out;
    for (const auto& e : log.entries())
        out.append(e.message);
    return out;
}

} // namespace

TEST(ActivityLogTest, NewestFirstAndTheOldestGoBeyondTwoHundred)
{
    ActivityLog log(
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 1, 1), QTime(8, 0), QTimeZone::utc())));
    QSignalSpy changed(&log, &ActivityLog::entriesChanged);
    // One more than the log holds: entry 201 comes first and entry 1 drops out, leaving entry 2
    // last.
    for (int i = 1; i <= 201; ++i)
        log.add(ActivityLog::Kind::info, u"entry %1"_qs.arg(i));
    ASSERT_EQ(log.entries().size(), 200);
    EXPECT_EQ(log.entries().first().message, "entry 201");
    EXPECT_EQ(log.entries().last().message, "entry 2");
    EXPECT_EQ(log.entries().first().time, QDateTime(QDate(2026, 1, 1), QTime(8, 0), QTimeZone::utc()));
    EXPECT_EQ(log.entries().first().indent, 0);
    EXPECT_FALSE(log.entries().first().duration);
    EXPECT_GE(changed.count(), 201);

    log.clear();
    log.add(ActivityLog::Kind::success, u"only"_qs);
    EXPECT_EQ(messages(log), QStringList{"only"});
}

TEST(ActivityLogTest, DurationTexts)
{
    // The unrounded value picks the form: 9.96 is below 10, so it keeps a decimal and reads 10.0s,
    // and 59.6 rounds to 60s. From 60 on, fractions are cut, so 61.9 gives 1m 01s, and minutes
    // never turn into hours: 3725 = 62 * 60 + 5.
    const std::vector<std::pair<double, const char*>> cases{
        {0, "0.0s"},    {3.2, "3.2s"},    {9.96, "10.0s"}, {10, "10s"},      {42, "42s"},      {59.6, "60s"},
        {60, "1m 00s"}, {61.9, "1m 01s"}, {65, "1m 05s"},  {600, "10m 00s"}, {3725, "62m 05s"}};
    for (const auto& [seconds, text] : cases) {
        ActivityLog::Entry entry;
        entry.duration = seconds;
        EXPECT_EQ(entry.durationText(), QString::fromLatin1(text)) << seconds;
    }
    EXPECT_FALSE(ActivityLog::Entry().durationText());
}

TEST(ActivityLogTest, JumpsWithAndWithoutAnObjectDiffer)
{
    const ActivityLog::Jump screenOnly{u"Orders"_qs, std::nullopt};
    const ActivityLog::Jump withObject{u"Orders"_qs, u"ListOrders"_qs};
    EXPECT_NE(screenOnly, withObject);
    EXPECT_EQ(withObject, (ActivityLog::Jump{u"Orders"_qs, u"ListOrders"_qs}));
    // No object and an object with a null name are different jumps, so the hash must take in
    // whether the optional is set.
    EXPECT_NE(qHash(screenOnly), qHash(ActivityLog::Jump{u"Orders"_qs, QString()}));
}
