// The board's frame, state and keys, and what its gestures do to the project: wiring two ports,
// placing picked steps, the start and next-step cards and the node cards' actions. The drawing and
// the pointer handling live in WireCanvas.
#include "designer/flow/WireBoardView.h"

#include "core/authoring/Narration.h"
#include "core/authoring/TriggerPhrase.h"
#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/flow/WireCanvas.h"
#include "designer/kit/FocusRing.h"
#include "designer/steps/StepPickerView.h"
#include "platform/WindowPlacement.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"
#include "store/StorePreview.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QShowEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kv {

namespace {

using Slot = WirePort::Slot;

// Searches depth-first: a step's own id, then its yes steps, then its no steps, so nested steps
// are found as well. An empty list gives false, which ends the recursion.
bool treeContainsStep(const QList<ActionRulePtr>& steps, const QUuid& id)
{
    for (const auto& step : steps)
        if (step->id == id || treeContainsStep(step->thenSteps, id) || treeContainsStep(step->elseSteps, id))
            return true;
    return false;
}

} // namespace

WireBoardView::WireBoardView(ProjectStore& store, WireBoardScope scope, QWidget* parent)
    : QScrollArea(parent), m_store(store), m_scope(std::move(scope))
{
    setObjectName(u"wireBoard"_qs);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // The scroll area must not size the canvas itself: resizeCanvas sets that size from the layout
    // and the zoom.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_canvas = new WireCanvas(*this);
    setWidget(m_canvas);
    FocusRing::ringWhileFocused(*this);

    QObject::connect(&m_store, &ProjectStore::revisionChanged, this, [this] { relayout(); });
    QObject::connect(&m_store, &ProjectStore::projectChanged, this, [this] { followProject(); });
    // The selection, the trigger, a try's outcomes and the walk only change how cards look.
    for (const auto signal : {&ProjectStore::selectedStepIDsChanged, &ProjectStore::selectedCableIDChanged,
                              &ProjectStore::tryOutcomesChanged, &ProjectStore::walkingStepIDChanged,
                              &ProjectStore::walkingInsideModuleChanged})
        QObject::connect(&m_store, signal, m_canvas, [this] { m_canvas->update(); });
    // The trigger decides the start card and the lit event row.
    QObject::connect(&m_store, &ProjectStore::selectedTriggerChanged, this, [this] { m_canvas->refreshCards(); });
    // Builds the first m_layout. layout() and resizeCanvas rely on it being there, and relayout in
    // turn needs the canvas, so this call comes last.
    relayout();
}

// As a child of the board the popup would otherwise be deleted by the QWidget destructor, after
// the board's own members are gone. It is deleted here instead, with its connection cut first, so
// that the handler set in openDrop does not call setDrop on a board that is being torn down.
WireBoardView::~WireBoardView()
{
    m_picker = nullptr;
    if (QObject* popup = std::exchange(m_popup, nullptr).data()) {
        QObject::disconnect(popup, nullptr, this, nullptr);
        delete popup;
    }
}

void WireBoardView::setScope(WireBoardScope scope)
{
    m_scope = std::move(scope);
    relayout();
}

void WireBoardView::followProject()
{
    // Undo and redo put a new project in place: the board shows the same objects, module and screen
    // of it, found by id; what no longer exists drops out.
    const auto& project = *m_store.project();
    QList<KelvasterObjectPtr> objects;
    for (const auto& object : std::as_const(m_scope.objects))
        if (auto same = project.object(object->id)) objects.append(same);
    m_scope.objects = objects;
    if (m_scope.object) m_scope.object = project.object(m_scope.object->id);
    if (m_scope.module) m_scope.module = project.module(m_scope.module->id);
    if (m_scope.screen) m_scope.screen = project.screen(m_scope.screen->id);
    relayout();
}

void WireBoardView::setZoom(double zoom)
{
    // Zero and negative factors are refused, as boardPoint divides by the zoom. The layout stays
    // in board units and need not be built again for a new zoom.
    if (zoom <= 0 || zoom == m_zoom) return;
    m_zoom = zoom;
    resizeCanvas();
    m_canvas->update();
}

const WireLayout& WireBoardView::layout() const
{
    return *m_layout;
}

// The extra width handed to the layout builders: 0 for an empty flow or one whose last step is a
// branch, 268 otherwise. It follows the scope's own flow, not the other flows on the board.
double WireBoardView::extraWidth() const
{
    const auto steps = m_store.ownerSteps(m_scope.owner);
    if (steps.isEmpty() || steps.last()->verb == ActionVerb::branch) return 0;
    return 268;
}

WireLayout WireBoardView::buildLayout() const
{
    // Without a play runtime the table stays empty and the layout is built without step results.
    QHash<QUuid, QString> results;
    if (const auto runtime = m_store.playRuntime()) results = runtime->stepResults();
    if (m_scope.module) return WireLayout::moduleBoard(m_scope.module, results, extraWidth());
    return WireLayout::objectBoard(m_scope.objects, results, extraWidth());
}

