#include "PerformerSupport.h"

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScrollForm.h"
#include "storage/BulkRows.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A table of 25,000 rows kept in a data file, more than the rows a list step brings into hand at
// once; every row but every tenth is a "Paid" one, and the play holds none of them.
struct BigTableSteps : Performing
{
    static constexpr int fileRows = 25000;
    QTemporaryDir folder;
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"Orders"_qs, u"Orders"_qs);

    explicit BigTableSteps(int fileRows = BigTableSteps::fileRows)
    {
        QDir(folder.path()).mkpath(u"data"_qs);
        QFile file(folder.filePath(u"data/orders.csv"_qs));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text = "Number,State\n";
        for (int i = 0; i < fileRows; ++i)
            text += 'N' + QByteArray::number(i) + (i % 10 == 0 ? ",Open\n" : ",Paid\n");
        file.write(text);
        file.close();
        DatabaseTable orders = table(u"Orders"_qs, {column(u"Number"_qs), column(u"State"_qs)});
        orders.source.kind = TableSource::Kind::file;
        orders.source.fileName = u"orders.csv"_qs;
        orders.source.knownRowCount = fileRows;
        project->schema.tables.append(orders);
        screen->scrollForm->append(list);
        runtime->setProjectURL(folder.path());
        start(screen);
    }

    // What a careful reading of the whole file keeps: the rows whose state passes the test.
    QList<QStringList> readCarefully(const std::function<bool(const QString&)>& keeps) const
    {
        const auto page = BulkRows::read(folder.filePath(u"data/orders.csv"_qs),
                                         project->schema.tables.first(), 0, fileRows);
        EXPECT_TRUE(page.has_value());
        QList<QStringList> kept;
        for (const QStringList& row : page->rows)
            if (keeps(row.at(1))) kept.append(row);
        return kept;
    }
};

TEST(BigTableSteps, ListStepsOverMoreHitsThanTheOldCapShowTheFirstHitsInFileOrder)
{
    struct Case
    {
        ActionVerb verb;
        QString value;
        std::function<bool(const QString&)> keeps;
    };
    const QList<Case> cases{
        {ActionVerb::filterList, u"ai"_qs, [](const QString& state) { return state.contains(u"ai"_qs); }},
        {ActionVerb::loadRelated, u"paid"_qs, [](const QString& state) { return state == u"Paid"_qs; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        BigTableSteps s;
        auto step = ActionRule::make(c.verb);
        step->targetObjectID = s.list->id;
        step->targetTable = u"Orders"_qs;
        step->columnName = u"State"_qs;
        step->stringValue = c.value;
        ASSERT_TRUE(s.perform(step));

        const QList<QStringList> careful = s.readCarefully(c.keeps);
        ASSERT_EQ(careful.size(), 22500);
        const QList<QStringList> shown = s.runtime->listRows().value(s.list->id);
        ASSERT_EQ(shown.size(), 20000);
        EXPECT_EQ(shown, careful.mid(0, 20000));
        EXPECT_EQ(shown.last(), (QStringList{u"N22222"_qs, u"Paid"_qs}));
        // The list says it shows 20,000 of the 22,500 the search found.
        EXPECT_EQ(s.runtime->rowsInAll(s.list->id, u"Orders"_qs, shown.size()), 22500);
    }
}

// A search that finds a few rows of a big file shows them all, and says of no others: the rows the
// file holds besides are not rows the search left out.
TEST(BigTableSteps, ASearchFindingAFewRowsShowsTheyAreAll)
{
    BigTableSteps s;
    const qint64 before = s.runtime->rowsInAll(s.list->id, u"Orders"_qs, 0);
    auto step = ActionRule::make(ActionVerb::filterList);
    step->targetObjectID = s.list->id;
    step->targetTable = u"Orders"_qs;
    step->columnName = u"Number"_qs;
    step->stringValue = u"n2499"_qs;
    ASSERT_TRUE(s.perform(step));
    const QList<QStringList> shown = s.runtime->listRows().value(s.list->id);
    const QList<QStringList> careful = s.readCarefully([](const QString&) { return true; });
    QList<QStringList> expected;
    for (const QStringList& row : careful)
        if (row.at(0).startsWith(u"N2499"_qs)) expected.append(row);
    ASSERT_EQ(expected.size(), 11);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(s.runtime->rowsInAll(s.list->id, u"Orders"_qs, shown.size()), 11);
    // Emptied, the search gives the list back to the table, and the count to what the file holds.
    step->stringValue = QString();
    ASSERT_TRUE(s.perform(step));
    EXPECT_EQ(s.runtime->rowsInAll(s.list->id, u"Orders"_qs, 0), before);
}

// The data file of a big table is read on a worker thread: while a list step reads it, to load the
// first rows (counting the rest) or to find the rows a value picks, the window's thread goes on
// turning, and the rows come when the reading ends.
TEST(BigTableSteps, TheWindowTurnsWhileAListStepReadsTheFile)
{
    struct Case
    {
        ActionVerb verb;
        QString value;
        qsizetype shown;
    };
    // A load holds as many rows of the file as a play holds of any table (and the exported app of
    // its file).
    const Case cases[] = {{ActionVerb::loadRecords, QString(), PreviewRuntime::heldRowLimit},
                          {ActionVerb::loadRelated, u"open"_qs, 20000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(rawText(c.verb).toStdString());
        BigTableSteps s(400000);
        auto step = ActionRule::make(c.verb);
        step->targetObjectID = s.list->id;
        step->targetTable = u"Orders"_qs;
        step->columnName = u"State"_qs;
        step->stringValue = c.value;
        s.runtime->setRunningStep(step->id);
        bool done = false;
        auto task = s.steps->performStep(s.runtime, StepRequest{step, s.screen, s.project, std::nullopt, {}, {}});
        auto follow = task.then([&](bool) { done = true; });
        // Read on the window's thread, the rows would stand by the second look, after one turn.
        qint64 looks = 0;
        ASSERT_TRUE(waitUntil([&] {
            ++looks;
            return done;
        }));
        EXPECT_GT(looks, 3) << "the file was read on the window's thread";
        EXPECT_EQ(s.runtime->listRows().value(s.list->id).size(), c.shown);
    }
}

// A person types a letter into a search box and clears it again before the big file is read: the
// rows found for the letter, though they come last, do not replace the list the empty box asked for.
TEST(BigTableSteps, AnEarlierSearchEndingLaterLeavesTheListToTheLatestStep)
{
    BigTableSteps s(100000);
    const auto filter = [&](const QString& text) {
        auto step = ActionRule::make(ActionVerb::filterList);
        step->targetObjectID = s.list->id;
        step->targetTable = u"Orders"_qs;
        step->columnName = u"Number"_qs;
        step->stringValue = text;
        return s.steps->performStep(s.runtime, StepRequest{step, s.screen, s.project, std::nullopt, {}, {}});
    };
    bool letterDone = false;
    auto letter = filter(u"N"_qs).then([&](bool) { letterDone = true; });
    ASSERT_FALSE(letterDone) << "the file was searched on the window's thread";
    bool clearedDone = false;
    auto cleared = filter(QString()).then([&](bool) { clearedDone = true; });
    ASSERT_TRUE(waitUntil([&] { return letterDone && clearedDone; }));
    // The play holds none of the file's rows: the emptied search shows what it holds.
    EXPECT_EQ(s.runtime->listRows().value(s.list->id), QList<QStringList>());
    EXPECT_FALSE(s.runtime->isListNarrowed(s.list->id));
}

} // namespace
