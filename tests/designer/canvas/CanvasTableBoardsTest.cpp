/*
 * Checks the boards that draw from tables or files, namely shapes, Gantt charts and documents, as
 * they stand on the phone stage. A test sets up its canvas, changes the model where needed, starts
 * the preview or stays in design, and sends mouse, wheel and key events to the stage at points
 * worked out from the board's own geometry. What the user changed is read back from the runtime,
 * since that is where edited rows, selected rows, pages and links end up. Handlers are wired
 * before the play starts, and points are worked out again after a zoom unless the test wants the
 * old spot.
 */
#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "designer/boards/DocumentBoardView.h"
#include "designer/boards/GanttBoardView.h"
#include "designer/boards/ShapeBoardView.h"
#include "designer/boards/ShapeGeometry.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/RichBoardControls.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include "support/NeedlePdf.h"
#include "support/Wheel.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The type stays at the column's default, since the boards here read dates and numbers out of text
// cells.
DatabaseColumn tableBoardColumn(const QString& name)
{
    DatabaseColumn made;
    made.name = name;
    return made;
}

// The file name is fixed, so each test that writes one uses its own temporary folder.
QString writeTableBoardPdf(const QString& folder, int pages)
{
    return writeNeedlePdf(folder, pages, u"plan.pdf"_qs);
}

// A screen with a drawing canvas, a Gantt chart and a document, each with its live board.
struct TableBoardsCanvas : LiveBoardCanvas
{
    // Null when the constructor is told to build the document only, as is gantt; document is null
    // when no path is given. Tests use only the boards they asked for.
    std::shared_ptr<KCanvas> canvas;
    std::shared_ptr<KGantt> gantt;
    std::shared_ptr<KDocument> document;

