/*
 * Works the data sheet as a person would, by clicks, typing, menus, drops and the wheel, then
 * checks what the sheet shows against what the store holds. A DataFixture is handed the tables and
 * gives back the sheet, the store and project behind it, a prompter that answers questions from a
 * prepared list, and a count of the requests to close. An edit runs from a widget through the
 * store into the project, and the list, grid and use line are read back afterwards. Some tests
 * change the project directly to set a scene, and then select a table again so that the sheet
 * reads it afresh. Imports finish later than the drop that starts them, so those tests wait before
 * they look. Other tests measure text and geometry against the room there is.
 */
#include "DataFixtures.h"

#include <QFile>
#include <QFileInfo>

#include "core/models/project/KelvaModule.h"
#include "designer/data/ImportSheetView.h"
#include "designer/data/NoTablesView.h"
#include "designer/data/RowSourcePanel.h"
#include "designer/data/SampleRows.h"
#include "designer/data/TableListColumn.h"
#include "designer/kit/Theme.h"
#include "support/Eventually.h"

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStackedWidget>

using namespace kv;
using namespace kv::test;

namespace {

// The order matters: the fixture's own screen, called Orders, has a list box bound to the first
// table given, here Contacts. So Contacts is in use from the start, while the table Orders is used
// nowhere although a screen bears its name.
QList<DatabaseTable> shopTables()
{
    return {dataTable(u"Contacts"_qs, {dataColumn(u"name"_qs), dataColumn(u"email"_qs)}, {{u"Ada"_qs, u"a@x.org"_qs}}),
            dataTable(u"Orders"_qs, {dataColumn(u"total"_qs, ColumnType::amount)}),
            dataTable(u"Notes"_qs, {})};
}

// Writes each row of the list as "name | counts", with " *" after the selected one, so that one
// comparison covers names, counts, order and selection together. Contacts with one row, when
// selected, reads "Contacts | 2 columns · 1 row *".
QStringList listedTables(const DataSheetView& sheet)
{
    QStringList rows;
    auto* model = sheet.tableList()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r).data().toString() + u" | "_qs +
                    model->index(r).data(TableListModel::CountsRole).toString() +
                    (model->index(r).data(TableListModel::SelectedRole).toBool() ? u" *"_qs : QString());
    return rows;
}

