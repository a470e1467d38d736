// What an export writes to the disk, what it refuses, and what it leaves behind when it fails.

#include "GeneratorSupport.h"
#include "support/Fixtures.h"

#include "generator/Templates.h"
#include "generator/export/ProjectExporter.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"
#include "support/TestFiles.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace kv;
using namespace kv::generatortest;
using kv::test::filesUnder;
using kv::test::writeFile;

namespace {

// The marker for a file that cannot be opened keeps it apart from an empty file and makes a failed
// comparison easy to read.
QString read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return u"<missing>"_qs;
    return QString::fromUtf8(file.readAll());
}

// The tests below count on these values: the folder comes out as "MyShop", the one screen as
// HomeScreen.swift, and the build number starts at "1".
KelvasterProjectPtr shop()
{
    return project(u"my shop"_qs, {screen(u"Home"_qs)});
}

// The number appears in both the place and the reason, so a test can tell which problems a message
// lists.
ExportProblem problem(int n)
{
    return ExportProblem::make(u"Place "_qs + QString::number(n), u"reason "_qs + QString::number(n));
}

} // namespace

// A long list is cut after six entries, and the rest are given as a number, so the message stays
// readable.
TEST(ProjectExporter, RefusalListsSixProblemsAndCountsTheRest)
{
    EXPECT_EQ(ExportError::refusal({problem(1)}).description(),
              u"This project cannot be turned into Swift yet:\n• Place 1: reason 1"_qs);
    QList<ExportProblem> eight;
    for (int n = 1; n <= 8; ++n)
        eight.append(problem(n));
    // With eight problems, 1 to 6 are listed and 8 - 6 = 2 are counted, so "Place 7" must not
    // appear and the count closes the text.
    const QString text = ExportError::refusal(eight).description();
    EXPECT_TRUE(text.contains(u"\n• Place 6: reason 6\n… and 2 more."_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Place 7"_qs));
    EXPECT_TRUE(text.endsWith(u" more."_qs));
    EXPECT_EQ(ExportError::writeFailure(u"README.md: the disk is full"_qs).description(),
              u"Could not write the exported project: README.md: the disk is full"_qs);
}

// A refusal has to come before any writing, because an export otherwise replaces the folder of the
// same name.
TEST(ProjectExporter, AProjectWithProblemsIsRefusedAndNothingIsTouched)
{
    QTemporaryDir dir;
    auto project = shop();
    // A calendar given nothing but its name is enough for the project to be refused.
    project->screens.first()->scrollForm->append(std::make_shared<KCalendar>(u"Diary"_qs));
    // This file sits where the export would go, so removing or replacing the folder would show in
    // the listing below.
    writeFile(dir.filePath(u"MyShop/keep.txt"_qs), "old");
    const auto exported = ProjectExporter::exportProject(*project, dir.path(), std::nullopt);
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.error().kind, ExportError::Kind::refused);
    EXPECT_FALSE(exported.error().problems.isEmpty());
    EXPECT_EQ(filesUnder(dir.path()), QStringList{u"MyShop/keep.txt"_qs});
    // The build number moves on only after an export that succeeded.
    EXPECT_EQ(project->appSettings.build, u"1"_qs);
}

TEST(ProjectExporter, AnUnsavedProjectGetsSourcesProjectSchemeAndReadme)
{
    QTemporaryDir dir;
    auto project = shop();
    project->appSettings.build = u"41"_qs;
    // "out" does not exist yet, so the export also has to create its destination. No project
    // folder is passed, as for a project that was never saved.
    const auto exported = ProjectExporter::exportProject(*project, dir.filePath(u"out"_qs), std::nullopt);
    ASSERT_TRUE(exported) << exported.error().description().toStdString();
    const QString folder = dir.filePath(u"out/MyShop"_qs);
    EXPECT_EQ(exported->folderURL, folder);
    EXPECT_EQ(exported->projectURL, folder + u"/MyShop.xcodeproj"_qs);
    // The result reports the number that went into this export, 41, while the project already
    // holds the one for the next, 42.
    EXPECT_EQ(exported->build, u"41"_qs);
    EXPECT_EQ(project->appSettings.build, u"42"_qs);

    // This analysis is made after the build has moved to 42, so the comparison of contents holds
    // only while no source file carries the build number.
    const SwiftGenerator analysis(*project);
    const auto files = swiftgen::files(analysis);
    // fileCount covers the generated sources alone. writtenCount, checked further down, also takes
    // in the four files named in the next list.
    EXPECT_EQ(exported->fileCount, files.size());
    QStringList expected{u"MyShop/MyShop.xcodeproj/project.pbxproj"_qs,
                         u"MyShop/MyShop.xcodeproj/xcshareddata/xcschemes/MyShop.xcscheme"_qs,
                         u"MyShop/README.md"_qs, u"MyShop/MyShop.xcodeproj/kelvaster-files.txt"_qs};
    for (const auto& file : files) {
        expected.append(u"MyShop/Sources/"_qs + file.path);
        EXPECT_EQ(read(folder + u"/Sources/"_qs + file.path), file.contents) << file.path.toStdString();
    }
    // Both sides are compared as sorted lists, since the generator's own order of files is not
    // alphabetical by path.
    expected.sort();
    EXPECT_EQ(filesUnder(dir.filePath(u"out"_qs)), expected) << "no staging folder is left behind";
    EXPECT_EQ(exported->writtenCount, expected.size());
    EXPECT_TRUE(
        read(folder + u"/MyShop.xcodeproj/project.pbxproj"_qs).contains(u"CURRENT_PROJECT_VERSION = 41;"_qs));
    EXPECT_EQ(read(folder + u"/MyShop.xcodeproj/xcshareddata/xcschemes/MyShop.xcscheme"_qs),
              ProjectExporter::scheme(u"MyShop"_qs));
    EXPECT_EQ(read(folder + u"/README.md"_qs), ProjectExporter::readme(*project, u"MyShop"_qs));
}

// A screen's file is written with its handlers, their steps compiled.
TEST(ProjectExporter, ScreensAreWrittenWithTheirCompiledSteps)
{
    QTemporaryDir dir;
    const auto home = screen(u"Home"_qs);
    const auto orders = screen(u"Orders"_qs);
    // The handler's name comes from the control and its trigger: Go and tapped give goTapped,
    // which the view calls on its model.
    const auto go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    // The step is kept in a variable so that the same one can be handed to the button and compiled
    // again below for comparison.
    const auto open =
        step(ActionVerb::openScreen, [&orders](ActionRule& made) { made.targetObjectID = orders->id; });
    handle(*go, ActionTrigger::tapped, {open});
    // The function is named in full because the variable being declared has the same name and
    // already hides it inside its own initialiser.
    auto project = kv::generatortest::project(u"my shop"_qs, {home, orders});
    const auto exported = ProjectExporter::exportProject(*project, dir.path(), std::nullopt);
    ASSERT_TRUE(exported) << exported.error().description().toStdString();

    const SwiftGenerator analysis(*project);
    const QStringList compiled = swiftgen::stepLines(analysis, *open, *home, {}).lines;
    ASSERT_FALSE(compiled.isEmpty());
    // What the controls do is written beside the view, in the screen's state file.
    const QString file = read(dir.filePath(u"MyShop/Sources/Screens/HomeState.swift"_qs));
    EXPECT_TRUE(file.contains(u"func goTapped() async {"_qs)) << file.toStdString();
    EXPECT_TRUE(read(dir.filePath(u"MyShop/Sources/Screens/HomeScreen.swift"_qs)).contains(u"await model.goTapped()"_qs));
    // The lines are trimmed because inside the handler they are indented deeper than when the step
    // is compiled alone.
    for (const QString& line : compiled)
        EXPECT_TRUE(file.contains(line.trimmed())) << line.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(u"MyShop/Sources/Screens/OrdersScreen.swift"_qs)));
}

