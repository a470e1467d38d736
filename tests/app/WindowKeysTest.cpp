// Every window the application opens beside a project window closes by a visible "Close" and by
// Ctrl+W, and the menu's keys reach whichever window is in front, whatever in it has the keyboard.

#include "app/AppWindowsFixture.h"
#include "app/MenuSupport.h"

#include "app/EditingCommands.h"
#include "store/StorePreview.h"
#include "preview/PreviewRuntime.h"
#include "store/StoreCore.h"
#include "core/models/behaviour/ActionRule.h"
#include "analysis/Finding.h"
#include "support/Eventually.h"

#include "ai/AIDesignSession.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObject.h"
#include "designer/about/AboutWindow.h"
#include "designer/ai/AIDesignWindow.h"
#include "designer/canvas/PaletteView.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/classes/ClassSheetView.h"
#include "designer/console/ConsoleView.h"
#include "designer/data/DataSheetView.h"
#include "designer/data/DataWindow.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/steps/StepPickerView.h"
#include "designer/inspector/InspectorView.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/MenuKeys.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/navigator/NavigatorView.h"
#include "designer/shell/DesignerToolbar.h"
#include "designer/shell/DesignerWindow.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Holds one running application for a single test, together with the factory that builds its class
// sheet, About and AI design windows. A case opens a project through `f`, brings a window to the
// front, sends it keys or clicks, and then reads the project's store to see what they did. `ai` is
// declared before `f`, so it is destroyed after the fixture, whose factory hands `*ai` to the
// windows it makes. The factory captures `this`, so an instance has to stay where it was built.
struct Windows
{
    std::unique_ptr<AIDesignSession> ai;
    // The factory reads `f.settings` and `f.sessions` although it is itself an argument of `f`.
    // That works because the lambda body runs only when a window is asked for, by which time `f`
    // has to be fully built.
    test::AppWindowsFixture f{[this](KelvasterZoruriApp::Services& services) {
        services.makeWindow = [this](const QString& identifier) -> QWidget* {
            if (identifier == u"classes"_qs) return new ClassSheetView;
            if (identifier == u"about"_qs) return new AboutWindow;
            if (identifier == u"ai-design"_qs) {
                // The session is made on the first request and then kept, so a case that opens the
                // AI window, closes it and opens it again does not replace a session an earlier
                // window was given.
                if (!ai) ai = std::make_unique<AIDesignSession>(f.settings);
                return new AIDesignWindow(*ai, f.settings, f.sessions,
                                          {[](const QUuid&) {}, [](const QUrl&) {}});
            }
            // An identifier the factory does not know yields null, so a new single window needs a
            // branch here before a case can open it.
            return nullptr;
        };
    }};

    // A window a case opens, by its name.
    struct Opening
    {
        const char* name;
        // May be called more than once in a case: the closing tests call it again to get a window
        // back after they have closed the first one, so it has to open as well as look up.
        std::function<QWidget*()> open;
    };
    // Opens the project's side window of the kind and gives it.
    std::function<QWidget*()> openingSide(Shell::SideWindow kind, QUuid session)
    {
        // The result of opening is not checked here. The window is looked up afterwards, and
        // callers assert that the pointer is not null. The function keeps `this`, so it must not
        // outlive the Windows it came from.
        return [this, kind, session]() -> QWidget* {
            f.app->openSideWindow(kind, session);
            return f.app->sideWindow(kind, session);
        };
    }

    // The wiring board of a new button's Tapped flow in the project's window.
    WireWindow* wiringBoardOfANewButton(ProjectWindow& project)
    {
        // Adds a button to the project, asks the store to show its Tapped flow, and then finds the
        // window by a key made from the session, the button's id and the trigger. Gives null if
        // the button could not be added or no WireWindow stands under that key. Each call adds
        // another button, and so an edit to the project.
        auto button = project.store().addObject(ObjectKind::button);
        if (!button) return nullptr;
        project.store().showFlow(button, ActionTrigger::tapped);
        // Pending events have to run before the lookup below, because showFlow gives back no
        // window that could be used directly.
        test::AppWindowsFixture::settle();
        const StoreFlowTarget tapped{project.sessionID(), button->id, ActionTrigger::tapped};
        return qobject_cast<WireWindow*>(
            f.app->sideWindow(Shell::SideWindow::wire, KelvasterZoruriApp::wireWindowKey(tapped)));
    }
};

// Shows the window, makes it active both for Qt and for the platform, and waits until it is. The
// wait gives up after Qt's default timeout and returns false, which is why callers assert on it:
// keys are sent to the application's focus widget, and that follows the active window.
bool bringToFront(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Finds the first button titled exactly "Close", or null. Visibility is judged relative to
// `window`, so a button inside a hidden panel is passed over whether or not the window itself is
// on screen.
ChromeButton* visibleClose(QWidget* window)
{
    for (auto* button : window->findChildren<ChromeButton*>())
        if (button->title() == u"Close"_qs && button->isVisibleTo(window)) return button;
    return nullptr;
}

// A key as the platform delivers it: to the widget with the keyboard, else to the window.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focus widget is that of the whole application, not of `window`. If another window is
    // active the key goes there, so bring the window to the front first. `window` gets the key
    // only when nothing has the keyboard.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key, modifiers);
    // Lets work queued by the key finish, so that a caller can check its effect on the next line.
    test::AppWindowsFixture::settle();
}

void type(QWidget* window, const QString& text)
{
    // The target is picked once, before the first character. If a character moves the focus, the
    // rest of the text still goes to the widget that had it at the start.
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : window, text);
    test::AppWindowsFixture::settle();
}

// Presses Tab until the keyboard is on a widget `wanted` accepts; fails, naming the stops it made,
// when a walk round the window does not come to one.
::testing::AssertionResult tabTo(QWidget* window, const std::function<bool(QWidget*)>& wanted)
{
    QStringList stops;
    // The focus is checked before Tab is pressed, so a widget that already has the keyboard is
    // accepted without moving. The limit of 400 ends a walk that never meets the wanted widget,
    // and only the first 80 stops are kept for the failure message.
    for (int i = 0; i < 400; ++i) {
        auto* focus = QApplication::focusWidget();
        if (focus && wanted(focus)) return ::testing::AssertionSuccess();
        if (i < 80)
            stops << (focus ? QString::fromUtf8(focus->metaObject()->className()) + u'/' + focus->objectName()
                            : u"none"_qs);
        press(window, Qt::Key_Tab);
    }
    return ::testing::AssertionFailure() << "Tab stops: " << stops.join(u", "_qs).toStdString();
}

// Which action or shortcut each key reaches, and whether Qt found the key bound twice in the window;
// what the key would do is not done.
class ShortcutRecorder final : public QObject
{
public:
    struct Hit
    {
        // Guarded, because the receiver may be deleted between the key and the check; it then
        // reads as null and markOf finds no mark.
        QPointer<QObject> receiver;
        bool ambiguous = false;
    };

