/*
 * Passes plain item sizes, a width and a gap to FlowRow's static functions and compares the rows,
 * total size and positions they return, so no widget is built. Rows are compared by item index
 * through a small helper, apart from one direct check of a row's height.
 */
#include "designer/kit/FlowRow.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

QList<QList<qsizetype>> indices(const QList<FlowRow::Row>& rows)
{
    QList<QList<qsizetype>> result;
    for (const auto& row : rows)
        result.append(row.indices);
    return result;
}

} // namespace

TEST(FlowRowTest, ItemsWrapWhenTheNextWouldNotFit)
{
    const QList<QSizeF> three(3, QSizeF(40, 20));
    struct Case
    {
        std::optional<double> width;
        QList<QList<qsizetype>> rows;
        QSizeF size;
    };
    // Three items of 40 with two gaps of 8 need exactly 136. At 135 the third wraps, giving a
    // height of 20 + 8 + 20 = 48, and the given width is reported, not the 88 in use.
    const Case cases[] = {
        {136, {{0, 1, 2}}, {136, 20}},
        {135, {{0, 1}, {2}}, {135, 48}},
        {std::nullopt, {{0, 1, 2}}, {136, 20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(indices(FlowRow::rows(three, c.width, 8)), c.rows);
        EXPECT_EQ(FlowRow::sizeThatFits(three, c.width, 8), c.size);
    }
    EXPECT_EQ(FlowRow::sizeThatFits({}, std::nullopt, 8), QSizeF(0, 0));
    EXPECT_EQ(FlowRow::sizeThatFits({}, 100.0, 8), QSizeF(100, 0));
}

TEST(FlowRowTest, AnItemWiderThanTheRowSitsAlone)
{
    const QList<QSizeF> first{{200, 10}, {40, 10}};
    EXPECT_EQ(indices(FlowRow::rows(first, 100.0, 8)), (QList<QList<qsizetype>>{{0}, {1}}));
    const QList<QSizeF> middle{{40, 10}, {200, 10}, {40, 10}};
    EXPECT_EQ(indices(FlowRow::rows(middle, 100.0, 8)), (QList<QList<qsizetype>>{{0}, {1}, {2}}));
}

TEST(FlowRowTest, ItemsShareTheirRowsTopEdge)
{
    // Three items take 20 + 4 + 20 + 4 + 20 = 68 of the 80; a fourth would need 92. The second row
    // starts at 30 + 4 = 34.
    const QList<QSizeF> sizes{{20, 10}, {20, 30}, {20, 20}, {20, 5}};
    const auto rows = FlowRow::rows(sizes, 80.0, 4);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].height, 30);
    EXPECT_EQ(FlowRow::places(sizes, 80, 4), (QList<QPointF>{{0, 0}, {24, 0}, {48, 0}, {0, 34}}));
    // Centred, each item stands in the middle of its row's height.
    EXPECT_EQ(FlowRow::places(sizes, 80, 4, true), (QList<QPointF>{{0, 10}, {24, 0}, {48, 5}, {0, 34}}));
}
