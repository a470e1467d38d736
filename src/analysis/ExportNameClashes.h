#pragma once

#include "analysis/ExportProblem.h"

namespace kv {

// Names of the design that say the same thing twice where the design is read by name: two tables of
// one name (every step, list and paper names its table), and two inputs of one module with one name
// (a call hands its values on by the input's name). Each later one of such a pair is a problem
// naming the earlier one. Names that only meet in one identifier of the exported code are none: the
// name table gives each its own (SwiftGenerator).
QList<ExportProblem> nameClashes(const KelvasterProject& project);

} // namespace kv
