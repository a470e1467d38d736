// The naming rules of the exported code and the name maps of the project's analysis.

#include "AnalysisSupport.h"

#include "core/models/objects/KButton.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/ModuleParameter.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::analysistest;

// Checks the naming functions that need no project: each row holds a function, an input and the
// expected text, and one loop runs them all. A new rule or edge case needs just another row.
// Numbering of names that meet is left to the later tests, since it depends on what else has been
// named.
TEST(SwiftNames, Rules)
{
    struct Case
    {
        // A plain function pointer, so a rule fits the table when it can be called without a
        // SwiftGenerator object and takes exactly one string. routeCase takes a screen instead and
        // has its own table below.
        QString (*rule)(const QString&);
        QString name;
        QString expected;
    };
    // The camel rules work in two stages: the words are joined and cased, then a result that would
    // clash is extended. "Count" becomes "count" and then "countField", while "URL" becomes "url"
    // and stays. Row types go the same way: "Customers" loses its "s" and is done, but "Dates"
    // gives "Date", a type Swift code already knows, and so "DateRow". The row with the nul
    // character needs the _qs literal, which carries its length; a plain char literal would end at
    // the nul.
    const Case cases[] = {
        {SwiftGenerator::literal, "", "\"\""},
        {SwiftGenerator::literal, "a\\n", "\"a\\\\n\""},
        {SwiftGenerator::literal, "say \"hi\"\n\tnow", "\"say \\\"hi\\\"\\n\\tnow\""},
        // Line ends of every kind and other control characters are escaped: raw, Swift refuses them.
        {SwiftGenerator::literal, "one\r\ntwo\rthree", "\"one\\r\\ntwo\\rthree\""},
        {SwiftGenerator::literal, "a\x0b\x7f\u2028b", "\"a\\u{B}\\u{7F}\\u{2028}b\""},
        {SwiftGenerator::literal, u"bell\u0007 nul\u0000 del\u007F"_qs,
         "\"bell\\u{7} nul\\u{0} del\\u{7F}\""},
        {SwiftGenerator::identifier, "  my   new list  ", "myNewList"},
        {SwiftGenerator::identifier, "Home Screen", "HomeScreen"},
        {SwiftGenerator::identifier, "home screen", "homeScreen"},
        {SwiftGenerator::identifier, "2nd list", "n2ndList"},
        {SwiftGenerator::identifier, "?!-", "item"},
        {SwiftGenerator::identifier, "Price (€)", "Price"},
        {SwiftGenerator::identifier, "größe ½ liter", "größe½Liter"},
        // An accented letter written as a letter and a combining mark stays one letter, composed:
        // Swift reads identifiers in NFC.
        {SwiftGenerator::identifier, u"cafe\u0301 menu"_qs, u"caf\u00e9Menu"_qs},
        {SwiftGenerator::lowerCamel, "Count", "countField"},
        // An acronym that opens a name is lowered whole, one inside keeps its capitals.
        {SwiftGenerator::lowerCamel, "ID", "idField"},
        {SwiftGenerator::lowerCamel, "VAT ID", "vatID"},
        {SwiftGenerator::lowerCamel, "URL", "url"},
        {SwiftGenerator::lowerCamel, "IDs", "ids"},
        {SwiftGenerator::lowerCamel, "VATRate", "vatRate"},
        {SwiftGenerator::lowerCamel, "HTTP2 server", "http2Server"},
        {SwiftGenerator::lowerCamel, "Customer ID", "customerID"},
        {SwiftGenerator::lowerCamel, "A Button", "aButton"},
        {SwiftGenerator::lowerCamel, "TextFieldNewCustomerVATID", "textFieldNewCustomerVATID"},
        {SwiftGenerator::lowerCamel, "Type", "typeField"},
        {SwiftGenerator::lowerCamel, "", "item"},
        {SwiftGenerator::upperCamel, "self", "SelfType"},
        {SwiftGenerator::upperCamel, "type", "Type"},
        {SwiftGenerator::upperCamel, "", "Item"},
        {SwiftGenerator::rowTypeName, "Customers", "Customer"},
        {SwiftGenerator::rowTypeName, "Categories", "Category"},
        {SwiftGenerator::rowTypeName, "Address", "Address"},
        {SwiftGenerator::rowTypeName, "Status", "Status"},
        {SwiftGenerator::rowTypeName, "Dates", "DateRow"},
        {SwiftGenerator::rowTypeName, "Tasks", "TaskRow"},
        {SwiftGenerator::rowTypeName, "Data", "DataRow"},
        {SwiftGenerator::rowTypeName, "Lists", "ListRowRow"},
        {SwiftGenerator::rowTypeName, "Ies", "Ie"},
        {SwiftGenerator::rowTypeName, "Series", "Sery"},
        {SwiftGenerator::rowTypeName, "Bus", "Bus"},
        {SwiftGenerator::rowTypeName, "s", "S"},
        {SwiftGenerator::rowTypeName, "Boxes", "Box"},
        {SwiftGenerator::rowTypeName, "Addresses", "Address"},
        {SwiftGenerator::rowTypeName, "Analysis", "Analysis"},
        // The plural: "y" after a consonant, the hissing endings, a plural kept, an acronym.
        {SwiftGenerator::pluralWord, "TicketEntry", "TicketEntries"},
        {SwiftGenerator::pluralWord, "Day", "Days"},
        {SwiftGenerator::pluralWord, "Box", "Boxes"},
        {SwiftGenerator::pluralWord, "Address", "Addresses"},
        {SwiftGenerator::pluralWord, "Status", "Statuses"},
        {SwiftGenerator::pluralWord, "Batch", "Batches"},
        {SwiftGenerator::pluralWord, "Wish", "Wishes"},
        {SwiftGenerator::pluralWord, "Quiz", "Quizes"},
        {SwiftGenerator::pluralWord, "TimeEntries", "TimeEntries"},
        {SwiftGenerator::pluralWord, "Orders", "Orders"},
        {SwiftGenerator::pluralWord, "ID", "IDs"},
        {SwiftGenerator::pluralWord, "", ""},
        {SwiftGenerator::singularWord, "TicketEntries", "TicketEntry"},
        {SwiftGenerator::singularWord, "Batches", "Batch"},
        {SwiftGenerator::singularWord, "Wishes", "Wish"},
        {SwiftGenerator::singularWord, "Houses", "House"},
        {SwiftGenerator::singularWord, "Status", "Status"},
        {SwiftGenerator::singularWord, "IDs", "ID"},
        {SwiftGenerator::screenBase, "HomeScreen", "Home"},
        {SwiftGenerator::screenBase, "ScreenHome", "Home"},
        {SwiftGenerator::screenBase, "Screen", "Screen"},
        {SwiftGenerator::screenBase, "ScreenScreen", "ScreenScreen"},
        {SwiftGenerator::screenBase, "home screen", "HomeScreen"},
        // The first screen of a project: named by its word and number, not "N1".
        {SwiftGenerator::screenBase, "Screen1", "Screen1"},
        {SwiftGenerator::screenBase, "Screen12Screen", "Screen12Screen"},
    };
    // All rows share one assertion, so the input is printed to tell which one failed. Some inputs
    // occur under several rules, "Status" under three, and there the expected value identifies the
    // row.
    for (const auto& c : cases)
        EXPECT_EQ(c.rule(c.name), c.expected) << c.name.toStdString();

    // A route starts from the screen's base name and lowers its first letter: "HomeScreen" loses
    // "Screen" and becomes "home". "Default" would become "default", a Swift keyword, and is
    // therefore extended to "defaultField". "Screen" alone keeps its word, as nothing would be
    // left without it.
    const std::pair<const char*, const char*> routes[] = {{"HomeScreen", "home"},
                                                          {"ScreenOrders", "orders"},
                                                          {"Screen", "screen"},
                                                          {"Default", "defaultField"},
                                                          {"Screen1", "screen1"}};
    // Each screen stands alone here, with no project around it, so routeCase can't know of other
    // screens. Telling two equal routes apart is the work of route on a built analysis.
    for (const auto& [name, route] : routes)
        EXPECT_EQ(SwiftGenerator::routeCase(*screen(name)), route) << name;
}

