#pragma once

// The application as a person meets it, for journeys through its windows: the real application
// object with its project windows and side windows, over private settings, a scripted file picker
// and prompter per window, and a "Design with AI" window pointed at a service of the test's.

#include "app/KelvasterZoruriApp.h"
#include "ai/AIDesignSession.h"
#include "storage/DesignerSettings.h"

#include "designer/ShellDoubles.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kv::test {

struct JourneyApp
{
    QTemporaryDir folder;
    ProjectSessions sessions;
    QList<std::shared_ptr<StoreSeams>> seams; // one per project window, in the order they opened
    std::shared_ptr<ScriptedPrompter> appPrompter = std::make_shared<ScriptedPrompter>();
    std::shared_ptr<MemoryCredentialStore> keychain = std::make_shared<MemoryCredentialStore>();
    DesignerSettings settings{std::make_unique<QSettings>(folder.filePath(u"designer.ini"_qs), QSettings::IniFormat),
                              KeychainItem(keychain)};
    QNetworkAccessManager network;
    std::unique_ptr<AIDesignSession> aiSession;
    std::unique_ptr<KelvasterZoruriApp> app;

    // `endpoint`: where "Design with AI" sends its requests, with a key in the keychain.
    explicit JourneyApp(const QString& endpoint = {});
    ~JourneyApp();

    // Opens a project window for the launch and lets it settle; the window.
    ProjectWindow* open(const ProjectSessions::Launch& launch);
    // The seams of the window's store.
    StoreSeams& seamsOf(const ProjectWindow* window);

    // Plays the window's design in its canvas (the "Preview" segment) and waits for the play.
    static bool play(ProjectWindow& window);
    // Exports through the toolbar's Export button into `into`; the exported folder, or empty.
    QString exportThroughToolbar(ProjectWindow& window, const QString& into);

    static void settle();
};

// Spins the event loop until the condition holds or the time is up; whether it held.
bool journeyWaitFor(const std::function<bool()>& condition, int milliseconds = 20000);

// Saves the widget's picture as "<name>.png" in the pictures folder (KV_JOURNEY_PICTURES, or the
// build's "journey-pictures"); the file's path. A picture that cannot be saved fails the test.
QString journeyShot(QWidget* widget, const QString& name);

// The first visible button (of type T) with the text inside `root`.
template <class T> T* journeyButton(QWidget* root, const QString& text)
{
    for (auto* b : root->findChildren<T*>())
        if (b->text() == text && b->isVisible()) return b;
    return nullptr;
}

} // namespace kv::test
