#pragma once

// The flow window: the flow sheet of one object's event in a window of its own, titled
// "Wire — <object> · <event>". It works on the project of the window it was opened from (found
// through the sessions by the target's session id), falls back to the front project when that
// window closes, and shows "Open a flow from an object's events." when there is no flow to show.

#include "store/StoreTypes.h"

#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace kv {

class KelvasterObject;
class ProjectSessions;
class ProjectStore;
class WireSheetView;

class WireWindow final : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize defaultSize{1240, 820};
    static constexpr QSize smallestSize{760, 520};

    WireWindow(ProjectSessions& sessions, std::optional<StoreFlowTarget> target, QWidget* parent = nullptr);

    const std::optional<StoreFlowTarget>& target() const { return m_target; }
    // Shows another flow (a project window asked for one while this window was open).
    void setTarget(std::optional<StoreFlowTarget> target);

    // The store the window works on: the target's, else the front one; none when no project is open.
    ProjectStore* store() const;
    // "Wire — ButtonSave · Tapped".
    static QString title(const ProjectStore& store, const StoreFlowTarget& target);
    WireSheetView* sheet() const { return m_sheet; }
    QWidget* emptyState() const { return m_empty; }
    bool showsSheet() const;

private:
    // Works out store, object and content again; a sheet already on show for the same store stays
    // unless the project was replaced and no longer holds the object.
    void reconsider(bool projectReplaced);
    void dropSheet();

    ProjectSessions& m_sessions;
    std::optional<StoreFlowTarget> m_target;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_empty = nullptr;
    WireSheetView* m_sheet = nullptr;
    ProjectStore* m_sheetStore = nullptr;
};

} // namespace kv
