// Where things are used: steps at any depth of the modules and of the screens' handlers, and the
// controls bound to them.

#include "AnalysisSupport.h"

#include "analysis/UsageSite.h"
#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KSettingsList.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::analysistest;

namespace {

using V = ActionVerb;

// The shop that two of the tests below search. It uses the same table, variable, setting and
// screen in several ways, so that each search has hits of different kinds and also near misses.
// The screens and the module are members with initialisers and so exist before the constructor
// body, which links them by id. Each test builds its own shop.
struct UsageShop
{
    // Set near the end of the constructor, once the parts are complete.
    KelvasterProjectPtr project;
    KScreenPtr orders = screen(u"Orders"_qs);
    KScreenPtr edit = screen(u"Edit"_qs);
    KelvaModulePtr sync = KelvaModule::make(u"Sync"_qs);

    UsageShop()
    {
        place<KListBox>(orders, u"OrderList"_qs, u"Orders"_qs);
        // A near miss: its table name differs from "Orders" in case alone, and the search for
        // "Orders" must leave this list out.
        place<KListBox>(orders, u"Lower"_qs, u"orders"_qs);
        // Title and subtitle read the same column, which must give two separate uses. The date
        // column isn't set here, so the use of "Date" expected later comes from the calendar's own
        // default.
        auto agenda = place<KCalendar>(orders, u"Agenda"_qs, u"Orders"_qs);
        agenda->titleColumn = u"Name"_qs;
        agenda->subtitleColumn = u"Name"_qs;
        // Without groups the list shows every setting, so it counts as a use of "Sound".
        place<KSettingsList>(orders, u"Prefs"_qs);
        // This one is limited to the group "Look". "Sound" is in "Display", so this list must not
        // appear among its uses.
        place<KSettingsList>(orders, u"Look"_qs, QStringList{u"Look"_qs});
        auto save = place<KButton>(orders, u"Save"_qs, QString());
        auto item = std::make_shared<KTabItem>(u"EditTab"_qs, u"Edit"_qs);
        // The link by id is what makes the tab a use of the Edit screen; its name and caption play
        // no part in that.
        item->linkedScreenID = edit->id;
        orders->tabBar = std::make_shared<KTabBar>(u"Tabs"_qs, 0, QList{item});

        // The module and the screen's opening handler load the same table, so the results show
        // that the steps of modules come before those of screens.
        sync->steps = {step(V::loadRecords, [](ActionRule& r) { r.targetTable = u"Orders"_qs; })};
        handle(*orders, ActionTrigger::opening,
               {step(V::loadRecords, [](ActionRule& r) { r.targetTable = u"Orders"_qs; })});
        // Each step names its target in another way: by table, module id, setting, variable or
        // screen id. The branch hides two of them one level down, which a search of the top level
        // alone would miss. Set Variable keeps the name of its variable in columnName, so that
        // field doesn't always mean a column.
        handle(*save, ActionTrigger::tapped,
               {step(V::branch,
                     [&](ActionRule& r) {
                         // The condition has no control as its subject and asks about the variable
                         // "Total" instead.
                         r.condition = std::make_shared<ActionCondition>(
                             std::nullopt, ActionCondition::Test::isEmpty, QString(), std::nullopt, "Total");
                         r.thenSteps = {step(V::saveRecord, [](ActionRule& s) { s.targetTable = "Orders"; })};
                         r.elseSteps = {step(V::callModule, [&](ActionRule& s) { s.moduleID = sync->id; })};
                     }),
                step(V::lookupValue,
                     [](ActionRule& r) {
                         r.targetTable = u"Orders"_qs;
                         r.columnName = u"Name"_qs;
                     }),
                step(V::setText, [](ActionRule& r) { r.valueRef = ValueRef{.preferenceName = "Sound"}; }),
                step(V::setVariable, [](ActionRule& r) { r.columnName = u"Total"_qs; }),
                step(V::showAlert, [](ActionRule& r) { r.valueRef = ValueRef{.variableName = "Total"}; }),
                step(V::openScreen, [&](ActionRule& r) { r.targetObjectID = edit->id; })});

        KelvasterProject::Parts parts;
        parts.screens = {orders, edit};
        // "Empty" has no steps and must add nothing to the step sites counted below.
        parts.modules = {sync, KelvaModule::make(u"Empty"_qs)};
        AppPreference sound;
        sound.name = u"Sound"_qs;
        sound.group = u"Display"_qs;
        parts.preferences = {sound};
        auto area = AppArea::fresh(u"Sales"_qs, {});
        // The caption differs from the screen's name on purpose: the expected location shows the
        // caption "Change", not "Edit".
        area->tabs = {AreaTab{.caption = "Change", .screenID = edit->id}};
        parts.areas = {area};
        project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, std::move(parts));
        // The app's own handlers are no place a where-used list points to.
        handle(*project->app, ActionTrigger::launched,
               {step(V::loadRecords, [](ActionRule& r) { r.targetTable = u"Orders"_qs; })});
    }
};

