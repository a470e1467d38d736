#include "DataFixtures.h"
#include "support/Fixtures.h"

#include "designer/data/BandedTable.h"
#include "designer/data/ImportSheetView.h"
#include "designer/kit/Theme.h"
#include "platform/LongWork.h"
#include "preview/WorkProgress.h"
#include "support/Eventually.h"
#include "support/TestFiles.h"
#include "support/StoreMarks.h"

#include <QFontMetrics>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>

#include <sqlite3.h>

using namespace kv;
using namespace kv::test;

namespace {

QByteArray customersCSV(int rows)
{
    QByteArray csv = "Customer,Amount,Note\n";
    for (int i = 0; i < rows; ++i)
        csv += "Customer " + QByteArray::number(i) + "," + QByteArray::number(i % 97) + ".50," +
               (i % 2 ? "" : "x") + "\n";
    return csv;
}

// A database file made by running the statements.
void makeDatabase(const QString& path, const char* statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << statements;
    sqlite3_close(db);
}

void makeShopDatabase(const QString& path, const QStringList& tables)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    for (const auto& t : tables) {
        const QByteArray sql = "CREATE TABLE \"" + t.toUtf8() + "\" (Name TEXT); INSERT INTO \"" + t.toUtf8() +
                               "\" VALUES ('a'), ('b');";
        ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

struct ImportFixture : DataFixture
{
    ImportFixture() : DataFixture({dataTable(u"Contacts"_qs, {dataColumn(u"name"_qs)})}) {}

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    // Drops the file on the sheet and gives back the import sheet it opens.
    ImportSheetView* drop(const QString& path)
    {
        EXPECT_TRUE(sheet->dropFiles({path}));
        // The file is read on a worker; the sheet opens for it once the reading is back.
        EXPECT_TRUE(test::eventually([&] {
            const auto& pending = store->pendingImport();
            return pending && pending->url == path && sheet->importSheet() &&
                   sheet->importSheet()->pending().id == pending->id;
        }));
        auto* shown = sheet->importSheet();
        EXPECT_NE(shown, nullptr);
        if (shown) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        }
        return shown;
    }

    void waitForTheImport()
    {
        EXPECT_TRUE(test::eventually([&] { return !store->pendingImport() && !store->work(); }));
    }
};

QStringList cellTexts(const ImportSheetView& sheet, int row)
{
    QStringList texts;
    auto* model = sheet.previewModel();
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->index(row, c).data().toString();
    return texts;
}

} // namespace

TEST(ImportSheetTest, AFileDroppedOnAChosenTableWithItsColumnsFillsThatTable)
{
    ImportFixture x;
    x.store->project()->schema.tables.append(dataTable(u"Parts"_qs, {dataColumn(u"note"_qs), dataColumn(u"customer"_qs),
                                                                    dataColumn(u"amount"_qs, ColumnType::decimal)},
                                                       {{u"old"_qs, u"Old"_qs, u"1.00"_qs}}));
    kv::test::markChanged(*x.store);
    x.sheet->setSelectedTableID(x.table(1).id);
    auto* sheet = x.drop(x.file(u"customers.csv"_qs, customersCSV(5)));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->edit()->text(), u"Parts"_qs);
    ASSERT_TRUE(sheet->importButton()->isEnabled());
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    x.waitForTheImport();
    EXPECT_EQ(x.store->project()->schema.tableNames(), (QStringList{u"Contacts"_qs, u"Parts"_qs}));
    EXPECT_EQ(x.table(1).sampleRows.size(), 5);
}

