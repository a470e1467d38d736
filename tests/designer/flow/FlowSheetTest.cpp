// The flow sheet's header: what it shows of the object and its flows, zoom, remove, tidy, the
// module-naming prompt, and the walk forward and back through a branch in the preview.

#include "designer/flow/FlowSupport.h"

#include "core/models/behaviour/WirePosition.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/WireBoardView.h"
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/SentenceArea.h"
#include "designer/flow/WireCanvas.h"
#include "core/models/objects/KApp.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/ElidedLabel.h"
#include "designer/kit/SegmentedPicker.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A shown sheet on the save object's tapped flow, over the store of FlowFixture. The sheet belongs
// to the derived struct, so it is destroyed before the store it refers to.
struct SheetFixture : FlowFixture
{
    std::unique_ptr<WireSheetView> sheet;

    SheetFixture()
    {
        sheet = std::make_unique<WireSheetView>(*store, saveTarget());
        sheet->resize(1240, 820);
        sheet->show();
        flowSettle();
    }
    // Lets waiting events run, refreshes the sheet, then lets the events of that refresh run. The
    // refresh is explicit because tests also change steps directly, without going through the
    // store.
    void settle()
    {
        flowSettle();
        sheet->refresh();
        flowSettle();
    }
};

} // namespace

TEST(FlowSheet, TheHeaderNamesTheObjectAndSumsUpItsFlows)
{
    SheetFixture f;
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::tapped) << "coming on screen selects the target's trigger";
    EXPECT_EQ(f.sheet->objectName()->text(), u"ButtonSave"_qs);
    EXPECT_EQ(f.sheet->scopePicker()->titles(), (QStringList{u"This object"_qs, u"Whole screen"_qs}));
    EXPECT_EQ(f.sheet->scopePicker()->toolTip(), u"Every object of this screen that has a flow, on one board"_qs);
    EXPECT_EQ(f.sheet->summaryLabel()->text(), u"1 flow, 7 steps"_qs);
    EXPECT_TRUE(f.sheet->commandGroup()->isVisible());
    EXPECT_FALSE(f.sheet->walkControls()->isVisible());
    EXPECT_EQ(f.sheet->walkButton()->toolTip(), u"Run the flow one step at a time"_qs);

    // A handler without steps does not count as a flow, so the summary still says there is nothing
    // yet.
    f.name->setHandler(EventHandler::make(ActionTrigger::textChanged));
    auto other = std::make_unique<WireSheetView>(*f.store, StoreFlowTarget{{}, f.name->id, ActionTrigger::textChanged});
    EXPECT_EQ(other->flowSummary(), u"nothing yet \u2014 say it, or pull a cable"_qs);
    // Setting a handler for the same trigger replaces the empty one. The summary is worked out at
    // the call, so the new count shows without a refresh, in the singular for one step.
    f.name->setHandler(EventHandler::make(ActionTrigger::textChanged, {flowStep(ActionVerb::playHaptic)}));
    EXPECT_EQ(other->flowSummary(), u"1 flow, 1 step"_qs);

    // A selected trigger the object does not offer is ignored.
    f.store->setSelectedTrigger(ActionTrigger::rowSelected);
    // The store now holds rowSelected, yet the sheet stays on the trigger it was opened with.
    EXPECT_EQ(f.sheet->flowTrigger(), ActionTrigger::tapped);
}

TEST(FlowSheet, WholeScreenPutsTheOpenObjectLastWhenItHasNoFlow)
{
    SheetFixture f;
    auto sheet = std::make_unique<WireSheetView>(*f.store, StoreFlowTarget{{}, f.name->id, ActionTrigger::textChanged});
    // In the scope of one object the board holds just that object, whether or not it has a flow.
    EXPECT_EQ(sheet->boardObjects(), QList<KelvasterObjectPtr>{f.name});
    // The scope is kept in the store, not in the sheet: choosing it in the fixture's sheet also
    // changes what the second sheet puts on its board.
    f.sheet->scopePicker()->choose(1);
    EXPECT_TRUE(f.store->wireShowsScreen());
    // The save object is there because it has a flow; the name field has none and is there only as
    // the open object, hence its place at the end.
    EXPECT_EQ(sheet->boardObjects(), (QList<KelvasterObjectPtr>{f.save, f.name}));
    // The app object is on no screen: its sheet uses the start screen and puts it after that screen's objects.
    auto app = std::make_unique<WireSheetView>(*f.store, StoreFlowTarget{{}, f.project->app->id, ActionTrigger::launched});
    EXPECT_EQ(app->sheetScreen(), f.main);
    EXPECT_EQ(app->boardObjects(), (QList<KelvasterObjectPtr>{f.save, f.project->app}));
}

