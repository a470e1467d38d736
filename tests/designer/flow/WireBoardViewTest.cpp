#include "designer/flow/WireBoardView.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ModuleParameter.h"
#include "core/authoring/StepsByKind.h"
#include "core/values/JsonWriter.h"
#include "platform/Clock.h"
#include "designer/flow/WireCanvas.h"
#include "designer/kit/EscapeCloses.h"
#include "designer/steps/StepPickerRow.h"
#include "designer/steps/StepPickerView.h"
#include "store/ProjectStore.h"
#include "support/ProjectFixtures.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kv {
namespace {

using V = ActionVerb;
using Slot = WirePort::Slot;

// A screen with a Go button (tapped: alert, calculate, set text) and a name field (text changed:
// one alert); the board shows the button's flow.
struct WireFixture
{
    KScreenPtr main = test::screen(u"Main"_qs);
    std::shared_ptr<KButton> go = test::place<KButton>(main, u"GoButton"_qs, u"Go"_qs);
    std::shared_ptr<KTextField> name = test::place<KTextField>(main, u"NameField"_qs, QString(), u"Name"_qs);
    ActionRulePtr alert = test::step(V::showAlert, [](ActionRule& s) { s.stringValue = u"Hello"_qs; });
    ActionRulePtr calculate = test::step(V::calculate);
    ActionRulePtr setText = test::step(V::setText);
    ActionRulePtr typed = test::step(V::showAlert);
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<WireBoardView> board;

    WireFixture()
    {
        test::handle(*go, ActionTrigger::tapped, {alert, calculate, setText});
        test::handle(*name, ActionTrigger::textChanged, {typed});
        auto project = KelvasterProject::make(u"Wire"_qs, u"com.example.wire"_qs, {.screens = {main}});
        store = std::make_unique<ProjectStore>(project, std::nullopt, ProjectStoreServices{.clock = clock});
        StoreCore::of(*store).resetHistory();
        board = std::make_unique<WireBoardView>(
            *store, WireBoardScope{{go, name}, go, nullptr, StepOwner::handler(go->id, ActionTrigger::tapped), main});
        board->resize(1240, 820);
        board->show();
    }

    // Time enough that the next change is an undo step of its own.
    void tick() { clock->advance(1000); }
    QString node(const ActionRulePtr& step) const { return WireNode::stepID(step->id); }
    QPointF anchor(const WirePort& port) const { return *board->layout().ports.anchor(port); }
    QRectF frame(const ActionRulePtr& step) const { return board->layout().frames.value(step->id); }
    QList<ActionRulePtr> flow(ActionTrigger trigger = ActionTrigger::tapped) const
    {
        return store->ownerSteps(StepOwner::handler(go->id, trigger));
    }

    void mouse(QEvent::Type type, QPointF boardPoint, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* canvas = board->canvas();
        const QPointF at = board->canvasPoint(boardPoint);
        QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(canvas, &event);
    }
    // Presses at one board point, moves in steps and lets go at another.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        for (int i = 1; i <= 4; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * (i / 4.0), Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(board.get(), Qt::Key(key), modifiers);
    }
};

QList<QUuid> wireIDs(const QList<ActionRulePtr>& steps)
{
    QList<QUuid> ids;
    for (const auto& step : steps)
        ids << step->id;
    return ids;
}

} // namespace

TEST(WireBoardView, ZoomScalesTheScrolledCanvasButNeverBelowTheViewport)
{
    WireFixture f;
    const QSizeF size = f.board->layout().size;
    // Three steps from 304 and room for the next-step card.
    EXPECT_EQ(size.width(), 1064 + 268 + 120);
    EXPECT_EQ(f.board->canvas()->size(), QSize(1452, std::max(int(size.height()), f.board->viewport()->height())));
    f.board->setZoom(2);
    EXPECT_EQ(f.board->canvas()->width(), 2904);
    f.board->setZoom(0.5);
    EXPECT_EQ(f.board->canvas()->size(), f.board->viewport()->size());
    // A click beyond the scaled canvas hits nothing: the selection stays.
    f.store->selectStep(f.alert->id, false);
    f.click(QPointF(1400, 800));
    EXPECT_EQ(f.store->selectedStepIDs().size(), 1);
}

