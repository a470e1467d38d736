/*
 * Checks the Gantt chart at two levels: the layout, hit testing and painting in GanttGrid, and the
 * GanttBoardView widget, which sets the chart beside a title column and turns gestures into
 * callbacks. Tasks with fixed dates in 2026 are first laid out in lanes, and those lanes then feed
 * bars, hit tests, group lookup and drawing. The widget tests pass tasks and callbacks in one set
 * of inputs, drag, click, zoom or scroll, and read back recorded calls or grabbed pixels. Chart
 * coordinates begin at the axis's first day; viewPoint turns them into widget coordinates. Much of
 * the arithmetic rests on 28 points a day and lanes 40 high.
 */
#include "designer/boards/GanttBoardView.h"
#include "designer/boards/GanttGrid.h"
#include "support/Eventually.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kv::test {
namespace {

using Lane = GanttGrid::Lane;

QDateTime ganttDay(int month, int day)
{
    // Midnight in local time, so that day offsets come out whole and expected dates compare equal
    // without a time of day getting in the way.
    return QDateTime(QDate(2026, month, day), QTime(0, 0));
}

// The index is what hits, selections and callbacks report, and it need not equal the task's place
// in a list. The title "Task N" matters too, since later tests name a predecessor by it. Colour,
// progress and lock keep their defaults until a test sets them.
GanttTask ganttTask(qint64 index, std::optional<QDateTime> start, std::optional<QDateTime> end,
                    const QString& group = {})
{
    GanttTask task;
    task.index = index;
    task.title = u"Task "_qs + QString::number(index);
    task.start = start;
    task.end = end;
    task.group = group;
    return task;
}

TEST(GanttGrid, LanesGroupTasksInTheOrderGroupsFirstOccur)
{
    // Lanes begin at 40; a header takes 24 and a task 40. B's header at 40 puts its tasks at 64
    // and 104, so A's header falls at 144 and its task at 168. That task ends at 208, and 8 more
    // below it give the height of 216. Task 2 moves up to join B although A came before it in the
    // list.
    const auto layout = GanttGrid::lanes({ganttTask(0, ganttDay(3, 1), {}, u"B"_qs), ganttTask(1, ganttDay(3, 1), {}, u"A"_qs),
                                          ganttTask(2, ganttDay(3, 1), {}, u"B"_qs)});
    EXPECT_EQ(layout.lanes, (QList<Lane>{Lane::header(u"B"_qs, 40), Lane::task(0, 64), Lane::task(2, 104),
                                         Lane::header(u"A"_qs, 144), Lane::task(1, 168)}));
    EXPECT_EQ(layout.height, 216);

    // With no named group the dated tasks get no header at all. The undated task 1 leaves its
    // place in the list and goes last, under a header of its own: two lanes of 40 bring that
    // header to 120, and its task follows at 144.
    const auto plain = GanttGrid::lanes({ganttTask(0, ganttDay(3, 1), {}), ganttTask(1, {}, {}), ganttTask(2, ganttDay(3, 2), {})});
    EXPECT_EQ(plain.lanes, (QList<Lane>{Lane::task(0, 40), Lane::task(2, 80), Lane::header(u"No date"_qs, 120),
                                        Lane::task(1, 144)}));

    // Once one group has a name, dated tasks without a group need a header to set them apart, and
    // it reads as a dash.
    const auto mixed = GanttGrid::lanes({ganttTask(0, ganttDay(3, 1), {}, u"Build"_qs), ganttTask(1, ganttDay(3, 1), {})});
    EXPECT_EQ(mixed.lanes, (QList<Lane>{Lane::header(u"Build"_qs, 40), Lane::task(0, 64), Lane::header(u"—"_qs, 104),
                                        Lane::task(1, 128)}));
    EXPECT_TRUE(GanttGrid::lanes({}).lanes.isEmpty());
    // The 40 above the first lane and the 8 below the last remain even when there is no lane.
    EXPECT_EQ(GanttGrid::lanes({}).height, 48);
}

TEST(GanttGrid, NoticeOnlyWhenNoTaskHasAStart)
{
    EXPECT_EQ(GanttGrid::nothingToDraw({ganttTask(0, {}, {}), ganttTask(1, {}, {}), ganttTask(2, {}, {})}),
              u"3 rows, and not one start the chart could read. A start is a day written 2026-09-14."_qs);
    // An empty list gives no notice: the message is for rows that exist but cannot be placed. A
    // single start among the tasks is enough to suppress it.
    EXPECT_FALSE(GanttGrid::nothingToDraw({}));
    EXPECT_FALSE(GanttGrid::nothingToDraw({ganttTask(0, {}, {}), ganttTask(1, ganttDay(3, 1), {})}));
    const auto undated = GanttGrid::lanes({ganttTask(0, {}, {})});
    EXPECT_EQ(undated.lanes, (QList<Lane>{Lane::header(u"No date"_qs, 40), Lane::task(0, 64)}));
}

TEST(GanttGrid, AxisCoversTasksAndToday)
{
    // The axis begins two days before the earlier of today and the first start, here 10 March, so
    // on 8 March. By the rule the next case shows, it would end three days after 12 March and
    // count 8 days, but 14 is the least it has. The 15 hours added to today must not shift the
    // first day.
    const auto axis = GanttGrid::range({ganttTask(0, ganttDay(3, 10), ganttDay(3, 12))}, ganttDay(3, 11).addSecs(3600 * 15));
    EXPECT_EQ(axis.start, ganttDay(3, 8));
    EXPECT_EQ(axis.days, 14);
    // Today lies before the tasks here, so it sets the beginning: 11 March less two days. The end
    // is 30 June plus three days, and the added 1 counts both the first and the last day.
    const auto future = GanttGrid::range({ganttTask(0, ganttDay(6, 10), ganttDay(6, 30))}, ganttDay(3, 11));
    EXPECT_EQ(future.start, ganttDay(3, 9));
    EXPECT_EQ(future.days, GanttGrid::days(ganttDay(3, 9), ganttDay(7, 3)) + 1);
}

TEST(GanttGrid, BarsAndTheirHitZones)
{
    const GanttTask normal = ganttTask(0, ganttDay(3, 10), ganttDay(3, 12));
    // An end before the start makes this a milestone, which is drawn one day wide instead of with
    // a negative width.
    const GanttTask milestone = ganttTask(1, ganttDay(3, 10), ganttDay(3, 9));
    GanttTask locked = ganttTask(2, ganttDay(3, 10), ganttDay(3, 12));
    locked.locked = true;
    const QList<GanttTask> tasks{normal, milestone, locked};
    const auto lanes = GanttGrid::lanes(tasks).lanes;
    const QDateTime start = ganttDay(3, 8);
    // The start lies two days into the axis, 2 * 28 = 56. The end day counts in full, so 10 to 12
    // March are three days, 84 points. The bar sits 8 below its lane's top at 40 and is 24 high,
    // which leaves 8 free under it as well.
    EXPECT_EQ(GanttGrid::bar(normal, lanes, start, 28), QRectF(56, 48, 84, 24));
    EXPECT_EQ(GanttGrid::bar(milestone, lanes, start, 28), QRectF(56, 88, 28, 24));
    EXPECT_FALSE(GanttGrid::bar(ganttTask(5, {}, {}), lanes, start, 28));

    using H = GanttGrid::Handle;
    struct Case
    {
        const char* name;
        QList<GanttTask> tasks;
        double w;
        QPointF point; // relative to the bar's right edge and top
        std::optional<GanttGrid::Hit> hit;
    };
    // Lays the task out alone, as the check below does with each case's one task, so the bar found
    // here is the bar that is hit. The offset is added to the bar's top right corner, and a
    // negative x therefore points into the bar.
    const auto at = [&](const GanttTask& task, double w, QPointF offset) {
        const QRectF bar = *GanttGrid::bar(task, GanttGrid::lanes({task}).lanes, start, w);
        return QPointF(bar.right(), bar.top()) + offset;
    };
    // The zone that drags the end grows with the day width: at 12 points a day it ends between 10
    // and 15 left of the bar's end, at 60 between 36 and 37. Locked bars and milestones have no
    // such zone and answer with move. The bar can be hit a little outside its outline: 6 above
    // still counts, while 6 to the right is already out. The locked case expects 2, the task's
    // index, though it is first in its list.
    const Case cases[] = {
        {"w 12: 10 left of the end", {normal}, 12, at(normal, 12, {-10, 5}), GanttGrid::Hit{0, H::end}},
        {"w 12: 15 left of the end", {normal}, 12, at(normal, 12, {-15, 5}), GanttGrid::Hit{0, H::move}},
        {"w 60: 36 left of the end", {normal}, 60, at(normal, 60, {-36, 5}), GanttGrid::Hit{0, H::end}},
        {"w 60: 37 left of the end", {normal}, 60, at(normal, 60, {-37, 5}), GanttGrid::Hit{0, H::move}},
        {"locked end", {locked}, 12, at(locked, 12, {-10, 5}), GanttGrid::Hit{2, H::move}},
        {"milestone end", {milestone}, 12, at(milestone, 12, {-2, 5}), GanttGrid::Hit{1, H::move}},
        {"6 above", {normal}, 28, at(normal, 28, {-40, -6}), GanttGrid::Hit{0, H::move}},
        {"7 above", {normal}, 28, at(normal, 28, {-40, -7}), std::nullopt},
        {"exactly 6 right", {normal}, 28, at(normal, 28, {6, 5}), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GanttGrid::hit(c.point, c.tasks, GanttGrid::lanes(c.tasks).lanes, start, c.w), c.hit) << c.name;
}

TEST(GanttGrid, GroupAtAHeight)
{
    const QList<GanttTask> tasks{ganttTask(0, ganttDay(3, 1), {}, u"Build"_qs), ganttTask(1, ganttDay(3, 1), {}),
                                 ganttTask(2, {}, {})};
    const auto lanes = GanttGrid::lanes(tasks).lanes; // Build 40, task0 64, — 104, task1 128, No date 168, task2 192
    EXPECT_EQ(GanttGrid::groupAt(50, lanes, tasks), u"Build"_qs);
    EXPECT_EQ(GanttGrid::groupAt(70, lanes, tasks), u"Build"_qs);
    // The dash and "No date" are headings, not group names, so a height in either part gives an
    // empty group. The same holds below the last lane, as at 500.
    EXPECT_EQ(GanttGrid::groupAt(110, lanes, tasks), QString());
    EXPECT_EQ(GanttGrid::groupAt(170, lanes, tasks), QString());
    EXPECT_EQ(GanttGrid::groupAt(500, lanes, tasks), QString());
}

// Paints the timeline without the board around it: 14 days from 8 March at 28 points make a
// picture 392 wide, as tall as the lanes need. A day in March therefore begins at x = (day - 8) *
// 28, which the pixel checks below count on.
QImage ganttTimeline(const QList<GanttTask>& tasks, std::optional<QDateTime> today, std::optional<qint64> selected = {},
                     std::optional<GanttPreview> preview = {})
{
    const auto lanes = GanttGrid::lanes(tasks);
    QImage image(14 * 28, int(lanes.height), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    GanttGrid::drawTimeline(tasks, lanes.lanes, ganttDay(3, 8), 14, today, selected, 28,
                            QSizeF(image.width(), image.height()), preview, painter);
    return image;
}

TEST(GanttDrawing, BarsShowColourProgressOverdueAndToday)
{
    // Days that do not overlap, so that no bar is striped.
    GanttTask done = ganttTask(0, ganttDay(3, 10), ganttDay(3, 11));
    done.color = u"#ff0000"_qs;
    done.progress = 100;
    GanttTask fresh = ganttTask(1, ganttDay(3, 12), ganttDay(3, 13));
    // Written without the # that the first colour has; both spellings must be read.
    fresh.color = u"0000FF"_qs;
    GanttTask named = ganttTask(2, ganttDay(3, 14), ganttDay(3, 15));
    named.color = u"none"_qs;
    const QImage picture = ganttTimeline({done, fresh, named}, ganttDay(3, 16));
    // Lane tops 40, 80, 120; bars 8 below; x 56-112, 112-168, 168-224.
    EXPECT_EQ(picture.pixelColor(70, 50), QColor(255, 0, 0)) << "full progress";
    // The sample lies just inside the second bar, which spans x 112 to 168 and y 88 to 112. High
    // blue together with high red means a light tint of the colour; a progress fill would be plain
    // blue with little red.
    const QColor pale = picture.pixelColor(125, 90);
    EXPECT_GT(pale.blue(), 240);
    EXPECT_GT(pale.red(), 150) << "no progress: only the pale fill";
    const auto reddish = [](QColor c) { return c.red() > 240 && c.green() < 140 && c.blue() < 140; };
    // Task 1 ended on 13 March, before today, the 16th, with no progress made. The pixel is on the
    // bar's left edge at x 112, where the outline runs.
    EXPECT_TRUE(reddish(picture.pixelColor(112, 100))) << "overdue: red outline";
    // A colour that cannot be read must not leave the bar unpainted; it falls back to blue.
    EXPECT_GT(picture.pixelColor(190, 130).blue(), 240) << "none gives blue";
    // Today's line stands in the middle of its column (16 March: offset 8).
    EXPECT_TRUE(reddish(picture.pixelColor(8 * 28 + 14, 38)));
    const QImage noToday = ganttTimeline({done, fresh, named}, std::nullopt);
    EXPECT_FALSE(reddish(noToday.pixelColor(8 * 28 + 14, 38)));
    EXPECT_FALSE(reddish(noToday.pixelColor(112, 100))) << "without today nothing is overdue";
}

TEST(GanttDrawing, DraggedBarAndSelection)
{
    GanttTask task = ganttTask(0, ganttDay(3, 10), ganttDay(3, 10).addDays(2));
    task.color = u"00FF00"_qs;
    task.progress = 100;
    // The preview replaces the task's own dates while painting. 13 March is five days into the
    // axis, so the bar begins at 140 instead of 56, and its lane stays the same. Task 0 is also
    // passed as selected, and the ring must follow the moved bar: x 137 is 3 left of its new edge.
    const QImage moved = ganttTimeline({task}, std::nullopt, 0, GanttPreview{0, ganttDay(3, 13), ganttDay(3, 15)});
    EXPECT_EQ(moved.pixelColor(5 * 28 + 10, 50), QColor(0, 255, 0)) << "drawn at the preview's dates";
    EXPECT_NE(moved.pixelColor(2 * 28 + 10, 50), QColor(0, 255, 0)) << "not at its old dates";
    EXPECT_EQ(moved.pixelColor(5 * 28 - 3, 60), QColor(0x00, 0x7A, 0xFF)) << "accent ring 3 outside";
}

// Builds the expected text with the default locale, so the label tests pass whatever language the
// machine is set to.
QString ganttMonthText(const QDate& date)
{
    return QLocale().toString(date, u"MMM yyyy"_qs);
}

TEST(GanttDrawing, MonthLabelsStandAtTheirDaysAndNeverMeet)
{
    struct Case
    {
        const char* name;
        QDate start;
        qint64 days;
        double w;
        QList<QDate> labelled;
    };
    QList<QDate> yearFirsts;
    for (int i = 0; i < 12; ++i) yearFirsts << QDate(2026, 2, 1).addMonths(i);
    // Labels belong to the axis's first day and to each first of a month on it. Where the first
    // day's label would run into the next one it is dropped: from 28 February at 28 points a day,
    // March begins only 28 points further on, and from 30 January at 3 points a day, February only
    // 6. From 8 March, 60 days reach 6 May, hence three labels.
    const Case cases[] = {
        {"axis from the day before a first", QDate(2026, 2, 28), 14, 28, {QDate(2026, 3, 1)}},
        {"axis from the middle of a month", QDate(2026, 3, 8), 14, 28, {QDate(2026, 3, 8)}},
        {"axis from a first: one label", QDate(2026, 3, 1), 14, 28, {QDate(2026, 3, 1)}},
        {"three months", QDate(2026, 3, 8), 60, 28, {QDate(2026, 3, 8), QDate(2026, 4, 1), QDate(2026, 5, 1)}},
        {"a year at 3 points a day", QDate(2026, 1, 30), 365, 3, yearFirsts},
        {"two days before a first at 12 a day", QDate(2026, 6, 29), 30, 12, {QDate(2026, 7, 1)}},
    };
    for (const Case& c : cases) {
        const QDateTime start(c.start, QTime(0, 0));
        const auto labels = GanttGrid::monthLabels(start, c.days, c.w);
        QList<QDate> dates;
        for (const auto& label : labels) {
            dates << label.date;
            const qint64 offset = c.start.daysTo(label.date);
            EXPECT_EQ(label.offset, offset) << c.name;
            EXPECT_EQ(label.text, ganttMonthText(label.date)) << c.name;
            // The box is a fixed 120 by 13, set 3 points right of the day's edge. The extent is
            // the part of it taken up by the text, so its width depends on the font and is only
            // bounded here, and overlap is judged by it and not by the box.
            EXPECT_EQ(label.box, QRectF(offset * c.w + 3, 4, 120, 13)) << c.name;
            EXPECT_EQ(label.extent.topLeft(), label.box.topLeft()) << c.name;
            EXPECT_GT(label.extent.width(), 0) << c.name;
            EXPECT_LE(label.extent.width(), 120) << c.name;
        }
        EXPECT_EQ(dates, c.labelled) << c.name;
        for (qsizetype i = 1; i < labels.size(); ++i)
            EXPECT_LE(labels[i - 1].extent.right() + GanttGrid::monthLabelGap, labels[i].extent.left())
                << c.name << ": " << labels[i - 1].text.toStdString() << " meets " << labels[i].text.toStdString();
    }
    // An axis without days has no first day to label, even when its start is the first of a month.
    EXPECT_TRUE(GanttGrid::monthLabels(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 0, 28).isEmpty());
}

TEST(GanttDrawing, MonthLabelsInAPartOfTheAxisAreThoseOfTheWholeAxis)
{
    const QDateTime start(QDate(2026, 1, 30), QTime(0, 0));
    // The wider the days, the longer the axis: 500 days are 1500 points at 3 a day and 14000 at
    // 28. The left edges therefore also cover windows wholly past the end, such as 2000 at 3 a
    // day, where both lists must be empty.
    for (double w : {3.0, 5.0, 28.0}) {
        const auto all = GanttGrid::monthLabels(start, 500, w);
        for (double left : {0.0, 40.0, 150.0, 700.0, 2000.0, 9000.0}) {
            const double right = left + 300;
            QList<qint64> expected, got;
            // Touching an edge counts as being in the window. A label that begins left of it but
            // whose text reaches in must be kept, or it would vanish while scrolling.
            for (const auto& label : all)
                if (label.extent.right() >= left && label.extent.left() <= right) expected << label.offset;
            for (const auto& label : GanttGrid::monthLabels(start, 500, w, left, right)) got << label.offset;
            EXPECT_EQ(got, expected) << "w " << w << ", from " << left;
        }
    }
}

TEST(GanttDrawing, AxisFromTheDayBeforeAFirstWritesOneMonthOnly)
{
    const GanttTask task = ganttTask(0, ganttDay(3, 3), ganttDay(3, 5));
    const auto lanes = GanttGrid::lanes({task});
    QImage image(14 * 28, int(lanes.height), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        GanttGrid::drawTimeline({task}, lanes.lanes, ganttDay(2, 28), 14, std::nullopt, std::nullopt, 28,
                                QSizeF(image.width(), image.height()), std::nullopt, painter);
    }
    // Counts dark pixels in the strip that holds the month text. The threshold on grey passes over
    // the white ground and faint lines and keeps the strokes of the letters.
    const auto inkIn = [&](int left, int right) {
        int ink = 0;
        for (int y = 2; y < 19; ++y)
            for (int x = left; x < right; ++x)
                if (qGray(image.pixel(x, y)) < 160) ++ink;
        return ink;
    };
    // The first column, x 0 to 28, is 28 February. The March label starts 3 points into the next
    // column, at 31.
    EXPECT_EQ(inkIn(1, 28), 0) << "no February label before the first of March";
    EXPECT_GT(inkIn(31, 31 + 60), 10) << "the March label";
}

// Records what the view reports, in the order it arrives, so a test can check both that a callback
// came and that none did.
struct GanttBoardCalls
{
    QList<qint64> taps, holds;
    QList<std::tuple<qint64, QDateTime, QDateTime>> moves;
    QList<std::pair<QDateTime, QString>> adds;
    int ticks = 0;
};

// The callbacks hold a reference to calls, so calls has to outlive the view; the tests declare it
// first for that reason. Today is fixed at 11 March, which with a first start on 10 March puts the
// axis's beginning on 8 March, whatever the real date is.
GanttBoardView::Inputs ganttInputs(GanttBoardCalls& calls, QList<GanttTask> tasks)
{
    GanttBoardView::Inputs inputs;
    inputs.tasks = std::move(tasks);
    inputs.today = ganttDay(3, 11);
    inputs.isDraggable = true;
    inputs.onTap = [&calls](qint64 i) { calls.taps << i; };
    inputs.onHold = [&calls](qint64 i) { calls.holds << i; };
    inputs.onMove = [&calls](qint64 i, QDateTime s, QDateTime e) { calls.moves.append({i, s, e}); };
    inputs.onAdd = [&calls](QDateTime d, QString g) { calls.adds.append({d, g}); };
    inputs.onTick = [&calls] { ++calls.ticks; };
    return inputs;
}

// Red stripes cross only the bars whose days meet another bar's of their own group: a bar of
// another group on the same days, and a bar of the group on days of its own, stay plain.
TEST(GanttDrawing, OnlyTheOverlappingBarsOfAGroupAreStriped)
{
    // Tasks 0 and 1 share just 11 March, the last day of one and the first of the other. As end
    // days count in full, that one day is an overlap, and both bars must be striped.
    QList<GanttTask> tasks{ganttTask(0, ganttDay(3, 9), ganttDay(3, 11), u"Build"_qs),
                           ganttTask(1, ganttDay(3, 11), ganttDay(3, 13), u"Build"_qs),
                           ganttTask(2, ganttDay(3, 15), ganttDay(3, 17), u"Build"_qs),
                           ganttTask(3, ganttDay(3, 9), ganttDay(3, 13), u"Paint"_qs)};
    for (GanttTask& task : tasks)
        task.color = u"#0000FF"_qs;
    const auto lanes = GanttGrid::lanes(tasks).lanes;
    // Whether the bar's inside, its edge left out, holds a red pixel.
    const auto striped = [&](const QImage& picture, const GanttTask& task, QDateTime start, double w,
                             const std::function<QPointF(QPointF)>& shown) {
        const QRectF bar = *GanttGrid::bar(task, lanes, start, w);
        // Leaves out 3 pixels on each side, so a red outline cannot pass for a stripe. The
        // function shown maps chart points to the picture: unchanged for the bare timeline,
        // through viewPoint for the board.
        const QRect inside = QRectF(shown(bar.topLeft()), shown(bar.bottomRight())).toRect().adjusted(3, 3, -3, -3);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (const QColor c = picture.pixelColor(x, y); c.red() > c.blue() + 40) return true;
        return false;
    };
    const std::pair<qint64, bool> expected[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    const QImage picture = ganttTimeline(tasks, std::nullopt);
    for (const auto& [index, stripes] : expected)
        EXPECT_EQ(striped(picture, tasks[index], ganttDay(3, 8), 28, [](QPointF p) { return p; }), stripes)
            << "drawn alone: task " << index;

    // The board draws them so too.
    GanttBoardCalls calls;
    GanttBoardView view;
    auto inputs = ganttInputs(calls, tasks);
    inputs.showsToday = false; // today's red line would cross the bars
    view.setInputs(inputs);
    view.resize(900, 400);
    const QImage board = view.grab().toImage();
    // The board chooses its own axis start and day width, so the bars are looked up with its
    // values and not with those of the bare drawing above.
    for (const auto& [index, stripes] : expected)
        EXPECT_EQ(striped(board, tasks[index], view.range().start, view.dayWidth(),
                          [&](QPointF p) { return view.viewPoint(p); }),
                  stripes)
            << "on the board: task " << index;
}

TEST(GanttBoardView, DayWidthFollowsScaleAndZoomWithinLimits)
{
    GanttBoardCalls calls;
    GanttBoardView view;
    auto inputs = ganttInputs(calls, {ganttTask(0, ganttDay(3, 10), ganttDay(3, 12))});
    inputs.scale = KGantt::Scale::months;
    view.setInputs(inputs);
    EXPECT_DOUBLE_EQ(view.dayWidth(), 5);
    view.pinchChanged(0.2);
    // The months scale has 5 points a day, and 5 * 0.2 would be 1, but a day never gets narrower
    // than 3. The zoom has a lower limit of its own, 0.2, which the next pinch runs into.
    EXPECT_DOUBLE_EQ(view.dayWidth(), 3);
    view.pinchChanged(0.1);
    EXPECT_DOUBLE_EQ(view.zoom(), 0.2);
    inputs.scale = KGantt::Scale::days;
    view.setInputs(inputs);
    view.pinchChanged(20);
    EXPECT_DOUBLE_EQ(view.zoom(), 4);
    EXPECT_DOUBLE_EQ(view.dayWidth(), 60);
}

TEST(GanttBoardView, DragsMoveWholeDaysAndEndsStopAtTheStart)
{
    GanttBoardCalls calls;
    GanttBoardView view;
    view.setInputs(ganttInputs(calls, {ganttTask(0, ganttDay(3, 10), ganttDay(3, 12))}));
    const QPointF body(56 + 10, 40 + 20); // the bar's left part: the move handle
    // The distance is measured from where the drag began, not from the last call. 41 points are
    // 1.46 days and round to one; going back to 13 is 0.46 and rounds to none. A tick comes when
    // the whole number of days changes, so once on the way out and once on the way back.
    view.dragChanged(body, 41);
    EXPECT_EQ(calls.ticks, 1);
    EXPECT_EQ(view.preview(), (GanttPreview{0, ganttDay(3, 11), ganttDay(3, 13)}));
    view.dragChanged(body, 13);
    EXPECT_EQ(calls.ticks, 2);
    view.dragEnded();
    EXPECT_TRUE(calls.moves.isEmpty()) << "back where it began";
    EXPECT_FALSE(view.preview());

    const QPointF end(56 + 84 - 4, 40 + 20);
    // Five days back would put the end on 7 March, before the start. It stops at 10 March, leaving
    // a bar of one day, and that clamped date is also what onMove receives.
    view.dragChanged(end, -5 * 28);
    EXPECT_EQ(view.anchor()->handle, GanttGrid::Handle::end);
    EXPECT_EQ(view.preview(), (GanttPreview{0, ganttDay(3, 10), ganttDay(3, 10)}));
    view.dragEnded();
    ASSERT_EQ(calls.moves.size(), 1);
    EXPECT_EQ(calls.moves[0], std::make_tuple(qint64(0), ganttDay(3, 10), ganttDay(3, 10)));
}

TEST(GanttBoardView, LockedBarsDoNotMoveAndMonthsMoveAtOnce)
{
    GanttBoardCalls calls;
    GanttTask locked = ganttTask(1, ganttDay(3, 10), ganttDay(3, 12));
    locked.locked = true;
    GanttBoardView view;
    auto inputs = ganttInputs(calls, {ganttTask(0, ganttDay(3, 10), ganttDay(3, 12)), locked});
    view.setInputs(inputs);
    // The locked task lies in the second lane; its bar is the topmost there.
    view.dragChanged(QPointF(70, 80 + 20), 60);
    view.dragEnded();
    EXPECT_EQ(calls.ticks, 0);
    EXPECT_TRUE(calls.moves.isEmpty());

    inputs.tasks = {ganttTask(0, ganttDay(3, 10), ganttDay(3, 12))};
    inputs.scale = KGantt::Scale::months;
    view.setInputs(inputs);
    // At 5 points a day the bar runs from 10 to 25, so x 6 lies just left of it, within reach of a
    // hit and well away from the end zone. The drag of 6 points is 1.2 days, which moves the task
    // by one.
    view.dragChanged(QPointF(6, 60), 6); // the body: the end zone is 14 wide
    EXPECT_EQ(calls.ticks, 1);
    view.dragEnded();
    ASSERT_EQ(calls.moves.size(), 1);
    EXPECT_EQ(std::get<1>(calls.moves[0]), ganttDay(3, 11));
}

TEST(GanttBoardView, DoubleClicksAddOnEmptyGroundOnly)
{
    GanttBoardCalls calls;
    GanttBoardView view;
    auto inputs = ganttInputs(calls, {ganttTask(0, ganttDay(3, 10), ganttDay(3, 12), u"Build"_qs), ganttTask(1, {}, {})});
    view.setInputs(inputs);
    // Below all lanes the ground still has a day: 57 / 28 is a little over 2, so two days after 8
    // March.
    view.addAt(QPointF(57, 300));
    ASSERT_EQ(calls.adds.size(), 1);
    EXPECT_EQ(calls.adds[0].first, ganttDay(3, 10));
    view.addAt(QPointF(70, 64 + 20)); // on the bar
    EXPECT_EQ(calls.adds.size(), 1);
    EXPECT_TRUE(calls.taps.isEmpty());
    view.addAt(QPointF(300, 104 + 4)); // the "No date" header
    ASSERT_EQ(calls.adds.size(), 2);
    EXPECT_EQ(calls.adds[1].second, QString());
    view.addAt(QPointF(300, 50));
    // A height within the header counts as the group, so a task added beside the heading lands in
    // Build.
    EXPECT_EQ(calls.adds[2].second, u"Build"_qs);
    // Without a callback a double click on empty ground must pass without effect.
    inputs.onAdd = nullptr;
    view.setInputs(inputs);
    view.addAt(QPointF(300, 50));
    EXPECT_EQ(calls.adds.size(), 3);
}

TEST(GanttBoardView, MouseGesturesOnTheRealWidget)
{
    GanttBoardCalls calls;
    GanttBoardView view;
    double now = 100;
    // The view takes its time from this variable, in seconds, so the length of a hold is set by
    // the test and needs no real waiting.
    view.setClock([&now] { return now; });
    auto inputs = ganttInputs(calls, {ganttTask(0, ganttDay(3, 10), ganttDay(3, 12))});
    inputs.allowsHolding = true;
    view.setInputs(inputs);
    view.resize(700, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.scrolled().x(), 0) << "the whole chart fits";
    const QPoint bar = view.viewPoint(QPointF(70, 60)).toPoint();
    QTest::mouseClick(&view, Qt::LeftButton, {}, bar);
    EXPECT_TRUE(calls.taps.isEmpty()) << "a single click waits until a double click is ruled out";
    EXPECT_TRUE(view.awaitsDoubleClick());
    // Waiting for the tap also settles the first click; the press that follows then starts a
    // gesture of its own.
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.taps; }, QList<qint64>{0}));

    QTest::mousePress(&view, Qt::LeftButton, {}, bar);
    // Two moves, as from a real hand: the first gets the drag going, the second ends 56 points
    // from the press. The shift counts from the press and not from the first move, so it is
    // exactly two days.
    QTest::mouseMove(&view, bar + QPoint(20, 0));
    QTest::mouseMove(&view, bar + QPoint(56, 0));
    EXPECT_EQ(view.preview(), (GanttPreview{0, ganttDay(3, 12), ganttDay(3, 14)}));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, bar + QPoint(56, 0));
    ASSERT_EQ(calls.moves.size(), 1);
    EXPECT_EQ(calls.moves[0], std::make_tuple(qint64(0), ganttDay(3, 12), ganttDay(3, 14)));

