/*
 * Drives table files through a ProjectStore's two-step import and checks what comes out. A file is
 * first read into a pending import that holds the candidates, the chosen ones and the names
 * proposed for them. A test then takes that as it stands or edits a copy of it, and hands it to
 * the import, whose callback gives the names of the tables that arrived. Both steps answer later,
 * so the helpers spin until the answer is there before anything is checked. Results are read from
 * the schema, the status message, the log, the undo count and the data folder beside the project.
 */
#include "store/StoreSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include <sqlite3.h>

using namespace kv;
using namespace kv::test;

namespace {

// Reads the file for import on the store's worker and waits for the reading, as a window does.
bool prepared(ProjectStore& store, const QString& path)
{
    bool done = false;
    bool read = false;
    // The answer is stored before the flag is raised, so the wait below cannot end while `read`
    // still holds its starting value.
    auto follow = store.prepareImport(path).then([&](bool answer) {
        read = answer;
        done = true;
    });
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and so
    // do not compile in a function that returns bool.
    EXPECT_TRUE(kv::test::spinUntil([&] { return done; }));
    return read;
}

// "Customer,Amount" and `rows` rows; every `breakEvery`-th customer holds a line break.
QByteArray ordersCSV(int rows, int breakEvery = 0)
{
    QByteArray csv = "Customer,Amount\n";
    for (int i = 0; i < rows; ++i) {
        // The test for a positive `breakEvery` comes first and keeps the default 0 out of the
        // modulo. Row 0 counts as broken whenever breaks are asked for: 2500 rows with
        // `breakEvery` 1000 break at rows 0, 1000 and 2000.
        const bool broken = breakEvery > 0 && i % breakEvery == 0;
        // A broken customer is quoted, so its line break belongs to the value and does not end the
        // record. Amounts run from 0.50 to 96.50 and start over: row 98 gets 1.50.
        csv +=
            (broken ? "\"Line " + QByteArray::number(i) + "\nnext\"" : "Customer " + QByteArray::number(i)) +
            "," + QByteArray::number(i % 97) + ".50\n";
    }
    return csv;
}

// Keeps one store, its project folder and the last answer of an import together. The store sits
// behind a pointer in `f`, so a test can destroy it while an import is running.
struct ImportFixture
{
    StoreFixture f;
    QString folder;
    // Unset means the callback has not run; an empty list means it ran and no table arrived. The
    // tests depend on telling these two apart.
    std::optional<QStringList> arrived;

    // With `saved` false the store gets no document URL, so an import that needs a data file has
    // no folder to put it in.
    ImportFixture(bool saved = true)
    {
        folder = f.path(u"Shop.kelvaster"_qs);
        if (saved) {
            QDir().mkpath(folder);
            f.store->setDocumentURL(folder);
        }
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = f.path(name);
        writeFile(path, bytes);
        return path;
    }

    // Prepares the file, chooses every candidate and waits for the import to end.
    QStringList importAll(const QString& path)
    {
        prepared(*f.store, path);
        EXPECT_TRUE(f.store->pendingImport());
        // A copy, so choosing candidates here leaves the store's own pending import as the reading
        // made it.
        auto pending = *f.store->pendingImport();
        for (const auto& c : pending.reading.candidates)
            pending.chosen.insert(c.name);
        return run(pending);
    }

