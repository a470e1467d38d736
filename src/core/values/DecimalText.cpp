/*
 * Converts between numbers and decimal text along two separate paths. One goes through double:
 * parseNumber reads loose text, shiftedRounded turns a value into a whole count of units, and
 * scaledUnitsText writes that count out. The other stays in text from end to end, so digits a
 * double could not hold survive: readExact does the general work, and plainDecimalText is a
 * shortcut tried first for ASCII bytes. Nothing is shared between calls, and input that cannot be
 * represented yields no value or false rather than an approximation.
 */
#include "core/values/DecimalText.h"

#include <QChar>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kv {

namespace {

// This is 2^63, the magnitude of the smallest qint64 and one more than the largest.
constexpr std::uint64_t kMaxMagnitude = std::uint64_t(std::numeric_limits<qint64>::max()) + 1;

std::optional<qint64> signedFromMagnitude(std::uint64_t magnitude, bool negative)
{
    if (negative) {
        if (magnitude > kMaxMagnitude) return std::nullopt;
        // The smallest value is returned directly because its magnitude has no positive qint64
        // that could be negated.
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
    // The shortest text that reads back as the same double hides binary error. 1.005 is stored
    // slightly below that, yet prints as "1.005", so with shift 2 the digits 1005 and exponent -1
    // give 100, and the dropped 5 rounds it up to 101.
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
        // The value stays digits × 10^exponent throughout: "12.5" becomes 125 with exponent -1.
        if (inFraction) --exponent;
    }
    if (p < end && *p == 'e') {
        int e = 0;
        const char* from = p + 1;
        // The integer reader takes no leading plus, but to_chars writes one, as in "1e+22".
        if (from < end && *from == '+') ++from;
        if (std::from_chars(from, end, e).ec != std::errc()) return std::nullopt;
        exponent += e;
    }
    exponent += shift;

    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return qint64(0);
    // Without leading zeros the length counts significant digits, which the size checks below rely
    // on.
    digits.erase(0, first);

    std::uint64_t magnitude = 0;
    if (exponent >= 0) {
        // Nineteen digits cannot overflow the unsigned 64-bit magnitude, and more than nineteen
        // cannot fit a qint64. The exact limit is left to signedFromMagnitude.
        if (digits.size() + std::size_t(exponent) > 19) return std::nullopt;
        for (char d : digits)
            magnitude = magnitude * 10 + unsigned(d - '0');
        for (int i = 0; i < exponent; ++i)
            magnitude *= 10;
    } else {
        // This counts the digits left of the rounding point. For 0.005 with shift 2, the digit 5
        // has exponent -1, so none is kept and the dropped 5 rounds 0 up to 1. A negative count
        // means the value is below a tenth of a unit and becomes 0.
        const long keep = long(digits.size()) + exponent;
        if (keep > 19) return std::nullopt;
        for (long i = 0; i < keep; ++i)
            magnitude = magnitude * 10 + unsigned(digits[std::size_t(i)] - '0');
        // Only the first dropped digit decides: 5 and above is at least a half.
        if (keep >= 0 && digits[std::size_t(keep)] >= '5') magnitude += 1;
    }
    // Rounding was done on the magnitude, so -2.5 with shift 0 becomes -3, away from zero.
    return signedFromMagnitude(magnitude, negative);
}

bool isLineOrSpace(QChar c)
{
    return c.isSpace();
}

} // namespace

qint64 clampedScale(qint64 scale)
{
    return std::clamp<qint64>(scale, 0, largestScale);
}

std::optional<qint64> scaleOfPlaces(double places)
{
    if (!std::isfinite(places)) return std::nullopt;
    // Clamping happens while the value is still a double, because casting one outside the qint64
    // range is undefined. 2.9 gives 2, and 1e300 gives 6.
    return qint64(std::clamp(std::trunc(places), 0.0, double(largestScale)));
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
    // Each UTF-16 unit keeps at most one character, so the trimmed length is enough room. Short
    // texts avoid an allocation.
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
            // A surrogate pair is joined and its second half skipped, so a digit outside the basic
            // plane is recognised as a number.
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

    // Both positions index the kept characters, not the original text. In "1.234,56" the comma is
    // later, so the point is dropped and "1234.56" remains; a lone comma is the decimal mark too,
    // so "1,234" reads as 1.234. Writing into the same buffer works because the output never gets
    // ahead of the input.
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
        // Without this test "+-5" would lose its plus and be read as -5.
        if (begin < end && (*begin == '-' || *begin == '+')) return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    // The whole text must be consumed, which turns away signs in odd places such as "12-3".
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
    // Subtracting in unsigned arithmetic gives the magnitude even for the smallest qint64, where
    // plain negation would overflow.
    const unsigned long long magnitude =
        negative ? 0ull - (unsigned long long)(units) : (unsigned long long)(units);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    std::string digits(buffer, result.ptr);
    // Pads until at least one digit stands before the point: -5 units at scale 2 become "005" and
    // then "-0.05".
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
    // Both calls clamp the places alike, so the count and its text agree: 1.5 with 9 places
    // becomes 1500000 units and "1.500000".
    const auto units = scaledUnits(places, value);
    if (!units) return std::nullopt;
    return scaledUnitsText(*units, clampedScale(places));
}

