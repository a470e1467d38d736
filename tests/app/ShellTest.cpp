#include "app/KelvasterZoruriApp.h"

#include "designer/ShellDoubles.h"
#include "designer/console/ConsoleView.h"
#include "designer/navigator/NavigatorView.h"
#include "designer/newproject/NewProjectSheet.h"
#include "designer/shell/DesignerToolbar.h"
#include "platform/AppDataFolders.h"
#include "storage/ProjectIO.h"
#include "store/RemoteCommand.h"
#include "store/RuntimePreview.h"

#include "app/AppWindowsFixture.h"
#include "app/MenuSupport.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "support/Eventually.h"
#include "support/ScopedEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace kv;

namespace {

struct ShellFixture
{
    QTemporaryDir folder;
    ProjectSessions sessions;
    QList<std::shared_ptr<test::StoreSeams>> seams; // one per window, in the order they opened
    std::shared_ptr<test::ScriptedPrompter> appPrompter = std::make_shared<test::ScriptedPrompter>();
    std::shared_ptr<MemoryCredentialStore> keychain = std::make_shared<MemoryCredentialStore>();
    DesignerSettings settings{
        std::make_unique<QSettings>(folder.filePath(u"designer.ini"_qs), QSettings::IniFormat),
        KeychainItem(keychain)};
    QList<QPointer<QWidget>> sideWindows;
    std::unique_ptr<KelvasterZoruriApp> app;

    ShellFixture()
    {
        KelvasterZoruriApp::Services services;
        services.storeServices = [this](QWidget*) {
            seams << std::make_shared<test::StoreSeams>(folder.path());
            return seams.last()->services();
        };
        services.context.settings =
            std::make_shared<QSettings>(folder.filePath(u"panes.ini"_qs), QSettings::IniFormat);
        services.context.designerSettings = &settings;
        services.makeSideWindow = [this](Shell::SideWindow, const QUuid&) {
            auto* window = new QWidget;
            sideWindows << window;
            return window;
        };
        services.prompter = appPrompter;
        services.remote.folder = folder.filePath(u"Remote"_qs);
        app = std::make_unique<KelvasterZoruriApp>(std::move(services), sessions);
    }
    ProjectWindow* open(std::optional<ProjectSessions::Launch> launch = std::nullopt)
    {
        app->openProjectWindow(launch ? std::optional<QUuid>(sessions.enqueue(*launch)) : std::nullopt);
        settle();
        return app->lastOpened();
    }
    static void settle() { test::settleApp(); }
    ProjectWindow* withProject(const QString& name)
    {
        return open(ProjectSessions::Launch{ProjectSessions::Launch::Starter{ProjectStarter::empty, name}});
    }
};

} // namespace

TEST(ShellTest, TheFirstWindowOpensCompactOnTheSheetAndGrowsWithAProject)
{
    ShellFixture f;
    auto* window = f.open();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->startSheet(), nullptr);
    EXPECT_EQ(window->centralWidget()->size(), QSize(620, 620));
    EXPECT_TRUE(window->store().isPlaceholder());
    EXPECT_EQ(f.sessions.front(), &window->store());
    // The sheet is the window's content, not a second window beside it.
    QList<QWidget*> shown;
    for (auto* top : QApplication::topLevelWidgets())
        if (top->isVisible()) shown << top;
    EXPECT_EQ(shown, QList<QWidget*>{window});

    window->startSheet()->card(u"Empty"_qs)->click();
    ShellFixture::settle();
    ASSERT_NE(window->designer(), nullptr);
    // It grows to the designer's size, or to all the screen offers where that is less.
    const QRect available = window->screen()->availableGeometry();
    const QSize frame = window->frameGeometry().size() - window->size();
    EXPECT_EQ(window->centralWidget()->size(),
              QSize(1440, 900).boundedTo(available.size() - frame - QSize(0, window->menuWidget()->height())));
    EXPECT_NE(window->designer()->navigator(), nullptr);
    EXPECT_NE(window->designer()->toolbar(), nullptr);
    EXPECT_NE(window->designer()->console(), nullptr);
    EXPECT_EQ(window->windowTitle(), u"My App"_qs);
}

