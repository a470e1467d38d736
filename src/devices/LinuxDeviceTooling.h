#pragma once

// The device tooling of this system. Simulators, paired phones and the player app exist only
// with Apple's developer tools, which are not found here: nothing is listed, no player is
// built, and every transfer fails the way an unreachable device does. A tool asked for by path
// is really started, so a missing one fails the way it fails anywhere.

#include "devices/DeviceTooling.h"

namespace kv {

class LinuxDeviceTooling final : public DeviceTooling
{
public:
    QList<RunDevice> listSimulators() override { return {}; }
    QList<RunDevice> listPhones() override { return {}; }
    std::optional<QString> player(RunDevice::Kind) override { return std::nullopt; }
    Outcome deliver(const RunDevice& device, const QString& app, const QString& bundleID,
                    const QString& projectFolder, const Progress& progress, const Log& log) override;
    std::optional<PushReport> pushLive(const RunDevice&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> simulatorDataContainer(const QString&) override { return std::nullopt; }
    bool copyFromPhone(const QString&, const QString&, const QString&, const QString&) override
    {
        return false;
    }
    ProcessRunner::Result runTool(const QString& executable, const QStringList& arguments,
                                  std::optional<std::chrono::milliseconds> timeLimit) override
    {
        return ProcessRunner::run(executable, arguments, timeLimit);
    }
};

} // namespace kv
