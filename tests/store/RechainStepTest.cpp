/*
 * Checks how the store moves an action step with rechainStep: within a handler's list, into a
 * branch's yes list, out of another handler, and the moves it must turn down. Each test builds a
 * board whose step pointers serve as handles: steps are named by their ids, and the outcome is
 * read through ownerSteps or a branch's thenSteps. The store's revision tells whether a call
 * counted as a change.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/KButton.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A button whose tapped flow is alert, branch (yes: set text, set value), clear form, and whose
// rowHeld flow is one alert.
struct RechainBoard
{
    KScreenPtr screen = KScreen::make(u"Main"_qs, u"Main"_qs);
    std::shared_ptr<KButton> button = std::make_shared<KButton>(u"ButtonGo"_qs, u"Go"_qs);
    QList<ActionRulePtr> flow = {ActionRule::make(ActionVerb::showAlert), ActionRule::make(ActionVerb::branch),
                                 ActionRule::make(ActionVerb::clearForm)};
    QList<ActionRulePtr> inner = {ActionRule::make(ActionVerb::setText), ActionRule::make(ActionVerb::setValue)};
    ActionRulePtr held = ActionRule::make(ActionVerb::showAlert);
    StepOwner tapped;
    StepOwner rowHeld;
    // Stays last among the fields: its initialiser calls make(), which reads flow, inner, held,
    // button and screen, and C++ initialises members in the order they are declared. Moved up,
    // make() would use members not yet constructed.
    StoreFixture f;

    RechainBoard() : f(make())
    {
        tapped = StepOwner::handler(button->id, ActionTrigger::tapped);
        rowHeld = StepOwner::handler(button->id, ActionTrigger::rowHeld);
    }
    KelvasterProjectPtr make()
    {
        // The yes list hangs on the branch step itself, so ownerSteps of the tapped handler counts
        // three steps, not five.
        flow[1]->thenSteps = inner;
        button->setHandler(EventHandler::make(ActionTrigger::tapped, flow));
        button->setHandler(EventHandler::make(ActionTrigger::rowHeld, {held}));
        screen->scrollForm->fields = {button};
        KelvasterProject::Parts parts;
        parts.screens = {screen};
        parts.startScreenID = screen->id;
        return KelvasterProject::make(u"Board"_qs, u"com.example.board"_qs, parts);
    }
    static QList<QUuid> ids(const QList<ActionRulePtr>& steps)
    {
        QList<QUuid> out;
        for (const auto& s : steps)
            out << s->id;
        return out;
    }
};

} // namespace

TEST(RechainStepTest, MovesAfterAStepOrToTheStartOfAListAsOneUndoStep)
{
    RechainBoard b;
    auto& store = *b.f.store;
    const qint64 before = store.revision();
    // The clear-form step to the start of the branch's yes list.
    ASSERT_TRUE(store.rechainStep(b.flow[2]->id, b.tapped, ProjectStore::StepChain::inside(b.flow[1]->id, true),
                                  std::nullopt));
    // The moved step leaves the top list, which goes from three steps to two, and heads the yes
    // list because no step was given to follow.
    EXPECT_EQ(RechainBoard::ids(store.ownerSteps(b.tapped)), (QList<QUuid>{b.flow[0]->id, b.flow[1]->id}));
    EXPECT_EQ(RechainBoard::ids(b.flow[1]->thenSteps), (QList<QUuid>{b.flow[2]->id, b.inner[0]->id, b.inner[1]->id}));
    EXPECT_EQ(store.revision(), before + 1);
    store.undo();
    // Asked of the store and not of b.flow: undo puts in a project read back from saved bytes, so
    // the board's own pointers may no longer be the store's.
    EXPECT_EQ(store.ownerSteps(b.tapped).size(), 3);

    // A step back after the one it already follows: the same list, but a change all the same.
    RechainBoard c;
    const qint64 start = c.f.store->revision();
    ASSERT_TRUE(c.f.store->rechainStep(c.flow[1]->id, c.tapped, {}, c.flow[0]->id));
    EXPECT_EQ(RechainBoard::ids(c.f.store->ownerSteps(c.tapped)), RechainBoard::ids(c.flow));
    EXPECT_EQ(c.f.store->revision(), start + 1);
}

TEST(RechainStepTest, AStepFromAnotherFlowLeavesIt)
{
    RechainBoard b;
    auto& store = *b.f.store;
    ASSERT_TRUE(store.rechainStep(b.held->id, b.tapped, {}, b.flow[0]->id));
    EXPECT_EQ(RechainBoard::ids(store.ownerSteps(b.tapped)),
              (QList<QUuid>{b.flow[0]->id, b.held->id, b.flow[1]->id, b.flow[2]->id}));
    EXPECT_TRUE(store.ownerSteps(b.rowHeld).isEmpty());
    // A step to the start of a handler the object does not have yet: the handler is made.
    const auto appears = StepOwner::handler(b.button->id, ActionTrigger::appears);
    ASSERT_TRUE(store.rechainStep(b.inner[1]->id, appears, {}, std::nullopt));
    EXPECT_EQ(RechainBoard::ids(store.ownerSteps(appears)), QList<QUuid>{b.inner[1]->id});
    // The step came out of a nested list, though the call names just where it goes: the store
    // finds the source by the step's id.
    EXPECT_EQ(RechainBoard::ids(b.flow[1]->thenSteps), QList<QUuid>{b.inner[0]->id});
}

TEST(RechainStepTest, RefusesWhatWouldLoseAStep)
{
    RechainBoard b;
    auto& store = *b.f.store;
    const qint64 before = store.revision();
    // The rows break these conditions: the step and the parent must exist, the step to follow must
    // be in the target list, and a step can go neither after itself nor below itself.
    const struct
    {
        const char* what;
        QUuid step;
        ProjectStore::StepChain chain;
        std::optional<QUuid> after;
    } refused[] = {
        {"after itself", b.flow[0]->id, {}, b.flow[0]->id},
        {"after a step inside it", b.flow[1]->id, {}, b.inner[0]->id},
        {"into its own yes list", b.flow[1]->id, ProjectStore::StepChain::inside(b.flow[1]->id, true), std::nullopt},
        {"an unknown step", QUuid::createUuid(), {}, std::nullopt},
        {"after a step of another flow", b.flow[0]->id, {}, b.held->id},
        {"into a missing parent", b.flow[0]->id, ProjectStore::StepChain::inside(QUuid::createUuid(), true),
         std::nullopt},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(store.rechainStep(c.step, b.tapped, c.chain, c.after)) << c.what;
    EXPECT_EQ(store.revision(), before);
    EXPECT_EQ(RechainBoard::ids(store.ownerSteps(b.tapped)), RechainBoard::ids(b.flow));
    EXPECT_EQ(b.flow[1]->thenSteps.size(), 2);
}
