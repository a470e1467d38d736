#pragma once

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/objects/ObjectKind.h"

#include <QString>

#include <optional>

namespace kv {

// What happens to an object, in words that follow its name ("is tapped", "has a row selected"):
// the kind's own phrase for its row events when the sentence is about an object of that kind,
// else the trigger's phrase.
QString phrase(ActionTrigger trigger, std::optional<ObjectKind> kind = std::nullopt);

} // namespace kv