    QTest::mousePress(&view, Qt::LeftButton, {}, bar);
    now += 0.45;
    QTest::mouseRelease(&view, Qt::LeftButton, {}, bar);
    EXPECT_TRUE(calls.holds.isEmpty()) << "under half a second is a click";
    EXPECT_TRUE(view.awaitsDoubleClick());
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.taps; }, QList<qint64>{0, 0}));
    QTest::mousePress(&view, Qt::LeftButton, {}, bar);
    now += 0.55;
    QTest::mouseRelease(&view, Qt::LeftButton, {}, bar);
    EXPECT_EQ(calls.holds, QList<qint64>{0});
    EXPECT_FALSE(view.awaitsDoubleClick()) << "a hold is no click";

    // The point lies below the only lane, which ends at 80, and so on empty ground.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, view.viewPoint(QPointF(57, 150)).toPoint());
    ASSERT_EQ(calls.adds.size(), 1);
    EXPECT_EQ(calls.adds[0].first, ganttDay(3, 10));

    // A click on the title column reaches nothing.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 60));
    // A tap arrives late, so the count means something only once no click is pending any more. It
    // must still be the two taps from before.
    ASSERT_TRUE(test::eventually([&] { return !view.awaitsDoubleClick(); }));
    EXPECT_EQ(calls.taps.size(), 2);
}

