/*
 * Drives the store's table commands and checks what they leave in the project, the status message
 * and the undo or revision counts. The reference tests build a NestedFixture project, add controls
 * to it and hand it to a StoreFixture. The store changes those same objects, so the tests read the
 * results through their own pointers. The file tests use FileTableFixture, which writes a real CSV
 * into a project folder. A reload of such a table answers later through a callback, so these tests
 * wait for the answer before they read the rows.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPicker.h"
#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/AppArea.h"
#include "storage/ProjectIO.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace kv;
using namespace kv::test;

TEST(TableCommandsTest, NewTablesAreNumberedFromTheCountUp)
{
    StoreFixture f;
    auto& store = *f.store;
    auto first = store.addTable();
    EXPECT_EQ(first.name, "Table1");
    EXPECT_EQ(first.columnNames(), (QStringList{"name", "value"}));
    EXPECT_EQ(first.columns[1].type, ColumnType::text);
    EXPECT_EQ(first.source.kind, TableSource::Kind::local);
    // The search for a name starts at the count plus one. With two tables, now Table3 and Table1,
    // the first try is Table3, which is taken, so the new one becomes Table4. The free name Table2
    // is not used.
    store.project()->schema.tables.last().name = u"Table3"_qs;
    store.project()->schema.tables.append(makeTable(u"Table1"_qs, {}));
    EXPECT_EQ(store.addTable().name, "Table4");
}

TEST(TableCommandsTest, RenamingATableFollowsEveryReference)
{
    NestedFixture n;
    auto picker = std::make_shared<KPicker>(u"Pick"_qs);
    picker->optionsTable = u"Orders"_qs;
    picker->optionsColumn = u"Customer"_qs;
    auto map = std::make_shared<KMap>(u"Where"_qs, u"Orders"_qs);
    n.detail->scrollForm->fields = {picker, map};
    auto area = AppArea::fresh(u"Sales"_qs, {});
    area->badgeTable = u"Orders"_qs;
    n.project->areas = {area};
    // A column of Items points at Orders, so the rename must also reach into the other tables of
    // the schema, not just the screens and areas.
    n.project->schema.tables[1].columns[0].pointsAt = u"Orders"_qs;

    StoreFixture f(n.project);
    auto& store = *f.store;
    // The new name is trimmed before it is compared: " Items " clashes with Items, and "  Orders
    // " is the table's own name, so there is nothing to change. An unknown table is refused as
    // well.
    EXPECT_FALSE(store.renameTable(u"Orders"_qs, u" Items "_qs));
    EXPECT_EQ(store.statusMessage(), "There is already a table called Items.");
    EXPECT_FALSE(store.renameTable(u"Orders"_qs, u"  Orders  "_qs));
    EXPECT_FALSE(store.renameTable(u"Nothing"_qs, u"Else"_qs));

    EXPECT_TRUE(store.renameTable(u"Orders"_qs, u"Sales"_qs));
    EXPECT_EQ(store.project()->schema.tableNames(), (QStringList{"Sales", "Items"}));
    for (const auto& step : {n.buttonDeep, n.moduleDeep, n.appDeep})
        EXPECT_EQ(step->targetTable, "Sales") << "three levels deep, in every owner";
    // These casts are unchecked and rely on the order in NestedFixture: the list box is the first
    // field of the orders screen and the chart the second. Changing that order there breaks this
    // test and the two deletion tests.
    EXPECT_EQ(static_cast<KListBox&>(*n.orders->scrollForm->fields[0]).boundTable, "Sales");
    EXPECT_EQ(static_cast<KChart&>(*n.orders->scrollForm->fields[1]).boundTable, "Sales");
    EXPECT_EQ(picker->optionsTable, "Sales");
    EXPECT_EQ(map->boundTable, "Sales");
    EXPECT_EQ(area->badgeTable, "Sales");
    EXPECT_EQ(store.project()->schema.tables[1].columns[0].pointsAt, "Sales");
}

TEST(TableCommandsTest, DeletingATableUnbindsEveryControl)
{
    NestedFixture n;
    auto picker = std::make_shared<KPicker>(u"Pick"_qs);
    picker->optionsTable = u"Orders"_qs;
    picker->optionsColumn = u"Customer"_qs;
    n.detail->scrollForm->fields = {picker};
    StoreFixture f(n.project);
    f.store->deleteTable(*f.store->project()->schema.table(u"Orders"_qs));
    EXPECT_EQ(f.store->project()->schema.tableNames(), QStringList{"Items"});
    EXPECT_FALSE(static_cast<KListBox&>(*n.orders->scrollForm->fields[0]).boundTable);
    EXPECT_FALSE(static_cast<KChart&>(*n.orders->scrollForm->fields[1]).boundTable);
    EXPECT_FALSE(picker->optionsTable);
    // The column goes with the table, because a column name means nothing without the table it
    // belongs to.
    EXPECT_FALSE(picker->optionsColumn);
    // A rename rewrites the target of a step, but a deletion leaves it, so the step goes on naming
    // a table that is gone.
    EXPECT_EQ(n.buttonDeep->targetTable, "Orders") << "steps keep their table name for the checks to find";
}

TEST(TableCommandsTest, DeletingATableSaysWhatLostItAndOneUndoBringsItBack)
{
    NestedFixture n;
    auto map = std::make_shared<KMap>(u"Where"_qs);
    map->boundTable = u"Orders"_qs;
    n.detail->scrollForm->fields = {map};
    n.project->areas = {AppArea::fresh(u"Sales"_qs, {})};
    n.project->areas.first()->badgeTable = u"Orders"_qs;
    auto card = std::make_shared<KelvasterPaper>(u"Card"_qs, u"Orders"_qs, PaperLook::modern);
    n.project->papers = {card};
    StoreFixture f(n.project);
    auto& store = *f.store;
    f.wait(5000);

    store.deleteTable(*store.project()->schema.table(u"Orders"_qs));
    // The sentence names each control with its screen, then the area badge, then only counts the
    // steps, and ends with the paper. ListOrders and ChartOrders come from the fixture, Where and
    // the badge from the lines above.
    EXPECT_EQ(store.statusMessage(),
              u"Deleted the table Orders and unbound ListOrders on Orders, ChartOrders on Orders, Where on Detail "
              "and the badge of the area Sales; 6 steps still name it; Card prints nothing until given another "
              "table. Undo brings Orders back with them."_qs);
    EXPECT_FALSE(map->boundTable);
    // The removed table and all the unbinding form a single undo entry, so one undo must bring
    // everything back together.
    EXPECT_EQ(store.undoCount(), 1);

    // The paper bound to the gone table refuses to print rather than print an empty frame.
    EXPECT_EQ(store.printPaper(card, false), std::nullopt);
    // The message can still name Orders because the deletion left the paper's table name in place,
    // unlike that of the list, the chart and the map.
    EXPECT_EQ(store.statusMessage(),
              u"Card reads the table Orders, which no longer exists: nothing was printed. Choose another table "
              "for it in Papers."_qs);

    store.undo();
    const auto& back = *store.project();
    EXPECT_EQ(back.schema.tableNames(), (QStringList{"Orders", "Items"}));
    // The map is looked up again by its id, so the check holds whether or not undo puts the same
    // object back. For the same reason the project is fetched anew after the undo.
    const auto restored = std::static_pointer_cast<KMap>(back.object(map->id));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->boundTable, u"Orders"_qs);
    EXPECT_EQ(back.areas.first()->badgeTable, u"Orders"_qs);

    // A table nothing uses goes with a plain sentence.
    store.deleteTable(*store.project()->schema.table(u"Items"_qs));
    EXPECT_EQ(store.statusMessage(), u"Deleted the table Items."_qs);
}

TEST(TableCommandsTest, UpdatingReplacesByIdOrDoesNothing)
{
    StoreFixture f;
    auto table = f.store->addTable();
    table.name = u"Renamed"_qs;
    const qint64 revision = f.store->revision();
    f.store->updateTable(table);
    // The copy already carries the new name, so the store can only have found the table by its id.
    // Stranger has an id the project does not know, so neither the tables nor the revision may
    // change.
    EXPECT_EQ(f.store->project()->schema.tables.first().name, "Renamed");
    EXPECT_EQ(f.store->revision(), revision + 1);
    f.store->updateTable(makeTable(u"Stranger"_qs, {}));
    EXPECT_EQ(f.store->revision(), revision + 1);
}

// A cell is kept as whole text however it came (typed, pasted, sent by the remote control, read
// from a file): half of a surrogate pair alone becomes U+FFFD, a whole pair stays as it was.
TEST(TableCommandsTest, ACellGivenHalfACharacterKeepsWholeText)
{
    StoreFixture f;
    auto table = f.store->addTable();
    const QString high(QChar(0xD800));
    const QString low(QChar(0xDC00));
    // The halves stand in the middle, at the start and alone in a cell, each without its partner.
    // The fox is a whole pair and must come through untouched.
    table.sampleRows = {{u"a"_qs + high + u"b"_qs, low + u"x"_qs}, {u"fox 🦊"_qs, high}};
    f.store->updateTable(table);
    EXPECT_EQ(f.store->project()->schema.tables.first().sampleRows,
              (QList<QStringList>{{u"a�b"_qs, u"�x"_qs}, {u"fox 🦊"_qs, u"�"_qs}}));
}

// Cells are looked through four units at a time: a lone half is found at every place of a unit in
// its word and in the units after the last whole word, a whole pair across two words is kept, and
// the rows of the table handed in (which the project's copy shares until it changes) stay as they
// were. A table a worker made whole text goes in the same.
TEST(TableCommandsTest, AHalfCharacterIsFoundWhereverItStandsAndOnlyItsCellChanges)
{
    const QString pair = u"🦊"_qs;
    for (const bool fromAWorker : {false, true})
        for (int at = 0; at < 11; ++at) {
            SCOPED_TRACE(testing::Message() << "at " << at << (fromAWorker ? " from a worker" : ""));
            StoreFixture f;
            auto table = f.store->addTable();
            const QString plain = u"abcdefghijk"_qs;
            QString lone = plain, kept = plain;
            // Even positions get a high half and odd ones a low half. The neighbours are plain
            // letters, so neither can form a pair.
            lone[at] = QChar(at % 2 ? 0xDC01 : 0xD801);
            // The inserted pair takes the units at and at + 1. For at = 3 it fills units 3 and 4,
            // and for at = 7 units 7 and 8, so it lies across two words.
            kept.insert(at, pair);
            // The last cell is at units long, from empty to ten, which also covers text shorter
            // than one word.
            table.sampleRows = {{plain, lone}, {kept, plain.left(at)}};
            const auto handedIn = table.sampleRows;
            if (fromAWorker)
                f.store->updateTable(WholeTextTable(table));
            else
                f.store->updateTable(table);
            QString mended = plain;
            mended[at] = QChar(0xFFFD);
            EXPECT_EQ(f.store->project()->schema.tables.first().sampleRows,
                      (QList<QStringList>{{plain, mended}, {kept, plain.left(at)}}));
            EXPECT_EQ(table.sampleRows, handedIn);
            // Qt lists share their data when copied, so a cell swapped in place would show in
            // handedIn too and the comparison above would still pass. The separate string lone
            // catches that.
            EXPECT_EQ(table.sampleRows.at(0).at(1), lone);
        }
}

TEST(TableCommandsTest, BuiltScreensGetFreeNamesAndTheListBecomesCurrent)
{
    StoreFixture f;
    auto& store = *f.store;
    const auto orders = makeTable(u"Orders"_qs, {u"Customer"_qs, u"Total"_qs});
    store.project()->schema.tables = {orders};
    // Adding the label selects it on the screen that is current now, which gives buildScreens a
    // selection to replace.
    auto label = store.addObject(ObjectKind::label);
    auto first = store.buildScreens(orders);
    EXPECT_EQ(first->name, "ScreenOrders");
    EXPECT_EQ(store.currentScreenID(), first->id);
    EXPECT_EQ(store.selectedObjectID(), first->id) << "the label on another screen is no longer selected";
    EXPECT_EQ(logMessages(store).first(), "Built 3 screens for Orders");

    auto second = store.buildScreens(orders);
    EXPECT_EQ(second->name, "ScreenOrders2");
    // Controls need free names as well as screens, so the list box of the second set is numbered
    // too.
    EXPECT_EQ(second->scrollForm->fields.first()->name, "ListBoxOrders2");
    // One screen was there before and each build adds three, which makes seven. Index 6 is
    // therefore the last screen of the second set.
    EXPECT_EQ(store.project()->screens[6]->name, "ScreenNewOrder2");
    EXPECT_EQ(store.project()->screens.size(), 7);
    Q_UNUSED(label);
}

TEST(TableCommandsTest, ALocalTableHasNothingToReload)
{
    StoreFixture f;
    auto table = f.store->addTable();
    std::optional<bool> answered;
    f.store->reloadTableRows(table, [&](bool ok) { answered = ok; });
    // The answer is there as soon as the call returns, without waiting. An empty optional does not
    // equal false, so this also proves that the callback ran.
    EXPECT_EQ(answered, false);
    EXPECT_EQ(f.store->statusMessage(), "Table1 is a local table — type its rows here.");
    EXPECT_TRUE(f.store->loadingTableIDs().isEmpty());
}

namespace {

// A saved project whose table Big reads data/big.csv of `rows` rows.
struct FileTableFixture
{
    StoreFixture f;
    QString folder;
    DatabaseTable big;

    // Writes a header and the rows, so 3 gives "Row 0,0" to "Row 2,2". The project gets a copy of
    // big with the same id, which lets a test pass x.big to the store as a handle.
    explicit FileTableFixture(int rows)
    {
        folder = f.path(u"P.kelvaster"_qs);
        QDir().mkpath(folder + u"/data"_qs);
        QByteArray csv = "Name,Amount\n";
        for (int i = 0; i < rows; ++i)
            csv += "Row " + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
        writeFile(folder + u"/data/big.csv"_qs, csv);
        big = makeTable(u"Big"_qs, {u"Name"_qs, u"Amount"_qs});
        big.source.kind = TableSource::Kind::file;
        // The source holds the bare file name, which is looked up in the data folder of the
        // project.
        big.source.fileName = u"big.csv"_qs;
        f.store->project()->schema.tables = {big};
        // Giving the project a folder makes it count as saved. Without one, importing a data file
        // is refused.
        f.store->setDocumentURL(folder);
    }
};

} // namespace

TEST(TableCommandsTest, AReloadKeepsTwentyThousandRowsAndSaysSo)
{
    FileTableFixture x(25000);
    auto& store = *x.f.store;
    auto list = std::make_shared<KListBox>(u"List"_qs, u"Big"_qs);
    store.currentScreen()->scrollForm->fields = {list};
    std::optional<bool> answered;
    store.reloadTableRows(x.big, [&](bool ok) { answered = ok; });
    // The table is marked as loading before the call returns, and the mark must be gone once the
    // answer has come.
    EXPECT_TRUE(store.loadingTableIDs().contains(x.big.id));
    ASSERT_TRUE(spinUntil([&] { return answered.has_value(); }));
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(store.loadingTableIDs().isEmpty());
    const auto table = *store.project()->schema.table(u"Big"_qs);
    // Only the first 20,000 rows are kept, while knownRowCount holds the full number in the file,
    // without the header line.
    EXPECT_EQ(table.sampleRows.size(), 20000);
    EXPECT_EQ(table.source.knownRowCount, 25000);
    // A fixed time can be expected here only because the stamp does not come from the real clock.
    EXPECT_EQ(table.source.lastLoaded, "2026-03-02T09:00:00Z");
    EXPECT_EQ(store.statusMessage(), "Loaded 20,000 of 25,000 rows into Big");
    EXPECT_EQ(list->columnHeadings, (QStringList{"Name", "Amount"}));
}

TEST(TableCommandsTest, EditsMadeWhileRowsLoadAreKept)
{
    FileTableFixture x(3);
    auto& store = *x.f.store;
    std::optional<bool> answered;
    store.reloadTableRows(x.big, [&](bool ok) { answered = ok; });
    // While the rows load the person renames the table and adds a column.
    ASSERT_TRUE(store.renameTable(u"Big"_qs, u"Ledger"_qs));
    auto edited = store.project()->schema.tables.first();
    // Building a nameless table is just a short way to get one ready column.
    edited.columns.append(makeTable({}, {u"Note"_qs}).columns.first());
    store.updateTable(edited);
    ASSERT_TRUE(spinUntil([&] { return answered.has_value(); }));
    const auto table = store.project()->schema.tables.first();
    EXPECT_EQ(table.name, "Ledger");
    // The file has only two columns and x.big still has the old name. The load must therefore find
    // the table by id and fill in its rows without putting back the columns or name it started
    // with.
    EXPECT_EQ(table.columnNames(), (QStringList{"Name", "Amount", "Note"}));
    EXPECT_EQ(table.sampleRows.size(), 3);
    EXPECT_EQ(store.statusMessage(), "Loaded 3 rows into Ledger");
}

TEST(TableCommandsTest, AFailedReloadKeepsTheRows)
{
    FileTableFixture x(3);
    auto& store = *x.f.store;
    store.project()->schema.tables.first().source.fileName = u"missing.csv"_qs;
    // One row that is not in any file stands in for earlier data, so the size check below shows
    // whether the failure wiped it.
    store.project()->schema.tables.first().sampleRows = {{u"kept"_qs, u"1"_qs}};
    std::optional<bool> answered;
    store.reloadTableRows(store.project()->schema.tables.first(), [&](bool ok) { answered = ok; });
    ASSERT_TRUE(spinUntil([&] { return answered.has_value(); }));
    EXPECT_FALSE(*answered);
    EXPECT_TRUE(store.statusMessage()->startsWith("Big: "));
    EXPECT_EQ(store.project()->schema.tables.first().sampleRows.size(), 1);
}

TEST(TableCommandsTest, ADataFileAlreadyInTheProjectIsNotLost)
{
    FileTableFixture x(3);
    auto& store = *x.f.store;
    const QString inside = x.folder + u"/data/big.csv"_qs;
    const QByteArray before = readFile(inside);
    // The picker hands out queued answers instead of asking a person, so a path must be queued
    // before each import.
    x.f.picker->answers.push_back(inside);
    store.importDataFile(x.big);
    // Source and target are the same file here. Clearing the target before copying would destroy
    // the only copy.
    EXPECT_EQ(readFile(inside), before);
    EXPECT_EQ(store.project()->schema.tables.first().source.fileName, "big.csv");
}

TEST(TableCommandsTest, ADataFileOfAnotherTableStaysThatTables)
{
    FileTableFixture x(3);
    auto& store = *x.f.store;
    auto other = makeTable(u"Other"_qs, {u"Name"_qs});
    store.project()->schema.tables.append(other);
    const QString outside = x.f.path(u"big.csv"_qs);
    writeFile(outside, "Name\nNew\n");
    x.f.picker->answers.push_back(outside);
    store.importDataFile(other);
    EXPECT_EQ(store.project()->schema.tables[1].source.kind, TableSource::Kind::file);
    // The chosen file is also called big.csv, but that name in the data folder belongs to the
    // table Big. The import takes the next free name rather than overwrite the other table's rows.
    EXPECT_EQ(store.project()->schema.tables[1].source.fileName, "big 2.csv");
    EXPECT_EQ(readFile(x.folder + u"/data/big 2.csv"_qs), "Name\nNew\n");
    EXPECT_TRUE(readFile(x.folder + u"/data/big.csv"_qs).startsWith("Name,Amount\nRow 0"));

    // The table's own file is replaced.
    writeFile(outside, "Name\nNewer\n");
    x.f.picker->answers.push_back(outside);
    // The project's copy is passed because that is where the first import recorded big 2.csv.
    // Knowing its own file, the table reuses that name instead of moving on to another number.
    store.importDataFile(store.project()->schema.tables[1]);
    EXPECT_EQ(readFile(x.folder + u"/data/big 2.csv"_qs), "Name\nNewer\n");
    EXPECT_TRUE(readFile(x.folder + u"/data/big.csv"_qs).startsWith("Name,Amount\nRow 0"));
}

TEST(TableCommandsTest, AnUnsavedProjectHasNoDataFolder)
{
    StoreFixture f;
    f.store->importDataFile(f.store->addTable());
    EXPECT_EQ(f.store->statusMessage(), "Save the project first, then data files have somewhere to live.");
    // The refusal comes before the picker is asked, so nobody chooses a file that could not be
    // stored.
    EXPECT_TRUE(f.picker->requests.isEmpty());
}
