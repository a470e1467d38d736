/*
 * Checks the geometry WireLayout computes for steps, objects and modules as exact numbers: frames,
 * port anchors, cable ends and canvas sizes. The layout tests build steps with wireStep, place
 * them through layChain or through objectBoard and moduleBoard, then find nodes and cables again
 * by step id. The expected numbers rest on a few distances: a step is 208 wide, a plain step
 * starts 276 right of the one before it, a nested list starts 60 right of its owner's edge, and
 * stacked lists are 26 apart. The WireModel tests at the top need no steps and cover ids, port
 * keys and hit testing.
 */
#include "core/authoring/WireLayout.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ModuleParameter.h"
#include "core/values/JsonWriter.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using Slot = WirePort::Slot;

// Both lists default to empty, which gives a plain step or a branch with one side left out. The
// lists hold pointers to the test's own steps, so a valueRef or position set after nesting still
// reaches the layout.
ActionRulePtr wireStep(ActionVerb verb, QList<ActionRulePtr> then = {}, QList<ActionRulePtr> otherwise = {})
{
    auto step = ActionRule::make(verb);
    step->thenSteps = std::move(then);
    step->elseSteps = std::move(otherwise);
    return step;
}

// ADD_FAILURE records the miss but does not stop the test, so the function still has to return
// something; the static empty node keeps that reference valid. For a step that is found, the
// reference points into layout.nodes and must not outlive the layout.
const WireNode& nodeOf(const WireLayout& layout, const ActionRulePtr& step)
{
    for (const auto& node : layout.nodes)
        if (node.id == WireNode::stepID(step->id)) return node;
    static const WireNode none;
    ADD_FAILURE() << "no node for the step";
    return none;
}

// Keeps the order of layout.cables, so comparing with a whole list checks order and count as well
// as the ids.
QStringList cableIDs(const WireLayout& layout)
{
    QStringList ids;
    for (const auto& cable : layout.cables)
        ids << cable.id;
    return ids;
}

// Null is a useful answer here: some tests expect it as proof that a cable was left out, the
// others guard with ASSERT_NE before reading the cable. The pointer refers into layout.cables and
// is good only as long as that list is.
const WireCable* cableNamed(const WireLayout& layout, const QString& id)
{
    for (const auto& cable : layout.cables)
        if (cable.id == id) return &cable;
    return nullptr;
}

QString idOf(const ActionRulePtr& step)
{
    return uuidText(step->id);
}

} // namespace

TEST(WireModel, NodeIdsAreUpperCaseUuidTextsAndReadBack)
{
    const QUuid id = QUuid::fromString(u"8f0e4a3c-1b2d-4e5f-9a6b-7c8d9e0f1a2b"_qs);
    EXPECT_EQ(WireNode::objectID(id), u"object-8F0E4A3C-1B2D-4E5F-9A6B-7C8D9E0F1A2B"_qs);
    EXPECT_EQ(WireNode::stepID(id), u"step-8F0E4A3C-1B2D-4E5F-9A6B-7C8D9E0F1A2B"_qs);
    EXPECT_EQ(WireNode::stepOf(WireNode::stepID(id)), id);
    // Rejection takes more than a UUID check. The object id holds a valid UUID behind the wrong
    // prefix, and the last text has the braces that QUuid::fromString accepts by itself, so
    // passing the rest of the text to it would not be enough.
    EXPECT_EQ(WireNode::stepOf(u"step-nonsense"_qs), std::nullopt);
    EXPECT_EQ(WireNode::stepOf(u"object-8F0E4A3C-1B2D-4E5F-9A6B-7C8D9E0F1A2B"_qs), std::nullopt);
    EXPECT_EQ(WireNode::stepOf(u"step-{8F0E4A3C-1B2D-4E5F-9A6B-7C8D9E0F1A2B}"_qs), std::nullopt);
}

