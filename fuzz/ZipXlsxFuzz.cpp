// Feeds arbitrary bytes to the zip and workbook readers: as a whole archive, and (to reach the
// XML readers without having to guess a valid archive) as the parts of a workbook stored in one.

#include "import/XlsxReader.h"
#include "import/ZipReader.h"

#include <QByteArray>

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace {

void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A zip of stored members.
QByteArray storedZip(const QList<std::pair<QByteArray, QByteArray>>& members)
{
    QByteArray out, directory;
    for (const auto& [name, data] : members) {
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034B50);
        put16(out, 20), put16(out, 0), put16(out, 0), put32(out, 0);
        put32(out, crc), put32(out, quint32(data.size())), put32(out, quint32(data.size()));
        put16(out, quint32(name.size())), put16(out, 0);
        out += name + data;
        put32(directory, 0x02014B50);
        put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, 0),
            put32(directory, 0);
        put32(directory, crc), put32(directory, quint32(data.size())), put32(directory, quint32(data.size()));
        put16(directory, quint32(name.size())), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0), put32(directory, 0), put32(directory, offset);
        directory += name;
    }
    const quint32 at = quint32(out.size());
    out += directory;
    put32(out, 0x06054B50);
    put16(out, 0), put16(out, 0), put16(out, quint32(members.size())), put16(out, quint32(members.size()));
    put32(out, quint32(directory.size())), put32(out, at), put16(out, 0);
    return out;
}

void readAll(const QByteArray& bytes)
{
    if (const auto entries = kv::ZipReader::entries(bytes))
        for (const auto& entry : *entries)
            (void)kv::ZipReader::extract(entry, bytes);
    const auto workbook = kv::XlsxReader::open(bytes);
    if (!workbook) return;
    for (const auto& sheet : workbook->sheets)
        (void)kv::XlsxReader::rows(sheet.path, *workbook, 301);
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
