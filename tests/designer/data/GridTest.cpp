#include "DataFixtures.h"

#include "designer/data/BandedTable.h"
#include "designer/data/ColumnEditor.h"
#include "designer/data/PasteCsvSheet.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "designer/data/SampleRows.h"
#include "samples/VidozoExampleBuilder.h"
#include "storage/BulkRows.h"
#include "support/Eventually.h"
#include "support/TestFiles.h"

#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

using namespace kv;
using namespace kv::test;

namespace {

// Orders read from Orders.csv in the project's data folder, with the rows it keeps until the file is read.
DatabaseTable ordersFromFile(ColumnType amount, const QList<QStringList>& kept = {})
{
    auto orders = dataTable(u"Orders"_qs, {dataColumn(u"Customer"_qs), dataColumn(u"Amount"_qs, amount)}, kept);
    orders.source.kind = TableSource::Kind::file;
    orders.source.fileName = u"Orders.csv"_qs;
    orders.source.delimiter = u","_qs;
    return orders;
}

// Writes Orders.csv into the project's data folder, opens the folder and shows the table: the grid's
// rows of the file once it is read whole, or nullptr (with the failure said) where it never is.
DataFileRowsModel* wholeFileShown(DataFixture& x, const QByteArray& csv)
{
    const QString folder = x.dir.filePath(u"Shop.kelvaster"_qs);
    writeFile(folder + u"/data/Orders.csv"_qs, csv);
    x.store->setDocumentURL(folder);
    x.sheet->setSelectedTableID(x.table(0).id);
    auto* grid = x.sheet->grid();
    EXPECT_TRUE(grid->showsDataFile());
    auto* model = grid->fileModel();
    if (!grid->showsDataFile() || !model) return nullptr;
    EXPECT_TRUE(test::eventually([&] { return model->isWhole(); }));
    return model->isWhole() ? model : nullptr;
}

ColumnCell* columnCell(const DataFixture& x, int index)
{
    return x.sheet->grid()->band()->cells().at(index);
}

// Clicks the cell of the grid and gives back the editor it opens, if any.
QWidget* clickCell(const DataFixture& x, int row, int column)
{
    auto* view = x.sheet->grid()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, x.sheet->grid()->cellRect(row, column).center());
    return view->indexWidget(view->model()->index(row, column)) ? nullptr : QApplication::focusWidget();
}

// The editor of the given kind that holds the focus, or one of its parents.
template <class Editor> Editor* focusedEditor()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* editor = qobject_cast<Editor*>(w)) return editor;
    return nullptr;
}

QLineEdit* typeIntoCell(const DataFixture& x, int row, int column, const QString& text)
{
    clickCell(x, row, column);
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    EXPECT_NE(edit, nullptr);
    if (!edit) return nullptr;
    edit->selectAll();
    QTest::keyClicks(edit, text);
    return edit;
}

// Lets the layouts that a shown or hidden control asked for run, one hop up the widget tree a turn.
void settleGridLayouts()
{
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
}

// Pixels between the lowest control shown in the column heads and the top of the grid's first row.
int gapUnderColumnHeads(const DataFixture& x)
{
    auto* view = x.sheet->grid()->view();
    int lowest = 0;
    for (auto* cell : x.sheet->grid()->band()->cells())
        for (QWidget* control : {static_cast<QWidget*>(cell->typeMenu()), cell->placesRow()})
            if (control->isVisible())
                lowest = std::max(lowest, control->mapTo(view, QPoint(0, control->height())).y());
    const QRect firstRow = view->visualRect(view->model()->index(0, 0));
    return view->viewport()->mapTo(view, firstRow.topLeft()).y() - lowest;
}

} // namespace

TEST(ColumnEditorTest, ChoosingATypeRewritesThatColumnsCellsWhereTheyRead)
{
    DataFixture x({dataTable(u"Prices"_qs, {dataColumn(u"price"_qs, ColumnType::decimal), dataColumn(u"note"_qs)},
                             {{u"3.5"_qs, u"x"_qs}, {u"abc"_qs}})});
    auto* cell = columnCell(x, 0);
    EXPECT_TRUE(cell->placesRow()->isVisible());
    EXPECT_EQ(cell->typeMenu()->shownText().contains(u"Number (decimal)"_qs), true);
    cell->typeMenu()->choose(1); // integer
    EXPECT_EQ(x.table(0).columns[0].type, ColumnType::integer);
    EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"4"_qs, u"x"_qs}, {u"abc"_qs, QString()}}));
    EXPECT_FALSE(columnCell(x, 0)->placesRow()->isVisible());
    // The same type again still writes every row in its stored form: a change where a cell was not
    // in it, and none where every cell was.
    auto loose = x.table(0);
    loose.sampleRows[0][0] = u"04"_qs;
    x.store->updateTable(loose);
    const auto revision = x.store->revision();
    columnCell(x, 0)->typeMenu()->choose(1);
    EXPECT_EQ(x.table(0).sampleRows[0][0], u"4"_qs);
    EXPECT_EQ(x.store->revision(), revision + 1);
    columnCell(x, 1)->typeMenu()->choose(0);
    EXPECT_EQ(x.store->revision(), revision + 1);
}

// Every type reads whole in a column's type menu, its symbol before it, in the menu's own font: the
// grid's columns are as wide as the widest type needs.
TEST(ColumnEditorTest, EveryTypeShowsWholeWithItsSymbolInTheTypeMenu)
{
    DataFixture x({dataTable(u"Prices"_qs, {dataColumn(u"price"_qs, ColumnType::decimal)})});
    for (qsizetype i = 0; i < qsizetype(EnumTable<ColumnType>::rows.size()); ++i) {
        auto* menu = columnCell(x, 0)->typeMenu();
        menu->choose(i);
        menu = columnCell(x, 0)->typeMenu();
        SCOPED_TRACE(menu->shownText().toStdString());
        const InspectorMenu::Label label = menu->drawnLabel();
        EXPECT_EQ(label.text, menu->shownText()) << "shown without its symbol, or cut";
        EXPECT_EQ(label.font, Theme::font(Theme::Font::body)) << "squeezed into a smaller font";
    }
}

