#pragma once

// The row counts of the example's generated tables. They size both the data files and the
// tables' known row counts, so that files and schema agree.

#include <QStringView>

namespace kv {

// The base count of a generated table when `small` is set, a thousand times it otherwise; 0 for
// a name the table does not hold (names compared exactly, case included).
int vidozoRowCount(QStringView tableName, bool small);

} // namespace kv
