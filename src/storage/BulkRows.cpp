#include "storage/BulkRows.h"

#include "core/values/CsvText.h"
#include "core/models/project/Formula.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace kv {

namespace {

// How much of the file's head the delimiter guess may look at, whatever the chunk size, so that
// the guess never depends on how the file is read.
constexpr qint64 delimiterHeadBytes = 262144;

constexpr std::uint64_t byteOnes = 0x0101010101010101ULL;
constexpr std::uint64_t byteHighs = 0x8080808080808080ULL;

std::uint64_t loadWord(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether eight bytes may hold a line break: a byte below 0x0E, or any byte of a multi-byte
// character (U+0085, U+2028 and U+2029 are such). Ordinary ASCII text passes eight bytes at a time.
bool mayHoldBreak(std::uint64_t word)
{
    return (((word - byteOnes * 0x0E) | word) & byteHighs) != 0;
}

bool isAscii(const char* data, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8)
        if (loadWord(data + i) & byteHighs) return false;
    for (; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80) return false;
    return true;
}

bool isValidUtf8(const char* data, qsizetype size)
{
    if (isAscii(data, size)) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length;
        char32_t min;
        char32_t code;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > size) return false;
        for (int k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// The byte length of the space separator (U+00A0, U+1680, U+2000–U+200A, U+202F, U+205F,
// U+3000) that starts at p, or 0.
int spaceSeparatorLength(const unsigned char* p, qsizetype left)
{
    if (left >= 2 && p[0] == 0xC2 && p[1] == 0xA0) return 2;
    if (left < 3) return 0;
    if (p[0] == 0xE1 && p[1] == 0x9A && p[2] == 0x80) return 3;
    if (p[0] == 0xE2 && p[1] == 0x80 && (p[2] <= 0x8A || p[2] == 0xAF)) return 3;
    if (p[0] == 0xE2 && p[1] == 0x81 && p[2] == 0x9F) return 3;
    if (p[0] == 0xE3 && p[1] == 0x80 && p[2] == 0x80) return 3;
    return 0;
}

// Whether a valid UTF-8 line ends inside a quoted cell, read straight from its bytes with the
// rules of splitCSVLine, for a delimiter that is one ASCII byte (-1: a delimiter that is not in
// the line). Spares decoding the many lines whose quotes close on the same line.
bool endsInsideQuotes(QByteArrayView line, int delimiter)
{
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const qsizetype n = line.size();
    bool inQuotes = false;
    bool fieldBlank = true;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (inQuotes && b == '"') {
            if (i + 1 < n && p[i + 1] == '"') {
                fieldBlank = false;
                i += 2;
            } else {
                inQuotes = false;
                ++i;
            }
            continue;
        }
        if (!inQuotes && b == '"' && fieldBlank) {
            inQuotes = true;
            ++i;
            continue;
        }
        if (!inQuotes && int(b) == delimiter) {
            fieldBlank = true;
            ++i;
            continue;
        }
        if (b == ' ' || b == '\t') {
            ++i;
            continue;
        }
        if (b < 0x80) {
            fieldBlank = false;
            ++i;
            continue;
        }
        if (const int space = spaceSeparatorLength(p + i, n - i)) {
            i += space;
            continue;
        }
        fieldBlank = false;
        i += b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    }
    return inQuotes;
}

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

    // Bytes of the device up to the end of the last line handed out.
    qint64 consumed() const { return m_consumedBefore + m_start; }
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
            if (i + 8 <= size && !mayHoldBreak(loadWord(data + i))) {
                i += 8;
                continue;
            }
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
        if (m_start == 0) return;
        m_buffer.remove(0, m_start);
        m_consumedBefore += m_start;
        m_scan -= m_start;
        m_start = 0;
    }

    void fill()
    {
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
                m_error =
                    DataSourceError::unreadable(QStringLiteral("the file was cut off while it was read."));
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
    bool m_eof = false;
    bool m_bomChecked = false;
    bool m_discarding = false;
    std::optional<DataSourceError> m_error;
};

// One record of the file. A record that is one whole line keeps its bytes, so that a caller can
// pass it over without decoding it.
struct Record
{
    QByteArrayView raw;
    bool isRaw = false;
    QString decoded;

    const QString& text()
    {
        if (isRaw) {
            decoded = QString::fromUtf8(raw);
            isRaw = false;
        }
        return decoded;
    }
};

class RecordSource
{
public:
    RecordSource(LineSource& lines, QChar delimiter)
        : m_lines(lines), m_joiner(delimiter),
          m_asciiDelimiter(delimiter.unicode() < 0x80 ? delimiter.unicode() : -1),
          m_byteScan(delimiter.unicode() < 0x80 || delimiter == noDelimiter)
    {
    }