// A window manager answers a new window's appearance late, with the size the window appeared with,
// after the program has already sized the window for its start sheet. The start window appears
// with the sheet's size, so the late word leaves the sheet's window as it is.
TEST(ShellTest, TheStartSheetsWindowKeepsItsSizeWhenTheWindowManagerAnswersLate)
{
    ShellFixture f;
    f.app->openProjectWindow(std::nullopt);
    ProjectWindow* window = f.app->lastOpened();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->menuWidget(), nullptr);
    // As it appears, before any later turn of the event loop.
    const QRect appeared = window->geometry();
    EXPECT_EQ(appeared.size(), QSize(620, 620 + window->menuWidget()->sizeHint().height()));
    ShellFixture::settle();
    ASSERT_NE(window->startSheet(), nullptr);
    // The window manager's late word: the window has the size it appeared with.
    window->windowHandle()->setGeometry(appeared);
    ShellFixture::settle();
    EXPECT_EQ(window->centralWidget()->size(), QSize(620, 620));
    EXPECT_NE(window->startSheet(), nullptr);
}

TEST(ShellTest, TheProjectWindowStaysInsideTheScreenAlsoBackFromMaximised)
{
    ShellFixture f;
    auto* window = f.open();
    ASSERT_NE(window, nullptr);
    window->startSheet()->card(u"Empty"_qs)->click();
    ShellFixture::settle();
    ASSERT_NE(window->designer(), nullptr);
    const QRect available = window->screen()->availableGeometry();
    ASSERT_LT(available.width(), 1440) << "the test screen is smaller than the designer's own size";
    EXPECT_TRUE(available.contains(window->frameGeometry())) << window->frameGeometry().x() << ","
                                                            << window->frameGeometry().y() << " "
                                                            << window->frameGeometry().width() << "x"
                                                            << window->frameGeometry().height();
    EXPECT_LE(window->minimumWidth(), available.width());
    EXPECT_LE(window->minimumHeight(), available.height());

    // Back from maximised it has the size and place it was given.
    window->showMaximized();
    ShellFixture::settle();
    window->showNormal();
    ShellFixture::settle();
    EXPECT_TRUE(available.contains(window->frameGeometry())) << window->frameGeometry().x() << ","
                                                            << window->frameGeometry().y() << " "
                                                            << window->frameGeometry().width() << "x"
                                                            << window->frameGeometry().height();
}

TEST(ShellTest, ASecondStartWindowClosesItselfUnregistered)
{
    ShellFixture f;
    auto* first = f.open();
    QPointer<ProjectWindow> second = f.open();
    ShellFixture::settle();
    EXPECT_TRUE(second.isNull() || !second->isVisible());
    EXPECT_EQ(f.sessions.order().size(), 1);
    EXPECT_EQ(f.sessions.front(), &first->store());
}

TEST(ShellTest, DismissingTheSheetOfAWindowWithoutAProjectClosesIt)
{
    ShellFixture f;
    QPointer<ProjectWindow> window = f.open();
    window->startSheet()->cancel();
    ShellFixture::settle();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_TRUE(f.sessions.order().isEmpty());
}

// A save asked of a fresh start window (the remote's plain "save", Ctrl+S) finds nothing to save:
// the window keeps its sheet and asks for no folder. It had put the sheet away first, which closed
// the window, and deleted it under the save panel's own event loop.
TEST(ShellTest, ASaveOnAFreshStartWindowLeavesItAsItWas)
{
    ShellFixture f;
    QPointer<ProjectWindow> window = f.open();
    ASSERT_TRUE(window->store().isPlaceholder());
    {
        RemoteCommand::Running running;
        EXPECT_FALSE(window->store().save());
    }
    ShellFixture::settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->store().activeSheet(), ProjectStore::ActiveSheet::newProject);
    EXPECT_EQ(f.seams[0]->picker->asked, 0);
    EXPECT_EQ(window->store().statusMessage(), u"Nothing to save yet: start a project or open one first."_qs);
    EXPECT_EQ(f.sessions.order().size(), 1);
}