TEST(ImportSheetTest, ADroppedCsvComesTickedAndImportsWithTheOverriddenType)
{
    ImportFixture x;
    auto* sheet = x.drop(x.file(u"customers.csv"_qs, customersCSV(40)));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->headerTitle()->text(), u"customers.csv"_qs);
    EXPECT_TRUE(sheet->headerNote()->text().startsWith(u"Separated text · "_qs));
    EXPECT_FALSE(sheet->candidateList()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->footerLabel()->text(), u"1 table · types are guessed from the values and can be changed above."_qs);
    EXPECT_TRUE(sheet->importButton()->isEnabled());
    EXPECT_EQ(sheet->sizeLabel()->text(), u"40 rows — kept in the project"_qs);
    EXPECT_FALSE(sheet->noteLabel()->isVisibleTo(sheet)); // nothing to note
    // Twelve of the forty rows are previewed; an empty cell shows a dash.
    EXPECT_EQ(sheet->previewModel()->rowCount(), 12);
    EXPECT_EQ(cellTexts(*sheet, 1).at(2), u"—"_qs);
    ASSERT_EQ(sheet->typeMenus().size(), 3);
    const auto guessed = sheet->pending().reading.candidates.first().columns[1].guess;
    EXPECT_TRUE(guessed.type == ColumnType::decimal || guessed.type == ColumnType::amount);
    sheet->typeMenus()[1]->choose(1); // integer
    // Every type's title reads whole in the column's menu, "Number (integer)" the longest.
    for (qsizetype i = 0; i < sheet->typeMenus()[2]->items().size(); ++i) {
        sheet->typeMenus()[2]->choose(i);
        QApplication::processEvents();
        EXPECT_GE(sheet->typeMenus()[2]->width(), sheet->typeMenus()[2]->sizeHint().width())
            << sheet->typeMenus()[2]->shownText().toStdString();
    }
    const QString candidate = sheet->pending().reading.candidates.first().name;
    EXPECT_EQ(sheet->overrides().value(candidate + u"#1"_qs), ColumnType::integer);
    EXPECT_EQ(cellTexts(*sheet, 0).at(1), u"1"_qs);
    DataFixture::type(sheet->nameField()->edit(), u"Buyers"_qs);
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    x.waitForTheImport();
    const auto* table = x.store->project()->schema.table(u"Buyers"_qs) ? &x.table(1) : nullptr;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns[1].type, ColumnType::integer);
    EXPECT_EQ(table->columns[1].scale, 0);
    EXPECT_EQ(table->sampleRows.size(), 40);
    EXPECT_EQ(x.sheet->selectedTableID(), table->id);
    EXPECT_EQ(x.sheet->importSheet() ? x.sheet->importSheet()->isVisible() : false, false);
}

TEST(ImportSheetTest, ADatabaseListsItsTablesToTickRenameAndRetype)
{
    ImportFixture x;
    const QString path = x.dir.filePath(u"shop.sqlite"_qs);
    makeShopDatabase(path, {u"Orders"_qs, u"Customers"_qs, u"Items"_qs});
    auto* sheet = x.drop(path);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->headerNote()->text().startsWith(u"SQLite database · "_qs));
    EXPECT_TRUE(sheet->candidateList()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->footerLabel()->text(), u"Nothing ticked."_qs);
    EXPECT_FALSE(sheet->importButton()->isEnabled());
    // Ticking shows what was ticked.
    auto* list = sheet->candidateList();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(second.left() + 10, second.center().y()));
    const QString secondName = sheet->pending().reading.candidates[1].name;
    EXPECT_EQ(sheet->chosen(), QSet<QString>{secondName});
    EXPECT_EQ(sheet->showing(), secondName);
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(first.right() - 10, first.center().y()));
    EXPECT_EQ(sheet->showing(), sheet->pending().reading.candidates[0].name);
    EXPECT_EQ(sheet->chosen().size(), 1);
    EXPECT_EQ(sheet->allButton()->text(), u"All"_qs);
    sheet->allButton()->click();
    EXPECT_EQ(sheet->chosen().size(), 3);
    EXPECT_EQ(sheet->allButton()->text(), u"None"_qs);
    EXPECT_EQ(sheet->footerLabel()->text(), u"3 tables · types are guessed from the values and can be changed above."_qs);
    sheet->allButton()->click();
    EXPECT_TRUE(sheet->chosen().isEmpty());
    // An emptied name stays empty in what goes to the store.
    DataFixture::type(sheet->nameField()->edit(), QString());
    EXPECT_EQ(sheet->decided().names.value(sheet->showing()), QString());
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QString());
}

