/*
 * Runs the commands that act on a whole document against a store with fake services: adding and
 * copying screens, saving, opening, adopting built projects, and handing files or links to the
 * desktop. Answers for dialogs and file panels are queued in the fixture before a command runs,
 * and what the command asked for is read back from the same fakes afterwards. Much of it turns on
 * one piece of shared state, whether the project differs from what was last saved, which decides
 * whether a question comes up and must agree with undo and redo. Results that arrive later are
 * awaited with spinUntil.
 */
#include "store/StoreSupport.h"

#include "analysis/ExportProblem.h"
#include "analysis/SwiftGenerator.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KTextField.h"
#include "samples/SampleProject.h"
#include "storage/FolderEntries.h"
#include "storage/ProjectIO.h"
#include "store/RemoteCommand.h"
#include "store/RuntimePreview.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace kv;
using namespace kv::test;

TEST(DocumentCommandsTest, NewScreensAreNumberedAndSelected)
{
    StoreFixture f;
    auto& store = *f.store;
    // The fixture's project starts with one screen, so the second one added is number 3. That
    // number is shared by the screen, its title, its navigation bar and its scroll form.
    store.addScreen();
    auto third = store.addScreen();
    EXPECT_EQ(third->title, "Screen 3");
    EXPECT_EQ(third->navigationBar->name, "NavigationBar3");
    EXPECT_EQ(third->navigationBar->title, "Screen 3");
    EXPECT_EQ(third->scrollForm->name, "ScrollForm3");
    EXPECT_EQ(third->name, "Screen3");
    EXPECT_EQ(store.currentScreenID(), third->id);
    EXPECT_EQ(store.selectedObjectID(), third->id);
    EXPECT_EQ(store.project()->screens.size(), 3);
}

TEST(DocumentCommandsTest, ACopiedScreenCarriesItsHandlersWithFreshIdsAndInnerReferences)
{
    StoreFixture f;
    auto& store = *f.store;
    auto orders = store.project()->screens.first();
    orders->name = u"Orders"_qs;
    // The tab bar is here to show what a copy leaves out: the copy gets no tab bar object but
    // keeps showTabBar as it was.
    orders->tabBar = std::make_shared<KTabBar>(u"TabBar1"_qs, 0, QList<std::shared_ptr<KTabItem>>{});
    orders->showTabBar = true;
    auto field = std::make_shared<KTextField>(u"Customer"_qs, u"Name"_qs);
    auto button = std::make_shared<KButton>(u"Save"_qs, u"Save"_qs);
    orders->scrollForm->fields = {field, button};
    auto first = ActionRule::make(ActionVerb::calculate);
    auto inner = ActionRule::make(ActionVerb::setText);
    inner->targetObjectID = field->id;
    ValueRef ref;
    // The inner step reads the result of a step outside its branch, so the copy must map ids over
    // the whole handler, not level by level.
    ref.stepID = first->id;
    inner->valueRef = ref;
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->thenSteps = {inner};
    button->setHandler(EventHandler::make(ActionTrigger::tapped, {first, branch}));
    // Something has to be selected for the copy to become the selection; a later test covers
    // copying with nothing selected.
    store.select(button);

    auto copy = store.duplicateScreen(orders);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "Orders2");
    // The source is at index 0 and its copy goes directly behind it, not to the end of the list.
    EXPECT_EQ(store.project()->screens.indexOf(copy), 1);
    EXPECT_FALSE(copy->tabBar);
    EXPECT_TRUE(copy->showTabBar);
    EXPECT_EQ(store.currentScreenID(), copy->id);
    EXPECT_EQ(store.selectedObjectID(), copy->id);

    auto copiedField = copy->scrollForm->fields[0];
    auto copiedButton = copy->scrollForm->fields[1];
    EXPECT_NE(copiedField->id, field->id);
    ASSERT_EQ(copiedButton->handlers.size(), 1);
    // Flattened, the copied steps come as first, branch, inner, so index 0 is the calculation and
    // index 2 is the step inside the branch.
    const auto steps = flattenSteps(copiedButton->handlers.first()->steps);
    ASSERT_EQ(steps.size(), 3);
    EXPECT_NE(steps[0]->id, first->id);
    EXPECT_NE(steps[2]->id, inner->id);
    EXPECT_EQ(steps[2]->targetObjectID, copiedField->id);
    EXPECT_EQ(steps[2]->valueRef->stepID, steps[0]->id) << "a copied step reads the copy, not the original";
    EXPECT_EQ(inner->valueRef->stepID, first->id) << "the source is untouched";
    EXPECT_NE(copiedButton->handlers.first()->id, button->handlers.first()->id);

    // A name taken by the first copy makes the next copy Orders3.
    EXPECT_EQ(store.duplicateScreen(orders)->name, "Orders3");
}

