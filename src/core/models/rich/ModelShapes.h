#pragma once

// Meshes of the primitive shapes a part is drawn as when no file is drawn, in metres.

#include "core/models/rich/ModelMesh.h"
#include "core/models/rich/ModelPart.h"

namespace kv::ModelShapes {

ModelMesh box(float width, float height, float depth);
// A cylinder, or a cone when the top radius is (nearly) zero.
ModelMesh tube(int sides, float radius, float height, float topRadius);
ModelMesh ball(int bands, float radius);
Vec3f spherePoint(int ring, int side, int bands, float radius);
// Every triangle's winding reversed: the builders wind inwards, the flip turns them outwards.
ModelMesh flipped(ModelMesh mesh);
// The outward-wound shape mesh of a part drawn without a file.
ModelMesh mesh(const ModelPart& part);

} // namespace kv::ModelShapes
