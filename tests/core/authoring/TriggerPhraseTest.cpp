// Triggers in plain words, and the summary of everything an object does.

#include "NarrationSupport.h"

#include "core/authoring/Narration.h"
#include "core/authoring/TriggerPhrase.h"
#include "core/models/objects/KDivider.h"
#include "core/models/objects/KSpacer.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::narrationtest;

// The kind is optional: without one the general wording is expected, and with one the wording may
// name what that control shows.
TEST(TriggerPhrase, OnAnyObjectAndOnParticularKinds)
{
    using T = ActionTrigger;
    using K = ObjectKind;
    struct Case
    {
        ActionTrigger trigger;
        std::optional<ObjectKind> kind;
        QString expected;
    };
    // A special wording belongs to one pair of trigger and kind. A camera says "a find tapped" for
    // a selected row, yet falls back to "a row held down" for a held one, and a calendar keeps the
    // general wording for a moved row.
    const Case cases[] = {
        {T::tapped, std::nullopt, "is tapped"},
        {T::rowSelected, std::nullopt, "has a row selected"},
        {T::rowMoved, K::map, "has a pin moved"},
        {T::rowMoved, K::calendar, "has a row moved"},
        {T::rowSelected, K::camera, "has a find tapped"},
        {T::rowHeld, K::camera, "has a row held down"},
        {T::rowHeld, K::gantt, "has a bar held down"},
        {T::rowSelected, K::areaGrid, "has an area tapped"},
        {T::tapped, K::calendar, "is tapped"},
        {T::ticks, K::timer, "ticks"},
        {T::pulledToRefresh, std::nullopt, "is pulled down to refresh"},
        {T::tabSelected, K::tabItem, "is picked in the tab bar"},
        {T::memoryLow, K::app, "is asked for memory back"},
        {T::disappears, K::screen, "disappears"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(phrase(c.trigger, c.kind), c.expected) << rawText(c.trigger).toStdString();
}

// Builds handlers on the sample shop's objects and compares the sentences made from them. Each
// handler with steps gives one "When" sentence, and a screen it opens adds a closing sentence
// about its controls.
TEST(ObjectSummary, EveryHandlerWithStepsInOneParagraph)
{
    const Shop shop;
    // Dividers and spacers are not controls a person fills in or reads.
    shop.details->scrollForm->append(std::make_shared<KDivider>(u"Line"_qs));
    // Neither of the two appended objects may raise the count, which is expected to stay at 1 for
    // Details below.
    shop.details->scrollForm->append(std::make_shared<KSpacer>(u"Gap"_qs));

    auto& save = *shop.objects.value("Save");
    auto open = step(ActionVerb::openScreen);
    open->targetObjectID = shop.details->id;
    // The condition sits on the first step alone, so its "only if" note must follow that step and
    // not the alert.
    open->condition =
        std::make_shared<ActionCondition>(shop.id("Amount"), ActionCondition::Test::isGreater, u"100"_qs);
    auto alert = step(ActionVerb::showAlert);
    alert->stringValue = u"Big order"_qs;
    save.handlers = {EventHandler::make(ActionTrigger::tapped, {open, alert})};
    EXPECT_EQ(Narration::objectSummary(save, *shop.orders, *shop.project),
              "When Save is tapped: open Details (only if Amount is greater than 100), show the message “Big "
              "order”. "
              "Details then shows 1 controls.");

    auto& list = *shop.objects.value("OrderList");
    auto reopen = step(ActionVerb::openScreen);
    reopen->targetObjectID = shop.orders->id;
    auto nowhere = step(ActionVerb::openScreen);
    auto branch = step(ActionVerb::branch);
    // The opening step is nested in a branch, so the summary must look inside branches to find the
    // screen it reports on. The second step has no target.
    branch->thenSteps = {reopen, nowhere};
    list.handlers = {EventHandler::make(ActionTrigger::rowSelected, {step(ActionVerb::goBack)}),
                     EventHandler::make(ActionTrigger::rowMoved, {}),
                     EventHandler::make(ActionTrigger::pulledToRefresh, {branch})};
    const QString summary = Narration::objectSummary(list, *shop.orders, *shop.project);
    EXPECT_TRUE(
        summary.startsWith("When OrderList has a row selected: go back. When OrderList is pulled down to "
                           "refresh: "))
        << summary.toStdString();
    // An opened screen with a text field among its controls; a step opening nothing adds nothing.
    EXPECT_TRUE(summary.endsWith(". Orders then shows 15 controls, with fields to fill."))
        << summary.toStdString();

    auto& map = *shop.objects.value("Map");
    // A handler without steps counts as doing nothing, so the text is the same as for Agenda
    // below.
    map.handlers = {EventHandler::make(ActionTrigger::rowMoved, {})};
    EXPECT_EQ(Narration::objectSummary(map, *shop.orders, *shop.project), "Map does nothing yet.");
    EXPECT_EQ(Narration::objectSummary(*shop.objects.value("Agenda"), *shop.orders, *shop.project),
              "Agenda does nothing yet.");
}
