// A project window's request for its sheets opens the paper window on its own store.

#include "app/KelvasterZoruriApp.h"

#include "designer/ShellDoubles.h"
#include "designer/papers/PaperWindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

namespace {

struct SheetsShellFixture
{
    QTemporaryDir folder;
    ProjectSessions sessions;
    QList<std::shared_ptr<test::StoreSeams>> seams;
    std::shared_ptr<MemoryCredentialStore> keychain = std::make_shared<MemoryCredentialStore>();
    DesignerSettings settings{
        std::make_unique<QSettings>(folder.filePath(u"designer.ini"_qs), QSettings::IniFormat),
        KeychainItem(keychain)};
    std::unique_ptr<KelvasterZoruriApp> app;

    SheetsShellFixture()
    {
        KelvasterZoruriApp::Services services;
        services.storeServices = [this](QWidget*) {
            seams << std::make_shared<test::StoreSeams>(folder.path());
            return seams.last()->services();
        };
        services.context.settings =
            std::make_shared<QSettings>(folder.filePath(u"panes.ini"_qs), QSettings::IniFormat);
        services.context.designerSettings = &settings;
        services.remote.folder = folder.filePath(u"Remote"_qs);
        app = std::make_unique<KelvasterZoruriApp>(std::move(services), sessions);
    }

    static void settleSheets()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace

TEST(SheetsWindowTest, AProjectWindowOpensItsSheets)
{
    SheetsShellFixture f;
    f.app->openProjectWindow(f.sessions.enqueue(
        ProjectSessions::Launch{ProjectSessions::Launch::Starter{ProjectStarter::empty, u"Shop"_qs}}));
    SheetsShellFixture::settleSheets();
    ProjectWindow* window = f.app->lastOpened();
    ASSERT_NE(window, nullptr);
    window->store().setWantsPaperWindow(true);
    SheetsShellFixture::settleSheets();
    auto* sheets = qobject_cast<PaperWindow*>(f.app->sideWindow(Shell::SideWindow::sheets, window->sessionID()));
    ASSERT_NE(sheets, nullptr);
    EXPECT_FALSE(window->store().wantsPaperWindow());
    EXPECT_EQ(sheets->store(), &window->store());
    EXPECT_EQ(sheets->windowTitle(), u"Sheets — "_qs + window->store().project()->name);
    EXPECT_TRUE(sheets->isVisible());
}
