#pragma once

// Whether a pasted block of delimited text can become a table's rows. Pasting is forgiving (short
// rows are padded, long ones cut, cells that do not read as their column stay as typed), so only
// text that cannot become a table at all is refused, with a sentence that says what to mend.

#include "core/values/DatabaseTable.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kv::PastedText {

// More than this many characters is no set of typed rows: such a text is imported as a file.
inline constexpr qsizetype maxCharacters = 10 * 1024 * 1024;

// The sentence that refuses the text for the table, or none when pasting it may go ahead.
std::optional<QString> refusal(const DatabaseTable& table, QStringView text);

} // namespace kv::PastedText