TEST(GanttBoardView, WithDraggingOffADragIsLeftToWhatLiesBehind)
{
    GanttBoardCalls calls;
    GanttBoardView view;
    auto inputs = ganttInputs(calls, {ganttTask(0, ganttDay(3, 10), ganttDay(3, 12))});
    inputs.isDraggable = false;
    view.setInputs(inputs);
    view.resize(700, 200);
    const QPointF bar = view.viewPoint(QPointF(70, 60));
    // Sends the event directly in order to see whether the view accepted it. Qt passes an ignored
    // mouse event on to the parent widget, which is how a scrolling area behind the board gets the
    // drag.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
        return event.isAccepted();
    };
    send(QEvent::MouseButtonPress, bar, Qt::LeftButton);
    EXPECT_TRUE(send(QEvent::MouseMove, bar + QPointF(3, 0), Qt::LeftButton)) << "not yet a drag";
    EXPECT_FALSE(send(QEvent::MouseMove, bar + QPointF(40, 0), Qt::LeftButton));
    send(QEvent::MouseButtonRelease, bar + QPointF(40, 0), Qt::NoButton);
    EXPECT_FALSE(view.preview());
    EXPECT_FALSE(view.awaitsDoubleClick()) << "a drag starts no click";
    EXPECT_TRUE(calls.moves.isEmpty());
    EXPECT_EQ(calls.ticks, 0);
    EXPECT_TRUE(calls.taps.isEmpty()) << "a drag is no click";
}