TEST(WireBoardView, ExtraWidthFollowsTheLastStep)
{
    WireFixture f;
    EXPECT_EQ(f.board->extraWidth(), 268);
    f.setText->verb = V::branch;
    EXPECT_EQ(f.board->extraWidth(), 0);
    f.setText->verb = V::goBack;
    EXPECT_EQ(f.board->extraWidth(), 268);
    f.board->setScope({{f.go}, f.go, nullptr, StepOwner::handler(f.go->id, ActionTrigger::rowHeld), f.main});
    EXPECT_EQ(f.board->extraWidth(), 0);
}

TEST(WireBoardView, PullingFromAFlowOutToAStepsBodyReChainsIt)
{
    WireFixture f;
    f.tick();
    const qint64 undo = f.store->undoStack().size();
    // From the alert's flow-out onto the body of the set-text step: it moves right after the alert.
    f.drag(f.anchor(WirePort::of(f.node(f.alert), Slot::flowOut)), f.frame(f.setText).center());
    EXPECT_EQ(wireIDs(f.flow()), (QList<QUuid>{f.alert->id, f.setText->id, f.calculate->id}));
    EXPECT_EQ(f.store->undoStack().size(), undo + 1);
    EXPECT_FALSE(f.board->pulling().has_value());
    // The board followed the change: the set-text step now stands second.
    EXPECT_EQ(f.frame(f.setText).left(), 580);
    f.store->undo();
    EXPECT_EQ(wireIDs(f.flow()), (QList<QUuid>{f.alert->id, f.calculate->id, f.setText->id}));
}

TEST(WireBoardView, ConnectingFollowsTheTableOfPorts)
{
    WireFixture f;
    const auto& ids = f.board->layout().objectIDs;
    const QString goNode = WireNode::objectID(f.go->id);
    const QString nameNode = WireNode::objectID(f.name->id);

    // An event port of another trigger of the board's own object: the trigger switches and the
    // step moves into that (new) handler.
    f.store->setSelectedTrigger(ActionTrigger::tapped);
    f.board->connectPorts(WirePort::event(goNode, ActionTrigger::rowHeld), WirePort::of(f.node(f.calculate), Slot::flowIn),
                          QHash<QString, QUuid>(ids));
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::rowHeld);
    EXPECT_EQ(wireIDs(f.flow(ActionTrigger::rowHeld)), QList<QUuid>{f.calculate->id});
    EXPECT_EQ(wireIDs(f.flow()), (QList<QUuid>{f.alert->id, f.setText->id}));

    // Another object's event port: the selected trigger stays.
    f.board->connectPorts(WirePort::event(nameNode, ActionTrigger::textChanged), WirePort::of(f.node(f.setText), Slot::flowIn),
                          QHash<QString, QUuid>(f.board->layout().objectIDs));
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::rowHeld);
    EXPECT_EQ(wireIDs(f.store->ownerSteps(StepOwner::handler(f.name->id, ActionTrigger::textChanged))),
              (QList<QUuid>{f.setText->id, f.typed->id}));

    // A value-out into a value-in: the reading step takes the result.
    f.board->connectPorts(WirePort::of(f.node(f.calculate), Slot::valueOut), WirePort::of(f.node(f.alert), Slot::valueIn), {});
    ASSERT_TRUE(f.alert->valueRef.has_value());
    EXPECT_EQ(f.alert->valueRef->stepID, f.calculate->id);
    EXPECT_EQ(f.alert->valueRef->property, ValueRef::Property::result);

    // Pairs that do not fit change nothing.
    const qint64 revision = f.store->revision();
    f.board->connectPorts(WirePort::event(goNode, ActionTrigger::tapped), WirePort::of(f.node(f.alert), Slot::valueIn),
                          QHash<QString, QUuid>(f.board->layout().objectIDs));
    f.board->connectPorts(WirePort::of(f.node(f.calculate), Slot::valueOut), WirePort::of(f.node(f.alert), Slot::flowIn), {});
    f.board->connectPorts(WirePort::of(f.node(f.alert), Slot::flowOut), WirePort::of(f.node(f.alert), Slot::flowIn), {});
    f.board->connectPorts(WirePort::of(u"step-nonsense"_qs, Slot::flowOut), WirePort::of(f.node(f.alert), Slot::flowIn), {});
    EXPECT_EQ(f.store->revision(), revision);
}

