// The flow window follows the project window it was opened from: its title names the object and
// the event, and it shows the empty state when there is no flow to show.

#include "designer/flow/FlowSupport.h"

#include "core/authoring/StepsByKind.h"
#include "core/models/objects/KMap.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/flow/WireCanvas.h"
#include "designer/kit/ChromeButton.h"
#include "designer/sessions/ProjectSessions.h"
#include "samples/AddressBookExample.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Opens real flow windows over registered project stores and checks what they show, from window
// title to single clicks on the board. The fixture registers the store it inherits under a random
// session id; a target made of that id, an object id and a trigger leads the window back to the
// store and the object. From there each test changes the store, the sessions or the target, calls
// flowSettle() so that queued refreshes can run, and then reads the window again. Step selection
// lives in the store, so several boards on one store share it.
struct WindowFixture : FlowFixture
{
    // As a member of the derived fixture this is destroyed before the inherited store, so the raw
    // pointer registered here does not outlive what it points to.
    ProjectSessions sessions;
    QUuid session = QUuid::createUuid();

    WindowFixture() { sessions.registerStore(store.get(), session); }
    StoreFlowTarget target(const QUuid& objectID, ActionTrigger trigger) const { return {session, objectID, trigger}; }
};

// Returns the first match in screen order, or null when no object has that name, so callers assert
// before they use the result.
KelvasterObjectPtr objectNamed(const KelvasterProject& project, const QString& name)
{
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (object->name == name) return object;
    return nullptr;
}

} // namespace

TEST(FlowWindow, TheTitleNamesTheObjectAndItsEventOnItsKind)
{
    WindowFixture f;
    WireWindow window(f.sessions, f.target(f.save->id, ActionTrigger::tapped));
    EXPECT_TRUE(window.showsSheet());
    EXPECT_EQ(window.windowTitle(), u"Wire \u2014 ButtonSave \u00B7 Tapped"_qs);
    EXPECT_EQ(window.size(), WireWindow::defaultSize);
    EXPECT_EQ(window.minimumSize(), QSize(760, 520));

    // The map goes straight into the screen, not through a store command. The window is built
    // afterwards and has to find it by id in the live project.
    auto map = std::make_shared<KMap>(u"MapPlaces"_qs);
    f.main->scrollForm->append(map);
    WireWindow pins(f.sessions, f.target(map->id, ActionTrigger::rowSelected));
    EXPECT_EQ(pins.windowTitle(), u"Wire \u2014 MapPlaces \u00B7 "_qs + titleForKind(ActionTrigger::rowSelected, ObjectKind::map));
    // Keeps the check above meaningful: if both wordings were equal, a title that ignored the
    // object's kind would pass as well.
    EXPECT_NE(titleForKind(ActionTrigger::rowSelected, ObjectKind::map), title(ActionTrigger::rowSelected));
}

TEST(FlowWindow, WithoutAFlowToShowTheEmptyStateSaysWhereFlowsOpen)
{
    WindowFixture f;
    // Two ways to have no flow: no target at all, and a target in an open session whose random
    // object id matches nothing in the project.
    for (const auto& target : {std::optional<StoreFlowTarget>(), std::optional(f.target(QUuid::createUuid(), ActionTrigger::tapped))}) {
        WireWindow window(f.sessions, target);
        EXPECT_FALSE(window.showsSheet());
        EXPECT_EQ(window.windowTitle(), u"Wire"_qs);
        QStringList texts;
        // Gathers the labels at any depth, so the hint may move within the empty state without
        // breaking the test.
        for (auto* label : window.emptyState()->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(u"Open a flow from an object's events."_qs));
    }
}

TEST(FlowWindow, DeletingTheObjectLeavesTheSheetAndUndoBringsTheFlowBack)
{
    WindowFixture f;
    WireWindow window(f.sessions, f.target(f.save->id, ActionTrigger::tapped));
    // The window must be shown, because isVisible() is false for a child of a hidden window and
    // the check of the gone label would fail.
    window.show();
    // deleteSelection() takes no object, so the button has to be the selection first.
    f.store->select(f.save);
    f.store->deleteSelection();
    flowSettle();
    // A deleted object is not treated like an unknown target: the sheet stays and says so, instead
    // of giving way to the empty state.
    ASSERT_TRUE(window.showsSheet());
    EXPECT_TRUE(window.sheet()->goneLabel()->isVisible());

    f.store->undo();
    flowSettle();
    ASSERT_TRUE(window.showsSheet());
    EXPECT_FALSE(window.sheet()->goneLabel()->isVisible());
    // Compared by name rather than with f.save, since undo restores the project as new instances
    // and the old pointer is no longer the object on show.
    EXPECT_EQ(window.sheet()->sheetObject()->name, u"ButtonSave"_qs);
    EXPECT_EQ(window.windowTitle(), u"Wire \u2014 ButtonSave \u00B7 Tapped"_qs);
}

