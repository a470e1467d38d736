// Nothing inside a project folder is followed when it is a link: opening, setting aside, saving and
// carrying files over read, rename and write nothing outside it. A screen that cannot be read is
// kept through later saves.
#include "storage/ProjectFolderSupport.h"
#include "storage/ProjectIO.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

namespace {

// A folder outside the project with files that would read as project files if a link were followed.
void makeOutside(const QString& outside, const QString& project)
{
    // These words are what the tests later search for inside the project; finding them there would
    // mean that a link was followed.
    writeFile(outside + u"/secret.txt"_qs, "secret");
    writeFile(outside + u"/module.json"_qs, R"({"name":"Evil"})");
    writeFile(outside + u"/handlers.json"_qs,
              R"({"handlers":[{"trigger":"Tapped","steps":[{"verb":"GoBack"}]}]})");
    // The copies come from the saved project, so they are valid files that would load without
    // complaint. This needs the project to be saved already and its own entries not yet replaced
    // by links.
    QDir().mkpath(outside + u"/screen"_qs);
    QFile::copy(project + u"/screens/Home/screen.json"_qs, outside + u"/screen/screen.json"_qs);
    QDir().mkpath(outside + u"/modules"_qs);
    QFile::copy(outside + u"/module.json"_qs, outside + u"/modules/Evil.module.json"_qs);
    QDir().mkpath(outside + u"/data"_qs);
    QFile::copy(project + u"/data/schema.json"_qs, outside + u"/data/schema.json"_qs);
    QFile::copy(project + u"/project.json"_qs, outside + u"/project.json"_qs);
    QFile::copy(project + u"/tests.json"_qs, outside + u"/tests.json"_qs);
}

bool isLinkTo(const QString& path, const QString& target)
{
    // QFileInfo reports on the link itself here, so this also notices when a link was replaced by
    // a real file or folder or now points elsewhere.
    const QFileInfo info(path);
    return info.isSymLink() && info.symLinkTarget() == QFileInfo(target).absoluteFilePath();
}

QString linkNote(const QString& what)
{
    return what +
           u" was not read: links inside a project folder are never followed. It was left as it is."_qs;
}

} // namespace

