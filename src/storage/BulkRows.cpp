#include "storage/BulkRows.h"
#include "core/values/TextRules.h"

#include "core/models/project/Formula.h"
#include "core/values/CsvBytes.h"
#include "core/values/CsvText.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace kv {

namespace {

// How much of the file's head the delimiter guess may look at, whatever the chunk size, so that
// the guess never depends on how the file is read.
constexpr qint64 delimiterHeadBytes = 262144;

using CsvBytes::isValidUtf8;

// Reads a device a chunk at a time and cuts it into lines at every line break. The views it
// hands out stay valid until the next call.
class LineSource
{
public:
    LineSource(QIODevice& device, const BulkRows::Limits& limits)
        : m_device(device), m_chunk(std::max<qint64>(limits.chunkSize, 1)),
          m_maxLine(std::max<qint64>(limits.maxLineBytes, 1)),
          m_expected(device.isSequential() ? -1 : device.size() - device.pos())
    {
    }

    bool next(QByteArrayView& line, QByteArrayView& lineBreak)
    {
        while (!m_error) {
            if (m_bomChecked || m_eof) {
                qsizetype breakStart = -1;
                qsizetype breakLength = 0;
                if (findBreak(breakStart, breakLength)) {
                    m_lineStart = m_consumedBefore + m_start;
                    line = QByteArrayView(m_buffer.constData() + m_start, breakStart - m_start);
                    lineBreak = QByteArrayView(m_buffer.constData() + breakStart, breakLength);
                    m_start = m_scan = breakStart + breakLength;
                    if (m_discarding) {
                        m_discarding = false;
                        ++m_skippedLong;
                        continue;
                    }
                    return true;
                }
                if (m_eof) {
                    if (m_start >= m_buffer.size()) return false;
                    m_lineStart = m_consumedBefore + m_start;
                    line = QByteArrayView(m_buffer.constData() + m_start, m_buffer.size() - m_start);
                    lineBreak = {};
                    m_start = m_scan = m_buffer.size();
                    if (m_discarding) {
                        m_discarding = false;
                        ++m_skippedLong;
                        return false;
                    }
                    return true;
                }
                if (m_buffer.size() - m_start > m_maxLine) {
                    // A line this long is no row of a table; hold none of it.
                    m_discarding = true;
                    m_consumedBefore += m_buffer.size();
                    m_buffer.clear();
                    m_start = m_scan = 0;
                }
            }
            compact();
            fill();
        }
        return false;
    }

    // Passes over the whole lines before `target` (a place in the bytes read, at most bufferEnd())
    // that are records of one line each, as far as the cheap quote test can tell: the next line
    // handed out is the one that holds `target`, or the first line the test flags before it.
    void passPlainLinesBefore(const char* target, int delimiterByte)
    {
        if (!m_bomChecked || m_discarding || m_scan != m_start) return;
        const char* data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        const qsizetype at = std::clamp<qsizetype>(target - data, m_start, size);
        m_start = m_scan = CsvBytes::passPlainLines(data, m_start, at, size, delimiterByte);
    }

    // Where the next line begins in the bytes read.
    const char* position() const { return m_buffer.constData() + m_start; }
    // Bytes of the device up to the end of the last line handed out, and up to its start.
    qint64 consumed() const { return m_consumedBefore + m_start; }
    qint64 lineStart() const { return m_lineStart; }
    // The end of the bytes read so far, and a number that changes whenever they move, so that a
    // caller can search ahead of the line it was given and keep what it found.
    const char* bufferEnd() const { return m_buffer.constData() + m_buffer.size(); }
    quint64 generation() const { return m_generation; }
    qint64 skippedLongLines() const { return m_skippedLong; }
    const std::optional<DataSourceError>& error() const { return m_error; }

private:
    // Looks for the next line break from the scan position. A carriage return at the end of the
    // buffer waits for the next chunk, which may begin with its line feed.
    bool findBreak(qsizetype& breakStart, qsizetype& breakLength)
    {
        const char* data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype i = m_scan;
        while (i < size) {
            i = CsvBytes::findBreakByte(data, i, size);
            if (i >= size) break;
            const auto b = static_cast<unsigned char>(data[i]);
            switch (b) {
            case 0x0A:
            case 0x0B:
            case 0x0C:
                breakStart = i;
                breakLength = 1;
                return true;
            case 0x0D:
                if (i + 1 == size && !m_eof) {
                    m_scan = i;
                    return false;
                }
                breakStart = i;
                breakLength = i + 1 < size && data[i + 1] == '\n' ? 2 : 1;
                return true;
            case 0x85:
                if (i - 1 >= m_start && static_cast<unsigned char>(data[i - 1]) == 0xC2) {
                    breakStart = i - 1;
                    breakLength = 2;
                    return true;
                }
                break;
            case 0xA8:
            case 0xA9:
                if (i - 2 >= m_start && static_cast<unsigned char>(data[i - 1]) == 0x80 &&
                    static_cast<unsigned char>(data[i - 2]) == 0xE2) {
                    breakStart = i - 2;
                    breakLength = 3;
                    return true;
                }
                break;
            default:
                break;
            }
            ++i;
        }
        m_scan = size;
        return false;
    }

