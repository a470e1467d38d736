#pragma once

// The application as a person meets it, for journeys through its windows: the real application
// object with its project windows and side windows, over private settings, a scripted file picker
// and prompter per window, and a "Design with AI" window pointed at a service of the test's.

#include "app/KelvasterZoruriApp.h"
#include "ai/AIDesignSession.h"
#include "storage/DesignerSettings.h"

#include "designer/ShellDoubles.h"
#include "support/Eventually.h"

#include <QNetworkAccessManager>
#include <QPointF>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QAction;
class QLineEdit;

namespace kv {
class InspectorMenu;
class WireBoardView;
class WireWindow;
} // namespace kv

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
    // The project windows in the order they opened (closed ones stay as null), beside `seams`.
    QList<QPointer<ProjectWindow>> windowsInOrder;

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

// Spins the event loop until the condition holds (the tests' one wait, test::eventually, with at
// least its limit).
::testing::AssertionResult journeyWaitFor(const std::function<bool()>& condition, int milliseconds = 20000);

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

// --- The wiring board as a person uses it

// The wiring board window on show for the object, waited for; null when none comes.
WireWindow* journeyShownFlow(const KelvasterObjectPtr& object);

// Opens the flow of the object's event from the project window: the object is clicked on the
// canvas (it must be on the shown screen) and the event's row in the inspector; the flow window
// that opened, or null (and a failure).
WireWindow* journeyOpenFlow(ProjectWindow& window, const KelvasterObjectPtr& object, const QString& eventTitle);
// Clicks the navigator's row with the object name ("project:Data", "screen:<id>").
void journeyClickNavigator(ProjectWindow& window, const QString& rowName);
// Shows the screen by a click on its row in the navigator.
void journeyShowScreen(ProjectWindow& window, const KScreenPtr& screen);
// A press and release of the left button at the board point.
void journeyBoardClick(WireBoardView* board, QPointF boardPoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Picks the row with the title (in the section with the heading, if given) of the board's open
// drop catalogue, typing `search` first when given; whether the row was there.
bool journeyPick(WireBoardView* board, const QString& title, const QString& section = {}, const QString& search = {});
// Chooses the item with the title in the menu; whether it was offered.
bool journeyChoose(InspectorMenu* menu, const QString& title);
// Types the text into the field over what it holds, ending with Return.
void journeyType(QLineEdit* edit, const QString& text);
// The menu item of the window's menu bar ("Edit", "Undo").
QAction* journeyMenuItem(QWidget* window, const QString& menu, const QString& item);
// The object of the project with the name; null when there is none.
KelvasterObjectPtr journeyObject(const KelvasterProject& project, const QString& name);

} // namespace kv::test
