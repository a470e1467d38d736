/*
 * Checks that a project saved to a folder reads back as the same project, and that content which
 * is damaged, too long or awkwardly named costs no more than itself. The tests share one sample
 * project: they save it into a temporary folder, change the project or its files, load the folder,
 * and compare the project, the reader's notes and the bytes on disk. Loading may itself change the
 * folder, by setting a damaged file aside or undoing an interrupted save, so the order of writes,
 * loads and saves matters. The default locale and the hook into the save's steps are shared by the
 * whole process. The archive tests at the end make the same round trip in memory.
 */
#include "storage/ProjectIO.h"
#include "core/models/objects/KButton.h"
#include "platform/Clock.h"
#include "core/values/StoredDates.h"
#include "core/values/JsonTextBounds.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KTextField.h"
#include "storage/FolderEntries.h"
#include "storage/ProjectArchive.h"
#include "storage/SaveSwap.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cerrno>
#include <variant>

using namespace kv;
using kv::test::filesUnder;
using kv::test::readFile;
using kv::test::writeFile;

namespace {

// The tests address its parts by position: screens[0] is Home and screens[1] Details, Home's
// fields[0] is the text field and fields[1] SaveButton, tables[0] is the web table Customers and
// tables[1] Notes, modules[0] is Greet. Changing the order of the appends or lists here breaks
// them. Each call makes new objects with new ids, so a test may change its project freely.
KelvasterProjectPtr sampleProject()
{
    auto home = KScreen::make(u"Home"_qs, u"Home"_qs);
    auto details = KScreen::make(u"Details"_qs, u"Details"_qs);
    auto save = std::make_shared<KButton>(u"SaveButton"_qs, u"Save"_qs);
    auto name = std::make_shared<KTextField>(u"Customer name"_qs);
    home->scrollForm->append(name);
    home->scrollForm->append(save);

    // A step points at its target by id, so the round trip has to keep the ids of screens for this
    // one to still open Details.
    auto open = ActionRule::make(ActionVerb::openScreen);
    open->targetObjectID = details->id;
    auto alert = ActionRule::make(ActionVerb::showAlert);
    alert->stringValue = u"Saved / done"_qs;
    save->setHandler(EventHandler::make(ActionTrigger::tapped, {open, alert}));
    // Handlers without steps or notes are not stored.
    name->setHandler(EventHandler::make(ActionTrigger::editingEnded));
    // This handler has a note and no steps, which is enough to be stored: it is the reason the
    // saved layout has a home.action.json.
    auto shown = std::make_shared<EventHandler>(ActionTrigger::appears);
    shown->notes.append(HandlerNote{QUuid::createUuid(), u"Say hello"_qs,
                                    QDateTime(QDate(2026, 3, 5), QTime(9, 7), QTimeZone::utc()), true,
                                    u"Nothing came of it"_qs});
    home->setHandler(shown);

    DatabaseTable customers;
    customers.name = u"Customers"_qs;
    customers.columns = {DatabaseColumn{QUuid::createUuid(), u"Name"_qs}};
    customers.source.kind = TableSource::Kind::web;
    customers.source.url = u"https://example.invalid/customers"_qs;
    // More rows than a save keeps for a web table: of the 1,000 here the file gets 300, and the
    // full number is written beside them as knownRowCount.
    for (int i = 0; i < 1000; ++i)
        customers.sampleRows.append({u"C%1"_qs.arg(i)});
    DatabaseTable notes;
    notes.name = u"Notes"_qs;
    // Also above 300, but this table is given no web source, so a save has to write all 400 rows.
    // The pair shows that the cut depends on the kind of source and not on the size alone.
    for (int i = 0; i < 400; ++i)
        notes.sampleRows.append({u"N%1"_qs.arg(i)});

    KelvasterProject::Parts parts;
    parts.screens = {home, details};
    parts.schema.tables = {customers, notes};
    auto greet = KelvaModule::make(u"Greet"_qs);
    greet->steps.append(ActionRule::make(ActionVerb::goBack));
    parts.modules = {greet, KelvaModule::make(u"Archive"_qs)};
    parts.papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Customers"_qs, PaperLook::classic)};
    // The second screen is chosen because a start screen that cannot be found falls back to the
    // first one. With Home here, a lost start screen would go unnoticed.
    parts.startScreenID = details->id;
    auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    auto launched = ActionRule::make(ActionVerb::setVisible);
    // The app's step targets the app object itself, so the app's id must come back from the
    // manifest unchanged or the step points at nothing.
    launched->targetObjectID = project->app->id;
    project->app->setHandler(EventHandler::make(ActionTrigger::launched, {launched}));
    // Unlike the handlers of controls, the app's are stored even without steps: the manifest is
    // expected to list two, this one included.
    project->app->setHandler(EventHandler::make(ActionTrigger::putAway));
    return project;
}

} // namespace

// Visible and disabled are the opposite of what an untouched app reads back as, so a flag that was
// not written would come back with the wrong value. The layout test below covers the other half,
// that untouched flags are not written.
TEST(ProjectIO, KeepsTheAppObjectsOwnFlags)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
    auto project = sampleProject();
    project->app->isVisible = true;
    project->app->isEnabled = false;
    project->app->fillsHeight = true;
    ASSERT_TRUE(ProjectIO::save(*project, folder));
    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    const KApp& app = *loaded->project->app;
    EXPECT_TRUE(app.isVisible);
    EXPECT_FALSE(app.isEnabled);
    EXPECT_TRUE(app.fillsHeight);
}

TEST(ProjectIO, SavesTheLayoutAndReadsItBackWhole)
{
    QTemporaryDir dir;
    // The parent folder "deep" does not exist yet; the save has to create the whole path.
    const QString folder = dir.filePath(u"deep/Shop.kelvaster"_qs);
    auto project = sampleProject();
    ASSERT_TRUE(ProjectIO::save(*project, folder));

    // The list is exact, so it also shows what is not written: no action file for the text field,
    // whose handler is empty, none for Details, which has no handlers, and no tests.json for a
    // project without tests.
    EXPECT_EQ(filesUnder(folder),
              (QStringList{"data/schema.json", "modules/Archive.module.json", "modules/Greet.module.json",
                           "papers/Invoice.paper.json", "project.json", "screens/Details/screen.json",
                           "screens/Home/home.action.json", "screens/Home/saveButton.action.json",
                           "screens/Home/screen.json"}));

    const QJsonObject manifest = QJsonDocument::fromJson(readFile(folder + "/project.json")).object();
    EXPECT_EQ(manifest.value(u"screenOrder").toArray(), (QJsonArray{"Home", "Details"}));
    EXPECT_EQ(manifest.value(u"startScreen").toString(), u"Details"_qs);
    EXPECT_EQ(manifest.value(u"appHandlers").toArray().size(), 2);
    // Keys whose values are the ones a reader assumes anyway are left out of the manifest. A key
    // that starts to be written for an untouched project changes the bytes of each such project at
    // its next save.
    for (const char* absent :
         {"capabilities", "screenFolders", "areas", "appIsVisible", "appIsEnabled", "appFillsHeight"})
        EXPECT_FALSE(manifest.contains(QString::fromUtf8(absent))) << absent;
    EXPECT_TRUE(readFile(folder + "/screens/Home/saveButton.action.json").contains("Saved / done"));

    const QJsonObject schema = QJsonDocument::fromJson(readFile(folder + "/data/schema.json")).object();
    const QJsonObject web = schema.value(u"tables").toArray().at(0).toObject();
    // Customers is cut from 1,000 rows to the first 300, while the next lines check that the count
    // of 1,000 survives in the source and that Notes keeps all of its 400.
    EXPECT_EQ(web.value(u"sampleRows").toArray().size(), 300);
    EXPECT_EQ(web.value(u"source").toObject().value(u"knownRowCount").toInteger(), 1000);
    EXPECT_EQ(schema.value(u"tables").toArray().at(1).toObject().value(u"sampleRows").toArray().size(), 400);

    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    EXPECT_TRUE(loaded->notes.isEmpty());
    const KelvasterProject& back = *loaded->project;
    ASSERT_EQ(back.screens.size(), 2);
    // Comparing the encoded forms covers ids, names and texts at once. The steps and notes of the
    // handlers are compared on their own further down.
    EXPECT_EQ(back.screens[0]->encode(), project->screens[0]->encode());
    EXPECT_EQ(back.startScreenID, project->startScreenID);
    EXPECT_EQ(back.app->id, project->app->id);
    EXPECT_EQ(back.app->handlers.size(), 2);
    EXPECT_FALSE(back.app->isVisible); // the app object is not listed among the controls
    EXPECT_TRUE(back.app->isEnabled);
    EXPECT_EQ(back.modules.size(), 2);
    EXPECT_EQ(back.modules[0]->name, u"Greet"_qs); // manifest order, not file order
    EXPECT_EQ(back.papers.at(0)->encode(), project->papers.at(0)->encode());

    // The cast is unchecked and relies on the sample appending the button second.
    auto savedButton = std::static_pointer_cast<KButton>(back.screens[0]->scrollForm->fields[1]);
    ASSERT_EQ(savedButton->handlers.size(), 1);
    // The steps are held by pointer and were read into new objects, so their encoded forms are
    // compared and not the pointers.
    EXPECT_EQ(ActionRule::encodeList(savedButton->handlers[0]->steps),
              ActionRule::encodeList(project->screens[0]->scrollForm->fields[1]->handlers[0]->steps));
    // The sample gave this field a handler without steps. It was not stored, so the loaded field
    // has none at all, where the original has an empty one.
    EXPECT_TRUE(back.screens[0]->scrollForm->fields[0]->handlers.isEmpty());
    EXPECT_EQ(back.screens[0]->handlers.at(0)->notes, project->screens[0]->handlers.at(0)->notes);

    // Saving what was read writes the same files again.
    QTemporaryDir again;
    // Byte equality asks more than equal objects. The web table now holds only 300 rows in memory,
    // yet its second file must still give 1,000 as the known count, so the count has to be carried
    // over from the first file and not taken from the rows.
    ASSERT_TRUE(ProjectIO::save(back, again.path()));
    for (const QString& file : filesUnder(folder))
        EXPECT_EQ(readFile(again.filePath(file)), readFile(QDir(folder).filePath(file)))
            << file.toStdString();
}