// A copy of the contacts demo's dashboard leaves the project as exportable as it was: its controls
// are new objects with names no other object has, so no generated handler or property meets its
// original's.
TEST(DocumentCommandsTest, ACopiedScreensControlsGetFreshNamesAndTheProjectStillExports)
{
    // The sample is built for a fixed date, so the run does not hang on today's.
    StoreFixture f(SampleProject::build(QDate(2026, 3, 2)));
    auto& store = *f.store;
    const auto project = store.project();
    KScreenPtr dashboard;
    for (const auto& screen : project->screens)
        if (screen->name == u"ScreenDashboard"_qs) dashboard = screen;
    ASSERT_TRUE(dashboard);
    const auto problemTexts = [&] {
        QStringList texts;
        for (const auto& problem : exportProblems(*project, SwiftGenerator(*project)))
            texts << problem.text();
        return texts;
    };
    // The list need not be empty. What counts is that the same texts come back once the copy is in
    // the project.
    const QStringList before = problemTexts();
    // Gathered over all screens, because a copied control must not take a name used anywhere in
    // the project.
    QSet<QString> names;
    for (const auto& screen : project->screens)
        for (const auto& object : screen->allObjects())
            names.insert(object->name);

    const auto copy = store.duplicateScreen(dashboard);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, u"ScreenDashboard2"_qs);
    const auto copyObjects = copy->allObjects();
    ASSERT_GT(copyObjects.size(), 3);
    // The copy leaves the tab bar and its tabs behind; every other object is its original's copy.
    QStringList originals;
    for (const auto& object : dashboard->allObjects())
        if (object != dashboard && object->kind() != ObjectKind::tabBar && object->kind() != ObjectKind::tabItem)
            originals << object->name;
    QStringList copies;
    // Index 0 is the screen itself, which the list of originals leaves out by comparing with the
    // dashboard. Each name checked is added to the set, so two copied controls sharing a name
    // would fail here as well.
    for (qsizetype i = 1; i < copyObjects.size(); ++i) {
        EXPECT_FALSE(names.contains(copyObjects[i]->name)) << copyObjects[i]->name.toStdString();
        names.insert(copyObjects[i]->name);
        copies << copyObjects[i]->name;
    }
    // Each its original's name followed by a number, which says what it is.
    QStringList expected;
    for (const QString& original : originals) expected << original + u"2"_qs;
    EXPECT_EQ(copies, expected);
    EXPECT_EQ(problemTexts(), before);
}

TEST(DocumentCommandsTest, CopyingAScreenWithNothingSelectedSelectsNothing)
{
    StoreFixture f;
    // Copying a screen must not create a selection where there was none.
    f.store->select(nullptr);
    f.store->duplicateScreen(f.store->project()->screens.first());
    EXPECT_FALSE(f.store->selectedObjectID());
}

// The first module takes the bare name and numbering starts with 2 for the next. The module added
// last is the one being edited, and its home is the current screen.
TEST(DocumentCommandsTest, ModulesGetFreeNames)
{
    StoreFixture f;
    auto first = f.store->addModule();
    auto second = f.store->addModule();
    EXPECT_EQ(first->name, "Module");
    EXPECT_EQ(second->name, "Module2");
    EXPECT_EQ(second->icon, "cube");
    EXPECT_EQ(second->homeScreenID, f.store->currentScreen()->id);
    EXPECT_EQ(f.store->editingModuleID(), second->id);
}

