/*
 * Checks how a row of text cells becomes a GanttTask and what a task then works out from its
 * dates, its group and the tasks around it. The helpers in the unnamed namespace build records
 * keyed by column heading and pass them through initFromRecord with one shared set of headings, so
 * a test names just the cells it cares about. Relations between tasks take the whole list as an
 * argument, and the tests hand in lists that contain the asking task too.
 */
#include "core/models/rich/GanttTask.h"
#include "core/models/rich/CalendarModel.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Filled by position, so the order here must stay that of the members of GanttColumns. No heading
// for the tag is among them, yet ReadsCells expects a cell under "tag" to be read.
const GanttColumns columns{u"Title"_qs,    u"Start"_qs, u"End"_qs,   u"Group"_qs,
                           u"Progress"_qs, u"After"_qs, u"Color"_qs, u"Locked"_qs};

GanttTask task(const GanttTask::Record& record, qint64 index = 0)
{
    return GanttTask::initFromRecord(record, index, columns);
}

// An empty text leaves the cell present but blank, which the tests use as "no date".
GanttTask dated(qint64 index, const char16_t* start, const char16_t* end, const char16_t* group = u"")
{
    return task({{u"Start"_qs, QString::fromUtf16(start)},
                 {u"End"_qs, QString::fromUtf16(end)},
                 {u"Group"_qs, QString::fromUtf16(group)}},
                index);
}

// Comparing texts lets a missing day show up as "none" and leaves the time of day out: 2026-09-14
// 08:30 gives 2026-09-14.
QString key(const std::optional<QDateTime>& day)
{
    return day ? dayKey(*day) : u"none"_qs;
}

} // namespace

TEST(GanttTask, BuildsOneTaskPerRow)
{
    EXPECT_TRUE(GanttTask::tasks({}, {u"Title"_qs}, columns).isEmpty());
    // The second row is shorter than the headings, and its date falls under "start", so headings
    // must match whatever their capitals. The third row has a blank title and index 2, which gives
    // the name "Row 3".
    const auto tasks = GanttTask::tasks({{u"A"_qs}, {u"B"_qs, u"2026-01-01"_qs}, {u""_qs}},
                                        {u"Title"_qs, u"start"_qs, u"Start"_qs}, columns);
    // Stops the test here on a wrong count, since the lines below index up to tasks[2].
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_EQ(tasks[1].index, 1);
    EXPECT_EQ(key(tasks[1].start), u"2026-01-01"_qs); // first of the two start columns
    EXPECT_EQ(tasks[2].title, u"Row 3"_qs);
    EXPECT_EQ(tasks[2].tag, u"Row 3"_qs);
}

TEST(GanttTask, ReadsCells)
{
    const struct
    {
        const char16_t* column;
        const char16_t* cell;
        // Each lambda has a type of its own; std::function lets them share one array.
        std::function<bool(const GanttTask&)> holds;
    } cases[] = {
        {u"Start", u"2026-09-14 08:30", [](const GanttTask& t) { return key(t.start) == u"2026-09-14"; }},
        {u"Start", u"14.09.2026", [](const GanttTask& t) { return !t.start; }},
        {u"Start", u"2026-9-14x", [](const GanttTask& t) { return !t.start; }},
        {u"Start", u"0202-05-01", [](const GanttTask& t) { return !t.start; }},
        {u"End", u"2201-01-01", [](const GanttTask& t) { return !t.end; }},
        {u"Progress", u"45 %", [](const GanttTask& t) { return t.progress == 45; }},
        {u"Progress", u"150", [](const GanttTask& t) { return t.progress == 100; }},
        {u"Progress", u"-5", [](const GanttTask& t) { return t.progress == 0; }},
        {u"Progress", u"50,5", [](const GanttTask& t) { return t.progress == 0; }},
        {u"Progress", u"abc", [](const GanttTask& t) { return t.progress == 0; }},
        {u"Progress", u"nan", [](const GanttTask& t) { return t.progress == 100; }},
        {u"Progress", u"", [](const GanttTask& t) { return t.progress == 0; }},
        {u"Locked", u" Ja ", [](const GanttTask& t) { return t.locked; }},
        {u"Locked", u"X", [](const GanttTask& t) { return t.locked; }},
        {u"Locked", u"✓", [](const GanttTask& t) { return t.locked; }},
        {u"Locked", u"no", [](const GanttTask& t) { return !t.locked; }},
        {u"Locked", u"0", [](const GanttTask& t) { return !t.locked; }},
        {u"tag", u"T-1", [](const GanttTask& t) { return t.tag == u"T-1"; }},
    };
    // The record holds the one cell under test, so the other columns are absent and cannot affect
    // the result.
    for (const auto& c : cases)
        EXPECT_TRUE(c.holds(task({{QString::fromUtf16(c.column), QString::fromUtf16(c.cell)}})))
            << QString::fromUtf16(c.cell).toStdString();
}

