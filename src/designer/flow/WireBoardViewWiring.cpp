// What the board's gestures do to the project: a cable pulled from one port to another wires the
// two, and a cable let go on the board or a click on its ground opens the drop catalogue, whose
// picked steps are placed where it was opened.
#include "designer/flow/WireBoardView.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/flow/WireCanvas.h"
#include "designer/steps/StepPickerView.h"
#include "platform/WindowPlacement.h"
#include "store/ProjectStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace kv {

namespace {

using Slot = WirePort::Slot;

} // namespace

// --- Wiring

void WireBoardView::connectPorts(const WirePort& from, const WirePort& to, const QHash<QString, QUuid>& objectIDs)
{
    if (from.node == to.node) return;
    // The starting slot decides which end is accepted: events, start and the flow slots need a
    // flowIn, input and valueOut need a valueIn. A mismatched end, or a node whose step isn't
    // found, returns before the store is changed.
    switch (from.slot) {
    case Slot::event: {
        if (to.slot != Slot::flowIn) return;
        const auto objectID = objectIDs.constFind(from.node);
        if (objectID == objectIDs.cend()) return;
        const auto target = nodeStep(to.node);
        if (!target) return;
        // A cable from another object's card rewires that object's handler but leaves the selected
        // trigger alone.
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
        const StepOwner owner = ownerOf(source);
        // A flowOut cable names the source as the step to follow. A yes or no cable names a chain
        // inside the source instead, so one from flowNo gives inside(source->id, false).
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
        // Stays null for an input cable, which carries a parameter name and no step; the choice of
        // ValueRef below depends on that.
        ActionRulePtr source;
        if (from.slot == Slot::valueOut) {
            source = nodeStep(from.node);
            if (!source) return;
        }
        const auto target = nodeStep(to.node);
        if (!target) return;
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

// Must agree with the last two cases of connectPorts, which ignore cables from these slots.
// WireCanvas asks it on a press, so such a port starts no pull.
bool WireBoardView::canStartCable(Slot slot)
{
    return slot != Slot::flowIn && slot != Slot::valueIn;
}

void WireBoardView::finishPull(const WirePort& from, QPointF point)
{
    // Connecting lays the board out again: keep what is read of the old layout.
    const WireLayout& now = layout();
    // A port within snapRadius wins over the card under the point. Failing that, the card stands
    // for its port: a valueOut cable let go on a step's card goes to its valueIn, a flowOut one to
    // its flowIn.
    std::optional<WirePort> target = WireLayout::nearestPort(now.ports, point, WireLayout::snapRadius);
    if (!target)
        if (const WireNode* node = now.nodeAt(point))
            target = WirePort::of(node->id, from.slot == Slot::valueOut ? Slot::valueIn : Slot::flowIn);
    // A target on the cable's own card doesn't count; letting go there falls through to the
    // catalogue.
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
    // The order matters: closeDrop clears the point and port of an earlier drop, so setDrop has to
    // follow it, and dropOwner below reads the port just stored. The port passed in must not be a
    // reference to m_dropFrom, which closeDrop empties.
    closeDrop();
    setDrop(point, from);
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(u"wireDropCatalogue"_qs);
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
        // A pointer to the dying popup is already null here, so a non-null m_popup would belong to
        // a newer catalogue, whose drop must stay.
        if (self && self->m_popup.isNull()) self->setDrop(std::nullopt, std::nullopt);
    });
    popup->show();
    // It opens at the point, moved in where it would run past the screen's edge (measured once
    // shown, at the size its picker asks for).
    const QPoint at = popup->pos();
    // A point on no screen at all falls back to the screen the board is on.
    if (const QScreen* shown = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : screen()) {
        const QRect frame = popup->frameGeometry();
        // A few points clear of the screen's edges, as a menu stands.
        constexpr int clear = 4;
        const QRect placed =
            WindowPlacement::keptInside(frame, shown->availableGeometry().adjusted(clear, clear, -clear, -clear));
        // Takes off just what the frame lost: a frame 400 high that fits into 360 makes the popup
        // 40 shorter, and one that already fits keeps its size.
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
    if (auto* popup = qobject_cast<QWidget*>(m_popup.data())) {
        m_popup = nullptr;
        m_picker = nullptr;
        // Closed from here: its end needs no more hearing.
        QObject::disconnect(popup, nullptr, this, nullptr);
        popup->hide();
        // Deleted later, not at once: placePicked gets here from the picker's own callback, so the
        // picker is still running.
        popup->deleteLater();
    }
    if (m_dropPoint || m_dropFrom) setDrop(std::nullopt, std::nullopt);
}

StepOwner WireBoardView::dropOwner() const
{
    // Who owns steps dropped now. A module board, or a drop with no cable, uses the board's own
    // owner; otherwise the cable's starting port decides, with the board's owner as the fallback
    // wherever the lookup fails.
    if (m_scope.module || !m_dropFrom) return m_scope.owner;
    if (m_dropFrom->slot == Slot::event) {
        // Held in a local because the iterator found below points into its objectIDs.
        const WireLayout fresh = buildLayout();
        if (const auto id = fresh.objectIDs.constFind(m_dropFrom->node); id != fresh.objectIDs.cend())
            return StepOwner::handler(*id, m_dropFrom->trigger);
    }
    if (!m_dropFrom->node.startsWith(u"step-"_qs)) return m_scope.owner;
    const auto step = nodeStep(m_dropFrom->node);
    if (!step) return m_scope.owner;
    // The step may belong to a handler other than the board's own, so the handlers of all the
    // scope's objects are searched and the first one holding it wins.
    for (const auto& object : m_scope.objects)
        for (const auto& handler : object->handlers)
            if (findStep(handler->steps, step->id)) return StepOwner::handler(object->id, handler->trigger);
    return m_scope.owner;
}

void WireBoardView::placePicked(const QList<ActionRulePtr>& steps, QPointF point)
{
    if (steps.isEmpty()) return;
    const ActionRulePtr first = steps.first();
    // Just the first step is pinned to the drop point; the rest of the pick gets no position here.
    first->position = WirePosition{point.x(), point.y()};
    // The port, the owner and the object ids are read before closeDrop, which clears m_dropFrom;
    // dropOwner called after it would see no cable.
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
        // The layout's object for this port comes first, then the object the board is scoped to.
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
        // Set before the insertion, so the step enters the project already reading the parameter
        // the cable came from.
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
        // The source may sit inside a container, so its own chain is looked up: for a source in
        // the yes side of a branch, the steps follow it there and not at the top level.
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
        // Steps pulled from a choose are wrapped in a new whenValue case, since its inner chain
        // holds cases. The case goes into the true chain whichever side was pulled, and it is
        // selected in place of the first step.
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
        // Uses the owner worked out before closeDrop, which for a step's valueOut can be the
        // handler that holds the step.
        insertAtEnd(drop, ProjectStore::StepChain::top());
        selectFirst();
        return;
    }
}

} // namespace kv
