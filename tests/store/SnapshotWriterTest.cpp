#include "store/SnapshotWriter.h"

#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/objects/KListBox.h"
#include "store/ProjectReferences.h"
#include "store/StoreSupport.h"
#include "support/ProjectFixtures.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace kv;
using namespace kv::test;

namespace {

// The whole project written afresh, its tables without their rows: what every snapshot must equal.
QByteArray snapshotWriterWhole(const KelvasterProject& project, const QUuid& screenID)
{
    ProjectArchive archive = ProjectArchive::make(project, screenID, screenID);
    for (auto& table : archive.schema.tables)
        table.sampleRows.clear();
    return archive.snapshot();
}

} // namespace

TEST(SnapshotWriterTest, AChangeOfTheTouchedScreenGivesTheWholeProjectsBytes)
{
    NestedFixture nested;
    auto& project = *nested.project;
    project.schema.tables = {makeTable(u"Orders"_qs, {u"Customer"_qs}, {{u"Ada"_qs}})};
    SnapshotWriter writer;
    const auto first = writer.write(project, nested.orders->id, nested.orders->id);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bytes(), snapshotWriterWhole(project, nested.orders->id));
    EXPECT_EQ(first->rows, (QList<QList<QStringList>>{{{"Ada"}}}));

    for (const auto& screen : {nested.detail, nested.orders, nested.detail}) {
        screen->title = screen->title + u" again"_qs;
        const auto next = writer.write(project, nested.orders->id, nested.orders->id, StoreChange::of({screen->id}));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->bytes(), snapshotWriterWhole(project, nested.orders->id)) << screen->name.toStdString();
    }
}

TEST(SnapshotWriterTest, KeptBytesAreReusedUntilForgotten)
{
    NestedFixture nested;
    auto& project = *nested.project;
    SnapshotWriter writer;
    ASSERT_TRUE(writer.write(project, nested.orders->id, nested.orders->id));
    // A change on the detail screen while only the orders screen is named: the detail screen's
    // bytes are the kept ones, which shows that they are not written again.
    const QByteArray before = snapshotWriterWhole(project, nested.orders->id);
    nested.detail->title = u"Changed behind its back"_qs;
    const auto reused = writer.write(project, nested.orders->id, nested.orders->id, StoreChange::of({nested.orders->id}));
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->bytes(), before);

    writer.forget();
    EXPECT_FALSE(writer.holds());
    const auto fresh = writer.write(project, nested.orders->id, nested.orders->id, StoreChange::of({nested.orders->id}));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->bytes(), snapshotWriterWhole(project, nested.orders->id));
    EXPECT_TRUE(writer.holds());

    // Without a touched screen every screen is written afresh.
    nested.detail->title = u"Changed again"_qs;
    const auto whole = writer.write(project, nested.orders->id, nested.orders->id);
    EXPECT_EQ(whole->bytes(), snapshotWriterWhole(project, nested.orders->id));
}

namespace {

// Whether two snapshots hold the same bytes for a part in one piece of memory: the later one
// shares it instead of holding a copy of its own.
bool snapshotWriterShares(const QByteArray& later, const QByteArray& earlier)
{
    return later.constData() == earlier.constData() && later.size() == earlier.size();
}

bool snapshotWriterShares(const PiecedText& later, const PiecedText& earlier)
{
    return later.sharesWith(earlier);
}

} // namespace

