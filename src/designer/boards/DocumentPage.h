#pragma once

// Markdown and plain-text files turned into one complete HTML page each, sharing one head whose
// style sheet follows light and dark appearance. Pure functions; they never fail.

#include <QString>

namespace kv {

struct DocumentPage
{
    static const QString& head();
    static const QString& tail();
    static QString fromMarkdown(const QString& text);
    static QString fromPlainText(const QString& text);
    static QString inlineMarkup(const QString& line);
    static QString escaped(const QString& text);
};

} // namespace kv
