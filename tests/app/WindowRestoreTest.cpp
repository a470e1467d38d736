// Windows restored at relaunch: the project windows and their Variables windows come back, each with
// its project, size and place; other windows stay closed.

#include "app/AppWindowsFixture.h"
#include "core/values/JsonTextBounds.h"
#include "designer/sheets/VariableWindow.h"
#include "platform/AppDataFolders.h"
#include "storage/ProjectIO.h"
#include "support/Eventually.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

QString savedProject(const QTemporaryDir& folder, const QString& name)
{
    const QString path = folder.filePath(name + u".kelvaster"_qs);
    const auto project = KelvasterProject::make(name, u"com.example."_qs + name.toLower());
    EXPECT_TRUE(ProjectIO::save(*project, path).has_value()) << name.toStdString();
    return path;
}

ProjectWindow* openFolder(AppWindowsFixture& f, const QString& path)
{
    f.app->openProjectWindow(f.sessions.enqueue({ProjectSessions::Launch::Folder{path}}));
    f.settle();
    return f.app->lastOpened();
}

} // namespace

TEST(WindowRestoreTest, ARelaunchBringsBackTwoProjectWindowsAndAVariablesWindowWhereTheyWere)
{
    QTemporaryDir projects;
    const QString shop = savedProject(projects, u"Shop"_qs);
    const QString club = savedProject(projects, u"Club"_qs);
    const auto state = [&] {
        return std::make_shared<QSettings>(projects.filePath(u"state.ini"_qs), QSettings::IniFormat);
    };

    QRect shopPlace, clubPlace, variablesPlace;
    {
        AppWindowsFixture first(state());
        ProjectWindow* shopWindow = openFolder(first, shop);
        ProjectWindow* clubWindow = openFolder(first, club);
        ASSERT_EQ(shopWindow->store().documentURL(), shop);
        ASSERT_EQ(clubWindow->store().project()->name, u"Club"_qs);
        // Windows that are not brought back: a start window, the About window.
        first.app->openProjectWindow(std::nullopt);
        first.app->openWindow(u"about"_qs);
        first.settle();
        ASSERT_EQ(first.app->projectWindows().size(), 3);
        ASSERT_NE(first.app->singleWindow(u"about"_qs), nullptr);

        clubWindow->store().setWantsVariableWindow(true);
        first.settle();
        QWidget* variables = first.app->sideWindow(Shell::SideWindow::variables, clubWindow->sessionID());
        ASSERT_NE(variables, nullptr);
        // Two places a window can have on this screen (a window is never placed beyond it).
        const QRect available = shopWindow->screen()->availableGeometry();
        const QSize smallest = shopWindow->minimumSize();
        ASSERT_LE(smallest.width(), available.width());
        ASSERT_LE(smallest.height() + 60, available.height());
        shopWindow->setGeometry(QRect(available.topLeft() + QPoint(2, 10), smallest + QSize(0, 20)));
        clubWindow->setGeometry(QRect(available.topLeft() + QPoint(0, 40), smallest + QSize(0, 10)));
        variables->setGeometry(QRect(available.topLeft() + QPoint(50, 60), QSize(700, 480)));
        first.settle();
        shopPlace = shopWindow->geometry();
        clubPlace = clubWindow->geometry();
        variablesPlace = variables->geometry();
        ASSERT_NE(shopPlace, clubPlace);
        ASSERT_TRUE(first.app->quit());
    }

    // The relaunch: another application and registry over the same settings.
    AppWindowsFixture second(state());
    ASSERT_TRUE(second.app->restoreWindows());
    second.settle();
    const auto windows = second.app->projectWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->store().documentURL(), shop);
    EXPECT_EQ(windows[0]->store().project()->name, u"Shop"_qs);
    EXPECT_EQ(windows[1]->store().documentURL(), club);
    EXPECT_EQ(windows[1]->store().project()->name, u"Club"_qs);
    EXPECT_FALSE(windows[0]->showsStartSheet());
    EXPECT_TRUE(eventuallyEq([&] { return windows[0]->geometry(); }, shopPlace));
    EXPECT_TRUE(eventuallyEq([&] { return windows[1]->geometry(); }, clubPlace));
    EXPECT_EQ(second.sessions.stores().size(), 2);

    auto* variables = qobject_cast<VariableWindow*>(
        second.app->sideWindow(Shell::SideWindow::variables, windows[1]->sessionID()));
    ASSERT_NE(variables, nullptr) << "the Variables window comes back with the project it edits";
    EXPECT_TRUE(variables->isVisible());
    EXPECT_EQ(variables->geometry(), variablesPlace);
    EXPECT_EQ(second.app->sideWindow(Shell::SideWindow::variables, windows[0]->sessionID()), nullptr);
    EXPECT_EQ(second.app->singleWindow(u"about"_qs), nullptr) << "other windows stay closed";

    // Quitting again remembers what is open now; a project whose folder has gone is not brought back,
    // and with none left the caller opens the start window.
    windows[0]->close();
    second.settle();
    ASSERT_TRUE(second.app->quit());
    ASSERT_TRUE(QDir(club).removeRecursively());
    AppWindowsFixture third(state());
    EXPECT_FALSE(third.app->restoreWindows());
    EXPECT_TRUE(third.app->projectWindows().isEmpty());
}