TEST(ColumnEditorTest, PlacesAreCutToAWholeNumberFrom0To6AndKeptWhileHidden)
{
    DataFixture x({dataTable(u"Prices"_qs, {dataColumn(u"price"_qs, ColumnType::amount)})});
    for (const auto& [typed, stored] : QList<std::pair<QString, qint64>>{{u"9"_qs, 6}, {u"-2"_qs, 0}, {u"3.7"_qs, 3}}) {
        DataFixture::type(columnCell(x, 0)->placesField()->edit(), typed, true);
        EXPECT_EQ(x.table(0).columns[0].scale, stored) << typed.toStdString();
    }
    columnCell(x, 0)->typeMenu()->choose(0);
    EXPECT_FALSE(columnCell(x, 0)->placesRow()->isVisible());
    columnCell(x, 0)->typeMenu()->choose(2);
    EXPECT_TRUE(columnCell(x, 0)->placesRow()->isVisible());
    EXPECT_EQ(columnCell(x, 0)->placesField()->value(), 3);
}

TEST(ColumnEditorTest, TheFirstRowSitsRightUnderTheColumnHeadsAsTheirPlacesComeAndGo)
{
    DataFixture x({dataTable(u"Prices"_qs, {dataColumn(u"price"_qs, ColumnType::decimal), dataColumn(u"note"_qs)},
                             {{u"3.5"_qs, u"x"_qs}})});
    // A cell's bottom margin and the band's hairline lie between the heads and the rows, nothing more.
    constexpr int cellBottom = 6 + 1;
    settleGridLayouts();
    EXPECT_EQ(gapUnderColumnHeads(x), cellBottom) << "with places";
    const struct
    {
        int type; // the position in the type menu
        bool places;
    } steps[] = {{0, false}, {2, true}, {1, false}};
    for (const auto& step : steps) {
        columnCell(x, 0)->typeMenu()->choose(step.type);
        settleGridLayouts();
        auto* band = x.sheet->grid()->band();
        auto* view = x.sheet->grid()->view();
        EXPECT_EQ(columnCell(x, 0)->placesRow()->isVisible(), step.places);
        EXPECT_EQ(band->height(), band->sizeHint().height()) << "type " << step.type;
        EXPECT_EQ(view->viewport()->geometry().top(), band->geometry().bottom() + 1) << "type " << step.type;
        EXPECT_EQ(gapUnderColumnHeads(x), cellBottom) << "type " << step.type;
    }
}

TEST(ColumnEditorTest, RenamingAColumnRefusesAnotherColumnsNameInAnyLetterCase)
{
    DataFixture x({dataTable(u"Contacts"_qs, {dataColumn(u"name"_qs), dataColumn(u"email"_qs)})});
    // The fixture's list of Contacts shows email in its second column.
    EXPECT_EQ(columnCell(x, 1)->usageLine()->text(), u"used 1×"_qs);
    DataFixture::type(columnCell(x, 1)->nameField()->edit(), u"name"_qs, true);
    EXPECT_EQ(x.table(0).columnNames(), (QStringList{u"name"_qs, u"email"_qs}));
    EXPECT_EQ(x.store->statusMessage(), u"Contacts already has a column called name."_qs);
    // Names differing only in letter case become one name in the exported code.
    DataFixture::type(columnCell(x, 1)->nameField()->edit(), u"Name"_qs, true);
    EXPECT_EQ(x.table(0).columnNames(), (QStringList{u"name"_qs, u"email"_qs}));
    EXPECT_TRUE(x.store->statusMessage().value_or(QString()).startsWith(u"Contacts already has a column called"_qs))
        << x.store->statusMessage().value_or(QString()).toStdString();
    // A column may still change its own letter case.
    DataFixture::type(columnCell(x, 0)->nameField()->edit(), u"Name"_qs, true);
    EXPECT_EQ(x.table(0).columnNames(), (QStringList{u"Name"_qs, u"email"_qs}));
}

TEST(ColumnEditorTest, MinusRemovesTheLastColumnAndFitsTheRows)
{
    DataFixture x({dataTable(u"T"_qs, {dataColumn(u"a"_qs), dataColumn(u"b"_qs)}, {{u"1"_qs, u"2"_qs}})});
    auto* minus = x.sheet->grid()->band()->removeButton();
    minus->click();
    EXPECT_EQ(x.table(0).columnNames(), QStringList{u"a"_qs});
    EXPECT_EQ(x.table(0).sampleRows, QList<QStringList>{{u"1"_qs}});
    minus->click();
    EXPECT_TRUE(x.table(0).columns.isEmpty());
    EXPECT_EQ(x.table(0).sampleRows, QList<QStringList>{{u"1"_qs}});
    const auto revision = x.store->revision();
    minus->click();
    EXPECT_EQ(x.store->revision(), revision + 1);
    EXPECT_TRUE(x.sheet->grid()->band()->cells().isEmpty());
}

TEST(SampleRowsTest, TypedCellsAreStoredInTheirColumnsFormAndShortRowsArePadded)
{
    DataFixture x({dataTable(u"Mixed"_qs,
                             {dataColumn(u"name"_qs), dataColumn(u"count"_qs, ColumnType::integer),
                              dataColumn(u"price"_qs, ColumnType::decimal), dataColumn(u"at"_qs, ColumnType::time)},
                             {{u"Ada"_qs, u"1"_qs}, {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs}})});
    EXPECT_FALSE(x.sheet->grid()->note()->isVisible());
    typeIntoCell(x, 0, 2, u"4.5"_qs);
    EXPECT_EQ(x.table(0).sampleRows[0], (QStringList{u"Ada"_qs, u"1"_qs, u"4.50"_qs, QString()}));
    typeIntoCell(x, 0, 1, u"many"_qs);
    EXPECT_EQ(x.table(0).sampleRows[0][1], u"many"_qs);
    typeIntoCell(x, 0, 3, u"9:30"_qs);
    EXPECT_EQ(x.table(0).sampleRows[0][3], u"09:30:00"_qs);
    // A long row loses its surplus cells at its first write.
    typeIntoCell(x, 1, 0, u"Bo"_qs);
    EXPECT_EQ(x.table(0).sampleRows[1], (QStringList{u"Bo"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
    // Every keystroke is written as typed: the text field never loses what is being typed.
    auto* edit = typeIntoCell(x, 0, 0, u"Cleo"_qs);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), u"Cleo"_qs);
    EXPECT_EQ(x.table(0).sampleRows[0][0], u"Cleo"_qs);
}

TEST(SampleRowsTest, YesNoCellsShowTruthyWordsAndWriteYesOrNoWhenClicked)
{
    DataFixture x({dataTable(u"Flags"_qs, {dataColumn(u"done"_qs, ColumnType::boolean)},
                             {{u" TRUE"_qs}, {u"maybe"_qs}, {u"Ja"_qs}})});
    auto* model = x.sheet->grid()->model();
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_EQ(x.table(0).sampleRows[2], QStringList{u"Ja"_qs});
    clickCell(x, 2, 0);
    EXPECT_EQ(x.table(0).sampleRows[2], QStringList{u"no"_qs});
    clickCell(x, 1, 0);
    EXPECT_EQ(x.table(0).sampleRows[1], QStringList{u"yes"_qs});
}

TEST(SampleRowsTest, TheTrashDeletesItsRowAndTheNoteComesBackWithoutRows)
{
    DataFixture x({dataTable(u"T"_qs, {dataColumn(u"a"_qs)}, {{u"1"_qs}, {u"2"_qs}, {u"3"_qs}})});
    clickCell(x, 0, 1);
    EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"2"_qs}, {u"3"_qs}}));
    clickCell(x, 0, 1);
    clickCell(x, 0, 1);
    EXPECT_TRUE(x.table(0).sampleRows.isEmpty());
    EXPECT_TRUE(x.sheet->grid()->note()->isVisible());
    EXPECT_EQ(x.sheet->grid()->note()->text(), u"No sample rows yet. Add one, or paste a CSV."_qs);
}

