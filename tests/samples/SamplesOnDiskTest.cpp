/*
 * Checks when a sample saved on disk is reused, when it is built again, and what happens to the
 * copy it replaces. Each test gets a fixture with its own temporary folder and a builder that
 * counts its calls, so reuse and rebuild can be told apart. Program time and clock are fixed
 * values passed in, and the age of a saved copy is set by stamping its manifest. The usual course
 * is to open once to create the copy, change it, stamp it and open again.
 */
#include "samples/SamplesOnDisk.h"

#include "samples/SampleProject.h"
#include "storage/ProjectIO.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kv;

namespace {

const QDateTime programTime = QDateTime({2026, 12, 1}, {12, 0}, QTimeZone::utc());
// The clock supplies the day in the name of a copy kept aside, so that name can be written out in
// the tests. It is separate from the program time, which only decides whether a copy is outdated.
const auto testClock = std::make_shared<FixedClock>(QDateTime({2026, 12, 13}, {9, 0}, QTimeZone::utc()));

struct Fixture
{
    // Must stay above folder, whose initializer uses it; members are initialized in the order they
    // are declared.
    QTemporaryDir dir;
    QString folder = dir.filePath(u"Samples/Contacts.kelvaster"_qs);
    int builds = 0;

    SamplesOnDisk::Builder builder()
    {
        // The lambda holds a pointer to this fixture, so the fixture must outlive the builder and
        // must not be moved while it is in use.
        return [this] {
            ++builds;
            return SampleProject::build(testClock->today());
        };
    }
    QString manifest() const { return QDir(folder).filePath(u"project.json"_qs); }
    // Sets the age of the saved copy. Call it after the last save, as saving can give the manifest
    // a new time. ReadWrite opens the file without emptying it, and the time can only be set on an
    // open file.
    void stamp(const QDateTime& time) const
    {
        QFile file(manifest());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // The person renames the first screen and saves into the sample folder.
    void personalise() const
    {
        auto loaded = ProjectIO::load(folder);
        ASSERT_TRUE(loaded.has_value());
        loaded->project->screens.first()->title = u"My overview"_qs;
        ASSERT_TRUE(ProjectIO::save(*loaded->project, folder).has_value());
    }
};

} // namespace

TEST(SamplesOnDisk, BuiltWrittenAndReadBackWhenMissing)
{
    Fixture f;
    const SamplesOnDisk samples(programTime, testClock);
    const auto opened = samples.openSavedOrBuild(f.folder, f.builder());
    EXPECT_TRUE(opened.built);
    EXPECT_EQ(f.builds, 1);
    EXPECT_TRUE(QFile::exists(f.manifest()));
    ASSERT_TRUE(opened.project);
    EXPECT_EQ(opened.project->screens.size(), 14);
    EXPECT_TRUE(opened.notes.isEmpty());
}

// The first call builds in every case, so the count is 1 when the copy is reused and 2 when it is
// rebuilt. The title shows which project came back: the changed one or a new one. A copy of the
// same moment is not outdated, and with an invalid program date no copy is, so the person's
// changes stay.
TEST(SamplesOnDisk, AgeDecidesBetweenReuseAndRebuild)
{
    struct Case
    {
        const char* what;
        qint64 savedSecondsAfterProgram; // negative: saved before the program was made
        bool programKnown;
        bool rebuilt;
    };
    const Case cases[] = {
        {"newer than the program", 3600, true, false},
        {"same moment as the program", 0, true, false},
        {"older than the program", -3600, true, true},
        {"program date unreadable", -3600, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const SamplesOnDisk samples(c.programKnown ? programTime : QDateTime(), testClock);
        samples.openSavedOrBuild(f.folder, f.builder());
        f.personalise();
        f.stamp(programTime.addSecs(c.savedSecondsAfterProgram));
        EXPECT_EQ(samples.isOlderThanProgram(f.folder), c.rebuilt);

        const auto opened = samples.openSavedOrBuild(f.folder, f.builder());
        EXPECT_EQ(opened.built, c.rebuilt);
        EXPECT_EQ(f.builds, c.rebuilt ? 2 : 1);
        ASSERT_TRUE(opened.project);
        EXPECT_EQ(opened.project->screens.first()->title, c.rebuilt ? u"Overview"_qs : u"My overview"_qs);
    }
}

// The kept copy carries the clock's day, 2026-12-13, not the day it was saved, and lies beside the
// sample folder. It must still load and hold the changed title.
TEST(SamplesOnDisk, OutdatedCopyWithChangesIsKeptAside)
{
    Fixture f;
    const SamplesOnDisk samples(programTime, testClock);
    samples.openSavedOrBuild(f.folder, f.builder());
    f.personalise();
    f.stamp(programTime.addDays(-1));

    const auto opened = samples.openSavedOrBuild(f.folder, f.builder());
    const QString kept = QFileInfo(f.folder).dir().filePath(u"Contacts (kept 2026-12-13).kelvaster"_qs);
    ASSERT_TRUE(QFile::exists(QDir(kept).filePath(u"project.json"_qs)));
    const auto keptProject = ProjectIO::load(kept);
    ASSERT_TRUE(keptProject.has_value());
    EXPECT_EQ(keptProject->project->screens.first()->title, u"My overview"_qs);
    ASSERT_EQ(opened.notes.size(), 1);
    EXPECT_EQ(
        opened.notes.first(),
        u"The sample “Contacts” was rebuilt; the earlier copy is kept as “Contacts (kept 2026-12-13).kelvaster”."_qs);

    // A second outdated copy on the same day does not take the first one's place.
    f.stamp(programTime.addDays(-1));
    // The copy replaced this time is the rebuilt one, which nobody edited; it is kept as well,
    // under the same day with a 2 after it.
    samples.openSavedOrBuild(f.folder, f.builder());
    EXPECT_TRUE(
        QFile::exists(QFileInfo(f.folder).dir().filePath(u"Contacts (kept 2026-12-13) 2.kelvaster"_qs)));
    EXPECT_TRUE(QFile::exists(QDir(kept).filePath(u"project.json"_qs)));
}

TEST(SamplesOnDisk, CopyWithoutScreensIsRebuilt)
{
    Fixture f;
    ASSERT_TRUE(
        ProjectIO::save(KelvasterProject(u"Empty"_qs, u"com.example.Empty"_qs), f.folder).has_value());
    const SamplesOnDisk samples(programTime, testClock);
    const auto opened = samples.openSavedOrBuild(f.folder, f.builder());
    EXPECT_TRUE(opened.built);
    ASSERT_TRUE(opened.project);
    // This name comes from the builder, whereas the saved project was called Empty, so it shows
    // which of the two was returned.
    EXPECT_EQ(opened.project->name, u"Cardlane"_qs);
}

// A file in place of a folder stops writing even for a user whom permissions do not hold back, so
// the test does not depend on who runs it. The project must then come straight from the builder.
TEST(SamplesOnDisk, UnwritableFolderGivesTheBuiltProject)
{
    Fixture f;
    // A plain file where the samples folder should be: nothing can be written below it.
    QFile blocker(f.dir.filePath(u"Samples"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const SamplesOnDisk samples(programTime, testClock);
    const auto opened = samples.openSavedOrBuild(f.folder, f.builder());
    EXPECT_TRUE(opened.built);
    ASSERT_TRUE(opened.project);
    EXPECT_EQ(opened.project->screens.size(), 14);
}

TEST(SamplesOnDisk, ProgramDateIsTheExecutablesModificationTime)
{
    EXPECT_EQ(SamplesOnDisk::programDate(),
              QFileInfo(QCoreApplication::applicationFilePath()).lastModified());
    // A path that does not exist gives an invalid time, the same kind of value that the age test
    // uses for an unreadable program date.
    EXPECT_FALSE(SamplesOnDisk::modificationDate(u"/nonexistent/kv/file"_qs).isValid());
}

// Two folder levels are missing at the start, so both are created by the call and both are
// checked. Group and others must have no rights on either.
TEST(SamplesOnDisk, TheSamplesFolderIsPrivate)
{
    Fixture f;
    const QString deeper = f.dir.filePath(u"Data/Samples/Contacts.kelvaster"_qs);
    const SamplesOnDisk samples(programTime, testClock);
    samples.openSavedOrBuild(deeper, f.builder());
    ASSERT_TRUE(QFile::exists(QDir(deeper).filePath(u"project.json"_qs)));
    for (const QString& made : {u"Data"_qs, u"Data/Samples"_qs})
        EXPECT_EQ(QFileInfo(f.dir.filePath(made)).permissions() &
                      (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther |
                       QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions())
            << made.toStdString();
    // The owner needs the execute right on a folder to reach anything inside it.
    EXPECT_TRUE(QFileInfo(f.dir.filePath(u"Data/Samples"_qs)).permissions() & QFile::ExeOwner);
}