// A place remembered on a larger screen (or on one that is gone) is taken as far as this screen
// holds it: the window comes back inside the available area, as any window is placed.
TEST(WindowRestoreTest, APlaceRememberedOnALargerScreenComesBackInsideThisOne)
{
    QTemporaryDir projects;
    const QString shop = savedProject(projects, u"Shop"_qs);
    const QString stateFile = projects.filePath(u"state.ini"_qs);
    {
        QRect remembered;
        AppWindowsFixture first(std::make_shared<QSettings>(stateFile, QSettings::IniFormat));
        ProjectWindow* window = openFolder(first, shop);
        ASSERT_NE(window, nullptr);
        remembered = window->geometry();
        window->store().setWantsVariableWindow(true);
        first.settle();
        ASSERT_NE(first.app->sideWindow(Shell::SideWindow::variables, window->sessionID()), nullptr);
        ASSERT_TRUE(first.app->quit());
        // Written as a window on a 3840x2160 screen to the right of this one would have left it.
        QSettings state(stateFile, QSettings::IniFormat);
        const QStringList keys = state.allKeys();
        const auto key = std::find_if(keys.begin(), keys.end(),
                                      [](const QString& k) { return k.endsWith(u"projects/1/geometry"_qs); });
        ASSERT_NE(key, keys.end()) << keys.join(u", "_qs).toStdString();
        state.setValue(*key, QRect(2600, 900, 2400, 1300));
        ASSERT_TRUE(keys.contains(u"OpenWindows/variables/1/geometry"_qs)) << keys.join(u", "_qs).toStdString();
        state.setValue(u"OpenWindows/variables/1/geometry"_qs, QRect(3000, 1500, 600, 400));
        state.sync();
        ASSERT_NE(remembered, QRect(2600, 900, 2400, 1300));
    }

    AppWindowsFixture second(std::make_shared<QSettings>(stateFile, QSettings::IniFormat));
    ASSERT_TRUE(second.app->restoreWindows());
    second.settle();
    ASSERT_EQ(second.app->projectWindows().size(), 1);
    ProjectWindow* window = second.app->projectWindows().first();
    const QRect available = window->screen()->availableGeometry();
    ASSERT_LT(available.width(), 2400) << "the test screen is smaller than the remembered place";
    EXPECT_TRUE(eventually([&] { return available.contains(window->frameGeometry()); }))
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on "
        << available.width() << "x" << available.height();
    QWidget* variables = second.app->sideWindow(Shell::SideWindow::variables, window->sessionID());
    ASSERT_NE(variables, nullptr);
    EXPECT_TRUE(available.contains(variables->geometry()))
        << variables->geometry().x() << "," << variables->geometry().y();
}

namespace {

QStringList g_restoreLog;

void captureRestoreLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_restoreLog << message;
}

} // namespace

