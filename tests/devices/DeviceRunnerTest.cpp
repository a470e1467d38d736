/*
 * Checks how DeviceRunner lists devices, groups them for display and runs a project on one of
 * them. The fake tooling is filled with devices and outcomes before a call and afterwards tells
 * what was delivered and how often devices were listed. A run stages the project as a folder,
 * hands that to the tooling, reports through progress, log and last message, and refreshes the
 * device list only when it succeeds. Tests that stage files first point TMPDIR at a folder of
 * their own.
 */
#include "devices/DeviceRunner.h"
#include "devices/LinuxDeviceTooling.h"
#include "support/FakeDeviceTooling.h"
#include "support/QStringPrinting.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// The identifier joins name and runtime, so an iPhone 15 under iOS 17.5 and another under iOS
// 18.10 stay two different devices.
RunDevice simulator(const QString& name, const QString& runtime, bool ready = false)
{
    return {u"SIM-"_qs + name + runtime, name, runtime, ready, RunDevice::Kind::simulator};
}

// Phones carry a runtime too, yet the grouping test expects them under "Connected" and never under
// "iOS 18.1".
RunDevice phone(const QString& name, bool ready = true)
{
    return {u"PHONE-"_qs + name, name, u"iOS 18.1"_qs, ready, RunDevice::Kind::device};
}

// The private temporary folder of the runs lands in a folder of the test's own.
struct TemporaryHome
{
    // Member order matters: the folder is created and the old value saved before the constructor
    // body changes TMPDIR. On the way out the destructor body restores the variable first, and
    // only then is the folder removed.
    QTemporaryDir dir;
    QByteArray previous = qgetenv("TMPDIR");
    TemporaryHome() { qputenv("TMPDIR", dir.path().toUtf8()); }
    ~TemporaryHome() { qputenv("TMPDIR", previous); }
};

} // namespace

TEST(DeviceRunnerTest, WithoutSimulatorToolingNothingIsListedAndThePersonIsTold)
{
    DeviceRunner runner(std::make_shared<LinuxDeviceTooling>());
    EXPECT_EQ(runner.runningBundleID(), DeviceRunner::plainPlayerBundleID());
    EXPECT_TRUE(runner.refreshDevices().isEmpty());
    EXPECT_TRUE(runner.devices().isEmpty());
    EXPECT_EQ(runner.lastMessage(), u"Could not reach the simulator tooling."_qs);
    EXPECT_TRUE(runner.deviceGroups().isEmpty());
}

TEST(DeviceRunnerTest, ARefreshThatFindsDevicesKeepsTheOldMessageAndAnEqualListIsNotAnnounced)
{
    auto tooling = std::make_shared<FakeDeviceTooling>();
    DeviceRunner runner(tooling);
    // The empty first refresh leaves the "Could not reach" message that the last check expects to
    // find again. It also comes before the spy, so the spy counts only what follows.
    runner.refreshDevices();
    tooling->simulators = {simulator(u"iPhone 16"_qs, u"iOS 18.2"_qs)};
    tooling->phones = {phone(u"Ana's iPhone"_qs)};
    QSignalSpy changes(&runner, &DeviceRunner::devicesChanged);
    // Simulators come before phones in the flat list, the reverse of the order in the groups.
    EXPECT_EQ(runner.refreshDevices(), (QList<RunDevice>{tooling->simulators[0], tooling->phones[0]}));
    runner.refreshDevices();
    // Two refreshes ran under the spy. The first changed the list from empty to two devices, the
    // second found an equal list and stayed silent.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(runner.lastMessage(), u"Could not reach the simulator tooling."_qs);
}

