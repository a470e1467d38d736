// The data sheet and its Paste CSV sheet worked by keyboard alone: Tab goes through every part in
// the order it stands and round again, each part marked by the accent ring; in the rows Tab goes on
// from cell to cell and out, never round them; what is pressed by the mouse is pressed by Return or
// Space. Every step here is a key event.

#include "DataFixtures.h"

#include "designer/data/BandedTable.h"
#include "designer/data/ColumnEditor.h"
#include "designer/data/PasteCsvSheet.h"
#include "designer/data/RowSourcePanel.h"
#include "designer/data/SampleRows.h"
#include "designer/data/TableListColumn.h"
#include "designer/data/WriteBackPanel.h"
#include "designer/kit/SegmentedPicker.h"
#include "support/TabWalk.h"

#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kv;
using namespace kv::test;

namespace {

QList<DatabaseTable> dataKeyboardTables()
{
    return {dataTable(u"Repairs"_qs,
                      {dataColumn(u"bike"_qs), dataColumn(u"price"_qs, ColumnType::decimal),
                       dataColumn(u"done"_qs, ColumnType::boolean)},
                      {{u"Gazelle"_qs, u"45.00"_qs, u"no"_qs}, {u"Batavus"_qs, u"12.50"_qs, u"yes"_qs}}),
            dataTable(u"Parts"_qs, {dataColumn(u"name"_qs)})};
}

// One stop of a walk: the widget with the keyboard and, in the rows, the cell it is on.
struct DataStop
{
    QWidget* widget = nullptr;
    int row = -1;
    int column = -1;
    bool operator==(const DataStop&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DataStop& stop)
{
    out << (stop.widget ? stop.widget->metaObject()->className() : "none");
    if (stop.widget && !stop.widget->objectName().isEmpty()) out << "#" << stop.widget->objectName().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(stop.widget)) out << "[" << button->text().toStdString() << "]";
    if (stop.row >= 0) out << " at " << stop.row << "," << stop.column;
    return out;
}

DataStop dataStopNow(const DataSheetView& sheet)
{
    QWidget* focus = QApplication::focusWidget();
    BandedTable* view = sheet.grid()->view();
    if (focus && (focus == view || view->viewport()->isAncestorOf(focus)))
        return {focus, view->currentIndex().row(), view->currentIndex().column()};
    return {focus};
}

// The stops a person meets, in the order the sheet shows its parts: read from the sheet's parts and
// the table's own columns and rows.
QList<DataStop> dataExpectedStops(const DataSheetView& sheet)
{
    QList<DataStop> stops{{chromeButton(sheet, u"Close"_qs)}};
    const TableListColumn* list = sheet.tableList();
    stops << DataStop{list->list()} << DataStop{list->addButton()} << DataStop{list->importButton()}
          << DataStop{list->deleteButton()};
    stops << DataStop{sheet.nameField()->edit()};
    if (sheet.usageLine()->button()->isVisibleTo(&sheet)) stops << DataStop{sheet.usageLine()->button()};
    for (const QString& title : {u"Build Screens"_qs, u"Paste CSV"_qs, u"Column"_qs, u"Row"_qs}) {
        ChromeButton* button = nullptr;
        for (auto* each : sheet.findChildren<ChromeButton*>())
            if (each->accessibleName() == title || each->title() == title) button = each;
        stops << DataStop{button};
    }
    stops << DataStop{sheet.sourcePanel()->kindSwitch()}
          << DataStop{sheet.sourcePanel()->writeBackPanel()->destinationMenu()};
    const DatabaseTable table = *sheet.selectedTable();
    const ColumnBand* band = sheet.grid()->band();
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        ColumnCell* cell = band->cells().at(c);
        stops << DataStop{cell->nameField()->edit()};
        if (cell->usageLine()->button()->isVisibleTo(&sheet)) stops << DataStop{cell->usageLine()->button()};
        stops << DataStop{cell->typeMenu()};
        if (table.columns[c].type == ColumnType::decimal || table.columns[c].type == ColumnType::amount)
            stops << DataStop{cell->placesField()->edit()};
    }
    stops << DataStop{band->removeButton()};
    // Every cell of every row, and the row's delete button: typed cells by their editor, a box to
    // tick and the delete button on the grid itself.
    BandedTable* view = sheet.grid()->view();
    for (int r = 0; r < table.sampleRows.size(); ++r)
        for (int c = 0; c <= table.columns.size(); ++c) {
            const bool onGrid = c == table.columns.size() || table.columns[c].type == ColumnType::boolean;
            stops << DataStop{onGrid ? static_cast<QWidget*>(view) : nullptr, r, c};
        }
    return stops;
}

