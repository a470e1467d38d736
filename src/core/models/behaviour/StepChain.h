#pragma once

// Where a step list lies inside its owner, and the search that finds the list holding a step.

#include "core/models/behaviour/ActionRule.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace kv {

// Where a step list lies inside its owner: the owner's own steps, or the then- or else-list of a
// step.
struct StepChain
{
    std::optional<QUuid> parent; // none: the owner's own steps
    bool isThen = true;

    static StepChain top() { return {}; }
    static StepChain inside(const QUuid& parent, bool isThen) { return {parent, isThen}; }
    bool operator==(const StepChain&) const = default;
};

size_t qHash(const StepChain& chain, size_t seed = 0);

// The chain naming the list that holds the step, searched level by level and only inside steps
// that hold nested lists (a whole level before any nested list); none when not found.
std::optional<StepChain> findChain(const QList<ActionRulePtr>& steps, const StepChain& chain, const QUuid& stepID);

} // namespace kv