TEST(ProjectExporter, TheBuildNumberAdvancesAsAWholeNumber)
{
    // Text that is not a whole number, such as "" or "1.0", counts as 0 and so advances to 1. A
    // sign is understood: "-3" gives -2 and "+7" gives 8. The largest 64-bit value stays as it is,
    // since adding one would overflow.
    const QList<std::pair<QString, QString>> cases{
        {u"41"_qs, u"42"_qs}, {u""_qs, u"1"_qs},   {u"1.0"_qs, u"1"_qs},
        {u"-3"_qs, u"-2"_qs}, {u"+7"_qs, u"8"_qs}, {u"9223372036854775807"_qs, u"9223372036854775807"_qs}};
    for (const auto& [build, next] : cases) {
        // Each case gets a folder of its own, so every one is a first export and no earlier one
        // plays a part.
        QTemporaryDir dir;
        auto project = shop();
        project->appSettings.build = build;
        const auto exported = ProjectExporter::exportProject(*project, dir.path(), std::nullopt);
        ASSERT_TRUE(exported);
        // The export carries the text just as it was entered, even when it is empty or not a
        // number; only the project's next value is normalised.
        EXPECT_EQ(exported->build, build);
        EXPECT_EQ(project->appSettings.build, next) << build.toStdString();
    }
}