    void compact()
    {
        ++m_generation;
        if (m_start == 0) return;
        m_buffer.remove(0, m_start);
        m_consumedBefore += m_start;
        m_scan -= m_start;
        m_start = 0;
    }

    void fill()
    {
        ++m_generation;
        const qsizetype old = m_buffer.size();
        m_buffer.resize(old + m_chunk);
        const qint64 got = m_device.read(m_buffer.data() + old, m_chunk);
        m_buffer.resize(old + std::max<qint64>(got, 0));
        if (got < 0) {
            m_error = DataSourceError::system(m_device.errorString());
            return;
        }
        m_read += got;
        if (got == 0) {
            m_eof = true;
            if (m_expected >= 0 && m_read < m_expected)
                m_error = DataSourceError::unreadable(u"the file was cut off while it was read."_qs);
        }
        if (!m_bomChecked && (m_buffer.size() >= 3 || m_eof)) {
            m_bomChecked = true;
            if (m_buffer.startsWith("\xEF\xBB\xBF")) {
                m_buffer.remove(0, 3);
                m_consumedBefore += 3;
            }
        }
    }

    QIODevice& m_device;
    qint64 m_chunk;
    qint64 m_maxLine;
    qint64 m_expected;
    QByteArray m_buffer;
    qsizetype m_start = 0;
    qsizetype m_scan = 0;
    qint64 m_read = 0;
    qint64 m_consumedBefore = 0;
    qint64 m_skippedLong = 0;
    qint64 m_lineStart = 0;
    quint64 m_generation = 0;
    bool m_eof = false;
    bool m_bomChecked = false;
    bool m_discarding = false;
    std::optional<DataSourceError> m_error;
};

// One record of the file. A record that is one whole line keeps its bytes, so that a caller can
// pass it over without decoding it, and whether those bytes are UTF-8 is only asked when needed.
struct Record
{
    QByteArrayView raw;
    bool isRaw = false;
    bool wholeLine = false;          // the record is one line of the file, at offset
    std::optional<bool> utf8;        // of a raw record, once asked
    const char* bufferEnd = nullptr; // of the bytes the raw record lies in
    qint64 offset = 0;               // of a raw record, from where the reading began
    quint64 generation = 0;
    QString decoded;

    bool isValid()
    {
        if (!isRaw) return true;
        if (!utf8) utf8 = isValidUtf8(raw.data(), raw.size());
        return *utf8;
    }

    const QString& text()
    {
        if (isRaw) {
            decoded = utf8Text(raw);
            isRaw = false;
        }
        return decoded;
    }
};

class RecordSource
{
public:
    RecordSource(LineSource& lines, QChar delimiter)
        : m_lines(lines), m_joiner(delimiter), m_delimiterByte(CsvBytes::delimiterByte(delimiter)),
          m_byteScan(CsvBytes::canSplit(delimiter))
    {
    }

    // The next record. A raw record may not be UTF-8 (ask isValid()); such a line is no record,
    // and the caller counts it with skip().
    bool next(Record& record)
    {
        if (takeWaiting(record)) return true;
        QByteArrayView line;
        QByteArrayView lineBreak;
        while (m_lines.next(line, lineBreak)) {
            if (line.isEmpty() && !m_joiner.isJoining()) continue;
            if (!m_joiner.isJoining()) {
                const bool mayJoin = m_byteScan
                                         ? CsvBytes::mayEndInsideQuotes(line, m_delimiterByte) &&
                                               CsvBytes::endsInsideQuotes(line, m_delimiterByte)
                                         : std::memchr(line.data(), '"', size_t(line.size())) != nullptr;
                if (!mayJoin) {
                    record.raw = line;
                    record.offset = m_lines.lineStart();
                    record.bufferEnd = m_lines.bufferEnd();
                    record.generation = m_lines.generation();
                    record.isRaw = true;
                    record.wholeLine = true;
                    record.utf8.reset();
                    record.decoded.clear();
                    return true;
                }
            }
            if (!isValidUtf8(line.data(), line.size())) {
                ++m_skipped;
                continue;
            }
            m_joiner.addLine(utf8Text(line), QString::fromUtf8(lineBreak), m_waiting);
            if (takeWaiting(record)) return true;
        }
        if (!m_lines.error()) m_joiner.finish(m_waiting);
        return takeWaiting(record);
    }

    // Before the next record: lets `seek(from, end, generation)` name the next place in the bytes
    // read that may hold a wanted record (end when none does, null when it cannot tell), and passes
    // over the plain lines before it unread.
    template <class Seek> void passPlainLines(Seek& seek)
    {
        if (!m_byteScan || m_joiner.isJoining() || !m_waiting.isEmpty()) return;
        if (const char* target = seek(m_lines.position(), m_lines.bufferEnd(), m_lines.generation()))
            m_lines.passPlainLinesBefore(target, m_delimiterByte);
    }

