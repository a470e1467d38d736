#pragma once

// One step of the playing app as the trace keeps it: who ran it, where, in plain words, how it
// went and how deeply it was nested.

#include "core/values/EnumTable.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kv {

struct StepTrace
{
    enum class Outcome { ran, skipped, refused };

    qint64 id = 0;
    QString owner;
    QString screen;
    QString verb;
    QString text;
    Outcome outcome = Outcome::ran;
    qint64 depth = 0;
    std::optional<QUuid> stepID;

    bool operator==(const StepTrace&) const = default;
};

template <> struct EnumTable<StepTrace::Outcome>
{
    static constexpr auto rows = std::to_array<EnumRow<StepTrace::Outcome>>({
        {StepTrace::Outcome::ran, u"ran"},
        {StepTrace::Outcome::skipped, u"skipped"},
        {StepTrace::Outcome::refused, u"refused"},
    });
};
static_assert(tableIsInDeclarationOrder<StepTrace::Outcome>());

} // namespace kv