// A project built on the start window over the remote control (which edits its project) is work
// like any other: dismissing the sheet, or a save that has no folder to go to, shows it in the
// window instead of closing the window with it, and quitting asks about it.
TEST(ShellTest, AProjectBuiltOnTheStartWindowIsNeverDroppedUnasked)
{
    for (const bool saving : {false, true}) {
        ShellFixture f;
        QPointer<ProjectWindow> window = f.open();
        ASSERT_TRUE(window->store().isPlaceholder());
        {
            RemoteCommand::Running running;
            window->store().addScreen();
        }
        ASSERT_TRUE(window->store().hasUnsavedChanges());
        {
            RemoteCommand::Running running;
            if (saving)
                EXPECT_FALSE(window->store().save());
            else
                window->store().setActiveSheet(std::nullopt);
        }
        ShellFixture::settle();
        ASSERT_FALSE(window.isNull()) << "saving " << saving;
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->store().isPlaceholder());
        EXPECT_NE(window->designer(), nullptr);
        EXPECT_EQ(window->store().project()->screens.size(), 2);
        EXPECT_EQ(f.sessions.order().size(), 1);
        f.seams[0]->prompter->answers = {2}; // Cancel
        EXPECT_FALSE(f.app->confirmQuit());
        ASSERT_EQ(f.seams[0]->prompter->asked.size(), 1);
        EXPECT_EQ(f.seams[0]->prompter->asked[0].message, u"Save changes to Untitled?"_qs);
    }
}

TEST(ShellTest, MenuCommandsActOnTheFrontWindowAndWindowsKeepTheirOwnStores)
{
    ShellFixture f;
    auto* first = f.withProject(u"First"_qs);
    auto* second = f.withProject(u"Second"_qs);
    ASSERT_NE(&first->store(), &second->store());
    EXPECT_EQ(f.sessions.front(), &second->store());
    f.app->newScreen();
    EXPECT_EQ(second->store().project()->screens.size(), 2);
    EXPECT_EQ(first->store().project()->screens.size(), 1);

    f.sessions.setFrontID(first->sessionID());
    f.app->duplicateScreen();
    f.app->showSheet(ProjectStore::ActiveSheet::settings);
    EXPECT_EQ(first->store().project()->screens.size(), 2);
    EXPECT_EQ(first->store().activeSheet(), ProjectStore::ActiveSheet::settings);
    EXPECT_EQ(second->store().activeSheet(), std::nullopt);

    f.app->newModule();
    EXPECT_EQ(first->store().project()->modules.size(), 1);
    ASSERT_NE(f.app->sideWindow(Shell::SideWindow::modules, first->sessionID()), nullptr);
    EXPECT_FALSE(first->store().wantsModuleWindow());
    // Asking again raises the same window.
    first->store().setWantsModuleWindow(true);
    EXPECT_EQ(f.sideWindows.size(), 1);
}

TEST(ShellTest, NewProjectWithoutAWindowOpensOneShowingTheSheet)
{
    ShellFixture f;
    f.app->showSheet(ProjectStore::ActiveSheet::newProject);
    ShellFixture::settle();
    auto* window = f.app->lastOpened();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->store().isPlaceholder());
    EXPECT_NE(window->startSheet(), nullptr);

    f.app->newEmptyWindow();
    ShellFixture::settle();
    EXPECT_NE(f.app->lastOpened(), window);
    EXPECT_EQ(f.app->lastOpened()->store().project()->name, u"My App"_qs);
    // Nothing in it is anyone's work yet: it is not marked unsaved, and its first edit marks it.
    ProjectStore& empty = f.app->lastOpened()->store();
    EXPECT_FALSE(empty.hasUnsavedChanges());
    EXPECT_FALSE(empty.isPlaceholder());
    empty.addScreen();
    EXPECT_TRUE(empty.hasUnsavedChanges());
}