TEST(GanttBoardView, RepaintsFollowEditedTasksAndMatchTheChartDrawing)
{
    GanttBoardCalls calls;
    GanttTask first = ganttTask(0, ganttDay(3, 10), ganttDay(3, 12));
    first.color = u"00FF00"_qs;
    first.progress = 100;
    GanttTask second = ganttTask(1, ganttDay(3, 13), ganttDay(3, 14));
    second.after = u"Task 0"_qs;
    GanttBoardView view;
    auto inputs = ganttInputs(calls, {first, second});
    inputs.fillsHeight = true;
    view.setInputs(inputs);
    view.resize(600, 700);
    view.scrollTo(QPointF(0, 0));
    const QImage before = view.grab().toImage();
    const auto axis = view.range();
    // Keeps using the axis read before the edit. That holds because the edited tasks still start
    // no earlier than 10 March, so the axis begins on 8 March as before; the lanes and the day
    // width are read anew on each call.
    const auto barOf = [&](const GanttTask& task) {
        const QRectF bar = *GanttGrid::bar(task, view.layout().lanes, axis.start, view.dayWidth());
        return view.viewPoint(QPointF(bar.left() + 5, bar.center().y())).toPoint(); // before the title
    };
    EXPECT_EQ(before.pixelColor(barOf(first)), QColor(0, 255, 0));

    // The same chart drawn on its own, in one go, as the canvas draws it.
    QImage alone(view.size(), QImage::Format_ARGB32_Premultiplied);
    // Repeats the board's surroundings by hand: the shift past the title column, the clip that
    // keeps the chart out of it, and the white ground below the lanes that fillsHeight asks for.
    alone.fill(Qt::transparent);
    {
        QPainter painter(&alone);
        painter.translate(GanttBoardView::titleWidth, 0);
        painter.setClipRect(QRectF(0, 0, 600 - GanttBoardView::titleWidth, 700));
        painter.fillRect(QRectF(0, 0, axis.days * view.dayWidth(), 700), Qt::white);
        GanttGrid::drawTimeline(inputs.tasks, view.layout().lanes, axis.start, axis.days, inputs.today,
                                std::nullopt, view.dayWidth(), QSizeF(axis.days * view.dayWidth(), 700), std::nullopt,
                                painter);
    }
    // Both pictures need the same pixel format, as the raw values are compared. Every third pixel
    // in each direction is looked at.
    const QImage shown = before.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < 700; y += 3)
        for (int x = int(GanttBoardView::titleWidth) + 1; x < GanttBoardView::titleWidth + axis.days * view.dayWidth();
             x += 3)
            if (shown.pixel(x, y) != alone.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "the board paints the chart pixel for pixel";

    // Edited tasks: new colour, new dates, a task more.
    inputs.tasks[0].color = u"FF00FF"_qs;
    inputs.tasks[1].start = ganttDay(3, 15);
    inputs.tasks[1].end = ganttDay(3, 16);
    inputs.tasks << ganttTask(2, ganttDay(3, 20), ganttDay(3, 21));
    inputs.tasks[2].color = u"0000FF"_qs;
    inputs.tasks[2].progress = 100;
    view.setInputs(inputs);
    view.scrollTo(QPointF(0, 0));
    const QImage after = view.grab().toImage();
    EXPECT_EQ(after.pixelColor(barOf(inputs.tasks[0])), QColor(255, 0, 255));
    EXPECT_EQ(after.pixelColor(barOf(inputs.tasks[2])), QColor(0, 0, 255));
    // The lane comes from the current layout but the dates from the unedited task, so this is the
    // spot the bar has left.
    const QPoint oldSecond = barOf(second);
    EXPECT_NE(after.pixelColor(oldSecond), before.pixelColor(oldSecond)) << "the moved bar left its old days";
}

