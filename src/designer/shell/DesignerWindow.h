#pragma once

// The content of a project window that holds a project: the navigator, the canvas over the
// console, and the sidebar, with their resize handles; the toolbar; the sheets the store asks
// for; the find panel at the top and the status message at the bottom.

#include "designer/kit/PaneLayout.h"
#include "designer/kit/SingleShotTimer.h"
#include "storage/DesignerSettings.h"
#include "store/ProjectStore.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace kv {

class CanvasArea;
class ConsoleView;
class DesignerToolbar;
class FindPanel;
class NavigatorView;
class Pane;
class ResizeHandle;
class SidebarView;
class StatusPill;

class DesignerWindow final : public QWidget
{
    Q_OBJECT
public:
    // What the window needs from around it.
    struct Context
    {
        std::shared_ptr<QSettings> settings;          // pane sizes; none: the designer's settings
        std::function<bool()> remoteIsRunning;        // none: no remote control
        std::function<void(QUuid)> openProjectWindow; // for the new-project sheet
        std::function<void(QString)> openWindow;      // single windows by identifier
        std::function<void(QString)> reveal;          // file manager
        std::function<void(QString)> open;            // a file or link with its program
        std::function<std::unique_ptr<SingleShotTimer>()> makeTimer; // none: the system's
        DesignerSettings* designerSettings = nullptr;                // none: the designer's own
        std::function<void(QWidget&)> lendMenuKeys;                  // for the window's sheets
    };

    DesignerWindow(ProjectStore& store, Context context, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    PaneLayout& paneLayout() { return *m_layout; }
    // The shown widths of the side panes: the stored size, capped at 28 % of the window's width
    // but never below the pane's minimum.
    static double shownWidth(double stored, double windowWidth, double minimum);
    // The least width the canvas keeps between the panes, more where its bar needs more to hold
    // its parts in their compact forms.
    static constexpr double canvasLeastWidth = 300;
    // The widths of the navigator and the inspector as shown in a window of the given width beside
    // a canvas of the given least width: their shown widths, both narrowed in proportion where the
    // canvas would otherwise get less (a small screen).
    static std::pair<double, double> paneWidths(double navigator, double sidebar, double windowWidth,
                                                double canvasWidth = canvasLeastWidth);
    // The subtitle: the current screen's name, empty without a screen.
    QString subtitle() const;

    NavigatorView* navigator() const { return m_navigator; }
    SidebarView* sidebar() const { return m_sidebar; }
    CanvasArea* canvas() const { return m_canvas; }
    ConsoleView* console() const { return m_console; }
    Pane* bottomPanel() const { return m_bottom; }
    DesignerToolbar* toolbar() const { return m_toolbar; }
    FindPanel* findPanel() const;
    StatusPill* statusPill() const { return m_status; }
    QDialog* sheet() const { return m_sheet; }
    QDialog* permissionSheet() const { return m_permissionSheet; }
    ResizeHandle* handle(int which) const { return m_handles[which]; }
    // Whether the memory freed lately is to be handed back to the system shortly.
    bool handsBackFreedMemorySoon() const { return m_handBackDue; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySizes();
    void placeOverlays();
    void refreshTitle();
    void refreshFinding();
    void refreshSheet();
    void refreshPermissionAsk();

    void handBackFreedMemorySoon();

    ProjectStore& m_store;
    Context m_context;
    // Hands the memory editing or a test run freed back to the system a while after a change or a
    // test's run, at most once a while however fast they come.
    std::unique_ptr<SingleShotTimer> m_handBack;
    bool m_handBackDue = false;
    PaneLayout* m_layout = nullptr;
    DesignerToolbar* m_toolbar = nullptr;
    NavigatorView* m_navigator = nullptr;
    CanvasArea* m_canvas = nullptr;
    ConsoleView* m_console = nullptr;
    Pane* m_bottom = nullptr;
    SidebarView* m_sidebar = nullptr;
    ResizeHandle* m_handles[3] = {};
    QWidget* m_columns = nullptr;
    QPointer<FindPanel> m_find;
    StatusPill* m_status = nullptr;
    QPointer<QDialog> m_sheet;
    std::optional<ProjectStore::ActiveSheet> m_sheetShown;
    QPointer<QDialog> m_permissionSheet;
};

} // namespace kv
