#pragma once

#include "core/values/JsonReader.h"

namespace kv {

// The place of a step's node on the wiring board.
struct WirePosition
{
    double x = 0;
    double y = 0;

    static WirePosition decode(JsonReader& r) { return {r.requiredNumber(u"x"), r.requiredNumber(u"y")}; }
    QJsonObject encode() const { return QJsonObject{{u"x"_qs, x}, {u"y"_qs, y}}; }

    bool operator==(const WirePosition&) const = default;
};

inline size_t qHash(const WirePosition& p, size_t seed = 0)
{
    return qHashMulti(seed, p.x, p.y);
}

} // namespace kv