    // Runs the import with exactly the choices and names in `pending`, which need not match what
    // the store holds as pending.
    QStringList run(const ProjectStore::PendingImport& pending)
    {
        // Clears the answer of an earlier run; otherwise the wait below would end at once with the
        // old names.
        arrived.reset();
        f.store->importChosenTables(pending, [this](QStringList names) { arrived = names; });
        EXPECT_TRUE(spinUntil([&] { return arrived.has_value(); }));
        return arrived.value_or(QStringList{u"(never called)"_qs});
    }
};

// Writes a real SQLite file with one text column and two rows per table. It returns void so that
// the ASSERT macros may be used in it.
void makeDatabase(const QString& path, const QStringList& tables)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    for (const auto& t : tables) {
        // Both statements travel in one string, which sqlite3_exec runs in turn. The table name is
        // put in double quotes so that SQLite takes it as an identifier.
        const QByteArray sql = "CREATE TABLE \"" + t.toUtf8() + "\" (Name TEXT); INSERT INTO \"" +
                               t.toUtf8() + "\" VALUES ('a'), ('b');";
        ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

} // namespace

TEST(TableImportStoreTest, PreparingProposesFreeNamesAndChoosesALoneTable)
{
    ImportFixture x;
    auto& store = *x.f.store;
    // The plain name and the one ending in 2 are both taken, so the proposal has to go on to 3.
    store.project()->schema.tables = {makeTable(u"Customers"_qs, {}), makeTable(u"Customers2"_qs, {})};
    prepared(store, x.file(u"customers.csv"_qs, ordersCSV(3)));
    ASSERT_TRUE(store.pendingImport());
    const auto& pending = *store.pendingImport();
    ASSERT_EQ(pending.reading.candidates.size(), 1);
    const QString name = pending.reading.candidates.first().name;
    // With a single candidate there is nothing to pick between, so it is chosen from the start.
    EXPECT_EQ(pending.chosen, QSet<QString>{name});
    EXPECT_EQ(pending.names.value(name), name + u'3');
}

TEST(TableImportStoreTest, AFileReadForAChosenTableWithItsColumnsIsOfferedIntoIt)
{
    ImportFixture x;
    auto& store = *x.f.store;
    // The file's header is Customer,Amount, while this table has the two the other way round and
    // in lower case. Its one old row shows later whether rows are replaced or added.
    store.project()->schema.tables = {makeTable(u"Parts"_qs, {u"amount"_qs, u"customer"_qs}, {{u"1"_qs, u"Old"_qs}}),
                                      makeTable(u"Notes"_qs, {u"Text"_qs})};
    // Reads a file with or without a table named as its destination, and returns a copy of the
    // pending import, so a later reading cannot change what the test holds.
    const auto preparedInto = [&](const QString& file, const std::optional<QString>& into) {
        bool done = false;
        auto follow = store.prepareImport(x.file(file, ordersCSV(3)), into).then([&](bool) { done = true; });
        EXPECT_TRUE(spinUntil([&] { return done; }));
        EXPECT_TRUE(store.pendingImport());
        return store.pendingImport().value_or(ProjectStore::PendingImport{});
    };
    // Columns that are the chosen table's, in another order and letter case: proposed into it.
    auto pending = preparedInto(u"orders.csv"_qs, u"Parts"_qs);
    ASSERT_EQ(pending.reading.candidates.size(), 1);
    const QString candidate = pending.reading.candidates.first().name;
    EXPECT_EQ(pending.names.value(candidate), u"Parts"_qs);
    EXPECT_TRUE(pending.chosen.contains(candidate));
    EXPECT_EQ(x.run(pending), QStringList{u"Parts"_qs});
    EXPECT_EQ(store.project()->schema.tableNames(), (QStringList{u"Parts"_qs, u"Notes"_qs}));
    // Three rows and not four: the file's rows take the place of the old one.
    EXPECT_EQ(store.project()->schema.table(u"Parts"_qs)->sampleRows.size(), 3);
    // Other columns, or no chosen table: a table of its own.
    store.setPendingImport(std::nullopt);
    EXPECT_NE(preparedInto(u"other.csv"_qs, u"Notes"_qs).names.value(u"other"_qs), u"Notes"_qs);
    // Dropped first, so that the pending import looked at next can only come from the new reading.
    store.setPendingImport(std::nullopt);
    // Parts still has matching columns, yet the file keeps its own name: without a chosen table, a
    // match of columns alone does not lead into an existing one.
    EXPECT_EQ(preparedInto(u"orders.csv"_qs, std::nullopt).names.value(candidate), candidate);
}

TEST(TableImportStoreTest, NamesProposedInOneImportNeverMeet)
{
    ImportFixture x;
    auto& store = *x.f.store;
    store.project()->schema.tables = {makeTable(u"Orders"_qs, {})};
    const QString path = x.f.path(u"shop.sqlite"_qs);
    // Orders is taken by the project, so that candidate is offered as Orders2. This in turn takes
    // the name of the file's own Orders2, which gets another 2 and becomes Orders22. Items meets
    // nothing and stays.
    makeDatabase(path, {u"Orders"_qs, u"Orders2"_qs, u"Items"_qs});
    prepared(store, path);
    ASSERT_TRUE(store.pendingImport());
    const auto& pending = *store.pendingImport();
    EXPECT_TRUE(pending.chosen.isEmpty()) << "three tables: the person chooses";
    EXPECT_EQ(pending.names.value(u"Orders"_qs), "Orders2");
    EXPECT_EQ(pending.names.value(u"Orders2"_qs), "Orders22");
    EXPECT_EQ(pending.names.value(u"Items"_qs), "Items");

    // Two candidates the person gave one name arrive as two tables.
    auto edited = pending;
    edited.chosen = {u"Orders"_qs, u"Items"_qs};
    edited.names = {{u"Orders"_qs, u"Stock"_qs}, {u"Items"_qs, u"Stock"_qs}};
    // The clash is settled again when the import runs, since edited names have not been through
    // the proposal step.
    EXPECT_EQ(x.run(edited), (QStringList{"Stock", "Stock2"}));
}

TEST(TableImportStoreTest, AFileTheReadersCannotReadIsReported)
{
    ImportFixture x;
    prepared(*x.f.store, x.file(u"notes.docx"_qs, "not a table"));
    EXPECT_FALSE(x.f.store->pendingImport());
    ASSERT_TRUE(x.f.store->statusMessage());
    // Log and status line carry the same sentence; the log only adds the prefix.
    EXPECT_EQ(logMessages(*x.f.store).first(), u"Import: "_qs + *x.f.store->statusMessage());
}

// 2,000 rows is the last size kept whole in the project; the next test goes one row over.
TEST(TableImportStoreTest, TwoThousandRowsStayInTheProject)
{
    ImportFixture x;
    auto& store = *x.f.store;
    QSignalSpy work(&store, &ProjectStore::workChanged);
    EXPECT_EQ(x.importAll(x.file(u"orders.csv"_qs, ordersCSV(2000))), QStringList{"Orders"});
    const auto table = *store.project()->schema.table(u"Orders"_qs);
    EXPECT_EQ(table.sampleRows.size(), 2000);
    EXPECT_EQ(table.source.kind, TableSource::Kind::local);
    EXPECT_EQ(logMessages(store).first(), "Imported Orders — 2 columns, 2,000 rows");
    EXPECT_EQ(store.statusMessage(), "Imported Orders.");
    EXPECT_FALSE(store.work());
    // At least one change when work begins and one when it is cleared.
    EXPECT_GE(work.count(), 2);
    EXPECT_EQ(store.undoCount(), 1);
    // No data folder may be made for a table that does not need one.
    EXPECT_FALSE(QDir(x.folder + u"/data"_qs).exists());
}

TEST(TableImportStoreTest, ABigTableGoesToACommaSeparatedDataFile)
{
    ImportFixture x;
    auto& store = *x.f.store;
    QList<WorkProgress> progress;
    QObject::connect(&store, &ProjectStore::workChanged, [&] {
        // The signal also comes when work has ended and there is no progress to read.
        if (store.work()) progress.append(*store.work());
    });
    // No value holds a comma, so the replacement touches separators alone. Commas in the data file
    // then prove that the rows were written anew and the source was not just copied.
    x.importAll(x.file(u"orders.tsv"_qs, ordersCSV(2001).replace(',', '\t')));
    const auto table = *store.project()->schema.table(u"Orders"_qs);
    // The project keeps the first 300 rows as a sample, while the source records the full count of
    // 2,001.
    EXPECT_EQ(table.sampleRows.size(), 300);
    EXPECT_EQ(table.source.kind, TableSource::Kind::file);
    EXPECT_EQ(table.source.fileName, "Orders.csv");
    EXPECT_EQ(table.source.delimiter, ",");
    EXPECT_EQ(table.source.knownRowCount, 2001);
    const QByteArray data = readFile(x.folder + u"/data/Orders.csv"_qs);
    EXPECT_TRUE(data.startsWith("Customer,Amount\nCustomer 0,")) << data.left(60).constData();
    // 2,001 rows and the header, each ending in one line feed, as no value here holds a break.
    EXPECT_EQ(data.count('\n'), 2002);
    EXPECT_EQ(logMessages(store).first(),
              "Imported Orders — 2 columns, 300 of 2,001 rows in data/Orders.csv");

    // The reading of the file comes first, with nothing to count yet; then the copy of its rows.
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.first(), (WorkProgress{u"Reading orders.tsv"_qs, 0, 0}));
    EXPECT_TRUE(progress.contains(WorkProgress{u"Reading orders.tsv"_qs, 0, 2001}));
    EXPECT_EQ(progress.last().done, 2001);
}