// Joins place and detail into one line, so a single list comparison checks the wording, the order
// and the absence of further uses.
QStringList lines(const QList<UsageSite>& sites)
{
    QStringList result;
    for (const auto& site : sites)
        result.append(site.location + u" — "_qs + site.detail);
    return result;
}

} // namespace

TEST(UsageSites, WhereThingsAreUsed)
{
    const UsageShop shop;
    const auto& project = *shop.project;
    // Steps come first, modules before screens, and then the bound controls in the order they were
    // placed. Save Record sits inside the branch yet is listed under the button's handler, at the
    // branch's place and so ahead of Look Up Value.
    EXPECT_EQ(lines(UsageSite::usesOfTable(project, "Orders")),
              QStringList({"Module Sync · Sync — Load Records", "Orders · Orders · Opening — Load Records",
                           "Orders · Save · Tapped — Save Record", "Orders · Save · Tapped — Look Up Value",
                           "Orders · OrderList — list is bound to it",
                           "Orders · Agenda — calendar is bound to it"}));
    // A column is searched together with its table, as the same column name may occur in several
    // tables. Look Up Value counts because it names both.
    EXPECT_EQ(lines(UsageSite::usesOfColumn(project, "Name", "Orders")),
              QStringList({"Orders · Save · Tapped — Look Up Value finds rows by it",
                           "Orders · Agenda — calendar reads it as the title",
                           "Orders · Agenda — calendar reads it as the subtitle"}));
    EXPECT_EQ(lines(UsageSite::usesOfColumn(project, "Date", "Orders")),
              QStringList({"Orders · Agenda — calendar reads it as the date"}));
    EXPECT_EQ(lines(UsageSite::usesOfPreference(project, "Sound")),
              QStringList({"Orders · Save · Tapped — Set Text reads it", "Orders · Prefs — shown here"}));
    // A name that no setting has gives an empty list, although "Prefs" shows all settings.
    EXPECT_TRUE(UsageSite::usesOfPreference(project, "Volume").isEmpty());
    // One use for each way to touch a variable: asking about it, setting it and reading it.
    EXPECT_EQ(
        lines(UsageSite::usesOfVariable(project, "Total")),
        QStringList({"Orders · Save · Tapped — If … Otherwise asks about it", "Orders · Save · Tapped — Remember",
                     "Orders · Save · Tapped — Show Alert reads it"}));
    EXPECT_EQ(lines(UsageSite::usesOfModule(project, shop.sync->id)),
              QStringList({"Orders · Save · Tapped — Call Module"}));
    // A screen is reached by a step, by a tab of a screen's tab bar or by a tab of an area, and
    // the uses are listed in that order.
    EXPECT_EQ(lines(UsageSite::usesOfScreen(project, shop.edit->id)),
              QStringList({"Orders · Save · Tapped — Open Screen", "Orders · EditTab — tab shows it",
                           "App ▸ Areas ▸ Sales · Change — tab shows it"}));
    // No step or tab leads to Orders, so its one use is the project itself, which starts there.
    // The shop names no start screen; Orders is the first in its list.
    EXPECT_EQ(lines(UsageSite::usesOfScreen(project, shop.orders->id)),
              QStringList({"Shop — the app starts here"}));
}

