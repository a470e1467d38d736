// The phones and the app tests: simulators and paired phones, the player's reports, live run,
// reloading a table from its source, and running and removing the project's tests.

#include "core/models/project/TestResult.h"
#include "devices/DeviceRunner.h"
#include "devices/LiveRun.h"
#include "preview/PostTask.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

#include <QCoro/QCoroTimer>

namespace kv {

namespace {

// With a name: the first device of that name, ready or not; without: the first ready device.
std::optional<RunDevice> deviceNamed(const QList<RunDevice>& devices, const std::optional<QString>& name)
{
    for (const auto& device : devices)
        if (name ? device.name == *name : device.isReady) return device;
    return std::nullopt;
}

// The first ready device, of that name when one is given.
std::optional<RunDevice> readyDeviceNamed(const QList<RunDevice>& devices, const std::optional<QString>& name)
{
    for (const auto& device : devices)
        if (device.isReady && (!name || device.name == *name)) return device;
    return std::nullopt;
}

// The first device of that name and that runtime, each only when given; exact, case included.
std::optional<RunDevice> deviceMatching(const QList<RunDevice>& devices, const std::optional<QString>& name,
                                        const std::optional<QString>& runtime)
{
    // With neither name nor runtime the first device in the list matches, ready or not.
    for (const auto& device : devices)
        if ((!name || device.name == *name) && (!runtime || device.runtime == *runtime)) return device;
    return std::nullopt;
}

} // namespace

QCoro::Task<QJsonObject> RemoteControl::Commands::run(RemoteControl&, QJsonObject command,
                                                      ProjectStore* store)
{
    DeviceRunner& runner = store->devices();
    // The device search runs only when the runner knows of no devices yet; otherwise its present
    // list is used as it is. The list is held by value, and so is the chosen device, because both
    // are needed around the await below.
    const QList<RunDevice> devices = runner.devices().isEmpty() ? runner.refreshDevices() : runner.devices();
    const auto device = deviceMatching(devices, text(command, u"device"_qs), text(command, u"runtime"_qs));
    if (!device) co_return errorAnswer(u"No simulator matches that name and runtime"_qs);
    // The runner can be destroyed while the run is awaited. The success answer uses the local
    // device alone, and the failure path tests this pointer before it asks the runner for its
    // message.
    QPointer<DeviceRunner> alive(&runner);
    const bool running = co_await runner.run(store->project(), *device, store->documentURL());
    if (running)
        co_return okAnswer(QJsonObject{{u"device"_qs, device->name}, {u"runtime"_qs, device->runtime}});
    if (!alive) co_return errorAnswer(u"Could not run"_qs);
    co_return errorAnswer(runner.lastMessage().value_or(u"Could not run"_qs));
}

QJsonArray remote::deviceList(const QList<RunDevice>& devices)
{
    QJsonArray list;
    // The "ready" value here is the flag that readyDeviceNamed tests, so a client can tell from
    // this list which devices a live run would accept.
    for (const auto& device : devices)
        list.append(QJsonObject{{u"name"_qs, device.name},
                                {u"runtime"_qs, device.runtime},
                                {u"udid"_qs, device.id},
                                {u"ready"_qs, device.isReady},
                                {u"kind"_qs, rawText(device.kind)}});
    return list;
}

QJsonObject remote::testVerdict(const AppTest& test, const ProjectStore& store)
{
    QStringList steps;
    for (const auto& step : test.steps)
        steps.append(step.sentence());
    // Results are kept apart from the tests and found by test id. A test without one gets the
    // verdict "not run" with an empty reason and trail, so all the keys are there either way.
    const auto result = store.testResults().find(test.id);
    const bool ran = result != store.testResults().end();
    return QJsonObject{{u"sentence"_qs, test.sentence},
                       {u"steps"_qs, QJsonArray::fromStringList(steps)},
                       {u"unclear"_qs, QJsonArray::fromStringList(test.unclear)},
                       {u"verdict"_qs, ran ? rawText(result->verdict) : u"not run"_qs},
                       {u"reason"_qs, ran ? result->reason : QString()},
                       {u"trail"_qs, QJsonArray::fromStringList(ran ? result->trail : QStringList())}};
}

QJsonArray remote::testVerdicts(const QList<AppTest>& tests, const ProjectStore& store)
{
    QJsonArray list;
    for (const auto& test : tests)
        list.append(testVerdict(test, store));
    return list;
}

QCoro::Task<QJsonObject> RemoteControl::fetchCommand(QJsonObject command, ProjectStore* store)
{
    const auto table = store->project()->schema.table(text(command, u"name"_qs));
    // The name is tested on its own as well, so a command without a "name" is refused whatever the
    // table lookup returned.
    if (!table || !text(command, u"name"_qs)) co_return errorAnswer(u"Unknown table"_qs);
    QPointer<ProjectStore> alive(store);
    // The reload calls its completion on every path, at once for a table without an outside source.
    auto loaded = std::make_shared<std::optional<bool>>();
    // The flag is shared with the completion, which can therefore still write to it after this
    // coroutine has returned early. It starts unset, which tells "not finished" apart from
    // "failed".
    store->reloadTableRows(*table, [loaded](bool succeeded) { *loaded = succeeded; });
    // Looks at the flag about every 50 milliseconds without blocking the event loop. When the
    // completion was called at once, the loop is skipped. The store is tested after each sleep
    // because the project may have been closed meanwhile.
    while (!*loaded) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        if (!alive) co_return errorAnswer(u"No project open"_qs);
    }
    if (!**loaded) co_return errorAnswer(store->statusMessage().value_or(u"Load failed"_qs));
    // The table found earlier is from before the reload, so it is looked up again for the fresh
    // rows. If it has gone by now, the answer is 0 rows and an empty sample.
    const auto reloaded = store->project()->schema.table(table->name);
    QJsonArray sample;
    // At most three rows go into the sample, while "rows" gives the full count: 40 rows loaded
    // answer 40 with the first three.
    if (reloaded)
        for (const auto& row : reloaded->sampleRows.mid(0, 3))
            sample.append(QJsonArray::fromStringList(row));
    co_return okAnswer(QJsonObject{{u"rows"_qs, reloaded ? qint64(reloaded->sampleRows.size()) : qint64(0)},
                                   {u"sample"_qs, sample}});
}