TEST(TableImportStoreTest, LineBreaksInABigTableAreCounted)
{
    // Of 2,500 rows, every 1000th gives three breaks and every 2500th only row 0, which covers the
    // plural and the singular wording.
    for (const auto& [every, note] :
         std::vector<std::pair<int, const char*>>{{1000, "Orders: 3 values had a line break in it"},
                                                  {2500, "Orders: 1 value had a line break in it"}}) {
        ImportFixture x;
        x.importAll(x.file(u"orders.csv"_qs, ordersCSV(2500, every)));
        const auto messages = logMessages(*x.f.store);
        EXPECT_TRUE(messages.first().startsWith(QString::fromUtf8(note))) << messages.first().toStdString();
        EXPECT_TRUE(messages.first().endsWith(u"which is what lets a file this size be read on a phone."));
    }
}

TEST(TableImportStoreTest, ABigTableInAnUnsavedProjectWaitsForASave)
{
    ImportFixture x(false);
    const QStringList arrived = x.importAll(x.file(u"orders.csv"_qs, ordersCSV(5000)));
    EXPECT_TRUE(arrived.isEmpty()) << "the caller hears that nothing came";
    EXPECT_EQ(x.f.store->statusMessage(), "Save the project first, then data files have somewhere to live.");
    EXPECT_TRUE(x.f.store->project()->schema.tables.isEmpty());
    EXPECT_FALSE(x.f.store->work());
}

