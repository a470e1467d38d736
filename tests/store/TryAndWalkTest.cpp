/*
 * Checks how a ProjectStore enters and leaves preview, stages system events, tries a single flow
 * and walks a flow step by step. Many of the tests build a fresh PlayProject, hand it to a store
 * and then compare outcomes, log lines, mode and revision with the steps the project keeps by
 * pointer. Step ids are the link: the handlers and the project's own lists refer to the same
 * rules. Where two requests have to overlap, DelayedPreview replaces the fixture's preview, so a
 * start can be held back while a later request overtakes it.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewStepPerformer.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

using namespace kv;
using namespace kv::test;

namespace {

// Makes a new rule on every call, so two steps with similar text still have their own ids, by
// which the tests look up outcomes.
ActionRulePtr setText(const QString& text)
{
    auto step = ActionRule::make(ActionVerb::setText);
    step->stringValue = text;
    return step;
}

// A play of the project whose every start waits first, for as long as the next delay says.
class DelayedPreview final : public StorePreview
{
public:
    // Shared rather than owned outright, because a start that is still waiting keeps its own
    // reference to it.
    std::shared_ptr<PreviewRuntime> runtime;
    // Milliseconds, used up from the front, one for each start. Once the queue is empty a start
    // waits 0 ms.
    std::deque<int> delays;
    // Counts the calls of start, including those whose play has not begun yet or was overtaken.
    qsizetype starts = 0;

    DelayedPreview()
    {
        PreviewRuntime::Services services;
        services.performer = PreviewStepPerformer::make();
        runtime = PreviewRuntime::make(services);
    }
    std::optional<QString> projectURL() const override { return runtime->projectURL(); }
    void setProjectURL(const std::optional<QString>& folder) override { runtime->setProjectURL(folder); }
    std::shared_ptr<PreviewRuntime> playing() const override { return runtime; }
    QCoro::Task<> start(KelvasterProjectPtr project, QUuid screenID) override
    {
        // The count and the delay are taken before the first suspension, so overlapping starts get
        // their delays in the order they were called. With {120, 10} the first call waits 120 ms
        // and the second 10 ms, and the second therefore reaches the runtime first.
        ++starts;
        const int delay = delays.empty() ? 0 : delays.front();
        if (!delays.empty()) delays.pop_front();
        // The copy lives in the coroutine's frame and keeps the runtime alive through the sleep.
        // After resuming, the code uses only this copy and its parameters, not the members of the
        // object.
        const auto held = runtime;
        co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        co_await held->start(project, screenID);
    }
};

// Two screens. "Main" (the start screen) has a required, empty name field, so a save is refused;
// its opening handler sets a text; the app's launch sets two.
struct PlayProject
{
    KelvasterProjectPtr project;
    KScreenPtr main;
    KScreenPtr other;
    std::shared_ptr<KButton> go = std::make_shared<KButton>(u"ButtonGo"_qs, u"Go"_qs);
    std::shared_ptr<KButton> walk = std::make_shared<KButton>(u"ButtonWalk"_qs, u"Walk"_qs);
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"ListItems"_qs);
    QList<ActionRulePtr> goSteps = {setText(u"a"_qs), setText(u"b"_qs),
                                    ActionRule::make(ActionVerb::saveRecord),
                                    ActionRule::make(ActionVerb::clearForm)};
    QList<ActionRulePtr> helperSteps = {setText(u"h1"_qs), setText(u"h2"_qs), setText(u"h3"_qs),
                                        setText(u"h4"_qs)};
    // Kept apart from walkSteps because its module id can be filled in only once the helper module
    // exists, and because the walk tests compare the step they stand on with it.
    ActionRulePtr callHelper = ActionRule::make(ActionVerb::callModule);
    QList<ActionRulePtr> walkSteps;
    ActionRulePtr openingStep = setText(u"opened"_qs);
    QList<ActionRulePtr> launchSteps = {setText(u"l1"_qs), setText(u"l2"_qs)};

    PlayProject()
    {
        main = KScreen::make(u"Main"_qs, u"Main"_qs);
        other = KScreen::make(u"Other"_qs, u"Other"_qs);
        auto name = std::make_shared<KTextField>(u"TextFieldName"_qs);
        // The field is never given a value, so the saveRecord in goSteps is refused and the
        // clearForm after it is skipped.
        name->isRequired = true;
        list->rows = {{u"x"_qs}, {u"y"_qs}};
        list->setHandler(EventHandler::make(ActionTrigger::rowSelected, {setText(u"row"_qs)}));
        go->setHandler(EventHandler::make(ActionTrigger::tapped, goSteps));
        main->scrollForm->fields = {name, go, walk, list};
        main->setHandler(EventHandler::make(ActionTrigger::opening, {openingStep}));
        KelvasterProject::Parts parts;
        parts.screens = {main, other};
        parts.startScreenID = main->id;
        project = KelvasterProject::make(u"Play"_qs, u"com.example.play"_qs, parts);
        auto helper = KelvaModule::make(u"Helper"_qs);
        helper->steps = helperSteps;
        project->modules = {helper};
        // The call finds its module by id, so this follows the making of the helper. The flow of
        // the walk button is then s1, the call with h1 to h4 inside it, and s3.
        callHelper->moduleID = helper->id;
        walkSteps = {setText(u"s1"_qs), callHelper, setText(u"s3"_qs)};
        walk->setHandler(EventHandler::make(ActionTrigger::tapped, walkSteps));
        project->app->setHandler(EventHandler::make(ActionTrigger::launched, launchSteps));
    }
};

} // namespace

// --- Modes, situations and system events

TEST(PreviewModeTest, EnteringPreviewStartsOnceOnTheCurrentScreen)
{
    PlayProject p;
    StoreFixture f(p.project);
    f.store->setCurrentScreenID(p.other->id);
    ASSERT_TRUE(finish(f.store->switchMode(DesignerMode::preview)));
    // Asking for the mode already shown must not start a second play, which is why one start is
    // expected below after two switches.
    ASSERT_TRUE(finish(f.store->switchMode(DesignerMode::preview)));
    ASSERT_EQ(f.preview->starts.size(), 1);
    EXPECT_EQ(f.preview->starts.first().second, p.other->id);
    EXPECT_EQ(f.store->mode(), DesignerMode::preview);
    ASSERT_TRUE(finish(f.store->switchMode(DesignerMode::design)));
    EXPECT_EQ(f.store->mode(), DesignerMode::design);
    // Going into preview and back is not an edit of the project.
    EXPECT_FALSE(f.store->hasUnsavedChanges());
}

// Played from a screen a list's row fills, the play has no record there: the banner says so,
// and says nothing when the play starts on the start screen.
TEST(PreviewModeTest, PlayingFromAScreenARowFillsSaysItHasNoRecordYet)
{
    auto list = KScreen::make(u"ScreenBookings"_qs, u"Bookings"_qs);
    auto detail = KScreen::make(u"ScreenBookingDetail"_qs, u"Booking"_qs);
    auto bookings = std::make_shared<KListBox>(u"ListBoxBookings"_qs, u"Bookings"_qs);
    list->scrollForm->append(bookings);
    auto fill = ActionRule::make(ActionVerb::fillFormFromRow);
    // The target is the list whose row is read and the source is the screen it fills. This pairing
    // is what marks the detail screen as opened from a list.
    fill->targetObjectID = bookings->id;
    fill->sourceObjectID = detail->id;
    bookings->setHandler(EventHandler::make(ActionTrigger::rowSelected, {fill}));
    KelvasterProject::Parts parts;
    parts.screens = {list, detail};
    parts.startScreenID = list->id;
    StoreFixture f(KelvasterProject::make(u"Bookings"_qs, u"com.example.bookings"_qs, parts), std::nullopt, true);
    f.store->setCurrentScreenID(detail->id);
    ASSERT_TRUE(finish(f.store->switchMode(DesignerMode::preview)));
    ASSERT_TRUE(f.store->playRuntime());
    EXPECT_EQ(f.store->playRuntime()->notice(),
              u"Playing from ScreenBookingDetail, which is opened from a list: no record yet"_qs);

    ASSERT_TRUE(finish(f.store->switchMode(DesignerMode::design)));
    // The runtime outlives the play, and its notice is cleared by hand here. The last check then
    // speaks only of what the second start set.
    f.store->playRuntime()->setNotice(std::nullopt);
    f.store->setCurrentScreenID(list->id);
    ASSERT_TRUE(finish(f.store->switchMode(DesignerMode::preview)));
    EXPECT_EQ(f.store->playRuntime()->notice(), std::nullopt);
}

// Two requests for preview share one pending start, and a switch to design made meanwhile wins
// even though the start completes after it.
TEST(PreviewModeTest, OverlappingSwitchesKeepTheLastOne)
{
    PlayProject p;
    StoreFixture f(p.project);
    auto delayed = std::make_shared<DelayedPreview>();
    delayed->delays = {80};
    auto services = f.services();
    // Only the preview is exchanged; the other services stay the fixture's. The store made next is
    // the one under test, not the fixture's own.
    services.preview = delayed;
    ProjectStore store(p.project, std::nullopt, services);

    bool entered = false, again = false;
    auto entering = store.switchMode(DesignerMode::preview).then([&] { entered = true; });
    auto twice = store.switchMode(DesignerMode::preview).then([&] { again = true; });
    EXPECT_EQ(store.mode(), DesignerMode::design) << "preview shows only once the play has started";
    ASSERT_TRUE(finish(store.switchMode(DesignerMode::design)));
    // Both earlier requests must have run to their end before the mode is read. Checked sooner,
    // the test would pass even if a late start still switched the store to preview.
    ASSERT_TRUE(spinUntil([&] { return entered && again; }));
    EXPECT_EQ(delayed->starts, 1);
    EXPECT_EQ(store.mode(), DesignerMode::design) << "the switch back to design was made last";
}

// Setting the same situation twice logs one line, and the choice reaches the runtime while nothing
// plays.
TEST(PreviewModeTest, ASituationIsLoggedOnceAndKeptForTheNextPlay)
{
    PlayProject p;
    StoreFixture f(p.project, std::nullopt, true);
    auto& store = *f.store;
    store.setSituation(DataSituation::slowNetwork);
    store.setSituation(DataSituation::slowNetwork);
    EXPECT_EQ(logMessages(store), QStringList{u"Data: Slow Network — Fetches arrive after 4s"_qs});
    EXPECT_EQ(store.log().entries().first().kind, ActivityLog::Kind::info);
    EXPECT_EQ(store.playRuntime()->project(), nullptr) << "nothing plays in design";
    store.setSituation(DataSituation::empty);
    // The newest entry comes first in the log: the line for the second situation is found in front
    // of the one for the first.
    EXPECT_EQ(logMessages(store).first(), u"Data: Empty — No rows — what the first run looks like"_qs);
    EXPECT_EQ(store.playRuntime()->situation(), DataSituation::empty);
}

TEST(PreviewModeTest, StagedEventsTurnTheirFactOverAndTellWiredFromNothing)
{
    PlayProject p;
    // Wired, but the handler stops at its refused save: it was wired all the same.
    p.project->app->setHandler(
        EventHandler::make(ActionTrigger::networkChanged, {ActionRule::make(ActionVerb::saveRecord)}));
    StoreFixture f(p.project, std::nullopt, true);
    auto& store = *f.store;

    ASSERT_TRUE(finish(store.simulateSystemEvent(ActionTrigger::turned)));
    EXPECT_EQ(store.mode(), DesignerMode::preview) << "staging an event enters preview first";
    // Read after preview was entered but before the log line is awaited, so the single revision
    // added below belongs to the event's report and not to the change of mode.
    const qint64 revision = store.revision();
    ASSERT_TRUE(spinUntil([&] { return logMessages(store).size() == 1; }));
    EXPECT_EQ(store.playRuntime()->appFacts().value(u"Sideways"_qs), u"yes"_qs);
    EXPECT_EQ(logMessages(store).first(), u"App · Turned — nothing wired up"_qs);
    EXPECT_EQ(store.log().entries().first().kind, ActivityLog::Kind::info);
    EXPECT_EQ(store.revision(), revision + 1);
    EXPECT_FALSE(store.hasUnsavedChanges());

    ASSERT_TRUE(finish(store.simulateSystemEvent(ActionTrigger::turned)));
    ASSERT_TRUE(spinUntil([&] { return logMessages(store).size() == 2; }));
    // The second turn flips the fact back: Sideways goes from yes to no, so staging an event
    // toggles its fact rather than setting it.
    EXPECT_EQ(store.playRuntime()->appFacts().value(u"Sideways"_qs), u"no"_qs);

    ASSERT_TRUE(finish(store.simulateSystemEvent(ActionTrigger::networkChanged)));
    ASSERT_TRUE(spinUntil([&] { return logMessages(store).size() == 3; }));
    EXPECT_EQ(logMessages(store).first(), u"App · Network Changed"_qs);
    // Success here means that a handler was wired to the event. Its only step is a refused save,
    // yet the line neither reports a failure nor says that nothing was wired up.
    EXPECT_EQ(store.log().entries().first().kind, ActivityLog::Kind::success);
    EXPECT_EQ(store.playRuntime()->appFacts().value(u"Online"_qs), u"no"_qs);
}

// --- Trying

TEST(TryFlowTest, OutcomesOfEveryStepAndOneLineInTheLog)
{
    PlayProject p;
    StoreFixture f(p.project, std::nullopt, true);
    auto& store = *f.store;
    ASSERT_TRUE(finish(store.tryFlow(p.go, ActionTrigger::tapped, p.main)));
    EXPECT_EQ(store.mode(), DesignerMode::preview);
    // Both texts are set, the save is refused for the empty required field, and the step behind it
    // is skipped. The whole hash is compared, so an outcome from the launch or opening handler
    // would fail the test too.
    const QHash<QUuid, StepTrace::Outcome> expected = {{p.goSteps[0]->id, StepTrace::Outcome::ran},
                                                       {p.goSteps[1]->id, StepTrace::Outcome::ran},
                                                       {p.goSteps[2]->id, StepTrace::Outcome::refused},
                                                       {p.goSteps[3]->id, StepTrace::Outcome::skipped}};
    EXPECT_EQ(store.tryOutcomes(), expected)
        << "the opening and launch steps of the start are not this try's";
    EXPECT_EQ(logMessages(store).first(), u"Tried ButtonGo · Tapped: 1 refused, 1 skipped, 2 ran"_qs);
    EXPECT_EQ(store.log().entries().first().kind, ActivityLog::Kind::failure);
    EXPECT_FALSE(store.hasUnsavedChanges());

    // The next edit throws the outcomes away.
    kv::test::markChanged(store);
    EXPECT_TRUE(store.tryOutcomes().isEmpty());
}

// The parts are ordered as strings, not by their counts: "10 ran" comes before "2 refused" because
// the character 1 sorts before 2. By number the order would be the reverse.
TEST(TryFlowTest, SummaryPartsAreSortedAsText)
{
    QHash<QUuid, StepTrace::Outcome> outcomes;
    for (int i = 0; i < 10; ++i)
        outcomes.insert(QUuid::createUuid(), StepTrace::Outcome::ran);
    for (int i = 0; i < 2; ++i)
        outcomes.insert(QUuid::createUuid(), StepTrace::Outcome::refused);
    EXPECT_EQ(ProjectStore::tryOutcomeSummary(outcomes), u"10 ran, 2 refused"_qs);
    EXPECT_EQ(ProjectStore::tryOutcomeSummary({}), QString());
}

TEST(TryFlowTest, AFlowThatAsksFirstWaitsForTheConfirmation)
{
    PlayProject p;
    // The handler was wired in the constructor, but it holds the same rule object as goSteps, so
    // setting the flag now still reaches the flow.
    p.goSteps[0]->confirms = true;
    StoreFixture f(p.project, std::nullopt, true);
    auto& store = *f.store;
    ASSERT_TRUE(finish(store.tryFlow(p.go, ActionTrigger::tapped, p.main)));
    EXPECT_TRUE(store.tryOutcomes().isEmpty()) << "no step was skipped; none has run yet";
    EXPECT_EQ(logMessages(store).first(), u"Tried ButtonGo · Tapped: waits for a confirmation"_qs);
    EXPECT_EQ(store.log().entries().first().kind, ActivityLog::Kind::info);
}

TEST(TryFlowTest, ARowTriggerSelectsTheFirstRow)
{
    PlayProject p;
    StoreFixture f(p.project, std::nullopt, true);
    auto& store = *f.store;
    ASSERT_TRUE(finish(store.tryFlow(p.list, ActionTrigger::rowSelected, p.main)));
    // The default of -1 tells a missing selection from row 0. With the usual default of 0 the
    // check would pass even if no row had been selected.
    EXPECT_EQ(store.playRuntime()->selectedRows().value(p.list->id, -1), 0);
    EXPECT_EQ(logMessages(store).first(), u"Tried ListItems · Row Selected: 1 ran"_qs);
}

// --- Walking

TEST(WalkFlowTest, EachPositionReplaysTheFlowUpToThatManySteps)
{
    PlayProject p;
    StoreFixture f(p.project, std::nullopt, true);
    auto& store = *f.store;
    const auto flow = store.ownerSteps(StepOwner::handler(p.walk->id, ActionTrigger::tapped));
    // Three steps of the flow itself plus the four inside the helper module. The call counts as a
    // step of its own, so 3 + 4 = 7.
    EXPECT_EQ(store.countSteps(flow, 0), 7);

    // Start: the flow takes no step; the start's own handlers ran in full.
    ASSERT_TRUE(finish(store.walkFlow(0, p.walk, ActionTrigger::tapped, p.main)));
    EXPECT_EQ(store.walkPosition(), 0);
    EXPECT_TRUE(store.tryOutcomes().contains(p.openingStep->id));
    EXPECT_EQ(store.walkingStepID(), std::nullopt);
    // The opening step has an outcome as well, but l2 was traced last. At position 0 this is
    // therefore a step of the start and not one inside a module.
    EXPECT_EQ(store.walkingInsideModule(), p.launchSteps.last())
        << "the step traced last lies outside the flow";

    // Two steps: the first and the module call; the call is the node it stands on.
    const qint64 revision = store.revision();
    const qsizetype undo = store.undoCount();
    ASSERT_TRUE(finish(store.walkFlow(2, p.walk, ActionTrigger::tapped, p.main)));
    EXPECT_EQ(store.walkingStepID(), p.callHelper->id);
    EXPECT_EQ(store.selectedStepIDs(), QSet<QUuid>{p.callHelper->id});
    EXPECT_EQ(store.walkingInsideModule(), nullptr);
    // A walk counts a revision so that views can follow it, yet it adds no undo step and leaves
    // the project saved.
    EXPECT_EQ(store.revision(), revision + 1);
    EXPECT_EQ(store.undoCount(), undo);
    EXPECT_FALSE(store.hasUnsavedChanges());

    // Three: inside the module, shown on the call.
    ASSERT_TRUE(finish(store.walkFlow(3, p.walk, ActionTrigger::tapped, p.main)));
    // The budget of three goes to s1, the call and h1. The walk still stands on the call, since h1
    // is no node of this flow, and h2 has no outcome yet.
    EXPECT_EQ(store.walkingStepID(), p.callHelper->id);
    EXPECT_EQ(store.walkingInsideModule(), p.helperSteps.first());
    EXPECT_EQ(store.tryOutcomes().value(p.helperSteps.first()->id), StepTrace::Outcome::ran);
    EXPECT_FALSE(store.tryOutcomes().contains(p.helperSteps[1]->id));
    const auto session = store.walkTarget()->sessionID;

    // Back below the start walks as 0.
    ASSERT_TRUE(finish(store.walkFlow(-1, p.walk, ActionTrigger::tapped, p.main)));
    EXPECT_EQ(store.walkPosition(), 0);
    // Walking to another position replays the flow in a new session, so the id kept from the
    // previous position no longer matches.
    EXPECT_NE(store.walkTarget()->sessionID, session);
    EXPECT_EQ(store.playRuntime()->stepBudget(), std::nullopt);

    store.endWalk();
    EXPECT_EQ(store.walkPosition(), std::nullopt);
    EXPECT_EQ(store.walkTarget(), std::nullopt);
    EXPECT_EQ(store.mode(), DesignerMode::design) << "back to the design the walk began in";
    // Ending the walk clears its position and target but leaves the outcomes to be read in design.
    EXPECT_FALSE(store.tryOutcomes().isEmpty());

    // A walk begun while the app plays leaves it playing.
    ASSERT_TRUE(finish(store.switchMode(DesignerMode::preview)));
    ASSERT_TRUE(finish(store.walkFlow(0, p.walk, ActionTrigger::tapped, p.main)));
    store.endWalk();
    EXPECT_EQ(store.mode(), DesignerMode::preview);
}

// A walk that opened another screen and is then stopped leaves the window naming that screen (the
// canvas bar, the navigator), not the one the walk began on, back in the design it began in.
TEST(WalkFlowTest, AWalkStoppedOnAnotherScreenLeavesTheWindowNamingIt)
{
    PlayProject p;
    auto open = ActionRule::make(ActionVerb::openScreen);
    open->targetObjectID = p.other->id;
    auto button = std::make_shared<KButton>(u"ButtonOpen"_qs, u"Open"_qs);
    // The second step shows that the walk stops in time: with one step allowed, the flow has
    // opened the other screen and gone no further.
    button->setHandler(EventHandler::make(ActionTrigger::tapped, {open, setText(u"after"_qs)}));
    p.main->scrollForm->fields.append(button);
    StoreFixture f(p.project, std::nullopt, true);
    auto& store = *f.store;
    store.setCurrentScreenID(p.main->id);
    ASSERT_TRUE(finish(store.walkFlow(1, button, ActionTrigger::tapped, p.main)));
    ASSERT_EQ(store.playRuntime()->currentScreenID(), p.other->id);
    EXPECT_EQ(store.currentScreenID(), p.main->id) << "while walking, the flow's own screen";
    // Taken before the walk ends, because the store then takes over the runtime's screen, and that
    // move must not become an undo step.
    const qsizetype undo = store.undoCount();
    store.endWalk();
    EXPECT_EQ(store.playRuntime()->currentScreenID(), p.other->id);
    EXPECT_EQ(store.currentScreenID(), p.other->id);
    EXPECT_EQ(store.mode(), DesignerMode::design);
    EXPECT_EQ(store.undoCount(), undo);
    EXPECT_FALSE(store.hasUnsavedChanges());
}

// Launch and opening handlers are run by the restart itself, so a walk of one must hold its steps
// back there as well. At position 0 no outcome at all may appear, unlike in the walk of a button,
// where the start's handlers run in full.
TEST(WalkFlowTest, StartFlowsTakeNoStepDuringTheRestart)
{
    for (const auto trigger : {ActionTrigger::launched, ActionTrigger::opening}) {
        PlayProject p;
        StoreFixture f(p.project, std::nullopt, true);
        auto& store = *f.store;
        const KelvasterObjectPtr object = trigger == ActionTrigger::launched
                                              ? KelvasterObjectPtr(p.project->app)
                                              : KelvasterObjectPtr(p.main);
        ASSERT_TRUE(finish(store.walkFlow(0, object, trigger, p.main)));
        EXPECT_TRUE(store.tryOutcomes().isEmpty()) << rawText(trigger).toStdString();
        EXPECT_EQ(store.walkingStepID(), std::nullopt);

        ASSERT_TRUE(finish(store.walkFlow(1, object, trigger, p.main)));
        // One step allowed means l1 for the launch, with l2 left without an outcome, or the only
        // step of the opening handler.
        const auto first = trigger == ActionTrigger::launched ? p.launchSteps.first() : p.openingStep;
        EXPECT_EQ(store.walkingStepID(), first->id) << rawText(trigger).toStdString();
        if (trigger == ActionTrigger::launched) {
            EXPECT_FALSE(store.tryOutcomes().contains(p.launchSteps.last()->id)) << "the launch ran in full";
        }
    }
}

// Whichever walk was asked for last decides the position, even when an earlier one finishes its
// start after it.
TEST(WalkFlowTest, ALaterWalkStepSupersedesAnEarlierOneStillStarting)
{
    PlayProject p;
    StoreFixture f(p.project);
    auto delayed = std::make_shared<DelayedPreview>();
    auto services = f.services();
    services.preview = delayed;
    ProjectStore store(p.project, std::nullopt, services);
    ASSERT_TRUE(finish(store.switchMode(DesignerMode::preview)));

    // Set only after preview was entered, as that start would have used up the first delay. The
    // walk to 2 now waits 120 ms and the walk to 1 waits 10 ms.
    delayed->delays = {120, 10};
    bool early = false;
    auto slow = store.walkFlow(2, p.walk, ActionTrigger::tapped, p.main).then([&] { early = true; });
    ASSERT_TRUE(finish(store.walkFlow(1, p.walk, ActionTrigger::tapped, p.main)));
    // The slower walk must be over before the position is checked; otherwise it could still
    // overwrite the result after the test had passed.
    ASSERT_TRUE(spinUntil([&] { return early; }));
    EXPECT_EQ(store.walkPosition(), 1);
    EXPECT_EQ(store.walkingStepID(), p.walkSteps.first()->id);
}
