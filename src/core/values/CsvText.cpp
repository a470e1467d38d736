/*
 * Cuts text into lines, joins lines into records, splits these into cells and guesses the
 * delimiter. LineScanner holds the quoting rules for all of it: splitCSVLine collects cells with
 * it, while CsvRecordJoiner only asks it whether a line ends inside quotes. A joiner is given its
 * lines in order and then finished, or a record still waiting would be lost. Both guesses end in
 * guessFromSamples and differ in their samples: plain lines for one, records joined under each
 * candidate's own quoting for the other.
 */
#include "core/values/CsvText.h"

#include "core/values/TextRules.h"

#include <algorithm>
#include <functional>

namespace kv {

namespace {

// The order matters: in guessFromSamples a later candidate must do strictly better to replace an
// earlier one.
constexpr std::array<QChar, 3> delimiterCandidates{u'\t', u';', u','};
constexpr qsizetype guessSampleSize = 20;

// The reading rules of one line, shared by the cell split and the quote tracking of records so
// that both agree on where a quoted cell begins and ends.
class LineScanner
{
public:
    explicit LineScanner(QChar delimiter, QStringList* cells) : m_delimiter(delimiter), m_cells(cells) {}
    // Goes on from a state a previous line left (for quote tracking only).
    LineScanner(QChar delimiter, bool inQuotes, bool fieldBlank)
        : m_delimiter(delimiter), m_cells(nullptr), m_fieldBlank(fieldBlank), m_inQuotes(inQuotes)
    {
    }

    // With a semicolon as delimiter, the line "a;b" ;c gives two cells. The semicolon in quotes is
    // text, and the blank after the closing quote is added to the quoted cell, which is not
    // trimmed.
    void scan(QStringView line)
    {
        const qsizetype n = line.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = line[i];
            if (m_inQuotes) {
                if (c == u'"') {
                    // A quote that ends the line has no partner and so closes the cell.
                    if (i + 1 < n && line[i + 1] == u'"') {
                        append(c);
                        ++i;
                    } else {
                        m_inQuotes = false;
                    }
                } else {
                    append(c);
                }
                continue;
            }
            // Tested before the delimiter. Blanks collected so far are dropped, whereas after
            // other text the quote is kept as a character.
            if (c == u'"' && m_fieldBlank) {
                m_field.clear();
                m_quoted = true;
                m_inQuotes = true;
            } else if (c == m_delimiter) {
                endField();
            } else {
                append(c);
            }
        }
    }

    // Call once after the scan: the last cell has no delimiter to end it, and a cell whose quote
    // never closed is stored here too.
    void finish() { endField(); }
    bool inQuotes() const { return m_inQuotes; }
    bool fieldBlank() const { return m_fieldBlank; }

private:
    void append(QChar c)
    {
        // Without a cell list no text is collected, but blankness is still tracked, since it
        // decides whether the next quote opens a cell.
        if (m_cells) m_field.append(c);
        if (!isBlank(c)) m_fieldBlank = false;
    }

    void endField()
    {
        if (m_cells) m_cells->append(m_quoted ? m_field : trimmed(m_field));
        m_field.clear();
        m_fieldBlank = true;
        m_quoted = false;
    }

    static QString trimmed(const QString& text)
    {
        const QStringView kept = trimBlanks(text);
        return kept.size() == text.size() ? text : kept.toString();
    }

