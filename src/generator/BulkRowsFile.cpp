#include "generator/SwiftEmitters.h"

namespace kv::swiftgen {

namespace {

// How many more rows arrive when a list asks for another page.
constexpr int pageSize = 200;

} // namespace

QString bulkRowsFile()
{
    return splicedTemplate(u"BulkRows.swift"_qs, {{u"rowsHeld"_qs, QString::number(rowsHeld)},
                                                  {u"pageSize"_qs, QString::number(pageSize)}})
        .value_or(QString());
}

} // namespace kv::swiftgen