TEST(SampleRowsTest, DateUuidAndImageCellsUseTheirOwnEditors)
{
    DataFixture x({dataTable(u"T"_qs,
                             {dataColumn(u"day"_qs, ColumnType::date), dataColumn(u"key"_qs, ColumnType::uuid),
                              dataColumn(u"picture"_qs, ColumnType::image)},
                             {{u"2026-03-02"_qs, u"old"_qs, u"star.fill"_qs}, {QString(), QString(), QString()}})});
    auto* model = x.sheet->grid()->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), u"2 Mar 2026"_qs);
    // Opening the picker on an empty cell shows today and writes nothing.
    const auto revision = x.store->revision();
    clickCell(x, 1, 0);
    auto* picker = focusedEditor<QDateEdit>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->date(), QDate::currentDate());
    clickCell(x, 0, 1);
    EXPECT_EQ(x.store->revision(), revision);
    // A picked day is written as yyyy-MM-dd.
    clickCell(x, 1, 0);
    picker = focusedEditor<QDateEdit>();
    ASSERT_NE(picker, nullptr);
    picker->setDate(QDate(2026, 12, 24));
    clickCell(x, 0, 1);
    EXPECT_EQ(x.table(0).sampleRows[1][0], u"2026-12-24"_qs);
    // The wand writes a fresh lower-case identifier.
    auto* box = focusedEditor<QLineEdit>();
    ASSERT_NE(box, nullptr);
    auto* wand = box->parentWidget()->findChild<ChromeButton*>(u"freshIdentifier"_qs);
    ASSERT_NE(wand, nullptr);
    EXPECT_EQ(wand->toolTip(), u"A fresh identifier"_qs);
    wand->click();
    const QString made = x.table(0).sampleRows[0][1];
    EXPECT_EQ(made.size(), 36);
    EXPECT_EQ(made, made.toLower());
    EXPECT_FALSE(QUuid::fromString(made).isNull());
    // An image cell without such an asset shows the symbol it names; an empty one shows "photo".
    auto* delegate = static_cast<SampleCellDelegate*>(x.sheet->grid()->view()->itemDelegate());
    EXPECT_NE(delegate->thumbnail(u"star.fill"_qs).toImage(), delegate->thumbnail(QString()).toImage());
    EXPECT_EQ(delegate->thumbnail(QString()).toImage(), delegate->thumbnail(u"photo"_qs).toImage());
}

TEST(SampleRowsTest, ANewRowsDateCellReadsEmptyUntilADayIsPickedTodayIncluded)
{
    DataFixture x({dataTable(u"Jobs"_qs, {dataColumn(u"name"_qs), dataColumn(u"due"_qs, ColumnType::date)},
                             {{u"Paint"_qs, u"2026-03-02"_qs}})});
    QTest::mouseClick(chromeButton(*x.sheet, u"Row"_qs), Qt::LeftButton);
    ASSERT_EQ(x.table(0).sampleRows.size(), 2);
    EXPECT_TRUE(x.table(0).sampleRows[1][1].isEmpty());
    auto* model = x.sheet->grid()->model();
    EXPECT_EQ(model->index(0, 1).data().toString(), u"2 Mar 2026"_qs);
    EXPECT_EQ(model->index(1, 1).data().toString(), QString());
    // A text that is no day is shown as it is, never as some other day.
    x.store->updateTable([&] {
        auto table = x.table(0);
        table.sampleRows[0][1] = u"soon"_qs;
        return table;
    }());
    EXPECT_EQ(model->index(0, 1).data().toString(), u"soon"_qs);
    // Picking today's day into the empty cell stores it.
    clickCell(x, 1, 1);
    auto* picker = focusedEditor<QDateEdit>();
    ASSERT_NE(picker, nullptr);
    picker->setDate(QDate::currentDate().addDays(1));
    picker->setDate(QDate::currentDate());
    clickCell(x, 0, 0);
    EXPECT_EQ(x.table(0).sampleRows[1][1], QDate::currentDate().toString(Qt::ISODate));
}

TEST(PasteCsvTest, PastedRowsReplaceTheRowsAndAMatchingHeaderIsSkipped)
{
    DataFixture x({dataTable(u"Pairs"_qs, {dataColumn(u"name"_qs), dataColumn(u"value"_qs)}, {{u"old"_qs, u"0"_qs}})});
    chromeButton(*x.sheet, u"Paste CSV"_qs)->click();
    ASSERT_NE(x.sheet->pasteSheet(), nullptr);
    EXPECT_TRUE(x.sheet->isPastingCSV());
    EXPECT_EQ(x.sheet->pasteSheet()->titleLabel()->text(), u"Paste CSV into Pairs"_qs);
    // Pasted as a person pastes a block of text.
    x.sheet->pasteSheet()->editor()->insertPlainText(u"Name;Value\nAda;1\nBo;2;extra\n\"x;y\"\"z\""_qs);
    x.sheet->pasteSheet()->importButton()->click();
    EXPECT_FALSE(x.sheet->isPastingCSV());
    // The text column of numbers takes the type its values suggest, and its cells that type's form.
    EXPECT_EQ(x.table(0).columns[1].type, ColumnType::amount);
    EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"Ada"_qs, u"1.00"_qs}, {u"Bo"_qs, u"2.00"_qs},
                                                         {u"x;y\"z"_qs, QString()}}));
    EXPECT_EQ(x.sheet->grid()->model()->rowCount(), 3);
}

