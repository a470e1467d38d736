// Reading a generated workbook of 100,000 rows: the candidates, then every row again.

#include "import/TableImport.h"
#include "support/ZipWriter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>


namespace {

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
    const QByteArray bytes = kv::test::makeZip({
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
