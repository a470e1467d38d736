/*
 * Checks the offers a handler gets from its object, its trigger and the screen and project around
 * it, and which offer should follow the steps already there. A table of cases compares complete
 * title lists, so both the choice and the order of offers are fixed. The single tests then call
 * make() to look at the steps behind an offer, or change a project and ask again. The last test
 * feeds steps to nextOffer and expects one of the first offers, or none.
 */
#include "core/authoring/suggestions/StepSuggestions.h"

#include "SuggestionFixture.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::CustomerApp;

namespace {

using T = ActionTrigger;
using V = ActionVerb;

// Keeps the order of the offers, so comparing two title lists also compares their ranking.
QStringList offerTitles(const QList<StepOffer>& offers)
{
    QStringList titles;
    for (const auto& offer : offers) titles.append(offer.title);
    return titles;
}

// Calls make(), so it builds a new run of steps each time. Compare verbs with it, not ids.
QList<V> offerVerbs(const StepOffer& offer)
{
    QList<V> verbs;
    for (const auto& step : offer.make()) verbs.append(step->verb);
    return verbs;
}

// One row of the case table. The object and the screen are functions because the table is built
// before a CustomerApp exists; the test calls them on its own app, so no case shares objects with
// another.
struct OfferCase
{
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<KelvasterObjectPtr(const CustomerApp&)> object;
    // May return null, as it does for the two cases that belong to the app itself.
    std::function<KScreenPtr(const CustomerApp&)> screen;
    ActionTrigger trigger;
    QStringList titles;
};

// The parameterised tests register as Families/ContextOffers, so the plain tests further down can
// use the suite name ContextOffers without clashing with this fixture.
class ContextOffers : public ::testing::TestWithParam<OfferCase>
{};

TEST_P(ContextOffers, GiveTheOffersOfTheObjectsFamilyInOrder)
{
    const CustomerApp app;
    const auto& c = GetParam();
    const auto offers =
        StepSuggestions::offers(StepOwner::handler(c.object(app)->id, c.trigger), c.screen(app), *app.project);
    EXPECT_EQ(offerTitles(offers), c.titles);
}

// Buttons are recognised by their captions, in German and in capitals as well: Speichern puts the
// save offer first, ABBRECHEN the clear and close offer. Customer Details is opened with
// openScreen and so gets "go back" wording, while New Customer is presented as a sheet and gets
// "close". The offer to load Orders for a tapped customer rests on the Customer column of Orders.
// Where no other offer fits, as for a label, a single "Show a message" remains. Changing the
// fixture's names, captions or columns changes these lists.
const OfferCase offerCases[] = {
    {"SaveButtonInGerman", [](const CustomerApp& a) { return a.save; }, [](const CustomerApp& a) { return a.details; },
     T::tapped,
     // Nothing fills Customer Details from a row: there is nothing to write back into.
     {u"Save this form into Customers, then close"_qs, u"Open Customers with the tapped row"_qs,
      u"If NameField is empty …"_qs, u"Clear every field on this screen"_qs, u"Go back"_qs,
      u"Delete the selected record from Customers, asking first, then go back"_qs}},
    {"CancelButtonOnASheet", [](const CustomerApp& a) { return a.cancel; },
     [](const CustomerApp& a) { return a.newCustomer; }, T::tapped,
     {u"Clear the form and close this sheet"_qs, u"Save this form into Customers, then close"_qs,
      u"Open Customer Details with the tapped row"_qs,
      u"Delete the selected record from Customers, asking first, then go back"_qs, u"Show a message"_qs}},
    {"ListRowTapped", [](const CustomerApp& a) { return a.people; }, [](const CustomerApp& a) { return a.list; },
     T::rowSelected,
     {u"Open Customer Details with the tapped row"_qs, u"Fill this screen's fields from the tapped row"_qs,
      u"Load the Orders rows that belong to the tapped Customers row into OrderList"_qs,
      u"Load the rows of Customers into People"_qs, u"Delete the selected record from Customers, asking first"_qs}},
    {"ListHeaderTapped", [](const CustomerApp& a) { return a.people; }, [](const CustomerApp& a) { return a.list; },
     T::headerTapped,
     {u"Sort People by the tapped heading"_qs, u"Load the rows of Customers into People"_qs,
      u"Delete the selected record from Customers, asking first"_qs}},
    {"TextFieldAboveAList", [](const CustomerApp& a) { return a.search; }, [](const CustomerApp& a) { return a.list; },
     T::textChanged,
     {u"Show in People only rows whose Name contains this text"_qs,
      u"Find the Customers row whose Name is this text and put its Email into Search"_qs,
      u"Put my location into Search"_qs}},
    {"DetailScreenOpening", [](const CustomerApp& a) { return a.details; },
     [](const CustomerApp& a) { return a.details; }, T::opening,
     {u"Put a text into NameField"_qs, u"Put a text into EmailField"_qs,
      u"Fill this screen's fields from the row picked in People"_qs,
      u"Look a value up in Customers and put it into EmailField"_qs, u"If NameField is empty …"_qs,
      u"Clear every field on this screen"_qs}},
    {"ListScreenAppearsLoadsItsLists", [](const CustomerApp& a) { return a.list; },
     [](const CustomerApp& a) { return a.list; }, T::appears,
     {u"Load the rows of Customers into People"_qs, u"Load the rows of Orders into OrderList"_qs,
      u"Set Count to how many rows People has"_qs, u"Put a text into Search"_qs,
      u"Fill this screen's fields from the row picked in People"_qs,
      u"Look a value up in Customers and put it into Search"_qs}},
    {"DetailScreenDisappears", [](const CustomerApp& a) { return a.details; },
     [](const CustomerApp& a) { return a.details; }, T::disappears, {u"Clear every field when the screen closes"_qs}},
    {"ScreenTappedFallsBack", [](const CustomerApp& a) { return a.details; },
     [](const CustomerApp& a) { return a.details; }, T::tapped, {u"Show a message"_qs}},
    {"LabelHasNoFamily", [](const CustomerApp& a) { return a.count; }, [](const CustomerApp& a) { return a.list; },
     T::tapped, {u"Show a message"_qs}},
    {"AppLaunchedWithOnlyLocalTables", [](const CustomerApp& a) { return a.project->app; },
     [](const CustomerApp&) { return KScreenPtr(); }, T::launched, {u"Show a message"_qs}},
    {"AppNetworkChangedWithoutScreen", [](const CustomerApp& a) { return a.project->app; },
     [](const CustomerApp&) { return KScreenPtr(); }, T::networkChanged, {u"Say so when the network is gone"_qs}},
};

// Names each test after its case, so a failure reads as SaveButtonInGerman instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(Families, ContextOffers, ::testing::ValuesIn(offerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The case table covers this offer's title; here its reason, its group and the steps behind it are
// checked.
TEST(ContextOffers, SaveOfferMakesTheWholeFormEnding)
{
    const CustomerApp app;
    const auto offers =
        StepSuggestions::offers(StepOwner::handler(app.save->id, T::tapped), app.details, *app.project);
    // Stops the test here if there are no offers, since first() needs a list that is not empty.
    ASSERT_FALSE(offers.isEmpty());
    const auto& save = offers.first();
    EXPECT_EQ(save.why, u"The form's fields match Customers's columns: save · add the row to the list · buzz · clear · go back"_qs);
    EXPECT_EQ(save.group, ActionVerbGroup::data);
    const auto steps = save.make();
    // addRow is part of the run because People is bound to the table being saved, and goBack ends
    // it because the screen was opened with openScreen rather than as a sheet.
    EXPECT_EQ(offerVerbs(save), (QList<V>{V::saveRecord, V::addRow, V::playHaptic, V::clearForm, V::goBack}));
    EXPECT_EQ(steps.at(0)->targetTable, u"Customers"_qs);
    // The list that gets the row stands on another screen than the Save button.
    EXPECT_EQ(steps.at(1)->targetObjectID, app.people->id);
    // Every call builds new steps.
    EXPECT_NE(save.make().first()->id, steps.first()->id);
}

// Builds its own project with two new-record screens and two tables. Whatever merely took the
// first screen or the first table would land on Items, so the expected Books answers have to come
// from the bound list and the matching fields.
TEST(ContextOffers, AddAndSaveOffersTakeTheTableOfTheirScreenAndWriteBackOnlyWhatWasFilled)
{
    using namespace kv::test;
    const KScreenPtr books = screen(u"ScreenBooks"_qs);
    const auto list = place<KListBox>(books, u"ListBooks"_qs, u"Books"_qs);
    const auto add = place<KButton>(books, u"ButtonAdd"_qs, u"Add"_qs);
    const KScreenPtr newItem = screen(u"ScreenNewItem"_qs);
    // The third text is the column the field belongs to. Name exists in Items alone, while Title
    // and Author below exist in Books alone.
    place<KTextField>(newItem, u"FieldName"_qs, QString(), u"Name"_qs);
    const KScreenPtr newBook = screen(u"ScreenNewBook"_qs);
    place<KTextField>(newBook, u"FieldTitle"_qs, QString(), u"Title"_qs);
    place<KTextField>(newBook, u"FieldAuthor"_qs, QString(), u"Author"_qs);
    const auto save = place<KButton>(newBook, u"ButtonSave"_qs, u"Save"_qs);
    KelvasterProject::Parts parts;
    parts.screens = {books, newItem, newBook};
    parts.schema.tables = {table(u"Items"_qs, {u"Name"_qs, u"Price"_qs}), table(u"Books"_qs, {u"Title"_qs, u"Author"_qs})};
    const auto project = KelvasterProject::make(u"Library"_qs, u"com.example.library"_qs, std::move(parts));

    // ListBooks on the button's screen is bound to Books, so the sheet offered is the one whose
    // fields match that table.
    const auto adding = offerTitles(StepSuggestions::offers(StepOwner::handler(add->id, T::tapped), books, *project));
    EXPECT_TRUE(adding.contains(u"Open ScreenNewBook as a sheet"_qs)) << adding.join(u" | "_qs).toStdString();
    EXPECT_FALSE(adding.contains(u"Open ScreenNewItem as a sheet"_qs));

    // Asks afresh on each call, because the handler added further down has to show in the answer.
    const auto saving = [&] {
        return offerTitles(StepSuggestions::offers(StepOwner::handler(save->id, T::tapped), newBook, *project));
    };
    const QString writeBack = u"Write the fields back into the selected record in Books, then go back"_qs;
    ASSERT_FALSE(saving().isEmpty());
    EXPECT_TRUE(saving().first().startsWith(u"Save this form into Books"_qs)) << saving().first().toStdString();
    EXPECT_FALSE(saving().contains(writeBack)); // nothing fills ScreenNewBook from a row
    // The project shares the list object, so a handler added now is seen by the next call. Its
    // fill step names ScreenNewBook as the source, meaning the screen to be filled from the row.
    handle(*list, T::rowSelected, {step(V::fillFormFromRow, [&](ActionRule& r) { r.sourceObjectID = newBook->id; })});
    // Once a row fills the form, writing back into that record moves ahead of saving a new one.
    EXPECT_EQ(saving().first(), writeBack);
}

// The positions used here follow the CancelButtonOnASheet case: 0 clears and closes, 3 deletes, 4
// is the message. A change of order there has to be followed here.
TEST(ContextOffers, LeaveAndDeleteStepsFollowTheSheet)
{
    const CustomerApp app;
    const auto offers =
        StepSuggestions::offers(StepOwner::handler(app.cancel->id, T::tapped), app.newCustomer, *app.project);
    ASSERT_EQ(offers.size(), 5);
    EXPECT_EQ(offerVerbs(offers.at(0)), (QList<V>{V::clearForm, V::dismissModal}));
    const auto remove = offers.at(3).make();
    ASSERT_EQ(remove.size(), 2);
    EXPECT_EQ(remove.at(0)->verb, V::deleteRecord);
    // This flag carries the "asking first" part of the offer's title.
    EXPECT_TRUE(remove.at(0)->confirms);
    // The record to delete is the one selected in People, which is on the list screen and not on
    // the sheet.
    EXPECT_EQ(remove.at(0)->targetObjectID, app.people->id);
    // A sheet is left with dismissModal; a screen reached through openScreen would end in goBack.
    EXPECT_EQ(remove.at(1)->verb, V::dismissModal);
    EXPECT_EQ(offers.at(4).make().first()->stringValue, u"Saved."_qs);
}

TEST(ContextOffers, ABarButtonIsMatchedByItsIconName)
{
    CustomerApp app;
    auto bar = std::make_shared<KBarButton>(u"Close"_qs, QString());
    bar->icon = u"xmark"_qs;
    // The button must hang in the screen's bar to be found by its id; an owner whose object is not
    // in the project gets no offers.
    app.details->navigationBar->rightButtons.append(bar);
    // The empty caption, a space and the icon name make up the words. The button's own name,
    // Close, is not among them, so the offer below comes from the icon.
    EXPECT_EQ(StepSuggestions::buttonWords(*bar), u" xmark"_qs);
    const auto offers = StepSuggestions::offers(StepOwner::handler(bar->id, T::tapped), app.details, *app.project);
    ASSERT_FALSE(offers.isEmpty());
    EXPECT_EQ(offers.first().title, u"Clear the form and go back"_qs);
}

TEST(ContextOffers, StepsTheHandlerAlreadyHasAreNotOfferedAgain)
{
    CustomerApp app;
    // Three offers belong to this trigger, as the ListHeaderTapped case shows. With the sort step
    // already in the handler, two are left.
    kv::test::handle(*app.people, T::headerTapped, {kv::test::step(V::sortList)});
    auto titles = offerTitles(
        StepSuggestions::offers(StepOwner::handler(app.people->id, T::headerTapped), app.list, *app.project));
    EXPECT_FALSE(titles.contains(u"Sort People by the tapped heading"_qs));
    EXPECT_EQ(titles.size(), 2);

    // The fallback goes too when the handler already shows a message; an empty option and none match.
    kv::test::handle(*app.count, T::tapped,
                     {kv::test::step(V::showAlert, [](ActionRule& s) { s.option = QString(); })});
    EXPECT_TRUE(StepSuggestions::offers(StepOwner::handler(app.count->id, T::tapped), app.list, *app.project).isEmpty());
}

// Neither owner leads to an object with a trigger, and the list is truly empty: not even the
// fallback message is offered.
TEST(ContextOffers, NoneForAModuleOrAMissingObject)
{
    const CustomerApp app;
    EXPECT_TRUE(StepSuggestions::offers(StepOwner::module(QUuid::createUuid()), app.list, *app.project).isEmpty());
    EXPECT_TRUE(
        StepSuggestions::offers(StepOwner::handler(QUuid::createUuid(), T::tapped), app.list, *app.project).isEmpty());
}

// The plain Save button already gets six offers. Share and Read rank directly behind Save, so with
// them in the list some of the later offers no longer fit.
TEST(ContextOffers, AtMostSixOffersAndTheOrderDecides)
{
    CustomerApp app;
    // A Share, Read and Save button on a form reaches past six offers.
    app.save->caption = u"Save, share and read"_qs;
    const auto offers =
        StepSuggestions::offers(StepOwner::handler(app.save->id, T::tapped), app.details, *app.project);
    ASSERT_EQ(offers.size(), 6);
    EXPECT_EQ(offers.at(1).title, u"Share the text of NameField"_qs);
    EXPECT_EQ(offers.at(2).title, u"Read NameField aloud"_qs);
}

// Traced: the first A makes a goBack step, whose key "GoBack|" is already taken, so it is dropped.
// The second A is dropped for its title, though its clearForm step is not taken. B makes no steps,
// so nothing of it can be taken, and it stays.
TEST(ContextOffers, DropRepeatsKeepsTheFirstTitleEvenWhenItWasDropped)
{
    // Gives a maker for a single step of the verb. The inner function copies the verb, because it
    // runs after the outer one has returned.
    const auto make = [](V verb) { return [verb] { return QList<ActionRulePtr>{ActionRule::make(verb)}; }; };
    const QList<StepOffer> offers{
        StepOffer::build(u"A"_qs, {}, {}, ActionVerbGroup::data, make(V::goBack)),
        StepOffer::build(u"A"_qs, {}, {}, ActionVerbGroup::data, make(V::clearForm)),
        StepOffer::build(u"B"_qs, {}, {}, ActionVerbGroup::data, [] { return QList<ActionRulePtr>{}; }),
    };
    // The key is the verb's text, a bar and the option, which is empty here.
    EXPECT_EQ(offerTitles(StepSuggestions::dropRepeats(offers, {u"GoBack|"_qs})), QStringList{u"B"_qs});
}

TEST(ContextOffers, FormTablePrefersTheMostMatchingColumnsIgnoringCase)
{
    using kv::test::table;
    // This field is matched by its column, Name, since its own name "a" fits nothing. The next one
    // has no column and is matched by its name, Email.
    auto name = std::make_shared<KTextField>(u"a"_qs, QString(), u"Name"_qs);
    auto mail = std::make_shared<KTextField>(u"Email"_qs);
    const QList<DatabaseTable> tables{table(u"Orders"_qs, {u"Name"_qs, u"Total"_qs}),
                                      table(u"People"_qs, {u"name"_qs, u"email"_qs})};
    // Both fields fit People, once case is ignored, and one fits Orders, so two against one
    // decides. With the name alone it is one against one and the earlier table, Orders, wins. A
    // field that fits neither also gives the first table, and without tables there is no result.
    EXPECT_EQ(StepSuggestions::formTable({name, mail}, tables)->name, u"People"_qs);
    EXPECT_EQ(StepSuggestions::formTable({name}, tables)->name, u"Orders"_qs);
    auto other = std::make_shared<KTextField>(u"Zip"_qs);
    EXPECT_EQ(StepSuggestions::formTable({other}, tables)->name, u"Orders"_qs);
    EXPECT_FALSE(StepSuggestions::formTable({other}, {}).has_value());
}

} // namespace