TEST(FlowWindow, OneClickOnCloseClosesItWhileANodeIsSelected)
{
    WindowFixture f;
    WireWindow window(f.sessions, f.target(f.save->id, ActionTrigger::tapped));
    window.show();
    QApplication::setActiveWindow(&window);
    flowSettle();
    ASSERT_TRUE(window.showsSheet());
    WireBoardView* board = window.sheet()->board();
    ASSERT_NE(board, nullptr);
    // Layout frames are in board coordinates; canvasPoint() turns them into the canvas coordinates
    // that a mouse event needs.
    const QPoint node = board->canvasPoint(board->layout().frames.value(f.alert->id).center());
    QTest::mouseClick(board->canvas(), Qt::LeftButton, Qt::NoModifier, node);
    flowSettle();
    // Proves that the node really is selected. Without it the close click could pass while testing
    // an ordinary window with nothing selected.
    ASSERT_EQ(f.store->selectedStepID(), f.alert->id);
    ChromeButton* close = window.sheet()->closeButton();
    // Exactly one click: if the first click only cleared the selection, the window would still be
    // visible below.
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
    flowSettle();
    EXPECT_FALSE(window.isVisible());
}

TEST(FlowWindow, ClosingItsProjectWindowFallsBackToTheFrontProject)
{
    WindowFixture f;
    WireWindow window(f.sessions, f.target(f.save->id, ActionTrigger::tapped));
    window.show();
    // No other project is registered at this point, so there is nothing to fall back to and the
    // window turns to its empty state.
    f.sessions.close(f.session);
    flowSettle();
    EXPECT_FALSE(window.showsSheet());
    EXPECT_EQ(window.windowTitle(), u"Wire"_qs);

    // Another open project that holds the same object shows its flow.
    const QUuid other = QUuid::createUuid();
    // The same store under a new id holds the same object ids. The window's target still names the
    // closed session, so the sheet can only return by finding the object in another open project.
    f.sessions.registerStore(f.store.get(), other);
    flowSettle();
    EXPECT_TRUE(window.showsSheet());
}

