// Run All over a project of 10,000 app tests (the address book example's screens, opened, tapped,
// checked, a third of the tests red), clicked in the Tests tab as a person clicks it: the longest
// time the window did not answer (between two turns of its event loop, while a timer asks for a
// turn every millisecond; in wall time and in the processor time of the window's thread, which a
// busy machine does not stretch), how much the program's memory grew, and how long the run took.
// The goals are a window that answers within 100 ms throughout and less than 100 MB of growth.
// Prints them.
// And Run All over 200 tests of the trading-business example opened from its folder with its full
// data files, whose screens' lists read their tables' files as each test opens them: tests of every
// kind of sentence a test is made of (every step kind of the test steps' table, each on a screen
// with a control it fits), as a person writes them about that app. The goal is a window that never
// waits longer than a frame (16.7 ms) of its thread's processor time.

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/apptests/TestsView.h"
#include "designer/kit/ChromeButton.h"
#include "samples/AddressBookExample.h"
#include "store/ProjectStore.h"

#include "BenchSupport.h"
#include "TradingExample.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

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
KelvasterProjectPtr withAppTests(KelvasterProjectPtr project, qsizetype count)
{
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

// A test of each sentence kind on each screen where it fits, taking turns through the kinds until
// there are `count`: each opens its screen, does or checks the kind's step on a control of the
// screen it fits (a label's words, a list's rows, a picker's first option, a table's first cell),
// and checks that the screen is still on show.
KelvasterProjectPtr withTestsOfEveryKind(KelvasterProjectPtr project, qsizetype count)
{
    using K = TestStep::Kind;
    const auto firstOf = [](const KScreen& screen, ObjectKind kind) -> KelvasterObjectPtr {
        for (const auto& object : screen.allObjects())
            if (object->kind() == kind) return object;
        return nullptr;
    };
    // A button whose tap goes through every row of a list (the letters, one paper for each of
    // thousands of customers) keeps a worker busy for many minutes without holding the window:
    // the tests tap the screen's other buttons.
    const auto goesThroughEveryRow = [](const KelvasterObject& object) {
        const std::function<bool(const QList<ActionRulePtr>&)> any = [&](const QList<ActionRulePtr>& steps) {
            return std::ranges::any_of(steps, [&](const ActionRulePtr& step) {
                return step && (step->verb == ActionVerb::forEachRow || any(step->thenSteps) || any(step->elseSteps));
            });
        };
        return std::ranges::any_of(object.handlers, [&](const EventHandlerPtr& handler) { return handler && any(handler->steps); });
    };
    const auto firstButtonOf = [&](const KScreen& screen) -> KelvasterObjectPtr {
        for (const auto& object : screen.allObjects())
            if (object->kind() == ObjectKind::button && !goesThroughEveryRow(*object)) return object;
        return nullptr;
    };
    const DatabaseTable* table = nullptr;
    for (const auto& t : project->schema.tables)
        if (!t.columns.isEmpty()) {
            table = &t;
            break;
        }
    // The step of a kind on a screen; none when the screen has nothing it fits.
    const auto stepOf = [&](K kind, const KScreen& screen) -> std::optional<TestStep> {
        const auto label = firstOf(screen, ObjectKind::label);
        const auto list = firstOf(screen, ObjectKind::listBox);
        const auto field = firstOf(screen, ObjectKind::textField);
        const auto button = firstButtonOf(screen);
        const auto picker = std::dynamic_pointer_cast<KPicker>(firstOf(screen, ObjectKind::picker));
        const auto toggle = firstOf(screen, ObjectKind::switchControl);
        const auto any = label ? label : list ? list : button;
        const QString words = label ? std::static_pointer_cast<KLabel>(label)->text.simplified() : QString();
        TestStep step = appTestStep(kind, {});
        switch (kind) {
        case K::open:
        case K::expectScreen:
            step.target = screen.name;
            return step;
        case K::back:
        case K::dismiss:
        case K::confirm:
        case K::expectAlert:
        case K::expectNoAlert:
            return step;
        case K::tap:
            if (!button) return std::nullopt;
            step.target = button->name;
            return step;
        case K::type:
        case K::expectEmpty:
            if (!field) return std::nullopt;
            step.target = field->name;
            if (kind == K::type) step.text = u"Ada Lovelace"_qs;
            return step;
        case K::pick:
            if (!picker || picker->options.isEmpty()) return std::nullopt;
            step.target = picker->name;
            step.text = picker->options.first();
            return step;
        case K::toggle:
            if (!toggle) return std::nullopt;
            step.target = toggle->name;
            step.text = u"on"_qs;
            return step;
        case K::selectRow:
        case K::expectRowCount:
            if (!list) return std::nullopt;
            step.target = list->name;
            step.count = 1;
            return step;
        case K::expectRowContains:
        case K::expectRowMissing:
            if (!list) return std::nullopt;
            step.target = list->name;
            step.text = kind == K::expectRowContains ? u"a"_qs : u"No such row anywhere"_qs;
            return step;
        case K::expectWholeText:
        case K::expectText:
            if (!label || words.isEmpty()) return std::nullopt;
            step.target = label->name;
            step.text = kind == K::expectWholeText ? words : words.left(4);
            return step;
        case K::expectScreenText:
            if (words.isEmpty()) return std::nullopt;
            step.target = screen.name;
            step.text = words.left(4);
            return step;
        case K::tapArea: {
            const auto grid = std::dynamic_pointer_cast<KAreaGrid>(firstOf(screen, ObjectKind::areaGrid));
            if (!grid) return std::nullopt;
            const auto tiles = grid->shownAreas(project->areas);
            if (tiles.isEmpty()) return std::nullopt;
            step.target = grid->name;
            step.text = tiles.first()->name;
            return step;
        }
        case K::putAway:
        case K::bringBack:
        case K::expectNotice:
            return step;
        case K::expectVisible:
        case K::expectHidden:
        case K::expectEnabled:
        case K::expectDisabled:
            if (!any) return std::nullopt;
            step.target = any->name;
            return step;
        case K::expectTableCount:
        case K::expectTableContains:
            if (!table) return std::nullopt;
            step.target = table->name;
            if (kind == K::expectTableCount) step.count = table->sampleRows.size();
            else step.text = table->sampleRows.isEmpty() ? u"x"_qs : table->sampleRows.first().value(0);
            return step;
        }
        return std::nullopt;
    };
    const auto& screens = project->screens;
    const auto& kinds = EnumTable<TestStep::Kind>::rows;
    QList<AppTest> tests;
    for (qsizetype round = 0; tests.size() < count && round < count * 4; ++round)
        for (const auto& row : kinds) {
            if (tests.size() >= count) break;
            const auto& screen = screens[(round * qsizetype(kinds.size()) + qsizetype(&row - kinds.data())) % screens.size()];
            const auto step = stepOf(row.value, *screen);
            if (!step) continue;
            AppTest test;
            test.id = QUuid::createUuid();
            test.date = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
            test.steps = {appTestStep(TestStep::Kind::open, screen->name), *step,
                          appTestStep(TestStep::Kind::expectScreen, screen->name)};
            QStringList said;
            for (const TestStep& s : test.steps) said << s.sentence();
            test.sentence = said.join(u", then "_qs);
            tests.append(test);
        }
    project->tests.append(tests);
    return project;
}

struct RunAllGoal
{
    double waitMs = 0;
    double growthMB = 0;
};

void runAll(benchmark::State& state, KelvasterProjectPtr project, std::optional<QString> projectFolder,
            RunAllGoal goal)
{
    const qsizetype count = project->tests.size();
    QTemporaryDir folder;
    ProjectStore::Services services;
    services.settings = std::make_shared<QSettings>(folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    services.samplesFolder = folder.filePath(u"Samples"_qs);
    auto store = std::make_unique<ProjectStore>(std::move(project), std::move(projectFolder), services);
    TestsView view(*store);
    view.resize(600, 800);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const qint64 before = appTestRunMemory("VmRSS:");
        qint64 peak = before;
        double longest = 0;
        double longestAt = 0;
        double longestCpu = 0;
        QElapsedTimer turn;
        double turnCpu = 0;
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
            const double cpu = bench::threadCpuMs();
            longestCpu = std::max(longestCpu, cpu - turnCpu);
            turnCpu = cpu;
            peak = std::max(peak, appTestRunMemory("VmRSS:"));
        });
        QEventLoop loop;
        QObject::connect(store.get(), &ProjectStore::lastTestRunChanged, &loop, &QEventLoop::quit);
        whole.start();
        turn.start();
        turnCpu = bench::threadCpuMs();
        heartbeat.start();
        view.runAllButton()->click();
        loop.exec();
        heartbeat.stop();
        state.counters["tests"] = double(count);
        state.counters["verdicts"] = double(store->testResults().size());
        state.counters["run_s"] = double(whole.elapsed()) / 1000.0;
        state.counters["worst_wait_ms"] = longest;
        state.counters["worst_wait_cpu_ms"] = longestCpu;
        // When in the run the longest wait ended, in seconds from the click.
        state.counters["worst_wait_at_s"] = longestAt;
        state.counters["goal_wait_ms"] = goal.waitMs;
        state.counters["rss_growth_MB"] = double(peak - before) / 1e6;
        if (goal.growthMB > 0) state.counters["goal_growth_MB"] = goal.growthMB;
        state.counters["rss_after_MB"] = double(appTestRunMemory("VmRSS:")) / 1e6;
        // The window's own processor time, which a busy machine does not stretch, where the goal is a frame.
        const double wait = goal.waitMs < 20 ? longestCpu : longest;
        const bool met = wait <= goal.waitMs && (goal.growthMB <= 0 || double(peak - before) / 1e6 < goal.growthMB);
        state.SetLabel(met ? "MET" : "NOT MET");
        std::printf("\n%-50s %10s %10s\n", ("Run All of " + std::to_string(count) + " tests: longest wait").c_str(), "cpu", "wall");
        std::printf("%-50s %7.1f ms %7.1f ms (at %.2f s of %.2f s)\n", "the window", longestCpu, longest, longestAt,
                    double(whole.elapsed()) / 1000.0);
        std::printf("%-50s %7.1f ms  %s\n\n", "goal", goal.waitMs, met ? "MET" : "NOT MET");
    }
}

void BM_RunAllTenThousandTests(benchmark::State& state)
{
    runAll(state, withAppTests(AddressBookExample::build(QDate(2026, 3, 2)), 10000), std::nullopt, {100, 100});
}
BENCHMARK(BM_RunAllTenThousandTests)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RunAllOnTheTradingExample(benchmark::State& state)
{
    auto example = bench::tradingExampleWithItsData();
    if (!example) {
        state.SkipWithError("the trading example could not be opened");
        return;
    }
    runAll(state, withTestsOfEveryKind(example->project, 200), example->folder, {16.7, 0});
}
BENCHMARK(BM_RunAllOnTheTradingExample)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

KV_BENCHMARK_MAIN()
