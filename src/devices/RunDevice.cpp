/*
 * Hashes a device from the same five fields that operator== compares.
 */
#include "devices/RunDevice.h"

#include <QHashFunctions>

namespace kv {

size_t qHash(const RunDevice& device, size_t seed)
{
    return qHashMulti(seed, device.id, device.name, device.runtime, device.isReady, int(device.kind));
}

} // namespace kv
