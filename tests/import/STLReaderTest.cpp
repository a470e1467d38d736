/*
 * Checks how STL bytes and files become centred triangle meshes, how triangles are counted against
 * a shared limit, and how parts are shaped, scaled and framed. The helpers build binary files
 * field by field, so a test can make the promised count disagree with the body. Reading from bytes
 * yields an empty mesh when nothing is usable, while reading from a file yields a failure with a
 * reason and a sentence. The later tests need no files: they compare computed meshes and measures
 * with fixed numbers.
 */
#include "import/STLReader.h"
#include "core/models/rich/ModelGeometry.h"
#include "core/models/rich/ModelShapes.h"
#include "import/PartMeshBudget.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cmath>

using namespace kv;

namespace {

// Binary STL stores numbers low byte first. Shifting instead of copying memory gives that order on
// any host: 1 becomes 01 00 00 00.
void putU32(QByteArray& bytes, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((v >> (8 * i)) & 0xff));
}

// A binary file: the header, the count, and per triangle a zero normal, nine corners and the attribute.
QByteArray binaryStl(const std::vector<std::array<float, 9>>& triangles, quint32 count,
                     QByteArray header = {})
{
    // The last argument also cuts a longer header, so the count sits at offset 80 whatever text is
    // passed.
    header = header.leftJustified(80, '\0', true);
    QByteArray bytes = header;
    // The count is the caller's, not the size of the list, so that a file can promise triangles it
    // does not hold.
    putU32(bytes, count);
    for (const auto& t : triangles) {
        for (int i = 0; i < 3; ++i)
            putU32(bytes, 0);
        // The float's bits are written unchanged. With 12 bytes of normal, 36 of corners and 2 of
        // attribute, a triangle takes 50 bytes.
        for (float f : t)
            putU32(bytes, std::bit_cast<quint32>(f));
        bytes.append(2, '\0');
    }
    return bytes;
}

// The file is closed, and so flushed, when it goes out of scope at the return. The directory must
// outlive the use of the path, because QTemporaryDir deletes its contents with itself.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

Vec3f cross(const Vec3f& a, const Vec3f& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Triangles whose right-hand normal points away from the middle, and degenerate ones.
std::pair<int, int> outwardAndDegenerate(const ModelMesh& mesh)
{
    int outward = 0, degenerate = 0;
    // Positions hold nine floats per triangle, three corners of x, y and z, with no shared
    // vertices.
    for (std::size_t t = 0; t < mesh.positions.size(); t += 9) {
        const float* p = &mesh.positions[t];
        const Vec3f n =
            cross({p[3] - p[0], p[4] - p[1], p[5] - p[2]}, {p[6] - p[0], p[7] - p[1], p[8] - p[2]});
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // The length is twice the triangle's area. Near zero the normal has no usable direction,
        // so the triangle is counted apart instead of as facing inward.
        if (length < 1e-9f) {
            ++degenerate;
            continue;
        }
        const Vec3f c{(p[0] + p[3] + p[6]) / 3, (p[1] + p[4] + p[7]) / 3, (p[2] + p[5] + p[8]) / 3};
        // The sign of the dot product with the centroid tells outward from inward. This holds only
        // for a mesh centred on the origin whose faces all look away from that point, as the
        // shapes tested below do.
        if (n[0] * c[0] + n[1] * c[1] + n[2] * c[2] > 0) ++outward;
    }
    return {outward, degenerate};
}

} // namespace

TEST(STLReader, ReadsBinaryFiles)
{
    // 80 + 4 + 50 bytes make 134. The size agrees with the count, so the file is binary although
    // its header starts with "solid". The corners span 0 to 2, 4 and 6; subtracting the middle (1,
    // 2, 3) moves the first corner to (-1, -2, -3).
    const QByteArray one = binaryStl({{0, 0, 0, 2, 0, 0, 0, 4, 6}}, 1, "solid looks like text");
    ASSERT_EQ(one.size(), 134);
    const ModelMesh mesh = STLReader::read(one);
    EXPECT_EQ(mesh.positions, (std::vector<float>{-1, -2, -3, 1, -2, -3, -1, 2, 3}));
    EXPECT_EQ(mesh.extent, (Vec3f{2, 4, 6}));
    EXPECT_EQ(mesh.origin, (Vec3f{1, 2, 3}));

    // A count of zero in exactly 84 bytes is a well-formed binary file without triangles.
    EXPECT_EQ(STLReader::read(QByteArray(84, '\0')), ModelMesh::none());
    EXPECT_EQ(STLReader::read(one + 'x'), ModelMesh::none()); // one byte too many: read as text
}