TEST(ShellTest, QuittingAsksEveryUnsavedProjectInWindowOrder)
{
    ShellFixture f;
    auto* first = f.withProject(u"First"_qs);
    auto* second = f.withProject(u"Second"_qs);
    f.sessions.setFrontID(second->sessionID());
    ASSERT_TRUE(first->store().hasUnsavedChanges());
    f.seams[0]->prompter->answers = {1}; // Discard
    f.seams[1]->prompter->answers = {2}; // Cancel
    EXPECT_FALSE(f.app->confirmQuit());
    ASSERT_EQ(f.seams[0]->prompter->asked.size(), 1);
    EXPECT_EQ(f.seams[0]->prompter->asked[0].message, u"Save changes to First?"_qs);
    EXPECT_EQ(f.seams[0]->prompter->asked[0].informativeText,
              u"Quitting will discard everything you changed since the last save."_qs);
    EXPECT_EQ(f.seams[0]->prompter->asked[0].buttons, (QStringList{u"Save"_qs, u"Discard"_qs, u"Cancel"_qs}));
    EXPECT_EQ(f.seams[1]->prompter->asked.size(), 1);

    // A cancelled save panel cancels quitting and the next project is not asked.
    f.seams[0]->prompter->answers = {0};
    f.seams[1]->prompter->asked.clear();
    EXPECT_FALSE(f.app->confirmQuit());
    EXPECT_TRUE(f.seams[1]->prompter->asked.isEmpty());
}

// A termination request (a session logging out, a system shutting down) asks nobody, even while a
// remote command runs, and loses nothing: a saved project is saved where it lives, a never-saved
// one into a new folder under "Unsaved", which becomes its folder, so the window comes back with it.
TEST(ShellTest, ATerminationRequestKeepsEveryProjectsChangesUnasked)
{
    ShellFixture f;
    test::ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(f.folder.filePath(u"data"_qs)));
    QPointer<ProjectWindow> never = f.withProject(u"First"_qs);
    QPointer<ProjectWindow> saved = f.withProject(u"Second"_qs);
    const QString savedFolder = f.folder.filePath(u"Second.kelvaster"_qs);
    f.seams[1]->picker->answers = {savedFolder};
    ASSERT_TRUE(saved->store().save());
    saved->store().addScreen();
    never->store().addScreen();
    never->store().addScreen();
    ASSERT_TRUE(saved->store().hasUnsavedChanges());
    ASSERT_TRUE(never->store().hasUnsavedChanges());
    ASSERT_FALSE(never->store().documentURL());

    {
        RemoteCommand::Running running;
        EXPECT_TRUE(f.app->quitOnRequest());
    }

    EXPECT_TRUE(f.appPrompter->asked.isEmpty());
    for (const auto& seams : f.seams)
        EXPECT_TRUE(seams->prompter->asked.isEmpty());
    const auto second = ProjectIO::load(savedFolder);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->project->screens.size(), 2);
    const QDir unsaved(AppDataFolders::path(AppDataFolders::Folder::unsaved));
    const QStringList kept = unsaved.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].startsWith(u"First 20"_qs) && kept[0].endsWith(u".kelvaster"_qs)) << kept[0].toStdString();
    const auto first = ProjectIO::load(unsaved.filePath(kept[0]));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->project->name, u"First"_qs);
    EXPECT_EQ(first->project->screens.size(), 3);
    // The window, closed but not yet gone, has its new folder: it is remembered for the next launch.
    ASSERT_FALSE(never.isNull());
    EXPECT_EQ(never->store().documentURL(), unsaved.filePath(kept[0]));
    EXPECT_FALSE(never->store().hasUnsavedChanges());
}