TEST(WireBoardView, APullSnapsWithinTwentySixPointsAndOwnNodeOpensTheCatalogue)
{
    WireFixture f;
    const QPointF calcIn = f.anchor(WirePort::of(f.node(f.calculate), Slot::flowIn));
    // 26 points left of the calculate step's flow-in: snaps to it, and calculate moves after set text.
    f.board->finishPull(WirePort::of(f.node(f.setText), Slot::flowOut), calcIn - QPointF(26, 0));
    EXPECT_EQ(wireIDs(f.flow()), (QList<QUuid>{f.alert->id, f.setText->id, f.calculate->id}));

    // Let go over its own node: the catalogue opens there, from that port.
    const QPointF own = f.frame(f.setText).center();
    f.board->finishPull(WirePort::of(f.node(f.setText), Slot::flowOut), own);
    ASSERT_TRUE(f.board->dropPoint().has_value());
    EXPECT_EQ(*f.board->dropPoint(), own);
    EXPECT_EQ(f.board->dropFrom(), WirePort::of(f.node(f.setText), Slot::flowOut));
    ASSERT_NE(f.board->dropCatalogue(), nullptr);
}

TEST(WireBoardView, FlowInDotsStartNoCable)
{
    WireFixture f;
    const QPointF in = f.anchor(WirePort::of(f.node(f.calculate), Slot::flowIn));
    f.mouse(QEvent::MouseButtonPress, in, Qt::LeftButton);
    f.mouse(QEvent::MouseMove, in + QPointF(40, 200), Qt::LeftButton);
    EXPECT_FALSE(f.board->pulling().has_value());
    f.mouse(QEvent::MouseButtonRelease, in + QPointF(40, 200), Qt::NoButton);
    EXPECT_FALSE(f.board->dropPoint().has_value());
    EXPECT_EQ(wireIDs(f.flow()), (QList<QUuid>{f.alert->id, f.calculate->id, f.setText->id}));
}

TEST(WireBoardView, StepsPickedAtAFlowOutFollowThatStepAtTheDropPoint)
{
    WireFixture f;
    const QPointF open(700, 400);
    f.drag(f.anchor(WirePort::of(f.node(f.alert), Slot::flowOut)), open);
    ASSERT_EQ(f.board->dropFrom(), WirePort::of(f.node(f.alert), Slot::flowOut));
    StepPickerView* picker = f.board->dropCatalogue();
    ASSERT_NE(picker, nullptr);
    // Typing finds the go-back step; a click on its row picks it.
    QTest::keyClicks(picker->searchField(), shortTitle(V::goBack));
    StepPickerRow* row = picker->row(shortTitle(V::goBack));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    const auto steps = f.flow();
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps[0]->id, f.alert->id);
    EXPECT_EQ(steps[2]->id, f.calculate->id);
    EXPECT_EQ(steps[1]->position, (WirePosition{700, 400}));
    EXPECT_EQ(f.store->selectedStepIDs(), QSet<QUuid>{steps[1]->id});
    EXPECT_FALSE(f.board->dropPoint().has_value());
    EXPECT_FALSE(f.board->dropFrom().has_value());
}

