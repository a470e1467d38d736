#pragma once

// What a project window asks of the application around it: more windows (project windows for
// waiting launches, the single windows by identifier, a project's side windows by kind), the
// menu bar it carries, and the remote control's state.

#include <QString>
#include <QUuid>

#include <optional>

class QMainWindow;
class QWidget;

namespace kv {

class ProjectStore;

class Shell
{
public:
    // The side windows of one project, each at most once per project window.
    enum class SideWindow { wire, data, variables, modules, sheets, tests };

    virtual ~Shell() = default;
    // A project window for the launch waiting under `launchID` (none: a window with no launch).
    virtual void openProjectWindow(std::optional<QUuid> launchID) = 0;
    // The single window of an identifier ("classes", "about", "ai-design"); raised when open.
    virtual void openWindow(const QString& identifier) = 0;
    // A project's side window; raised when it is already open. False when this build has none.
    virtual bool openSideWindow(SideWindow kind, const QUuid& sessionID) = 0;
    // Closes every side window of a project window that goes away.
    virtual void closeSideWindows(const QUuid& sessionID) = 0;
    // Fills the window's own menu bar with the application's commands.
    virtual void installMenus(QMainWindow& window) = 0;
    // Gives a window without a menu bar (a sheet, a side window) the menu's keys, so they reach
    // it whatever in it has the keyboard; `store` is the project it belongs to (none: the front one).
    virtual void lendMenuKeys(QWidget& window, ProjectStore* store) = 0;
    virtual bool remoteIsRunning() const = 0;
};

} // namespace kv
