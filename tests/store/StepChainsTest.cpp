/*
 * Checks how the store finds, moves and deletes steps in nested flows, and how its commands for
 * modules and handlers change them. A StepOwner says whose steps are meant, a module's or those of
 * an object's handler for one trigger, and a StepChain says which list within them: the top one or
 * one nested under a step. The tests keep pointers to the fixture's steps and compare lists by
 * them, so they see that a step itself was moved rather than replaced by a like one. The revision
 * and undo count show whether a command counted as a change.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/KButton.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Names the flow by the button's id and the trigger, not by the handler object, so the owner stays
// usable when that handler is replaced or removed.
StepOwner buttonOwner(const NestedFixture& n)
{
    return StepOwner::handler(n.button->id, ActionTrigger::tapped);
}

// The branch and the loop above the fixture's deepest step of the button.
std::pair<ActionRulePtr, ActionRulePtr> branchAndLoop(const NestedFixture& n)
{
    // The tapped handler must still be as the fixture made it: the branch is taken as its first
    // step and the loop as the branch's first then-step, with no check that either is there.
    auto branch = n.button->handler(ActionTrigger::tapped)->steps.first();
    return {branch, branch->thenSteps.first()};
}

// Reduces steps to their verbs, so that a list's order can be compared without a pointer to each
// step.
QList<ActionVerb> verbs(const QList<ActionRulePtr>& steps)
{
    QList<ActionVerb> out;
    for (const auto& s : steps)
        out.append(s->verb);
    return out;
}

} // namespace

// The flow is a branch holding a loop holding the deep step. A chain names only the step directly
// above, so the deep step's chain carries the loop's id and not the branch's; the flag true picks
// that step's then-list.
TEST(StepChainsTest, ChainsNameEveryLevelOfTheThreeLevelFlow)
{
    NestedFixture n;
    StoreFixture f(n.project);
    const auto owner = buttonOwner(n);
    const auto [branch, loop] = branchAndLoop(n);
    const auto own = f.store->ownerSteps(owner);

    EXPECT_EQ(ProjectStore::findChain(own, ProjectStore::StepChain::top(), branch->id),
              ProjectStore::StepChain::top());
    EXPECT_EQ(ProjectStore::findChain(own, ProjectStore::StepChain::top(), loop->id),
              ProjectStore::StepChain::inside(branch->id, true));
    EXPECT_EQ(ProjectStore::findChain(own, ProjectStore::StepChain::top(), n.buttonDeep->id),
              ProjectStore::StepChain::inside(loop->id, true));
    // An unknown id gives no chain at all, which is different from the top chain.
    EXPECT_EQ(ProjectStore::findChain(own, ProjectStore::StepChain::top(), QUuid::createUuid()),
              std::nullopt);
    EXPECT_EQ(f.store->chainSteps(owner, ProjectStore::StepChain::inside(loop->id, true)),
              QList<ActionRulePtr>{n.buttonDeep});
    // A chain whose step is not in the flow reads as an empty list, so an empty result does not
    // prove that the chain exists.
    EXPECT_TRUE(
        f.store->chainSteps(owner, ProjectStore::StepChain::inside(QUuid::createUuid(), true)).isEmpty());
    // Flattening puts a step ahead of the steps nested in it, so the outermost comes first and the
    // deepest last.
    EXPECT_EQ(ProjectStore::flattenSteps(own), (QList<ActionRulePtr>{branch, loop, n.buttonDeep}));

    // A step under a verb without nested lists is found, but lies in no chain.
    branch->verb = ActionVerb::showAlert;
    EXPECT_EQ(findStep(own, n.buttonDeep->id), n.buttonDeep);
    EXPECT_EQ(ProjectStore::findChain(own, ProjectStore::StepChain::top(), n.buttonDeep->id), std::nullopt);
}

// The same step lies both in the branch and beside it. The whole list is looked through before any
// nested one; a search that went into the branch on the way would answer with the branch's
// then-list instead of the top.
TEST(StepChainsTest, FindChainPrefersTheListItselfOverAnEarlierNestedList)
{
    auto shared = ActionRule::make(ActionVerb::showAlert);
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->thenSteps = {shared};
    EXPECT_EQ(ProjectStore::findChain({branch, shared}, ProjectStore::StepChain::top(), shared->id),
              ProjectStore::StepChain::top());
}

// The deepest step goes first, which leaves the loop in place with an empty then-list. Removing
// the branch then takes the handler's last step, and with it the handler.
TEST(StepChainsTest, DeletingANestedStepAndTheOnlyStepOfAHandlerOrModule)
{
    NestedFixture n;
    StoreFixture f(n.project);
    const auto owner = buttonOwner(n);
    const auto [branch, loop] = branchAndLoop(n);
    const qint64 revision = f.store->revision();

    f.store->deleteStep(n.buttonDeep, owner);
    EXPECT_TRUE(loop->thenSteps.isEmpty());
    EXPECT_EQ(f.store->revision(), revision + 1);

    f.store->deleteStep(branch, owner);
    EXPECT_EQ(n.button->handler(ActionTrigger::tapped), nullptr) << "an emptied handler goes";

    // A module stands in the project in its own right and can be called by other flows, so it
    // outlives its last step, unlike a handler.
    const auto module = n.project->modules.first();
    f.store->deleteStep(module->steps.first(), StepOwner::module(module->id));
    EXPECT_EQ(n.project->modules.first(), module);
    EXPECT_TRUE(module->steps.isEmpty()) << "a module keeps an empty list";
}

// The clear step starts at index 2 of the handler's list. It moves behind the deep step in the
// loop, then to the front of that same list, and last to the front of the handler's list, ahead of
// the branch and the alert. Each move starts from the result of the one before.
TEST(StepChainsTest, MovingAfterAnAnchorIntoANestedListAndToTheStart)
{
    NestedFixture n;
    StoreFixture f(n.project);
    const auto owner = buttonOwner(n);
    const auto [branch, loop] = branchAndLoop(n);
    auto alert = ActionRule::make(ActionVerb::showAlert);
    auto clear = ActionRule::make(ActionVerb::clearForm);
    f.store->setOwnerSteps(owner, {branch, alert, clear});

    // Into the loop's then-list, after the deep step; the step keeps its id.
    f.store->moveStep(clear, n.buttonDeep, owner);
    EXPECT_EQ(loop->thenSteps, (QList<ActionRulePtr>{n.buttonDeep, clear}));
    EXPECT_EQ(f.store->ownerSteps(owner), (QList<ActionRulePtr>{branch, alert}));

    // To the head of the list it already lies in.
    f.store->moveStepToStart(clear, owner, ProjectStore::StepChain::inside(loop->id, true));
    EXPECT_EQ(loop->thenSteps, (QList<ActionRulePtr>{clear, n.buttonDeep}));

    // Back to the start of the handler's own list.
    f.store->moveStepToStart(clear, owner, ProjectStore::StepChain::top());
    EXPECT_EQ(verbs(f.store->ownerSteps(owner)),
              (QList<ActionVerb>{ActionVerb::clearForm, ActionVerb::branch, ActionVerb::showAlert}));
}

// A move takes a step out and puts it in elsewhere, so a target that is missing or goes away with
// the step would lose it. Such moves must be refused before anything is touched, which is why the
// revision and the undo count are compared as well as the lists.
TEST(StepChainsTest, MovesThatWouldLoseTheStepChangeNothing)
{
    NestedFixture n;
    StoreFixture f(n.project);
    const auto owner = buttonOwner(n);
    const auto [branch, loop] = branchAndLoop(n);
    auto alert = ActionRule::make(ActionVerb::showAlert);
    f.store->setOwnerSteps(owner, {branch, alert});
    f.wait(5000);
    kv::test::markChanged(*f.store);
    // Read only after the setup, since storing the steps and marking the change may move these
    // counts themselves.
    const qint64 revision = f.store->revision();
    const qsizetype undo = f.store->undoCount();

    f.store->moveStep(alert, alert, owner);                                                   // after itself
    // The deep step lies in the loop and the loop in the branch, so taking out the branch would
    // take the anchor with it.
    f.store->moveStep(branch, n.buttonDeep, owner);                                           // into itself
    f.store->moveStepToStart(branch, owner, ProjectStore::StepChain::inside(loop->id, true)); // into itself
    f.store->moveStep(alert, ActionRule::make(ActionVerb::showAlert), owner); // anchor elsewhere

    EXPECT_EQ(f.store->ownerSteps(owner), (QList<ActionRulePtr>{branch, alert}));
    EXPECT_EQ(loop->thenSteps, QList<ActionRulePtr>{n.buttonDeep});
    EXPECT_EQ(f.store->revision(), revision);
    EXPECT_EQ(f.store->undoCount(), undo);
}

// The list of owners leaves out the app object, so code that must reach every step has to ask for
// the app's handlers separately, by the app's id and trigger.
TEST(StepChainsTest, OwnersListModulesThenScreenHandlersButNotTheApp)
{
    NestedFixture n;
    StoreFixture f(n.project);
    EXPECT_EQ(f.store->stepOwners(),
              (QList<StepOwner>{StepOwner::module(n.project->modules.first()->id),
                                StepOwner::handler(n.button->id, ActionTrigger::tapped)}));
    // The app's handlers are still reachable by their owner.
    const auto app = StepOwner::handler(n.project->app->id, ActionTrigger::launched);
    EXPECT_EQ(ProjectStore::flattenSteps(f.store->ownerSteps(app)).last(), n.appDeep);

    // Storing an empty list for an object without a handler gives it an empty one.
    f.store->setOwnerSteps(StepOwner::handler(n.button->id, ActionTrigger::rowHeld), {});
    ASSERT_NE(n.button->handler(ActionTrigger::rowHeld), nullptr);
    EXPECT_TRUE(n.button->handler(ActionTrigger::rowHeld)->steps.isEmpty());
}

// --- Modules and handlers

TEST(ModuleCommandsTest, RenamingRefusesClashesAndIgnoresTheSameName)
{
    // Names are trimmed before they are compared. Refresh with spaces around it is the module's
    // own name and leaves the revision alone, Other is taken and gives only a message, and Reload
    // is stored without its spaces.
    NestedFixture n;
    StoreFixture f(n.project);
    const auto refresh = n.project->modules.first();
    const auto other = f.store->addModule(u"Other"_qs);
    const qint64 revision = f.store->revision();

    f.store->renameModule(refresh, u"  Refresh "_qs);
    EXPECT_EQ(f.store->revision(), revision);
    f.store->renameModule(refresh, u" Other"_qs);
    EXPECT_EQ(f.store->statusMessage(), u"A module called Other already exists."_qs);
    EXPECT_EQ(refresh->name, u"Refresh"_qs);
    f.store->renameModule(refresh, u" Reload "_qs);
    EXPECT_EQ(refresh->name, u"Reload"_qs);
    EXPECT_EQ(other->name, u"Other"_qs);
}

// Every call of the module is unhooked, one in a branch or a loop too, and the person is told which
// flows called it.
TEST(ModuleCommandsTest, DeletingUnhooksEveryCallSaysWhereAndClosesItsEditor)
{
    NestedFixture n;
    const auto refresh = n.project->modules.first();
    auto call = ActionRule::make(ActionVerb::callModule);
    call->moduleID = refresh->id;
    auto nestedCall = ActionRule::make(ActionVerb::callModule);
    nestedCall->moduleID = refresh->id;
    // One call goes into the branch and one onto the handler's own list, so finding both takes a
    // search of nested lists too.
    branchAndLoop(n).first->thenSteps.append(nestedCall);
    n.button->handler(ActionTrigger::tapped)->steps.append(call);
    StoreFixture f(n.project);
    // The module is open in its editor when it is deleted; the id kept for the editor has to be
    // cleared, or it would name a module that is gone.
    f.store->setEditingModuleID(refresh->id);

    f.store->deleteModule(refresh);
    EXPECT_TRUE(n.project->modules.isEmpty());
    EXPECT_EQ(call->moduleID, std::nullopt);
    EXPECT_EQ(nestedCall->moduleID, std::nullopt);
    EXPECT_EQ(f.store->editingModuleID(), std::nullopt);
    // Both calls lie in the same tapped handler, so the message names that flow once and not once
    // for each call.
    EXPECT_EQ(f.store->statusMessage().value_or(QString()),
              refresh->name + u" was called from "_qs + n.button->name +
                  u" · Tapped — those steps now call nothing."_qs);
}

TEST(ModuleCommandsTest, InputsAreNumberedFromTheCountAndRemovingClearsTheirReferences)
{
    auto module = KelvaModule::make(u"M"_qs);
    module->parameters = {std::make_shared<ModuleParameter>(u"input1"_qs),
                          std::make_shared<ModuleParameter>(u"input3"_qs)};
    auto reads = ActionRule::make(ActionVerb::showAlert);
    reads->valueRef = ValueRef{};
    reads->valueRef->parameterName = u"input3"_qs;
    auto nested = ActionRule::make(ActionVerb::showAlert);
    // This copies the reference, so the two steps hold separate ones and clearing the first leaves
    // the second as it is.
    nested->valueRef = reads->valueRef;
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->thenSteps = {nested};
    // Only if the input, or another one, is not empty.
    const auto askingAbout = [](const QString& input) {
        auto asks = ActionRule::make(ActionVerb::showAlert);
        asks->condition = std::make_shared<ActionCondition>();
        asks->condition->test = ActionCondition::Test::isNotEmpty;
        asks->condition->parameterName = input;
        return asks;
    };
    const auto asks = askingAbout(u"input3"_qs);
    const auto asksOther = askingAbout(u"input1"_qs);
    module->steps = {reads, branch, asks, asksOther};
    auto project = ProjectStore::untitledProject();
    project->modules = {module};
    StoreFixture f(project);

    // There are two inputs, so counting on would give input3, which is taken already; the new one
    // becomes input4 and names stay distinct.
    f.store->addModuleParameter(module);
    EXPECT_EQ(module->parameters.last()->name, u"input4"_qs);
    EXPECT_EQ(module->parameters.last()->kind, ModuleParameter::Kind::text);

    // Index 1 is input3, the input that the steps above refer to. Three inputs stood there after
    // the addition, so two are left.
    f.store->removeModuleParameter(module->parameters[1], module);
    EXPECT_EQ(module->parameters.size(), 2);
    EXPECT_EQ(reads->valueRef, std::nullopt);
    EXPECT_TRUE(nested->valueRef.has_value()) << "only top-level steps are cleared";
    EXPECT_EQ(asks->condition, nullptr) << "a condition on the removed input asks nothing any more";
    // A condition on another input has to survive, so clearing goes by the input's name and not by
    // whether a step has a condition. The assertion also guards the access that follows.
    ASSERT_NE(asksOther->condition, nullptr);
    EXPECT_EQ(asksOther->condition->parameterName, u"input1"_qs);
}

TEST(ModuleCommandsTest, HandlerShortcutsReplaceOrAppendAndSelectTheTrigger)
{
    NestedFixture n;
    StoreFixture f(n.project);
    const auto old = n.button->handler(ActionTrigger::tapped);
    // The old handler gets a note, so that the empty notes of the new one show that a whole
    // handler was put in its place and not just its steps.
    old->notes.append(HandlerNote{QUuid::createUuid(), u"note"_qs, {}, false, {}});
    const qint64 revision = f.store->revision();

    const auto fresh =
        f.store->replaceHandlerWithStep(ActionVerb::showAlert, n.button, ActionTrigger::tapped);
    EXPECT_NE(fresh->id, old->id);
    EXPECT_EQ(n.button->handler(ActionTrigger::tapped), fresh);
    EXPECT_EQ(fresh->steps.size(), 1);
    EXPECT_TRUE(fresh->notes.isEmpty());
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::tapped);
    // Replacing the handler and adding its step count as one change together.
    EXPECT_EQ(f.store->revision(), revision + 1);

    // The first call finds no steps for this trigger and makes the handler, and the second adds to
    // it. Equal verbs are not merged: each call gives a step with an id of its own, and the new
    // one goes last.
    const auto a = f.store->appendStepToHandler(ActionVerb::clearForm, n.button, ActionTrigger::rowHeld);
    const auto b = f.store->appendStepToHandler(ActionVerb::clearForm, n.button, ActionTrigger::rowHeld);
    EXPECT_EQ(n.button->handler(ActionTrigger::rowHeld)->steps, (QList<ActionRulePtr>{a, b}));
    EXPECT_NE(a->id, b->id);
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::rowHeld);

    // This command takes an owner instead of an object and trigger, and it too makes the handler
    // when the trigger has none.
    const auto added =
        f.store->addStep(ActionVerb::showAlert, StepOwner::handler(n.button->id, ActionTrigger::ticks));
    EXPECT_EQ(n.button->handler(ActionTrigger::ticks)->steps, QList<ActionRulePtr>{added});
}

// A module belongs to the screen named as its home, and to none once that is reset, so callers
// must expect null. A handler belongs to the screen that holds its object.
TEST(ModuleCommandsTest, ScreenOfAnOwner)
{
    NestedFixture n;
    StoreFixture f(n.project);
    const auto module = n.project->modules.first();
    EXPECT_EQ(f.store->screenForOwner(StepOwner::module(module->id)), n.detail);
    module->homeScreenID.reset();
    EXPECT_EQ(f.store->screenForOwner(StepOwner::module(module->id)), nullptr);
    EXPECT_EQ(f.store->screenForOwner(StepOwner::handler(n.button->id, ActionTrigger::tapped)), n.orders);
    // The app's handlers belong to the start screen, else the first one.
    EXPECT_EQ(f.store->screenForOwner(StepOwner::handler(n.project->app->id, ActionTrigger::launched)),
              n.orders);
}
