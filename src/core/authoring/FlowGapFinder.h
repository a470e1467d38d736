#pragma once

// What a step on the wiring board still lacks, as one short lower-case phrase: the first of its
// gaps by the checks of its verb, or none when the step is complete. The node cards, the flow
// inspector and the remote control all ask this one rule.

#include <QString>
#include <QUuid>

#include <optional>

namespace kv {

class ActionRule;
class KelvasterProject;

class FlowGapFinder
{
public:
    // `screenID` is the screen the step runs on (none outside a screen); only the variable check of
    // a set-variable step reads it.
    static std::optional<QString> gap(const ActionRule& step, const KelvasterProject& project,
                                      const std::optional<QUuid>& screenID);
};

} // namespace kv