TEST(STLReader, ReadsTextFiles)
{
    auto vertices = [](int count, const char* lineEnd) {
        QByteArray text = "solid part\n  facet normal 0 0 1\n";
        for (int i = 0; i < count; ++i)
            text += QByteArray("    vertex ") + QByteArray::number(i) + " " + QByteArray::number(i * 2) +
                    " 1" + lineEnd;
        return text + "endsolid\n";
    };
    // Only whole triangles count, at nine floats each: ten vertices give 27 floats and the tenth
    // is dropped, two give none. Keywords match in any letter case.
    const struct
    {
        QByteArray text;
        std::size_t floats;
    } cases[] = {
        {vertices(3, "\n"), 9},
        {vertices(10, "\n"), 27},
        {vertices(2, "\n"), 0},
        {vertices(3, "\r\n"), 9},
        {"VERTEX 1 2 3\nVertex 4 5 6\nvertex 7 8 9\n", 9},
        {"vertex 1 2\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\n", 9},
        {"vertex a 2 3\nvertex 4 5 6\nvertex 8 8 9\n", 9},
        {"vertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9 \xe9\n", 9}, // not UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(STLReader::read(c.text).positions.size(), c.floats) << c.text.toStdString();
    // A letter reads as 0: the corners span 0 to 8 on x.
    EXPECT_EQ(STLReader::read(QByteArray("vertex a 2 3\nvertex 4 5 6\nvertex 8 8 9\n")).extent[0], 8);
    EXPECT_EQ(STLReader::read(vertices(3, "\r\n")), STLReader::read(vertices(3, "\n")));
}

TEST(STLReader, RefusesFilesBeforeReadingThem)
{
    QTemporaryDir dir;
    // The header promises two million triangles; the body is never read, so it need not be real.
    QByteArray promise = binaryStl({}, 2'000'000);
    QFile big(dir.filePath(u"big.stl"_qs));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(promise);
    // Growing the file makes its size agree with the promised count, 100,000,084 bytes, without
    // writing a body.
    ASSERT_TRUE(big.resize(84 + 50LL * 2'000'000));
    big.close();
    const auto refused = STLReader::readFile(big.fileName(), PartMeshBudget::limit);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, STLReader::Failure::Reason::overBudget);
    EXPECT_EQ(refused.error().triangles, 2'000'000);
    EXPECT_EQ(
        refused.error().description(),
        u"big.stl holds 2,000,000 triangles, more than the 1,500,000 this board still has room for."_qs);

    const QString small = writeFile(dir, u"one.stl"_qs, binaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}}, 1));
    // The limit is inclusive: one triangle passes a limit of 1 and fails a limit of 0.
    EXPECT_EQ(STLReader::readFile(small, 1)->triangleCount(), 1u);
    EXPECT_EQ(STLReader::readFile(small, 0).error().reason, STLReader::Failure::Reason::overBudget);

    QFile text(dir.filePath(u"huge.stl"_qs));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("solid huge\n");
    // The growth fills with zeros, so the count at offset 80 reads as 0, which would fit only an
    // 84-byte file. The file is therefore taken as text, one byte over the text limit.
    ASSERT_TRUE(text.resize(STLReader::maxTextBytes + 1));
    text.close();
    EXPECT_EQ(STLReader::readFile(text.fileName(), PartMeshBudget::limit).error().description(),
              u"huge.stl is a text STL file larger than 128 MB, too large to read."_qs);
    // The file system's own words are kept.
    EXPECT_EQ(STLReader::readFile(dir.filePath(u"missing.stl"_qs), 10).error().description(),
              u"missing.stl could not be read: No such file or directory."_qs);
    const QString empty = writeFile(dir, u"empty.stl"_qs, QByteArray("solid nothing\nendsolid\n"));
    EXPECT_EQ(STLReader::readFile(empty, 10).error().description(),
              u"empty.stl holds no triangles that can be read."_qs);
}