TEST(FlowSheet, ZoomStepsAndStopsAtItsEnds)
{
    SheetFixture f;
    QStringList down;
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(f.sheet->zoomOutButton(), Qt::LeftButton);
        down << f.sheet->zoomLabel()->text();
    }
    // The fourth click reaches the lower end and the fifth leaves it there.
    EXPECT_EQ(down, (QStringList{u"85%"_qs, u"70%"_qs, u"54%"_qs, u"50%"_qs, u"50%"_qs}));
    // Zoom belongs to each sheet: this new one over the same store goes to 114% at its first step,
    // though the other stands at 50%.
    auto fresh = std::make_unique<WireSheetView>(*f.store, f.saveTarget());
    QStringList up;
    for (int i = 0; i < 8; ++i) {
        fresh->zoomIn();
        up << fresh->zoomLabel()->text();
    }
    EXPECT_EQ(up.first(), u"114%"_qs);
    EXPECT_EQ(up[6], u"200%"_qs);
    EXPECT_EQ(up[7], u"200%"_qs);
    // The label shows whole percents, so the value itself is checked to have stopped exactly at
    // the upper end.
    EXPECT_DOUBLE_EQ(fresh->zoom(), 2.0);
}

TEST(FlowSheet, RemoveIsOfferedForASelectionAndACableWins)
{
    SheetFixture f;
    EXPECT_FALSE(f.sheet->removeButton()->isVisible());
    // The second argument says whether to add to the selection: false replaces it, true keeps what
    // is selected. One false and two true calls therefore give the three steps counted below.
    f.store->selectStep(f.haptic->id, false);
    f.settle();
    EXPECT_TRUE(f.sheet->removeButton()->isVisible());
    EXPECT_EQ(f.sheet->removeButton()->title(), u"Remove"_qs);
    f.store->selectStep(f.alert->id, true);
    f.store->selectStep(f.last->id, true);
    f.settle();
    // The number appears in the title only when more than one step is selected.
    EXPECT_EQ(f.sheet->removeButton()->title(), u"Remove 3"_qs);
    QTest::mouseClick(f.sheet->removeButton(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.store->ownerSteps(f.saveOwner()).size(), 2);
    EXPECT_FALSE(f.sheet->removeButton()->isVisible());

    // A selected value cable is removed before any step.
    f.first->targetObjectID = f.name->id;
    f.store->selectStep(f.first->id, false);
    // A value cable's ID is "v-" and its step's ID without braces in capitals. QUuid::toString
    // writes small letters, so toUpper is needed for the IDs to match.
    f.store->setSelectedCableID(u"v-"_qs + f.first->id.toString(QUuid::WithoutBraces).toUpper());
    f.settle();
    QTest::mouseClick(f.sheet->removeButton(), Qt::LeftButton);
    // The step was selected along with its cable. Only the cable goes, which clears the step's
    // target, and the step keeps its place at the front.
    EXPECT_EQ(f.first->targetObjectID, std::nullopt);
    EXPECT_EQ(f.store->ownerSteps(f.saveOwner()).first(), f.first);
}

TEST(FlowSheet, TheHeaderButtonsKeepTheirPlacesWhileRemoveComesAndGoes)
{
    SheetFixture f;
    // Lists the visible header buttons except Remove as icon and x position, measured from the
    // sheet's left edge so that nesting inside the header does not matter. Without a header the
    // list is empty.
    const auto places = [&] {
        QStringList shown;
        QWidget* header = f.sheet->findChild<QWidget*>(u"sheetHeader"_qs);
        for (auto* button : header ? header->findChildren<ChromeButton*>() : QList<ChromeButton*>())
            if (button != f.sheet->removeButton() && button->isVisible())
                shown << button->property("systemImage").toString() + u" at "_qs +
                             QString::number(button->mapTo(f.sheet.get(), QPoint(0, 0)).x());
        return shown;
    };
    const QStringList before = places();
    // Guards the comparisons below, which would hold without proving anything if both lists were
    // empty.
    ASSERT_GE(before.size(), 6) << before.join(u", "_qs).toStdString();
    f.store->selectStep(f.haptic->id, false);
    f.settle();
    ASSERT_TRUE(f.sheet->removeButton()->isVisible());
    EXPECT_EQ(places(), before);
    // A longer title could need more room, so the places are compared again with three steps
    // selected.
    f.store->selectStep(f.alert->id, true);
    f.store->selectStep(f.last->id, true);
    f.settle();
    ASSERT_EQ(f.sheet->removeButton()->title(), u"Remove 3"_qs);
    EXPECT_EQ(places(), before);
    // The whole title still fits the room kept for it.
    EXPECT_GE(f.sheet->removeButton()->width(), f.sheet->removeButton()->sizeHint().width());
}

TEST(FlowSheet, TidyForgetsHandPlacedNodesOfEveryFlowOfTheObject)
{
    SheetFixture f;
    auto placed = flowStep(ActionVerb::playHaptic);
    placed->position = WirePosition{40, 50};
    f.inner->position = WirePosition{10, 20};
    // The second hand-placed step is in the flow of another trigger, so tidying just the flow in
    // view would leave its position set.
    f.save->setHandler(EventHandler::make(ActionTrigger::valueChanged, {placed}));
    const qint64 undo = f.store->undoCount();
    QTest::mouseClick(f.sheet->tidyButton(), Qt::LeftButton);
    EXPECT_EQ(placed->position, std::nullopt);
    EXPECT_EQ(f.inner->position, std::nullopt);
    // Both flows are tidied in one change, so a single undo brings all the positions back.
    EXPECT_EQ(f.store->undoCount(), undo + 1);
}

TEST(FlowSheet, TheModuleButtonAsksForANameAndMakesTheModule)
{
    SheetFixture f;
    SentenceArea* area = f.sheet->sentenceArea();
    EXPECT_FALSE(area->moduleButton()->isVisible());
    // The module button is hidden with nothing selected and comes with these two steps, whose
    // number its title gives.
    f.store->selectStep(f.first->id, false);
    f.store->selectStep(f.branch->id, true);
    f.settle();
    ASSERT_TRUE(area->moduleButton()->isVisible());
    EXPECT_EQ(area->moduleButton()->title(), u"Make a module of these 2"_qs);
    QTest::mouseClick(area->moduleButton(), Qt::LeftButton);
    ASSERT_TRUE(f.sheet->namingDialog()->isVisible());
    EXPECT_EQ(f.sheet->namingTitle(), u"Name for these 2 nodes"_qs);
    // The field opens with the store's suggestion, so accepting at once would still give the
    // module a name.
    EXPECT_EQ(f.sheet->namingField()->text(), f.store->suggestedModuleName());
    f.sheet->namingField()->setText(u"Prepare"_qs);
    // Accepting the dialog is what makes the module; until then the project is unchanged by the
    // prompt.
    f.sheet->namingDialog()->accept();
    ASSERT_EQ(f.project->modules.size(), 2);
    EXPECT_EQ(f.project->modules.last()->name, u"Prepare"_qs);
    // The selected steps have moved into the module, and one call to it stands in their place at
    // the start of the flow.
    EXPECT_EQ(f.store->ownerSteps(f.saveOwner()).first()->verb, ActionVerb::callModule);
}

TEST(FlowSheet, AnObjectThatIsGoneShowsSoAndBuildsNothing)
{
    // Uses the plain FlowFixture because SheetFixture shows a sheet that selects a trigger, and
    // the last check needs a store where none has been selected.
    FlowFixture f;
    // A fresh random ID belongs to no object of the project.
    WireSheetView sheet(*f.store, StoreFlowTarget{{}, QUuid::createUuid(), ActionTrigger::tapped});
    sheet.show();
    EXPECT_TRUE(sheet.goneLabel()->isVisible());
    EXPECT_EQ(sheet.goneLabel()->text(), u"The object is gone."_qs);
    // header() is null in this state, so code that reaches for header widgets has to allow for it.
    EXPECT_EQ(sheet.header(), nullptr);
    // Coming on screen normally selects the target's trigger; for a missing object the store is
    // left alone.
    EXPECT_EQ(f.store->selectedTrigger(), std::nullopt);
}

// A call whose "Only if" is false is skipped with every step of its module: the walk counts it as
// the one step it is and then stands at the flow's end, rather than walking through five steps that
// never come.
// What holds a step back shows on its card: "Only if" with its condition first, and the asking
// its sentence tells.
TEST(FlowSheet, AStepsCardSaysItsOnlyIfAndItsAskFirst)
{
    SheetFixture f;
    // The plain summary is read first, since each hold put on the step is expected only to add
    // words before it.
    const QString plain = f.sheet->board()->stepSummary(f.first);
    f.first->condition = std::make_shared<ActionCondition>(f.name->id, ActionCondition::Test::isNotEmpty, QString());
    EXPECT_EQ(f.sheet->board()->stepSummary(f.first), u"Only if TextFieldName is not empty \u2014 "_qs + plain);
    // With both set, the condition is told before the question. No settling is needed, as the
    // summary is made from the step at each call.
    f.first->confirms = true;
    EXPECT_EQ(f.sheet->board()->stepSummary(f.first),
              u"Only if TextFieldName is not empty \u2014 Ask \u201Ca\u201D, if yes "_qs + plain);
    // Dropping the condition leaves the question in place: the two holds are independent of each
    // other.
    f.first->condition.reset();
    EXPECT_EQ(f.sheet->board()->stepSummary(f.first), u"Ask \u201Ca\u201D, if yes "_qs + plain);
}

TEST(FlowSheet, TheWalkStepsOverASkippedCallAndItsModuleAtOnce)
{
    SheetFixture f;
    auto module = KelvaModule::make(u"Tally"_qs);
    for (int i = 0; i < 4; ++i) module->steps.append(flowStep(ActionVerb::playHaptic));
    f.project->modules.append(module);
    auto call = flowStep(ActionVerb::callModule);
    call->moduleID = module->id;
    // The name field is empty, so this condition is false and the call will be skipped.
    call->condition = std::make_shared<ActionCondition>(f.name->id, ActionCondition::Test::isNotEmpty, QString());
    f.save->setHandler(EventHandler::make(ActionTrigger::tapped, {call}));
    f.settle();
    // One call and the four steps of its module: before the walk runs, the length counts them all.
    ASSERT_EQ(f.sheet->walkLength(), 5);

    QTest::mouseClick(f.sheet->walkButton(), Qt::LeftButton);
    // The walk starts after the click has returned, so its position is waited for rather than read
    // at once.
    ASSERT_TRUE(flowSpinUntil([&] { return f.store->walkPosition() == 0; }));
    f.settle();
    EXPECT_EQ(f.sheet->walkCounter()->text(), u"0 of 5"_qs);
    QTest::mouseClick(f.sheet->stepOnButton(), Qt::LeftButton);
    ASSERT_TRUE(flowSpinUntil([&] { return f.store->walkReachedTheEnd(); }));
    f.settle();
    EXPECT_EQ(f.store->walkPosition(), 1);
    // The total falls from 5 to 1 because at the end the counter goes by the steps the run really
    // came to. The label may follow the store late, hence the wait.
    EXPECT_TRUE(flowSpinUntil([&] { return f.sheet->walkCounter()->text() == u"1 of 1"_qs; }))
        << f.sheet->walkCounter()->text().toStdString();
    // A skipped call has an outcome of its own, while the steps inside its module have none at
    // all, not even skipped.
    EXPECT_EQ(f.store->tryOutcomes().value(call->id), StepTrace::Outcome::skipped);
    for (const auto& inside : module->steps) EXPECT_FALSE(f.store->tryOutcomes().contains(inside->id));
    QTest::mouseClick(f.sheet->stopButton(), Qt::LeftButton);
    f.settle();
}

TEST(FlowSheet, TheWalkGoesForwardAndBackThroughABranchInThePreview)
{
    SheetFixture f;
    const auto yes = flowStep(ActionVerb::setText, u"yes"_qs);
    const auto no = flowStep(ActionVerb::setText, u"no"_qs);
    f.branch->thenSteps = {yes};
    f.branch->elseSteps = {no};
    f.settle();
    // The length counts the steps of both ways of the branch, though a run takes only one. That is
    // why this walk of 5 ends at 4.
    ASSERT_EQ(f.sheet->walkLength(), 5);

    QTest::mouseClick(f.sheet->walkButton(), Qt::LeftButton);
    ASSERT_TRUE(flowSpinUntil([&] { return f.store->walkPosition() == 0; }));
    f.settle();
    EXPECT_FALSE(f.sheet->commandGroup()->isVisible());
    EXPECT_TRUE(f.sheet->walkControls()->isVisible());
    EXPECT_EQ(f.sheet->walkCounter()->text(), u"0 of 5"_qs);

    // Back at 0 does nothing.
    QTest::mouseClick(f.sheet->stepBackButton(), Qt::LeftButton);
    flowSettle();
    EXPECT_EQ(f.store->walkPosition(), 0);

    // Clicks Step, waits for the position and settles, so that the counter and the side panel can
    // be read straight after. It suits only clicks that change the position: if it is already
    // reached, the wait is over at once.
    const auto stepOnTo = [&](qint64 position) {
        QTest::mouseClick(f.sheet->stepOnButton(), Qt::LeftButton);
        EXPECT_TRUE(flowSpinUntil([&] { return f.store->walkPosition() == position; })) << position;
        f.settle();
    };
    stepOnTo(1);
    EXPECT_EQ(f.store->walkingStepID(), f.first->id);
    stepOnTo(2);
    EXPECT_EQ(f.store->walkingStepID(), f.branch->id);
    stepOnTo(3);
    // The name is empty, so the walk went the yes way.
    EXPECT_EQ(f.store->walkingStepID(), yes->id);
    EXPECT_EQ(f.store->tryOutcomes().value(yes->id), StepTrace::Outcome::ran);
    EXPECT_FALSE(f.store->tryOutcomes().contains(no->id));
    EXPECT_EQ(f.sheet->walkCounter()->text(), u"3 of 5"_qs);
    // The side panel follows the walk, showing the step the walk stands on.
    EXPECT_EQ(f.sheet->inspector()->panelTexts().first(), u"STEP 3"_qs);

    QTest::mouseClick(f.sheet->stepBackButton(), Qt::LeftButton);
    ASSERT_TRUE(flowSpinUntil([&] { return f.store->walkPosition() == 2; }));
    f.settle();
    EXPECT_EQ(f.store->walkingStepID(), f.branch->id);
    // Going back also forgets the outcome of the step left behind, so the board does not show it
    // as run.
    EXPECT_FALSE(f.store->tryOutcomes().contains(yes->id));
    EXPECT_EQ(f.sheet->walkCounter()->text(), u"2 of 5"_qs);

    // The flow ends after 4 steps, the no way never taken: the walk stands at the end there, and
    // Step replays the last position.
    for (const qint64 position : {3, 4})
        stepOnTo(position);
    // At the end the position stays 4, so waiting for it would prove nothing. A newer revision of
    // the store shows that the click did something.
    const qint64 revision = f.store->revision();
    QTest::mouseClick(f.sheet->stepOnButton(), Qt::LeftButton);
    ASSERT_TRUE(flowSpinUntil([&] { return f.store->revision() > revision; }));
    EXPECT_EQ(f.store->walkPosition(), 4);
    EXPECT_TRUE(flowSpinUntil([&] { return f.sheet->walkCounter()->text() == u"4 of 4"_qs; }))
        << f.sheet->walkCounter()->text().toStdString();

    // Stop leaves the preview the walk took the window into.
    ASSERT_EQ(f.store->mode(), DesignerMode::preview);
    QTest::mouseClick(f.sheet->stopButton(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.store->walkPosition(), std::nullopt);
    EXPECT_TRUE(f.sheet->commandGroup()->isVisible());
    // The position is gone right after stopping, but the return to design mode may take longer and
    // is waited for.
    EXPECT_TRUE(flowSpinUntil([&] { return f.store->mode() == DesignerMode::design; }));

    // Closing the sheet during a walk ends it.
    QTest::mouseClick(f.sheet->walkButton(), Qt::LeftButton);
    ASSERT_TRUE(flowSpinUntil([&] { return f.store->walkPosition() == 0; }));
    f.sheet->hide();
    // Read directly after hide, with no wait: the walk must have ended by the time hide returns.
    EXPECT_EQ(f.store->walkPosition(), std::nullopt);
}

// In a board as narrow as a laptop's screen at twice the scale (960 points), the header keeps the
// object's name whole; the summary beside it gives way first.
TEST(FlowSheet, ANarrowHeaderKeepsTheObjectsName)
{
    SheetFixture f;
    // Slightly under the 960 points of such a board, so the header is short of room.
    f.sheet->resize(940, 500);
    f.settle();
    // isShortened belongs to ElidedLabel, and the cast gives null if the header uses another kind
    // of label. text() alone would not do, as it can hold the whole name while less of it is
    // drawn.
    auto* name = qobject_cast<ElidedLabel*>(f.sheet->objectName());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), u"ButtonSave"_qs);
    EXPECT_FALSE(name->isShortened()) << name->shownText().toStdString();
}