// Walks round the sheet from its Close with Tab (or back with Shift+Tab): the stops met, each
// checked for its ring as it is reached.
QList<DataStop> dataWalk(DataFixture& x, bool forward)
{
    chromeButton(*x.sheet, u"Close"_qs)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QList<DataStop> stops;
    for (int i = 0; i < 80; ++i) {
        const QImage before = x.sheet->grab().toImage();
        pressKey(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        const DataStop stop = dataStopNow(*x.sheet);
        if (stop.widget == chromeButton(*x.sheet, u"Close"_qs)) break;
        stops << stop;
        if (stop.widget) {
            EXPECT_TRUE(showsMark(stop.widget, before)) << "stop " << i << ": " << stop;
        }
    }
    return stops;
}

// A stop of a cell's editor is known by its cell; the editor itself is made as the cell is reached.
bool dataSameStop(const DataStop& seen, const DataStop& wanted)
{
    if (wanted.row >= 0) return seen.row == wanted.row && seen.column == wanted.column &&
                                (!wanted.widget || seen.widget == wanted.widget);
    return seen == wanted;
}

void expectDataStops(const QList<DataStop>& seen, const QList<DataStop>& wanted)
{
    ASSERT_EQ(seen.size(), wanted.size() - 1) << "the walk met " << ::testing::PrintToString(seen);
    for (qsizetype i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(dataSameStop(seen[i], wanted[i + 1])) << "stop " << i << ": " << seen[i] << ", wanted "
                                                          << wanted[i + 1];
}

} // namespace

TEST(DataKeyboard, TabGoesThroughEveryPartInTheOrderItStandsEachRingedAndRoundAgain)
{
    DataFixture x(dataKeyboardTables());
    const QList<DataStop> wanted = dataExpectedStops(*x.sheet);
    expectDataStops(dataWalk(x, true), wanted);

    // Shift+Tab goes the same way back.
    QList<DataStop> back = dataWalk(x, false);
    std::reverse(back.begin(), back.end());
    expectDataStops(back, wanted);
}

TEST(DataKeyboard, InTheRowsTabGoesOnAndOutAndCtrlTabLeavesAtOnce)
{
    DataFixture x(dataKeyboardTables());
    BandedTable* view = x.sheet->grid()->view();
    ChromeButton* remove = x.sheet->grid()->band()->removeButton();
    remove->setFocus(Qt::TabFocusReason);

    // Into the rows at their first cell, whose field takes what is typed.
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(view->currentIndex(), view->model()->index(0, 0));
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(u"Sparta"_qs);
    EXPECT_EQ(x.table(0).sampleRows[0][0], u"Sparta"_qs);

    // Shift+Tab from the first cell goes back to the heads, not round to the last cell.
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), remove);

    // Ctrl+Tab in a cell being typed into leaves the rows at once, on through the window.
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(view->currentIndex(), view->model()->index(0, 1));
    pressKey(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), chromeButton(*x.sheet, u"Close"_qs));
    // Ctrl+Shift+Tab from the rows goes back to the heads.
    view->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), remove);

    // Space ticks a box, Return unticks it again.
    view->setCurrentIndex(view->model()->index(0, 2));
    view->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Space);
    EXPECT_EQ(x.table(0).sampleRows[0][2], u"yes"_qs);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(x.table(0).sampleRows[0][2], u"no"_qs);

    // Return on a row's delete button deletes that row; the keyboard stays on the button of the
    // row that moved up, and Space deletes that one too.
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(view->currentIndex().column(), 3);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(x.table(0).sampleRows.size(), 1);
    EXPECT_EQ(x.table(0).sampleRows[0][0], u"Batavus"_qs);
    EXPECT_EQ(view->currentIndex(), view->model()->index(0, 3));
    EXPECT_TRUE(view->hasFocus());
    pressKey(Qt::Key_Space);
    EXPECT_TRUE(x.table(0).sampleRows.isEmpty());

    // Without rows the grid is one stop that Tab passes through.
    view->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), chromeButton(*x.sheet, u"Close"_qs));
}