// The click goes to the viewport because an item view takes its mouse events there, and visualRect
// gives its answer in the viewport's coordinates. The row has to be in sight for the click to land
// on it.
void clickListRow(const DataSheetView& sheet, int row)
{
    auto* list = sheet.tableList()->list();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

TEST(DataSheetTest, ListsTheTablesWithTheirCountsAndShowsTheClickedOne)
{
    DataFixture x(shopTables());
    // The three tables cover the wording of the counts: one is singular ("1 row", "1 column"),
    // while none and several are plural ("0 rows", "2 columns").
    EXPECT_EQ(listedTables(*x.sheet), (QStringList{u"Contacts | 2 columns · 1 row *"_qs,
                                                   u"Orders | 1 column · 0 rows"_qs, u"Notes | 0 columns · 0 rows"_qs}));
    EXPECT_EQ(x.sheet->nameField()->edit()->text(), u"Contacts"_qs);
    clickListRow(*x.sheet, 1);
    EXPECT_EQ(x.sheet->selectedTableID(), x.table(1).id);
    EXPECT_EQ(x.sheet->nameField()->edit()->text(), u"Orders"_qs);
    EXPECT_EQ(listedTables(*x.sheet).at(1), u"Orders | 1 column · 0 rows *"_qs);
    // Large counts, here and in the import sheet's list of what a file holds, are grouped.
    EXPECT_EQ(TableListModel::countsText(4, 1000000), u"4 columns · 1,000,000 rows"_qs);
}

// A table whose rows live in its data file counts the rows of the file, not the none held here; one
// whose file was never read says so rather than "0 rows".
TEST(DataSheetTest, ATableOfADataFileCountsTheRowsOfTheFile)
{
    QList<DatabaseColumn> twelve;
    for (int c = 0; c < 12; ++c) twelve << dataColumn(u"c"_qs + QString::number(c));
    DatabaseTable customers = dataTable(u"Customers"_qs, twelve);
    // The table holds no sample rows, so the 60,000 in the list can come from knownRowCount alone.
    customers.source.kind = TableSource::Kind::file;
    customers.source.fileName = u"customers.csv"_qs;
    customers.source.knownRowCount = 60000;
    DatabaseTable quotes = customers;
    // The copy carries the id of the first table with it. Selection goes by id, so the two need
    // different ones to be told apart.
    quotes.id = QUuid::createUuid();
    quotes.name = u"Quotes"_qs;
    quotes.source.fileName = u"quotes.csv"_qs;
    // For a table of a file, zero stands for a count not yet known, hence "rows not counted" in
    // the list below.
    quotes.source.knownRowCount = 0;
    DataFixture x({customers, quotes});
    EXPECT_EQ(listedTables(*x.sheet), (QStringList{u"Customers | 12 columns · 60,000 rows *"_qs,
                                                   u"Quotes | 12 columns · rows not counted"_qs}));
}

TEST(DataSheetTest, ATablesRowHoldsItsNameOverItsCountsWithoutOverlap)
{
    DataFixture x(shopTables());
    auto* list = x.sheet->tableList()->list();
    expectRowsHoldANameOverCounts(*list);
}

// The counts under each table's name are written whole in the row's room.
TEST(DataSheetTest, ATablesCountsFitItsRow)
{
    // 200 rows of four empty cells, and below 1,000 rows of twelve: these tests need the number of
    // rows, not what is in them.
    const QList<QStringList> rows(200, QStringList(4));
    const QList<QStringList> more(1000, QStringList(12));
    QList<DatabaseColumn> four, twelve;
    // The first four columns, c0 to c3, go to one list and the other eight to the second;
    // appending the four afterwards makes that one twelve, with no name twice.
    for (int c = 0; c < 12; ++c) (c < 4 ? four : twelve) << dataColumn(u"c"_qs + QString::number(c));
    twelve << four;
    DatabaseTable invoices = dataTable(u"Invoices"_qs, twelve.mid(0, 11));
    invoices.source.kind = TableSource::Kind::file;
    invoices.source.knownRowCount = 200000;
    DataFixture x({dataTable(u"Parts"_qs, four, rows), dataTable(u"Movements"_qs, twelve, more), invoices});
    auto* list = x.sheet->tableList()->list();
    const QFontMetrics metrics(TableListModel::countsFont());
    for (int r = 0; r < 2; ++r) {
        const QModelIndex index = list->model()->index(r, 0);
        const QString counts = index.data(TableListModel::CountsRole).toString();
        EXPECT_EQ(counts, r == 0 ? u"4 columns · 200 rows"_qs : u"12 columns · 1,000 rows"_qs);
        // The room is what the row leaves for text, not the row's full width, so this is the same
        // measure the counts have to keep to when drawn.
        const int room = int(TableListModel::textBox(list->visualRect(index)).width());
        const QString shown = TableListModel::fittedCounts(counts, metrics, room);
        // Written whole: every count and "rows" are there, nothing cut with "…".
        EXPECT_LE(metrics.horizontalAdvance(shown), room) << shown.toStdString();
        EXPECT_FALSE(shown.contains(u'…')) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(r == 0 ? u" 200 rows"_qs : u" 1,000 rows"_qs)) << shown.toStdString();
        // "4 col" is the start of both "4 columns" and "4 cols", so either form passes here; the
        // check on the end makes sure that the number of rows is not shortened.
        EXPECT_TRUE(shown.startsWith(r == 0 ? u"4 col"_qs : u"12 col"_qs)) << shown.toStdString();
        // The shorter counts must also come through unchanged: "4 columns" is not cut to "4 cols"
        // where the whole text has room.
        if (r == 0) {
            EXPECT_EQ(shown, counts);
        }
    }
    // A table of 200,000 rows in its file: its rows counted in thousands where the whole count is
    // too wide, "rows" whole.
    const QModelIndex index = list->model()->index(2, 0);
    const int room = int(TableListModel::textBox(list->visualRect(index)).width());
    const QString shown = TableListModel::fittedCounts(index.data(TableListModel::CountsRole).toString(), metrics, room);
    EXPECT_LE(metrics.horizontalAdvance(shown), room) << shown.toStdString();
    // Which of the three forms is shown depends on the width of the font on the machine, so each
    // is accepted here. The two checks below fix the room themselves and so allow one answer only.
    EXPECT_TRUE(shown == u"11 columns · 200,000 rows"_qs || shown == u"11 cols · 200,000 rows"_qs ||
                shown == u"11 cols · 200k rows"_qs)
        << shown.toStdString();
    // The room is exactly the width of the shortest form, so the longer ones do not fit and the
    // text must come down to "200k". This also shows that a text as wide as its room counts as
    // fitting.
    EXPECT_EQ(TableListModel::fittedCounts(u"11 columns · 200,000 rows"_qs, metrics,
                                           metrics.horizontalAdvance(u"11 cols · 200k rows"_qs)),
              u"11 cols · 200k rows"_qs);
    // A million goes to "1M" rather than "1000k".
    EXPECT_EQ(TableListModel::fittedCounts(u"9 columns · 1,000,000 rows"_qs, metrics,
                                           metrics.horizontalAdvance(u"9 cols · 1M rows"_qs)),
              u"9 cols · 1M rows"_qs);
}