QCoro::Task<QJsonObject> RemoteControl::Commands::fetch(RemoteControl&, QJsonObject command,
                                                        ProjectStore* store)
{
    co_return co_await fetchCommand(std::move(command), store);
}

QJsonObject RemoteControl::Commands::tests(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    // Read before the run is queued, so the answer holds the verdicts of earlier runs. A client
    // asks again later for the new ones.
    const QJsonArray verdicts = testVerdicts(store.project()->tests, store);
    QPointer<ProjectStore> target(&store);
    // The run starts on a later turn of the event loop, after this command has answered; by then
    // the store may be gone, hence the guarded pointer.
    postTask(&store, [target] {
        if (!target) return;
        // A QCoro task starts as soon as it is called and goes on when its handle is dropped, so
        // nothing needs to hold it.
        QCoro::Task<QList<AppTest>> run = target->runAllTests();
        Q_UNUSED(run);
    });
    return okAnswer(verdicts);
}

QJsonObject RemoteControl::Commands::removeTest(RemoteControl&, const QJsonObject& command,
                                                ProjectStore& store)
{
    const auto& tests = store.project()->tests;
    // Held as a copy, so the id passed to removeTest is not a reference into the list that call
    // changes.
    std::optional<AppTest> test;
    // A valid index, counted from 0, wins over the text. With two tests, index 2 is out of range,
    // and the sentence decides if there is one.
    if (const auto index = integer(command, u"index"_qs); index && *index >= 0 && *index < tests.size())
        test = tests[*index];
    else if (const auto sentence = text(command, u"text"_qs))
        test = testWithSentence(tests, *sentence);
    if (!test) return errorAnswer(u"No such test"_qs);
    store.removeTest(test->id);
    return okAnswer(true);
}

QJsonObject RemoteControl::Commands::devices(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    // Asks for a fresh search each time, unlike reports and live, which use the list already held.
    return okAnswer(deviceList(store.devices().refreshDevices()));
}

QJsonObject RemoteControl::Commands::reports(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    // A device given by name is taken even if it is not ready; without a name it must be ready.
    const auto device = deviceNamed(store.devices().devices(), text(command, u"device"_qs));
    if (!device) return errorAnswer(u"No phone is running the player"_qs);
    return okAnswer(reportList(store.fetchReportsNow(*device)));
}

QJsonObject RemoteControl::Commands::live(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    // Handled before any device is looked for, so a live run can be stopped when no phone is
    // ready. A missing "off" compares unequal to true and goes on to the start.
    if (flag(command, u"off"_qs) == true) {
        store.live().stop();
        return okAnswer(QJsonObject{{u"live"_qs, false}});
    }
    // Here the device must be ready even when it is named, unlike in reports.
    const auto device = readyDeviceNamed(store.devices().devices(), text(command, u"device"_qs));
    if (!device) return errorAnswer(u"No phone is running the player — run this project on one first"_qs);
    store.startLiveRun(*device);
    return okAnswer(QJsonObject{{u"live"_qs, true}, {u"device"_qs, device->name}});
}

QJsonObject RemoteControl::Commands::liveState(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    // With no live run the device and the error are empty strings, so a client can read the same
    // keys at any time.
    const LiveRun& live = store.live();
    return okAnswer(QJsonObject{{u"live"_qs, live.isActive()},
                                {u"device"_qs, live.device() ? live.device()->name : QString()},
                                {u"pushes"_qs, live.pushes()},
                                {u"status"_qs, live.status()},
                                {u"error"_qs, live.lastError().value_or(QString())}});
}

} // namespace kv