    // The path may name any local file, not just a PDF; one test passes a Markdown page. Tables
    // and objects are in place before show(), so the first drawing has its data. A test that
    // changes them later refreshes the stage or starts the play.
    explicit TableBoardsCanvas(const QString& pdf = {}, bool documentOnly = false)
    {
        DatabaseTable shapes;
        shapes.name = u"Shapes"_qs;
        // The order here is the order of the cells in the sample rows below, eleven in each row.
        for (const char* name : {"Kind", "X", "Y", "W", "H", "Fill", "Draggable", "Points", "Stroke", "Width", "Tag"})
            shapes.columns.append(tableBoardColumn(QString::fromLatin1(name)));
        // In board units the rectangle covers x 100 to 400 and y 100 to 300, with its centre at
        // (250, 200). The ellipse covers x 600 to 800 and the same heights, with its centre at
        // (700, 200). The clicks and strokes in the tests rely on these places.
        shapes.sampleRows = {{u"rect"_qs, u"100"_qs, u"100"_qs, u"300"_qs, u"200"_qs, u"FF9500"_qs, u"yes"_qs, {}, {},
                              {}, {}},
                             {u"ellipse"_qs, u"600"_qs, u"100"_qs, u"200"_qs, u"200"_qs, u"34C759"_qs, u"no"_qs, {},
                              {}, {}, {}}};
        DatabaseTable plan;
        plan.name = u"Plan"_qs;
        plan.columns = {tableBoardColumn(u"Title"_qs), tableBoardColumn(u"Start"_qs), tableBoardColumn(u"End"_qs)};
        plan.sampleRows = {{u"Build"_qs, u"2026-03-02"_qs, u"2026-03-05"_qs}};
        // The plan must stay at index 1, where the striping test picks it up.
        f.project->schema.tables = {shapes, plan};
        if (!pdf.isEmpty()) {
            document = std::static_pointer_cast<KDocument>(f.add(ObjectKind::document));
            document->caption.clear();
            document->source = KDocument::Source::web;
            // A file URL lets the web source load from disk, so no network is needed.
            document->address = QUrl::fromLocalFile(pdf).toString();
            document->height = 200;
        }
        if (!documentOnly) {
            canvas = std::static_pointer_cast<KCanvas>(f.add(ObjectKind::canvas));
            canvas->boundTable = u"Shapes"_qs;
            canvas->caption.clear();
            canvas->height = 220;
            // Drawing is allowed on the object, yet the board gets it only in the preview; the
            // design test checks that it stays off there.
            canvas->isDrawable = true;
            gantt = std::static_pointer_cast<KGantt>(f.add(ObjectKind::gantt));
            gantt->boundTable = u"Plan"_qs;
            gantt->caption.clear();
            gantt->height = 140;
        }
        show(600, 1800);
        stage().refresh();
    }
    // A point of a board, where it lies on the stage.
    QPoint onStage(const KelvasterObjectPtr& object, QPointF boardPoint)
    {
        // The lookup refreshes the stage, so the point fits the current layout. A missing board is
        // recorded as a failure and gives (0, 0), and the test goes on.
        const auto hit = boardHit(object);
        EXPECT_TRUE(hit);
        return hit ? (hit->rect.topLeft() + boardPoint * stage().scale()).toPoint() : QPoint();
    }
    // A point of the shape board given in board units.
    QPoint onShapeBoard(QPointF unit)
    {
        auto* shapes = board<CanvasBoardView>(canvas);
        EXPECT_TRUE(shapes);
        // The unit point goes through the zoomed board, so the same units give another stage point
        // after a zoom. The units put the board's centre at (500, 500).
        return shapes ? onStage(canvas, CanvasGeometry::point(unit, shapes->zoomedBoard())) : QPoint();
    }
    // The pointer moves in equal parts, multiplied before dividing to keep rounding small: 80
    // pixels in 8 steps gives moves at 10, 20 and so on to 80. The last move already reaches the
    // end, so the release adds no jump.
    void drag(QPoint from, QPoint to, int steps = 4)
    {
        QTest::mousePress(&stage(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(&stage(), from + (to - from) * i / steps);
        QTest::mouseRelease(&stage(), Qt::LeftButton, {}, to);
    }
    void wheel(QPoint at, int angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        test::turnWheel(stage(), at, angle, modifiers);
    }
    // Asks the runtime and not the board, so a test sees the rows as changed by the play.
    QList<CanvasShape> shapes() const { return f.runtime->canvasShapes(*canvas); }
};

} // namespace

TEST(CanvasTableBoards, InPreviewAPenStrokeOnEmptyGroundBecomesAPathRow)
{
    TableBoardsCanvas c;
    c.play();
    ASSERT_TRUE(c.board<CanvasBoardView>(c.canvas));
    EXPECT_TRUE(c.board<CanvasBoardView>(c.canvas)->inputs().isDrawable);
    // Both shapes end at y 300, so a stroke from (200, 600) to (500, 800) starts and stays on
    // empty ground.
    c.drag(c.onShapeBoard({200, 600}), c.onShapeBoard({500, 800}), 8);
    // Two sample rows and the new stroke make three, with the stroke last.
    ASSERT_TRUE(runUntil([&] { return c.shapes().size() == 3; }));
    const CanvasShape stroke = c.shapes()[2];
    EXPECT_EQ(stroke.kind, CanvasShape::Kind::path);
    ASSERT_GE(stroke.points.size(), 2);
    // Stage points are whole pixels, so a position mapped back to board units can be off by a few
    // of them.
    EXPECT_NEAR(stroke.points.first().x(), 200, 6);
    EXPECT_NEAR(stroke.points.first().y(), 600, 6);
    EXPECT_NEAR(stroke.points.last().x(), 500, 6);
    EXPECT_NEAR(stroke.points.last().y(), 800, 6);
    // The first two rows stay as they were: a stroke never moves a shape.
    EXPECT_EQ(c.shapes()[0].x, 100);
    EXPECT_EQ(c.shapes()[1].x, 600);
}

TEST(CanvasTableBoards, InPreviewAHeldShapeIsSelectedAndFiresItsHoldOnlyWhenTheHandlerHasSteps)
{
    TableBoardsCanvas c;
    CanvasFixture::wire(*c.canvas, ActionTrigger::rowHeld, ActionVerb::showAlert);
    c.play();
    auto* board = c.board<CanvasBoardView>(c.canvas);
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->inputs().allowsHolding);
    double now = 100;
    // The board takes its time from this variable, so the press at 100 and the release at 100.6
    // make a hold without any real waiting.
    board->setClock([&now] { return now; });
    const QPoint ellipse = c.onShapeBoard({700, 200});
    QTest::mousePress(&c.stage(), Qt::LeftButton, {}, ellipse);
    now += 0.6;
    QTest::mouseRelease(&c.stage(), Qt::LeftButton, {}, ellipse);
    ASSERT_TRUE(runUntil([&] { return c.f.performer->performed == QStringList{u"ShowAlert"_qs}; }));
    EXPECT_EQ(c.f.runtime->selectedRows().value(c.canvas->id, -1), 1);

