#include "import/DelimitedRecords.h"

#include "core/values/CsvText.h"

#include <QFile>
#include <QFileInfo>

namespace kv {

TableImport::Result<void> DelimitedRecords::forEach(const QString& path, QChar delimiter,
                                                    const std::function<bool(const QStringList&)>& each,
                                                    qint64 chunkSize)
{
    using TableImport::Failure;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(Failure{DataSourceError::missingFile(QFileInfo(path).fileName())});

    CsvRecordJoiner joiner(delimiter);
    QStringList records;
    const QString lineFeed = QStringLiteral("\n");
    bool stopped = false;
    const auto deliver = [&] {
        for (const auto& record : records)
            if (!stopped && !each(splitCSVLine(record, delimiter))) stopped = true;
        records.clear();
    };
    const auto takeLine = [&](QByteArrayView line) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || !line.isValidUtf8()) return;
        joiner.addLine(QString::fromUtf8(line), lineFeed, records);
        deliver();
    };

    QByteArray pending;
    while (!stopped) {
        const qint64 left = file.size() - file.pos();
        const QByteArray chunk = file.read(left > 0 ? std::min(chunkSize, left) : chunkSize);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return std::unexpected(
                    Failure{Failure::FileError{QFileInfo(path).fileName(), file.errorString()}});
            break;
        }
        pending.append(chunk);
        qsizetype start = 0;
        for (qsizetype end = pending.indexOf('\n'); end >= 0 && !stopped;
             end = pending.indexOf('\n', start)) {
            takeLine(QByteArrayView(pending).sliced(start, end - start));
            start = end + 1;
        }
        pending.remove(0, start);
    }
    if (!stopped) {
        takeLine(pending);
        joiner.finish(records);
        deliver();
    }
    return {};
}

TableImport::Result<qint64> DelimitedRecords::count(const QString& path, QChar delimiter)
{
    qint64 records = 0;
    auto done = forEach(path, delimiter, [&](const QStringList&) {
        ++records;
        return true;
    });
    if (!done) return std::unexpected(done.error());
    return records;
}

} // namespace kv
