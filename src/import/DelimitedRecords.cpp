#include "import/DelimitedRecords.h"
#include "core/values/TextRules.h"

#include "core/values/CsvBytes.h"
#include "core/values/CsvText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace kv {

namespace {

// Windows-1252 where it differs from Latin-1: the bytes 0x80 to 0x9F. The five bytes it leaves
// unassigned keep their Latin-1 control characters.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(QByteArray& out, char16_t u)
{
    if (u < 0x80) {
        out.append(char(u));
    } else if (u < 0x800) {
        out.append(char(0xC0 | (u >> 6)));
        out.append(char(0x80 | (u & 0x3F)));
    } else {
        out.append(char(0xE0 | (u >> 12)));
        out.append(char(0x80 | ((u >> 6) & 0x3F)));
        out.append(char(0x80 | (u & 0x3F)));
    }
}

TableImport::Failure lineTooLong(const QString& path)
{
    return TableImport::Failure{TableImport::Failure::TooLong{
        u"A line of %1 is longer than 16 MB; a file like that is not read here."_qs.arg(
            QFileInfo(path).fileName())}};
}

} // namespace

QByteArrayView DelimitedRecords::utf8Line(QByteArrayView line, QByteArray& scratch, bool* converted)
{
    if (CsvBytes::isValidUtf8(line)) {
        if (converted) *converted = false;
        return line;
    }
    scratch.clear();
    scratch.reserve(line.size() * 2);
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        appendUtf8(scratch, b >= 0x80 && b < 0xA0 ? windows1252High[b - 0x80] : char16_t(b));
    }
    if (converted) *converted = true;
    return scratch;
}

QString DelimitedRecords::decodeHead(QByteArrayView head, bool isCut, bool& windows1252)
{
    windows1252 = false;
    QByteArray text;
    text.reserve(head.size());
    QByteArray scratch;
    qsizetype start = 0;
    while (start <= head.size()) {
        const qsizetype end = [&] {
            const void* found = start < head.size()
                                    ? std::memchr(head.data() + start, '\n', size_t(head.size() - start))
                                    : nullptr;
            return found ? static_cast<const char*>(found) - head.data() : head.size();
        }();
        QByteArrayView line = head.sliced(start, end - start);
        const bool last = end == head.size();
        if (last && isCut) {
            // A head that stops inside the file may stop inside a character: what is whole before
            // it decides.
            for (qsizetype cut = 1; cut <= 3 && cut <= line.size(); ++cut)
                if (!CsvBytes::isValidUtf8(line) && CsvBytes::isValidUtf8(line.first(line.size() - cut))) {
                    line = line.first(line.size() - cut);
                    break;
                }
        }
        bool converted = false;
        text.append(utf8Line(line, scratch, &converted));
        windows1252 = windows1252 || converted;
        if (last) break;
        text.append('\n');
        start = end + 1;
    }
    // The head is the start of the file: its byte-order mark goes, any other U+FEFF is a cell's.
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    return utf8Text(text);
}

TableImport::Result<void> DelimitedRecords::forEachRecord(const QString& path, QChar delimiter,
                                                          const std::function<bool(QByteArrayView)>& each,
                                                          qint64 chunkSize)
{
    return readRecords(path, delimiter, each, chunkSize, true);
}