// A settings file that remembers a thousand windows of one project (a crafted or a damaged one)
// opens that project once, and no more windows than a person keeps open; what is left out is named
// in the log.
TEST(WindowRestoreTest, ManyRememberedWindowsOpenOncePerFolderAndBoundedInNumber)
{
    QTemporaryDir projects;
    const QString stateFile = projects.filePath(u"state.ini"_qs);
    QStringList folders;
    for (int i = 0; i < KelvasterZoruriApp::restoredWindowLimit + 3; ++i)
        folders << savedProject(projects, u"P"_qs + QString::number(i));
    struct Case
    {
        QStringList remembered;
        qsizetype windows;
        QString log;
    };
    QStringList thousand;
    for (int i = 0; i < 1000; ++i)
        thousand << (i % 2 ? folders[0] : folders[0] + u"/."_qs);
    thousand << folders[1];
    const Case cases[] = {
        {thousand, 2,
         u"Windows at relaunch: 999 remembered project windows were not opened again (999 for a folder "
         u"already open, 0 beyond the 12 brought back)."_qs},
        {folders, 12,
         u"Windows at relaunch: 3 remembered project windows were not opened again (0 for a folder "
         u"already open, 3 beyond the 12 brought back)."_qs},
    };
    for (const Case& c : cases) {
        {
            QSettings state(stateFile, QSettings::IniFormat);
            state.clear();
            state.beginGroup(KelvasterZoruriApp::windowStateGroup.toString());
            state.beginWriteArray(u"projects"_qs);
            for (int i = 0; i < c.remembered.size(); ++i) {
                state.setArrayIndex(i);
                state.setValue(u"folder"_qs, c.remembered[i]);
            }
            state.endArray();
            state.endGroup();
        }
        AppWindowsFixture relaunch(std::make_shared<QSettings>(stateFile, QSettings::IniFormat));
        g_restoreLog.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureRestoreLog);
        const bool restored = relaunch.app->restoreWindows();
        qInstallMessageHandler(previous);
        relaunch.settle();
        EXPECT_TRUE(restored);
        const auto windows = relaunch.app->projectWindows();
        ASSERT_EQ(windows.size(), c.windows);
        EXPECT_EQ(windows[0]->store().project()->name, u"P0"_qs);
        EXPECT_EQ(windows[1]->store().project()->name, u"P1"_qs);
        EXPECT_TRUE(g_restoreLog.contains(c.log)) << g_restoreLog.join(u'\n').toStdString();
    }
}

// A settings file whose counts promise two billion remembered windows while it holds one entry:
// the counts are only hints, so the relaunch reads the entries there are and opens the one window.
TEST(WindowRestoreTest, HugeCountsInTheSettingsAreBoundedByTheEntriesThere)
{
    QTemporaryDir projects;
    const QString shop = savedProject(projects, u"Shop"_qs);
    const QString stateFile = projects.filePath(u"state.ini"_qs);
    {
        QSettings state(stateFile, QSettings::IniFormat);
        state.beginGroup(KelvasterZoruriApp::windowStateGroup.toString());
        state.setValue(u"projects/size"_qs, 2147483647);
        state.setValue(u"projects/1/folder"_qs, shop);
        state.setValue(u"projects/9/folder"_qs, shop + u"-gone"_qs);
        state.setValue(u"projects/x/folder"_qs, shop);
        state.setValue(u"variables/size"_qs, 2147483647);
        state.setValue(u"variables/1/project"_qs, 2147483646);
        state.endGroup();
    }
    AppWindowsFixture relaunch(std::make_shared<QSettings>(stateFile, QSettings::IniFormat));
    EXPECT_TRUE(relaunch.app->restoreWindows());
    relaunch.settle();
    const auto windows = relaunch.app->projectWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->store().project()->name, u"Shop"_qs);
    EXPECT_EQ(relaunch.app->sideWindow(Shell::SideWindow::variables, windows[0]->sessionID()), nullptr);
}

