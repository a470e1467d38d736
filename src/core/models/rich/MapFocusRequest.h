#pragma once

// What a step asks a map's camera to show. A map acts on every change of its request, so
// whoever issues one gives it a new serial.

#include "core/models/rich/MapOptions.h"

#include <optional>

namespace kv {

struct MapFocusRequest
{
    MapFocus focus = MapFocus::all;
    qint64 serial = 0;
    std::optional<double> metres; // side of the square region; none for the focus's own size
    std::optional<double> latitude;
    std::optional<double> longitude;

    bool operator==(const MapFocusRequest&) const = default;
};

} // namespace kv