TEST(ProjectFolderLinks, LinksAreReportedLeftAsTheyAreAndNeverFollowed)
{
    struct Case
    {
        const char* entry;  // in the project folder, made a link
        const char* target; // in the outside folder
        QString note;       // in the notes of the open; empty when the open fails
        QString refusal;    // the sentence of the open's failure, or of the save's refusal; empty: none
    };
    const QString savingRefused =
        u"Could not save Shop: “%1” in its folder is a link, which a save neither follows nor replaces."_qs;
    // How far a link reaches decides the outcome. A linked module, steps file or screen costs one
    // note, and the project can still be saved. A linked “modules”, “screens”, “data” or
    // tests.json can be opened with a note, but the save is refused. A linked project.json stops
    // the open itself. A linked file already set aside is passed over without a word.
    const Case cases[] = {
        {"modules/Evil.module.json", "module.json", linkNote(u"The module file “Evil.module.json”"_qs), {}},
        {"modules/Bad.module.json", "secret.txt", linkNote(u"The module file “Bad.module.json”"_qs), {}},
        {"screens/Home/saveButton.action.json",
         "handlers.json",
         linkNote(u"The file with the steps of “SaveButton” on the screen “Home”"_qs),
         {}},
        {"screens/Details", "screen", linkNote(u"The screen “Details”"_qs), {}},
        {"screens/Home/screen.json", "screen/screen.json", linkNote(u"The screen “Home”"_qs), {}},
        {"modules/Old.module.json.damaged", "secret.txt", {}, {}},
        {"modules", "modules", linkNote(u"The folder “modules”"_qs), savingRefused.arg(u"modules"_qs)},
        {"screens", "screen", linkNote(u"The folder “screens”"_qs), savingRefused.arg(u"screens"_qs)},
        {"data", "data", linkNote(u"The table file data/schema.json"_qs), savingRefused.arg(u"data"_qs)},
        {"tests.json", "tests.json", linkNote(u"The test file tests.json"_qs),
         savingRefused.arg(u"tests.json"_qs)},
        {"project.json",
         "project.json",
         {},
         u"project.json in Shop.kelvaster is a link, and a project is never read through one."_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
        const QString outside = dir.filePath(u"outside"_qs);
        ASSERT_TRUE(ProjectIO::save(*shopVersionA(), folder));
        // This has to run before the entry below is taken away, since some of the outside files
        // are copied from it.
        makeOutside(outside, folder);
        const QString entry = folder + u'/' + QString::fromUtf8(c.entry);
        const QString target = outside + u'/' + QString::fromUtf8(c.target);
        // The entry may be a folder, a file or not there at all, such as “modules”, tests.json and
        // Evil.module.json. The two calls cover all three, and the link needs the name to be free.
        QDir(entry).removeRecursively();
        QFile::remove(entry);
        ASSERT_TRUE(QFile::link(target, entry));
        // Taken once everything outside is in place, so any later difference was made by the open
        // or the save.
        const FolderState outsideBefore = folderState(outside);

        auto loaded = ProjectIO::load(folder);
        EXPECT_EQ(folderState(outside), outsideBefore);
        EXPECT_TRUE(isLinkTo(entry, target));
        // A failed open brings no notes and no project, so the case checks its sentence and ends
        // here.
        if (!loaded) {
            EXPECT_TRUE(c.note.isEmpty());
            EXPECT_EQ(loaded.error().sentence(), c.refusal);
            continue;
        }
        EXPECT_EQ(loaded->notes, c.note.isEmpty() ? QStringList() : QStringList{c.note});
        // The outside modules are named Evil, so this name in the project would mean that one was
        // read through the link.
        for (const auto& module : loaded->project->modules)
            EXPECT_NE(module->name, u"Evil"_qs);

        // Taken after the open, so the comparison below shows what the save alone did.
        const FolderState before = folderState(folder);
        auto saved = ProjectIO::save(*loaded->project, folder);
        EXPECT_EQ(folderState(outside), outsideBefore);
        EXPECT_TRUE(isLinkTo(entry, target));
        if (!c.refusal.isEmpty()) {
            ASSERT_FALSE(saved.has_value());
            EXPECT_EQ(saved.error().sentence(), c.refusal);
            // A refused save must not leave half of its work behind: the folder has to be exactly
            // as it was.
            EXPECT_EQ(folderState(folder), before);
            continue;
        }
        ASSERT_TRUE(saved.has_value()) << saved.error().sentence().toStdString();
        // Nothing from outside was copied in: the link is still the only way to its contents.
        const QByteArray outsideBytes = outsideBefore.value(QString::fromUtf8(c.target));
        const FolderState after = folderState(folder);
        // The state of a linked folder is the marker “<folder>”, which the project's own folders
        // have too, so the byte comparison is skipped for those cases. The link itself is recorded
        // as “<link to …>” and never matches the contents.
        for (auto it = after.begin(); it != after.end() && outsideBytes != "<folder>"; ++it)
            EXPECT_NE(it.value(), outsideBytes) << it.key().toStdString();
        EXPECT_TRUE(ProjectIO::load(folder).has_value());
    }
}

TEST(ProjectFolderLinks, ImportedFilesThatAreLinksAreNotCopiedAndTheReasonIsGiven)
{
    struct Case
    {
        const char* link; // in "assets" of the previous folder
        const char* sentence;
    };
    // A link directly in “assets” is named itself. One deeper down is reported under the top entry
    // that holds it, so “parts/arm.stl” is reported as “parts”.
    const Case cases[] = {
        {"photo.png", "Could not copy photo.png: it is a link, and links are never copied."},
        {"parts/arm.stl",
         "Could not copy parts: a link stands where a file or folder belongs, and links are never followed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        QTemporaryDir dir;
        const QString a = dir.filePath(u"A.kelvaster"_qs);
        const QString b = dir.filePath(u"B.kelvaster"_qs);
        const QString outside = dir.filePath(u"outside"_qs);
        auto project = shopVersionA();
        // The first save comes before the link is made, so the link is met only when the assets
        // are carried over to the second folder.
        ASSERT_TRUE(ProjectIO::save(*project, a));
        writeFile(outside + u"/secret.txt"_qs, "secret");
        const QString link = a + u"/assets/"_qs + QString::fromUtf8(c.link);
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_TRUE(QFile::link(outside + u"/secret.txt"_qs, link));

        auto saved = ProjectIO::saveProject(*project, b, a);
        ASSERT_FALSE(saved.has_value());
        EXPECT_EQ(saved.error().sentence(), QString::fromUtf8(c.sentence));
        // The refused save may have copied some assets before it stopped, so whatever did arrive
        // is searched for the outside text.
        const FolderState copied = folderState(b + u"/assets"_qs);
        for (auto it = copied.begin(); it != copied.end(); ++it)
            EXPECT_NE(it.value(), QByteArray("secret")) << it.key().toStdString();
    }
}

// A screen whose screen.json is missing or cannot be read as a file is reported, and its folder with
// everything in it outlives every later save, also one that brings a new screen of the same name.
TEST(ProjectFolderLinks, AScreenThatCannotBeReadIsKeptThroughSaves)
{
    for (bool fileIsAFolder : {false, true}) {
        SCOPED_TRACE(fileIsAFolder ? "screen.json is a folder" : "screen.json is missing");
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
        ASSERT_TRUE(ProjectIO::save(*shopVersionA(), folder));
        const QString details = folder + u"/screens/Details"_qs;
        ASSERT_TRUE(QFile::remove(details + u"/screen.json"_qs));
        // The folder inside gives the false screen.json some content, which has to survive the
        // saves as well.
        if (fileIsAFolder) QDir().mkpath(details + u"/screen.json/inside"_qs);
        const FolderState kept = folderState(details);
        // Makes sure the steps file of the button is part of the state, so the comparisons below
        // have something to lose.
        ASSERT_TRUE(kept.contains(u"saveButton.action.json"_qs));

        const QStringList note = {u"The screen “Details” has no readable screen.json and was left out."_qs};
        auto loaded = ProjectIO::load(folder);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->notes, note);
        ASSERT_TRUE(ProjectIO::save(*loaded->project, folder));
        EXPECT_EQ(folderState(details), kept);
        auto again = ProjectIO::load(folder);
        ASSERT_TRUE(again.has_value());
        // After the save the project no longer counts the screen, so the second open gives one
        // screen and no note although the folder is still there.
        EXPECT_EQ(again->notes, QStringList());
        EXPECT_EQ(again->project->screens.size(), 1);

        // A new screen takes the name; the one that could not be read moves aside, whole.
        again->project->screens.append(KScreen::make(u"Details"_qs, u"New details"_qs));
        ASSERT_TRUE(ProjectIO::save(*again->project, folder));
        EXPECT_EQ(folderState(details + u".damaged"_qs), kept);
        EXPECT_TRUE(QFileInfo::exists(details + u"/screen.json"_qs));
        // Saving once more shows that the folder moved aside is not cleared away as a leftover,
        // nor moved a second time.
        ASSERT_TRUE(ProjectIO::save(*again->project, folder));
        EXPECT_EQ(folderState(details + u".damaged"_qs), kept);
    }
}

// A file set aside never replaces one set aside before it.
TEST(ProjectFolderLinks, SettingAsideKeepsEarlierDamagedFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*shopVersionA(), folder));
    // This takes the name that setting aside would choose first, so the damaged module has to get
    // a numbered one. Neither text is valid JSON.
    writeFile(folder + u"/modules/Greet.module.json.damaged"_qs, "first");
    writeFile(folder + u"/modules/Greet.module.json"_qs, "second");
    auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value());
    // The single note is about the module damaged now; the file set aside earlier is not reported
    // again.
    ASSERT_EQ(loaded->notes.size(), 1);
    EXPECT_TRUE(loaded->notes[0].endsWith(u"it was kept as Greet.module.json-2.damaged."_qs))
        << loaded->notes[0].toStdString();
    ASSERT_TRUE(ProjectIO::save(*loaded->project, folder));
    const FolderState state = folderState(folder + u"/modules"_qs);
    // The exact comparison also shows that the save wrote no new Greet.module.json, since the
    // module was not loaded.
    EXPECT_EQ(state, (FolderState{{u"Greet.module.json.damaged"_qs, "first"},
                                  {u"Greet.module.json-2.damaged"_qs, "second"}}));
}