    bool next(Record& record)
    {
        if (takeWaiting(record)) return true;
        QByteArrayView line;
        QByteArrayView lineBreak;
        while (m_lines.next(line, lineBreak)) {
            if (line.isEmpty() && !m_joiner.isJoining()) continue;
            if (!isValidUtf8(line.data(), line.size())) {
                ++m_skipped;
                continue;
            }
            if (!m_joiner.isJoining() &&
                (!line.contains('"') || (m_byteScan && !endsInsideQuotes(line, m_asciiDelimiter)))) {
                record.raw = line;
                record.isRaw = true;
                record.decoded.clear();
                return true;
            }
            m_joiner.addLine(QString::fromUtf8(line), QString::fromUtf8(lineBreak), m_waiting);
            if (takeWaiting(record)) return true;
        }
        if (!m_lines.error()) m_joiner.finish(m_waiting);
        return takeWaiting(record);
    }

    qint64 skipped() const { return m_skipped + m_lines.skippedLongLines(); }

private:
    bool takeWaiting(Record& record)
    {
        if (m_waiting.isEmpty()) return false;
        record.raw = {};
        record.isRaw = false;
        record.decoded = m_waiting.takeFirst();
        return true;
    }

    LineSource& m_lines;
    CsvRecordJoiner m_joiner;
    int m_asciiDelimiter;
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
                head.append({QString::fromUtf8(line), QString::fromUtf8(lineBreak)});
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

// Reads every data record of a device: `each(record, cells-to-come)` is called with the record
// and returns false to stop. Answers the first failure, if any.
template <class Each>
std::optional<DataSourceError> forEachDataRecord(QIODevice& device, const DatabaseTable& table,
                                                 const BulkRows::Limits& limits, QChar& delimiter,
                                                 qint64& skipped, Each&& each)
{
    auto guessed = delimiterOf(device, table, limits);
    if (!guessed) return guessed.error();
    delimiter = *guessed;
    LineSource lines(device, limits);
    RecordSource records(lines, delimiter);
    const QStringList columnNames = table.columnNames();
    Record record;
    bool first = true;
    while (records.next(record)) {
        if (first) {
            first = false;
            if (isHeader(splitCSVLine(record.text(), delimiter), columnNames)) continue;
        }
        if (!each(record)) break;
    }
    skipped = records.skipped();
    return lines.error();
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

// A case-insensitive byte test for ASCII needles: the line with A–Z lowered contains the needle.
class QuickTest
{
public:
    explicit QuickTest(const QString& value)
    {
        // A quote in the value may stand doubled in the file's bytes.
        for (QChar c : value) {
            if (c.unicode() >= 0x80 || c == u'"') {
                m_active = false;
                return;
            }
        }
        m_needle = value.toLower().toStdString();
        m_active = !m_needle.empty();
    }

    bool mayMatch(QByteArrayView line)
    {
        if (!m_active) return true;
        m_lowered.resize(std::size_t(line.size()));
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line[i];
            m_lowered[std::size_t(i)] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
        }
        return m_lowered.find(m_needle) != std::string::npos;
    }

private:
    bool m_active = true;
    std::string m_needle;
    std::string m_lowered;
};

template <class Matches>
std::expected<QList<QStringList>, DataSourceError> select(const QString& path, const DatabaseTable& table,
                                                          qsizetype index, const QString& value, qint64 limit,
                                                          const BulkRows::Limits& limits, Matches&& matches)
{
    auto opened = openDataFile(path);
    if (opened.error) return std::unexpected(*opened.error);
    QList<QStringList> rows;
    if (value.isEmpty() || limit <= 0) return rows;
    QuickTest quick(value);
    QChar delimiter;
    qint64 skipped = 0;
    const auto error =
        forEachDataRecord(*opened.file, table, limits, delimiter, skipped, [&](Record& record) {
            if (record.isRaw && !quick.mayMatch(record.raw)) return true;
            const QStringList cells = splitCSVLine(record.text(), delimiter);
            if (index < cells.size() && matches(cells[index])) rows.append(table.fitRow(cells));
            return rows.size() < limit;
        });
    if (error) return std::unexpected(*error);
    return rows;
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

struct Entry
{
    double number = 0;
    QString text;
    qint64 position = 0;
};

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
    const auto error =
        forEachDataRecord(device, table, limits, delimiter, page.skippedLines, [&](Record& record) {
            if (count >= offset && page.rows.size() < limit)
                page.rows.append(table.fitRow(splitCSVLine(record.text(), delimiter)));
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
    return select(path, table, index, value, limit, limits,
                  [&](const QString& cell) { return cell.compare(value, Qt::CaseInsensitive) == 0; });
}

std::expected<QList<QStringList>, DataSourceError>
BulkRows::containing(const QString& path, const DatabaseTable& table, const QString& column,
                     const QString& text, qint64 limit, const Limits& limits)
{
    const qsizetype index = table.columnNames().indexOf(column);
    if (index < 0 || text.isEmpty()) return QList<QStringList>();
    return select(path, table, index, text, limit, limits,
                  [&](const QString& cell) { return cell.contains(text, Qt::CaseInsensitive); });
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
    qint64 lines = 0;
    qint64 read = 0;
    unsigned char previous = 0;
    unsigned char beforePrevious = 0;
    bool lastEndedLine = true; // an empty file has no unfinished line
    while (true) {
        const qint64 got = file.read(buffer.data(), chunk);
        if (got < 0) return std::unexpected(DataSourceError::system(file.errorString()));
        if (got == 0) break;
        read += got;
        const char* data = buffer.constData();
        qint64 i = 0;
        while (i < got) {
            if (i + 8 <= got && !mayHoldBreak(loadWord(data + i))) {
                beforePrevious = static_cast<unsigned char>(data[i + 6]);
                previous = static_cast<unsigned char>(data[i + 7]);
                lastEndedLine = false;
                i += 8;
                continue;
            }
            const auto b = static_cast<unsigned char>(data[i]);
            bool ends = false;
            switch (b) {
            case 0x0A:
                ends = true;
                if (previous != 0x0D) // the line feed of a CR LF ends no further line
                    ++lines;
                break;
            case 0x0B:
            case 0x0C:
            case 0x0D:
                ends = true;
                ++lines;
                break;
            case 0x85:
                ends = previous == 0xC2;
                break;
            case 0xA8:
            case 0xA9:
                ends = previous == 0x80 && beforePrevious == 0xE2;
                break;
            default:
                break;
            }
            if (ends && b >= 0x80) ++lines;
            lastEndedLine = ends;
            beforePrevious = previous;
            previous = b;
            ++i;
        }
    }
    if (read < expected)
        return std::unexpected(
            DataSourceError::unreadable(QStringLiteral("the file was cut off while it was read.")));
    if (!lastEndedLine) ++lines;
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

    auto opened = openDataFile(path);
    if (opened.error) return std::unexpected(*opened.error);

    // The held entries form a heap whose root comes last in the requested order, so a new entry
    // only has to beat the root; an equal key never displaces an earlier line.
    std::vector<Entry> heap;
    heap.reserve(std::size_t(std::min<qint64>(limit, 1 << 20)));
    qint64 position = 0;
    QChar delimiter;
    Page page;
    auto error =
        forEachDataRecord(*opened.file, table, limits, delimiter, page.skippedLines, [&](Record& record) {
            const QStringList cells = splitCSVLine(record.text(), delimiter);
            const QString cell = index < cells.size() ? cells[index] : QString();
            Entry entry;
            entry.position = position++;
            if (numeric) {
                const double number = Formula::readNumber(cell);
                entry.number = std::isnan(number) ? 0 : number;
            } else {
                entry.text = cell.toLower().normalized(QString::NormalizationForm_C);
            }
            if (qint64(heap.size()) < limit) {
                heap.push_back(std::move(entry));
                std::push_heap(heap.begin(), heap.end(), before);
            } else if (before(entry, heap.front())) {
                std::pop_heap(heap.begin(), heap.end(), before);
                heap.back() = std::move(entry);
                std::push_heap(heap.begin(), heap.end(), before);
            }
            return true;
        });
    if (error) return std::unexpected(*error);
    page.total = position;

    std::stable_sort(heap.begin(), heap.end(), [&](const Entry& a, const Entry& b) {
        if (before(a, b)) return true;
        if (before(b, a)) return false;
        return a.position < b.position;
    });
    QHash<qint64, qsizetype> slotOf;
    slotOf.reserve(qsizetype(heap.size()));
    for (std::size_t i = 0; i < heap.size(); ++i)
        slotOf.insert(heap[i].position, qsizetype(i));
    heap.clear();
    heap.shrink_to_fit();

    page.rows.resize(slotOf.size());
    qsizetype unfilled = slotOf.size();
    position = 0;
    if (!opened.file->seek(0)) return std::unexpected(DataSourceError::system(opened.file->errorString()));
    qint64 skippedAgain = 0;
    error = forEachDataRecord(*opened.file, table, limits, delimiter, skippedAgain, [&](Record& record) {
        const auto found = slotOf.constFind(position++);
        if (found != slotOf.constEnd()) {
            page.rows[*found] = table.fitRow(splitCSVLine(record.text(), delimiter));
            --unfilled;
        }
        return unfilled > 0;
    });
    if (error) return std::unexpected(*error);
    if (unfilled > 0)
        return std::unexpected(
            DataSourceError::unreadable(QStringLiteral("the file changed while it was read.")));
    return page;
}

} // namespace kv