TEST(WireModel, PortsDifferByNodeSlotTriggerAndName)
{
    EXPECT_NE(WirePort::of(u"step-A"_qs, Slot::flowOut), WirePort::of(u"step-B"_qs, Slot::flowOut));
    EXPECT_NE(WirePort::input(u"module"_qs, u"count"_qs), WirePort::input(u"module"_qs, u"name"_qs));
    EXPECT_NE(WirePort::event(u"object-A"_qs, ActionTrigger::textChanged),
              WirePort::event(u"object-A"_qs, ActionTrigger::editingEnded));
    EXPECT_EQ(WirePort::event(u"object-A"_qs, ActionTrigger::tapped), WirePort::event(u"object-A"_qs, ActionTrigger::tapped));
    // QHash replaces the value when an equal key comes in, so a size of 4 shows that no two keys
    // merged, though one pair differs by name alone and the other by node alone.
    QHash<WirePort, int> keys;
    keys.insert(WirePort::input(u"module"_qs, u"count"_qs), 1);
    keys.insert(WirePort::input(u"module"_qs, u"name"_qs), 2);
    keys.insert(WirePort::of(u"step-A"_qs, Slot::flowOut), 3);
    keys.insert(WirePort::of(u"step-B"_qs, Slot::flowOut), 4);
    EXPECT_EQ(keys.size(), 4);
}

TEST(WireModel, NodeAtGrowsFramesByTwoPointsAndTheLastPlacedWins)
{
    WireLayout layout;
    WireNode below;
    below.id = u"below"_qs;
    below.frame = QRectF(100, 100, 208, 78);
    WireNode above;
    above.id = u"above"_qs;
    above.frame = QRectF(200, 150, 208, 78);
    layout.appendNode(below);
    layout.appendNode(above);

    // With 2 points added on each side, the first frame starts at x 98 and the second ends at
    // {410, 230}; points exactly on those edges still hit, while 97.9 misses. {250, 160} lies in
    // both frames, and the node appended last answers.
    ASSERT_NE(layout.nodeAt({98, 100}), nullptr);
    EXPECT_EQ(layout.nodeAt({98, 100})->id, u"below"_qs);
    EXPECT_EQ(layout.nodeAt({97.9, 100}), nullptr);
    EXPECT_EQ(layout.nodeAt({250, 160})->id, u"above"_qs);
    EXPECT_EQ(layout.nodeAt({410, 230})->id, u"above"_qs);
    EXPECT_EQ(layout.nodeAt({600, 600}), nullptr);
}

TEST(WireModel, NearestPortTakesTheRadiusInclusivelyAndTheFirstOfEquals)
{
    WirePorts ports;
    ports.insert(WirePort::of(u"a"_qs, Slot::flowIn), {100, 100});
    ports.insert(WirePort::of(u"b"_qs, Slot::flowIn), {152, 100});
    // At x 126 both ports are exactly 26 away, so the radius itself counts and the port inserted
    // first wins. At 127 the distances are 27 and 25, which leaves b. {100, 127} is 27 from a and
    // farther from b, so nothing is in reach.
    EXPECT_EQ(WireLayout::nearestPort(ports, {126, 100}, 26), WirePort::of(u"a"_qs, Slot::flowIn));
    EXPECT_EQ(WireLayout::nearestPort(ports, {127, 100}, 26), WirePort::of(u"b"_qs, Slot::flowIn));
    EXPECT_EQ(WireLayout::nearestPort(ports, {100, 127}, 26), std::nullopt);
    EXPECT_EQ(WireLayout::nearestPort(ports, {100, 126}, 26), WirePort::of(u"a"_qs, Slot::flowIn));
}