// Covers the numbering that keeps names apart, both for a whole list at once and for one name at a
// time against a set.
TEST(SwiftNames, UniqueNames)
{
    // The first holder of a name keeps it and the repeats count from 2. The result has the order
    // and length of the input, so callers can pair the two by position.
    EXPECT_EQ(SwiftGenerator::uniqued({"a", "a", "a"}), QStringList({"a", "a2", "a3"}));
    // A number given out can itself meet a later name. The second "id" takes "id2", so the real
    // "id2" that follows is a repeat in its turn and becomes "id22".
    EXPECT_EQ(SwiftGenerator::uniqued({"id", "id", "id2"}), QStringList({"id", "id2", "id22"}));
    // Both "x" and "x2" are taken, so the search goes on to "x3". The set is deliberately not
    // const, because the call writes to it.
    QSet<QString> taken{"x", "x2"};
    EXPECT_EQ(SwiftGenerator::uniqueName("x", taken), "x3");
    // The chosen name is entered in the caller's set. Without that, two calls sharing one set
    // could return the same name.
    EXPECT_TRUE(taken.contains("x3"));
}

// Builds a small project and reads back what the analysis derived from it. The parts must be
// filled before the project is made, and the analysis comes last, as it is constructed from the
// finished project.
TEST(SwiftNames, AnalysisMapsAndLookUps)
{
    KelvasterProject::Parts parts;
    auto home = screen(u"Home"_qs);
    auto search = place<KTextField>(home, u"Search Field"_qs);
    auto city = place<KPicker>(home, u"City"_qs);
    // The schema below has no table "Cities". The name of the options property, checked at the
    // end, comes from the screen and the picker and not from the table.
    city->optionsTable = u"Cities"_qs;
    city->optionsColumn = u"Name"_qs;
    auto size = place<KPicker>(home, u"Size"_qs);
    parts.screens = {home};
    // The columns of "Stock" form two pairs that meet in one Swift name: two spellings by case and
    // two encodings of the same accented word. The two tables named "Twice" show which one wins
    // when a table name is repeated.
    parts.schema.tables = {table(u"Stock"_qs, {u"Count"_qs, u"count"_qs, u"Caf\u00e9"_qs, u"cafe\u0301"_qs}),
                           table(u"Twice"_qs, {u"A"_qs}), table(u"Twice"_qs, {u"B"_qs})};
    auto sync = KelvaModule::make(u"Sync All"_qs);
    parts.modules = {sync};
    const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    const SwiftGenerator analysis(*project);

    // An entry gives both the object and the screen it stands on. A screen is entered as an object
    // too, with itself as its screen, so one look-up by id serves screens and controls alike.
    EXPECT_EQ(analysis.objectsByID.value(home->id).screen, home);
    EXPECT_EQ(analysis.objectsByID.value(home->id).object, home);
    EXPECT_EQ(analysis.objectsByID.value(search->id).screen, home);
    EXPECT_EQ(analysis.screenBaseByID.value(home->id), "Home");
    // Both columns first turn into "count" and then "countField". The schema's column order
    // decides who keeps it: "Count" comes first, "count" gets the 2. Reordering the columns would
    // swap the two names.
    EXPECT_EQ(analysis.columnProperty("Stock", "Count"), "countField");
    EXPECT_EQ(analysis.columnProperty("Stock", "count"), "countField2");
    // Swift reads both forms of an accent as one identifier: they are told apart by number.
    EXPECT_EQ(analysis.columnProperty(u"Stock"_qs, u"Caf\u00e9"_qs), u"caf\u00e9"_qs);
    // The look-up key stays as the design spells it, so the two encodings are separate entries,
    // while the names made from them are composed. The second one finds "café" taken and becomes
    // "café2".
    EXPECT_EQ(analysis.columnProperty(u"Stock"_qs, u"cafe\u0301"_qs), u"caf\u00e92"_qs);
    // A column the analysis never saw takes the plain rule.
    EXPECT_EQ(analysis.columnProperty("Stock", "Added Later"), "addedLater");
    // Of two tables with one name, the later one's columns are found.
    EXPECT_EQ(analysis.columnProperty("Twice", "B"), "b");
    // The later table replaces the earlier one's entry as a whole. If the columns were merged, "A"
    // would still be listed here.
    EXPECT_FALSE(analysis.columnProperties.value("Twice").contains("A"));
    EXPECT_EQ(analysis.rowType("Stock"), "Stock");
    // "Customers" is not in the schema, so the plain rule for row types answers, just as it does
    // for an unknown column.
    EXPECT_EQ(analysis.rowType("Customers"), "Customer");
    EXPECT_EQ(analysis.tableProperty("Stock"), "stock");
    // Modules are looked up by id, not by name, so two modules with the same name can still have
    // separate entries.
    EXPECT_EQ(analysis.moduleNames.value(sync->id), "syncAll");

    // A path is the screen's name, a dot and the control's name, each in lower camel case.
    EXPECT_EQ(analysis.controlPath(search->id), "home.searchField");
    // A screen counts as its own object, so its path repeats its name instead of being empty.
    EXPECT_EQ(analysis.controlPath(home->id), "home.home");
    // An id that no object of the project has gives no path, and neither does a missing id.
    // Callers therefore have to handle the empty optional and needn't test the id first.
    EXPECT_EQ(analysis.controlPath(QUuid::createUuid()), std::nullopt);
    EXPECT_EQ(analysis.controlPath(std::nullopt), std::nullopt);
    // The last argument decides whether the name is reached through "model.". The names themselves
    // take two shapes: for "City" the screen and control are joined into one word, "homeCity",
    // with "Text" or "Options" after it, while the text of "Size" is reached through its screen,
    // as "home.sizeText".
    EXPECT_EQ(analysis.textProperty(*city, *home, false), "homeCityText");
    EXPECT_EQ(analysis.textProperty(*size, *home, true), "model.home.sizeText");
    EXPECT_EQ(analysis.optionsProperty(*city, *home, true), "model.homeCityOptions");
}