TEST(PasteCsvTest, CancelKeepsTheTextUntilTheSheetOpensAgainEmpty)
{
    DataFixture x({dataTable(u"Pairs"_qs, {dataColumn(u"name"_qs), dataColumn(u"value"_qs)}, {{u"old"_qs, u"0"_qs}})});
    chromeButton(*x.sheet, u"Paste CSV"_qs)->click();
    QTest::keyClicks(x.sheet->pasteSheet()->editor(), u"Value;Name"_qs);
    x.sheet->pasteSheet()->cancelButton()->click();
    EXPECT_FALSE(x.sheet->isPastingCSV());
    EXPECT_EQ(x.sheet->csvText(), u"Value;Name"_qs);
    EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"old"_qs, u"0"_qs}}));
    chromeButton(*x.sheet, u"Paste CSV"_qs)->click();
    EXPECT_EQ(x.sheet->csvText(), QString());
    EXPECT_EQ(x.sheet->pasteSheet()->editor()->toPlainText(), QString());
    // A header in another order is a row like the others.
    QTest::keyClicks(x.sheet->pasteSheet()->editor(), u"Value;Name"_qs);
    x.sheet->pasteSheet()->importButton()->click();
    EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"Value"_qs, u"Name"_qs}}));
}

// A table kept in a data file shows the file's rows, paged from it: the top at once, the last row
// after a jump to the end, only a few pages held while scrolling through; the rows are read-only.
TEST(DataFileRowsTest, TheGridPagesThroughTheRowsOfADataFile)
{
    const auto orders = ordersFromFile(ColumnType::decimal, {{u"sample"_qs, u"1.00"_qs}});
    DataFixture x({orders});
    const QString folder = x.dir.filePath(u"Shop.kelvaster"_qs);
    QByteArray csv = "Customer,Amount\n";
    for (int i = 1; i <= 5000; ++i)
        csv += "Customer " + QByteArray::number(i) + "," + QByteArray::number(i) + ".25\n";
    writeFile(folder + u"/data/Orders.csv"_qs, csv);
    x.store->setDocumentURL(folder);
    x.sheet->setSelectedTableID(x.table(0).id); // a redraw, as any change of the project makes

    auto* grid = x.sheet->grid();
    ASSERT_TRUE(grid->showsDataFile());
    auto* model = grid->fileModel();
    auto* view = grid->view();
    EXPECT_EQ(model->index(0, 0).data().toString(), u"Customer 1"_qs);
    ASSERT_TRUE(test::eventually([&] { return model->isWhole(); }));
    EXPECT_EQ(model->rowCount(), 5000);
    EXPECT_EQ(model->index(0, 1).data().toString(), u"1.25"_qs);

    // Jump to the end: the last row of the file is on screen.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    const QModelIndex last = model->index(4999, 0);
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(last)));
    EXPECT_EQ(last.data().toString(), u"Customer 5000"_qs);
    EXPECT_EQ(model->cell(4999, 1), u"5000.25"_qs);

    // Scrolling through the whole file page by page holds only a few pages.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    for (int top = 0; top < 5000; top += 100) {
        view->verticalScrollBar()->setValue(top);
        view->viewport()->repaint();
    }
    EXPECT_LE(model->pagesHeld(), DataFileRowsModel::keptPages);
    EXPECT_EQ(view->indexAt(QPoint(5, 5)).isValid(), true);

    // The file's rows are not edited here: a double click opens no editor and changes nothing.
    const QRect cell = view->visualRect(model->index(view->indexAt(QPoint(5, 5)).row(), 0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(x.store->undoCount(), 0);

    // Without its file the table shows its sample rows again.
    QFile::remove(folder + u"/data/Orders.csv"_qs);
    x.sheet->setSelectedTableID(x.table(0).id);
    EXPECT_FALSE(grid->showsDataFile());
    EXPECT_EQ(grid->model()->cell(0, 0), u"sample"_qs);
}

// A big data file scrolled from its first row to its last, a page of the file at a time: every page
// read drops the oldest one kept, and each row on screen reads as the file holds it.
TEST(DataFileRowsTest, TheGridScrollsABigDataFileEndToEnd)
{
    const auto orders = ordersFromFile(ColumnType::integer);
    DataFixture x({orders});
    constexpr int rows = 150000;
    QByteArray csv = "Customer,Amount\n";
    csv.reserve(rows * 20);
    for (int i = 0; i < rows; ++i)
        csv += "C" + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
    auto* model = wholeFileShown(x, csv);
    ASSERT_NE(model, nullptr);
    auto* view = x.sheet->grid()->view();
    ASSERT_EQ(model->rowCount(), rows);
    QApplication::processEvents(); // the view lays the added rows out

    // A page of the file at a time, the top row read as the grid shows it; every so often the
    // grid draws all it shows.
    auto* bar = view->verticalScrollBar();
    int wrong = 0;
    int step = 0;
    for (int top = 0; top <= bar->maximum(); top += int(DataFileRowsModel::pageRows), ++step) {
        bar->setValue(top);
        if (step % 64 == 0) view->viewport()->repaint();
        const QModelIndex shown = view->indexAt(QPoint(5, 5));
        if (!shown.isValid() || shown.data().toString() != u"C"_qs + QString::number(shown.row())) ++wrong;
    }
    bar->setValue(bar->maximum());
    view->viewport()->repaint();
    EXPECT_EQ(wrong, 0);
    const QModelIndex last = model->index(rows - 1, 0);
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(last)));
    EXPECT_EQ(last.data().toString(), u"C"_qs + QString::number(rows - 1));
    EXPECT_LE(model->pagesHeld(), DataFileRowsModel::keptPages);
}