TEST(GanttBoardView, NoticeReplacesAChartWithoutStarts)
{
    GanttBoardCalls calls;
    GanttBoardView view;
    view.setInputs(ganttInputs(calls, {ganttTask(0, {}, {}), ganttTask(1, {}, {})}));
    view.resize(400, 200);
    // 64 is where the first task's lane would begin, under the "No date" header. With the notice
    // up, there are no lanes to tap and no days to add to.
    view.tapAt(QPointF(10, 64));
    view.addAt(QPointF(10, 300));
    EXPECT_TRUE(calls.taps.isEmpty());
    EXPECT_TRUE(calls.adds.isEmpty());
    const QImage picture = view.grab().toImage();
    EXPECT_EQ(picture.pixelColor(5, 5), picture.pixelColor(395, 195)) << "no chart drawn";
}

TEST(GanttBoardView, HeightAndScrollingFollowTheLaneCount)
{
    QList<GanttTask> tasks;
    for (int i = 0; i < 60; ++i)
        tasks << ganttTask(i, ganttDay(3, 10), ganttDay(3, 12));
    GanttBoardCalls calls;
    GanttBoardView view;
    view.setInputs(ganttInputs(calls, tasks));
    EXPECT_FALSE(view.scrollsVertically());
    // The hint is the strip above the lanes, 60 lanes of 40 and the 8 below, 2448 in all. Sixty
    // lanes still show in full; with one more the board scrolls by itself.
    EXPECT_EQ(view.sizeHint().height(), 40 + 60 * 40 + 8);
    tasks << ganttTask(60, ganttDay(3, 10), ganttDay(3, 12));
    view.setInputs(ganttInputs(calls, tasks));
    EXPECT_TRUE(view.scrollsVertically());
}

