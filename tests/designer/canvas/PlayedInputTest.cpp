// The played phone's input: a tap on a place becomes the runtime's event, a press drags a slider,
// pulls a list or moves a shape or a bar, an alert takes every touch until it is answered, and the
// keyboard reaches every place in reading order.

#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppPreference.h"
#include "designer/boards/GanttBoardView.h"
#include "designer/boards/ShapeBoardView.h"
#include "designer/boards/ShapeGeometry.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/RichBoardControls.h"
#include "support/FocusMarks.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// A stand-alone coroutine rather than a body inside the lambda, so what it needs travels as a
// parameter. The flag belongs to the caller and has to outlive the task; it turns true only if
// somebody really starts the confirmed action.
QCoro::Task<> markRan(bool* ran)
{
    *ran = true;
    // Without a co_return the function would be no coroutine and could not hand back a task.
    co_return;
}

// Whether the stage's picture holds the accent's ring round the rectangle.
bool stageRingsAround(PhoneStage& stage, const QRectF& rect)
{
    // The two rectangles lie 4 outside and 1 inside the place's edge: for a place of 100 × 40 they
    // are 108 × 48 and 98 × 38. One accent pixel is enough, so this tells that a ring is there,
    // not that it is closed.
    return test::accentPixels(stage.grab().toImage(), rect.adjusted(-4, -4, 4, 4).toAlignedRect(),
                              rect.adjusted(1, 1, -1, -1).toAlignedRect()) > 0;
}

// Pulls the same list twice, by 40 and by 40.5 points, to pin the limit from both sides: exactly
// 40 still does nothing, the next half point refreshes. The pull is read while the button is held,
// since letting go sets it back to 0.
TEST(PlayedInput, APullOfMoreThanFortyPointsOverAListAsksItToRefreshOnRelease)
{
    Played p;
    auto list = std::static_pointer_cast<KListBox>(p.f.add(ObjectKind::listBox));
    list->rows = {{u"Tea"_qs}, {u"Cake"_qs}};
    CanvasFixture::wire(*list, ActionTrigger::pulledToRefresh, ActionVerb::showAlert);
    p.start();
    const auto part = p.hit(CanvasHit::Action::listScroll, list);
    ASSERT_TRUE(part);
    const double scale = p.stage().scale();
    // The events are built by hand because a pull of 40.5 points needs positions in fractions of a
    // pixel, which QPointF carries. sendEvent returns after the stage has handled the event, so
    // the view state can be read on the next line.
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent event(type, at, p.stage().mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&p.stage(), &event);
    };
    const auto pull = [&](double points) {
        // The press lands 40 right of and 10 below the list's corner, in pixels of the stage. Only
        // the pull itself is counted in points, hence the scale on the next line alone.
        const QPointF from = part->rect.topLeft() + QPointF(40, 10);
        const QPointF to = from + QPointF(0, points * scale);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move names no button of its own and reports the left one as held; the release below
        // does the reverse. The stop halfway makes the pull arrive in two steps, as a hand's
        // would.
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(p.stage().viewState().pullOf(list->id), points);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(p.stage().viewState().pullOf(list->id), 0);
    };
    // The pause after this pull gives a refresh that was wrongly asked for the time to reach the
    // trace before the trace is found empty.
    pull(40);
    settle();
    EXPECT_TRUE(p.f.runtime->trace().isEmpty());
    pull(40.5);
    ASSERT_TRUE(runUntil([&] { return !p.f.runtime->trace().isEmpty(); }));
    // The trace is already filled here. Waiting once more lets a second event show up too, so the
    // single owner below means that the pull fired once.
    settle();
    EXPECT_EQ(p.tracedOwners(), QStringList{list->name});
    // The pull was no tap: no row was chosen.
    EXPECT_FALSE(p.f.runtime->selectedRows().contains(list->id));
}

// The shortest way through the play: the tap becomes an event, the trace names the control that
// owned it, and the performer lists the verb that was run. The handler runs on its own time, so
// the trace is waited for.
TEST(PlayedInput, ATappedButtonRunsItsHandler)
{
    Played p;
    auto button = p.f.add(ObjectKind::button);
    CanvasFixture::wire(*button, ActionTrigger::tapped, ActionVerb::showAlert);
    p.start();
    p.tap(CanvasHit::Action::button, button);
    ASSERT_TRUE(runUntil([&] { return !p.f.runtime->trace().isEmpty(); }));
    EXPECT_EQ(p.tracedOwners(), QStringList{button->name});
    EXPECT_EQ(p.f.performer->performed, QStringList{u"ShowAlert"_qs});
}