// A data file's cells cannot be edited here, and the grid says so where the person tries: a
// double click, F2, Return and typed digits each show "these rows are read from the file and change
// there" at the cell, change nothing, and typing jumps to no other row.
TEST(DataFileRowsTest, TryingToEditADataFilesCellSaysTheRowsChangeInTheFile)
{
    const auto orders = ordersFromFile(ColumnType::decimal);
    DataFixture x({orders});
    QByteArray csv = "Customer,Amount\n";
    for (int i = 1; i <= 3000; ++i)
        csv += "Customer " + QByteArray::number(i) + "," + QByteArray::number(1000 + i) + ".37\n";
    auto* model = wholeFileShown(x, csv);
    ASSERT_NE(model, nullptr);
    auto* grid = x.sheet->grid();
    auto* view = grid->view();
    const QString sentence = u"Kept in data/Orders.csv: these rows are read from the file and change there."_qs;
    const auto saidAt = [&](const QModelIndex& cell) {
        const QRect note(grid->readOnlyNote()->pos(), grid->readOnlyNote()->size());
        const QRect rect = view->visualRect(cell);
        return grid->readOnlyNote()->isVisible() && grid->readOnlyNote()->text() == sentence &&
               std::abs(note.top() - rect.bottom()) <= 4 + note.height() + rect.height();
    };
    EXPECT_FALSE(grid->readOnlyNote()->isVisible());

    const QModelIndex cell = model->index(2, 1);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    EXPECT_TRUE(saidAt(cell)) << "a double click";
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);

    view->setFocus();
    view->setCurrentIndex(cell);
    for (const auto& [what, key] : {std::pair{"F2", Qt::Key_F2}, std::pair{"Return", Qt::Key_Return}}) {
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_FALSE(grid->readOnlyNote()->isVisible());
        QTest::keyClick(view, key);
        EXPECT_TRUE(saidAt(cell)) << what;
        EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << what;
    }
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClicks(view, u"1234"_qs);
    EXPECT_TRUE(saidAt(cell)) << "typed digits";
    EXPECT_EQ(view->currentIndex(), cell) << "typing jumps to no row whose cell begins with the digits";
    EXPECT_EQ(x.store->undoCount(), 0);
    // Moving on takes the note away.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_FALSE(grid->readOnlyNote()->isVisible());
    EXPECT_EQ(view->currentIndex().row(), 3);
}

// The rows of a data file are numbered down the side, and Find goes to the rows that hold a text in
// any column, one after the other, read from the file on a worker.
TEST(DataFileRowsTest, TheRowsOfADataFileAreNumberedAndFound)
{
    const auto orders = ordersFromFile(ColumnType::integer);
    DataFixture x({orders});
    constexpr int rows = 20000;
    QByteArray csv = "Customer,Amount\n";
    for (int i = 0; i < rows; ++i)
        csv += "C" + QByteArray::number(i) + "," + QByteArray::number(i % 97) + "\n";
    auto* model = wholeFileShown(x, csv);
    ASSERT_NE(model, nullptr);
    auto* grid = x.sheet->grid();
    auto* view = grid->view();
    EXPECT_TRUE(view->verticalHeader()->isVisible());
    EXPECT_EQ(grid->countLine()->text(), u"20,000 rows"_qs);
    EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), u"1"_qs);
    EXPECT_EQ(model->headerData(rows - 1, Qt::Vertical, Qt::DisplayRole).toString(), u"20,000"_qs);
    // The numbers stand left of the rows, the rows where the columns' band says.
    EXPECT_LE(view->verticalHeader()->geometry().right(), view->viewport()->geometry().left());

    ASSERT_TRUE(grid->findField()->isVisible());
    DataFixture::type(grid->findField(), u"c1234"_qs, true);
    ASSERT_TRUE(test::eventually([&] { return grid->foundRow().has_value(); }));
    EXPECT_EQ(*grid->foundRow(), 1234);
    EXPECT_EQ(grid->foundLine()->text(), u"Row 1,235 \u2014 1 of 11"_qs);
    EXPECT_EQ(view->currentIndex().row(), 1234);
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
    // The row found is marked, every cell of it.
    const auto marked = [&] {
        QList<int> rows;
        for (const QModelIndex& index : view->selectionModel()->selectedRows()) rows.append(index.row());
        return rows;
    };
    EXPECT_EQ(marked(), QList<int>{1234});
    EXPECT_TRUE(view->selectionModel()->isSelected(model->index(1234, 1)));
    QTest::keyClick(grid->findField(), Qt::Key_Return);
    EXPECT_EQ(marked(), QList<int>{12340});
    EXPECT_EQ(*grid->foundRow(), 12340);
    EXPECT_EQ(grid->foundLine()->text(), u"Row 12,341 \u2014 2 of 11"_qs);
    DataFixture::type(grid->findField(), u"nobody"_qs, true);
    ASSERT_TRUE(test::eventually([&] { return grid->foundLine()->text().startsWith(u"No row"_qs); }));
    EXPECT_EQ(grid->foundLine()->text(), u"No row holds \u201Cnobody\u201D."_qs);
}

// The sheet takes every text as it comes and says nothing: a text without a line changes no row,
// a quote never closed runs to the end of its line, a line split by another separator is one cell,
// and a cell that does not read as its column's type is kept as typed.
TEST(PasteCsvTest, EveryTextIsTakenAsItComesWithoutAWord)
{
    const QList<QStringList> old{{u"old"_qs, u"0"_qs}};
    struct Case
    {
        const char* what;
        QString text;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {"nothing", QString(), old},
        {"blank lines", u"\n\n\n"_qs, old},
        {"a quote never closed",
         u"Ada,1\nBo,\"2\nCem,3"_qs,
         {{u"Ada"_qs, u"1"_qs}, {u"Bo"_qs, u"2"_qs}, {u"Cem"_qs, u"3"_qs}}},
        {"a line split by semicolons among commas",
         u"Ada,1\nCem,3\nBo;2"_qs,
         {{u"Ada"_qs, u"1"_qs}, {u"Cem"_qs, u"3"_qs}, {u"Bo;2"_qs, QString()}}},
        {"a cell that is no number", u"Ada;1\nBo;many"_qs, {{u"Ada"_qs, u"1"_qs}, {u"Bo"_qs, u"many"_qs}}},
    };
    for (const auto& c : cases) {
        DataFixture x({dataTable(
            u"Pairs"_qs, {dataColumn(u"name"_qs), dataColumn(u"value"_qs, ColumnType::integer, 0)}, old)});
        chromeButton(*x.sheet, u"Paste CSV"_qs)->click();
        auto* paste = x.sheet->pasteSheet();
        ASSERT_NE(paste, nullptr) << c.what;
        paste->editor()->setPlainText(c.text);
        paste->importButton()->click();
        EXPECT_FALSE(x.sheet->isPastingCSV()) << c.what;
        EXPECT_FALSE(paste->refusalLabel()->isVisible()) << c.what;
        EXPECT_EQ(x.table(0).sampleRows, c.rows) << c.what;
        EXPECT_FALSE(x.store->statusMessage().has_value()) << c.what;
    }
}