// The export folder is replaced as a whole, so the exporter has to tell its own earlier files from
// those a person added, and carry the latter over.
TEST(ProjectExporter, ASecondExportReplacesWhatTheFirstWroteAndKeepsWhatAPersonPutThere)
{
    QTemporaryDir dir;
    auto project = shop();
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.path(), std::nullopt));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"MyShop/Sources/Screens/HomeScreen.swift"_qs)));
    // One stray file lies among the generated sources and one in a folder the export knows nothing
    // of; both have to survive.
    writeFile(dir.filePath(u"MyShop/Sources/Stray.swift"_qs), "stray");
    writeFile(dir.filePath(u"MyShop/Notes/todo.txt"_qs), "todo");
    // The new name means that HomeScreen.swift is no longer generated, so keeping it would leave a
    // stale source in the app.
    project->screens.first()->name = u"Start"_qs;
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.path(), std::nullopt));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"MyShop/Sources/Screens/HomeScreen.swift"_qs)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"MyShop/Sources/Screens/StartScreen.swift"_qs)));
    EXPECT_EQ(read(dir.filePath(u"MyShop/Sources/Stray.swift"_qs)), u"stray"_qs);
    EXPECT_EQ(read(dir.filePath(u"MyShop/Notes/todo.txt"_qs)), u"todo"_qs);
    // The earlier export is removed on a thread of its own; once that is done, nothing else is left.
    FolderEntries::waitForRemovals();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"MyShop"_qs});
    // Two exports have succeeded, so the number went from 1 to 2 to 3.
    EXPECT_EQ(project->appSettings.build, u"3"_qs);

    // A person's file where the export writes one of its own is not written over.
    QFile::remove(dir.filePath(u"MyShop/Sources/Stray.swift"_qs));
    // The screen's new name makes StrayScreen.swift a file this export has to write, at a path the
    // previous export did not write.
    project->screens.first()->name = u"Stray"_qs;
    const QString clash = dir.filePath(u"MyShop/Sources/Screens/StrayScreen.swift"_qs);
    writeFile(clash, "mine");
    // Neither version can be dropped silently, so the export stops and names the file by its path
    // inside the folder.
    const auto clashed = ProjectExporter::exportProject(*project, dir.path(), std::nullopt);
    ASSERT_FALSE(clashed);
    EXPECT_EQ(
        clashed.error().description(),
        u"Could not write the exported project: the folder “%1” holds Sources/Screens/StrayScreen.swift, "
        u"which this export would write over; move it out of the folder or export somewhere else"_qs.arg(
            dir.filePath(u"MyShop"_qs)));
    // The person's text has to be intact, not merely some file present at that path.
    EXPECT_EQ(read(clash), u"mine"_qs);
}

// kelvaster-files.txt records what an export wrote. Without it, a file counts as the exporter's
// own only if the present export writes the same path again; any other file makes the export stop.
TEST(ProjectExporter, AnExportWithoutItsListIsReplacedOnlyWhenItHoldsNothingElse)
{
    QTemporaryDir dir;
    auto project = shop();
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.path(), std::nullopt));
    ASSERT_TRUE(QFile::remove(dir.filePath(u"MyShop/MyShop.xcodeproj/kelvaster-files.txt"_qs)));
    // Only files this export writes again: replaced.
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.path(), std::nullopt));
    // The second export wrote the list anew, so it has to be removed again; the assertion on the
    // removal also proves that it was there.
    ASSERT_TRUE(QFile::remove(dir.filePath(u"MyShop/MyShop.xcodeproj/kelvaster-files.txt"_qs)));
    writeFile(dir.filePath(u"MyShop/Sources/Stray.swift"_qs), "stray");
    // With the list present, this stray file would be kept and the export would go through, as in
    // the test before. Without the list, nothing shows whose file it is.
    const auto refused = ProjectExporter::exportProject(*project, dir.path(), std::nullopt);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description(),
              u"Could not write the exported project: the folder “%1” holds Sources/Stray.swift, which this "
              u"export did not write; move it out of the folder or export somewhere else"_qs.arg(
                  dir.filePath(u"MyShop"_qs)));
    EXPECT_EQ(read(dir.filePath(u"MyShop/Sources/Stray.swift"_qs)), u"stray"_qs);
    // The successful second export removes the first one on another thread, so the folder can be
    // listed reliably only after waiting for that.
    FolderEntries::waitForRemovals();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"MyShop"_qs});
}

// The failure comes while files are being written, not from the check beforehand, so it shows that
// the finished export is out of reach until the new one is complete.
TEST(ProjectExporter, AFailedExportLeavesThePreviousOneAndTheBuild)
{
    QTemporaryDir dir;
    const QString projectFolder = dir.filePath(u"shop.kelvaster"_qs);
    auto project = shop();
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.filePath(u"out"_qs), projectFolder));
    // A data file named like a generated source cannot be copied beside it.
    DatabaseTable prices = table(u"Prices"_qs, {u"Item"_qs}, TableSource::Kind::file);
    // Data files are copied into Sources, where AppModel.swift is already a generated file, so the
    // two want the same path.
    prices.source.fileName = u"AppModel.swift"_qs;
    project->schema.tables.append(prices);
    writeFile(projectFolder + u"/data/AppModel.swift"_qs, "Item\n");
    const QString before = read(dir.filePath(u"out/MyShop/Sources/AppModel.swift"_qs));
    const auto exported = ProjectExporter::exportProject(*project, dir.filePath(u"out"_qs), projectFolder);
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.error().kind, ExportError::Kind::couldNotWrite);
    // Only the part up to the path is compared; the reason after it is left open.
    EXPECT_TRUE(exported.error().description().startsWith(
        u"Could not write the exported project: MyShop/Sources/AppModel.swift: "_qs))
        << exported.error().description().toStdString();
    EXPECT_EQ(read(dir.filePath(u"out/MyShop/Sources/AppModel.swift"_qs)), before);
    // Hidden entries are listed too, because the staging folder's name starts with a dot and would
    // otherwise go unnoticed.
    EXPECT_EQ(QDir(dir.filePath(u"out"_qs)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"MyShop"_qs});
    // The first export moved the number from 1 to 2, and the failed one left it there.
    EXPECT_EQ(project->appSettings.build, u"2"_qs);
}