// With `decode` off, a line that is a record of its own is handed out as it stands, in whatever
// encoding: for callers that only count.
TableImport::Result<void> DelimitedRecords::readRecords(const QString& path, QChar delimiter,
                                                        const std::function<bool(QByteArrayView)>& each,
                                                        qint64 chunkSize, bool decode)
{
    using TableImport::Failure;
    QFile file(path);
    if (!QFileInfo::exists(path))
        return std::unexpected(Failure{DataSourceError::missingFile(QFileInfo(path).fileName())});
    if (const auto opened = RegularFile::open(file); !opened)
        return std::unexpected(Failure{Failure::FileError{QFileInfo(path).fileName(), opened.error()}});

    CsvRecordJoiner joiner(delimiter);
    const int delimiterByte = CsvBytes::delimiterByte(delimiter);
    const bool byteScan = CsvBytes::canSplit(delimiter);
    QStringList joined;
    QByteArray scratch;
    QByteArray record;
    const QString lineFeed = u"\n"_qs;
    bool stopped = false;

    const auto takeLine = [&](QByteArrayView line) {
        if (line.endsWith('\r')) line.chop(1); // the last line of the file
        if (line.isEmpty()) return;
        if (!decode && byteScan && !joiner.isJoining() &&
            !CsvBytes::mayEndInsideQuotes(line, delimiterByte)) {
            stopped = !each(line);
            return;
        }
        const QByteArrayView text = utf8Line(line, scratch);
        if (!joiner.isJoining()) {
            const bool mayJoin = byteScan ? CsvBytes::mayEndInsideQuotes(text, delimiterByte) &&
                                                CsvBytes::endsInsideQuotes(text, delimiterByte)
                                          : std::memchr(text.data(), '"', size_t(text.size())) != nullptr;
            if (!mayJoin) {
                stopped = !each(text);
                return;
            }
        }
        joiner.addLine(utf8Text(text), lineFeed, joined);
        for (const QString& done : std::as_const(joined)) {
            if (stopped) break;
            record = done.toUtf8();
            stopped = !each(record);
        }
        joined.clear();
    };

    // Lines end at a line feed, a carriage return with a line feed, or a carriage return alone (old
    // Mac line ends), as a pasted text's lines do.
    QByteArray pending;
    bool markChecked = false;
    qsizetype scanned = 0; // bytes of pending known to hold no line end
    while (!stopped) {
        const qint64 left = file.size() - file.pos();
        const qint64 want = left > 0 ? std::min(chunkSize, left) : chunkSize;
        const qsizetype old = pending.size();
        pending.resize(old + want);
        const qint64 got = file.read(pending.data() + old, want);
        pending.resize(old + std::max<qint64>(got, 0));
        if (got < 0)
            return std::unexpected(
                Failure{Failure::FileError{QFileInfo(path).fileName(), file.errorString()}});
        if (got == 0) break;
        // The file's byte-order mark is no part of its first cell; a U+FEFF anywhere else is a cell's own.
        if (!markChecked) {
            if (pending.size() < 3 && !file.atEnd()) continue;
            markChecked = true;
            if (pending.startsWith("\xEF\xBB\xBF")) pending.remove(0, 3);
        }
        const char* const bytes = pending.constData();
        const qsizetype size = pending.size();
        qsizetype start = 0;
        qsizetype from = scanned;
        // The next line feed, looked for once however many lines end in carriage returns before it:
        // -2 not looked for yet, -1 none in the rest.
        qsizetype lineFeed = -2;
        while (!stopped) {
            if (lineFeed != -1 && lineFeed < from) {
                const void* found = std::memchr(bytes + from, '\n', size_t(size - from));
                lineFeed = found ? static_cast<const char*>(found) - bytes : -1;
            }
            const qsizetype until = lineFeed >= 0 ? lineFeed : size;
            const void* cr = std::memchr(bytes + from, '\r', size_t(until - from));
            qsizetype end = 0, next = 0;
            if (cr) {
                end = static_cast<const char*>(cr) - bytes;
                // A carriage return at the end of what came: the next bytes tell whether a line
                // feed belongs to it.
                if (end + 1 == size) break;
                next = end + 1 + (bytes[end + 1] == '\n' ? 1 : 0);
            } else if (lineFeed >= 0) {
                end = lineFeed;
                next = lineFeed + 1;
            } else {
                break;
            }
            takeLine(QByteArrayView(pending).sliced(start, end - start));
            start = from = next;
        }
        pending.remove(0, start);
        scanned = pending.endsWith('\r') ? pending.size() - 1 : pending.size();
        if (pending.size() > maxLineBytes) return std::unexpected(lineTooLong(path));
    }
    if (!stopped) {
        takeLine(pending);
        joiner.finish(joined);
        for (const QString& done : std::as_const(joined)) {
            if (stopped) break;
            record = done.toUtf8();
            stopped = !each(record);
        }
    }
    return {};
}

TableImport::Result<void> DelimitedRecords::forEach(const QString& path, QChar delimiter,
                                                    const std::function<bool(const QStringList&)>& each,
                                                    qint64 chunkSize)
{
    CsvBytes::LineCells cells;
    const bool byteSplit = CsvBytes::canSplit(delimiter);
    const int delimiterByte = CsvBytes::delimiterByte(delimiter);
    return forEachRecord(
        path, delimiter,
        [&](QByteArrayView record) {
            if (byteSplit) {
                cells.split(record, delimiterByte);
                return each(cells.texts());
            }
            return each(splitCSVLine(utf8Text(record), delimiter));
        },
        chunkSize);
}

TableImport::Result<qint64> DelimitedRecords::count(const QString& path, QChar delimiter)
{
    qint64 records = 0;
    auto done = readRecords(
        path, delimiter,
        [&](QByteArrayView) {
            ++records;
            return true;
        },
        TableImport::chunkSize, false);
    if (!done) return std::unexpected(done.error());
    return records;
}

} // namespace kv