    // A filter on the application object sees an event before the object it is meant for. That
    // lets the recorder catch shortcuts in every window without knowing their actions.
    ShortcutRecorder() { QApplication::instance()->installEventFilter(this); }
    ~ShortcutRecorder() override { QApplication::instance()->removeEventFilter(this); }

    QList<Hit> press(QWidget* window, const QString& keys)
    {
        // Hits belong to one key press. Without this, the count of one that the test asks for
        // would include the hits of earlier keys.
        m_hits.clear();
        // Only the first key combination of the sequence is sent, so a shortcut of several strokes
        // would be cut to its first. `keys` must not be empty; the caller skips entries that have
        // none.
        const QKeyCombination combination = QKeySequence(keys)[0];
        // QTest delivers the key synchronously, so the filter has filled `m_hits` by the time this
        // returns and no settling is needed.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, combination.key(),
                        combination.keyboardModifiers());
        return m_hits;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut) return QObject::eventFilter(watched, event);
        // Qt marks the event ambiguous when more than one shortcut matches the key. It may still
        // arrive as a single event, so the number of hits alone would not show a key that is bound
        // twice.
        m_hits << Hit{watched, static_cast<QShortcutEvent*>(event)->isAmbiguous()};
        // Swallows the event so that the action does not run. Otherwise a key that closes a window
        // or adds a screen would change what the later keys in the loop are tested against.
        return true;
    }

private:
    QList<Hit> m_hits;
};

// Reads the menu item an action was marked with. A null receiver and an unmarked one both give
// nullopt, which differs from every item. So an unmarked receiver fails where the item is
// expected, and passes where the test only asks that it is not that item.
std::optional<MenuKeys::Item> markOf(const QObject* receiver)
{
    const QVariant mark = receiver ? receiver->property(MenuKeys::markName) : QVariant();
    if (!mark.isValid()) return std::nullopt;
    return MenuKeys::Item(mark.toInt());
}

} // namespace

// Opens all the side and single windows before testing any, so a binding that leaks from one
// window into another is there to be caught. It then sends every menu key to each window twice,
// once with no focus widget and once after a Tab, and looks at which action the recorder caught.
TEST(WindowKeysTest, EveryMenuKeyReachesEachWindowOnceAndNoKeyIsBoundTwice)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    const QUuid session = project->sessionID();
    QWidget* wire = w.wiringBoardOfANewButton(*project);
    ASSERT_NE(wire, nullptr);
    for (auto kind : {Shell::SideWindow::sheets, Shell::SideWindow::variables, Shell::SideWindow::data,
                      Shell::SideWindow::modules})
        ASSERT_TRUE(w.f.app->openSideWindow(kind, session));
    for (const auto& identifier : {u"classes"_qs, u"about"_qs, u"ai-design"_qs})
        w.f.app->openWindow(identifier);
    test::AppWindowsFixture::settle();

    struct Case
    {
        const char* name;
        std::function<QWidget*()> window;
    };
    // `kind` is copied into the inner function because the parameter is gone once `side` returns.
    // The session and the fixture are locals of the test and can be held by reference. `single`
    // copies its identifier for the same reason.
    auto side = [&](Shell::SideWindow kind) {
        return [&, kind] { return w.f.app->sideWindow(kind, session); };
    };
    auto single = [&](const QString& identifier) {
        return [&, identifier] { return w.f.app->singleWindow(identifier); };
    };
    // Windows are given as functions so that each is fetched only when its turn comes. The
    // settings sheet comes last because fetching it changes the state of the project window.
    const Case cases[] = {
        {"Project", [&]() -> QWidget* { return project; }},
        {"Wire", [&] { return wire; }},
        {"Sheets", side(Shell::SideWindow::sheets)},
        {"Variables", side(Shell::SideWindow::variables)},
        {"Data", side(Shell::SideWindow::data)},
        {"Modules", side(Shell::SideWindow::modules)},
        {"What can what", single(u"classes"_qs)},
        {"About", single(u"about"_qs)},
        {"Design with AI", single(u"ai-design"_qs)},
        {"App Settings",
         [&]() -> QWidget* {
             // The app settings are opened through the store and not through the application. The
             // dialog is then found among the project window's children by its object name,
             // "sheet".
             store.setActiveSheet(ProjectStore::ActiveSheet::app);
             test::AppWindowsFixture::settle();
             return project->findChild<QDialog*>(u"sheet"_qs);
         }},
    };
    ShortcutRecorder recorder;
    for (const auto& window : cases) {
        SCOPED_TRACE(window.name);
        QWidget* shown = window.window();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(bringToFront(shown));
        const bool isProject = shown == project;
        // With the keyboard nowhere, and wherever the window puts it first (not in a text field,
        // which keeps its own editing keys).
        for (const bool cleared : {true, false}) {
            if (cleared) {
                // With no focus widget, the recorder sends the key to the window itself, which
                // shows whether the shortcut works without any control's help.
                if (auto* focus = QApplication::focusWidget()) focus->clearFocus();
            } else {
                press(shown, Qt::Key_Tab);
                // When Tab lands in a text field, this window's second pass is skipped. The pass
                // without focus has already run, so every window is tested at least once.
                if (EditingCommands::editedText()) continue;
            }
            for (const auto& entry : MenuKeys::entries()) {
                if (entry.keys.isEmpty()) continue;
                SCOPED_TRACE(entry.keys.toStdString() + (cleared ? " without focus" : " with focus"));
                const auto hits = recorder.press(shown, entry.keys);
                // The project window has to answer every key in the table. Any other window has to
                // answer only those whose reach is not limited to the project window.
                const bool reaches = isProject || entry.reach != MenuKeys::Reach::projectWindow;
                if (!reaches) {
                    // Where a menu item does not reach, the key may do nothing or may serve the
                    // window itself, so the number of hits is left open. What is ruled out is a
                    // double binding, or the menu item being reached after all.
                    for (const auto& hit : hits) {
                        EXPECT_FALSE(hit.ambiguous);
                        EXPECT_NE(markOf(hit.receiver), entry.item);
                    }
                    continue;
                }
                // None would mean the key is not bound here, and two that it was delivered twice.
                // The assertion also guards the reads of `hits[0]` below.
                ASSERT_EQ(hits.size(), 1);
                EXPECT_FALSE(hits[0].ambiguous);
                EXPECT_EQ(markOf(hits[0].receiver), entry.item);
            }
        }
    }
}