// Replaces the layout object, so references into layout() do not survive this call. Store changes
// arrive here through revisionChanged, which can happen in the middle of a method that edits the
// store; such a method must copy what it still needs beforehand.
void WireBoardView::relayout()
{
    watchRuntime();
    m_layout = std::make_unique<WireLayout>(buildLayout());
    resizeCanvas();
    m_canvas->refreshCards();
}

// Runs with each relayout but connects just when the runtime differs from the last one, since a
// second connection would lay the board out twice for one change. m_watched holds the runtime
// weakly, so the board does not keep an ended one alive. Other fields are ignored because
// buildLayout reads nothing but the step results.
void WireBoardView::watchRuntime()
{
    const auto runtime = m_store.playRuntime();
    if (!runtime || runtime == m_watched.lock()) return;
    m_watched = runtime;
    QObject::connect(runtime.get(), &PreviewRuntime::changed, this, [this](PreviewRuntime::Field field) {
        if (field == PreviewRuntime::Field::stepResults) relayout();
    });
}

void WireBoardView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    resizeCanvas();
}

// The canvas is as large as the scaled layout but no smaller than the viewport, so the free area
// around a small flow belongs to it too. A layout of 1000 by 600 at zoom 1.5 needs 1500 by 900; in
// a viewport of 1600 by 800 the canvas becomes 1600 by 900.
void WireBoardView::resizeCanvas()
{
    const QSizeF scaled = m_layout->size * m_zoom;
    const QSize view = viewport()->size();
    m_canvas->resize(std::max(int(std::ceil(scaled.width())), view.width()),
                     std::max(int(std::ceil(scaled.height())), view.height()));
}

// At zoom 2 the board point (50, 30) is canvas point (100, 60). boardPoint goes the other way, but
// fractions rounded off here do not come back.
QPoint WireBoardView::canvasPoint(QPointF boardPoint) const
{
    return (boardPoint * m_zoom).toPoint();
}

QPointF WireBoardView::boardPoint(QPointF canvasPoint) const
{
    return canvasPoint / m_zoom;
}

// Sets the flag directly instead of leaving it to focusInEvent, which does not come while the
// window is inactive.
void WireBoardView::takeFocus()
{
    m_focused = true;
    setFocus(Qt::MouseFocusReason);
}

// A spontaneous show event comes from the window system, as when a minimized window is restored;
// it leaves the focus where it was.
void WireBoardView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // The board takes the keyboard as it comes on screen, so its keys work at once: a window that
    // opens on a flow has Return open the catalogue there, not the first button of its header.
    if (!event->spontaneous()) takeFocus();
}

void WireBoardView::focusInEvent(QFocusEvent* event)
{
    m_focused = true;
    QScrollArea::focusInEvent(event);
}

void WireBoardView::focusOutEvent(QFocusEvent* event)
{
    // A popup (the drop catalogue) takes the keys for a while; the board keeps its claim on them.
    if (event->reason() != Qt::PopupFocusReason) m_focused = false;
    QScrollArea::focusOutEvent(event);
}

void WireBoardView::setPulling(std::optional<Pull> pull)
{
    m_pulling = std::move(pull);
    m_canvas->update();
}

// Asks the store, not the layout. On a module board the step must belong to the scope's owner; on
// an object board it may sit in a flow of whichever listed object, not just of the one in scope.
bool WireBoardView::showsStep(const QUuid& stepID) const
{
    const auto found = m_store.ownerOfStep(stepID);
    if (!found) return false;
    if (m_scope.module) return found->owner == m_scope.owner;
    return !found->owner.isModule() &&
           std::any_of(m_scope.objects.begin(), m_scope.objects.end(),
                       [&](const KelvasterObjectPtr& object) { return object && object->id == found->owner.id; });
}

// True when the whole selection lies on this board: the selected set, the single selected step and
// the selected cable. The selection belongs to the store and can name steps shown elsewhere, so
// the Delete keys and Escape ask here first. An empty selection gives true as well, so a caller
// that needs a choice has to test for one itself.
bool WireBoardView::holdsSelection() const
{
    const auto& selected = m_store.selectedStepIDs();
    if (!std::all_of(selected.begin(), selected.end(), [this](const QUuid& id) { return showsStep(id); }))
        return false;
    if (const auto& id = m_store.selectedStepID(); id && !showsStep(*id)) return false;
    if (const auto& cable = m_store.selectedCableID()) {
        // A cable is named by its kind and the step it leaves from: "v-<step id>".
        const QUuid stepID = QUuid::fromString(QStringView(*cable).mid(cable->indexOf(u'-') + 1));
        // In "v-<step id>" the first dash is at index 1, so the id is read from index 2, and the
        // dashes inside the id do not matter. Text that is no id gives a null QUuid and counts as
        // not shown.
        if (stepID.isNull() || !showsStep(stepID)) return false;
    }
    return true;
}

