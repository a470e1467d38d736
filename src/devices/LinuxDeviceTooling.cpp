#include "devices/LinuxDeviceTooling.h"

namespace kv {

DeviceTooling::Outcome LinuxDeviceTooling::deliver(const RunDevice&, const QString&, const QString&,
                                                   const QString&, const Progress&, const Log&)
{
    // Only reached with a player app in hand, which this system cannot build.
    return {false, u"The player app has not been built yet."_qs};
}

} // namespace kv