// While an alert is up the screen behind it takes no touch, as on the phone: a button, a switch and
// a field do nothing until the alert's OK is pressed; two alerts raised one after the other come up
// one after the other.
TEST(PlayedInput, AnAlertUpBlocksTheScreenBehindItUntilEachAlertIsAnswered)
{
    Played p;
    auto button = p.f.add(ObjectKind::button);
    CanvasFixture::wire(*button, ActionTrigger::tapped, ActionVerb::playSound);
    auto toggle = std::static_pointer_cast<KSwitch>(p.f.add(ObjectKind::switchControl));
    auto field = p.f.add(ObjectKind::textField);
    p.start();
    // The places are looked up while nothing covers them and kept, so that the taps below go to
    // where the controls really lie, whatever the stage lists while an alert is up.
    const auto covered = p.hit(CanvasHit::Action::button, button);
    const auto toggled = p.hit(CanvasHit::Action::switchToggle, toggle);
    const auto typed = p.hit(CanvasHit::Action::textField, field);
    ASSERT_TRUE(covered && toggled && typed);
    p.f.runtime->raiseAlert(u"First"_qs);
    p.f.runtime->raiseAlert(u"Second"_qs);
    p.stage().refresh();
    for (const auto& place : {*covered, *toggled, *typed}) p.stage().clickAt(place.rect.center());
    settle();
    EXPECT_TRUE(p.f.performer->performed.isEmpty()) << "the button behind the alert ran";
    // The played value has an entry only once the switch was flipped, so a missing entry says more
    // than a value of false would.
    EXPECT_FALSE(p.f.runtime->boolValues().contains(toggle->id)) << "the switch behind the alert turned";
    EXPECT_EQ(p.stage().lineEditor(), nullptr) << "the field behind the alert took the keys";
    // Looks afresh at each call, because the OK of the second alert is a new place after the first
    // is answered. Both returns spell out an optional of the same type, which the deduced return
    // type of the lambda requires.
    const auto ok = [&] {
        p.stage().refresh();
        for (const auto& h : p.stage().hits())
            if (h.action == CanvasHit::Action::alertOK) return std::optional(h);
        return std::optional<CanvasHit>();
    };
    ASSERT_TRUE(ok());
    p.stage().clickAt(ok()->rect.center());
    // Both alerts were raised before either was answered. The first OK therefore has to bring up
    // the second message, and the next OK leaves none.
    EXPECT_EQ(p.f.runtime->alertMessage(), u"Second"_qs);
    p.stage().clickAt(ok()->rect.center());
    EXPECT_FALSE(p.f.runtime->alertMessage());
    p.stage().refresh();
    // The same spot that did nothing before now plays the sound. This shows that the alert held
    // the tap back earlier and not a wrong position.
    p.stage().clickAt(covered->rect.center());
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.contains(u"PlaySound"_qs); }));
}

// Taps an enabled switch, a disabled one and a list row in one play. The performer's list grows
// from one verb to two, and the steps are told apart by that count, so their order matters.
TEST(PlayedInput, SwitchesFlipWhenEnabledAndListRowsFireTheirEvent)
{
    Played p;
    auto on = std::static_pointer_cast<KSwitch>(p.f.add(ObjectKind::switchControl));
    auto off = std::static_pointer_cast<KSwitch>(p.f.add(ObjectKind::switchControl));
    off->isEnabled = false;
    auto list = std::static_pointer_cast<KListBox>(p.f.add(ObjectKind::listBox));
    list->rows = {{u"Ada"_qs, u"1"_qs}, {u"Bob"_qs, u"2"_qs}, {u"Cy"_qs, u"3"_qs}};
    CanvasFixture::wire(*on, ActionTrigger::valueChanged, ActionVerb::showAlert);
    CanvasFixture::wire(*list, ActionTrigger::rowSelected, ActionVerb::setText);
    p.start();

    p.tap(CanvasHit::Action::switchToggle, on);
    EXPECT_EQ(p.f.runtime->boolValues().value(on->id), true);
    p.tap(CanvasHit::Action::switchToggle, off);
    // The disabled switch leaves no played value at all, not even a false one.
    EXPECT_FALSE(p.f.runtime->boolValues().contains(off->id));
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed == QStringList{u"ShowAlert"_qs}; }));

    // Rows count from 0, so 2 is the third row, Cy.
    p.tap(CanvasHit::Action::listRow, list, 2);
    EXPECT_EQ(p.f.runtime->selectedRows().value(list->id), 2);
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.size() == 2; }));
    EXPECT_EQ(p.f.performer->performed.last(), u"SetText");
}

