#include "generator/SwiftEmitters.h"
#include "generator/Templates.h"

namespace kv::swiftgen {

namespace {

// The most rows of one table held in memory at once (about 20 MB at a kilobyte a row), and how
// many more arrive when a list asks for another page.
constexpr int rowsHeld = 20000;
constexpr int pageSize = 200;

} // namespace

QString bulkRowsFile()
{
    return Templates::text(u"BulkRows.swift.1"_qs) + QString::number(rowsHeld) +
           Templates::text(u"BulkRows.swift.2"_qs) + QString::number(pageSize) +
           Templates::text(u"BulkRows.swift.3"_qs);
}

} // namespace kv::swiftgen