// Covers the columns that controls use. The controls name them in different ways, by heading, by
// index or by form field, and each way has to lead back to the same column of "Books".
TEST(UsageSites, AColumnShownByAListAChartAPhotoGridOrFilledByAFormIsUsedThere)
{
    const KScreenPtr books = screen(u"Books"_qs);
    const KScreenPtr newBook = screen(u"NewBook"_qs);
    auto list = place<KListBox>(books, u"BookList"_qs, u"Books"_qs);
    // The heading "title" is in lower case and still has to count as the column "Title".
    list->columnHeadings = {u"title"_qs, u"Author"_qs};
    // An index counted from zero into the table's columns: 0 Title, 1 Author, 2 Price, 3 Cover, 4
    // Genre. Changing the column order below would make the list group by something else.
    list->groupByColumn = 4;
    place<KChart>(books, u"Sales"_qs, u"Books"_qs, u"Title"_qs, u"Price"_qs);
    place<KPhotoGrid>(books, u"Covers"_qs, u"Books"_qs, u"Cover"_qs);
    // With no headings the list counts as a use of "Title", the table's first column, but not of
    // "Author".
    place<KListBox>(books, u"Plain"_qs, u"Books"_qs)->columnHeadings.clear(); // shows the first cells
    // The field names a column but no table. The Save Record step on the same screen writes to
    // "Books", and that is the table whose "Author" it fills.
    place<KTextField>(newBook, u"WriterField"_qs, QString(), u"Author"_qs);
    // The picker uses "Genre" twice, as the column it fills and as the source of its options, and
    // both uses are expected.
    auto genre = place<KPicker>(newBook, u"GenrePicker"_qs, QStringList(), u"Genre"_qs);
    genre->optionsTable = u"Books"_qs;
    genre->optionsColumn = u"Genre"_qs;
    auto save = place<KButton>(newBook, u"Save"_qs, QString());
    handle(*save, ActionTrigger::tapped, {step(V::saveRecord, [](ActionRule& r) { r.targetTable = "Books"; })});
    KelvasterProject::Parts parts;
    parts.screens = {books, newBook};
    parts.schema.tables = {table(u"Books"_qs, {u"Title"_qs, u"Author"_qs, u"Price"_qs, u"Cover"_qs,
                                               u"Genre"_qs, u"Notes"_qs})};
    const auto project = KelvasterProject::make(u"Library"_qs, u"com.example.library"_qs, std::move(parts));

    // The step on the second screen comes before the controls of the first, so the order is by
    // kind of use first and by screen second. The form field is missing here because it uses a
    // column, not the table itself.
    EXPECT_EQ(lines(UsageSite::usesOfTable(*project, "Books")),
              QStringList({"NewBook · Save · Tapped — Save Record", "Books · BookList — list is bound to it",
                           "Books · Sales — chart is bound to it", "Books · Covers — photo grid is bound to it",
                           "Books · Plain — list is bound to it",
                           "NewBook · GenrePicker — picker takes its options from it"}));
    // Each column comes with its complete list of uses. "Notes" has none, even though Save Record
    // writes to its table: a step on the table is not a use of each column.
    const struct
    {
        const char* column;
        QStringList sites;
    } cases[] = {
        {"Title",
         {"Books · BookList — list shows it", "Books · Sales — chart reads it as the label",
          "Books · Plain — list shows it"}},
        {"Author", {"Books · BookList — list shows it", "NewBook · WriterField — form field fills it"}},
        {"Price", {"Books · Sales — chart reads it as the value"}},
        {"Cover", {"Books · Covers — photo grid reads it as the picture"}},
        {"Genre",
         {"Books · BookList — list groups by it", "NewBook · GenrePicker — picker takes its options from it",
          "NewBook · GenrePicker — form field fills it"}},
        {"Notes", {}},
    };
    for (const auto& c : cases) {
        // Names the column in the failure message, since all cases share the assertion below.
        SCOPED_TRACE(c.column);
        EXPECT_EQ(lines(UsageSite::usesOfColumn(*project, QString::fromUtf8(c.column), u"Books"_qs)), c.sites);
    }
}

