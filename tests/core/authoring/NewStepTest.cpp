/*
 * Checks the step that a verb starts with when it is added to an object, and a few lookups beside
 * it. freshStep takes the verb, the object, its screen and the project, and returns a new rule;
 * the main test compares that rule's fields with the verb's row in freshCases. Rows name objects
 * by role, since ids exist only once a Fixture is built, and the test turns roles into ids as it
 * runs. Other tests take away a text field, a screen or a table to see what stays unset, or run
 * the lookups over small input tables.
 */
#include "core/authoring/NewStep.h"

#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/project/KelvasterProject.h"
#include "support/ProjectFixtures.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::table;

namespace {

using V = ActionVerb;

// The pointers are moved out of this function's own list, so a caller that keeps its own shared
// pointer to a field can still compare ids afterwards. Fields enter the form in the order given,
// and that order decides which text field counts as the screen's first.
KScreenPtr screen(const QString& name, QList<KelvasterObjectPtr> fields)
{
    KScreenPtr s = KScreen::make(name, name);
    for (auto& field : fields)
        s->scrollForm->append(std::move(field));
    return s;
}

// A list of customers on a screen whose form holds a label, a search field and a note before it;
// further screens for new customers, without any field, and with a customer's details.
struct Fixture
{
    // The first argument is the name, the second the bound table. They differ here so that a step
    // which took its table from the name would show up.
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"People"_qs, u"Customers"_qs);
    // Comes before the note in the form, so a step on the list box that needs a text field is
    // expected to take this one.
    std::shared_ptr<KTextField> search = std::make_shared<KTextField>(u"Search"_qs);
    std::shared_ptr<KTextArea> note = std::make_shared<KTextArea>(u"Note"_qs);
    KScreenPtr main = screen(u"Customers"_qs,
                             {std::make_shared<KLabel>(u"Hint"_qs, u"Find someone"_qs), search, note, list});
    // Precedes the details screen in the project and has a text field too, yet fillFormFromRow is
    // expected to pick the details screen. Taking the first other screen with a field would
    // therefore fail the test.
    KScreenPtr newCustomer = screen(u"New Customer"_qs, {std::make_shared<KTextField>(u"Name"_qs)});
    KScreenPtr empty = screen(u"Overview"_qs, {std::make_shared<KLabel>(u"Total"_qs, QString())});
    KScreenPtr details = screen(u"Customer Details"_qs, {std::make_shared<KTextArea>(u"Address"_qs)});
    // The filter row expects "Name" because it is the first column of Customers. Orders is the
    // only web table, which is what sets it apart in the FetchedTable test.
    std::shared_ptr<KelvasterProject> project =
        KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs,
                               {.screens = {main, newCustomer, empty, details},
                                .schema = {{table(u"Customers"_qs, {u"Name"_qs, u"City"_qs}),
                                            table(u"Orders"_qs, {u"Number"_qs}, TableSource::Kind::web)}}});
};

// Roles instead of ids: the table of cases is a constant shared by the whole file, while the
// objects and their ids are made anew with each Fixture.
enum class Who { none, object, field, details };

// What a fresh step should hold; a member left out of a row means the step leaves that field at
// its default. Rows are filled by position, so a late member needs placeholders before it: the
// speak row passes none, none and nullptr only to reach reads. A nullptr in table, column or
// option stands for an unset optional, not for an empty text.
struct FreshCase
{
    ActionVerb verb;
    Who target = Who::none;
    Who source = Who::none;
    const char* table = nullptr;
    Who reads = Who::none; // whose text the value reference reads
    const char* column = nullptr;
    const char* option = nullptr;
    const char* text = "";
    double number = 0;
};