// Each column's type is written whole on its menu button, in the column's width.
TEST(DataSheetTest, EveryColumnTypeIsWrittenWholeOnItsButton)
{
    QList<DatabaseColumn> columns;
    // The columns come from the enum's own table, so a type added there is tested here without a
    // change to this test.
    for (const auto& row : EnumTable<ColumnType>::rows)
        columns << dataColumn(u"c"_qs + QString::number(columns.size()), row.value);
    DataFixture x({dataTable(u"Kinds"_qs, columns)});
    QStringList titles;
    for (auto* menu : x.sheet->findChildren<InspectorMenu*>()) {
        // The sheet has other menus, such as those of the source panel. A column's type menu is
        // told by its first item, whose key starts with "text"; hidden menus are passed over as
        // well.
        if (!menu->isVisibleTo(x.sheet.get()) || !menu->items().first().key.startsWith(u"text"_qs)) continue;
        const InspectorMenu::Label label = menu->drawnLabel();
        const auto type = enumFromRaw<ColumnType>(menu->selection());
        ASSERT_TRUE(type.has_value());
        titles << title(*type);
        EXPECT_TRUE(label.text.endsWith(title(*type))) << label.text.toStdString();
        // Measured in the font the label is drawn with, which need not be the font of the widget.
        EXPECT_LE(QFontMetrics(label.font).horizontalAdvance(label.text), label.room.width())
            << label.text.toStdString();
        EXPECT_LE(label.room.right(), menu->width());
    }
    // One menu must have been met for each column. Without this the loop could skip them all and
    // the test would still pass.
    EXPECT_EQ(titles.size(), columns.size());
}

// At the window's least size the header row's parts lie side by side, none over another, each
// button's words whole or its symbol alone with the words in its tooltip.
TEST(DataSheetTest, TheHeaderRowFitsTheLeastSize)
{
    DataFixture x(shopTables());
    x.sheet->resize(x.sheet->minimumSizeHint());
    // The new size reaches the header's parts when the layout has run, so the events are worked
    // off before anything is measured.
    QApplication::processEvents();
    QWidget* header = x.sheet->nameField()->parentWidget();
    QList<QWidget*> parts;
    for (auto* part : header->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->isVisible()) parts << part;
    // Children come in the order they were made, not the order they stand in. Sorted by their left
    // edge, each part needs comparing with its neighbour alone.
    std::sort(parts.begin(), parts.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    ASSERT_GE(parts.size(), 6);
    // In Qt right() is the last pixel inside a rectangle: a part at 10 that is 30 wide ends at 39,
    // and one beginning at 40 passes.
    for (qsizetype i = 1; i < parts.size(); ++i)
        EXPECT_LE(parts[i - 1]->geometry().right(), parts[i]->x()) << i;
    EXPECT_LE(parts.last()->geometry().right(), header->width());
    EXPECT_GE(x.sheet->nameField()->width(), 120);
    for (auto* button : header->findChildren<ChromeButton*>()) {
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->title().toStdString();
        // A button reduced to its symbol has an empty title, and its words must then be found in
        // the tooltip.
        if (button->title().isEmpty() && button->systemImage()) {
            EXPECT_FALSE(button->toolTip().isEmpty());
        }
    }
    EXPECT_GE(x.sheet->usageLine()->width(), x.sheet->usageLine()->sizeHint().width());
}

// At the window's least size every text of the source panel, for every kind of source, is written
// whole inside the window: a help text wrapped onto as many lines as it needs, a one-line text at its
// full width, and none widens the window past its least size.
TEST(DataSheetTest, TheSourcePanelsTextsAreWholeAtTheLeastSize)
{
    DataFixture x(shopTables());
    // Taken once, before any kind is shown, so that every kind is held to the same size. A kind
    // whose texts pushed the window wider would fail the size check in the loop.
    const QSize least = x.sheet->minimumSizeHint();
    for (const auto& row : EnumTable<TableSource::Kind>::rows) {
        DatabaseTable table = x.table(0);
        table.source.kind = row.value;
        // File name, address and record type are all filled in whatever the kind, so that a kind
        // which shows one of them has a text to show.
        table.source.fileName = u"contacts.csv"_qs;
        table.source.url = u"https://example.org/contacts.json"_qs;
        table.source.recordType = u"Contact"_qs;
        x.store->updateTable(table);
        x.sheet->resize(least);
        QApplication::processEvents();
        const QString kind = staticText(row.raw);
        EXPECT_EQ(x.sheet->size(), least) << kind.toStdString();
        int shown = 0;
        for (auto* label : x.sheet->sourcePanel()->findChildren<QLabel*>()) {
            // Labels that belong to another kind of source are hidden and are not measured, nor
            // are empty ones.
            if (!label->isVisibleTo(x.sheet.get()) || label->text().isEmpty()) continue;
            ++shown;
            const std::string text = (kind + u": "_qs + label->text()).toStdString();
            EXPECT_LE(label->mapTo(x.sheet.get(), QPoint(label->width(), 0)).x(), least.width()) << text;
            // A wrapped label may be narrower than its text but must be tall enough for the lines
            // that its width gives; a one-line label must be as wide as it asks to be.
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text;
            else
                EXPECT_GE(label->width(), label->sizeHint().width()) << text;
        }
        // Guards the loop above: a panel that showed no labels would otherwise pass without one
        // measurement.
        EXPECT_GE(shown, 2) << kind.toStdString();
    }
}

// A selection set before the sheet comes on screen does not last, since showing the sheet picks
// the first table. One set afterwards holds as long as its id names a table.
TEST(DataSheetTest, OpeningShowsTheFirstTableWhateverWasSelectedBefore)
{
    DataFixture x(shopTables());
    x.sheet->setSelectedTableID(x.table(2).id);
    // A fresh sheet on the same store comes on screen on the first table.
    DataSheetView again(*x.store);
    again.setSelectedTableID(x.table(2).id);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.selectedTableID(), x.table(0).id);
    // A selection that names no table any more shows the first table.
    again.setSelectedTableID(QUuid::createUuid());
    // The id is a new one that no table has, so the sheet falls back to Contacts rather than
    // showing nothing.
    EXPECT_EQ(again.selectedTable()->name, u"Contacts"_qs);
}

