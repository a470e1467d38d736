// No window of the designer is larger than the screen's available area or lies outside it, first
// opened or brought back at relaunch from a place remembered on a larger screen. The cases run on a
// 1280 x 800 screen, a 1920 x 1080 screen and a 1280 x 720 screen at a device pixel ratio of 2
// (the fixture files of tests/fixtures/screens, given to the offscreen platform by CTest).

#include "app/AppWindowsFixture.h"

#include "app/ScreenKeeper.h"
#include "samples/SampleProject.h"
#include "storage/ProjectIO.h"
#include "support/Eventually.h"
#include "support/WidgetFit.h"

#include <QExposeEvent>
#include <QScreen>

#include <gtest/gtest.h>

using namespace kv;

namespace {

QString shown(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every shown window or sheet whose frame is larger than the available area or reaches outside it.
QStringList windowsOutside()
{
    QStringList outside;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog) continue;
        const QRect available = window->screen()->availableGeometry();
        if (!available.contains(window->frameGeometry()))
            outside << QStringLiteral("\"%1\" (%2) at %3 on %4")
                           .arg(window->windowTitle(), QString::fromLatin1(window->metaObject()->className()),
                                shown(window->frameGeometry()), shown(available));
    }
    return outside;
}

ProjectWindow* openExample(test::AppWindowsFixture& f)
{
    f.app->openProjectWindow(f.sessions.enqueue(
        ProjectSessions::Launch{ProjectSessions::Launch::Project{SampleProject::build(QDate(2026, 3, 2))}}));
    f.settle();
    return f.app->lastOpened();
}

class ScreenFit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        ASSERT_LE(screen.width(), 1920) << "run with QT_QPA_PLATFORM=offscreen:configfile=<tests/fixtures/screens/"
                                           "laptop-1280x800.json> or another of its screens";
    }
};

// The project window, its side windows, its sheets and the program's single windows, each as it
// first opens.
TEST_F(ScreenFit, EveryWindowFirstOpenedLiesInsideTheScreen)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->designer(), nullptr);
    QStringList outside = windowsOutside();
    ProjectStore& store = window->store();
    const auto opened = [&](auto open) {
        open();
        test::settleApp();
        outside << windowsOutside();
    };
    opened([&] { store.setWantsDataWindow(true); });
    opened([&] { store.setWantsVariableWindow(true); });
    opened([&] { store.setWantsModuleWindow(true); });
    opened([&] { store.setWantsPaperWindow(true); });
    opened([&] {
        for (const auto& screen : store.project()->screens)
            for (const auto& object : screen->allObjects())
                for (const auto& handler : object->handlers)
                    if (!handler->steps.isEmpty() && !store.flowTarget()) {
                        store.setCurrentScreenID(screen->id);
                        store.showFlow(object, handler->trigger);
                    }
    });
    for (const QString& identifier : {u"classes"_qs, u"about"_qs})
        opened([&] { f.app->openWindow(identifier); });
    opened([&] { store.setActiveSheet(ProjectStore::ActiveSheet::app); });
    opened([&] { store.setActiveSheet(ProjectStore::ActiveSheet::settings); });
    outside.removeDuplicates();
    EXPECT_EQ(test::lines(outside), "");
}

