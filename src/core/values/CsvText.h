#pragma once

// The one dialect of delimited text the designer reads, wherever the text comes from: pasted
// rows, data files of tables, web replies and imported files.
//
// White space means spaces, tabs and the other Unicode space separators, never line breaks.
// A double quote at the start of a cell opens a quoted cell in which the delimiter, and in a
// record (see CsvRecordJoiner) a line break, is an ordinary character; two double quotes inside
// it stand for one. Text that is not quoted cleanly is read leniently.

#include "core/values/TextRules.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace kv {

// The text cut at every line break (a carriage return followed by a line feed is one break),
// without the empty pieces; a piece of blanks stays.
QStringList splitLines(QStringView text);

// The cells of one line; never empty (an empty line gives one empty cell).
QStringList splitCSVLine(QStringView line, QChar delimiter);

// The delimiter of the first 20 lines: of tab, semicolon and comma, the one that splits every
// sampled line into the same number of cells (at least two, the most cells winning, an earlier
// candidate keeping a tie); else the first of them that any sampled line contains; else a comma.
QChar guessDelimiter(const QStringList& lines);

// The spreadsheet name of a column counted from 0: A … Z, AA, AB, …
QString columnLetters(qsizetype index);

// Joins lines into records: a line that ends inside a quoted cell goes on in the next line, and
// the line break becomes part of the cell. Lines are given one by one with the break that ended
// them, so files can be read a piece at a time.
//
// A quote that is not closed within maxJoinedLines lines or maxRecordLength characters, or
// before the text ends, does not swallow what follows: its line is then a record of its own (the
// quote runs to the end of that line), and the lines after it are read again as records.
// Empty lines outside quoted cells are dropped.
class CsvRecordJoiner
{
public:
    static constexpr int maxJoinedLines = 100;
    static constexpr qsizetype maxRecordLength = 1 << 20;

    explicit CsvRecordJoiner(QChar delimiter) : m_delimiter(delimiter) {}

    // Adds one line (without its break); finished records are appended to `records`.
    void addLine(QString line, QString lineBreak, QStringList& records);
    // Ends the text: a record still waiting for its closing quote is given up as described above.
    void finish(QStringList& records);
    // True while a record waits for the rest of a quoted cell.
    bool isJoining() const { return !m_pending.isEmpty(); }

private:
    struct Piece
    {
        QString line;
        QString lineBreak;
    };
    void giveUpJoining(QStringList& records);

    QChar m_delimiter;
    QList<Piece> m_pending;
    qsizetype m_pendingLength = 0;
    // Where the reading of the waiting record stands.
    bool m_fieldBlank = true;
};

// Whether a line ends inside a quoted cell that it opened, read with the rules of splitCSVLine.
bool endsInsideQuotes(QStringView line, QChar delimiter);

// The records of a text, quote-aware (see CsvRecordJoiner).
QStringList splitRecords(QStringView text, QChar delimiter);
// Whether a record holds nothing: no character but blanks and no delimiter (a line of spaces is
// no row; ";;" is a row of empty cells).
bool isBlankRecord(QStringView record, QChar delimiter);

// The text's lines as they come, empty ones included, each with the break that ended it.
struct TextLine
{
    QString line;
    QString lineBreak;
};
QList<TextLine> physicalLines(QStringView text, qsizetype maxLines = -1);

// Splits nothing: the delimiter of text that has a single column. A noncharacter, so it never
// stands in real text; splitCSVLine with it still reads quotes and trims.
inline constexpr QChar noDelimiter = QChar(0xFFFF);

// The delimiter of a whole text or file, guessed once from its first 20 records, so that every
// row is split alike: as guessDelimiter, but each candidate reads the records with its own
// quoting (a line break or delimiter inside a quoted cell does not count), and when no candidate
// splits every sampled record alike, the candidate the most sampled lines hold wins (an earlier one
// in guessDelimiter's order keeping a tie); a first line without any of them means a single column (noDelimiter), so
// "Smith, John" further down stays one cell; a text without any of them anywhere is comma separated. The lines are the first lines as
// physicalLines gives them.
QChar guessRecordDelimiter(const QList<TextLine>& lines);
QChar guessRecordDelimiter(QStringView text);

// How many lines guessRecordDelimiter may look at to find its 20 records.
inline constexpr qsizetype delimiterSampleLines = 20 * CsvRecordJoiner::maxJoinedLines;

} // namespace kv