    QChar m_delimiter;
    QStringList* m_cells;
    QString m_field;
    bool m_fieldBlank = true;
    bool m_quoted = false;
    bool m_inQuotes = false;
};

// Step 3 onwards of the delimiter guess; `sampleFor` gives the sample as a candidate reads it and
// `fallbackLines` are the lines in which a candidate is looked for when none splits alike.
// `byMostLines`: in the fallback the candidate the most lines hold wins (an earlier one keeping a
// tie), rather than the first one any line holds.
QChar guessFromSamples(const std::function<QStringList(QChar)>& sampleFor, const QStringList& rawSample,
                       const QStringList& fallbackLines, QChar none, bool byMostLines = false)
{
    if (rawSample.isEmpty()) return u',';
    // A count of 1 stands for no winner yet, since a candidate must split the lines into at least
    // two cells.
    qsizetype bestCount = 1;
    QChar best = u',';
    for (QChar candidate : delimiterCandidates) {
        const QStringList sample = sampleFor(candidate);
        if (sample.isEmpty()) continue;
        const qsizetype first = splitCSVLine(sample.first(), candidate).size();
        // The line a;b,c;d has three cells by semicolon and two by comma, so the semicolon stays
        // the best.
        if (first < 2 || first <= bestCount) continue;
        bool alike = true;
        for (qsizetype i = 1; i < sample.size() && alike; ++i)
            alike = splitCSVLine(sample[i], candidate).size() == first;
        if (alike) {
            best = candidate;
            bestCount = first;
        }
    }
    if (bestCount > 1) return best;
    if (byMostLines) {
        qsizetype most = 0;
        for (QChar candidate : delimiterCandidates) {
            const auto holding = std::ranges::count_if(fallbackLines, [&](const QString& l) { return l.contains(candidate); });
            if (holding > most) {
                most = holding;
                best = candidate;
            }
        }
        if (most > 0) return best;
    }
    // The candidates form the outer loop, so a tab in the last line beats a comma in the first.
    // After the count by most lines this finds nothing, as no fallback line holds a candidate
    // then.
    for (QChar candidate : delimiterCandidates)
        for (const QString& line : fallbackLines)
            if (line.contains(candidate)) return candidate;
    // Text that holds none of the candidates anywhere splits the same under any of them: it is
    // told as comma separated. Only a text whose later lines hold one keeps its single column.
    const bool anyCandidate = std::ranges::any_of(rawSample, [](const QString& line) {
        return std::ranges::any_of(delimiterCandidates, [&](QChar c) { return line.contains(c); });
    });
    // The fallback lines can be empty while the sample is not: guessRecordDelimiter passes none
    // when the first line holds no candidate, and a later line that holds one then leads to
    // `none`.
    return anyCandidate ? none : QChar(u',');
}

} // namespace

QList<TextLine> physicalLines(QStringView text, qsizetype maxLines)
{
    QList<TextLine> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && (maxLines < 0 || lines.size() < maxLines); ++i) {
        if (!isLineBreak(text[i])) continue;
        qsizetype breakLength = 1;
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') breakLength = 2;
        lines.append({text.mid(start, i - start).toString(), text.mid(i, breakLength).toString()});
        // The loop's own step passes the last character of the break. For a, CR, LF, b the break
        // is at 1, i becomes 2 and the next line starts at 3.
        i += breakLength - 1;
        start = i + 1;
    }
    // Text that ends with a break gets no extra empty line, and a last line without one carries an
    // empty break.
    if (start < n && (maxLines < 0 || lines.size() < maxLines))
        lines.append({text.mid(start).toString(), QString()});
    return lines;
}

QStringList splitLines(QStringView text)
{
    QStringList out;
    for (TextLine& piece : physicalLines(text))
        if (!piece.line.isEmpty()) out.append(std::move(piece.line));
    return out;
}

QStringList splitCSVLine(QStringView line, QChar delimiter)
{
    QStringList cells;
    LineScanner scanner(delimiter, &cells);
    scanner.scan(line);
    scanner.finish();
    return cells;
}

bool endsInsideQuotes(QStringView line, QChar delimiter)
{
    LineScanner scanner(delimiter, nullptr);
    scanner.scan(line);
    return scanner.inQuotes();
}

QChar guessDelimiter(const QStringList& lines)
{
    QStringList sample;
    // Empty lines count towards the 20 here, so they make the sample smaller; guessRecordDelimiter
    // counts only lines with text.
    for (qsizetype i = 0; i < lines.size() && i < guessSampleSize; ++i)
        if (!lines[i].isEmpty()) sample.append(lines[i]);
    return guessFromSamples([&](QChar) { return sample; }, sample, sample, u',');
}

QString columnLetters(qsizetype index)
{
    QString name;
    qsizetype n = index < 0 ? 0 : index;
    while (true) {
        name.prepend(QChar(u'A' + char16_t(n % 26)));
        if (n <= 25) break;
        // One is taken off because no letter stands for zero. Index 27 gives B from the remainder
        // 1, then 27 / 26 - 1 is 0 and gives A, so the name is AB.
        n = n / 26 - 1;
    }
    return name;
}

