// Adding 200 app tests one after another in the Tests tab, as a person does it: a sentence typed
// into the field and Return pressed, the project window standing beside the tab, each test (a
// screen opened and a label's words checked) read, added and run once until its verdict shows; on the address book example, and on the
// trading-business example opened from its folder with its full data files (a test's run opens its
// screen, whose lists read their tables' files). Prints the time of
// an addition among the first 50 and among the last 50 (their ratio is near 1 where adding is
// linear in the tests there are), the whole run, and the longest time the window did not answer
// (between two turns of its event loop, while a timer asks for a turn every millisecond), both in
// wall time and in the processor time of the window's thread, which a busy machine does not
// stretch. The goals are a ratio under 1.5 and no wait longer than a frame (16.7 ms).

#include "core/models/objects/KLabel.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/apptests/TestsView.h"
#include "designer/shell/DesignerWindow.h"
#include "samples/AddressBookExample.h"
#include "store/ProjectStore.h"

#include "BenchSupport.h"
#include "TradingExample.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace kv;

namespace {

// A test of each screen that shows a label with words, as a person says it: "Open ScreenContacts
// and LabelTitle shows Contacts". Each runs its screen and checks what the label reads.
QStringList testSentences(const KelvasterProject& project)
{
    QStringList sentences;
    for (const auto& screen : project.screens)
        for (const auto& field : screen->scrollForm->fields) {
            if (field->kind() != ObjectKind::label) continue;
            const QString words = static_cast<const KLabel&>(*field).text.simplified();
            if (words.isEmpty() || words.size() > 40 || words.contains(u'"')) continue;
            sentences << u"Open "_qs + screen->name + u" and "_qs + field->name + u" shows "_qs + words;
            break;
        }
    return sentences;
}

// The project the tests are added to, and the folder it was opened from (none: never saved).
struct TestedProject
{
    KelvasterProjectPtr project;
    std::optional<QString> folder;
};

void addTwoHundredTestsOneByOne(benchmark::State& state, const std::function<std::optional<TestedProject>()>& open)
{
    constexpr qsizetype count = 200;
    constexpr qsizetype quarter = 50;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const auto tested = open();
        if (!tested) {
            state.SkipWithError("the project could not be opened");
            return;
        }
        const auto& project = tested->project;
        const QStringList sentences = testSentences(*project);
        if (sentences.isEmpty()) {
            state.SkipWithError("no screen with a label to test");
            return;
        }
        ProjectStore::Services services;
        services.settings = std::make_shared<QSettings>(folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
        services.samplesFolder = folder.filePath(u"Samples"_qs);
        auto store = std::make_unique<ProjectStore>(project, tested->folder, services);
        DesignerWindow::Context context;
        context.settings = std::make_shared<QSettings>(folder.filePath(u"panes.ini"_qs), QSettings::IniFormat);
        DesignerWindow window(*store, context);
        window.resize(1440, 900);
        window.show();
        TestsView view(*store);
        view.resize(600, 800);
        view.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        double longest = 0;
        double longestCpu = 0;
        QElapsedTimer turn;
        double turnCpu = bench::threadCpuMs();
        QTimer heartbeat;
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
            turn.restart();
            const double cpu = bench::threadCpuMs();
            longestCpu = std::max(longestCpu, cpu - turnCpu);
            turnCpu = cpu;
        });
        std::vector<double> additions;
        std::vector<double> additionsCpu;
        QElapsedTimer whole;
        whole.start();
        turn.start();
        turnCpu = bench::threadCpuMs();
        heartbeat.start();
        for (qsizetype i = 0; i < count; ++i) {
            QElapsedTimer one;
            one.start();
            const double oneCpu = bench::threadCpuMs();
            view.field()->setText(sentences[i % sentences.size()]);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(view.field(), &press);
            // Read and added first (the field is free again), then run once.
            while (view.isReading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (store->project()->tests.size() <= i) {
                state.SkipWithError("a sentence did not become a test");
                return;
            }
            QEventLoop loop;
            QObject::connect(store.get(), &ProjectStore::testResultsChanged, &loop, [&] {
                if (store->testResults().size() > i) loop.quit();
            });
            if (store->testResults().size() <= i) loop.exec();
            additions.push_back(double(one.nsecsElapsed()) / 1e6);
            additionsCpu.push_back(bench::threadCpuMs() - oneCpu);
        }
        heartbeat.stop();
        const double run = double(whole.elapsed()) / 1000.0;
        state.PauseTiming();
        double first = 0;
        double last = 0;
        double firstCpu = 0;
        double lastCpu = 0;
        for (qsizetype i = 0; i < quarter; ++i) {
            first += additions[size_t(i)];
            last += additions[size_t(count - quarter + i)];
            firstCpu += additionsCpu[size_t(i)];
            lastCpu += additionsCpu[size_t(count - quarter + i)];
        }
        state.counters["tests"] = double(count);
        // Tests that ran their screen and checked it, green or red (none may prove nothing).
        qsizetype checked = 0;
        for (const TestResult& result : store->testResults())
            checked += result.verdict != TestResult::Verdict::unproven;
        state.counters["tests_checked"] = double(checked);
        state.counters["run_s"] = run;
        state.counters["first50_ms"] = first / quarter;
        state.counters["last50_ms"] = last / quarter;
        state.counters["last_over_first"] = last / first;
        state.counters["goal_ratio"] = 1.5;
        state.counters["first50_cpu_ms"] = firstCpu / quarter;
        state.counters["last50_cpu_ms"] = lastCpu / quarter;
        state.counters["worst_wait_ms"] = longest;
        state.counters["worst_wait_cpu_ms"] = longestCpu;
        state.counters["goal_wait_ms"] = 16.7;
        state.SetLabel(last / first < 1.5 && longest <= 16.7 ? "goals: ratio < 1.5, no wait over 16.7 ms: MET"
                                                             : "goals: ratio < 1.5, no wait over 16.7 ms: NOT MET");
        state.ResumeTiming();
    }
}

void BM_AddTwoHundredTestsOneByOne(benchmark::State& state)
{
    addTwoHundredTestsOneByOne(state, [] {
        return std::optional<TestedProject>(TestedProject{AddressBookExample::build(QDate(2026, 3, 2)), std::nullopt});
    });
}
BENCHMARK(BM_AddTwoHundredTestsOneByOne)->Unit(benchmark::kSecond)->Iterations(1);

void BM_AddTwoHundredTestsToTheTradingExample(benchmark::State& state)
{
    addTwoHundredTestsOneByOne(state, []() -> std::optional<TestedProject> {
        auto example = bench::tradingExampleWithItsData();
        if (!example) return std::nullopt;
        return TestedProject{example->project, example->folder};
    });
}
BENCHMARK(BM_AddTwoHundredTestsToTheTradingExample)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

KV_BENCHMARK_MAIN()
