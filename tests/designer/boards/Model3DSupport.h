#pragma once

// A part of a 3D model board for the tests: a box 160 units wide in the middle row, at `x`.

#include "core/models/rich/ModelPart.h"

namespace kv::test {

inline ModelPart model3DTestPart(qint64 index, double x, const QString& colour, const QString& file = {})
{
    ModelPart p;
    p.index = index;
    p.shape = ModelPart::Shape::box;
    p.shapeText = QStringLiteral("box");
    p.x = x;
    p.w = p.h = p.d = 160;
    p.color = colour;
    p.file = file;
    return p;
}

} // namespace kv::test