// Opens each window twice, because each way of closing uses it up: first Ctrl+W, then a click on
// the visible Close button.
TEST(WindowKeysTest, EverySideAndSingleWindowShowsACloseAndClosesWithCtrlW)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    const QUuid session = project->sessionID();
    using Case = Windows::Opening;
    auto side = [&](Shell::SideWindow kind) { return w.openingSide(kind, session); };
    auto single = [&](const QString& identifier) {
        return [&, identifier]() -> QWidget* {
            w.f.app->openWindow(identifier);
            return w.f.app->singleWindow(identifier);
        };
    };
    const Case cases[] = {
        {"Sheets", side(Shell::SideWindow::sheets)}, {"Variables", side(Shell::SideWindow::variables)},
        {"Data", side(Shell::SideWindow::data)},     {"Modules", side(Shell::SideWindow::modules)},
        {"What can what", single(u"classes"_qs)},    {"About", single(u"about"_qs)},
        {"Design with AI", single(u"ai-design"_qs)},
    };
    for (const auto& window : cases) {
        SCOPED_TRACE(window.name);
        // Closing may either hide the window or delete it. The guarded pointer turns null in the
        // second case, and the checks below accept both outcomes.
        QPointer<QWidget> shown = window.open();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(bringToFront(shown));
        EXPECT_NE(visibleClose(shown), nullptr);
        // The keyboard is wherever the window put it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown.data(), Qt::Key_W,
                        Qt::ControlModifier);
        test::AppWindowsFixture::settle();
        EXPECT_TRUE(!shown || !shown->isVisible());

        // Opens the window again for the click. It may be the same object shown once more or a new
        // one, so the Close button is looked up afresh in whatever comes back.
        shown = window.open();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(bringToFront(shown));
        auto* close = visibleClose(shown);
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        test::AppWindowsFixture::settle();
        EXPECT_TRUE(!shown || !shown->isVisible());
    }
}

TEST(WindowKeysTest, TheWiringBoardUndoesWithCtrlZWithoutAClickOnTheBoard)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    auto* wire = w.wiringBoardOfANewButton(*project);
    ASSERT_NE(wire, nullptr);
    // Added after the button, so it is the latest undo step: one Ctrl+Z takes the screens from 2
    // to 1 and leaves the button and its flow alone.
    store.addScreen();
    ASSERT_EQ(store.project()->screens.size(), 2);

    ASSERT_TRUE(bringToFront(wire));
    // With the focus cleared and the keys sent to the window itself, the board view cannot be the
    // one that catches them. The shortcut has to work at the level of the window.
    if (auto* focus = QApplication::focusWidget()) focus->clearFocus();
    QTest::keyClick(wire, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store.project()->screens.size(), 1);
    QTest::keyClick(wire, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(store.project()->screens.size(), 2);
}

TEST(WindowKeysTest, FileCloseClosesItsWindowAlsoWhenNoWindowHasTheKeyboard)
{
    Windows w;
    QPointer<ProjectWindow> project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    // Clears the unsaved flag so that the close meets no unsaved work. This case is about which
    // window closes, not about saving.
    StoreCore::of(project->store()).setHasUnsavedChanges(false);
    QAction* close = test::menuAction(project, u"&Close"_qs);
    ASSERT_NE(close, nullptr);
    // Without an active window the action cannot find its target by asking Qt which window is in
    // front, so it has to know the window it belongs to. The next line makes sure that this state
    // was really reached.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    close->trigger();
    test::AppWindowsFixture::settle();
    EXPECT_TRUE(!project || !project->isVisible());
}

TEST(WindowKeysTest, CtrlSSavesWhileTheAppSettingsHaveTheKeyboard)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    store.setActiveSheet(ProjectStore::ActiveSheet::app);
    test::AppWindowsFixture::settle();
    auto* sheet = project->findChild<QDialog*>(u"sheet"_qs);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(bringToFront(sheet));
    const QString folder = w.f.folder.filePath(u"Shop.kelvaster"_qs);
    // The answer has to be in place before the key, since the project has no folder yet and saving
    // asks for one. The checks follow the key without settling, so the whole save has to happen
    // while the key is handled.
    w.f.seams.first()->picker->answers = {folder};
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_S,
                    Qt::ControlModifier);
    // Asked exactly once: none would mean the key never reached the save, and two that it ran
    // twice.
    EXPECT_EQ(w.f.seams.first()->picker->asked, 1);
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(store.statusMessage(), u"Saved Shop"_qs);
}