TEST(WireBoardView, TheCatalogueOpensOnTheScreenNearItsEdge)
{
    WireFixture f;
    const QRect room = f.board->screen()->availableGeometry();
    // A point of the board far past the bottom right of the screen.
    f.board->openDrop({4000, 4000}, std::nullopt);
    auto* popup = f.board->findChild<QFrame*>(u"wireDropCatalogue"_qs);
    ASSERT_NE(popup, nullptr);
    const QRect shown = popup->frameGeometry();
    EXPECT_TRUE(room.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height()
                                      << " on a screen of " << room.width() << "x" << room.height();
    popup->close();
}

TEST(WireBoardView, PlacingPickedStepsByThePortTheyCameFrom)
{
    WireFixture f;
    auto choose = test::step(V::choose);
    auto branch = test::step(V::branch);
    f.go->handler(ActionTrigger::tapped)->steps << choose << branch;
    kv::test::markChanged(*f.store);

    // A choose step's case port: one new empty case holding the picked steps, selected.
    f.board->openDrop({900, 300}, WirePort::of(f.node(choose), Slot::flowYes));
    const auto picked = test::step(V::showAlert);
    f.board->placePicked({picked}, {900, 300});
    ASSERT_EQ(choose->thenSteps.size(), 1);
    const auto arm = choose->thenSteps.first();
    EXPECT_EQ(arm->verb, V::whenValue);
    EXPECT_EQ(arm->stringValue, QString());
    EXPECT_EQ(wireIDs(arm->thenSteps), QList<QUuid>{picked->id});
    EXPECT_EQ(picked->position, (WirePosition{900, 300}));
    EXPECT_EQ(f.store->selectedStepIDs(), QSet<QUuid>{arm->id});

    // A branch's no port: the end of its else list.
    f.board->openDrop({900, 500}, WirePort::of(f.node(branch), Slot::flowNo));
    const auto no = test::step(V::goBack);
    f.board->placePicked({no}, {900, 500});
    EXPECT_EQ(wireIDs(branch->elseSteps), QList<QUuid>{no->id});

    // Another object's event port: its handler gets the steps; the selected trigger stays.
    f.store->setSelectedTrigger(ActionTrigger::tapped);
    f.board->openDrop({900, 700}, WirePort::event(WireNode::objectID(f.name->id), ActionTrigger::editingEnded));
    EXPECT_EQ(f.board->dropOwner(), StepOwner::handler(f.name->id, ActionTrigger::editingEnded));
    const auto ended = test::step(V::showAlert);
    f.board->placePicked({ended}, {900, 700});
    EXPECT_EQ(wireIDs(f.store->ownerSteps(StepOwner::handler(f.name->id, ActionTrigger::editingEnded))),
              QList<QUuid>{ended->id});
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::tapped);

    // A yes port whose step cannot be found: the steps are dropped and the catalogue closes.
    f.board->openDrop({900, 900}, WirePort::of(u"step-nonsense"_qs, Slot::flowYes));
    const qint64 revision = f.store->revision();
    f.board->placePicked({test::step(V::goBack)}, {900, 900});
    EXPECT_EQ(f.store->revision(), revision);
    EXPECT_FALSE(f.board->dropPoint().has_value());
}

TEST(WireBoardView, KeysCloseTheCatalogueClearTheSelectionDeleteAndDuplicate)
{
    WireFixture f;
    f.store->selectStep(f.calculate->id, false);
    f.board->openDrop({700, 300}, std::nullopt);
    f.board->activateWindow();
    f.board->setFocus();
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.board->dropPoint().has_value());
    EXPECT_EQ(f.store->selectedStepIDs(), QSet<QUuid>{f.calculate->id});
    f.key(Qt::Key_Escape);
    EXPECT_TRUE(f.store->selectedStepIDs().isEmpty());

    // Command-D duplicates the selected step right after it.
    f.store->selectStep(f.calculate->id, false);
    f.key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(f.flow().size(), 4);
    EXPECT_EQ(f.flow()[2]->verb, V::calculate);
    // "d" alone does nothing.
    f.key(Qt::Key_D);
    EXPECT_EQ(f.flow().size(), 4);

    // Delete with a cable selected removes only the cable.
    f.setText->valueRef = ValueRef{.stepID = f.calculate->id, .property = ValueRef::Property::result};
    kv::test::markChanged(*f.store);
    f.store->selectStep(f.alert->id, false);
    f.store->setSelectedCableID(u"r-"_qs + uuidText(f.setText->id));
    f.key(Qt::Key_Delete);
    EXPECT_FALSE(f.setText->valueRef.has_value());
    EXPECT_EQ(f.flow().size(), 4);
    // Then Delete removes the selected step; Command-Z brings it back, Command-Shift-Z takes it again.
    f.store->selectStep(f.alert->id, false);
    f.tick();
    f.key(Qt::Key_Backspace);
    EXPECT_EQ(f.flow().size(), 3);
    f.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.flow().size(), 4);
    // The restored project is a new one: the board draws its objects and steps, not the old ones.
    ASSERT_EQ(f.board->layout().nodes.size(), 7);
    EXPECT_EQ(f.board->layout().nodes[0].object, f.store->project()->object(f.go->id));
    EXPECT_EQ(f.board->layout().nodes[1].step, f.flow().first());
    f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.flow().size(), 3);
}

