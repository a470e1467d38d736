#include "core/values/DecimalText.h"

#include <QChar>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kv {

namespace {

constexpr std::uint64_t kMaxMagnitude = std::uint64_t(std::numeric_limits<qint64>::max()) + 1;

std::optional<qint64> signedFromMagnitude(std::uint64_t magnitude, bool negative)
{
    if (negative) {
        if (magnitude > kMaxMagnitude) return std::nullopt;
        if (magnitude == kMaxMagnitude) return std::numeric_limits<qint64>::min();
        return -qint64(magnitude);
    }
    if (magnitude >= kMaxMagnitude) return std::nullopt;
    return qint64(magnitude);
}

// value × 10^shift, rounded half away from zero, from the shortest decimal text of value.
std::optional<qint64> shiftedRounded(double value, int shift)
{
    if (!std::isfinite(value)) return std::nullopt;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return std::nullopt;
    const char* p = buffer;
    const char* end = result.ptr;
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    std::string digits;
    int exponent = 0;
    bool inFraction = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        digits += *p;
        if (inFraction) --exponent;
    }
    if (p < end && *p == 'e') {
        int e = 0;
        const char* from = p + 1;
        if (from < end && *from == '+') ++from;
        if (std::from_chars(from, end, e).ec != std::errc()) return std::nullopt;
        exponent += e;
    }
    exponent += shift;

    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return qint64(0);
    digits.erase(0, first);

    std::uint64_t magnitude = 0;
    if (exponent >= 0) {
        if (digits.size() + std::size_t(exponent) > 19) return std::nullopt;
        for (char d : digits)
            magnitude = magnitude * 10 + unsigned(d - '0');
        for (int i = 0; i < exponent; ++i)
            magnitude *= 10;
    } else {
        const long keep = long(digits.size()) + exponent;
        if (keep > 19) return std::nullopt;
        for (long i = 0; i < keep; ++i)
            magnitude = magnitude * 10 + unsigned(digits[std::size_t(i)] - '0');
        // Only the first dropped digit decides: 5 and above is at least a half.
        if (keep >= 0 && digits[std::size_t(keep)] >= '5') magnitude += 1;
    }
    return signedFromMagnitude(magnitude, negative);
}

bool isLineOrSpace(QChar c)
{
    return c.isSpace();
}

} // namespace

qint64 clampedScale(qint64 scale)
{
    return std::clamp<qint64>(scale, 0, 6);
}

std::optional<double> parseNumber(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isLineOrSpace(text[from]))
        ++from;
    while (to > from && isLineOrSpace(text[to - 1]))
        --to;
    if (from == to) return std::nullopt;

    char small[64];
    std::string large;
    char* kept = small;
    if (to - from > qsizetype(sizeof small)) {
        large.resize(std::size_t(to - from));
        kept = large.data();
    }
    qsizetype count = 0;
    qsizetype lastComma = -1;
    qsizetype lastPoint = -1;
    bool foreignDigits = false;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || u == u'-' || u == u'+') {
            kept[count++] = char(u);
        } else if (u == u',') {
            lastComma = count;
            kept[count++] = ',';
        } else if (u == u'.') {
            lastPoint = count;
            kept[count++] = '.';
        } else if (u >= 0x80) {
            char32_t point = u;
            if (c.isHighSurrogate() && i + 1 < to && text[i + 1].isLowSurrogate()) {
                point = QChar::surrogateToUcs4(c, text[i + 1]);
                ++i;
            }
            // Digits of other scripts and other numeric characters are kept, so they make the
            // text unreadable rather than silently vanish.
            if (QChar::isNumber(point)) foreignDigits = true;
        }
    }
    if (count == 0 && !foreignDigits) return std::nullopt;
    if (foreignDigits) return std::nullopt;

    const qsizetype separator = std::max(lastComma, lastPoint);
    qsizetype out = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const char c = kept[i];
        if (c == ',' || c == '.') {
            if (i == separator) kept[out++] = '.';
            continue;
        }
        kept[out++] = c;
    }
    const char* begin = kept;
    const char* end = kept + out;
    // A leading plus is a sign the C reader does not take itself.
    if (begin < end && *begin == '+') {
        ++begin;
        if (begin < end && (*begin == '-' || *begin == '+')) return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<qint64> roundedInteger(double value)
{
    return shiftedRounded(value, 0);
}

std::optional<qint64> scaledUnits(qint64 scale, double value)
{
    return shiftedRounded(value, int(clampedScale(scale)));
}

QString scaledUnitsText(qint64 units, qint64 scale)
{
    const qint64 places = std::min<qint64>(scale, 6);
    char buffer[32];
    if (places < 1) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, units);
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    const bool negative = units < 0;
    const unsigned long long magnitude =
        negative ? 0ull - (unsigned long long)(units) : (unsigned long long)(units);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    std::string digits(buffer, result.ptr);
    if (qint64(digits.size()) <= places) digits.insert(0, std::size_t(places + 1) - digits.size(), '0');
    std::string out;
    if (negative) out += '-';
    out.append(digits, 0, digits.size() - std::size_t(places));
    out += '.';
    out.append(digits, digits.size() - std::size_t(places));
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

std::optional<QString> decimalText(double value, qint64 places)
{
    const auto units = scaledUnits(places, value);
    if (!units) return std::nullopt;
    return scaledUnitsText(*units, clampedScale(places));
}

} // namespace kv