// An export puts on the disk what it wrote and nothing else: every file of the new export and its
// folders, deepest first, with the folder that holds it, before the new export takes the old one's
// place, then that folder again. A sync that fails fails the export, and the previous export stays.
TEST(ProjectExporter, AnExportSyncsWhatItWroteAndFailsWhenASyncFails)
{
    // One entry for each time the exporter asks for a sync, in the order of the calls.
    struct Call
    {
        QStringList files;
        QStringList folders;
    };
    QList<Call> calls;
    std::optional<int> failWith;
    // The seam notes the request and then does the real sync, so the export behaves as usual until
    // failWith is set. It holds references to locals of this test and must be taken out before
    // they go.
    ProjectExporter::setSyncSeam([&](const QStringList& files, const QStringList& folders) -> FolderEntries::Result<> {
        calls.append({files, folders});
        // Only a request that carries files is failed. That is the first of an export's two, made
        // before the new folder takes its place.
        if (failWith && !files.isEmpty()) return std::unexpected(FolderEntries::Failure{*failWith, {}});
        return FolderEntries::syncTogether(files, folders);
    });
    // A destructor does the reset because a failed ASSERT returns from the test early. It is
    // declared after calls and failWith, so it runs before they are destroyed.
    const struct Restore
    {
        ~Restore() { ProjectExporter::setSyncSeam({}); }
    } restore;

    QTemporaryDir dir;
    const QString out = dir.filePath(u"out"_qs);
    auto project = shop();
    ASSERT_TRUE(ProjectExporter::exportProject(*project, out, std::nullopt));
    ASSERT_EQ(calls.size(), 2);
    // This refers into calls, and the export further down appends to that list, which may move its
    // elements. Do not use it after that point.
    const QStringList& folders = calls[0].folders;
    ASSERT_GE(folders.size(), 2);
    EXPECT_EQ(folders.last(), out);
    // The order at the end is fixed: the destination comes last, the staging folder just before
    // it, and every folder inside the staging folder earlier still.
    const QString staged = folders[folders.size() - 2];
    // The staging folder lies in the destination itself, so it can take its place by a rename. Its
    // name is hidden and ends in eight hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(u"^"_qs + QRegularExpression::escape(out) + uR"(/\.MyShop\.export-[0-9a-f]{8}$)"_qs)
                    .match(staged)
                    .hasMatch())
        << staged.toStdString();
    QStringList files;
    // The paths were recorded while the files lay in the staging folder. With that prefix and its
    // slash cut off, they must equal the files now in MyShop.
    for (const QString& file : calls[0].files) {
        EXPECT_TRUE(file.startsWith(staged + u'/')) << file.toStdString();
        files.append(file.mid(staged.size() + 1));
    }
    files.sort();
    EXPECT_EQ(files, filesUnder(out + u"/MyShop"_qs));
    EXPECT_TRUE(files.contains(u"Sources/Screens/HomeScreen.swift"_qs));
    // Every folder of the export, each after the folders inside it.
    QStringList inside;
    // The bound i + 2 leaves out the last two entries, the staging folder and the destination,
    // which were checked above.
    for (qsizetype i = 0; i + 2 < folders.size(); ++i) {
        const QString folder = folders[i].mid(staged.size() + 1);
        EXPECT_TRUE(folders[i].startsWith(staged + u'/')) << folders[i].toStdString();
        // No later folder may lie inside an earlier one. Sources, for example, may only come after
        // Sources/Screens.
        for (qsizetype j = i + 1; j + 2 < folders.size(); ++j)
            EXPECT_FALSE(folders[j].startsWith(folders[i] + u'/')) << folders[j].toStdString();
        inside.append(folder);
    }
    inside.sort();
    QStringList made;
    // The folders on the disk are collected separately, so that one which was created but never
    // synced would be noticed.
    QDirIterator walk(out + u"/MyShop"_qs, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) made.append(QDir(out + u"/MyShop"_qs).relativeFilePath(walk.next()));
    made.sort();
    EXPECT_EQ(inside, made);
    // The second call has no files: it syncs only the destination, whose entries changed when the
    // new export was renamed into it.
    EXPECT_TRUE(calls[1].files.isEmpty());
    EXPECT_EQ(calls[1].folders, QStringList{out});

    const QString before = read(out + u"/MyShop/Sources/Screens/HomeScreen.swift"_qs);
    project->screens.first()->name = u"Start"_qs;
    // From here on the first sync fails, so the new export never gets to replace the old one. The
    // failure names no path, and the message uses the export's folder instead.
    failWith = EIO;
    const auto exported = ProjectExporter::exportProject(*project, out, std::nullopt);
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.error().description(),
              u"Could not write the exported project: MyShop: the disk reported an error"_qs);
    EXPECT_EQ(read(out + u"/MyShop/Sources/Screens/HomeScreen.swift"_qs), before);
    EXPECT_FALSE(QFile::exists(out + u"/MyShop/Sources/Screens/StartScreen.swift"_qs));
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"MyShop"_qs});
    // Only the first export counted, so the number is 2.
    EXPECT_EQ(project->appSettings.build, u"2"_qs);
}