// --- Keys

void WireBoardView::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers();
    const bool command = mods.testFlag(Qt::ControlModifier);
    if (FocusRing::presses(*event) || (event->key() == Qt::Key_Menu && !command)) {
        openFromKeyboard();
        event->accept();
        return;
    }
    // A case that returns has accepted the key. One that breaks reaches the ignore() at the end,
    // which lets Qt offer the key to the parent widget and so on up to the window.
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // A selected cable takes precedence over selected steps. The key is accepted even if the
        // selection is not on this board and nothing is deleted.
        if (holdsSelection()) {
            if (m_store.selectedCableID())
                m_store.deleteSelectedCable();
            else
                m_store.deleteSelectedSteps();
        }
        event->accept();
        return;
    case Qt::Key_Escape: {
        // Escape works in stages: it closes an open drop first, then clears a selection held by
        // this board, and with neither left it is passed on.
        if (m_dropPoint) {
            closeDrop();
            event->accept();
            return;
        }
        // With nothing chosen on the board, Escape is the window's: it closes, as a dialog does.
        const bool chosen = holdsSelection() && (!m_store.selectedStepIDs().isEmpty() ||
                                                 m_store.selectedStepID() || m_store.selectedCableID());
        if (!chosen) break;
        m_store.selectStep(std::nullopt, false);
        if (m_store.selectedCableID()) m_store.setSelectedCableID(std::nullopt);
        event->accept();
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (command || mods.testFlag(Qt::AltModifier)) break;
        chooseNextStep(event->key() == Qt::Key_Right || event->key() == Qt::Key_Down);
        event->accept();
        return;
    case Qt::Key_D:
        if (!command) break;
        if (const auto id = m_store.selectedStepID()) m_store.duplicateStep(*id);
        event->accept();
        return;
    case Qt::Key_Z:
        if (!command) break;
        if (mods.testFlag(Qt::ShiftModifier))
            m_store.redo();
        else
            m_store.undo();
        event->accept();
        return;
    default:
        break;
    }
    event->ignore();
}

void WireBoardView::contextMenuEvent(QContextMenuEvent* event)
{
    // The Menu key, where the platform turns it into a context-menu request.
    if (event->reason() != QContextMenuEvent::Keyboard) return QScrollArea::contextMenuEvent(event);
    openFromKeyboard();
    event->accept();
}

// Takes the first place that fits: the start card of an empty flow, the out port of the selected
// step, the card after the flow's last step, and finally the middle of what is in view.
void WireBoardView::openFromKeyboard()
{
    if (startSpot()) return openFromStart();
    if (holdsSelection())
        if (const auto id = m_store.selectedStepID())
            if (const auto step = nodeStep(WireNode::stepID(*id))) {
                // The catalogue opens 60 + 104 = 164 to the right of the port, the same offset
                // startSpot and nextSpot use for their cards. A step with no such port in the
                // layout falls through to the next choice.
                const WirePort out = WirePort::of(WireNode::stepID(step->id), Slot::flowOut);
                if (const auto anchor = layout().ports.anchor(out))
                    return openDrop(QPointF(anchor->x() + 60 + 104, anchor->y()), out);
            }
    if (nextSpot()) return openAfterStep();
    // The centre is mapped into the canvas first, which takes in the scroll position, and then
    // divided by the zoom. With no port given, placePicked adds the steps to the scope's own flow.
    const QPoint middle = m_canvas->mapFrom(viewport(), viewport()->rect().center());
    openDrop(boardPoint(middle), std::nullopt);
}

void WireBoardView::chooseNextStep(bool forward)
{
    QList<ActionRulePtr> steps;
    flattenSteps(m_store.ownerSteps(m_scope.owner), steps);
    if (steps.isEmpty()) return;
    qsizetype at = -1;
    if (const auto id = m_store.selectedStepID(); id && holdsSelection())
        for (qsizetype i = 0; i < steps.size(); ++i)
            if (steps[i]->id == *id) at = i;
    // With nothing selected here, forward starts at the first step and back at the last. The ends
    // hold: with three steps and the last one selected, forward gives 3, which is clamped to 2.
    const qsizetype next = at < 0 ? (forward ? 0 : steps.size() - 1)
                                  : std::clamp<qsizetype>(at + (forward ? 1 : -1), 0, steps.size() - 1);
    m_store.selectStep(steps[next]->id, false);
    // The chosen step's card comes into sight.
    const auto& nodes = layout().nodes;
    for (const auto& node : nodes)
        if (node.id == WireNode::stepID(steps[next]->id)) {
            // The margins are half the card plus 20, so making its centre visible brings in the
            // whole card: one 200 wide asks for 120 on either side of its centre.
            const QRect shown(canvasPoint(node.frame.topLeft()), canvasPoint(node.frame.bottomRight()));
            ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 20, shown.height() / 2 + 20);
        }
}