// A received project whose screen and module names cannot be file names as they are (here 300
// bytes) is saved on a termination request like any other: no name refuses a save, and the program
// ends with the changes where they belong.
TEST(ShellTest, ATerminationRequestSavesAProjectWhoseNamesCannotBeFileNames)
{
    ShellFixture f;
    test::ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(f.folder.filePath(u"data"_qs)));
    const QString folder = f.folder.filePath(u"Received.kelvaster"_qs);
    const QString longName(150, QChar(0xE9));
    {
        KelvasterProject::Parts parts;
        parts.screens = {KScreen::make(longName, u"Start"_qs)};
        parts.modules = {KelvaModule::make(longName)};
        ASSERT_TRUE(ProjectIO::save(*KelvasterProject::make(u"Received"_qs, u"com.example.received"_qs, parts), folder));
    }
    QPointer<ProjectWindow> window = f.withProject(u"Other"_qs);
    ASSERT_TRUE(window->store().openProject(folder, false));
    window->store().addScreen();
    ASSERT_TRUE(window->store().hasUnsavedChanges());

    EXPECT_TRUE(f.app->quitOnRequest());
    const auto saved = ProjectIO::load(folder);
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->project->screens.size(), 2);
    EXPECT_EQ(saved->project->screens.first()->name, longName);
    ASSERT_EQ(saved->project->modules.size(), 1);
    EXPECT_EQ(saved->project->modules.first()->name, longName);
}

namespace {

QStringList g_keptLog;
void captureKeptLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_keptLog << message;
}

// Replaces a folder (and whatever it held) by a plain file, so nothing can be written into it.
void blockWithFile(const QString& path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile blocker(path);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

// A termination request whose projects cannot be written where they belong (the project's folder
// replaced, the "Unsaved" folder not writable) keeps them elsewhere rather than leaving the program
// running with the changes kept nowhere: a saved project's copy goes into "Unsaved", a never-saved one
// into the private temporary folder when "Unsaved" cannot take it; each becomes its project's folder
// (its window comes back with it at the next start) and the log says where. Only when nothing can be
// written anywhere does the program go on running, saying so.
TEST(ShellTest, ATerminationRequestThatCannotSaveWhereItShouldKeepsTheChangesElsewhere)
{
    for (const bool nowhere : {false, true}) {
        SCOPED_TRACE(nowhere ? "nowhere to write" : "written elsewhere");
        ShellFixture f;
        test::ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(f.folder.filePath(u"data"_qs)));
        test::ScopedEnv temporary("TMPDIR", QFile::encodeName(f.folder.filePath(u"tmp"_qs)));
        ASSERT_TRUE(QDir().mkpath(f.folder.filePath(u"tmp"_qs)));
        QPointer<ProjectWindow> saved = f.withProject(u"Second"_qs);
        const QString savedFolder = f.folder.filePath(u"Second.kelvaster"_qs);
        f.seams[0]->picker->answers = {savedFolder};
        ASSERT_TRUE(saved->store().save());
        saved->store().addScreen();
        QPointer<ProjectWindow> never = f.withProject(u"First"_qs);
        never->store().addScreen();
        blockWithFile(savedFolder);
        g_keptLog.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureKeptLog);
        if (nowhere) {
            blockWithFile(AppDataFolders::path(AppDataFolders::Folder::unsaved));
            blockWithFile(f.folder.filePath(u"tmp"_qs));
            EXPECT_FALSE(f.app->quitOnRequest());
            qInstallMessageHandler(previous);
            ASSERT_FALSE(never.isNull());
            EXPECT_TRUE(never->store().hasUnsavedChanges());
            EXPECT_TRUE(saved->store().hasUnsavedChanges());
            EXPECT_EQ(saved->store().documentURL(), savedFolder);
            ASSERT_EQ(g_keptLog.size(), 2) << g_keptLog.join(u'\n').toStdString();
            EXPECT_TRUE(g_keptLog[0].startsWith(u"The changes of “Second” could be kept nowhere: "_qs + savedFolder))
                << g_keptLog[0].toStdString();
            EXPECT_EQ(never->store().statusMessage(), g_keptLog[1]);
            continue;
        }
        EXPECT_TRUE(f.app->quitOnRequest());
        qInstallMessageHandler(previous);
        ASSERT_FALSE(saved.isNull());
        ASSERT_FALSE(never.isNull());
        const QString unsaved = AppDataFolders::path(AppDataFolders::Folder::unsaved);
        const auto savedCopy = saved->store().documentURL();
        ASSERT_TRUE(savedCopy.has_value());
        EXPECT_TRUE(savedCopy->startsWith(unsaved + u"/Second 20"_qs)) << savedCopy->toStdString();
        EXPECT_FALSE(saved->store().hasUnsavedChanges());
        const auto second = ProjectIO::load(*savedCopy);
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(second->project->screens.size(), 2);
        const auto neverCopy = never->store().documentURL();
        ASSERT_TRUE(neverCopy.has_value());
        EXPECT_TRUE(neverCopy->startsWith(unsaved + u"/First 20"_qs)) << neverCopy->toStdString();
        ASSERT_EQ(g_keptLog.size(), 1) << g_keptLog.join(u'\n').toStdString();
        EXPECT_TRUE(g_keptLog[0].startsWith(u"The changes of “Second” could not be kept where they belong: "_qs +
                                            savedFolder))
            << g_keptLog[0].toStdString();
        EXPECT_TRUE(g_keptLog[0].endsWith(u"They were kept in "_qs + *savedCopy +
                                          u", which opens with its window at the next start."_qs))
            << g_keptLog[0].toStdString();
    }
}