    void skip() { ++m_skipped; }
    qint64 skipped() const { return m_skipped + m_lines.skippedLongLines(); }

private:
    bool takeWaiting(Record& record)
    {
        if (m_waiting.isEmpty()) return false;
        record.raw = {};
        record.isRaw = false;
        record.wholeLine = false;
        record.utf8.reset();
        record.decoded = m_waiting.takeFirst();
        return true;
    }

    LineSource& m_lines;
    CsvRecordJoiner m_joiner;
    int m_delimiterByte;
    bool m_byteScan;
    QStringList m_waiting;
    qint64 m_skipped = 0;
};

std::expected<QChar, DataSourceError> delimiterOf(QIODevice& device, const DatabaseTable& table,
                                                  const BulkRows::Limits& limits)
{
    if (!table.source.delimiter.isEmpty()) return table.source.delimiter.front();
    const qint64 start = device.pos();
    QList<TextLine> head;
    {
        LineSource lines(device, limits);
        QByteArrayView line;
        QByteArrayView lineBreak;
        while (head.size() < delimiterSampleLines && lines.consumed() < delimiterHeadBytes &&
               lines.next(line, lineBreak))
            if (isValidUtf8(line.data(), line.size()))
                head.append({utf8Text(line), QString::fromUtf8(lineBreak)});
        if (lines.error()) return std::unexpected(*lines.error());
    }
    if (!device.seek(start)) return std::unexpected(DataSourceError::system(device.errorString()));
    return guessRecordDelimiter(head);
}

bool isHeader(const QStringList& cells, const QStringList& columnNames)
{
    if (cells.size() != columnNames.size()) return false;
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (cells[i].toLower() != columnNames[i].toLower()) return false;
    return true;
}

// Whether records that are not UTF-8 are passed over before `each` sees them (every caller that
// numbers or counts records), or left for `each` to test when it cares (searches).
enum class Validation { everyRecord, whenAsked };

// Reads every data record of a device: `each(record)` is called with the record and returns false
// to stop. A search that can tell where its records may lie gives `seek` (see
// RecordSource::passPlainLines), and the records before that place are not read. Answers the first
// failure, if any.
template <Validation validation = Validation::everyRecord, class Each, class Seek = std::nullptr_t>
std::optional<DataSourceError> forEachDataRecord(QIODevice& device, const DatabaseTable& table,
                                                 const BulkRows::Limits& limits, QChar& delimiter,
                                                 qint64& skipped, Each&& each, Seek seek = nullptr)
{
    auto guessed = delimiterOf(device, table, limits);
    if (!guessed) return guessed.error();
    delimiter = *guessed;
    LineSource lines(device, limits);
    RecordSource records(lines, delimiter);
    const QStringList columnNames = table.columnNames();
    Record record;
    bool first = true;
    while (true) {
        if constexpr (!std::is_null_pointer_v<Seek>)
            if (!first) records.passPlainLines(seek);
        if (!records.next(record)) break;
        if ((first || validation == Validation::everyRecord) && !record.isValid()) {
            records.skip();
            continue;
        }
        if (first) {
            first = false;
            if (isHeader(splitCSVLine(record.text(), delimiter), columnNames)) continue;
        }
        if (!each(record)) break;
    }
    skipped = records.skipped();
    return lines.error();
}

// The cells of a record, split from its bytes when it is one line of UTF-8.
QStringList recordCells(Record& record, QChar delimiter, CsvBytes::LineCells& cells)
{
    if (record.isRaw && CsvBytes::canSplit(delimiter)) {
        cells.split(record.raw, CsvBytes::delimiterByte(delimiter));
        return cells.texts();
    }
    return splitCSVLine(record.text(), delimiter);
}

struct OpenedFile
{
    std::unique_ptr<QFile> file;
    std::optional<DataSourceError> error;
};

OpenedFile openDataFile(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (QFileInfo(path).isDir() || !file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {nullptr, DataSourceError::missingFile(QFileInfo(path).fileName())};
    return {std::move(file), std::nullopt};
}

// Whether a row's cell matches what a search asks for: equal to a value or containing a text,
// ignoring letter case. ASCII values are compared on the bytes where that gives the same answer.
class CellMatcher
{
public:
    enum class Mode { equals, contains };

    CellMatcher(Mode mode, const QString& value) : m_mode(mode), m_value(value)
    {
        m_ascii = std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (m_ascii) m_lowered = value.toLower().toLatin1();
        // A quote in the value may stand doubled in the line's bytes.
        m_quickTest = m_ascii && !m_lowered.isEmpty() && !m_lowered.contains('"');
        // Blanks at the value's ends may be trimmed off a cell's ends.
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        m_placeTest = m_quickTest && !blank(m_lowered.front()) && !blank(m_lowered.back());
    }

    // A cheap test on a whole line: false when the line cannot hold a match. The search runs
    // ahead over the bytes after the line and remembers the next place the value stands, so the
    // lines before it are passed over without a look.
    bool mayMatchLine(const Record& record)
    {
        if (!m_quickTest) return true;
        const char* start = record.raw.data();
        return nextPlace(start, record.bufferEnd, record.generation) + m_lowered.size() <=
               start + record.raw.size();
    }

    // Where the value next stands in the bytes from `from` to `end` (which stay where they are
    // while the generation does): `end` when nowhere, null when bytes cannot tell.
    const char* nextPlace(const char* from, const char* end, quint64 generation)
    {
        if (!m_quickTest) return nullptr;
        if (generation != m_generation || !m_next || m_next < from) {
            m_generation = generation;
            const qsizetype at = CsvBytes::findFolded(QByteArrayView(from, end - from), m_lowered);
            m_next = at >= 0 ? from + at : end;
        }
        return m_next;
    }

    // Whether the line (valid UTF-8, its first place of the value found by mayMatchLine) has a
    // matching cell at the index, told from where the value stands: while no quote comes before a
    // place, every delimiter before it ends a cell and the cell around it is plain text, trimmed
    // of blanks. Nothing when only splitting the line can tell.
    std::optional<bool> matchesByPlace(QByteArrayView line, int delimiter, qsizetype index)
    {
        if (!m_placeTest || delimiter < 0) return std::nullopt;
        if (delimiter != m_checkedDelimiter) {
            m_checkedDelimiter = delimiter;
            m_valueHoldsDelimiter = m_lowered.contains(char(delimiter));
        }
        if (m_valueHoldsDelimiter) return std::nullopt;
        const char* start = line.data();
        const char* end = start + line.size();
        const auto* quote = static_cast<const char*>(std::memchr(start, '"', size_t(line.size())));
        const char* firstQuote = quote ? quote : end;
        const char* cellStart = start;
        qsizetype cell = 0;
        for (const char* at = m_next; at + m_lowered.size() <= end;) {
            if (at >= firstQuote) return std::nullopt;
            const auto delimiters = CsvBytes::countByte(QByteArrayView(cellStart, at), char(delimiter));
            cell += delimiters.count;
            if (delimiters.last >= 0) cellStart += delimiters.last + 1;
            if (cell > index) return false;
            if (cell == index) {
                if (m_mode == Mode::contains) return true;
                const auto* next = static_cast<const char*>(std::memchr(at, delimiter, size_t(end - at)));
                QByteArrayView text(cellStart, next ? next : end);
                while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
                    text = text.sliced(1);
                while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
                    text.chop(1);
                if (!CsvBytes::isAscii(text.data(), text.size())) return std::nullopt;
                return CsvBytes::equalsFolded(text, m_lowered);
            }
            const qsizetype further = CsvBytes::findFolded(QByteArrayView(at + 1, end), m_lowered);
            if (further < 0) return false;
            at += 1 + further;
        }
        return false;
    }

    // A cell's UTF-8 bytes.
    bool matches(QByteArrayView cell) const
    {
        if (!m_ascii) return matches(utf8Text(cell));
        const bool ascii = CsvBytes::isAscii(cell.data(), cell.size());
        if (m_mode == Mode::equals) {
            if (ascii) return CsvBytes::equalsFolded(cell, m_lowered);
        } else {
            // A match of the bytes is a match of the texts; outside ASCII a letter may still fold
            // onto the value's letters, so only the texts can say no.
            if (CsvBytes::containsFolded(cell, m_lowered)) return true;
            if (ascii) return false;
        }
        return matches(utf8Text(cell));
    }

    bool matches(const QString& cell) const
    {
        return m_mode == Mode::equals ? cell.compare(m_value, Qt::CaseInsensitive) == 0
                                      : cell.contains(m_value, Qt::CaseInsensitive);
    }

private:
    Mode m_mode;
    QString m_value;
    QByteArray m_lowered;
    bool m_ascii = false;
    bool m_quickTest = false;
    bool m_placeTest = false;
    int m_checkedDelimiter = -1;
    bool m_valueHoldsDelimiter = false;
    const char* m_next = nullptr;
    quint64 m_generation = 0;
};

// Calls `take(record, delimiter)` for every data record whose cell at the index matches, until it
// answers false.
template <class Take>
std::optional<DataSourceError> select(QFile& file, const DatabaseTable& table, qsizetype index,
                                      CellMatcher matcher, const BulkRows::Limits& limits, Take&& take)
{
    QChar delimiter;
    qint64 skipped = 0;
    CsvBytes::LineCells cells;
    const auto seek = [&](const char* from, const char* end, quint64 generation) {
        return matcher.nextPlace(from, end, generation);
    };
    return forEachDataRecord<Validation::whenAsked>(
        file, table, limits, delimiter, skipped,
        [&](Record& record) {
            if (record.isRaw) {
                if (!matcher.mayMatchLine(record)) return true;
                if (!record.isValid()) return true;
                if (CsvBytes::canSplit(delimiter)) {
                    const int byte = CsvBytes::delimiterByte(delimiter);
                    if (const auto placed = matcher.matchesByPlace(record.raw, byte, index))
                        return *placed ? take(record, delimiter) : true;
                    cells.split(record.raw, byte, index);
                    if (index >= cells.size() || !matcher.matches(cells.cell(index))) return true;
                    return take(record, delimiter);
                }
            }
            const QStringList split = splitCSVLine(record.text(), delimiter);
            if (index < split.size() && matcher.matches(split[index])) return take(record, delimiter);
            return true;
        },
        seek);
}

std::expected<QList<QStringList>, DataSourceError> selectRows(const QString& path, const DatabaseTable& table,
                                                              qsizetype index, const CellMatcher& matcher,
                                                              const QString& value, qint64 limit,
                                                              const BulkRows::Limits& limits)
{
    auto opened = openDataFile(path);
    if (opened.error) return std::unexpected(*opened.error);
    QList<QStringList> rows;
    if (value.isEmpty() || limit <= 0) return rows;
    CsvBytes::LineCells cells;
    const auto error =
        select(*opened.file, table, index, matcher, limits, [&](Record& record, QChar delimiter) {
            rows.append(table.fitRow(recordCells(record, delimiter, cells)));
            return rows.size() < limit;
        });
    if (error) return std::unexpected(*error);
    return rows;
}

std::expected<qint64, DataSourceError> countSelected(const QString& path, const DatabaseTable& table,
                                                     qsizetype index, const CellMatcher& matcher,
                                                     const QString& value, const BulkRows::Limits& limits)
{
    auto opened = openDataFile(path);
    if (opened.error) return std::unexpected(*opened.error);
    qint64 count = 0;
    if (value.isEmpty()) return count;
    const auto error = select(*opened.file, table, index, matcher, limits, [&](Record&, QChar) {
        ++count;
        return true;
    });
    if (error) return std::unexpected(*error);
    return count;
}

std::expected<BulkRows::Hits, DataSourceError> findHits(const QString& path, const DatabaseTable& table,
                                                        qsizetype index, const CellMatcher& matcher,
                                                        const QString& value, const BulkRows::Limits& limits)
{
    auto opened = openDataFile(path);
    if (opened.error) return std::unexpected(*opened.error);
    BulkRows::Hits hits;
    if (value.isEmpty()) return hits;
    const auto error =
        select(*opened.file, table, index, matcher, limits, [&](Record& record, QChar delimiter) {
            hits.delimiter = delimiter;
            if (record.wholeLine) {
                hits.places.push_back({record.offset, record.raw.size()});
            } else {
                hits.places.push_back({-1 - hits.joined.size(), 0});
                hits.joined.append(record.text());
            }
            return true;
        });
    if (error) return std::unexpected(*error);
    return hits;
}

// Keys of the sort compare by Unicode scalar value: UTF-16 units reordered so that surrogates
// come after every other unit of the basic plane.
int compareScalars(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y) continue;
        const auto fix = [](char16_t u) -> int {
            if (u >= 0xD800 && u <= 0xDFFF) return u + 0x2000;
            if (u >= 0xE000) return u - 0x800;
            return u;
        };
        return fix(x) < fix(y) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// A row held by the sort: its key, its place in the file and where its bytes lie, so that the
// winners are read back by seeking; a record joined from several lines keeps its cells instead.
struct Entry
{
    double number = 0;
    QString text;
    qint64 position = 0;
    qint64 offset = -1;
    qint64 length = 0;
    QStringList row;
};

DataSourceError fileChanged()
{
    return DataSourceError::unreadable(u"the file changed while it was read."_qs);
}

// Reads the lines of hits back from their file in order, a window of bytes at a time: the places
// that lie close together come in with one read, a place far from the last one costs a seek and a
// read of its own. The window never reaches past the last place asked for.
class PlaceReader
{
public:
    using Place = BulkRows::Hits::Place;

    PlaceReader(QFile& file, qint64 window) : m_file(file), m_window(std::max<qint64>(window, 1)) {}

    // The bytes of places[i] (a place in the file), read with those up to places[end - 1] that fit
    // in the window; nothing when the file no longer holds them.
    std::optional<QByteArrayView> line(const std::vector<Place>& places, std::size_t i, std::size_t end)
    {
        const Place& place = places[i];
        if (place.offset >= m_start && place.offset + place.length <= m_start + m_buffer.size())
            return QByteArrayView(m_buffer.constData() + (place.offset - m_start), place.length);
        qint64 stop = place.offset + place.length;
        for (std::size_t j = i + 1; j < end; ++j) {
            const Place& next = places[j];
            if (next.offset < 0) continue; // a joined record, held as its text
            if (next.offset < place.offset || next.offset + next.length - place.offset > m_window) break;
            stop = std::max(stop, next.offset + next.length);
        }
        const qint64 size = stop - place.offset;
        m_buffer.resize(qsizetype(size));
        if (!m_file.seek(place.offset) || m_file.read(m_buffer.data(), size) != size) {
            m_buffer.clear();
            m_start = 0;
            return std::nullopt;
        }
        m_start = place.offset;
        return QByteArrayView(m_buffer.constData(), place.length);
    }

private:
    QFile& m_file;
    qint64 m_window;
    QByteArray m_buffer;
    qint64 m_start = 0;
};

// Calls `each(record)` for hits from, from + 1, … before end, read back from the file they were
// found in, until it answers false. Answers the first failure.
template <class Each>
std::optional<DataSourceError> forEachHit(QFile& file, const BulkRows::Hits& hits, qint64 from, qint64 end,
                                          qint64 window, Each&& each)
{
    PlaceReader reader(file, window);
    Record record;
    for (qint64 i = from; i < end; ++i) {
        const BulkRows::Hits::Place& place = hits.places[std::size_t(i)];
        if (place.offset < 0) {
            const qsizetype joined = qsizetype(-1 - place.offset);
            if (joined >= hits.joined.size()) return fileChanged();
            record.raw = {};
            record.isRaw = false;
            record.wholeLine = false;
            record.decoded = hits.joined[joined];
        } else {
            const auto line = reader.line(hits.places, std::size_t(i), std::size_t(end));
            if (!line) return fileChanged();
            record.raw = *line;
            record.isRaw = true;
            record.wholeLine = true;
            record.utf8.reset();
            record.decoded.clear();
            if (!record.isValid()) return fileChanged();
        }
        if (!each(record)) break;
    }
    return std::nullopt;
}

} // namespace

std::expected<BulkRows::Page, DataSourceError> BulkRows::readDevice(QIODevice& device,
                                                                    const DatabaseTable& table, qint64 offset,
                                                                    qint64 limit, const Limits& limits)
{
    offset = std::max<qint64>(offset, 0);
    limit = std::max<qint64>(limit, 0);
    Page page;
    page.offset = offset;
    qint64 count = 0;
    QChar delimiter;
    CsvBytes::LineCells cells;
    const auto error =
        forEachDataRecord(device, table, limits, delimiter, page.skippedLines, [&](Record& record) {
            if (count >= offset && page.rows.size() < limit)
                page.rows.append(table.fitRow(recordCells(record, delimiter, cells)));
            ++count;
            return true;
        });
    if (error) return std::unexpected(*error);
    page.total = count;
    return page;
}

std::expected<BulkRows::Page, DataSourceError> BulkRows::read(const QString& path, const DatabaseTable& table,
                                                              qint64 offset, qint64 limit,
                                                              const Limits& limits)
{
    auto opened = openDataFile(path);
    if (opened.error) return std::unexpected(*opened.error);
    return readDevice(*opened.file, table, offset, limit, limits);
}

std::expected<QList<QStringList>, DataSourceError>
BulkRows::matching(const QString& path, const DatabaseTable& table, const QString& column,
                   const QString& value, qint64 limit, const Limits& limits)
{
    const qsizetype index = table.columnNames().indexOf(column);
    if (index < 0) return QList<QStringList>();
    return selectRows(path, table, index, CellMatcher(CellMatcher::Mode::equals, value), value, limit,
                      limits);
}

std::expected<QList<QStringList>, DataSourceError>
BulkRows::containing(const QString& path, const DatabaseTable& table, const QString& column,
                     const QString& text, qint64 limit, const Limits& limits)
{
    const qsizetype index = table.columnNames().indexOf(column);
    if (index < 0 || text.isEmpty()) return QList<QStringList>();
    return selectRows(path, table, index, CellMatcher(CellMatcher::Mode::contains, text), text, limit,
                      limits);
}

std::expected<BulkRows::Hits, DataSourceError>
BulkRows::findMatching(const QString& path, const DatabaseTable& table, const QString& column,
                       const QString& value, const Limits& limits)
{
    const qsizetype index = table.columnNames().indexOf(column);
    if (index < 0) return Hits();
    return findHits(path, table, index, CellMatcher(CellMatcher::Mode::equals, value), value, limits);
}

std::expected<BulkRows::Hits, DataSourceError>
BulkRows::findContaining(const QString& path, const DatabaseTable& table, const QString& column,
                         const QString& text, const Limits& limits)
{
    const qsizetype index = table.columnNames().indexOf(column);
    if (index < 0 || text.isEmpty()) return Hits();
    return findHits(path, table, index, CellMatcher(CellMatcher::Mode::contains, text), text, limits);
}

std::expected<BulkRows::Hits, DataSourceError> BulkRows::rowPlaces(const QString& path,
                                                                   const DatabaseTable& table, qint64 limit,
                                                                   const Limits& limits)
{
    auto opened = openDataFile(path);
    if (opened.error) return std::unexpected(*opened.error);
    Hits hits;
    if (limit <= 0) return hits;
    qint64 skipped = 0;
    const auto error =
        forEachDataRecord(*opened.file, table, limits, hits.delimiter, skipped, [&](Record& record) {
            if (record.wholeLine) {
                hits.places.push_back({record.offset, record.raw.size()});
            } else {
                hits.places.push_back({-1 - hits.joined.size(), 0});
                hits.joined.append(record.text());
            }
            return hits.size() < limit;
        });
    if (error) return std::unexpected(*error);
    return hits;
}

std::expected<QList<QStringList>, DataSourceError> BulkRows::hitRows(const QString& path,
                                                                     const DatabaseTable& table,
                                                                     const Hits& hits, qint64 offset,
                                                                     qint64 limit)
{
    offset = std::clamp<qint64>(offset, 0, hits.size());
    const qint64 end = offset + std::clamp<qint64>(limit, 0, hits.size() - offset);
    QList<QStringList> rows;
    if (offset == end) return rows;
    auto opened = openDataFile(path);
    if (opened.error) return std::unexpected(*opened.error);
    rows.reserve(end - offset);
    CsvBytes::LineCells cells;
    const auto error =
        forEachHit(*opened.file, hits, offset, end, Limits().chunkSize, [&](Record& record) {
            rows.append(table.fitRow(recordCells(record, hits.delimiter, cells)));
            return true;
        });
    if (error) return std::unexpected(*error);
    return rows;
}

BulkRows::Found::Found(QString path, DatabaseTable table, Hits hits, const Limits& limits)
    : m_path(std::move(path)), m_table(std::move(table)), m_hits(std::move(hits)), m_limits(limits)
{
}

qint64 BulkRows::Found::heldBytes() const
{
    qint64 bytes = qint64(m_hits.places.capacity() * sizeof(Hits::Place)) +
                   qint64(m_hits.joined.capacity()) * qint64(sizeof(QString));
    for (const QString& text : m_hits.joined)
        bytes += qint64(text.capacity()) * qint64(sizeof(QChar));
    return bytes;
}

std::expected<QList<QStringList>, DataSourceError> BulkRows::Found::rows(qint64 offset, qint64 limit) const
{
    return hitRows(m_path, m_table, m_hits, offset, limit);
}

std::optional<DataSourceError>
BulkRows::Found::forEachRow(const std::function<bool(const QStringList&)>& each) const
{
    if (m_hits.places.empty()) return std::nullopt;
    auto opened = openDataFile(m_path);
    if (opened.error) return opened.error;
    CsvBytes::LineCells cells;
    return forEachHit(*opened.file, m_hits, 0, m_hits.size(), m_limits.chunkSize, [&](Record& record) {
        return each(m_table.fitRow(recordCells(record, m_hits.delimiter, cells)));
    });
}

std::optional<DataSourceError> BulkRows::Found::writeLines(QIODevice& out) const
{
    if (m_hits.places.empty()) return std::nullopt;
    auto opened = openDataFile(m_path);
    if (opened.error) return opened.error;
    // Written a window at a time, so that a device without a buffer of its own is not asked once a
    // line.
    const qint64 window = std::max<qint64>(m_limits.chunkSize, 1);
    QByteArray pending;
    pending.reserve(qsizetype(window + 1024));
    std::optional<DataSourceError> failed;
    const auto flush = [&] {
        if (!pending.isEmpty() && out.write(pending) != pending.size())
            failed = DataSourceError::system(out.errorString());
        pending.clear();
        return !failed;
    };
    auto error = forEachHit(*opened.file, m_hits, 0, m_hits.size(), window, [&](Record& record) {
        if (record.isRaw)
            pending.append(record.raw);
        else
            pending.append(record.decoded.toUtf8());
        pending.append('\n');
        return pending.size() < window || flush();
    });
    if (!error && !failed) flush();
    return error ? error : failed;
}

std::expected<BulkRows::Found, DataSourceError>
BulkRows::searchMatching(const QString& path, const DatabaseTable& table, const QString& column,
                         const QString& value, const Limits& limits)
{
    auto hits = findMatching(path, table, column, value, limits);
    if (!hits) return std::unexpected(hits.error());
    return Found(path, table, std::move(*hits), limits);
}

std::expected<BulkRows::Found, DataSourceError>
BulkRows::searchContaining(const QString& path, const DatabaseTable& table, const QString& column,
                           const QString& text, const Limits& limits)
{
    auto hits = findContaining(path, table, column, text, limits);
    if (!hits) return std::unexpected(hits.error());
    return Found(path, table, std::move(*hits), limits);
}

std::expected<qint64, DataSourceError> BulkRows::countMatching(const QString& path,
                                                               const DatabaseTable& table,
                                                               const QString& column, const QString& value,
                                                               const Limits& limits)
{
    const qsizetype index = table.columnNames().indexOf(column);
    if (index < 0) return 0;
    return countSelected(path, table, index, CellMatcher(CellMatcher::Mode::equals, value), value, limits);
}

std::expected<qint64, DataSourceError> BulkRows::countContaining(const QString& path,
                                                                 const DatabaseTable& table,
                                                                 const QString& column, const QString& text,
                                                                 const Limits& limits)
{
    const qsizetype index = table.columnNames().indexOf(column);
    if (index < 0 || text.isEmpty()) return 0;
    return countSelected(path, table, index, CellMatcher(CellMatcher::Mode::contains, text), text, limits);
}

std::expected<qint64, DataSourceError> BulkRows::countRows(const QString& path, bool hasHeader,
                                                           const Limits& limits)
{
    auto opened = openDataFile(path);
    if (opened.error) return std::unexpected(*opened.error);
    QFile& file = *opened.file;
    const qint64 expected = file.size();
    const qint64 chunk = std::max<qint64>(limits.chunkSize, 1);
    QByteArray buffer(chunk, Qt::Uninitialized);
    CsvBytes::BreakCounter counter;
    qint64 read = 0;
    while (true) {
        const qint64 got = file.read(buffer.data(), chunk);
        if (got < 0) return std::unexpected(DataSourceError::system(file.errorString()));
        if (got == 0) break;
        read += got;
        counter.add(buffer.constData(), got);
    }
    if (read < expected)
        return std::unexpected(DataSourceError::unreadable(u"the file was cut off while it was read."_qs));
    qint64 lines = counter.breaks;
    if (!counter.endedLine) ++lines;
    if (hasHeader) --lines;
    return std::max<qint64>(lines, 0);
}

std::expected<BulkRows::Page, DataSourceError> BulkRows::topRows(const QString& path,
                                                                 const DatabaseTable& table,
                                                                 const QString& column, bool descending,
                                                                 qint64 limit, const Limits& limits)
{
    const qsizetype index = table.columnNames().indexOf(column);
    if (index < 0 || limit <= 0) return Page();
    const bool numeric = isNumeric(table.columns[index].type);

    // a before b in the requested order; strict, on the key alone
    const auto before = [&](const Entry& a, const Entry& b) {
        if (numeric) return descending ? a.number > b.number : a.number < b.number;
        const int order = compareScalars(a.text, b.text);
        return descending ? order > 0 : order < 0;
    };

    // The full order: by key, then equal keys in the file's order.
    const auto ordered = [&](const Entry& a, const Entry& b) {
        if (before(a, b)) return true;
        if (before(b, a)) return false;
        return a.position < b.position;
    };

    auto opened = openDataFile(path);
    if (opened.error) return std::unexpected(*opened.error);

    // The held entries form a heap whose root comes last in the full order, so a new entry only
    // has to beat the root; an equal key never displaces an earlier line, and of equal keys at the
    // root the latest line goes first.
    std::vector<Entry> heap;
    heap.reserve(std::size_t(std::min<qint64>(limit, 1 << 20)));
    qint64 position = 0;
    QChar delimiter;
    Page page;
    CsvBytes::LineCells cells;
    Entry entry;
    auto error =
        forEachDataRecord(*opened.file, table, limits, delimiter, page.skippedLines, [&](Record& record) {
            entry.position = position++;
            QByteArrayView bytes;
            QString cell;
            bool fromBytes = false;
            if (record.isRaw && CsvBytes::canSplit(delimiter)) {
                cells.split(record.raw, CsvBytes::delimiterByte(delimiter), index);
                if (index < cells.size()) bytes = cells.cell(index);
                fromBytes = true;
            } else {
                const QStringList split = splitCSVLine(record.text(), delimiter);
                if (index < split.size()) cell = split[index];
            }
            if (numeric) {
                double number = 0;
                if (fromBytes && CsvBytes::isAscii(bytes.data(), bytes.size()))
                    number = Formula::readAsciiNumber(bytes);
                else
                    number = Formula::readNumber(fromBytes ? utf8Text(bytes) : cell);
                entry.number = std::isnan(number) ? 0 : number;
            } else {
                entry.text = (fromBytes ? utf8Text(bytes) : cell)
                                 .toLower()
                                 .normalized(QString::NormalizationForm_C);
            }
            const bool full = qint64(heap.size()) >= limit;
            if (full && !ordered(entry, heap.front())) return true;
            if (record.isRaw) {
                entry.offset = record.offset;
                entry.length = record.raw.size();
                entry.row.clear();
            } else {
                entry.offset = -1;
                entry.length = 0;
                entry.row = table.fitRow(recordCells(record, delimiter, cells));
            }
            if (!full) {
                heap.push_back(std::move(entry));
                std::push_heap(heap.begin(), heap.end(), ordered);
            } else {
                std::pop_heap(heap.begin(), heap.end(), ordered);
                heap.back() = std::move(entry);
                std::push_heap(heap.begin(), heap.end(), ordered);
            }
            entry = Entry();
            return true;
        });
    if (error) return std::unexpected(*error);
    page.total = position;

    std::sort(heap.begin(), heap.end(), ordered);

    // The winners' lines read back in file order, each where the first reading found it.
    std::vector<std::size_t> inFileOrder;
    inFileOrder.reserve(heap.size());
    for (std::size_t i = 0; i < heap.size(); ++i)
        if (heap[i].offset >= 0) inFileOrder.push_back(i);
    std::sort(inFileOrder.begin(), inFileOrder.end(),
              [&](std::size_t a, std::size_t b) { return heap[a].offset < heap[b].offset; });
    page.rows.resize(qsizetype(heap.size()));
    QByteArray line;
    Record record;
    for (const std::size_t i : inFileOrder) {
        const Entry& winner = heap[i];
        line.resize(qsizetype(winner.length));
        if (!opened.file->seek(winner.offset) ||
            opened.file->read(line.data(), winner.length) != winner.length)
            return std::unexpected(DataSourceError::unreadable(u"the file changed while it was read."_qs));
        record.raw = line;
        record.isRaw = true;
        record.utf8.reset();
        record.decoded.clear();
        if (!record.isValid())
            return std::unexpected(DataSourceError::unreadable(u"the file changed while it was read."_qs));
        page.rows[qsizetype(i)] = table.fitRow(recordCells(record, delimiter, cells));
    }
    for (std::size_t i = 0; i < heap.size(); ++i)
        if (heap[i].offset < 0) page.rows[qsizetype(i)] = std::move(heap[i].row);
    return page;
}

} // namespace kv