// The offer to follow is the first of the leading three that brings a verb the flow does not hold
// yet.
TEST(StepSuggestionsTest, TheNextOfferBringsAVerbTheFlowLacksUnlessItsLastStepEndsIt)
{
    const CustomerApp app;
    const auto owner = StepOwner::handler(app.save->id, T::tapped);
    const auto offers = StepSuggestions::offers(owner, app.details, *app.project);
    // Guards the indexes 0 to 2 used below and makes sure there is an offer beyond them for the
    // limit to shut out.
    ASSERT_GE(offers.size(), 4);
    // An empty text stands for "no offer", which lets the checks compare titles directly.
    const auto next = [&](const QList<ActionRulePtr>& steps) {
        const auto offer = StepSuggestions::nextOffer(steps, owner, app.details, *app.project);
        return offer ? offer->title : QString();
    };
    // The steps of an offer, each verb once, in a branch's yes-list so that only the flattened flow holds them.
    const auto usingVerbsOf = [](std::initializer_list<StepOffer> taken, V last) {
        // The nested steps sit in the thenSteps of a forEachRow step, and the last verb stands
        // alone at the top level. The goBack inside the first offer therefore does not end the
        // flow, as it is not the last step.
        auto holder = ActionRule::make(V::forEachRow);
        for (const StepOffer& offer : taken)
            for (const auto& step : offer.make()) holder->thenSteps.append(step);
        return QList<ActionRulePtr>{holder, ActionRule::make(last)};
    };

    EXPECT_EQ(next({}), QString()) << "no step yet";
    EXPECT_EQ(next({ActionRule::make(V::showAlert)}), offers[0].title);
    EXPECT_EQ(next(usingVerbsOf({offers[0]}, V::showAlert)), offers[1].title);
    EXPECT_EQ(next(usingVerbsOf({offers[0], offers[1]}, V::showAlert)), offers[2].title);
    // The delete offer further down would still bring deleteRecord, which the flow lacks, but it
    // lies beyond the third place.
    EXPECT_EQ(next(usingVerbsOf({offers[0], offers[1], offers[2]}, V::showAlert)), QString())
        << "only the first three offers are looked at";

    // A step that leaves the screen or splits the flow ends it; any other is followed.
    for (const V verb : allCases<V>()) {
        const bool ends = next({ActionRule::make(verb)}).isEmpty();
        // The loop runs through every verb, so a new one for which endsFlow returns true fails
        // here until it is added to this list.
        const bool expected = verb == V::openScreen || verb == V::goBack || verb == V::presentModal ||
                              verb == V::dismissModal || verb == V::openArea || verb == V::leaveArea ||
                              verb == V::branch;
        EXPECT_EQ(endsFlow(verb), expected) << rawText(verb).toStdString();
        if (expected) {
            EXPECT_TRUE(ends) << rawText(verb).toStdString();
        }
    }
}