// A first line that would give a table without columns two columns of one name is refused: rows
// are kept by column name wherever the app reads them, so one of the two would lose its cells.
// The sheet stays open with the text and the table is as it was; mending the line lets it in.
TEST(PasteCsvTest, AFirstLineNamingAColumnTwiceIsRefusedAndKept)
{
    DataFixture x({dataTable(u"Bare"_qs, {})});
    chromeButton(*x.sheet, u"Paste CSV"_qs)->click();
    auto* paste = x.sheet->pasteSheet();
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->refusalLabel()->isVisible());
    paste->editor()->insertPlainText(u"Name,Age,Name\nAda,3,Lee"_qs);
    paste->importButton()->click();
    EXPECT_TRUE(x.sheet->isPastingCSV());
    EXPECT_TRUE(paste->refusalLabel()->isVisible());
    EXPECT_EQ(paste->refusalLabel()->text(),
              u"The first line names “Name” twice: every column needs a name of its own."_qs);
    EXPECT_EQ(paste->editor()->toPlainText(), u"Name,Age,Name\nAda,3,Lee"_qs);
    EXPECT_TRUE(x.table(0).columns.isEmpty());
    EXPECT_EQ(x.store->undoCount(), 0);
    // Mending the name takes the sentence away; the import goes through.
    paste->editor()->moveCursor(QTextCursor::Start);
    paste->editor()->moveCursor(QTextCursor::EndOfLine);
    QTest::keyClicks(paste->editor(), u"2"_qs);
    EXPECT_FALSE(paste->refusalLabel()->isVisible());
    paste->importButton()->click();
    EXPECT_FALSE(x.sheet->isPastingCSV());
    EXPECT_EQ(x.table(0).columnNames(), (QStringList{u"Name"_qs, u"Age"_qs, u"Name2"_qs}));
    EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"Ada"_qs, u"3"_qs, u"Lee"_qs}}));
}

namespace {

// The data window's Paste CSV sheet opened, shown and active with the keyboard in its box; null
// (and a failure) when it does not come.
PasteCsvSheet* typingIntoPasteCsv(DataFixture& x)
{
    chromeButton(*x.sheet, u"Paste CSV"_qs)->click();
    PasteCsvSheet* paste = x.sheet->pasteSheet();
    if (!paste || !QTest::qWaitForWindowExposed(paste)) {
        ADD_FAILURE() << "Paste CSV did not come on screen";
        return nullptr;
    }
    QApplication::setActiveWindow(paste);
    paste->editor()->setFocus();
    return paste;
}

} // namespace

// Typed, chosen whole, erased and pasted over, again and again and as fast as a script types, the
// box keeps what was last put in and the sheet imports it: over a table with columns and over one
// that takes its columns from the first line.
TEST(PasteCsvTest, SelectAllEraseAndPasteOverAndOverKeepsTheLastText)
{
    for (const bool bare : {false, true}) {
        DataFixture x({bare ? dataTable(u"Bare"_qs, {})
                            : dataTable(u"Pairs"_qs, {dataColumn(u"name"_qs), dataColumn(u"value"_qs)})});
        PasteCsvSheet* paste = typingIntoPasteCsv(x);
        ASSERT_NE(paste, nullptr);
        QPlainTextEdit* box = paste->editor();
        QApplication::clipboard()->setText(u"Name;Value\nAda;one\nBo;two"_qs);
        for (int round = 0; round < 40; ++round) {
            QTest::keyClicks(box, u"Name;Value"_qs);
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, u"Cem;"_qs + QString::number(round));
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            if (round % 8 == 0) QCoreApplication::processEvents();
        }
        ASSERT_EQ(x.sheet->pasteSheet(), paste);
        EXPECT_EQ(box->toPlainText(), u"Name;Value\nAda;one\nBo;two"_qs);
        EXPECT_EQ(x.sheet->csvText(), u"Name;Value\nAda;one\nBo;two"_qs);
        paste->importButton()->click();
        EXPECT_FALSE(x.sheet->isPastingCSV());
        EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"Ada"_qs, u"one"_qs}, {u"Bo"_qs, u"two"_qs}}));
    }
}

// Four cells a line into a table of two columns: the first Import says which cells would be left
// out and changes nothing; a second one pastes the first two of each line. A changed text is told
// of again.
TEST(PasteCsvTest, CellsTheTableLeavesOutAreToldBeforeTheyGo)
{
    DataFixture x({dataTable(u"Pairs"_qs, {dataColumn(u"name"_qs), dataColumn(u"city"_qs)}, {{u"old"_qs, u"x"_qs}})});
    chromeButton(*x.sheet, u"Paste CSV"_qs)->click();
    auto* paste = x.sheet->pasteSheet();
    ASSERT_NE(paste, nullptr);
    paste->editor()->setFocus();
    paste->editor()->insertPlainText(u"Ada,Bonn,3,x\nBo,Kiel,4,y"_qs);
    const QString told = u"The first line has 4 cells and Pairs has 2 columns: the last 2 cells of each line would "
                         u"be left out. Import again to paste the first 2 cells of each line, or add the columns "
                         u"first."_qs;
    QTest::mouseClick(paste->importButton(), Qt::LeftButton);
    EXPECT_TRUE(x.sheet->isPastingCSV());
    EXPECT_TRUE(paste->refusalLabel()->isVisible());
    EXPECT_EQ(paste->refusalLabel()->text(), told);
    EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"old"_qs, u"x"_qs}}));
    EXPECT_EQ(x.store->undoCount(), 0);
    // Typing on tells again at the next Import.
    QTest::keyClicks(paste->editor(), u",z"_qs);
    EXPECT_FALSE(paste->refusalLabel()->isVisible());
    QTest::mouseClick(paste->importButton(), Qt::LeftButton);
    EXPECT_TRUE(paste->refusalLabel()->isVisible());
    EXPECT_TRUE(x.sheet->isPastingCSV());
    QTest::mouseClick(paste->importButton(), Qt::LeftButton);
    EXPECT_FALSE(x.sheet->isPastingCSV());
    EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"Ada"_qs, u"Bonn"_qs}, {u"Bo"_qs, u"Kiel"_qs}}));
}