TEST(ImportSheetTest, AWorkbooksSheetIsImportedAsATable)
{
    ImportFixture x;
    auto* sheet = x.drop(kv::test::fixtures() + u"/import/people-gnumeric.xlsx"_qs);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->headerNote()->text().startsWith(u"Excel workbook · "_qs));
    if (sheet->chosen().size() != sheet->pending().reading.candidates.size()) sheet->tickAllOrNone();
    // A picture for a person to look at, when KV_SCREENSHOTS names a folder.
    if (const QString shots = qEnvironmentVariable("KV_SCREENSHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        sheet->grab().save(shots + u"/data-import-sheet-workbook.png"_qs);
    }
    QStringList names;
    for (const auto& c : sheet->pending().reading.candidates)
        names << sheet->displayName(c);
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    x.waitForTheImport();
    for (const auto& name : names)
        EXPECT_TRUE(x.store->project()->schema.table(name)) << name.toStdString();
    const auto people = x.store->project()->schema.table(names.first());
    ASSERT_TRUE(people);
    EXPECT_EQ(people->columnNames().first(), u"Name"_qs);
    EXPECT_EQ(x.sheet->selectedTable()->name, names.first());
}

// A workbook whose first sheet has a title merged above its header: the sheet's columns are named
// by the header, and what the import leaves out is said whole under the name, though the list has
// two sheets whose lines have room for the note's beginning alone.
TEST(ImportSheetTest, AWorkbooksTitleAboveTheHeaderIsLeftOutAndTheNoteSaysSoWhole)
{
    ImportFixture x;
    auto* sheet = x.drop(kv::test::fixtures() + u"/import/shipments-merged-title.xlsx"_qs);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->pending().reading.candidates.size(), 2);
    const QString note = u"the title “Shipments, December 2026” above the header is left out"_qs;
    EXPECT_TRUE(sheet->noteLabel()->isVisible());
    EXPECT_EQ(sheet->noteLabel()->text(), note);
    EXPECT_GE(sheet->noteLabel()->width(), sheet->noteLabel()->fontMetrics().horizontalAdvance(note) / 3)
        << "a wrapped note, not one cut";
    EXPECT_TRUE(sheet->noteLabel()->wordWrap());
    // The list's line, cut to the list's width, is whole in its tooltip.
    EXPECT_EQ(sheet->candidateList()->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
              u"6 columns · 4 rows · "_qs + note);
    QStringList names;
    for (const auto& column : sheet->shownCandidate()->columns) names.append(column.name);
    EXPECT_EQ(names.first(), u"Date"_qs);
    EXPECT_EQ(sheet->shownCandidate()->preview.size(), 4);
}

TEST(ImportSheetTest, ABigTableOfAnUnsavedProjectIsRefusedAndCancelLeavesTheProjectAsItWas)
{
    ImportFixture x;
    auto* sheet = x.drop(x.file(u"big.csv"_qs, customersCSV(2001)));
    ASSERT_NE(sheet, nullptr);
    const QString candidate = sheet->pending().reading.candidates.first().name;
    EXPECT_EQ(sheet->sizeLabel()->text(), u"2,001 rows — kept beside the project as "_qs + candidate + u".csv"_qs);
    DataFixture::type(sheet->nameField()->edit(), u"Bigger"_qs);
    EXPECT_EQ(sheet->sizeLabel()->text(), u"2,001 rows — kept beside the project as Bigger.csv"_qs);
    const auto revision = x.store->revision();
    // Said in the sheet, where Import was pressed, every time it is pressed.
    for (int press = 0; press < 2; ++press) {
        QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
        EXPECT_EQ(x.store->statusMessage(), u"Save the project first, then data files have somewhere to live."_qs);
        EXPECT_EQ(sheet->footerLabel()->text(), u"Save the project first, then data files have somewhere to live."_qs);
        EXPECT_TRUE(sheet->footerLabel()->isVisible());
        EXPECT_TRUE(sheet->importButton()->isEnabled());
        x.store->setStatusMessage(std::nullopt);
    }
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(x.store->pendingImport());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(x.store->pendingImport());
    EXPECT_FALSE(x.sheet->importSheet() && x.sheet->importSheet()->isVisible());
    EXPECT_EQ(x.store->revision(), revision);
    EXPECT_EQ(x.store->project()->schema.tables.size(), 1);
}

