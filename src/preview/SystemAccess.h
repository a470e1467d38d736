#pragma once

// The phone's own services as the playing app reaches them. The designer has no phone, so it
// supplies none and the preview stages every answer; a service that does exist answers through
// completions, which may be called on any thread.

#include "platform/GeocoderBackend.h"

#include <QString>

#include <functional>
#include <optional>

namespace kv {

class SystemAccess
{
public:
    virtual ~SystemAccess() = default;

    // The current position, or none when the phone cannot tell or the person has not allowed it.
    // The completion is called exactly once.
    virtual void requestLocation(std::function<void(std::optional<MapCoordinate>)> completion) = 0;
    // The serial number (true) or the text or link (false) of a tag held to the phone; none when
    // no tag was read.
    virtual void readTag(bool serialNumber, std::function<void(std::optional<QString>)> completion) = 0;
};

} // namespace kv
