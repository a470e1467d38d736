#pragma once

// The application over a private folder, with real side windows, for tests that follow a project
// window's requests into the windows the application opens for it.

#include "app/KelvasterZoruriApp.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KScreen.h"
#include "designer/ShellDoubles.h"

#include <QApplication>
#include <QTemporaryDir>

namespace kv::test {

// Lets queued requests run and windows that were let go be deleted.
inline void settleApp()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct AppWindowsFixture
{
    QTemporaryDir folder;
    ProjectSessions sessions;
    QList<std::shared_ptr<StoreSeams>> seams; // one per project window, in the order they opened
    std::shared_ptr<MemoryCredentialStore> keychain = std::make_shared<MemoryCredentialStore>();
    DesignerSettings settings{
        std::make_unique<QSettings>(folder.filePath(u"designer.ini"_qs), QSettings::IniFormat),
        KeychainItem(keychain)};
    std::unique_ptr<KelvasterZoruriApp> app;

    // `windowState`: where the application remembers its open windows; none: nowhere.
    explicit AppWindowsFixture(std::shared_ptr<QSettings> windowState)
        : AppWindowsFixture({}, std::move(windowState))
    {
    }

    // `adjust` changes the application's services before it is made (a window of a test's own).
    explicit AppWindowsFixture(std::function<void(KelvasterZoruriApp::Services&)> adjust = {},
                               std::shared_ptr<QSettings> windowState = nullptr)
    {
        KelvasterZoruriApp::Services services;
        services.windowState = std::move(windowState);
        services.storeServices = [this](QWidget*) {
            seams << std::make_shared<StoreSeams>(folder.path());
            return seams.last()->services();
        };
        services.context.settings =
            std::make_shared<QSettings>(folder.filePath(u"panes.ini"_qs), QSettings::IniFormat);
        services.context.designerSettings = &settings;
        services.remote.folder = folder.filePath(u"Remote"_qs);
        if (adjust) adjust(services);
        app = std::make_unique<KelvasterZoruriApp>(std::move(services), sessions);
    }

    // Opens a project window on a new empty project of the name; null when none opened.
    ProjectWindow* openEmptyProject(const QString& name)
    {
        app->openProjectWindow(sessions.enqueue(
            ProjectSessions::Launch{ProjectSessions::Launch::Starter{ProjectStarter::empty, name}}));
        settle();
        return app->lastOpened();
    }

    static void settle() { settleApp(); }
};

// Opens the wiring board of the window's project's first flow of two steps or more, as the designer
// opens it, its screen shown; null when there is none.
inline QWidget* openFirstLongFlow(KelvasterZoruriApp& app, ProjectWindow& window)
{
    ProjectStore& store = window.store();
    KelvasterObjectPtr owner;
    ActionTrigger trigger = ActionTrigger::tapped;
    for (const auto& screen : store.project()->screens)
        for (const auto& object : screen->allObjects())
            for (const auto& handler : object->handlers)
                if (!owner && handler->steps.size() >= 2) {
                    owner = object;
                    trigger = handler->trigger;
                    store.setCurrentScreenID(screen->id);
                }
    if (!owner) return nullptr;
    store.showFlow(owner, trigger);
    settleApp();
    return app.sideWindow(Shell::SideWindow::wire,
                          KelvasterZoruriApp::wireWindowKey({window.sessionID(), owner->id, trigger}));
}

} // namespace kv::test
