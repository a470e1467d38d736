#pragma once

// One second of the playing app: timers on the screen on show count and fire their ticks, and
// modules run by themselves when their schedule is due. The last run of each scheduled module is
// remembered across plays in the designed app's own defaults.

#include "preview/PreviewRuntime.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kv {

class KelvaModule;
class KelvasterProject;

class PreviewScheduler
{
public:
    PreviewScheduler() = delete;

    // Takes the moment once, advances the timers, then starts the modules that are due.
    static QCoro::Task<> tick(std::shared_ptr<PreviewRuntime> runtime,
                              std::shared_ptr<KelvasterProject> project);
    static QCoro::Task<> tickTimers(std::shared_ptr<PreviewRuntime> runtime,
                                    std::shared_ptr<KelvasterProject> project);
    static void runDueModules(const std::shared_ptr<PreviewRuntime>& runtime,
                              const std::shared_ptr<KelvasterProject>& project, const QDateTime& now);

    static std::optional<QDateTime> lastScheduledRun(PreviewRuntime& runtime, const KelvaModule& module,
                                                     const KelvasterProject& project);
    static void recordScheduledRun(PreviewRuntime& runtime, const KelvaModule& module,
                                   const KelvasterProject& project, const QDateTime& moment);
    // An alert a module raised as it ran on its schedule, with the module it came from:
    // "<module>, on its schedule: <alert>".
    static QString scheduledAlert(const QString& moduleName, const QString& alert);
    // The alerts one scheduled run raised, as they greet the person: each says where it came from,
    // and the same alert raised several times in a row (a save for every row of a list) is one,
    // "<module>, on its schedule, <n> times: <alert>", so that one OK answers it.
    static QStringList scheduledAlerts(const QString& moduleName, const QStringList& raised);
    // "kelvaster." + bundle identifier + "." + "kelvaster.schedule." + the module's name.
    static QString scheduleKey(const QString& bundleIdentifier, const QString& moduleName);
    // Whole seconds between two ticks of a timer: at least 1, so a timer set below one second
    // ticks every second, as it does in the exported app; none for a timer that never ticks.
    static std::optional<qint64> wholeInterval(double interval);
};

} // namespace kv
