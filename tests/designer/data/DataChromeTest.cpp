/*
 * Checks the controls around the data window's tables: that buttons fit, symbols have glyphs,
 * image cells fall back to a photo, and a column's type can be changed without opening a cell.
 * Each test opens the sheet through DataFixture on small tables of its own and works on the real
 * widgets with clicks and keys. Results are read from widget geometry, from rendered images or
 * from the table in the store.
 */
#include "DataFixtures.h"

#include "designer/data/BandedTable.h"
#include "designer/data/ColumnEditor.h"
#include "designer/data/DataWindow.h"
#include "designer/data/ImportSheetView.h"
#include "designer/data/PasteCsvSheet.h"
#include "designer/data/SampleRows.h"
#include "designer/data/TableListColumn.h"
#include "designer/kit/Symbol.h"

#include "support/ShownSymbols.h"

#include <QMenu>

using namespace kv;
using namespace kv::test;

namespace {

// The first column is text, so turning it into an integer is a real change, and the two rows
// provide the cell at row 1, column 1 that is edited.
DatabaseTable chromeCustomers()
{
    return dataTable(u"Customers"_qs, {dataColumn(u"name"_qs), dataColumn(u"visits"_qs, ColumnType::integer)},
                     {{u"Ada"_qs, u"3"_qs}, {u"Bo"_qs, u"5"_qs}});
}

} // namespace

TEST(DataChromeTest, TheTableListsFooterButtonsFitSideBySideAtTheWindowsDefaultSize)
{
    DataFixture x({chromeCustomers()});
    // The fixture opens the sheet at its own size, so the default size is set here and events are
    // run to let the layout settle before measuring.
    x.sheet->resize(DataWindow::defaultSize);
    QApplication::processEvents();
    auto* list = x.sheet->tableList();
    QList<ChromeButton*> row;
    // The names stand in order from left to right, which the check on neighbours relies on. The
    // last is a symbol, since that button has no title to be found by.
    for (const QString& name : {u"Table"_qs, u"Import"_qs, u"trash"_qs}) {
        auto* button = chromeButton(*list, name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        row << button;
    }
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QRect box(row[i]->mapTo(list, QPoint(0, 0)), row[i]->size());
        EXPECT_GE(box.width(), row[i]->sizeHint().width()) << row[i]->title().toStdString();
        EXPECT_GE(box.left(), 0);
        // QRect's right edge is the last pixel inside, so in a list 240 wide the largest value
        // allowed is 239. For the same reason neighbours must differ strictly.
        EXPECT_LE(box.right(), list->width() - 1);
        if (i > 0) {
            const QRect before(row[i - 1]->mapTo(list, QPoint(0, 0)), row[i - 1]->size());
            EXPECT_LT(before.right(), box.left()) << row[i]->title().toStdString();
        }
    }
}

TEST(DataChromeTest, EverySymbolOfTheDataWindowHasItsOwnGlyph)
{
    DataFixture x({chromeCustomers(), dataTable(u"Keys"_qs, {dataColumn(u"id"_qs, ColumnType::uuid)}, {{QString()}})});
    // The result is compared as text, so a failure prints what was found to be missing.
    EXPECT_EQ(symbolsWithoutGlyph(*x.sheet), std::string());

    // The minus at the column heads shows a minus, not the dot of an unknown name.
    auto* remove = x.sheet->grid()->band()->removeButton();
    ASSERT_EQ(remove->systemImage(), u"minus"_qs);
    EXPECT_EQ(Symbol::glyph(u"minus"_qs), u"−"_qs);

    // The identifier cell's editor and the pasted-text sheet.
    x.sheet->setSelectedTableID(x.table(1).id);
    auto* view = x.sheet->grid()->view();
    // The wand button belongs to the cell's editor, so the editor has to be open before the
    // symbols under the view are checked.
    view->edit(view->model()->index(0, 0));
    QApplication::processEvents();
    ASSERT_NE(chromeButton(*view, u"wand.and.stars"_qs), nullptr);
    EXPECT_EQ(symbolsWithoutGlyph(*view), std::string());
    x.sheet->openPasteCSV();
    ASSERT_NE(x.sheet->pasteSheet(), nullptr);
    EXPECT_EQ(symbolsWithoutGlyph(*x.sheet->pasteSheet()), std::string());

    // The import sheet's file kinds.
    for (const auto kind : {TableImport::Kind::delimited, TableImport::Kind::json, TableImport::Kind::sqlite,
                            TableImport::Kind::excel}) {
        const QString symbol = staticText(enumRow(kind).symbol);
        EXPECT_TRUE(Symbol::has(symbol)) << symbol.toStdString();
    }
}

TEST(DataChromeTest, AnImageCellNamingNoSymbolShowsThePhotoSymbol)
{
    DataFixture x({dataTable(u"Pictures"_qs, {dataColumn(u"image"_qs, ColumnType::image)})});
    SampleCellDelegate delegate(*x.store, *x.sheet->grid()->model());
    // Pixmaps have no comparison of their own, so the thumbnails are turned into images and
    // compared by their pixels.
    const QImage photo = delegate.thumbnail(u"photo"_qs).toImage();
    EXPECT_EQ(delegate.thumbnail(u"no.such.symbol"_qs).toImage(), photo);
    EXPECT_EQ(delegate.thumbnail(QString()).toImage(), photo);
    // A known symbol must look different; otherwise a delegate that drew the photo for everything
    // would pass.
    EXPECT_NE(delegate.thumbnail(u"star.fill"_qs).toImage(), photo);
}

TEST(DataChromeTest, ChangingAColumnsTypeThroughItsMenuLeavesNoCellEditing)
{
    DataFixture x({chromeCustomers()});
    auto* view = x.sheet->grid()->view();
    auto* menu = x.sheet->grid()->band()->cells().at(0)->typeMenu();
    // A cell edited and left with Return: the grid keeps the focus and that cell as its current one.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, x.sheet->grid()->cellRect(1, 1).center());
    // The click must have opened a line editor that holds the focus; the cast gives null for any
    // other widget.
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, u"7"_qs);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), view);
    const QPersistentModelIndex before = view->currentIndex();
    ASSERT_EQ(before, view->model()->index(1, 1));

    QTest::mouseClick(menu, Qt::LeftButton);
    QMenu* popup = menu->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QAction* integer = nullptr;
    // The action is found by part of its text, so anything else written in the entry does not
    // matter.
    for (QAction* action : popup->actions())
        if (action->text().contains(u"Number (integer)"_qs)) integer = action;
    ASSERT_NE(integer, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(integer).center());
    // Events posted while the first round runs may be left for the next, so two rounds are run.
    QApplication::processEvents();
    QApplication::processEvents();

    EXPECT_FALSE(popup->isVisible());
    // The window comes back to the front with the grid's focus, as it does when the menu is gone.
    view->clearFocus();
    // The focus was cleared just before because setting it on a widget that already has it sends
    // no focus event, and that event is what could reopen an editor.
    view->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(x.table(0).columns[0].type, ColumnType::integer);
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 1));
    // A closed editor may still exist while it waits to be deleted, so the check is that none is
    // visible, not that none is found.
    for (auto* edit : view->viewport()->findChildren<QLineEdit*>())
        EXPECT_FALSE(edit->isVisible());
}
