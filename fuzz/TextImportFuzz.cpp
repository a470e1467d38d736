// Feeds arbitrary bytes, in memory, to the delimited-text and JSON readers, and checks that the
// byte-level paths of the big-file readers give exactly what the careful text paths give: cells
// of a line, whether a line ends inside quotes, cells conformed and written for a data file, and
// numbers read exactly.

#include "core/values/CsvBytes.h"
#include "core/values/CsvText.h"
#include "core/values/DecimalText.h"
#include "import/CsvCopy.h"
#include "import/DelimitedRecords.h"
#include "import/TableImport.h"

#include <QByteArray>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kv;

namespace {

// A path that is never a file: the readers take their name from it and find nothing more to read.
const QString nowhere = u"/nonexistent-kelvaster-fuzz/input"_qs;

[[noreturn]] void differ(const char* what, QByteArrayView input)
{
    std::fprintf(stderr, "fast and careful paths differ: %s on \"%s\"\n", what,
                 input.toByteArray().constData());
    std::abort();
}

void compareLine(QByteArrayView line, const QList<ColumnGuess>& guesses)
{
    QByteArray scratch;
    const QByteArrayView text = DelimitedRecords::utf8Line(line, scratch);
    const QString decoded = QString::fromUtf8(text);
    CsvBytes::LineCells cells;
    for (const QChar delimiter : {QChar(u','), QChar(u';'), QChar(u'\t'), noDelimiter}) {
        const int byte = CsvBytes::delimiterByte(delimiter);
        const QStringList careful = splitCSVLine(decoded, delimiter);
        cells.split(text, byte);
        if (cells.texts() != careful) differ("cells", line);
        if (CsvBytes::endsInsideQuotes(text, byte) != endsInsideQuotes(decoded, delimiter))
            differ("quotes", line);
        for (qsizetype i = 0; i < careful.size() && i < guesses.size(); ++i) {
            std::string fast;
            qint64 fastFlattened = 0;
            qint64 carefulFlattened = 0;
            CsvCopy::appendCell(fast, cells.cell(i), guesses[i], fastFlattened);
            const QString slow =
                TableImport::csvCell(TableImport::conformCell(careful[i], guesses[i]), carefulFlattened);
            if (QString::fromStdString(fast) != slow || fastFlattened != carefulFlattened)
                differ("copy", line);
        }
    }
    if (CsvBytes::trimmedSpace(text) != decoded.trimmed().toUtf8()) differ("trim", line);
}

void compareNumber(QByteArrayView input)
{
    if (!CsvBytes::isAscii(input.data(), input.size())) return;
    const QString text = QString::fromLatin1(input);
    for (const qint64 places : {0, 2, 6}) {
        const auto careful = exactDecimalText(text, places);
        std::string fast;
        const bool read = exactDecimalText(input, places, fast);
        if (read != careful.has_value() || (read && QString::fromLatin1(fast) != *careful))
            differ("exact", input);
        // Without an exponent, the exact text is the number the loose reading reads.
        const auto loose = parseNumber(text);
        if (read && loose && !text.contains(u'e', Qt::CaseInsensitive)) {
            double value = 0;
            std::from_chars(fast.data(), fast.data() + fast.size(), value);
            if (value != *loose) differ("value", input);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: {
        const auto reading = TableImport::readDelimited(nowhere + u".csv"_qs, input);
        QList<ColumnGuess> guesses;
        if (reading)
            for (const auto& column : reading->candidates.first().columns)
                guesses.append(column.guess);
        qsizetype start = 0;
        while (start <= input.size()) {
            qsizetype end = input.indexOf('\n', start);
            if (end < 0) end = input.size();
            compareLine(QByteArrayView(input).sliced(start, end - start), guesses);
            start = end + 1;
        }
        if (reading)
            for (const auto& candidate : reading->candidates)
                (void)TableImport::makeTable(candidate, candidate.name, candidate.preview);
        break;
    }
    case 1: {
        const auto reading = TableImport::readJSONBytes(u"input.json"_qs, input);
        if (reading)
            for (const auto& candidate : reading->candidates)
                (void)TableImport::makeTable(candidate, candidate.name, candidate.preview);
        break;
    }
    default:
        compareNumber(input);
        break;
    }
    return 0;
}
