// The board's values and the placement of one step list: each list runs from left to right on one
// line, each inner list opens to the right of the step that holds it.
#include "core/authoring/WireLayout.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/values/JsonWriter.h"

#include <cmath>

namespace kv {

// Trigger and name count just for event and input ports; on other slots they are ignored. qHash
// below must read the same fields, or equal ports could hash differently and WirePorts would miss
// them.
bool WirePort::operator==(const WirePort& other) const
{
    if (node != other.node || slot != other.slot) return false;
    if (slot == Slot::event) return trigger == other.trigger;
    if (slot == Slot::input) return name == other.name;
    return true;
}

size_t qHash(const WirePort& port, size_t seed)
{
    const int slot = int(port.slot);
    if (port.slot == WirePort::Slot::event) return qHashMulti(seed, port.node, slot, rawText(port.trigger));
    if (port.slot == WirePort::Slot::input) return qHashMulti(seed, port.node, slot, port.name);
    return qHashMulti(seed, port.node, slot);
}

QString WireNode::objectID(const QUuid& id)
{
    return u"object-"_qs + uuidText(id);
}

QString WireNode::stepID(const QUuid& id)
{
    return u"step-"_qs + uuidText(id);
}

std::optional<QUuid> WireNode::stepOf(const QString& nodeID)
{
    if (!nodeID.startsWith(u"step-"_qs)) return std::nullopt;
    const QStringView rest = QStringView(nodeID).mid(5);
    // A UUID's text form only: braces or anything else around it do not read as one.
    if (rest.size() != 36) return std::nullopt;
    const QUuid id = QUuid::fromString(rest);
    // fromString gives a null UUID for text it cannot read, so null is reported as no step.
    if (id.isNull()) return std::nullopt;
    return id;
}

// A port entered twice keeps its first place in the order and takes the new anchor. Entries are
// never removed, which keeps the positions stored in m_index valid.
void WirePorts::insert(const WirePort& port, QPointF anchor)
{
    if (const auto at = m_index.constFind(port); at != m_index.cend()) {
        m_entries[*at].second = anchor;
        return;
    }
    m_index.insert(port, m_entries.size());
    m_entries.append({port, anchor});
}

std::optional<QPointF> WirePorts::anchor(const WirePort& port) const
{
    const auto at = m_index.constFind(port);
    if (at == m_index.cend()) return std::nullopt;
    return m_entries[*at].second;
}

QPointF WirePorts::anchorOr(const WirePort& port, QPointF fallback) const
{
    return anchor(port).value_or(fallback);
}

// Compares places, not identities, because a cable stores its two points and no ports. With the
// anchor at (244, 73.5), an end at (244.4, 73.5) matches and one at (244.5, 73.5) does not.
bool WireCable::endsAt(const WireCable& cable, const WirePorts& anchors, const WirePort& port)
{
    const QPointF p = anchors.anchorOr(port, QPointF(-1, -1));
    const auto near = [&](QPointF q) { return std::abs(q.x() - p.x()) < 0.5 && std::abs(q.y() - p.y()) < 0.5; };
    return near(cable.from) || near(cable.to);
}

// Nodes must be added through here, since layChain uses m_rightmost to place the step after a
// container. The first node sets the edge outright, so a negative edge counts too.
void WireLayout::appendNode(WireNode node)
{
    m_rightmost = nodes.isEmpty() ? node.frame.right() : std::max(m_rightmost, node.frame.right());
    nodes.append(std::move(node));
}

// The pointer leads into `nodes` and holds only until that list changes.
const WireNode* WireLayout::nodeAt(QPointF point) const
{
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
        const QRectF grown = it->frame.adjusted(-2, -2, 2, 2);
        // Edges count as inside, as a closed rectangle does.
        if (point.x() >= grown.left() && point.x() <= grown.right() && point.y() >= grown.top() &&
            point.y() <= grown.bottom())
            return &*it;
    }
    return nullptr;
}

std::optional<WirePort> WireLayout::nearestPort(const WirePorts& ports, QPointF point, double radius)
{
    std::optional<WirePort> best;
    double bestDistance = 0;
    for (const auto& [port, anchor] : ports.entries()) {
        const double distance = std::hypot(anchor.x() - point.x(), anchor.y() - point.y());
        // A port exactly at the radius still counts. The strict comparison below keeps the earlier
        // entry when two are equally near.
        if (distance > radius) continue;
        if (!best || distance < bestDistance) {
            best = port;
            bestDistance = distance;
        }
    }
    return best;
}