// Each kind of change writes the parts it names, and the others are the bytes of the snapshot
// before, shared with it; whatever is shared, the joined bytes are the whole project's. A table
// is written again when it differs from the one its bytes show, whatever the change named.
TEST(SnapshotWriterTest, AChangeSharesTheBytesOfThePartsItDidNotName)
{
    NestedFixture nested;
    auto& project = *nested.project;
    project.papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::classic),
                      std::make_shared<KelvasterPaper>(u"Letter"_qs, QString(), PaperLook::classic)};
    const QUuid screenID = nested.orders->id;
    const auto module = project.modules.first();
    const auto paper = project.papers.first();
    struct Case
    {
        const char* name;
        std::function<void()> edit;
        StoreChange change;
        // Which parts are written again: screens, modules, papers and tables by index, and the rest.
        QList<int> screens, modules, papers, tables;
        bool rest;
    };
    const Case cases[] = {
        {"an object", [&] { nested.button->name = u"ButtonKeep"_qs; },
         StoreChange::described(StoreEdit::ofObject(nested.button->id, screenID, u"name"_qs)), {0}, {}, {}, {}, false},
        {"a paper", [&] { paper->name = u"Invoice for spring"_qs; }, StoreChange::described(StoreEdit::ofPaper(paper->id)),
         {}, {}, {0}, {}, false},
        {"a module", [&] { module->summary = u"Every hour"_qs; }, StoreChange::described(StoreEdit::ofModule(module->id)),
         {}, {0}, {}, {}, false},
        {"the app object", [&] { project.app->name = u"TheApp"_qs; },
         StoreChange::described(StoreEdit::ofObject(project.app->id, QUuid())), {}, {}, {}, {}, true},
        {"the settings", [&] { project.appSettings.cloud.container = u"iCloud.shop"_qs; }, StoreChange::of({}), {},
         {0}, {0, 1}, {}, true},
        {"a table, with a screen named", [&] { project.schema.tables[1].columns.first().name = u"Title"_qs; },
         StoreChange::of({nested.detail->id}), {1}, {0}, {0, 1}, {1}, true},
        {"a table's rows, nothing named", [&] { project.schema.tables[0].sampleRows = {{u"Ada"_qs, u"3"_qs}}; },
         StoreChange::described(StoreEdit::ofScreen(nested.detail->id)), {1}, {}, {}, {}, false},
    };
    SnapshotWriter writer;
    auto before = writer.write(project, screenID, screenID);
    ASSERT_TRUE(before);
    for (const Case& c : cases) {
        c.edit();
        const auto after = writer.write(project, screenID, screenID, c.change);
        ASSERT_TRUE(after) << c.name;
        EXPECT_EQ(after->bytes(), snapshotWriterWhole(project, screenID)) << c.name;
        const auto sharedAt = [&](const QList<QByteArray>& later, const QList<QByteArray>& earlier, qsizetype i) {
            return snapshotWriterShares(later[i], earlier[i]);
        };
        ASSERT_EQ(after->screens.size(), 2);
        for (qsizetype i = 0; i < 2; ++i)
            EXPECT_EQ(snapshotWriterShares(after->screens[i].screen, before->screens[i].screen), !c.screens.contains(i))
                << c.name << ", screen " << i;
        ASSERT_EQ(after->modules.size(), 1);
        EXPECT_EQ(sharedAt(after->modules, before->modules, 0), !c.modules.contains(0)) << c.name;
        ASSERT_EQ(after->papers.size(), 2);
        ASSERT_EQ(after->tables.size(), 2);
        for (qsizetype i = 0; i < 2; ++i) {
            EXPECT_EQ(sharedAt(after->papers, before->papers, i), !c.papers.contains(i)) << c.name << ", paper " << i;
            EXPECT_EQ(sharedAt(after->tables, before->tables, i), !c.tables.contains(i)) << c.name << ", table " << i;
        }
        EXPECT_EQ(snapshotWriterShares(after->archive, before->archive), !c.rest) << c.name;
        before = after;
    }
    EXPECT_EQ(before->rows.first(), (QList<QStringList>{{u"Ada"_qs, u"3"_qs}}));

    // The screen shown and the selection are the rest's: a change of them writes it again.
    const auto moved = writer.write(project, nested.detail->id, nested.button->id,
                                    StoreChange::described(StoreEdit::ofPaper(paper->id)));
    ASSERT_TRUE(moved);
    EXPECT_FALSE(snapshotWriterShares(moved->archive, before->archive));
    ProjectArchive archive = ProjectArchive::make(project, nested.detail->id, nested.button->id);
    for (auto& table : archive.schema.tables)
        table.sampleRows.clear();
    EXPECT_EQ(moved->bytes(), archive.snapshot());
}

// Tables that could not be read are written after the others in one list: the rest holds them
// all then, and the bytes are still the whole project's as the tables change.
TEST(SnapshotWriterTest, TablesBesideUnreadOnesAreWrittenWithTheRest)
{
    NestedFixture nested;
    auto& project = *nested.project;
    project.schema.tables[0].sampleRows = {{u"Ada"_qs, u"3"_qs}};
    project.schema.unreadTables = {JsonReader::Unread{QJsonObject{{u"name"_qs, u"Broken"_qs}}, {}}};
    const QUuid screenID = nested.orders->id;
    SnapshotWriter writer;
    ASSERT_TRUE(writer.write(project, screenID, screenID));
    project.schema.tables[1].name = u"Goods"_qs;
    const auto after = writer.write(project, screenID, screenID, StoreChange::described(StoreEdit::ofScreen(screenID)));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->tables.isEmpty());
    EXPECT_EQ(after->bytes(), snapshotWriterWhole(project, screenID));
    EXPECT_TRUE(after->bytes().contains("\"Broken\""));
    EXPECT_FALSE(after->bytes().contains("\"Ada\""));
}

