// How steps become statements: the flow written around them, the frame's verbs, module calls and
// the modules file.

#include "GeneratorSupport.h"

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KChart.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using Check = ActionCondition::Test;

namespace {

// Builds a small shop and turns single steps into Swift lines, so that a test can compare them
// with the exact text it expects. It holds two screens, a switch on the first, and the project
// around both. The members are initialised from top to bottom: the switch needs its screen and the
// project needs both screens, so their order must stay. Tests change the shop freely between
// calls, adding lists, tables, modules or a tab bar, and then ask for lines again.
struct LinesShop
{
    KScreenPtr order = screen(u"OrderScreen"_qs);
    KScreenPtr other = screen(u"Screen"_qs);
    std::shared_ptr<KSwitch> urgent = place<KSwitch>(order, u"Urgent"_qs, u"Urgent"_qs);
    KelvasterProjectPtr shop = project(u"Shop"_qs, {order, other});

    // Makes a new condition on every call, so a test that changes its step's condition leaves the
    // others alone. The comparison text is empty, and the expected Swift is simply `order.urgent`.
    ActionConditionPtr whenUrgent() const
    {
        return std::make_shared<ActionCondition>(urgent->id, Check::isOn, QString());
    }
    // Steps are always written as if they stood on the order screen. `inputs` carries the names of
    // a module's inputs and stays empty for a step of a handler.
    QStringList lines(const ActionRulePtr& step, const QStringList& inputs = {}) const
    {
        // A new analysis for each call makes the result follow the shop as it is now; the tests
        // below add and clear tables between two calls.
        const SwiftGenerator analysis(*shop);
        return swiftgen::stepLines(analysis, *step, *order, inputs).lines;
    }
};

// One arm of a Depending On: the steps to run for `value`. An empty `value` marks the arm that
// becomes `default`.
ActionRulePtr arm(const QString& value, QList<ActionRulePtr> steps)
{
    return step(ActionVerb::whenValue, [&](ActionRule& s) {
        s.stringValue = value;
        s.thenSteps = steps;
    });
}

} // namespace

TEST(StepLines, AnIfWritesItsBranchesOrNothing)
{
    LinesShop s;
    const auto back = [] { return step(ActionVerb::goBack); };
    // Leaves either branch open to be empty, which is what the cases below vary while the
    // condition stays the same.
    const auto ifUrgent = [&](QList<ActionRulePtr> yes, QList<ActionRulePtr> no) {
        return step(ActionVerb::branch, [&](ActionRule& r) {
            r.condition = s.whenUrgent();
            r.thenSteps = yes;
            r.elseSteps = no;
        });
    };
    // With steps only under no, the yes branch still gets a line, a Swift comment, and the
    // condition is not turned round. With both branches empty the whole `if` goes.
    EXPECT_EQ(s.lines(ifUrgent({}, {back()})),
              (QStringList{u"if order.urgent {"_qs, u"    // nothing under yes"_qs,
                           u"} else {"_qs, u"    if !path.isEmpty { if modal != nil { modal = nil } else { path.removeLast() } }"_qs, u"}"_qs}));
    EXPECT_TRUE(s.lines(ifUrgent({}, {})).isEmpty());
    // A branch without a condition writes nothing, even though its yes branch holds a step; that
    // step is not run unconditionally.
    const auto noCondition = ifUrgent({back()}, {});
    noCondition->condition = nullptr;
    EXPECT_TRUE(s.lines(noCondition).isEmpty());
    // Each level of nesting indents by four more spaces, and an empty no branch leaves out the
    // `else`.
    EXPECT_EQ(s.lines(ifUrgent({ifUrgent({back()}, {})}, {})),
              (QStringList{u"if order.urgent {"_qs, u"    if order.urgent {"_qs,
                           u"        if !path.isEmpty { if modal != nil { modal = nil } else { path.removeLast() } }"_qs, u"    }"_qs, u"}"_qs}));
}

TEST(StepLines, AConditionThatCannotBeWrittenIsDropped)
{
    LinesShop s;
    auto back = step(ActionVerb::dismissModal);
    // A switch has no selection to ask about, so this test cannot be put into Swift for it. The
    // step is then written bare and runs unconditionally, unlike a branch with no condition, which
    // vanishes.
    back->condition = std::make_shared<ActionCondition>(s.urgent->id, Check::hasSelection, QString());
    EXPECT_EQ(s.lines(back), QStringList{u"modal = nil"_qs});
    back->condition = s.whenUrgent();
    EXPECT_EQ(s.lines(back), (QStringList{u"if order.urgent {"_qs, u"    modal = nil"_qs, u"}"_qs}));
}