void WireBoardView::backgroundClick()
{
    takeFocus();
    m_store.selectStep(std::nullopt, false);
    if (m_store.selectedCableID()) m_store.setSelectedCableID(std::nullopt);
}

// --- Finding steps of nodes

ActionRulePtr WireBoardView::nodeStep(const QString& nodeID) const
{
    // A node that stands for no step gives null. The handlers of the listed objects are searched
    // first; the last lookup covers a module, whose steps sit in no handler.
    const auto id = WireNode::stepOf(nodeID);
    if (!id) return nullptr;
    for (const auto& object : m_scope.objects)
        for (const auto& handler : object->handlers)
            if (auto step = findStep(m_store.ownerSteps(StepOwner::handler(object->id, handler->trigger)), *id))
                return step;
    return findStep(m_store.ownerSteps(m_scope.owner), *id);
}

// Runs the same search as nodeStep but returns the flow the step was found in. A step that no
// listed handler holds, such as a module's, is taken to belong to the scope's owner.
StepOwner WireBoardView::ownerOf(const ActionRulePtr& step) const
{
    for (const auto& object : m_scope.objects)
        for (const auto& handler : object->handlers) {
            const auto owner = StepOwner::handler(object->id, handler->trigger);
            if (findStep(m_store.ownerSteps(owner), step->id)) return owner;
        }
    return m_scope.owner;
}

// --- Wiring

void WireBoardView::connectPorts(const WirePort& from, const WirePort& to, const QHash<QString, QUuid>& objectIDs)
{
    // A cable back to its own card changes nothing. The cases below also return without a change
    // when the two slots do not go together or a step is not found.
    if (from.node == to.node) return;
    switch (from.slot) {
    case Slot::event: {
        if (to.slot != Slot::flowIn) return;
        const auto objectID = objectIDs.constFind(from.node);
        if (objectID == objectIDs.cend()) return;
        const auto target = nodeStep(to.node);
        if (!target) return;
        // Just the scoped object's events can become the selected trigger; a cable from another
        // listed object leaves the selected one as it is.
        if (m_scope.object && *objectID == m_scope.object->id) m_store.setSelectedTrigger(from.trigger);
        m_store.rechainStep(target->id, StepOwner::handler(*objectID, from.trigger), ProjectStore::StepChain::top(),
                            std::nullopt);
        return;
    }
    case Slot::start: {
        if (to.slot != Slot::flowIn) return;
        if (const auto target = nodeStep(to.node))
            m_store.rechainStep(target->id, m_scope.owner, ProjectStore::StepChain::top(), std::nullopt);
        return;
    }
    case Slot::flowOut:
    case Slot::flowYes:
    case Slot::flowNo: {
        if (to.slot != Slot::flowIn) return;
        const auto source = nodeStep(from.node);
        if (!source) return;
        const auto target = nodeStep(to.node);
        if (!target) return;
        // The target joins the source's flow, even if it came from the flow of another event. From
        // flowOut it is chained after the source; from yes or no it goes inside the source on that
        // side, with no step named for it to follow.
        const StepOwner owner = ownerOf(source);
        if (from.slot == Slot::flowOut)
            m_store.rechainStep(target->id, owner, {}, source->id);
        else
            m_store.rechainStep(target->id, owner, ProjectStore::StepChain::inside(source->id, from.slot == Slot::flowYes),
                                std::nullopt);
        return;
    }
    case Slot::input:
    case Slot::valueOut: {
        if (to.slot != Slot::valueIn) return;
        ActionRulePtr source;
        if (from.slot == Slot::valueOut) {
            source = nodeStep(from.node);
            if (!source) return;
        }
        const auto target = nodeStep(to.node);
        if (!target) return;
        // The owner here is the target's, unlike in the flow cases, because the step that uses the
        // value is the one that changes. A value from a step is referred to by that step's id, one
        // from an input by its name, in which case source stays null.
        const auto owned = m_store.ownerOfStep(target->id);
        const StepOwner owner = owned ? owned->owner : ownerOf(target);
        const ValueRef ref = source ? ValueRef{.stepID = source->id, .property = ValueRef::Property::result}
                                    : ValueRef::parameter(from.name);
        m_store.wireStepValue(owner, target->id, ref);
        return;
    }
    case Slot::flowIn:
    case Slot::valueIn:
        return;
    }
}

bool WireBoardView::canStartCable(Slot slot)
{
    // The two in slots are ends only: connectPorts does nothing with a cable that starts at one.
    return slot != Slot::flowIn && slot != Slot::valueIn;
}

