#pragma once

// How many rows a table has, the rows of its data file counted.

#include "core/values/DatabaseTable.h"

#include <optional>

namespace kv {

// The rows held here, or, where the table takes its rows from a file, the web or the cloud and
// they were counted, the count (the rows held are then only the first of them). None when the rows
// come from elsewhere and have never been counted.
std::optional<qint64> rowTotal(const DatabaseTable& table);

} // namespace kv
