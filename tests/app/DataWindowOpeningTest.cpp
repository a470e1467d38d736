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
    EXPECT_TRUE(app.openSideWindow(Shell::SideWindow::data, session));
    EXPECT_EQ(app.sideWindow(Shell::SideWindow::data, session), window);
    app.closeSideWindows(session);
    sessions.close(session);
}