// The last sync, of the folder the new export was renamed into, fails: the export says it failed,
// and so it did: the earlier export is back in its place as it was (none, for a first export),
// and nothing of the new one is left.
TEST(ProjectExporter, AFailedLastSyncKeepsTheEarlierExport)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out"_qs);
    bool failLast = false;
    ProjectExporter::setSyncSeam(
        [&](const QStringList& files, const QStringList& folders) -> FolderEntries::Result<> {
            // An export's last sync is the one without files and with the destination as its only
            // folder. The earlier one has files and passes through to the real sync.
            if (failLast && files.isEmpty() && folders == QStringList{out})
                return std::unexpected(FolderEntries::Failure{EIO, {}});
            return FolderEntries::syncTogether(files, folders);
        });
    // As the seam refers to failLast and out, it is reset before they go out of scope, also when
    // an ASSERT ends the test early.
    const struct Restore
    {
        ~Restore() { ProjectExporter::setSyncSeam({}); }
    } restore;
    // Hidden names are included, so a staging folder or an old export left aside would be seen.
    const auto entries = [&] {
        return QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    auto project = shop();
    failLast = true;
    // There is no earlier export to bring back here, so the destination must end up empty although
    // the new folder was already in place.
    auto exported = ProjectExporter::exportProject(*project, out, std::nullopt);
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.error().description(),
              u"Could not write the exported project: MyShop: the disk reported an error"_qs);
    EXPECT_TRUE(entries().isEmpty()) << entries().join(u' ').toStdString();

    failLast = false;
    ASSERT_TRUE(ProjectExporter::exportProject(*project, out, std::nullopt));
    // The listing, one file's text and the build number are taken from a successful export, as the
    // state that the failure has to bring back.
    const QStringList files = filesUnder(out + u"/MyShop"_qs);
    const QString before = read(out + u"/MyShop/Sources/Screens/HomeScreen.swift"_qs);
    const QString build = project->appSettings.build;
    project->screens.first()->name = u"Start"_qs;
    failLast = true;
    // At the time of this failure the earlier export has already been moved out of its place, so
    // it has to be moved back, not just left alone.
    exported = ProjectExporter::exportProject(*project, out, std::nullopt);
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.error().description(),
              u"Could not write the exported project: MyShop: the disk reported an error"_qs);
    EXPECT_EQ(read(out + u"/MyShop/Sources/Screens/HomeScreen.swift"_qs), before);
    EXPECT_EQ(filesUnder(out + u"/MyShop"_qs), files);
    EXPECT_EQ(entries(), QStringList{u"MyShop"_qs});
    EXPECT_EQ(project->appSettings.build, build);
}

// An export killed midway leaves its hidden folders in the destination: the staging folder it was
// writing, or the earlier export it had moved aside. The next export of that name finishes them: an
// earlier export whose place is empty goes back there (and keeps what the person put in it), the
// rest goes. Folders of other names, links, and a staging folder another export is writing stay.
TEST(ProjectExporter, TheNextExportFinishesWhatAKilledExportLeftBehind)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out"_qs);
    auto project = shop();
    ASSERT_TRUE(ProjectExporter::exportProject(*project, out, std::nullopt));
    // The person's file goes aside with the earlier export, so it shows later whether that folder
    // was really put back or just deleted.
    writeFile(out + u"/MyShop/Notes.txt"_qs, "the person's notes");
    // Killed between its two moves: the earlier export aside, its place empty.
    ASSERT_TRUE(QDir().rename(out + u"/MyShop"_qs, out + u"/.MyShop.old-89abcdef"_qs));
    // Killed while writing: half a staging folder, and another one of a kill before.
    writeFile(out + u"/.MyShop.export-0123abcd/Sources/Half.swift"_qs, "half");
    writeFile(out + u"/.MyShop.export-fedcba98/README.md"_qs, "half");
    // What is no leftover of this export's.
    writeFile(out + u"/.Other.export-01234567/README.md"_qs, "other");
    // "mine" is not eight hexadecimal digits, so the name does not count as one the exporter made,
    // despite the matching start.
    writeFile(out + u"/.MyShop.export-mine/README.md"_qs, "the person's");
    // The name fits the pattern, but the entry is a link to the test's whole folder. A clean-up
    // that followed it would delete everything in there.
    ASSERT_TRUE(QFile::link(dir.path(), out + u"/.MyShop.export-11111111"_qs));
    // A staging folder another export is writing now: it holds the lock.
    writeFile(out + u"/.MyShop.export-22222222/README.md"_qs, "busy");
    // flock locks belong to the open file, not to the process, so the exporter's own attempt on
    // this folder is held off even though it runs in this same process. The descriptor has to stay
    // open until the export returns, as closing it gives up the lock.
    const int busy =
        ::open(QFile::encodeName(out + u"/.MyShop.export-22222222"_qs).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    // The new name gives the next export a file that the restored one does not have, so the two
    // can be told apart.
    project->screens.first()->name = u"Start"_qs;
    ASSERT_TRUE(ProjectExporter::exportProject(*project, out, std::nullopt));
    ::close(busy);
    FolderEntries::waitForRemovals();
    // Gone are the two unlocked staging folders and the earlier export set aside, which was put
    // back and then replaced. The link, the locked folder and the two names that do not match
    // remain.
    const QStringList kept = {u".MyShop.export-11111111"_qs, u".MyShop.export-22222222"_qs,
                              u".MyShop.export-mine"_qs, u".Other.export-01234567"_qs, u"MyShop"_qs};
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              kept);
    // The notes came back with the earlier export and were then carried into the new one, like any
    // file the exporter did not write.
    EXPECT_EQ(read(out + u"/MyShop/Notes.txt"_qs), u"the person's notes"_qs);
    EXPECT_TRUE(QFile::exists(out + u"/MyShop/Sources/Screens/StartScreen.swift"_qs));
    // Unfinished staging folders are thrown away, never merged into the new export.
    EXPECT_FALSE(QFile::exists(out + u"/MyShop/Sources/Half.swift"_qs));
}