// Names of a design that meet in one identifier of the exported code are told apart by the name
// table, the later one numbered, and the export takes them: screens of one type and through a
// reserved word, controls, tables and row types, modules, variables of two scopes, areas, settings,
// module inputs and handlers' methods of one name.
TEST(SwiftNames, NamesThatMeetInOneIdentifierAreToldApart)
{
    // The order in which things are added below matters throughout: the earlier one keeps the
    // plain name and the expectations at the end are about the later one.
    const auto home = screen(u"Home"_qs);
    const auto total = place<KTextField>(home, u"Total"_qs);
    const auto lower = place<KTextField>(home, u"total"_qs);
    // The two save buttons stand on different screens and differ in case. Both want the method
    // "saveTapped", which shows that handlers' methods share one set of names across screens.
    const auto save = place<KButton>(home, u"Save"_qs, QString());
    handle(*save, ActionTrigger::tapped, {step(ActionVerb::goBack)});
    const auto other = screen(u"Default"_qs);
    const auto saveToo = place<KButton>(other, u"save"_qs, QString());
    handle(*saveToo, ActionTrigger::tapped, {step(ActionVerb::goBack)});
    // A button called "App" with a launched handler asks for "appLaunched", the very name the
    // app's own launched handler wants further down.
    const auto appButton = place<KButton>(other, u"App"_qs, QString());
    handle(*appButton, ActionTrigger::launched, {step(ActionVerb::goBack)});
    KelvasterProject::Parts parts;
    // The first three screens all reduce to the base "Home". The last two have different bases,
    // but "Default" avoids the keyword by becoming "defaultField", which is also the natural route
    // of "DefaultField".
    parts.screens = {home, screen(u"HomeScreen"_qs), screen(u"ScreenHome"_qs), other, screen(u"DefaultField"_qs)};
    // "Orders" and "orders" meet in their property name. "Customers" and "Customer" have different
    // properties but meet in the row type "Customer".
    parts.schema.tables = {table(u"Orders"_qs, {}), table(u"orders"_qs, {}), table(u"Customers"_qs, {}),
                           table(u"Customer"_qs, {})};
    parts.modules = {KelvaModule::make(u"Sync"_qs), KelvaModule::make(u"sync"_qs)};
    parts.modules.first()->parameters = {std::make_shared<ModuleParameter>(u"Count"_qs),
                                         std::make_shared<ModuleParameter>(u"count"_qs)};
    ProjectVariable first;
    first.name = u"Total"_qs;
    // The copy carries the first variable's id as well, so it is given a new one. With a shared id
    // the two could not be told apart by it.
    ProjectVariable second = first;
    second.id = QUuid::createUuid();
    second.name = u"total"_qs;
    // The second variable belongs to the Home screen while the first keeps its default scope. The
    // number expected below shows that a different scope doesn't make an equal name free.
    second.scope = VariableScope::screen(home->id);
    parts.variables = {first, second};
    // Both names join into "salesTeam", since the rule lowers the first letter and capitalises the
    // next word.
    for (const QString& name : {u"Sales Team"_qs, u"sales team"_qs}) {
        auto area = AppArea::fresh(name, {});
        area->tabs = {AreaTab{.caption = u"Home"_qs, .screenID = home->id}};
        parts.areas.append(area);
    }
    // Both settings become "countField", and each gets an id of its own so that they stay two
    // separate entries.
    for (const QString& name : {u"Count"_qs, u"count"_qs}) {
        AppPreference preference;
        preference.id = QUuid::createUuid();
        preference.name = name;
        parts.preferences.append(preference);
    }
    // The parts are passed without a move because the expectations below still read modules and
    // areas from them.
    const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    // The app object belongs to the project, so its handler can be added only now. It must be
    // there before the analysis is built, or its method would not be among the names.
    handle(*project->app, ActionTrigger::launched, {step(ActionVerb::goBack)});
    const SwiftGenerator analysis(*project);

    EXPECT_EQ(exportTexts(*project), QStringList());
    const auto& screens = project->screens;
    // Collects the bases in the project's screen order, so one comparison checks the names and who
    // got which number.
    const auto bases = [&] {
        QStringList all;
        for (const auto& each : screens) all.append(analysis.screenBaseOf(*each));
        return all;
    }();
    // "Default" and "DefaultField" need no number here, because a base is not bent away from the
    // keyword. They meet first as routes.
    EXPECT_EQ(bases, (QStringList{u"Home"_qs, u"Home2"_qs, u"Home3"_qs, u"Default"_qs, u"DefaultField"_qs}));
    EXPECT_EQ(analysis.route(*screens.at(3)), u"defaultField"_qs);
    // The later route is told apart by the word "Screen" and not by a number.
    EXPECT_EQ(analysis.route(*screens.at(4)), u"defaultFieldScreen"_qs);
    EXPECT_EQ(analysis.controlPath(total->id), u"home.total"_qs);
    EXPECT_EQ(analysis.controlPath(lower->id), u"home.total2"_qs);
    // The number is part of the name in both forms: "orders2" as a property and "Orders2" as the
    // ending of longer names.
    EXPECT_EQ(analysis.tableProperty(u"orders"_qs), u"orders2"_qs);
    EXPECT_EQ(analysis.tableSuffix(u"orders"_qs), u"Orders2"_qs);
    // "Customers" comes first in the schema and has taken "Customer", so the table actually called
    // "Customer" gets "CustomerRow".
    EXPECT_EQ(analysis.rowType(u"Customer"_qs), u"CustomerRow"_qs);
    // The second module's method is told apart by the word "Flow" instead of a 2.
    EXPECT_EQ(analysis.moduleMethod(*parts.modules.at(1)), u"syncFlow"_qs);
    // A module's input keeps its label and takes another local name where it would hide a member.
    EXPECT_EQ(analysis.inputName(u"count"_qs), u"countFieldInput"_qs);
    // A Swift parameter is written as label, local name and type. Callers see "countField", while
    // the body uses "countFieldInput".
    EXPECT_EQ(analysis.inputParameter(u"count"_qs), u"countField countFieldInput: String"_qs);
    EXPECT_EQ(analysis.variableProperty(second), u"total2"_qs);
    EXPECT_EQ(analysis.areaCase(*parts.areas.at(1)), u"salesTeam2"_qs);
    EXPECT_EQ(analysis.preferenceProperty(u"count"_qs), u"countField2"_qs);
    EXPECT_EQ(analysis.handlerMethod(*saveToo, ActionTrigger::tapped), u"saveTapped2"_qs);
    EXPECT_EQ(analysis.handlerMethod(*project->app, ActionTrigger::launched), u"appLaunched2"_qs);
}

