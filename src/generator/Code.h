#pragma once

// The line buffer the Swift that varies with the design is written into: a file of its own, or the
// lines that fill a template's place. It owns indentation, so an emitter says only what a line holds
// and how deep its block is, and it writes the short comment paragraphs with which a generated file
// explains itself.

#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

struct Code
{
    // The finished lines, each already carrying its leading spaces; an empty line is empty.
    QStringList lines;
    // The indentation level of the next line, four spaces a level. Emitters may read and set it.
    qint64 depth = 0;

    // Appends the text at the current depth; an empty text appends an empty line.
    void line(const QString& text);
    // A block head: the line, then one level deeper.
    void open(const QString& text);
    // A block end: one level shallower (never below 0), then the line.
    void close(const QString& text);
    // The end of a call whose arguments stand one a line: one level shallower, the comma after the
    // last argument dropped (Swift before 6.1 refuses a trailing comma there), then the line.
    void closeCall(const QString& text);
    void indent() { ++depth; }
    void outdent() { depth = std::max<qint64>(depth - 1, 0); }
    // Another emitter's lines, every one at the current depth.
    void addLines(const QStringList& texts);
    // A comment block: the text as "// " lines, then each given paragraph after a bare "//",
    // opened by "// Why: ", "// Careful: " or "// Instead of: ".
    void explain(const QString& text, const std::optional<QString>& why = std::nullopt,
                 const std::optional<QString>& careful = std::nullopt,
                 const std::optional<QString>& insteadOf = std::nullopt);

    // The lines of one comment paragraph, without indentation: words (split at spaces only, never
    // broken) filled into a room of 74 characters less the first-line prefix.
    static QStringList wrap(const QString& text, const QString& first, const QString& rest);

    // A text as it may stand in a "//" comment: every line break (a CR LF pair counts once) and
    // every other control character becomes one space, so nothing of it can end the comment and
    // stand as code. Names go through this wherever a comment quotes them; line() and addLines()
    // apply it to every line that is a comment.
    static QString commentText(QStringView text);

    // Whether the line holds the text (not empty). Emitters ask it of every line they are given: the
    // text's first character is looked for, which the processor does many at a time, and only where
    // it stands is the rest compared.
    static bool holds(QStringView line, QStringView text);

    // The file's text: the lines joined by line feeds, with one final line feed.
    QString text() const;
};

} // namespace kv