// What the sheet tells stands whole below the box and above the buttons, however many lines it
// wraps into: the sheet grows by them.
TEST(PasteCsvTest, WhatTheSheetTellsStandsWholeBelowTheBox)
{
    DataFixture x({dataTable(u"Pairs"_qs, {dataColumn(u"name"_qs), dataColumn(u"city"_qs)}, {})});
    chromeButton(*x.sheet, u"Paste CSV"_qs)->click();
    auto* paste = x.sheet->pasteSheet();
    ASSERT_NE(paste, nullptr);
    paste->show();
    QCoreApplication::processEvents();
    paste->editor()->setFocus();
    paste->editor()->insertPlainText(u"Ada,Bonn,3,x\nBo,Kiel,4,y"_qs);
    QTest::mouseClick(paste->importButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QLabel* told = paste->refusalLabel();
    ASSERT_TRUE(told->isVisible());
    const auto inSheet = [&](const QWidget* w) { return QRect(w->mapTo(paste, QPoint(0, 0)), w->size()); };
    const QRect box = inSheet(paste->editor());
    const QRect sentence = inSheet(told);
    EXPECT_GE(sentence.top(), box.bottom()) << "the sentence starts below the box";
    EXPECT_GE(sentence.height(), told->heightForWidth(sentence.width())) << "every line of it has room";
    EXPECT_LE(sentence.bottom(), inSheet(paste->importButton()).top()) << "and it ends above the buttons";
    EXPECT_LE(inSheet(paste->importButton()).bottom(), paste->height());
    // Its text is drawn inside its own frame: no red ink on the box.
    const QImage picture = paste->grab().toImage();
    int red = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int xAt = box.left(); xAt <= box.right(); ++xAt) {
            const QColor c = picture.pixelColor(xAt * picture.width() / paste->width(), y * picture.height() / paste->height());
            if (c.red() > 180 && c.green() < 120 && c.blue() < 120) ++red;
        }
    EXPECT_EQ(red, 0);
}

// A long paste is read into rows on a worker: the window turns meanwhile and the sheet says how far
// the reading is, then the rows go in as one change.
TEST(PasteCsvTest, ALongPasteGivesTheWindowATurnWhileItsRowsGoIn)
{
    DataFixture x({dataTable(u"Pairs"_qs, {dataColumn(u"name"_qs), dataColumn(u"value"_qs)}, {{u"old"_qs, u"0"_qs}})});
    chromeButton(*x.sheet, u"Paste CSV"_qs)->click();
    auto* paste = x.sheet->pasteSheet();
    ASSERT_NE(paste, nullptr);
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += u"Customer "_qs + QString::number(i) + u","_qs + QString::number(i) + u"\n"_qs;
    ASSERT_GE(text.size(), PasteCsvSheet::workerFrom);
    paste->editor()->setPlainText(text);
    paste->importButton()->click();
    EXPECT_TRUE(x.sheet->isPastingCSV()) << "the rows are still being read";
    EXPECT_TRUE(paste->progressBar()->isVisible());
    EXPECT_EQ(paste->progressLabel()->text(), u"Reading 40,001 lines into Pairs…"_qs);
    EXPECT_FALSE(paste->importButton()->isEnabled()) << "one reading at a time";
    ASSERT_TRUE(eventually([&] { return !x.sheet->isPastingCSV(); }));
    ASSERT_EQ(x.table(0).sampleRows.size(), 40000);
    // The column of numbers takes the type its values suggest, as a short paste does.
    EXPECT_EQ(x.table(0).sampleRows.last(), (QStringList{u"Customer 39999"_qs, u"39999.00"_qs}));
    EXPECT_EQ(x.store->undoCount(), 1);
}

// 40,000 lines pasted into the box go in a piece at a time: the box is read-only and Import off
// until the whole text stands in it, which is then what one insert of the text gives, with every
// kind of line end; the sheet hears of the text once, whole, and one undo takes the paste back.
TEST(PasteCsvTest, ALongPasteGoesIntoTheBoxAPieceAtATime)
{
    for (const QString& end : {u"\n"_qs, u"\r\n"_qs, u"\r"_qs}) {
        SCOPED_TRACE(end.toStdString());
        DataFixture x({dataTable(u"Pairs"_qs, {dataColumn(u"name"_qs), dataColumn(u"value"_qs)})});
        PasteCsvSheet* paste = typingIntoPasteCsv(x);
        ASSERT_NE(paste, nullptr);
        QPlainTextEdit* box = paste->editor();
        QTest::keyClicks(box, u"old words"_qs);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QString text;
        for (int i = 0; i < 40000; ++i)
            text += u"Customer "_qs + QString::number(i) + u","_qs + QString::number(i) + end;
        QPlainTextEdit whole;
        whole.insertPlainText(text);
        QApplication::clipboard()->setText(text);
        int told = 0;
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [&] { ++told; });

        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_NE(box->toPlainText(), whole.toPlainText()) << "the text went in at once";
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_FALSE(paste->importButton()->isEnabled());
        ASSERT_TRUE(eventually([&] { return !box->isReadOnly(); }));
        EXPECT_EQ(box->toPlainText(), whole.toPlainText());
        EXPECT_EQ(x.sheet->csvText(), whole.toPlainText());
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(paste->importButton()->isEnabled());
        box->undo();
        EXPECT_EQ(box->toPlainText(), u"old words"_qs);
    }
}