// The app settings stand beside their project window without holding it: its toolbar and its keys
// still undo. In one of their fields, whose every key is an edit of the project, Ctrl+Z and
// Ctrl+Shift+Z undo and redo the project (the field shows what the project then holds), and Done
// adds no edit of its own.
TEST(WindowKeysTest, TheAppSettingsLeaveTheirWindowFreeAndTheirFieldsUndoTheProject)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    store.addScreen();
    // Taken after the added screen, so undoing has to give one fewer and redoing has to return to
    // this number.
    const int screens = int(store.project()->screens.size());
    store.setActiveSheet(ProjectStore::ActiveSheet::app);
    test::AppWindowsFixture::settle();
    auto* sheet = project->findChild<QDialog*>(u"sheet"_qs);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isVisible());

    // A modal sheet would keep the project window from becoming active, so this step alone shows
    // that the sheet does not hold it.
    ASSERT_TRUE(bringToFront(project)) << "the project window is held by its app settings";
    // Puts the keyboard in the navigator, so that Ctrl+Z starts from an ordinary control of the
    // project window and not from a text field. The redo below goes by the toolbar instead, which
    // covers both ways in.
    project->designer()->navigator()->setFocus();
    press(project, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(int(store.project()->screens.size()), screens - 1);
    QTest::mouseClick(project->designer()->toolbar()->button(u"redo"_qs), Qt::LeftButton);
    test::AppWindowsFixture::settle();
    EXPECT_EQ(int(store.project()->screens.size()), screens);
    EXPECT_TRUE(sheet->isVisible());

    ASSERT_TRUE(bringToFront(sheet));
    QLineEdit* name = nullptr;
    // The name field is recognised by its content, the project's current name, and hidden fields
    // are passed over. If several match, the last one found is used.
    for (auto* field : sheet->findChildren<QLineEdit*>())
        if (field->text() == u"Shop"_qs && field->isVisible()) name = field;
    ASSERT_NE(name, nullptr);
    name->setFocus();
    // Moves the cursor to the end without selecting, so the typed letter is added and "Shop"
    // becomes "Shops". With the text selected, the letter would replace it.
    name->end(false);
    type(sheet, u"s"_qs);
    press(sheet, Qt::Key_Return);
    ASSERT_EQ(store.project()->name, u"Shops"_qs);
    // Taken after the rename. One Ctrl+Z must bring the count to one less and leave exactly one
    // step to redo, which shows that typing and Return together made a single step.
    const qint64 undos = store.undoCount();
    press(sheet, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store.project()->name, u"Shop"_qs);
    EXPECT_EQ(name->text(), u"Shop"_qs);
    EXPECT_EQ(store.undoCount(), undos - 1);
    EXPECT_EQ(store.redoCount(), 1);
    press(sheet, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(store.project()->name, u"Shops"_qs);
    EXPECT_EQ(name->text(), u"Shops"_qs);
    // Leaves the project at "Shop" with one step still to redo. An edit made by Done would then
    // show in the name or in the step counts checked after the click.
    press(sheet, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(store.project()->name, u"Shop"_qs);

    ChromeButton* done = nullptr;
    for (auto* button : sheet->findChildren<ChromeButton*>())
        if (button->title() == u"Done"_qs) done = button;
    ASSERT_NE(done, nullptr);
    QTest::mouseClick(done, Qt::LeftButton);
    test::AppWindowsFixture::settle();
    EXPECT_EQ(store.project()->name, u"Shop"_qs);
    EXPECT_EQ(store.undoCount(), undos - 1);
    EXPECT_EQ(store.redoCount(), 1);
}

// A built-in example just opened is as it is on disk: nothing to undo, nothing unsaved.
TEST(WindowKeysTest, AnExampleJustOpenedHasNothingToUndoAndNothingUnsaved)
{
    using L = ProjectSessions::Launch;
    const std::pair<const char*, decltype(L::value)> launches[] = {{"Address Book", L::AddressBook{}},
                                                                   {"Contacts", L::Example{}}};
    for (const auto& [name, launch] : launches) {
        SCOPED_TRACE(name);
        // Each example gets an application of its own, so no undo step or unsaved flag of the
        // first can reach the second.
        Windows w;
        w.f.app->openProjectWindow(w.f.sessions.enqueue(L{launch}));
        test::AppWindowsFixture::settle();
        ProjectWindow* project = w.f.app->lastOpened();
        ASSERT_NE(project, nullptr);
        ASSERT_TRUE(bringToFront(project));
        // One round of events can queue further work. Several rounds give a late edit, such as a
        // view writing back as it is laid out, the chance to show before the counts are read.
        for (int i = 0; i < 5; ++i) test::AppWindowsFixture::settle();
        ASSERT_NE(project->designer(), nullptr);
        EXPECT_EQ(project->store().undoCount(), 0);
        EXPECT_FALSE(project->store().hasUnsavedChanges());
        EXPECT_FALSE(project->designer()->toolbar()->unsavedMark()->isVisibleTo(project->designer()->toolbar()));
    }
    // The trading example, in its small size, taken in once it is built.
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(bringToFront(project));
    bool opened = false;
    // The example is taken in asynchronously. The callback only notes that the work has ended and
    // ignores the result passed to it; the check of the project's name below tells whether the
    // example really arrived.
    project->store().openVidozo(true, false, [&](bool) { opened = true; });
    ASSERT_TRUE(test::eventually([&] { return opened; }, std::chrono::minutes(5)));
    for (int i = 0; i < 5; ++i) test::AppWindowsFixture::settle();
    ASSERT_EQ(project->store().project()->name, u"Vidozo"_qs);
    EXPECT_EQ(project->store().undoCount(), 0);
    EXPECT_FALSE(project->store().hasUnsavedChanges());
}

TEST(WindowKeysTest, RevealingAFolderNoFileManagerShowsIsSaidInTheWindow)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    w.f.seams.first()->desktop->answers = false;
    w.f.app->revealRemoteFolder();
    const QString remote = w.f.folder.filePath(u"Remote"_qs);
    EXPECT_EQ(project->store().statusMessage(),
              u"No file manager answered. The folder is "_qs + remote + u"."_qs);

    const QString folder = w.f.folder.filePath(u"Shop.kelvaster"_qs);
    // The project is given a location without being saved. Nothing is written there, and the
    // message needs only the path.
    project->store().setDocumentURL(folder);
    // Clears the message left by the first reveal, so the last check reads only what the second
    // one says.
    project->store().setStatusMessage(std::nullopt);
    w.f.app->revealProject();
    EXPECT_EQ(project->store().statusMessage(),
              u"No file manager answered. The folder is "_qs + folder + u"."_qs);
}

TEST(WindowKeysTest, TheConsolesOpenHandsTheFileToTheDesktopAndSaysWhenNoProgramAnswers)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    const QString exported = w.f.folder.filePath(u"Export/Shop.xcodeproj"_qs);
    // The export is made as a folder, and on disk, so the log entry points at something that
    // exists.
    ASSERT_TRUE(QDir().mkpath(exported));
    ActivityLog::Entry entry;
    entry.message = u"Exported"_qs;
    entry.attachment = exported;
    store.log().add(entry);
    test::AppWindowsFixture::settle();
    ChromeButton* open = nullptr;
    // The button belongs to the log entry just added. It is found by its title alone, and the last
    // match wins if there are several.
    for (auto* button : project->designer()->console()->findChildren<ChromeButton*>())
        if (button->title() == u"Open"_qs) open = button;
    ASSERT_NE(open, nullptr);
    auto& desktop = *w.f.seams.first()->desktop;
    QTest::mouseClick(open, Qt::LeftButton);
    // The desktop must have been handed this one path exactly once. As it still answers normally
    // here, the window has nothing to say, and the same button is clicked again below with the
    // desktop refusing.
    EXPECT_EQ(desktop.opened, QStringList{exported});
    EXPECT_EQ(store.statusMessage(), std::nullopt);
    desktop.answers = false;
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(store.statusMessage(), u"No file manager answered. The folder is "_qs + exported + u"."_qs);
}

TEST(WindowKeysTest, F10OpensTheMenuBarAndEveryMenuHasItsUnderlinedLetter)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(bringToFront(project));
    QStringList titles;
    for (auto* top : project->menuBar()->actions()) {
        titles << top->text();
        // Starts empty for each menu, since a letter has to be unique only within its own menu:
        // File and Edit may both use the same one.
        QString letters;
        for (auto* action : top->menu()->actions()) {
            if (action->isSeparator()) continue;
            const qsizetype mark = action->text().indexOf(u'&');
            ASSERT_GE(mark, 0) << action->text().toStdString();
            // The letter is the character after the ampersand, so "De&lete" gives "l". Lowering it
            // makes "&S" and "&s" count as the same key, as they are to a person pressing it.
            const QChar letter = action->text().at(mark + 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << action->text().toStdString();
            letters += letter;
        }
    }
    EXPECT_EQ(titles, (QStringList{u"&File"_qs, u"&Edit"_qs, u"&Help"_qs}));

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : project, Qt::Key_F10);
    // An open menu is a popup and not the focus widget, so it is asked for as the active popup.
    // F10 has to open the first menu of the bar.
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->title(), u"&File"_qs);
    // Sent to the menu itself, so that it is closed before the application is torn down.
    QTest::keyClick(open, Qt::Key_Escape);
    test::AppWindowsFixture::settle();
}

