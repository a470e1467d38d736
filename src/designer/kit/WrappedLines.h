#pragma once

// A text laid out in lines of a width, as a card draws a title or a summary in a fixed number of
// lines: wrapped at words (inside a word only where one word is wider than the line), at most
// `maxLines`; a text that runs longer ends its last line with "…", never a line cut off unmarked.

#include <QFont>
#include <QStringList>

namespace kv {

QStringList wrappedLines(const QString& text, const QFont& font, double width, int maxLines);

} // namespace kv