TEST(WireModel, CableEndsAtAPortWithinHalfAPoint)
{
    // The tolerance applies to x and y separately: b is off by 0.4 on both axes, about 0.57 in a
    // straight line, and still matches. It is also exclusive, since c is off by exactly 0.5 and
    // does not. A port that was never inserted gives false.
    WirePorts ports;
    ports.insert(WirePort::of(u"a"_qs, Slot::flowOut), {512, 52});
    ports.insert(WirePort::of(u"b"_qs, Slot::flowIn), {580.4, 52.4});
    ports.insert(WirePort::of(u"c"_qs, Slot::flowIn), {580.5, 52});
    const WireCable cable{u"f-x-y"_qs, {512, 52}, {580, 52}, WireCable::Kind::flow, std::nullopt};
    EXPECT_TRUE(WireCable::endsAt(cable, ports, WirePort::of(u"a"_qs, Slot::flowOut)));
    EXPECT_TRUE(WireCable::endsAt(cable, ports, WirePort::of(u"b"_qs, Slot::flowIn)));
    EXPECT_FALSE(WireCable::endsAt(cable, ports, WirePort::of(u"c"_qs, Slot::flowIn)));
    EXPECT_FALSE(WireCable::endsAt(cable, ports, WirePort::of(u"missing"_qs, Slot::flowIn)));
}

TEST(WireChainLayout, EmptyListAddsNothing)
{
    WireLayout layout;
    // The last two arguments are the left edge and the top of the line. Without steps the returned
    // bottom is that top, unchanged.
    EXPECT_EQ(layout.layChain({}, WireChain::top(), 304, 30), 30);
    EXPECT_TRUE(layout.nodes.isEmpty());
    EXPECT_EQ(layout.ports.size(), 0);
}

TEST(WireChainLayout, ThreePlainStepsRunOnOneLine)
{
    const auto a = wireStep(ActionVerb::showAlert);
    const auto b = wireStep(ActionVerb::goBack);
    const auto c = wireStep(ActionVerb::setText);
    WireLayout layout;
    // The result is the bottom of the line, 30 + 78 = 108. A step of 208 and a gap of 68 make the
    // 276 between left edges: 304, 580, 856.
    EXPECT_EQ(layout.layChain({a, b, c}, WireChain::top(), 304, 30), 108);
    ASSERT_EQ(layout.nodes.size(), 3);
    EXPECT_EQ(nodeOf(layout, a).frame, QRectF(304, 30, 208, 78));
    EXPECT_EQ(nodeOf(layout, b).frame, QRectF(580, 30, 208, 78));
    EXPECT_EQ(nodeOf(layout, c).frame, QRectF(856, 30, 208, 78));
    EXPECT_EQ(cableIDs(layout), (QStringList{u"f-"_qs + idOf(a) + u"-"_qs + idOf(b),
                                             u"f-"_qs + idOf(b) + u"-"_qs + idOf(c)}));
    EXPECT_EQ(layout.cables[0].from, QPointF(512, 52));
    EXPECT_EQ(layout.cables[0].to, QPointF(580, 52));

    // A show-alert step takes a value, set-text takes one and writes a result; go-back has neither.
    const QString sa = WireNode::stepID(a->id);
    const QString sc = WireNode::stepID(c->id);
    // Flow ports sit 22 below a plain step's top and value ports 62 below, inputs on the left edge
    // and outputs on the right. For the third step that puts the result at 856 + 208 = 1064 and 30
    // + 62 = 92.
    EXPECT_EQ(layout.ports.anchor(WirePort::of(sa, Slot::flowIn)), QPointF(304, 52));
    EXPECT_EQ(layout.ports.anchor(WirePort::of(sa, Slot::valueIn)), QPointF(304, 92));
    EXPECT_FALSE(layout.ports.contains(WirePort::of(sa, Slot::valueOut)));
    EXPECT_FALSE(layout.ports.contains(WirePort::of(WireNode::stepID(b->id), Slot::valueIn)));
    EXPECT_EQ(layout.ports.anchor(WirePort::of(sc, Slot::valueOut)), QPointF(1064, 92));
}

