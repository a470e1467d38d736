// The two whole boards: the flows of one or more objects, or the flow of one module, with their
// owner nodes on the left, the chains to their right, the value cables and the canvas size.
#include "core/authoring/WireLayout.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ModuleParameter.h"
#include "core/values/JsonWriter.h"

namespace kv {

// Stacks the objects downwards from y 30, skipping null ones. The value cables come last, because
// a step may take the result of one laid later, whose ports must exist by then.
WireLayout WireLayout::objectBoard(const QList<KelvasterObjectPtr>& objects, const QHash<QUuid, QString>& results,
                                   double extraWidth)
{
    WireLayout layout;
    double y = ownerLeft;
    for (const auto& object : objects) {
        if (!object) continue;
        const QList<ActionTrigger> triggers = object->offeredTriggers();
        const double h = objectHeight(triggers.size());
        const QString id = WireNode::objectID(object->id);
        WireNode node;
        node.id = id;
        node.kind = WireNode::Kind::object;
        node.frame = QRectF(ownerLeft, y, ownerWidth, h);
        node.object = object;
        node.triggers = triggers;
        layout.appendNode(std::move(node));
        layout.objectIDs.insert(id, object->id);
        // 43.5 is the 32-point header plus half a 23-point row, so a port sits at the middle of
        // its row: at 73.5 and 96.5 for the first two rows of an object at y 30.
        for (qsizetype row = 0; row < triggers.size(); ++row)
            layout.ports.insert(WirePort::event(id, triggers[row]),
                                {ownerLeft + ownerWidth, y + 43.5 + rowHeight * double(row)});

        double chainY = y;
        for (const ActionTrigger trigger : triggers) {
            const auto handler = object->handler(trigger);
            if (!handler || handler->steps.isEmpty()) continue;
            const double bottom = layout.layChain(handler->steps, WireChain::top(), chainLeft, chainY);
            // The cable ends at the first step's recorded frame rather than at chainLeft and
            // chainY, since a stored board position can put that step elsewhere.
            if (const auto first = layout.frames.constFind(handler->steps.first()->id);
                first != layout.frames.cend())
                layout.cables.append({u"e-"_qs + uuidText(object->id) + u"-"_qs + rawText(trigger),
                                      layout.ports.anchorOr(WirePort::event(id, trigger), QPointF(0, 0)),
                                      QPointF(first->left(), first->top() + flowInDrop), WireCable::Kind::flow,
                                      std::nullopt});
            chainY = bottom + innerGap;
        }
        // The next object clears both this node and its chains. With one trigger and one plain
        // step at y 30, the node ends at 95 and the chain at 108, so chainY is 134 and the next
        // object starts at 174.
        y = std::max(y + h, chainY) + objectGap;
    }
    layout.addValueCables(results, {}, extraWidth);
    return layout;
}

WireLayout WireLayout::moduleBoard(const KelvaModulePtr& module, const QHash<QUuid, QString>& results,
                                   double extraWidth)
{
    WireLayout layout;
    // Without a module the last pass still runs, so the board has no nodes but gets its minimum
    // size.
    if (!module) {
        layout.addValueCables(results, {}, extraWidth);
        return layout;
    }
    WireNode node;
    node.id = WireNode::moduleID;
    node.kind = WireNode::Kind::module;
    node.frame = QRectF(ownerLeft, ownerLeft, ownerWidth, moduleHeight(module->parameters.size()));
    node.module = module;
    layout.appendNode(std::move(node));
    const double portX = ownerLeft + ownerWidth;
    // The start row is centred at 30 + 43.5. The inputs follow one row apart, the first at 96.5.
    layout.ports.insert(WirePort::start(WireNode::moduleID), {portX, 73.5});
    QStringList names;
    for (qsizetype i = 0; i < module->parameters.size(); ++i) {
        const QString& name = module->parameters[i]->name;
        names.append(name);
        layout.ports.insert(WirePort::input(WireNode::moduleID, name), {portX, 73.5 + rowHeight * double(i + 1)});
    }
    layout.layChain(module->steps, WireChain::top(), chainLeft, ownerLeft);
    if (!module->steps.isEmpty())
        if (const auto first = layout.frames.constFind(module->steps.first()->id); first != layout.frames.cend())
            layout.cables.append({u"m-start"_qs,
                                  layout.ports.anchorOr(WirePort::start(WireNode::moduleID), QPointF(0, 0)),
                                  QPointF(first->left(), first->top() + flowInDrop), WireCable::Kind::flow,
                                  std::nullopt});
    layout.addValueCables(results, names, extraWidth);
    return layout;
}

// Needs all nodes and ports in place: it joins only ports already entered and sizes the canvas
// from the final frames.
void WireLayout::addValueCables(const QHash<QUuid, QString>& results, const QStringList& parameterNames,
                                double extraWidth)
{
    for (const auto& node : std::as_const(nodes)) {
        if (node.kind != WireNode::Kind::step || !node.step || !node.step->valueRef) continue;
        const auto valueIn = ports.anchor(WirePort::of(node.id, WirePort::Slot::valueIn));
        if (!valueIn) continue;
        const ValueRef& ref = *node.step->valueRef;
        const QString stepText = uuidText(node.step->id);
        // A matching module input wins over a step result, so a step gets at most one value cable.
        // An object board passes no names and skips this branch.
        if (ref.parameterName && parameterNames.contains(*ref.parameterName)) {
            if (const auto input = ports.anchor(WirePort::input(WireNode::moduleID, *ref.parameterName))) {
                cables.append({u"p-"_qs + stepText, *input, *valueIn, WireCable::Kind::value, std::nullopt});
                continue;
            }
        }
        // A reference to a step that is not on the board, or that has no value outlet, such as a
        // container, finds no port and draws nothing.
        if (ref.property == ValueRef::Property::result && ref.stepID) {
            if (const auto source = ports.anchor(WirePort::of(WireNode::stepID(*ref.stepID), WirePort::Slot::valueOut))) {
                std::optional<QString> label;
                if (const auto result = results.constFind(*ref.stepID); result != results.cend()) label = *result;
                cables.append({u"r-"_qs + stepText, *source, *valueIn, WireCable::Kind::value, label});
            }
        }
    }
    double right = 0;
    double lowest = 0;
    for (const auto& node : std::as_const(nodes)) {
        right = std::max(right, node.frame.right());
        lowest = std::max(lowest, node.frame.bottom());
    }
    // A lone module node ends at x 244; with no extra width that gives 364, which is raised to the
    // 1000-point minimum.
    size = QSizeF(std::max(extraWidth + right + canvasMargin, 1000.0),
                  nodes.isEmpty() ? 560.0 : std::max(lowest + canvasMargin, 560.0));
}

} // namespace kv
