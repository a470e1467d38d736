// Every edit a window makes is one store command: one undo step, and Undo gives back the project
// exactly as it was. Each row drives a window's real widgets through one gesture of a person (one
// keystroke, one click, one choice) on a small project, with a clock that moves ten seconds every
// time the store reads it: a second change mark inside the gesture would be an undo step of its own.

#include "ai/PaperFactory.h"
#include "core/authoring/MapPinEdits.h"
#include "core/authoring/ObjectProperties.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ModuleParameter.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/WireBoardView.h"
#include "designer/flow/WireCanvas.h"
#include "designer/inspector/ListBoxRows.h"
#include "designer/inspector/MapPinsEditor.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/navigator/NavigatorView.h"
#include "designer/papers/PaperBands.h"
#include "designer/papers/PaperBlockCard.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/sheets/AccessTab.h"
#include "designer/sheets/AppEventsEditor.h"
#include "designer/sheets/AppTab.h"
#include "designer/sheets/AreasEditor.h"
#include "designer/sheets/CloudTab.h"
#include "designer/sheets/ModuleInputsAndSchedule.h"
#include "designer/sheets/PreferencesEditor.h"
#include "designer/steps/ModuleCallEditor.h"
#include "storage/ProjectArchive.h"
#include "store/ProjectStore.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kv;

namespace oneundostep {

// Ten seconds on at every reading: no two change marks fold into one undo step.
class SteppingClock final : public Clock
{
public:
    // The count moves on before it is returned, so the first reading is 09:00:10 and the next
    // 09:00:20; no two readings are ever equal. Clock declares now() const, which is why the
    // counter is mutable.
    QDateTime now() const override
    {
        m_now = m_now.addSecs(10);
        return m_now;
    }
    // Fixed to UTC, so that a row gives the same result whatever zone the machine is set to.
    QTimeZone timeZone() const override { return QTimeZone::utc(); }

private:
    mutable QDateTime m_now{QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()};
};

// Orders (a label, a map with a pin, a list box, a button whose tapped flow calls a module and then
// shows a hand-placed alert) and Stock; a module with an input, a setting, an area and a letter.
struct Fixture
{
    KScreenPtr orders = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    KScreenPtr stock = KScreen::make(u"Stock"_qs, u"Stock"_qs);
    std::shared_ptr<KLabel> label = std::make_shared<KLabel>(u"Total"_qs, u"Sum"_qs);
    std::shared_ptr<KMap> map = std::make_shared<KMap>(u"Map"_qs);
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"Lines"_qs);
    std::shared_ptr<KButton> button = std::make_shared<KButton>(u"Go"_qs, u"Go"_qs);
    ActionRulePtr call = ActionRule::make(ActionVerb::callModule);
    ActionRulePtr alert = ActionRule::make(ActionVerb::showAlert);
    KelvaModulePtr greet = KelvaModule::make(u"Greet"_qs);
    // Declared before window on purpose: members are destroyed in reverse order, so the widgets,
    // which are built on *store, go before the store does.
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    PaperSelection selection;
    QSet<QString> openBands;

