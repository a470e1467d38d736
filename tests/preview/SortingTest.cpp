/*
 * Checks how a list over a large table is sorted: on disk when the table's data file can be found,
 * otherwise among the rows in hand. The fixture writes a file of 1,000 rows while the play holds
 * three, so the rows on show tell which way was taken. A disk sort runs in the background, and the
 * tests start it with sortList, may change the database or ask for another order meanwhile, then
 * wait with untilSorted before they read the list, the database and the notice.
 */
#include "PreviewSupport.h"

#include "core/models/objects/KListBox.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Play is the base, so its project and runtime exist before addScreen makes the home screen.
struct Sorting : Play
{
    QTemporaryDir folder;
    std::shared_ptr<KScreen> home = addScreen(u"Home"_qs);
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"Big"_qs, u"Big"_qs);

    // A table of 1,000 rows in a data file, of which the play holds the three design-time rows.
    Sorting()
    {
        QDir(folder.path()).mkpath(u"data"_qs);
        QFile file(folder.filePath(u"data/big.csv"_qs));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Name,Amount\n");
        // 37 and 1,000 share no factor, so the amounts are 0 to 999, each once, in another order
        // than the names: row 999 has 36963 % 1000 = 963.
        for (int i = 0; i < 1000; ++i)
            file.write(u"Name %1,%2\n"_qs.arg(i, 4, 10, QChar(u'0')).arg((i * 37) % 1000).toUtf8());
        // Closing writes out what is still buffered, before a sort reads the file.
        file.close();
        DatabaseTable big = table(u"Big"_qs, {column(u"Name"_qs), column(u"Amount"_qs, ColumnType::integer)},
                                  {{u"b"_qs, u"2"_qs}, {u"a"_qs, u"1"_qs}, {u"c"_qs, u"3"_qs}});
        big.source.kind = TableSource::Kind::file;
        big.source.fileName = u"big.csv"_qs;
        big.source.knownRowCount = 1000;
        project->schema.tables.append(big);
        // The table has no column Extra, so its cells show empty.
        list->columnHeadings = {u"Name"_qs, u"Amount"_qs, u"Extra"_qs};
        home->scrollForm->append(list);
        runtime->setProjectURL(folder.path());
        start(home);
    }
    void untilSorted()
    {
        // sorting() holds the table's name while the sort runs and is empty once it has ended.
        EXPECT_TRUE(eventually([&] { return runtime->sorting().isEmpty(); }));
        settle();
    }
};

TEST(Sorting, ABigTableIsSortedOnDisk)
{
    Sorting s;
    EXPECT_EQ(s.runtime->bigTableFile(s.project->schema.tables.first()),
              s.folder.filePath(u"data/big.csv"_qs));
    // The last argument false asks for descending order. The call returns with the sort still
    // running, so the list keeps its three old rows for now.
    s.runtime->sortList(s.list, 0, false);
    EXPECT_EQ(s.runtime->notice(), u"Sorting all 1,000 rows of Big on disk\u2026");
    EXPECT_EQ(s.runtime->progress(), (WorkProgress{u"Sorting Big on disk"_qs, 0, 0}));
    EXPECT_EQ(s.runtime->sorting(), QSet<QString>{u"Big"_qs});
    EXPECT_EQ(s.runtime->listRows().value(s.list->id).size(), 3);

    s.untilSorted();
    const QList<QStringList> shown = s.runtime->listRows().value(s.list->id);
    ASSERT_EQ(shown.size(), 1000);
    EXPECT_EQ(shown.first(), (QStringList{u"Name 0999"_qs, u"963"_qs, QString()}));
    EXPECT_EQ(s.runtime->database().value(u"Big"_qs).size(), 1000);
    EXPECT_EQ(s.runtime->notice(), u"Sorted all 1,000 rows by Name \u2014 the first 1,000 are in hand.");
    EXPECT_FALSE(s.runtime->progress());
}

TEST(Sorting, ANewerOrderWinsOverARunningSort)
{
    Sorting s;
    s.runtime->sortList(s.list, 0, true);
    // Asked for while the first sort is still running; the result must follow Amount, whichever of
    // the two ends first.
    s.runtime->sortList(s.list, 1, true);
    EXPECT_EQ(s.runtime->notice(), u"Sorting all 1,000 rows of Big on disk\u2026");
    s.untilSorted();
    const QList<QStringList> shown = s.runtime->listRows().value(s.list->id);
    ASSERT_EQ(shown.size(), 1000);
    // Amount is an integer column, so 1 follows 0; the 1 stands in row 973, as 973 * 37 = 36001.
    EXPECT_EQ(shown.first().at(1), u"0");
    EXPECT_EQ(shown.at(1).at(1), u"1");
    EXPECT_EQ(s.runtime->notice(), u"Sorted all 1,000 rows by Amount \u2014 the first 1,000 are in hand.");
}

