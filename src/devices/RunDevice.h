#pragma once

// A simulator or a phone a project can run on.

#include "core/values/EnumTable.h"

#include <QString>

namespace kv {

struct RunDevice
{
    enum class Kind { simulator, device };

    QString id;           // the device's UDID as the tooling reports it
    QString name;         // a simulator's model name, a phone's own name
    QString runtime;      // the system and its version, such as "iOS 18.2"
    bool isReady = false; // simulator: booted; phone: its connection is up
    Kind kind = Kind::simulator;

    bool operator==(const RunDevice&) const = default;
};

size_t qHash(const RunDevice& device, size_t seed = 0);

template <> struct EnumTable<RunDevice::Kind>
{
    static constexpr auto rows = std::to_array<EnumRow<RunDevice::Kind>>({
        {RunDevice::Kind::simulator, u"simulator"},
        {RunDevice::Kind::device, u"device"},
    });
};
static_assert(tableIsInDeclarationOrder<RunDevice::Kind>());

} // namespace kv
