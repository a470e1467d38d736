// The keyboard in the application's own windows, as a person meets them: the navigator keeps its
// place while a window it opened comes and goes, and the windows beside the project window opened
// from the menus close with Escape. Every step is a key event.

#include "JourneySupport.h"

#include "designer/canvas/PaletteView.h"
#include "designer/navigator/NavigatorView.h"
#include "designer/shell/DesignerWindow.h"
#include "designer/shell/ProjectWindow.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

ProjectWindow* keyReachWindow(JourneyApp& j)
{
    ProjectWindow* window =
        j.open(ProjectSessions::Launch{ProjectSessions::Launch::Starter{ProjectStarter::empty, u"Repairs"_qs}});
    if (!window) return nullptr;
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return window;
}

// The shown window of the application with the object name, other than the project windows.
QWidget* keyReachShown(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible()) return widget;
    return nullptr;
}

} // namespace

TEST(KeyboardReach, TheNavigatorKeepsItsRowWhileTheDataWindowItOpenedComesAndGoes)
{
    JourneyApp j;
    ProjectWindow* window = keyReachWindow(j);
    ASSERT_NE(window, nullptr);
    NavigatorView* navigator = window->designer()->navigator();
    navigator->setFocus(Qt::TabFocusReason);
    JourneyApp::settle();
    pressKey(Qt::Key_Home);
    for (int i = 0; i < 10 && navigator->keyRow() != u"project:Data"_qs; ++i) pressKey(Qt::Key_Down);
    ASSERT_EQ(navigator->keyRow(), u"project:Data"_qs);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pressKey(Qt::Key_Return);
        // Guarded: the window closed by its Escape may be deleted before the wait sees it hidden.
        QPointer<QWidget> data = j.app->sideWindow(Shell::SideWindow::data, window->sessionID());
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(journeyWaitFor([&] { return data->isVisible(); }));
        data->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(data));
        pressKey(Qt::Key_Escape);
        ASSERT_TRUE(journeyWaitFor([&] { return !data || !data->isVisible(); }));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        JourneyApp::settle();
        ASSERT_EQ(QApplication::focusWidget(), navigator);
        EXPECT_EQ(navigator->keyRow(), u"project:Data"_qs);
        EXPECT_FALSE(window->store().activeSheet().has_value()) << "Return opened another row's sheet";
    }
}

// "Design with AI", opened by its key beside a project window, closes with Escape from where the
// keyboard is as it opens (its description box, which takes no Escape for itself).
TEST(KeyboardReach, DesignWithAIOpensByItsKeyAndClosesWithEscape)
{
    JourneyApp j;
    ProjectWindow* window = keyReachWindow(j);
    ASSERT_NE(window, nullptr);
    pressKey(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* opened = nullptr;
    ASSERT_TRUE(journeyWaitFor([&] { return (opened = keyReachShown(u"ai-design"_qs)) != nullptr; }));
    opened->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opened));
    JourneyApp::settle();
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(journeyWaitFor([&] { return keyReachShown(u"ai-design"_qs) == nullptr; }));
}


// Tab goes through the palette's rows and its button, each ringed: no part of the palette takes the
// keys without a mark (its page is no stop).
TEST(KeyboardReach, ThePalettesStopsAreItsRowsEachMarked)
{
    JourneyApp j;
    ProjectWindow* window = keyReachWindow(j);
    ASSERT_NE(window, nullptr);
    window->store().setSidebarTab(ProjectStore::SidebarTab::palette);
    JourneyApp::settle();
    auto* palette = window->findChild<PaletteView*>();
    ASSERT_NE(palette, nullptr);
    palette->setFocus(Qt::TabFocusReason);
    JourneyApp::settle();
    int rows = 0;
    for (int i = 0; i < 80; ++i) {
        const QImage before = window->grab().toImage();
        pressKey(Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        if (!stop || !palette->isAncestorOf(stop)) break;
        EXPECT_TRUE(showsMark(stop, before)) << "stop " << i;
        if (qobject_cast<PaletteRow*>(stop)) ++rows;
    }
    EXPECT_GE(rows, 10);
}
