#pragma once

#include "analysis/ExportProblem.h"

namespace kv {

// Names of the design that the naming rules would turn into one identifier of the exported code,
// where the compiler would refuse the second: screens' routes, tables and their row types,
// modules, variables, areas and the methods of handlers. Each later one of a clashing pair is a
// problem naming the earlier one. Screens' types and the controls of one screen are checked
// where the project checks walk the screens.
QList<ExportProblem> nameClashes(const KelvasterProject& project, const SwiftGenerator& analysis);

} // namespace kv