void WireBoardView::finishPull(const WirePort& from, QPointF point)
{
    // Connecting lays the board out again: keep what is read of the old layout.
    const WireLayout& now = layout();
    // A port within the snap radius comes first. Failing that, the card under the point takes the
    // cable at its flow-in port, or at its value-in port if the cable came from a step's value.
    // Released in the open or back on its own card, the cable opens the catalogue at that point.
    std::optional<WirePort> target = WireLayout::nearestPort(now.ports, point, WireLayout::snapRadius);
    if (!target)
        if (const WireNode* node = now.nodeAt(point))
            target = WirePort::of(node->id, from.slot == Slot::valueOut ? Slot::valueIn : Slot::flowIn);
    if (target && target->node != from.node) {
        const QHash<QString, QUuid> objectIDs = now.objectIDs;
        connectPorts(from, *target, objectIDs);
        return;
    }
    openDrop(point, from);
}

// --- The drop catalogue

void WireBoardView::setDrop(std::optional<QPointF> point, std::optional<WirePort> from)
{
    m_dropFrom = std::move(from);
    m_dropPoint = point;
    m_canvas->update();
}

void WireBoardView::openDrop(QPointF point, const std::optional<WirePort>& from)
{
    // Has to come before setDrop: closing clears the drop point and port and would wipe the new
    // ones.
    closeDrop();
    setDrop(point, from);
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(u"wireDropCatalogue"_qs);
    // A popup that is closed, for example by a click outside, is deleted as well, and its
    // destroyed signal then reaches the handler connected below.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(0, 0, 0, 0);
    const ObjectKind verbKind = m_scope.object ? m_scope.object->kind() : ObjectKind::screen;
    QPointer<WireBoardView> self(this);
    auto* picker = new StepPickerView(
        m_store, dropOwner(), m_scope.screen, verbKind,
        [self, point](const QList<ActionRulePtr>& steps) {
            if (self) self->placePicked(steps, point);
        },
        false, popup);
    column->addWidget(picker);
    popup->resize(picker->sizeHint());
    popup->move(m_canvas->mapToGlobal(canvasPoint(point)));
    m_popup = popup;
    m_picker = picker;
    // Closing the popup in any way (a click outside, Escape in it) closes the catalogue.
    QObject::connect(popup, &QObject::destroyed, this, [self] {
        // Qt clears its guarded pointers before it sends destroyed, so m_popup is null here if the
        // popup that ended was the current one. If another has taken its place, the test fails and
        // the new drop stays.
        if (self && self->m_popup.isNull()) self->setDrop(std::nullopt, std::nullopt);
    });
    popup->show();
    // It opens at the point, moved in where it would run past the screen's edge (measured once
    // shown, at the size its picker asks for).
    const QPoint at = popup->pos();
    if (const QScreen* shown = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : screen()) {
        const QRect frame = popup->frameGeometry();
        // A few points clear of the screen's edges, as a menu stands.
        constexpr int clear = 4;
        const QRect placed =
            WindowPlacement::keptInside(frame, shown->availableGeometry().adjusted(clear, clear, -clear, -clear));
        // The popup shrinks by as much as the placed frame is smaller than the measured one. A
        // frame of 300 by 900 placed as 300 by 800 takes 100 off the popup's height and nothing
        // off its width.
        popup->resize(popup->size() - (frame.size() - placed.size()));
        popup->move(placed.topLeft());
    }
}

StepPickerView* WireBoardView::dropCatalogue() const
{
    return m_picker;
}

void WireBoardView::closeDrop()
{
    // placePicked gets here from the picker's own callback, so the popup is hidden at once but
    // deleted later; deleting it now would destroy the picker while its code is still running.
    if (auto* popup = qobject_cast<QWidget*>(m_popup.data())) {
        m_popup = nullptr;
        m_picker = nullptr;
        // Closed from here: its end needs no more hearing.
        QObject::disconnect(popup, nullptr, this, nullptr);
        popup->hide();
        popup->deleteLater();
    }
    if (m_dropPoint || m_dropFrom) setDrop(std::nullopt, std::nullopt);
}

StepOwner WireBoardView::dropOwner() const
{
    // The port the cable left decides which flow the picker is opened for: the handler of an event
    // port, or the flow that holds the source step. On a module board, without a port, or when the
    // lookup finds nothing, it is the scope's own flow.
    if (m_scope.module || !m_dropFrom) return m_scope.owner;
    if (m_dropFrom->slot == Slot::event) {
        const WireLayout fresh = buildLayout();
        if (const auto id = fresh.objectIDs.constFind(m_dropFrom->node); id != fresh.objectIDs.cend())
            return StepOwner::handler(*id, m_dropFrom->trigger);
    }
    if (!m_dropFrom->node.startsWith(u"step-"_qs)) return m_scope.owner;
    const auto step = nodeStep(m_dropFrom->node);
    if (!step) return m_scope.owner;
    for (const auto& object : m_scope.objects)
        for (const auto& handler : object->handlers)
            if (treeContainsStep(handler->steps, step->id)) return StepOwner::handler(object->id, handler->trigger);
    return m_scope.owner;
}