// Every character of a text comes back as it was saved, a U+FEFF at its start too (the UTF-8
// decoder takes that for a file's byte-order mark).
TEST(ProjectIO, ATextThatStartsWithUFEFFComesBackWhole)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    auto project = sampleProject();
    // The texts go into Notes because its rows are all written. One cell starts with the
    // character; the next starts with two of them, holds one more in the middle, and has a
    // backslash, which JSON must escape. A reader that drops one leading mark, or drops them
    // everywhere, fails on one of the two.
    project->schema.tables[1].sampleRows[0] = {u"\uFEFFAnn"_qs};
    project->schema.tables[1].sampleRows[1] = {u"\uFEFF\uFEFFBob \\ \uFEFFCy"_qs};
    ASSERT_TRUE(ProjectIO::save(*project, folder));
    const auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->project->schema.tables[1].sampleRows[0], QStringList{u"\uFEFFAnn"_qs});
    EXPECT_EQ(loaded->project->schema.tables[1].sampleRows[1], QStringList{u"\uFEFF\uFEFFBob \\ \uFEFFCy"_qs});
}

// Only the first letter is lowered, so "URL" gives "uRL", and letters outside ASCII are lowered
// too. Spaces stay, and an empty name gives "object" so that the file still has a name. Two names
// that differ only in the case of the first letter give the same file name, which the next test
// covers.
TEST(ProjectIO, HandlerFileNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "object"}, {"Ärger", "ärger"},           {"x", "x"},
        {"URL", "uRL"}, {"SaveButton", "saveButton"}, {"Customer name", "customer name"}};
    for (const auto& [name, file] : cases)
        EXPECT_EQ(ProjectIO::handlerFileName(QString::fromUtf8(name)), QString::fromUtf8(file)) << name;
}

// No name keeps a project from being saved: a screen, module, paper or object whose name cannot be
// one file name (too long with the save's ending, a "/", "..", or the name of another in any letter
// case) is kept under one made from it, and the project reads back as it was, names and steps
// included; a second save writes the same files.
TEST(ProjectIO, NamesThatCannotBeFileNamesAreGivenOnesThatCanAtTheSave)
{
    // One change to the sample project and the path the save must choose for the item it touched.
    struct Case
    {
        // Shown by SCOPED_TRACE when a check fails, since all the cases run through one loop.
        const char* what;
        // Applied to a new sample project before its first save, so the cases do not affect one
        // another.
        std::function<void(KelvasterProject&)> change;
        QString file; // the file or folder the save gave, below the project folder
    };
    // The later of two equal names gets " 2", and names that differ only in letter case count as
    // equal, because some file systems do not tell them apart. A "/" becomes "-", so "../Escape"
    // gives "..-Escape". Long names are cut so that the whole entry takes 250 bytes: 238 letters
    // and the 12 of ".module.json", or 125 times "é" at two bytes each for a screen's folder,
    // which has no ending.
    const Case cases[] = {
        {"two screens of one name", [](KelvasterProject& p) { p.screens[1]->name = u"Home"_qs; },
         u"screens/Home 2/screen.json"_qs},
        {"two screens of one name in other letters", [](KelvasterProject& p) { p.screens[1]->name = u"HOME"_qs; },
         u"screens/HOME 2/screen.json"_qs},
        {"two modules of one name", [](KelvasterProject& p) { p.modules[1]->name = u"Greet"_qs; },
         u"modules/Greet 2.module.json"_qs},
        {"two papers of one name",
         [](KelvasterProject& p) {
             p.papers.append(std::make_shared<KelvasterPaper>(u"Invoice"_qs, QString(), PaperLook::modern));
         },
         u"papers/Invoice 2.paper.json"_qs},
        {"two objects whose steps would share a file",
         [](KelvasterProject& p) {
             // SaveButton and saveButton are different names, but lowering the first letter gives
             // both the file saveButton.action.json.
             auto other = std::make_shared<KButton>(u"saveButton"_qs, u"Other"_qs);
             // The step is needed: an object without steps or notes gets no file, and then there
             // would be nothing to collide.
             other->setHandler(EventHandler::make(ActionTrigger::tapped, {ActionRule::make(ActionVerb::goBack)}));
             p.screens[0]->scrollForm->append(other);
         },
         u"screens/Home/saveButton 2.action.json"_qs},
        {"a screen name that leads out", [](KelvasterProject& p) { p.screens[1]->name = u"../Escape"_qs; },
         u"screens/..-Escape/screen.json"_qs},
        {"a paper named .., which its ending makes a file name",
         [](KelvasterProject& p) { p.papers[0]->name = u".."_qs; }, u"papers/...paper.json"_qs},
        // Longer than a file system keeps, counted with what the save adds to the name.
        {"a module name of 256 bytes with its ending", [](KelvasterProject& p) { p.modules[0]->name = QString(244, u'm'); },
         u"modules/"_qs + QString(238, u'm') + u".module.json"_qs},
        {"a screen name of 1,000 letters", [](KelvasterProject& p) { p.screens[1]->name = QString(1000, QChar(0xE9)); },
         u"screens/"_qs + QString(125, QChar(0xE9)) + u"/screen.json"_qs},
        {"an object name of 1,000 letters",
         [](KelvasterProject& p) { p.screens[0]->scrollForm->fields[1]->name = QString(1000, u'b'); },
         u"screens/Home/"_qs + QString(238, u'b') + u".action.json"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"P"_qs);
        auto project = sampleProject();
        c.change(*project);
        ASSERT_TRUE(ProjectIO::save(*project, folder));
        // The file is looked for by the exact name expected; on a failure the message lists what
        // the save wrote instead.
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + c.file)) << filesUnder(folder).join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"Escape"_qs)));
        const auto loaded = ProjectIO::load(folder);
        ASSERT_TRUE(loaded.has_value());
        // A file name that differs from the item's own name is normal for the reader and deserves
        // no note.
        EXPECT_TRUE(loaded->notes.isEmpty()) << loaded->notes.join(u'\n').toStdString();
        // The project as it was: its names, and each object's steps where they belong.
        const auto names = [](const KelvasterProject& p) {
            // Describes a project as lines such as "Home/SaveButton 1": screen, object and the
            // number of its handlers. After them come the names of the modules and papers. If two
            // steps files were swapped or merged by the renaming, the numbers would move to other
            // objects.
            QStringList all;
            for (const auto& screen : p.screens)
                for (const auto& object : screen->allObjects())
                    all.append(screen->name + u'/' + object->name + u' ' +
                               QString::number(std::ranges::count_if(object->handlers, [](const EventHandlerPtr& h) {
                                   // Empty handlers are left out of the count because they are not
                                   // stored. The sample's text field has one in memory and none
                                   // after loading, and must count as 0 on both sides.
                                   return !h->steps.isEmpty() || !h->notes.isEmpty();
                               })));
            for (const auto& module : p.modules) all.append(module->name);
            for (const auto& paper : p.papers) all.append(paper->name);
            return all;
        };
        // The full names must come back, the one of 1,000 letters too, so a name is read from
        // inside its file and not from the shortened file name.
        EXPECT_EQ(names(*loaded->project), names(*project));
        // Removals of old entries may still be under way when a save returns. Without this wait,
        // here and after the second save, the listings could hold entries that are about to go.
        FolderEntries::waitForRemovals();
        const auto before = filesUnder(folder);
        ASSERT_TRUE(ProjectIO::save(*loaded->project, folder));
        FolderEntries::waitForRemovals();
        // The second save must choose the same names again. If "Home 2" counted as taken by its
        // own earlier folder, each save would move the screen to another name.
        EXPECT_EQ(filesUnder(folder), before);
    }
}

