// The paper editor's frame: the sheet list, the new-sheet menu, the empty state and the cards.

#include "PaperSupport.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/papers/PaperSheetList.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

// Each test makes its own PaperFixture, triggers entries of the sheet list's new-sheet menu and
// then compares three places: the project's papers, the store's message and undo stack, and what
// the widgets show. Adding a sheet makes it current, so the pane, the name field and the cards
// read afterwards belong to the newest sheet until another is selected. Steps within a test build
// on one another, because rows and papers are addressed by index.
TEST(PaperEditor, AProjectWithoutSheetsShowsTheEmptyState)
{
    // False leaves the project without tables, so the Form submenu below can offer "Without a
    // table" but no table names.
    PaperFixture f(false);
    EXPECT_TRUE(f.editor->emptyState()->isVisible());
    EXPECT_FALSE(f.editor->paperPane()->isVisible());
    QMenu* menu = f.editor->sheetList()->newSheetMenu();
    EXPECT_EQ(PaperFixture::titles(menu), (QStringList{u"Report"_qs, u"Form"_qs, u"Letter"_qs}));
    EXPECT_EQ(PaperFixture::titles(PaperFixture::action(menu, {u"Form"_qs})->menu()),
              (QStringList{u"An invoice, a quote, a delivery note, a credit note"_qs, u"—"_qs,
                           u"Without a table"_qs}));
}

TEST(PaperEditor, NewSheetsDuplicatesAndDeletesGoThroughTheStore)
{
    PaperFixture f;
    QMenu* menu = f.editor->sheetList()->newSheetMenu();
    // One entry for each of the fixture's two tables follows the line that says what a Report is
    // for.
    EXPECT_EQ(PaperFixture::titles(PaperFixture::action(menu, {u"Report"_qs})->menu()),
              (QStringList{u"Open items, a stock list, a day's figures"_qs, u"—"_qs, u"Customers"_qs, u"Orders"_qs}));
    // The describing line is disabled, so it can be read in the menu but never picked as a kind of
    // sheet.
    EXPECT_FALSE(PaperFixture::action(menu, {u"Report"_qs, u"Open items, a stock list, a day's figures"_qs})->isEnabled());
    PaperFixture::action(menu, {u"Report"_qs, u"Customers"_qs})->trigger();
    PaperFixture::action(f.editor->sheetList()->newSheetMenu(), {u"Report"_qs, u"Orders"_qs})->trigger();
    // Stops here on a wrong count, since the next lines index both papers.
    ASSERT_EQ(f.project->papers.size(), 2);
    EXPECT_EQ(f.project->papers[0]->name, u"Report"_qs);
    // The number comes from the names already taken, not from the table: the first Report is over
    // Customers and this one over Orders, yet it becomes "Report 2".
    EXPECT_EQ(f.project->papers[1]->name, u"Report 2"_qs);
    EXPECT_EQ(f.paper(), f.project->papers[1]) << "the new sheet is current";
    EXPECT_EQ(f.store->statusMessage(), u"Added Report 2"_qs);
    EXPECT_TRUE(f.editor->paperPane()->isVisible());
    EXPECT_EQ(f.editor->controls()->nameField()->value(), u"Report 2"_qs);

    // A click on the first row shows it; the row is drawn on the accent colour.
    PaperSheetList* list = f.editor->sheetList();
    // The row rectangles are in the list's own coordinates, so the click goes to the list itself.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(0).center());
    EXPECT_EQ(f.paper(), f.project->papers[0]);
    EXPECT_EQ(f.editor->controls()->nameField()->value(), u"Report"_qs);
    const QImage picture = list->grab().toImage();
    // The sample lies three pixels inside the row's corner, on its background rather than on its
    // edge.
    EXPECT_EQ(picture.pixelColor(list->rowRect(0).topLeft() + QPoint(3, 3)), Theme::accent());
    // The unselected row is the counter-check: a list painted wholly in the accent colour would
    // pass the line above.
    EXPECT_NE(picture.pixelColor(list->rowRect(1).topLeft() + QPoint(3, 3)), Theme::accent());

    // Menu entries are reached by position, so reordering the row menu breaks this test: 0
    // duplicates and 2 deletes.
    list->rowMenu(0)->actions().at(0)->trigger(); // Duplicate
    ASSERT_EQ(f.project->papers.size(), 3);
    EXPECT_EQ(f.project->papers[2]->name, u"Report 3"_qs);
    // A copy needs block ids of its own, because blocks are looked up by id; a shared id would
    // make two blocks answer to one.
    EXPECT_NE(f.project->papers[2]->blocks.first()->id, f.project->papers[0]->blocks.first()->id);
    EXPECT_EQ(f.paper(), f.project->papers[2]);

    f.later();
    // Taken after later() and right before the delete, so the difference checked below counts the
    // delete alone.
    const qsizetype undoBefore = f.store->undoStack().size();
    list->rowMenu(2)->actions().at(2)->trigger(); // Delete
    EXPECT_EQ(f.project->papers.size(), 2);
    EXPECT_EQ(f.paper(), f.project->papers[0]) << "deleting the current sheet shows the first";
    EXPECT_EQ(f.store->statusMessage(), u"Removed Report 3"_qs);
    EXPECT_EQ(f.store->undoStack().size(), undoBefore + 1);
    f.store->undo();
    // Read through the store rather than f.project, so the check holds even if undo puts another
    // project object in place.
    EXPECT_EQ(f.store->project()->papers.size(), 3);
}

