#include "store/StoreSupport.h"

#include "analysis/ExportChecks.h"
#include "analysis/SwiftGenerator.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KScrollForm.h"
#include "samples/VidozoExampleBuilder.h"
#include "store/StoreCore.h"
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

namespace {

QStringList texts(const QList<ExportProblem>& problems)
{
    QStringList all;
    for (const ExportProblem& problem : problems)
        all.append(problem.text());
    return all;
}

// The whole-project checks run afresh on the project as it stands.
QStringList freshProblems(const ProjectStore& store)
{
    const SwiftGenerator analysis(*store.project());
    return texts(exportProblems(*store.project(), analysis));
}

} // namespace

// The kept checks follow every edit: after each edit of a table of them, and after each undo, the
// problems are exactly those a whole-project check finds; a key typed into a label checks that
// label's screen alone, and an edit of what no check reads (a sheet's look, an app test) checks
// nothing again.
TEST(ExportCommandTest, TheKeptChecksFollowEveryEditAndItsUndo)
{
    auto project = VidozoExample::build(true);
    // A screen of its own beside the example's: a label, and a button whose steps name the label,
    // a button of another screen (which a translation cannot write into) and a screen to open.
    auto checks = KScreen::make(u"Checks"_qs, u"Checks"_qs);
    auto total = std::make_shared<KLabel>(u"Total"_qs, u"0"_qs);
    auto go = std::make_shared<KButton>(u"Go"_qs, u"Go"_qs);
    checks->scrollForm->append(total);
    checks->scrollForm->append(go);
    auto detail = KScreen::make(u"Detail"_qs, u"Detail"_qs);
    auto elsewhere = std::make_shared<KButton>(u"Elsewhere"_qs, u"Tap"_qs);
    detail->scrollForm->append(elsewhere);
    auto setTotal = ActionRule::make(ActionVerb::setText);
    setTotal->targetObjectID = total->id;
    auto setElsewhere = ActionRule::make(ActionVerb::translate);
    setElsewhere->targetObjectID = elsewhere->id;
    auto open = ActionRule::make(ActionVerb::openScreen);
    open->targetObjectID = detail->id;
    // A sheet printed over the record this screen shows, which it shows none of.
    const KelvasterPaperPtr printed = project->papers.first();
    auto print = ActionRule::make(ActionVerb::makeDocument);
    print->paperName = printed->name;
    go->handlers = {EventHandler::make(ActionTrigger::tapped, {setTotal, setElsewhere, open, print})};
    project->screens.append(checks);
    project->screens.append(detail);
    StoreFixture f(project);
    auto& store = *f.store;
    ExportChecks& kept = StoreCore::of(store).exportChecks();
    ASSERT_EQ(texts(store.currentProblems()), freshProblems(store));
    const QString column = store.project()->schema.tables.first().columnNames().first();
    const QString table = store.project()->schema.tables.first().name;

    // What a run after the edit checks again: everything, the edited label's screen, or nothing.
    enum class Checked { whole, itsScreen, nothing };
    struct Edit
    {
        const char* what;
        std::function<void()> make;
        Checked checked = Checked::whole;
    };
    KScreenPtr added;
    const QString otherTable = store.project()->schema.tables.last().name;
    const Edit edits[] = {
        {"a text typed into a label", [&] { ASSERT_TRUE(store.setObjectProperty(total, u"text", u"12"_qs)); },
         Checked::itsScreen},
        {"a step's target changed",
         [&] {
             ASSERT_TRUE(StoreCore::of(store).editStep(StepOwner::handler(go->id, ActionTrigger::tapped), setTotal->id,
                                                        [](ActionRule& step) { step.targetObjectID = QUuid::createUuid(); }));
         }},
        {"a control a step of another screen names, renamed",
         [&] { ASSERT_TRUE(store.renameObject(elsewhere, u"Checks Go"_qs)); }},
        {"a screen added", [&] { added = store.addScreen(); ASSERT_NE(added, nullptr); }},
        // The name table numbers the second type: the checks run whole and find nothing new.
        {"a screen renamed into another's type", [&] { ASSERT_TRUE(store.renameObject(added, u"ChecksScreen"_qs)); }},
        {"a screen a step opens removed", [&] { store.deleteScreen(detail); }},
        {"a table column renamed", [&] { ASSERT_TRUE(store.renameColumn(column, column + u" Renamed"_qs, table)); }},
        {"a sheet's look",
         [&] {
             ASSERT_TRUE(store.setPaperProperty(printed, u"look",
                                                printed->look == PaperLook::ledger ? u"classic"_qs : u"ledger"_qs));
         },
         Checked::nothing},
        {"the table a printed sheet reads",
         [&] { ASSERT_TRUE(store.setPaperProperty(printed, u"tableName", otherTable)); }},
        {"an app test added",
         [&] {
             std::optional<std::expected<AppTest, QString>> added;
             ASSERT_TRUE(finish(store.addTest(u"Open Checks and it is on show"_qs, false).then([&](auto result) {
                 added = result;
             })));
             ASSERT_TRUE(added && added->has_value());
         },
         Checked::nothing},
    };
    QList<QStringList> seen = {freshProblems(store)};
    for (const Edit& edit : edits) {
        f.wait(60'000); // each edit a step of its own in the history
        const qint64 revision = store.revision();
        edit.make();
        ASSERT_GT(store.revision(), revision) << edit.what;
        EXPECT_EQ(texts(store.currentProblems()), freshProblems(store)) << edit.what;
        EXPECT_EQ(kept.lastRunWasWhole(), edit.checked == Checked::whole) << edit.what;
        if (edit.checked != Checked::whole) {
            EXPECT_EQ(kept.screensCheckedLastRun(), edit.checked == Checked::itsScreen ? 1 : 0) << edit.what;
        }
        seen.append(freshProblems(store));
    }
    // The edits changed what the checks find, so a check that did not follow them would show.
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[5], seen[4]);
    for (const qsizetype changed : {2, 3, 6, 9})
        EXPECT_NE(seen[changed], seen[changed - 1]) << edits[changed - 1].what;
    for (qsizetype undone = std::size(edits); undone > 0; --undone) {
        store.undo();
        EXPECT_EQ(texts(store.currentProblems()), freshProblems(store)) << "undo of " << edits[undone - 1].what;
        EXPECT_EQ(texts(store.currentProblems()), seen[undone - 1]) << "undo of " << edits[undone - 1].what;
    }
}