TEST(StepLines, DependingOnWritesOneCasePerValueAndTheDefaultLast)
{
    LinesShop s;
    const auto choose = [](QList<ActionRulePtr> arms) {
        return step(ActionVerb::choose, [&](ActionRule& r) {
            r.stringValue = u"Yes"_qs;
            r.thenSteps = arms;
        });
    };
    // The default arm is given first but written last. "Yes" and "yes" both lower to "yes", so
    // they share one case and the earlier arm wins: going back is written and `modal = nil` is
    // not.
    EXPECT_EQ(s.lines(choose({arm(u""_qs, {step(ActionVerb::leaveArea)}), arm(u"Yes"_qs, {step(ActionVerb::goBack)}),
                              arm(u"yes"_qs, {step(ActionVerb::dismissModal)})})),
              (QStringList{u"switch \"Yes\".lowercased() {"_qs, u"case \"yes\":"_qs,
                           u"    if !path.isEmpty { if modal != nil { modal = nil } else { path.removeLast() } }"_qs, u"default:"_qs, u"    leaveArea()"_qs,
                           u"}"_qs}));
    // Arms that hold no steps at all leave no switch behind, even with a default among them.
    EXPECT_TRUE(s.lines(choose({arm(u"a"_qs, {}), arm(u""_qs, {})})).isEmpty());
    // Once one arm has steps, the empty ones are kept with `break`, as Swift wants a statement in
    // every case. A `default` is added too, because a switch over a String must be exhaustive.
    EXPECT_EQ(s.lines(choose({arm(u"a"_qs, {step(ActionVerb::leaveArea)}), arm(u"b"_qs, {})})),
              (QStringList{u"switch \"Yes\".lowercased() {"_qs, u"case \"a\":"_qs, u"    leaveArea()"_qs,
                           u"case \"b\":"_qs, u"    break"_qs, u"default:"_qs, u"    break"_qs, u"}"_qs}));
    EXPECT_TRUE(s.lines(arm(u"a"_qs, {step(ActionVerb::leaveArea)})).isEmpty()) << "outside a Depending On";
}

TEST(StepLines, ForEachRowMakesEachRowTheSelectionInTurn)
{
    LinesShop s;
    // The list is placed before the chart, and both show the same table. That order decides which
    // one a loop falls back on when its own target is gone.
    auto lines = place<KListBox>(s.order, u"Lines"_qs, u"Items"_qs);
    auto sales = place<KChart>(s.order, u"Sales"_qs, u"Items"_qs);
    s.shop->schema.tables = {table(u"Items"_qs, {u"Name"_qs})};
    // `over` names the list to walk and `option` which of its rows; both may be left unset. The
    // table is always Items.
    const auto loop = [](std::optional<QUuid> over, std::optional<QString> option,
                         QList<ActionRulePtr> body) {
        return step(ActionVerb::forEachRow, [&](ActionRule& r) {
            r.targetObjectID = over;
            r.targetTable = u"Items"_qs;
            r.option = option;
            r.thenSteps = body;
        });
    };
    const QString back = u"    if !path.isEmpty { if modal != nil { modal = nil } else { path.removeLast() } }"_qs;
    const QString everyRow = u"Every row in the table"_qs;
    // The loop's kept names stand in a block of their own, so that two loops of a handler may keep theirs.
    const auto block = [](const QStringList& inside) {
        QStringList lines{u"do {"_qs};
        for (const QString& line : inside) lines.append(u"    "_qs + line);
        return lines << u"}"_qs;
    };
    // Walking the shown rows moves only the selection, so only the selection is kept and put back.
    EXPECT_EQ(s.lines(loop(lines->id, u"The rows it shows"_qs, {step(ActionVerb::goBack)})),
              block(QStringList{u"let keptSelection = order.linesSelection"_qs,
                           u"for index in order.lines.indices {"_qs, u"    order.linesSelection = index"_qs,
                           back, u"}"_qs, u"order.linesSelection = keptSelection"_qs}));
    // Walking the whole table also swaps the list's rows for `database.items`. Both are kept
    // before the loop and restored after it, the selection first and then the rows.
    EXPECT_EQ(s.lines(loop(lines->id, everyRow, {step(ActionVerb::goBack)})),
              block(QStringList{u"let keptSelection = order.linesSelection"_qs,
                           u"let keptRows = order.lines"_qs, u"order.lines = database.items"_qs,
                           u"for index in order.lines.indices {"_qs, u"    order.linesSelection = index"_qs,
                           back, u"}"_qs, u"order.linesSelection = keptSelection"_qs,
                           u"order.lines = keptRows"_qs}));
    EXPECT_EQ(s.lines(loop(sales->id, everyRow, {step(ActionVerb::goBack)})),
              block(QStringList{u"let keptSelection = order.salesSelection"_qs,
                           u"let keptRows = order.salesRows"_qs, u"order.salesRows = database.items"_qs,
                           u"for index in (order.salesRows ?? database.items).indices {"_qs,
                           u"    order.salesSelection = index"_qs, back, u"}"_qs,
                           u"order.salesSelection = keptSelection"_qs,
                           u"order.salesRows = keptRows"_qs}));
    EXPECT_EQ(s.lines(loop(QUuid::createUuid(), {}, {step(ActionVerb::goBack)})).value(1),
              u"    let keptSelection = order.linesSelection"_qs)
        << "a list that is gone: the form's first list of the table";
    // Opening a screen with no target writes no lines, so the loop has nothing to repeat and is
    // dropped together with its kept names.
    EXPECT_TRUE(s.lines(loop(lines->id, {}, {step(ActionVerb::openScreen)})).isEmpty())
        << "a body of nothing";
    s.shop->schema.tables.clear();
    EXPECT_TRUE(s.lines(loop(lines->id, {}, {step(ActionVerb::goBack)})).isEmpty()) << "a table that is gone";
}

