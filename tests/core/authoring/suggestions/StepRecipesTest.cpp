/*
 * Checks the ready-made runs of steps offered for a handler: which recipes a screen gets, and
 * which objects, tables and columns their steps point at. A test asks for the recipes of an owner,
 * a screen and a project, picks one by its title and calls make() to read the steps. Two kinds of
 * gap show up: some recipes are left out when their object is missing, others stay in the list
 * with the reference unset.
 */
#include "core/authoring/suggestions/StepRecipes.h"

#include "SuggestionFixture.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KMap.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::CustomerApp;

namespace {

using V = ActionVerb;

QStringList recipeTitles(const QList<StepOffer>& offers)
{
    QStringList titles;
    for (const auto& offer : offers) titles.append(offer.title);
    return titles;
}

// The result refers into the list passed in, so that list must outlive its use. An unknown title
// throws, which fails the test at once instead of reading a wrong recipe.
const StepOffer& recipeNamed(const QList<StepOffer>& offers, const QString& title)
{
    for (const auto& offer : offers)
        if (offer.title == title) return offer;
    throw std::runtime_error("no such recipe");
}

// The screen has no text field, image or map and the project has no second screen, so this is the
// plain set of nine. Their order is part of the check.
TEST(Recipes, AScreenWithOnlyABoundListGetsNineAimedAtIt)
{
    auto only = kv::test::screen(u"Things"_qs);
    auto list = kv::test::place<KListBox>(only, u"List"_qs, u"Stock"_qs);
    // Other stands first in the schema, so a recipe that took the first table instead of the
    // list's binding would show up below.
    const auto project = KelvasterProject::make(u"P"_qs, u"p"_qs,
                                                {.screens = {only},
                                                 .schema = {{kv::test::table(u"Other"_qs, {u"A"_qs}),
                                                             kv::test::table(u"Stock"_qs, {u"Item"_qs, u"Count"_qs})}}});
    const auto recipes = StepRecipes::recipes(StepOwner::handler(list->id, ActionTrigger::rowSelected), only, *project);
    EXPECT_EQ(recipeTitles(recipes),
              (QStringList{u"If … Otherwise"_qs, u"Save and close"_qs, u"Open the detail from the row"_qs, u"Search"_qs,
                           u"Delete, asking first"_qs, u"Look a value up"_qs, u"Work something out"_qs,
                           u"Check in here"_qs, u"Remind me"_qs}));
    const auto save = recipeNamed(recipes, u"Save and close"_qs).make();
    ASSERT_EQ(save.size(), 4);
    EXPECT_EQ(save.at(0)->targetTable, u"Stock"_qs);
    EXPECT_EQ(save.at(3)->verb, V::dismissModal);
    const auto detail = recipeNamed(recipes, u"Open the detail from the row"_qs).make();
    // The target is the list that holds the row and the source would be the screen to fill. With
    // no other screen in the project, the source and the screen to open both stay unset, and the
    // recipe is still offered.
    EXPECT_EQ(detail.at(0)->targetObjectID, list->id);
    EXPECT_FALSE(detail.at(0)->sourceObjectID.has_value());
    EXPECT_FALSE(detail.at(1)->targetObjectID.has_value());
    const auto search = recipeNamed(recipes, u"Search"_qs).make().first();
    // Item is the first column of Stock. The search text has no reference because the screen has
    // no text field to take it from.
    EXPECT_EQ(search->columnName, u"Item"_qs);
    EXPECT_FALSE(search->valueRef.has_value());
    const auto branch = recipeNamed(recipes, u"If … Otherwise"_qs).make().first();
    EXPECT_EQ(branch->verb, V::branch);
    // With no field to test there is no condition at all, rather than an empty one. The form
    // screen in the next test does get one.
    EXPECT_EQ(branch->condition, nullptr);
    EXPECT_EQ(recipes.at(1).why, u"Save · buzz · clear · close"_qs);
}

TEST(Recipes, AFormScreenAimsAtItsFieldsAndFindsTheNewRecordScreen)
{
    const CustomerApp app;
    const auto recipes = StepRecipes::recipes(StepOwner::handler(app.save->id, ActionTrigger::tapped), app.details,
                                              *app.project);
    // One more than the plain nine, and New record is among them.
    EXPECT_EQ(recipes.size(), 10);
    EXPECT_TRUE(recipeTitles(recipes).contains(u"New record"_qs));
    EXPECT_EQ(recipeNamed(recipes, u"New record"_qs).make().first()->targetObjectID, app.newCustomer->id);
    // Traced through the fixture: the text of NameField is looked for in the Name column of
    // Customers, and the Email of the row found goes into EmailField.
    const auto look = recipeNamed(recipes, u"Look a value up"_qs).make().first();
    EXPECT_EQ(look->targetObjectID, app.email->id);
    EXPECT_EQ(look->valueRef->objectID, app.name->id);
    EXPECT_EQ(look->targetTable, u"Customers"_qs);
    EXPECT_EQ(look->columnName, u"Name"_qs);
    EXPECT_EQ(look->resultColumn, u"Email"_qs);
    const auto branch = recipeNamed(recipes, u"If … Otherwise"_qs).make().first();
    ASSERT_NE(branch->condition, nullptr);
    EXPECT_EQ(branch->condition->subjectObjectID, app.name->id);
    EXPECT_EQ(branch->condition->test, ActionCondition::Test::isEmpty);
    const auto check = recipeNamed(recipes, u"Check in here"_qs).make();
    ASSERT_EQ(check.size(), 3);
    EXPECT_EQ(check.at(0)->option, u"Coordinates"_qs);
    // The first text field of the screen receives the coordinates.
    EXPECT_EQ(check.at(0)->targetObjectID, app.name->id);
    // Two picks give two different runs of steps.
    EXPECT_NE(recipes.first().make().first()->id, recipes.first().make().first()->id);
}

TEST(Recipes, PhotoAndMapRecipesNeedTheirObject)
{
    auto withMap = kv::test::screen(u"Where"_qs);
    auto map = kv::test::place<KMap>(withMap, u"Map"_qs);
    auto withImage = kv::test::screen(u"Picture"_qs);
    auto image = kv::test::place<KImageView>(withImage, u"Image"_qs);
    // The project has no tables, so neither of these recipes depends on one.
    const auto project = KelvasterProject::make(u"P"_qs, u"p"_qs, {.screens = {withMap, withImage}});
    // The owner names the map screen but is used with the image screen and with no screen too. The
    // differing results show that the screen passed in decides which recipes appear.
    const auto owner = StepOwner::handler(withMap->id, ActionTrigger::opening);
    const auto onMap = recipeTitles(StepRecipes::recipes(owner, withMap, *project));
    EXPECT_TRUE(onMap.contains(u"Center the map on me"_qs));
    EXPECT_FALSE(onMap.contains(u"Take a photo"_qs));
    const auto onImage = StepRecipes::recipes(owner, withImage, *project);
    EXPECT_FALSE(recipeTitles(onImage).contains(u"Center the map on me"_qs));
    EXPECT_EQ(recipeNamed(onImage, u"Take a photo"_qs).make().first()->targetObjectID, image->id);
    // The recipe list is a temporary here, so the whole chain down to option has to stay inside
    // one expression.
    EXPECT_EQ(recipeNamed(StepRecipes::recipes(owner, withMap, *project), u"Center the map on me"_qs)
                  .make()
                  .first()
                  ->option,
              u"My location"_qs);
    // Without a screen the plain nine are still offered.
    EXPECT_EQ(StepRecipes::recipes(owner, nullptr, *project).size(), 9);
}

} // namespace