TEST(ProjectIO, AFailedSaveLeavesThePreviousProjectWhole)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    auto project = sampleProject();
    ASSERT_TRUE(ProjectIO::save(*project, folder));
    // The listing and the manifest bytes are taken before the failing save; they are what the
    // folder is held against afterwards.
    const QStringList before = filesUnder(folder);
    const QByteArray manifest = readFile(folder + "/project.json");

    // A file name the file system refuses fails the write halfway through the save; the sentence
    // names the item whose name it was.
    project->screens[1]->name = u"Renamed"_qs;
    int writes = 0;
    // The hook is asked at each step of the save. It lets five steps pass with a default answer
    // and fails the sixth with the error a file system gives for a name that is too long, so the
    // failure comes after the save has already done some work.
    SaveSwap::setStepSeam([&](int) {
        return ++writes == 6 ? SaveSwap::StepAnswer{SaveSwap::StepAnswer::Action::fail, ENAMETOOLONG}
                             : SaveSwap::StepAnswer{};
    });
    auto saved = ProjectIO::save(*project, folder);
    // The hook holds a reference to the local counter and outlives this function unless it is
    // taken out. It is cleared before the first ASSERT, which would leave the test at once, and
    // before the load below.
    SaveSwap::setStepSeam(nullptr);
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().sentence().startsWith(u"Could not save Shop: the file system refused the name of "_qs))
        << saved.error().sentence().toStdString();

    // No new entry may be left behind and none may be missing, so whatever the stopped save had
    // begun is cleared away again. The project that opens still has the screen under its old name.
    EXPECT_EQ(filesUnder(folder), before);
    EXPECT_EQ(readFile(folder + "/project.json"), manifest);
    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->project->screens[1]->name, u"Details"_qs);
}

TEST(ProjectIO, AnInterruptedSwapIsUndoneOnOpening)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    ASSERT_TRUE(ProjectIO::save(*sampleProject(), folder));
    // As if the save had moved the old screens aside and stopped before putting the new ones in.
    const QString staging = folder + "/.kelvaster-saving-X";
    // The save keeps what it replaces in "previous" inside its staging folder until it is done.
    // The reader has to know such a folder by the start of its name, since the ending differs; "X"
    // stands for any ending here.
    QDir().mkpath(staging + "/previous");
    ASSERT_TRUE(QDir().rename(folder + "/screens", staging + "/previous/screens"));
    auto loaded = ProjectIO::load(folder);
    // Loading repairs the folder before reading it: the screens move back from "previous" and the
    // staging folder goes. If it read the folder first, it would find a project whose two screens
    // have no files.
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->project->screens.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(staging));
}

// Four files are damaged in four ways: text that is not JSON, a handler with an unknown trigger, a
// value of the wrong type where the list of tables belongs, and a paper that gives nothing but its
// look. Each is set aside under its own name with ".damaged" added, and the project opens without
// it.
TEST(ProjectIO, DamagedFilesAreReportedKeptAndSurviveTheNextSave)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    ASSERT_TRUE(ProjectIO::save(*sampleProject(), folder));
    writeFile(folder + "/modules/Archive.module.json", "{ not json");
    writeFile(folder + "/screens/Home/saveButton.action.json",
              R"({"handlers":[{"trigger":"Tapt","steps":[]}]})");
    writeFile(folder + "/data/schema.json", R"({"tables":7})");
    writeFile(folder + "/papers/Invoice.paper.json", R"({"look":"Modern"})");

    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value());
    // One note for each damaged file and none for anything else.
    EXPECT_EQ(loaded->notes.size(), 4);
    EXPECT_EQ(loaded->project->modules.size(), 1);
    // With the list of tables itself unusable, the whole schema file is set aside. When only
    // single tables in the list are bad, the file stays and the others open, as later tests show.
    EXPECT_TRUE(loaded->project->schema.tables.isEmpty());
    EXPECT_TRUE(loaded->project->screens[0]->scrollForm->fields[1]->handlers.isEmpty());
    EXPECT_TRUE(loaded->notes.join(u'\n').contains(u"it was kept as Archive.module.json.damaged"_qs));
    for (const char* kept :
         {"/modules/Archive.module.json.damaged", "/screens/Home/saveButton.action.json.damaged",
          "/data/schema.json.damaged", "/papers/Invoice.paper.json.damaged"})
        EXPECT_TRUE(QFileInfo::exists(folder + kept)) << kept;

    // The save is given a project that knows nothing of the damaged parts. It must still leave the
    // set-aside files where they are, since they hold the only copy of that content.
    ASSERT_TRUE(ProjectIO::save(*loaded->project, folder));
    for (const char* kept :
         {"/modules/Archive.module.json.damaged", "/screens/Home/saveButton.action.json.damaged",
          "/data/schema.json.damaged", "/papers/Invoice.paper.json.damaged"})
        EXPECT_TRUE(QFileInfo::exists(folder + kept)) << kept;
    // Set aside means renamed, not rewritten: the bytes are those that could not be read.
    EXPECT_EQ(readFile(folder + "/modules/Archive.module.json.damaged"), QByteArray("{ not json"));
}

// What a person puts beside the project's own files (a note in a screen's folder, a folder of
// pictures in it, a file beside the modules and the papers) outlives saves that write those files
// anew; the save's own files that the project no longer holds (the steps of a button that has none)
// go.
TEST(ProjectIO, WhatAPersonPutBesideTheProjectsFilesSurvivesASave)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    auto project = sampleProject();
    ASSERT_TRUE(ProjectIO::save(*project, folder));
    // Makes sure the file exists now, so that its absence after the second save shows a removal
    // and not a file that was never there.
    ASSERT_TRUE(QFileInfo::exists(folder + "/screens/Home/saveButton.action.json"));
    const QStringList strays{u"/screens/Home/notes.txt"_qs, u"/screens/Home/pictures/one.png"_qs,
                             u"/modules/README"_qs, u"/papers/draft.odt"_qs};
    for (const QString& stray : strays) {
        QDir().mkpath(QFileInfo(folder + stray).absolutePath());
        // Each file holds its own path as its text, so a file that ends up in another's place is
        // noticed as well as a missing one.
        writeFile(folder + stray, stray.toUtf8());
    }
    // The screen changes, so its folder is written anew; the button's steps go.
    project->screens[0]->title = u"Home again"_qs;
    // A button without handlers has no steps file. The save must therefore tell its own old file,
    // which goes, from a stranger's file in the same folder, which stays.
    project->screens[0]->scrollForm->fields[1]->handlers.clear();
    ASSERT_TRUE(ProjectIO::save(*project, folder));
    for (const QString& stray : strays)
        EXPECT_EQ(readFile(folder + stray), stray.toUtf8()) << stray.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/screens/Home/saveButton.action.json"));
    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->project->screens[0]->title, u"Home again"_qs);
    EXPECT_TRUE(loaded->project->screens[0]->scrollForm->fields[1]->handlers.isEmpty());
    // A second save, now from the loaded project, shows that the strays are carried over each time
    // and not just when the project in memory is the one first saved.
    ASSERT_TRUE(ProjectIO::save(*loaded->project, folder));
    for (const QString& stray : strays)
        EXPECT_EQ(readFile(folder + stray), stray.toUtf8()) << stray.toStdString();
}