TEST(DataSheetTest, OpeningForAControlsTableShowsThatTableAndAnOpenSheetTurnsToIt)
{
    DataFixture x(shopTables());
    // The request names the table by its name, not by its id, and the open sheet follows it
    // without being shown again.
    x.store->requestDataWindow(u"Orders"_qs);
    EXPECT_TRUE(x.store->wantsDataWindow());
    // Already open: it turns to the table asked for.
    EXPECT_EQ(x.sheet->selectedTable()->name, u"Orders"_qs);
    EXPECT_EQ(x.sheet->nameField()->edit()->text(), u"Orders"_qs);

    // Closed, then asked for again: the new sheet comes on screen on that table.
    x.sheet.reset();
    x.store->requestDataWindow(u"Notes"_qs);
    DataSheetView fresh(*x.store);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    EXPECT_EQ(fresh.selectedTable()->name, u"Notes"_qs);
    // The request was taken: the next sheet opens as ever, on the first table.
    DataSheetView later(*x.store);
    later.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    // A request serves one sheet. If it stayed in the store, this sheet too would open on Notes.
    EXPECT_EQ(later.selectedTable()->name, u"Contacts"_qs);
}

TEST(DataSheetTest, RenamingTheTableGoesThroughTheStoreAndRefusesATakenName)
{
    DataFixture x(shopTables());
    DataFixture::type(x.sheet->nameField()->edit(), u"People"_qs, true);
    EXPECT_EQ(x.table(0).name, u"People"_qs);
    // The list box bound to the table follows the rename.
    EXPECT_EQ(std::static_pointer_cast<KListBox>(x.project->screens.first()->scrollForm->fields.first())->boundTable,
              u"People"_qs);
    // A taken name leaves the table as it was and tells the person why in the status message.
    DataFixture::type(x.sheet->nameField()->edit(), u"Orders"_qs, true);
    EXPECT_EQ(x.table(0).name, u"People"_qs);
    EXPECT_EQ(x.store->statusMessage(), u"There is already a table called Orders."_qs);
    // The message of the refusal is cleared so that the check at the end can tell whether the next
    // entry wrote one of its own.
    x.store->setStatusMessage(std::nullopt);
    const auto revision = x.store->revision();
    // The space in front is dropped, which leaves the name the table already has. That is neither
    // a change nor a clash with itself: the revision stays and no message appears.
    DataFixture::type(x.sheet->nameField()->edit(), u" People"_qs, true);
    EXPECT_EQ(x.store->revision(), revision);
    EXPECT_EQ(x.store->statusMessage(), std::nullopt);
}