// The first half asks the slider's arithmetic directly, with both ends at 5: a fraction of the
// range would divide by 5 − 5 = 0, and the answer has to be 0 instead. The second half drags a
// played slider with a real range to its far end.
TEST(PlayedInput, ASliderWithAnEmptyRangeStaysAtItsMinimum)
{
    KSlider slider(u"Level"_qs);
    slider.minimum = 5;
    slider.maximum = 5;
    EXPECT_EQ(ControlValues::fraction(slider, 5), 0);
    // At the full fraction the value may lie a hair above 5, by up to 0.0001, but not below the
    // minimum.
    EXPECT_LE(ControlValues::valueAt(slider, 1) - 5, 0.0001);
    EXPECT_GE(ControlValues::valueAt(slider, 1), 5);

    Played p;
    auto level = std::static_pointer_cast<KSlider>(p.f.add(ObjectKind::slider));
    level->minimum = 0;
    level->maximum = 10;
    p.start();
    const auto track = p.hit(CanvasHit::Action::slider, level);
    ASSERT_TRUE(track);
    // The hit covers the whole control, while its track is the stretch on which the value is read.
    // The right end of the track is the fraction 1, thus 0 + 1 × (10 − 0) = 10.
    p.stage().input().dragSliderTo(*track, QPointF(track->track.right(), track->track.center().y()));
    EXPECT_EQ(p.f.runtime->numberValues().value(level->id), 10);
}

// A confirmation and an alert are set at the same time, and the confirmation goes first: the
// alert's OK cannot be found until the card is cancelled. The order of the checks follows that
// order on the phone.
TEST(PlayedInput, TheConfirmationCardCancelsWithoutRunningAndTheAlertCloses)
{
    Played p;
    p.start();
    bool ran = false;
    p.f.runtime->setPendingConfirmation(
        PendingConfirmation{u"Delete it?"_qs, u"Delete"_qs, true, [&ran] { return markRan(&ran); }});
    p.f.runtime->setAlertMessage(u"Saved"_qs);
    p.stage().refresh();
    // Refreshes before it searches, so each call sees the places as the last click left them. The
    // return type is written out because one branch gives a hit and the other nullopt.
    const auto find = [&](CanvasHit::Action action) -> std::optional<CanvasHit> {
        p.stage().refresh();
        for (const auto& h : p.stage().hits())
            if (h.action == action) return h;
        return std::nullopt;
    };
    EXPECT_FALSE(find(CanvasHit::Action::alertOK));
    ASSERT_TRUE(find(CanvasHit::Action::cardCancel));
    p.stage().clickAt(find(CanvasHit::Action::cardCancel)->rect.center());
    // An action started by mistake would get its chance to run here, before the flag is read.
    settle();
    EXPECT_FALSE(p.f.runtime->pendingConfirmation());
    EXPECT_FALSE(ran);
    ASSERT_TRUE(find(CanvasHit::Action::alertOK));
    p.stage().clickAt(find(CanvasHit::Action::alertOK)->rect.center());
    EXPECT_FALSE(p.f.runtime->alertMessage());
}