namespace {

// One step of a path into a JSON document: a key of an object or a place in a list.
using JsonStep = std::variant<QString, qsizetype>;
using JsonPath = QList<JsonStep>;

// Follows the path from the root; an empty path gives the root itself. A step that does not fit
// the document gives an undefined value and no failure, because Qt reads a value of the wrong type
// as an empty object or list. The search through all saved files below relies on this.
QJsonValue valueAt(const QJsonValue& root, const JsonPath& path)
{
    QJsonValue value = root;
    for (const JsonStep& step : path)
        value = std::holds_alternative<QString>(step) ? value.toObject().value(std::get<QString>(step))
                                                      : value.toArray().at(std::get<qsizetype>(step));
    return value;
}

// The document with the value at the path replaced (none: taken out).
QJsonValue withValue(const QJsonValue& root, const JsonPath& path, const std::optional<QJsonValue>& value)
{
    // The end of the recursion: the value itself takes the place, or null when none was given. A
    // key never gets here without a value, because it is removed one level up.
    if (path.isEmpty()) return value.value_or(QJsonValue());
    const JsonStep& step = path.first();
    const JsonPath rest = path.mid(1);
    if (std::holds_alternative<QString>(step)) {
        // Qt's JSON containers are values, so the copy made here must be put back into its parent;
        // each level returns its changed copy and the caller's document stays as it was.
        QJsonObject object = root.toObject();
        const QString key = std::get<QString>(step);
        if (rest.isEmpty() && !value)
            object.remove(key);
        else
            object.insert(key, withValue(object.value(key), rest, value));
        return object;
    }
    QJsonArray array = root.toArray();
    const qsizetype at = std::get<qsizetype>(step);
    // Without a value the entry in the list becomes null and is not taken out, so the entries
    // after it keep their places. The place must exist, as replace does not extend a list.
    array.replace(at, withValue(array.at(at), rest, value));
    return array;
}

// A path as the reader names it in a note: "scrollForm.fields[1].name".
QString shownPath(const JsonPath& path)
{
    // A dot goes only between a key and what stands before it. A path that starts in a list gives
    // "[0].sentence", to which the caller adds the name of the list.
    QString shown;
    for (const JsonStep& step : path) {
        if (std::holds_alternative<qsizetype>(step))
            shown += u'[' + QString::number(std::get<qsizetype>(step)) + u']';
        else
            shown += (shown.isEmpty() ? QString() : u"."_qs) + std::get<QString>(step);
    }
    return shown;
}

// The same path with every place in a list left out: one field, however many records hold it.
QString fieldOf(const QString& file, const JsonPath& path)
{
    QString field = file.startsWith(u"screens/"_qs) ? u"screens/*/"_qs + file.section(u'/', 2) : file;
    for (const JsonStep& step : path)
        field += std::holds_alternative<QString>(step) ? u'.' + std::get<QString>(step) : u"[]"_qs;
    return field;
}

// Every text of the document with its path, and whether it stands in a list.
void eachText(const QJsonValue& value, JsonPath& path, const std::function<void(const JsonPath&, bool)>& each)
{
    // Walks depth first with one shared path that grows on the way down and shrinks again on the
    // way back, so it is unchanged when the call returns. The callback gets a reference to that
    // path and must copy it if it wants to keep it.
    if (value.isString()) {
        each(path, !path.isEmpty() && std::holds_alternative<qsizetype>(path.last()));
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // A table's rows keep their cells whatever their length.
            if (it.key() == u"sampleRows") continue;
            path.append(it.key());
            eachText(it.value(), path, each);
            path.removeLast();
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            path.append(i);
            eachText(array.at(i), path, each);
            path.removeLast();
        }
    }
}

// A project of every kind of name, text and date a project file keeps.
KelvasterProjectPtr everyStoredField()
{
    // Starts from the sample and adds the records it lacks, so that a walk over the saved files
    // meets many kinds of field. A new stored text belongs here too if the bounds test is to try
    // it.
    auto project = sampleProject();
    // The bounds test copies, loads and saves the whole project for each value it tries, so the
    // rows are cut to two for each table to keep that quick.
    for (DatabaseTable& table : project->schema.tables) table.sampleRows.resize(2);
    // A cell of a table's rows is no such text: it has no bound here.
    project->schema.tables[1].sampleRows[0] = {QString(200000, u'c')};
    auto when = std::make_shared<KDatePicker>(u"Due"_qs, u"Due on"_qs,
                                              QDateTime(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc()));
    project->screens[1]->scrollForm->append(when);
    project->screens[1]->scrollForm->append(std::make_shared<KLabel>(u"Hint"_qs, u"Fill in the due date"_qs));
    ProjectVariable total;
    total.name = u"Total"_qs;
    total.startValue = u"0"_qs;
    project->variables = {total};
    project->appSettings.displayName = u"Shop App"_qs;
    project->screenFolders = {u"Orders"_qs};
    project->modules[0]->parameters = {std::make_shared<ModuleParameter>(u"Who"_qs)};
    AppPreference sound;
    sound.name = u"Sound"_qs;
    project->preferences = {sound};
    project->areas = {std::make_shared<AppArea>(QUuid::createUuid(), u"Sales"_qs, u"Orders and offers"_qs,
                                                u"cart"_qs, u"0EA5A4"_qs, QList<AreaTab>{}, QString())};
    return project;
}

// The files of a folder a save wrote, by their paths.
QMap<QString, QByteArray> savedFiles(const QString& folder)
{
    // Entries on their way out must be gone before the listing, or two equal saves could give
    // different maps.
    FolderEntries::waitForRemovals();
    QMap<QString, QByteArray> files;
    for (const QString& file : filesUnder(folder)) files.insert(file, readFile(folder + u'/' + file));
    return files;
}

// The outcome of one load and one save. Two folders count as read alike when their saved maps are
// equal, which compares whole projects byte for byte without naming their fields.
struct ReadAndSaved
{
    // Stays false when the project did not load; the other members are then empty.
    bool opened = false;
    // The bytes of each file the project was saved as, by its path below the folder.
    QMap<QString, QByteArray> saved;
    QStringList notes;
    qsizetype unreadSteps = 0; // steps kept as written, unread
};

// What a project read from `folder` saves as, and what its reading said.
ReadAndSaved readAndSaved(const QString& folder, const QString& into)
{
    const auto loaded = ProjectIO::load(folder);
    if (!loaded) return {};
    ReadAndSaved read;
    read.opened = true;
    read.notes = loaded->notes;
    // The app is added by hand because it belongs to no screen's objects, and its handlers may
    // hold unread steps as well.
    QList<KelvasterObjectPtr> objects{loaded->project->app};
    for (const auto& screen : loaded->project->screens) objects.append(screen->allObjects());
    for (const auto& object : objects)
        for (const auto& handler : object->handlers) read.unreadSteps += handler->unreadSteps.size();
    // A save leaves files it does not own in place, so whatever an earlier round wrote here must
    // go first or it would show up in this round's map.
    QDir(into).removeRecursively();
    // The results of the tests are not part of the project object. They have to be handed from the
    // load to the save, or the saved tests would lose their verdicts.
    const auto saved = ProjectIO::save(*loaded->project, into, loaded->testResults);
    EXPECT_TRUE(saved) << (saved ? std::string() : saved.error().sentence().toStdString());
    read.saved = savedFiles(into);
    return read;
}

} // namespace