// A table renamed: the screens, modules and papers whose text holds the old name are written with
// the new one, the screens sharing every other stretch of their text with the state before; the
// others keep their text. The state before stays its bytes.
TEST(SnapshotWriterTest, ARenameWritesOnlyWhatHoldsTheOldName)
{
    NestedFixture nested;
    auto& project = *nested.project;
    // The fixture's screen of orders with a name and title other than the table's: in its text the
    // table's name stands only in the fields that name the table.
    auto listing = KScreen::make(u"OrderList"_qs, u"Every order"_qs);
    listing->scrollForm->fields = nested.orders->scrollForm->fields;
    project.screens[0] = listing;
    // The fixture's module names the table in a deep step; this one names none.
    auto other = KelvaModule::make(u"Tidy"_qs);
    auto alert = ActionRule::make(ActionVerb::showAlert);
    alert->stringValue = u"Orders are tidy"_qs;
    other->steps = {alert};
    project.modules.append(other);
    project.papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::classic),
                      std::make_shared<KelvasterPaper>(u"Letter"_qs, QString(), PaperLook::classic)};
    const QUuid screenID = listing->id;
    SnapshotWriter writer;
    const auto before = writer.write(project, screenID, screenID);
    ASSERT_TRUE(before);
    const QByteArray beforeBytes = before->bytes();

    project.schema.tableNamed(u"Orders"_qs)->name = u"Sales"_qs;
    const QHash<QUuid, int> renamedOn = ProjectReferences::renameTable(project, u"Orders"_qs, u"Sales"_qs);
    ASSERT_EQ(renamedOn.keys(), QList<QUuid>{screenID});
    StoreChange change = StoreChange::of({screenID});
    change.renamed = StoreRename{u"Orders"_qs, u"Sales"_qs};
    change.renamedFields = renamedOn;
    const auto after = writer.write(project, screenID, screenID, change);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->bytes(), snapshotWriterWhole(project, screenID));
    EXPECT_EQ(before->bytes(), beforeBytes);

    // The renamed screen holds nothing of its own but the new names, in its objects and its steps.
    qsizetype own = 0;
    const StoreSnapshot::Screen& was = before->screens[0];
    const StoreSnapshot::Screen& is = after->screens[0];
    for (const auto& [renamed, old] : {std::pair(&is.screen, &was.screen), std::pair(&is.handlers, &was.handlers)}) {
        EXPECT_FALSE(snapshotWriterShares(*renamed, *old));
        const QByteArray oldBytes = old->joined();
        renamed->forEachStretch([&](const QByteArray& array, QByteArrayView stretch) {
            if (array.constData() != oldBytes.constData()) own += stretch.size();
        });
    }
    // The list, the chart, and the loop and the step in the button's handler.
    EXPECT_EQ(renamedOn.value(screenID), 4);
    EXPECT_EQ(own, 4 * qsizetype(sizeof("\"Sales\"") - 1));
    EXPECT_TRUE(snapshotWriterShares(after->screens[1].screen, before->screens[1].screen));
    ASSERT_EQ(after->modules.size(), 2);
    EXPECT_FALSE(snapshotWriterShares(after->modules[0], before->modules[0]));
    EXPECT_TRUE(snapshotWriterShares(after->modules[1], before->modules[1]));
    ASSERT_EQ(after->papers.size(), 2);
    EXPECT_FALSE(snapshotWriterShares(after->papers[0], before->papers[0]));
    EXPECT_TRUE(snapshotWriterShares(after->papers[1], before->papers[1]));
}