// A start that ended while it opened the remembered windows (a window whose opening ends the
// program) does not end every later start: the next one asks first, and opens them only when told
// to. Once a key or a button is pressed in the restored windows, they count as opened.
TEST(WindowRestoreTest, WindowsWhoseOpeningEndedTheProgramAreOpenedAgainOnlyWhenThePersonSays)
{
    QTemporaryDir projects;
    const QString shop = savedProject(projects, u"Shop"_qs);
    const QString stateFile = projects.filePath(u"state.ini"_qs);
    const auto state = [&] { return std::make_shared<QSettings>(stateFile, QSettings::IniFormat); };
    {
        AppWindowsFixture first(state());
        ASSERT_NE(openFolder(first, shop), nullptr);
        ASSERT_TRUE(first.app->quit());
    }
    const auto relaunch = [&](std::optional<qsizetype> answer, const std::shared_ptr<ScriptedPrompter>& prompter) {
        prompter->answers = {answer};
        return std::make_unique<AppWindowsFixture>(
            [&](KelvasterZoruriApp::Services& services) { services.prompter = prompter; }, state());
    };
    const Prompter::Question question{
        u"Open the windows of the last session again?"_qs,
        u"Kelvaster Zoruri ended while it was opening them, before anything was done in them. Opening them "
        u"again may end it again."_qs,
        {u"Start Without Them"_qs, u"Open Them Again"_qs}};

    // The second start opens the window and ends before anything is pressed: no question yet.
    auto prompter = std::make_shared<ScriptedPrompter>();
    {
        auto ended = relaunch(std::nullopt, prompter);
        ASSERT_TRUE(ended->app->restoreWindows());
        ASSERT_EQ(ended->app->projectWindows().size(), 1);
        EXPECT_TRUE(prompter->asked.isEmpty());
    }
    // The third asks; told to open them, it does.
    {
        auto again = relaunch(1, prompter);
        ASSERT_TRUE(again->app->restoreWindows());
        ASSERT_EQ(prompter->asked.size(), 1);
        EXPECT_EQ(prompter->asked[0].message, question.message);
        EXPECT_EQ(prompter->asked[0].informativeText, question.informativeText);
        EXPECT_EQ(prompter->asked[0].buttons, question.buttons);
        ASSERT_EQ(again->app->projectWindows().size(), 1);
    }
    // The fourth asks again (the third ended before a press too); told to start without them, it
    // opens none and forgets them.
    prompter->asked.clear();
    {
        auto without = relaunch(0, prompter);
        EXPECT_FALSE(without->app->restoreWindows());
        EXPECT_EQ(prompter->asked.size(), 1);
        EXPECT_TRUE(without->app->projectWindows().isEmpty());
    }
    prompter->asked.clear();
    {
        auto forgotten = relaunch(std::nullopt, prompter);
        EXPECT_FALSE(forgotten->app->restoreWindows());
        EXPECT_TRUE(prompter->asked.isEmpty());
    }

    // A window opened again and pressed in counts as opened: the next start asks nothing.
    {
        AppWindowsFixture first(state());
        ASSERT_NE(openFolder(first, shop), nullptr);
        ASSERT_TRUE(first.app->quit());
    }
    {
        auto restored = relaunch(std::nullopt, prompter);
        ASSERT_TRUE(restored->app->restoreWindows());
        restored->settle();
        ProjectWindow* window = restored->app->projectWindows().value(0);
        ASSERT_NE(window, nullptr);
        QTest::keyClick(window, Qt::Key_Shift);
    }
    {
        auto next = relaunch(std::nullopt, prompter);
        EXPECT_TRUE(next->app->restoreWindows());
        EXPECT_TRUE(prompter->asked.isEmpty());
    }
}

// A project never saved, named as long as a project file keeps a name (more bytes than a folder's
// name may have), kept in "Unsaved" at a termination request: the next start shows it, under its
// name, with what was done to it.
TEST(WindowRestoreTest, ANeverSavedProjectOfTheLongestNameKeptAtATerminationRequestComesBack)
{
    QTemporaryDir projects;
    ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(projects.filePath(u"data"_qs)));
    const auto state = [&] {
        return std::make_shared<QSettings>(projects.filePath(u"state.ini"_qs), QSettings::IniFormat);
    };
    const QString name(JsonTextBounds::longestName, u'é');
    {
        AppWindowsFixture first(state());
        ProjectWindow* window = first.openEmptyProject(name);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->store().project()->name, name);
        window->store().addScreen();
        ASSERT_TRUE(first.app->quitOnRequest());
    }
    AppWindowsFixture second(state());
    ASSERT_TRUE(second.app->restoreWindows());
    second.settle();
    const auto windows = second.app->projectWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_FALSE(windows[0]->showsStartSheet());
    EXPECT_EQ(windows[0]->store().project()->name, name);
    EXPECT_EQ(windows[0]->store().project()->screens.size(), 2);
    const auto kept = windows[0]->store().documentURL();
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->startsWith(AppDataFolders::path(AppDataFolders::Folder::unsaved))) << kept->toStdString();
}