TEST(TableImportStoreTest, ChoosingNothingStillAnswers)
{
    ImportFixture x;
    prepared(*x.f.store, x.file(u"orders.csv"_qs, ordersCSV(3)));
    auto pending = *x.f.store->pendingImport();
    pending.chosen.clear();
    // An unchanged revision shows that an empty choice is answered without touching the project.
    const qint64 revision = x.f.store->revision();
    EXPECT_TRUE(x.run(pending).isEmpty());
    EXPECT_EQ(x.f.store->revision(), revision);
}

TEST(TableImportStoreTest, ATableOfTheSameNameIsRefreshedAndKeepsItsTypes)
{
    ImportFixture x;
    auto& store = *x.f.store;
    auto existing = makeTable(u"orders"_qs, {u"customer"_qs, u"Amount"_qs, u"Gone"_qs});
    // Text and four places are unlike what cells such as 0.50 and 1.50 suggest, so types taken
    // from the file would show up below.
    existing.columns[1].type = ColumnType::text;
    existing.columns[1].scale = 4;
    store.project()->schema.tables = {makeTable(u"First"_qs, {}), existing};
    prepared(store, x.file(u"orders.csv"_qs, ordersCSV(3)));
    auto pending = *store.pendingImport();
    // A taken name is not proposed by itself, so the test sets it. It differs from the table's own
    // name in case only, which still has to count as the same table.
    pending.names[pending.reading.candidates.first().name] = u"Orders"_qs;
    x.run(pending);
    const auto& tables = store.project()->schema.tables;
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[1].name, "orders");
    // The columns follow the file, so Gone is dropped, but those that stay keep the project's
    // spelling: customer, not Customer.
    EXPECT_EQ(tables[1].columnNames(), (QStringList{"customer", "Amount"}));
    EXPECT_EQ(tables[1].columns[1].type, ColumnType::text);
    EXPECT_EQ(tables[1].columns[1].scale, 4);
    EXPECT_EQ(
        logMessages(store).first(),
        "Refreshed orders from orders.csv — 3 rows. The columns keep the types this project gave them.");
}

