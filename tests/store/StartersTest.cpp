/*
 * Checks how a store begins a project, either from a built-in starter or from a design handed to
 * it. Some tests look at the result of static calls on ProjectStore alone, while others let a
 * StoreFixture's store adopt the project and then read its selection, log, undo count and unsaved
 * state. The fixture's prompter plays the person: answers are queued before the call that may ask,
 * and its record shows whether a question came up.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

// Letters and digits are kept and lowercased, while spaces, hyphens and other punctuation drop
// out, so Ärzte-Büro 24 ends as ärztebüro24 with its umlauts intact. A name with nothing to keep,
// such as !!! or an empty one, leaves the bare prefix with its dot.
TEST(StartersTest, BundleIdentifiersKeepLettersAndDigitsOfAnyScript)
{
    const QList<std::pair<QString, QString>> cases = {
        {u"My Shop 2"_qs, u"com.example.myshop2"_qs},
        {u"Ärzte-Büro 24"_qs, u"com.example.ärztebüro24"_qs},
        {u"!!!"_qs, u"com.example."_qs},
        {QString(), u"com.example."_qs},
    };
    for (const auto& [name, identifier] : cases)
        EXPECT_EQ(ProjectStore::starterBundleIdentifier(name), identifier) << name.toStdString();
}

// Adopting a starter is a beginning and not an edit, so the undo count is 0; yet no document
// stands behind the project, so it counts as unsaved. The start screen is both shown and selected.
TEST(StartersTest, ANewProjectIsAdoptedUnsavedWithNothingToUndo)
{
    StoreFixture f;
    auto& store = *f.store;
    store.newProject(ProjectStore::Starter::listAndDetail, u"Field Notes"_qs, false);
    const auto& project = *store.project();
    EXPECT_EQ(logMessages(store).first(), u"New project: Field Notes — List and Detail"_qs);
    EXPECT_EQ(project.schema.tables.size(), 1);
    EXPECT_EQ(project.schema.tables.first().sampleRows,
              (QList<QStringList>{{u"First item"_qs, u"Something about it"_qs, u"2026-01-01"_qs}}));
    EXPECT_EQ(project.screens.size(), 3);
    EXPECT_EQ(store.currentScreenID(), project.startScreenID.value());
    EXPECT_EQ(store.selectedObjectID(), project.startScreenID);
    EXPECT_EQ(store.documentURL(), std::nullopt);
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.undoCount(), 0);
}

// The name goes untrimmed into the project and both titles, while the object names are a kind and
// a number and take nothing from it.
TEST(StartersTest, TheEmptyStarterKeepsTheNameAsTyped)
{
    StoreFixture f;
    f.store->newProject(ProjectStore::Starter::empty, u"  Spaced "_qs, false);
    const auto& screen = *f.store->project()->screens.first();
    EXPECT_EQ(f.store->project()->name, u"  Spaced "_qs);
    EXPECT_EQ(screen.name, u"Screen1"_qs);
    EXPECT_EQ(screen.title, u"  Spaced "_qs);
    EXPECT_EQ(screen.navigationBar->title, u"  Spaced "_qs);
    EXPECT_EQ(screen.navigationBar->name, u"NavigationBar1"_qs);
    EXPECT_EQ(screen.scrollForm->name, u"ScrollForm1"_qs);
}

TEST(StartersTest, TheFormStarterSavesIntoItsTable)
{
    StoreFixture f;
    f.store->newProject(ProjectStore::Starter::form, u"Log"_qs, false);
    const auto& project = *f.store->project();
    const auto screen = project.screens.first();
    EXPECT_EQ(screen->name, u"ScreenForm"_qs);
    ASSERT_EQ(screen->scrollForm->fields.size(), 5);
    QStringList names;
    for (const auto& field : screen->scrollForm->fields)
        names.append(field->name);
    EXPECT_EQ(names[0], u"TextFieldName"_qs);
    EXPECT_EQ(names.mid(2), (QStringList{u"DatePickerDate"_qs, u"SpacerForm"_qs, u"ButtonSave"_qs}));
    // The button is the form's last field. Its handler saves before it clears: the other way
    // round, the save would find the fields already emptied.
    const auto handler = screen->scrollForm->fields.last()->handler(ActionTrigger::tapped);
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->steps.size(), 3);
    EXPECT_EQ(handler->steps[0]->targetTable, u"Entries"_qs);
    EXPECT_EQ(handler->steps[1]->stringValue, u"Saved."_qs);
    EXPECT_EQ(handler->steps[2]->verb, ActionVerb::clearForm);
}

TEST(StartersTest, TheTabAppJoinsItsTwoListsWithTabBars)
{
    StoreFixture f;
    f.store->newProject(ProjectStore::Starter::tabApp, u"Tabs"_qs, false);
    const auto& project = *f.store->project();
    ASSERT_EQ(project.screens.size(), 6);
    const auto tasks = project.screens[0];
    // The tasks list stands at index 0 and the notes list at index 3, so the order of the screens
    // matters to this test.
    const auto notes = project.screens[3];
    EXPECT_EQ(project.startScreenID, tasks->id);
    ASSERT_TRUE(tasks->tabBar && notes->tabBar);
    EXPECT_EQ(tasks->tabBar->name, u"TabBarTasks"_qs);
    // Both bars list tasks at 0 and notes at 1, so the bar on the notes screen marks index 1 as
    // its own.
    EXPECT_EQ(notes->tabBar->selectedIndex, 1);
    ASSERT_EQ(notes->tabBar->items.size(), 2);
    EXPECT_EQ(notes->tabBar->items[0]->name, u"TabItemTasks1"_qs);
    EXPECT_EQ(notes->tabBar->items[1]->icon, u"note.text"_qs);
    EXPECT_EQ(notes->tabBar->items[0]->linkedScreenID, tasks->id);
    EXPECT_EQ(tasks->tabBar->items[1]->linkedScreenID, notes->id);
}

TEST(StartersTest, TwoNewProjectsShareNoIds)
{
    const auto a = ProjectStore::starterProject(ProjectStore::Starter::form, u"A"_qs);
    const auto b = ProjectStore::starterProject(ProjectStore::Starter::form, u"A"_qs);
    QSet<QUuid> ids;
    for (const auto& project : {a, b}) {
        for (const auto& screen : project->screens)
            for (const auto& object : screen->allObjects()) {
                ids.insert(object->id);
                for (const auto& handler : object->handlers)
                    for (const auto& s : handler->steps)
                        ids.insert(s->id);
            }
        for (const auto& table : project->schema.tables) {
            ids.insert(table.id);
            for (const auto& column : table.columns)
                ids.insert(column.id);
        }
    }
    // Each project gives 8 objects, 3 steps, 1 table and 3 columns, 15 ids in all, so two projects
    // give 30. The set drops duplicates, so a single id shared within a project or between the two
    // would bring the count below that.
    EXPECT_EQ(ids.size(), 2 * (8 + 3 + 1 + 3));
}

TEST(StartersTest, ADeclinedQuestionKeepsTheProject)
{
    StoreFixture f;
    // The store needs unsaved changes here, or there would be nothing to ask about.
    kv::test::markChanged(*f.store);
    const auto before = f.store->project();
    f.prompter->answers = {2}; // Cancel
    f.store->newProject(ProjectStore::Starter::empty, u"New"_qs, true);
    EXPECT_EQ(f.store->project(), before);
    ASSERT_EQ(f.prompter->asked.size(), 1);
    f.store->newProject(ProjectStore::Starter::empty, u"New"_qs, false);
    EXPECT_EQ(f.prompter->asked.size(), 1) << "the remote control is never asked";
    EXPECT_NE(f.store->project(), before);
}

TEST(StartersTest, ADesignWithoutScreensGetsAFreshCurrentScreen)
{
    StoreFixture f;
    f.prompter->answers = {1};
    kv::test::markChanged(*f.store);
    auto design = KelvasterProject::make(u"Plan"_qs, u"com.example.plan"_qs);
    f.store->useDesign(design);
    EXPECT_EQ(f.store->project(), design);
    EXPECT_EQ(logMessages(*f.store).first(), u"Started Plan from a design"_qs);
    // The current screen's id is set but belongs to no screen of the project, so looking it up
    // gives null. Code that goes from the id to the screen has to allow for that.
    EXPECT_FALSE(f.store->currentScreenID().isNull());
    EXPECT_EQ(f.store->project()->screen(f.store->currentScreenID()), nullptr);
    EXPECT_EQ(f.store->selectedObjectID(), std::nullopt);
}

TEST(StartersTest, ADesignTakenInShowsItsStartScreenWithNothingSelectedWhileAStarterSelectsIt)
{
    StoreFixture f;
    auto design = ProjectStore::starterProject(ProjectStore::Starter::listAndDetail, u"Plan"_qs);
    ASSERT_TRUE(design->startScreenID);
    const QUuid start = *design->startScreenID;
    // Something is selected first, so that the empty selection below is the work of useDesign and
    // not just the state the store began in.
    f.store->select(f.store->currentScreen());
    f.store->useDesign(design);
    EXPECT_EQ(f.store->currentScreenID(), start);
    EXPECT_EQ(f.store->selectedObjectID(), std::nullopt);
    EXPECT_TRUE(f.store->selectionIDs().isEmpty());

    f.store->newProject(ProjectStore::Starter::listAndDetail, u"Shop"_qs, false);
    ASSERT_TRUE(f.store->project()->startScreenID);
    EXPECT_EQ(f.store->selectedObjectID(), f.store->project()->startScreenID);
}