// One bound per stored field, read as it is written. Every field of every file of a saved project
// (as the save writes them) is tried: a name at 1,000 characters and any other text at 100,000
// open as they are and save under file names that can be kept; one character more is read cut to
// the bound, with a note that names the field, and costs nothing else of its screen, module, paper
// or project; a date no project keeps (10000-01-01, 0000-12-31, -4713) is left out with a note.
TEST(ProjectIO, AValuePastItsBoundCostsOnlyItself)
{
    // The notes write numbers in the default locale, and the expected texts are built with it too,
    // so it is fixed here, where 1001 reads as "1,001". The setting stays for the rest of the
    // process.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString original = dir.filePath(u"P"_qs);
    auto project = everyStoredField();
    // A project with a test also gets a tests.json, the one file whose root is a list and not an
    // object. The fixed clock gives the test a known date.
    project->tests = {AppTest::made(u"It opens"_qs, false, {}, {}, FixedClock(QDateTime(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc())))};
    ASSERT_TRUE(ProjectIO::save(*project, original));
    const QString tried = dir.filePath(u"Tried"_qs);
    const QString expected = dir.filePath(u"Expected"_qs);
    const QString savedTried = dir.filePath(u"SavedTried"_qs);
    const QString savedExpected = dir.filePath(u"SavedExpected"_qs);
    // The folder as saved, with one file's value set.
    const auto folderWith = [&](const QString& into, const QString& file, const JsonPath& path,
                                const std::optional<QJsonValue>& value) {
        // Builds the folder anew from the untouched original each time. Changes would otherwise
        // add up, and the load before may have renamed files in it.
        QDir(into).removeRecursively();
        for (const QString& each : filesUnder(original)) writeFile(into + u'/' + each, readFile(original + u'/' + each));
        const QJsonDocument document = QJsonDocument::fromJson(readFile(original + u'/' + file));
        const QJsonValue root = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        const QJsonValue changed = withValue(root, path, value);
        writeFile(into + u'/' + file, changed.isArray() ? QJsonDocument(changed.toArray()).toJson()
                                                        : QJsonDocument(changed.toObject()).toJson());
    };

    QSet<QString> fields;
    int names = 0, texts = 0, dates = 0;
    for (const QString& file : filesUnder(original)) {
        // A table whose name is too long costs its table, kept in the file as written (below).
        if (!file.endsWith(u".json"_qs) || file == u"data/schema.json"_qs) continue;
        // The places are collected from the original before anything is tried, so the walk does
        // not depend on the changed copies.
        const QJsonDocument document = QJsonDocument::fromJson(readFile(original + u'/' + file));
        const QJsonValue root = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        QList<std::pair<JsonPath, bool>> places;
        JsonPath walk;
        eachText(root, walk, [&](const JsonPath& path, bool listed) { places.append({path, listed}); });
        for (const auto& [path, listed] : places) {
            // Only fields that passed the trial with a plain text are remembered. One that failed
            // it in one record is tried again in the next, where the same field may hold free
            // text.
            if (fields.contains(fieldOf(file, path))) continue;
            const QString written = valueAt(root, path).toString();
            // The bound depends on the key a text stands under. A text in a list has no key of its
            // own, so the key of the list is used: for screenFolders[0] that is "screenFolders".
            const QString key = listed ? std::get<QString>(path.at(path.size() - 2)) : std::get<QString>(path.last());
            // Ten characters is the length of a bare date such as 2026-05-01; a shorter text is
            // never taken for a date, whatever the parser makes of it.
            const bool isDate = StoredDates::holds(QDateTime::fromString(written, Qt::ISODate)) && written.size() > 9;
            // A field of free text comes back as it was put: another text at its place is read and
            // saved as it stands. Ids, kinds and other words of their own are no such field.
            const QString plain = isDate ? u"2024-02-29T10:00:00Z"_qs : u"Plain text"_qs;
            folderWith(tried, file, path, QJsonValue(plain));
            // (A name that names its file too moves the file: it is looked for among them all.)
            const ReadAndSaved plainRead = readAndSaved(tried, savedTried);
            // The value is looked for at the same path in each saved file, because a changed
            // screen or module name also changes the path of its file.
            const bool cameBack = std::ranges::any_of(plainRead.saved, [&](const QByteArray& bytes) {
                const QJsonDocument at = QJsonDocument::fromJson(bytes);
                return valueAt(at.isArray() ? QJsonValue(at.array()) : QJsonValue(at.object()), path) == QJsonValue(plain);
            });
            // Finds the free text fields by trial, with no list of them to keep up. An id, kind or
            // verb replaced by "Plain text" shows itself by a project that does not open, a note,
            // an unread step or a value that does not come back, and is passed over.
            if (!plainRead.opened || !plainRead.notes.isEmpty() || plainRead.unreadSteps > 0 || !cameBack) continue;
            fields.insert(fieldOf(file, path));
            // The reader names the places of the list of tests from "tests".
            const QString named = (root.isArray() ? u"tests"_qs : QString()) + shownPath(path);
            SCOPED_TRACE((file + u": "_qs + named).toStdString());
            if (isDate) {
                ++dates;
                // Left out: as the file without the value reads.
                folderWith(expected, file, path, std::nullopt);
                const ReadAndSaved absent = readAndSaved(expected, savedExpected);
                if (!absent.opened || !absent.notes.isEmpty()) continue; // a date the record needs
                // Apart from the date itself (a test without one is dated when it is read).
                const auto apartFrom = [&](QMap<QString, QByteArray> saved) {
                    // Takes the value at the path out of both saves before they are compared, so a
                    // date filled in at reading time cannot make them differ. Both sides go
                    // through the same rewriting, which keeps their formatting equal.
                    const QJsonDocument at = QJsonDocument::fromJson(saved.value(file));
                    const QJsonValue without = withValue(at.isArray() ? QJsonValue(at.array()) : QJsonValue(at.object()),
                                                         path, std::nullopt);
                    saved.insert(file, without.isArray() ? QJsonDocument(without.toArray()).toJson()
                                                         : QJsonDocument(without.toObject()).toJson());
                    return saved;
                };
                // Just past the last year with four digits, just before year 1, and far before it.
                // All three must read as if the date were not there, and the single note must
                // quote the value as it was written.
                for (const QString& outside : {u"10000-01-01T00:00:00Z"_qs, u"0000-12-31T00:00:00Z"_qs, u"-4713-01-01T00:00:00Z"_qs}) {
                    folderWith(tried, file, path, QJsonValue(outside));
                    const ReadAndSaved outsideRead = readAndSaved(tried, savedTried);
                    ASSERT_EQ(outsideRead.notes.size(), 1) << outside.toStdString();
                    EXPECT_TRUE(outsideRead.notes.first().contains(u"The value “"_qs + named + u"” (“"_qs +
                                                                   outside + u"”) is no date a project keeps"_qs))
                        << outsideRead.notes.first().toStdString();
                    EXPECT_EQ(apartFrom(outsideRead.saved), apartFrom(absent.saved)) << outside.toStdString();
                }
                continue;
            }
            // Either the bound of a name, 1,000, or that of any other text, 100,000; the key
            // decides which. The counters collect how many fields of each sort were tried.
            const qsizetype longest = JsonTextBounds::longestUnder(key, listed);
            ++(longest == JsonTextBounds::longestName ? names : texts);
            // At the bound: read as it is, and saved under file names that can be kept, again and again.
            const QString atBound(longest, u'é');
            // The bound counts characters, not bytes. "é" takes two bytes in UTF-8, so a name at
            // its bound is 2,000 bytes long, far more than a file name may have, and the save must
            // shorten the file name without touching the name itself.
            folderWith(expected, file, path, QJsonValue(atBound));
            const ReadAndSaved bound = readAndSaved(expected, savedExpected);
            ASSERT_TRUE(bound.opened);
            EXPECT_TRUE(bound.notes.isEmpty()) << bound.notes.join(u'\n').toStdString();
            // Loads what was just saved and saves it again. Equal maps mean that the shortened
            // file names are chosen the same way each time and that nothing is cut at the bound.
            EXPECT_EQ(readAndSaved(savedExpected, savedTried).saved, bound.saved);
            // One past it: cut to the bound with a note naming the field, and nothing else changed.
            folderWith(tried, file, path, QJsonValue(atBound + u'é'));
            // One "é" more, so 1,001 for a name. Cut to its first 1,000 it is the text tried just
            // before, which is why the whole save must equal the one at the bound.
            const ReadAndSaved past = readAndSaved(tried, savedTried);
            ASSERT_TRUE(past.opened);
            ASSERT_EQ(past.notes.size(), 1) << past.notes.join(u'\n').toStdString();
            EXPECT_TRUE(past.notes.first().endsWith(
                u": The value “%1” had %2 characters, more than %3 may have, and was cut to its first %4."_qs.arg(
                    named, QLocale().toString(longest + 1),
                    longest == JsonTextBounds::longestName ? u"a name"_qs : u"a text"_qs, QLocale().toString(longest))))
                << past.notes.first().toStdString();
            EXPECT_EQ(past.saved, bound.saved);
        }
    }
    const auto opened = ProjectIO::load(original);
    ASSERT_TRUE(opened.has_value());
    // Twice the bound of a text and still whole, and without a note when the folder is opened.
    EXPECT_EQ(opened->project->schema.tables[1].sampleRows[0].first().size(), 200000) << "a cell is no such text";
    // Every kind of name, text and date of the project was among them.
    EXPECT_GE(names, 12);
    // The loop passes over what does not look like free text, so a reader that refused every plain
    // text would leave it with nothing to check. These least numbers and the fields named below
    // keep the test from passing that way.
    EXPECT_GE(texts, 12);
    EXPECT_GE(dates, 1);
    for (const char* field : {"project.json.name", "project.json.variables[].name", "project.json.variables[].startValue",
                              "project.json.screenFolders[]", "project.json.appSettings.displayName",
                              "screens/*/screen.json.name", "screens/*/screen.json.title",
                              "screens/*/screen.json.scrollForm.fields[].name", "screens/*/screen.json.scrollForm.fields[].text",
                              "screens/*/screen.json.scrollForm.fields[].date", "modules/Greet.module.json.name",
                              "papers/Invoice.paper.json.name"})
        EXPECT_TRUE(fields.contains(QString::fromUtf8(field))) << field;
}

TEST(ProjectIO, ATableThatCannotBeReadLeavesTheOthersAndIsWrittenBackAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    ASSERT_TRUE(ProjectIO::save(*sampleProject(), folder));
    QJsonObject schema = QJsonDocument::fromJson(readFile(folder + "/data/schema.json")).object();
    QJsonArray tables = schema.value(u"tables").toArray();
    ASSERT_EQ(tables.size(), 2);
    // One wrong-typed column type in the middle table, and a list entry that is no table at all.
    const QJsonObject orders = QJsonDocument::fromJson(R"({"name":"Orders","columns":[
        {"name":"Number","type":"Integer"},{"name":"Total","type":5}],"sampleRows":[["1","9.50"]]})")
                                   .object();
    // The list now reads Customers, Orders, Notes, "stray". The bad entries are at places 1 and 3,
    // which are the numbers the notes give.
    tables.insert(1, orders);
    tables.append(QJsonValue(u"stray"_qs));
    schema.insert(u"tables"_qs, tables);
    writeFile(folder + "/data/schema.json", QJsonDocument(schema).toJson());

    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    EXPECT_EQ(loaded->project->schema.tableNames(), (QStringList{u"Customers"_qs, u"Notes"_qs}));
    EXPECT_EQ(loaded->notes,
              (QStringList{u"The table “Orders” in data/schema.json could not be read (The value "
                           "“tables[1].columns[1].type” should be a text.); it is left out of the designer "
                           "and kept in the file as it was written, and every other table was opened."_qs,
                           u"A table without a readable name in data/schema.json could not be read (The "
                           "value “tables[3]” should be an object.); it is left out of the designer and kept "
                           "in the file as it was written, and every other table was opened."_qs}));
    // The file is not set aside, because the tables that did read still live in it. The bad
    // entries are kept inside it and not in a copy beside it.
    EXPECT_FALSE(QFileInfo::exists(folder + "/data/schema.json.damaged"));

    // A save after a change writes every table it was given: the two it read and the two it could not.
    loaded->project->schema.tables[1].name = u"Remarks"_qs;
    ASSERT_TRUE(ProjectIO::save(*loaded->project, folder));
    const QJsonArray saved =
        QJsonDocument::fromJson(readFile(folder + "/data/schema.json")).object().value(u"tables").toArray();
    // The tables that were read come first and the unread ones follow in their old order. Orders
    // moves from place 1 to place 2 and "stray" stays at 3.
    ASSERT_EQ(saved.size(), 4);
    EXPECT_EQ(saved.at(0).toObject().value(u"name").toString(), u"Customers"_qs);
    EXPECT_EQ(saved.at(1).toObject().value(u"name").toString(), u"Remarks"_qs);
    // The whole entry is compared, its rows and the wrong type included; nothing in it may be
    // repaired or dropped.
    EXPECT_EQ(saved.at(2).toObject(), orders);
    EXPECT_EQ(saved.at(3), QJsonValue(u"stray"_qs));

    // The same through the undo history's copy of the project, and once more from the folder.
    const auto archived = ProjectArchive::make(*loaded->project).encode();
    auto back = JsonReader::decode(archived, ProjectArchive::decode);
    ASSERT_TRUE(back.has_value());
    // Compares only the JSON each entry was written as.
    const auto written = [](const QList<JsonReader::Unread>& unread) {
        QJsonArray out;
        for (const auto& table : unread)
            out.append(table.written);
        return out;
    };
    EXPECT_EQ(written(back->schema.unreadTables), written(loaded->project->schema.unreadTables));
    // Keeps the comparison above from passing with two empty lists.
    EXPECT_EQ(written(back->schema.unreadTables).size(), 2);
    auto again = ProjectIO::load(folder);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->project->schema.tableNames(), (QStringList{u"Customers"_qs, u"Remarks"_qs}));
    // The notes come again at each opening for as long as the two entries stay unreadable.
    EXPECT_EQ(again->notes.size(), 2);
}

