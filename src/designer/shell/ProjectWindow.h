#pragma once

// One project window: it owns its store for its whole life, takes the launch it was opened for,
// registers the store, and shows the new-project sheet while it holds no project yet and the
// designer once it does. It turns the store's requests for other windows into windows, keeps the
// registry's front window in step, and asks before unsaved changes are lost when it closes.

#include "designer/sessions/ProjectSessions.h"
#include "designer/shell/DesignerWindow.h"
#include "designer/kit/DesktopServices.h"
#include "designer/shell/Shell.h"

#include <QMainWindow>

namespace kv {

class NewProjectSheet;

class ProjectWindow final : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr QSize compactSize{620, 620};
    static constexpr QSize fullSize{1440, 900};
    // The least size of the designer's content, below the menu bar.
    static constexpr QSize designerLeastSize{1180, 720};

    // Makes the store's seams for this window (its dialogs need the window); none: no seams.
    using ServicesMaker = std::function<ProjectStore::Services(QWidget* window)>;

    ProjectWindow(std::optional<QUuid> launchID, Shell& shell, ServicesMaker makeServices,
                  DesignerWindow::Context context = {}, ProjectSessions& sessions = ProjectSessions::shared(),
                  QWidget* parent = nullptr);
    ~ProjectWindow() override;

    ProjectStore& store() { return *m_store; }
    const QUuid& sessionID() const { return m_sessionID; }
    bool isReady() const { return m_isReady; }
    bool wantsToClose() const { return m_wantsToClose; }
    // While the store is a placeholder with no sheet or the new-project sheet.
    bool showsStartSheet() const;
    DesignerWindow* designer() const;
    NewProjectSheet* startSheet() const;

    // The first appearance: the launch is applied and the store registered (once).
    void start();
    // The size and place (the geometry without the frame) the window takes once it shows its project,
    // in place of the centred full size: a window restored at relaunch is where it was.
    void restorePlacement(const QRect& geometry);
    // Closing without asking, as quitting does once every project was asked about.
    void closeWithoutAsking();

    // The played app hears of its project's windows: the person coming to them (Came Back) or
    // leaving them all for another program or another project (Put Away), only while it plays; a
    // window of the same project taking the keyboard (its Data window, a sheet) is no leaving. And
    // the desktop turning dark or light (also while it is designed). Each is handed to the runtime
    // after the caller has returned.
    void activityChanged(bool isKey);
    void appearanceChanged(bool isDark);
    // Whether the window that has the keyboard shows this project: this window, a dialog over it or
    // one of its side windows (which carry the session's id as their "projectSession").
    bool projectHoldsTheKeyboard() const;
    static constexpr const char* projectSessionProperty = kv::projectSessionProperty;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyLaunch(const std::optional<ProjectSessions::Launch>& launch);
    void refreshContent();
    void shape();
    void sizeFor(bool compact);
    // The frames of the other project windows on show.
    QList<QRect> otherWindowFrames() const;
    // The window's frame, or before the window manager has framed it, the frame another project
    // window got.
    QMargins expectedFrameMargins() const;
    // Lowers the window's least size (and its content's) to a room smaller than it.
    void giveWayTo(QSize room);
    QSize designerMinimum() const;
    void applyDesignerMinimum();
    QMargins frameMargins() const;
    void activeSheetChanged();
    void flowTargetChanged();
    void sideWindowRequest(bool wants, Shell::SideWindow kind, void (ProjectStore::*clear)(bool));

    std::optional<QUuid> m_launchID;
    Shell& m_shell;
    DesignerWindow::Context m_context;
    ProjectSessions& m_sessions;
    ProjectStore* m_store = nullptr;
    QUuid m_sessionID = QUuid::createUuid();
    bool m_isReady = false;
    bool m_wantsToClose = false;
    bool m_askBeforeClosing = true;
    // Whether the person is at one of this project's windows, as the played app last heard it.
    bool m_atTheProject = true;
    std::optional<bool> m_shaped; // the compact state the window was last sized for
    void takeRememberedPlacement();
    std::optional<QRect> m_placement;
    // The room a window got that stepped off another on a screen too small for both; its least size
    // stays within it.
    std::optional<QSize> m_room;
    std::optional<bool> m_contentCompact;
    std::optional<bool> m_dark; // the appearance the played app was last told of
};

} // namespace kv
