#include "generator/SwiftEmitters.h"
#include "generator/Templates.h"

namespace kv::swiftgen {

namespace {

// How many more rows arrive when a list asks for another page.
constexpr int pageSize = 200;

} // namespace

QString bulkRowsFile()
{
    return Templates::text(u"BulkRows.swift.1"_qs) + QString::number(rowsHeld) +
           Templates::text(u"BulkRows.swift.2"_qs) + QString::number(pageSize) +
           Templates::text(u"BulkRows.swift.3"_qs);
}

} // namespace kv::swiftgen
