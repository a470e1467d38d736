// A person opens the trading-business example, changes a button's flow on the wiring board, takes
// the change back and forth with the Edit menu and the keyboard, plays it and exports the project.

#include "support/ExportCheck.h"
#include "JourneySupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KScreen.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/flow/WireCanvas.h"
#include "designer/newproject/NewProjectSheet.h"
#include "designer/shell/CanvasArea.h"
#include "designer/steps/StepGapsView.h"
#include "preview/PreviewRuntime.h"
#include "samples/VidozoExampleBuilder.h"
#include "store/UndoHistory.h"

#include "support/QStringPrinting.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

QList<ActionVerb> tradingJourneyVerbs(const QList<ActionRulePtr>& steps)
{
    QList<ActionVerb> verbs;
    for (const auto& step : steps) verbs << step->verb;
    return verbs;
}

// A person's pause between two changes, so that each is an undo step of its own.
void tradingJourneyPause(JourneyApp& j, const ProjectWindow* window)
{
    j.seamsOf(window).clock->advance(UndoHistory::foldMilliseconds + 100);
}

} // namespace

TEST(TradingExampleJourney, AFlowIsChangedOnTheBoardUndoneRedonePlayedAndExported)
{
    JourneyApp j;
    // The example as it lies on disk once written (its small size, which builds in seconds).
    const QString samples = j.folder.filePath(u"Samples"_qs);
    const auto built = VidozoExample::openOrBuildIn(samples, true, {}, {});
    ASSERT_TRUE(built) << built.error().toStdString();
    const QString exampleFolder = samples + u"/Vidozo.kelvaster"_qs;

    // Opened from the New Project sheet's "Open…".
    ProjectWindow* window = j.open(ProjectSessions::Launch{ProjectSessions::Launch::Showing{ProjectStore::ActiveSheet::newProject}});
    ASSERT_NE(window, nullptr);
    NewProjectSheet* start = window->startSheet();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->card(u"Open…"_qs), nullptr) << start->cardTitles().join(u", "_qs).toStdString();
    j.seamsOf(window).picker->answers.push_back(exampleFolder);
    QTest::mouseClick(start->card(u"Open…"_qs), Qt::LeftButton);
    ASSERT_TRUE(journeyWaitFor([&] { return window->designer() != nullptr; }));
    JourneyApp::settle();
    ProjectStore& store = window->store();
    ASSERT_EQ(store.documentURL(), exampleFolder);
    EXPECT_EQ(store.project()->name, u"Vidozo"_qs);
    journeyShot(window, u"trading-1-opened"_qs);

    // The invoices' "Biggest first" button sorts the list; its flow opens from the inspector.
    KScreenPtr invoices;
    for (const auto& screen : store.project()->screens)
        if (screen->name == u"ScreenInvoices"_qs) invoices = screen;
    ASSERT_TRUE(invoices);
    const auto button = journeyObject(*store.project(), u"ButtonBiggestInvoices"_qs);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->handler(ActionTrigger::tapped));
    const StepOwner owner = StepOwner::handler(button->id, ActionTrigger::tapped);
    ASSERT_EQ(tradingJourneyVerbs(store.ownerSteps(owner)), QList<ActionVerb>{ActionVerb::sortList});
    journeyShowScreen(*window, invoices);
    WireWindow* wire = journeyOpenFlow(*window, button, u"Tapped"_qs);
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->windowTitle(), u"Wire \u2014 ButtonBiggestInvoices \u00B7 Tapped"_qs);
    WireBoardView* board = wire->sheet()->board();
    journeyShot(wire, u"trading-2-flow"_qs);

    // An alert after the sort, from the next-step card's catalogue, found by typing.
    const auto next = board->nextSpot();
    ASSERT_TRUE(next);
    ASSERT_TRUE(board->nextOffer()) << "the next-step card shows no suggestion";
    journeyBoardClick(board, WireCanvas::moreButtonRect(next->centre).center());
    ASSERT_TRUE(journeyPick(board, shortTitle(ActionVerb::showAlert), {}, shortTitle(ActionVerb::showAlert)));
    const QList<ActionVerb> changed{ActionVerb::sortList, ActionVerb::showAlert};
    ASSERT_EQ(tradingJourneyVerbs(store.ownerSteps(owner)), changed);
    const auto alert = store.ownerSteps(owner).last();
    EXPECT_EQ(store.selectedStepIDs(), QSet<QUuid>{alert->id});
    EXPECT_EQ(board->layout().frames.size(), 2);
    journeyShot(wire, u"trading-3-changed"_qs);
    tradingJourneyPause(j, window);

    // Taken back with the project window's Edit menu.
    QAction* undo = journeyMenuItem(window, u"Edit"_qs, u"Undo"_qs);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(u"Ctrl+Z"_qs));
    board->setFocus(); // no text field has the keyboard, so the menu acts on the project
    JourneyApp::settle();
    ASSERT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    undo->trigger();
    JourneyApp::settle();
    EXPECT_EQ(tradingJourneyVerbs(store.ownerSteps(owner)), QList<ActionVerb>{ActionVerb::sortList});
    EXPECT_EQ(board->layout().frames.size(), 1);
    journeyShot(wire, u"trading-4-undone"_qs);

    // And brought back with the board's own keys, Shift+Ctrl+Z.
    board->setFocus();
    QTest::keyClick(board, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    JourneyApp::settle();
    ASSERT_EQ(tradingJourneyVerbs(store.ownerSteps(owner)), changed);
    EXPECT_EQ(store.ownerSteps(owner).last()->id, alert->id);
    EXPECT_EQ(board->layout().frames.size(), 2);

    // The alert's text filled in the flow inspector.
    journeyBoardClick(board, board->layout().frames.value(alert->id).center());
    StepGapsView* gaps = wire->sheet()->inspector()->gapsView();
    ASSERT_NE(gaps, nullptr);
    auto* text = gaps->field(u"Text"_qs) ? gaps->field(u"Text"_qs)->findChild<QLineEdit*>() : nullptr;
    ASSERT_NE(text, nullptr) << gaps->rowLabels().join(u", "_qs).toStdString();
    journeyType(text, u"Biggest invoices first"_qs);
    EXPECT_EQ(store.ownerSteps(owner).last()->stringValue, u"Biggest invoices first"_qs);
    journeyShot(wire, u"trading-5-redone-and-filled"_qs);

    // Played on the invoices: the button sorts and then says so. (Undo brought the project back
    // as a copy of itself, so the button is known by its id from here on.)
    ASSERT_TRUE(JourneyApp::play(*window));
    EXPECT_EQ(store.playRuntime()->currentScreenID(), invoices->id);
    PhoneStage* stage = window->designer()->canvas()->view()->stage();
    stage->refresh();
    std::optional<CanvasHit> hit;
    for (const auto& each : stage->hits())
        if (each.action == CanvasHit::Action::button && each.object && each.object->id == button->id) hit = each;
    ASSERT_TRUE(hit) << "the played screen shows no Biggest first button";
    stage->clickAt(hit->rect.center());
    ASSERT_TRUE(journeyWaitFor([&] { return store.playRuntime()->alertMessage().has_value(); }))
        << "the tap showed no alert; the preview says: " << store.statusMessage().value_or(QString()).toStdString();
    EXPECT_EQ(store.playRuntime()->alertMessage(), u"Biggest invoices first"_qs);
    journeyShot(window, u"trading-6-played"_qs);

    // Exported, and the export passes the checks.
    const QString exported = j.exportThroughToolbar(*window, j.folder.filePath(u"Export"_qs));
    ASSERT_FALSE(exported.isEmpty());
    EXPECT_EQ(exportFaults(exported), QStringList());
    // Its app model is played beside the preview by the samples' tests (ExportedModel.*), which
    // build the example as it comes; played here again it would cost two minutes for one step more.
}