// Every verb, added on the bound list box of the fixture's first screen.
const FreshCase freshCases[] = {
    {V::openScreen},
    {V::goBack},
    {V::presentModal},
    {V::dismissModal},
    {V::goToTab},
    {V::openArea},
    {V::leaveArea},
    {V::addRow, Who::object, Who::none, "Customers"},
    {V::deleteSelectedRow, Who::object, Who::none, "Customers"},
    {V::saveRecord, Who::none, Who::none, "Customers"},
    {V::updateRecord, Who::none, Who::none, "Customers"},
    {V::deleteRecord, Who::object, Who::none, "Customers"},
    {V::loadRecords, Who::object, Who::none, "Customers"},
    {V::loadRelated, Who::none, Who::object},
    {V::filterList, Who::object, Who::none, "Customers", Who::field, "Name"},
    {V::fillFormFromRow, Who::object, Who::details},
    {V::sortList, Who::object, Who::none, "Customers"},
    {V::lookupValue, Who::object},
    {V::addUp},
    {V::calculate, Who::object},
    {V::showAlert},
    {V::setEnabled},
    {V::setVisible},
    {V::setText, Who::object},
    {V::setValue, Who::object},
    {V::clearText, Who::object},
    {V::clearForm},
    {V::toggleValue, Who::object},
    {V::copyValue},
    {V::copyToClipboard},
    {V::openURL},
    {V::setSetting},
    {V::share},
    {V::shareImage, Who::object},
    {V::takePhoto, Who::object},
    {V::startScanning, Who::object},
    {V::stopScanning, Who::object},
    {V::clearCaptures, Who::object},
    {V::startTimer, Who::object},
    {V::stopTimer, Who::object},
    {V::resetTimer, Who::object},
    {V::putTheTimeIn},
    {V::showDocument, Who::object},
    {V::goToPage, Who::object},
    {V::findInDocument, Who::object},
    {V::printDocument, Who::object},
    {V::makeDocument},
    {V::useLocation, Who::field, Who::none, nullptr, Who::none, nullptr, "Address"},
    {V::openDirections, Who::object, Who::none, nullptr, Who::none, nullptr, "Driving"},
    {V::centerMap, Who::object, Who::none, nullptr, Who::none, nullptr, "My location"},
    {V::distanceTo, Who::field, Who::object, nullptr, Who::none, nullptr, "Kilometres"},
    {V::scheduleReminder},
    {V::cancelReminders},
    {V::readTag, Who::field},
    {V::addPin, Who::object, Who::none, nullptr, Who::none, nullptr, "Where the map was tapped", "New place"},
    {V::removePins, Who::object},
    {V::zoomMap, Who::object, Who::none, nullptr, Who::none, nullptr, "City"},
    {V::setModelView},
    {V::explodeModel},
    {V::showOnlyPart},
    {V::showAllParts},
    {V::colorPart},
    {V::placeInSpace},
    {V::showModel},
    {V::shareFile},
    {V::setVariable},
    {V::forEachRow},
    {V::choose},
    {V::whenValue},
    {V::searchPlaces, Who::object, Who::none, nullptr, Who::none, nullptr, "Around me", "Café", 2000},
    {V::followMe, Who::object, Who::none, nullptr, Who::none, nullptr, "On"},
    {V::watchRadius, Who::object, Who::none, nullptr, Who::none, nullptr, "Around the selected pin", "", 200},
    {V::lookUpPlace, Who::field},
    {V::translate, Who::object, Who::none, nullptr, Who::none, nullptr, "en"},
    {V::summarize, Who::object},
    {V::rewrite, Who::object},
    {V::extract, Who::object},
    {V::classify, Who::object},
    {V::ask, Who::object},
    {V::sentiment, Who::object},
    {V::detectLanguage, Who::object},
    {V::findSimilar, Who::object, Who::none, "Customers"},
    {V::dictate, Who::object},
    {V::speak, Who::none, Who::none, nullptr, Who::object},
    {V::playHaptic},
    {V::playSound},
    {V::fetchURL, Who::object},
    {V::pickPhoto, Who::object},
    {V::pickContact},
    {V::addToCalendar, Who::object, Who::none, "Customers"},
    {V::loadCalendar, Who::object, Who::none, "Customers"},
    {V::callModule},
    {V::branch},
};