// Checks which conditions can be turned into code. The answer depends on the kind of control, the
// test, the column and the variable, so the screen has one control for each kind that behaves
// differently.
TEST(SwiftNames, ConditionsTheCodeCanAsk)
{
    KelvasterProject::Parts parts;
    auto home = screen(u"Home"_qs);
    auto name = place<KTextField>(home, u"Name"_qs);
    auto urgent = place<KSwitch>(home, u"Urgent"_qs, QString());
    auto level = place<KSlider>(home, u"Level"_qs);
    auto title = place<KLabel>(home, u"Title"_qs, QString());
    // This list is bound to a table and the next one is not. A cell can be asked about only where
    // a table supplies the column.
    auto orders = place<KListBox>(home, u"Orders"_qs, u"Orders"_qs);
    auto loose = place<KListBox>(home, u"Loose"_qs);
    parts.screens = {home};
    parts.schema.tables = {table(u"Orders"_qs, {u"Status"_qs})};
    ProjectVariable total;
    total.name = u"Total"_qs;
    parts.variables = {total};
    const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    const SwiftGenerator analysis(*project);

    using T = ActionCondition::Test;
    struct Case
    {
        // Printed when a case fails, since all cases share one assertion.
        const char* what;
        std::optional<QUuid> subject;
        T test;
        std::optional<QString> column;
        std::optional<QString> variable;
        bool asked;
    };
    // Variable names must match in case: "total" does not find "Total". Column names need not:
    // "status" finds "Status". A variable that doesn't exist is no obstacle when the control is
    // known, as in the third row, where the text field is asked instead. A list can be asked about
    // its selection as a whole, but comparing needs a column.
    const Case cases[] = {
        {"variable", std::nullopt, T::hasSelection, std::nullopt, "Total", true},
        {"variable of another case", std::nullopt, T::isEmpty, std::nullopt, "total", false},
        {"missing variable, known field", name->id, T::isEmpty, std::nullopt, "Gone", true},
        {"deleted control", QUuid::createUuid(), T::isEmpty, std::nullopt, std::nullopt, false},
        {"field is on", name->id, T::isOn, std::nullopt, std::nullopt, false},
        {"switch is on", urgent->id, T::isOff, std::nullopt, std::nullopt, true},
        {"slider greater", level->id, T::isGreater, std::nullopt, std::nullopt, true},
        {"label contains", title->id, T::contains, std::nullopt, std::nullopt, true},
        {"label greater", title->id, T::isLess, std::nullopt, std::nullopt, false},
        {"list selection", orders->id, T::hasNoSelection, std::nullopt, std::nullopt, true},
        {"list equals", orders->id, T::equals, std::nullopt, std::nullopt, false},
        {"cell of another case", orders->id, T::equals, "status", std::nullopt, true},
        {"cell of an unbound list", loose->id, T::equals, "Status", std::nullopt, false},
        {"field selection", name->id, T::hasSelection, std::nullopt, std::nullopt, false},
    };
    // The third argument is the same in each case, so the answers differ by subject, test, column
    // and variable alone.
    for (const auto& c : cases) {
        ActionCondition condition(c.subject, c.test, QString(), c.column, c.variable);
        EXPECT_EQ(analysis.hasConditionTest(condition), c.asked) << c.what;
    }
}
