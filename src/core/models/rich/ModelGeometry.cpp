/*
 * Converts part positions and sizes from model units to stage metres, with the box's middle, 500
 * on each axis, at the stage's zero. The camera frame and the entity scale build on the same
 * conversion and the same lower limit for size, so they must change together.
 */
#include "core/models/rich/ModelGeometry.h"

#include <algorithm>
#include <limits>

namespace kv::ModelGeometry {

float metres(double units)
{
    return float(units / 1000.0 * board);
}

Vec3f place(const ModelPart& part)
{
    return {metres(part.x - 500), metres(part.y - 500), metres(part.z - 500)};
}

Frame frame(const QList<ModelPart>& parts)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vec3f low{inf, inf, inf};
    Vec3f high{-inf, -inf, -inf};
    bool any = false;
    for (const ModelPart& p : parts) {
        if (!p.visible) continue;
        any = true;
        const float s = float(std::max(0.01, p.size));
        // Dividing by 2000 gives half the side: a width of 200 at size 1 reaches 0.06 m each way.
        const Vec3f half{float(p.w / 2000.0 * board) * s, float(p.h / 2000.0 * board) * s,
                         float(p.d / 2000.0 * board) * s};
        const Vec3f middle = place(p);
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], middle[a] - half[a]);
            high[a] = std::max(high[a], middle[a] + half[a]);
        }
    }
    // With nothing visible the infinite bounds must not be used, so the default frame of the whole
    // board is returned.
    if (!any) return Frame{};
    Frame f;
    float side = 0;
    for (int a = 0; a < 3; ++a) {
        f.middle[a] = (low[a] + high[a]) / 2;
        side = std::max(side, high[a] - low[a]);
    }
    // The floor keeps tiny parts from giving a reach near zero.
    f.reach = std::max(side, 0.04f);
    return f;
}

float scale(const ModelPart& part, bool fromFile, const Vec3f& fileExtent)
{
    const float s = float(std::max(0.01, part.size));
    // The tightest axis sets the scale, so proportions hold and the mesh stays inside the box. A
    // mesh flat on some axis would divide by zero and takes the plain size instead.
    if (fromFile && fileExtent[0] > 0 && fileExtent[1] > 0 && fileExtent[2] > 0)
        return s * std::min({metres(part.w) / fileExtent[0], metres(part.h) / fileExtent[1],
                             metres(part.d) / fileExtent[2]});
    return s;
}

} // namespace kv::ModelGeometry
