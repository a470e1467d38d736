#pragma once

// The wiring board of one flow: a zoomable canvas that scrolls both ways, with its dot grid, the
// cables, one card per node, the port dots, the start and next-step cards and the drop catalogue.
// The host (the flow sheet, the module editor) decides which objects, object, module, owner and
// screen the board shows and its zoom; the board lays itself out afresh from the model when the
// store's revision or the preview's step results change, and every change it makes goes through
// the store.
//
// Board coordinates are points of the unscaled canvas; the canvas widget draws them scaled by the
// zoom.

#include "core/authoring/WireLayout.h"
#include "core/models/behaviour/StepOwner.h"

#include <QPointer>
#include <QScrollArea>

#include <memory>
#include <optional>

class QFrame;

namespace kv {

class KScreen;
class PreviewRuntime;
class ProjectStore;
class StepPickerView;
class WireCanvas;
struct StepOffer;
using KScreenPtr = std::shared_ptr<KScreen>;

// What a board shows: the objects of an object board (or the module of a module board), the
// object it is about, the flow it edits when nothing else decides, and the screen for context.
struct WireBoardScope
{
    QList<KelvasterObjectPtr> objects;
    KelvasterObjectPtr object;
    KelvaModulePtr module;
    StepOwner owner;
    KScreenPtr screen;
};

class WireBoardView final : public QScrollArea
{
    Q_OBJECT
public:
    // A cable being pulled: the port it comes from and the board point it has reached.
    struct Pull
    {
        WirePort from;
        QPointF to;
    };

    WireBoardView(ProjectStore& store, WireBoardScope scope, QWidget* parent = nullptr);
    ~WireBoardView() override;

    ProjectStore& store() const { return m_store; }
    const WireBoardScope& scope() const { return m_scope; }
    // Whether the step lies in a flow this board shows (a handler of one of its objects, or its module).
    bool showsStep(const QUuid& stepID) const;
    // Whether the store's node or cable selection lies on this board and so is this board's to act on.
    bool holdsSelection() const;
    // Shows another flow (or the same one with other objects); lays the board out again.
    void setScope(WireBoardScope scope);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // The board as laid out now.
    const WireLayout& layout() const;
    // Room kept right of the nodes: for the next-step card unless the flow is empty or ends in a branch.
    double extraWidth() const;
    WireLayout buildLayout() const;

    // The interaction states.
    const std::optional<Pull>& pulling() const { return m_pulling; }
    const std::optional<QPointF>& dropPoint() const { return m_dropPoint; }
    const std::optional<WirePort>& dropFrom() const { return m_dropFrom; }
    const std::optional<QPointF>& dragOrigin() const { return m_dragOrigin; }
    bool focused() const { return m_focused; }

    WireCanvas* canvas() const { return m_canvas; }
    // The canvas point (widget pixels) where a board point is drawn at the present zoom.
    QPoint canvasPoint(QPointF boardPoint) const;
    QPointF boardPoint(QPointF canvasPoint) const;

    // --- Wiring and adding (each one store command at most)

    // A cable let go over a port of another node: re-chains the step of `to`, or sets the value it
    // reads. Pairs that do not fit are ignored silently.
    void connectPorts(const WirePort& from, const WirePort& to, const QHash<QString, QUuid>& objectIDs);
    // A pulled cable let go at the board point: connects to the port or node there, or opens the
    // drop catalogue.
    void finishPull(const WirePort& from, QPointF point);
    // The steps picked in the drop catalogue, placed according to the port it was opened from.
    void placePicked(const QList<ActionRulePtr>& steps, QPointF point);
    // Opens the drop catalogue at the point, from the port (none after a double click).
    void openDrop(QPointF point, const std::optional<WirePort>& from);
    void closeDrop();
    StepPickerView* dropCatalogue() const;
    // The flow the drop catalogue offers steps for.
    StepOwner dropOwner() const;

    // --- The start and next-step cards

    std::optional<ActionTrigger> eventTrigger() const;
    std::optional<QPointF> startSpot() const;
    // The centre of a start or next card as near the wanted one as leaves every node uncovered.
    QPointF clearOfNodes(QPointF centre) const;
    struct NextSpot
    {
        QPointF centre;
        ActionRulePtr last;
        StepOwner owner;
    };
    std::optional<NextSpot> nextSpot() const;
    // The suggestion the next-step card shows; none hides the card.
    std::optional<StepOffer> nextOffer() const;
    void openFromStart();
    void takeOffer();
    void openAfterStep();
    // Return, Space and the Menu key: the catalogue opens at the start card of an empty flow, after
    // the chosen step, after the flow's last step, or else in the middle of what is in sight.
    void openFromKeyboard();
    // Left and Up choose the step before the chosen one, Right and Down the one after it, in the
    // order the board's own flow runs; with none chosen, the first or the last.
    void chooseNextStep(bool forward);

    // --- Cards and ports

    QString portHint(const WirePort& port) const;
    static bool canStartCable(WirePort::Slot slot);
    // The sentence under a step card's title.
    QString stepSummary(const ActionRulePtr& step) const;
    void selectEvent(ActionTrigger trigger);
    void removeStep(const ActionRulePtr& step);
    void tapStep(const ActionRulePtr& step, bool shift);
    void dragStep(QPointF translation, const ActionRulePtr& step, const WireNode& node);
    void endStepDrag();
    std::pair<qsizetype, qsizetype> historyDepth() const;
    // The step a "step-" node id names: the handlers of the board's objects first, then its own flow.
    ActionRulePtr nodeStep(const QString& nodeID) const;
    // The flow that holds the step: the first handler of the board's objects, else the board's owner.
    StepOwner ownerOf(const ActionRulePtr& step) const;

    // --- Pointer state the canvas writes

    void setPulling(std::optional<Pull> pull);
    void backgroundClick();
    void takeFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void followProject();
    void resizeCanvas();
    void watchRuntime();
    void setDrop(std::optional<QPointF> point, std::optional<WirePort> from);

    ProjectStore& m_store;
    WireBoardScope m_scope;
    double m_zoom = 1;
    std::optional<Pull> m_pulling;
    std::optional<QPointF> m_dropPoint;
    std::optional<WirePort> m_dropFrom;
    std::optional<QPointF> m_dragOrigin;
    std::optional<StepOwner> m_dragOwner; // whose step the drag under way moves
    std::pair<qsizetype, qsizetype> m_dragHistory; // the undo and redo depths as the drag began
    bool m_focused = false;
    WireCanvas* m_canvas = nullptr;
    std::unique_ptr<WireLayout> m_layout;
    std::weak_ptr<PreviewRuntime> m_watched;
    // Held as a plain object: its destroyed signal is heard when it is no longer a frame.
    QPointer<QObject> m_popup;
    QPointer<StepPickerView> m_picker;
};

} // namespace kv
