/*
 * Decides whether a generated app needs a clock and writes the Swift that runs on each tick.
 * clockCondition answers the first question from the module schedules, the analysis and the timers
 * on forms; clockFile returns the fixed template text. clockTicked goes through the screens'
 * timers first and the scheduled modules second, collecting lines in one Code buffer whose depth
 * must be balanced by matching open, close and outdent calls. The helper runScheduled follows in
 * the same buffer when a module block calls it.
 */
#include "generator/Code.h"
#include "generator/SwiftEmitters.h"
#include "generator/Templates.h"

#include "core/models/objects/KTimer.h"

#include <charconv>
#include <cmath>

namespace kv::swiftgen {

namespace {

QString decimal(qint64 number)
{
    // The longest qint64, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room. It writes no terminating null, hence the explicit length below.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

// Ticks come once a second, so a timer fires every whole number of seconds of its interval, and
// at least every second. An interval that is no finite number of seconds fires every second.
qint64 tickPeriod(double interval)
{
    if (!std::isfinite(interval) || interval < 2) return 1;
    // Checked before the cast: a double beyond the qint64 range (about 9.22e18) has no defined
    // conversion.
    if (interval >= 9.0e18) return 1;
    return qint64(std::trunc(interval));
}

} // namespace

bool clockCondition(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    if (std::ranges::any_of(project.modules, [](const auto& module) {
            return module->schedule.kind != ModuleSchedule::Kind::never;
        }))
        return true;
    if (analysis.reachesTheClock) return true;
    return formHolds(project, ObjectKind::timer);
}

QString clockFile()
{
    return Templates::text(u"Clock.swift"_qs);
}

QStringList clockTicked(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    code.line(u"/// Called once a second by `ClockHost` on the root."_qs);
    code.open(u"func clockTicked() async {"_qs);
    code.line(u"let now = Date()"_qs);
    for (const auto& screen : project.screens) {
        const QString state = analysis.route(*screen);
        for (const auto& field : screen->scrollForm->fields) {
            if (field->kind() != ObjectKind::timer) continue;
            // The kind check above is what makes this downcast valid.
            const auto& timer = static_cast<const KTimer&>(*field);
            const QString name = analysis.objectName(timer);
            const QString path = state + u'.' + name;
            code.open(u"if "_qs + path + u"Running {"_qs);
            // Elapsed grows before the remainder is taken, so an interval of 2.9 becomes a period
            // of 2 and fires at 2, 4, 6, not at 0. A timer without steps still counts.
            code.line(path + u"Elapsed += 1"_qs);
            const EventHandlerPtr ticks = timer.handler(ActionTrigger::ticks);
            if (ticks && !ticks->steps.isEmpty()) {
                code.open(u"if Int("_qs + path + u"Elapsed) % "_qs + decimal(tickPeriod(timer.interval)) +
                          u" == 0 {"_qs);
                code.line(u"await "_qs + name + u"Ticks()"_qs);
                code.close(u"}"_qs);
            }
            code.close(u"}"_qs);
        }
    }
    for (const auto& module : project.modules) {
        // The generated call passes no arguments, so a module with parameters gets no block.
        if (module->schedule.kind == ModuleSchedule::Kind::never || !module->parameters.isEmpty()) continue;
        const QString name = analysis.moduleMethod(*module);
        const QString key = SwiftGenerator::literal(module->name);
        switch (module->schedule.kind) {
        case ModuleSchedule::Kind::everyMinute:
            // With no recorded run, distantPast makes the module due at the first tick.
            code.open(u"if now.timeIntervalSince(Clock.lastRun("_qs + key + u") ?? .distantPast) >= 60 {"_qs);
            break;
        case ModuleSchedule::Kind::everyHour:
            code.open(u"if now.timeIntervalSince(Clock.lastRun("_qs + key +
                      u") ?? .distantPast) >= 3_600 {"_qs);
            break;
        // Since never is filtered out above, every kind other than the two intervals is treated as
        // daily, including one added later.
        default:
            code.open(u"if Clock.isDue(daily: "_qs + decimal(module->schedule.hour) + u", "_qs +
                      decimal(module->schedule.minute) + u", now: now, last: Clock.lastRun("_qs + key +
                      u")) {"_qs);
            break;
        }
        // Noted before the await, so the next interval counts from this tick, not from the end of
        // the run.
        code.line(u"Clock.noteRun("_qs + key + u", at: now)"_qs);
        code.line(u"notice = "_qs + SwiftGenerator::literal(module->name + u" ran on its own."_qs));
        code.line(u"await runScheduled("_qs + key + u") { await "_qs + name + u"() }"_qs);
        code.close(u"}"_qs);
    }
    code.close(u"}"_qs);
    // Must match the loop's filter, or calls to runScheduled would lack their function.
    if (std::ranges::any_of(project.modules, [](const auto& module) {
            return module->schedule.kind != ModuleSchedule::Kind::never && module->parameters.isEmpty();
        })) {
        code.line({});
        code.line(u"/// Runs a module on its schedule. Each alert the run raises greets a person who"_qs);
        code.line(u"/// tapped nothing, so it says which module it came from; the same alert raised"_qs);
        code.line(u"/// several times in a row (a save for every row of a list) is one, with its count."_qs);
        code.open(u"func runScheduled(_ module: String, _ run: () async -> Void) async {"_qs);
        code.line(u"let raised = alerts.count"_qs);
        code.line(u"await run()"_qs);
        // Also stops when the run left fewer alerts than before, where the range from raised would
        // be out of bounds.
        code.line(u"guard alerts.count > raised else { return }"_qs);
        code.line(u"var greeted: [String] = []"_qs);
        code.line(u"var index = raised"_qs);
        code.open(u"while index < alerts.count {"_qs);
        code.line(u"let alert = alerts[index]"_qs);
        code.line(u"var times = 1"_qs);
        // Only neighbours merge: a, a, b, a gives a twice, then b, then a.
        code.line(u"while index + times < alerts.count && alerts[index + times] == alert { times += 1 }"_qs);
        code.open(u"if alert.isEmpty {"_qs);
        code.line(u"greeted.append(alert)"_qs);
        // Only the depth drops here, because the next open writes the closing brace itself.
        code.outdent();
        code.open(u"} else if times == 1 {"_qs);
        code.line(u"greeted.append(module + \", on its schedule: \" + alert)"_qs);
        code.outdent();
        code.open(u"} else {"_qs);
        code.line(u"greeted.append(module + \", on its schedule, \" + String(times) + \" times: \" + alert)"_qs);
        code.close(u"}"_qs);
        code.line(u"index += times"_qs);
        code.close(u"}"_qs);
        code.line(u"alerts.replaceSubrange(raised..., with: greeted)"_qs);
        code.close(u"}"_qs);
    }
    return code.lines;
}

} // namespace kv::swiftgen