// A sheet of a long name over a table of a long name: the list grows to show both lines whole; one
// longer than the list may grow is shortened with its whole name and second line in its tooltip.
TEST(PaperEditor, TheSheetListShowsEachNameWholeOrInItsTooltip)
{
    PaperFixture f;
    // The order of creation fixes the indexes used below: papers[0] is over Orders and papers[1]
    // over Customers.
    PaperFixture::action(f.editor->sheetList()->newSheetMenu(), {u"Form"_qs, u"Orders"_qs})->trigger();
    PaperFixture::action(f.editor->sheetList()->newSheetMenu(), {u"Form"_qs, u"Customers"_qs})->trigger();
    ASSERT_EQ(f.project->papers.size(), 2);
    ASSERT_TRUE(f.store->renamePaper(f.project->papers[0], u"Delivery Note for Bookings"_qs));
    ASSERT_TRUE(
        f.store->renamePaper(f.project->papers[1], u"A sheet whose name goes on and on far beyond any list's width"_qs));
    PaperSheetList* list = f.editor->sheetList();
    const auto texts = list->paintedTexts();
    // Two texts for each sheet, its name and then its second line: 0 and 1 belong to the Orders
    // sheet, 2 and 3 to the Customers one.
    ASSERT_EQ(texts.size(), 4);
    // Only the first sheet's two lines must fit whole; the second sheet's name is meant to be too
    // long.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].shown, texts[i].text);
        // Measured in the very font the line is painted with, as the name and the second line may
        // differ in font.
        EXPECT_LE(QFontMetricsF(texts[i].font).horizontalAdvance(texts[i].text), texts[i].room.width());
    }
    EXPECT_EQ(texts[0].text, u"Delivery Note for Bookings"_qs);
    EXPECT_TRUE(texts[1].text.startsWith(u"Orders · "_qs));
    // Shown and full text differ only when the name was shortened, so the tooltip has to carry the
    // full one.
    EXPECT_NE(texts[2].shown, texts[2].text);
    EXPECT_TRUE(texts[2].toolTip.contains(texts[2].text));
    // The overlong name pushes the list to its limit and no further.
    EXPECT_EQ(list->width(), PaperSheetList::widest);
    // The name field over the sheet shows its name whole too.
    f.store->selectPaper(f.project->papers[0]);
    f.editor->show();
    EXPECT_EQ(f.editor->controls()->nameField()->shownText(), u"Delivery Note for Bookings"_qs);
}

// A Form sheet over a table whose records bill nobody (an employee with expense claims) does not
// greet its reader with an invoice; one over orders does.
TEST(PaperEditor, AFormSpeaksOfAnInvoiceOnlyOverATableThatBills)
{
    PaperFixture f;
    // Builds a table of priced lines: one column named after the record it belongs to, and an
    // amount.
    const auto priced = [](const QString& name, const QString& link) {
        DatabaseTable lines;
        lines.name = name;
        lines.columns = {DatabaseColumn{.name = link}, DatabaseColumn{.name = u"Total"_qs, .type = ColumnType::amount}};
        return lines;
    };
    DatabaseTable employees;
    employees.name = u"Employees"_qs;
    employees.columns = {DatabaseColumn{.name = u"Name"_qs}};
    // ExpenseClaims and OrderLines have the same shape, so having priced lines cannot by itself
    // decide the greeting. The tables are in the schema before the menu is fetched, which is how
    // Employees comes to be offered.
    f.project->schema.tables << employees << priced(u"ExpenseClaims"_qs, u"Employee"_qs)
                             << priced(u"OrderLines"_qs, u"Order"_qs);
    // Takes the first paragraph among the current sheet's cards, reading the cards afresh on each
    // call. Without a paragraph it returns an empty string, which fails the comparison instead of
    // crashing.
    const auto greeting = [&] {
        for (PaperBlockCard* card : f.editor->cards())
            if (card->block()->kind == PaperBlockKind::paragraph) return card->summaryLabel()->text();
        return QString();
    };
    PaperFixture::action(f.editor->sheetList()->newSheetMenu(), {u"Form"_qs, u"Employees"_qs})->trigger();
    EXPECT_EQ(greeting(), u"Dear Sir or Madam, we are pleased to send you the following."_qs);
    f.later();
    PaperFixture::action(f.editor->sheetList()->newSheetMenu(), {u"Form"_qs, u"Orders"_qs})->trigger();
    EXPECT_EQ(greeting(), u"Dear Sir or Madam, we are pleased to invoice you for the following."_qs);
}