// One project holds a tab bar, a grid of areas and a settings list, and each is worked by a tap on
// its place. The area comes last because entering it takes the grid off the phone.
TEST(PlayedInput, TabsAreasAndSettingsActThroughTheRuntime)
{
    Played p;
    auto other = KScreen::make(u"Invoices"_qs, u"Invoices"_qs);
    p.f.project->screens.append(other);
    auto bar = p.f.addTwoTabs();
    ASSERT_TRUE(bar);
    CanvasFixture::wire(*bar, ActionTrigger::tabSelected, ActionVerb::setText);
    AreaTab tab = AreaTab::fresh();
    // The area's one tab leads to the second screen, so opening the area also leaves the screen
    // that holds the grid.
    tab.screenID = other->id;
    auto area = std::make_shared<AppArea>(QUuid::createUuid(), u"Sales"_qs, QString(), u"cart"_qs,
                                          u"FF9500"_qs, QList<AreaTab>{tab}, QString());
    p.f.project->areas = {area};
    auto grid = p.f.add(ObjectKind::areaGrid);
    AppPreference sound;
    sound.name = u"sound"_qs;
    sound.kind = AppPreference::Kind::toggle;
    p.f.project->preferences = {sound};
    auto settings = p.f.add(ObjectKind::settingsList);
    p.start();

    // Tabs count from 0, so this is the second one. The selection and the handler's verb are
    // waited for separately, as they are two effects of one tap.
    p.tap(CanvasHit::Action::tab, bar, 1);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->tabSelection().value(bar->id) == 1; }));
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.contains(u"SetText"_qs); }));

    std::optional<CanvasHit> toggle;
    p.stage().refresh();
    for (const auto& h : p.stage().hits())
        if (h.action == CanvasHit::Action::settingsToggle && h.object == settings) toggle = h;
    ASSERT_TRUE(toggle);
    p.stage().clickAt(toggle->rect.center());
    // A preference is kept under its name as the text yes or no. It starts without a value here,
    // so the first tap gives yes and the second, on the same spot, no.
    EXPECT_EQ(p.f.runtime->preferenceValues().value(u"sound"_qs), u"yes");
    p.stage().clickAt(toggle->rect.center());
    EXPECT_EQ(p.f.runtime->preferenceValues().value(u"sound"_qs), u"no");

    p.tap(CanvasHit::Action::areaCard, grid, 0);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentAreaID() == area->id; }));
    p.stage().refresh();
    // Inside the area the card is gone, and the way back is the area's own exit, looked for below
    // in the places just refreshed.
    EXPECT_FALSE(p.hit(CanvasHit::Action::areaCard, grid, 0));
    std::optional<CanvasHit> exit;
    for (const auto& h : p.stage().hits())
        if (h.action == CanvasHit::Action::areaExit) exit = h;
    ASSERT_TRUE(exit);
    p.stage().clickAt(exit->rect.center());
    ASSERT_TRUE(runUntil([&] { return !p.f.runtime->currentAreaID(); }));
}