namespace {

constexpr std::size_t maxExactDigits = 40;

// Reads characters one by one as parseNumber keeps them (digits, signs, "," and "."), plus an
// exponent written right after a digit. `at(i)` gives the character as a code point.
template <class At> bool readExact(qsizetype size, At&& at, qint64 places, std::string& out)
{
    qsizetype from = 0;
    qsizetype to = size;
    const auto isBlank = [](char32_t c) { return QChar::isSpace(c); };
    while (from < to && isBlank(at(from)))
        ++from;
    while (to > from && isBlank(at(to - 1)))
        --to;
    if (from == to) return false;

    // The later of "," and "." is the decimal mark; every other one only groups digits.
    qsizetype mark = -1;
    for (qsizetype i = from; i < to; ++i)
        if (at(i) == U',' || at(i) == U'.') mark = i;

    std::string whole;
    std::string fraction;
    bool negative = false;
    bool sawSign = false;
    bool sawAny = false; // a digit, sign or mark was kept
    bool afterMark = false;
    long exponent = 0;
    bool previousDigit = false;
    for (qsizetype i = from; i < to; ++i) {
        const char32_t c = at(i);
        if (c >= U'0' && c <= U'9') {
            (afterMark ? fraction : whole) += char(c);
            sawAny = true;
            previousDigit = true;
            continue;
        }
        // An "e" counts as an exponent only straight after a digit and with digits of its own.
        // Otherwise it is passed over like any letter, so "12 euro" and "12e" both read as 12.
        if ((c == U'e' || c == U'E') && previousDigit) {
            // An exponent: a sign at most, then digits, and the number ends there but for text
            // that parseNumber would pass over too.
            qsizetype j = i + 1;
            bool minus = false;
            if (j < to && (at(j) == U'+' || at(j) == U'-')) {
                minus = at(j) == U'-';
                ++j;
            }
            qsizetype digits = 0;
            long value = 0;
            while (j < to && at(j) >= U'0' && at(j) <= U'9') {
                // Further digits are consumed but no longer added, which keeps the value below a
                // million and free of overflow.
                if (value < 100000) value = value * 10 + long(at(j) - U'0');
                ++j;
                ++digits;
            }
            if (digits > 0) {
                exponent = minus ? -value : value;
                // Trailing text may follow, but nothing that could belong to a number: "1e5 kg"
                // reads, "1e5 2" does not.
                for (qsizetype k = j; k < to; ++k) {
                    const char32_t rest = at(k);
                    if ((rest >= U'0' && rest <= U'9') || rest == U'+' || rest == U'-' || rest == U',' ||
                        rest == U'.' || (rest >= 0x80 && QChar::isNumber(rest)))
                        return false;
                }
                break;
            }
        }
        previousDigit = false;
        if (c == U'-' || c == U'+') {
            // A sign must come before every digit and mark, and only once, so "5-3" and "--5" are
            // refused while "€ -5" reads.
            if (sawAny || sawSign) return false;
            sawSign = true;
            negative = c == U'-';
            continue;
        }
        if (c == U',' || c == U'.') {
            sawAny = true;
            if (i == mark) afterMark = true;
            continue;
        }
        // Digits of other scripts make the text unreadable rather than vanish.
        if (c >= 0x80 && QChar::isNumber(c)) return false;
    }
    if (whole.empty() && fraction.empty()) return false;

    // Move the decimal mark by the exponent.
    std::string digits = whole + fraction;
    // The point is an index into the joined digits. "1.5e3" has digits 15 and point 4, so zeros
    // extend it to 1500; "1.5e-3" has point -2, so two zeros go in front and give 0.0015. The
    // limit that follows keeps a huge exponent from asking for a huge string of zeros.
    long point = long(whole.size()) + exponent;
    if (point > long(maxExactDigits) || point < -long(maxExactDigits)) return false;
    if (point < 0) {
        digits.insert(0, std::size_t(-point), '0');
        point = 0;
    }
    if (point > long(digits.size())) digits.append(std::size_t(point - long(digits.size())), '0');
    std::string integerPart = digits.substr(0, std::size_t(point));
    std::string fractionPart = digits.substr(std::size_t(point));
    const auto firstDigit = integerPart.find_first_not_of('0');
    integerPart = firstDigit == std::string::npos ? std::string("0") : integerPart.substr(firstDigit);
    const std::size_t wanted = std::size_t(clampedScale(places));
    // Only zeros beyond the wanted places are dropped. With 2 places "1.2500" becomes "1.25",
    // "1.5" becomes "1.50", and "1.255" keeps its third decimal.
    while (fractionPart.size() > wanted && fractionPart.back() == '0')
        fractionPart.pop_back();
    if (fractionPart.size() < wanted) fractionPart.append(wanted - fractionPart.size(), '0');
    if (integerPart.size() + fractionPart.size() > maxExactDigits) return false;
    // Zero is written without a sign, so "-0.00" comes out as "0.00".
    const bool zero = integerPart == "0" && fractionPart.find_first_not_of('0') == std::string::npos;
    if (negative && !zero) out += '-';
    out += integerPart;
    if (!fractionPart.empty()) {
        out += '.';
        out += fractionPart;
    }
    return true;
}

} // namespace