    Fixture()
    {
        // The pin goes straight onto the model, before there is a store, so it leaves no undo
        // step. The row that types into titleField(0) needs it to be there.
        MapPinEdits::add(*map);
        // Only the alert gets a position by hand. The tidy row depends on it: with nothing placed
        // by hand there could be nothing to tidy, and the row would fail as having changed
        // nothing.
        alert->position = WirePosition{40, 50};
        button->setHandler(EventHandler::make(ActionTrigger::tapped, {call, alert}));
        orders->scrollForm->fields = {label, map, list, button};
        greet->parameters = {std::make_shared<ModuleParameter>(u"Who"_qs)};
        KelvasterProject::Parts parts;
        parts.screens = {orders, stock};
        parts.modules = {greet};
        // Orders is the start screen, so the rows that choose another one make a real change to
        // the project.
        parts.startScreenID = orders->id;
        ProjectStoreServices services;
        // The clock has to be in the services before the store is made, so that the store reads
        // this one from its first change on.
        services.clock = std::make_shared<SteppingClock>();
        store = std::make_unique<ProjectStore>(KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts),
                                               std::nullopt, services);
        // From here on the setting, the area and the letter are made by store commands, unlike the
        // objects above, so they can leave undo steps behind; resetHistory() below clears them.
        // The paper rows ask for currentPaper() without selecting one, and so rely on the letter
        // being current after addPaper().
        store->addPreference(u"General"_qs);
        store->addArea();
        store->addPaper(PaperFactory::Purpose::letter, std::nullopt);
        StoreCore::of(*store).resetHistory();
        // A layout constructed with a widget installs itself on it and belongs to it; show() finds
        // it again through window->layout().
        new QVBoxLayout(window.get());
    }

    // Shows the window's content alone, active.
    template <class Window> Window* show(Window* content)
    {
        // Adding the content to the layout makes it a child of the window, which then owns it. The
        // raw pointers the rows keep are good until the window is reset.
        window->layout()->addWidget(content);
        window->resize(900, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Typed keys and focus changes need an active window, so this waits for it before any
        // gesture runs. It is an EXPECT because an ASSERT returns without a value, which a
        // function returning a pointer can't do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return content;
    }
    // Takes a new snapshot of the project at each call. Two results are compared byte for byte, so
    // a difference in anything the archive writes counts as a change.
    QByteArray savedForm() const { return ProjectArchive::make(*store->project()).snapshot(); }
    ProjectStore& s() const { return *store; }
};

// For widgets where the middle is the right place to press. A null widget ends this function only,
// not the test that called it; the failure is still recorded, and the undo count is checked
// afterwards all the same.
void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Replaces a number field's text and presses Return: the field hands over one number.
void enterNumber(InspectorNumberField* field, const QString& text)
{
    field->edit()->setFocus();
    // Without the selection the new digits would join the old ones: with the cursor at the end, a
    // field showing 50 would become 5030 instead of 30.
    field->edit()->selectAll();
    QTest::keyClicks(field->edit(), text);
    QTest::keyClick(field->edit(), Qt::Key_Return);
}

// One case in two stages: open builds the window and returns the gesture, which the test runs
// later. The gap between them is where the test takes its starting point. Both texts go into the
// test's name and its failure messages.
struct Row
{
    const char* window;
    const char* gesture;
    // Builds the window and leaves it as the person finds it; nothing changes the project yet.
    std::function<std::function<void()>(Fixture&)> open;
};

const ObjectProperty& property(const KelvasterObject& object, QStringView key)
{
    const ObjectProperty* found = ObjectProperties::find(object, key);
    EXPECT_NE(found, nullptr) << key.toString().toStdString();
    return *found;
}