// With "Unsaved" taken by a file, a never-saved project goes into the private temporary folder.
TEST(ShellTest, ANeverSavedProjectGoesIntoThePrivateTemporaryFolderWhenUnsavedCannotTakeIt)
{
    ShellFixture f;
    test::ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(f.folder.filePath(u"data"_qs)));
    test::ScopedEnv temporary("TMPDIR", QFile::encodeName(f.folder.filePath(u"tmp"_qs)));
    ASSERT_TRUE(QDir().mkpath(f.folder.filePath(u"tmp"_qs)));
    blockWithFile(AppDataFolders::path(AppDataFolders::Folder::unsaved));
    QPointer<ProjectWindow> never = f.withProject(u"First"_qs);
    never->store().addScreen();
    g_keptLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureKeptLog);
    EXPECT_TRUE(f.app->quitOnRequest());
    qInstallMessageHandler(previous);
    ASSERT_FALSE(never.isNull());
    const auto kept = never->store().documentURL();
    ASSERT_TRUE(kept.has_value());
    const QString expectedPlace = AppDataFolders::privateTemporaryFolder().value_or(QString()) + u"/Unsaved/First 20"_qs;
    EXPECT_TRUE(kept->startsWith(expectedPlace)) << kept->toStdString();
    const auto first = ProjectIO::load(*kept);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->project->screens.size(), 2);
    ASSERT_EQ(g_keptLog.size(), 1);
    EXPECT_TRUE(g_keptLog[0].contains(u"They were kept in "_qs + *kept)) << g_keptLog[0].toStdString();
}

TEST(ShellTest, QuittingIsRefusedWhileARemoteCommandRuns)
{
    ShellFixture f;
    auto* window = f.withProject(u"First"_qs);
    {
        RemoteCommand::Running running;
        EXPECT_FALSE(f.app->confirmQuit());
    }
    EXPECT_TRUE(f.seams[0]->prompter->asked.isEmpty());
    ASSERT_EQ(f.appPrompter->asked.size(), 1);
    EXPECT_EQ(f.appPrompter->asked[0].informativeText, KelvasterZoruriApp::refusedWhileRemoteRuns());
    EXPECT_TRUE(window->store().hasUnsavedChanges());
    EXPECT_TRUE(f.app->confirmQuit() == false); // still unsaved: asked now, and the script says Cancel
    EXPECT_EQ(f.seams[0]->prompter->asked.size(), 1);
}