TEST(WireChainLayout, ForEachRowOpensItsBodyToTheRight)
{
    const auto first = wireStep(ActionVerb::showAlert);
    const auto second = wireStep(ActionVerb::showAlert);
    const auto loop = wireStep(ActionVerb::forEachRow, {first, second});
    const auto after = wireStep(ActionVerb::goBack);
    WireLayout layout;
    // The bottom is the lower of loop and body: 30 + 92 = 122 against 30 + 78 = 108. The body
    // shares the loop's top and starts at 304 + 208 + 60 = 572.
    EXPECT_EQ(layout.layChain({loop, after}, WireChain::top(), 304, 30), 122);
    EXPECT_EQ(nodeOf(layout, loop).frame, QRectF(304, 30, 208, 92));
    EXPECT_EQ(nodeOf(layout, first).frame, QRectF(572, 30, 208, 78));
    EXPECT_EQ(nodeOf(layout, second).frame, QRectF(848, 30, 208, 78));
    // The flag tells a step's two nested lists apart, true for thenSteps and false for elseSteps.
    // The step after the loop is back in the top chain although it is drawn beyond the body.
    EXPECT_EQ(nodeOf(layout, first).chain, WireChain::inside(loop->id, true));
    EXPECT_EQ(nodeOf(layout, after).chain, WireChain::top());
    // 276 right of the body's last node.
    EXPECT_EQ(nodeOf(layout, after).frame, QRectF(1332, 30, 208, 78));

    const auto* yes = cableNamed(layout, u"y-"_qs + idOf(loop));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->kind, WireCable::Kind::yes);
    EXPECT_EQ(yes->from, QPointF(512, 64));
    EXPECT_EQ(yes->to, QPointF(572, 52));
    const auto* then = cableNamed(layout, u"f-"_qs + idOf(loop) + u"-"_qs + idOf(after));
    ASSERT_NE(then, nullptr);
    // The loop's two exits differ in height: 34 below its top into the body, 62 below it towards
    // the following step. Both cables arrive 22 below the top of their target.
    EXPECT_EQ(then->from, QPointF(512, 92));
    EXPECT_EQ(then->to, QPointF(1332, 52));
}

TEST(WireChainLayout, BranchWithOnlyANoListAndNoCableAfterIt)
{
    const auto no1 = wireStep(ActionVerb::showAlert);
    const auto no2 = wireStep(ActionVerb::goBack);
    const auto branch = wireStep(ActionVerb::branch, {}, {no1, no2});
    const auto after = wireStep(ActionVerb::showAlert);
    WireLayout layout;
    const double bottom = layout.layChain({branch, after}, WireChain::top(), 304, 30);
    // The no list starts below the branch even with an empty yes list: 30 + 92 + 26 = 148. Its
    // single line then ends at 148 + 78 = 226.
    EXPECT_EQ(nodeOf(layout, no1).frame, QRectF(572, 148, 208, 78));
    EXPECT_EQ(nodeOf(layout, no1).chain, WireChain::inside(branch->id, false));
    EXPECT_EQ(bottom, 226);
    EXPECT_EQ(cableNamed(layout, u"y-"_qs + idOf(branch)), nullptr);
    const auto* no = cableNamed(layout, u"n-"_qs + idOf(branch));
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->kind, WireCable::Kind::no);
    EXPECT_EQ(no->from, QPointF(512, 92));
    EXPECT_EQ(no->to, QPointF(572, 170));
    // A branch has no flowOut port, so the step listed after it gets no cable from it; flow goes
    // on through the branch's own lists.
    EXPECT_EQ(cableNamed(layout, u"f-"_qs + idOf(branch) + u"-"_qs + idOf(after)), nullptr);
    EXPECT_FALSE(layout.ports.contains(WirePort::of(WireNode::stepID(branch->id), Slot::flowOut)));
    EXPECT_TRUE(layout.ports.contains(WirePort::of(WireNode::stepID(branch->id), Slot::flowNo)));
}

