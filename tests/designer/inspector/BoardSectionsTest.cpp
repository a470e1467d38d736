/*
 * Drives the inspector for canvas, list box, model and document objects by working its widgets and
 * reading back what changed. A test builds a fixture with the objects it needs, adds tables,
 * selects one object, then finds rows and buttons by their object names and chooses, types or
 * clicks. The results are checked in three places: the object itself, the project's schema in the
 * store, and the rows the inspector shows afterwards. Rows and buttons come and go with the
 * object's state, so the tests look most of them up again after a change. Tests that use undo
 * depend on the fixture's clock and the store's undo steps.
 */
#include "designer/inspector/InspectorSupport.h"

#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KModel.h"
#include "analysis/ExportProblem.h"
#include "analysis/SwiftGenerator.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/KindRows.h"
#include "designer/inspector/ListBoxRows.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Appends to the project's schema directly instead of through a store call. The tests therefore
// call it before selecting an object, so that the inspector is filled with the table already
// there. Columns are text with a fresh id; without rows the table is empty.
void boardSectionsAddTable(InspectorFixture& f, const QString& name, const QStringList& columns,
                           const QList<QStringList>& rows = {})
{
    DatabaseTable table;
    table.name = name;
    for (const QString& column : columns)
        table.columns.append(DatabaseColumn{QUuid::createUuid(), column, ColumnType::text, QString(), 2});
    table.sampleRows = rows;
    f.store->project()->schema.tables.append(table);
}

// Chooses by title, so a test does not depend on where a table stands in the menu. The first match
// wins and the loop ends right after choose(), without reading the items again. False means that
// no entry had the title and nothing was chosen, which is why the caller asserts on the result.
bool chooseTitled(InspectorMenu* menu, const QString& title)
{
    for (qsizetype i = 0; i < menu->items().size(); ++i)
        if (menu->items()[i].title == title) {
            menu->choose(i);
            return true;
        }
    return false;
}

