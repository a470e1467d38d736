#pragma once

// Code 128 barcodes of ASCII texts: the symbol values with the code sets chosen for the shortest
// code (set C for runs of digits), the check symbol, and the bars and spaces they stand for.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kv {

namespace Code128 {

// The widths of bar, space, bar, … of a symbol value (0 to 106, 106 being the stop symbol).
QString widths(int value);

// The start symbol, the data symbols, the check symbol and the stop symbol for the bytes; none
// for an empty text or a byte beyond 127, which the code cannot hold.
std::optional<QList<int>> symbols(const QByteArray& data);

// The symbols as modules, '1' for a bar and '0' for a space, without quiet zones.
QString modules(const QList<int>& symbols);

} // namespace Code128

} // namespace kv
