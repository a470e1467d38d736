#pragma once

// The wiring board as values: nodes (an object with one port per event, a module with its start
// and inputs, one card per step), the ports on their edges and the cables between them, laid out
// afresh from the model every time the board is drawn. Nothing here is stored in a project: the
// only layout state a project keeps is a step's own board position.
//
// Board coordinates are points of the unscaled canvas, origin at the top left, y growing
// downwards.

#include "core/models/behaviour/ActionTrigger.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

namespace kv {

class ActionRule;
class KelvaModule;
class KelvasterObject;
using ActionRulePtr = std::shared_ptr<ActionRule>;
using KelvaModulePtr = std::shared_ptr<KelvaModule>;
using KelvasterObjectPtr = std::shared_ptr<KelvasterObject>;

// Which step list of its owner holds a step: the owner's own steps, or the then- or else-list of a
// step. The same two fields as the store's step chain, so the board converts one into the other.
struct WireChain
{
    std::optional<QUuid> parent; // none: the owner's own steps
    bool isThen = true;

    static WireChain top() { return {}; }
    static WireChain inside(const QUuid& parent, bool isThen) { return {parent, isThen}; }
    bool operator==(const WireChain&) const = default;
};

// One port of a node: which node, and which of its ports.
struct WirePort
{
    enum class Slot { event, start, input, flowIn, flowOut, flowYes, flowNo, valueIn, valueOut };

    QString node;
    Slot slot = Slot::flowIn;
    ActionTrigger trigger = ActionTrigger::tapped; // only for an event port
    QString name;                                  // only for an input port: the parameter's name

    static WirePort event(const QString& node, ActionTrigger trigger) { return {node, Slot::event, trigger, {}}; }
    static WirePort start(const QString& node) { return {node, Slot::start, ActionTrigger::tapped, {}}; }
    static WirePort input(const QString& node, const QString& name)
    {
        return {node, Slot::input, ActionTrigger::tapped, name};
    }
    static WirePort of(const QString& node, Slot slot) { return {node, slot, ActionTrigger::tapped, {}}; }

    // Same node and same slot; an event port also by its trigger, an input port by its name.
    bool operator==(const WirePort& other) const;
};

size_t qHash(const WirePort& port, size_t seed = 0);

struct WireNode
{
    enum class Kind { object, module, step };

    QString id;
    Kind kind = Kind::step;
    QRectF frame;
    WireChain chain; // for a step: the list that holds it; object and module nodes carry top

    // The model's own instances, never copies; only the one of the node's kind is set.
    KelvasterObjectPtr object;
    QList<ActionTrigger> triggers; // an object's offered triggers, one event row each
    KelvaModulePtr module;
    ActionRulePtr step;

    static QString objectID(const QUuid& id);
    static QString stepID(const QUuid& id);
    static inline const QString moduleID = QStringLiteral("module");
    // The step id a "step-" node id names; none for any other node id or an unreadable one.
    static std::optional<QUuid> stepOf(const QString& nodeID);
};

// The ports of a board with their anchors, in the order they were entered.
class WirePorts
{
public:
    void insert(const WirePort& port, QPointF anchor);
    bool contains(const WirePort& port) const { return m_index.contains(port); }
    std::optional<QPointF> anchor(const WirePort& port) const;
    // The anchor, or the point given when the port is not on the board.
    QPointF anchorOr(const WirePort& port, QPointF fallback) const;
    qsizetype size() const { return m_entries.size(); }
    const QList<std::pair<WirePort, QPointF>>& entries() const { return m_entries; }

private:
    QList<std::pair<WirePort, QPointF>> m_entries;
    QHash<WirePort, qsizetype> m_index;
};

struct WireCable
{
    enum class Kind { flow, yes, no, value };

    QString id;
    QPointF from;
    QPointF to;
    Kind kind = Kind::flow;
    std::optional<QString> label; // only a result cable carries one

    // Whether the cable starts or ends at the port's anchor (within half a point on both axes).
    static bool endsAt(const WireCable& cable, const WirePorts& anchors, const WirePort& port);
};

struct WireLayout
{
    // Sizes and gaps of the board, in points.
    static constexpr double stepWidth = 208;
    static constexpr double plainStepHeight = 78;
    static constexpr double containerStepHeight = 92;
    static constexpr double stepAdvance = 68;
    static constexpr double innerIndent = 60;
    static constexpr double afterInnerAdvance = 276;
    static constexpr double innerGap = 26;
    static constexpr double flowInDrop = 22;
    static constexpr double ownerLeft = 30;
    static constexpr double ownerWidth = 214;
    static constexpr double rowHeight = 23;
    static constexpr double ownerHeader = 32;
    static constexpr double ownerMargin = 10;
    static constexpr double chainLeft = 304;
    static constexpr double objectGap = 40;
    static constexpr double canvasMargin = 120;
    static constexpr double snapRadius = 26;

    QList<WireNode> nodes;   // in placement order: a later node lies above an earlier one
    QList<WireCable> cables; // in creation order
    WirePorts ports;
    QHash<QString, QUuid> objectIDs; // object node id to object id; empty on a module board
    QSizeF size{1200, 700};
    // Node frames by step id, for one build: later placements find a list's first step here.
    QHash<QUuid, QRectF> frames;

    // The right-most node edge so far (0 without nodes), kept as nodes are added.
    double rightmost() const { return m_rightmost; }
    void appendNode(WireNode node);

    // The node under the point (frames grown by 2 points), the last placed winning; none off them.
    const WireNode* nodeAt(QPointF point) const;
    // The port whose anchor lies nearest to the point and at most `radius` away; the first met
    // wins among equally near ones.
    static std::optional<WirePort> nearestPort(const WirePorts& ports, QPointF point, double radius);

    // Places the list from (x, y) with its inner lists, ports and flow, yes and no cables; gives
    // the lowest bottom edge reached (at least y).
    double layChain(const QList<ActionRulePtr>& steps, const WireChain& chain, double x, double y);
    // Forgets the stored board position of every step of the list, at every depth.
    static void forgetPositions(const QList<ActionRulePtr>& steps);

    // The flows of the objects, each object's node with one event row per offered trigger.
    static WireLayout objectBoard(const QList<KelvasterObjectPtr>& objects, const QHash<QUuid, QString>& results,
                                  double extraWidth);
    // A module's flow, its node with the start row and one row per input.
    static WireLayout moduleBoard(const KelvaModulePtr& module, const QHash<QUuid, QString>& results,
                                  double extraWidth);
    // The value cables (module inputs and step results) and the canvas size: the last pass.
    void addValueCables(const QHash<QUuid, QString>& results, const QStringList& parameterNames, double extraWidth);

    // Steps that hold inner lists: taller nodes, their own ports and labels.
    static bool isContainer(const ActionRule& step);
    static double stepHeight(const ActionRule& step);
    // Whether a step of the verb offers a port that takes a value, or one whose result leaves.
    static bool hasValueIn(const ActionRule& step);
    static bool hasValueOut(const ActionRule& step);
    // Node height of an object with that many offered triggers, or of a module with that many inputs.
    static double objectHeight(qsizetype triggers);
    static double moduleHeight(qsizetype parameters);

private:
    double m_rightmost = 0;
};

} // namespace kv