std::optional<QString> exactDecimalText(QStringView text, qint64 places)
{
    // Code points, so that digits outside the basic plane are seen whole.
    const std::u32string points = text.toString().toStdU32String();
    std::string out;
    if (!readExact(
            qsizetype(points.size()), [&](qsizetype i) { return points[std::size_t(i)]; }, places, out))
        return std::nullopt;
    // The result holds only digits, "-" and ".", so Latin-1 is enough.
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

namespace {

// The common form written straight: an optional "-", digits, and a "." with digits after it.
bool plainDecimalText(QByteArrayView ascii, qint64 places, std::string& out)
{
    const char* p = ascii.data();
    const char* end = p + ascii.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* wholeStart = p;
    while (p < end && *p >= '0' && *p <= '9')
        ++p;
    const char* wholeEnd = p;
    const char* fractionStart = p;
    const char* fractionEnd = p;
    if (p < end && *p == '.') {
        fractionStart = ++p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        fractionEnd = p;
    }
    // False here means only that the text is not in the plain form; the caller then lets readExact
    // decide. One side of the point may be empty, as in ".5" or "5.", but not both.
    if (p != end || (wholeStart == wholeEnd && fractionStart == fractionEnd)) return false;
    while (wholeStart < wholeEnd && *wholeStart == '0')
        ++wholeStart;
    const std::size_t wanted = std::size_t(std::clamp<qint64>(places, 0, largestScale));
    // Zeros are trimmed by the same rule as in readExact, so a text gets the same result on either
    // path.
    while (std::size_t(fractionEnd - fractionStart) > wanted && fractionEnd[-1] == '0')
        --fractionEnd;
    const std::size_t fraction = std::size_t(fractionEnd - fractionStart);
    const std::size_t whole = std::max<std::size_t>(std::size_t(wholeEnd - wholeStart), 1);
    // The count includes the zeros still to be padded, so the buffer below, with its two extra
    // places for sign and point, cannot overflow.
    if (whole + std::max(fraction, wanted) > maxExactDigits) return false;
    bool zero = wholeStart == wholeEnd;
    for (const char* f = fractionStart; zero && f < fractionEnd; ++f)
        zero = *f == '0';
    // Put together apart and appended once: this runs for every number cell of a big import.
    char text[maxExactDigits + 2];
    char* o = text;
    if (negative && !zero) *o++ = '-';
    if (wholeStart == wholeEnd)
        *o++ = '0';
    else
        o = std::copy(wholeStart, wholeEnd, o);
    if (fraction > 0 || wanted > 0) {
        *o++ = '.';
        o = std::copy(fractionStart, fractionEnd, o);
        o = std::fill_n(o, wanted > fraction ? wanted - fraction : 0, '0');
    }
    out.append(text, std::size_t(o - text));
    return true;
}

} // namespace

bool exactDecimalText(std::u32string_view points, qint64 places, std::string& out)
{
    const std::size_t before = out.size();
    const bool read = readExact(
        qsizetype(points.size()), [&](qsizetype i) { return points[std::size_t(i)]; }, places, out);
    if (!read) out.resize(before);
    return read;
}

bool exactDecimalText(QByteArrayView ascii, qint64 places, std::string& out)
{
    // A refusal by the shortcut leaves the output untouched, so the general reader can start from
    // the same state.
    if (plainDecimalText(ascii, places, out)) return true;
    const std::size_t before = out.size();
    // Going through unsigned char keeps a byte from 0x80 up from turning into a huge code point
    // where char is signed.
    const bool read = readExact(
        ascii.size(), [&](qsizetype i) { return char32_t(static_cast<unsigned char>(ascii[i])); }, places,
        out);
    if (!read) out.resize(before);
    return read;
}

} // namespace kv