// "used n×" opens the places under it, in the data window itself; a place on a screen is a link
// that shows it (its screen in sight, its control chosen), a place of no screen is named.
TEST(DataSheetTest, TheUseLineCountsTheSitesAndOpensThemAsLinks)
{
    // Contacts gets two uses: the list box on the fixture's screen and the step of a module, which
    // belongs to no screen. The empty second screen is made the current one so that following the
    // link has a screen to leave.
    DataFixture x(shopTables());
    auto other = KScreen::make(u"Summary"_qs, u"Summary"_qs);
    x.project->screens.append(other);
    auto module = KelvaModule::make(u"Tidy"_qs);
    auto load = ActionRule::make(ActionVerb::loadRecords);
    load->targetTable = u"Contacts"_qs;
    module->steps = {load};
    x.project->modules.append(module);
    x.store->setCurrentScreenID(other->id);
    // The module was put into the project without going through the store. Going to another table
    // and back makes the use line count again.
    x.sheet->setSelectedTableID(x.table(1).id);
    x.sheet->setSelectedTableID(x.table(0).id);
    auto* line = x.sheet->usageLine();
    EXPECT_EQ(line->text(), u"used 2×"_qs);
    const qsizetype logged = x.store->log().entries().size();
    QTest::mouseClick(line->button(), Qt::LeftButton);
    QMenu* menu = line->sitesMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList texts;
    QList<QAction*> links;
    // A separator with a text is a heading and is written in brackets; one without a text is left
    // out. The links hold just the actions that are not separators, so links[0] is the module's
    // step and links[1] the list box.
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) {
            texts << action->text();
            links << action;
        } else if (!action->text().isEmpty()) {
            texts << u"["_qs + action->text() + u"]"_qs;
        }
    EXPECT_EQ(texts, (QStringList{u"[Contacts is used in 2 places]"_qs, u"Module Tidy · Tidy — Load Records"_qs,
                                  u"Orders · List — list is bound to it"_qs}));
    ASSERT_EQ(links.size(), 2);
    EXPECT_FALSE(links[0]->isEnabled()) << "a module's step is named, not shown";
    ASSERT_TRUE(links[1]->isEnabled());
    links[1]->trigger();
    ASSERT_TRUE(x.store->currentScreen());
    EXPECT_EQ(x.store->currentScreen()->name, u"Orders"_qs);
    ASSERT_TRUE(x.store->selectedObject());
    EXPECT_EQ(x.store->selectedObject()->name, u"List"_qs);
    EXPECT_EQ(x.store->log().entries().size(), logged) << "the places are shown here, not in the console";
    // A table nobody uses says so.
    x.sheet->setSelectedTableID(x.table(1).id);
    // The screen called Orders does not count as a use of the table Orders; what counts is a
    // binding or a step that names the table.
    EXPECT_EQ(line->text(), u"used nowhere"_qs);
}

TEST(DataSheetTest, ColumnAndRowButtonsAddToTheTableAsOneChangeEach)
{
    // The first table's row is shorter than its columns, one cell for two, and the second table
    // has a row but no columns. Both must come out of the additions well formed.
    DataFixture x({dataTable(u"Pairs"_qs, {dataColumn(u"a"_qs), dataColumn(u"column3"_qs)}, {{u"1"_qs}}),
                   dataTable(u"Bare"_qs, {}, {{QString()}})});
    auto revision = x.store->revision();
    chromeButton(*x.sheet, u"Column"_qs)->click();
    // The new column is numbered by the count of columns, not by the names in use: two columns
    // make the next one "column3", here for the second time. In the table without columns it is
    // "column1".
    EXPECT_EQ(x.table(0).columnNames(), (QStringList{u"a"_qs, u"column3"_qs, u"column3"_qs}));
    EXPECT_EQ(x.table(0).columns.last().scale, 2);
    // The row that had one cell is filled up with blanks to the new width of three.
    EXPECT_EQ(x.table(0).sampleRows, (QList<QStringList>{{u"1"_qs, QString(), QString()}}));
    EXPECT_EQ(x.store->revision(), revision + 1);
    EXPECT_TRUE(x.store->hasUnsavedChanges());
    chromeButton(*x.sheet, u"Row"_qs)->click();
    EXPECT_EQ(x.table(0).sampleRows.size(), 2);
    EXPECT_EQ(x.table(0).sampleRows.last(), (QStringList{QString(), QString(), QString()}));

    x.sheet->setSelectedTableID(x.table(1).id);
    revision = x.store->revision();
    chromeButton(*x.sheet, u"Row"_qs)->click();
    // A row added to a table without columns still gets one blank cell. The first column added
    // afterwards takes that cell over, so both rows keep a single cell.
    EXPECT_EQ(x.table(1).sampleRows.last(), QStringList{QString()});
    chromeButton(*x.sheet, u"Column"_qs)->click();
    EXPECT_EQ(x.table(1).columnNames(), QStringList{u"column1"_qs});
    EXPECT_EQ(x.table(1).sampleRows, (QList<QStringList>{{QString()}, {QString()}}));
    // Two clicks, two revisions: the cells filled in along with a new column are part of the same
    // change.
    EXPECT_EQ(x.store->revision(), revision + 2);
    // The grid and the list follow in place.
    EXPECT_EQ(x.sheet->grid()->model()->rowCount(), 2);
    EXPECT_EQ(listedTables(*x.sheet).at(1), u"Bare | 1 column · 2 rows *"_qs);
}

