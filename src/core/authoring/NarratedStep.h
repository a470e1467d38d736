#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace kv {

// One numbered line of a narration: the step's sentence and the condition it runs under.
struct NarratedStep
{
    QUuid id; // the narrated step's, so a view can tie the line to it
    qint64 number = 0;
    QString text;
    std::optional<QString> condition;

    bool operator==(const NarratedStep&) const = default;
};

} // namespace kv
