#include "import/CsvCopy.h"

#include "import/TableImport.h"

#include "core/values/CsvBytes.h"
#include "core/values/DecimalText.h"

#include <array>
#include <cstring>
#include <string>

namespace kv::CsvCopy {

namespace {

// Bytes that make a CSV cell need more than copying: a line break, a comma or a quote.
constexpr auto specialBytes = [] {
    std::array<bool, 256> table{};
    table[std::size_t('\n')] = table[std::size_t('\r')] = table[std::size_t(',')] = table[std::size_t('"')] =
        true;
    return table;
}();

} // namespace

void appendCsvCell(std::string& out, QByteArrayView text, qint64& flattened)
{
    bool breaks = false;
    bool special = false;
    for (const char c : text)
        if (specialBytes[static_cast<unsigned char>(c)]) {
            special = true;
            if (c == '\n' || c == '\r') breaks = true;
        }
    QByteArray flat;
    if (breaks) {
        flat.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                flat.append(' ');
                ++i;
            } else {
                flat.append(c == '\n' || c == '\r' ? ' ' : c);
            }
        }
        text = flat;
        ++flattened;
    }
    const bool padded = !text.isEmpty() && (text.front() == ' ' || text.front() == '\t' ||
                                            text.back() == ' ' || text.back() == '\t');
    if (!padded && !special) {
        out.append(text.data(), size_t(text.size()));
        return;
    }
    if (!padded && !std::memchr(text.data(), ',', size_t(text.size())) &&
        !std::memchr(text.data(), '"', size_t(text.size()))) {
        out.append(text.data(), size_t(text.size()));
        return;
    }
    out += '"';
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const auto* quote = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        const char* runEnd = quote ? quote + 1 : end;
        out.append(p, runEnd);
        if (quote) out += '"';
        p = runEnd;
    }
    out += '"';
}

const QByteArray* CarefulCells::find(QByteArrayView cell) const
{
    const auto found = m_cells.constFind(QByteArray::fromRawData(cell.data(), cell.size()));
    return found == m_cells.constEnd() ? nullptr : &found.value();
}

void CarefulCells::keep(QByteArrayView cell, const QByteArray& conformed)
{
    if (m_cells.size() < capacity) m_cells.insert(cell.toByteArray(), conformed);
}

void appendCell(std::string& out, QByteArrayView cell, const ColumnGuess& guess, qint64& flattened,
                CarefulCells* seen)
{
    const QByteArrayView trimmed = CsvBytes::trimmedSpace(cell);
    if (trimmed.isEmpty()) return;
    if (guess.type == ColumnType::text) {
        appendCsvCell(out, cell, flattened);
        return;
    }
    if (isNumeric(guess.type) && CsvBytes::isAscii(trimmed.data(), trimmed.size())) {
        thread_local std::string plain;
        thread_local std::string exact;
        plain.clear();
        exact.clear();
        const char grouping = guess.grouping ? char(guess.grouping->unicode()) : 0;
        for (const char c : trimmed)
            if (!grouping || c != grouping) plain.push_back(c);
        if (exactDecimalText(QByteArrayView(plain.data(), qsizetype(plain.size())),
                             guess.type == ColumnType::integer ? 0 : guess.scale, exact))
            appendCsvCell(out, QByteArrayView(exact.data(), qsizetype(exact.size())), flattened);
        else
            appendCsvCell(out, cell, flattened);
        return;
    }
    // Dates, times, yes/no, amounts with a currency sign and the rest: the careful path, once per
    // distinct cell where the column keeps what it saw.
    if (seen)
        if (const QByteArray* known = seen->find(cell)) {
            appendCsvCell(out, *known, flattened);
            return;
        }
    const QByteArray conformed = TableImport::conformCell(QString::fromUtf8(cell), guess).toUtf8();
    if (seen) seen->keep(cell, conformed);
    appendCsvCell(out, conformed, flattened);
}

} // namespace kv::CsvCopy