// A table or a column whose name is longer than a file keeps costs only its table, as a table that
// cannot be read otherwise does: the others open, it is kept in the file as it was written, and a save
// writes it back rather than a schema without it.
TEST(ProjectIO, ATableOrColumnWithANameTooLongCostsOnlyItsTable)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    ASSERT_TRUE(ProjectIO::save(*sampleProject(), folder));
    QJsonObject schema = QJsonDocument::fromJson(readFile(folder + "/data/schema.json")).object();
    QJsonArray tables = schema.value(u"tables").toArray();
    // One character past the 1,000 a name may have. Other names of this length are cut to the
    // bound, but a table with such a name is left unread as a whole, and so is a table with such a
    // column.
    const QJsonObject longTable{{u"name"_qs, QString(1001, u'T')}, {u"columns"_qs, QJsonArray()}};
    const QJsonObject longColumn{
        {u"name"_qs, u"Orders"_qs},
        {u"columns"_qs, QJsonArray{QJsonObject{{u"name"_qs, QString(1001, u'C')}}}}};
    const QJsonObject wrongType{
        {u"name"_qs, u"Wrong"_qs}, {u"columns"_qs, QJsonArray{QJsonObject{{u"name"_qs, u"A"_qs}, {u"type"_qs, 5}}}}};
    // The insertions build long table, Customers, Orders, Notes, Wrong, so the three bad tables
    // are at 0, 2 and 4.
    tables.insert(0, longTable);
    tables.insert(2, longColumn);
    tables.append(wrongType);
    schema.insert(u"tables"_qs, tables);
    writeFile(folder + "/data/schema.json", QJsonDocument(schema).toJson());
    // The notes, with the places the three take in the file: as written by hand, then after the
    // tables that were read, as a save writes them.
    const auto notes = [](int longAt, int ordersAt) {
        const QString tail = u"; it is left out of the designer and kept in the file as it was written, and every "
                             "other table was opened."_qs;
        const QString tooLong = u"cannot be read: a name in it has 1,001 characters, and a name may have at most "
                                "1,000.)"_qs;
        return QStringList{
            u"A table with a name of 1,001 characters in data/schema.json could not be read (The value “tables[%1]” "_qs
                    .arg(longAt) + tooLong + tail,
            u"The table “Orders” in data/schema.json could not be read (The value “tables[%1]” "_qs.arg(ordersAt) +
                tooLong + tail,
            u"The table “Wrong” in data/schema.json could not be read (The value “tables[4].columns[0].type” "
            "should be a text.)"_qs + tail};
    };

    // The first round reads the places as written by hand. Its save puts Customers and Notes
    // first, so the second round finds the long table at 2 and Orders at 3, while Wrong stays at
    // 4. The second save must then leave this order as it is.
    for (const char* round : {"opened", "saved and opened again"}) {
        auto loaded = ProjectIO::load(folder);
        ASSERT_TRUE(loaded.has_value()) << round;
        EXPECT_EQ(loaded->project->schema.tableNames(), (QStringList{u"Customers"_qs, u"Notes"_qs})) << round;
        EXPECT_EQ(loaded->notes, round == std::string("opened") ? notes(0, 2) : notes(2, 3)) << round;
        EXPECT_FALSE(QFileInfo::exists(folder + "/data/schema.json.damaged")) << round;
        ASSERT_TRUE(ProjectIO::save(*loaded->project, folder)) << round;
        const QJsonArray saved =
            QJsonDocument::fromJson(readFile(folder + "/data/schema.json")).object().value(u"tables").toArray();
        ASSERT_EQ(saved.size(), 5) << round;
        EXPECT_EQ(saved.at(2).toObject(), longTable) << round;
        EXPECT_EQ(saved.at(3).toObject(), longColumn) << round;
        EXPECT_EQ(saved.at(4).toObject(), wrongType) << round;
    }
}

TEST(ProjectIO, AScreenWithAWrongTypedValueIsSetAsideAndTheRestOpens)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    ASSERT_TRUE(ProjectIO::save(*sampleProject(), folder));
    QJsonObject details = QJsonDocument::fromJson(readFile(folder + "/screens/Details/screen.json")).object();
    // A single wrong type in a screen's own fields costs the whole screen, unlike a text that is
    // too long, which is only cut.
    details.insert(u"title"_qs, 42);
    // Kept to compare with the set-aside file after each of the two saves.
    const QByteArray written = QJsonDocument(details).toJson();
    writeFile(folder + "/screens/Details/screen.json", written);

    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    ASSERT_EQ(loaded->project->screens.size(), 1);
    EXPECT_EQ(loaded->project->screens[0]->name, u"Home"_qs);
    EXPECT_EQ(loaded->project->modules.size(), 2);
    EXPECT_EQ(loaded->notes, (QStringList{u"The screen “Details” (screens/Details/screen.json) could not be read "
                                          "(The value “title” should be a text.); it was kept as "
                                          "screen.json.damaged."_qs}));

    // Saved and opened again: the screen's file is there as it was written, beside the others.
    ASSERT_TRUE(ProjectIO::save(*loaded->project, folder));
    // The project being saved no longer has a screen named Details, yet the folder must stay
    // because of the file in it.
    EXPECT_EQ(readFile(folder + "/screens/Details/screen.json.damaged"), written);
    auto again = ProjectIO::load(folder);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->project->screens.size(), 1);
    ASSERT_TRUE(ProjectIO::save(*again->project, folder));
    EXPECT_EQ(readFile(folder + "/screens/Details/screen.json.damaged"), written);
}

TEST(ProjectIO, AStepOfAnUnknownVerbCostsOnlyItselfAndIsWrittenBackAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    ASSERT_TRUE(ProjectIO::save(*sampleProject(), folder));
    const QString file = folder + "/screens/Home/saveButton.action.json";
    QJsonObject handlers = QJsonDocument::fromJson(readFile(file)).object();
    QJsonArray records = handlers.value(u"handlers").toArray();
    ASSERT_EQ(records.size(), 1);
    QJsonObject tapped = records.at(0).toObject();
    QJsonArray steps = tapped.value(u"steps").toArray();
    ASSERT_EQ(steps.size(), 2);
    const QJsonObject unknown{{u"verb"_qs, u"Teleport"_qs}, {u"stringValue"_qs, u"to the moon"_qs}};
    // Put between the two known steps, so that a reader which stops at the first bad step would
    // lose the alert after it.
    steps.insert(1, unknown);
    tapped.insert(u"steps"_qs, steps);
    handlers.insert(u"handlers"_qs, QJsonArray{tapped});
    writeFile(file, QJsonDocument(handlers).toJson());

    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    const auto button = loaded->project->screens[0]->scrollForm->fields[1];
    ASSERT_EQ(button->name, u"SaveButton"_qs);
    const auto handler = button->handler(ActionTrigger::tapped);
    ASSERT_TRUE(handler);
    // The known steps close up and keep their order; the unknown one is held apart in the
    // handler's unreadSteps and not as a step.
    ASSERT_EQ(handler->steps.size(), 2);
    EXPECT_EQ(handler->steps[0]->verb, ActionVerb::openScreen);
    EXPECT_EQ(handler->steps[1]->verb, ActionVerb::showAlert);
    EXPECT_EQ(loaded->notes,
              (QStringList{u"The steps of “SaveButton” on the screen “Home”: a step of Tapped could not be read "
                           "(The value “handlers[0].steps[1].verb” cannot be read: “Teleport” is not one of its known "
                           "values.); it is kept in saveButton.action.json as it was written, and the other steps "
                           "were opened."_qs}));
    EXPECT_FALSE(QFileInfo::exists(file + ".damaged"));

    // An undo snapshot and a save both keep the step as it was written.
    const auto archived = ProjectArchive::make(*loaded->project).encode();
    auto back = JsonReader::decode(archived, ProjectArchive::decode);
    ASSERT_TRUE(back.has_value());
    const auto restored = back->restore();
    ASSERT_TRUE(restored);
    const auto restoredButton = restored->screens[0]->scrollForm->fields[1];
    const auto& kept = restoredButton->handler(ActionTrigger::tapped)->unreadSteps;
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].written, QJsonValue(unknown));

    ASSERT_TRUE(ProjectIO::save(*loaded->project, folder));
    const QJsonArray saved = QJsonDocument::fromJson(readFile(file))
                                 .object()
                                 .value(u"handlers")
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(u"steps")
                                 .toArray();
    // The known steps are written first and the unread one after them, so it moves from place 1 to
    // place 2. Its own content is unchanged.
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved.at(2).toObject(), unknown);
}