TEST(WireChainLayout, ChooseDrawsOnlyItsArmsOneBelowTheOther)
{
    const auto body = wireStep(ActionVerb::showAlert);
    const auto body2 = wireStep(ActionVerb::showAlert);
    const auto armA = wireStep(ActionVerb::whenValue, {body, body2});
    const auto stray = wireStep(ActionVerb::showAlert);
    const auto armB = wireStep(ActionVerb::whenValue);
    const auto choose = wireStep(ActionVerb::choose, {armA, stray, armB});
    WireLayout layout;
    const double bottom = layout.layChain({choose}, WireChain::top(), 304, 30);
    // The five are the choose step, two arms and the first arm's two body steps. The stray step
    // sits in the same list, but its verb is not whenValue, so it gets no node.
    EXPECT_EQ(layout.nodes.size(), 5);
    for (const auto& node : layout.nodes)
        EXPECT_NE(node.id, WireNode::stepID(stray->id));
    EXPECT_EQ(nodeOf(layout, armA).frame, QRectF(572, 30, 208, 92));
    // The arm (92 high) reaches lower than its body (78 high): the next arm starts 26 below 122.
    EXPECT_EQ(nodeOf(layout, armB).frame, QRectF(572, 148, 208, 92));
    // The second arm ends at 148 + 92 = 240, and the gap of 26 is counted after the last arm too.
    EXPECT_EQ(bottom, 266);
    const auto* a = cableNamed(layout, u"a-"_qs + idOf(armA));
    const auto* b = cableNamed(layout, u"a-"_qs + idOf(armB));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->from, QPointF(512, 64));
    EXPECT_EQ(b->to, QPointF(572, 170));
    EXPECT_EQ(a->kind, WireCable::Kind::yes);
}

TEST(WireChainLayout, AStoredPositionMovesTheStepAndTheRestFollowsOnTheLine)
{
    const auto a = wireStep(ActionVerb::showAlert);
    const auto moved = wireStep(ActionVerb::showAlert);
    moved->position = WirePosition{500, 400};
    const auto c = wireStep(ActionVerb::showAlert);
    WireLayout layout;
    // The stored position becomes the top left corner. The next step takes only its x from there,
    // 500 + 276 = 776, and returns to the line's own top of 30.
    layout.layChain({a, moved, c}, WireChain::top(), 304, 30);
    EXPECT_EQ(nodeOf(layout, moved).frame, QRectF(500, 400, 208, 78));
    EXPECT_EQ(nodeOf(layout, c).frame, QRectF(776, 30, 208, 78));
}

TEST(WireChainLayout, ForgetPositionsReachesEveryDepth)
{
    const auto inYes = wireStep(ActionVerb::showAlert);
    const auto loopYes = wireStep(ActionVerb::forEachRow, {inYes});
    const auto inNo = wireStep(ActionVerb::showAlert);
    const auto loopNo = wireStep(ActionVerb::forEachRow, {inNo});
    const auto branch = wireStep(ActionVerb::branch, {loopYes}, {loopNo});
    // The braces copy pointers, not steps, so the positions land on the steps nested in the
    // branch. With a loop in both lists and a step in each loop, a walk that skips elseSteps or
    // stops at the first level would leave a position behind.
    for (const auto& step : {inYes, loopYes, inNo, loopNo, branch})
        step->position = WirePosition{10, 20};
    WireLayout::forgetPositions({branch});
    for (const auto& step : {inYes, loopYes, inNo, loopNo, branch})
        EXPECT_FALSE(step->position.has_value());
}

TEST(WireObjectBoard, EmptyListGivesTheSmallestCanvas)
{
    const auto layout = WireLayout::objectBoard({}, {}, 268);
    EXPECT_TRUE(layout.nodes.isEmpty());
    // The extra width plus a margin of 120 competes with a minimum of 1000: 268 + 120 = 388 is
    // lifted to 1000, while 1000 + 120 = 1120 stands.
    EXPECT_EQ(layout.size, QSizeF(1000, 560));
    EXPECT_EQ(WireLayout::objectBoard({}, {}, 1000).size, QSizeF(1120, 560));
}