// The app tests are parts of their own: a test added, changed or removed is written alone, each
// other test's bytes are those of the snapshot before, and the rest is kept when the change named
// only the tests. A test is written again when it differs from the one its bytes show, whatever
// the change named; the joined bytes are always the whole project's.
TEST(SnapshotWriterTest, AnAppTestIsWrittenAloneAndTheOthersKeepTheirBytes)
{
    NestedFixture nested;
    auto& project = *nested.project;
    const QUuid screenID = nested.orders->id;
    project.tests = {screenShownTest(u"It opens"_qs, u"Orders"_qs),
                     screenShownTest(u"It lists the orders"_qs, u"Orders"_qs)};
    const StoreChange testsOnly = StoreChange::described(StoreEdit::ofTests());
    struct Case
    {
        const char* name;
        std::function<void()> edit;
        StoreChange change;
        // For each test after the edit: the index of the test before whose bytes it keeps, or -1
        // where it is written afresh.
        QList<int> keeps;
        bool rest;
    };
    const Case cases[] = {
        {"a test added", [&] { project.tests.append(screenShownTest(u"It opens the detail"_qs, u"Orders"_qs)); }, testsOnly, {0, 1, -1},
         false},
        {"a test removed", [&] { project.tests.removeAt(1); }, testsOnly, {0, 2}, false},
        {"a test changed, the tests named", [&] { project.tests[0].sentence = u"It opens at once"_qs; }, testsOnly,
         {-1, 1}, false},
        {"a test changed, a screen named",
         [&] { project.tests[1].unclear = QStringList{u"the detail"_qs}; }, StoreChange::of({nested.detail->id}),
         {0, -1}, true},
        {"the tests in another order", [&] { project.tests.swapItemsAt(0, 1); }, testsOnly, {1, 0}, false},
        {"a screen changed", [&] { nested.detail->title = u"One order"_qs; },
         StoreChange::described(StoreEdit::ofScreen(nested.detail->id)), {0, 1}, false},
    };
    SnapshotWriter writer;
    auto before = writer.write(project, screenID, screenID);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->bytes(), snapshotWriterWhole(project, screenID));
    for (const Case& c : cases) {
        c.edit();
        const auto after = writer.write(project, screenID, screenID, c.change);
        ASSERT_TRUE(after) << c.name;
        EXPECT_EQ(after->bytes(), snapshotWriterWhole(project, screenID)) << c.name;
        ASSERT_EQ(after->tests.size(), c.keeps.size()) << c.name;
        for (qsizetype i = 0; i < c.keeps.size(); ++i) {
            const int kept = c.keeps[i];
            if (kept >= 0)
                EXPECT_TRUE(snapshotWriterShares(after->tests[i], before->tests[kept])) << c.name << ", test " << i;
            else
                for (const QByteArray& earlier : before->tests)
                    EXPECT_FALSE(snapshotWriterShares(after->tests[i], earlier)) << c.name << ", test " << i;
        }
        EXPECT_EQ(snapshotWriterShares(after->archive, before->archive), !c.rest) << c.name;
        before = after;
    }
    // The last state reads back with the tests as they stand.
    const auto read = ProjectArchive::fromSnapshot(before->bytes());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->tests, project.tests);
}

// A table that every screen lists renamed, renamed on and renamed back, as a person tries names:
// every screen's text is the one written before the first rename with one replacement, which all
// the screens share, so a step costs the screens' places in the list and nothing per screen; back
// at the first name, each screen's text is the first one again. The bytes are always the whole
// project's.
TEST(SnapshotWriterTest, ATableEveryScreenListsRenamedCostsNothingPerScreen)
{
    KelvasterProject::Parts parts;
    for (int s = 0; s < 5; ++s) {
        auto screen = KScreen::make(u"Screen %1"_qs.arg(s), u"Screen %1"_qs.arg(s));
        screen->scrollForm->append(std::make_shared<KListBox>(u"List%1"_qs.arg(s), u"Orders"_qs));
        parts.screens.append(screen);
    }
    auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, std::move(parts));
    project->schema.tables = {makeTable(u"Orders"_qs, {u"Customer"_qs}, {})};
    const QUuid shown = project->screens.first()->id;
    SnapshotWriter writer;
    const auto first = writer.write(*project, shown, shown);
    ASSERT_TRUE(first);

    const auto rename = [&](const QString& from, const QString& to) {
        project->schema.tableNamed(from)->name = to;
        const QHash<QUuid, int> renamedOn = ProjectReferences::renameTable(*project, from, to);
        StoreChange change = StoreChange::of(QSet<QUuid>(renamedOn.keyBegin(), renamedOn.keyEnd()));
        change.renamed = StoreRename{from, to};
        change.renamedFields = renamedOn;
        return writer.write(*project, shown, shown, change);
    };
    for (const auto& [from, to] : {std::pair(u"Orders"_qs, u"Sales"_qs), std::pair(u"Sales"_qs, u"Clients"_qs)}) {
        SCOPED_TRACE(to.toStdString());
        const auto renamed = rename(from, to);
        ASSERT_TRUE(renamed);
        EXPECT_EQ(renamed->bytes(), snapshotWriterWhole(*project, shown));
        QSet<const void*> forms;
        for (qsizetype i = 0; i < renamed->screens.size(); ++i) {
            const PiecedText& text = renamed->screens[i].screen;
            forms.insert(text.form());
            // Held in the first text's array and the replacement's, none of its own.
            QSet<const char*> arrays;
            text.forEachArray([&](const QByteArray& array) { arrays.insert(array.constData()); });
            EXPECT_TRUE(arrays.contains(first->screens[i].screen.joined().constData())) << i;
            EXPECT_EQ(arrays.size(), 3) << i;
        }
        EXPECT_EQ(forms.size(), 1);
        EXPECT_FALSE(forms.contains(nullptr));
    }
    const auto back = rename(u"Clients"_qs, u"Orders"_qs);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bytes(), snapshotWriterWhole(*project, shown));
    EXPECT_EQ(back->bytes(), first->bytes());
    for (qsizetype i = 0; i < back->screens.size(); ++i)
        EXPECT_TRUE(snapshotWriterShares(back->screens[i].screen, first->screens[i].screen)) << i;
}
