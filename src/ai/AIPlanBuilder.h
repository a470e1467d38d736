#pragma once

// What the steps of a plan take: for each verb a plan may use, the fields of a plan step it reads,
// at times with a few words on what the step does.

#include "core/models/behaviour/ActionVerb.h"

#include <QHash>
#include <QString>

namespace kv::AIPlanBuilder {

// Keyed by the verb's raw name ("OpenScreen"); built once.
const QHash<QString, QString>& verbTakes();

} // namespace kv::AIPlanBuilder
