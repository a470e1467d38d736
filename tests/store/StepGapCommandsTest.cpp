/*
 * Exercises the store's commands that change a step held by a handler or a module: through a
 * callback, with several values given at once, and by a property key. A NestedFixture's project is
 * handed to a StoreFixture, whose clock stands still until the test moves it on. Revision, undo
 * count or status message are noted before a command and compared after it, which tells a write
 * that was taken from one that was refused. Undo puts another project in place, so after an undo a
 * step is asked for again by its owner and id rather than read through an old pointer.
 */
#include "store/StoreSupport.h"

#include "core/authoring/StepProperties.h"
#include "core/models/behaviour/ActionCondition.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/project/KelvaModule.h"
#include "storage/ProjectArchive.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

// A nested step of a handler and of a module is found by its address and edited as one undo step;
// undo brings back the old value in the project that replaces the edited one.
TEST(StepGapCommandsTest, EditsANestedStepAsOneUndoStepAndUndoRestoresIt)
{
    NestedFixture n;
    StoreFixture f(n.project);
    StoreCore::of(*f.store).resetHistory();
    // The cases hold ids, not step pointers. The first round ends in an undo that replaces the
    // project, so the second round can reach its step in the new project only by address.
    const struct
    {
        StepOwner owner;
        QUuid stepID;
    } cases[] = {{StepOwner::handler(n.button->id, ActionTrigger::tapped), n.buttonDeep->id},
                 {StepOwner::module(n.project->modules.first()->id), n.moduleDeep->id}};
    for (const auto& c : cases) {
        // The fixture's clock is fixed, so without this the second round's edit would bear the
        // same time as the first one's. A second apart, an edit is expected to raise the undo
        // count by exactly one.
        f.wait(1000);
        const qint64 revision = f.store->revision();
        const qint64 undoCount = f.store->undoCount();
        ASSERT_TRUE(StoreCore::of(*f.store).editStep(c.owner, c.stepID,
                                                     [](ActionRule& step) { step.stringValue = u"Edited"_qs; }));
        EXPECT_EQ(f.store->ownedStep(c.owner, c.stepID)->stringValue, u"Edited"_qs);
        EXPECT_EQ(f.store->revision(), revision + 1);
        EXPECT_EQ(f.store->undoCount(), undoCount + 1);
        EXPECT_TRUE(f.store->hasUnsavedChanges());
        f.store->undo();
        const ActionRulePtr restored = f.store->ownedStep(c.owner, c.stepID);
        ASSERT_TRUE(restored);
        // The fixture gives its deep steps no stringValue of their own, so it is enough that the
        // edited text is gone.
        EXPECT_NE(restored->stringValue, u"Edited"_qs);
    }
}

