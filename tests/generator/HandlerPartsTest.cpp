// A handler with a long list of steps runs them in parts, each a method of its own, so that the
// Swift compiler checks every method quickly: the parts run in the steps' order, a step that stops
// the handler still stops all of it, a closure's own return stays the closure's, and the steps of a
// loop stay in the loop.

#include "GeneratorSupport.h"

#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/ModuleParameter.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

struct PartsShop
{
    KScreenPtr order = screen(u"OrderScreen"_qs);
    std::shared_ptr<KSwitch> urgent = place<KSwitch>(order, u"Urgent"_qs, u"Urgent"_qs);
    std::shared_ptr<KTextField> where = place<KTextField>(order, u"Where"_qs);
    std::shared_ptr<KButton> go = place<KButton>(order, u"Go"_qs, u"Go"_qs);
    KelvasterProjectPtr shop = project(u"Shop"_qs, {order});

    // The handler's method and its parts, as the screen file writes them.
    QStringList function(const KelvasterObject& object) const
    {
        const SwiftGenerator analysis(*shop);
        return swiftgen::handlerFunction(analysis, object, *object.handlers.first(), *order,
                                         swiftgen::compiledSteps(analysis));
    }
    // The statements of the steps one by one, as the step compiler writes them, four blanks in.
    QStringList statements(const QList<ActionRulePtr>& steps) const
    {
        const SwiftGenerator analysis(*shop);
        QStringList lines;
        for (const auto& step : steps)
            for (const QString& line : swiftgen::stepLines(analysis, *step, *order, {}).lines)
                lines.append(line.isEmpty() ? line : u"    "_qs + line);
        return lines;
    }
};

// The lines of the method that opens with the head, up to its closing brace.
QStringList method(const QStringList& lines, const QString& head)
{
    const qsizetype first = lines.indexOf(head);
    if (first < 0) return {};
    return lines.mid(first, lines.indexOf(u"}"_qs, first) - first + 1);
}

QList<ActionRulePtr> backs(int count)
{
    QList<ActionRulePtr> steps;
    for (int i = 0; i < count; ++i) steps.append(i % 2 == 0 ? step(ActionVerb::goBack) : step(ActionVerb::dismissModal));
    return steps;
}

const QString partComment = u"/// Steps of Go · Tapped, in a method of their own so that each part type-checks quickly."_qs;

} // namespace

TEST(HandlerParts, EightStepsStayWholeAndMoreRunInPartsInOrder)
{
    PartsShop s;
    handle(*s.go, ActionTrigger::tapped, backs(8));
    EXPECT_EQ(s.function(*s.go),
              (QStringList{u"/// Go · Tapped"_qs, u"func goTapped() async {"_qs} + s.statements(backs(8)) +
               QStringList{u"}"_qs}));

    QList<ActionRulePtr> steps = backs(10);
    steps.append(step(ActionVerb::openScreen, [&](ActionRule& r) { r.targetObjectID = s.order->id; }));
    s.go->handlers.clear();
    handle(*s.go, ActionTrigger::tapped, steps);
    const QStringList lines = s.function(*s.go);
    EXPECT_EQ(method(lines, u"func goTapped() async {"_qs),
              (QStringList{u"func goTapped() async {"_qs, u"    await goTappedFromGoBack()"_qs,
                           u"    await goTappedFromStep9()"_qs, u"}"_qs}));
    EXPECT_EQ(method(lines, u"private func goTappedFromGoBack() async {"_qs),
              QStringList{u"private func goTappedFromGoBack() async {"_qs} + s.statements(steps.mid(0, 8)) +
                  QStringList{u"}"_qs});
    EXPECT_EQ(method(lines, u"private func goTappedFromStep9() async {"_qs),
              QStringList{u"private func goTappedFromStep9() async {"_qs} + s.statements(steps.mid(8)) +
                  QStringList{u"}"_qs});
    EXPECT_TRUE(s.statements(steps.mid(10)).join(u'\n').contains(u"path.append(.order)"_qs));
    EXPECT_EQ(lines.count(partComment), 2);
    EXPECT_LT(lines.indexOf(u"private func goTappedFromGoBack() async {"_qs),
              lines.indexOf(u"private func goTappedFromStep9() async {"_qs));
}

