/*
 * Checks that a preview moves the dates of the task whose index it carries and leaves other tasks,
 * or a task without a preview, as they were.
 */
#include "core/authoring/GanttPreview.h"
#include "core/models/rich/CalendarModel.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

const GanttColumns columns{u"Title"_qs,    u"Start"_qs, u"End"_qs,   u"Group"_qs,
                           u"Progress"_qs, u"After"_qs, u"Color"_qs, u"Locked"_qs};

// The dates go in as text through initFromRecord; the other columns are simply absent from the
// record.
GanttTask dated(qint64 index, const char16_t* start, const char16_t* end)
{
    return GanttTask::initFromRecord(
        {{u"Start"_qs, QString::fromUtf16(start)}, {u"End"_qs, QString::fromUtf16(end)}}, index, columns);
}

QString key(const std::optional<QDateTime>& day)
{
    // A missing date becomes "none", so a failed comparison prints it.
    return day ? dayKey(*day) : u"none"_qs;
}

} // namespace

TEST(GanttPreview, ChangesOnlyItsTask)
{
    const GanttPreview preview{2, QDate(2026, 4, 1).startOfDay(), QDate(2026, 4, 3).startOfDay()};
    const GanttTask two = dated(2, u"2026-03-01", u"2026-03-02");
    const GanttTask one = dated(1, u"2026-03-01", u"2026-03-02");
    EXPECT_EQ(key(GanttPreview::apply(preview, two).start), u"2026-04-01"_qs);
    EXPECT_EQ(key(GanttPreview::apply(preview, two).end), u"2026-04-03"_qs);
    // Index 1 is not the preview's 2, so the whole task must compare equal.
    EXPECT_EQ(GanttPreview::apply(preview, one), one);
    EXPECT_EQ(GanttPreview::apply(std::nullopt, two), two);
}