void WireBoardView::placePicked(const QList<ActionRulePtr>& steps, QPointF point)
{
    if (steps.isEmpty()) return;
    const ActionRulePtr first = steps.first();
    // The first step takes the drop point as its place on the board; the others keep the positions
    // they came with.
    first->position = WirePosition{point.x(), point.y()};
    // The port, the owner and the object ids are copied before closeDrop, which clears m_dropFrom,
    // the member dropOwner reads as well. The ids must be a copy also because an insert can
    // replace the layout they come from.
    const std::optional<WirePort> from = m_dropFrom;
    const StepOwner drop = dropOwner();
    const QHash<QString, QUuid> objectIDs = layout().objectIDs;
    closeDrop();

    const auto insertAtEnd = [&](const StepOwner& owner, const ProjectStore::StepChain& chain) {
        m_store.insertSteps(steps, owner, chain, nullptr);
    };
    const auto selectFirst = [&] { m_store.selectStep(first->id, false); };
    if (!from) {
        insertAtEnd(m_scope.owner, ProjectStore::StepChain::top());
        selectFirst();
        return;
    }
    switch (from->slot) {
    case Slot::event: {
        std::optional<QUuid> objectID;
        if (const auto id = objectIDs.constFind(from->node); id != objectIDs.cend())
            objectID = *id;
        else if (m_scope.object)
            objectID = m_scope.object->id;
        // No object could take the steps: the pick is ignored.
        if (!objectID) return;
        if (m_scope.object && *objectID == m_scope.object->id) m_store.setSelectedTrigger(from->trigger);
        insertAtEnd(StepOwner::handler(*objectID, from->trigger), ProjectStore::StepChain::top());
        selectFirst();
        return;
    }
    case Slot::input:
        // The first picked step gets the input as its value, by name. The steps then join the end
        // of the scope's flow, as they do from the start port.
        first->valueRef = ValueRef::parameter(from->name);
        insertAtEnd(m_scope.owner, ProjectStore::StepChain::top());
        selectFirst();
        return;
    case Slot::start:
        insertAtEnd(m_scope.owner, ProjectStore::StepChain::top());
        selectFirst();
        return;
    case Slot::flowOut: {
        const auto source = nodeStep(from->node);
        if (!source) {
            insertAtEnd(m_scope.owner, ProjectStore::StepChain::top());
            return;
        }
        const StepOwner owner = ownerOf(source);
        // findChain tells whether the source sits in the top chain or in an arm of another step,
        // so that the new steps land right after it there. If no chain is found, the top one is
        // used.
        const auto chain = ProjectStore::findChain(m_store.ownerSteps(owner), ProjectStore::StepChain::top(), source->id)
                               .value_or(ProjectStore::StepChain::top());
        m_store.insertSteps(steps, owner, chain, source);
        selectFirst();
        return;
    }
    case Slot::flowYes:
    case Slot::flowNo: {
        const auto source = nodeStep(from->node);
        if (!source) return;
        const StepOwner owner = ownerOf(source);
        // Steps pulled out of a choose become a case of it: a new whenValue step, with its values
        // set to empty text, true and 0, wraps them and goes inside the choose. The case is what
        // gets selected, not the first picked step.
        if (source->verb == ActionVerb::choose) {
            auto arm = ActionRule::make(ActionVerb::whenValue);
            arm->stringValue.clear();
            arm->boolValue = true;
            arm->numberValue = 0;
            arm->thenSteps = steps;
            m_store.insertSteps({arm}, owner, ProjectStore::StepChain::inside(source->id, true), nullptr);
            m_store.selectStep(arm->id, false);
            return;
        }
        insertAtEnd(owner, ProjectStore::StepChain::inside(source->id, from->slot == Slot::flowYes));
        selectFirst();
        return;
    }
    case Slot::valueOut:
    case Slot::flowIn:
    case Slot::valueIn:
        insertAtEnd(drop, ProjectStore::StepChain::top());
        selectFirst();
        return;
    }
}

// --- The start and next-step cards

std::optional<ActionTrigger> WireBoardView::eventTrigger() const
{
    if (!m_scope.object) return std::nullopt;
    const auto selected = m_store.selectedTrigger();
    // The selected trigger belongs to the store and may be one this object does not offer; in that
    // case the store's shownTrigger decides.
    if (selected && m_scope.object->offeredTriggers().contains(*selected)) return selected;
    return m_store.shownTrigger(*m_scope.object);
}

std::optional<QPointF> WireBoardView::startSpot() const
{
    // There is a start card just while the scope's flow is empty, and nextSpot wants a flow with
    // steps, so the two cards do not appear together.
    if (!m_store.ownerSteps(m_scope.owner).isEmpty()) return std::nullopt;
    std::optional<WirePort> port;
    if (m_scope.module)
        port = WirePort::start(WireNode::moduleID);
    else if (m_scope.object)
        if (const auto trigger = eventTrigger()) port = WirePort::event(WireNode::objectID(m_scope.object->id), *trigger);
    if (!port) return std::nullopt;
    const auto anchor = layout().ports.anchor(*port);
    if (!anchor) return std::nullopt;
    return clearOfNodes(QPointF(anchor->x() + 60 + 104, anchor->y()));
}