// Follows one board from unbound to bound, completed, filled from a template, and drawing. The
// steps build on each other: the table needs its missing columns before the template's rows go in,
// and the pen rows exist only while drawing is on.
TEST(BoardSections, ACanvasGetsItsShapeColumnsATemplateAndAPenWhileDrawing)
{
    InspectorFixture f({{ObjectKind::canvas, u"Floor"_qs}});
    boardSectionsAddTable(f, u"Plan"_qs, {u"kind"_qs, u"x"_qs, u"y"_qs}, {{u"rect"_qs, u"1"_qs, u"2"_qs}});
    const auto canvas = std::static_pointer_cast<KCanvas>(f.named(u"Floor"_qs));
    f.select(canvas);
    EXPECT_EQ(f.inspector->classSection()->title(), u"Canvas");
    EXPECT_FALSE(f.inspector->findChild<ChromeButton*>(u"addColumns"_qs));
    EXPECT_TRUE(f.inspector->findChild<QToolButton*>(u"canvasTemplate"_qs)); // offered before a table too
    EXPECT_FALSE(f.inspector->row(u"penColor"_qs));
    EXPECT_EQ(f.inspector->row(u"boundTable"_qs)->menu()->shownText(), QString());

    f.inspector->row(u"boundTable"_qs)->menu()->choose(1);
    // The comparison starts at the fourth label, so the three rows above are not pinned down here.
    EXPECT_EQ(f.inspector->rowLabels().mid(3, 3), (QStringList{u"Table"_qs, u"Columns"_qs, u"Template"_qs}));
    auto* add = f.inspector->findChild<ChromeButton*>(u"addColumns"_qs);
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), u"Add the shape columns");
    add->click();
    // The dereference makes a copy, which keeps the table as it is now. The template below changes
    // the table in the project, so it is read again there.
    const auto plan = *f.store->project()->schema.table(u"Plan"_qs);
    // The table began with kind, x and y, so nine columns were added. They go behind the existing
    // ones, which makes W, the first of them, index 3.
    ASSERT_EQ(plan.columns.size(), 12);
    EXPECT_EQ(plan.columns[3].name, u"W");
    EXPECT_EQ(plan.columns[3].type, ColumnType::decimal);
    EXPECT_EQ(plan.columns[7].name, u"Fill");
    EXPECT_EQ(plan.columns[7].type, ColumnType::text);
    // The sample row had three cells and has to grow with the columns, or its cells and the
    // table's columns would no longer match in number.
    EXPECT_EQ(plan.sampleRows.first().size(), 12);
    EXPECT_FALSE(f.inspector->findChild<ChromeButton*>(u"addColumns"_qs));

    auto* choose = f.inspector->findChild<QToolButton*>(u"canvasTemplate"_qs);
    ASSERT_TRUE(choose);
    const auto actions = choose->menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[2]->text(), u"Whiteboard");
    EXPECT_EQ(actions[2]->toolTip(), u"A titled frame to draw on — turn Drawing on and every stroke is a row.");
    // Taken before the template runs, so the later comparison shows that the new rows change what
    // is drawn and not just what is stored.
    const QImage before = f.picture();
    actions[2]->trigger();
    EXPECT_TRUE(canvas->isDrawable);
    const auto filled = *f.store->project()->schema.table(u"Plan"_qs);
    EXPECT_GT(filled.sampleRows.size(), 1);
    EXPECT_EQ(filled.sampleRows.first().first(), u"rect"); // the rows there stay first
    EXPECT_NE(f.picture(), before);
    ASSERT_TRUE(f.inspector->row(u"penColor"_qs));
    // A typed 0 leaves the pen at 1, so this field cannot give a stroke without width. The height
    // further down has no such lower bound.
    f.type(u"penWidth"_qs, u"0"_qs, true);
    EXPECT_EQ(canvas->penWidth, 1);
    // Turning drawing off takes the pen rows away but leaves the pen's settings on the object.
    f.inspector->row(u"isDrawable"_qs)->toggle()->click();
    EXPECT_FALSE(f.inspector->row(u"penColor"_qs));
    EXPECT_EQ(canvas->penWidth, 1);
    f.type(u"scaleLow"_qs, u"FFFFFF"_qs);
    f.type(u"scaleHigh"_qs, u"FF0000"_qs);
    EXPECT_TRUE(canvas->hasScale());
    f.type(u"height"_qs, u"-5"_qs, true); // stored as typed
    EXPECT_EQ(canvas->height, -5);
}

