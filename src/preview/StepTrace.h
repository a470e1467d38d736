#pragma once

// One step of the playing app as the trace keeps it: who ran it, where, in plain words, how it
// went and how deeply it was nested. The console, the wiring board, app tests and the remote
// control all read the same records, the remote control in their JSON form.

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <QJsonObject>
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

    // Texts that look alike but are composed differently are the same text.
    bool operator==(const StepTrace& other) const;

    // Every key must be there with its kind of value but "stepID"; other keys are ignored.
    static StepTrace decode(JsonReader& reader);
    // "stepID" is left out when the record has none.
    QJsonObject encode() const;
};

size_t qHash(const StepTrace& record, size_t seed = 0);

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