// Drags a shape on a canvas and a bar on a Gantt chart with the mouse and reads the result from
// the runtime, not from the boards. Both start from sample rows of a bound table. The work is in
// finding the pixel to press: board units go to the board's view, then by the stage's scale to the
// stage.
TEST(PlayedInput, DraggedShapesAndBarsAreWrittenBackThroughTheRuntime)
{
    Played p;
    const auto column = [](const QString& name) {
        DatabaseColumn made;
        made.name = name;
        return made;
    };
    DatabaseTable shapes;
    shapes.name = u"Shapes"_qs;
    shapes.columns = {column(u"Kind"_qs), column(u"X"_qs), column(u"Y"_qs), column(u"W"_qs),
                      column(u"H"_qs),    column(u"Fill"_qs), column(u"Draggable"_qs)};
    // The cells follow the order of the columns above: a rectangle at 100, 100 that is 300 wide
    // and 200 high, and the last cell lets it be dragged.
    shapes.sampleRows = {{u"rect"_qs, u"100"_qs, u"100"_qs, u"300"_qs, u"200"_qs, u"FF9500"_qs, u"yes"_qs}};
    DatabaseTable plan;
    plan.name = u"Plan"_qs;
    plan.columns = {column(u"Title"_qs), column(u"Start"_qs), column(u"End"_qs)};
    plan.sampleRows = {{u"Build"_qs, u"2026-03-02"_qs, u"2026-03-05"_qs}};
    p.f.project->schema.tables = {shapes, plan};
    auto canvas = std::static_pointer_cast<KCanvas>(p.f.add(ObjectKind::canvas));
    canvas->boundTable = u"Shapes"_qs;
    auto gantt = std::static_pointer_cast<KGantt>(p.f.add(ObjectKind::gantt));
    gantt->boundTable = u"Plan"_qs;
    p.start();

    // Presses at the middle of the given rectangle and passes through a point halfway. The mouse
    // goes by whole pixels, so both ends are rounded; a shift that is itself whole survives this
    // unchanged.
    const auto drag = [&](const CanvasHit& hit, QPointF by) {
        const QPoint from = hit.rect.center().toPoint();
        const QPoint to = (hit.rect.center() + by).toPoint();
        QTest::mousePress(&p.stage(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&p.stage(), (from + to) / 2);
        QTest::mouseMove(&p.stage(), to);
        QTest::mouseRelease(&p.stage(), Qt::LeftButton, {}, to);
    };
    // The boards take the pointer themselves; a point of a board lies at its place on the stage.
    const auto boardHit = [&](const KelvasterObjectPtr& object) -> std::optional<CanvasHit> {
        p.stage().refresh();
        for (const auto& h : p.stage().hits())
            if (h.action == CanvasHit::Action::liveBoard && h.object == object) return h;
        return std::nullopt;
    };
    const auto shapeHit = boardHit(canvas);
    ASSERT_TRUE(shapeHit);
    // The live board is a widget of its own, found by its object's id. The cast gives null for a
    // board of another kind, which the next line catches.
    auto* shapeBoard = qobject_cast<CanvasBoardView*>(p.stage().viewState().boards->find(canvas->id));
    ASSERT_TRUE(shapeBoard);
    const QRectF board = shapeBoard->zoomedBoard();
    // The board's rectangle is in the view's own measure, so the shape's corner is multiplied by
    // the scale before the place of the board on the stage is added. The size needs the scale but
    // no offset.
    const QRectF shapeOnStage(shapeHit->rect.topLeft() +
                                  CanvasGeometry::rect(QRectF(100, 100, 300, 200), board).topLeft() * p.stage().scale(),
                              CanvasGeometry::rect(QRectF(100, 100, 300, 200), board).size() * p.stage().scale());
    // 100 board units to the right: a tenth of the board's width.
    const int pixels = qRound(board.width() / 10 * p.stage().scale());
    // Turns the rounded pixels back into board units, of which the width has 1000, since the shape
    // moves by what the mouse really did. With a board 343 wide at scale 1, 34.3 becomes 34
    // pixels, and 34 × 1000 / 343 rounds to 99, so the shape is awaited at 199 and not at 200.
    const double moved = std::round(pixels / p.stage().scale() * 1000 / board.width());
    EXPECT_NEAR(moved, 100, 1);
    // Only the rectangle of this hit is read by the drag, so the other members can stay at their
    // defaults.
    drag(CanvasHit{.rect = shapeOnStage}, QPointF(pixels, 0));
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->canvasShapes(*canvas).value(0).x == 100 + moved; }));
    EXPECT_EQ(p.f.runtime->canvasShapes(*canvas).value(0).y, 100);

    const auto ganttHit = boardHit(gantt);
    ASSERT_TRUE(ganttHit);
    auto* chart = qobject_cast<GanttBoardView*>(p.stage().viewState().boards->find(gantt->id));
    ASSERT_TRUE(chart);
    const auto tasks = chart->inputs().tasks;
    // The bar is worked out from the chart's own tasks, lanes, first day and day width, so the
    // press lands where the chart has it at its present size.
    const auto bar = GanttGrid::bar(tasks[0], GanttGrid::laneTops(chart->layout().lanes), chart->range().start,
                                    chart->dayWidth());
    ASSERT_TRUE(bar);
    // The bar's body, away from its end handle.
    const QPointF body = chart->viewPoint(QPointF(bar->left() + chart->dayWidth() / 2, bar->center().y()));
    // The rectangle has no size, so its middle is the point itself. The shift is two days wide,
    // scaled to the stage.
    drag(CanvasHit{.rect = QRectF(ganttHit->rect.topLeft() + body * p.stage().scale(), QSizeF(0, 0))},
         QPointF(chart->dayWidth() * 2 * p.stage().scale(), 0));
    ASSERT_TRUE(runUntil([&] {
        const auto tasks = p.f.runtime->ganttTasks(*gantt);
        // The list and the start are checked before they are read, because this runs again and
        // again while the write is still under way.
        return !tasks.isEmpty() && tasks[0].start && tasks[0].start->date() == QDate(2026, 3, 4);
    }));
    // The end moved from the 5th to the 7th, by the same two days as the start: the body was
    // dragged, so the bar keeps its length.
    EXPECT_EQ(p.f.runtime->ganttTasks(*gantt)[0].end->date(), QDate(2026, 3, 7));
}

