/*
 * Requests a project's side windows by two routes: direct calls on an application given a store
 * registered by hand, and remote commands sent while a real project window is open. Either way a
 * window is looked up by its kind and the session's id, so the id the store or project window goes
 * by ties a request to its result. The settings and the remote's folder lie in a temporary folder.
 */
#include "app/AppWindowsFixture.h"
#include "app/KelvasterZoruriApp.h"
#include "designer/data/DataWindow.h"
#include "designer/sessions/ProjectSessions.h"
#include "store/ProjectStore.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

TEST(DataWindowOpeningTest, TheApplicationOpensTheDataWindowOfAProjectWindowOnce)
{
    QTemporaryDir folder;
    ProjectSessions sessions;
    KelvasterZoruriApp::Services services;
    services.remote.folder = folder.filePath(u"Remote"_qs);
    services.context.settings = std::make_shared<QSettings>(folder.filePath(u"panes.ini"_qs), QSettings::IniFormat);
    KelvasterZoruriApp app(std::move(services), sessions);
    ProjectStore store(KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs), std::nullopt);
    const QUuid session = QUuid::createUuid();
    sessions.registerStore(&store, session);

    EXPECT_TRUE(app.openSideWindow(Shell::SideWindow::data, session));
    auto* window = qobject_cast<DataWindow*>(app.sideWindow(Shell::SideWindow::data, session));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), u"Data — Shop"_qs);
    EXPECT_EQ(window->chosenStore(), &store);
    // The second request is answered true as well; the unchanged pointer shows that the first
    // window was used again.
    EXPECT_TRUE(app.openSideWindow(Shell::SideWindow::data, session));
    EXPECT_EQ(app.sideWindow(Shell::SideWindow::data, session), window);
    // The store is declared after the application and so is destroyed before it. The side windows
    // are closed and the session ended while the store they point to still exists.
    app.closeSideWindows(session);
    sessions.close(session);
}

// The remote's "datasheet" and "openmodules" open the windows of the front project and answer that
// they are wanted, although each window takes the request away as it opens.
TEST(DataWindowOpeningTest, TheRemoteOpensTheDataAndModulesWindowsAndSaysSo)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(window, nullptr);
    const struct
    {
        const char* word;
        Shell::SideWindow kind;
    } cases[] = {{"datasheet", Shell::SideWindow::data}, {"openmodules", Shell::SideWindow::modules}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // No window may be there beforehand, or finding one after the command would prove nothing.
        EXPECT_EQ(f.app->sideWindow(c.kind, window->sessionID()), nullptr);
        const QJsonObject answer = f.app->remote().run(QJsonObject{{u"cmd"_qs, QString::fromUtf8(c.word)}});
        test::AppWindowsFixture::settle();
        EXPECT_EQ(answer, (QJsonObject{{u"ok"_qs, true}, {u"result"_qs, true}}));
        EXPECT_NE(f.app->sideWindow(c.kind, window->sessionID()), nullptr);
        // Asking with false is still a command carried out: "ok" stays true and "result" alone
        // turns false.
        const QJsonObject hidden =
            f.app->remote().run(QJsonObject{{u"cmd"_qs, QString::fromUtf8(c.word)}, {u"value"_qs, false}});
        EXPECT_EQ(hidden, (QJsonObject{{u"ok"_qs, true}, {u"result"_qs, false}}));
    }
}
