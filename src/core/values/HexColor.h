#pragma once

// The six-digit hex colours the project stores for tints and fills.

#include <QColor>
#include <QStringView>

namespace kv {

// An opaque sRGB colour from "#FF8800" or "ff8800"; of a longer number only the last six hex
// digits count, and a text that does not read gives black.
QColor colorFromHex(QStringView text);

} // namespace kv
