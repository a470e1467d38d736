// The table import's work away from the main thread, without a store: a big table is copied into its
// data file, which takes its name only when the import is through, and a stopped import leaves no
// file and no folder it made behind.

#include "import/TableImportJob.h"

#include "import/ImportSupport.h"
#include "support/Eventually.h"
#include "support/TaskResult.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// A file of 2,500 orders, its one table to be imported as "Orders" into the data file "Orders.csv"
// of a data folder not made yet.
struct OrdersImport
{
    QTemporaryDir dir;
    QString dataFolder = dir.filePath(u"data"_qs);
    TableImport::ImportJob job;

    OrdersImport()
    {
        QByteArray text = "Name,Amount\n";
        for (int i = 0; i < 2500; ++i)
            text += "Order " + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
        const QString source = dir.filePath(u"orders.csv"_qs);
        QFile file(source);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        const auto reading = TableImport::read(source);
        EXPECT_TRUE(reading);
        job.url = source;
        if (reading) {
            job.reading = *reading;
            job.candidates = reading->candidates;
        }
        job.tableNames = {u"Orders"_qs};
        job.fileNames = {u"Orders.csv"_qs};
        job.dataFolder = dataFolder;
        job.dataFolderExisted = false;
        job.stop = std::make_shared<std::atomic<bool>>(false);
    }
};

} // namespace

TEST(TableImportJob, ABigTableArrivesInItsDataFileUnderItsOwnName)
{
    OrdersImport x;
    QObject owner;
    QList<qint64> told;
    const auto outcome = test::finish(
        TableImport::runImport(x.job, {&owner, [&](qint64 done, qint64) { told.append(done); }}));
    ASSERT_EQ(outcome.tables.size(), 1);
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u"; "_qs).toStdString();
    const TableImport::ImportedTable& imported = outcome.tables.first();
    EXPECT_EQ(imported.table.name, u"Orders"_qs);
    EXPECT_EQ(imported.table.source.kind, TableSource::Kind::file);
    EXPECT_EQ(imported.table.source.fileName, u"Orders.csv"_qs);
    EXPECT_EQ(imported.total, 2500);
    EXPECT_EQ(imported.written, 2500);
    EXPECT_EQ(imported.table.sampleRows.size(), 300);
    // The staged copy took the table's file name: nothing else is left in the folder.
    EXPECT_EQ(QDir(x.dataFolder).entryList(QDir::Files | QDir::Hidden), QStringList{u"Orders.csv"_qs});
    QFile copy(QDir(x.dataFolder).filePath(u"Orders.csv"_qs));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll().count('\n'), 2501);
    // The count of rows done arrives on the main thread, the last one with every row.
    EXPECT_TRUE(test::eventually([&] { return !told.isEmpty() && told.last() == 2500; }));
}

TEST(TableImportJob, AStoppedImportLeavesNoFileAndNoFolderItMade)
{
    OrdersImport x;
    QObject owner;
    // The owner stops the import as soon as it hears of the first rows copied.
    const auto outcome =
        test::finish(TableImport::runImport(x.job, {&owner, [&](qint64, qint64) { x.job.stop->store(true); }}));
    EXPECT_TRUE(outcome.tables.isEmpty());
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(x.dataFolder));
}