TEST(WireObjectBoard, ObjectRowsChainsAndTheNextObject)
{
    auto field = KelvasterObjectFactory::makeNew(ObjectKind::textField, u"nameField"_qs);
    const auto a = wireStep(ActionVerb::showAlert);
    const auto b = wireStep(ActionVerb::showAlert);
    const auto c = wireStep(ActionVerb::showAlert);
    field->handlers << EventHandler::make(ActionTrigger::textChanged, {a, b, c});
    auto label = KelvasterObjectFactory::makeNew(ObjectKind::label, u"title"_qs);
    // A handler for a trigger the kind does not offer is not drawn.
    label->handlers << EventHandler::make(ActionTrigger::tapped, {wireStep(ActionVerb::goBack)});

    const auto layout = WireLayout::objectBoard({field, label}, {}, 0);
    const QString node = WireNode::objectID(field->id);
    // An object is followed by its chain and then by the next object: index 0 is the field, 1 to 3
    // are its steps, 4 is the label. The label's undrawn handler adds no step node either.
    ASSERT_EQ(layout.nodes.size(), 5);
    EXPECT_EQ(layout.nodes[0].id, node);
    EXPECT_EQ(layout.nodes[0].frame, QRectF(30, 30, 214, 88));
    // Trigger rows are 23 apart and the first lies 43.5 below the node's top. One row needs a
    // height of 65, so two need 88.
    EXPECT_EQ(layout.ports.anchor(WirePort::event(node, ActionTrigger::textChanged)), QPointF(244, 73.5));
    EXPECT_EQ(layout.ports.anchor(WirePort::event(node, ActionTrigger::editingEnded)), QPointF(244, 96.5));
    EXPECT_EQ(nodeOf(layout, a).frame.topLeft(), QPointF(304, 30));
    EXPECT_EQ(nodeOf(layout, c).frame.topLeft(), QPointF(856, 30));
    const auto* event = cableNamed(layout, u"e-"_qs + uuidText(field->id) + u"-TextChanged"_qs);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->from, QPointF(244, 73.5));
    EXPECT_EQ(event->to, QPointF(304, 52));
    EXPECT_EQ(layout.objectIDs.value(node), field->id);

    // max(118, 108 + 26) + 40: the label's node, one row high, with no event port.
    EXPECT_EQ(layout.nodes[4].frame, QRectF(30, 174, 214, 65));
    EXPECT_EQ(layout.nodes[4].kind, WireNode::Kind::object);
    EXPECT_TRUE(layout.nodes[4].triggers.isEmpty());
    // The field has two event ports, and each show-alert step adds flow in, flow out and value in.
    // The last step keeps its flow out port although no cable leaves it.
    EXPECT_EQ(layout.ports.size(), 2 + 3 * 3);
    EXPECT_EQ(layout.size, QSizeF(1184, 560));
}

TEST(WireObjectBoard, OnlyTheFirstHandlerOfATriggerIsShown)
{
    auto button = KelvasterObjectFactory::makeNew(ObjectKind::button, u"save"_qs);
    const auto shown = wireStep(ActionVerb::showAlert);
    const auto hidden = wireStep(ActionVerb::goBack);
    button->handlers << EventHandler::make(ActionTrigger::tapped, {shown})
                     << EventHandler::make(ActionTrigger::tapped, {hidden});
    const auto layout = WireLayout::objectBoard({button}, {}, 0);
    ASSERT_EQ(layout.nodes.size(), 2);
    EXPECT_EQ(layout.nodes[1].id, WireNode::stepID(shown->id));
}

