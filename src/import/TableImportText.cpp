// The readers of delimited text and JSON files.

#include "import/CellNumber.h"
#include "import/DelimitedRecords.h"
#include "import/TableImport.h"

#include "core/values/CsvText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace kv::TableImport {

namespace {

// The number of data rows of the whole file: counted again only when the file goes on beyond the
// head; 0 when it cannot be counted.
qint64 totalRows(const QString& path, qint64 headBytes, bool hasHeader, qint64 records, QChar delimiter)
{
    // A file no larger than the bytes already held needs no second pass, and its records are all
    // in hand. Both counts include the header line, which is taken off once; the lower bound keeps
    // an empty count from becoming -1.
    const qint64 size = QFileInfo(path).size();
    if (size > headBytes) {
        const auto counted = DelimitedRecords::count(path, delimiter);
        if (!counted) return 0;
        return std::max<qint64>(0, *counted - (hasHeader ? 1 : 0));
    }
    return std::max<qint64>(0, records - (hasHeader ? 1 : 0));
}

Result<QByteArray> readWhole(const QString& path)
{
    QFile file(path);
    if (const auto opened = RegularFile::open(file); !opened)
        return std::unexpected(Failure{Failure::FileError{QFileInfo(path).fileName(), opened.error()}});
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got and does not report a failure itself. Without this check a
    // read that broke off would pass for a shorter file.
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(Failure{Failure::FileError{QFileInfo(path).fileName(), file.errorString()}});
    return bytes;
}

} // namespace

// Works from the head of the file that the caller has already read, and goes back to the file only
// for an overlong first line and for the row count. The delimiter guessed from the head also
// serves to split and to count, so preview and total follow the same rule.
Result<Reading> readDelimited(const QString& path, const QByteArray& firstBytes)
{
    const QString fileName = QFileInfo(path).fileName();
    QByteArray head = firstBytes;
    bool cut = head.size() >= headSize;
    if (cut && !head.contains('\n') && !head.contains('\r')) {
        // The first line goes on past the head. Its column names are read whole, up to the
        // longest line a table is read with, or the file is refused: a header cut short would
        // import a table with some of its columns silently left out.
        QFile file(path);
        if (const auto opened = RegularFile::open(file); !opened)
            return std::unexpected(Failure{Failure::FileError{fileName, opened.error()}});
        const qint64 size = file.size();
        // One byte past the limit, so a first line of exactly the longest allowed length still
        // comes with its line break and is not refused.
        head = file.read(std::min<qint64>(size, DelimitedRecords::maxLineBytes + 1));
        if (file.error() != QFileDevice::NoError)
            return std::unexpected(Failure{Failure::FileError{fileName, file.errorString()}});
        // Judged anew, as the longer read may have reached the end of the file. A whole file of
        // one line without a break is then accepted.
        cut = head.size() < size;
        if (cut && !head.contains('\n') && !head.contains('\r'))
            return std::unexpected(Failure{Failure::TooLong{
                u"The first line of %1 is longer than %2 MB, so not all of its column names could be read. "
                "Nothing was imported."_qs.arg(fileName)
                    .arg(DelimitedRecords::maxLineBytes / (1024 * 1024))}});
    }
    bool windows1252 = false;
    QString text = DelimitedRecords::decodeHead(head, cut, windows1252);
    if (cut) {
        // The read stopped somewhere in the last line: drop it, unless it is the only one.
        qsizetype lastBreak = text.size();
        // Walks back to just after the last line break. "a,b\n1,2\n3," has 10 characters and the
        // walk stops at 8, which leaves the header and one full row.
        while (lastBreak > 0 && !isLineBreak(text[lastBreak - 1]))
            --lastBreak;
        // With no break, or nothing but blank lines before it, the cut line is all there is and
        // stays.
        if (lastBreak > 0 && !splitLines(QStringView(text).first(lastBreak)).isEmpty())
            text.truncate(lastBreak);
    }
    const QChar delimiter = guessRecordDelimiter(text);
    const QStringList records = splitRecords(text, delimiter);
    if (records.isEmpty()) return std::unexpected(Failure{Failure::NothingInIt{fileName}});

    QList<QStringList> rows;
    rows.reserve(records.size());
    for (const auto& record : records)
        rows.append(splitCSVLine(record, delimiter));
    // There is at least one row here, as an empty record list was refused above.
    const auto header = headerNames(rows.first());
    if (auto refused = tooLongName(header.names, fileName)) return std::unexpected(*refused);
    if (header.isHeader) rows.removeFirst();
    // Takes the record count and not the row count: the header has already left the rows, and
    // totalRows subtracts it itself. Five records with a header give a total of 4.
    const qint64 total = totalRows(path, head.size(), header.isHeader, records.size(), delimiter);

    Reading reading;
    reading.kind = Kind::delimited;
    reading.fileName = fileName;
    reading.candidates.append(makeCandidate(tableName(QFileInfo(path).completeBaseName()), header.names,
                                            rows.first(std::min<qsizetype>(rows.size(), previewLimit)),
                                            total));
    const QString separated = delimiter == u'\t'  ? u"Tab separated"_qs
                              : delimiter == u';' ? u"Semicolon separated"_qs
                                                  : u"Comma separated"_qs;
    reading.note =
        separated + u" · "_qs +
        (header.isHeader ? u"first line is the header"_qs : u"no header line, columns are lettered"_qs);
    if (windows1252) reading.note += u" · not UTF-8, read as Windows-1252"_qs;
    reading.delimiter = QString(delimiter);
    reading.hasHeader = header.isHeader;
    return reading;
}

