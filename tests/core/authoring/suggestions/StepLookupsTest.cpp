/*
 * Checks the lookups and builders that step suggestions rest on: which list feeds a screen, which
 * table belongs to an object or a form, which screen shows a row, and which steps a builder
 * strings together. Tests that need a whole project build their own CustomerApp, so they can
 * change its screens, handlers and bindings without touching one another. The rest pass hand-made
 * tables, objects or offers straight in.
 */
#include "core/authoring/suggestions/StepBuilders.h"
#include "core/authoring/suggestions/StepSuggestions.h"

#include "SuggestionFixture.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KMap.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::CustomerApp;

namespace {

using V = ActionVerb;

TEST(SuggestionLookups, SourceListIsTheScreensOwnOrTheOpenersFirstList)
{
    CustomerApp app;
    // The list passed in wins, although People stands before OrderList on the same screen.
    EXPECT_EQ(StepSuggestions::sourceList({app.orders}, *app.project, app.list), app.orders);
    // Customer Details passes no list of its own. OpenButton on the list screen opens it, so the
    // answer is that screen's first list, People.
    EXPECT_EQ(StepSuggestions::sourceList({}, *app.project, app.details), app.people);
    // A step nested in a branch does not make its screen the opener.
    auto elsewhere = kv::test::screen(u"Elsewhere"_qs);
    // The new screen joins the project before the nested step points at it, so the missing opener
    // is down to the nesting and not to an unknown screen.
    app.project->screens.append(elsewhere);
    auto branch = kv::test::step(V::branch);
    branch->thenSteps.append(kv::test::step(V::openScreen, [&](ActionRule& s) { s.targetObjectID = elsewhere->id; }));
    kv::test::handle(*app.open, ActionTrigger::rowHeld, {branch});
    EXPECT_EQ(StepSuggestions::sourceList({}, *app.project, elsewhere), nullptr);
}

TEST(SuggestionLookups, BoundTableOnlyForTheTableBoundClasses)
{
    // The chart gets a second text just as the map does, yet only the map's comes back as a bound
    // table.
    const KChart chart(u"Chart"_qs, u"Sales"_qs);
    const KMap map(u"Map"_qs, u"Places"_qs);
    const KListBox unbound(u"List"_qs);
    EXPECT_FALSE(StepSuggestions::boundTable(chart).has_value());
    EXPECT_EQ(StepSuggestions::boundTable(map), u"Places"_qs);
    EXPECT_FALSE(StepSuggestions::boundTable(unbound).has_value());
}

TEST(SuggestionLookups, TablesByNameAndByColumns)
{
    using kv::test::table;
    // One is passed over because it has a single column. With One alone there is no fallback and
    // the result is empty.
    const QList<DatabaseTable> tables{table(u"One"_qs, {u"A"_qs}), table(u"Three"_qs, {u"A"_qs, u"B"_qs, u"C"_qs})};
    EXPECT_EQ(StepSuggestions::firstMultiColumnTable(tables)->name, u"Three"_qs);
    EXPECT_FALSE(StepSuggestions::firstMultiColumnTable({tables.first()}).has_value());
    EXPECT_FALSE(StepSuggestions::firstTableNamed(tables, u"one"_qs).has_value());
    const QList<DatabaseTable> shop{table(u"Customers"_qs, {u"Name"_qs}),
                                    table(u"Bills"_qs, {u"CustomerID"_qs}),
                                    table(u"Orders"_qs, {u"ShipCustomer"_qs})};
    // Bills comes first, but its CustomerID does not count as a reference to Customers.
    // ShipCustomer does, as it ends in the table's name without its last letter.
    EXPECT_EQ(StepSuggestions::childTable(shop, u"Customers"_qs)->name, u"Orders"_qs);
}

TEST(SuggestionLookups, OfferListTestsAreCaseSensitivePrefixes)
{
    // The steps stay empty because these tests look at the title and the group. The default group
    // is feedback, which is why the first "Save it" is not a save offer and the one in the data
    // group is.
    const auto offer = [](const QString& title, ActionVerbGroup group = ActionVerbGroup::feedback) {
        return StepOffer::build(title, {}, {}, group, [] { return QList<ActionRulePtr>{}; });
    };
    EXPECT_TRUE(StepSuggestions::hasOfferWithPrefix({offer(u"Clear the form and go back"_qs)}, u"Clear"_qs));
    EXPECT_FALSE(StepSuggestions::hasOfferWithPrefix({offer(u"clear it"_qs)}, u"Clear"_qs));
    EXPECT_FALSE(StepSuggestions::hasSaveOffer({offer(u"Save it"_qs)}));
    EXPECT_TRUE(StepSuggestions::hasSaveOffer({offer(u"Save it"_qs, ActionVerbGroup::data)}));
    EXPECT_TRUE(StepSuggestions::hasCloseOffer({offer(u"Clear the form and close this sheet"_qs)}));
    EXPECT_FALSE(StepSuggestions::hasCloseOffer({offer(u"Save this form into X, then close"_qs)}));
}

TEST(SuggestionLookups, DetailScreenByTableThenNameThenTextField)
{
    CustomerApp app;
    EXPECT_EQ(StepSuggestions::detailScreen(u"Customers"_qs, *app.project, app.list), app.details);
    // The screen asking is never its own detail screen.
    EXPECT_EQ(StepSuggestions::detailScreen(u"Customers"_qs, *app.project, app.details), app.list);
    // No table is passed here. The reason text shows that the list's own binding stands in for it.
    const auto offer = StepSuggestions::detailOffer(app.people, std::nullopt, *app.project, app.list);
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->why, u"People is bound to a table; Customer Details has fields to fill"_qs);
    const auto steps = offer->make();
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.at(0)->verb, V::fillFormFromRow);
    // In fillFormFromRow the source is the screen whose fields get filled, not the list. The fill
    // step comes before the step that opens the same screen.
    EXPECT_EQ(steps.at(0)->sourceObjectID, app.details->id);
    EXPECT_EQ(steps.at(1)->targetObjectID, app.details->id);
}

TEST(StepBuildersShapes, SaveFormAddsTheRowOnlyForTheSameTable)
{
    CustomerApp app;
    const auto customers = *StepSuggestions::tableNamed(u"Customers"_qs, *app.project);
    auto steps = StepBuilders::saveForm(customers, {}, *app.project, app.newCustomer, true);
    QList<V> verbs;
    for (const auto& s : steps) verbs.append(s->verb);
    EXPECT_EQ(verbs, (QList<V>{V::saveRecord, V::addRow, V::playHaptic, V::clearForm, V::dismissModal}));
    // The binding now differs from the table's name only in case, which counts as another table.
    // The addRow step falls away and four of the five steps are left.
    app.people->boundTable = u"customers"_qs;
    EXPECT_EQ(StepBuilders::saveForm(customers, {}, *app.project, app.newCustomer, false).size(), 4);
    const auto branch = StepBuilders::branchOnEmpty(app.name).first();
    EXPECT_EQ(branch->condition->test, ActionCondition::Test::isEmpty);
    EXPECT_TRUE(branch->thenSteps.isEmpty());
    // Without a table passed in, the load step leaves targetTable unset, even though People has a
    // binding of its own.
    const auto load = StepBuilders::stepOnTable(app.people, std::nullopt, V::loadRecords).first();
    EXPECT_FALSE(load->targetTable.has_value());
    EXPECT_TRUE(load->boolValue);
}

} // namespace