// These verbs have their own cases in enterWireStepPorts and layChain. A new container verb needs
// all three places, or its inner lists would not be laid out.
bool WireLayout::isContainer(const ActionRule& step)
{
    switch (step.verb) {
    case ActionVerb::forEachRow:
    case ActionVerb::choose:
    case ActionVerb::whenValue:
    case ActionVerb::branch:
        return true;
    default:
        return false;
    }
}

double WireLayout::stepHeight(const ActionRule& step)
{
    return isContainer(step) ? containerStepHeight : plainStepHeight;
}

bool WireLayout::hasValueIn(const ActionRule& step)
{
    return valueLabel(step.verb).has_value();
}

// enterWireStepPorts asks this only for steps that are not containers; without the port it enters,
// addValueCables draws no result cable from the step.
bool WireLayout::hasValueOut(const ActionRule& step)
{
    switch (step.verb) {
    case ActionVerb::lookupValue:
    case ActionVerb::addUp:
    case ActionVerb::calculate:
    case ActionVerb::setText:
    case ActionVerb::setValue:
    case ActionVerb::clearText:
    case ActionVerb::copyValue:
    case ActionVerb::useLocation:
    case ActionVerb::distanceTo:
    case ActionVerb::readTag:
    case ActionVerb::setVariable:
    case ActionVerb::lookUpPlace:
    case ActionVerb::translate:
    case ActionVerb::summarize:
    case ActionVerb::rewrite:
    case ActionVerb::extract:
    case ActionVerb::classify:
    case ActionVerb::ask:
    case ActionVerb::sentiment:
    case ActionVerb::detectLanguage:
    case ActionVerb::dictate:
    case ActionVerb::fetchURL:
        return true;
    default:
        return false;
    }
}

// Keeps room for one row even without triggers: 0 triggers give 32 + 23 + 10 = 65, and 3 give 111.
double WireLayout::objectHeight(qsizetype triggers)
{
    return ownerHeader + rowHeight * double(std::max<qsizetype>(triggers, 1)) + ownerMargin;
}

// The extra row is the start row, so 2 inputs give 32 + 3 * 23 + 10 = 111.
double WireLayout::moduleHeight(qsizetype parameters)
{
    return ownerHeader + rowHeight * double(parameters + 1) + ownerMargin;
}

namespace {

// The ports of one step node at their anchors on the frame.
void enterWireStepPorts(WirePorts& ports, const QString& node, const ActionRule& step, const QRectF& f)
{
    using Slot = WirePort::Slot;
    // The same drop as flowInDrop, where the incoming flow cables end; the two must change
    // together, or cables would miss the port.
    ports.insert(WirePort::of(node, Slot::flowIn), {f.left(), f.top() + 22});
    if (WireLayout::hasValueIn(step)) ports.insert(WirePort::of(node, Slot::valueIn), {f.left(), f.bottom() - 16});
    switch (step.verb) {
    case ActionVerb::choose:
    case ActionVerb::forEachRow:
        ports.insert(WirePort::of(node, Slot::flowYes), {f.right(), f.top() + 34});
        ports.insert(WirePort::of(node, Slot::flowOut), {f.right(), f.top() + 62});
        break;
    // There is no flowOut here, so layChain draws no cable from this step to one after it in the
    // same list.
    case ActionVerb::whenValue:
        ports.insert(WirePort::of(node, Slot::flowYes), {f.right(), f.top() + 34});
        break;
    case ActionVerb::branch:
        ports.insert(WirePort::of(node, Slot::flowYes), {f.right(), f.top() + 34});
        ports.insert(WirePort::of(node, Slot::flowNo), {f.right(), f.top() + 62});
        break;
    default:
        ports.insert(WirePort::of(node, Slot::flowOut), {f.right(), f.top() + 22});
        if (WireLayout::hasValueOut(step)) ports.insert(WirePort::of(node, Slot::valueOut), {f.right(), f.bottom() - 16});
        break;
    }
}

} // namespace