// A board bound to no table starts from a template all the same: the template makes the board a
// table of its own, in one undo step. Going from the whiteboard to a room stops the finger drawing
// the room was never meant for, and the whiteboard brings the column its strokes are kept in.
TEST(BoardSections, ATemplateStartsATableOfItsOwnAndSetsDrawingForWhatItIs)
{
    InspectorFixture f({{ObjectKind::canvas, u"Floor"_qs}});
    const auto canvas = std::static_pointer_cast<KCanvas>(f.named(u"Floor"_qs));
    f.select(canvas);
    // Counted first so that the checks hold whatever number of tables the fixture starts with.
    const qsizetype tables = f.store->project()->schema.tables.size();
    auto* choose = f.inspector->findChild<QToolButton*>(u"canvasTemplate"_qs);
    ASSERT_TRUE(choose);
    EXPECT_TRUE(choose->isVisibleTo(f.inspector));
    // Finds the button anew on each call, since the one from before may be gone once a template
    // has changed the board. The return type is spelled out because the lambda returns both
    // nullptr and a QAction*, which could not be deduced to one type.
    const auto actionNamed = [&](const QString& title) -> QAction* {
        auto* button = f.inspector->findChild<QToolButton*>(u"canvasTemplate"_qs);
        if (!button) return nullptr;
        for (QAction* action : button->menu()->actions())
            if (action->text() == title) return action;
        return nullptr;
    };
    // What the export says about the board: nothing, once a template has set it up.
    const auto canvasProblems = [&] {
        QStringList found;
        // Built on each call, because the project differs between the calls. Only reasons that
        // contain "canvas" are kept, so export problems about other things do not fail the test.
        const SwiftGenerator analysis(*f.store->project());
        for (const auto& problem : exportProblems(*f.store->project(), analysis))
            if (problem.reason.contains(u"canvas"_qs)) found.append(problem.reason);
        return found;
    };
    QAction* whiteboard = actionNamed(u"Whiteboard"_qs);
    ASSERT_TRUE(whiteboard);
    whiteboard->trigger();
    // The new table is named after the board: Floor gets FloorShapes.
    ASSERT_EQ(canvas->boundTable, u"FloorShapes"_qs);
    const auto made = f.store->project()->schema.table(u"FloorShapes"_qs);
    ASSERT_TRUE(made);
    EXPECT_EQ(f.store->project()->schema.tables.size(), tables + 1);
    EXPECT_GT(made->sampleRows.size(), 0);
    EXPECT_TRUE(made->columnNames().contains(u"Points"_qs));
    EXPECT_TRUE(canvas->isDrawable);
    EXPECT_EQ(f.inspector->row(u"boundTable"_qs)->menu()->shownText(), u"FloorShapes"_qs);
    EXPECT_EQ(canvasProblems(), QStringList());

    QAction* room = actionNamed(u"Room with tables"_qs);
    ASSERT_TRUE(room);
    f.clock->advance(2000); // a pause: the second template is an undo step of its own
    room->trigger();
    EXPECT_FALSE(canvas->isDrawable);
    EXPECT_FALSE(f.inspector->row(u"penColor"_qs));
    EXPECT_EQ(canvasProblems(), QStringList());

    // The first undo takes back the room alone, so drawing is on again. The second takes back the
    // whiteboard, and with it the table, the binding and the drawing flag together.
    f.store->undo();
    // The object is fetched again by its id, so the checks read what the undo left in the project
    // and not the instance held since the start.
    const auto drawn = std::static_pointer_cast<KCanvas>(f.store->project()->object(canvas->id));
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->isDrawable);
    f.store->undo();
    EXPECT_EQ(f.store->project()->schema.tables.size(), tables);
    const auto floor = std::static_pointer_cast<KCanvas>(f.store->project()->object(canvas->id));
    ASSERT_TRUE(floor);
    // An unbound board may hold no value or an empty name; both count as unbound.
    EXPECT_FALSE(floor->boundTable.has_value() && !floor->boundTable->isEmpty());
    EXPECT_FALSE(floor->isDrawable);
}

// A second template is drawn over the first, which then seems gone from the board: the status
// line says where its rows are and that Undo takes the new ones back.
TEST(BoardSections, ASecondTemplateSaysItIsDrawnOverTheRowsBefore)
{
    InspectorFixture f({{ObjectKind::canvas, u"Floor"_qs}});
    const auto canvas = std::static_pointer_cast<KCanvas>(f.named(u"Floor"_qs));
    f.select(canvas);
    // The lambda returns void, which ASSERT_TRUE and FAIL require, and returning trigger()'s void
    // result fits that. FAIL is reached only if no action has the title. A failed assertion leaves
    // just the lambda, and the test goes on.
    const auto trigger = [&](const QString& title) {
        auto* button = f.inspector->findChild<QToolButton*>(u"canvasTemplate"_qs);
        ASSERT_TRUE(button);
        for (QAction* action : button->menu()->actions())
            if (action->text() == title) return action->trigger();
        FAIL() << title.toStdString();
    };
    trigger(u"Room with tables"_qs);
    EXPECT_EQ(f.store->statusMessage(), std::nullopt) << "the first template covers nothing";
    f.clock->advance(2000);
    trigger(u"Kanban board"_qs);
    EXPECT_EQ(f.store->statusMessage(), u"10 rows of the Kanban board template come after the 33 FloorShapes already "
                                        u"held, drawn over them — Undo takes them back."_qs);
    // The 33 rows of the room and the 10 of the Kanban board make 43. The clock moved on between
    // the two, so one undo removes the 10 and leaves the 33.
    EXPECT_EQ(f.store->project()->schema.table(u"FloorShapes"_qs)->sampleRows.size(), 43);
    f.store->undo();
    EXPECT_EQ(f.store->project()->schema.table(u"FloorShapes"_qs)->sampleRows.size(), 33);
}