TEST(WireBoardView, DraggingAStepStoresItsPlaceAsOneUndoStep)
{
    WireFixture f;
    f.store->selectStep(f.alert->id, false);
    f.store->selectStep(f.setText->id, true);
    f.tick();
    const qint64 undo = f.store->undoStack().size();
    const QPointF grab = f.frame(f.calculate).center() + QPointF(0, 20);
    f.drag(grab, grab + QPointF(-700, 50));
    // Past the left edge the place stops at 0; dragging an unselected step selects it alone.
    EXPECT_EQ(f.calculate->position, (WirePosition{0, 80}));
    EXPECT_EQ(f.store->selectedStepIDs(), QSet<QUuid>{f.calculate->id});
    EXPECT_EQ(f.store->undoStack().size(), undo + 1);
    EXPECT_EQ(f.frame(f.calculate).topLeft(), QPointF(0, 80));
    EXPECT_FALSE(f.board->dragOrigin().has_value());

    // Dragging one of several selected steps keeps them all selected and moves only that one.
    f.store->selectStep(f.setText->id, true);
    const QPointF from = f.frame(f.setText).center() + QPointF(0, 20);
    f.drag(from, from + QPointF(30, 40));
    EXPECT_EQ(f.store->selectedStepIDs(), (QSet<QUuid>{f.calculate->id, f.setText->id}));
    // Set text follows the moved calculate step on the line: 0 + 208 + 68.
    EXPECT_EQ(f.setText->position, (WirePosition{276 + 30, 30 + 40}));
    EXPECT_EQ(f.calculate->position, (WirePosition{0, 80}));
}

// Undo pressed while a step is held takes back its move so far as one undo step of its own; the rest
// of the drag moves nothing and leaves no step behind, and Redo brings the move back.
TEST(WireBoardView, UndoWhileAStepIsDraggedTakesBackTheMoveAndEndsTheDrag)
{
    WireFixture f;
    StoreCore::of(*f.store).setHasUnsavedChanges(false);
    f.tick();
    const qsizetype undo = f.store->undoStack().size();
    const QUuid id = f.calculate->id;
    const QPointF origin = f.frame(f.calculate).topLeft();
    // Where the board shows the step (the undone project holds it as a new instance).
    const auto place = [&] { return f.board->layout().frames.value(id).topLeft(); };
    const QPointF grab = f.frame(f.calculate).center() + QPointF(0, 20);
    f.mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    f.mouse(QEvent::MouseMove, grab + QPointF(40, 30), Qt::LeftButton);
    f.mouse(QEvent::MouseMove, grab + QPointF(80, 60), Qt::LeftButton);
    const QPointF moved = origin + QPointF(80, 60);
    ASSERT_EQ(place(), moved);

    f.tick();
    f.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.store->undoStack().size(), undo);
    EXPECT_EQ(f.store->redoStack().size(), 1);
    EXPECT_EQ(place(), origin);

    f.mouse(QEvent::MouseMove, grab + QPointF(120, 90), Qt::LeftButton);
    f.mouse(QEvent::MouseButtonRelease, grab + QPointF(120, 90), Qt::NoButton);
    EXPECT_FALSE(f.board->dragOrigin().has_value());
    EXPECT_EQ(place(), origin);
    EXPECT_EQ(f.store->undoStack().size(), undo);
    EXPECT_EQ(f.store->redoStack().size(), 1);

    f.store->redo();
    EXPECT_EQ(place(), moved);
    EXPECT_TRUE(f.store->hasUnsavedChanges());
}

