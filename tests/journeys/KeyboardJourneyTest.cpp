// A person who works by keyboard alone: from the start window a new project is named and started,
// a button is added from the palette, a step is added to its Tapped flow on the wiring board, the
// app is played and the button pressed on the phone, and the project is saved and exported. Not
// one mouse event reaches the program on the way.

#include "support/ExportCheck.h"
#include "support/ExportedModel.h"
#include "JourneySupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "designer/canvas/PaletteView.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/inspector/ObjectRows.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/newproject/NewProjectSheet.h"
#include "designer/shell/CanvasArea.h"
#include "designer/shell/DesignerToolbar.h"
#include "designer/shell/DesignerWindow.h"
#include "designer/steps/StepPickerRow.h"
#include "designer/steps/StepPickerView.h"
#include "preview/PreviewRuntime.h"

#include "support/QStringPrinting.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Counts every mouse event any object of the program is sent.
class MouseWatch final : public QObject
{
public:
    MouseWatch() { QApplication::instance()->installEventFilter(this); }
    ~MouseWatch() override { QApplication::instance()->removeEventFilter(this); }
    int seen = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            ++seen;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A key as the keyboard delivers it: to the widget that has it, else to the active window.
void keyboardPress(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(to, nullptr) << "nothing has the keyboard";
    QTest::keyClick(to, key, modifiers);
    JourneyApp::settle();
}

void keyboardType(const QString& text)
{
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr) << "nothing has the keyboard";
    QTest::keyClicks(to, text);
    JourneyApp::settle();
}

// Presses Tab until the keyboard is on what `wanted` accepts; fails, naming the stops, when a
// walk round the window does not come to it.
::testing::AssertionResult keyboardTabTo(const std::function<bool(QWidget*)>& wanted, int most = 300)
{
    QStringList stops;
    for (int i = 0; i < most; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && wanted(focus)) return ::testing::AssertionSuccess();
        if (i < 60) stops << (focus ? QString::fromUtf8(focus->metaObject()->className()) : u"none"_qs);
        QWidget* to = focus ? focus : QApplication::activeWindow();
        if (!to) return ::testing::AssertionFailure() << "no window is active";
        QTest::keyClick(to, Qt::Key_Tab);
        JourneyApp::settle();
    }
    return ::testing::AssertionFailure() << "Tab stops: " << stops.join(u", "_qs).toStdString();
}

SegmentedPicker* keyboardPicker(QWidget* focus, const QString& title)
{
    auto* picker = qobject_cast<SegmentedPicker*>(focus);
    return picker && picker->titles().contains(title) ? picker : nullptr;
}

} // namespace