TEST(ShellTest, ClosingAskAboutUnsavedChangesAndTakesTheSideWindowsAlong)
{
    ShellFixture f;
    QPointer<ProjectWindow> window = f.withProject(u"Orders"_qs);
    window->store().setWantsDataWindow(true);
    ASSERT_EQ(f.sideWindows.size(), 1);
    QPointer<QWidget> side = f.sideWindows[0];
    ASSERT_TRUE(window->store().hasUnsavedChanges());

    f.seams[0]->prompter->answers = {2}; // Cancel
    window->close();
    ShellFixture::settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(f.seams[0]->prompter->asked.last().message, u"Save changes to Orders?"_qs);
    EXPECT_EQ(f.seams[0]->prompter->asked.last().buttons,
              (QStringList{u"Save"_qs, u"Discard"_qs, u"Cancel"_qs}));

    f.seams[0]->prompter->answers = {1}; // Discard
    window->close();
    ShellFixture::settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(side.isNull() || !side->isVisible());
    EXPECT_TRUE(f.sessions.order().isEmpty());
}

TEST(ShellTest, ThePlayedAppLearnsTheAppearanceAlsoWhileDesigned)
{
    ShellFixture f;
    auto* window = f.withProject(u"Shop"_qs);
    ShellFixture::settle();
    const auto* preview = dynamic_cast<const RuntimePreview*>(window->store().runtime().get());
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(window->store().mode(), DesignerMode::design);
    EXPECT_EQ(preview->runtime()->appFacts().value(u"Dark"_qs), u"no"_qs);
    // The runtime hears events only while it holds the design, as once the play has begun.
    QCoro::Task<> play =
        preview->runtime()->start(window->store().project(), window->store().project()->screens.first()->id);
    ShellFixture::settle();
    window->appearanceChanged(true);
    EXPECT_EQ(preview->runtime()->appFacts().value(u"Dark"_qs), u"no"_qs); // told after the caller returns
    ShellFixture::settle();
    EXPECT_EQ(preview->runtime()->appFacts().value(u"Dark"_qs), u"yes"_qs);
}

TEST(ShellTest, AnOpenDesignerFollowsTheDesktopIntoTheDarkAppearance)
{
    ShellFixture f;
    auto* window = f.withProject(u"Shop"_qs);
    ShellFixture::settle();
    const auto navigatorColour = [&] {
        auto* navigator = window->findChild<QWidget*>(u"navigator"_qs);
        return navigator ? navigator->palette().color(QPalette::Window) : QColor();
    };
    ASSERT_EQ(navigatorColour(), QColor(0xFF, 0xFF, 0xFF));
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    ShellFixture::settle();
    EXPECT_EQ(navigatorColour(), QColor(0x1D, 0x20, 0x27));
    QApplication::setPalette(light);
    ShellFixture::settle();
    EXPECT_EQ(navigatorColour(), QColor(0xFF, 0xFF, 0xFF));
}