TEST(TableImportStoreTest, AFileGoneBeforeTheImportIsRefused)
{
    ImportFixture x;
    auto& store = *x.f.store;
    const QString path = x.file(u"orders.csv"_qs, ordersCSV(3));
    prepared(store, path);
    // The import goes back to the file on disk, so a finished reading is not enough to carry it
    // through.
    QFile::remove(path);
    EXPECT_TRUE(x.run(*store.pendingImport()).isEmpty());
    // The reason stands in the sentence, not in the log alone.
    ASSERT_TRUE(store.statusMessage());
    EXPECT_TRUE(store.statusMessage()->startsWith("Nothing was imported. Refused Orders: "))
        << store.statusMessage()->toStdString();
    // With their openings cut off, both texts must be the same: the table's name and the reason.
    EXPECT_EQ(store.statusMessage()->mid(QStringLiteral("Nothing was imported. Refused ").size()),
              logMessages(store).first().mid(QStringLiteral("Import refused ").size()));
    EXPECT_TRUE(logMessages(store).first().startsWith("Import refused Orders: "));
    EXPECT_TRUE(store.project()->schema.tables.isEmpty());
}

TEST(TableImportStoreTest, ASparseFileIsRefusedWithItsReasonInTheSentence)
{
    ImportFixture x;
    auto& store = *x.f.store;
    // A header, one row, then 64 MiB of nothing: a hole in the file reads as NUL bytes without end
    // of line.
    const QString path = x.file(u"sparse.csv"_qs, "Name,City\nAnn,Graz\n");
    {
        // The block closes the file object before the import opens the path. Growing the file
        // leaves its first lines as they are, so a candidate is still found and the refusal comes
        // from the import.
        QFile file(path);
        ASSERT_TRUE(file.resize(64LL * 1024 * 1024));
    }
    const QStringList imported = x.importAll(path);
    EXPECT_TRUE(imported.isEmpty());
    ASSERT_TRUE(store.statusMessage());
    const QString told = *store.statusMessage();
    EXPECT_TRUE(told.startsWith("Nothing was imported. Refused Sparse: ")) << told.toStdString();
    EXPECT_TRUE(told.contains(u"16 MB"_qs)) << told.toStdString();
    EXPECT_TRUE(store.project()->schema.tables.isEmpty());
}

TEST(TableImportStoreTest, ACutDataFileIsNeverReportedAsTheWhole)
{
    StoreFixture f;
    auto sheet = makeTable(u"Sheet1"_qs, {u"A"_qs, u"B"_qs});
    for (int i = 0; i < 300; ++i)
        sheet.sampleRows.append({QString::number(i), QString()});
    sheet.source.kind = TableSource::Kind::file;
    sheet.source.fileName = u"Sheet1.csv"_qs;
    sheet.source.knownRowCount = 20000;
    std::optional<QStringList> arrived;
    // Calls the last step directly, without a reading. Two cuts are in play: 20,000 of 50,000 rows
    // reached the data file, and 300 of those are in the project. The log must tell them apart.
    f.store->applyImport({{sheet, 50000, 20000}}, f.path(u"book.xlsx"_qs), {}, {},
                         [&](QStringList names) { arrived = names; });
    EXPECT_EQ(logMessages(*f.store),
              (QStringList{"Sheet1: first 20,000 of 50,000 rows kept.",
                           "Imported Sheet1 — 2 columns, 300 of 20,000 rows in data/Sheet1.csv"}));
    // Checked without a wait, so the callback has to run before applyImport returns.
    EXPECT_EQ(arrived, QStringList{"Sheet1"});
}