QPointF WireBoardView::clearOfNodes(QPointF centre) const
{
    // The card stands beside its port unless a node of another flow stands there: then below it,
    // so the card never covers a step (an empty event's card over the flow of the event above).
    constexpr double gap = 12;
    // Each pass puts the card below the first node it meets and starts over, as the new place may
    // meet another node. With a card 40 high, a node that ends at 200 gives a centre of 200 + 12 +
    // 20 = 232. The gap counts above and below the card, not at its sides.
    for (bool moved = true; moved;) {
        moved = false;
        const QRectF card = WireCanvas::startCardRect(centre).adjusted(0, -gap, 0, gap);
        for (const WireNode& node : layout().nodes)
            if (node.frame.intersects(card)) {
                centre.setY(node.frame.bottom() + gap + WireCanvas::startCardRect(centre).height() / 2);
                moved = true;
                break;
            }
    }
    return centre;
}

std::optional<WireBoardView::NextSpot> WireBoardView::nextSpot() const
{
    const auto steps = m_store.ownerSteps(m_scope.owner);
    if (steps.isEmpty()) return std::nullopt;
    const ActionRulePtr last = steps.last();
    // Nothing can follow a last step whose verb ends the flow, so there is no card then. The last
    // step is that of the top chain, not one nested in an arm.
    if (endsFlow(last->verb)) return std::nullopt;
    const auto anchor = layout().ports.anchor(WirePort::of(WireNode::stepID(last->id), Slot::flowOut));
    if (!anchor) return std::nullopt;
    return NextSpot{clearOfNodes(QPointF(anchor->x() + 60 + 104, anchor->y())), last, m_scope.owner};
}

std::optional<StepOffer> WireBoardView::nextOffer() const
{
    // Without a next-step card there is nowhere to show an offer, so none is worked out.
    if (!nextSpot()) return std::nullopt;
    return StepSuggestions::nextOffer(m_store.ownerSteps(m_scope.owner), m_scope.owner, m_scope.screen,
                                      *m_store.project());
}

void WireBoardView::openFromStart()
{
    const auto spot = startSpot();
    if (!spot) return;
    std::optional<WirePort> from;
    if (m_scope.module)
        from = WirePort::start(WireNode::moduleID);
    else if (m_scope.object)
        from = WirePort::event(WireNode::objectID(m_scope.object->id), eventTrigger().value_or(ActionTrigger::tapped));
    openDrop(*spot, from);
}

void WireBoardView::takeOffer()
{
    // Both are read before the insert, since it gives the flow a new last step; spot->last is the
    // one the offered steps go after.
    const auto spot = nextSpot();
    const auto offer = nextOffer();
    if (!spot || !offer) return;
    m_store.insertSteps(offer->make(), spot->owner, ProjectStore::StepChain::top(), spot->last);
}

void WireBoardView::openAfterStep()
{
    const auto spot = nextSpot();
    if (!spot) return;
    openDrop(spot->centre, WirePort::of(WireNode::stepID(spot->last->id), Slot::flowOut));
}

// --- Cards and ports

QString WireBoardView::portHint(const WirePort& port) const
{
    switch (port.slot) {
    case Slot::event: {
        KelvasterObjectPtr object;
        const auto& project = *m_store.project();
        // The object is looked up in the project by the port's node, so events of listed objects
        // other than the scoped one are named too. The first break leaves one screen's objects;
        // the test after it ends the search through the screens.
        if (const auto id = layout().objectIDs.constFind(port.node); id != layout().objectIDs.cend()) {
            if (project.app && project.app->id == *id) {
                object = project.app;
            } else {
                for (const auto& screen : project.screens) {
                    for (const auto& candidate : screen->allObjects())
                        if (candidate->id == *id) {
                            object = candidate;
                            break;
                        }
                    if (object) break;
                }
            }
        }
        if (!object) object = m_scope.object;
        if (!object) return u"Pull a cable"_qs;
        return u"Pull a cable: what happens when "_qs + object->name + u" "_qs + phrase(port.trigger, object->kind());
    }
    case Slot::start:
        return u"What this module does, in order"_qs;
    case Slot::input:
        return u"The value passed in as "_qs + port.name + u" — pull it into a step"_qs;
    case Slot::flowIn:
        return u"What runs before this"_qs;
    case Slot::flowOut:
        return u"Then — pull to the next step, or into the open for the catalog"_qs;
    case Slot::flowYes: {
        const auto step = nodeStep(port.node);
        if (step) {
            if (step->verb == ActionVerb::forEachRow) return u"The steps that run once for every row"_qs;
            if (step->verb == ActionVerb::choose) return u"The cases — pull one out, or add one in the rail"_qs;
            if (step->verb == ActionVerb::whenValue) return u"The steps that run when it is this value"_qs;
        }
        return u"The steps under yes"_qs;
    }
    case Slot::flowNo:
        return u"The steps under no"_qs;
    case Slot::valueIn:
        return u"A value this step uses"_qs;
    case Slot::valueOut:
        return u"What this step wrote — pull it into a field or another step"_qs;
    }
    return {};
}