// Filled once, on the first call, which comes while the tests are being registered. A row may
// therefore hold only texts and lambdas: widgets and projects must wait until open runs inside a
// test.
const std::vector<Row>& rows()
{
    static const std::vector<Row> table{
        {"inspector property row", "types a letter into the label's Text",
         [](Fixture& f) -> std::function<void()> {
             auto* row = f.show(new PropertyRow(f.s(), f.label, property(*f.label, u"text")));
             // No Return follows, so the letter alone has to reach the store as a change.
             return [row] { QTest::keyClicks(row->textField()->edit(), u"!"_qs); };
         }},
        {"map pins", "clicks Add a pin",
         [](Fixture& f) -> std::function<void()> {
             auto* pins = f.show(new MapPinsEditor(f.s(), f.map));
             return [pins] { click(pins->addButton()); };
         }},
        {"map pins", "types a letter into a pin's title",
         [](Fixture& f) -> std::function<void()> {
             auto* pins = f.show(new MapPinsEditor(f.s(), f.map));
             return [pins] { QTest::keyClicks(pins->titleField(0)->edit(), u"x"_qs); };
         }},
        {"list box rows", "enters a column's share",
         [](Fixture& f) -> std::function<void()> {
             auto* widths = f.show(new ListBoxWidths(f.s(), f.list));
             return [widths] { enterNumber(widths->field(0), u"30"_qs); };
         }},
        {"app tab", "types a letter into the project's name and presses Return",
         [](Fixture& f) -> std::function<void()> {
             auto* tab = f.show(new AppTab(f.s()));
             return [tab] {
                 // Two key presses here, yet together they must leave one undo step: a name stored
                 // at the letter and again at Return would count as two.
                 QTest::keyClicks(tab->projectField()->edit(), u"s"_qs);
                 QTest::keyClick(tab->projectField()->edit(), Qt::Key_Return);
             };
         }},
        {"app tab", "switches landscape",
         [](Fixture& f) -> std::function<void()> {
             auto* tab = f.show(new AppTab(f.s()));
             return [tab] { click(tab->landscapeToggle()); };
         }},
        {"app tab", "chooses the Fade animation",
         [](Fixture& f) -> std::function<void()> {
             auto* tab = f.show(new AppTab(f.s()));
             // The index must point at an entry other than the current one, or the saved form
             // stays the same and the row fails. This holds for every row that calls choose().
             return [tab] { tab->animationMenu()->choose(1); };
         }},
        {"app tab", "removes the icon",
         [](Fixture& f) -> std::function<void()> {
             // Written straight to the project before the tab is built, so that there is an icon
             // to remove. The test takes its starting point after this, so Undo must bring the
             // icon back.
             f.s().project()->appSettings.iconAsset = u"icon.png"_qs;
             auto* tab = f.show(new AppTab(f.s()));
             return [tab] { click(tab->removeButton()); };
         }},
        {"access tab", "chooses Stop and say so",
         [](Fixture& f) -> std::function<void()> {
             auto* tab = f.show(new AccessTab(f.s()));
             return [tab] { tab->fallbackMenu()->choose(1); };
         }},
        {"access tab", "switches Require unlock",
         [](Fixture& f) -> std::function<void()> {
             auto* tab = f.show(new AccessTab(f.s()));
             return [tab] { click(tab->unlockToggle()); };
         }},
        {"cloud tab", "switches iCloud on",
         [](Fixture& f) -> std::function<void()> {
             auto* tab = f.show(new CloudTab(f.s()));
             return [tab] { click(tab->cloudToggle()); };
         }},
        {"preferences", "types a letter into the open setting's shown name",
         [](Fixture& f) -> std::function<void()> {
             auto* editor = f.show(new PreferencesEditor(f.s()));
             editor->setEditing(f.s().project()->preferences.first().id);
             return [editor] {
                 const auto* shownAs = editor->settingRows().first().shownAs;
                 // Leaves the lambda only; the test body goes on and then also reports the missing
                 // undo step.
                 ASSERT_NE(shownAs, nullptr);
                 QTest::keyClicks(shownAs->edit(), u"x"_qs);
             };
         }},
        {"preferences", "turns the open switch setting on to begin with",
         [](Fixture& f) -> std::function<void()> {
             auto* editor = f.show(new PreferencesEditor(f.s()));
             editor->setEditing(f.s().project()->preferences.first().id);
             return [editor] { click(editor->settingRows().first().defaultSwitch); };
         }},
        {"app events", "chooses another start screen",
         [](Fixture& f) -> std::function<void()> {
             auto* editor = f.show(new AppEventsEditor(f.s()));
             return [editor] { editor->startMenu()->choose(1); };
         }},
        {"areas", "types a letter into the area's name",
         [](Fixture& f) -> std::function<void()> {
             auto* editor = f.show(new AreasEditor(f.s()));
             return [editor] { QTest::keyClicks(editor->nameField()->edit(), u"s"_qs); };
         }},
        {"areas", "clicks another colour",
         [](Fixture& f) -> std::function<void()> {
             auto* editor = f.show(new AreasEditor(f.s()));
             return [editor] { click(editor->swatches()[3]); };
         }},
        {"areas", "types a letter into a tab's caption",
         [](Fixture& f) -> std::function<void()> {
             // This is a store command and can add an undo step of its own, which the test clears
             // before it counts. It comes before the editor is built, so that the editor finds a
             // tab to show.
             f.s().addAreaTab(f.s().project()->areas.first()->id);
             auto* editor = f.show(new AreasEditor(f.s()));
             return [editor] { QTest::keyClicks(editor->tabRows().first().caption->edit(), u"s"_qs); };
         }},
        {"module schedule", "chooses every hour",
         [](Fixture& f) -> std::function<void()> {
             f.greet->parameters.clear();
             auto* row = f.show(new ModuleScheduleRow(f.s(), f.greet));
             return [row] { row->menu()->choose(2); };
         }},
        {"module schedule", "enters an hour past the day's end",
         [](Fixture& f) -> std::function<void()> {
             f.greet->parameters.clear();
             f.greet->schedule = ModuleSchedule::daily(3, 0);
             auto* row = f.show(new ModuleScheduleRow(f.s(), f.greet));
             // The schedule starts at hour 3, and 31 lies beyond 23. Whatever hour is settled on
             // must differ from 3 and be stored in one go: storing 31 first and correcting it
             // afterwards would make two steps.
             return [row] { enterNumber(row->hourField(), u"31"_qs); };
         }},
        {"module inputs", "types a letter into an input's name",
         [](Fixture& f) -> std::function<void()> {
             auto* strip = f.show(new ModuleInputsStrip(f.s(), f.greet));
             return [strip] { QTest::keyClicks(strip->chips().first().name->edit(), u"m"_qs); };
         }},
        {"module inputs", "chooses another kind of input",
         [](Fixture& f) -> std::function<void()> {
             auto* strip = f.show(new ModuleInputsStrip(f.s(), f.greet));
             return [strip] { strip->chips().first().kind->choose(1); };
         }},
        {"paper controls", "picks the airy density",
         [](Fixture& f) -> std::function<void()> {
             auto* controls = f.show(new PaperControlsRow(f.s(), [](const QString&) {}));
             controls->setPaper(f.s().currentPaper());
             return [controls] {
                 SegmentedPicker* picker = controls->densityPicker();
                 // click() would press the middle of the whole picker; this presses the middle of
                 // the third segment, as segments count from zero.
                 QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(2).center());
             };
         }},
        {"paper bands", "switches the head band",
         [](Fixture& f) -> std::function<void()> {
             auto* band = f.show(new PaperBand(f.s(), PaperBand::Kind::head, f.openBands));
             band->setPaper(f.s().currentPaper());
             return [band] { click(band->onToggle()); };
         }},
        {"paper block card", "moves the first block down",
         [](Fixture& f) -> std::function<void()> {
             const auto paper = f.s().currentPaper();
             auto* card = f.show(new PaperBlockCard(f.s(), paper, paper->blocks.first(), f.selection));
             return [card] { click(card->downButton()); };
         }},
        {"module call editor", "chooses the module to call",
         [](Fixture& f) -> std::function<void()> {
             // The owner names the place the step lives in, the tapped handler of the Go button,
             // and f.call is the step in it. The fixture gives that step no module, so choosing
             // one is a change.
             auto* editor = f.show(new ModuleCallEditor(f.s(), StepOwner::handler(f.button->id, ActionTrigger::tapped),
                                                        f.call, f.orders));
             return [editor] { editor->moduleMenu()->choose(0); };
         }},
        {"module call editor", "makes a new module to call",
         [](Fixture& f) -> std::function<void()> {
             auto* editor = f.show(new ModuleCallEditor(f.s(), StepOwner::handler(f.button->id, ActionTrigger::tapped),
                                                        f.call, f.orders));
             // A new module and the step that calls it belong to one edit here, so a single Undo
             // has to take back both.
             return [editor] { click(editor->moduleButton()); };
         }},
        {"wiring board", "tidies the hand-placed steps",
         [](Fixture& f) -> std::function<void()> {
             StoreFlowTarget target;
             target.objectID = f.button->id;
             target.trigger = ActionTrigger::tapped;
             auto* sheet = f.show(new WireSheetView(f.s(), target));
             return [sheet] { click(sheet->tidyButton()); };
         }},
        {"wiring board", "drags a step to another place",
         [](Fixture& f) -> std::function<void()> {
             StoreFlowTarget target;
             target.objectID = f.button->id;
             target.trigger = ActionTrigger::tapped;
             auto* sheet = f.show(new WireSheetView(f.s(), target));
             WireBoardView* board = sheet->board();
             return [board, &f] {
                 const auto& nodes = board->layout().nodes;
                 // Looked up when the gesture runs, not when the window is built, so that the
                 // frame is the one laid out after the window was shown.
                 const auto node = std::ranges::find_if(nodes, [&](const WireNode& n) { return n.step == f.alert; });
                 ASSERT_NE(node, nodes.end());
                 QWidget* canvas = board->canvas();
                 // Node frames are in the board's own coordinates, while mouse events need a point
                 // on the canvas widget.
                 const QPoint from = board->canvasPoint(node->frame.center());
                 QTest::mousePress(canvas, Qt::LeftButton, {}, from);
                 // Four moves of (10, 8) each end at (40, 32), the point of the release. A board
                 // that stored the position at every move would leave several undo steps, since
                 // the clock keeps them from folding.
                 for (int step = 1; step <= 4; ++step) {
                     // Built by hand because QTest::mouseMove takes no button: no button caused
                     // the move, but the left one is held down, which is what makes it a drag.
                     QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(10 * step, 8 * step)),
                                      canvas->mapToGlobal(QPointF(from + QPoint(10 * step, 8 * step))),
                                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                     QApplication::sendEvent(canvas, &move);
                 }
                 QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(40, 32));
             };
         }},
        {"navigator", "makes Stock the start screen",
         [](Fixture& f) -> std::function<void()> {
             auto* navigator = f.show(new NavigatorView(f.s()));
             return [navigator, &f] { navigator->makeStartScreen(f.stock); };
         }},
    };
    return table;
}

