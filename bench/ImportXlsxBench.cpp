// Reading a generated workbook of 100,000 rows: the candidates, then every row again.

#include "import/TableImport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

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

// A zip of DEFLATE members, just enough for a workbook.
QByteArray zipOf(const QList<std::pair<QByteArray, QByteArray>>& members)
{
    QByteArray out, directory;
    for (const auto& [name, data] : members) {
        uLongf size = compressBound(uLong(data.size()));
        QByteArray zlibbed(qsizetype(size), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef*>(zlibbed.data()), &size,
                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 6);
        const QByteArray raw = zlibbed.mid(2, qsizetype(size) - 6); // without the zlib header and trailer
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034B50);
        put16(out, 20), put16(out, 0), put16(out, 8), put32(out, 0);
        put32(out, crc), put32(out, quint32(raw.size())), put32(out, quint32(data.size()));
        put16(out, quint32(name.size())), put16(out, 0);
        out += name + raw;
        put32(directory, 0x02014B50);
        put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, 8),
            put32(directory, 0);
        put32(directory, crc), put32(directory, quint32(raw.size())), put32(directory, quint32(data.size()));
        put16(directory, quint32(name.size())), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0), put32(directory, 0), put32(directory, offset);
        directory += name;
    }
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054B50);
    put16(out, 0), put16(out, 0), put16(out, quint32(members.size())), put16(out, quint32(members.size()));
    put32(out, quint32(directory.size())), put32(out, directoryOffset), put16(out, 0);
    return out;
}

QString generatedWorkbook(const QTemporaryDir& folder)
{
    QByteArray sheet = "<worksheet><sheetData><row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
                       "<c t=\"s\"><v>2</v></c><c t=\"s\"><v>3</v></c></row>";
    for (int i = 0; i < 100'000; ++i)
        sheet += "<row r=\"" + QByteArray::number(i + 2) + "\"><c><v>" + QByteArray::number(i) +
                 "</v></c><c t=\"inlineStr\"><is><t>Customer " + QByteArray::number(i % 5000) +
                 "</t></is></c><c s=\"1\"><v>" + QByteArray::number(44927 + i % 365) + "</v></c><c><v>" +
                 QByteArray::number(i / 100.0, 'f', 2) + "</v></c></row>";
    sheet += "</sheetData></worksheet>";
    const QByteArray bytes = zipOf({
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"Orders\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", "<sst><si><t>Id</t></si><si><t>Customer</t></si><si><t>Placed</t></si>"
                                 "<si><t>Amount</t></si></sst>"},
        {"xl/styles.xml",
         "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
    });
    const QString path = folder.filePath(QStringLiteral("orders.xlsx"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

void readWorkbook(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = generatedWorkbook(folder);
    for (auto _ : state) {
        const auto reading = kv::TableImport::read(source);
        if (!reading) {
            state.SkipWithError(reading.error().sentence().toUtf8().constData());
            return;
        }
        const auto rows = kv::TableImport::readRows(source, reading->candidates.first(), *reading,
                                                    kv::TableImport::allRows);
        if (!rows) {
            state.SkipWithError(rows.error().sentence().toUtf8().constData());
            return;
        }
        state.counters["rows"] = double(rows->size());
        state.counters["total"] = double(reading->candidates.first().total);
    }
}

} // namespace

BENCHMARK(readWorkbook)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
