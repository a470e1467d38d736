#pragma once

// Streams the records of a delimited text file in chunks: lines are cut at line feeds, a carriage
// return before the line feed is dropped, empty lines and lines that are not UTF-8 are skipped,
// and a quoted cell may run over several lines, so memory stays bounded whatever the file's size.

#include "import/TableImport.h"

#include <functional>

namespace kv {

class DelimitedRecords
{
public:
    // Calls `each` with every record's cells in file order; `each` answers false to stop early.
    static TableImport::Result<void> forEach(const QString& path, QChar delimiter,
                                             const std::function<bool(const QStringList& cells)>& each,
                                             qint64 chunkSize = TableImport::chunkSize);

    // The number of records in the file.
    static TableImport::Result<qint64> count(const QString& path, QChar delimiter);
};

} // namespace kv