TEST(WireModuleBoard, InputsStartAndValueCables)
{
    auto module = KelvaModule::make(u"Count"_qs);
    for (const auto& name : {u"count"_qs, u"label"_qs}) {
        module->parameters << std::make_shared<ModuleParameter>(name);
    }
    const auto reader = wireStep(ActionVerb::showAlert);
    reader->valueRef = ValueRef::parameter(u"label"_qs);
    const auto source = wireStep(ActionVerb::calculate);
    const auto user = wireStep(ActionVerb::setText);
    user->valueRef = ValueRef{.stepID = source->id, .property = ValueRef::Property::result};
    const auto silent = wireStep(ActionVerb::showAlert);
    const auto alertReader = wireStep(ActionVerb::setText);
    alertReader->valueRef = ValueRef{.stepID = silent->id, .property = ValueRef::Property::result};
    module->steps = {reader, source, user, silent, alertReader};

    // The map gives a result text by step id; that text becomes the label on the cable leaving the
    // step.
    const auto layout = WireLayout::moduleBoard(module, {{source->id, u"42"_qs}}, 268);
    EXPECT_EQ(layout.nodes[0].id, u"module"_qs);
    // The start row comes first and the parameters follow in their order, so the height is 65 + 2
    // × 23 = 111.
    EXPECT_EQ(layout.nodes[0].frame, QRectF(30, 30, 214, 111));
    EXPECT_EQ(layout.ports.anchor(WirePort::start(u"module"_qs)), QPointF(244, 73.5));
    EXPECT_EQ(layout.ports.anchor(WirePort::input(u"module"_qs, u"count"_qs)), QPointF(244, 96.5));
    EXPECT_EQ(layout.ports.anchor(WirePort::input(u"module"_qs, u"label"_qs)), QPointF(244, 119.5));
    EXPECT_TRUE(layout.objectIDs.isEmpty());

    const auto* start = cableNamed(layout, u"m-start"_qs);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->to, QPointF(304, 52));
    // Value cables are named after the step that reads, not the source: p for a parameter, r for a
    // step's result.
    const auto* input = cableNamed(layout, u"p-"_qs + idOf(reader));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->from, QPointF(244, 119.5));
    EXPECT_EQ(input->to, QPointF(304, 92));
    EXPECT_EQ(input->kind, WireCable::Kind::value);
    const auto* result = cableNamed(layout, u"r-"_qs + idOf(user));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->label, u"42"_qs);
    EXPECT_EQ(result->from, QPointF(788, 92));
    EXPECT_EQ(result->to, QPointF(856, 92));
    // A show-alert step writes no result, so nothing can be wired from it.
    EXPECT_EQ(cableNamed(layout, u"r-"_qs + idOf(alertReader)), nullptr);
    // Five steps end at 304 + 4 × 276 + 208 = 1616; the extra width and margin follow.
    EXPECT_EQ(layout.size, QSizeF(1616 + 268 + 120, 560));
}

TEST(WireModuleBoard, NoParametersNoStepsAndAResultWithoutText)
{
    auto module = KelvaModule::make(u"Empty"_qs);
    const auto layout = WireLayout::moduleBoard(module, {}, 0);
    // The start row is there even without parameters, which gives the height of 65 and the single
    // port. With no first step to lead to, its cable is left out.
    EXPECT_EQ(layout.nodes[0].frame.height(), 65);
    EXPECT_EQ(layout.ports.size(), 1);
    EXPECT_TRUE(layout.cables.isEmpty());

    // The same input reader on an object board has no parameter names, so no cable.
    auto button = KelvasterObjectFactory::makeNew(ObjectKind::button, u"go"_qs);
    const auto reader = wireStep(ActionVerb::showAlert);
    reader->valueRef = ValueRef::parameter(u"count"_qs);
    const auto source = wireStep(ActionVerb::calculate);
    const auto user = wireStep(ActionVerb::setText);
    user->valueRef = ValueRef{.stepID = source->id, .property = ValueRef::Property::result};
    button->handlers << EventHandler::make(ActionTrigger::tapped, {reader, source, user});
    const auto board = WireLayout::objectBoard({button}, {}, 0);
    EXPECT_EQ(cableNamed(board, u"p-"_qs + idOf(reader)), nullptr);
    const auto* result = cableNamed(board, u"r-"_qs + idOf(user));
    ASSERT_NE(result, nullptr);
    // Without a text for the source step the cable is still drawn, and its label stays unset
    // rather than empty.
    EXPECT_EQ(result->label, std::nullopt);
}
