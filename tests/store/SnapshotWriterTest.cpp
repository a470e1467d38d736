#include "store/SnapshotWriter.h"
#include "store/StoreSupport.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The whole project written afresh, its tables without their rows: what every snapshot must equal.
QByteArray snapshotWriterWhole(const KelvasterProject& project, const QUuid& screenID)
{
    ProjectArchive archive = ProjectArchive::make(project, screenID, screenID);
    for (auto& table : archive.schema.tables)
        table.sampleRows.clear();
    return archive.snapshot();
}

} // namespace

TEST(SnapshotWriterTest, AChangeOfTheTouchedScreenGivesTheWholeProjectsBytes)
{
    NestedFixture nested;
    auto& project = *nested.project;
    project.schema.tables = {makeTable(u"Orders"_qs, {u"Customer"_qs}, {{u"Ada"_qs}})};
    SnapshotWriter writer;
    const auto first = writer.write(project, nested.orders->id, nested.orders->id);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bytes(), snapshotWriterWhole(project, nested.orders->id));
    EXPECT_EQ(first->rows, (QList<QList<QStringList>>{{{"Ada"}}}));

    for (const auto& screen : {nested.detail, nested.orders, nested.detail}) {
        screen->title = screen->title + u" again"_qs;
        const auto next = writer.write(project, nested.orders->id, nested.orders->id, StoreChange::of({screen->id}));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->bytes(), snapshotWriterWhole(project, nested.orders->id)) << screen->name.toStdString();
    }
}

TEST(SnapshotWriterTest, KeptBytesAreReusedUntilForgotten)
{
    NestedFixture nested;
    auto& project = *nested.project;
    SnapshotWriter writer;
    ASSERT_TRUE(writer.write(project, nested.orders->id, nested.orders->id));
    // A change on the detail screen while only the orders screen is named: the detail screen's
    // bytes are the kept ones, which shows that they are not written again.
    const QByteArray before = snapshotWriterWhole(project, nested.orders->id);
    nested.detail->title = u"Changed behind its back"_qs;
    const auto reused = writer.write(project, nested.orders->id, nested.orders->id, StoreChange::of({nested.orders->id}));
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->bytes(), before);

    writer.forget();
    EXPECT_FALSE(writer.holds());
    const auto fresh = writer.write(project, nested.orders->id, nested.orders->id, StoreChange::of({nested.orders->id}));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->bytes(), snapshotWriterWhole(project, nested.orders->id));
    EXPECT_TRUE(writer.holds());

    // Without a touched screen every screen is written afresh.
    nested.detail->title = u"Changed again"_qs;
    const auto whole = writer.write(project, nested.orders->id, nested.orders->id);
    EXPECT_EQ(whole->bytes(), snapshotWriterWhole(project, nested.orders->id));
}
