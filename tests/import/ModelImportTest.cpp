/*
 * Checks how the pieces of a 3D model become table rows: their place and size in a box of 1000
 * units a side, the grid for print plates, the colours, and the file names they are stored under.
 * The helpers reduce rows to plain strings, so that an expected result fits on one line.
 */
#include "import/ModelImport.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::ModelImport;

namespace {

// The file name is derived from the piece's name, so "Lid" comes with "Lid.stl".
Piece piece(Vec3f centre, Vec3f extent, QString name = u"P"_qs)
{
    return Piece{name, name + u".stl"_qs, centre, extent};
}

// One entry per row in row order; a row without the key gives an empty text, so the length still
// matches.
QStringList column(const QList<Row>& rows, const QString& key)
{
    QStringList out;
    for (const Row& r : rows)
        out.append(r.value(key));
    return out;
}

// The order is centre X Y Z, then width, height and depth, as the expected strings below have it.
QString place(const Row& r)
{
    return QStringList{r[u"X"_qs], r[u"Y"_qs], r[u"Z"_qs], r[u"W"_qs], r[u"H"_qs], r[u"D"_qs]}.join(u' ');
}

} // namespace

TEST(ModelImport, PlacesAnAssemblyInTheBox)
{
    EXPECT_TRUE(rows({}).isEmpty());
    // The whole assembly is scaled to fill 1000: cubes of 10 at x = 0 and 20 span 30, so each is
    // 333 wide with centres at 167 and 833. Turning swaps height and depth: 40 x 20 x 10 standing
    // on z = 0 becomes 1000 250 500. A piece without any extent gets 100 a side, a single flat
    // side at least 1.
    const struct
    {
        QList<Piece> pieces;
        QStringList places;
    } cases[] = {
        {{piece({3, 4, 5}, {10, 20, 40})}, {u"500 500 500 250 500 1000"_qs}},
        {{piece({3, 4, 20}, {10, 20, 40})}, {u"500 500 500 250 500 1000"_qs}}, // taller in z: not turned
        {{piece({3, 4, 5}, {40, 20, 10})}, {u"500 500 500 1000 250 500"_qs}},  // stands on z = 0: turned
        {{piece({0, 0, 0}, {10, 10, 10}), piece({20, 0, 0}, {10, 10, 10})},
         {u"167 500 500 333 333 333"_qs, u"833 500 500 333 333 333"_qs}},
        {{piece({0, 0, 0}, {10, 10, 10}), piece({1, 0, 0}, {10, 10, 10}), piece({40, 0, 0}, {10, 10, 10})},
         {u"100 500 500 200 200 200"_qs, u"120 500 500 200 200 200"_qs, u"900 500 500 200 200 200"_qs}},
        {{piece({0, 0, 0}, {10, 10, 10}), piece({0, 0, 0}, {0, 0, 0})},
         {u"500 500 500 1000 1000 1000"_qs, u"500 500 500 100 100 100"_qs}},
        {{piece({0, 0, 0}, {0, 0, 5})}, {u"500 500 500 1 1 1000"_qs}},
    };
    for (const auto& c : cases) {
        QStringList places;
        for (const Row& r : rows(c.pieces))
            places.append(place(r));
        EXPECT_EQ(places, c.places);
    }
    const Row row = rows({piece({0, 0, 0}, {1, 1, 1}, u"Lid"_qs)}).first();
    EXPECT_EQ(row.keys(), (QStringList{u"Color"_qs, u"D"_qs, u"File"_qs, u"H"_qs, u"Name"_qs, u"Size"_qs,
                                       u"Tag"_qs, u"W"_qs, u"X"_qs, u"Y"_qs, u"Z"_qs}));
    EXPECT_EQ(row[u"Tag"_qs], u"Lid"_qs);
    EXPECT_EQ(row[u"File"_qs], u"Lid.stl"_qs);
    EXPECT_EQ(row[u"Size"_qs], u"1"_qs);
}

TEST(ModelImport, LaysPrintPlatesOutInAGrid)
{
    // Four cubes of 10 stand on z = 0, 100 apart. Scaled as an assembly their centres would lie at
    // 45 and 955; the grid puts them at 250 and 750, 417 wide, filling X before Z.
    const QList<Piece> plate = {piece({0, 0, 5}, {10, 10, 10}), piece({100, 0, 5}, {10, 10, 10}),
                                piece({0, 100, 5}, {10, 10, 10}), piece({100, 100, 5}, {10, 10, 10})};
    ASSERT_TRUE(isLaidOutForPrinting(plate));
    const QList<Row> grid = rows(plate);
    EXPECT_EQ(column(grid, u"X"_qs), (QStringList{u"250"_qs, u"750"_qs, u"250"_qs, u"750"_qs}));
    EXPECT_EQ(column(grid, u"Z"_qs), (QStringList{u"250"_qs, u"250"_qs, u"750"_qs, u"750"_qs}));
    EXPECT_EQ(column(grid, u"Y"_qs), QStringList(4, u"500"_qs));
    EXPECT_EQ(column(grid, u"W"_qs), QStringList(4, u"417"_qs));
    EXPECT_EQ(column(grid, u"D"_qs), QStringList(4, u"417"_qs));
    // The first two pieces alone do not count as a print plate.
    EXPECT_FALSE(isLaidOutForPrinting(plate.mid(0, 2)));
}

TEST(ModelImport, ColoursRowsInTurn)
{
    // Eleven pieces are one more than the palette holds, so the last one shows what happens once
    // the colours run out.
    QList<Piece> pieces;
    for (int i = 0; i < 11; ++i)
        pieces.append(piece({float(i), 0, 0}, {0, 0, 0}));
    const QStringList colours = column(rows(pieces), u"Color"_qs);
    EXPECT_EQ(colours.mid(0, 10), palette());
    EXPECT_EQ(colours[10], u"6E8FB8"_qs);
}

TEST(ModelImport, StoredNamesNeverOverwriteEachOther)
{
    // Folders are dropped and names are compared without regard to case: c/LID.stl clashes with
    // both lids and becomes "LID 3.stl", keeping its own letters. base.usdz clashes with the name
    // in the second argument, and the number goes before the extension.
    EXPECT_EQ(storedNames({u"a/lid.stl"_qs, u"b/lid.stl"_qs, u"c/LID.stl"_qs, u"base.usdz"_qs, u"d/part"_qs},
                          {u"base.usdz"_qs}),
              (QStringList{u"lid.stl"_qs, u"lid 2.stl"_qs, u"LID 3.stl"_qs, u"base 2.usdz"_qs, u"part"_qs}));
}