// A step is entered in nodes, frames and ports before its inner lists are laid, because the cables
// to those lists start from its ports. Steps must not be null; an empty list places nothing and
// gives back y.
double WireLayout::layChain(const QList<ActionRulePtr>& steps, const WireChain& chain, double x, double y)
{
    using Slot = WirePort::Slot;
    if (steps.isEmpty()) return y;
    double runningX = x;
    double bottom = y;
    ActionRulePtr previous;
    // The cable from a port to the flow-in of the list's first step, when both are on the board.
    const auto joinFirst = [&](const QString& id, WireCable::Kind kind, const WirePort& from, const QUuid& first) {
        const auto frame = frames.constFind(first);
        if (frame == frames.cend()) return;
        cables.append({id, ports.anchorOr(from, QPointF(0, 0)), QPointF(frame->left(), frame->top() + flowInDrop),
                       kind, std::nullopt});
    };

    for (const auto& step : steps) {
        const double h = stepHeight(*step);
        // A stored position replaces both coordinates for this step alone; the next step without
        // one is back on the list's own y.
        const QPointF origin = step->position ? QPointF(step->position->x, step->position->y) : QPointF(runningX, y);
        const QRectF frame(origin, QSizeF(stepWidth, h));
        const QString id = WireNode::stepID(step->id);
        WireNode node;
        node.id = id;
        node.kind = WireNode::Kind::step;
        node.frame = frame;
        node.chain = chain;
        node.step = step;
        appendNode(std::move(node));
        frames.insert(step->id, frame);
        enterWireStepPorts(ports, id, *step, frame);

        if (previous) {
            const WirePort out = WirePort::of(WireNode::stepID(previous->id), Slot::flowOut);
            if (const auto anchor = ports.anchor(out))
                cables.append({u"f-"_qs + uuidText(previous->id) + u"-"_qs + uuidText(step->id), *anchor,
                               QPointF(frame.left(), frame.top() + flowInDrop), WireCable::Kind::flow,
                               std::nullopt});
        }
        bottom = std::max(bottom, frame.bottom());

        const WirePort yes = WirePort::of(id, Slot::flowYes);
        switch (step->verb) {
        case ActionVerb::forEachRow:
        case ActionVerb::whenValue: {
            const double b = layChain(step->thenSteps, WireChain::inside(step->id, true), frame.right() + innerIndent,
                                      frame.top());
            if (!step->thenSteps.isEmpty())
                joinFirst(u"y-"_qs + uuidText(step->id), WireCable::Kind::yes, yes, step->thenSteps.first()->id);
            bottom = std::max(bottom, b);
            break;
        }
        case ActionVerb::choose: {
            const double armX = frame.right() + innerIndent;
            double armY = frame.top();
            // An arm is laid as a list of its own, so arms stack downwards instead of running to
            // the right. Entries that are not whenValue get no node.
            for (const auto& arm : step->thenSteps) {
                if (arm->verb != ActionVerb::whenValue) continue;
                const double b = layChain({arm}, WireChain::inside(step->id, true), armX, armY);
                joinFirst(u"a-"_qs + uuidText(arm->id), WireCable::Kind::yes, yes, arm->id);
                const auto armFrame = frames.constFind(arm->id);
                const double armBottom = armFrame == frames.cend() ? armY : armFrame->bottom();
                // A choose at (304, 30) puts its arms at x 572. A first arm without steps spans y
                // 30 to 122, so the second starts at 148.
                armY = std::max(b, armBottom) + innerGap;
                bottom = std::max(bottom, armY);
            }
            break;
        }
        case ActionVerb::branch: {
            const double t = layChain(step->thenSteps, WireChain::inside(step->id, true), frame.right() + innerIndent,
                                      frame.top());
            if (!step->thenSteps.isEmpty())
                joinFirst(u"y-"_qs + uuidText(step->id), WireCable::Kind::yes, yes, step->thenSteps.first()->id);
            // The else-list starts below both the then-list and the branch itself. A branch at y
            // 30 ends at 122; with a then-list of one plain step ending at 108, the else-list
            // starts at 148.
            const double elseY = std::max(t, frame.bottom()) + innerGap;
            const double e = layChain(step->elseSteps, WireChain::inside(step->id, false), frame.right() + innerIndent,
                                      elseY);
            if (!step->elseSteps.isEmpty())
                joinFirst(u"n-"_qs + uuidText(step->id), WireCable::Kind::no, WirePort::of(id, Slot::flowNo),
                          step->elseSteps.first()->id);
            bottom = std::max(bottom, e);
            break;
        }
        default:
            break;
        }

        // m_rightmost covers the whole board so far, inner steps included, so the next step clears
        // them. If a container at x 304 has one plain inner step at 572, and nothing lies further
        // right, the edge is 780 and the next step goes to 1056; after a plain step at 304 it goes
        // to 580.
        if (isContainer(*step))
            runningX = std::max(m_rightmost, runningX) + afterInnerAdvance;
        else
            runningX = frame.right() + stepAdvance;
        previous = step;
    }
    return bottom;
}

// Changes the model's own steps, which the nodes share. A layout already built keeps its frames;
// the automatic places show with the next build.
void WireLayout::forgetPositions(const QList<ActionRulePtr>& steps)
{
    for (const auto& step : steps) {
        step->position.reset();
        forgetPositions(step->thenSteps);
        forgetPositions(step->elseSteps);
    }
}

} // namespace kv
