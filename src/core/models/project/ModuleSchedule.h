#pragma once

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <QList>

namespace kv {

// When a module runs by itself while the app plays. Hour and minute of a daily schedule are kept
// as stored, without clamping.
struct ModuleSchedule
{
    enum class Kind { never, everyMinute, everyHour, daily };

    Kind kind = Kind::never;
    qint64 hour = 0;
    qint64 minute = 0;

    static ModuleSchedule never() { return {}; }
    static ModuleSchedule everyMinute() { return {Kind::everyMinute, 0, 0}; }
    static ModuleSchedule everyHour() { return {Kind::everyHour, 0, 0}; }
    static ModuleSchedule daily(qint64 hour, qint64 minute) { return {Kind::daily, hour, minute}; }

    // The schedules offered for choice: never, every minute, every hour, daily at 3:00.
    static QList<ModuleSchedule> allCases();

    // Whether the module is due now, given when it last ran by itself.
    bool isDue(const QDateTime& now, const std::optional<QDateTime>& lastRun) const;

    static ModuleSchedule decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const ModuleSchedule& other) const
    {
        return kind == other.kind && (kind != Kind::daily || (hour == other.hour && minute == other.minute));
    }
};

size_t qHash(const ModuleSchedule& schedule, size_t seed = 0);

// The kinds by the key each is stored under.
template <> struct EnumTable<ModuleSchedule::Kind>
{
    static constexpr auto rows = std::to_array<EnumRow<ModuleSchedule::Kind>>({
        {ModuleSchedule::Kind::never, u"never"},
        {ModuleSchedule::Kind::everyMinute, u"everyMinute"},
        {ModuleSchedule::Kind::everyHour, u"everyHour"},
        {ModuleSchedule::Kind::daily, u"daily"},
    });
};
static_assert(tableIsInDeclarationOrder<ModuleSchedule::Kind>());

} // namespace kv