TEST(ImportSheetTest, TheFooterFollowsTheStoresWorkAndImportWaitsForIt)
{
    ImportFixture x;
    auto* sheet = x.drop(x.file(u"two.csv"_qs, customersCSV(2001).left(60)));
    ASSERT_NE(sheet, nullptr);
    x.store->setWork(WorkProgress{u"Reading two.csv"_qs, 500, 2000});
    EXPECT_TRUE(sheet->progress()->isVisible());
    EXPECT_EQ(sheet->progress()->value(), 250);
    EXPECT_EQ(sheet->footerLabel()->text(), u"Reading two.csv — 500 of 2,000"_qs);
    EXPECT_FALSE(sheet->importButton()->isEnabled());
    x.store->setWork(std::nullopt);
    EXPECT_FALSE(sheet->progress()->isVisible());
    EXPECT_TRUE(sheet->importButton()->isEnabled());
}

TEST(ImportSheetTest, AReadingWithoutTablesSaysSoAndOnlyCancels)
{
    ImportFixture x;
    ProjectStore::PendingImport pending;
    pending.url = u"/tmp/empty.json"_qs;
    pending.reading.kind = TableImport::Kind::json;
    pending.reading.fileName = u"empty.json"_qs;
    x.store->setPendingImport(pending);
    auto* sheet = x.sheet->importSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->emptyLabel()->isVisible());
    EXPECT_EQ(sheet->emptyLabel()->text(), u"Nothing in this file could be read as a table."_qs);
    EXPECT_FALSE(sheet->importButton()->isEnabled());
    sheet->cancelButton()->click();
    EXPECT_FALSE(x.store->pendingImport());
}

TEST(ImportSheetTest, OverridesChangeOnlyTheTypesThatDifferFromTheGuess)
{
    ImportFixture x;
    auto* sheet = x.drop(x.file(u"prices.csv"_qs, "Item,Price\nTea,2.50\nCake,3.75\n"));
    ASSERT_NE(sheet, nullptr);
    const auto guess = sheet->pending().reading.candidates.first().columns[1].guess;
    sheet->overrideType(1, guess.type);
    EXPECT_EQ(sheet->decided().reading, sheet->pending().reading);
    sheet->overrideType(1, ColumnType::amount);
    const auto decided = sheet->decided().reading.candidates.first().columns[1].guess;
    EXPECT_EQ(decided.type, ColumnType::amount);
    EXPECT_EQ(decided.scale, guess.scale);
    sheet->overrideType(1, ColumnType::integer);
    EXPECT_EQ(sheet->decided().reading.candidates.first().columns[1].guess.scale, 0);
    EXPECT_EQ(ImportSheetView::overrideKey(u"Orders"_qs, 3), u"Orders#3"_qs);
}

TEST(ImportSheetTest, ACandidatesRowHoldsItsNameOverItsCountsWithoutOverlap)
{
    ImportFixture x;
    const QString path = x.dir.filePath(u"rows.sqlite"_qs);
    makeShopDatabase(path, {u"Orders"_qs, u"Customers"_qs});
    auto* sheet = x.drop(path);
    ASSERT_NE(sheet, nullptr);
    auto* list = sheet->candidateList();
    expectRowsHoldANameOverCounts(*list);
}