    // A quick click on the other shape selects its row and holds nothing.
    QTest::mouseClick(&c.stage(), Qt::LeftButton, {}, c.onShapeBoard({250, 200}));
    // The default of -1 keeps a missing selection apart from row 0, which is the row expected
    // here. The clock stands still during the click, so it cannot count as a hold.
    ASSERT_TRUE(runUntil([&] { return c.f.runtime->selectedRows().value(c.canvas->id, -1) == 0; }));
    EXPECT_EQ(c.f.performer->performed.size(), 1);
}

TEST(CanvasTableBoards, ZoomingTheShapeBoardEnlargesItWithoutChangingARow)
{
    TableBoardsCanvas c;
    c.play();
    auto* board = c.board<CanvasBoardView>(c.canvas);
    ASSERT_TRUE(board);
    // A point just left of the orange rectangle is board ground before the zoom; the zoom about the
    // board's centre brings the rectangle over it.
    const QPoint beside = c.onShapeBoard({80, 150});
    EXPECT_NE(wholePicture(c.stage(), true).pixelColor(beside), QColor(0xFF, 0x95, 0x00));
    c.wheel(c.onShapeBoard({500, 500}), 240, Qt::ControlModifier);
    // An angle of 240 is two wheel notches of 120, and 1.25 times 1.25 is 1.5625. About the centre
    // at 500, the rectangle's right edge moves from 400 to 343.75 and its bottom from 300 to
    // 187.5, while its left and top edges move past 0, so the point at (80, 150) is now inside it.
    EXPECT_DOUBLE_EQ(board->zoom(), 1.5625);
    c.stage().refresh();
    EXPECT_EQ(wholePicture(c.stage(), true).pixelColor(beside), QColor(0xFF, 0x95, 0x00))
        << "the rectangle grows about the board's centre";
    // A double click zooms back; no row changed.
    const QPoint centre = c.onShapeBoard({500, 500});
    QTest::mouseDClick(&c.stage(), Qt::LeftButton, {}, centre);
    // A real double click ends with a release, which is sent here separately.
    QTest::mouseRelease(&c.stage(), Qt::LeftButton, {}, centre);
    EXPECT_DOUBLE_EQ(board->zoom(), 1);
    // Queued work runs first, so a row change that was still on its way would be seen by the
    // checks below.
    settle();
    EXPECT_EQ(c.shapes().size(), 2);
    EXPECT_EQ(c.shapes()[0].x, 100);
}