// Walks the whole way with Tab, arrows, Return and typing, without a click. After each step the
// store is checked, so a failure names the first place where the keyboard alone does not get
// through.
TEST(WindowKeysTest, AControlIsAddedNamedGivenItsTextAndSavedByKeysAlone)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    StoreCore::of(store).setHasUnsavedChanges(false);
    ASSERT_TRUE(bringToFront(project));

    // The sidebar's switch, then its palette and the Label row in it.
    ASSERT_TRUE(tabTo(project, [](QWidget* focus) {
        auto* picker = qobject_cast<SegmentedPicker*>(focus);
        return picker && picker->titles().contains(u"Palette"_qs);
    }));
    // The arrow key moves the switch one segment on, from the inspector to the palette. Left takes
    // it back further down.
    press(project, Qt::Key_Right);
    ASSERT_EQ(store.sidebarTab(), ProjectStore::SidebarTab::palette);
    ASSERT_TRUE(tabTo(project, [](QWidget* focus) {
        auto* row = qobject_cast<PaletteRow*>(focus);
        return row && row->item().title == u"Label"_qs;
    }));
    press(project, Qt::Key_Return);
    const auto& fields = store.currentScreen()->scrollForm->fields;
    ASSERT_EQ(fields.size(), 1);
    auto label = std::dynamic_pointer_cast<KLabel>(fields.first());
    ASSERT_NE(label, nullptr);

    // Back to the sidebar's switch, and over to the inspector of the new label.
    ASSERT_TRUE(tabTo(project, [](QWidget* focus) {
        auto* picker = qobject_cast<SegmentedPicker*>(focus);
        return picker && picker->titles().contains(u"Palette"_qs);
    }));
    press(project, Qt::Key_Left);
    ASSERT_EQ(store.sidebarTab(), ProjectStore::SidebarTab::inspector);
    EXPECT_EQ(store.selectedObjectID(), label->id);
    // Looked up anew at each stop instead of being kept, because the inspector may be built or
    // replaced while the sidebar changes and the walk goes on.
    auto inspector = [project] { return project->findChild<InspectorView*>(); };
    ASSERT_TRUE(tabTo(project, [&](QWidget* focus) {
        return inspector() && inspector()->nameField() && focus == inspector()->nameField()->edit();
    }));
    // Selects the whole name, so the typed text replaces the one the label was given. The same is
    // done with its text below.
    press(project, Qt::Key_A, Qt::ControlModifier);
    type(project, u"Greeting"_qs);
    press(project, Qt::Key_Return);
    EXPECT_EQ(label->name, u"Greeting"_qs);
    ASSERT_TRUE(tabTo(project, [&](QWidget* focus) {
        // The walk passes many widgets before the row is there to be compared, so every link from
        // the inspector down to the edit is checked for null.
        auto* row = inspector() ? inspector()->row(u"text"_qs) : nullptr;
        return row && row->textField() && focus == row->textField()->edit();
    }));
    press(project, Qt::Key_A, Qt::ControlModifier);
    type(project, u"Hello"_qs);
    press(project, Qt::Key_Return);
    EXPECT_EQ(label->text, u"Hello"_qs);

    w.f.seams.first()->picker->answers = {w.f.folder.filePath(u"Shop.kelvaster"_qs)};
    press(project, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(store.statusMessage(), u"Saved Shop"_qs);
    EXPECT_FALSE(store.hasUnsavedChanges());
}

TEST(WindowKeysTest, TheDeleteKeyAsksBeforeAScreenGoesAndTheMenuItemDoesNot)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    store.addScreen();
    test::AppWindowsFixture::settle();
    ASSERT_EQ(store.project()->screens.size(), 2);
    const auto added = store.project()->screens.last();
    // The added screen is the selected object, and with the navigator holding the keyboard it is
    // what Backspace offers to remove.
    store.setSelectedObjectID(added->id);
    ASSERT_TRUE(bringToFront(project));
    auto* navigator = project->findChild<NavigatorView*>();
    ASSERT_NE(navigator, nullptr);
    navigator->setFocus();
    test::AppWindowsFixture::settle();
    ASSERT_EQ(QApplication::focusWidget(), navigator);

    auto& prompter = *w.f.seams.first()->prompter;
    prompter.answers = {0}; // Cancel
    press(project, Qt::Key_Backspace);
    // `asked` grows over the whole test: one question after Cancel, two after Remove, and still
    // two after the menu item, which shows that the menu asked nothing. The assertion also guards
    // the read of `asked[0]`.
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].message, u"Remove the screen "_qs + added->name + u'?');
    EXPECT_EQ(store.project()->screens.size(), 2);

    prompter.answers = {1}; // Remove
    press(project, Qt::Key_Backspace);
    EXPECT_EQ(prompter.asked.size(), 2);
    EXPECT_EQ(store.project()->screens.size(), 1);

    store.addScreen();
    ASSERT_EQ(store.project()->screens.size(), 2);
    // Selects the new screen, because the one selected before has been removed and the menu item
    // acts on the selection.
    store.setSelectedObjectID(store.project()->screens.last()->id);
    QAction* remove = test::menuAction(project, u"De&lete"_qs);
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    EXPECT_EQ(prompter.asked.size(), 2) << "the menu item asks nothing";
    EXPECT_EQ(store.project()->screens.size(), 1);
}

// Every key of Edit ▸ Delete deletes the control selected on the canvas: Backspace, and Delete,
// which a Linux keyboard has beside it and a person presses as often.
TEST(WindowKeysTest, EveryKeyOfDeleteDeletesTheControlSelectedOnTheCanvas)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    // The keys are taken from the menu's own table, so the test follows what is really bound. The
    // count of two keeps the loop from passing with one of the keys dropped.
    const auto keys = MenuKeys::entry(MenuKeys::Item::deleteItem).shortcuts();
    ASSERT_EQ(keys.size(), 2);
    ASSERT_TRUE(bringToFront(project));
    auto* canvas = project->findChild<PhoneCanvasView*>();
    ASSERT_NE(canvas, nullptr);
    for (const QKeySequence& key : keys) {
        SCOPED_TRACE(key.toString().toStdString());
        // A fresh label for each key, since the round before has deleted its own.
        const auto label = store.addObject(ObjectKind::label);
        ASSERT_TRUE(label);
        store.setSelectedObjectID(label->id);
        test::AppWindowsFixture::settle();
        canvas->setFocus(Qt::OtherFocusReason);
        test::AppWindowsFixture::settle();
        ASSERT_EQ(QApplication::focusWidget(), canvas);
        // Only the key is sent and any modifier in the shortcut is left out, so the loop suits
        // shortcuts made of a plain key.
        press(project, Qt::Key(key[0].key()));
        EXPECT_FALSE(store.project()->object(label->id)) << "the selected label is deleted";
    }
}

