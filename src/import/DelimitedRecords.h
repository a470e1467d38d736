#pragma once

// Streams the records of a delimited text file in chunks: lines are cut at line feeds, at carriage
// returns with a line feed and at carriage returns alone (old Mac line ends), empty lines are skipped, and a quoted cell may run over
// several lines, so memory stays bounded whatever the file's size.
//
// One decoding rule serves the preview and the copy alike: a line that is UTF-8 is read as UTF-8,
// any other line as Windows-1252, the 8-bit encoding such files most likely use. No line is
// dropped for its encoding.

#include "import/TableImport.h"

#include <functional>

namespace kv {

class DelimitedRecords
{
public:
    // A line longer than this is no row of a table: the file is refused rather than held.
    static constexpr qint64 maxLineBytes = 16 * 1024 * 1024;

    // The line as UTF-8: itself when it is UTF-8, else read as Windows-1252. `converted` tells
    // which, `scratch` holds a converted line.
    static QByteArrayView utf8Line(QByteArrayView line, QByteArray& scratch, bool* converted = nullptr);

    // The text of a file's head, each line decoded by the rule above; `windows1252` is set when
    // some line was not UTF-8. `isCut`: the head stops inside the file, so its last line may end
    // in half a character.
    static QString decodeHead(QByteArrayView head, bool isCut, bool& windows1252);

    // Calls `each` with every record as UTF-8 bytes, in file order; `each` answers false to stop.
    static TableImport::Result<void> forEachRecord(const QString& path, QChar delimiter,
                                                   const std::function<bool(QByteArrayView record)>& each,
                                                   qint64 chunkSize = TableImport::chunkSize);

    // Calls `each` with every record's cells in file order; `each` answers false to stop early.
    static TableImport::Result<void> forEach(const QString& path, QChar delimiter,
                                             const std::function<bool(const QStringList& cells)>& each,
                                             qint64 chunkSize = TableImport::chunkSize);

    // The number of records in the file.
    static TableImport::Result<qint64> count(const QString& path, QChar delimiter);

private:
    static TableImport::Result<void> readRecords(const QString& path, QChar delimiter,
                                                 const std::function<bool(QByteArrayView record)>& each,
                                                 qint64 chunkSize, bool decode);
};

} // namespace kv
