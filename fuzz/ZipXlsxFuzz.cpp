// Feeds arbitrary bytes to the zip and workbook readers: as a whole archive, and (to reach the
// XML readers without having to guess a valid archive) as the parts of a workbook stored in one.

#include "import/XlsxReader.h"
#include "import/ZipReader.h"
#include "support/ZipWriter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// A zip of stored members, so the XML parts reach the readers as they are.
QByteArray storedZip(QList<kv::test::ZipMember> members)
{
    for (auto& member : members)
        member.method = 0;
    return kv::test::makeZip(members);
}

void readAll(const QByteArray& bytes)
{
    if (const auto entries = kv::ZipReader::entries(bytes))
        for (const auto& entry : *entries)
            (void)kv::ZipReader::extract(entry, bytes);
    const auto workbook = kv::XlsxReader::open(bytes);
    if (!workbook) return;
    for (const auto& sheet : workbook->sheets) {
        (void)kv::XlsxReader::rows(sheet.path, *workbook, 301);
        qint64 streamed = 0;
        (void)kv::XlsxReader::forEachRow(sheet.path, *workbook,
                                         [&](const QStringList&) { return ++streamed < 5000; });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        readAll(input);
        break;
    case 1: // the input is a worksheet
        readAll(storedZip(
            {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"r\"/></sheets></workbook>"},
             {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"r\" "
                                            "Target=\"worksheets/s.xml\"/></Relationships>"},
             {"xl/worksheets/s.xml", input},
             {"xl/sharedStrings.xml", "<sst><si><t>a</t></si></sst>"},
             {"xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"14\"/><xf numFmtId=\"22\"/>"
                               "<xf numFmtId=\"20\"/></cellXfs></styleSheet>"}}));
        break;
    default: { // the input is split into the workbook, relationships, strings and styles parts
        const QList<QByteArray> parts = input.split('\x01');
        const auto part = [&](qsizetype i) { return i < parts.size() ? parts[i] : QByteArray(); };
        readAll(storedZip({{"xl/workbook.xml", part(0)},
                           {"xl/_rels/workbook.xml.rels", part(1)},
                           {"xl/sharedStrings.xml", part(2)},
                           {"xl/styles.xml", part(3)},
                           {"xl/worksheets/sheet1.xml", part(4)}}));
        break;
    }
    }
    return 0;
}
