/*
 * Checks that chart points with equal labels are gathered into one category, whose positive and
 * negative values are summed apart.
 */
#include "core/values/ChartCategories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kv;

TEST(ChartCategories, PointsOfOneLabelShareOnePlaceInTheOrderTheyFirstCome)
{
    // Ann adds 10 and 2.5; Bob keeps 5 and -3 separate. Labels differ by case, so "ann" stands
    // alone.
    const auto made = ChartCategories::of({u"Ann"_qs, u"Bob"_qs, u"Ann"_qs, u"ann"_qs, u"Bob"_qs, u"Cy"_qs},
                                          {10, 5, 2.5, 1, -3, 0});
    EXPECT_EQ(made.categories, (QList<ChartCategory>{{u"Ann"_qs, 12.5, 0},
                                                     {u"Bob"_qs, 5, -3},
                                                     {u"ann"_qs, 1, 0},
                                                     {u"Cy"_qs, 0, 0}}));
    // One category index for each point, in input order.
    EXPECT_EQ(made.categoryOf, (QList<qsizetype>{0, 1, 0, 2, 1, 3}));
}

TEST(ChartCategories, NoPointsNoCategoriesAndAValueThatIsNoNumberStacksNothing)
{
    EXPECT_TRUE(ChartCategories::of({}, {}).categories.isEmpty());
    // An empty label still forms a category.
    const auto made = ChartCategories::of({u""_qs, u""_qs}, {std::numeric_limits<double>::quiet_NaN(), 4});
    EXPECT_EQ(made.categories, (QList<ChartCategory>{{QString(), 4, 0}}));
}