QString WireBoardView::stepSummary(const ActionRulePtr& shared) const
{
    const ActionRule& step = *shared;
    const auto& project = *m_store.project();
    KScreenPtr screen = m_scope.screen;
    // The narration needs a screen, so a board without one uses the project's first. If the
    // project has none, the text falls back to the verb's title.
    if (!screen && !project.screens.isEmpty()) screen = project.screens.first();
    QString text;
    std::optional<QString> condition;
    if (screen) {
        const auto narrated = Narration::stepsOf({shared}, project, *screen);
        if (!narrated.isEmpty()) {
            text = narrated.first().text;
            condition = narrated.first().condition;
        }
    }
    if (text.isEmpty()) text = title(step.verb);
    if (step.verb == ActionVerb::branch) {
        // A branch card shows a question: the text is cut at the first colon followed by a space,
        // so "If total is 3: play a sound" becomes "If total is 3?".
        const qsizetype colon = text.indexOf(u": "_qs);
        if (colon >= 0) return text.left(colon) + u"?"_qs;
    }
    // What holds the step back stands first, where the card's lines always show it: its "Only if"
    // changes whether it runs at all. (Its asking first is told by its own sentence.)
    if (step.condition) {
        // The condition "only if total is 3" and the text "Play a sound" give "Only if total is 3
        // — Play a sound". The stock phrase is used when the narration gave no condition.
        QString said = condition.value_or(u"only if its condition holds"_qs);
        said[0] = said[0].toUpper();
        text = said + u" \u2014 "_qs + text;
    }
    return text;
}

void WireBoardView::selectEvent(ActionTrigger trigger)
{
    m_store.setSelectedTrigger(trigger);
    m_store.selectStep(std::nullopt, false);
}

void WireBoardView::removeStep(const ActionRulePtr& step)
{
    // deleteStep is told the flow along with the step, so the handler that holds it is searched
    // for first. A step in none of them is taken to be in the scope's own flow.
    for (const auto& object : m_scope.objects)
        for (const auto& handler : object->handlers)
            if (treeContainsStep(handler->steps, step->id)) {
                m_store.deleteStep(step, StepOwner::handler(object->id, handler->trigger));
                return;
            }
    m_store.deleteStep(step, m_scope.owner);
}

void WireBoardView::tapStep(const ActionRulePtr& step, bool shift)
{
    takeFocus();
    m_store.selectStep(step->id, shift);
}

void WireBoardView::dragStep(QPointF translation, const ActionRulePtr& step, const WireNode& node)
{
    // The first move starts the drag and fixes the origin, the owner and the history depth that
    // later moves are measured against. A step already in the selection leaves the selection as it
    // is, so a group stays selected.
    if (!m_dragOrigin) {
        takeFocus();
        if (!m_store.selectedStepIDs().contains(step->id)) m_store.selectStep(step->id, false);
        m_dragOrigin = node.frame.topLeft();
        m_dragOwner = ownerOf(step);
        m_dragHistory = historyDepth();
    } else if (m_dragOwner && historyDepth() != m_dragHistory) {
        // A change was recorded while the step was held (Undo pressed mid-drag took the move so far
        // as a step of its own): the drag ended there, and the rest of it moves nothing.
        m_dragOwner.reset();
    }
    // After a drag has been cut short the origin stays set, so further moves end here instead of
    // starting a new drag. endStepDrag clears it.
    if (!m_dragOwner) return;
    // The translation counts from the start of the drag, so it is added to the fixed origin, not
    // to the last place. From (40, 20) a translation of (-60, 15) gives (0, 35), because negative
    // coordinates are held at 0.
    m_store.placeStep(*m_dragOwner, step->id,
                      WirePosition{std::max(0.0, m_dragOrigin->x() + translation.x()),
                                   std::max(0.0, m_dragOrigin->y() + translation.y())});
}

std::pair<qsizetype, qsizetype> WireBoardView::historyDepth() const
{
    // Both sizes are needed. If Undo first records the held move and then takes it back, (3, 0)
    // becomes (3, 1), which the undo size alone would not show. placeStep has to leave both sizes
    // as they are during a drag, or the next move would end it.
    return {m_store.undoStack().size(), m_store.redoStack().size()};
}

void WireBoardView::endStepDrag()
{
    m_dragOrigin.reset();
    // A drag cut short has no owner left, so the store is not told to finish it. Without a drag
    // under way this call does nothing.
    if (const auto owner = std::exchange(m_dragOwner, std::nullopt)) m_store.endPlacingSteps(*owner);
}

} // namespace kv