TEST(Sorting, RowsSavedInThePreviewOutliveADiskSort)
{
    Sorting s;
    // The play holds the file's first three rows; it deletes one and saves new ones before and while
    // the file is sorted.
    s.project->schema.tables.first().sampleRows = {
        {u"Name 0000"_qs, u"0"_qs}, {u"Name 0001"_qs, u"37"_qs}, {u"Name 0002"_qs, u"74"_qs}};
    // Started again so that the play takes the new sample rows into its database.
    s.start(s.home);
    // Edits a copy of the database and hands it back whole through setDatabase.
    const auto change = [&](const std::function<void(QList<Record>&)>& edit) {
        auto database = s.runtime->database();
        edit(database[u"Big"_qs]);
        s.runtime->setDatabase(std::move(database));
    };
    change([](QList<Record>& rows) {
        rows.removeFirst();
        rows.append(Record{{u"Name"_qs, u"Zed before"_qs}, {u"Amount"_qs, u"5"_qs}});
    });
    s.runtime->sortList(s.list, 0, false);
    change([](QList<Record>& rows) {
        rows.append(Record{{u"Name"_qs, u"Zed during"_qs}, {u"Amount"_qs, u"6"_qs}});
    });
    s.untilSorted();

    const QList<Record> held = s.runtime->database().value(u"Big"_qs);
    // The file's 1,000 rows, less the deleted one, plus the two saved make 1,001. The table keeps
    // the saved rows behind the file's 999, while the list sorts them in among the others.
    ASSERT_EQ(held.size(), 1001);
    EXPECT_EQ(held.at(999).value(u"Name"_qs), u"Zed before");
    EXPECT_EQ(held.at(1000).value(u"Name"_qs), u"Zed during");
    EXPECT_FALSE(held.contains(Record{{u"Name"_qs, u"Name 0000"_qs}, {u"Amount"_qs, u"0"_qs}}));
    const QList<QStringList> shown = s.runtime->listRows().value(s.list->id);
    ASSERT_EQ(shown.size(), 1001);
    EXPECT_EQ(shown.at(0), (QStringList{u"Zed during"_qs, u"6"_qs, QString()}));
    EXPECT_EQ(shown.at(1), (QStringList{u"Zed before"_qs, u"5"_qs, QString()}));
    EXPECT_EQ(shown.at(2), (QStringList{u"Name 0999"_qs, u"963"_qs, QString()}));
    EXPECT_EQ(shown.last(), (QStringList{u"Name 0001"_qs, u"37"_qs, QString()}));
    EXPECT_EQ(s.runtime->notice(), u"Sorted all 1,000 rows by Name \u2014 the first 1,000 are in hand.");
}

TEST(Sorting, RowsInHandAreSortedInMemory)
{
    Sorting s;
    // Without a project folder there is no file to sort, so the three rows held are sorted and
    // 1,000 - 3 = 997 stay out.
    s.runtime->setProjectURL(std::nullopt);
    s.runtime->sortList(s.list, 1, false);
    const QList<QStringList> shown = s.runtime->listRows().value(s.list->id);
    EXPECT_EQ(shown.first(), (QStringList{u"c"_qs, u"3"_qs, QString()}));
    EXPECT_EQ(s.runtime->notice(), u"Sorted the 3 rows in hand \u2014 the other 997 are still on disk.");

    // A column beyond the table's columns sorts the shown rows as text, leaving them as they are.
    s.runtime->setNotice(std::nullopt);
    s.runtime->sortList(s.list, 7, true);
    EXPECT_EQ(s.runtime->listRows().value(s.list->id), shown);
}

TEST(Sorting, AFileThatCannotBeReadSaysSo)
{
    Sorting s;
    QFile::remove(s.folder.filePath(u"data/big.csv"_qs));
    EXPECT_FALSE(s.runtime->bigTableFile(s.project->schema.tables.first()));
    // The path now exists but is a folder, which is not taken for the table's file either.
    QDir(s.folder.path()).mkpath(u"data/big.csv"_qs);
    EXPECT_FALSE(s.runtime->bigTableFile(s.project->schema.tables.first()));
}

} // namespace
