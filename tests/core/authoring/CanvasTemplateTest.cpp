/*
 * Checks the canvas templates as table data: the columns each asks for, the number of sample rows,
 * and how rows are laid out under a caller's headings. Room rows then go through CanvasShape's
 * record reader, so headings and cells must agree with the keys it reads. Rows are picked by
 * position, so reordering the room's samples can fail the test.
 */
#include "core/authoring/CanvasTemplate.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

CanvasShape shapeOf(const CanvasShape::Record& record, qint64 index = 0)
{
    return CanvasShape::initFromRecord(record, index);
}

} // namespace

TEST(CanvasTemplate, ColumnsAndRows)
{
    const QStringList whiteboard = CanvasTemplates::columns(CanvasTemplate::whiteboard);
    EXPECT_TRUE(whiteboard.contains(u"X2"_qs));
    EXPECT_FALSE(whiteboard.contains(u"Opacity"_qs));
    // No whiteboard row is a stroke yet, but the board is drawn on: its strokes need the column.
    EXPECT_TRUE(whiteboard.contains(u"Points"_qs));
    EXPECT_FALSE(CanvasTemplates::columns(CanvasTemplate::kanban).contains(u"Points"_qs));
    // Compares the whole list, so a change of column order fails as well as a missing column.
    EXPECT_EQ(CanvasTemplates::columns(CanvasTemplate::sitePlan),
              (QStringList{u"Kind"_qs, u"X"_qs, u"Y"_qs, u"W"_qs, u"H"_qs, u"X2"_qs, u"Y2"_qs, u"Fill"_qs,
                           u"Stroke"_qs, u"Width"_qs, u"Radius"_qs, u"Text"_qs, u"Size"_qs, u"Weight"_qs,
                           u"Tag"_qs, u"Opacity"_qs, u"Badge"_qs, u"Tappable"_qs, u"Draggable"_qs}));
    EXPECT_EQ(CanvasTemplates::columns(CanvasTemplate::room).size(), 17);

    const struct
    {
        CanvasTemplate which;
        qsizetype rows;
    } counts[] = {{CanvasTemplate::room, 33},
                  {CanvasTemplate::kanban, 10},
                  {CanvasTemplate::whiteboard, 3},
                  {CanvasTemplate::sitePlan, 8}};
    for (const auto& c : counts)
        EXPECT_EQ(CanvasTemplates::rows(c.which).size(), c.rows) << rawText(c.which).toStdString();

    // Cells follow the order of the headings given, matched whatever their case: "kind" and "TAG"
    // are filled, while "Extra" stays as an empty cell to keep the row aligned.
    const auto room = CanvasTemplates::sampleRows({u"kind"_qs, u"Extra"_qs, u"TAG"_qs}, CanvasTemplate::room);
    EXPECT_EQ(room.first(), (QStringList{u"rect"_qs, QString(), u"Floor"_qs}));
    EXPECT_EQ(room[3], (QStringList{u"ellipse"_qs, QString(), u"T1 chair"_qs}));

    const QStringList columns = CanvasTemplates::columns(CanvasTemplate::room);
    const auto laidOut = CanvasTemplates::sampleRows(columns, CanvasTemplate::room);
    CanvasShape::Record title, firstChair, firstTable;
    // Pairs heading i with cell i to build records as a stored table row would give them; rows 2,
    // 3 and 7 are the title, first chair and first table.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        title.insert(columns[i], laidOut[2][i]);
        firstChair.insert(columns[i], laidOut[3][i]);
        firstTable.insert(columns[i], laidOut[7][i]);
    }
    const CanvasShape titleShape = shapeOf(title);
    EXPECT_EQ(titleShape.w, 400);
    EXPECT_FALSE(titleShape.draggable);
    EXPECT_EQ(QPointF(shapeOf(firstChair).x, shapeOf(firstChair).y), QPointF(58, 228));
    EXPECT_EQ(QPointF(shapeOf(firstTable).x, shapeOf(firstTable).y), QPointF(120, 180));
    EXPECT_TRUE(shapeOf(firstTable).draggable);
}