// Checks the flat list of steps that is made from the nested handlers.
TEST(UsageSites, StepSitesOfModulesThenScreens)
{
    const UsageShop shop;
    const auto sites = UsageSite::stepSites(*shop.project);
    // An assertion that stops the test, as the lines below index into the list. Save has six steps
    // at the top level and two inside the branch, which makes eight. The step in the app's
    // launched handler isn't counted.
    ASSERT_EQ(sites.size(), 10); // one module step, one opening step, eight steps of Save
    EXPECT_EQ(sites.first().location(), "Module Sync · Sync");
    // A module's steps run when it is called and not on a trigger, so the trigger name stays
    // empty.
    EXPECT_EQ(sites.first().triggerName, "");
    EXPECT_EQ(sites[1].location(), "Orders · Orders · Opening");
    EXPECT_EQ(sites[1].step, shop.orders->handlers.first()->steps.first());
}

// Every gap of every verb that names a column counts as a use of it: a column of the step's table
// (Look Up Value's Where and Take, Add Up's Column and Only where), a column of its target list's
// table, and a column a formula adds up over a list bound to the table.
TEST(UsageSites, EveryVerbGapThatNamesAColumnUsesIt)
{
    // The labels of the gaps tried and, for each label, the words its use was described with. Both
    // are filled in the loop and read after it.
    QStringList found;
    QHash<QString, QString> details;
    // Runs over the verb table itself, so a verb added there is tested without a change here.
    for (const auto& row : EnumTable<ActionVerb>::rows)
        for (const VerbSlot& slot : VerbSlots::of(row.value)) {
            // Three kinds of gap can name a column; the others are skipped. A new kind that names
            // columns has to be added here as well.
            if (slot.gap != GapField::columnPicker && slot.gap != GapField::likenessColumnPicker &&
                slot.gap != GapField::formulaGap)
                continue;
            // The verb's raw name and the gap's label, such as "LookupValue · Take". It is both
            // the trace text and the key for the checks after the loop.
            const QString label = staticText(row.raw) + u" · "_qs + slot.labelText();
            SCOPED_TRACE(label.toStdString());
            const KScreenPtr orders = screen(u"Orders"_qs);
            const auto list = place<KListBox>(orders, u"OrderList"_qs, u"Orders"_qs);
            // Makes the list a second, fixed use of "Total", so each round expects exactly two:
            // the step and this list.
            list->columnHeadings = {u"Total"_qs};
            const auto save = place<KButton>(orders, u"Save"_qs, QString());
            // Sets the table and the target list together, because verbs differ in which of the
            // two their column belongs to. Both lead to "Orders", so one set-up serves them all.
            const auto made = step(row.value, [&](ActionRule& r) {
                r.targetTable = u"Orders"_qs;
                r.targetObjectID = list->id;
                // A formula holds the column inside its text, as an argument next to the name of
                // the list, so the search has to go from list to table. The other gaps write the
                // column name into fields of the step, and each of those fields must be one that
                // optionalTextField knows.
                if (slot.gap == GapField::formulaGap)
                    r.stringValue = u"sum(OrderList, Total) * 2"_qs;
                else
                    for (const StepField field : slot.writes)
                        *r.optionalTextField(field) = u"Total"_qs;
            });
            handle(*save, ActionTrigger::tapped, {made});
            KelvasterProject::Parts parts;
            parts.screens = {orders};
            parts.schema.tables = {table(u"Orders"_qs, {u"Name"_qs, u"Total"_qs})};
            const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, std::move(parts));

            // The step is named by its verb's title, without the word that leads to its gap, never
            // by the raw name its file keeps.
            QString verb = title(row.value);
            // The space is part of each ending, so a word that merely ends in the same letters
            // stays whole: " to" does not cut a title ending in "into".
            for (const QString& leading : {u" to"_qs, u" into"_qs, u" in"_qs, u" from"_qs, u" of"_qs, u" by"_qs})
                if (verb.endsWith(leading, Qt::CaseInsensitive)) verb.chop(leading.size());
            const QStringList used = lines(UsageSite::usesOfColumn(*project, u"Total"_qs, u"Orders"_qs));
            // Stops the test before the two entries are indexed. The step comes first and the
            // bound list second.
            ASSERT_EQ(used.size(), 2);
            // The space after the verb makes sure that its whole title is there and not just the
            // beginning of a longer word.
            EXPECT_TRUE(used[0].startsWith(u"Orders · Save · Tapped — "_qs + verb + u' ')) << used[0].toStdString();
            EXPECT_EQ(used[1], u"Orders · OrderList — list shows it"_qs);
            // The raw name can be checked for where it differs from the title and is written as
            // one word, as "LookupValue" does from "Look Up Value". Where the two are equal,
            // finding it would prove nothing.
            if (!staticText(row.raw).contains(u' ') && staticText(row.raw) != verb) {
                EXPECT_FALSE(used[0].contains(staticText(row.raw))) << used[0].toStdString();
            }
            // Keeps what follows the first dash: from "Orders · Save · Tapped — Look Up Value
            // returns it" remains "Look Up Value returns it".
            details.insert(label, used[0].section(u" — "_qs, 1));
            // The other column of the same table is not named by the step.
            EXPECT_EQ(lines(UsageSite::usesOfColumn(*project, u"Name"_qs, u"Orders"_qs)), QStringList());
            found.append(label);
        }
    // The gaps a person meets first are among those the table gave, and say what the step does
    // with the column.
    const std::pair<const char*, QString> said[] = {{"LookupValue · Take", u"Look Up Value returns it"_qs},
                                                    {"LookupValue · Where", u"Look Up Value finds rows by it"_qs},
                                                    {"AddUp · Column", u"Add Up totals it"_qs},
                                                    {"Calculate · Formula", u"Calculate adds it up"_qs}};
    for (const auto& [gap, words] : said) {
        // Asked separately, because looking up a missing label just gives an empty string. It also
        // keeps the test from passing when the loop above has tried no gaps at all.
        EXPECT_TRUE(found.contains(QString::fromUtf8(gap))) << gap;
        EXPECT_EQ(details.value(QString::fromUtf8(gap)), words) << gap;
    }
}