// A list bound to a table shows the table's rows: its "Rows" says how many of them there are, not
// the design rows it does not show, and the buttons that add design rows go.
TEST(BoardSections, ABoundListCountsTheRowsItShows)
{
    InspectorFixture f({{ObjectKind::listBox, u"Dogs list"_qs}});
    QList<QStringList> dogs;
    for (int i = 1; i <= 300; ++i) dogs << QStringList{u"Dog %1"_qs.arg(i)};
    boardSectionsAddTable(f, u"Dogs"_qs, {u"Name"_qs}, dogs);
    const auto list = std::static_pointer_cast<KListBox>(f.named(u"Dogs list"_qs));
    f.select(list);
    const auto count = [&] { return f.inspector->findChild<QLabel*>(u"rowCount"_qs); };
    const auto buttons = [&] {
        // isVisibleTo() asks whether a button would show if the inspector did, so the count also
        // works when no window is on screen. Hidden and removed buttons both count as zero, but
        // the designRows widget itself must be there in either state.
        qsizetype shown = 0;
        for (auto* button : f.inspector->findChild<QWidget*>(u"designRows"_qs)->findChildren<ChromeButton*>())
            shown += button->isVisibleTo(f.inspector) ? 1 : 0;
        return shown;
    };
    ASSERT_NE(count(), nullptr);
    // Unbound, the label counts the design rows, of which there are none yet.
    EXPECT_EQ(count()->text(), u"0"_qs);
    EXPECT_EQ(buttons(), 2);
    auto* table = f.inspector->findChild<InspectorMenu*>(u"listBoxTable"_qs);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(chooseTitled(table, u"Dogs"_qs));
    ASSERT_EQ(list->boundTable, u"Dogs"_qs);
    EXPECT_EQ(count()->text(), u"300 rows of Dogs"_qs);
    EXPECT_EQ(buttons(), 0);
}

// The table has the part columns except one, so the button has a single column to add, and that
// goes last. Filling the height is switched on before selecting, to show that the height field
// stays enabled all the same.
TEST(BoardSections, AModelOpensAtAChosenViewAndItsHeightStaysEditable)
{
    InspectorFixture f({{ObjectKind::model, u"Printer"_qs}});
    boardSectionsAddTable(f, u"Parts"_qs,
                          {u"name"_qs, u"file"_qs, u"shape"_qs, u"x"_qs, u"y"_qs, u"z"_qs, u"w"_qs, u"h"_qs,
                           u"d"_qs, u"rotation"_qs, u"size"_qs, u"color"_qs, u"visible"_qs, u"tag"_qs});
    const auto model = std::static_pointer_cast<KModel>(f.named(u"Printer"_qs));
    model->fillsHeight = true;
    f.select(model);
    EXPECT_EQ(f.inspector->row(u"boundTable"_qs)->menu()->shownText(), u"One file");
    EXPECT_EQ(f.inspector->rowLabels().mid(3, 4), (QStringList{u"Table"_qs, u"File"_qs, u"Parts"_qs, u"Header"_qs}));
    EXPECT_EQ(f.inspector->findChild<ChromeButton*>(u"importParts"_qs)->toolTip(),
              u"Every .stl and .usdz under a folder becomes a row, already in its place");
    EXPECT_TRUE(f.inspector->findChild<ChromeButton*>(u"importModelFile"_qs));
    EXPECT_TRUE(f.inspector->row(u"height"_qs)->numberField()->isEnabled());

    f.inspector->row(u"boundTable"_qs)->menu()->choose(1);
    auto* add = f.inspector->findChild<ChromeButton*>(u"addColumns"_qs);
    ASSERT_TRUE(add); // only Value is missing
    EXPECT_EQ(add->text(), u"Add the part columns");
    add->click();
    EXPECT_EQ(f.store->project()->schema.table(u"Parts"_qs)->columns.last().name, u"Value");
    EXPECT_FALSE(f.inspector->findChild<ChromeButton*>(u"addColumns"_qs));

    auto* opens = f.inspector->row(u"startView"_qs)->menu();
    EXPECT_EQ(opens->shownText(), u"Iso");
    opens->choose(1);
    EXPECT_EQ(model->startView, ModelView::top);
    EXPECT_EQ(f.inspector->row(u"startView"_qs)->menu()->shownText(), u"From above");
}

