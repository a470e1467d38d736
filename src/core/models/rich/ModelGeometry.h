#pragma once

// Where parts stand on the stage and what the camera frames: the model box of 1000 units is
// drawn 0.6 m wide.

#include "core/models/rich/ModelMesh.h"
#include "core/models/rich/ModelPart.h"

namespace kv::ModelGeometry {

inline constexpr float board = 0.6f;

// Model units as metres on the stage.
float metres(double units);

// The part's middle on the stage.
Vec3f place(const ModelPart& part);

struct Frame
{
    Vec3f middle{0, 0, 0};
    float reach = board;
    bool operator==(const Frame&) const = default;
};
// The middle and the reach of the visible parts.
Frame frame(const QList<ModelPart>& parts);

// The uniform scale of a part's entity; a file's mesh is fitted into the part's box.
float scale(const ModelPart& part, bool fromFile, const Vec3f& fileExtent);

} // namespace kv::ModelGeometry