TEST(StepCode, NavigationNamesTheScreensState)
{
    LinesShop s;
    const auto to = [&](ActionVerb verb, std::optional<QUuid> target) {
        return s.lines(step(verb, [&](ActionRule& r) { r.targetObjectID = target; }));
    };
    // The case names come from the screens' names: "OrderScreen" gives `.order`, while "Screen"
    // alone stays `.screen`.
    EXPECT_EQ(to(ActionVerb::openScreen, s.order->id), QStringList{u"path.append(.order)"_qs});
    EXPECT_EQ(to(ActionVerb::presentModal, s.other->id), QStringList{u"modal = .screen"_qs});
    // With no tab view at the root there is no tab to choose; under one, the tab is chosen.
    EXPECT_EQ(to(ActionVerb::goToTab, s.other->id), (QStringList{u"path.removeAll()"_qs, u"modal = nil"_qs}));
    // A tab can be chosen once the start screen shows a tab bar with an item linked to the target,
    // so all of these are set before asking again.
    s.order->showTabBar = true;
    s.order->tabBar = std::make_shared<KTabBar>(u"Tabs"_qs, 0, QList<std::shared_ptr<KTabItem>>{
                                                                   std::make_shared<KTabItem>(u"Other"_qs, u"Other"_qs)});
    s.order->tabBar->items.first()->linkedScreenID = s.other->id;
    s.shop->startScreenID = s.order->id;
    // Stops here if the shop has no tab holder, since the expectation after it would then fail for
    // a misleading reason.
    ASSERT_TRUE(swiftgen::tabHolder(*s.shop));
    EXPECT_EQ(to(ActionVerb::goToTab, s.other->id),
              (QStringList{u"selectedTab = .screen"_qs, u"path.removeAll()"_qs, u"modal = nil"_qs}));
    // A target id that matches no screen or area writes nothing, rather than a route to a case
    // that does not exist.
    EXPECT_TRUE(to(ActionVerb::openScreen, QUuid::createUuid()).isEmpty());
    EXPECT_TRUE(to(ActionVerb::openArea, QUuid::createUuid()).isEmpty());
    // These four are written by `stepLines`, which puts the flow around other steps; `stepCode` on
    // its own gives no lines for them.
    for (const ActionVerb verb : {ActionVerb::forEachRow, ActionVerb::choose, ActionVerb::whenValue, ActionVerb::branch})
        EXPECT_TRUE(swiftgen::stepCode(SwiftGenerator(*s.shop), *step(verb), *s.order, {}).lines.isEmpty());
}

TEST(StepCode, SavingOnAFormWithRequiredFieldsChecksThemFirst)
{
    LinesShop s;
    const SwiftGenerator plain(*s.shop);
    // This step names no table and the form requires nothing yet, so there is nothing to write.
    EXPECT_TRUE(swiftgen::stepCode(plain, *step(ActionVerb::saveRecord), *s.order, {}).lines.isEmpty());
    place<KTextArea>(s.order, u"Notes"_qs)->isRequired = true;
    const SwiftGenerator required(*s.shop);
    // The step still names no table, yet the guard comes first as soon as one field is required.
    // Going back gets no guard and stays a single line.
    EXPECT_EQ(swiftgen::stepCode(required, *step(ActionVerb::saveRecord), *s.order, {}).lines.value(0),
              u"guard requireOrder() else { return }"_qs);
    EXPECT_TRUE(swiftgen::stepCode(required, *step(ActionVerb::goBack), *s.order, {}).lines.size() == 1);
}