// Takes a document through its sources: a column of another control, then an address, then the
// column again. The control can be offered only once it has a table, so the list box is bound
// halfway through.
TEST(BoardSections, ADocumentReadsAColumnOfTheControlItIsGivenAndKeepsItWhileShowingAnAddress)
{
    InspectorFixture f({{ObjectKind::document, u"Manual"_qs}, {ObjectKind::listBox, u"Files"_qs}});
    boardSectionsAddTable(f, u"Docs"_qs, {u"Title"_qs, u"Path"_qs});
    const auto document = std::static_pointer_cast<KDocument>(f.named(u"Manual"_qs));
    f.select(document);
    EXPECT_EQ(f.inspector->classSection()->title(), u"Document");
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"documentFileName"_qs)->text(), u"None yet");
    EXPECT_EQ(f.inspector->findChild<ChromeButton*>(u"importDocument"_qs)->text(), u"Import…");

    f.inspector->row(u"source"_qs)->menu()->choose(2);
    EXPECT_EQ(document->source, KDocument::Source::column);
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"documentFile"_qs));
    auto* from = f.inspector->row(u"sourceObjectID"_qs)->menu();
    EXPECT_TRUE(from->items().isEmpty()); // the list box has no table yet
    EXPECT_EQ(from->shownText(), u"A list or a camera on this screen");
    EXPECT_FALSE(f.inspector->row(u"column"_qs));

    const auto list = std::static_pointer_cast<KListBox>(f.named(u"Files"_qs));
    // Bound through the store while the document stays selected, so the document's own menu has to
    // pick up a change made to another object.
    f.store->bindTable(*list, u"Docs"_qs);
    from = f.inspector->row(u"sourceObjectID"_qs)->menu();
    ASSERT_EQ(from->items().size(), 1);
    EXPECT_EQ(from->items().first().title, u"Files");
    const qint64 revision = f.store->revision();
    from->choose(0);
    // Choosing the control sets both its id and its table on the document, yet counts as one
    // change.
    EXPECT_EQ(f.store->revision(), revision + 1);
    EXPECT_EQ(document->sourceObjectID, list->id);
    EXPECT_EQ(document->boundTable, u"Docs");
    auto* column = f.inspector->row(u"column"_qs);
    ASSERT_TRUE(column);
    QStringList titles;
    for (const auto& item : column->menu()->items())
        titles.append(item.title);
    EXPECT_EQ(titles, (QStringList{u"Choose"_qs, u"Title"_qs, u"Path"_qs}));
    // The menu starts with "Choose", so index 2 is the second column, Path.
    column->menu()->choose(2);
    EXPECT_EQ(document->column, u"Path");

    f.inspector->row(u"source"_qs)->menu()->choose(1);
    ASSERT_TRUE(f.inspector->row(u"address"_qs));
    f.type(u"address"_qs, u"https://example.com/a.pdf"_qs);
    EXPECT_EQ(document->address, u"https://example.com/a.pdf");
    // Going to the address and back must lose nothing: the control, its table and the column are
    // still set without being chosen again.
    f.inspector->row(u"source"_qs)->menu()->choose(2);
    EXPECT_EQ(document->column, u"Path");
    EXPECT_EQ(document->boundTable, u"Docs");
    EXPECT_EQ(f.inspector->row(u"sourceObjectID"_qs)->menu()->shownText(), u"Files");
    f.inspector->row(u"links"_qs)->menu()->choose(2);
    EXPECT_EQ(document->links, KDocument::LinkBehaviour::app);
    EXPECT_TRUE(f.inspector->findChild<QLabel*>(u"sectionHelp"_qs)->text().endsWith(
        u"When Links say \"Ask the app\", a tapped link becomes the document's Text and Link Tapped runs."));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Covers how stored widths relate to the percentages shown, then binding a table. The widths are
