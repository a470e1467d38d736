/*
 * Checks how handlers, modules and conditions are put into sentences. Most tests take a fresh
 * Shop, build steps with made and compare the headline, the numbered steps and their conditions
 * with the exact text. The later ones cover the short summary of a step list, the narrations of a
 * whole screen and the search for called modules. Shop holds shared pointers, so a test can give
 * handlers to its objects even where the Shop itself is const.
 */
#include "NarrationSupport.h"

#include "core/authoring/Narration.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::narrationtest;

namespace {

// Puts the arguments in the order the constructor of ActionCondition takes them, with defaults for
// those most cases leave out.
ActionConditionPtr condition(std::optional<QUuid> subject, ActionCondition::Test test,
                             const QString& value = {}, std::optional<QString> column = {},
                             std::optional<QString> variableName = {})
{
    return std::make_shared<ActionCondition>(subject, test, value, column, variableName);
}

} // namespace

TEST(Narration, Headlines)
{
    const Shop shop;
    struct Case
    {
        const char* object;
        ActionTrigger trigger;
        QString expected;
    };
    // The verb phrase depends on the kind of object as well as on the trigger: rowSelected reads
    // as an entry tapped for the calendar and as a row selected for the list.
    const Case cases[] = {
        {"Save", ActionTrigger::tapped, "When Save is tapped:"},
        {"Agenda", ActionTrigger::rowSelected, "When Agenda has an entry tapped:"},
        {"OrderList", ActionTrigger::rowSelected, "When OrderList has a row selected:"},
        {"Map", ActionTrigger::rowMoved, "When Map has a pin moved:"},
        {"Orders", ActionTrigger::opening, "When Orders is opening:"},
        {"Amount", ActionTrigger::editingEnded, "When Amount finishes editing:"},
    };
    for (const auto& c : cases) {
        // No steps are passed, so each narration carries the text for an empty handler.
        const auto narration =
            Narration::ofHandler(c.trigger, *shop.objects.value(c.object), {}, *shop.project, *shop.orders);
        EXPECT_EQ(narration.headline, c.expected);
        EXPECT_TRUE(narration.steps.isEmpty());
        EXPECT_EQ(narration.emptyText, u"Nothing yet. Pick an action and it will read out here."_qs);
    }
}

