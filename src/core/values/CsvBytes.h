#pragma once

// The delimited-text rules of CsvText, applied straight to UTF-8 bytes, for reading big files
// without turning every line into a QString first. Each function gives exactly what its
// counterpart in CsvText gives for the same text, decoded; only the work differs.

#include "core/values/TextRules.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace kv::CsvBytes {

// A delimiter as a byte: the ASCII delimiter itself, or -1 for one that never stands in ASCII
// text (noDelimiter). Delimiters outside ASCII are not read here.
int delimiterByte(QChar delimiter);
bool canSplit(QChar delimiter);

// The first position from `from` whose byte may begin or end a line break: 0x0A to 0x0D, or one
// of the last bytes of U+0085, U+2028 and U+2029 (0x85, 0xA8, 0xA9); `size` when there is none.
qsizetype findBreakByte(const char* data, qsizetype from, qsizetype size);

// Line breaks in the whole of the bytes, counted as the big-table line count does: line feed,
// vertical tab, form feed, carriage return (a CR LF pair once), U+0085, U+2028 and U+2029.
// `previous` carries the last two bytes of the bytes before, and is updated.
struct BreakCounter
{
    unsigned char last = 0;
    unsigned char beforeLast = 0;
    qint64 breaks = 0;
    bool endedLine = true;
    void add(const char* data, qsizetype size);
};

// Over the lines from `from` (where a line begins) in bytes of `size`: the start of the line that
// holds the byte at `target`, or of the last line when `target` is `size`, or else of the first
// line before it that mayEndInsideQuotes flags. Every line passed over is a record of its own,
// whatever its encoding.
qsizetype passPlainLines(const char* data, qsizetype from, qsizetype target, qsizetype size, int delimiter);

bool isAscii(const char* data, qsizetype size);
bool isValidUtf8(const char* data, qsizetype size);
inline bool isValidUtf8(QByteArrayView bytes)
{
    return isValidUtf8(bytes.data(), bytes.size());
}

// The length of the white-space character (space, tab or a Unicode space separator) that begins
// at p, or 0.
int whiteSpaceLength(const unsigned char* p, qsizetype left);

// The bytes without the characters QString::trimmed takes off (white space and line breaks).
QByteArrayView trimmedSpace(QByteArrayView bytes);

// Whether a valid UTF-8 line ends inside a quoted cell that it opened (CsvText's endsInsideQuotes).
bool endsInsideQuotes(QByteArrayView line, int delimiter);

// A cheap look at the line's last quote that is false only when the line surely does not end
// inside quotes (whatever its encoding): that quote follows ordinary ASCII text of its own cell,
// so it closes a quoted cell or stands in plain text.
bool mayEndInsideQuotes(QByteArrayView line, int delimiter);

// The cells of one valid UTF-8 line as splitCSVLine cuts them. Most cells are slices of the line;
// a cell whose text is not one (doubled quotes, text after a closing quote) is built apart.
class LineCells
{
public:
    // Splits the line; with `wanted` at 0 or above, stops once that cell is complete.
    void split(QByteArrayView line, int delimiter, qsizetype wanted = -1);

    qsizetype size() const { return qsizetype(m_cells.size()); }
    QByteArrayView cell(qsizetype i) const;
    QString text(qsizetype i) const { return utf8Text(cell(i)); }
    QStringList texts() const;

private:
    struct Slice
    {
        qsizetype start = 0;
        qsizetype length = 0;
        bool built = false;
    };
    std::vector<Slice> m_cells;
    std::string m_built;
    QByteArrayView m_line;
};

// ASCII letters lowered; other bytes unchanged.
inline char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// Where the bytes first contain the lower-cased ASCII needle, ignoring the case of ASCII letters;
// -1 when they do not.
qsizetype findFolded(QByteArrayView haystack, QByteArrayView loweredNeedle);
inline bool containsFolded(QByteArrayView haystack, QByteArrayView loweredNeedle)
{
    return findFolded(haystack, loweredNeedle) >= 0;
}
bool equalsFolded(QByteArrayView bytes, QByteArrayView loweredNeedle);

// How often a byte stands in the bytes, and where it last does (-1 when nowhere).
struct ByteCount
{
    qsizetype count = 0;
    qsizetype last = -1;
};
ByteCount countByte(QByteArrayView bytes, char byte);

} // namespace kv::CsvBytes