// Picking an event with no steps yet, above events that have flows (the app's Launched over its
// Put Away and Came Back): its "What happens?" card stands clear of every node rather than over
// the flow beside it, and the panel says that event does nothing yet before telling the others.
TEST(FlowSheet, AnEmptyEventsStartCardCoversNoOtherFlow)
{
    SheetFixture f;
    const auto app = f.project->app;
    app->setHandler(EventHandler::make(ActionTrigger::putAway, {flowStep(ActionVerb::showAlert, u"Away"_qs)}));
    app->setHandler(EventHandler::make(ActionTrigger::cameBack, {flowStep(ActionVerb::showAlert, u"Back"_qs)}));
    // Opened on Came Back, so that the click on Launched below is a real change of event.
    WireSheetView sheet(*f.store, StoreFlowTarget{{}, app->id, ActionTrigger::cameBack});
    sheet.resize(1240, 820);
    sheet.show();
    flowSettle();
    WireBoardView& board = *sheet.board();
    // Looks the app's node up in the current layout at each call and returns a copy, so no
    // reference into an older layout is kept.
    const auto appNode = [&]() -> std::optional<WireNode> {
        for (const WireNode& node : board.layout().nodes)
            if (node.kind == WireNode::Kind::object) return node;
        return std::nullopt;
    };
    ASSERT_TRUE(appNode());
    const qsizetype launched = appNode()->triggers.indexOf(ActionTrigger::launched);
    // indexOf gives -1 for a trigger the node does not list, which would make no valid row to
    // click.
    ASSERT_GE(launched, 0);
    // The row's rectangle is in the layout's coordinates; canvasPoint turns its centre into a
    // point on the canvas widget, which the mouse click needs.
    const QPoint at = board.canvasPoint(WireCanvas::eventRowRect(*appNode(), launched).center());
    QTest::mouseClick(board.canvas(), Qt::LeftButton, {}, at);
    flowSettle();
    sheet.refresh();
    flowSettle();
    ASSERT_EQ(f.store->selectedTrigger(), ActionTrigger::launched);
    const auto spot = sheet.board()->startSpot();
    // A start spot exists only when there is a start card to place, so it is checked before its
    // rectangle is worked out.
    ASSERT_TRUE(spot);
    const QRectF card = WireCanvas::startCardRect(*spot);
    for (const WireNode& node : sheet.board()->layout().nodes)
        EXPECT_FALSE(node.frame.intersects(card)) << node.id.toStdString();
    // Only the first line is compared, as the chosen event has to come before the others; the next
    // check finds another event's text anywhere after it.
    EXPECT_EQ(sheet.inspector()->flowText().section(u'\n', 0, 0), u"When App starts: nothing yet."_qs);
    EXPECT_TRUE(sheet.inspector()->flowText().contains(u"When App is put away: "_qs));
}