TEST(GanttTask, MilestonesAndLastDays)
{
    // A start whose end is missing, equal or earlier makes a milestone, and its last day is the
    // start itself. An end without a start is neither a milestone nor gives a last day.
    const struct
    {
        const char16_t *start, *end;
        bool milestone;
        const char16_t* last;
    } cases[] = {
        {u"2026-03-05", u"2026-03-01", true, u"2026-03-05"},
        {u"2026-03-05", u"2026-03-05", true, u"2026-03-05"},
        {u"2026-03-05", u"", true, u"2026-03-05"},
        {u"", u"2026-03-05", false, u"none"},
        {u"2026-03-01", u"2026-03-09", false, u"2026-03-09"},
    };
    for (const auto& c : cases) {
        const GanttTask t = dated(0, c.start, c.end);
        EXPECT_EQ(t.isMilestone(), c.milestone);
        EXPECT_EQ(key(t.lastDay()), QString::fromUtf16(c.last));
    }
}

TEST(GanttTask, PredecessorsAndEarlyStarts)
{
    // The task waits for its own title and is in the list it searches; it must not find itself.
    GanttTask self = task({{u"Title"_qs, u"Pour"_qs}, {u"After"_qs, u"Pour"_qs}}, 0);
    EXPECT_FALSE(self.predecessor({self}));

    // The first task still occupies 5 March, its end day. A follower starting on the 5th is too
    // early, one starting on the 6th is not.
    QList<GanttTask> tasks = {dated(0, u"2026-03-01", u"2026-03-05"), dated(1, u"2026-03-05", u""),
                              dated(2, u"2026-03-06", u"")};
    tasks[0].tag = u"Dig"_qs;
    tasks[1].after = u"Dig"_qs;
    tasks[2].after = u"Dig"_qs;
    EXPECT_EQ(tasks[1].predecessor(tasks)->index, 0);
    EXPECT_TRUE(tasks[1].startsTooEarly(tasks));
    EXPECT_FALSE(tasks[2].startsTooEarly(tasks));
}

TEST(GanttTask, OverlapsWithinAGroup)
{
    // End days count as occupied, so tasks 0 and 1 collide on 5 March alone. Task 2 covers the
    // same days as task 1 but in another group, and task 3 shares the group but has no dates.
    const QList<GanttTask> tasks = {
        dated(0, u"2026-03-01", u"2026-03-05", u"Build"), dated(1, u"2026-03-05", u"2026-03-09", u"Build"),
        dated(2, u"2026-03-05", u"2026-03-09", u"Design"), dated(3, u"", u"", u"Build")};
    EXPECT_TRUE(tasks[0].overlaps(tasks));
    EXPECT_FALSE(tasks[2].overlaps(tasks));
    EXPECT_FALSE(tasks[3].overlaps(tasks));
}

TEST(GanttTask, BarColours)
{
    // The colour follows the position of the group in this list, with the empty group at 0.
    const QStringList groups = {u""_qs, u"Build"_qs, u"Design"_qs};
    EXPECT_EQ(dated(0, u"", u"", u"").colorHex(groups), u"3D8BFF"_qs);
    EXPECT_EQ(dated(0, u"", u"", u"Build").colorHex(groups), u"0EA5A4"_qs);
    EXPECT_EQ(dated(0, u"", u"", u"Design").colorHex(groups), u"8B5CF6"_qs);
    // Group "8" sits at position 8, where the colours have wrapped round to the one of position 0.
    QStringList nine;
    for (int i = 0; i < 9; ++i)
        nine.append(QString::number(i));
    EXPECT_EQ(dated(0, u"", u"", u"8").colorHex(nine), u"3D8BFF"_qs);
    // A colour of its own wins over the group, which would have given 8B5CF6.
    GanttTask own = dated(0, u"", u"", u"Design");
    own.color = u"ff0000"_qs;
    EXPECT_EQ(own.colorHex(groups), u"ff0000"_qs);
}
