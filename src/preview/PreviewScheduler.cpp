/*
 * Advances the playing app by one tick: running timers on the current screen count up and fire,
 * then due modules are started. The tick awaits the timers' steps, while module runs are posted as
 * separate tasks and not awaited. Timer counts and last runs live in the runtime; last runs are
 * also written to the defaults, which are consulted when the runtime holds no entry. A run's new
 * alerts are rewritten once its steps finish, so they name their module.
 */
#include "preview/PreviewScheduler.h"

#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTimer.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "platform/Clock.h"
#include "preview/PostTask.h"
#include "preview/PreviewDefaults.h"

#include <cmath>

namespace kv {

namespace {

QCoro::Task<> runModule(std::weak_ptr<PreviewRuntime> weak, std::shared_ptr<KelvasterProject> project,
                        std::shared_ptr<KelvaModule> module, std::shared_ptr<KScreen> screen)
{
    // This strong reference lives in the coroutine's frame, so the runtime survives the wait
    // below; one gone before the run starts just ends it.
    const auto runtime = weak.lock();
    if (!runtime) co_return;
    // Kept so that the previous module context can be put back once the steps are done.
    const std::optional<QUuid> outer = runtime->insideModule();
    runtime->setInsideModule(module->id);
    // The alerts up before the run, the one on show and those waiting behind it.
    const auto alerts = [](const PreviewRuntime& rt) {
        QStringList all = rt.alertsWaiting();
        if (rt.alertMessage()) all.prepend(*rt.alertMessage());
        return all;
    };
    // Alerts beyond this count are taken as the module's. With 1 before and 3 after, mid(1) yields
    // the two new ones and the first stays untouched.
    const qsizetype before = alerts(*runtime).size();
    auto running = runtime->runSteps(module->steps, screen, screen, project, std::nullopt, {}, 0);
    co_await running;
    runtime->setInsideModule(outer);
    // Each alert the module raised greets a person who tapped nothing: it says where it came from.
    QStringList after = alerts(*runtime);
    if (after.size() <= before) co_return;
    const QStringList greeted = PreviewScheduler::scheduledAlerts(module->name, after.mid(before));
    after = after.mid(0, before) + greeted;
    // The list can't be empty here, since it had grown and grouping keeps at least one alert per
    // run. Taking the first off before storing the rest keeps the shown alert from also waiting in
    // the queue.
    runtime->setAlertMessage(after.takeFirst());
    runtime->setAlertsWaiting(after);
}

} // namespace

QString PreviewScheduler::scheduledAlert(const QString& moduleName, const QString& alert)
{
    return moduleName + u", on its schedule: "_qs + alert;
}

QStringList PreviewScheduler::scheduledAlerts(const QString& moduleName, const QStringList& raised)
{
    // Only neighbours are merged: for a module Sync, "Saved", "Saved", "Done" becomes "Sync, on
    // its schedule, 2 times: Saved" and "Sync, on its schedule: Done". "Saved", "Done", "Saved"
    // stays three alerts.
    QStringList greeted;
    for (qsizetype i = 0; i < raised.size();) {
        const QString& alert = raised[i];
        qsizetype times = 1;
        while (i + times < raised.size() && raised[i + times] == alert)
            ++times;
        // A run of empty alerts shrinks to one, left without the module's name.
        if (alert.isEmpty())
            greeted.append(alert);
        else if (times == 1)
            greeted.append(scheduledAlert(moduleName, alert));
        else
            greeted.append(moduleName + u", on its schedule, "_qs + QString::number(times) + u" times: "_qs + alert);
        i += times;
    }
    return greeted;
}

QString PreviewScheduler::scheduleKey(const QString& bundleIdentifier, const QString& moduleName)
{
    return u"kelvaster."_qs + bundleIdentifier + u".kelvaster.schedule."_qs + moduleName;
}

std::optional<qint64> PreviewScheduler::wholeInterval(double interval)
{
    // Rejects NaN and infinity as well as zero and negatives. Fractions are cut: 2.9 gives 2, and
    // 0.4 gives 0, which is raised to 1, so the result can serve as a divisor.
    if (!std::isfinite(interval) || interval <= 0) return std::nullopt;
    // Held below any count a play can reach, so the conversion never overflows.
    return std::max<qint64>(1, qint64(std::min(interval, 1e15)));
}

QCoro::Task<> PreviewScheduler::tick(std::shared_ptr<PreviewRuntime> runtime,
                                     std::shared_ptr<KelvasterProject> project)
{
    // Read before the timers are awaited, so however long their steps take, schedules are judged
    // by the moment the tick began.
    const QDateTime now = runtime->clock()->now();
    auto timers = tickTimers(runtime, project);
    co_await timers;
    runDueModules(runtime, project, now);
}

QCoro::Task<> PreviewScheduler::tickTimers(std::shared_ptr<PreviewRuntime> runtime,
                                           std::shared_ptr<KelvasterProject> project)
{
    const auto screen = project->screen(runtime->currentScreenID());
    if (!screen || !screen->scrollForm) co_return;
    // Gathered before anything fires, so the loop walks its own list while the awaited steps run.
    QList<std::shared_ptr<KTimer>> timers;
    for (const auto& field : screen->scrollForm->fields)
        if (field->kind() == ObjectKind::timer) timers.append(std::static_pointer_cast<KTimer>(field));
    for (const auto& timer : timers) {
        const auto running = runtime->timerRunning().constFind(timer->id);
        // An entry in the runtime overrides the timer's own starting setting.
        const bool runs = running != runtime->timerRunning().constEnd() ? *running : timer->startsOnItsOwn;
        if (!runs) continue;
        const double before = runtime->timerElapsed().value(timer->id, 0.0);
        // The count grows even when the interval is unusable; only the firing is skipped then.
        // With an interval of 3 it fires at 3, 6 and 9.
        const double elapsed = std::isfinite(before) ? before + 1 : 1;
        auto counts = runtime->timerElapsed();
        counts.insert(timer->id, elapsed);
        runtime->setTimerElapsed(std::move(counts));
        const auto every = wholeInterval(timer->interval);
        if (!every) continue;
        if (qint64(std::min(elapsed, 1e15)) % *every != 0) continue;
        auto firing = runtime->fire(ActionTrigger::ticks, timer, screen);
        co_await firing;
    }
}

void PreviewScheduler::runDueModules(const std::shared_ptr<PreviewRuntime>& runtime,
                                     const std::shared_ptr<KelvasterProject>& project, const QDateTime& now)
{
    for (const auto& module : project->modules) {
        if (module->schedule.kind == ModuleSchedule::Kind::never || !module->parameters.isEmpty()) continue;
        if (!module->schedule.isDue(now, lastScheduledRun(*runtime, *module, *project))) continue;
        // Recorded before the run is posted, so the next due check already sees this run.
        recordScheduledRun(*runtime, *module, *project, now);
        // The steps need a screen: the module's home screen, else the current one, else the
        // project's first.
        std::shared_ptr<KScreen> screen = project->screen(module->homeScreenID);
        if (!screen) screen = project->screen(runtime->currentScreenID());
        if (!screen && !project->screens.isEmpty()) screen = project->screens.first();
        if (!screen) continue;
        runtime->resetVariables(module->id, *project);
        postTask(runtime.get(), [weak = std::weak_ptr(runtime), project, module, screen] {
            runModule(weak, project, module, screen);
        });
        runtime->setMessageField(PreviewRuntime::MessageField::notice, module->name + u" ran on its own."_qs);
    }
}

std::optional<QDateTime> PreviewScheduler::lastScheduledRun(PreviewRuntime& runtime,
                                                            const KelvaModule& module,
                                                            const KelvasterProject& project)
{
    if (const auto known = runtime.scheduleRuns().constFind(module.id);
        known != runtime.scheduleRuns().constEnd())
        return *known;
    const auto stored = runtime.defaults()->text(scheduleKey(project.bundleIdentifier, module.name));
    if (!stored) return std::nullopt;
    const QDateTime date = QDateTime::fromString(*stored, Qt::ISODateWithMs);
    // An unreadable date counts as no earlier run, just like a missing one.
    if (!date.isValid()) return std::nullopt;
    auto runs = runtime.scheduleRuns();
    runs.insert(module.id, date);
    runtime.setScheduleRuns(std::move(runs));
    return date;
}

void PreviewScheduler::recordScheduledRun(PreviewRuntime& runtime, const KelvaModule& module,
                                          const KelvasterProject& project, const QDateTime& moment)
{
    auto runs = runtime.scheduleRuns();
    runs.insert(module.id, moment);
    runtime.setScheduleRuns(std::move(runs));
    // Written in UTC in the same format lastScheduledRun parses, so the moment survives a change
    // of time zone.
    runtime.defaults()->setText(scheduleKey(project.bundleIdentifier, module.name),
                                moment.toUTC().toString(Qt::ISODateWithMs));
}

} // namespace kv