// A refused required-field check ends the handler: in a part, the part answers false and the handler
// returns on it, from the top of the part and from inside an if alike.
TEST(HandlerParts, AStepThatStopsStillStopsTheWholeHandler)
{
    PartsShop s;
    s.where->isRequired = true;
    const auto save = [] { return step(ActionVerb::saveRecord); };
    QList<ActionRulePtr> steps = backs(1) + QList<ActionRulePtr>{save()} + backs(6);
    steps.append(step(ActionVerb::branch, [&](ActionRule& r) {
        r.condition = std::make_shared<ActionCondition>(s.urgent->id, ActionCondition::Test::isOn, QString());
        r.thenSteps = {save()};
    }));
    steps.append(backs(1));
    handle(*s.go, ActionTrigger::tapped, steps);
    const QStringList lines = s.function(*s.go);

    EXPECT_EQ(method(lines, u"func goTapped() async {"_qs),
              (QStringList{u"func goTapped() async {"_qs, u"    guard await goTappedFromGoBack() else { return }"_qs,
                           u"    guard await goTappedFromBranch() else { return }"_qs, u"}"_qs}));
    const QStringList first = method(lines, u"private func goTappedFromGoBack() async -> Bool {"_qs);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.value(2), u"    guard requireOrder() else { return false }"_qs);
    EXPECT_EQ(first.mid(first.size() - 2), (QStringList{u"    return true"_qs, u"}"_qs}));
    const QStringList second = method(lines, u"private func goTappedFromBranch() async -> Bool {"_qs);
    EXPECT_TRUE(holdsRun(second, {u"    if order.urgent {"_qs, u"        guard requireOrder() else { return false }"_qs}));
    EXPECT_EQ(second.mid(second.size() - 2), (QStringList{u"    return true"_qs, u"}"_qs}));
    for (const QString& line : lines) EXPECT_FALSE(line.contains(u"requireOrder() else { return }"_qs)) << line.toStdString();
}

// A return inside a closure ends the closure, wherever the closure stands: the part that holds it
// does not stop the handler and the closure is written as it was.
TEST(HandlerParts, AClosuresOwnReturnStaysTheClosures)
{
    PartsShop s;
    const auto locate = step(ActionVerb::useLocation, [&](ActionRule& r) { r.targetObjectID = s.where->id; });
    handle(*s.go, ActionTrigger::tapped, QList<ActionRulePtr>{locate} + backs(8));
    const QStringList lines = s.function(*s.go);
    EXPECT_EQ(method(lines, u"func goTapped() async {"_qs),
              (QStringList{u"func goTapped() async {"_qs, u"    await goTappedFromUseLocation()"_qs,
                           u"    await goTappedFromDismissModal()"_qs, u"}"_qs}));
    const QStringList part = method(lines, u"private func goTappedFromUseLocation() async {"_qs);
    EXPECT_TRUE(holdsRun(part, QStringList{u"private func goTappedFromUseLocation() async {"_qs} + s.statements({locate})));
    EXPECT_TRUE(part.join(u'\n').contains(u"\"Location is not available.\"; return }"_qs));
}

// A part takes what its handler takes and is handed it; the steps of a loop read the loop's own
// names and so stay inside it, however many they are.
TEST(HandlerParts, APartIsHandedTheRowAndALoopStaysWhole)
{
    PartsShop s;
    const auto items = place<KListBox>(s.order, u"Items"_qs, u"Items"_qs);
    s.shop->schema.tables = {table(u"Items"_qs, {u"Name"_qs})};
    handle(*items, ActionTrigger::rowSelected, backs(9));
    const QStringList lines = s.function(*items);
    EXPECT_EQ(method(lines, u"func itemsRowSelected(_ index: Int) async {"_qs),
              (QStringList{u"func itemsRowSelected(_ index: Int) async {"_qs, u"    await itemsRowSelectedFromGoBack(index)"_qs,
                           u"    await itemsRowSelectedFromStep9(index)"_qs, u"}"_qs}));
    EXPECT_TRUE(lines.contains(u"private func itemsRowSelectedFromStep9(_ index: Int) async {"_qs));

    const auto loop = step(ActionVerb::forEachRow, [&](ActionRule& r) {
        r.targetObjectID = items->id;
        r.thenSteps = backs(12);
    });
    handle(*s.go, ActionTrigger::tapped, {loop});
    EXPECT_EQ(s.function(*s.go),
              (QStringList{u"/// Go · Tapped"_qs, u"func goTapped() async {"_qs} + s.statements({loop}) +
               QStringList{u"}"_qs}));
}

// A module's long list runs in parts too, each taking the module's inputs and handed them.
TEST(HandlerParts, AModulesPartsTakeItsInputs)
{
    PartsShop s;
    auto tidy = KelvaModule::make(u"Tidy"_qs);
    tidy->parameters = {std::make_shared<ModuleParameter>(u"Who"_qs)};
    tidy->steps = backs(10);
    s.shop->modules.append(tidy);
    const QStringList lines = linesOf(swiftgen::modulesFile(SwiftGenerator(*s.shop)));
    EXPECT_TRUE(holdsRun(lines, {u"    func tidy(who: String) async {"_qs, u"        await tidyFromGoBack(who: who)"_qs,
                                 u"        await tidyFromStep9(who: who)"_qs, u"    }"_qs, u""_qs,
                                 u"    /// Steps of Tidy, in a method of their own so that each part type-checks quickly."_qs,
                                 u"    private func tidyFromGoBack(who: String) async {"_qs}))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"    private func tidyFromStep9(who: String) async {"_qs));
}