// A Gantt board drawn afresh from the same inputs at the same size, zoom and scroll.
QImage ganttFresh(const GanttBoardView::Inputs& inputs, QSize size, double zoom, QPointF scrolled)
{
    GanttBoardView fresh;
    fresh.setInputs(inputs);
    fresh.resize(size);
    // The order matters: the offset was measured at the final zoom, so the zoom has to be set
    // before scrolling.
    fresh.grab(); // the size arrives
    fresh.pinchChanged(zoom);
    fresh.scrollTo(scrolled);
    return fresh.grab().toImage();
}

// Scrolled and zoomed through a long chart, the board shows what a board drawn afresh there shows,
// pixel for pixel, and any part of it painted alone is that part of the whole: bars and arrows
// reaching in from beyond an edge (a bar begun weeks before the first day in sight, a lane half
// scrolled away, arrows between groups thousands of rows tall) are drawn.
TEST(GanttBoardView, ScrolledAndZoomedChartsMatchAFreshDraw)
{
    GanttBoardCalls calls;
    QList<GanttTask> tasks;
    for (int i = 0; i < 240; ++i) {
        // Neighbouring numbers fall in different teams, so the links set below run from one group
        // to another. Each team has 60 tasks, which makes the groups some 2400 points tall. Starts
        // repeat after 30 tasks, giving overlaps and thus stripes.
        GanttTask task = ganttTask(i, ganttDay(3, 1).addDays(i % 30), ganttDay(3, 3).addDays(i % 30 + i % 4),
                                   u"Team "_qs + QString::number(i % 4));
        task.progress = i * 17 % 101;
        if (i % 5 == 1) task.after = u"Task "_qs + QString::number(i - 1);
        if (i % 9 == 0) task.title = u"A much longer title of task "_qs + QString::number(i);
        tasks << task;
    }
    GanttTask wide = ganttTask(240, ganttDay(2, 1), ganttDay(4, 20), u"Long"_qs);
    wide.color = u"00FF00"_qs;
    wide.progress = 100;
    // Placed first in the list although its index is 240, so its group leads the layout: the
    // header is lane 0 and the task lane 1.
    tasks.prepend(wide);
    GanttBoardView view;
    auto inputs = ganttInputs(calls, tasks);
    inputs.fillsHeight = true;
    view.setInputs(inputs);
    view.resize(420, 500);
    view.pinchChanged(1.6);
    // Paints at a dozen other offsets first. The later picture must not depend on anything drawn
    // on the way, which a fresh board has never seen.
    for (int step = 0; step < 12; ++step) {
        view.scrollTo(QPointF(900 + step * 37, step * 131.5));
        view.grab();
    }
    // The wide bar's lane half scrolled away at the top, its start weeks before the left edge.
    const auto axis = view.range();
    const double laneTop = view.layout().lanes[1].y;
    ASSERT_EQ(view.layout().lanes[1].index, 240);
    // The bar fills the lane from 8 to 32 below its top, so scrolling 14 past the top cuts 6 off
    // it. The pixel checked 2 from the upper edge is then still inside the bar.
    view.scrollTo(QPointF(GanttGrid::x(ganttDay(3, 25), axis.start, view.dayWidth()), laneTop + 14));
    ASSERT_GT(view.scrolled().y(), laneTop);
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown, ganttFresh(inputs, view.size(), 1.6, view.scrolled()));
    EXPECT_EQ(shown.pixelColor(int(GanttBoardView::titleWidth) + 2, 2), QColor(0, 255, 0))
        << "the bar reaching in from the left and from above";

    // Any part painted alone paints the pixels the whole picture has there: a tall arrow is cut
    // where the arrow alone says, not where the part painted begins.
    for (const QRect part : {QRect(130, 40, 200, 300), QRect(118, 231, 302, 17), QRect(300, 0, 120, 500)}) {
        QImage alone(view.size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        // The part's own corner is given as the target, so its pixels land where they have their
        // place in the whole picture and both can be read with the same coordinates.
        view.render(&alone, part.topLeft(), QRegion(part));
        // (Qt smooths the overlap stripes clipped to a bar a shade apart when the clip is narrower.)
        const QImage whole = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int largest = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x) {
                const QRgb a = alone.pixel(x, y), b = whole.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        EXPECT_LE(largest, 2) << part.x() << "," << part.y();
    }
}