TEST(FlowWindow, TheSaveFlowOfTheAddressBookIsDrawn)
{
    // The fixed date keeps the example's content the same on every run.
    const auto project = AddressBookExample::build(QDate(2026, 12, 14));
    ProjectStore::Services services;
    QTemporaryDir dir;
    // Gives the store an ini file in a temporary folder, which keeps the person's own settings out
    // of the test.
    services.settings = std::make_shared<QSettings>(dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    ProjectStore store(project, std::nullopt, services);
    ProjectSessions sessions;
    const QUuid session = QUuid::createUuid();
    sessions.registerStore(&store, session);
    const auto save = objectNamed(*project, u"ButtonContactSave"_qs);
    ASSERT_NE(save, nullptr);
    WireWindow window(sessions, StoreFlowTarget{session, save->id, ActionTrigger::tapped});
    window.show();
    flowSettle();
    ASSERT_TRUE(window.showsSheet());
    EXPECT_EQ(window.windowTitle(), u"Wire \u2014 ButtonContactSave \u00B7 Tapped"_qs);
    const QImage picture = window.grab().toImage();
    // A grabbed picture is measured in device pixels, so the logical window size is scaled: at a
    // ratio of 2 both sides double.
    EXPECT_EQ(picture.size(), WireWindow::defaultSize * window.devicePixelRatio());
    // The inspector's band sits on the panel colour at the right edge of the window.
    const auto* inspector = window.sheet()->inspector();
    EXPECT_EQ(inspector->bandTitle(), u"Tapped"_qs);
    EXPECT_EQ(inspector->width(), 340);
    // Pictures to look at, when asked for.
    const QString folder = qEnvironmentVariable("KV_FLOW_PICTURES");
    // An unset variable reads as an empty string, so ordinary runs skip this block together with
    // the changes it makes to the store.
    if (!folder.isEmpty()) {
        picture.save(folder + u"/save-flow.png"_qs);
        // A module made of the first two steps of the flow, on its board beside its inspector (nothing selected).
        store.selectStep(save->handler(ActionTrigger::tapped)->steps[0]->id, false);
        // The true adds to the selection. With false the first step would be dropped and the
        // module would be made of one step.
        store.selectStep(save->handler(ActionTrigger::tapped)->steps[1]->id, true);
        const auto module = store.groupNodesIntoModule(u"SaveAndBuzz"_qs);
        ASSERT_NE(module, nullptr);
        store.selectStep(std::nullopt, false);
        QWidget pair;
        auto* row = new QHBoxLayout(&pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // Stretch 1 gives the board the spare width, while the inspector, added without a stretch,
        // keeps to its own. Both are children of the pair and go with it, before the store they
        // refer to.
        row->addWidget(new WireBoardView(store, {{}, nullptr, module, StepOwner::module(module->id), nullptr}, &pair), 1);
        row->addWidget(new WireInspectorView(store, {nullptr, nullptr, StepOwner::module(module->id), std::nullopt, module},
                                             &pair));
        pair.resize(1000, 600);
        pair.show();
        flowSettle();
        pair.grab().save(folder + u"/module.png"_qs);
    }
}

TEST(FlowWindow, ABoardOpenedForAnotherObjectStartsWithoutTheLastBoardsSelection)
{
    WindowFixture f;
    auto other = std::make_shared<KButton>(u"ButtonOther"_qs, u"Other"_qs);
    const auto otherStep = flowStep(ActionVerb::playHaptic);
    other->setHandler(EventHandler::make(ActionTrigger::tapped, {otherStep}));
    f.main->scrollForm->fields.append(other);
    // Sends press and release directly to the canvas. As Qt has it, buttons() describes the state
    // after the event, so the press carries the left button and the release carries none.
    const auto click = [](WireBoardView* board, QPointF at) {
        QWidget* canvas = board->canvas();
        const QPointF point = board->canvasPoint(at);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, point, canvas->mapToGlobal(point), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(canvas, &event);
        }
    };

    WireWindow window(f.sessions, f.target(f.save->id, ActionTrigger::tapped));
    window.show();
    flowSettle();
    click(window.sheet()->board(), window.sheet()->board()->layout().frames.value(f.alert->id).center());
    flowSettle();
    ASSERT_EQ(f.store->selectedStepID(), f.alert->id);
    window.close();

    // The same window is used again for another object. The alert, a step of the save flow, was
    // the store's selected step just before closing, and the new board must not act on it.
    window.setTarget(f.target(other->id, ActionTrigger::tapped));
    window.show();
    flowSettle();
    ASSERT_TRUE(window.showsSheet());
    EXPECT_EQ(window.sheet()->inspector()->panel(), WireInspectorView::Panel::narration);
    EXPECT_FALSE(window.sheet()->removeButton()->isVisible());
    // Delete on the fresh board must touch neither flow: the alert stays first in the then list of
    // the save flow's second step, and the other button keeps its single step.
    QTest::keyClick(window.sheet()->board(), Qt::Key_Delete);
    flowSettle();
    EXPECT_EQ(f.save->handler(ActionTrigger::tapped)->steps[1]->thenSteps.first(), f.alert);
    EXPECT_EQ(f.store->ownerSteps(StepOwner::handler(other->id, ActionTrigger::tapped)), QList<ActionRulePtr>{otherStep});

    // A node picked on this board is its own to remove.
    click(window.sheet()->board(), window.sheet()->board()->layout().frames.value(otherStep->id).center());
    flowSettle();
    // The counterpart to the checks above: once the node is picked on this very board, the remove
    // button takes it out and the flow is empty.
    QTest::mouseClick(window.sheet()->removeButton(), Qt::LeftButton);
    EXPECT_TRUE(f.store->ownerSteps(StepOwner::handler(other->id, ActionTrigger::tapped)).isEmpty());

    // With two boards open, a node picked on one is not the other's to remove.
    WireWindow second(f.sessions, f.target(f.save->id, ActionTrigger::tapped));
    second.show();
    flowSettle();
    click(second.sheet()->board(), second.sheet()->board()->layout().frames.value(f.alert->id).center());
    flowSettle();
    // The store has one selection for both windows, so the first board now sees a selected step
    // that was picked elsewhere.
    ASSERT_EQ(f.store->selectedStepID(), f.alert->id);
    // Refreshed by hand so that the button's state is worked out with the foreign selection
    // already in place.
    window.sheet()->refresh();
    EXPECT_FALSE(window.sheet()->removeButton()->isVisible());
    QTest::keyClick(window.sheet()->board(), Qt::Key_Delete);
    flowSettle();
    EXPECT_EQ(f.save->handler(ActionTrigger::tapped)->steps[1]->thenSteps.first(), f.alert);
    // The second board, where the alert was picked, still offers to remove it, so the selection
    // itself has survived the Delete pressed on the first.
    EXPECT_TRUE(second.sheet()->removeButton()->isVisible());
}