// kept as entered and need not add up to 100; the fields show each one's share of their sum.
TEST(BoardSections, AListBoxSharesItsWidthInPercentAndBindsATableThroughTheStore)
{
    InspectorFixture f({{ObjectKind::listBox, u"Orders list"_qs}});
    boardSectionsAddTable(f, u"Orders"_qs, {u"Customer"_qs, u"Total"_qs});
    const auto list = std::static_pointer_cast<KListBox>(f.named(u"Orders list"_qs));
    // With neither headings nor widths the list still counts as one column, which gets a made-up
    // name and the whole width.
    list->columnHeadings.clear();
    list->columnWidths.clear();
    f.select(list);
    auto* widths = f.inspector->findChild<ListBoxWidths*>();
    ASSERT_TRUE(widths);
    ASSERT_EQ(widths->count(), 1);
    EXPECT_EQ(widths->columnName(0), u"Column 1");
    EXPECT_EQ(widths->field(0)->edit()->text(), u"100");

    list->columnHeadings = {u"A"_qs, u"B"_qs, u"C"_qs};
    // The headings were written straight to the object, so the store has to be told before the
    // inspector can show three columns.
    kv::test::markChanged(*f.store);
    widths = f.inspector->findChild<ListBoxWidths*>();
    ASSERT_EQ(widths->count(), 3);
    EXPECT_EQ(widths->columnName(2), u"C");
    EXPECT_EQ(widths->field(0)->edit()->text(), u"33.33");
    auto* first = widths->field(0)->edit();
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, u"50"_qs);
    QTest::keyClick(first, Qt::Key_Return);
    // The first edit fills the empty list for all columns: 50 as typed, and 33.33 for each of the
    // other two. The sum is 116.67, so the field shows 50 / 116.67 = 42.86 percent while 50 stays
    // stored.
    ASSERT_EQ(list->columnWidths.size(), 3);
    EXPECT_DOUBLE_EQ(list->columnWidths[0], 50);
    EXPECT_NEAR(list->columnWidths[1], 100.0 / 3, 1e-9);
    EXPECT_EQ(widths->field(0)->edit()->text(), u"42.86"); // 50 of 116.67
    // The same field is used after the commit, so an edit must not replace the widget being typed
    // in. A typed -3 is stored as 5, the least width a column gets here.
    first->selectAll();
    QTest::keyClicks(first, u"-3"_qs);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(list->columnWidths[0], 5);
    f.inspector->findChild<ChromeButton*>(u"equalWidths"_qs)->click();
    // An empty list stands for equal shares, as the 33.33 above showed before any width was typed.
    EXPECT_TRUE(list->columnWidths.isEmpty());

    auto* table = f.inspector->findChild<InspectorMenu*>(u"listBoxTable"_qs);
    ASSERT_TRUE(table);
    const qint64 revision = f.store->revision();
    table->choose(1);
    EXPECT_EQ(list->boundTable, u"Orders");
    EXPECT_EQ(list->columnHeadings, (QStringList{u"Customer"_qs, u"Total"_qs}));
    // The table and the headings taken from its columns change in a single revision, so the one
    // undo below takes the binding back.
    EXPECT_EQ(f.store->revision(), revision + 1);
    // Compared from the fourth label to the end, so an extra row at the bottom would fail too.
    EXPECT_EQ(f.inspector->rowLabels().mid(3),
              (QStringList{u"Fill"_qs, u"Height"_qs, u"Header"_qs, u"Columns"_qs, u"Widths"_qs, u"Table"_qs,
                           u"Rows"_qs}));
    f.store->undo();
    EXPECT_FALSE(std::static_pointer_cast<KListBox>(f.named(u"Orders list"_qs))->boundTable);
}

} // namespace
} // namespace kv::test