TEST(Narration, ConditionPhrases)
{
    const Shop shop;
    const auto amount = shop.id("Amount");
    using T = ActionCondition::Test;
    struct Case
    {
        ActionConditionPtr condition;
        std::optional<QString> expected;
    };
    // Compared texts stand in quotes and compared numbers do not. A column is added as a
    // possessive, and a variable name wins over the object: paid is named although Amount is given
    // too. Headline is found although it lies on the other screen. A subject that does not exist
    // gives no phrase at all.
    const Case cases[] = {
        {condition(amount, T::isEmpty), "only if Amount is empty"},
        {condition(amount, T::isNotEmpty), "only if Amount is not empty"},
        {condition(amount, T::equals, "Open"), "only if Amount is “Open”"},
        {condition(amount, T::notEquals, "Closed"), "only if Amount is not “Closed”"},
        {condition(shop.id("Sound"), T::isOn), "only if Sound is on"},
        {condition(shop.id("Sound"), T::isOff), "only if Sound is off"},
        {condition(amount, T::isGreater, "100"), "only if Amount is greater than 100"},
        {condition(amount, T::isLess, "5"), "only if Amount is less than 5"},
        {condition(shop.id("OrderList"), T::hasSelection), "only if OrderList has a selected row"},
        {condition(shop.id("OrderList"), T::hasNoSelection), "only if OrderList has no selected row"},
        {condition(amount, T::contains, "tea"), "only if Amount contains “tea”"},
        {condition(shop.id("OrderList"), T::equals, "Bern", "City"), "only if OrderList's City is “Bern”"},
        {condition(shop.id("OrderList"), T::isEmpty, {}, ""), "only if OrderList's  is empty"},
        {condition(shop.id("Headline"), T::isEmpty), "only if Headline is empty"},
        {condition(amount, T::isOn, {}, std::nullopt, "paid"), "only if paid is on"},
        {condition(amount, T::isOn, {}, std::nullopt, ""), "only if Amount is on"},
        {condition(QUuid::createUuid(), T::isOn), std::nullopt},
        {condition(std::nullopt, T::isOn, {}, std::nullopt, ""), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(phrase(*c.condition, *shop.project, *shop.orders), c.expected);
}

TEST(Narration, StepsAndTheirConditions)
{
    const Shop shop;
    const auto big = condition(shop.id("Amount"), ActionCondition::Test::isGreater, "100");
    // Three ways a condition can read: a branch takes it into its own sentence, an ordinary step
    // carries it beside the text, and a condition on an unknown object is left out.
    QList<ActionRulePtr> steps{
        made(ActionVerb::branch, [&](ActionRule& r) { r.condition = big; }),
        made(ActionVerb::goBack, [&](ActionRule& r) { r.condition = big; }),
        made(
            ActionVerb::goBack,
            [](ActionRule& r) { r.condition = condition(QUuid::createUuid(), ActionCondition::Test::isOn); }),
    };
    // Filled up to ten steps so that a number with two digits is covered.
    while (steps.size() < 10)
        steps.append(made(ActionVerb::clearForm));
    const auto narrated = Narration::stepsOf(steps, *shop.project, *shop.orders);
    // The entries are read by index below, so the test stops if there are fewer.
    ASSERT_EQ(narrated.size(), 10);
    EXPECT_EQ(narrated[0],
              (NarratedStep{steps[0]->id, 1, "If Amount is greater than 100: nothing", std::nullopt}));
    EXPECT_EQ(narrated[1], (NarratedStep{steps[1]->id, 2, "Go back", "only if Amount is greater than 100"}));
    EXPECT_EQ(narrated[2], (NarratedStep{steps[2]->id, 3, "Go back", std::nullopt}));

    QStringList lines;
    Narration::appendLines(Narration{"When Save is tapped:", narrated, "unused"}, lines);
    // 13 lines: one blank, the headline, ten steps and one more for the only condition that stands
    // on its own.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.mid(0, 5),
              QStringList({"", "When Save is tapped:", "  1. If Amount is greater than 100: nothing",
                           "  2. Go back", "     only if Amount is greater than 100"}));
    EXPECT_EQ(lines.last(), u"  10. Clear every field on this screen"_qs);
}

TEST(Narration, Modules)
{
    const Shop shop;
    // Tidy is not added to the project and can be narrated all the same; without parameters its
    // headline has no brackets.
    const auto tidy = KelvaModule::make(u"Tidy"_qs);
    const auto greet = Narration::ofModule(*shop.greet, *shop.project, *shop.orders);
    EXPECT_EQ(greet.headline, u"Greet(name, count) does:"_qs);
    const auto narration = Narration::ofModule(*tidy, *shop.project, *shop.orders);
    EXPECT_EQ(narration.headline, u"Tidy does:"_qs);
    EXPECT_EQ(narration.emptyText, u"This module does nothing yet."_qs);
    // The line already there must stay: appendLines adds to the end and puts a blank line before
    // the headline.
    QStringList lines{"before"};
    Narration::appendLines(narration, lines);
    EXPECT_EQ(lines, QStringList({"before", "", "Tidy does:", "  This module does nothing yet."}));
}

TEST(Narration, SummaryLines)
{
    const Shop shop;
    const auto open =
        made(ActionVerb::openScreen, [&](ActionRule& r) { r.targetObjectID = shop.id("Details"); });
    struct Case
    {
        QList<ActionRulePtr> steps;
        QString expected;
    };
    // Only the first step is spelled out and the rest are counted, so three steps read as the
    // first "+ 2 more". A first step with a gap shows what is missing instead.
    const Case cases[] = {
        {{}, "Empty"},
        {{open}, "Open Details"},
        {{open, made(ActionVerb::goBack), made(ActionVerb::goBack)}, "Open Details + 2 more"},
        {{made(ActionVerb::openScreen), open}, "— a screen is still missing — + 1 more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narration::summaryLine(c.steps, *shop.project, *shop.orders), c.expected);
}

TEST(Narration, ForScreenSkipsHandlersWithoutSteps)
{
    const Shop shop;
    // The objects of a new Shop have no handlers, so there is nothing to tell yet.
    EXPECT_TRUE(Narration::forScreen(*shop.orders, *shop.project).isEmpty());

    const auto save = shop.objects.value("Save");
    const auto list = shop.objects.value("OrderList");
    save->handlers = {EventHandler::make(ActionTrigger::tapped, {made(ActionVerb::goBack)})};
    // The rowSelected handler has no steps and must be skipped without hiding the rowHeld handler
    // of the same list: four handlers in all give three narrations.
    list->handlers = {EventHandler::make(ActionTrigger::rowSelected),
                      EventHandler::make(ActionTrigger::rowHeld, {made(ActionVerb::clearForm)})};
    shop.orders->handlers = {EventHandler::make(ActionTrigger::appears, {made(ActionVerb::leaveArea)})};

    const auto narrations = Narration::forScreen(*shop.orders, *shop.project);
    ASSERT_EQ(narrations.size(), 3);
    // Each entry pairs the object with its narration, and the screen's own handler comes before
    // those of its controls.
    EXPECT_EQ(narrations[0].first, shop.orders);
    EXPECT_EQ(narrations[0].second.headline, u"When Orders appears:"_qs);
    // The list comes before the button on the form.
    EXPECT_EQ(narrations[1].first, list);
    EXPECT_EQ(narrations[1].second.headline, u"When OrderList has a row held down:"_qs);
    EXPECT_EQ(narrations[2].first, save);
    EXPECT_EQ(narrations[2].second.steps.first().text, u"Go back"_qs);
}

TEST(Narration, CalledModulesLookOnlyAtTheTopLevel)
{
    const Shop shop;
    const auto tidy = KelvaModule::make(u"Tidy"_qs);
    const auto unused = KelvaModule::make(u"Unused"_qs);
    // Replaces the modules of the project, which held only Greet, so there are now two that must
    // not be reported.
    shop.project->modules = {tidy, unused, shop.greet};
    const auto call = [](const KelvaModulePtr& module) {
        return made(ActionVerb::callModule, [&](ActionRule& r) { r.moduleID = module->id; });
    };
    // Greet is called directly by the handler, Tidy only inside a branch, which is too deep to be
    // found.
    shop.objects.value("Save")->handlers = {EventHandler::make(
        ActionTrigger::tapped,
        {call(shop.greet), made(ActionVerb::branch, [&](ActionRule& r) { r.thenSteps = {call(tidy)}; })})};
    // A second call of Greet from the other screen, which must not list it twice.
    shop.objects.value("Headline")->handlers = {
        EventHandler::make(ActionTrigger::tapped, {call(shop.greet)})};
    EXPECT_EQ(Narration::calledModules(shop.project->screens, *shop.project),
              QList<KelvaModulePtr>{shop.greet});
    EXPECT_TRUE(Narration::calledModules({shop.orders}, *shop.project).contains(shop.greet));
    // Without screens nothing is called, even though the project has modules.
    EXPECT_TRUE(Narration::calledModules({}, *shop.project).isEmpty());
}
