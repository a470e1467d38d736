#include "store/StoreSupport.h"

#include "core/models/objects/KCalendar.h"
#include "support/StoreMarks.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A project whose only problems are its unbound calendars, one each.
KelvasterProjectPtr withCalendars(int count)
{
    auto project = ProjectStore::untitledProject();
    for (int i = 1; i <= count; ++i)
        project->screens.first()->scrollForm->fields.append(
            std::make_shared<KCalendar>(u"Calendar"_qs + QString::number(i)));
    return project;
}

} // namespace

TEST(ExportCommandTest, ProblemsAreCheckedOncePerRevision)
{
    StoreFixture f(withCalendars(2));
    auto& store = *f.store;
    EXPECT_EQ(store.problemsRevision(), -1);
    EXPECT_EQ(store.currentProblems().size(), 2);
    EXPECT_EQ(store.problemsRevision(), store.revision());
    const QUuid first = store.currentProblems().first().id;
    EXPECT_EQ(store.currentProblems().first().id, first) << "no second check without a change";
    store.project()->screens.first()->scrollForm->fields.removeLast();
    kv::test::markChanged(store);
    EXPECT_EQ(store.currentProblems().size(), 1);
}

TEST(ExportCommandTest, ARefusalListsTheFirstTwentyProblems)
{
    for (const int count : {1, 25}) {
        StoreFixture f(withCalendars(count));
        auto& store = *f.store;
        const qint64 revision = store.revision();
        ASSERT_TRUE(finish(store.exportProject()));
        const auto& entries = store.log().entries();
        const qsizetype shown = std::min(count, 20);
        ASSERT_EQ(entries.size(), shown + 1);
        EXPECT_EQ(entries.last().message,
                  u"Export refused — "_qs + QString::number(count) +
                      (count == 1 ? u" thing in the way"_qs : u" things in the way"_qs));
        EXPECT_EQ(entries.last().indent, 0);
        // Newest first: the last logged problem leads the list.
        EXPECT_TRUE(entries.first().message.startsWith(u"Calendar"_qs + QString::number(shown)) ||
                    entries.first().message.contains(u"Calendar"_qs + QString::number(shown)));
        EXPECT_EQ(entries.first().indent, 1);
        EXPECT_EQ(entries.first().kind, ActivityLog::Kind::failure);
        EXPECT_EQ(store.statusMessage(), u"Export refused — see the Console."_qs);
        EXPECT_EQ(store.revision(), revision);
    }
}

TEST(ExportCommandTest, ACancelledFolderPanelChangesNothing)
{
    StoreFixture f;
    f.picker->answers.push_back(std::nullopt);
    const auto status = f.store->statusMessage();
    ASSERT_TRUE(finish(f.store->exportProject()));
    ASSERT_EQ(f.picker->requests.size(), 1);
    EXPECT_EQ(f.picker->requests.first().mode, FilePicker::Request::Mode::openFolder);
    EXPECT_EQ(f.picker->requests.first().prompt, u"Export"_qs);
    EXPECT_EQ(f.picker->requests.first().message, u"Where should the Xcode project go?"_qs);
    EXPECT_TRUE(f.store->log().entries().isEmpty());
    EXPECT_EQ(f.store->statusMessage(), status);
    EXPECT_FALSE(f.store->hasUnsavedChanges());
}

TEST(ExportCommandTest, ANothingInTheWayExportWritesIntoTheChosenFolder)
{
    StoreFixture f;
    f.store->project()->appSettings.build = u"7"_qs;
    const qint64 revision = f.store->revision();
    f.picker->answers.push_back(f.path(u"exports"_qs));
    ASSERT_TRUE(finish(f.store->exportProject()));
    const auto& entries = f.store->log().entries();
    ASSERT_EQ(entries.size(), 1);
    const auto& done = entries.first();
    EXPECT_EQ(done.kind, ActivityLog::Kind::success) << done.message.toStdString();
    ASSERT_TRUE(done.attachment);
    // The count is of the files the exported folder holds, not of the generated sources alone.
    qsizetype onDisk = 0;
    for (QDirIterator it(QFileInfo(*done.attachment).path(), QDir::Files | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++onDisk;
    EXPECT_EQ(done.message, u"Exported "_qs + QString::number(onDisk) + u" files · build 7"_qs);
    EXPECT_EQ(f.store->statusMessage(),
              u"Exported build 7 — "_qs + QString::number(onDisk) + u" files."_qs);
    EXPECT_TRUE(QFile::exists(*done.attachment + u"/project.pbxproj"_qs));
    EXPECT_TRUE(done.attachment->startsWith(f.path(u"exports/"_qs)));
    EXPECT_TRUE(f.store->statusMessage().value_or(QString()).startsWith(u"Exported build 7 — "_qs));
    EXPECT_EQ(f.store->project()->appSettings.build, u"8"_qs);
    EXPECT_TRUE(f.store->hasUnsavedChanges());
    EXPECT_GT(f.store->revision(), revision);
}

TEST(ExportCommandTest, AFailedWriteIsReportedAndChangesNothing)
{
    StoreFixture f;
    writeFile(f.path(u"taken"_qs), "a file where the folder should go");
    f.picker->answers.push_back(f.path(u"taken"_qs));
    ASSERT_TRUE(finish(f.store->exportProject()));
    const auto& entries = f.store->log().entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().kind, ActivityLog::Kind::failure);
    EXPECT_TRUE(entries.first().message.startsWith(u"Could not write the exported project: "_qs));
    EXPECT_EQ(f.store->statusMessage(), entries.first().message);
    EXPECT_EQ(f.store->project()->appSettings.build, u"1"_qs);
    EXPECT_FALSE(f.store->hasUnsavedChanges());
}