TEST(DataKeyboard, ANewColumnIsNamedAndTypedByKeysAndTablesAreChosenAddedAndDeleted)
{
    DataFixture x(dataKeyboardTables());
    ChromeButton* column = chromeButton(*x.sheet, u"Column"_qs);
    column->setFocus(Qt::TabFocusReason);

    // "+ Column" by Return: the new column's name has the keyboard, its words marked, so the name
    // typed replaces "column4".
    pressKey(Qt::Key_Return);
    ASSERT_EQ(x.table(0).columns.size(), 4);
    ColumnCell* added = x.sheet->grid()->band()->cells().last();
    ASSERT_EQ(QApplication::focusWidget(), added->nameField()->edit());
    EXPECT_EQ(added->nameField()->edit()->selectedText(), u"column4"_qs);
    typeKeys(u"received"_qs);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(x.table(0).columns[3].name, u"received"_qs);

    // Its type: Tab to the menu, Space opens it, the arrows and Return choose.
    while (QApplication::focusWidget() != added->typeMenu() && added->isAncestorOf(QApplication::focusWidget()))
        pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), added->typeMenu());
    pressKey(Qt::Key_Space);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    while (menu->activeAction() && !menu->activeAction()->text().endsWith(u"Date"_qs)) {
        QTest::keyClick(menu, Qt::Key_Down);
        QApplication::processEvents();
    }
    ASSERT_NE(menu->activeAction(), nullptr);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(x.table(0).columns[3].type, ColumnType::date);

    // The table list: Down shows the next table, Up the one before.
    TableListColumn* list = x.sheet->tableList();
    list->list()->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(x.sheet->selectedTable()->name, u"Parts"_qs);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(x.sheet->selectedTable()->name, u"Repairs"_qs);

    // "+ Table" and the trash, by Space and by Return.
    list->addButton()->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Space);
    ASSERT_EQ(x.store->project()->schema.tables.size(), 3);
    EXPECT_EQ(x.sheet->selectedTable()->name, x.table(2).name);
    list->deleteButton()->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(x.store->project()->schema.tables.size(), 2);
}

TEST(DataKeyboard, PasteCsvIsOpenedTypedIntoLeftByTabAndImportedByKeys)
{
    DataFixture x(dataKeyboardTables());
    chromeButton(*x.sheet, u"Paste CSV"_qs)->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Return);
    PasteCsvSheet* paste = x.sheet->pasteSheet();
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(paste));
    QApplication::setActiveWindow(paste);
    QApplication::processEvents();

    // The box has the keyboard as the sheet opens, ringed.
    QPlainTextEdit* box = paste->editor();
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_GT(accentPixels(paste->grab().toImage(),
                           QRect(box->mapTo(paste, QPoint(0, 0)), box->size()).adjusted(-1, -1, 1, 1)),
              box->width());
    typeKeys(u"bike;price;done"_qs);
    pressKey(Qt::Key_Return);
    typeKeys(u"Koga;80;yes"_qs);
    pressKey(Qt::Key_Return);
    typeKeys(u"   "_qs); // a line of spaces only
    pressKey(Qt::Key_Return);
    typeKeys(u"Cortina;19.5;no"_qs);

    // Tab leaves the box for Cancel and Import and comes round to the box; Shift+Tab goes back;
    // Ctrl+Tab leaves it too. No tab goes into the text.
    const QString typed = box->toPlainText();
    const QList<QWidget*> round = tabRound(true);
    EXPECT_EQ(round, (QList<QWidget*>{paste->cancelButton(), paste->importButton(), box}));
    QList<QWidget*> back = tabRound(false);
    EXPECT_EQ(back, (QList<QWidget*>{paste->importButton(), paste->cancelButton(), box}));
    pressKey(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), paste->cancelButton());
    EXPECT_EQ(box->toPlainText(), typed);

    // Import by Return: the rows of the lines, the line of spaces none of them.
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), paste->importButton());
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(paste->isVisible());
    EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"Koga"_qs, u"80.00"_qs, u"yes"_qs},
                                                          {u"Cortina"_qs, u"19.50"_qs, u"no"_qs}}));
}

TEST(DataKeyboard, PasteCsvCancelsByEscapeAndByCancelAndImportsByCtrlReturn)
{
    for (const auto& [how, imports] : QList<std::pair<QString, bool>>{
             {u"Escape"_qs, false}, {u"Cancel by Space"_qs, false}, {u"Ctrl+Return"_qs, true}}) {
        SCOPED_TRACE(how.toStdString());
        DataFixture x(dataKeyboardTables());
        chromeButton(*x.sheet, u"Paste CSV"_qs)->setFocus(Qt::TabFocusReason);
        pressKey(Qt::Key_Space);
        PasteCsvSheet* paste = x.sheet->pasteSheet();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(paste));
        QApplication::setActiveWindow(paste);
        QApplication::processEvents();
        typeKeys(u"Union;5;no"_qs);
        if (how == u"Escape"_qs) {
            pressKey(Qt::Key_Escape);
        } else if (how == u"Ctrl+Return"_qs) {
            pressKey(Qt::Key_Return, Qt::ControlModifier);
        } else {
            pressKey(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), paste->cancelButton());
            pressKey(Qt::Key_Space);
        }
        EXPECT_FALSE(paste->isVisible());
        EXPECT_FALSE(x.sheet->isPastingCSV());
        EXPECT_EQ(x.table(0).sampleRows.size(), imports ? 1 : 2);
    }
}