// An array is taken as it stands, even when empty. In an object, a direct member that is a list of
// objects goes first; only then are the members searched in depth, in key order.
// {"meta":{"ids":[1,2]},"rows":[{"a":1}]} gives rows, although meta sorts first. In the second
// pass a list of plain values will do as well.
std::optional<QJsonArray> findRecords(const QJsonValue& value)
{
    if (value.isArray()) return value.toArray();
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    // QJsonObject keeps its keys sorted.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray()) continue;
        const QJsonArray list = it.value().toArray();
        if (!list.isEmpty() && list.first().isObject()) return list;
    }
    for (auto it = object.begin(); it != object.end(); ++it)
        if (auto found = findRecords(it.value())) return found;
    return std::nullopt;
}

// Nested arrays flatten into one text: ["a",["b","c"]] gives "a b c". A null inside an array still
// adds an empty part, so two spaces stand in its place. Undefined is what readJSONBytes gets for a
// key that a record lacks, and it reads as an empty cell.
QString jsonText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? u"yes"_qs : u"no"_qs;
    case QJsonValue::Double:
        return CellNumber::text(value.toDouble());
    case QJsonValue::Array: {
        QStringList parts;
        for (const auto& element : value.toArray())
            parts.append(jsonText(element));
        return parts.join(u' ');
    }
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

namespace {

// The names in the order the file first writes them as keys: a parsed JSON object sorts its keys,
// and a table's columns should stand as the file's records have them. The bytes are scanned for
// keys (a string followed by a colon), until every name has been met; a name never met keeps its
// place after the others.
QStringList inFileOrder(const QByteArray& bytes, const QStringList& names)
{
    QHash<QString, qsizetype> first;
    // The size of this set is what ends the scan, so a file whose first record has every name is
    // not scanned to its end.
    QSet<QString> wanted(names.begin(), names.end());
    qsizetype order = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size && first.size() < wanted.size(); ++i) {
        // Comparing single bytes works in UTF-8, as no byte of a longer character equals a quote
        // or a backslash.
        if (bytes[i] != '"') continue;
        const qsizetype start = i;
        bool escaped = false;
        for (++i; i < size; ++i) {
            // Skips the byte after the backslash, so an escaped quote does not end the string.
            if (bytes[i] == '\\') {
                escaped = true;
                ++i;
                continue;
            }
            if (bytes[i] == '"') break;
        }
        if (i >= size) break;
        qsizetype after = i + 1;
        while (after < size && (bytes[after] == ' ' || bytes[after] == '\t' || bytes[after] == '\n' || bytes[after] == '\r'))
            ++after;
        // A string with no colon after it is a value. The index stands on its closing quote, so
        // the scan goes on behind it and does not take that quote for an opening one.
        if (after >= size || bytes[after] != ':') continue;
        QString key;
        if (escaped) {
            const QJsonDocument one = QJsonDocument::fromJson("[" + bytes.mid(start, i - start + 1) + "]");
            key = one.array().at(0).toString();
        } else {
            key = QString::fromUtf8(bytes.constData() + start + 1, i - start - 1);
        }
        // Keys at any depth count, and only the first sighting sets the place.
        if (wanted.contains(key) && !first.contains(key)) first.insert(key, order++);
    }
    QStringList ordered = names;
    // Names not met get the value of order, which is above every place given, and the stable sort
    // keeps them as they were. For amount, id and name, with the file writing id, name, amount,
    // the places are 2, 0 and 1.
    std::ranges::stable_sort(ordered, {}, [&](const QString& name) { return first.value(name, order); });
    return ordered;
}

