/*
 * These tests drive the store's commands on screens, controls, folders, columns, tables and
 * modules, and read the results back from the model. Each test builds its own store, either with
 * the default project or with a prepared one passed to StoreFixture. Some change the project
 * directly to set a scene before they run a command. Refusals are checked from several sides: the
 * return value or status message, the unchanged model and, in many cases, the unchanged revision.
 * Commands often depend on the current screen and selection, so the order of the calls within a
 * test is part of what it checks.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScreen.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Lists the names in form order, so that one comparison checks both which fields there are and
// where they stand.
QStringList objectCommandFieldNames(const KScreen& screen)
{
    QStringList names;
    for (const auto& f : screen.scrollForm->fields)
        names.append(f->name);
    return names;
}

} // namespace

TEST(ObjectCommandsTest, SelectingAFormSelectsItsScreenAndAStrangerFormNothing)
{
    StoreFixture f;
    auto& store = *f.store;
    auto screen = store.currentScreen();
    // A form is not selected as an object of its own: the selection goes to the screen that owns
    // it.
    store.select(screen->scrollForm);
    EXPECT_EQ(store.selectedObjectID(), screen->id);
    EXPECT_EQ(store.selectionIDs(), QSet<QUuid>{screen->id});
    // This form belongs to no screen of the project. Selecting it clears the selection instead of
    // leaving the screen from the step before selected.
    store.select(std::make_shared<KScrollForm>(u"Loose"_qs));
    EXPECT_FALSE(store.selectedObjectID());
    EXPECT_TRUE(store.selectionIDs().isEmpty());
}

TEST(ObjectCommandsTest, TheShownTriggerStaysOnlyWhereItIsOffered)
{
    StoreFixture f;
    auto& store = *f.store;
    auto button = store.addObject(ObjectKind::button);
    auto label = store.addObject(ObjectKind::label);
    store.setSelectedTrigger(ActionTrigger::tapped);
    store.select(button);
    EXPECT_EQ(store.selectedTrigger(), ActionTrigger::tapped);
    // Selecting nothing is not a reason to drop the trigger. It goes only when an object is
    // selected that does not offer it, as the label does below.
    store.select(nullptr);
    EXPECT_EQ(store.selectedTrigger(), ActionTrigger::tapped);
    store.select(label);
    EXPECT_FALSE(store.selectedTrigger()) << "a label is not tapped";
}

TEST(ObjectCommandsTest, CommandClicksToggleButNeverEmptyTheSelection)
{
    StoreFixture f;
    auto& store = *f.store;
    auto a = store.addObject(ObjectKind::label);
    auto b = store.addObject(ObjectKind::label);
    auto c = store.addObject(ObjectKind::label);
    store.select(a);
    // a is the only selected object, so toggling it off would leave nothing. The command keeps it,
    // both in the set and as the main selected object.
    store.toggleSelection(a);
    EXPECT_EQ(store.selectionIDs(), QSet<QUuid>{a->id});
    EXPECT_EQ(store.selectedObjectID(), a->id);

    store.toggleSelection(b);
    store.toggleSelection(c);
    // The object toggled on last becomes the main one, although a and b are still selected with
    // it.
    EXPECT_EQ(store.selectedObjectID(), c->id);
    store.toggleSelection(c);
    EXPECT_EQ(store.selectionIDs(), (QSet<QUuid>{a->id, b->id}));
    // Once the main object is toggled off, one of the others must take its place. The selection is
    // a set without an order, so either of the two will do.
    EXPECT_TRUE(store.selectedObjectID() == a->id || store.selectedObjectID() == b->id);
}

TEST(ObjectCommandsTest, NewControlsLandAfterTheSelectedField)
{
    StoreFixture f;
    auto& store = *f.store;
    for (int i = 0; i < 5; ++i)
        store.addObject(ObjectKind::label);
    auto screen = store.currentScreen();
    // Index 2 is Label3, so the button has to land at index 3, before Label4, and not at the end.
    store.select(screen->scrollForm->fields[2]);
    store.addObject(ObjectKind::button);
    EXPECT_EQ(objectCommandFieldNames(*screen),
              (QStringList{"Label1", "Label2", "Label3", "Button1", "Label4", "Label5"}));
    // With the screen itself selected there is no field to insert after, so the new control goes
    // to the end of the form. It is also selected at once.
    store.select(screen);
    auto last = store.addObject(ObjectKind::switchControl);
    EXPECT_EQ(screen->scrollForm->fields.last(), last);
    EXPECT_EQ(last->name, "Switch1");
    EXPECT_EQ(store.selectedObjectID(), last->id);
}

TEST(ObjectCommandsTest, ANewCalendarIsBoundToTheTableWithDateAndTime)
{
    // Each case gives the tables of the project, the table the new calendar should bind to and the
    // columns it should pick.
    struct Case
    {
        QList<DatabaseTable> tables;
        std::optional<QString> table;
        QStringList roles; // date, time, title, subtitle
    };
    // With both tables present, Visits wins although Tasks comes first, because it has a time
    // column beside its date. Tasks alone is still taken: Due serves as the date, Title as the
    // title, and the time and subtitle stay empty. With no table at all nothing is bound, and the
    // calendar has the names Date, Time and Subject.
    const QList<Case> cases{
        {{makeTable("Tasks", {"Title", "Due"}), makeTable("Visits", {"Date", "At", "Customer", "Note"})},
         u"Visits"_qs,
         {"Date", "At", "Customer", "Note"}},
        {{makeTable("Tasks", {"Title", "Due"})}, u"Tasks"_qs, {"Due", "", "Title", ""}},
        {{}, std::nullopt, {"Date", "Time", "Subject", ""}},
    };
    for (const auto& c : cases) {
        StoreFixture f;
        // The tables must be in the schema before the calendar is added, as the binding is read
        // right after addObject.
        f.store->project()->schema.tables = c.tables;
        auto calendar = std::static_pointer_cast<KCalendar>(f.store->addObject(ObjectKind::calendar));
        EXPECT_EQ(calendar->boundTable, c.table);
        EXPECT_EQ((QStringList{calendar->dateColumn, calendar->timeColumn, calendar->titleColumn,
                               calendar->subtitleColumn}),
                  c.roles);
    }
}

TEST(ObjectCommandsTest, PhoneSizesKeepTheirOrder)
{
    StoreFixture f;
    f.store->project()->supportedDeviceSizes = {DeviceSize::iPhoneSE, DeviceSize::iPhone16ProMax};
    // iPhone16 is added last but belongs between the two sizes already there, so the command
    // inserts it by size and does not append it.
    f.store->addDeviceSize(DeviceSize::iPhone16);
    EXPECT_EQ(f.store->project()->supportedDeviceSizes,
              (QList<DeviceSize>{DeviceSize::iPhoneSE, DeviceSize::iPhone16, DeviceSize::iPhone16ProMax}));
    const qint64 revision = f.store->revision();
    // Adding a size that is already supported changes nothing, and so it must not mark the project
    // as changed either.
    f.store->addDeviceSize(DeviceSize::iPhone16);
    EXPECT_EQ(f.store->revision(), revision);
}

TEST(ObjectCommandsTest, ScreenFolders)
{
    StoreFixture f;
    auto& store = *f.store;
    // Without a name the first folder is called Group and the next one Group2; there is no Group1.
    EXPECT_EQ(store.addScreenFolder(), "Group");
    EXPECT_EQ(store.addScreenFolder(), "Group2");
    // A given name is trimmed. Asking for Sales again returns the existing folder's name and adds
    // no second entry, so the list below holds three folders.
    EXPECT_EQ(store.addScreenFolder(u"  Sales  "_qs), "Sales");
    EXPECT_EQ(store.addScreenFolder(u"Sales"_qs), "Sales");
    EXPECT_EQ(store.project()->screenFolders, (QStringList{"Group", "Group2", "Sales"}));

    auto screen = store.currentScreen();
    store.moveScreenToFolder(screen, u"Sales"_qs);
    EXPECT_EQ(screen->folder, "Sales");
    // Screens refer to their folder by name, so the rename has to reach each screen in it;
    // otherwise this one would still point to Sales.
    EXPECT_TRUE(store.renameScreenFolder(u"Sales"_qs, u"Shop"_qs));
    EXPECT_EQ(screen->folder, "Shop");
    // A name that another folder has would merge the two, and a blank one would leave the folder
    // without a name. Both are refused.
    EXPECT_FALSE(store.renameScreenFolder(u"Shop"_qs, u"Group"_qs));
    EXPECT_FALSE(store.renameScreenFolder(u"Shop"_qs, u"  "_qs));

    // Group is already first and Shop already last, so neither move has anywhere to go and the
    // order stays.
    store.moveScreenFolder(u"Group"_qs, -1);
    store.moveScreenFolder(u"Shop"_qs, 1);
    EXPECT_EQ(store.project()->screenFolders, (QStringList{"Group", "Group2", "Shop"}));
    store.moveScreenFolder(u"Group"_qs, 1);
    EXPECT_EQ(store.project()->screenFolders, (QStringList{"Group2", "Group", "Shop"}));

    // Removing a folder keeps its screens: they go back to the empty name, which means no folder.
    store.removeScreenFolder(u"Shop"_qs);
    EXPECT_EQ(screen->folder, "");
    // A folder that does not exist is not created by moving a screen to it, and the screen does
    // not take its name.
    store.moveScreenToFolder(screen, u"Nowhere"_qs);
    EXPECT_EQ(screen->folder, "");
}

TEST(ObjectCommandsTest, RenamingAColumnFollowsEveryReference)
{
    NestedFixture n;
    StoreFixture f(n.project);
    auto& store = *f.store;
    auto calendar = std::make_shared<KCalendar>(u"Dates"_qs, u"Orders"_qs);
    // The end time and the title use the same column, so the rename has to follow both and may not
    // stop at the first match.
    calendar->endTimeColumn = u"Customer"_qs;
    calendar->titleColumn = u"Customer"_qs;
    // The calendar is appended, so the list box stays at index 0 and the chart at index 1, where
    // the casts below expect them.
    n.orders->scrollForm->fields.append(calendar);

    // Three new names are refused: one that another column has, a blank one, and the name the
    // column already has.
    EXPECT_FALSE(store.renameColumn(u"Customer"_qs, u"Total"_qs, u"Orders"_qs));
    EXPECT_EQ(store.statusMessage(), "Orders already has a column called Total.");
    EXPECT_FALSE(store.renameColumn(u"Customer"_qs, u"  "_qs, u"Orders"_qs));
    EXPECT_FALSE(store.renameColumn(u"Customer"_qs, u"Customer"_qs, u"Orders"_qs));

    // The spaces around the name are trimmed before it is stored, so every reference below reads
    // Client without them.
    EXPECT_TRUE(store.renameColumn(u"Customer"_qs, u" Client "_qs, u"Orders"_qs));
    EXPECT_EQ(store.project()->schema.table(u"Orders"_qs)->columnNames(), (QStringList{"Client", "Total"}));
    // The column is also named by steps nested in a button's, a module's and the app's actions.
    // The rename must go down into these steps, not just through the top level.
    for (const auto& step : {n.buttonDeep, n.moduleDeep, n.appDeep})
        EXPECT_EQ(step->columnName, "Client");
    EXPECT_EQ(calendar->titleColumn, "Client");
    EXPECT_EQ(calendar->endTimeColumn, "Client");
    const auto& chart = static_cast<const KChart&>(*n.orders->scrollForm->fields[1]);
    EXPECT_EQ(chart.labelColumn, "Client");
    const auto& list = static_cast<const KListBox&>(*n.orders->scrollForm->fields[0]);
    EXPECT_EQ(list.columnHeadings, (QStringList{"Client", "Total"}));
}

TEST(ObjectCommandsTest, NamesThatDifferOnlyInCaseOrAccentFormAreOneName)
{
    NestedFixture n;
    n.project->schema.tables.append(DatabaseTable{});
    // The table's é is one code point, U+00E9. The rename below spells it as e followed by U+0301,
    // which looks the same but compares unequal code point by code point.
    n.project->schema.tables.last().name = u"Caf\u00e9s"_qs;
    StoreFixture f(n.project);
    auto& store = *f.store;
    // Taken once the setup is done, so that the check after the refusals covers exactly those
    // calls.
    const qint64 revision = store.revision();
    // Columns of Orders: Customer, Total.
    EXPECT_FALSE(store.renameColumn(u"Customer"_qs, u"total"_qs, u"Orders"_qs));
    EXPECT_EQ(store.statusMessage(), "Orders already has a column called Total.");
    EXPECT_FALSE(store.renameColumn(u"Customer"_qs, u"TOTAL"_qs, u"Orders"_qs));
    // The two spellings count as one name, and the message shows the name as the existing table
    // has it, not as it was typed.
    EXPECT_FALSE(store.renameTable(u"Orders"_qs, u"cafe\u0301s"_qs));
    EXPECT_EQ(store.statusMessage(), u"There is already a table called Caf\u00e9s."_qs);
    EXPECT_EQ(store.revision(), revision);
    EXPECT_EQ(store.project()->schema.table(u"Orders"_qs)->columnNames(), (QStringList{"Customer", "Total"}));

    // A column or table may change the case of its own name.
    EXPECT_TRUE(store.renameColumn(u"Total"_qs, u"TOTAL"_qs, u"Orders"_qs));
    // After this the schema is asked for ORDERS, and the column list shows that the earlier change
    // of Total to TOTAL has survived the table's rename.
    EXPECT_TRUE(store.renameTable(u"Orders"_qs, u"ORDERS"_qs));
    EXPECT_EQ(store.project()->schema.table(u"ORDERS"_qs)->columnNames(), (QStringList{"Customer", "TOTAL"}));

    // Modules and papers the same.
    const auto module = store.addModule(u"R\u00e9sum\u00e9"_qs);
    const auto other = store.addModule(u"Other"_qs);
    // This name differs from the existing one in both case and accent form at once, and it is
    // still refused.
    store.renameModule(other, u"RE\u0301SUME\u0301"_qs);
    EXPECT_EQ(other->name, u"Other"_qs);
    EXPECT_EQ(store.statusMessage(), u"A module called R\u00e9sum\u00e9 already exists."_qs);
    EXPECT_EQ(module->name, u"R\u00e9sum\u00e9"_qs);
}

TEST(ObjectCommandsTest, DeletingTheLastScreenIsRefused)
{
    StoreFixture f;
    const qint64 revision = f.store->revision();
    // A refused deletion leaves no trace but its message: the screen stays, and neither the
    // revision nor the undo count moves.
    f.store->deleteScreen(f.store->currentScreen());
    EXPECT_EQ(f.store->statusMessage(), "An app needs at least one screen.");
    EXPECT_EQ(f.store->project()->screens.size(), 1);
    EXPECT_EQ(f.store->revision(), revision);
    EXPECT_EQ(f.store->undoCount(), 0);
}

TEST(ObjectCommandsTest, DeletingAScreenForgetsItEverywhereAndOnlyItsOwnVariables)
{
    NestedFixture n;
    ProjectVariable appCount;
    appCount.name = u"Count"_qs;
    n.project->variables.append(appCount);
    // A step that sets a variable keeps the variable's name in columnName. One step names the
    // app's Count and the other the screen's Filter, so the deletion has to tell the two apart.
    auto setCount = ActionRule::make(ActionVerb::setVariable);
    setCount->columnName = u"Count"_qs;
    auto setFilter = ActionRule::make(ActionVerb::setVariable);
    setFilter->columnName = u"Filter"_qs;
    // The steps go into the branch of a module step, so they are reached only by a walk through
    // nested steps.
    n.project->modules.first()->steps.first()->thenSteps.append({setCount, setFilter});
    // From here to the start screen, each place that can lead to the Detail screen gets its id: a
    // tab of a tab bar, a tab of an area and the start of the app.
    auto tab = std::make_shared<KTabItem>(u"TabDetail"_qs, u"Detail"_qs);
    tab->linkedScreenID = n.detail->id;
    n.orders->tabBar = std::make_shared<KTabBar>(u"TabBar1"_qs, 0, QList<std::shared_ptr<KTabItem>>{tab});
    auto area = AppArea::fresh(u"Sales"_qs, {});
    auto areaTab = AreaTab::fresh();
    areaTab.screenID = n.detail->id;
    area->tabs = {areaTab};
    n.project->areas = {area};
    n.project->startScreenID = n.detail->id;

    StoreFixture f(n.project);
    auto& store = *f.store;
    // The button lies on the Orders screen, so the deletion has no reason to change the selection.
    store.select(n.button);
    store.deleteScreen(n.detail);

    EXPECT_EQ(store.statusMessage(), "Removed Detail");
    EXPECT_EQ(store.project()->screens, QList<KScreenPtr>{n.orders});
    // Detail's own variable goes with the screen, and the app's Count is the only one left.
    EXPECT_EQ(store.project()->variables.size(), 1);
    EXPECT_EQ(store.project()->variables.first().name, "Count");
    for (const auto& step : {n.buttonDeep, n.moduleDeep, n.appDeep})
        EXPECT_FALSE(step->targetObjectID) << "a step three levels deep loses its target screen";
    // The module ran against the screen and the app started on it: "Filter" led to its variable.
    EXPECT_FALSE(n.moduleDeep->valueRef);
    EXPECT_FALSE(n.moduleDeep->condition);
    EXPECT_FALSE(n.appDeep->valueRef);
    EXPECT_FALSE(setFilter->columnName);
    EXPECT_EQ(setCount->columnName, "Count") << "an app variable of another name stays";
    // From the Orders screen "Filter" never led to the deleted screen's variable.
    EXPECT_TRUE(n.buttonDeep->valueRef);
    EXPECT_TRUE(n.buttonDeep->condition);
    // The tab loses its link but is not removed itself, and it keeps its caption although that is
    // the name of the deleted screen.
    EXPECT_FALSE(tab->linkedScreenID);
    EXPECT_EQ(tab->caption, "Detail");
    EXPECT_FALSE(store.project()->modules.first()->homeScreenID);
    EXPECT_FALSE(area->tabs.first().screenID);
    // The app cannot start on a deleted screen, so the start moves to Orders, the only screen
    // left.
    EXPECT_EQ(store.project()->startScreenID, n.orders->id);
    EXPECT_EQ(store.selectedObjectID(), n.button->id) << "a control on another screen stays selected";
}

TEST(ObjectCommandsTest, AnAppVariableOfTheSameNameKeepsItsReferences)
{
    NestedFixture n;
    ProjectVariable appFilter;
    appFilter.name = u"Filter"_qs;
    // Filter now exists twice, once for the app and once for the Detail screen. Which one a step
    // means depends on the screen from which the name is looked up.
    n.project->variables.append(appFilter);
    StoreFixture f(n.project);
    // In this project the start screen is not moved to Detail beforehand, so the app's steps look
    // up Filter from Orders and keep their reference.
    f.store->deleteScreen(n.detail);
    EXPECT_TRUE(n.appDeep->valueRef) << "seen from the start screen Orders, Filter is the app's";
    EXPECT_FALSE(n.moduleDeep->valueRef) << "seen from the module's home screen, Filter was the screen's";
}

TEST(ObjectCommandsTest, DeletingTheCurrentStartScreenMovesBoth)
{
    StoreFixture f;
    auto& store = *f.store;
    auto first = store.currentScreen();
    auto second = store.addScreen();
    // The first screen is made the start and then shown again, as the test needs one screen to be
    // start, current and selected all at once. Deleting it must move all three to the second
    // screen.
    store.project()->startScreenID = first->id;
    store.showScreen(first);
    store.select(first);
    store.deleteScreen(first);
    EXPECT_EQ(store.project()->startScreenID, second->id);
    EXPECT_EQ(store.currentScreenID(), second->id);
    EXPECT_EQ(store.selectedObjectID(), second->id);
}

TEST(ObjectCommandsTest, ANewScreensNameAndTitleCarryOneFreeNumber)
{
    const auto screen = [](const QString& name, const QString& title) { return KScreen::make(name, title); };
    // The number starts at the count of screens plus one and rises until neither the name nor the
    // title is in use. Two screens give Screen3. Four give Screen5, even with Screen1 and Screen2
    // among them. In the last case 3 is taken by a name and 4 by a title, so 5 is the first free
    // number.
    const struct
    {
        const char* what;
        QList<KScreenPtr> screens;
        QString name;
    } cases[] = {
        {"named screens", {screen(u"Home"_qs, u"Home"_qs), screen(u"Detail"_qs, u"Detail"_qs)}, u"Screen3"_qs},
        {"the first number's name taken",
         {screen(u"Screen1"_qs, u"Screen 1"_qs), screen(u"Home"_qs, u"Home"_qs), screen(u"Screen2"_qs, u"Parts"_qs),
          screen(u"Orders"_qs, u"Orders"_qs)},
         u"Screen5"_qs},
        {"the next number's name or title taken",
         {screen(u"Screen3"_qs, u"Home"_qs), screen(u"Parts"_qs, u"Screen 4"_qs)}, u"Screen5"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture f;
        // The list is replaced directly, so the count that the new number starts from is exactly
        // that of the case.
        f.store->project()->screens = c.screens;
        const auto made = f.store->addScreen();
        EXPECT_EQ(made->name, c.name);
        // The six letters of "Screen" are cut off to get the number: Screen5 gives 5, and the
        // title must read "Screen 5", with a space.
        EXPECT_EQ(made->title, u"Screen "_qs + c.name.mid(6));
        EXPECT_EQ(made->navigationBar->title, made->title);
    }
}

TEST(ObjectCommandsTest, NamesTabsAndBarButtons)
{
    StoreFixture f;
    auto& store = *f.store;
    auto label = store.addObject(ObjectKind::label);
    store.renameObject(label, u"  Title  "_qs);
    EXPECT_EQ(label->name, "Title");
    // A name of nothing but spaces is empty once trimmed, so the rename is ignored and the label
    // stays Title.
    store.renameObject(label, u"   "_qs);
    EXPECT_EQ(label->name, "Title");

    store.addTabBar();
    auto screen = store.currentScreen();
    ASSERT_TRUE(screen->tabBar);
    EXPECT_TRUE(screen->showTabBar);
    EXPECT_EQ(screen->tabBar->items.first()->caption, "First");
    EXPECT_EQ(store.selectedObjectID(), screen->tabBar->id);
    // Kept to compare by identity: a second addTabBar() must leave this very bar in place and not
    // put a fresh one over its items.
    const auto bar = screen->tabBar;
    store.addTabBar();
    EXPECT_EQ(screen->tabBar, bar);
    store.addTabItem();
    store.addTabItem();
    EXPECT_EQ(screen->tabBar->items.last()->caption, "Tab 3");

    // The argument picks the side: false adds to the left of the bar, true to the right.
    store.addBarButton(false);
    store.addBarButton(false);
    store.addBarButton(true);
    EXPECT_EQ(screen->navigationBar->rightButtons.size(), 1);
    // A reference to the list in the model, so the checks after each move see the current order.
    auto& left = screen->navigationBar->leftButtons;
    EXPECT_EQ(left[0]->name, "BarButton1");
    EXPECT_EQ(left[1]->caption, "Button");
    store.select(left[0]);
    // The selected button is already the first one, so moving it towards the front changes
    // nothing. The move the other way swaps it with BarButton2.
    store.moveSelectedBarButton(-1);
    EXPECT_EQ(left[0]->name, "BarButton1");
    store.moveSelectedBarButton(1);
    EXPECT_EQ(left[0]->name, "BarButton2");
    EXPECT_EQ(left[1]->name, "BarButton1");
}

TEST(ObjectCommandsTest, JumpsAndTheFindPanel)
{
    StoreFixture f;
    auto& store = *f.store;
    auto label = store.addObject(ObjectKind::label);
    auto other = store.addScreen();
    // No screen has this name, so the jump is dropped and the newly added screen stays the current
    // one.
    store.followJump(u"Nowhere"_qs, std::nullopt);
    EXPECT_EQ(store.currentScreenID(), other->id);
    // The jump goes by names: it shows the screen first and then selects the control of that name
    // on it.
    store.followJump(u"Screen1"_qs, u"Label1"_qs);
    EXPECT_EQ(store.currentScreenID(), store.project()->screens.first()->id);
    EXPECT_EQ(store.selectedObjectID(), label->id);

    store.setIsFinding(true);
    // A form stands for its screen here too, so the screen is what gets selected. Going to a
    // result also closes the find panel.
    store.selectObjectByID(other->scrollForm, other);
    EXPECT_EQ(store.selectedObjectID(), other->id);
    EXPECT_FALSE(store.isFinding());
}

TEST(ObjectCommandsTest, NamesNoSaveCanKeepAreRefusedWithTheRuleAndTheProjectStillSaves)
{
    StoreFixture f;
    auto& store = *f.store;
    auto label = store.addObject(ObjectKind::label);
    store.renameObject(label, u"Title"_qs);
    // Steps of its own, so that the save keeps a file named after it.
    store.replaceHandlerWithStep(ActionVerb::goBack, label, ActionTrigger::tapped);
    const auto module = store.addModule(u"Sync"_qs);
    const QString slashRule =
        u"A name may not be “.” or “..” or hold “/”, “\\” or NUL: the project keeps it as a file name."_qs;
    // The name is read back through a function rather than kept as a value, so each case can
    // compare it before and after its own attempt.
    struct Case
    {
        const char* what;
        std::function<void(const QString&)> rename;
        std::function<QString()> name;
        QString typed;
        QString sentence;
    };
    const auto renameLabel = [&](const QString& text) { store.renameObject(label, text); };
    // The screen is looked up at each call and is not captured once.
    const auto renameScreen = [&](const QString& text) { store.renameObject(store.currentScreen(), text); };
    const auto renameModule = [&](const QString& text) { store.renameModule(module, text); };
    const QString screenName = store.currentScreen()->name;
    // The limit counts bytes, not characters: 128 times é is only 128 characters but 256 bytes in
    // UTF-8, one more than a screen's name may have. The names of x and m take one byte a letter,
    // so 244 letters are one too many for an object or a module.
    const Case cases[] = {
        {"a slash in an object", renameLabel, [&] { return label->name; }, u"Title/Sub"_qs, slashRule},
        {"NUL in an object", renameLabel, [&] { return label->name; }, u"Ti"_qs + QChar(0) + u"tle"_qs, slashRule},
        {"an object one byte too long", renameLabel, [&] { return label->name; }, QString(244, u'x'),
         u"A name may be at most 243 bytes long (this one has 244): the project keeps it as a file name."_qs},
        {"a screen of dots", renameScreen, [&] { return store.currentScreen()->name; }, u".."_qs, slashRule},
        {"a screen one byte too long", renameScreen, [&] { return store.currentScreen()->name; },
         QString(128, QChar(0xE9)),
         u"A name may be at most 255 bytes long (this one has 256): the project keeps it as a file name."_qs},
        {"a module with a backslash", renameModule, [&] { return module->name; }, u"a\\b"_qs, slashRule},
        {"a module one byte too long", renameModule, [&] { return module->name; }, QString(244, u'm'),
         u"A name may be at most 243 bytes long (this one has 244): the project keeps it as a file name."_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = c.name();
        const qint64 revision = store.revision();
        // Several cases expect the same sentence, so the message is cleared first. Otherwise one
        // left by an earlier case could pass for this one's.
        store.setStatusMessage(std::nullopt);
        c.rename(c.typed);
        EXPECT_EQ(store.statusMessage(), c.sentence);
        EXPECT_EQ(c.name(), before);
        EXPECT_EQ(store.revision(), revision);
    }
    // The longest names that fit are taken, and the project saves with them.
    store.renameObject(label, QString(243, u'x'));
    store.renameObject(store.currentScreen(), QString(255, u's'));
    store.renameModule(module, QString(243, u'm'));
    EXPECT_EQ(label->name.size(), 243);
    EXPECT_EQ(store.currentScreen()->name.size(), 255);
    EXPECT_EQ(module->name.size(), 243);
    // The screen really has a new name, so the save below runs with the long one.
    EXPECT_NE(screenName, store.currentScreen()->name);
    store.setDocumentURL(f.path(u"P"_qs));
    // If the save fails, the store's own message is added to the test output to tell the reason.
    ASSERT_TRUE(store.save()) << store.statusMessage().value_or(QString()).toStdString();
}
