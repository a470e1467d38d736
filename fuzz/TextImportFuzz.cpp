// Feeds arbitrary bytes to the delimited-text and JSON readers through a file, as an import does:
// reading the candidates, reading the rows again and copying them into a data file.

#include "import/TableImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    if (size == 0) return 0;
    const bool asJson = data[0] & 1;
    const QString path = folder.filePath(asJson ? QStringLiteral("input.json") : QStringLiteral("input.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    const auto reading = kv::TableImport::read(path);
    if (!reading) return 0;
    for (const auto& candidate : reading->candidates) {
        (void)kv::TableImport::readRows(path, candidate, *reading, 50);
        qint64 flattened = 0;
        (void)kv::TableImport::writeCSV(path, candidate, *reading, folder.filePath(QStringLiteral("out.csv")),
                                        &flattened);
        (void)kv::TableImport::makeTable(candidate, candidate.name, candidate.preview);
    }
    return 0;
}