// A drag that ends marks the project changed, so the moved step is saved; a press without a move
// leaves no undo step.
TEST(WireBoardView, ADraggedStepMarksTheProjectChangedAndAPressAloneDoesNot)
{
    WireFixture f;
    f.tick();
    const qsizetype undo = f.store->undoStack().size();
    const QPointF grab = f.frame(f.calculate).center() + QPointF(0, 20);
    StoreCore::of(*f.store).setHasUnsavedChanges(false);
    f.click(grab);
    EXPECT_EQ(f.store->undoStack().size(), undo);
    EXPECT_FALSE(f.store->hasUnsavedChanges());
    f.drag(grab, grab + QPointF(30, 40));
    EXPECT_EQ(f.store->undoStack().size(), undo + 1);
    EXPECT_TRUE(f.store->hasUnsavedChanges());
}

TEST(WireBoardView, TappingCardsRowsAndTheBoard)
{
    WireFixture f;
    f.click(f.frame(f.alert).center() + QPointF(0, 20));
    EXPECT_EQ(f.store->selectedStepIDs(), QSet<QUuid>{f.alert->id});
    f.click(f.frame(f.setText).center() + QPointF(0, 20), Qt::ShiftModifier);
    EXPECT_EQ(f.store->selectedStepIDs(), (QSet<QUuid>{f.alert->id, f.setText->id}));
    f.click(f.frame(f.alert).center() + QPointF(0, 20), Qt::ShiftModifier);
    EXPECT_EQ(f.store->selectedStepIDs(), QSet<QUuid>{f.setText->id});

    // The name field's second event row selects its trigger.
    const WireNode& field = f.board->layout().nodes[4];
    ASSERT_EQ(field.id, WireNode::objectID(f.name->id));
    f.click(WireCanvas::eventRowRect(field, 1).center());
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::editingEnded);
    EXPECT_TRUE(f.store->selectedStepIDs().isEmpty());

    // A click on a value cable selects it alone; a click on the empty board clears it.
    f.setText->valueRef = ValueRef{.stepID = f.calculate->id, .property = ValueRef::Property::result};
    kv::test::markChanged(*f.store);
    f.store->selectStep(f.alert->id, false);
    const WireCable& cable = f.board->layout().cables.last();
    ASSERT_EQ(cable.kind, WireCable::Kind::value);
    f.click((cable.from + cable.to) / 2);
    EXPECT_EQ(f.store->selectedCableID(), cable.id);
    EXPECT_TRUE(f.store->selectedStepIDs().isEmpty());
    f.click(QPointF(600, 500));
    EXPECT_EQ(f.store->selectedCableID(), std::nullopt);

    // The remove button takes the step out of its flow.
    const WireNode* alertNode = f.board->layout().nodeAt(f.frame(f.alert).center());
    ASSERT_NE(alertNode, nullptr);
    f.click(WireCanvas::removeButtonRect(*alertNode).center());
    EXPECT_EQ(wireIDs(f.flow()), (QList<QUuid>{f.calculate->id, f.setText->id}));
}

TEST(WireBoardView, DoubleClickOnTheEmptyBoardOpensTheCatalogueForTheOwnFlow)
{
    WireFixture f;
    f.mouse(QEvent::MouseButtonDblClick, QPointF(640, 460), Qt::LeftButton);
    ASSERT_TRUE(f.board->dropPoint().has_value());
    EXPECT_EQ(*f.board->dropPoint(), QPointF(640, 460));
    EXPECT_FALSE(f.board->dropFrom().has_value());
    EXPECT_EQ(f.board->dropOwner(), StepOwner::handler(f.go->id, ActionTrigger::tapped));
    const auto picked = test::step(V::goBack);
    f.board->placePicked({picked}, *f.board->dropPoint());
    EXPECT_EQ(f.flow().last()->id, picked->id);
}

