/*
 * Checks the commands that edit flows of steps: selecting, deleting, duplicating, grouping steps
 * into a module and extracting a whole flow. The tests share one small board and keep pointers to
 * the very steps the project holds, so they can prepare a step directly and recognise it in the
 * result. Commands work on the store's current selection or on an owner, which names the object
 * and trigger a flow belongs to. Refused commands are checked for leaving the project as it was.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/KButton.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

ActionRulePtr step(ActionVerb verb)
{
    return ActionRule::make(verb);
}

// A button whose tapped flow is four steps, the second a branch with two steps in its then-list,
// and whose rowHeld flow is one step.
struct Board
{
    KScreenPtr screen = KScreen::make(u"Main"_qs, u"Main"_qs);
    std::shared_ptr<KButton> button = std::make_shared<KButton>(u"ButtonGo"_qs, u"Go"_qs);
    QList<ActionRulePtr> flow = {step(ActionVerb::deleteRecord), step(ActionVerb::branch),
                                 step(ActionVerb::showAlert), step(ActionVerb::clearForm)};
    QList<ActionRulePtr> inner = {step(ActionVerb::setText), step(ActionVerb::setValue)};
    ActionRulePtr held = step(ActionVerb::showAlert);
    StepOwner owner;
    // Has to stay the last member. Members are built in the order they are declared, and building
    // this one calls make(), which uses the screen, the button and the steps above.
    StoreFixture f;

    Board() : f(make()) { owner = StepOwner::handler(button->id, ActionTrigger::tapped); }
    KelvasterProjectPtr make()
    {
        // Hangs the two inner steps under the branch, so they belong to the tapped flow without
        // being in its top list.
        flow[1]->thenSteps = inner;
        button->setHandler(EventHandler::make(ActionTrigger::tapped, flow));
        button->setHandler(EventHandler::make(ActionTrigger::rowHeld, {held}));
        screen->scrollForm->fields = {button};
        KelvasterProject::Parts parts;
        parts.screens = {screen};
        parts.startScreenID = screen->id;
        return KelvasterProject::make(u"Board"_qs, u"com.example.board"_qs, parts);
    }
    // Starts from an empty selection and adds the steps one by one, so the last one given becomes
    // the current step. A step given twice would be taken out again, since adding a selected step
    // removes it.
    void select(const QList<ActionRulePtr>& steps)
    {
        f.store->selectStep(std::nullopt, false);
        for (const auto& s : steps)
            f.store->selectStep(s->id, true);
    }
    // The top list of the tapped flow as the store has it now; nested steps are reached through
    // their branch.
    QList<ActionRulePtr> own() const { return f.store->ownerSteps(owner); }
};

} // namespace

TEST(BoardCommandsTest, SelectingExtendingAndClearing)
{
    Board b;
    auto& store = *b.f.store;
    store.setSelectedCableID(u"v-x"_qs);
    store.selectStep(b.flow[0]->id, false);
    // Selecting a node lets go of the cable, but clearing the nodes does not, as the end of this
    // test shows.
    EXPECT_EQ(store.selectedCableID(), std::nullopt);
    store.selectStep(b.flow[2]->id, true);
    // The step added last becomes the current one, while the first stays selected.
    EXPECT_EQ(store.selectedStepID(), b.flow[2]->id);
    store.selectStep(b.flow[0]->id, true); // selected but not current: taken out
    EXPECT_EQ(store.selectedStepID(), b.flow[2]->id);
    store.selectStep(b.flow[2]->id, true); // the only one left
    EXPECT_EQ(store.selectedStepID(), std::nullopt);
    EXPECT_TRUE(store.selectedStepIDs().isEmpty());

    store.setSelectedCableID(u"v-x"_qs);
    store.selectStep(std::nullopt, false);
    EXPECT_EQ(store.selectedCableID(), u"v-x"_qs) << "clearing the nodes keeps the cable";
}

TEST(BoardCommandsTest, DeletingASelectionInnermostFirst)
{
    Board b;
    auto& store = *b.f.store;
    // Picks a nested step together with the branch that holds it.
    b.select({b.inner[0], b.flow[1]});
    const auto order = store.selectedStepsInOrder();
    ASSERT_EQ(order.size(), 2);
    EXPECT_EQ(order[0].step, b.flow[1]) << "a step comes before the steps nested in it";
    const qint64 revision = store.revision();
    store.deleteSelectedSteps();
    EXPECT_EQ(b.own(), (QList<ActionRulePtr>{b.flow[0], b.flow[2], b.flow[3]}));
    // One revision for each deleted step. The nested step therefore went first, while it could
    // still be found; deleting the branch before it would have taken it along.
    EXPECT_EQ(store.revision(), revision + 2);
    EXPECT_TRUE(store.selectedStepIDs().isEmpty());

    b.select({b.held});
    store.deleteSelectedSteps();
    // A handler that loses its last step is removed, not kept with an empty list.
    EXPECT_EQ(b.button->handler(ActionTrigger::rowHeld), nullptr);

    // Ids of steps that are gone select nothing that can be deleted; they stay selected.
    store.setSelectedStepIDs({b.held->id});
    store.deleteSelectedSteps();
    EXPECT_EQ(store.selectedStepIDs(), QSet<QUuid>{b.held->id});
}

TEST(BoardCommandsTest, DeletingCablesByTheirKindLetter)
{
    struct Case
    {
        // The letter before the first hyphen of a cable id; the rest is the id of a step.
        QString kind;
        bool clearsTarget;
        bool clearsRef;
    };
    // For r and w the value reference goes, for v the target object. An f cable changes neither
    // field and stays selected.
    for (const auto& c : {Case{u"r"_qs, false, true}, Case{u"w"_qs, false, true}, Case{u"v"_qs, true, false},
                          Case{u"f"_qs, false, false}}) {
        Board b;
        auto& store = *b.f.store;
        // Both fields are filled in every case, so the test sees what is cleared and also that the
        // other field is left alone.
        b.flow[0]->targetObjectID = b.button->id;
        b.flow[0]->valueRef = ValueRef{};
        // The id written without braces has hyphens of its own, so only the first hyphen of the
        // cable id can be the divider.
        const QString cable = c.kind + u'-' + b.flow[0]->id.toString(QUuid::WithoutBraces);
        store.setSelectedCableID(cable);
        store.deleteSelectedCable();
        EXPECT_EQ(!b.flow[0]->targetObjectID, c.clearsTarget) << c.kind.toStdString();
        EXPECT_EQ(!b.flow[0]->valueRef, c.clearsRef) << c.kind.toStdString();
        // The cable is deselected only if deleting it cleared something.
        EXPECT_EQ(store.selectedCableID().has_value(), !(c.clearsTarget || c.clearsRef));
    }
    // A wrong id, a missing hyphen and an empty id: none may end up clearing the reference of a
    // step.
    for (const QString& malformed : {u"r-not-a-uuid"_qs, u"rnohyphen"_qs, u"r-"_qs}) {
        Board b;
        b.flow[0]->valueRef = ValueRef{};
        b.f.store->setSelectedCableID(malformed);
        b.f.store->deleteSelectedCable();
        EXPECT_TRUE(b.flow[0]->valueRef.has_value()) << malformed.toStdString();
    }
}

TEST(BoardCommandsTest, DuplicatingANestedNodeKeepsItInItsList)
{
    Board b;
    auto& store = *b.f.store;
    b.inner[0]->position = WirePosition{100, 40};
    b.inner[0]->thenSteps = {step(ActionVerb::showAlert)};
    const auto copy = store.duplicateStep(b.inner[0]->id);
    ASSERT_NE(copy, nullptr);
    // The copy goes right behind its original, inside the branch and not at the end of the top
    // list.
    EXPECT_EQ(b.flow[1]->thenSteps, (QList<ActionRulePtr>{b.inner[0], copy, b.inner[1]}));
    // Moved by 26 both ways, from 100, 40 to 126, 66, so that it does not cover the original.
    EXPECT_EQ(copy->position, (WirePosition{126, 66}));
    // Steps nested in the copy are copied too, under ids of their own; shared ids would make
    // lookups by id ambiguous.
    EXPECT_NE(copy->thenSteps.first()->id, b.inner[0]->thenSteps.first()->id);
    EXPECT_EQ(store.selectedStepIDs(), QSet<QUuid>{copy->id});
    // A step that was never placed has nothing to move from, so its copy has no position either.
    EXPECT_EQ(store.duplicateStep(b.flow[2]->id)->position, std::nullopt);
}

// --- Grouping

TEST(GroupingTest, RefusalsInTheOrderOfTheChecks)
{
    struct Case
    {
        QList<int> picks; // indexes into: flow 0..3, inner 4..5, held 6
        QString message;
    };
    // One node alone; steps of the tapped and the rowHeld flow; the branch and a step within its
    // then-list; and the first and third step with the second left out.
    const QList<Case> cases = {
        {{0}, u"Pick two nodes or more to give them a name."_qs},
        {{0, 6}, u"Those nodes are in different flows."_qs},
        {{1, 4}, u"Those nodes are on different ways out of a branch."_qs},
        {{0, 2}, u"Pick nodes that follow one another."_qs},
    };
    for (const auto& c : cases) {
        Board b;
        // Joined in this order to give the indexes used above: four steps of the flow, two inner
        // ones, then the held one as number 6.
        QList<ActionRulePtr> all = b.flow + b.inner + QList<ActionRulePtr>{b.held};
        QList<ActionRulePtr> picked;
        for (int i : c.picks)
            picked.append(all[i]);
        b.select(picked);
        const qint64 revision = b.f.store->revision();
        EXPECT_EQ(b.f.store->groupNodesIntoModule(u"M"_qs), nullptr);
        EXPECT_EQ(b.f.store->statusMessage(), c.message);
        // A refusal shows its sentence but changes nothing in the project, so no revision is used
        // up.
        EXPECT_EQ(b.f.store->revision(), revision);
        EXPECT_TRUE(b.f.store->project()->modules.isEmpty());
    }
}

TEST(GroupingTest, ARunOfNodesBecomesAModuleCalledInItsPlace)
{
    Board b;
    auto& store = *b.f.store;
    // Takes the name that will be suggested. The suggestion does not look at names in use; the
    // number is added when the module is made.
    store.addModule(u"DeleteTheRecord"_qs);
    b.flow[0]->position = WirePosition{10, 20};
    // The second grouped step reads the first one's result; the step after them does too.
    b.flow[2]->valueRef = ValueRef{};
    b.flow[2]->valueRef->stepID = b.flow[0]->id;
    b.flow[3]->valueRef = ValueRef{};
    b.flow[3]->valueRef->stepID = b.flow[0]->id;
    // Picked out of order on purpose: the module must follow the order of the flow, and the
    // suggested name comes from the first step there, not from the first one picked.
    b.select({b.flow[2], b.flow[0], b.flow[1]});
    EXPECT_EQ(store.suggestedModuleName(), u"DeleteTheRecord"_qs);

    const auto module = store.groupNodesIntoModule(store.suggestedModuleName());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->name, u"DeleteTheRecord2"_qs);
    EXPECT_EQ(module->summary, u"Made on the board out of 3 nodes"_qs);
    EXPECT_EQ(module->homeScreenID, b.screen->id);
    ASSERT_EQ(module->steps.size(), 3);
    // The module gets copies with new ids, so references among the grouped steps have to be moved
    // to the copies.
    EXPECT_NE(module->steps[0]->id, b.flow[0]->id);
    EXPECT_EQ(module->steps[2]->valueRef->stepID, module->steps[0]->id) << "copies read copies";
    EXPECT_EQ(b.flow[3]->valueRef->stepID, b.flow[0]->id) << "what stays in the flow is not rewritten";

    const auto own = b.own();
    // Three of the four steps give way to one call, which leaves the call and the last step.
    ASSERT_EQ(own.size(), 2);
    EXPECT_EQ(own[0]->verb, ActionVerb::callModule);
    EXPECT_EQ(own[0]->moduleID, module->id);
    // The call stands where the first grouped step stood.
    EXPECT_EQ(own[0]->position, (WirePosition{10, 20}));
    EXPECT_EQ(own[1], b.flow[3]);
    EXPECT_EQ(store.selectedStepIDs(), QSet<QUuid>{own[0]->id});
    EXPECT_EQ(logMessages(store).first(), u"Made the module DeleteTheRecord2 out of 3 nodes."_qs);
}

TEST(GroupingTest, NodesOfOneThenListStayInIt)
{
    Board b;
    b.select({b.inner[1], b.inner[0]});
    const auto module = b.f.store->groupNodesIntoModule(u"Inner"_qs);
    ASSERT_NE(module, nullptr);
    // Both inner steps give way to one call, and it stays in the branch.
    ASSERT_EQ(b.flow[1]->thenSteps.size(), 1);
    EXPECT_EQ(b.flow[1]->thenSteps.first()->moduleID, module->id);
    // Neither grouped step had a position to hand on.
    EXPECT_EQ(b.flow[1]->thenSteps.first()->position, std::nullopt);
}

TEST(GroupingTest, WithoutASelectionTheSuggestionIsModule)
{
    Board b;
    EXPECT_EQ(b.f.store->suggestedModuleName(), u"Module"_qs);
}

// --- Extracting a whole flow

TEST(ExtractModuleTest, TheFlowBecomesOneCallAndUndoBringsItBack)
{
    Board b;
    auto& store = *b.f.store;
    b.flow[2]->valueRef = ValueRef{};
    // The third step reads the first one's result, so the extracted copy of it must point at the
    // first copy.
    b.flow[2]->valueRef->stepID = b.flow[0]->id;
    // Changes close together in time count as one undo step, so time passes before the extraction.
    b.f.wait(5000);
    const auto module = store.extractModule(b.owner, u"Go"_qs);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->summary, u"Extracted from ButtonGo_Tapped"_qs);
    EXPECT_EQ(module->steps.size(), 4);
    EXPECT_EQ(module->steps[2]->valueRef->stepID, module->steps[0]->id);
    EXPECT_EQ(module->homeScreenID, b.screen->id);
    EXPECT_EQ(store.editingModuleID(), module->id);
    ASSERT_EQ(b.own().size(), 1);
    EXPECT_EQ(b.own().first()->moduleID, module->id);

    // The flow is by now a single call. It can be extracted again, and as Go is taken the second
    // module becomes Go2.
    EXPECT_EQ(store.extractModule(b.owner, u"Go"_qs)->name, u"Go2"_qs);
    EXPECT_EQ(store.ownerName(StepOwner::module(module->id)), u"Go"_qs);
    // No object has this new id, so there is no flow to extract and no module is made.
    EXPECT_EQ(store.extractModule(StepOwner::handler(QUuid::createUuid(), ActionTrigger::tapped), u"X"_qs),
              nullptr);

    b.f.wait(5000);
    store.undo();
    b.f.wait(5000);
    store.undo();
    // Two undos have taken back both extractions, and the flow has its four steps again.
    EXPECT_EQ(store.project()->modules.size(), 0);
    EXPECT_EQ(store.ownerSteps(b.owner).size(), 4);
}

TEST(ExtractModuleTest, ANoteOnAnObjectWithoutAHandlerMakesOne)
{
    Board b;
    HandlerNote note{QUuid::createUuid(), u"Check stock first"_qs, QDateTime(), true, QString()};
    b.f.store->addHandlerNote(note, b.button, ActionTrigger::valueChanged);
    const auto handler = b.button->handler(ActionTrigger::valueChanged);
    // The button had no handler for this trigger, so the note creates one. It may stand without
    // steps, unlike a handler emptied by deleting.
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->steps.isEmpty());
    EXPECT_EQ(handler->notes, QList<HandlerNote>{note});
}