TEST(DeviceRunnerTest, GroupsPutPhonesFirstThenRuntimesNewestFirstWithDevicesByName)
{
    struct Case
    {
        QList<RunDevice> devices;
        QStringList titles;
        QList<QStringList> names;
    };
    // Versions are ordered by number, not as text: 18.10 comes before 18.9, where a plain text
    // comparison would swap them. Readiness plays no part in the order, since Ana comes before Ben
    // although only Ben is ready. Without phones there is no "Connected" group.
    const QList<Case> cases = {
        {{simulator(u"iPhone 16"_qs, u"iOS 18.9"_qs), phone(u"Zed"_qs, false),
          simulator(u"iPhone 15"_qs, u"iOS 17.5"_qs), simulator(u"iPhone 16 Pro"_qs, u"iOS 18.10"_qs),
          simulator(u"iPhone 15"_qs, u"iOS 18.10"_qs), phone(u"Ana"_qs)},
         {u"Connected"_qs, u"iOS 18.10"_qs, u"iOS 18.9"_qs, u"iOS 17.5"_qs},
         {{u"Ana"_qs, u"Zed"_qs},
          {u"iPhone 15"_qs, u"iPhone 16 Pro"_qs},
          {u"iPhone 16"_qs},
          {u"iPhone 15"_qs}}},
        {{simulator(u"iPhone 16"_qs, u"iOS 18.2"_qs)}, {u"iOS 18.2"_qs}, {{u"iPhone 16"_qs}}},
        {{phone(u"Ben"_qs), phone(u"Ana"_qs, false)}, {u"Connected"_qs}, {{u"Ana"_qs, u"Ben"_qs}}},
    };
    for (const Case& c : cases) {
        auto tooling = std::make_shared<FakeDeviceTooling>();
        // Phones go in through the simulators list as well, so the groups can only come out right
        // if they are formed from each device's kind and not from the list it arrived in.
        tooling->simulators = c.devices;
        DeviceRunner runner(tooling);
        runner.refreshDevices();
        QStringList titles;
        QList<QStringList> names;
        for (const DeviceRunner::Section& section : runner.deviceGroups()) {
            titles.append(section.title);
            QStringList inside;
            for (const RunDevice& device : section.devices)
                inside.append(device.name);
            names.append(inside);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(names, c.names);
    }
}

TEST(DeviceRunnerTest, RuntimeIdentifiersBecomeRuntimeTexts)
{
    // Only the part after the last dot counts. Its dashes separate pieces, of which the first is
    // the platform and the rest join with dots: iOS-17-0-1 becomes "iOS 17.0.1". Empty pieces are
    // dropped, so "iOS--18--" gives "iOS 18", and a platform without a version stands alone.
    const QList<std::pair<QString, QString>> cases = {
        {u"com.apple.CoreSimulator.SimRuntime.iOS-18-2"_qs, u"iOS 18.2"_qs},
        {u"com.apple.CoreSimulator.SimRuntime.iOS-17-0-1"_qs, u"iOS 17.0.1"_qs},
        {u"com.apple.CoreSimulator.SimRuntime.xrOS"_qs, u"xrOS"_qs},
        {u"com.apple.CoreSimulator.SimRuntime.iOS--18--"_qs, u"iOS 18"_qs},
    };
    for (const auto& [identifier, text] : cases)
        EXPECT_EQ(DeviceRunner::runtimeName(identifier), text) << identifier.toStdString();
}

TEST(DeviceRunnerTest, WithoutAPlayerARunIsRefusedWithTheSentenceForItsKindOfDevice)
{
    DeviceRunner runner(std::make_shared<LinuxDeviceTooling>());
    auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs);
    QSignalSpy busy(&runner, &DeviceRunner::isBusyChanged);
    // run is a coroutine; waitFor blocks the test until it has finished and hands back its result.
    EXPECT_FALSE(
        QCoro::waitFor(runner.run(project, simulator(u"iPhone 16"_qs, u"iOS 18.2"_qs), std::nullopt)));
    EXPECT_EQ(runner.lastMessage(), u"The player app has not been built yet."_qs);
    EXPECT_FALSE(QCoro::waitFor(runner.run(project, phone(u"Ana"_qs), std::nullopt)));
    EXPECT_EQ(
        runner.lastMessage(),
        u"For a real phone the player has to be built for iOS first: xcodebuild -scheme \"Kelvaster Player\" -sdk iphoneos build"_qs);
    // Both refusals come before the runner turns busy, so watchers of the busy state see no
    // flicker.
    EXPECT_EQ(busy.count(), 0);
    EXPECT_FALSE(runner.progress());
}

