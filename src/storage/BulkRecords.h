#pragma once

// How BulkRows reads a delimited data file, for BulkRows alone: a chunk at a time, cut into lines
// at every line break, lines joined into records where a quoted cell goes on past a line's end, the
// delimiter the table's or guessed from the file's head, the header record passed over. A record of
// one line keeps its bytes, so that a search can pass it over without decoding it. Kept in a header
// so that the loops that read every line are compiled into each operation.

#include "core/values/CsvBytes.h"
#include "core/values/CsvText.h"
#include "core/values/TextRules.h"
#include "storage/BulkRows.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kv::bulk {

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

inline std::expected<QChar, DataSourceError> delimiterOf(QIODevice& device, const DatabaseTable& table,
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

inline bool isHeader(const QStringList& cells, const QStringList& columnNames)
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
inline QStringList recordCells(Record& record, QChar delimiter, CsvBytes::LineCells& cells)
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

inline OpenedFile openDataFile(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (QFileInfo(path).isDir() || !file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {nullptr, DataSourceError::missingFile(QFileInfo(path).fileName())};
    return {std::move(file), std::nullopt};
}

} // namespace kv::bulk
