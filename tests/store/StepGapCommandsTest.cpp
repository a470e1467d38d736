#include "store/StoreSupport.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/project/KelvaModule.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

// A nested step of a handler and of a module is found by its address and edited as one undo step;
// undo brings back the old value in the project that replaces the edited one.
TEST(StepGapCommandsTest, EditsANestedStepAsOneUndoStepAndUndoRestoresIt)
{
    NestedFixture n;
    StoreFixture f(n.project);
    f.store->resetHistory();
    const struct
    {
        StepOwner owner;
        QUuid stepID;
    } cases[] = {{StepOwner::handler(n.button->id, ActionTrigger::tapped), n.buttonDeep->id},
                 {StepOwner::module(n.project->modules.first()->id), n.moduleDeep->id}};
    for (const auto& c : cases) {
        f.wait(1000);
        const qint64 revision = f.store->revision();
        const qint64 undoCount = f.store->undoCount();
        ASSERT_TRUE(f.store->editStep(c.owner, c.stepID, [](ActionRule& step) { step.stringValue = u"Edited"_qs; }));
        EXPECT_EQ(f.store->ownedStep(c.owner, c.stepID)->stringValue, u"Edited"_qs);
        EXPECT_EQ(f.store->revision(), revision + 1);
        EXPECT_EQ(f.store->undoCount(), undoCount + 1);
        EXPECT_TRUE(f.store->hasUnsavedChanges());
        f.store->undo();
        const ActionRulePtr restored = f.store->ownedStep(c.owner, c.stepID);
        ASSERT_TRUE(restored);
        EXPECT_NE(restored->stringValue, u"Edited"_qs);
    }
}

TEST(StepGapCommandsTest, AGoneStepIsNotEditedAndNothingIsMarked)
{
    NestedFixture n;
    StoreFixture f(n.project);
    const qint64 revision = f.store->revision();
    bool called = false;
    EXPECT_FALSE(f.store->editStep(StepOwner::handler(n.button->id, ActionTrigger::tapped), QUuid::createUuid(),
                                   [&](ActionRule&) { called = true; }));
    EXPECT_FALSE(f.store->editStep(StepOwner::module(QUuid::createUuid()), n.moduleDeep->id,
                                   [&](ActionRule&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(f.store->revision(), revision);
}