TEST(DocumentCommandsTest, TheUnsavedChangesGuard)
{
    struct Case
    {
        std::optional<qsizetype> answer;
        bool goesOn;
    };
    // An answer is an index into the buttons asked about: 0 is Save, 1 Discard, 2 Cancel, and
    // nullopt stands for a dialog closed without a choice. Of the three tried here, Discard alone
    // lets the caller go on. Each round has its own fixture, so one question per round is
    // expected.
    for (const auto& [answer, goesOn] : {Case{1, true}, Case{2, false}, Case{std::nullopt, false}}) {
        StoreFixture f;
        kv::test::markChanged(*f.store);
        f.prompter->answers.push_back(answer);
        EXPECT_EQ(f.store->confirmDiscardingChanges(u"Opening another project"_qs), goesOn);
        ASSERT_EQ(f.prompter->asked.size(), 1);
        EXPECT_EQ(f.prompter->asked.first().message, "Save changes to Untitled?");
        EXPECT_EQ(f.prompter->asked.first().informativeText,
                  "Opening another project will discard everything you changed since the last save.");
        EXPECT_EQ(f.prompter->asked.first().buttons, (QStringList{"Save", "Discard", "Cancel"}));
    }

    // Without changes there is nothing to lose, so the guard agrees and no dialog comes up.
    StoreFixture saved;
    EXPECT_TRUE(saved.store->confirmDiscardingChanges(u"Quitting"_qs));
    EXPECT_TRUE(saved.prompter->asked.isEmpty());
}

TEST(DocumentCommandsTest, SaveInTheGuardThatFailsHoldsTheCaller)
{
    StoreFixture f;
    kv::test::markChanged(*f.store);
    // The project has no folder yet, so choosing Save leads on to the save panel. Cancelling that
    // panel makes the save fail, and the guard must then hold the caller, or the changes would be
    // lost.
    f.prompter->answers.push_back(0);          // Save
    f.picker->answers.push_back(std::nullopt); // the save panel is cancelled
    EXPECT_FALSE(f.store->confirmDiscardingChanges(u"Quitting"_qs));
    EXPECT_TRUE(f.store->hasUnsavedChanges());
}

TEST(DocumentCommandsTest, OnlyARunningRemoteCommandDiscardsWithoutAsking)
{
    StoreFixture f;
    kv::test::markChanged(*f.store);
    {
        // The command counts as running for as long as this object lives, so the inner block marks
        // exactly the time in which the guard may discard unasked.
        RemoteCommand::Running running;
        EXPECT_TRUE(f.store->confirmDiscardingChanges(u"Opening the example"_qs));
    }
    EXPECT_TRUE(f.prompter->asked.isEmpty());
    EXPECT_EQ(
        logMessages(*f.store).first(),
        "Opening the example discarded unsaved changes to Untitled — asked over the remote, which cannot "
        "answer a dialog.");
    EXPECT_FALSE(RemoteCommand::isRunning());
    // No answer is queued for this question. The guard holds the caller, and the single entry in
    // asked shows that the dialog is back in use.
    EXPECT_FALSE(f.store->confirmDiscardingChanges(u"Quitting"_qs)) << "no remote command any more";
    EXPECT_EQ(f.prompter->asked.size(), 1);
}

TEST(DocumentCommandsTest, SaveAsWritesANewFolderAndRemembersIt)
{
    StoreFixture f;
    auto& store = *f.store;
    // With no folder known, save() has to ask for one and so behaves like Save As. The proposed
    // name is made from the project's name.
    kv::test::markChanged(store);
    const QString folder = f.path(u"Mine.kelvaster"_qs);
    f.picker->answers.push_back(folder);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(f.picker->requests.first().mode, FilePicker::Request::Mode::save);
    EXPECT_EQ(f.picker->requests.first().proposedName, "Untitled.kelvaster");
    EXPECT_EQ(f.picker->requests.first().prompt, "Save");
    EXPECT_EQ(store.documentURL(), folder);
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(store.statusMessage(), "Saved Untitled");
    EXPECT_TRUE(QFileInfo::exists(folder + u"/project.json"_qs));
    EXPECT_EQ(store.recentProjectURL(), QFileInfo(folder).absoluteFilePath());

    // Save writes into the known folder without asking.
    kv::test::markChanged(store);
    EXPECT_TRUE(store.save());
    // The count of panel requests is still the one from the first save.
    EXPECT_EQ(f.picker->requests.size(), 1);
}