void CsvRecordJoiner::addLine(QString line, QString lineBreak, QStringList& records)
{
    if (m_pending.isEmpty()) {
        if (line.isEmpty()) return;
        LineScanner scanner(m_delimiter, nullptr);
        scanner.scan(line);
        if (!scanner.inQuotes()) {
            records.append(std::move(line));
            return;
        }
        m_fieldBlank = false; // the line break that follows is part of the cell
        m_pendingLength = line.size() + lineBreak.size();
        m_pending.append({std::move(line), std::move(lineBreak)});
        return;
    }
    // Only the new line is scanned, starting inside the quotes where the waiting lines left off.
    LineScanner scanner(m_delimiter, true, m_fieldBlank);
    scanner.scan(line);
    m_pendingLength += line.size() + lineBreak.size();
    m_pending.append({std::move(line), std::move(lineBreak)});
    if (!scanner.inQuotes()) {
        QString record;
        record.reserve(m_pendingLength);
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            record += m_pending[i].line;
            // The break of the last piece ended the record and is not part of any cell.
            if (i + 1 < m_pending.size()) record += m_pending[i].lineBreak;
        }
        m_pending.clear();
        m_pendingLength = 0;
        records.append(std::move(record));
        return;
    }
    m_fieldBlank = false;
    if (m_pending.size() > maxJoinedLines || m_pendingLength > maxRecordLength) giveUpJoining(records);
}

void CsvRecordJoiner::giveUpJoining(QStringList& records)
{
    // The waiting lines are moved out first because addLine may fill m_pending again. There must
    // be at least one, as the first becomes a record as it stands.
    QList<Piece> rest = std::move(m_pending);
    m_pending.clear();
    m_pendingLength = 0;
    records.append(std::move(rest.first().line));
    for (qsizetype i = 1; i < rest.size(); ++i)
        addLine(std::move(rest[i].line), std::move(rest[i].lineBreak), records);
}

void CsvRecordJoiner::finish(QStringList& records)
{
    // Reading the lines again may leave another quote open. Each round turns at least one waiting
    // line into a record, so the loop ends.
    while (!m_pending.isEmpty())
        giveUpJoining(records);
}

bool isBlankRecord(QStringView record, QChar delimiter)
{
    // The delimiter is tested too because a tab is itself a space character: two tabs are a row of
    // empty cells when tab delimits. An empty record counts as blank.
    return std::ranges::all_of(record, [delimiter](QChar c) { return c != delimiter && c.isSpace(); });
}

QStringList splitRecords(QStringView text, QChar delimiter)
{
    QStringList records;
    CsvRecordJoiner joiner(delimiter);
    for (TextLine& piece : physicalLines(text))
        joiner.addLine(std::move(piece.line), std::move(piece.lineBreak), records);
    joiner.finish(records);
    return records;
}

QChar guessRecordDelimiter(const QList<TextLine>& lines)
{
    QStringList rawSample;
    for (const TextLine& piece : lines) {
        if (rawSample.size() == guessSampleSize) break;
        if (!piece.line.isEmpty()) rawSample.append(piece.line);
    }
    const auto sampleFor = [&](QChar candidate) {
        QStringList records;
        CsvRecordJoiner joiner(candidate);
        for (const TextLine& piece : lines) {
            if (records.size() >= guessSampleSize) break;
            joiner.addLine(piece.line, piece.lineBreak, records);
        }
        // With 20 records found, one still waiting lies beyond the sample and is left out.
        if (records.size() < guessSampleSize) joiner.finish(records);
        // Giving up a quote can add many records at once, so the sample may overshoot.
        if (records.size() > guessSampleSize) records.resize(guessSampleSize);
        return records;
    };
    // When no candidate splits every sampled record alike, the lines tell: the candidate the most
    // of them hold. A first line without any of them is a single column.
    const bool firstHasOne = !rawSample.isEmpty() && std::ranges::any_of(delimiterCandidates, [&](QChar c) {
        return rawSample.first().contains(c);
    });
    return guessFromSamples(sampleFor, rawSample, firstHasOne ? rawSample : QStringList(), noDelimiter, true);
}

QChar guessRecordDelimiter(QStringView text)
{
    // At most 20 times 100 lines are cut, so a long text is not read to its end for the guess.
    return guessRecordDelimiter(physicalLines(text, delimiterSampleLines));
}

} // namespace kv