// A field opened by a click holds the keyboard as one reached by Tab does: Tab goes on to the place
// after it, not to the phone's first place.
TEST(PlayedInput, TabFromAClickedFieldGoesToThePlaceAfterIt)
{
    QWidget window; // before the canvas, which goes first
    Played p;
    auto button = p.f.add(ObjectKind::button);
    auto first = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    auto second = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    // This starts the play inside a window with a text field above the phone, in place of the
    // plain start used further up: the keyboard needs a window, and Tab something to come from.
    ASSERT_NE(playBelowAField(window, p.f, p.view), nullptr);
    p.tap(CanvasHit::Action::textField, first);
    settle();
    ASSERT_NE(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), p.stage().lineEditor());
    // The keys go to whatever holds the focus at that moment, asked anew each time, because the
    // editor comes and goes as the mark moves.
    QTest::keyClicks(QApplication::focusWidget(), u"Anna"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    // The button was added first and is the phone's first place. Had the click left the keyboard's
    // place unset, Tab would have landed there.
    EXPECT_EQ(p.stage().keyPlace()->object, second);
    EXPECT_EQ(p.f.runtime->textValues().value(first->id), u"Anna"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    settle();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->object, first);
    (void)button;
}

// In the preview Tab reaches the phone's places in reading order: a field opens to the keys as
// Tab reaches it and what is typed reaches the play, Return taps a button, Space flips a switch,
// and past the last place Tab goes on through the window.
TEST(PlayedInput, TabWorksThePhonesFieldsButtonsAndSwitchesByKeys)
{
    QWidget window; // before the canvas, which goes first
    Played p;
    auto field = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    CanvasFixture::wire(*field, ActionTrigger::textChanged, ActionVerb::playSound);
    auto button = p.f.add(ObjectKind::button);
    CanvasFixture::wire(*button, ActionTrigger::tapped, ActionVerb::showAlert);
    auto toggle = std::static_pointer_cast<KSwitch>(p.f.add(ObjectKind::switchControl));
    QLineEdit* before = playBelowAField(window, p.f, p.view);
    ASSERT_NE(before, nullptr);
    p.stage().refresh();
    const auto places = p.stage().input().places();
    ASSERT_GE(places.size(), 3);
    const auto tab = [](bool forward = true) {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
        settle();
    };

    before->setFocus();
    // How many presses lead from the field above to the phone is left open; the limit of 20 keeps
    // a mark that does not come from hanging the test.
    for (int i = 0; i < 20 && !p.stage().keyPlace(); ++i) tab();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->object, field);
    ASSERT_NE(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), p.stage().lineEditor());
    QTest::keyClicks(QApplication::focusWidget(), u"Hello"_qs);
    // Read before Tab is pressed: the text reaches the play as it is typed, not when the field is
    // left.
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), u"Hello"_qs);

    tab();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->object, button);
    EXPECT_EQ(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), u"Hello"_qs) << "leaving the field keeps its text";
    EXPECT_TRUE(stageRingsAround(p.stage(), p.stage().keyPlace()->rect));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.contains(u"ShowAlert"_qs); }));
    settle();
    // An alert's OK is all the keys reach while it is up, marked as it comes; Space closes it.
    p.f.runtime->setAlertMessage(u"Saved"_qs);
    settle();
    p.stage().refresh();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->action, CanvasHit::Action::alertOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_FALSE(p.f.runtime->alertMessage().has_value());

    // On to the switch, which Space flips.
    p.stage().refresh();
    // The mark may be missing or elsewhere once the alert is gone, so this goes on until it stands
    // on the switch. The first half of the condition guards the second, which reads the place.
    for (int i = 0; i < 10 && !(p.stage().keyPlace() && p.stage().keyPlace()->object == toggle); ++i) tab();
    ASSERT_TRUE(p.stage().keyPlace() && p.stage().keyPlace()->object == toggle);
    // The state is compared with what it was, not with a fixed value. The context carries the
    // store's revision, so it is built anew after the key.
    const bool was = ControlValues::switchState(*toggle, {p.f.store.get(), p.f.screen, p.f.store->revision()});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_NE(ControlValues::switchState(*toggle, {p.f.store.get(), p.f.screen, p.f.store->revision()}), was);

    // Back over the places, then past the first and out of the phone.
    tab(false);
    EXPECT_EQ(p.stage().keyPlace()->object, button);
    for (int i = 0; i < 10 && p.stage().keyPlace(); ++i) tab(false);
    EXPECT_FALSE(p.stage().keyPlace().has_value());
    // Both are needed: a field that is open holds the focus in its editor, and then the stage
    // itself has none.
    EXPECT_FALSE(p.stage().hasFocus());
    EXPECT_EQ(p.stage().lineEditor(), nullptr);
}