// On the phone, in design and in the preview, red stripes cross only the bars whose days meet
// another bar's of their group: a bar of another group on the same days stays plain.
TEST(CanvasTableBoards, OnlyTheOverlappingBarsOfAGroupAreStriped)
{
    TableBoardsCanvas c;
    DatabaseTable& plan = c.f.project->schema.tables[1];
    plan.columns = {tableBoardColumn(u"Title"_qs), tableBoardColumn(u"Start"_qs), tableBoardColumn(u"End"_qs),
                    tableBoardColumn(u"Trade"_qs), tableBoardColumn(u"Colour"_qs)};
    // Walls and Roof share 4 March within Build, so both are striped. Stairs begins on 9 March and
    // meets neither. Doors covers the days of both but belongs to Paint. The bars are pure blue,
    // so a reddish pixel inside one can only come from a stripe.
    plan.sampleRows = {{u"Walls"_qs, u"2026-03-02"_qs, u"2026-03-04"_qs, u"Build"_qs, u"0000FF"_qs},
                       {u"Roof"_qs, u"2026-03-04"_qs, u"2026-03-06"_qs, u"Build"_qs, u"0000FF"_qs},
                       {u"Stairs"_qs, u"2026-03-09"_qs, u"2026-03-11"_qs, u"Build"_qs, u"0000FF"_qs},
                       {u"Doors"_qs, u"2026-03-02"_qs, u"2026-03-06"_qs, u"Paint"_qs, u"0000FF"_qs}};
    c.gantt->groupColumn = u"Trade"_qs;
    c.gantt->colorColumn = u"Colour"_qs;
    c.gantt->showsToday = false; // today's red line would cross the bars
    c.gantt->height = 260;
    const auto stripes = [&](const char* where) {
        c.stage().refresh();
        auto* chart = c.board<GanttBoardView>(c.gantt);
        if (!chart) {
            ADD_FAILURE() << where << ": no board";
            return;
        }
        // The grab is in device pixels, so stage points are multiplied by the picture's ratio
        // before pixels are read.
        const QImage picture = c.stage().grab().toImage();
        const double ratio = picture.devicePixelRatio();
        const auto tasks = chart->inputs().tasks;
        ASSERT_EQ(tasks.size(), 4);
        // In the order of the sample rows, which the tasks are expected to keep.
        const bool expected[] = {true, true, false, false};
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            // The bar is worked out with the chart's own lanes, range and day width. It then
            // passes from chart content to the visible board, to the stage and to the picture's
            // pixels.
            const auto bar = GanttGrid::bar(tasks[i], GanttGrid::laneTops(chart->layout().lanes),
                                            chart->range().start, chart->dayWidth());
            ASSERT_TRUE(bar);
            // Four pixels are taken off each side so that the bar's edge and what lies next to it
            // are not read.
            const QRect inside = QRectF(c.onStage(c.gantt, chart->viewPoint(bar->topLeft())) * ratio,
                                        c.onStage(c.gantt, chart->viewPoint(bar->bottomRight())) * ratio)
                                     .toRect()
                                     .adjusted(4, 4, -4, -4);
            bool red = false;
            for (int y = inside.top(); y <= inside.bottom() && !red; ++y)
                for (int x = inside.left(); x <= inside.right() && !red; ++x)
                    if (const QColor pixel = picture.pixelColor(x, y); pixel.red() > pixel.blue() + 40) red = true;
            EXPECT_EQ(red, expected[i]) << where << ": " << tasks[i].title.toStdString();
        }
    };
    stripes("in design");
    c.play();
    stripes("in the preview");
}

TEST(CanvasTableBoards, InPreviewDraggingABarsEndHandleMovesOnlyItsEnd)
{
    TableBoardsCanvas c;
    c.play();
    auto* chart = c.board<GanttBoardView>(c.gantt);
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->inputs().isDraggable);
    ASSERT_TRUE(chart->inputs().today);
    const auto tasks = chart->inputs().tasks;
    ASSERT_EQ(tasks.size(), 1);
    const double w = chart->dayWidth();
    const auto bar =
        GanttGrid::bar(tasks[0], GanttGrid::laneTops(chart->layout().lanes), chart->range().start, w);
    ASSERT_TRUE(bar);
    // Four units inside the right edge, which is where the end handle takes the press.
    const QPoint handle = c.onStage(c.gantt, chart->viewPoint(QPointF(bar->right() - 4, bar->center().y())));
    // Two day widths in board units, scaled to stage pixels, should move the end from 5 March to 7
    // March.
    c.drag(handle, handle + QPoint(qRound(2 * w * c.stage().scale()), 0));
    ASSERT_TRUE(runUntil([&] {
        const auto now = c.f.runtime->ganttTasks(*c.gantt);
        // The end is optional, so it is tested before its date is read.
        return !now.isEmpty() && now[0].end && now[0].end->date() == QDate(2026, 3, 7);
    }));
    EXPECT_EQ(c.f.runtime->ganttTasks(*c.gantt)[0].start->date(), QDate(2026, 3, 2));
    EXPECT_FALSE(chart->preview()) << "the drag's preview ends with the drag";
}