class OneUndoStepPerEdit : public testing::TestWithParam<Row>
{
};

// Each row is a test of its own with a fresh Fixture, so what one row changes can't reach the
// next.
TEST_P(OneUndoStepPerEdit, IsOneUndoStepAndUndoRestoresTheProject)
{
    const Row& row = GetParam();
    Fixture f;
    const std::function<void()> gesture = row.open(f);
    // Lets work queued by showing the window run now, so that it isn't counted as part of the
    // gesture.
    QApplication::processEvents();
    // What the row set up before the gesture is where Undo must come back to.
    StoreCore::of(f.s()).resetHistory();
    const QByteArray before = f.savedForm();
    const qint64 undoBefore = f.s().undoCount();

    gesture();
    // Changes the gesture has queued for later are run before counting, so a second step that
    // arrives late is caught too.
    QApplication::processEvents();
    EXPECT_EQ(f.s().undoCount(), undoBefore + 1) << row.window << ": " << row.gesture;
    // EXPECT_TRUE on the comparison, not EXPECT_NE, keeps a failure from printing two whole saved
    // projects.
    EXPECT_TRUE(f.savedForm() != before) << row.window << ": " << row.gesture << " changed nothing";

    // The widgets go before Undo, so that the store alone has to restore the project and no open
    // field can write to it afterwards. From here on the gesture holds dangling pointers and must
    // not be run again.
    f.window.reset();
    f.s().undo();
    EXPECT_EQ(f.s().undoCount(), undoBefore);
    EXPECT_TRUE(f.savedForm() == before) << row.window << ": " << row.gesture;
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique:
// "map pins" with "clicks Add a pin" becomes map_pins_clicks_Add_a_pin. A new row needs a pair of
// texts that no other row has.
std::string rowName(const testing::TestParamInfo<Row>& info)
{
    std::string name = std::string(info.param.window) + "_" + info.param.gesture;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Windows, OneUndoStepPerEdit, testing::ValuesIn(rows()), rowName);

} // namespace oneundostep