TEST(DeviceRunnerTest, ARunStagesTheProjectReportsItsStepsAndRefreshesAfterSuccess)
{
    TemporaryHome home;
    auto tooling = std::make_shared<FakeDeviceTooling>();
    tooling->deliverySteps = {u"Installing the player…"_qs};
    auto log = std::make_shared<RecordingRunLog>();
    DeviceRunner runner(tooling);
    runner.setLog(log);
    QStringList progress;
    // An emptied progress is recorded as "(none)", which makes the final clearing visible in the
    // compared list.
    QObject::connect(&runner, &DeviceRunner::progressChanged,
                     [&] { progress.append(runner.progress().value_or(u"(none)"_qs)); });
    const RunDevice device = simulator(u"iPhone 16"_qs, u"iOS 18.2"_qs);
    // The test never refreshes by itself. The device is set here so that the refresh at the end of
    // the run finds it.
    tooling->simulators = {device};
    auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs);

    // The task is kept without being awaited, which leaves the run unfinished while the next lines
    // look at the runner.
    auto running = runner.run(project, device, std::nullopt);
    EXPECT_TRUE(runner.isBusy());
    // The second call is turned away with false and a message, and the first goes on undisturbed:
    // it still succeeds, and only one delivery is recorded.
    EXPECT_FALSE(QCoro::waitFor(runner.run(project, device, std::nullopt)));
    EXPECT_EQ(runner.lastMessage(), u"A run is already under way."_qs);
    EXPECT_TRUE(QCoro::waitFor(running));

    ASSERT_EQ(tooling->delivered.size(), 1);
    // The project's name becomes the folder name, Shop.kelvaster, inside KelvasterRun. The folder
    // must still exist after the run for the next check to find project.json.
    EXPECT_TRUE(tooling->delivered[0].endsWith(u"/KelvasterRun/Shop.kelvaster"_qs))
        << tooling->delivered[0].toStdString();
    EXPECT_TRUE(QFile::exists(tooling->delivered[0] + u"/project.json"_qs));
    EXPECT_EQ(progress,
              (QStringList{u"Packing the project…"_qs, u"Installing the player…"_qs, u"(none)"_qs}));
    // Steps reported by the tooling reach both progress and log, whereas packing shows only as
    // progress. The opening line has no duration, because only the closing one can tell how long
    // the run took.
    EXPECT_EQ(log->messages(), (QStringList{u"Run on iPhone 16"_qs, u"Installing the player…"_qs,
                                            u"Running on the simulator."_qs}));
    EXPECT_EQ(log->lines[0].kind, RunLog::Kind::info);
    EXPECT_FALSE(log->lines[0].duration);
    EXPECT_EQ(log->lines[2].kind, RunLog::Kind::success);
    EXPECT_TRUE(log->lines[2].duration);
    EXPECT_EQ(runner.lastMessage(), u"Running on the simulator."_qs);
    EXPECT_EQ(runner.devices(), tooling->simulators);
    EXPECT_FALSE(runner.isBusy());
}

TEST(DeviceRunnerTest, ASuccessfulRunWhoseRefreshFindsNothingEndsWithTheToolingMessage)
{
    TemporaryHome home;
    auto tooling = std::make_shared<FakeDeviceTooling>();
    DeviceRunner runner(tooling);
    auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs);
    EXPECT_TRUE(
        QCoro::waitFor(runner.run(project, simulator(u"iPhone 16"_qs, u"iOS 18.2"_qs), std::nullopt)));
    // The run itself succeeded and returned true, but the refresh after it found no devices, and
    // its message replaces "Running on the simulator."
    EXPECT_EQ(runner.lastMessage(), u"Could not reach the simulator tooling."_qs);
}

TEST(DeviceRunnerTest, AFailedRunKeepsTheDeviceListAndEndsIdle)
{
    TemporaryHome home;
    auto tooling = std::make_shared<FakeDeviceTooling>();
    tooling->outcome = {false, u"The simulator would not boot."_qs};
    auto log = std::make_shared<RecordingRunLog>();
    DeviceRunner runner(tooling);
    runner.setLog(log);
    auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs);
    EXPECT_FALSE(
        QCoro::waitFor(runner.run(project, simulator(u"iPhone 16"_qs, u"iOS 18.2"_qs), std::nullopt)));
    EXPECT_EQ(runner.lastMessage(), u"The simulator would not boot."_qs);
    EXPECT_EQ(log->lines.last().kind, RunLog::Kind::failure);
    // A failed run never asks for the devices. A refresh here would find none and cover the reason
    // for the failure with its own message.
    EXPECT_EQ(tooling->listings, 0);
    EXPECT_FALSE(runner.isBusy());
    EXPECT_FALSE(runner.progress());
}

TEST(DeviceRunnerTest, AProjectNameThatWouldLeaveTheRunFolderIsNotStaged)
{
    TemporaryHome home;
    auto tooling = std::make_shared<FakeDeviceTooling>();
    DeviceRunner runner(tooling);
    // The name is used as a folder name, so "../../Shop" would climb two levels out of the run
    // folder. The run fails at staging, before the tooling is given anything.
    auto project = KelvasterProject::make(u"../../Shop"_qs, u"com.example.shop"_qs);
    EXPECT_FALSE(
        QCoro::waitFor(runner.run(project, simulator(u"iPhone 16"_qs, u"iOS 18.2"_qs), std::nullopt)));
    // Only the opening of the sentence is fixed; the reason after the colon may change freely.
    EXPECT_TRUE(runner.lastMessage()->startsWith(u"Could not stage the project: "_qs))
        << runner.lastMessage()->toStdString();
    EXPECT_TRUE(tooling->delivered.isEmpty());
    EXPECT_FALSE(runner.isBusy());
}