TEST(ProjectIO, AScreenListedTwiceIsReadOnce)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    writeFile(folder + "/project.json",
              R"({"name":"P","bundleIdentifier":"b","supportedDeviceSizes":["iPhone16"],"screenOrder":["Home","Home"]})");
    writeFile(
        folder + "/screens/Home/screen.json",
        R"({"kind":"Screen","name":"Home","title":"Home","navigationBar":{"kind":"NavigationBar","name":"N","title":"Home"},
                 "scrollForm":{"kind":"ScrollForm","name":"S","fields":[{"kind":"Button","name":"Go","caption":"Go"}]}})");
    // The damaged file shows whether the screen's folder is gone through twice: a second reading
    // could add a second note or set-aside copy.
    writeFile(folder + "/screens/Home/go.action.json", "{ damaged");

    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    ASSERT_EQ(loaded->project->screens.size(), 1);
    // Counted and not compared with the whole list, since the damaged handler file may add a note
    // of its own.
    EXPECT_EQ(loaded->notes.count(u"The screen “Home” is listed twice in project.json and was read once."_qs), 1);
    // The damaged handler file is set aside once, beside nothing else of its name.
    EXPECT_TRUE(QFileInfo::exists(folder + "/screens/Home/go.action.json.damaged"));
    // The two files are screen.json and go.action.json.damaged.
    EXPECT_EQ(QDir(folder + "/screens/Home").entryList(QDir::Files).size(), 2);
}

// A damaged tests.json costs the tests, never the project: the file is kept beside as it was, a note
// says why, the tests that can be read open, and the next save writes them alone.
TEST(ProjectIO, ADamagedTestFileCostsTheTestsAndIsKeptBeside)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"P"_qs);
    auto project = sampleProject();
    const auto test = [](const char* sentence) {
        AppTest t;
        t.id = QUuid::createUuid();
        t.sentence = QString::fromUtf8(sentence);
        t.date = QDateTime(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());
        return t;
    };
    project->tests = {test("It opens"), test("It saves")};
    ProjectIO::TestResults results;
    // Only the first test has a result, so the checks below can tell whether it stays with its
    // test when the others are lost.
    results.insert(project->tests[0].id, TestResult{TestResult::Verdict::passed, std::nullopt, {}, {u"Home"_qs}});
    ASSERT_TRUE(ProjectIO::save(*project, folder, results));
    const QByteArray written = readFile(folder + "/tests.json");
    const QJsonArray tests = QJsonDocument::fromJson(written).array();
    ASSERT_EQ(tests.size(), 2);

    // A list nested deeper than a JSON reader follows, in the place given: written where a
    // placeholder text stood.
    const auto withDeep = [&](const QStringList& keys) {
        // Works on a copy of the saved list and damages its first test. Two keys give a place
        // inside the object under the first key, one key a place directly in the test.
        QJsonArray damaged = tests;
        QJsonObject first = damaged[0].toObject();
        QJsonObject verdict = first.value(u"lastResult"_qs).toObject();
        if (keys.size() == 2) {
            verdict.insert(keys[1], u"DEEP"_qs);
            first.insert(keys[0], verdict);
        } else {
            first.insert(keys[0], u"DEEP"_qs);
        }
        damaged[0] = first;
        // The quotes are replaced together with the word, which turns the text into a bare list of
        // 5,000 levels. No JSON reader that gives up on the depth can use any of the file, so none
        // of its tests opens.
        return QJsonDocument(damaged).toJson().replace("\"DEEP\"", QByteArray(5000, '[') + QByteArray(5000, ']'));
    };
    // Only the second test is damaged, so the first must still open with its verdict.
    QJsonArray badID = tests;
    QJsonObject second = badID[1].toObject();
    second.insert(u"id"_qs, u"not an id"_qs);
    badID[1] = second;
    QJsonArray withText = tests;
    // The text goes between the two tests, which makes three entries: the note says one of 3, and
    // both real tests open.
    withText.insert(1, u"It prints"_qs);
    struct Case
    {
        const char* what;
        // Written over tests.json as it stands, and expected back unchanged in the file set aside.
        QByteArray bytes;
        QStringList opened; // the sentences of the tests that open
        QString note;
    };
    const QString notAList =
        u"The tests (tests.json) could not be read (it is not a list of tests); it was kept as tests.json.damaged."_qs;
    const Case cases[] = {
        {"a deep list in a verdict", withDeep({u"lastResult"_qs, u"verdict"_qs}), {}, notAList},
        {"a deep list in a verdict's trail", withDeep({u"lastResult"_qs, u"trail"_qs}), {}, notAList},
        {"a deep list beside a test", withDeep({u"beside"_qs}), {}, notAList},
        {"a test id that is no id", QJsonDocument(badID).toJson(), {u"It opens"_qs},
         u"One of the 2 tests in tests.json could not be read (The value “tests[1].id” cannot be read: “not an id” "
         "is not a UUID.); the file was kept as tests.json.damaged. The others opened."_qs},
        {"a test that is a text", QJsonDocument(withText).toJson(), {u"It opens"_qs, u"It saves"_qs},
         u"One of the 3 tests in tests.json could not be read (The value “tests[1]” should be an object.); the file "
         "was kept as tests.json.damaged. The others opened."_qs},
        {"a file cut short", written.left(written.size() / 2), {}, notAList},
        {"an object instead of a list", QJsonDocument(QJsonObject{{u"tests"_qs, tests}}).toJson(), {}, notAList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a complete save, because the round before has moved tests.json
        // away and written a shorter one.
        ASSERT_TRUE(ProjectIO::save(*project, folder, results));
        // The file set aside by the round before would otherwise still be there, and the check of
        // its bytes would not be about this case.
        QFile::remove(folder + "/tests.json.damaged");
        writeFile(folder + "/tests.json", c.bytes);
        const auto loaded = ProjectIO::load(folder);
        ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
        EXPECT_EQ(loaded->project->screens.size(), 2);
        QStringList opened;
        for (const AppTest& t : loaded->project->tests) opened.append(t.sentence);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(loaded->notes, QStringList{c.note});
        EXPECT_EQ(readFile(folder + "/tests.json.damaged"), c.bytes);
        // The damaged file is moved and not copied, so until the next save the folder has no
        // tests.json, even when some tests opened.
        EXPECT_FALSE(QFileInfo::exists(folder + "/tests.json"));
        // A verdict read with its test stays with it.
        if (opened.contains(u"It opens"_qs)) {
            EXPECT_EQ(loaded->testResults.value(project->tests[0].id).verdict, TestResult::Verdict::passed);
        }

        // The next save writes the tests that opened and keeps the file beside.
        ASSERT_TRUE(ProjectIO::save(*loaded->project, folder, loaded->testResults));
        EXPECT_EQ(readFile(folder + "/tests.json.damaged"), c.bytes);
        // A project without tests writes no tests.json, so the file comes back only in the cases
        // where at least one test opened.
        EXPECT_EQ(QFileInfo::exists(folder + "/tests.json"), !c.opened.isEmpty());
        const auto again = ProjectIO::load(folder);
        ASSERT_TRUE(again.has_value());
        // The file set aside is not read again and causes no further note; the folder counts as
        // whole from here on.
        EXPECT_TRUE(again->notes.isEmpty()) << again->notes.join(u'\n').toStdString();
        EXPECT_EQ(again->project->tests.size(), c.opened.size());
    }
}

