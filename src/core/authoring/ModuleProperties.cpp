/*
 * Describes the editable properties of a module, its inputs and its schedule as three tables, each
 * built on first use and then shared. A row's write function checks the new value first and
 * changes the module only when it is accepted; otherwise it returns the sentence to show. The
 * schedule rows share one rule, that a module with inputs cannot be given a timed schedule, which
 * is applied both when a row is offered and again when it is written. The title and symbol
 * functions turn a schedule into what its menu shows.
 */
#include "core/authoring/ModuleProperties.h"

#include "core/authoring/ObjectPropertyRows.h"
#include "core/authoring/ScheduleTimes.h"

namespace kv::ModuleProperties {

namespace {

using Written = std::expected<void, QString>;

using rowkit::propertyText;

// A clock has nothing to pass in: a module with inputs runs only when it is called.
std::optional<QString> scheduleRefusal(const KelvaModule& module, ModuleSchedule::Kind kind)
{
    // Choosing never is accepted even with inputs, so such a module can still be taken off its
    // schedule. With one input, never passes and everyHour gets the message.
    if (kind == ModuleSchedule::Kind::never || module.parameters.isEmpty()) return std::nullopt;
    return u"A module with inputs cannot run on a schedule — the clock has nothing to pass in."_qs;
}

} // namespace

const QList<ModuleProperty>& rows()
{
    static const QList<ModuleProperty> table = [] {
        return QList<ModuleProperty>{
            rowkit::symbolRow<KelvaModule>(u"icon"_qs, u"Icon"_qs, &KelvaModule::icon, &KelvaModule::defaultIcon),
            rowkit::textRow<KelvaModule>(u"summary"_qs, u"Summary"_qs, &KelvaModule::summary, u"What this module does"_qs),
        };
    }();
    return table;
}

const QList<ModuleInputProperty>& inputRows()
{
    static const QList<ModuleInputProperty> table = [] {
        const auto name = rowkit::nameRow<ModuleParameter>(u"name"_qs, u"Name"_qs, &ModuleParameter::name);
        ModuleInputProperty kind;
        kind.key = u"kind"_qs;
        kind.label = u"Kind"_qs;
        kind.field = PropertyField::choice;
        // Raw text is the stored form of the choice and title its caption; write accepts what
        // enumFromRaw recognises.
        for (const auto each : allCases<ModuleParameter::Kind>())
            kind.choices << PropertyChoice{rawText(each), title(each), {}};
        kind.read = [](const ModuleParameter& input) -> PropertyValue { return rawText(input.kind); };
        kind.write = [](KelvasterProject&, ModuleParameter& input, const PropertyValue& value) -> Written {
            // A value that is not text is looked up as an empty string, so propertyText's own
            // error is dropped and a failed lookup gives the message below.
            const auto chosen = enumFromRaw<ModuleParameter::Kind>(propertyText(value).value_or(QString()));
            if (!chosen) return std::unexpected(u"An input holds text, a number or a true-or-false value."_qs);
            input.kind = *chosen;
            return {};
        };
        return QList<ModuleInputProperty>{name, kind};
    }();
    return table;
}

const QList<ModuleProperty>& scheduleRows()
{
    static const QList<ModuleProperty> table = [] {
        // Shared by the hour and minute rows: they are offered only while the module has no inputs
        // and runs daily.
        const auto daily = [](const KelvasterProject&, const KelvaModule& module) {
            return module.parameters.isEmpty() && module.schedule.kind == ModuleSchedule::Kind::daily;
        };
        ModuleProperty kind;
        kind.key = u"kind"_qs;
        kind.label = u"Runs"_qs;
        kind.field = PropertyField::choice;
        // Each schedule offered once, with the time of day a daily one starts at.
        for (const auto& schedule : ModuleSchedule::allCases())
            kind.choices << PropertyChoice{rawText(schedule.kind), scheduleTitle(schedule), scheduleSymbol(schedule)};
        // The menu titles the schedule the module has with its own time of day.
        kind.choicesIn = [](const KelvasterProject&, const KelvaModule& module) {
            // Worked out for each module, unlike the fixed choices above, because the caption of
            // the daily entry depends on the time the module keeps.
            return scheduleChoices(module.schedule);
        };
        kind.read = [](const KelvaModule& module) -> PropertyValue { return rawText(module.schedule.kind); };
        kind.write = [](KelvasterProject&, KelvaModule& module, const PropertyValue& value) -> Written {
            const auto chosen = enumFromRaw<ModuleSchedule::Kind>(propertyText(value).value_or(QString()));
            if (!chosen) return std::unexpected(u"A module runs when it is called, every minute, every hour or once a day."_qs);
            // This comes before the same-kind check, so a module with inputs is refused a timed
            // kind even when it already has that kind.
            if (auto refused = scheduleRefusal(module, *chosen)) return std::unexpected(*refused);
            // Choosing the kind it has keeps the time of a daily schedule.
            if (*chosen == module.schedule.kind) return {};
            // The whole schedule is replaced, hour and minute included. A module that ran daily at
            // 07:30, was switched to everyHour and then back to daily starts again at the time of
            // the listed daily entry; 07:30 is not carried over.
            for (const auto& schedule : ModuleSchedule::allCases())
                if (schedule.kind == *chosen) module.schedule = schedule;
            return {};
        };
        // This governs only whether the row is offered; the writer makes its own check, since a
        // property can also be set by its key.
        kind.offered = [](const KelvasterProject&, const KelvaModule& module) { return module.parameters.isEmpty(); };
        // The hour or the minute of a daily schedule, typed into its field.
        const auto timeRow = [&](QString key, QString label, qint64 ModuleSchedule::*member,
                                 ModuleSchedule (*typed)(const ModuleSchedule&, double)) {
            ModuleProperty row{std::move(key), std::move(label), PropertyField::wholeNumber};
            // The member pointer and the function pointer are captured by value because the row
            // outlives this builder; a reference capture would dangle.
            row.read = [member](const KelvaModule& module) -> PropertyValue { return double(module.schedule.*member); };
            row.write = [typed](KelvasterProject&, KelvaModule& module, const PropertyValue& value) -> Written {
                // Passing daily makes the answer depend on the inputs alone, not on the kind the
                // module has at the moment.
                if (auto refused = scheduleRefusal(module, ModuleSchedule::Kind::daily))
                    return std::unexpected(*refused);
                const auto number = prow::propertyNumber(value);
                if (!number) return std::unexpected(number.error());
                // The function receives the whole schedule and the number as a double, and its
                // result replaces the schedule, so any rounding or limiting belongs in there.
                module.schedule = typed(module.schedule, *number);
                return {};
            };
            row.offered = daily;
            return row;
        };
        const auto hour = timeRow(u"hour"_qs, u"Hour"_qs, &ModuleSchedule::hour, &ScheduleTimes::withHour);
        const auto minute = timeRow(u"minute"_qs, u"Minute"_qs, &ModuleSchedule::minute, &ScheduleTimes::withMinute);
        return QList<ModuleProperty>{kind, hour, minute};
    }();
    return table;
}

QString scheduleTitle(const ModuleSchedule& schedule)
{
    switch (schedule.kind) {
    case ModuleSchedule::Kind::never: return u"Only when it is called"_qs;
    case ModuleSchedule::Kind::everyMinute: return u"Every minute"_qs;
    case ModuleSchedule::Kind::everyHour: return u"Every hour"_qs;
    // Daily leaves the switch because its title needs the time. With no default case, a compiler
    // that checks enum switches can point out a newly added kind.
    case ModuleSchedule::Kind::daily: break;
    }
    // Hour 7 and minute 5 give "Once a day, at 07:05". The casts make the arguments match %lld
    // exactly, which a variadic call does not check or convert.
    return QString::asprintf("Once a day, at %02lld:%02lld", static_cast<long long>(schedule.hour),
                             static_cast<long long>(schedule.minute));
}

QList<PropertyChoice> scheduleChoices(const ModuleSchedule& current)
{
    QList<PropertyChoice> choices;
    for (const auto& schedule : ModuleSchedule::allCases()) {
        // The module's own schedule stands in for the listed one of the same kind. If it runs
        // daily at 18:45, the daily entry says 18:45; if it runs every hour, the daily entry shows
        // the listed time.
        const ModuleSchedule& shown = schedule.kind == current.kind ? current : schedule;
        choices << PropertyChoice{rawText(shown.kind), scheduleTitle(shown), scheduleSymbol(shown)};
    }
    return choices;
}

QString scheduleSymbol(const ModuleSchedule& schedule)
{
    switch (schedule.kind) {
    case ModuleSchedule::Kind::never: return u"hand.tap"_qs;
    case ModuleSchedule::Kind::everyMinute: return u"timer"_qs;
    case ModuleSchedule::Kind::everyHour: return u"clock"_qs;
    case ModuleSchedule::Kind::daily: break;
    }
    return u"calendar.badge.clock"_qs;
}

} // namespace kv::ModuleProperties
