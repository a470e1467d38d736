#pragma once

// The tools that reach simulators and phones: listing them, installing and launching the player
// app with a project, handing a running player a new version, and copying files off a phone.
// The device runner, the live run and the report fetch hold no knowledge of the tools
// themselves; they ask through this seam. Whoever must start a developer tool by name (a build
// of an exported project, a picture of the simulator's screen) starts it through here too.

#include "devices/ProjectMirror.h"
#include "devices/RunDevice.h"
#include "platform/ProcessRunner.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace kv {

class DeviceTooling
{
public:
    // What a push of a project folder changed on the device.
    using PushReport = ProjectMirror::Report;

    // How a delivery of the player with a project ended, in one sentence for the person.
    struct Outcome
    {
        bool succeeded = false;
        QString message;
        bool operator==(const Outcome&) const = default;
    };

    using Progress = std::function<void(const QString& text)>;
    using Log = std::function<void(const QString& text, bool succeeded, double seconds)>;

    virtual ~DeviceTooling() = default;

    // Both listings give an empty list on any failure.
    virtual QList<RunDevice> listSimulators() = 0;
    virtual QList<RunDevice> listPhones() = 0;

    // The player app built for that kind of device, or none when it has not been built.
    virtual std::optional<QString> player(RunDevice::Kind kind) = 0;

    // Installs the app on the device, hands it the staged project folder and launches it.
    // Blocks its thread; reports its steps through the two callbacks.
    virtual Outcome deliver(const RunDevice& device, const QString& app, const QString& bundleID,
                            const QString& projectFolder, const Progress& progress, const Log& log) = 0;

    // Hands a running player a newly staged project folder and asks it to reload; none when the
    // player did not take it. Blocks its thread.
    virtual std::optional<PushReport> pushLive(const RunDevice& device, const QString& bundleID,
                                               const QString& projectFolder) = 0;

    // The data folder of the player on the booted simulator, or none.
    virtual std::optional<QString> simulatorDataContainer(const QString& bundleID) = 0;

    // Copies one file out of the player's data folder on a phone; false when it could not.
    virtual bool copyFromPhone(const QString& deviceID, const QString& bundleID, const QString& source,
                               const QString& destination) = 0;

    // Runs a developer tool, given by its absolute path, to its end or until the time limit has
    // passed. Blocks its thread.
    virtual ProcessRunner::Result runTool(const QString& executable, const QStringList& arguments,
                                          std::optional<std::chrono::milliseconds> timeLimit) = 0;
};

} // namespace kv