// On a slider the arrows step it by its own step and never past its ends, Right and Up on, Left and
// Down back, and a slider that is off stays where it is; on any other place Down and Up go on and
// back as Tab and Shift+Tab do.
TEST(PlayedInput, TheArrowsStepASliderWithinItsEndsAndMoveOverTheOtherPlaces)
{
    QWidget window; // before the canvas, which goes first
    Played p;
    auto first = p.f.add(ObjectKind::button);
    auto second = p.f.add(ObjectKind::button);
    auto slider = std::static_pointer_cast<KSlider>(p.f.add(ObjectKind::slider));
    slider->minimum = 10;
    slider->maximum = 20;
    // The step does not divide the range evenly, which brings out the stops at the ends: 14, 18,
    // then 22 cut to 20, back to 16 and 12, then 8 cut to 10, and 10 again. After the upper stop
    // the steps count from 20, not from a grid that begins at 10.
    slider->step = 4;
    slider->value = 14;
    auto off = std::static_pointer_cast<KSlider>(p.f.add(ObjectKind::slider));
    off->isEnabled = false;
    QLineEdit* before = playBelowAField(window, p.f, p.view);
    ASSERT_NE(before, nullptr);
    before->setFocus();
    const auto keyOn = [&](const KelvasterObjectPtr& object) {
        return p.stage().keyPlace() && p.stage().keyPlace()->object == object;
    };
    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        settle();
    };
    for (int i = 0; i < 20 && !keyOn(first); ++i) press(Qt::Key_Tab);
    ASSERT_TRUE(keyOn(first));
    press(Qt::Key_Down);
    EXPECT_TRUE(keyOn(second));
    press(Qt::Key_Up);
    EXPECT_TRUE(keyOn(first));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_TRUE(keyOn(slider));

    const double up = slider->value + slider->step;
    const struct
    {
        Qt::Key key;
        double value;
    } steps[] = {
        {Qt::Key_Right, up},
        {Qt::Key_Up, slider->maximum}, // a step past the end stops there
        {Qt::Key_Left, slider->maximum - slider->step},
        {Qt::Key_Down, slider->maximum - 2 * slider->step},
        {Qt::Key_Down, slider->minimum},
        {Qt::Key_Left, slider->minimum},
    };
    for (const auto& step : steps) {
        press(step.key);
        EXPECT_EQ(p.f.runtime->numberValue(*slider), step.value) << QTest::toString(step.key);
        EXPECT_TRUE(keyOn(slider)) << "an arrow on a slider stays on it";
    }

    // Tab has to be used to leave the slider, as an arrow would step it.
    press(Qt::Key_Tab);
    ASSERT_TRUE(keyOn(off));
    press(Qt::Key_Right);
    press(Qt::Key_Up);
    // No entry means that the arrows did not even write the old value back.
    EXPECT_FALSE(p.f.runtime->numberValues().contains(off->id));
    EXPECT_TRUE(keyOn(off));
}