// Undo and Redo show the screen whose controls they bring back or take away, whichever screen
// the canvas showed and whichever screen the step before was made on: a deletion and a cut made
// on Home, the person gone on to Detail.
TEST(WindowKeysTest, UndoAndRedoShowTheScreenTheyChange)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    const auto home = store.project()->screens.first();
    const auto detail = store.addScreen();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(bringToFront(project));
    auto* canvas = project->findChild<PhoneCanvasView*>();
    ASSERT_NE(canvas, nullptr);
    const struct
    {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } removals[] = {{"deleted", Qt::Key_Backspace, Qt::NoModifier}, {"cut", Qt::Key_X, Qt::ControlModifier}};
    QList<KelvasterObjectPtr> labels;
    store.setCurrentScreenID(home->id);
    // Both labels are put on Home before the loop, the first to be deleted and the second to be
    // cut. Adding them inside the loop would be an edit on Home just before the removal, and the
    // last step would then no longer be one made on Detail.
    for (int i = 0; i < 2; ++i) labels.append(store.addObject(ObjectKind::label));
    ASSERT_EQ(home->scrollForm->fields.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        const auto& removal = removals[i];
        SCOPED_TRACE(removal.what);
        // The step before is made on Detail; the removal on Home, with no edit in between.
        store.setCurrentScreenID(detail->id);
        const auto other = store.addObject(ObjectKind::label);
        ASSERT_TRUE(other);
        // Moves the test's clock on, so that the change before and the change after count as
        // separate undo steps. Without the gap they might be joined, and one Ctrl+Z would take
        // back both.
        w.f.seams.first()->clock->advance(2000);
        store.setCurrentScreenID(home->id);
        const auto label = labels[i];
        ASSERT_TRUE(label);
        store.setSelectedObjectID(label->id);
        canvas->setFocus(Qt::OtherFocusReason);
        test::AppWindowsFixture::settle();
        press(project, removal.key, removal.modifiers);
        ASSERT_FALSE(store.project()->object(label->id));
        w.f.seams.first()->clock->advance(2000);
        store.setCurrentScreenID(detail->id);
        test::AppWindowsFixture::settle();

        press(project, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(store.project()->object(label->id)) << "back";
        EXPECT_EQ(store.currentScreenID(), home->id) << "the canvas shows Home, where it came back";
        // The undo has just moved the canvas to Home. It is sent back to Detail so that the redo
        // has to move it again and cannot pass by standing still.
        store.setCurrentScreenID(detail->id);
        test::AppWindowsFixture::settle();
        press(project, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(store.project()->object(label->id)) << "gone again";
        EXPECT_EQ(store.currentScreenID(), home->id) << "the canvas shows Home, where it went";
        w.f.seams.first()->clock->advance(2000);
    }
    // A step that changes no screen leaves the canvas where it is.
    store.setCurrentScreenID(detail->id);
    const QString version = store.project()->appSettings.version;
    ASSERT_TRUE(store.setSettingsProperty(u"version", u"2.0"_qs));
    w.f.seams.first()->clock->advance(2000);
    // The setting was changed while Detail was shown, and the undo is pressed on Home. A canvas
    // that went back to where the step was made would end on Detail and fail the last check.
    store.setCurrentScreenID(home->id);
    test::AppWindowsFixture::settle();
    press(project, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store.project()->appSettings.version, version);
    EXPECT_EQ(store.currentScreenID(), home->id);
}

// A control copied with its flow and pasted on another screen: a step aimed at a control left behind
// on the first screen would act on a screen that is not shown, so the paste lets go of that target
// and says so, and the flow findings then mark the step as pointing at nothing. A Cut says "Cut".
TEST(WindowKeysTest, APastedControlsStepAimedAtAControlLeftBehindPointsAtNothingAndThePasteSaysSo)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    const auto contacts = store.project()->screens.first();
    const auto dates = store.addScreen();
    store.setCurrentScreenID(contacts->id);
    const auto search = store.addObject(ObjectKind::textField);
    const auto list = store.addObject(ObjectKind::listBox);
    auto filter = ActionRule::make(ActionVerb::filterList);
    filter->targetObjectID = list->id;
    // The handler is attached straight to the object, past the store's own editing calls, so
    // markChanged below has to tell the store that the project is different.
    search->setHandler(EventHandler::make(ActionTrigger::textChanged, {filter}));
    StoreCore::of(store).markChanged();
    ASSERT_TRUE(bringToFront(project));
    auto* canvas = project->findChild<PhoneCanvasView*>();
    ASSERT_NE(canvas, nullptr);
    store.select(search);
    canvas->setFocus(Qt::OtherFocusReason);
    test::AppWindowsFixture::settle();
    press(project, Qt::Key_C, Qt::ControlModifier);
    store.setCurrentScreenID(dates->id);
    store.select(dates);
    test::AppWindowsFixture::settle();
    press(project, Qt::Key_V, Qt::ControlModifier);
    // Exactly one field on the second screen: the text field came across, and the list it filters
    // did not.
    ASSERT_EQ(dates->scrollForm->fields.size(), 1);
    const auto pasted = dates->scrollForm->fields.first();
    EXPECT_EQ(store.statusMessage(), u"Pasted "_qs + pasted->name + u". Its “"_qs + title(ActionVerb::filterList) +
                                         u"” step no longer points at "_qs + list->name +
                                         u", which stays on "_qs + contacts->name + u": choose its control on "_qs +
                                         dates->name + u"."_qs);
    // The steps are flattened into one list so that the single filter step can be reached by
    // position. Its target has to be empty, not still the list's id.
    const auto steps = flattenSteps(pasted->handlers.first()->steps);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_FALSE(steps.first()->targetObjectID);
    EXPECT_EQ(filter->targetObjectID, list->id) << "the copied control keeps its own";
    const auto findings = Finding::findings(*dates, *store.project(), pasted.get());
    EXPECT_TRUE(std::ranges::any_of(findings, [](const Finding& f) { return f.kind == Finding::Kind::missing; }))
        << "the board marks the step";

    // Pasted back on its own screen, the copy keeps its target.
    store.setCurrentScreenID(contacts->id);
    store.select(list);
    test::AppWindowsFixture::settle();
    // The copy made at the start is pasted a second time, now on the screen that holds the list.
    // Its target is intact, so letting go of it in the first paste changed only the pasted control
    // and not the copy on the clipboard.
    press(project, Qt::Key_V, Qt::ControlModifier);
    const auto again = contacts->scrollForm->fields.last();
    EXPECT_EQ(flattenSteps(again->handlers.first()->steps).first()->targetObjectID, list->id);
    EXPECT_EQ(store.statusMessage(), u"Pasted "_qs + again->name);

    store.select(again);
    press(project, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(store.statusMessage(), u"Cut "_qs + again->name);
}

// While the app plays, the project's own Data window taking the keyboard and giving it back is no
// putting away of the app: neither Put Away nor Came Back runs. Leaving the project's windows for
// another window of the program does put it away, and coming back runs Came Back.
TEST(WindowKeysTest, TheProjectsOwnDataWindowPutsTheAppNeitherAwayNorBack)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    const QUuid session = project->sessionID();
    for (const ActionTrigger trigger : {ActionTrigger::putAway, ActionTrigger::cameBack}) {
        auto remember = ActionRule::make(ActionVerb::setVariable);
        // Each handler has one step that carries its trigger's name. Running it leaves an entry in
        // the runtime's trace, which is how the test sees that the event took place.
        remember->stringValue = rawText(trigger);
        store.project()->app->setHandler(EventHandler::make(trigger, {remember}));
    }
    StoreCore::of(store).markChanged();
    ASSERT_TRUE(bringToFront(project));
    bool playing = false;
    auto switching = store.switchMode(DesignerMode::preview).then([&] { playing = true; });
    ASSERT_TRUE(test::eventually([&] { return playing; }));
    const auto runtime = store.playRuntime();
    ASSERT_NE(runtime, nullptr);
    const auto appEvents = [&] {
        QStringList events;
        // Only entries owned by the app itself count, so steps run by a control or a screen do not
        // disturb the comparison.
        for (const StepTrace& entry : runtime->trace())
            if (entry.owner == store.project()->app->name) events.append(entry.text);
        return events;
    };
    test::AppWindowsFixture::settle();
    // Taken once play has settled, so whatever the app ran at its start is part of the baseline.
    const QStringList before = appEvents();

    // Done twice, so that opening the window, closing it and opening it again are all covered, not
    // just the first change of focus.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(w.f.app->openSideWindow(Shell::SideWindow::data, session));
        test::AppWindowsFixture::settle();
        QWidget* data = w.f.app->sideWindow(Shell::SideWindow::data, session);
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(bringToFront(data));
        test::AppWindowsFixture::settle();
        data->close();
        ASSERT_TRUE(bringToFront(project));
        test::AppWindowsFixture::settle();
    }
    EXPECT_EQ(appEvents(), before) << "the project's own window is no leaving";

    // Another window of the program takes the keyboard: the app is put away, and comes back.
    w.f.app->openWindow(u"about"_qs);
    test::AppWindowsFixture::settle();
    QWidget* about = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<AboutWindow*>(window) && window->isVisible()) about = window;
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(bringToFront(about));
    // One entry more once About is in front and two more once the project is back: with none at
    // the start, 1 and then 2. The events may arrive a little later, so the test waits for each
    // count.
    ASSERT_TRUE(test::eventually([&] { return appEvents().size() == before.size() + 1; }));
    ASSERT_TRUE(bringToFront(project));
    ASSERT_TRUE(test::eventually([&] { return appEvents().size() == before.size() + 2; }));
}

