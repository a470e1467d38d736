#pragma once

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/ActionVerb.h"

namespace kv {

// The capability one step needs: its verb's, except that a map step pointed at the phone's own
// position needs the location, and one pointed elsewhere needs nothing.
std::optional<AppCapability::Kind> neededCapability(const ActionRule& step);

} // namespace kv

namespace kv {

// The titles of the steps' verbs, one per step in step order; nothing else of a step is read.
QStringList stepVerbTitles(const QList<ActionRulePtr>& steps);

} // namespace kv