// Keeps "not set" apart from "set but empty": nullptr gives nullopt, while "" gives an optional
// that holds an empty string. The input is read as UTF-8.
std::optional<QString> text(const char* t)
{
    return t ? std::optional(QString::fromUtf8(t)) : std::nullopt;
}

TEST(NewStep, EveryVerbStartsFilledInFromItsObjectAndScreen)
{
    // Together with the index check in the loop this proves that each verb has exactly one row, in
    // enum order. A new verb without a row stops the test here, before a step is made.
    ASSERT_EQ(std::size(freshCases), enumCount<ActionVerb>());
    const Fixture f;
    // Who::none becomes nullopt, so the same comparison also proves that a step without a target
    // or source leaves that id unset.
    auto idOf = [&](Who who) -> std::optional<QUuid> {
        switch (who) {
        case Who::object:
            return f.list->id;
        case Who::field:
            return f.search->id;
        case Who::details:
            return f.details->id;
        case Who::none:
            break;
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < std::size(freshCases); ++i) {
        const FreshCase& c = freshCases[i];
        // Rows must stand in the order of the enum. For a misplaced row the test stops here,
        // instead of comparing a step with another verb's expectations.
        ASSERT_EQ(static_cast<std::size_t>(c.verb), i);
        SCOPED_TRACE(rawText(c.verb).toStdString());
        const ActionRulePtr step = freshStep(c.verb, *f.list, f.main, *f.project);
        EXPECT_EQ(step->verb, c.verb);
        EXPECT_FALSE(step->id.isNull());
        EXPECT_EQ(step->targetObjectID, idOf(c.target));
        EXPECT_EQ(step->sourceObjectID, idOf(c.source));
        EXPECT_EQ(step->targetTable, text(c.table));
        // Stays unset for rows that read nothing, so those steps must have no value reference at
        // all. Otherwise only the object and the property are filled in; since whole references
        // are compared, the other members must equal those of a default ValueRef. For filterList
        // that is the text of the search field.
        std::optional<ValueRef> reads;
        if (c.reads != Who::none) {
            reads = ValueRef();
            reads->objectID = idOf(c.reads);
            reads->property = ValueRef::Property::text;
        }
        EXPECT_EQ(step->valueRef, reads);
        EXPECT_EQ(step->columnName, text(c.column));
        EXPECT_EQ(step->option, text(c.option));
        EXPECT_EQ(step->stringValue, QString::fromUtf8(c.text));
        EXPECT_EQ(step->numberValue, c.number);
        // The same for each verb, so there is no column for it in the table: the flag starts on,
        // and even the deleting verbs start without asking for confirmation.
        EXPECT_TRUE(step->boolValue);
        EXPECT_FALSE(step->confirms);
        EXPECT_FALSE(step->condition);
        // No verb fills these in by itself. One that is set makes the whole expression true; the
        // failure does not say which, but the trace above names the verb.
        EXPECT_FALSE(step->resultColumn || step->targetPreference || step->place || step->areaID ||
                     step->paperName || step->moduleID || step->position);
        EXPECT_TRUE(step->thenSteps.isEmpty() && step->elseSteps.isEmpty() && step->arguments.isEmpty());
    }
}

TEST(NewStep, FilterWithoutATextFieldHasNothingToReadOrFilterOn)
{
    const Fixture f;
    // Named after one table and bound to another: the step must follow the binding, so Customers
    // is expected and not Orders.
    auto list = std::make_shared<KListBox>(u"Orders"_qs, u"Customers"_qs);
    const KScreenPtr bare = screen(u"Orders"_qs, {std::make_shared<KLabel>(u"Hint"_qs, QString()), list});
    // A screen without a text field and no screen at all must give the same step. The object still
    // supplies target and table, but the column stays unset although Customers has a first column,
    // because there is no text to filter by.
    for (const KScreenPtr& on : {bare, KScreenPtr()}) {
        const ActionRulePtr step = freshStep(V::filterList, *list, on, *f.project);
        EXPECT_EQ(step->targetObjectID, list->id);
        EXPECT_EQ(step->targetTable, u"Customers"_qs);
        EXPECT_FALSE(step->valueRef);
        EXPECT_FALSE(step->columnName);
    }
    // Unbound: the field is read, but there is no table whose column it could filter on.
    auto loose = std::make_shared<KListBox>(u"Loose"_qs);
    // The reverse of the cases above: value reference and column depend on different things. The
    // screen supplies the field to read, the bound table the column.
    const ActionRulePtr step = freshStep(V::filterList, *loose, f.main, *f.project);
    EXPECT_FALSE(step->targetTable);
    ASSERT_TRUE(step->valueRef);
    EXPECT_EQ(step->valueRef->objectID, f.search->id);
    EXPECT_FALSE(step->columnName);
}

// Covers steps whose usual partner is absent from the project: no table to save into, and no
// second screen to take the form from.
TEST(NewStep, SaveWithoutTablesAndFillFormWithoutAnotherScreen)
{
    auto field = std::make_shared<KTextField>(u"Name"_qs);
    const KScreenPtr only = screen(u"Start"_qs, {field});
    const auto project = KelvasterProject::make(u"Empty"_qs, u"com.example.empty"_qs, {.screens = {only}});
    const ActionRulePtr save = freshStep(V::saveRecord, *only, only, *project);
    EXPECT_FALSE(save->targetTable);
    EXPECT_FALSE(save->targetObjectID);

    auto list = std::make_shared<KListBox>(u"People"_qs);
    // The project's only screen does have a text field, but it is the one the step is added on, so
    // it does not count as a source.
    const ActionRulePtr fill = freshStep(V::fillFormFromRow, *list, only, *project);
    EXPECT_EQ(fill->targetObjectID, list->id);
    EXPECT_FALSE(fill->sourceObjectID);
}

TEST(NewStep, LocationStepsOnAMapAndOnATextField)
{
    const Fixture f;
    auto map = std::make_shared<KMap>(u"Places"_qs, u"Customers"_qs);
    const KScreenPtr bare = screen(u"Map"_qs, {map});
    // The map itself is where the distance is measured from, so it becomes the source. The result
    // needs a text field, and this screen has none, so the target stays unset while the unit is
    // still filled in.
    const ActionRulePtr distance = freshStep(V::distanceTo, *map, bare, *f.project);
    EXPECT_EQ(distance->sourceObjectID, map->id);
    EXPECT_FALSE(distance->targetObjectID);
    EXPECT_EQ(distance->option, u"Kilometres"_qs);
    EXPECT_FALSE(freshStep(V::useLocation, *map, bare, *f.project)->targetObjectID);
    // A null screen is accepted and treated like one without text fields.
    EXPECT_FALSE(freshStep(V::readTag, *map, nullptr, *f.project)->targetObjectID);

    // A text area is a text field: the step writes into the object itself, not the screen's first field.
    for (const ActionVerb verb : {V::useLocation, V::readTag, V::lookUpPlace})
        EXPECT_EQ(freshStep(verb, *f.note, f.main, *f.project)->targetObjectID, f.note->id)
            << rawText(verb).toStdString();
    // Two steps made from identical arguments must still get different ids.
    EXPECT_NE(freshStep(V::goBack, *f.list, f.main, *f.project)->id,
              freshStep(V::goBack, *f.list, f.main, *f.project)->id);
}

TEST(NewStep, FirstColumnName)
{
    const Fixture f;
    // The fixture is const, but that covers only its pointers; the project behind them can still
    // change. A table without columns has no first column to return.
    f.project->schema.tables.append(table(u"Blank"_qs, {}));
    // Names are matched exactly: "customers" finds nothing although "Customers" exists, and an
    // unknown or empty name gives nullopt.
    const std::pair<const char*, const char*> cases[] = {
        {"Customers", "Name"}, {"Orders", "Number"}, {"customers", nullptr},
        {"Blank", nullptr},    {"", nullptr},
    };
    for (const auto& [name, column] : cases)
        EXPECT_EQ(firstColumnName(QString::fromUtf8(name), *f.project), text(column)) << name;
}

TEST(NewStep, SystemSounds)
{
    EXPECT_EQ(systemSoundNames(), (QStringList{u"Tap"_qs, u"Tock"_qs, u"Tink"_qs, u"Received"_qs, u"Sent"_qs,
                                               u"Alert"_qs, u"Mail"_qs, u"Message"_qs}));
    // An unknown name falls back to 1104, the number of "Tap". Matching is case-sensitive, so
    // "tink" gets 1104 and not the 1057 of "Tink".
    const std::pair<const char*, int> cases[] = {
        {"Tap", 1104},   {"Tock", 1105}, {"Tink", 1057},    {"Received", 1003}, {"Sent", 1004},
        {"Alert", 1005}, {"Mail", 1000}, {"Message", 1013}, {"tink", 1104},     {"", 1104},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(systemSoundID(QString::fromUtf8(name)), id) << name;
}

TEST(NewStep, WalksWholeTable)
{
    // Only this exact text means the whole table. Other case, a trailing space, another option or
    // none at all all give false.
    const std::pair<const char*, bool> cases[] = {
        {"Every row in the table", true},   {nullptr, false},
        {"The rows it shows", false},       {"every row in the table", false},
        {"Every row in the table ", false},
    };
    for (const auto& [option, whole] : cases) {
        ActionRule step(V::forEachRow);
        step.option = text(option);
        EXPECT_EQ(walksWholeTable(step), whole) << (option ? option : "none");
    }
}

TEST(NewStep, FetchedTable)
{
    const Fixture f;
    auto boundToOrders = std::make_shared<KListBox>(u"Orders"_qs, u"Orders"_qs);
    // Added after the project was made, which works because the project shares this screen. It
    // must sit on one of the project's screens, as fetchedTable is given only its id.
    f.details->scrollForm->append(boundToOrders);
    struct Case
    {
        ActionVerb verb;
        const char* targetTable;
        std::optional<QUuid> target;
        const char* fetched;
    };
    // A table is reported only for a loading or sorting step on a web table, so Customers gives
    // nothing and neither does filterList on Orders. Each row names a table, a target object or
    // neither, never both. With a target the table comes from the object's binding; the app, which
    // has none, and an id that no object has give nothing.
    const Case cases[] = {
        {V::loadRecords, "Customers", std::nullopt, nullptr},
        {V::loadRecords, "Orders", std::nullopt, "Orders"},
        {V::sortList, "Orders", std::nullopt, "Orders"},
        {V::filterList, "Orders", std::nullopt, nullptr},
        {V::loadRecords, "Missing", std::nullopt, nullptr},
        {V::loadRecords, nullptr, boundToOrders->id, "Orders"},
        {V::sortList, nullptr, f.list->id, nullptr},
        {V::loadRecords, nullptr, f.project->app->id, nullptr},
        {V::loadRecords, nullptr, QUuid::createUuid(), nullptr},
        {V::loadRecords, nullptr, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        ActionRule step(c.verb);
        step.targetTable = text(c.targetTable);
        step.targetObjectID = c.target;
        EXPECT_EQ(fetchedTable(step, *f.project), text(c.fetched))
            << rawText(c.verb).toStdString() << " " << (c.targetTable ? c.targetTable : "by object");
    }
}

} // namespace