TEST(DataSheetTest, BuildScreensMakesTheTablesScreensAndClosesTheWindow)
{
    DataFixture x(shopTables());
    EXPECT_EQ(chromeButton(*x.sheet, u"Build Screens"_qs)->toolTip(),
              u"A list, a detail screen and a form for Contacts, wired up."_qs);
    chromeButton(*x.sheet, u"Build Screens"_qs)->click();
    // The fixture's one screen and the three that are built. The built ones are appended, so the
    // first of them is at index 1, and that is the screen shown afterwards.
    EXPECT_EQ(x.project->screens.size(), 4);
    EXPECT_EQ(x.dismissed, 1);
    EXPECT_EQ(x.store->log().entries().first().message, u"Built 3 screens for Contacts"_qs);
    EXPECT_EQ(x.store->currentScreenID(), x.project->screens[1]->id);
}

TEST(DataSheetTest, CloseAndCommandWCloseTheWindowOnly)
{
    DataFixture x(shopTables());
    const auto revision = x.store->revision();
    chromeButton(*x.sheet, u"Close"_qs)->click();
    // The first close only adds to the fixture's count and leaves the sheet alive, so the shortcut
    // can be tried on the same sheet and brings the count to 2.
    QTest::keyClick(x.sheet.get(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(x.dismissed, 2);
    EXPECT_EQ(x.store->revision(), revision);
}

TEST(DataSheetTest, TableButtonAddsTheNextNumberedTableAndSelectsIt)
{
    // With Table1 and Table3 there, the next is Table4: the gap at Table2 is not filled, and
    // Table3, which the count of two would suggest, is taken.
    DataFixture x({dataTable(u"Table1"_qs, {}), dataTable(u"Table3"_qs, {})});
    chromeButton(*x.sheet, u"Table"_qs)->click();
    ASSERT_EQ(x.store->project()->schema.tables.size(), 3);
    EXPECT_EQ(x.table(2).name, u"Table4"_qs);
    EXPECT_EQ(x.sheet->selectedTableID(), x.table(2).id);
    EXPECT_EQ(listedTables(*x.sheet).at(2), u"Table4 | 2 columns · 0 rows *"_qs);
}

TEST(DataSheetTest, DeletingSelectsTheFirstTableAndTheLastOneLeavesTheNoTablesView)
{
    DataFixture x(shopTables());
    clickListRow(*x.sheet, 1);
    x.sheet->tableList()->deleteButton()->click();
    EXPECT_EQ(x.store->project()->schema.tableNames(), (QStringList{u"Contacts"_qs, u"Notes"_qs}));
    EXPECT_EQ(x.sheet->selectedTableID(), x.table(0).id);
    // Orders is the table deleted here, and nothing is bound to it, so no question is asked.
    // Contacts, deleted next, is bound to the list box and does ask.
    EXPECT_TRUE(x.prompter->asked.isEmpty()) << "a table used nowhere goes without a question";
    // The list box bound to a deleted table lets go of it, once the person agrees.
    x.prompter->answers = {1};
    x.sheet->tableList()->deleteButton()->click();
    EXPECT_EQ(x.prompter->asked.size(), 1);
    EXPECT_EQ(std::static_pointer_cast<KListBox>(x.project->screens.first()->scrollForm->fields.first())->boundTable,
              std::nullopt);
    // The last table, Notes, is used nowhere and needs no answer. With it gone there is no
    // selection, and the page with its trash button gives way to the view that offers Table and
    // Import.
    x.sheet->tableList()->deleteButton()->click();
    EXPECT_EQ(x.sheet->selectedTableID(), std::nullopt);
    EXPECT_TRUE(x.sheet->noTablesView()->isVisible());
    EXPECT_FALSE(x.sheet->page()->isVisible());
    EXPECT_EQ(chromeButton(*x.sheet, u"trash"_qs), nullptr);
    EXPECT_NE(chromeButton(*x.sheet, u"Table"_qs), nullptr);
    EXPECT_NE(chromeButton(*x.sheet, u"Import"_qs), nullptr);
}

// A table that screens use is deleted only once the person agrees, the question naming where it is
// used; Cancel keeps it. Its data file goes at the next save (to the desktop's trash), and no other
// file of the data folder does.
TEST(DataSheetTest, DeletingAUsedTableAsksFirstAndItsDataFileGoesAtTheSave)
{
    auto big = dataTable(u"Big"_qs, {dataColumn(u"name"_qs), dataColumn(u"total"_qs, ColumnType::amount)});
    big.source.kind = TableSource::Kind::file;
    big.source.fileName = u"Big.csv"_qs;
    big.source.delimiter = u","_qs;
    DataFixture x({big, dataTable(u"Notes"_qs, {})});
    // Two more screens list its rows.
    for (const QString& name : {u"Detail"_qs, u"Sums"_qs}) {
        // Each new screen adds one list bound to Big. With the list on the fixture's screen Orders
        // that makes the three uses the question speaks of.
        auto screen = KScreen::make(name, name);
        screen->scrollForm->append(std::make_shared<KListBox>(u"List"_qs + name, u"Big"_qs));
        x.project->screens.append(screen);
    }
    const QString folder = x.dir.filePath(u"Shop.kelvaster"_qs);
    x.store->setDocumentURL(folder);
    // The first save makes the project's folder. The two files are written into it afterwards:
    // Big.csv, which the table's source names, and Kept.csv, which no table does.
    ASSERT_TRUE(x.store->save());
    const QString file = folder + u"/data/Big.csv"_qs;
    const QString other = folder + u"/data/Kept.csv"_qs;
    for (const QString& path : {file, other}) {
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("name,total\nAda,1.00\n");
    }
    // The history starts empty here, so the undo count of 0 after Cancel shows that nothing was
    // recorded.
    StoreCore::of(*x.store).resetHistory();
    x.sheet->setSelectedTableID(x.table(0).id);
    ASSERT_EQ(x.sheet->selectedTable()->name, u"Big"_qs);

    // An answer is the index of a button in the question: 0 is Cancel and 1 is Delete.
    x.prompter->answers = {0}; // Cancel
    x.sheet->tableList()->deleteButton()->click();
    ASSERT_EQ(x.prompter->asked.size(), 1);
    EXPECT_EQ(x.prompter->asked[0].message, u"Delete the table Big?"_qs);
    EXPECT_EQ(x.prompter->asked[0].informativeText, u"Orders, Detail and Sums use it (3 times): their lists lose it and their "
                                           u"steps name a table that is gone. Undo brings it back with them."_qs);
    EXPECT_EQ(x.prompter->asked[0].buttons, (QStringList{u"Cancel"_qs, u"Delete"_qs}));
    EXPECT_TRUE(x.store->project()->schema.table(u"Big"_qs)) << "Cancel keeps it";
    EXPECT_EQ(x.store->undoCount(), 0);

    x.prompter->answers = {1}; // Delete
    x.sheet->tableList()->deleteButton()->click();
    EXPECT_FALSE(x.store->project()->schema.table(u"Big"_qs));
    EXPECT_TRUE(QFileInfo::exists(file)) << "until the save, Undo brings it back whole";
    ASSERT_TRUE(x.store->save());
    EXPECT_FALSE(QFileInfo::exists(file)) << "the file no table reads goes at the save";
    EXPECT_TRUE(QFileInfo::exists(other)) << "a file the project never read stays";
}

TEST(DataSheetTest, AddTableInAnEmptyProjectMakesTable1AsOneUndoStep)
{
    DataFixture x({});
    ASSERT_TRUE(x.sheet->noTablesView()->isVisible());
    // The words are gathered by a function called on the spot, so that the list can be const.
    const QStringList texts = [&] {
        QStringList words;
        for (auto* label : x.sheet->noTablesView()->findChildren<QLabel*>())
            words << label->text();
        return words;
    }();
    EXPECT_TRUE(texts.contains(u"No tables yet"_qs));
    const auto undo = x.store->undoCount();
    QTest::mouseClick(x.sheet->noTablesView()->addButton(), Qt::LeftButton);
    ASSERT_EQ(x.store->project()->schema.tables.size(), 1);
    EXPECT_EQ(x.table(0).name, u"Table1"_qs);
    EXPECT_EQ(x.table(0).columnNames(), (QStringList{u"name"_qs, u"value"_qs}));
    EXPECT_TRUE(x.sheet->page()->isVisible());
    EXPECT_EQ(x.sheet->selectedTableID(), x.table(0).id);
    // Making the table and its two columns is one step, so a single undo leads back to the empty
    // project and the sheet returns to the view without tables.
    EXPECT_EQ(x.store->undoCount(), undo + 1);
    x.store->undo();
    EXPECT_TRUE(x.store->project()->schema.tables.isEmpty());
    EXPECT_TRUE(x.sheet->noTablesView()->isVisible());
}

TEST(DataSheetTest, ADropHandsTheFirstRecognisedFileToTheImport)
{
    // The ending is compared without regard to case, and the first match wins: contacts.CSV is
    // taken before b.xlsx, and photo.png in front of them is passed over.
    EXPECT_EQ(DataSheetView::pickDroppedFile({u"/tmp/photo.png"_qs, u"/tmp/contacts.CSV"_qs, u"/tmp/b.xlsx"_qs}),
              u"/tmp/contacts.CSV"_qs);
    // With no recognised file the first one is still handed on, so that the import can say what is
    // wrong with it instead of the drop doing nothing.
    EXPECT_EQ(DataSheetView::pickDroppedFile({u"/tmp/photo.png"_qs}), u"/tmp/photo.png"_qs);
    EXPECT_EQ(DataSheetView::pickDroppedFile({}), std::nullopt);

    DataFixture x(shopTables());
    const QString png = x.dir.filePath(u"photo.png"_qs);
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n0000");
    file.close();
    // True means that a file was handed to the import, not that it could be read. The failure
    // comes later, as a status message and a line in the log, and leaves no pending import.
    EXPECT_TRUE(x.sheet->dropFiles({png}));
    ASSERT_TRUE(eventually([&] { return !x.store->isReadingImport(); }));
    EXPECT_EQ(x.store->pendingImport(), std::nullopt);
    ASSERT_TRUE(x.store->statusMessage());
    EXPECT_EQ(x.store->log().entries().first().message, u"Import: "_qs + *x.store->statusMessage());
    EXPECT_FALSE(x.sheet->dropFiles({}));
}

TEST(DataSheetTest, FilesDraggedOverTheSheetAreOutlinedAndADropStartsTheImport)
{
    DataFixture x(shopTables());
    const QString csv = x.dir.filePath(u"orders.csv"_qs);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Item,Price\nTea,2.50\n");
    file.close();
    QMimeData mime;
    // The picture stands first in the drop, so the import must get the second file, not simply the
    // first.
    mime.setUrls({QUrl::fromLocalFile(u"/tmp/photo.png"_qs), QUrl::fromLocalFile(csv)});
    const QPoint at(400, 300);
    // The outline runs 7 points inside the left edge: some of a stretch of that line is accent.
    const auto outlined = [&] {
        const QImage picture = x.sheet->grab().toImage();
        const qreal ratio = x.sheet->devicePixelRatio();
        for (int y = x.sheet->height() / 2; y < x.sheet->height() / 2 + 20; ++y)
            for (int dx = 6; dx <= 8; ++dx) {
                // The grabbed picture is in device pixels while the sheet is measured in points:
                // at a ratio of 2 the point 7 from the edge is pixel 14.
                const QColor c = picture.pixelColor(QPoint(dx, y) * ratio);
                if (c.blue() > 200 && c.red() < 120) return true;
            }
        return false;
    };
    // Checked before the drag as well, so that an accent colour already at this edge could not
    // pass for the outline.
    EXPECT_FALSE(outlined());

    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(x.sheet.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(x.sheet->isDropTarget());
    EXPECT_TRUE(outlined());
    QDragLeaveEvent leave;
    QApplication::sendEvent(x.sheet.get(), &leave);
    EXPECT_FALSE(x.sheet->isDropTarget());
    EXPECT_FALSE(outlined());

    // The leave ended the first drag, so the drop needs a new enter before it, as in a real drag.
    QApplication::sendEvent(x.sheet.get(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(x.sheet.get(), &drop);
    EXPECT_FALSE(x.sheet->isDropTarget());
    // The file is read after the drop returns, so the pending import is waited for. The import
    // sheet is looked at once it has arrived.
    ASSERT_TRUE(eventually([&] { return x.store->pendingImport().has_value(); }));
    EXPECT_EQ(x.store->pendingImport()->url, csv);
    ASSERT_NE(x.sheet->importSheet(), nullptr);
    EXPECT_TRUE(x.sheet->importSheet()->isVisible());
}

// Turns the mouse wheel over the widget, `notches` steps down.
static void wheelDown(QWidget* widget, int notches)
{
    const QPointF at = QRectF(widget->rect()).center();
    for (int i = 0; i < notches; ++i) {
        // In Qt an angle of 120 is one notch of a usual wheel, and a negative one turns down. The
        // events are sent one at a time, as a wheel would send them.
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }
}

// Another table opens at its first row and first column, wherever the one before was scrolled to.
TEST(DataSheetTest, AnotherTableOpensAtItsFirstRow)
{
    QList<QStringList> many;
    for (int i = 0; i < 60; ++i)
        many.append({u"Row %1"_qs.arg(i + 1), QString::number(i)});
    // Both tables have the same 60 rows, so the second could be scrolled just as far. A bar at 0
    // then comes from the change of table, not from a table too short to scroll.
    DataFixture x({dataTable(u"Long"_qs, {dataColumn(u"name"_qs), dataColumn(u"n"_qs)}, many),
                   dataTable(u"Other"_qs, {dataColumn(u"name"_qs), dataColumn(u"n"_qs)}, many)});
    QScrollBar* bar = x.sheet->grid()->view()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    wheelDown(x.sheet->grid()->view()->viewport(), 5);
    ASSERT_GT(bar->value(), 0);
    clickListRow(*x.sheet, 1);
    ASSERT_EQ(x.sheet->selectedTableID(), x.table(1).id);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(x.sheet->grid()->view()->rowAt(0), 0);
    // The same table refreshed after an edit keeps its place.
    wheelDown(x.sheet->grid()->view()->viewport(), 5);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    // Adding a column changes the table shown and refreshes the grid. The place is kept because it
    // is still the same table.
    chromeButton(*x.sheet, u"Column"_qs)->click();
    EXPECT_EQ(bar->value(), scrolled);
}