TEST(ProjectExporter, DataFilesAreCopiedAndUnsafeNamesRefused)
{
    QTemporaryDir dir;
    const QString projectFolder = dir.filePath(u"shop.kelvaster"_qs);
    auto project = shop();
    DatabaseTable prices = table(u"Prices"_qs, {u"Item"_qs}, TableSource::Kind::file);
    prices.source.fileName = u"prices.json"_qs;
    // No file is written for this table. The export still succeeds and simply copies nothing for
    // it.
    DatabaseTable gone = table(u"Gone"_qs, {u"Item"_qs}, TableSource::Kind::file);
    gone.source.fileName = u"gone.json"_qs;
    project->schema.tables << prices << gone;
    writeFile(projectFolder + u"/data/prices.json"_qs, "[]");
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.filePath(u"out"_qs), projectFolder));
    EXPECT_EQ(read(dir.filePath(u"out/MyShop/Sources/prices.json"_qs)), u"[]"_qs);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"out/MyShop/Sources/gone.json"_qs)));

    // The name below leads from shop.kelvaster/data two folders up, to exactly this file. So the
    // refusal comes from the name and not from a missing file, which the export above let pass.
    writeFile(dir.filePath(u"secret.json"_qs), "secret");
    project->schema.tables[1].source.fileName = u"../../secret.json"_qs;
    const auto refused = ProjectExporter::exportProject(*project, dir.filePath(u"out"_qs), projectFolder);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().description().contains(u"The data file of the table “Gone”"_qs));
}

TEST(ProjectExporter, TheAssetCatalogueHoldsPicturesAndTheIcon)
{
    QTemporaryDir dir;
    const QString projectFolder = dir.filePath(u"shop.kelvaster"_qs);
    auto project = shop();
    // The extension is in capitals here, and the set and the file inside it must keep the spelling
    // of the name.
    writeFile(projectFolder + u"/assets/Logo.PNG"_qs, "png");
    writeFile(projectFolder + u"/assets/scan.tiff"_qs, "tiff");
    writeFile(projectFolder + u"/assets/notes"_qs, "text");
    writeFile(projectFolder + u"/assets/icon.png"_qs, "icon");
    // The app names its pictures in a table's rows.
    DatabaseTable pictures = table(u"Pictures"_qs, {u"Picture"_qs});
    pictures.sampleRows = {{u"Logo.PNG"_qs}, {u"scan.tiff"_qs}, {u"icon.png"_qs}};
    project->schema.tables << pictures;
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.filePath(u"out"_qs), projectFolder));
    const QString catalog = dir.filePath(u"out/MyShop/Sources/Assets.xcassets"_qs);
    // Each picture gets a set named after the file without its extension. "notes", which no row
    // names, gets none, and icon.png is treated as an ordinary picture as long as the settings do
    // not choose it.
    EXPECT_EQ(
        filesUnder(catalog),
        (QStringList{u"Contents.json"_qs, u"Logo.imageset/Contents.json"_qs, u"Logo.imageset/Logo.PNG"_qs,
                     u"icon.imageset/Contents.json"_qs, u"icon.imageset/icon.png"_qs,
                     u"scan.imageset/Contents.json"_qs, u"scan.imageset/scan.tiff"_qs}))
        << "no icon set while the icon names nothing";
    EXPECT_EQ(read(catalog + u"/Contents.json"_qs),
              u"{\n  \"info\" : {\n    \"author\" : \"xcode\",\n    \"version\" : 1\n  }\n}\n"_qs);
    EXPECT_EQ(
        read(catalog + u"/Logo.imageset/Contents.json"_qs),
        u"{\n  \"images\" : [\n    {\n      \"filename\" : \"Logo.PNG\",\n      \"idiom\" : \"universal\"\n"
        u"    }\n  ],\n  \"info\" : { \"author\" : \"xcode\", \"version\" : 1 }\n}"_qs);

    // Now the settings name the picture as the app's icon. It moves from an image set to the icon
    // set, although a row of the table still names it.
    project->appSettings.iconAsset = u"icon.png"_qs;
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.filePath(u"out"_qs), projectFolder));
    const QStringList withIcon = filesUnder(catalog);
    EXPECT_FALSE(withIcon.contains(u"icon.imageset/icon.png"_qs)) << "the icon is only the icon";
    EXPECT_TRUE(withIcon.contains(u"AppIcon.appiconset/icon.png"_qs));
    EXPECT_TRUE(read(catalog + u"/AppIcon.appiconset/Contents.json"_qs)
                    .contains(u"\"platform\" : \"ios\",\n      \"size\" : \"1024x1024\"\n"_qs));
}