TEST(ProjectIO, OpeningRules)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(u"Nothing.kelvaster"_qs);
    QDir().mkpath(empty);
    auto notAProject = ProjectIO::load(empty);
    ASSERT_FALSE(notAProject.has_value());
    EXPECT_EQ(notAProject.error().sentence(), u"Nothing.kelvaster does not contain a project.json."_qs);

    const QString folder = dir.filePath(u"P"_qs);
    // One manifest holds several cases: a listed screen without a file, a start screen that does
    // not exist, an order that names one of three modules, and two handlers of the app for the
    // same trigger.
    writeFile(
        folder + "/project.json",
        R"({"name":"P","bundleIdentifier":"b","supportedDeviceSizes":["iPhone16"],"screenOrder":["Gone","Home"],
                 "startScreen":"Nowhere","moduleOrder":["b"],
                 "appHandlers":[{"trigger":"Launched","steps":[{"verb":"GoBack"}]},{"trigger":"Launched","steps":[]}]})");
    writeFile(
        folder + "/screens/Home/screen.json",
        R"({"kind":"Screen","name":"Home","title":"Home","navigationBar":{"kind":"NavigationBar","name":"N","title":"Home"},
                 "scrollForm":{"kind":"ScrollForm","name":"S","fields":[{"kind":"Button","name":"Go","caption":"Go"}]}})");
    // This screen is not in screenOrder, so it is neither opened nor mentioned. Its content would
    // not read as a screen, so a reader that tried it would have to leave a trace in the notes.
    writeFile(folder + "/screens/Unlisted/screen.json", "{}");
    writeFile(folder + "/modules/a.module.json", R"({"name":"a"})");
    writeFile(folder + "/modules/b.module.json", R"({"name":"b"})");
    writeFile(folder + "/modules/c.module.json", R"({"name":"c"})");
    // The older handler format: one step per record.
    writeFile(
        folder + "/screens/Home/go.action.json",
        R"({"handlers":[{"trigger":"Tapped","verb":"ShowAlert","stringValue":"Hi"},{"trigger":"Tapped","verb":"GoBack"}]})");

    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    const auto& p = *loaded->project;
    ASSERT_EQ(p.screens.size(), 1);
    EXPECT_EQ(loaded->notes,
              QStringList{u"The screen “Gone” has no readable screen.json and was left out."_qs});
    // The unknown name "Nowhere" falls back to the first screen that was read, without a note.
    EXPECT_EQ(p.startScreenID, p.screens[0]->id);
    QStringList modules;
    for (const auto& m : p.modules)
        modules << m->name;
    // Modules named in moduleOrder come first, here b, and the others follow by name: a, then c.
    EXPECT_EQ(modules, (QStringList{"b", "a", "c"}));
    ASSERT_EQ(p.app->handlers.size(), 1);
    EXPECT_TRUE(p.app->handlers[0]->steps.isEmpty()); // the later record replaced the earlier one
    const auto& go = p.screens[0]->scrollForm->fields[0];
    // In the older format each record becomes a handler of its own with one step, even though both
    // have the same trigger. The app's handlers above are treated otherwise: there the later
    // record of a trigger replaces the earlier one.
    ASSERT_EQ(go->handlers.size(), 2);
    EXPECT_EQ(go->handlers[0]->steps[0]->stringValue, u"Hi"_qs);
    // The record gives no boolValue, and the step is read with true.
    EXPECT_TRUE(go->handlers[1]->steps[0]->boolValue);

    // A screen.json that does not read is set aside with a note; the rest of the project opens.
    writeFile(folder + "/screens/Home/screen.json", R"({"kind":"Screen","name":"Home"})");
    const auto withoutHome = ProjectIO::load(folder);
    ASSERT_TRUE(withoutHome.has_value());
    // A project without any readable screen still opens, so its modules are not lost with the last
    // screen.
    EXPECT_TRUE(withoutHome->project->screens.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder + "/screens/Home/screen.json.damaged"));
    EXPECT_EQ(withoutHome->project->modules.size(), 3);
}

TEST(ProjectIO, SaveAsCarriesAssetsAndDataFiles)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"A"_qs);
    const QString b = dir.filePath(u"B"_qs);
    auto project = sampleProject();
    DatabaseTable file;
    // The table names its file, and that is what the copy of the data folder goes by; the file
    // itself is written into the first folder below.
    file.name = u"Prices"_qs;
    file.source.kind = TableSource::Kind::file;
    file.source.fileName = u"prices.csv"_qs;
    project->schema.tables.append(file);
    ASSERT_TRUE(ProjectIO::save(*project, a));
    writeFile(a + "/assets/logo.png", "new logo");
    writeFile(a + "/assets/parts/arm.stl", "solid arm");
    writeFile(a + "/data/prices.csv", "Item,Price\n");
    // The target already has a logo of its own, so the copy must replace a file and not pass over
    // one that exists.
    writeFile(b + "/assets/logo.png", "old logo");

    // Saves into the second folder and brings over from the first what the project object does not
    // hold: the assets with their subfolders and the data file.
    ASSERT_TRUE(ProjectIO::saveProject(*project, b, a));
    EXPECT_EQ(readFile(b + "/assets/logo.png"), QByteArray("new logo"));
    EXPECT_EQ(readFile(b + "/assets/parts/arm.stl"), QByteArray("solid arm"));
    EXPECT_EQ(readFile(b + "/data/prices.csv"), QByteArray("Item,Price\n"));

    // The same folder by another spelling copies nothing.
    writeFile(a + "/assets/only-here.txt", "x");
    // Source and target are one folder written in two ways, so the paths must be compared after
    // they are resolved. Compared as plain text they would differ, and the folder's files would be
    // copied onto themselves.
    ASSERT_TRUE(ProjectIO::saveProject(*project, a + "/../A", a));
    EXPECT_FALSE(QFileInfo::exists(b + "/assets/only-here.txt"));

    // A data file name that leaves the data folder is refused.
    project->schema.tables.last().source.fileName = u"../../secret"_qs;
    // Below the data folder of the first project this name would lead to "secret" beside the
    // project folder, two levels up. The copy returns an error for it.
    EXPECT_FALSE(ProjectIO::copyAssets(a, b, *project).has_value());
}

TEST(ProjectArchive, RestoresEverythingWithHandlersAttached)
{
    auto project = sampleProject();
    // Without a start screen the restored project takes its first screen, Home, which differs from
    // the Details the sample had set.
    project->startScreenID.reset();
    const QUuid selected = project->screens[0]->scrollForm->fields[1]->id;
    const ProjectArchive archive = ProjectArchive::make(*project, project->screens[0]->id, selected);
    // Goes through the stored form of the archive and back, so the checks below see what an undo
    // would get and not the objects the archive was made from.
    auto decoded = ProjectArchive::fromSnapshot(archive.snapshot());
    ASSERT_TRUE(decoded.has_value()) << decoded.error().sentence().toStdString();
    EXPECT_EQ(decoded->selectedObjectID, selected);

    auto back = decoded->restore();
    EXPECT_EQ(back->startScreenID, back->screens[0]->id);
    EXPECT_EQ(back->screens[0]->encode(), project->screens[0]->encode());
    // The archive keeps all 1,000 rows of the web table. The cut to 300 belongs to the files of a
    // folder, and an undo must not lose rows.
    EXPECT_EQ(back->schema.tables, project->schema.tables);
    EXPECT_EQ(back->modules.size(), 2);
    EXPECT_EQ(back->app->id, project->app->id);
    EXPECT_EQ(back->app->handlers.size(), 2);
    const auto& oldHandler = project->screens[0]->scrollForm->fields[1]->handlers[0];
    const auto& newHandler = back->screens[0]->scrollForm->fields[1]->handlers[0];
    // Restoring makes new handlers with new ids, but the steps in them keep theirs. Whatever
    // remembers a handler by its id must find it again through its object and trigger.
    EXPECT_NE(newHandler->id, oldHandler->id);
    EXPECT_EQ(newHandler->steps[0]->id, oldHandler->steps[0]->id);
    EXPECT_EQ(back->screens[0]->handlers[0]->notes, project->screens[0]->handlers[0]->notes);

    ProjectArchive plain = ProjectArchive::make(*project);
    EXPECT_FALSE(plain.encode().contains(u"selectedObjectID"));
    // This record belongs to an id that no object of the project has. The restore has to get past
    // it and still attach the records that follow.
    plain.handlers.append({QUuid::createUuid(), ActionTrigger::tapped, {}, std::nullopt});
    auto first = EventHandler::make(ActionTrigger::tapped, {ActionRule::make(ActionVerb::goBack)});
    plain.handlers.append(
        {project->screens[1]->id, ActionTrigger::appears, {ActionRule::make(ActionVerb::goBack)}, {}});
    // The second record for the same screen and trigger. The later one wins, so the screen ends up
    // with one handler without steps, as when the app's handlers are read from a manifest.
    plain.handlers.append({project->screens[1]->id, ActionTrigger::appears, {}, {}});
    auto restored = plain.restore();
    ASSERT_EQ(restored->screens[1]->handlers.size(), 1);
    EXPECT_TRUE(restored->screens[1]->handlers[0]->steps.isEmpty());
}