// Places remembered on a 2560 x 1440 screen, the title bar above this screen's top and the
// Variables window beyond its corner, come back whole inside this screen.
TEST_F(ScreenFit, WindowsRestoredFromALargerScreenLieInsideThisOne)
{
    QTemporaryDir projects;
    const QString shop = projects.filePath(u"Shop.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*SampleProject::build(QDate(2026, 3, 2)), shop).has_value());
    const QString stateFile = projects.filePath(u"state.ini"_qs);
    {
        test::AppWindowsFixture first(std::make_shared<QSettings>(stateFile, QSettings::IniFormat));
        first.app->openProjectWindow(first.sessions.enqueue({ProjectSessions::Launch::Folder{shop}}));
        first.settle();
        ProjectWindow* window = first.app->lastOpened();
        ASSERT_NE(window, nullptr);
        window->store().setWantsVariableWindow(true);
        first.settle();
        ASSERT_TRUE(first.app->quit());
    }
    {
        QSettings state(stateFile, QSettings::IniFormat);
        ASSERT_TRUE(state.contains(u"OpenWindows/projects/1/geometry"_qs)) << test::lines(state.allKeys());
        ASSERT_TRUE(state.contains(u"OpenWindows/variables/1/geometry"_qs)) << test::lines(state.allKeys());
        state.setValue(u"OpenWindows/projects/1/geometry"_qs, QRect(-30, -20, 2560, 1440));
        state.setValue(u"OpenWindows/variables/1/geometry"_qs, QRect(2000, 1300, 900, 1000));
        state.sync();
    }
    test::AppWindowsFixture second(std::make_shared<QSettings>(stateFile, QSettings::IniFormat));
    ASSERT_TRUE(second.app->restoreWindows());
    second.settle();
    ASSERT_EQ(second.app->projectWindows().size(), 1);
    ProjectWindow* window = second.app->projectWindows().first();
    ASSERT_NE(second.app->sideWindow(Shell::SideWindow::variables, window->sessionID()), nullptr);
    EXPECT_TRUE(test::eventuallyEq([] { return windowsOutside(); }, QStringList()));
}

// A window the window manager frames where it stands, without moving it (its title bar then lies
// above where the window was placed), is fitted again with its frame when it is first drawn; a
// window shown after it, whose frame the window system does not know yet, is fitted at once with
// the frame the first one got. (The frames are the platform's own plus a title bar.)
TEST_F(ScreenFit, AWindowFramedWhereItStandsIsFittedAgainWithItsFrame)
{
    const QMargins titleBar(1, 24, 1, 1);
    QSet<const QWidget*> framed; // none until the window manager has framed it
    const auto frameOf = [&](const QWidget& window) {
        return framed.contains(&window) ? ScreenKeeper::systemFrame(window) + titleBar : QMargins();
    };
    const ScreenKeeper keeper(nullptr, frameOf);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget first;
    first.resize(available.width() - 40, available.height() + 20);
    first.show();
    test::settleApp();
    EXPECT_LE(first.height(), available.height());

    framed.insert(&first);
    const QMargins frame = frameOf(first);
    ASSERT_NE(first.windowHandle(), nullptr);
    QExposeEvent drawn{QRegion(QRect(QPoint(), first.size()))};
    QCoreApplication::sendEvent(first.windowHandle(), &drawn);
    EXPECT_TRUE(available.contains(first.geometry().marginsAdded(frame))) << shown(first.geometry()).toStdString();
    EXPECT_EQ(first.size(), QSize(available.width() - 40, available.height() - frame.top() - frame.bottom()));

    QWidget second;
    second.resize(available.width() + 100, available.height() + 100);
    second.show();
    test::settleApp();
    EXPECT_TRUE(available.contains(second.geometry().marginsAdded(frame))) << shown(second.geometry()).toStdString();
    const QSize whole = available.size().shrunkBy(frame);
    EXPECT_EQ(second.size(), whole);
    // Its own frame, once known and the same, changes nothing.
    framed.insert(&second);
    QCoreApplication::sendEvent(second.windowHandle(), &drawn);
    EXPECT_EQ(second.size(), whole);
}

// The designer's least size is its content's, below the menu bar; where the screen is smaller, the
// content takes what the screen offers.
TEST_F(ScreenFit, TheDesignersLeastSizeIsThatOfItsContent)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->menuWidget(), nullptr);
    window->resize(300, 200);
    test::settleApp();
    const QRect available = window->screen()->availableGeometry();
    const QSize room = available.size() - QSize(0, window->menuWidget()->height());
    if (room.height() >= 720)
        EXPECT_EQ(window->centralWidget()->size(), QSize(1180, 720));
    else
        EXPECT_EQ(window->centralWidget()->width(), 1180);
    EXPECT_EQ(test::lines(windowsOutside()), "");
}

} // namespace
