#include "import/CellNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kv::CellNumber {

bool isWhole(double value)
{
    if (!std::isfinite(value)) return false;
    return std::trunc(value + (value < 0 ? -0.49999999999999994 : 0.49999999999999994)) == value;
}

QString text(double value)
{
    char buffer[64];
    if (isWhole(value) && std::fabs(value) < 1e15) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr;
        return QString::fromLatin1(buffer, end - buffer);
    }
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

std::optional<double> read(QStringView text)
{
    if (text.isEmpty()) return std::nullopt;
    // Cell values are short: their bytes stay on the stack unless the text is long.
    char small[64];
    std::string large;
    char* chars = small;
    if (text.size() > qsizetype(sizeof small)) {
        large.resize(size_t(text.size()));
        chars = large.data();
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F) return std::nullopt;
        chars[i] = char(c);
    }
    const char* begin = chars;
    const char* end = begin + text.size();
    bool negative = false;
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
    }
    if (begin == end || *begin == '+' || *begin == '-') return std::nullopt;
    auto format = std::chars_format::general;
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        begin += 2;
        format = std::chars_format::hex;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, format);
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Out of range reads as the C conversion does: infinity for too large, zero for too small.
        const std::string_view digits(begin, end);
        const bool tiny = digits.find("e-") != digits.npos || digits.find("E-") != digits.npos ||
                          digits.find("p-") != digits.npos || digits.find("P-") != digits.npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

namespace {

template <class View> std::optional<qint64> integerOf(View text)
{
    if (text.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (codeUnit(text, 0) == u'+' || codeUnit(text, 0) == u'-') {
        negative = codeUnit(text, 0) == u'-';
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    // Accumulate negatively so that the smallest 64-bit number reads too.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = codeUnit(text, i);
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min()) return std::nullopt;
        return -value;
    }
    return value;
}

} // namespace

std::optional<qint64> readInteger(QStringView text)
{
    return integerOf(text);
}

std::optional<qint64> readInteger(QByteArrayView text)
{
    return integerOf(text);
}

} // namespace kv::CellNumber