// Covers steps that name no table themselves. They point to a cell of a list, and the column
// belongs to the table this list is bound to.
TEST(UsageSites, AStepReadingOrAskingAboutACellOfABoundListUsesItsColumn)
{
    const KScreenPtr orders = screen(u"Orders"_qs);
    const auto list = place<KListBox>(orders, u"OrderList"_qs, u"Orders"_qs);
    // The list shows "Name" alone, so the uses of "Total" found below can come from nowhere but
    // the two steps.
    list->columnHeadings = {u"Name"_qs};
    const auto save = place<KButton>(orders, u"Save"_qs, QString());
    handle(*save, ActionTrigger::tapped,
           {step(V::showAlert,
                 [&](ActionRule& r) { r.valueRef = ValueRef{.objectID = list->id, .column = "Total"}; }),
            step(V::branch, [&](ActionRule& r) {
                // The condition names the list and a column and leaves out the variable, so it
                // asks about a cell and not about the list's selection.
                r.condition = std::make_shared<ActionCondition>(list->id, ActionCondition::Test::isEmpty,
                                                                QString(), u"Total"_qs);
            })});
    KelvasterProject::Parts parts;
    parts.screens = {orders};
    parts.schema.tables = {table(u"Orders"_qs, {u"Name"_qs, u"Total"_qs})};
    const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, std::move(parts));
    // Reading a cell and asking about one are worded differently, and the two uses follow the
    // order of the steps.
    EXPECT_EQ(lines(UsageSite::usesOfColumn(*project, u"Total"_qs, u"Orders"_qs)),
              QStringList({"Orders · Save · Tapped — Show Alert reads it",
                           "Orders · Save · Tapped — If … Otherwise asks about it"}));
    // The cross-check: neither step names "Name", so the list's heading is its one use.
    EXPECT_EQ(lines(UsageSite::usesOfColumn(*project, u"Name"_qs, u"Orders"_qs)),
              QStringList({"Orders · OrderList — list shows it"}));
}
