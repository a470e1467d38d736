#include "import/CsvCopy.h"
#include "core/values/TextRules.h"

#include "import/TableImport.h"

#include "core/values/CsvBytes.h"
#include "core/values/DecimalText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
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

// The code point of the UTF-8 sequence that begins at p, of at most `left` bytes, and its length;
// none (and a length of 1) for a sequence that is not valid UTF-8 (as isValidUtf8 judges it).
std::optional<char32_t> codePointAt(const unsigned char* p, qsizetype left, int& length)
{
    const unsigned char lead = *p;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    char32_t point = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
        least = 0x10000;
    } else {
        length = 0;
    }
    bool valid = length > 0 && length <= left;
    for (int i = 1; valid && i < length; ++i) {
        valid = (p[i] & 0xC0) == 0x80;
        point = (point << 6) | (p[i] & 0x3F);
    }
    if (!valid || point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        length = 1;
        return std::nullopt;
    }
    return point;
}

// The code points of valid UTF-8 bytes.
void csvCopyCodePoints(QByteArrayView bytes, std::u32string& points)
{
    points.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    int length = 1;
    while (p < end) {
        points.push_back(codePointAt(p, end - p, length).value_or(U'\uFFFD'));
        p += length;
    }
}

// Four digits, a hyphen, two digits, a hyphen, two digits, and nothing else.
bool isStoredDateShape(QByteArrayView cell)
{
    if (cell.size() != 10 || cell[4] != '-' || cell[7] != '-') return false;
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (cell[i] < '0' || cell[i] > '9') return false;
    return true;
}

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

CellPlan::CellPlan(const ColumnGuess& guess) : m_guess(guess)
{
    if (guess.type == ColumnType::text)
        m_way = Way::text;
    else if (isNumeric(guess.type))
        m_way = Way::number;
    else if (guess.type == ColumnType::date && !guess.grouping)
        m_way = Way::date;
    m_places = guess.type == ColumnType::integer ? 0 : guess.scale;
    if (guess.grouping) {
        m_groupingPoint = guess.grouping->unicode();
        if (m_groupingPoint < 0x80) m_groupingByte = char(m_groupingPoint);
    }
}