TEST(CanvasTableBoards, InPreviewADoubleClickOnEmptyGroundAddsATaskOnThatDay)
{
    TableBoardsCanvas c;
    c.play();
    auto* chart = c.board<GanttBoardView>(c.gantt);
    ASSERT_TRUE(chart);
    const double w = chart->dayWidth();
    const auto lane = GanttGrid::laneY(0, chart->layout().lanes);
    ASSERT_TRUE(lane);
    const QDateTime day = GanttGrid::day(chart->range().start, 6);
    // The middle of the column for day 6, counted from 0 at the range's start, and 20 units below
    // the top of the first lane.
    const QPointF inView = chart->viewPoint(QPointF(6.5 * w, *lane + 20));
    // The chart can show just a part of its range, and a point outside the visible part would send
    // the click elsewhere.
    ASSERT_TRUE(QRectF(chart->rect()).contains(inView));
    const QPoint ground = c.onStage(c.gantt, inView);
    QTest::mouseDClick(&c.stage(), Qt::LeftButton, {}, ground);
    QTest::mouseRelease(&c.stage(), Qt::LeftButton, {}, ground);
    // One sample task and the added one make two, with the new task at the end.
    ASSERT_TRUE(runUntil([&] { return c.f.runtime->ganttTasks(*c.gantt).size() == 2; }));
    const GanttTask added = c.f.runtime->ganttTasks(*c.gantt)[1];
    EXPECT_EQ(added.title, u"New task"_qs);
    EXPECT_EQ(added.start->date(), day.date());
}

TEST(CanvasTableBoards, InDesignTheBoardsShowTheSampleRowsAndAClickSelectsTheControl)
{
    // Declared before the canvas, so the folder and its file outlive the board that reads them.
    QTemporaryDir folder;
    TableBoardsCanvas c(writeTableBoardPdf(folder.path(), 3));
    auto* shapes = c.board<CanvasBoardView>(c.canvas);
    ASSERT_TRUE(shapes);
    ASSERT_EQ(shapes->inputs().shapes.size(), 2);
    EXPECT_EQ(shapes->inputs().shapes[0].fill, u"FF9500"_qs);
    EXPECT_FALSE(shapes->inputs().isDrawable);
    EXPECT_FALSE(shapes->inputs().allowsMoving);
    auto* chart = c.board<GanttBoardView>(c.gantt);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->inputs().tasks.size(), 1);
    // In design the chart gets no current day, no way to add a task and no dragging; the preview
    // tests find the day and the dragging switched on.
    EXPECT_FALSE(chart->inputs().today);
    EXPECT_FALSE(chart->inputs().onAdd);
    EXPECT_FALSE(chart->inputs().isDraggable);
    auto* document = c.board<DocumentBoardView>(c.document);
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->inputs().isLive);
    EXPECT_FALSE(document->findField()->isEnabled());

    // The point lies in the middle of the rectangle, yet in design the click selects the whole
    // control in the store and not a row.
    QTest::mouseClick(&c.stage(), Qt::LeftButton, {}, c.onShapeBoard({250, 200}));
    EXPECT_EQ(c.f.store->selectedObject(), c.canvas);
    // While designing a drag on an unzoomed board is not the board's: it is left to the form.
    EXPECT_FALSE(shapes->ownsTheDrag());
    QTest::mouseClick(&c.stage(), Qt::LeftButton, {}, c.onStage(c.document, {20, 20}));
    EXPECT_EQ(c.f.store->selectedObject(), c.document);
}