TEST(WireBoardView, PortHints)
{
    WireFixture f;
    auto loop = test::step(V::forEachRow);
    auto branch = test::step(V::branch);
    f.go->handler(ActionTrigger::tapped)->steps << loop << branch;
    kv::test::markChanged(*f.store);
    EXPECT_EQ(f.board->portHint(WirePort::of(f.node(loop), Slot::flowYes)), u"The steps that run once for every row"_qs);
    EXPECT_EQ(f.board->portHint(WirePort::of(f.node(branch), Slot::flowYes)), u"The steps under yes"_qs);
    EXPECT_EQ(f.board->portHint(WirePort::of(u"step-nonsense"_qs, Slot::flowYes)), u"The steps under yes"_qs);
    EXPECT_EQ(f.board->portHint(WirePort::event(WireNode::objectID(f.go->id), ActionTrigger::tapped)),
              u"Pull a cable: what happens when GoButton is tapped"_qs);
    EXPECT_EQ(f.board->portHint(WirePort::input(u"module"_qs, u"count"_qs)),
              u"The value passed in as count — pull it into a step"_qs);
    // An event port of a deleted object on a board without an object of its own.
    f.board->setScope({{}, nullptr, nullptr, StepOwner::handler(f.go->id, ActionTrigger::tapped), f.main});
    EXPECT_EQ(f.board->portHint(WirePort::event(WireNode::objectID(QUuid::createUuid()), ActionTrigger::tapped)),
              u"Pull a cable"_qs);
}

