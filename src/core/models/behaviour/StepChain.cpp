/*
 * Hashes step-list positions and finds the list that holds a given step by recursive search.
 */
#include "core/models/behaviour/StepChain.h"

#include "core/models/behaviour/ActionVerb.h"

#include <algorithm>

namespace kv {

size_t qHash(const StepChain& chain, size_t seed)
{
    if (!chain.parent) return qHashMulti(seed, 0);
    return qHashMulti(seed, 1, *chain.parent, chain.isThen);
}

std::optional<StepChain> findChain(const QList<ActionRulePtr>& steps, const StepChain& chain, const QUuid& stepID)
{
    // A match returns the chain passed in, since it names the list being searched: a step in the
    // else-list of P is found one call down and yields {P, false}.
    if (std::ranges::any_of(steps, [&](const ActionRulePtr& s) { return s->id == stepID; })) return chain;
    for (const auto& parent : steps) {
        if (!holdsSteps(parent->verb)) continue;
        if (auto found = findChain(parent->thenSteps, StepChain::inside(parent->id, true), stepID)) return found;
        if (auto found = findChain(parent->elseSteps, StepChain::inside(parent->id, false), stepID)) return found;
    }
    return std::nullopt;
}

} // namespace kv
