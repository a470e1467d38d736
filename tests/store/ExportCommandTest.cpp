#include "store/StoreSupport.h"

#include "core/models/objects/KCalendar.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A project whose only problems are its unbound calendars, one each.
KelvasterProjectPtr withCalendars(int count)
{
    auto project = ProjectStore::untitledProject();
    for (int i = 1; i <= count; ++i)
        project->screens.first()->scrollForm->fields.append(
            std::make_shared<KCalendar>(u"Calendar"_qs + QString::number(i)));
    return project;
}

} // namespace

TEST(ExportCommandTest, ProblemsAreCheckedOncePerRevision)
{
    StoreFixture f(withCalendars(2));
    auto& store = *f.store;
    EXPECT_EQ(store.problemsRevision(), -1);
    EXPECT_EQ(store.currentProblems().size(), 2);
    EXPECT_EQ(store.problemsRevision(), store.revision());
    const QUuid first = store.currentProblems().first().id;
    EXPECT_EQ(store.currentProblems().first().id, first) << "no second check without a change";
    store.project()->screens.first()->scrollForm->fields.removeLast();
    store.markChanged();
    EXPECT_EQ(store.currentProblems().size(), 1);
}

TEST(ExportCommandTest, ARefusalListsTheFirstTwentyProblems)
{
    for (const int count : {1, 25}) {
        StoreFixture f(withCalendars(count));
        auto& store = *f.store;
        const qint64 revision = store.revision();
        ASSERT_TRUE(finish(store.exportProject()));
        const auto& entries = store.log().entries();
        const qsizetype shown = std::min(count, 20);
        ASSERT_EQ(entries.size(), shown + 1);
        EXPECT_EQ(entries.last().message,
                  u"Export refused — "_qs + QString::number(count) +
                      (count == 1 ? u" thing in the way"_qs : u" things in the way"_qs));
        EXPECT_EQ(entries.last().indent, 0);
        // Newest first: the last logged problem leads the list.
        EXPECT_TRUE(entries.first().message.startsWith(u"Calendar"_qs + QString::number(shown)) ||
                    entries.first().message.contains(u"Calendar"_qs + QString::number(shown)));
        EXPECT_EQ(entries.first().indent, 1);
        EXPECT_EQ(entries.first().kind, ActivityLog::Kind::failure);
        EXPECT_EQ(store.statusMessage(), u"Export refused — see the Console."_qs);
        EXPECT_EQ(store.revision(), revision);
    }
}

TEST(ExportCommandTest, ANothingInTheWayExportSaysItIsNotAvailable)
{
    StoreFixture f;
    ASSERT_TRUE(finish(f.store->exportProject()));
    EXPECT_EQ(f.store->statusMessage(),
              u"Export is not available yet: this build cannot write the Xcode project."_qs);
    EXPECT_FALSE(f.store->hasUnsavedChanges());
    EXPECT_TRUE(f.picker->requests.isEmpty()) << "no folder is asked for";
}
