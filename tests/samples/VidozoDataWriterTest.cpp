/*
 * Checks the writer that fills a folder with the example's CSV files: how many rows a table gets,
 * which files appear, what progress is reported and what the files hold. The tests call write with
 * a folder, the small flag, an optional set of wanted file names, a report callback and a fixed
 * clock, then look at the result and at the folder. The clock is fixed so that the contents can be
 * compared from one run to the next. The tests share no state, since those that write do so in
 * temporary folders of their own.
 */
#include "samples/VidozoData.h"
#include "samples/VidozoDataSupport.h"
#include "samples/VidozoExampleRowCounts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::VidozoData;

namespace {

// One call of the progress callback, kept so that the order and the values can be checked once
// write has returned.
struct Report
{
    QString label;
    double fraction;
};

// Lists the plain files directly in the folder, sorted by name, so the result can be compared with
// a list written in alphabetical order, such as balances.csv before work-days.csv. A folder that
// does not exist gives an empty list.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(VidozoDataWriter, RowCountsComeFromOneTable)
{
    // The flag picks the scale: 1000 rows against 1000000 for InvoiceItems. A name without a count
    // gives 0, and the match minds upper and lower case, as invoiceitems shows beside
    // InvoiceItems.
    const std::tuple<const char*, bool, int> cases[] = {
        {"InvoiceItems", true, 1000},   {"InvoiceItems", false, 1000000}, {"Employees", true, 2},
        {"TimeEntries", false, 600000}, {"ReceiptScans", true, 0},        {"invoiceitems", true, 0},
        {"Balances", true, 2},
    };
    for (const auto& [name, small, expected] : cases)
        EXPECT_EQ(vidozoRowCount(QString::fromLatin1(name), small), expected) << name;
}

TEST(VidozoDataWriter, WritesEveryFileAndReportsSharesOfRows)
{
    QTemporaryDir root;
    // Neither of the two nested folders exists yet, so write has to make both.
    const QString folder = root.filePath(u"Vidozo.kelvaster/data"_qs);
    QList<Report> reports;
    const auto result = write(
        folder, true, std::nullopt,
        [&](const QString& label, double fraction) {
            reports.append({label, fraction});
        },
        test::mondayClock());
    ASSERT_TRUE(result) << result.error().message.toStdString();
    EXPECT_TRUE(missingFiles(folder).isEmpty());
    EXPECT_EQ(filesIn(folder).size(), 20);

    // Nineteen tables and the closing Done make 20 reports. Balances has no label here although
    // balances.csv is one of the 20 files.
    const QStringList labels = {"Customers",    "Quotes",    "Orders",   "DeliveryNotes", "DeliveryItems",
                                "InvoiceItems", "Invoices",  "Tickets",  "TicketEntries", "Employees",
                                "Payslips",     "Stampings", "WorkDays", "ExpenseClaims", "ExpenseLines",
                                "Receipts",     "Projects",  "Jobs",     "TimeEntries",   "Done"};
    // A wrong size must end the test here, because the code below reads up to reports[19].
    ASSERT_EQ(reports.size(), labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i)
        EXPECT_EQ(reports[i].label, labels[i]);
    EXPECT_DOUBLE_EQ(reports[0].fraction, 0.0);
    // A fraction is the rows of the steps before this one divided by the total, 3884 in the small
    // set. Before Invoices lie 1840 rows, 1000 of them invoice items, which gives about 0.47.
    // Before TimeEntries lie 3284, which leaves 600 for that last table.
    EXPECT_DOUBLE_EQ(reports[6].fraction, 1840.0 / 3884.0);
    EXPECT_DOUBLE_EQ(reports[18].fraction, 3284.0 / 3884.0);
    EXPECT_DOUBLE_EQ(reports[19].fraction, 1.0);
}

TEST(VidozoDataWriter, WritesOnlyTheWantedFiles)
{
    struct Case
    {
        // An empty set differs from no set: the empty one wants no file at all, while std::nullopt
        // writes all of them.
        QSet<QString> only;
        QStringList written;
    };
    // Asking for balances.csv gives work-days.csv as well, while invoices.csv comes without
    // invoice-items.csv.
    const Case cases[] = {
        {{u"jobs.csv"_qs}, {u"jobs.csv"_qs}},
        {{u"balances.csv"_qs}, {u"balances.csv"_qs, u"work-days.csv"_qs}},
        {{u"invoices.csv"_qs}, {u"invoices.csv"_qs}},
        {{}, {}},
    };
    // The full write and the partial ones use the same clock, because the contents depend on the
    // day and the hashes are compared across the folders.
    const FixedClock clock = test::mondayClock();
    QTemporaryDir all;
    ASSERT_TRUE(write(all.path(), true, std::nullopt, {}, clock));
    for (const Case& c : cases) {
        QTemporaryDir folder;
        int reports = 0;
        ASSERT_TRUE(write(
            folder.path(), true, c.only, [&](const QString&, double) { ++reports; }, clock));
        // The number of reports stays at 20 whether one file, two or none is written, so a
        // listener sees the same steps each time.
        EXPECT_EQ(reports, 20);
        EXPECT_EQ(filesIn(folder.path()), c.written);
        // A file written alone is the same as the one written with all the others.
        for (const QString& name : c.written)
            EXPECT_EQ(test::sha256Hex(folder.filePath(name)), test::sha256Hex(all.filePath(name)))
                << name.toStdString();
    }
}

TEST(VidozoDataWriter, AFolderThatCannotBeMadeFailsBeforeAnyReport)
{
    QTemporaryDir root;
    // A plain file stands where a parent folder would be needed, so the path file/data below it
    // cannot be made.
    QFile blocker(root.filePath(u"file"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    int reports = 0;
    const auto result = write(
        root.filePath(u"file/data"_qs), true, std::nullopt, [&](const QString&, double) { ++reports; },
        test::mondayClock());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, VidozoDataFailure::Kind::folderNotCreated);
    EXPECT_TRUE(result.error().message.startsWith(u"Could not create the data folder “"_qs));
    // No report at all shows that the folder is made before the first label goes out.
    EXPECT_EQ(reports, 0);
}

// The small data set of a fixed day and time, byte for byte. A change here changes the data every
// copy of the example holds; the hand-checked cases of the other tests say whether it is right.
TEST(VidozoDataWriter, SmallDataSetOfAFixedDayIsStable)
{
    QTemporaryDir folder;
    ASSERT_TRUE(write(folder.path(), true, std::nullopt, {}, test::mondayClock(18, 0)));
    // Pairs each of the 20 files with the SHA-256 hash of its bytes. A change of a single
    // character, a line ending or the order of rows gives another hash.
    const std::pair<const char*, const char*> golden[] = {
        {"customers.csv", "6a11e73c7278f53aaad2a652c97fb2ca26147abad9a75f3928876f18c71b46f8"},
        {"quotes.csv", "2bc7de1a4d31f18e1dd71cdda02c82711316bbda4b5034fd218aa44654e784d5"},
        {"orders.csv", "d955797a29baab113814a4f7e1a934714e86264e018335cbc70b8d2771637eb8"},
        {"delivery-notes.csv", "8bb1a66104e1c0cc1c101c8b5b2d01ea3cbe36921de219b15df3d60f5e1d80ee"},
        {"delivery-items.csv", "b62d378d0a4f27a5e59cd2639ae021d7e7bc9b4dda0df2c9d7930bc9a0a35c58"},
        {"invoices.csv", "e8331f7bb03541eaad3faed521ad6a503cab10e43c0746cf2cf8ee9207709ce7"},
        {"invoice-items.csv", "29dc397b9a5b831be66400f7035072ec1890a5c3d22c421ec96db2cda1d33086"},
        {"stampings.csv", "70cf6001f35a07b55da4bcb9dff00a081734e4c523a5c2bdc231eddb0a04ab4a"},
        {"work-days.csv", "347e8a6b4cce5cd933bb756b9c9ddd21c3c42c8b391d385909d18063d647cec5"},
        {"balances.csv", "837a7bee4d709b14fe13824872459417183b666ab93dc123fc14df4d492a5dd2"},
        {"tickets.csv", "4b22f06d7ab371bece4ebe6524d761e2461a2d1520245eceaa73df46e9f048e5"},
        {"ticket-entries.csv", "93d3d2fb1cbe0ab3e7d248c88f28e9249e0bb626d868409bb52d8b0f0581d670"},
        {"employees.csv", "52e205c46250d35f724d7cf967484eb9fa4b5f3b131e604579773cb7f0b2960d"},
        {"payslips.csv", "8026b0768e5105028e102db0b1a3fbcbb81f3af27b93facc65eb379510dc9a16"},
        {"expense-claims.csv", "c04fbc88b5c6cc08a6d645b826c7523107189125c1730cc81d846c3719cae0ca"},
        {"expense-lines.csv", "3dca067cd8de8287b4ed70e59312123e9f3623965a9d9d072d1bbde2aed468a4"},
        {"receipts.csv", "6da8e982015cb3e919c8d5a8db35b0d48aaabd71ffa2f07b75686deac5121bef"},
        {"projects.csv", "cb7011ccf28a7f23d4241d005fd08a99ce27a6a63ad832aaa5dc2255873a43d1"},
        {"jobs.csv", "fa1760cbd3e9282f320b2f64c8585719be4765842c4eca0a5b3108a381a2eec7"},
        {"time-entries.csv", "bf5541f6cb0116e432adac80681d3db827c6e63c298053b579bd0e682a4d25ab"},
    };
    // Expecting instead of asserting lets the loop go on, so one run names all the files that
    // changed and not just the first.
    for (const auto& [name, hash] : golden)
        EXPECT_EQ(test::sha256Hex(folder.filePath(QString::fromLatin1(name))), QByteArray(hash)) << name;
}