TEST(KeyboardJourney, AnAppIsStartedGivenAStepPlayedSavedAndExportedByKeysAlone)
{
    JourneyApp j;
    MouseWatch mouse;

    // --- The start window: the name typed, the "Empty" card opened with Return.
    ProjectWindow* window =
        j.open(ProjectSessions::Launch{ProjectSessions::Launch::Showing{ProjectStore::ActiveSheet::newProject}});
    ASSERT_NE(window, nullptr);
    NewProjectSheet* start = window->startSheet();
    ASSERT_NE(start, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* name = start->findChild<InspectorTextField*>(u"name"_qs);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == name->edit(); }));
    keyboardPress(Qt::Key_A, Qt::ControlModifier);
    keyboardType(u"Keyboard Club"_qs);
    QAbstractButton* empty = start->card(u"Empty"_qs);
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == empty; }));
    journeyShot(window, u"keyboard-1-start-window"_qs);
    keyboardPress(Qt::Key_Return);
    ASSERT_TRUE(journeyWaitFor([&] { return window->designer() != nullptr; }));
    JourneyApp::settle();
    ProjectStore& store = window->store();
    EXPECT_EQ(store.project()->name, u"Keyboard Club"_qs);
    // The offscreen platform lets the window go as its content changes; a desktop keeps it in front.
    if (!QApplication::activeWindow()) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // --- A button from the palette: the sidebar's switch to "Palette", Tab to the Button row, Return.
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) { return keyboardPicker(focus, u"Palette"_qs); }));
    keyboardPress(Qt::Key_Right);
    ASSERT_EQ(store.sidebarTab(), ProjectStore::SidebarTab::palette);
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) {
        auto* row = qobject_cast<PaletteRow*>(focus);
        return row && row->item().title == u"Button"_qs;
    }));
    keyboardPress(Qt::Key_Return);
    const auto& fields = store.currentScreen()->scrollForm->fields;
    ASSERT_EQ(fields.size(), 1);
    const auto button = std::dynamic_pointer_cast<KButton>(fields.first());
    ASSERT_NE(button, nullptr);

    // --- Its Tapped event in the inspector, opened with Return on the wiring board.
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) { return keyboardPicker(focus, u"Palette"_qs); }));
    keyboardPress(Qt::Key_Left);
    ASSERT_EQ(store.sidebarTab(), ProjectStore::SidebarTab::inspector);
    EXPECT_EQ(store.selectedObjectID(), button->id);
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) {
        auto* row = qobject_cast<TriggerRow*>(focus);
        return row && row->trigger() == ActionTrigger::tapped;
    }));
    journeyShot(window, u"keyboard-2-tapped-event"_qs);
    keyboardPress(Qt::Key_Return);
    WireWindow* wire = nullptr;
    ASSERT_TRUE(journeyWaitFor([&] {
        for (auto* widget : QApplication::topLevelWidgets())
            if (auto* each = qobject_cast<WireWindow*>(widget);
                each && each->isVisible() && each->target() && each->target()->objectID == button->id)
                wire = each;
        return wire != nullptr;
    }));
    wire->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wire));
    WireBoardView* board = wire->sheet()->board();
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == board; }));

    // --- Return opens the catalogue at the start card; the step is found by its words and picked.
    keyboardPress(Qt::Key_Return);
    StepPickerView* catalogue = board->dropCatalogue();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), catalogue->searchField());
    const QString alert = title(ActionVerb::showAlert);
    keyboardType(alert);
    ASSERT_TRUE(keyboardTabTo(
        [&](QWidget* focus) {
            auto* row = qobject_cast<StepPickerRow*>(focus);
            return row && row->title() == alert;
        },
        20));
    journeyShot(catalogue->window(), u"keyboard-3-catalogue"_qs);
    keyboardPress(Qt::Key_Space);
    const StepOwner owner = StepOwner::handler(button->id, ActionTrigger::tapped);
    ASSERT_EQ(store.ownerSteps(owner).size(), 1);
    EXPECT_EQ(store.ownerSteps(owner).first()->verb, ActionVerb::showAlert);
    journeyShot(wire, u"keyboard-4-step-added"_qs);
    // Escape puts the chosen step away, then closes the board's window.
    QPointer<WireWindow> closing = wire;
    for (int i = 0; i < 3 && closing && closing->isVisible(); ++i) keyboardPress(Qt::Key_Escape);
    EXPECT_TRUE(!closing || !closing->isVisible());

    // --- Played: the mode switch to "Preview", Tab into the phone, Return on the button.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(keyboardTabTo([](QWidget* focus) { return keyboardPicker(focus, u"Preview"_qs); }));
    keyboardPress(Qt::Key_Right);
    ASSERT_TRUE(journeyWaitFor([&] {
        return store.mode() == DesignerMode::preview && store.isPreviewing() && store.playRuntime() &&
               store.playRuntime()->currentScreenID();
    }));
    JourneyApp::settle();
    PhoneStage* stage = window->designer()->canvas()->view()->stage();
    ASSERT_TRUE(keyboardTabTo([&](QWidget*) { return stage->keyPlace() && stage->keyPlace()->object == button; }));
    journeyShot(window, u"keyboard-5-played"_qs);
    keyboardPress(Qt::Key_Return);
    const auto runtime = store.playRuntime();
    ASSERT_TRUE(journeyWaitFor([&] { return runtime->alertMessage().has_value(); }))
        << "the tapped button showed no alert";
    journeyShot(window, u"keyboard-6-alert"_qs);
    keyboardPress(Qt::Key_Tab);
    ASSERT_TRUE(stage->keyPlace().has_value());
    EXPECT_EQ(stage->keyPlace()->action, CanvasHit::Action::alertOK);
    keyboardPress(Qt::Key_Return);
    EXPECT_FALSE(runtime->alertMessage().has_value());

    // --- Saved with Ctrl+S, exported through the toolbar's Export reached by Tab.
    const QString folder = j.folder.filePath(u"Keyboard Club.kelvaster"_qs);
    j.seamsOf(window).picker->answers.push_back(folder);
    keyboardPress(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(store.documentURL(), folder);
    EXPECT_FALSE(store.hasUnsavedChanges());
    const QString into = j.folder.filePath(u"Export"_qs);
    j.seamsOf(window).picker->answers.push_back(into);
    ChromeButton* exportButton = window->designer()->toolbar()->button(u"export"_qs);
    ASSERT_NE(exportButton, nullptr);
    QString said;
    QObject::connect(&store, &ProjectStore::statusMessageChanged, &store, [&] {
        const QString now = store.statusMessage().value_or(QString());
        if (now.startsWith(u"Exported build"_qs) || now.startsWith(u"Export refused"_qs)) said = now;
    });
    ASSERT_TRUE(keyboardTabTo([&](QWidget* focus) { return focus == exportButton; }));
    keyboardPress(Qt::Key_Space);
    ASSERT_TRUE(journeyWaitFor([&] { return !said.isEmpty(); }));
    ASSERT_TRUE(said.startsWith(u"Exported build"_qs)) << said.toStdString();
    QString exported;
    for (const auto& entry : store.log().entries())
        if (entry.message.startsWith(u"Exported "_qs) && entry.attachment && exported.isEmpty())
            exported = QFileInfo(*entry.attachment).path();
    ASSERT_FALSE(exported.isEmpty());
    EXPECT_EQ(exportFaults(exported), QStringList());
    EXPECT_EQ(exportedModelFaults(window->store().project(), exported, window->store().documentURL()), QStringList());

    EXPECT_EQ(mouse.seen, 0) << "the journey used the mouse";
}