TEST(StepGapCommandsTest, AGoneStepIsNotEditedAndNothingIsMarked)
{
    NestedFixture n;
    StoreFixture f(n.project);
    const qint64 revision = f.store->revision();
    // Both callbacks set this one flag, so it stays false only if neither ran: the address has to
    // fail before a step is handed out.
    bool called = false;
    StoreCore& core = StoreCore::of(*f.store);
    // Here the owner exists and the step id does not; the next call has it the other way round,
    // with a real step id under a module that is not there. Either half missing is enough for a
    // refusal.
    EXPECT_FALSE(core.editStep(StepOwner::handler(n.button->id, ActionTrigger::tapped), QUuid::createUuid(),
                               [&](ActionRule&) { called = true; }));
    EXPECT_FALSE(core.editStep(StepOwner::module(QUuid::createUuid()), n.moduleDeep->id,
                               [&](ActionRule&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(f.store->revision(), revision);
}

// The fields a command fills in at once are held to the gaps' rules by the command itself: whoever
// calls it (the remote's step or module command), a value a gap refuses changes nothing and says why.
TEST(StepGapCommandsTest, FillingAStepAsksTheGapsRules)
{
    NestedFixture n;
    StoreFixture f(n.project);
    const auto owner = StepOwner::module(n.project->modules.first()->id);
    // No undo runs in this test, so the pointer stays the store's own step and its numberValue can
    // be read directly after each fillStep.
    const ActionRulePtr step = f.store->addStep(ActionVerb::watchRadius, owner);
    ASSERT_TRUE(step);
    const double before = step->numberValue;
    const qint64 revision = f.store->revision();
    StepArguments below;
    below.numberValue = -5;
    // -5 lies below the least radius of 0, so the answer is false, the number and the revision
    // stay, and the reason is shown as a warning.
    EXPECT_FALSE(f.store->fillStep(owner, step->id, below));
    EXPECT_EQ(step->numberValue, before);
    EXPECT_EQ(f.store->revision(), revision);
    EXPECT_EQ(f.store->statusMessage(), u"A radius is a distance: type 0 or more metres."_qs);
    EXPECT_EQ(f.store->statusKind(), ProjectStore::StatusKind::warning);
    StepArguments radius;
    radius.numberValue = 250;
    EXPECT_TRUE(f.store->fillStep(owner, step->id, radius));
    EXPECT_EQ(step->numberValue, 250);
    // The revision is compared with the one noted before the refused call, so a total of one also
    // shows that the refusal counted for nothing.
    EXPECT_EQ(f.store->revision(), revision + 1);
}

// A step's gaps are written by key through their rows, with the gaps' rules, without a window:
// each write taken is one undo step naming the key, each refused says why and changes nothing.
TEST(StepGapCommandsTest, GapsAreWrittenByKeyWithTheirRulesOneStepEach)
{
    NestedFixture n;
    StoreFixture f(n.project);
    const StepOwner owner = StepOwner::handler(n.button->id, ActionTrigger::tapped);
    const ActionRulePtr watch = f.store->addStep(ActionVerb::watchRadius, owner);
    const ActionRulePtr pin = f.store->addStep(ActionVerb::addPin, owner);
    ASSERT_TRUE(watch && pin);
    StoreCore::of(*f.store).resetHistory();
    // No area of the fixture's project bears this id. The write is taken all the same, so the row
    // below tests that an id is read from its text, not that the area exists.
    const QUuid area = QUuid::createUuid();
    const QString noCoordinate =
        u"\u201C48.13, x\u201D is no coordinate: write the latitude and the longitude, as 48.13, 11.57."_qs;

    // One write and what must hold after it. The rows run in order over the same two steps and
    // build on each other: after 500 is taken and -5 refused, `holds` still expects 500.
    struct Write
    {
        const char* what;
        ActionRulePtr step;
        QString key;
        PropertyValue value;
        QString refusal; // empty: taken
        // Reads the live step through the captured pointer when it is called, which works because
        // no undo replaces the project before the loop is over.
        std::function<bool()> holds;
    };
    // Keep the order when adding rows. The pin's option becomes "A coordinate" before its place is
    // written, and the condition is made before its test is set and taken away before a write to
    // condition.value is refused.
    const QList<Write> writes{
        {"a radius", watch, u"numberValue"_qs, 500.0, {}, [&] { return watch->numberValue == 500; }},
        {"a radius below nothing", watch, u"numberValue"_qs, -5.0,
         u"A radius is a distance: type 0 or more metres."_qs, [&] { return watch->numberValue == 500; }},
        {"the pin placed by coordinate", pin, u"option"_qs, u"A coordinate"_qs, {},
         [&] { return pin->option == u"A coordinate"_qs; }},
        {"a coordinate", pin, u"place"_qs, u"48.13, 11.57"_qs, {}, [&] { return pin->place == u"48.13, 11.57"_qs; }},
        {"a coordinate that reads as none", pin, u"place"_qs, u"48.13, x"_qs, noCoordinate,
         [&] { return pin->place == u"48.13, 11.57"_qs; }},
        {"an area by its id", watch, u"areaID"_qs, StepProperties::idText(area), {},
         [&] { return watch->areaID == area; }},
        {"an area by a text that is no id", watch, u"areaID"_qs, u"Home"_qs, u"That names nothing."_qs,
         [&] { return watch->areaID == area; }},
        {"a variable picked", watch, u"columnName"_qs, u"Total"_qs, {}, [&] { return watch->columnName == u"Total"_qs; }},
        {"a variable picked and cleared stores none", watch, u"columnName"_qs, QString(), {},
         [&] { return !watch->columnName; }},
        {"a condition of its own", watch, u"condition"_qs, true, {}, [&] { return watch->condition != nullptr; }},
        {"a test of the condition", watch, u"condition.test"_qs, u"IsOn"_qs, {},
         [&] { return watch->condition->test == ActionCondition::Test::isOn; }},
        {"a test there is not", watch, u"condition.test"_qs, u"IsBlue"_qs, u"“IsBlue” is not one of the tests."_qs,
         [&] { return watch->condition->test == ActionCondition::Test::isOn; }},
        {"the condition taken away", watch, u"condition"_qs, false, {}, [&] { return !watch->condition; }},
        {"a part of a condition that is gone", watch, u"condition.value"_qs, u"x"_qs,
         u"The step has no condition."_qs, [&] { return !watch->condition; }},
        {"asking first", watch, u"confirms"_qs, true, {}, [&] { return watch->confirms; }},
    };
    for (const Write& w : writes) {
        f.wait(1000);
        const qint64 steps = f.store->undoCount();
        // Made anew for each row, so an edit reported for an earlier row cannot pass for this
        // one's. The slot below holds it by reference, which is why the connection is cut before
        // the pass ends.
        StoreEdit told;
        const auto connection =
            QObject::connect(f.store.get(), &ProjectStore::edited, f.store.get(), [&](const StoreEdit& edit) { told = edit; });
        EXPECT_EQ(f.store->setStepProperty(owner, w.step->id, w.key, w.value), w.refusal.isEmpty()) << w.what;
        QObject::disconnect(connection);
        EXPECT_TRUE(w.holds()) << w.what;
        if (w.refusal.isEmpty()) {
            EXPECT_EQ(f.store->undoCount(), steps + 1) << w.what;
            // The report has to name this very step and key; the next check makes sure it does not
            // fall back on the flag `anything`.
            EXPECT_TRUE(told.wrote(PropertyTarget::step, w.step->id, w.key)) << w.what;
            EXPECT_FALSE(told.anything) << w.what;
        } else {
            EXPECT_EQ(f.store->undoCount(), steps) << w.what;
            EXPECT_EQ(f.store->statusMessage(), w.refusal) << w.what;
        }
    }
    EXPECT_FALSE(f.store->setStepProperty(owner, watch->id, u"noSuchGap"_qs, true));

    // Undo brings the step back as it was, exactly.
    f.wait(1000);
    // The archive's bytes cover the whole project, so a difference left anywhere by the edit and
    // its undo would show, not just one in stringValue. Comparing inside EXPECT_TRUE keeps a
    // failure from printing both snapshots.
    const QByteArray before = ProjectArchive::make(*f.store->project()).snapshot();
    // If this write were not taken, the undo below would take back the loop's last row instead, so
    // the test stops here.
    ASSERT_TRUE(f.store->setStepProperty(owner, watch->id, u"stringValue"_qs, u"Edited"_qs));
    f.store->undo();
    EXPECT_TRUE(ProjectArchive::make(*f.store->project()).snapshot() == before);
}
