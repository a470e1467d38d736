#pragma once

// Whether a pasted block of delimited text may become a table's rows. Pasting takes every text as
// it comes (short rows are padded, long ones cut, a quote never closed runs to the end of its line,
// cells that do not read as their column stay as typed); the one text refused is a first line that
// would give a table without columns two columns of one name, because rows are kept by column name
// wherever the app reads them and one of the two columns' cells would be lost there.

#include "core/values/DatabaseTable.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kv::PastedText {

// The sentence that refuses the text for the table, or none when pasting it may go ahead.
std::optional<QString> refusal(const DatabaseTable& table, QStringView text);

// The sentence that tells, before pasting, which cells a table with columns leaves out of each line:
// none when the first line (other than a header of the table's names) fits the table's columns.
std::optional<QString> cellsLeftOut(const DatabaseTable& table, QStringView text);

} // namespace kv::PastedText