// An alert that comes up while the phone has the keyboard is marked at once on its OK, which Return
// presses; once it is gone the mark is back on the button that brought it.
TEST(PlayedInput, AnAlertTakesTheKeyboardsMarkAsItComesAndGivesItBack)
{
    QWidget window;
    Played p;
    auto button = p.f.add(ObjectKind::button);
    ASSERT_NE(playBelowAField(window, p.f, p.view), nullptr);
    // The Tab reason makes the stage put its mark on the first place, here the only button,
    // without walking there from the field.
    p.stage().setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    ASSERT_EQ(p.stage().keyPlace()->object, button);

    p.f.runtime->setAlertMessage(u"Saved"_qs);
    settle();
    p.stage().refresh();
    ASSERT_TRUE(p.stage().keyPlace().has_value()) << "the alert came up unmarked";
    EXPECT_EQ(p.stage().keyPlace()->action, CanvasHit::Action::alertOK);
    EXPECT_TRUE(stageRingsAround(p.stage(), p.stage().keyPlace()->rect));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(p.f.runtime->alertMessage().has_value());
    p.stage().refresh();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->object, button);
}

// On a phone zoomed past its canvas, every place Tab comes to is scrolled into sight.
TEST(PlayedInput, TabKeepsTheMarkInSightOnAZoomedPhone)
{
    QWidget window;
    Played p;
    QList<KelvasterObjectPtr> buttons;
    for (int i = 0; i < 12; ++i) buttons << p.f.add(ObjectKind::button);
    p.f.store->setZoom(2.0);
    ASSERT_NE(playBelowAField(window, p.f, p.view), nullptr);
    PhoneStage& stage = p.stage();
    QScrollArea* scroll = nullptr;
    // Climbs from the stage to the nearest scroll area round it, whose viewport is the part of the
    // phone a person sees.
    for (QWidget* up = stage.parentWidget(); up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(stage.height(), scroll->viewport()->height()) << "the phone fits its canvas: nothing to scroll";
    stage.setFocus(Qt::TabFocusReason);
    settle();
    // All of the place is in sight, or as much of it from its start as the canvas holds.
    const auto inSight = [&](const CanvasHit& place) -> ::testing::AssertionResult {
        // The place is given in the stage's coordinates and moved into the viewport's, so that
        // scrolling is already counted in it.
        const QRect shown(stage.mapTo(scroll->viewport(), place.rect.topLeft().toPoint()), place.rect.size().toSize());
        const QRect seen = scroll->viewport()->rect();
        const QRect part = shown.intersected(seen);
        // The start of the place must be in sight, and of its length the smaller of place and
        // viewport, less 8 for the edge. In a viewport 300 high, a place of 80 needs 72 in sight
        // and one of 500 needs 292.
        if (shown.left() >= seen.left() && shown.top() >= seen.top() &&
            part.width() >= std::min(shown.width(), seen.width()) - 8 &&
            part.height() >= std::min(shown.height(), seen.height()) - 8)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "it lies at " << shown.x() << "," << shown.y() << " of a canvas "
                                             << seen.width() << "×" << seen.height();
    };
    int reached = 0;
    // The loop ends when Tab leaves the phone. It can go by the stage's own focus because the
    // controls are all buttons; a field would hand the focus to its editor and end it early.
    for (int i = 0; i < 20 && stage.hasFocus(); ++i) {
        const auto place = stage.keyPlace();
        if (!place) break;
        EXPECT_TRUE(inSight(*place)) << "place " << i;
        ++reached;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    EXPECT_GE(reached, int(buttons.size()));

    // From the last button, far down the phone, an alert that comes up brings its OK into sight.
    stage.setFocus(Qt::BacktabFocusReason);
    settle();
    ASSERT_TRUE(stage.keyPlace() && stage.keyPlace()->object == buttons.last());
    p.f.runtime->setAlertMessage(u"Saved"_qs);
    settle();
    stage.refresh();
    // The refresh brings the alert's places, and the scrolling towards the marked one may follow
    // later, so the position is read after another wait.
    settle();
    ASSERT_TRUE(stage.keyPlace().has_value());
    EXPECT_EQ(stage.keyPlace()->action, CanvasHit::Action::alertOK);
    EXPECT_TRUE(inSight(*stage.keyPlace()));
    // Answered, it gives the mark back to the button, in sight again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    stage.refresh();
    settle();
    ASSERT_TRUE(stage.keyPlace() && stage.keyPlace()->object == buttons.last());
    EXPECT_TRUE(inSight(*stage.keyPlace()));
}

} // namespace
} // namespace kv::test