// The export copies the documents the screens show and the files their pages link to beside them,
// and the pictures the app names, nothing else of the assets; a picture whose name an app cannot
// carry (a line break in it), or that only differs in letter case from an earlier one's (one folder
// on a Mac's disk), makes no set.
TEST(ProjectExporter, OnlyTheFilesAScreenUsesGoAndUnderNamesAnAppCanCarry)
{
    QTemporaryDir dir;
    const QString projectFolder = dir.filePath(u"shop.kelvaster"_qs);
    auto project = shop();
    auto manual = place<KDocument>(project->screens.first(), u"Manual"_qs);
    manual->file = u"site.html"_qs;
    // The page links to a second page, which in turn links to a PDF, so links have to be followed
    // more than one step from the document the screen shows.
    writeFile(projectFolder + u"/assets/site.html"_qs, "<a href=\"second.html\">2</a><img src=\"map.png\">");
    writeFile(projectFolder + u"/assets/second.html"_qs, "<a href=\"terms.pdf\">Terms</a>");
    writeFile(projectFolder + u"/assets/terms.pdf"_qs, "%PDF terms");
    writeFile(projectFolder + u"/assets/map.png"_qs, "png");
    // Nothing refers to this file, so it has to stay behind.
    writeFile(projectFolder + u"/assets/unused.pdf"_qs, "%PDF unused");
    writeFile(projectFolder + u"/assets/Case.png"_qs, "png");
    writeFile(projectFolder + u"/assets/case.png"_qs, "png");
    writeFile(projectFolder + u"/assets/new\nline.png"_qs, "png");
    writeFile(projectFolder + u"/assets/shelf.jpg"_qs, "jpg");
    // Pictures the app names: by a picture view, by a table's rows, and by a data file's.
    place<KImageView>(project->screens.first(), u"Photo"_qs)->imageName = u"Case.png"_qs;
    DatabaseTable pictures = table(u"Pictures"_qs, {u"Picture"_qs});
    // map.png is named by a row as well as used by the page, so it goes both beside the pages and
    // into the catalogue. case.png differs from the picture view's Case.png only in letter case.
    pictures.sampleRows = {{u"case.png"_qs}, {u"new\nline.png"_qs}, {u"map.png"_qs}};
    DatabaseTable stock = table(u"Stock"_qs, {u"Item"_qs, u"Picture"_qs}, TableSource::Kind::file);
    stock.source.fileName = u"stock.csv"_qs;
    // The table has no sample rows, so shelf.jpg can only be found by reading this data file.
    writeFile(projectFolder + u"/data/stock.csv"_qs, "Item,Picture\nShelf,shelf.jpg\n");
    project->schema.tables << pictures << stock;
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.filePath(u"out"_qs), projectFolder));
    const QString sources = dir.filePath(u"out/MyShop/Sources"_qs);
    for (const char* copied : {"site.html", "second.html", "terms.pdf", "map.png"})
        EXPECT_TRUE(QFile::exists(sources + u'/' + QString::fromUtf8(copied))) << copied;
    EXPECT_FALSE(QFile::exists(sources + u"/unused.pdf"_qs));
    QStringList sets;
    // Each set has one Contents.json directly in its folder. The catalogue's own has no slash in
    // its relative path and is passed over, so what remains is one name for each set.
    for (const QString& file : filesUnder(sources + u"/Assets.xcassets"_qs))
        if (file.endsWith(u"/Contents.json"_qs)) sets.append(file.section(u'/', 0, 0));
    // Case.png is met first and keeps the name, so case.png gets no set, and neither does the name
    // with the line break.
    EXPECT_EQ(sets, (QStringList{u"Case.imageset"_qs, u"map.imageset"_qs, u"shelf.imageset"_qs}));
}

// The file is compared as a whole, so the order of the keys counts as well: the two NFC formats
// come before the iCloud container and service.
TEST(ProjectExporter, EntitlementsCarryNfcThenICloud)
{
    QTemporaryDir dir;
    auto project = shop();
    project->capabilities.append(AppCapability::switchedOn(AppCapability::Kind::nfc));
    project->appSettings.cloud.isOn = true;
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.path(), std::nullopt));
    EXPECT_EQ(read(dir.filePath(u"MyShop/Sources/MyShop.entitlements"_qs)),
              uR"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>com.apple.developer.nfc.readersession.formats</key>
	<array>
		<string>NDEF</string>
		<string>TAG</string>
	</array>
	<key>com.apple.developer.icloud-container-identifiers</key>
	<array>
		<string>iCloud.com.example.app</string>
	</array>
	<key>com.apple.developer.icloud-services</key>
	<array>
		<string>CloudKit</string>
	</array>
</dict>
</plist>
)"_qs);
    // The entitlements have no effect unless the project's build settings point to the file.
    EXPECT_TRUE(read(dir.filePath(u"MyShop/MyShop.xcodeproj/project.pbxproj"_qs))
                    .contains(u"CODE_SIGN_ENTITLEMENTS = \"Sources/MyShop.entitlements\";"_qs));
}