// The trading-business example keeps its tables in data files: the sheet shows each one's rows as
// its file holds them, the first row first and as many rows as the file has.
TEST(DataFileRowsTest, TheTradingExamplesTablesShowTheRowsOfTheirFiles)
{
    QTemporaryDir samples;
    const auto built = VidozoExample::openOrBuildIn(samples.path(), true, {}, QDateTime());
    ASSERT_TRUE(built.has_value()) << built.error().toStdString();
    const QString folder = samples.filePath(u"Vidozo.kelvaster"_qs);
    ProjectStore store(*built, folder);
    DataSheetView sheet(store);
    sheet.resize(1100, 720);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const auto customers = store.project()->schema.table(u"Customers"_qs);
    ASSERT_TRUE(customers);
    sheet.setSelectedTableID(customers->id);
    auto* grid = sheet.grid();
    ASSERT_TRUE(grid->showsDataFile());
    ASSERT_TRUE(test::eventually([&] { return grid->fileModel()->isWhole(); }));
    const auto page = BulkRows::read(*store.tableDataFile(*customers), *customers, 0, 1);
    ASSERT_TRUE(page.has_value());
    EXPECT_GT(page->total, 0);
    EXPECT_EQ(grid->fileModel()->rowCount(), page->total);
    QStringList first;
    for (int c = 0; c < customers->columns.size(); ++c)
        first << grid->fileModel()->cell(0, c);
    EXPECT_EQ(first, page->rows.first());
    if (const QString shots = qEnvironmentVariable("KV_SCREENSHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        sheet.grab().save(shots + u"/data-window-trading-example.png"_qs);
    }
}

// What the sheet reads is the box's text after every kind of edit: typing, a deletion in the
// middle, pastes short and long over a selection, undo and redo, with line and paragraph
// separators and no-break spaces as the box gives them back.
TEST(PasteCsvTest, TheSheetReadsTheBoxsTextAfterEveryEdit)
{
    DataFixture x({dataTable(u"Pairs"_qs, {dataColumn(u"name"_qs), dataColumn(u"value"_qs)})});
    PasteCsvSheet* paste = typingIntoPasteCsv(x);
    ASSERT_NE(paste, nullptr);
    QPlainTextEdit* box = paste->editor();
    QString longText;
    for (int i = 0; i < 6000; ++i) longText += u"Row "_qs + QString::number(i) + u",value\u00a0"_qs + QString::number(i) + u'\n';
    const auto pasteText = [&](const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(eventually([&] { return !box->isReadOnly(); }));
    };
    struct Edit
    {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Edit> edits = {
        {"typed", [&] { QTest::keyClicks(box, u"Ada,one"_qs); }},
        {"a new line typed", [&] { QTest::keyClick(box, Qt::Key_Return); QTest::keyClicks(box, u"Bo,two"_qs); }},
        {"a long paste at the end", [&] { pasteText(longText); }},
        {"typed in the middle",
         [&] {
             QTextCursor at = box->textCursor();
             at.setPosition(3);
             box->setTextCursor(at);
             QTest::keyClicks(box, u"xyz"_qs);
         }},
        {"a selection deleted",
         [&] {
             QTextCursor at = box->textCursor();
             at.setPosition(10);
             at.setPosition(5000, QTextCursor::KeepAnchor);
             box->setTextCursor(at);
             QTest::keyClick(box, Qt::Key_Delete);
         }},
        {"a short paste with separators", [&] { pasteText(u"Cem\u2029three\u2028Dora,\u00a0four\r\nEla\rfive"_qs); }},
        {"undone", [&] { box->undo(); }},
        {"undone again", [&] { box->undo(); }},
        {"redone", [&] { box->redo(); }},
        {"a long paste over everything",
         [&] {
             QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
             pasteText(longText + longText);
         }},
        {"all erased", [&] { QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); QTest::keyClick(box, Qt::Key_Backspace); }},
    };
    for (const Edit& edit : edits) {
        edit.make();
        EXPECT_EQ(x.sheet->csvText(), box->toPlainText()) << edit.name;
    }
}

// A cell of several lines (an address read from a CSV with a line break in a quoted cell) shows
// every line in the grid's one line, each end marked, and whole in its tooltip; Build Screens
// gives its column a text area on the detail screen, where a one-line field would show the first.
TEST(SampleRowsTest, ACellOfSeveralLinesShowsEveryLineAndItsDetailScreenATextArea)
{
    DataFixture x({dataTable(u"Customers"_qs, {dataColumn(u"Name"_qs), dataColumn(u"Address"_qs), dataColumn(u"City"_qs)},
                             {{u"Meier AG"_qs, u"Hauptstrasse 1\nPostfach 12"_qs, u"Bern"_qs}})});
    auto* model = x.sheet->grid()->view()->model();
    EXPECT_EQ(model->index(0, 1).data(Qt::DisplayRole).toString(), u"Hauptstrasse 1 \u23CE Postfach 12"_qs);
    EXPECT_EQ(model->index(0, 1).data(Qt::ToolTipRole).toString(), u"Hauptstrasse 1\nPostfach 12"_qs);
    EXPECT_EQ(model->index(0, 1).data(Qt::EditRole).toString(), u"Hauptstrasse 1\nPostfach 12"_qs);
    EXPECT_EQ(model->index(0, 2).data(Qt::DisplayRole).toString(), u"Bern"_qs);
    EXPECT_FALSE(model->index(0, 2).data(Qt::ToolTipRole).isValid());

    chromeButton(*x.sheet, u"Build Screens"_qs)->click();
    KScreenPtr detail;
    for (const auto& screen : x.store->project()->screens)
        if (screen->name.endsWith(u"Detail"_qs)) detail = screen;
    ASSERT_NE(detail, nullptr);
    QList<ObjectKind> kinds;
    for (const auto& field : detail->scrollForm->fields) kinds.append(field->kind());
    EXPECT_EQ(kinds, (QList<ObjectKind>{ObjectKind::label, ObjectKind::textArea, ObjectKind::textField}));
}

// A data file's cell of several lines is shown as the table's own rows show one: every line in the
// grid's one line, each end marked; its numbers and its empty cells as the table's.
TEST(DataFileRowsTest, ACellOfSeveralLinesInADataFileShowsEveryLine)
{
    const auto orders = ordersFromFile(ColumnType::decimal);
    DataFixture x({orders});
    auto* model = wholeFileShown(x, "Customer,Amount\n\"Meier AG\nPostfach 12\",12.5\nBern,\n");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data(Qt::DisplayRole).toString(), u"Meier AG \u23CE Postfach 12"_qs);
    EXPECT_EQ(model->index(0, 1).data(Qt::DisplayRole).toString(), u"12.50"_qs);
    EXPECT_EQ(model->index(1, 1).data(Qt::DisplayRole).toString(), QString());
}