TEST(ImportSheetTest, CancelDuringTheCopyStopsItAndNothingOfItStays)
{
    ImportFixture x;
    const QString folder = x.dir.filePath(u"Shop.kelvaster"_qs);
    QDir().mkpath(folder);
    x.store->setDocumentURL(folder);
    auto* sheet = x.drop(x.file(u"orders.csv"_qs, customersCSV(400000)));
    ASSERT_NE(sheet, nullptr);
    const auto tables = x.store->project()->schema.tables;
    const auto revision = x.store->revision();
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    // The footer follows the copy; Cancel is pressed while it runs.
    ASSERT_TRUE(test::eventually([&] { return x.store->work() && x.store->work()->done > 0; }));
    EXPECT_TRUE(sheet->progress()->isVisible());
    EXPECT_TRUE(sheet->footerLabel()->text().startsWith(u"Reading orders.csv — "_qs));
    EXPECT_FALSE(sheet->importButton()->isEnabled());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(x.store->pendingImport());
    ASSERT_TRUE(test::eventually([&] { return !x.store->isImporting(); }));
    EXPECT_FALSE(x.store->work());
    EXPECT_EQ(x.store->project()->schema.tables, tables);
    EXPECT_EQ(x.store->revision(), revision);
    EXPECT_EQ(x.store->statusMessage(), u"Import stopped — nothing of orders.csv was kept."_qs);
    EXPECT_FALSE(QDir(folder + u"/data"_qs).exists());
    EXPECT_EQ(x.sheet->selectedTableID(), tables.first().id);
}

namespace {

QByteArray wideCSV(int columns)
{
    QByteArray header;
    QByteArray row;
    for (int i = 0; i < columns; ++i) {
        header += (i ? "," : "") + QByteArray("c") + QByteArray::number(i);
        row += (i ? "," : "") + QByteArray::number(i);
    }
    return header + "\n" + row + "\n" + row + "\n";
}

} // namespace

// The column heads are made for the columns in sight only: a sheet of 2,000 columns holds as many
// widgets as one of 500, and scrolling hands the heads on to the columns that come into sight.
TEST(ImportSheetTest, AWideTableCostsWhatTheSheetShows)
{
    ImportFixture x;
    QList<qsizetype> widgets;
    for (const int columns : {500, 1000, 2000}) {
        auto* sheet = x.drop(x.file(u"wide%1.csv"_qs.arg(columns), wideCSV(columns)));
        ASSERT_NE(sheet, nullptr);
        widgets.append(sheet->findChildren<QWidget*>().size());
        EXPECT_EQ(x.sheet->importSheet()->previewModel()->columnCount(), columns);
        EXPECT_EQ(x.sheet->importSheet()->heads()->columnOf(sheet->typeMenus().first()), 0);
        auto* sideways = sheet->preview()->horizontalScrollBar();
        sideways->setValue(sideways->maximum());
        const auto menus = sheet->typeMenus();
        ASSERT_FALSE(menus.isEmpty());
        EXPECT_EQ(sheet->heads()->columnOf(menus.last()), columns - 1);
        menus.last()->choose(1); // integer
        const QString candidate = sheet->pending().reading.candidates.first().name;
        EXPECT_EQ(sheet->overrides().value(candidate + u"#"_qs + QString::number(columns - 1)), ColumnType::integer);
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(test::eventually([&] { return !x.store->pendingImport(); }));
    }
    EXPECT_EQ(widgets, QList<qsizetype>(3, widgets.first()));

    // A table wider than any phone app keeps opens no sheet; the status line says why.
    EXPECT_TRUE(x.sheet->dropFiles({x.file(u"wider.csv"_qs, wideCSV(30000))}));
    ASSERT_TRUE(test::eventually([&] { return !x.store->isReadingImport(); }));
    EXPECT_FALSE(x.store->pendingImport());
    EXPECT_EQ(x.store->statusMessage(),
              u"wider.csv has 30,000 columns, and a table here has at most 2,000 — as many as an SQLite table "
              "holds, far more than a phone app shows, and each one a field in the app's code. Nothing was "
              "imported."_qs);
}