// Every argument is a text, as the preview hands it on: a typed one as typed, a reference as read
// (nothing when it finds nothing, its typed text set aside).
TEST(StepCode, AModuleCallPassesEachArgumentAsText)
{
    LinesShop s;
    auto tidy = KelvaModule::make(u"Tidy up"_qs);
    tidy->parameters = {std::make_shared<ModuleParameter>(u"Count"_qs, ModuleParameter::Kind::number),
                        std::make_shared<ModuleParameter>(u"Note"_qs),
                        std::make_shared<ModuleParameter>(u"Flag"_qs, ModuleParameter::Kind::boolean),
                        std::make_shared<ModuleParameter>(u"From"_qs)};
    s.shop->modules.append(tidy);
    auto call = step(ActionVerb::callModule, [&](ActionRule& r) {
        r.moduleID = tidy->id;
        // Note is left out on purpose and arrives as an empty text. The arguments follow the order
        // of the module's parameters, and the number and the boolean are quoted like any other
        // text.
        r.arguments.insert(u"Count"_qs, ModuleArgument{u"3"_qs, {}});
        r.arguments.insert(u"Flag"_qs, ModuleArgument{u"yes"_qs, {}});
        // The reference points at no control, and it outranks the typed text: From arrives as ""
        // and not as "typed".
        ValueRef gone;
        gone.objectID = QUuid::createUuid();
        r.arguments.insert(u"From"_qs, ModuleArgument{u"typed"_qs, gone});
    });
    const SwiftGenerator analysis(*s.shop);
    const QString expected = u"await %1(countField: \"3\", note: \"\", flag: \"yes\", from: \"\")"_qs;
    EXPECT_EQ(s.lines(call), QStringList{expected.arg(analysis.moduleNames.value(tidy->id))});
    // A call to a module the project does not hold writes no line at all.
    call->moduleID = QUuid::createUuid();
    EXPECT_TRUE(s.lines(call).isEmpty());
}

TEST(ModulesFile, EachModuleIsOneMethod)
{
    LinesShop s;
    auto first = KelvaModule::make(u"Greet"_qs);
    // The line break matters: each line of the summary must get its own `///`, or the second would
    // land in the Swift file as code.
    first->summary = u"Says hello\nand waves"_qs;
    first->steps = {step(ActionVerb::goBack)};
    // The home screen is one the project does not hold, and the module's method is still written.
    first->homeScreenID = QUuid::createUuid();
    // Has parameters but no steps or summary: the body becomes a placeholder comment, and no `///`
    // line is written.
    auto second = KelvaModule::make(u"Count up"_qs);
    second->parameters = {std::make_shared<ModuleParameter>(u"Customer name"_qs),
                          std::make_shared<ModuleParameter>(u"count"_qs, ModuleParameter::Kind::boolean)};
    s.shop->modules = {first, second};
    const SwiftGenerator analysis(*s.shop);
    const QStringList lines = linesOf(swiftgen::modulesFile(analysis));
    const QString greet = analysis.moduleNames.value(first->id, u"greet"_qs);
    const QString countUp = analysis.moduleNames.value(second->id, u"countUp"_qs);
    EXPECT_EQ(lines, (QStringList{u"//"_qs, u"//  Modules.swift"_qs, u"//  The reusable flows, one method each."_qs,
                                  u"//"_qs, QString(), u"import SwiftUI"_qs, QString(), u"extension AppModel {"_qs,
                                  u"    /// Says hello"_qs, u"    /// and waves"_qs,
                                  u"    func "_qs + greet + u"() async {"_qs,
                                  u"        if !path.isEmpty { if modal != nil { modal = nil } else { path.removeLast() } }"_qs, u"    }"_qs, QString(),
                                  u"    func "_qs + countUp + u"(customerName: String, countField: String) async {"_qs,
                                  u"        // no steps"_qs, u"    }"_qs, u"}"_qs}));
    // The list of lines compared above does not show the final line break, so it is checked
    // separately.
    EXPECT_TRUE(swiftgen::modulesFile(analysis).endsWith(u"}\n"_qs));
}

// Every verb is written by a verb group of the step compiler, or is one of the few that write no
// statements of their own; a verb no group knows would vanish from every exported app.
TEST(StepLines, EveryVerbHasAWriterOrIsListedAsWritingNone)
{
    const LinesShop s;
    const SwiftGenerator analysis(*s.shop);
    const QList<ActionVerb>& none = swiftgen::verbsWithoutStatements();
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        // A bare step, with none of its gaps filled, may rightly produce no lines. What counts for
        // a verb with a writer is therefore the returned flag, not the code.
        const auto made = ActionRule::make(verb);
        Code code;
        const bool written = swiftgen::verbStatements(analysis, *made, *s.order, {}, code);
        // A listed verb must be refused by every group and also leave `code` untouched, so the
        // list cannot keep a verb that has since gained a writer.
        if (none.contains(verb)) {
            EXPECT_FALSE(written) << rawText(verb).toStdString() << " is listed as writing none";
            EXPECT_TRUE(code.lines.isEmpty()) << rawText(verb).toStdString();
        } else {
            EXPECT_TRUE(written) << rawText(verb).toStdString() << " has no writer";
        }
    }
}
