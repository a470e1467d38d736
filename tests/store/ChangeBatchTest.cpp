/*
 * Checks that a ChangeBatch turns the marks made while it lives into one undo step and one
 * revision, published when the outermost batch ends. The clock used here jumps with each reading,
 * so marks cannot be joined merely because they lie close together in time. The same marks without
 * a batch serve as the counter-check.
 */
#include "store/StoreSupport.h"

#include "core/models/project/KelvasterProject.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace kv;
using namespace kv::test;

namespace {

// A clock that has moved on by a second whenever it is read, as if every snapshot took that long.
class SlowSnapshotClock final : public Clock
{
public:
    QDateTime now() const override
    {
        m_now = m_now.addSecs(1);
        return m_now;
    }
    QTimeZone timeZone() const override { return QTimeZone::utc(); }

private:
    // Mutable because now() is const in the interface but has to move the time on.
    mutable QDateTime m_now{QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc()};
};

struct SlowStore
{
    // Declared before the store so that it is destroyed after it: the store uses services that
    // come from this fixture, with only the clock exchanged.
    StoreFixture f;
    std::unique_ptr<ProjectStore> store;

    SlowStore()
    {
        auto services = f.services();
        services.clock = std::make_shared<SlowSnapshotClock>();
        store = std::make_unique<ProjectStore>(ProjectStore::untitledProject(), std::nullopt, services);
    }
};

} // namespace

TEST(ChangeBatchTest, ACommandOfSeveralMarksIsOneStepAndOneRevisionHoweverSlow)
{
    SlowStore slow;
    auto& store = *slow.store;
    const auto screen = store.project()->screens.first();
    const qint64 revision = store.revision();
    {
        const ProjectStore::ChangeBatch batch(store);
        store.project()->name = u"First"_qs;
        kv::test::markChanged(store);
        screen->title = u"Second"_qs;
        kv::test::markChanged(store, *screen);
        {
            // A batch within a batch, as when one command calls another. Its end must not publish
            // anything, because the outer one is still open.
            const ProjectStore::ChangeBatch inner(store);
            store.project()->bundleIdentifier = u"com.example.third"_qs;
            kv::test::markChanged(store);
        }
        EXPECT_EQ(store.revision(), revision) << "nothing is marked before the command ends";
        EXPECT_EQ(store.undoCount(), 0);
    }
    EXPECT_EQ(store.revision(), revision + 1);
    EXPECT_EQ(store.undoCount(), 1);
    EXPECT_TRUE(store.hasUnsavedChanges());
    // The live side is told once, with the final revision, and hears nothing of the states in
    // between.
    EXPECT_EQ(slow.f.live->revisions, QList<qint64>{revision + 1});

    store.undo();
    // One undo brings back the name, the title and the identifier together.
    EXPECT_EQ(store.project()->name, "Untitled");
    EXPECT_EQ(store.project()->screens.first()->title, "Untitled");
    EXPECT_EQ(store.project()->bundleIdentifier, "com.example.untitled");
    store.redo();
    EXPECT_EQ(store.project()->name, "First");
    EXPECT_EQ(store.project()->screens.first()->title, "Second");
}

TEST(ChangeBatchTest, WithoutABatchSlowMarksAreStepsOfTheirOwn)
{
    SlowStore slow;
    auto& store = *slow.store;
    store.project()->name = u"First"_qs;
    kv::test::markChanged(store);
    store.project()->name = u"Second"_qs;
    kv::test::markChanged(store);
    // Shows that the clock really keeps marks apart, without which the single step above would
    // prove little.
    EXPECT_EQ(store.undoCount(), 2);
}

TEST(ChangeBatchTest, ABatchThatMarksNothingChangesNothing)
{
    SlowStore slow;
    auto& store = *slow.store;
    const qint64 revision = store.revision();
    {
        const ProjectStore::ChangeBatch batch(store);
    }
    EXPECT_EQ(store.revision(), revision);
    EXPECT_EQ(store.undoCount(), 0);
    // Ending an empty batch must not mark the project as changed.
    EXPECT_FALSE(store.hasUnsavedChanges());
}

TEST(ChangeBatchTest, AnsweringAPermissionAskIsOneStep)
{
    SlowStore slow;
    auto& store = *slow.store;
    const auto owner = StepOwner::handler(store.project()->screens.first()->id, ActionTrigger::opening);
    const auto first = ActionRule::make(ActionVerb::showAlert);
    // Set up and marked before the counts are taken, so that they cover just the insertion and its
    // answer.
    store.setOwnerSteps(owner, {first});
    kv::test::markChanged(store);
    const qint64 steps = store.undoCount();
    const qint64 revision = store.revision();
    // Taking a photo needs a permission, so the insertion raises an ask that has to be answered.
    store.insertSteps({ActionRule::make(ActionVerb::takePhoto)}, owner, ProjectStore::StepChain::top(), first);
    ASSERT_TRUE(store.permissionAsk());
    store.answerPermission(true, u"To photograph the delivery."_qs);
    EXPECT_EQ(store.ownerSteps(owner).size(), 2);
    // The granted capability and the inserted step form one undo step, so the undo below removes
    // both and cannot leave one without the other.
    EXPECT_EQ(store.undoCount(), steps + 1);
    EXPECT_EQ(store.revision(), revision + 1);
    store.undo();
    EXPECT_EQ(store.ownerSteps(owner).size(), 1);
    EXPECT_TRUE(store.project()->capabilities.isEmpty());
}