// A database whose view never ends is read on a worker: the window goes on answering, its reading
// bar shows the file with Cancel, and Cancel stops the reading with the project as it was.
TEST(ImportSheetTest, ADatabaseThatNeverEndsIsReadAsideAndCancelStopsIt)
{
    ImportFixture x;
    const QString path = x.dir.filePath(u"endless.sqlite"_qs);
    ASSERT_NO_FATAL_FAILURE(
        makeDatabase(path, "CREATE TABLE Orders (Name TEXT); INSERT INTO Orders VALUES ('a');"
                           "CREATE VIEW Endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                           "SELECT i FROM n;"));
    const auto tables = x.store->project()->schema.tables;
    const auto revision = x.store->revision();

    EXPECT_TRUE(x.sheet->dropFiles({path}));
    EXPECT_TRUE(x.store->isReadingImport());
    EXPECT_TRUE(x.sheet->readingBar()->isVisible());
    EXPECT_EQ(x.sheet->readingLabel()->text(), u"Reading endless.sqlite"_qs);
    // The event loop turns while the file is read.
    int turns = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++turns; });
    ticking.start(0);
    ASSERT_TRUE(test::eventually([&] { return turns >= 50; }));
    EXPECT_TRUE(x.store->isReadingImport());
    ticking.stop();

    QTest::mouseClick(x.sheet->readingCancel(), Qt::LeftButton);
    EXPECT_FALSE(x.store->isReadingImport());
    EXPECT_FALSE(x.store->work());
    EXPECT_FALSE(x.sheet->readingBar()->isVisible());
    EXPECT_EQ(x.store->statusMessage(), u"Import stopped — nothing of endless.sqlite was read."_qs);
    // The worker ends at its next look at the flag, long before the database's own time limit.
    EXPECT_TRUE(test::eventually([] { return longWork()->activeThreadCount() == 0; },
                                 std::chrono::seconds(10)));
    ASSERT_TRUE(test::settled());
    EXPECT_FALSE(x.store->pendingImport());
    EXPECT_EQ(x.sheet->importSheet(), nullptr);
    EXPECT_EQ(x.store->project()->schema.tables, tables);
    EXPECT_EQ(x.store->revision(), revision);
}

// A workbook whose formulas were saved without results imports those cells empty: with one sheet
// there is no list to carry the sheet's note, so the sheet says it under the name bar.
TEST(ImportSheetTest, ALoneSheetsNoteSaysItsFormulaCellsHoldNoResult)
{
    ImportFixture x;
    auto* sheet = x.drop(kv::test::fixtures() + u"/import/stock-formulas-unsaved.xlsx"_qs);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->candidateList()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->noteLabel()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->noteLabel()->text(),
              u"3 cells hold a formula and no result — whatever wrote this workbook saved none"_qs);
    // The cell says why it is empty, where a dash would read as a value the file left out.
    EXPECT_EQ(cellTexts(*sheet, 0).at(3), u"no result"_qs);
    EXPECT_EQ(cellTexts(*sheet, 2).at(3), u"no result"_qs);
    // The note stands between the name bar and the preview, clear of both.
    const QRect note = sheet->noteLabel()->geometry();
    EXPECT_GT(note.top(), sheet->nameField()->parentWidget()->geometry().bottom());
    EXPECT_LT(note.bottom(), sheet->preview()->geometry().top());
}

