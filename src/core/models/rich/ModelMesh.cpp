/*
 * Centres a triangle soup on zero, keeping its box's size and former middle beside the moved
 * corners.
 */
#include "core/models/rich/ModelMesh.h"

#include <algorithm>
#include <limits>

namespace kv {

const ModelMesh& ModelMesh::none()
{
    static const ModelMesh empty;
    return empty;
}

ModelMesh ModelMesh::centred(std::vector<float> floats)
{
    // Nine floats make one triangle; fewer have nothing to draw.
    if (floats.size() < 9) return none();
    Vec3f low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
              std::numeric_limits<float>::infinity()};
    Vec3f high{-low[0], -low[1], -low[2]};
    const std::size_t corners = floats.size() / 3;
    for (std::size_t c = 0; c < corners; ++c)
        for (std::size_t a = 0; a < 3; ++a) {
            const float v = floats[c * 3 + a];
            low[a] = std::min(low[a], v);
            high[a] = std::max(high[a], v);
        }
    ModelMesh mesh;
    for (std::size_t a = 0; a < 3; ++a) {
        // Corners from 2 to 6 on an axis give origin 4 and extent 4, and end up from -2 to 2.
        // Adding the origin back restores the file's own position, up to rounding.
        mesh.origin[a] = (low[a] + high[a]) / 2;
        mesh.extent[a] = high[a] - low[a];
    }
    for (std::size_t c = 0; c < corners; ++c)
        for (std::size_t a = 0; a < 3; ++a)
            floats[c * 3 + a] -= mesh.origin[a];
    mesh.positions = std::move(floats);
    return mesh;
}

} // namespace kv
