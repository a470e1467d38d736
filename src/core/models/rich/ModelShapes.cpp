/*
 * Builds triangle meshes as flat float lists, nine floats per triangle and no shared vertices,
 * centred on the origin with y as the height. The builders wind their triangles inwards, so their
 * result has to be flipped exactly once before it faces outwards. The part-level entry converts
 * model units to metres, picks a builder and does that flip; flipping its result again would undo
 * it.
 */
#include "core/models/rich/ModelShapes.h"

#include "core/models/rich/ModelGeometry.h"

#include <cmath>

namespace kv::ModelShapes {

namespace {

// This float lies just below the true value, so the sine at a sphere's last ring stays a tiny
// positive number.
constexpr float pi = 3.1415925f;

void add(std::vector<float>& out, const Vec3f& a, const Vec3f& b, const Vec3f& c)
{
    out.insert(out.end(), {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
}

} // namespace

ModelMesh box(float width, float height, float depth)
{
    const float x = width / 2, y = height / 2, z = depth / 2;
    const std::array<Vec3f, 8> c = {
        {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}};
    // Corner indices going round each face, so that the first three and the first, third and
    // fourth make its two triangles. Six faces times two triangles times nine floats is the 108
    // reserved below.
    static constexpr std::array<std::array<int, 4>, 6> faces = {
        {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}}};
    ModelMesh mesh;
    mesh.positions.reserve(108);
    for (const auto& f : faces) {
        add(mesh.positions, c[f[0]], c[f[1]], c[f[2]]);
        add(mesh.positions, c[f[0]], c[f[2]], c[f[3]]);
    }
    mesh.extent = {width, height, depth};
    return mesh;
}

ModelMesh tube(int sides, float radius, float height, float topRadius)
{
    const float y = height / 2;
    ModelMesh mesh;
    // Four triangles per side, two for the wall and one for each cap, make 36 floats. The max
    // keeps a negative count from becoming a huge size.
    mesh.positions.reserve(std::size_t(std::max(sides, 0)) * 36);
    for (int s = 0; s < sides; ++s) {
        const float a = float(s) / float(sides) * 2 * pi;
        const float b = float(s + 1) / float(sides) * 2 * pi;
        const Vec3f lowA{radius * std::cos(a), -y, radius * std::sin(a)};
        const Vec3f lowB{radius * std::cos(b), -y, radius * std::sin(b)};
        const Vec3f highA{topRadius * std::cos(a), y, topRadius * std::sin(a)};
        const Vec3f highB{topRadius * std::cos(b), y, topRadius * std::sin(b)};
        add(mesh.positions, lowA, lowB, highB);
        add(mesh.positions, lowA, highB, highA);
        add(mesh.positions, {0, -y, 0}, lowB, lowA);
        add(mesh.positions, {0, y, 0}, highA, highB);
    }
    mesh.extent = {2 * radius, height, 2 * radius};
    return mesh;
}

Vec3f spherePoint(int ring, int side, int bands, float radius)
{
    // Ring 0 is the top pole and ring == bands the bottom one. With 16 bands, ring 8 lies on the
    // equator and 32 sides go once round.
    const float phi = float(ring) / float(bands) * pi;
    const float theta = float(side) / float(2 * bands) * 2 * pi;
    return {std::sin(phi) * std::cos(theta) * radius, std::cos(phi) * radius,
            std::sin(phi) * std::sin(theta) * radius};
}

ModelMesh ball(int bands, float radius)
{
    ModelMesh mesh;
    mesh.positions.reserve(std::size_t(std::max(bands, 0)) * std::size_t(std::max(bands, 0)) * 36);
    for (int i = 0; i < bands; ++i)
        for (int j = 0; j < 2 * bands; ++j) {
            const Vec3f a = spherePoint(i, j, bands, radius);
            const Vec3f b = spherePoint(i + 1, j, bands, radius);
            const Vec3f c = spherePoint(i + 1, j + 1, bands, radius);
            const Vec3f d = spherePoint(i, j + 1, bands, radius);
            add(mesh.positions, a, b, c);
            add(mesh.positions, a, c, d);
        }
    mesh.extent = {2 * radius, 2 * radius, 2 * radius};
    return mesh;
}

ModelMesh flipped(ModelMesh mesh)
{
    // Swapping the second and third corner reverses a triangle without moving it.
    for (std::size_t t = 0; t + 9 <= mesh.positions.size(); t += 9)
        for (std::size_t a = 0; a < 3; ++a)
            std::swap(mesh.positions[t + 3 + a], mesh.positions[t + 6 + a]);
    return mesh;
}

ModelMesh mesh(const ModelPart& part)
{
    const float w = ModelGeometry::metres(part.w);
    const float h = ModelGeometry::metres(part.h);
    const float d = ModelGeometry::metres(part.d);
    if (part.isUnreadable()) return flipped(box(w, h, d));
    switch (part.shape) {
    case ModelPart::Shape::cylinder:
        // The smaller of width and depth sets the radius, so the round body stays inside the
        // part's box: 200 by 100 units gives a radius worth 50 units.
        return flipped(tube(24, std::min(w, d) / 2, h, std::min(w, d) / 2));
    case ModelPart::Shape::cone:
        return flipped(tube(24, std::min(w, d) / 2, h, 0.0001f));
    case ModelPart::Shape::sphere:
        return flipped(ball(16, std::min({w, h, d}) / 2));
    case ModelPart::Shape::box:
    case ModelPart::Shape::unknown:
        break;
    }
    return flipped(box(w, h, d));
}

} // namespace kv::ModelShapes