TEST(DocumentCommandsTest, SaveAsRefusesAFolderThatHoldsSomethingElse)
{
    StoreFixture f;
    const QString folder = f.path(u"Documents"_qs);
    QDir().mkpath(folder + u"/screens"_qs);
    writeFile(folder + u"/screens/letter.txt"_qs, "Dear Sir");
    kv::test::markChanged(*f.store);
    f.picker->answers.push_back(folder);
    // The refusal must leave the store as it was too: no folder is taken over, and the changes
    // still count as unsaved. The letter is read back to show that the folder's content was not
    // touched.
    EXPECT_FALSE(f.store->saveAs());
    EXPECT_EQ(f.store->statusMessage(), "Could not save: Documents already holds files that are not a "
                                        "project — choose a new or empty folder.");
    EXPECT_EQ(readFile(folder + u"/screens/letter.txt"_qs), "Dear Sir");
    EXPECT_FALSE(f.store->documentURL());
    EXPECT_TRUE(f.store->hasUnsavedChanges());

    // An empty folder and a project folder are fine.
    const QString empty = f.path(u"Empty"_qs);
    QDir().mkpath(empty);
    f.picker->answers.push_back(empty);
    EXPECT_TRUE(f.store->saveAs());
    // The first save turned the empty folder into a project folder, so picking it again covers the
    // second permitted case.
    f.picker->answers.push_back(empty);
    EXPECT_TRUE(f.store->saveAs());
}

// The start window's untouched project has nothing to save: Save and Save As say so and leave its
// sheet up, without a save panel (putting the sheet away closed the window under the open panel).
// Once edited, it is saved like any other.
TEST(DocumentCommandsTest, TheStartWindowsUntouchedProjectHasNothingToSave)
{
    StoreFixture f;
    f.store->setIsPlaceholder(true);
    f.store->setActiveSheet(ProjectStore::ActiveSheet::newProject);
    for (const bool as : {false, true}) {
        // An answer is queued although no panel should open. If one did, the save would find a
        // folder to write to, and the checks below would notice it.
        f.picker->answers.push_back(f.path(u"Somewhere"_qs));
        EXPECT_FALSE(as ? f.store->saveAs() : f.store->save()) << as;
        EXPECT_EQ(f.store->statusMessage(), u"Nothing to save yet: start a project or open one first."_qs);
        EXPECT_TRUE(f.picker->requests.isEmpty());
        EXPECT_EQ(f.store->activeSheet(), ProjectStore::ActiveSheet::newProject);
        EXPECT_FALSE(QFileInfo::exists(f.path(u"Somewhere"_qs)));
        // The answer was not used up, so it is taken out before the next round queues its own.
        f.picker->answers.clear();
    }
    // The mark alone ends the placeholder's special treatment: the same call to save() now opens a
    // panel and writes the folder.
    kv::test::markChanged(*f.store);
    f.picker->answers.push_back(f.path(u"Somewhere"_qs));
    EXPECT_TRUE(f.store->save());
    EXPECT_EQ(f.picker->requests.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(f.path(u"Somewhere/project.json"_qs)));
}

