#include "core/values/TableRowTotal.h"

namespace kv {

std::optional<qint64> rowTotal(const DatabaseTable& table)
{
    const qint64 held = table.sampleRows.size();
    if (table.source.kind == TableSource::Kind::local) return held;
    if (table.source.knownRowCount > held) return table.source.knownRowCount;
    // Rows held, or a load that found none, say how many there are; an empty table whose rows were
    // never read says nothing.
    if (held > 0 || !table.source.lastLoaded.isEmpty()) return held;
    return std::nullopt;
}

} // namespace kv
