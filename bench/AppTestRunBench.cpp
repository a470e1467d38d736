// Run All over a project of 10,000 app tests (the address book example's screens, opened, tapped,
// checked, a third of the tests red), clicked in the Tests tab as a person clicks it: the longest
// time the window did not answer (between two turns of its event loop, while a timer asks for a
// turn every millisecond), how much the program's memory grew, and how long the run took. The goals
// are a window that answers within 100 ms throughout and less than 100 MB of growth. Prints them.

#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/apptests/TestsView.h"
#include "designer/kit/ChromeButton.h"
#include "samples/AddressBookExample.h"
#include "store/ProjectStore.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace kv;

namespace {

// The resident memory of this process, and the most it has held, in bytes.
qint64 appTestRunMemory(const char* field)
{
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

TestStep appTestStep(TestStep::Kind kind, const QString& target, const QString& text = {})
{
    TestStep step;
    step.id = QUuid::createUuid();
    step.kind = kind;
    step.target = target;
    step.text = text;
    return step;
}

// Tests that open each screen and check what it shows, that check a screen that is not there
// (red), and that only tap (proving nothing), taking turns.
KelvasterProjectPtr appTestRunProject(qsizetype count)
{
    auto project = AddressBookExample::build(QDate(2026, 3, 2));
    const auto& screens = project->screens;
    for (qsizetype i = 0; i < count; ++i) {
        const auto& screen = screens[i % screens.size()];
        AppTest test;
        test.id = QUuid::createUuid();
        test.date = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
        switch (i % 3) {
        case 0:
            test.sentence =
                u"Open "_qs + screen->name + u" and it is on show ("_qs + QString::number(i) + u")"_qs;
            test.steps = {appTestStep(TestStep::Kind::open, screen->name),
                          appTestStep(TestStep::Kind::expectScreen, screen->name)};
            break;
        case 1:
            test.sentence = u"Open Nowhere "_qs + QString::number(i);
            test.steps = {appTestStep(TestStep::Kind::open, screen->name),
                          appTestStep(TestStep::Kind::expectScreen, u"Nowhere"_qs)};
            break;
        default:
            test.sentence = u"Go back from "_qs + screen->name + u" "_qs + QString::number(i);
            test.steps = {appTestStep(TestStep::Kind::open, screen->name),
                          appTestStep(TestStep::Kind::back, {})};
            break;
        }
        project->tests.append(test);
    }
    return project;
}

void BM_RunAllTenThousandTests(benchmark::State& state)
{
    constexpr qsizetype count = 10000;
    QTemporaryDir folder;
    auto store = bench::storeIn(folder, appTestRunProject(count));
    TestsView view(*store);
    view.resize(600, 800);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const qint64 before = appTestRunMemory("VmRSS:");
        qint64 peak = before;
        double longest = 0;
        double longestAt = 0;
        QElapsedTimer turn;
        QElapsedTimer whole;
        QTimer heartbeat;
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const double waited = double(turn.nsecsElapsed()) / 1e6;
            if (waited > longest) {
                longest = waited;
                longestAt = double(whole.elapsed()) / 1000.0;
            }
            turn.restart();
            peak = std::max(peak, appTestRunMemory("VmRSS:"));
        });
        QEventLoop loop;
        QObject::connect(store.get(), &ProjectStore::lastTestRunChanged, &loop, &QEventLoop::quit);
        whole.start();
        turn.start();
        heartbeat.start();
        view.runAllButton()->click();
        loop.exec();
        heartbeat.stop();
        state.counters["tests"] = double(count);
        state.counters["verdicts"] = double(store->testResults().size());
        state.counters["run_s"] = double(whole.elapsed()) / 1000.0;
        state.counters["worst_wait_ms"] = longest;
        // When in the run the longest wait ended, in seconds from the click.
        state.counters["worst_wait_at_s"] = longestAt;
        state.counters["goal_wait_ms"] = 100;
        state.counters["rss_growth_MB"] = double(peak - before) / 1e6;
        state.counters["goal_growth_MB"] = 100;
        state.counters["rss_after_MB"] = double(appTestRunMemory("VmRSS:")) / 1e6;
    }
}
BENCHMARK(BM_RunAllTenThousandTests)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

KV_BENCHMARK_MAIN()