TEST(CanvasTableBoards, InPreviewTheDocumentReportsItsPagesAndFindsWhatIsTyped)
{
    QTemporaryDir folder;
    TableBoardsCanvas c(writeTableBoardPdf(folder.path(), 3), true);
    // Wired before the play, because the opened event comes as soon as the file has loaded.
    CanvasFixture::wire(*c.document, ActionTrigger::documentOpened, ActionVerb::showAlert);
    c.document->fillsHeight = true; // read by scrolling through every page
    c.play();
    auto* board = c.board<DocumentBoardView>(c.document);
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->inputs().isLive);
    ASSERT_TRUE(runUntil([&] { return board->pageCount() == 3; }));
    ASSERT_TRUE(runUntil([&] { return c.f.performer->performed.contains(u"ShowAlert"_qs); }))
        << "opening fires the document's opened event";

    // Scrolling the pages on the phone turns to page 2, and the runtime records it.
    const QPoint middle = c.onStage(c.document, QPointF(board->width() / 2.0, board->height() / 3.0));
    // Turns one notch at a time and stops as soon as page 2 is recorded, so it does not run on to
    // page 3. A document without an entry counts as page 0. The limit of 60 turns a board that
    // never scrolls into a failed check instead of an endless loop.
    for (int turn = 0; turn < 60 && c.f.runtime->documentPages().value(c.document->id) < 2; ++turn) {
        c.wheel(middle, -120);
        settle();
    }
    EXPECT_EQ(c.f.runtime->documentPages().value(c.document->id), 2);
    EXPECT_EQ(board->currentPage(), 2);

    // A click into the find field and typing on the phone searches the PDF.
    QLineEdit* field = board->findField();
    // The field's centre is mapped into the board's coordinates, and onStage takes it from there.
    const QPointF fieldAt = field->mapTo(board, QPointF(field->rect().center()));
    QTest::mouseClick(&c.stage(), Qt::LeftButton, {}, c.onStage(c.document, fieldAt));
    // The keys are sent to the stage and not to the field, so this also checks that the stage
    // passes them on after the click.
    QTest::keyClicks(&c.stage(), u"NEEDLE"_qs);
    EXPECT_EQ(board->searchText(), u"NEEDLE"_qs);
    ASSERT_TRUE(runUntil([&] { return board->foundCount() == 1; }));
    // After a click outside the board the keys are no longer the field's.
    QTest::mouseClick(&c.stage(), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::keyClicks(&c.stage(), u"zz"_qs);
    EXPECT_EQ(board->searchText(), u"NEEDLE"_qs);

    // A query the app sets drives the search.
    c.f.runtime->setDocumentQueries({{c.document->id, u"page 3"_qs}});
    c.stage().refresh();
    EXPECT_EQ(board->searchText(), u"page 3"_qs);
    ASSERT_TRUE(runUntil([&] { return board->foundCount() == 1; }));
}

TEST(CanvasTableBoards, InPreviewALinkClickedInAMarkdownPageGoesToTheApp)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u"/notes.md"_qs;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Notes\n\nSee [the price list](https://example.com/prices) first.\n");
    file.close();
    TableBoardsCanvas c(path, true);
    // With this setting a clicked link is handed to the runtime, where the test reads it.
    c.document->links = KDocument::LinkBehaviour::app;
    c.play();
    auto* board = c.board<DocumentBoardView>(c.document);
    ASSERT_TRUE(board);
    QTextBrowser* browser = board->browser();
    // The file is read on a worker and shown once read.
    ASSERT_TRUE(runUntil([&] { return !browser->document()->find(u"price list"_qs).isNull(); }));
    const QTextCursor found = browser->document()->find(u"price list"_qs);
    ASSERT_FALSE(found.isNull());
    QTextCursor inside(browser->document());
    // Three characters into the link's text, so the click lands clearly inside the link and not on
    // its edge.
    inside.setPosition(found.selectionStart() + 3);
    // cursorRect is given in the viewport's coordinates, so the mapping to the board starts from
    // the viewport and not from the browser.
    const QPointF link = browser->viewport()->mapTo(board, QPointF(browser->cursorRect(inside).center()));
    QTest::mouseClick(&c.stage(), Qt::LeftButton, {}, c.onStage(c.document, link));
    // An id without an entry gives an empty string, so the wait ends once a link has been
    // recorded.
    ASSERT_TRUE(runUntil([&] { return !c.f.runtime->documentLinks().value(c.document->id).isEmpty(); }));
    EXPECT_EQ(c.f.runtime->documentLinks().value(c.document->id), u"https://example.com/prices"_qs);
}

} // namespace kv::test