TEST(GanttGrid, TheChartOpensOnTodayAmongItsTasksElseOnItsFirstTask)
{
    // The earliest start, 5 January, belongs to the second task and the latest end, 20 February,
    // to the first, so the span has to be taken over the whole list and not from its order. Today
    // counts as among the tasks up to and including the last day, and its time of day is dropped.
    const QList<GanttTask> tasks = {ganttTask(0, ganttDay(2, 3), ganttDay(2, 20)),
                                    ganttTask(1, ganttDay(1, 5), ganttDay(1, 9)), ganttTask(2, std::nullopt, std::nullopt)};
    const struct
    {
        const char* what;
        QList<GanttTask> tasks;
        QDateTime today, opening;
    } cases[] = {
        {"today months after the tasks", tasks, QDateTime(QDate(2026, 12, 16), QTime(15, 30)), ganttDay(1, 5)},
        {"today before the tasks", tasks, QDateTime(QDate(2025, 11, 2), QTime(8, 0)), ganttDay(1, 5)},
        {"today among the tasks", tasks, QDateTime(QDate(2026, 1, 20), QTime(8, 0)), ganttDay(1, 20)},
        {"today on the last task's last day", tasks, ganttDay(2, 20), ganttDay(2, 20)},
        {"no dated task", {ganttTask(0, std::nullopt, std::nullopt)}, QDateTime(QDate(2026, 5, 4), QTime(9, 0)),
         ganttDay(5, 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GanttGrid::openingDay(c.tasks, c.today), c.opening) << c.what;
}

TEST(GanttDrawing, TheFirstDayInSightOfAScrolledChartHasItsMonthAtTheEdge)
{
    const QDateTime start(QDate(2026, 3, 8), QTime(0, 0));
    const double w = 28;
    // Scrolled to the middle of 18 March: March stands at the edge, April at its first.
    const double from = 10 * w + 5;
    // The last argument is the edge in sight. 285 falls in the column of 18 March, ten days into
    // the axis, and the label is placed 3 points from the edge, at 288, not at the day's own
    // beginning. April's label at 24 * 28 + 3 = 675 is still within the window, which ends at 685.
    auto labels = GanttGrid::monthLabels(start, 60, w, from, from + 400, from);
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0].date, QDate(2026, 3, 18));
    EXPECT_EQ(labels[0].text, ganttMonthText(QDate(2026, 3, 18)));
    EXPECT_EQ(labels[0].box, QRectF(from + 3, 4, 120, 13));
    EXPECT_EQ(labels[1].date, QDate(2026, 4, 1));
    EXPECT_EQ(labels[1].box, QRectF(24 * w + 3, 4, 120, 13));
    // Scrolled to 31 March, the edge's March would meet April: April alone is written.
    labels = GanttGrid::monthLabels(start, 60, w, 23 * w, 23 * w + 400, 23 * w);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels[0].date, QDate(2026, 4, 1));
    // Not scrolled: the axis's own first day.
    EXPECT_EQ(GanttGrid::monthLabels(start, 60, w, 0, 400, 0).front().date, QDate(2026, 3, 8));
}

