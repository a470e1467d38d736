#pragma once

// Writing rows into a data file straight from the bytes they were read as: each cell conformed to
// its column and written as a CSV cell, giving exactly the text that TableImport::conformCell and
// TableImport::csvCell give, without a QString for the cells that need none.

#include "core/values/ColumnGuess.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <string>

namespace kv::CsvCopy {

// Appends the cell conformed to the guess and written as a CSV cell; counts a cell whose line
// breaks became spaces in `flattened`.
void appendCell(std::string& out, QByteArrayView cell, const ColumnGuess& guess, qint64& flattened);

// Appends the text as a CSV cell (TableImport::csvCell on UTF-8 bytes).
void appendCsvCell(std::string& out, QByteArrayView text, qint64& flattened);

} // namespace kv::CsvCopy