// Puts a second project in front first, so that it is the front session when Shop's wiring board
// takes over. A key that went to a stale front project would then change Other instead of Shop.
TEST(WindowKeysTest, ASideWindowsMenuKeysAllActOnItsOwnProject)
{
    Windows w;
    ProjectWindow* shop = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(shop, nullptr);
    ProjectStore& store = shop->store();
    auto* wire = w.wiringBoardOfANewButton(*shop);
    ASSERT_NE(wire, nullptr);
    ProjectWindow* other = w.f.openEmptyProject(u"Other"_qs);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(bringToFront(other));
    ASSERT_EQ(w.f.sessions.front(), &other->store());

    // Shop's wiring board in front: its keys add to Shop, as its Ctrl+S saves Shop.
    ASSERT_TRUE(bringToFront(wire));
    // Without a focus widget the keys act through the window's own menu bindings, and no control
    // inside the board can take them.
    if (auto* focus = QApplication::focusWidget()) focus->clearFocus();
    const qsizetype screens = store.project()->screens.size();
    const qsizetype modules = store.project()->modules.size();
    QTest::keyClick(wire, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(wire, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    test::AppWindowsFixture::settle();
    EXPECT_EQ(store.project()->screens.size(), screens + 1);
    EXPECT_EQ(store.project()->modules.size(), modules + 1);
    // Other must still have the one screen it was opened with and no modules. Checking Shop alone
    // would miss a key that acted on both projects.
    EXPECT_EQ(other->store().project()->screens.size(), 1);
    EXPECT_TRUE(other->store().project()->modules.isEmpty());
}

// Ctrl+Z and Ctrl+Shift+Z in every side window undo and redo the project, also where a text field
// has the keyboard with nothing of its own to take back: a table renamed by Return in the data
// window, the field still holding the keyboard, gets its old name back.
TEST(WindowKeysTest, CtrlZInEverySideWindowUndoesAndRedoesTheProject)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ProjectStore& store = project->store();
    const QUuid session = project->sessionID();
    // A person's pause between two changes: each is an undo step of its own.
    const auto pause = [&] { w.f.seams.last()->clock->advance(2000); };
    // The table is kept as a copy, so its first name is still at hand to compare with after the
    // rename has been undone.
    const DatabaseTable table = store.addTable();
    pause();
    ASSERT_TRUE(w.f.app->openSideWindow(Shell::SideWindow::data, session));
    test::AppWindowsFixture::settle();
    auto* data = qobject_cast<DataWindow*>(w.f.app->sideWindow(Shell::SideWindow::data, session));
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->sheet(), nullptr);
    ASSERT_TRUE(bringToFront(data));
    QLineEdit* name = data->sheet()->nameField()->edit();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, u"Bookings"_qs);
    QTest::keyClick(name, Qt::Key_Return);
    test::AppWindowsFixture::settle();
    ASSERT_EQ(store.project()->schema.tables.last().name, u"Bookings");
    // The field must still have the keyboard after Return; otherwise the Ctrl+Z below would test
    // the window and not the text field.
    ASSERT_TRUE(name->hasFocus());
    press(data, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store.project()->schema.tables.last().name, table.name);
    press(data, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(store.project()->schema.tables.last().name, u"Bookings");

    for (const auto& [what, kind] : {std::pair{"Variables", Shell::SideWindow::variables},
                                     std::pair{"Modules", Shell::SideWindow::modules},
                                     std::pair{"Sheets", Shell::SideWindow::sheets},
                                     std::pair{"Tests", Shell::SideWindow::tests},
                                     std::pair{"Data", Shell::SideWindow::data}}) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(w.f.app->openSideWindow(kind, session));
        test::AppWindowsFixture::settle();
        QWidget* side = w.f.app->sideWindow(kind, session);
        ASSERT_NE(side, nullptr);
        // A pause on both sides makes the added screen an undo step of its own. One Ctrl+Z then
        // takes away just that screen, and the redo puts it back, so each round leaves nothing
        // half undone for the next.
        pause();
        store.addScreen();
        pause();
        const qsizetype screens = store.project()->screens.size();
        ASSERT_TRUE(bringToFront(side));
        // The keyboard in the window's first text field, which has typed nothing of its own.
        if (auto* field = side->findChild<QLineEdit*>(); field && field->isVisibleTo(side)) {
            field->setFocus();
            // Setting a QLineEdit's text clears its own undo history, even when the text is the
            // same. The field therefore has nothing to take back, and Ctrl+Z has to go on to the
            // project.
            field->setText(field->text());
        }
        press(side, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(store.project()->screens.size(), screens - 1);
        press(side, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(store.project()->screens.size(), screens);
    }
}

// Escape out of a menu the keys opened (Alt with its letter, or F10) gives the keyboard back to
// what had it in the window: the next Tab moves on from there instead of along the menu bar.
TEST(WindowKeysTest, EscapeOutOfAMenuGivesTheKeyboardBackToTheWindow)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(bringToFront(project));
    auto* navigator = project->findChild<NavigatorView*>();
    ASSERT_NE(navigator, nullptr);
    struct Case
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString menu;
    };
    const Case cases[] = {{"Alt+E", Qt::Key_E, Qt::AltModifier, u"&Edit"_qs},
                          {"Alt+F", Qt::Key_F, Qt::AltModifier, u"&File"_qs},
                          {"F10", Qt::Key_F10, Qt::NoModifier, u"&File"_qs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from the navigator again, because the Tab at the end of the round
        // before has moved the keyboard away.
        navigator->setFocus(Qt::TabFocusReason);
        test::AppWindowsFixture::settle();
        ASSERT_EQ(QApplication::focusWidget(), navigator);
        press(project, c.key, c.modifiers);
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->title(), c.menu);
        // The key goes to the open menu, which has the keyboard while it is a popup. The window's
        // own focus widget would not be the one to close it.
        QTest::keyClick(open, Qt::Key_Escape);
        test::AppWindowsFixture::settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The keyboard is back where it was, and the Tab below shows that this is more than
        // appearance: it must leave the navigator for another widget of the window, and not for
        // the menu bar.
        EXPECT_EQ(QApplication::focusWidget(), navigator);
        press(project, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), navigator);
        EXPECT_EQ(qobject_cast<QMenuBar*>(QApplication::focusWidget()), nullptr);
        EXPECT_TRUE(project->isAncestorOf(QApplication::focusWidget()));
    }
}