namespace {

// Whether white space may begin at the first of the bytes, or end at the last of them: false only
// when it surely does not (space, tab, the line breaks and the Unicode spaces begin with a byte up
// to 0x20 or with C2, E1, E2 or E3, and end in a byte up to 0x20 or in one of a few past 0x80).
bool mayBeginSpace(QByteArrayView bytes)
{
    const auto c = static_cast<unsigned char>(bytes.front());
    if (c < 0x80) return c <= 0x20;
    if (bytes.size() < 2) return false;
    const auto next = static_cast<unsigned char>(bytes[1]);
    switch (c) {
    case 0xC2: return next == 0x85 || next == 0xA0;
    case 0xE1: return next == 0x9A;
    case 0xE2: return next == 0x80 || next == 0x81;
    case 0xE3: return next == 0x80;
    default: return false;
    }
}
bool mayEndSpace(QByteArrayView bytes)
{
    const auto c = static_cast<unsigned char>(bytes.back());
    if (c < 0x80) return c <= 0x20;
    return c <= 0x8A || c == 0x9F || c == 0xA0 || c == 0xA8 || c == 0xA9 || c == 0xAF;
}

// trimmedSpace, answered at once for the cell that surely neither begins nor ends in white space.
QByteArrayView trimmedCell(QByteArrayView cell)
{
    if (!cell.isEmpty() && !mayBeginSpace(cell) && !mayEndSpace(cell)) return cell;
    return CsvBytes::trimmedSpace(cell);
}

// A number written with marks of its own around it, the way amounts come ("€ 1,234.56", "12.50 €"):
// a sign, digits and their grouping and decimal marks, between characters that the number reading
// passes over (no digits, signs, marks or numbers of other scripts; so no exponent either). Those
// alone read exactly as the whole cell reads; false leaves the general reading to decide.
// `trimmed` is valid UTF-8.
bool decoratedNumber(QByteArrayView trimmed, const CellPlan& plan, std::string& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(trimmed.data());
    const qsizetype n = trimmed.size();
    const char32_t grouping = plan.groupingPoint();
    const auto isKept = [](unsigned char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == ',' || c == '.';
    };
    // Whether the character at i is one the reading passes over, and its length.
    const auto passedOver = [&](qsizetype i, int& length) {
        const auto point = codePointAt(p + i, n - i, length);
        if (!point) return false;
        return *point < 0x80 ? !isKept(static_cast<unsigned char>(*point)) : !QChar::isNumber(*point);
    };
    qsizetype i = 0;
    int length = 0;
    while (i < n && !isKept(p[i])) {
        if (!passedOver(i, length)) return false;
        i += length;
    }
    char kept[64];
    qsizetype count = 0;
    if (i < n && p[i] == '-') kept[count++] = p[i++];
    while (i < n) {
        const unsigned char c = p[i];
        if ((c >= '0' && c <= '9') || c == ',' || c == '.') {
            if (char32_t(c) != grouping) {
                if (count == qsizetype(sizeof kept)) return false;
                kept[count++] = char(c);
            }
            ++i;
            continue;
        }
        const auto point = codePointAt(p + i, n - i, length);
        if (!point) return false;
        if (*point != grouping) break;
        i += length;
    }
    while (i < n) {
        if (!passedOver(i, length)) return false;
        i += length;
    }
    return exactDecimalText(QByteArrayView(kept, count), plan.places(), out);
}

// False for a cell that is not valid UTF-8, which the careful path reads.
bool appendNumber(std::string& out, QByteArrayView cell, QByteArrayView trimmed, const CellPlan& plan,
                  qint64& flattened)
{
    // A decimal text holds only digits, "-" and ".": it is a CSV cell as it stands, so it goes
    // straight to `out`.
    if (CsvBytes::isAscii(trimmed.data(), trimmed.size())) {
        thread_local std::string plain;
        const char grouping = plan.groupingByte();
        QByteArrayView digits = trimmed;
        if (grouping && std::memchr(trimmed.data(), grouping, size_t(trimmed.size()))) {
            plain.clear();
            for (const char c : trimmed)
                if (c != grouping) plain.push_back(c);
            digits = QByteArrayView(plain.data(), qsizetype(plain.size()));
        }
        if (!exactDecimalText(digits, plan.places(), out)) appendCsvCell(out, cell, flattened);
        return true;
    }
    // A cell that reads this way is valid UTF-8: every character of `trimmed` was decoded, and
    // what lies around it is white space.
    if (decoratedNumber(trimmed, plan, out)) return true;
    if (!CsvBytes::isValidUtf8(cell.data(), cell.size())) return false;
    // Numbers with blanks or marks outside ASCII: read from their code points as conformCell reads
    // them (trimmed, the grouping removed, or else the cell as it came), without a QString.
    thread_local std::u32string points;
    csvCopyCodePoints(cell, points);
    std::size_t from = 0;
    std::size_t to = points.size();
    while (from < to && QChar::isSpace(points[from]))
        ++from;
    while (to > from && QChar::isSpace(points[to - 1]))
        --to;
    if (from == to) return true;
    if (const char32_t grouping = plan.groupingPoint())
        to = std::size_t(std::remove(points.begin() + qsizetype(from), points.begin() + qsizetype(to), grouping) -
                         points.begin());
    if (!exactDecimalText(std::u32string_view(points).substr(from, to - from), plan.places(), out))
        appendCsvCell(out, cell, flattened);
    return true;
}

} // namespace

void appendCell(std::string& out, QByteArrayView cell, const CellPlan& plan, qint64& flattened,
                CarefulCells* seen)
{
    const QByteArrayView trimmed = trimmedCell(cell);
    if (trimmed.isEmpty()) return;
    switch (plan.way()) {
    case CellPlan::Way::text:
        appendCsvCell(out, cell, flattened);
        return;
    case CellPlan::Way::number:
        if (appendNumber(out, cell, trimmed, plan, flattened)) return;
        break;
    case CellPlan::Way::date:
        // A date written the way dates are stored stays as it is: read, it is written back the
        // same, and a date that cannot be (the 30th of February) is kept as it came, which is the
        // same text.
        if (isStoredDateShape(cell)) {
            out.append(cell.data(), size_t(cell.size()));
            return;
        }
        break;
    case CellPlan::Way::careful:
        break;
    }
    // Dates, times, yes/no and the rest: the careful path, once per
    // distinct cell where the column keeps what it saw.
    if (seen)
        if (const QByteArray* known = seen->find(cell)) {
            appendCsvCell(out, *known, flattened);
            return;
        }
    const QByteArray conformed = TableImport::conformCell(utf8Text(cell), plan.guess()).toUtf8();
    if (seen) seen->keep(cell, conformed);
    appendCsvCell(out, conformed, flattened);
}

} // namespace kv::CsvCopy