TEST(ProjectExporter, UnlockTakesTheProjectNameWhenTheDisplayNameIsBlank)
{
    QTemporaryDir dir;
    auto project = shop();
    project->appSettings.requiresUnlock = true;
    // A name made only of spaces counts as blank. The text shown to the person then uses the
    // project's name as it was typed, "my shop", and not the folder's form "MyShop".
    project->appSettings.displayName = u"   "_qs;
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.path(), std::nullopt));
    EXPECT_TRUE(
        read(dir.filePath(u"MyShop/MyShop.xcodeproj/project.pbxproj"_qs))
            .contains(u"INFOPLIST_KEY_NSFaceIDUsageDescription = \"my shop unlocks with Face ID.\";"_qs));
}

TEST(ProjectExporter, AThreeDAppCarriesItsModelBoard)
{
    QTemporaryDir dir;
    auto project = shop();
    // The model names the table "Parts", which is added on the next line. Both have to be there
    // before the project is checked.
    project->screens.first()->scrollForm->append(std::make_shared<KModel>(u"Machine"_qs, u"Parts"_qs));
    project->schema.tables.append(table(u"Parts"_qs, {u"Name"_qs, u"File"_qs}));
    // Checking for problems first tells a project that was set up wrongly apart from an export
    // that failed.
    ASSERT_TRUE(exportProblems(*project, SwiftGenerator(*project)).isEmpty());
    ASSERT_TRUE(ProjectExporter::exportProject(*project, dir.path(), std::nullopt));
    const QString board = read(dir.filePath(u"MyShop/Sources/ModelBoard.swift"_qs));
    // The exported file must equal what the generator returns; the lines after this pin its
    // opening and the triangle limit.
    EXPECT_EQ(board, swiftgen::modelBoardFile());
    EXPECT_TRUE(board.startsWith(u"// The model board: a table drawn as parts in space.\n"_qs));
    EXPECT_TRUE(board.contains(u"\n    static let triangleBudget = 1500000\n"_qs));
}

// The name becomes a folder in the destination, so it must not lead elsewhere or be hidden.
TEST(ProjectExporter, TheFolderNameIsOneSafeComponent)
{
    // A refusal turns into an empty string here and fails the comparison, instead of reading a
    // value that is not there.
    EXPECT_EQ(ProjectExporter::folderName(u"MyShop"_qs).value_or(QString()), u"MyShop"_qs);
    for (const QString& name : {u""_qs, u".."_qs, u"a/b"_qs, u".hidden"_qs, u"a\u0001b"_qs, u"a\\b"_qs}) {
        const auto refused = ProjectExporter::folderName(name);
        ASSERT_FALSE(refused) << name.toStdString();
        EXPECT_TRUE(refused.error().startsWith(u"“"_qs + name + u"” cannot name the exported folder: "_qs));
    }
}

// The file list writes templates by name: a template missing from the resources would leave an
// app without a file it calls.
TEST(ProjectExporter, EveryTemplateIsStoredAndListed)
{
    // The list is read from the source tree and not from the built resources, so it can be
    // compared with the files beside it.
    QFile qrc(kv::test::fixtures(u"/../../src/generator/templates.qrc"));
    ASSERT_TRUE(qrc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(qrc.readAll());
    // The pattern itself contains a bracket followed by a quote, which would end a plain raw
    // string, hence the delimiter "re".
    static const QRegularExpression entry(uR"re(<file alias="([^"]+)">templates/([^<]+)</file>)re"_qs);
    QStringList listed;
    for (const auto& match : entry.globalMatch(text)) {
        // Templates are looked up by alias, so an alias that differs from its file's name would
        // hide that file under another name.
        EXPECT_EQ(match.captured(1), match.captured(2));
        listed.append(match.captured(1));
    }
    QStringList stored =
        QDir(kv::test::fixtures(u"/../../src/generator/templates")).entryList(QDir::Files);
    stored.sort();
    listed.sort();
    // Comparing the two lists catches both a file that was never listed and an entry whose file is
    // gone.
    EXPECT_EQ(stored, listed) << "every template file is in templates.qrc and every entry is a file";
    // This reads through the built resources, so it also shows that each listed template can be
    // loaded and has text.
    for (const QString& name : listed)
        EXPECT_FALSE(Templates::text(name).isEmpty()) << name.toStdString();

    // Every template the file list may write is carried, so no app is refused for a missing one.
    for (const QString& name : swiftgen::templateNames())
        EXPECT_TRUE(listed.contains(name)) << name.toStdString();
}
