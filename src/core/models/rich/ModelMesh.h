#pragma once

// A triangle soup as flat 32-bit floats: x, y, z per corner, three corners per triangle.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace kv {

using Vec3f = std::array<float, 3>;

struct ModelMesh
{
    std::vector<float> positions;
    Vec3f extent{0, 0, 0}; // size of the box around all corners
    Vec3f origin{0, 0, 0}; // middle of that box before the mesh was centred

    bool operator==(const ModelMesh&) const = default;

    std::size_t triangleCount() const { return positions.size() / 9; }
    bool isEmpty() const { return positions.empty(); }

    // The empty mesh: what a file from which nothing could be read gives.
    static const ModelMesh& none();
    // The floats moved so that the middle of their box is at zero; fewer than 9 give none().
    static ModelMesh centred(std::vector<float> floats);
};

} // namespace kv