TEST(ShellTest, TheFirstProjectWindowStartsTheRemoteControlWhichAnswersForTheFrontProject)
{
    ShellFixture f;
    EXPECT_FALSE(f.app->remote().isRunning());
    auto* window = f.withProject(u"Shop"_qs);
    ASSERT_TRUE(f.app->remote().isRunning());
    auto* toolbar = window->designer()->toolbar();
    EXPECT_TRUE(toolbar->remoteMark()->isVisibleTo(toolbar));

    const QDir remote(f.folder.filePath(u"Remote"_qs));
    for (const auto& [name, command] :
         {std::pair{u"1-ping"_qs, u"ping"_qs}, {u"2-window"_qs, u"window"_qs}}) {
        QFile file(remote.filePath(u"in/%1.json"_qs.arg(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{u"cmd"_qs, command}}).toJson());
    }
    QJsonObject answers[2];
    ASSERT_TRUE(test::eventually([&] { return QFile::exists(remote.filePath(u"out/2-window.json"_qs)); }));
    for (int i = 0; i < 2; ++i) {
        QFile file(remote.filePath(i == 0 ? u"out/1-ping.json"_qs : u"out/2-window.json"_qs));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        answers[i] = QJsonDocument::fromJson(file.readAll()).object();
    }
    EXPECT_EQ(answers[0][u"result"_qs][u"app"_qs].toString(), u"Kelvaster Zoruri"_qs);
    EXPECT_EQ(answers[0][u"result"_qs][u"modal"_qs].toString(), QString());
    EXPECT_EQ(answers[1][u"result"_qs].toString(), u"open"_qs);
    EXPECT_EQ(f.app->projectWindows().size(), 1);
}

TEST(ShellTest, TheVariablesWindowAloneLeavesTheRemoteControlStopped)
{
    ShellFixture f;
    const QUuid session = QUuid::createUuid();
    f.app->openSideWindow(Shell::SideWindow::variables, session);
    EXPECT_FALSE(f.app->remote().isRunning());
    f.app->openSideWindow(Shell::SideWindow::data, session);
    EXPECT_TRUE(f.app->remote().isRunning());
}

// "Design with AI" on the start window closes that window as the design window opens.
TEST(ShellTest, DesignWithAIFromTheStartWindowClosesItAndOpensTheDesignWindow)
{
    kv::test::AppWindowsFixture f;
    f.app->openProjectWindow(std::nullopt);
    f.settle();
    QPointer<ProjectWindow> start = f.app->lastOpened();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->showsStartSheet());
    NewProjectSheet* sheet = start->startSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->designWithAI();
    EXPECT_TRUE(kv::test::eventually([&] { return start.isNull(); })) << "the start window closes";
    EXPECT_NE(f.app->singleWindow(u"ai-design"_qs), nullptr);
}

// File holds Export beside the toolbar's button: it starts the same export of the front project,
// which asks where the Xcode project goes.
TEST(ShellTest, FileExportStartsTheFrontProjectsExport)
{
    ShellFixture f;
    auto* window = f.withProject(u"Salon"_qs);
    ASSERT_NE(window, nullptr);
    QAction* exporting = test::menuAction(window, u"E&xport…"_qs);
    ASSERT_NE(exporting, nullptr);
    EXPECT_EQ(exporting->shortcut(), QKeySequence(u"Shift+Ctrl+E"_qs));
    exporting->trigger();
    EXPECT_TRUE(test::eventually([&] { return f.seams.last()->picker->asked == 1; }));
}

// File ▸ Duplicate Screen names the copy's controls after their originals, with a number after
// each, where the name a new control gets (TextField1) said nothing of what it was.
TEST(ShellTest, DuplicateScreenNamesTheCopysControlsAfterTheirOriginals)
{
    ShellFixture f;
    auto* window = f.withProject(u"Salon"_qs);
    ASSERT_NE(window, nullptr);
    ProjectStore& store = window->store();
    const KScreenPtr screen = store.project()->screens.first();
    const auto name = std::make_shared<KTextField>(u"TextFieldDogName"_qs);
    const auto born = std::make_shared<KDatePicker>(u"DatePickerBorn"_qs, u"Born"_qs);
    screen->scrollForm->append(name);
    screen->scrollForm->append(born);
    QAction* duplicate = test::menuAction(window, u"D&uplicate Screen"_qs);
    ASSERT_NE(duplicate, nullptr);
    duplicate->trigger();
    ASSERT_EQ(store.project()->screens.size(), 2);
    QStringList names;
    for (const auto& field : store.project()->screens.last()->scrollForm->fields) names << field->name;
    EXPECT_EQ(names, (QStringList{u"TextFieldDogName2"_qs, u"DatePickerBorn2"_qs}));
}
