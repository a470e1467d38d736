#pragma once

// The application: it opens project windows for launches, keeps the single windows and each
// project's side windows at most once, gives every project window its menu bar, and guards
// quitting so that no project loses unsaved changes without being asked.

#include "app/ScreenKeeper.h"
#include "designer/kit/MenuKeys.h"
#include "designer/sessions/ProjectSessions.h"
#include "designer/shell/ProjectWindow.h"
#include "designer/shell/Shell.h"
#include "remote/RemoteControl.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSettings>

#include <functional>
#include <expected>
#include <memory>

class QMenuBar;

namespace kv {

class EditingCommands;

class KelvasterZoruriApp final : public QObject, public Shell
{
    Q_OBJECT
public:
    // What the windows the application opens are made with; tests give scripted seams.
    struct Services
    {
        std::function<ProjectStore::Services(QWidget* window)> storeServices; // none: the desktop's
        DesignerWindow::Context context;
        std::function<QWidget*(const QString& identifier)> makeWindow; // single windows; none: none
        std::function<QWidget*(Shell::SideWindow, const QUuid& sessionID)> makeSideWindow;
        std::shared_ptr<Prompter> prompter; // quitting refused; none: a message box
        RemoteControl::Options remote;      // tests point the remote control at a folder of their own
        // Where the open project and Variables windows are remembered for the next launch; none:
        // nothing is remembered or restored.
        std::shared_ptr<QSettings> windowState;
    };

    explicit KelvasterZoruriApp(Services services = {}, ProjectSessions& sessions = ProjectSessions::shared(),
                                QObject* parent = nullptr);
    ~KelvasterZoruriApp() override;

    ProjectSessions& sessions() { return m_sessions; }
    QList<ProjectWindow*> projectWindows() const;
    ProjectWindow* projectWindow(const QUuid& sessionID) const;
    ProjectWindow* lastOpened() const { return m_lastOpened; }
    QWidget* sideWindow(Shell::SideWindow kind, const QUuid& sessionID) const;
    // The key under which the flow window of a target is kept (sideWindow(wire, key) finds it). Flow
    // windows stay open when their project window closes: they fall back to the front project.
    static QUuid wireWindowKey(const StoreFlowTarget& target);
    QWidget* singleWindow(const QString& identifier) const;
    RemoteControl& remote() { return *m_remote; }

    // Starts the remote control; once it runs, nothing. Every window that starts it calls this as it
    // is shown: project windows, the wiring, data, modules and sheets windows and "Design with AI".
    void startRemote();

    // Shell
    void openProjectWindow(std::optional<QUuid> launchID) override;
    void openWindow(const QString& identifier) override;
    bool openSideWindow(SideWindow kind, const QUuid& sessionID) override;
    void closeSideWindows(const QUuid& sessionID) override;
    void installMenus(QMainWindow& window) override;
    void lendMenuKeys(QWidget& window, ProjectStore* store) override;
    bool remoteIsRunning() const override;

    // Menu commands.
    void showSheet(ProjectStore::ActiveSheet sheet);
    void newEmptyWindow();
    void openProject();
    // On `store` when given (a side window's own project), else on the front project.
    void newScreen(ProjectStore* store = nullptr);
    void duplicateScreen(ProjectStore* store = nullptr);
    void newModule(ProjectStore* store = nullptr);
    // The Tests tab of the project (none: the front one).
    void openTests(ProjectStore* store = nullptr);
    void save();
    void saveAs();
    void revealProject();
    void rebuildSample();
    void revealRemoteFolder();
    // Closes the window in front; with none in front (a menu used while no window has the
    // keyboard), the window whose menu it was.
    void closeKeyWindow(QWidget* menuWindow = nullptr);

    // Remembers the project windows (the folder of the project each shows, its size and place) and
    // their Variables windows, in window order; a window whose project was never saved is left out,
    // with its Variables window. The other windows are not remembered: they stay closed at relaunch.
    void rememberOpenWindows();
    // Opens the windows remembered at the last quit, each with its project, size and place: one window
    // per project folder and at most `restoredWindowLimit` of them; the rest are left out with a line
    // in the log. False when no project window came back (the caller opens the start window).
    // The windows count as being opened until the person first presses a key or a mouse button in
    // the program (or it quits): when the program ended before that, the next start asks before it
    // opens them again, so that windows whose opening ends the program do not end every start.
    bool restoreWindows();
    static constexpr QStringView windowStateGroup = u"OpenWindows";
    static constexpr QStringView restoringKey = u"restoring";
    static constexpr qsizetype restoredWindowLimit = 12;

    // Asks about every project with unsaved changes in window order; false cancels quitting.
    // While a remote-control command runs, quitting is refused and the person is told why.
    bool confirmQuit();
    // Quits when confirmQuit allows it; the windows then close without asking again.
    bool quit();
    // Quits on a termination request (a session logging out, a system shutting down), where no
    // dialog would ever be answered: nobody is asked, every project's unsaved changes are kept
    // (keepChangesUnasked) and the windows close; a dialog open meanwhile is cancelled. False, the
    // program running on, when a project's changes could be written nowhere: ending then would lose
    // them.
    bool quitOnRequest();

    static QString refusedWhileRemoteRuns();

private:
    ProjectStore::Services servicesFor(QWidget* window) const;
    // Remembers the open windows, closes them without asking and ends the event loop.
    void closeAllAndQuit();
    // Keeps the store's unsaved changes without asking: a project with a folder is saved there; one
    // never saved, or one whose folder cannot take it (read-only, full, replaced), goes into a new
    // folder inside the "Unsaved" folder, else inside the private temporary folder, named after the
    // project and the time, which is its folder from then on (so its window comes back with it at the
    // next launch). A copy kept elsewhere than its own folder is said in the log with the place. False,
    // with the failure on the status line and in the log, when the project could be written nowhere.
    static bool keepChangesUnasked(ProjectStore& store);
    // Writes the project into a new folder inside `parent`; the folder, or why it could not be.
    static std::expected<QString, QString> keepCopyIn(ProjectStore& store, const QString& parent);
    // The flow the project window asks for now, with its session; none when it asks for none.
    // What a menu item does: on the project `store` gives as it runs; Close closes the window in
    // front, else `window`.
    std::function<void()> menuCommand(MenuKeys::Item item, std::function<ProjectStore*()> store,
                                      QPointer<QWidget> window,
                                      const std::shared_ptr<EditingCommands>& editing);
    std::optional<StoreFlowTarget> wireTarget(const QUuid& sessionID) const;
    QUuid sideWindowKey(SideWindow kind, const QUuid& sessionID) const;
    static std::optional<QString> modalTitle();

    Services m_services;
    ProjectSessions& m_sessions;
    QList<QPointer<ProjectWindow>> m_windows;
    QPointer<ProjectWindow> m_lastOpened;
    QHash<QString, QPointer<QWidget>> m_single;
    QHash<QPair<int, QUuid>, QPointer<QWidget>> m_side;
    std::unique_ptr<RemoteControl> m_remote;
    std::unique_ptr<ScreenKeeper> m_screenKeeper;
    bool m_remembered = false; // the open windows were remembered by quitting
    QPointer<QObject> m_restoreWatch; // ends the restore's mark at the first key or button pressed
};

} // namespace kv