TEST(DocumentCommandsTest, OpeningAFolderCountsAsSavedWithNothingToUndo)
{
    StoreFixture source;
    // A second screen sets the saved project apart from the fresh one that the opening store
    // starts with.
    source.store->addScreen();
    const QString folder = source.path(u"Two.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*source.store->project(), folder));

    StoreFixture f;
    // The store is given unsaved changes so that opening has to go through the guard, which is
    // answered with Discard.
    kv::test::markChanged(*f.store);
    f.picker->answers.push_back(folder);
    f.prompter->answers.push_back(1); // Discard
    const qint64 revision = f.store->revision();
    EXPECT_TRUE(f.store->showOpenPanel());
    EXPECT_EQ(f.prompter->asked.first().informativeText,
              "Opening another project will discard everything you changed since the last save.");
    EXPECT_EQ(f.store->documentURL(), folder);
    EXPECT_EQ(f.store->statusMessage(), "Opened Untitled");
    EXPECT_FALSE(f.store->hasUnsavedChanges());
    EXPECT_EQ(f.store->undoCount(), 0) << "Undo has nothing to go back to in a just-opened project";
    // Taking in the project raises the revision by exactly one, so what follows the revision sees
    // a single change.
    EXPECT_EQ(f.store->revision(), revision + 1);
    EXPECT_EQ(f.store->currentScreenID(), f.store->project()->screens.first()->id);
    EXPECT_EQ(f.store->selectedObjectID(), f.store->currentScreenID());
    EXPECT_EQ(f.preview->folder, folder);
    EXPECT_EQ(f.store->recentProjectURL(), QFileInfo(folder).absoluteFilePath());
    // The preview knows its folder at once but is started later, from the event loop, so the start
    // has to be waited for.
    EXPECT_TRUE(spinUntil([&] { return !f.preview->starts.isEmpty(); }));

    // The name is set on the model directly, past the store, so markChanged has to tell the store
    // about it. The undo then goes back to the state as opened.
    f.store->project()->name = u"Changed"_qs;
    kv::test::markChanged(*f.store);
    f.store->undo();
    EXPECT_EQ(f.store->project()->name, "Untitled");
}

TEST(DocumentCommandsTest, AFolderThatIsNoProjectLeavesEverything)
{
    StoreFixture f;
    const auto before = f.store->project();
    EXPECT_FALSE(f.store->openProject(f.path(u"Nothing"_qs), true));
    EXPECT_TRUE(f.store->statusMessage()->startsWith("Could not open: "));
    // Compared as the same project object, so a failed open may not even swap in an equal one.
    EXPECT_EQ(f.store->project(), before);
    EXPECT_FALSE(f.store->recentProjectURL());
}

TEST(DocumentCommandsTest, TheRecentProjectIsForgottenWhenItNoLongerOpens)
{
    StoreFixture f;
    const QString folder = f.path(u"Gone.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*f.store->project(), folder));
    f.store->rememberRecentProject(folder);
    EXPECT_TRUE(f.store->openRecentProject());
    // The save hands its emptied staging folder to a removal of its own; the folder is taken away
    // once that has ended, or the two removals race over the staging folder and the project's
    // folder is left standing.
    FolderEntries::waitForRemovals();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The lookup gives nothing as soon as the folder is gone, before another attempt to open it
    // has been made.
    EXPECT_FALSE(f.store->recentProjectURL());
    EXPECT_FALSE(f.store->openRecentProject());
    EXPECT_FALSE(f.store->openRecentProject()) << "the entry is gone";
}

TEST(DocumentCommandsTest, TheRebuiltSampleIsSavedWithNothingToUndo)
{
    StoreFixture f;
    f.store->reloadSample(false);
    EXPECT_EQ(logMessages(*f.store).first(), "Sample project rebuilt");
    EXPECT_FALSE(f.store->hasUnsavedChanges());
    EXPECT_EQ(f.store->undoCount(), 0);
    // The sample is written to a folder of its own and counts as a document from there, which is
    // why nothing is unsaved.
    EXPECT_EQ(f.store->documentURL(), f.path(u"Samples/Contacts.kelvaster"_qs));
    EXPECT_EQ(f.preview->folder, f.store->documentURL());
    EXPECT_GT(f.store->project()->screens.size(), 1);
    EXPECT_EQ(f.store->currentScreenID(), *f.store->project()->startScreenID);
}

TEST(DocumentCommandsTest, ABuiltProjectIsAdoptedWithASummary)
{
    StoreFixture f;
    KelvasterProject::Parts parts;
    for (int i = 0; i < 4; ++i)
        parts.screens.append(KScreen::make(u"S%1"_qs.arg(i), QString()));
    // The start screen is the third of four, so a store that showed the first screen instead would
    // be found out.
    parts.startScreenID = parts.screens[2]->id;
    parts.schema.tables = {makeTable("A", {"x"}), makeTable("B", {"x"}), makeTable("C", {"x"})};
    // This line must be gone afterwards: the check compares the whole log with a list of one
    // message.
    f.store->log().add(ActivityLog::Kind::info, u"A line about the project before"_qs);
    f.store->openBuiltProject(KelvasterProject::make("Book", "com.example.book", parts),
                              f.path("Book.kelvaster"), u"Address Book"_qs);
    // The console tells of the project the window now shows, a count of one in the singular.
    EXPECT_EQ(logMessages(*f.store), QStringList{"Opened Address Book — 4 screens, 3 tables, 0 areas"});
    EXPECT_EQ(f.store->currentScreenID(), parts.screens[2]->id);
    // As its folder holds it: nothing unsaved, nothing to undo.
    EXPECT_FALSE(f.store->hasUnsavedChanges());
    EXPECT_EQ(f.store->undoCount(), 0);
    EXPECT_TRUE(f.preview->starts.isEmpty());

    // Another project taken in after it: the console starts afresh again.
    KelvasterProject::Parts small;
    small.screens = {KScreen::make(u"S"_qs, QString())};
    small.startScreenID = small.screens[0]->id;
    // One screen and one table bring out the singular, while a count of zero keeps the plural, as
    // in "0 areas".
    small.schema.tables = {makeTable("A", {"x"})};
    f.store->openBuiltProject(KelvasterProject::make("Small", "com.example.small", small), f.path("Small.kelvaster"),
                              u"Small"_qs);
    EXPECT_EQ(logMessages(*f.store), QStringList{"Opened Small — 1 screen, 1 table, 0 areas"});
}

TEST(DocumentCommandsTest, ShownTriggerAndFlow)
{
    StoreFixture f;
    auto button = f.store->addObject(ObjectKind::button);
    // A button has no page to change, so the trigger selected here does not apply to it.
    // shownTrigger falls back to tapped, and showFlow stores that as the selected trigger.
    f.store->setSelectedTrigger(ActionTrigger::pageChanged);
    EXPECT_EQ(f.store->shownTrigger(*button), ActionTrigger::tapped);
    f.store->showFlow(button);
    ASSERT_TRUE(f.store->flowTarget());
    EXPECT_EQ(f.store->flowTarget()->objectID, button->id);
    EXPECT_EQ(f.store->flowTarget()->trigger, ActionTrigger::tapped);
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::tapped);
    EXPECT_EQ(ProjectStore::countPhrases({{3, u"ran"_qs}, {1, u"skipped"_qs}}),
              (QStringList{"3 ran", "1 skipped"}));
}

TEST(DocumentCommandsTest, AssetLookUpsNeedASavedProject)
{
    StoreFixture f;
    EXPECT_FALSE(f.store->assetURL(u"logo.png"_qs));
    // Setting the folder is enough for look-ups; the project is not written there. Before this
    // line the same look-up gives nothing, as there is no folder to look in.
    f.store->setDocumentURL(f.path(u"P.kelvaster"_qs));
    QDir().mkpath(f.path(u"P.kelvaster/assets"_qs));
    writeFile(f.path(u"P.kelvaster/assets/logo.png"_qs), "png");
    EXPECT_EQ(f.store->assetURL(u"logo.png"_qs), f.path(u"P.kelvaster/assets/logo.png"_qs));
    // An empty name and a name that steps out of the assets folder both give no path.
    EXPECT_FALSE(f.store->assetURL(QString()));
    EXPECT_FALSE(f.store->assetURL(u"../settings.ini"_qs));
    f.store->revealInFinder();
    EXPECT_EQ(f.desktop->revealed, QStringList{f.path(u"P.kelvaster"_qs)});
    EXPECT_EQ(f.store->statusMessage(), std::nullopt);
}

TEST(DocumentCommandsTest, AFolderNoFileManagerShowsIsNamedInTheStatusLine)
{
    StoreFixture f;
    // The fake desktop now turns requests down at once. It still records the folder it was asked
    // to show, so the request and the message can be checked apart.
    f.desktop->answers = false;
    f.store->showInFileManager(f.path(u"Remote"_qs));
    EXPECT_EQ(f.desktop->revealed, QStringList{f.path(u"Remote"_qs)});
    EXPECT_EQ(f.store->statusMessage(), u"No file manager answered. The folder is "_qs + f.path(u"Remote"_qs) + u"."_qs);
}

TEST(DocumentCommandsTest, WhatNoProgramOpensIsNamedInTheStatusLineAtOnceOrWhenTheDesktopLearnsIt)
{
    StoreFixture f;
    QDir().mkpath(f.path(u"Export"_qs));
    writeFile(f.path(u"Export/notes.txt"_qs), "notes");
    // A folder, a file and a link each have a sentence of their own, which names the kind of
    // program missing and the thing that was to be opened.
    const struct
    {
        QString opened;
        QString said;
    } cases[] = {
        {f.path(u"Export"_qs), u"No file manager answered. The folder is "_qs + f.path(u"Export"_qs) + u"."_qs},
        {f.path(u"Export/notes.txt"_qs), u"No program answered. The file is "_qs + f.path(u"Export/notes.txt"_qs) + u"."_qs},
        {u"https://example.com/a?b=1"_qs, u"No browser answered. The link is https://example.com/a?b=1."_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened.toStdString());
        f.desktop->answers = true;
        f.store->setStatusMessage(std::nullopt);
        f.store->openOnDesktop(c.opened);
        EXPECT_EQ(f.desktop->opened.back(), c.opened);
        EXPECT_EQ(f.store->statusMessage(), std::nullopt);
        // The desktop took it, then found no program.
        ASSERT_TRUE(f.desktop->late);
        f.desktop->late();
        EXPECT_EQ(f.store->statusMessage(), c.said);
        // The same request refused straight away must give the same sentence. The status line is
        // cleared first, or the message from the late failure would satisfy the check.
        f.desktop->answers = false;
        f.store->setStatusMessage(std::nullopt);
        f.store->openOnDesktop(c.opened);
        EXPECT_EQ(f.store->statusMessage(), c.said);
    }
    // A file manager that turns out not to answer is said the same way.
    f.desktop->answers = true;
    f.store->setStatusMessage(std::nullopt);
    f.store->showInFileManager(f.path(u"Export"_qs));
    ASSERT_TRUE(f.desktop->late);
    f.desktop->late();
    EXPECT_EQ(f.store->statusMessage(), u"No file manager answered. The folder is "_qs + f.path(u"Export"_qs) + u"."_qs);
}

TEST(DocumentCommandsTest, AStoreOfItsOwnPlaysInThePreviewRuntime)
{
    StoreFixture source;
    const QString folder = source.path(u"Play.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*source.store->project(), folder));
    auto services = source.services();
    // Without a preview service handed in, the store makes its own, and the cast below shows that
    // it is a RuntimePreview. It plays from the folder just opened, and its navigation starts on
    // the store's current screen.
    services.preview.reset();
    ProjectStore store(services);
    ASSERT_TRUE(store.openProject(folder, false));
    auto runtime = std::dynamic_pointer_cast<RuntimePreview>(store.runtime());
    ASSERT_TRUE(runtime);
    EXPECT_EQ(runtime->runtime()->projectURL(), folder);
    EXPECT_TRUE(spinUntil([&] { return !runtime->runtime()->navigationStack().isEmpty(); }));
    EXPECT_EQ(runtime->runtime()->navigationStack(), QList<QUuid>{store.currentScreenID()});
}

TEST(DocumentCommandsTest, PanelsStartWhereTheirKindOfFileWasLastPickedElseInDocuments)
{
    StoreFixture f;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder is left empty, which Save As accepts as a place for a project.
    QDir().mkpath(f.path(u"Work/Shop.kelvaster"_qs));
    QDir().mkpath(f.path(u"Data"_qs));
    writeFile(f.path(u"Data/people.csv"_qs), "Name\nAda\n");

    f.picker->answers = {f.path(u"Work/Shop.kelvaster"_qs)};
    f.store->saveAs();
    f.picker->answers = {std::nullopt};
    f.store->showOpenPanel();
    f.picker->answers = {f.path(u"Data/people.csv"_qs)};
    f.store->chooseImportFile();
    f.picker->answers = {std::nullopt};
    f.store->chooseImportFile();

    QStringList started;
    for (const auto& request : f.picker->requests)
        started << request.startFolder;
    // Four panels in turn. Save As has no earlier pick and starts in Documents; Open starts in
    // Work, the folder around the project just saved. The first import starts in Documents again,
    // since picking a project says nothing about data files, and the second starts in Data, where
    // people.csv was picked.
    EXPECT_EQ(started, (QStringList{documents, f.path(u"Work"_qs), documents, f.path(u"Data"_qs)}));
    EXPECT_FALSE(started.contains(QDir::currentPath()));
}

// A project just opened is shown before the state its first undo step goes back to is written: that
// state is written once the window has had its first frame, and a change made before then takes it
// from the folder the project was read from. Either way an undo brings back the project as opened.
TEST(DocumentCommandsTest, TheFirstUndoStepOfAnOpenedProjectGoesBackToItAsRead)
{
    StoreFixture source;
    const QString folder = source.path(u"Opened.kelvaster"_qs);
    source.store->addScreen();
    ASSERT_TRUE(ProjectIO::save(*source.store->project(), folder));
    const QStringList opened = {u"Screen1"_qs, u"Screen2"_qs};
    const auto names = [](const ProjectStore& store) {
        QStringList list;
        for (const auto& screen : store.project()->screens)
            list << screen->name;
        return list;
    };
    for (const bool waits : {false, true}) {
        SCOPED_TRACE(waits ? "changed once the state was written" : "changed at once");
        // A new store in each round, so both begin by reading the same folder with no history from
        // the round before.
        ProjectStore store(source.services());
        ASSERT_TRUE(store.openProject(folder, false));
        ASSERT_EQ(names(store), opened);
        // No event loop has run since the project was opened, so the state cannot have been
        // written yet.
        EXPECT_FALSE(store.lastSnapshot()) << "written after the first frame";
        if (waits) {
            ASSERT_TRUE(spinUntil([&] { return store.lastSnapshot().has_value(); }));
        }
        ASSERT_TRUE(store.renameObject(store.project()->screens.first(), u"Renamed"_qs));
        EXPECT_TRUE(store.lastSnapshot());
        // The state as read is where the undo leads and not a step itself, so one rename counts as
        // one step.
        EXPECT_EQ(store.undoCount(), 1);
        store.undo();
        EXPECT_EQ(names(store), opened);
        store.redo();
        EXPECT_EQ(names(store), (QStringList{u"Renamed"_qs, u"Screen2"_qs}));
    }
}

TEST(DocumentCommandsTest, UndoBackToTheSavedProjectLeavesNothingUnsaved)
{
    // An ASSERT leaves just the function it stands in, here the lambda, so after a failed rename
    // the test goes on and later checks may fail too.
    const auto rename = [](ProjectStore& store, const QString& name) {
        ASSERT_TRUE(store.renameObject(store.project()->screens.first(), name));
    };
    // Saved, one change, taken back: the project is as saved, whatever screen shows meanwhile.
    StoreFixture f;
    auto& store = *f.store;
    // The added screen is an undo step from before the save, which gives the test a state older
    // than the saved one to go back to.
    const auto second = store.addScreen();
    f.picker->answers.push_back(f.path(u"Saved.kelvaster"_qs));
    ASSERT_TRUE(store.save());
    // Saved straight after a change: the next change is still a step of its own.
    rename(store, u"Renamed"_qs);
    // Showing another screen is not an edit. The undo must still arrive at the saved state
    // although a different screen is current than at the time of saving.
    store.setCurrentScreenID(second->id);
    EXPECT_TRUE(store.hasUnsavedChanges());
    store.undo();
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_TRUE(f.store->confirmDiscardingChanges(u"Quitting"_qs));
    EXPECT_TRUE(f.prompter->asked.isEmpty());
    store.redo();
    EXPECT_TRUE(store.hasUnsavedChanges());
    // Undo past the saved state leaves the project unsaved again.
    store.undo();
    // Two steps lie behind: adding the screen, then renaming. The first undo returns to the saved
    // state with two screens, the second takes the added screen away and leaves one, which no
    // longer matches the folder.
    store.undo();
    EXPECT_EQ(store.project()->screens.size(), 1);
    EXPECT_TRUE(store.hasUnsavedChanges());

    // A project opened from its folder, changed and taken back, before and after its state as read
    // was written.
    const QString folder = f.path(u"Saved.kelvaster"_qs);
    for (const bool waits : {false, true}) {
        SCOPED_TRACE(waits ? "changed once the state was written" : "changed at once");
        ProjectStore opened(f.services());
        ASSERT_TRUE(opened.openProject(folder, false));
        if (waits) {
            ASSERT_TRUE(spinUntil([&] { return opened.lastSnapshot().has_value(); }));
        }
        rename(opened, u"Again"_qs);
        EXPECT_TRUE(opened.hasUnsavedChanges());
        opened.undo();
        EXPECT_FALSE(opened.hasUnsavedChanges());
    }

    // Never saved: nothing on disk to come back to.
    StoreFixture fresh;
    rename(*fresh.store, u"Renamed"_qs);
    fresh.store->undo();
    // The contents are back to where they began, yet the project still counts as unsaved, because
    // no save or open has given it a state to match.
    EXPECT_TRUE(fresh.store->hasUnsavedChanges());
}