TEST(TableImportStoreTest, AWindowClosedDuringTheCopyStillAnswersAndKeepsTheFile)
{
    ImportFixture x;
    prepared(*x.f.store, x.file(u"orders.csv"_qs, ordersCSV(3000)));
    // Copied, because the store that owns the pending import is destroyed below.
    const auto pending = *x.f.store->pendingImport();
    std::optional<QStringList> arrived;
    x.f.store->importChosenTables(pending, [&](QStringList names) { arrived = names; });
    // Destroys the store right after the start. The fixture's run() would not do, as it waits for
    // the answer first.
    x.f.store.reset();
    ASSERT_TRUE(spinUntil([&] { return arrived.has_value(); }));
    EXPECT_TRUE(arrived->isEmpty());
    EXPECT_TRUE(QFileInfo::exists(x.folder + u"/data/Orders.csv"_qs));
}

// The copy stops at its next batch once the owner cancels: nothing of it reaches the project or the
// data folder, and an earlier data file of the same table stays as it was.
TEST(TableImportStoreTest, ACancelDuringTheCopyLeavesTheProjectAndItsFilesAsTheyWere)
{
    for (const bool refreshing : {false, true}) {
        SCOPED_TRACE(refreshing ? "refreshing a table" : "a new table");
        ImportFixture x;
        auto& store = *x.f.store;
        // Large enough that the cancel, sent at the first counted rows, falls well before the end
        // of the copy.
        const QString csv = x.file(u"orders.csv"_qs, ordersCSV(400000));
        QByteArray before;
        if (refreshing) {
            // More than 2,000 rows, so the earlier import leaves a data file whose bytes can be
            // compared afterwards.
            x.importAll(x.file(u"small/orders.csv"_qs, ordersCSV(2500)));
            before = readFile(x.folder + u"/data/Orders.csv"_qs);
            ASSERT_FALSE(before.isEmpty());
        }
        const auto tables = store.project()->schema.tables;
        const auto undo = store.undoCount();
        ASSERT_TRUE(prepared(store, csv));
        auto pending = *store.pendingImport();

        qint64 doneAtCancel = 0;
        const auto watch = QObject::connect(&store, &ProjectStore::workChanged, [&] {
            // A `done` above 0 means rows are already being copied. Testing `doneAtCancel` makes
            // the cancel go out once, even if more progress arrives.
            if (store.work() && store.work()->done > 0 && doneAtCancel == 0) {
                doneAtCancel = store.work()->done;
                store.cancelImport();
            }
        });
        EXPECT_TRUE(x.run(pending).isEmpty());
        QObject::disconnect(watch);

        EXPECT_GT(doneAtCancel, 0);
        EXPECT_LT(doneAtCancel, 400000);
        EXPECT_FALSE(store.work());
        EXPECT_FALSE(store.isImporting());
        EXPECT_EQ(store.project()->schema.tables, tables);
        EXPECT_EQ(store.undoCount(), undo);
        EXPECT_EQ(store.statusMessage(), "Import stopped — nothing of orders.csv was kept.");
        // In the second round the earlier import has logged too, so the first message is the
        // newest.
        EXPECT_EQ(logMessages(store).first(), "Import stopped — nothing of orders.csv was kept.");
        const QDir data(x.folder + u"/data"_qs);
        if (refreshing) {
            // Hidden files are listed as well, so a half-written copy under a hidden name would be
            // noticed.
            EXPECT_EQ(data.entryList(QDir::Files | QDir::Hidden), QStringList{"Orders.csv"});
            EXPECT_EQ(readFile(data.filePath(u"Orders.csv"_qs)), before);
        } else {
            EXPECT_FALSE(data.exists());
        }
    }
}