TEST(PartMeshBudget, AdmitsInPartOrderWithinTheLimit)
{
    PartMeshBudget budget;
    // admit returns the names it refused, so an empty list means all were taken. The two calls add
    // up to exactly 1,500,000, which is still within the limit; one triangle more is refused.
    EXPECT_TRUE(budget.admit({u"a.stl"_qs}, {{u"a.stl"_qs, 1'000'000}}).isEmpty());
    EXPECT_TRUE(budget.admit({u"b.stl"_qs}, {{u"b.stl"_qs, 500'000}}).isEmpty());
    EXPECT_EQ(budget.total(), 1'500'000);
    EXPECT_EQ(budget.admit({u"c.stl"_qs}, {{u"c.stl"_qs, 1}}), QStringList{u"c.stl"_qs});
    EXPECT_EQ(budget.allowance(), 0);

    PartMeshBudget empty;
    // A refused name is listed once per part that uses it, and does not keep a smaller file after
    // it from being admitted. A file of zero triangles is neither refused nor held.
    EXPECT_EQ(empty.admit({u"big.stl"_qs, u"big.stl"_qs, u"none.stl"_qs, u"small.stl"_qs},
                          {{u"big.stl"_qs, 1'600'000}, {u"none.stl"_qs, 0}, {u"small.stl"_qs, 10}}),
              (QStringList{u"big.stl"_qs, u"big.stl"_qs}));
    EXPECT_TRUE(empty.holds(u"small.stl"_qs));
    EXPECT_FALSE(empty.holds(u"none.stl"_qs));
}

TEST(ModelShapes, MeshesOfParts)
{
    auto shaped = [](ModelPart::Shape shape) {
        ModelPart p;
        p.shape = shape;
        p.file = u"x"_qs;
        p.w = 400;
        p.h = 200;
        p.d = 100;
        return ModelShapes::mesh(p);
    };
    const struct
    {
        ModelPart::Shape shape;
        std::size_t triangles;
        int degenerate;
        // One part unit is 0.0006 in the mesh, so 400 becomes 0.24. The round shapes stay within
        // the smallest side here, 100 units or 0.06.
        Vec3f extent;
    } cases[] = {
        {ModelPart::Shape::box, 12, 0, {0.24f, 0.12f, 0.06f}},
        {ModelPart::Shape::cylinder, 96, 0, {0.06f, 0.12f, 0.06f}},
        {ModelPart::Shape::sphere, 1024, 64, {0.06f, 0.06f, 0.06f}},
    };
    for (const auto& c : cases) {
        const ModelMesh mesh = shaped(c.shape);
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(mesh.extent[a], c.extent[a], 1e-6);
        const auto [outward, degenerate] = outwardAndDegenerate(mesh);
        EXPECT_EQ(degenerate, c.degenerate);
        // A single triangle wound the wrong way would make this sum fall short.
        EXPECT_EQ(outward + degenerate, int(c.triangles)) << rawText(c.shape).toStdString();
    }
    EXPECT_EQ(ModelShapes::mesh(ModelPart{}).triangleCount(), 12u); // unreadable: a box
    // A zero first measure yields an empty mesh, not a collapsed one.
    EXPECT_EQ(ModelShapes::tube(0, 1, 1, 1).triangleCount(), 0u);
}

TEST(ModelGeometry, FramesAndScales)
{
    auto at = [](double x, bool visible = true) {
        ModelPart p;
        p.x = x;
        p.visible = visible;
        return p;
    };
    // x = 1000 is placed at 0.3 and x = 0 equally far on the other side, so the middle is 0.
    const auto two = ModelGeometry::frame({at(0), at(1000)});
    EXPECT_NEAR(two.middle[0], 0, 1e-6);
    EXPECT_NEAR(two.reach, 0.72, 1e-6);
    // Hidden parts do not count, so a frame of hidden parts alone equals the default one.
    EXPECT_EQ(ModelGeometry::frame({at(0, false)}), ModelGeometry::Frame{});
    ModelPart tiny = at(500);
    tiny.w = tiny.h = tiny.d = 1;
    // The reach has a floor of 0.04, which a part of one unit falls below.
    EXPECT_FLOAT_EQ(ModelGeometry::frame({tiny}).reach, 0.04f);

    ModelPart filed = at(500);
    filed.size = 0;
    // A size of 0 is raised to 0.01, so the model never shrinks to nothing.
    EXPECT_FLOAT_EQ(ModelGeometry::scale(filed, true, {0, 1, 1}), 0.01f);
    filed.size = 2;
    // The factor 0.5 brings the longest side, 0.24, to 0.12; the part's size then doubles it.
    EXPECT_FLOAT_EQ(ModelGeometry::scale(filed, true, {0.12f, 0.24f, 0.06f}), 2 * 0.5f);
    EXPECT_EQ(ModelGeometry::place(at(1000)), (Vec3f{0.3f, 0, 0}));
}