// Every window beside a project window closes on Escape, as the settings do, once nothing in it
// takes the key for itself; the wiring board first puts away what is chosen on it.
TEST(WindowKeysTest, EverySideWindowClosesOnEscape)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    const QUuid session = project->sessionID();
    using Case = Windows::Opening;
    auto side = [&](Shell::SideWindow kind) { return w.openingSide(kind, session); };
    const Case cases[] = {
        {"Wire", [&]() -> QWidget* { return w.wiringBoardOfANewButton(*project); }},
        {"Data", side(Shell::SideWindow::data)},
        {"Modules", side(Shell::SideWindow::modules)},
        {"Variables", side(Shell::SideWindow::variables)},
        {"Sheets", side(Shell::SideWindow::sheets)},
        {"Tests", side(Shell::SideWindow::tests)},
    };
    for (const auto& window : cases) {
        SCOPED_TRACE(window.name);
        QPointer<QWidget> shown = window.open();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(bringToFront(shown));
        // The keyboard where the window puts it first, and then where Tab takes it.
        for (const bool tabbed : {false, true}) {
            SCOPED_TRACE(tabbed ? "after Tab" : "as it opened");
            // The first pass has closed the window, so the second needs it opened again.
            if (!shown || !shown->isVisible()) shown = window.open();
            ASSERT_TRUE(shown);
            ASSERT_TRUE(bringToFront(shown));
            if (tabbed) press(shown, Qt::Key_Tab);
            // Up to two presses, since the first may be used up by the window's content, such as a
            // choice on the wiring board. The loop stops as soon as the window is gone, so no
            // Escape is sent on to whatever came to the front after it.
            for (int i = 0; i < 2 && shown && shown->isVisible(); ++i) press(shown, Qt::Key_Escape);
            EXPECT_TRUE(!shown || !shown->isVisible());
        }
    }
}

// Wherever Tab takes the keyboard in the project window it is seen: every stop looks otherwise
// with the keyboard than without it, and no stop is a page that only scrolls, unmarked.
TEST(WindowKeysTest, EveryStopOfTabInTheProjectWindowShowsTheKeyboard)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    project->store().addObject(ObjectKind::label);
    test::AppWindowsFixture::settle();
    ASSERT_TRUE(bringToFront(project));
    press(project, Qt::Key_Tab);
    // The walk ends when it meets this widget again, which is one full round. The limit of 200
    // stops a walk that never comes back to it.
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    QStringList unmarked;
    int stops = 0;
    for (int i = 0; i < 200; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (i > 0 && focus == first) break;
        ++stops;
        // The stop and what is around it, as the window shows them, with and without the keyboard.
        QWidget* around = focus->parentWidget() ? focus->parentWidget() : focus;
        // The parent is photographed and not just the widget, because the mark may be drawn around
        // the stop instead of inside it.
        const QImage with = around->grab().toImage();
        focus->clearFocus();
        test::AppWindowsFixture::settle();
        const QImage without = around->grab().toImage();
        // The keyboard is given back with the reason a Tab would give, so the widget marks itself
        // as before and the next Tab goes on from here.
        focus->setFocus(Qt::TabFocusReason);
        test::AppWindowsFixture::settle();
        if (with == without)
            unmarked << QString::fromUtf8(focus->metaObject()->className()) + u'/' + focus->objectName() + u' ' +
                            focus->toolTip().section(u'\n', 0, 0).left(40);
        press(project, Qt::Key_Tab);
    }
    // A walk cut short would find nothing unmarked and pass without having tested much; at least
    // 16 stops are asked for.
    EXPECT_GT(stops, 15);
    EXPECT_EQ(unmarked, QStringList());
}

// A flow's window opens with its board holding the keyboard: Return opens the step catalogue at
// once, not the first button of the window's header.
TEST(WindowKeysTest, AFlowsWindowOpensWithTheBoardHoldingTheKeyboard)
{
    Windows w;
    ProjectWindow* project = w.f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(project, nullptr);
    auto* wire = w.wiringBoardOfANewButton(*project);
    ASSERT_NE(wire, nullptr);
    ASSERT_TRUE(bringToFront(wire));
    auto* board = wire->findChild<WireBoardView*>();
    ASSERT_NE(board, nullptr);
    // Nothing has been clicked and no Tab pressed since the window opened, so this is the focus
    // the window chose for itself.
    EXPECT_EQ(QApplication::focusWidget(), board);
    press(wire, Qt::Key_Return);
    // Return has to do three things at once: set the place for the new step, open the catalogue,
    // and move the keyboard to its search field so that a person can type straight away.
    EXPECT_TRUE(board->dropPoint().has_value());
    ASSERT_NE(board->dropCatalogue(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), board->dropCatalogue()->searchField());
    // Puts the open catalogue away before the window and its application are torn down.
    board->closeDrop();
}