// The import and jsonRecords both find their list here, so the rows copied later come from the
// same place in the file as the preview.
std::optional<QJsonArray> recordsOf(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) return std::nullopt;
    return findRecords(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
}

} // namespace

Result<Reading> readJSON(const QString& path)
{
    const auto bytes = readWhole(path);
    if (!bytes) return std::unexpected(bytes.error());
    return readJSONBytes(QFileInfo(path).fileName(), *bytes);
}

// Goes through the sample twice: first to gather the names from all its objects, then to build the
// rows, as a later record may bring a new key. Records past the preview limit add to the total but
// give no columns here.
Result<Reading> readJSONBytes(const QString& fileName, const QByteArray& bytes)
{
    const auto records = recordsOf(bytes);
    if (!records) return std::unexpected(Failure{Failure::NothingInIt{fileName}});

    const qsizetype sampleSize = std::min<qsizetype>(records->size(), previewLimit);
    QStringList names;
    QSet<QString> known;
    for (qsizetype i = 0; i < sampleSize; ++i) {
        const QJsonValue record = records->at(i);
        if (!record.isObject()) continue;
        const QJsonObject object = record.toObject();
        // A record wider than any table is refused before its keys are held.
        if (auto wide = tooWide(object.size(), fileName)) return std::unexpected(*wide);
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!known.contains(it.key())) {
                known.insert(it.key());
                names.append(it.key());
                // Checks the union of keys too: records that are narrow one by one can still add
                // up to too many columns when their keys differ.
                if (auto wide = tooWide(names.size(), fileName)) return std::unexpected(*wide);
            }
    }
    // Must come before the rows are built, as their cells are laid down in the order of the names.
    names = inFileOrder(bytes, names);
    QList<QStringList> rows;
    for (qsizetype i = 0; i < sampleSize; ++i) {
        const QJsonValue record = records->at(i);
        QStringList row;
        if (record.isObject()) {
            const QJsonObject object = record.toObject();
            // Goes by the names and not by the record's own keys, so a missing key leaves an empty
            // cell and the later cells stay in their columns.
            for (const auto& name : names)
                row.append(jsonText(object.value(name)));
        } else if (record.isArray()) {
            const QJsonArray list = record.toArray();
            if (auto wide = tooWide(list.size(), fileName)) return std::unexpected(*wide);
            // Letters are given only when no object in the sample brought names, and they follow
            // the first array that has elements.
            if (names.isEmpty())
                for (qsizetype j = 0; j < list.size(); ++j)
                    names.append(columnLetters(j));
            for (const auto& element : list)
                row.append(jsonText(element));
        } else {
            // A list of plain values, such as [1,2], becomes a single column with one row for each
            // value.
            if (names.isEmpty()) names.append(u"value"_qs);
            row.append(jsonText(record));
        }
        rows.append(std::move(row));
    }
    // Reached for an empty list, and for a sample of nothing but empty objects or empty arrays.
    if (names.isEmpty()) return std::unexpected(Failure{Failure::NothingInIt{fileName}});
    if (auto refused = tooLongName(names, fileName)) return std::unexpected(*refused);

    Reading reading;
    reading.kind = Kind::json;
    reading.fileName = fileName;
    reading.candidates.append(makeCandidate(tableName(QFileInfo(fileName).completeBaseName()),
                                            cleanNames(names), rows, records->size()));
    reading.note = u"%1 records"_qs.arg(records->size());
    reading.hasHeader = true;
    return reading;
}

// Shared with the copy of rows: the records of the file as it is now, or a failure when it no
// longer holds any.
Result<QJsonArray> jsonRecords(const QString& path)
{
    const auto bytes = readWhole(path);
    if (!bytes) return std::unexpected(bytes.error());
    auto records = recordsOf(*bytes);
    if (!records) return std::unexpected(Failure{Failure::NothingInIt{QFileInfo(path).fileName()}});
    return std::move(*records);
}

// Makes the file-local reader available outside this file, where readExcel uses it.
Result<QByteArray> wholeFile(const QString& path)
{
    return readWhole(path);
}

} // namespace kv::TableImport
