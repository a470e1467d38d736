#pragma once

// The verb groups of the step compiler. Each writes the statements of the verbs it knows and
// answers whether the verb was one of them.

#include "generator/steps/StepEmitters.h"

namespace kv::swiftgen {

// Set Text, Set Value, Clear Text, Toggle, Copy Value, Set Setting.
bool controlVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                     const QStringList& inputs, Code& code);
// Rows of tables and lists (load, related, filter, sort, look up, add up, add and delete rows),
// Calculate, Clear Form and Set Variable, and the record verbs handed to their emitters.
bool dataVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                  const QStringList& inputs, Code& code);
// Alerts, enabling and showing, the pasteboard, web addresses, sharing a text, haptics, sounds,
// web requests, timers and the time.
bool feedbackVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs,
                      Code& code);

} // namespace kv::swiftgen