TEST(WireBoardView, ModuleBoardStartCardOpensTheCatalogueFromTheStart)
{
    auto module = std::make_shared<KelvaModule>(u"Greet"_qs);
    module->parameters << std::make_shared<ModuleParameter>(u"count"_qs);
    auto project = KelvasterProject::make(u"Wire"_qs, u"com.example.wire"_qs,
                                          {.screens = {test::screen(u"Main"_qs)}, .modules = {module}});
    ProjectStore store(project, std::nullopt);
    WireBoardView board(store, {{}, nullptr, module, StepOwner::module(module->id), nullptr});
    board.resize(1000, 700);
    board.show();
    EXPECT_EQ(board.startSpot(), QPointF(408, 73.5));
    EXPECT_FALSE(board.nextSpot().has_value());
    const QPoint at = board.canvasPoint({408, 73.5});
    QMouseEvent press(QEvent::MouseButtonPress, at, board.canvas()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(board.canvas(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, board.canvas()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(board.canvas(), &release);
    EXPECT_EQ(board.dropFrom(), WirePort::start(u"module"_qs));
    EXPECT_EQ(board.dropPoint(), QPointF(408, 73.5));

    // A step picked from a module input reads that input.
    board.openDrop({500, 300}, WirePort::input(u"module"_qs, u"count"_qs));
    const auto alert = test::step(V::showAlert);
    board.placePicked({alert}, {500, 300});
    ASSERT_EQ(module->steps.size(), 1);
    EXPECT_EQ(alert->valueRef, ValueRef::parameter(u"count"_qs));
    EXPECT_FALSE(board.startSpot().has_value());
}

TEST(WireBoardView, CardsShowSelectionAndGapsInThePicture)
{
    WireFixture f;
    f.store->selectStep(f.alert->id, false);
    const QImage picture = f.board->canvas()->grab().toImage();
    // The selected card's outline is accent, the others a hairline; calculate has no target, so its
    // card carries the orange finding line.
    const QRectF alert = f.frame(f.alert);
    EXPECT_EQ(picture.pixelColor(QPoint(int(alert.center().x()), int(alert.top()))).rgb(), QColor(0x3D, 0x8B, 0xFF).rgb());
    const QRectF setText = f.frame(f.setText);
    EXPECT_NE(picture.pixelColor(QPoint(int(setText.center().x()), int(setText.top()))).rgb(),
              QColor(0x3D, 0x8B, 0xFF).rgb());
    const auto orangeIn = [&](const QRectF& card) {
        for (int y = int(card.top()) + 40; y < int(card.bottom()) - 2; ++y)
            for (int x = int(card.left()) + 10; x < int(card.left()) + 40; ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 100 && c.green() < 190 && c.blue() < 80) return true;
            }
        return false;
    };
    EXPECT_TRUE(orangeIn(f.frame(f.calculate)));
    EXPECT_FALSE(orangeIn(alert));
    // The tint bar of the feedback group.
    EXPECT_EQ(picture.pixelColor(QPoint(int(alert.left()) + 2, int(alert.center().y()))).rgb(), QColor(0xB3, 0x54, 0x1E).rgb());
}

} // namespace kv

// Return, Space and the Menu key open the catalogue where the keyboard is: at the start card of
// an empty flow, after the chosen step, else after the flow's last step; the arrows choose steps.
TEST(WireBoardView, ReturnSpaceAndTheMenuKeyOpenTheCatalogueWhereTheKeyboardIs)
{
    WireFixture f;
    f.board->activateWindow();
    f.board->setFocus();
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Menu}) {
        SCOPED_TRACE(key);
        // A step chosen: right after it.
        f.store->selectStep(f.alert->id, false);
        f.key(key);
        ASSERT_TRUE(f.board->dropPoint().has_value());
        EXPECT_EQ(f.board->dropFrom(), WirePort::of(f.node(f.alert), Slot::flowOut));
        ASSERT_NE(f.board->dropCatalogue(), nullptr);
        f.board->closeDrop();
        // None chosen: after the last step, where the next-step card stands.
        f.store->selectStep(std::nullopt, false);
        ASSERT_TRUE(f.board->nextSpot().has_value());
        f.key(key);
        EXPECT_EQ(f.board->dropPoint(), f.board->nextSpot()->centre);
        EXPECT_EQ(f.board->dropFrom(), WirePort::of(f.node(f.setText), Slot::flowOut));
        f.board->closeDrop();
    }

    // The arrows choose the steps of the flow in turn, the first and the last staying put.
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.store->selectedStepID(), f.alert->id);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.store->selectedStepID(), f.calculate->id);
    f.key(Qt::Key_Right);
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.store->selectedStepID(), f.setText->id);
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.store->selectedStepID(), f.calculate->id);

    // An empty flow: at the start card, from the event's port; a step picked by keys lands there.
    f.store->selectStep(std::nullopt, false);
    const auto ended = ActionTrigger::editingEnded;
    f.board->setScope({{f.go, f.name}, f.name, nullptr, StepOwner::handler(f.name->id, ended), f.main});
    f.store->setSelectedTrigger(ended);
    ASSERT_TRUE(f.board->startSpot().has_value());
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.board->dropPoint(), f.board->startSpot());
    EXPECT_EQ(f.board->dropFrom(), WirePort::event(WireNode::objectID(f.name->id), ended));
    StepPickerView* catalogue = f.board->dropCatalogue();
    ASSERT_NE(catalogue, nullptr);
    auto* search = catalogue->findChild<QLineEdit*>();
    ASSERT_NE(search, nullptr);
    const QString wanted = title(V::goBack);
    QTest::keyClicks(search, wanted);
    QTest::keyClick(search, Qt::Key_Tab);
    auto* row = qobject_cast<StepPickerRow*>(QApplication::focusWidget());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->title(), wanted);
    QTest::keyClick(row, Qt::Key_Space);
    const auto added = f.store->ownerSteps(StepOwner::handler(f.name->id, ended));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first()->verb, V::goBack);
    EXPECT_FALSE(f.board->dropPoint().has_value());
}

// Escape with nothing chosen on the board and no catalogue open is the window's: it closes.
TEST(WireBoardView, EscapeWithNothingChosenClosesTheWindow)
{
    WireFixture f;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    f.board->setParent(&window);
    column->addWidget(f.board.get());
    closeOnEscape(window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    f.board->setFocus();
    f.store->selectStep(f.alert->id, false);
    f.board->openDrop({600, 300}, std::nullopt);
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.board->dropPoint().has_value());
    f.key(Qt::Key_Escape);
    EXPECT_TRUE(f.store->selectedStepIDs().isEmpty());
    EXPECT_TRUE(window.isVisible());
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    f.board->setParent(nullptr);
}