TEST(GanttBoardView, AChartFarFromTodayOpensOnItsTasks)
{
    GanttBoardCalls calls;
    GanttBoardView view;
    auto inputs = ganttInputs(calls, {ganttTask(0, ganttDay(1, 5), ganttDay(1, 9)),
                                      ganttTask(1, ganttDay(2, 3), ganttDay(2, 20))});
    inputs.today = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
    view.setInputs(inputs);
    view.resize(700, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The axis has to hold both January and 16 December, over 9700 points at 28 a day, while the
    // widget is 700 wide. Opening on today would leave the tasks far out of sight to the left.
    const auto axis = GanttGrid::range(inputs.tasks, *inputs.today);
    const auto lanes = GanttGrid::lanes(inputs.tasks);
    const auto bar = GanttGrid::bar(inputs.tasks[0], lanes.lanes, axis.start, view.dayWidth());
    ASSERT_TRUE(bar.has_value());
    // viewPoint includes the current scrolling, so the checks below tell whether the first task's
    // bar lies in full between the title column and the right edge.
    const QRectF shown = QRectF(view.viewPoint(bar->topLeft()), bar->size());
    EXPECT_GE(shown.left(), GanttBoardView::titleWidth);
    EXPECT_LE(shown.right(), view.width());
}

} // namespace
} // namespace kv::test