// A workbook of two sheets lists them, each line cut to the list's width: the line's tooltip holds
// it whole, and the sheet shown says its note whole under the name bar, as a lone sheet does.
TEST(ImportSheetTest, ASheetOfAWorkbookSaysItsWholeNoteBesideTheList)
{
    ImportFixture x;
    auto* sheet = x.drop(kv::test::fixtures() + u"/import/stock-two-sheets-formulas-unsaved.xlsx"_qs);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->candidateList()->isVisibleTo(sheet));
    const QString note = u"3 cells hold a formula and no result — whatever wrote this workbook saved none"_qs;
    const QModelIndex stock = sheet->candidateList()->model()->index(0, 0);
    EXPECT_EQ(stock.data(Qt::ToolTipRole).toString(), u"4 columns · 3 rows · "_qs + note);
    EXPECT_TRUE(sheet->noteLabel()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->noteLabel()->text(), note);
    EXPECT_EQ(cellTexts(*sheet, 1).at(3), u"no result"_qs);
    EXPECT_EQ(cellTexts(*sheet, 1).at(0), u"Ink"_qs);
}

// A column switched to another type shows its cells as the import will keep them: a guessed
// amount "7.00" is the workbook's 7 again once the column is Text. An amount shows no currency
// sign the workbook never wrote.
TEST(ImportSheetTest, AColumnSwitchedToTextPreviewsWhatTheImportKeeps)
{
    ImportFixture x;
    auto* sheet = x.drop(kv::test::fixtures() + u"/import/stock-formulas-unsaved.xlsx"_qs);
    ASSERT_NE(sheet, nullptr);
    const auto guess = sheet->pending().reading.candidates.first().columns[1].guess;
    ASSERT_EQ(guess.type, ColumnType::amount);
    ASSERT_EQ(guess.scale, 2);
    EXPECT_EQ(cellTexts(*sheet, 0).at(1), u"7.00"_qs);
    EXPECT_EQ(cellTexts(*sheet, 1).at(1), u"2.50"_qs);
    const auto& items = sheet->typeMenus()[1]->items();
    const auto text = std::ranges::find(items, u"text"_qs, &InspectorMenu::Item::key);
    ASSERT_NE(text, items.end());
    sheet->typeMenus()[1]->choose(text - items.begin());
    EXPECT_EQ(cellTexts(*sheet, 0).at(1), u"7"_qs);
    EXPECT_EQ(cellTexts(*sheet, 1).at(1), u"2.5"_qs);
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    x.waitForTheImport();
    const auto stock = x.store->project()->schema.table(u"Stock"_qs);
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->columns[1].type, ColumnType::text);
    ASSERT_EQ(stock->sampleRows.size(), 3);
    EXPECT_EQ(stock->sampleRows[0][1], u"7"_qs);
}

// Binary data of a database has no text: its cells come in empty, and the note names the column
// rather than a stand-in such as "[1024 bytes]" passing for a value.
TEST(ImportSheetTest, ADatabasesBinaryColumnIsNamedAndComesInEmpty)
{
    ImportFixture x;
    const QString path = x.dir.filePath(u"photos.sqlite"_qs);
    ASSERT_NO_FATAL_FAILURE(
        makeDatabase(path, "CREATE TABLE Photos (Name TEXT, Picture BLOB, Size INTEGER);"
                           "INSERT INTO Photos VALUES ('Dog', randomblob(1024), 1024), ('Cat', NULL, 0);"));
    auto* sheet = x.drop(path);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->noteLabel()->text(), u"Picture holds binary data, which comes in empty"_qs);
    EXPECT_EQ(cellTexts(*sheet, 0), QStringList({u"Dog"_qs, u"—"_qs, u"1024"_qs}));
    if (sheet->chosen().isEmpty()) sheet->tickAllOrNone();
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    x.waitForTheImport();
    const auto photos = x.store->project()->schema.table(u"Photos"_qs);
    ASSERT_TRUE(photos);
    ASSERT_EQ(photos->sampleRows.size(), 2);
    EXPECT_EQ(photos->sampleRows[0][1], QString());
}
