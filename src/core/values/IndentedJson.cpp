/*
 * Turns a tree of QJsonValue into indented JSON text, appended straight to one QByteArray.
 * appendValue walks the tree depth first, calling itself for nested arrays and objects and handing
 * texts and numbers to the other functions. The functions add at the end of the buffer and leave
 * what stands there alone, so a caller can write its own text around them. A container writes the
 * indent before its children; a value itself starts right where the buffer ends.
 */
#include "core/values/IndentedJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace kv::IndentedJson {

namespace {

char hexDigit(unsigned v)
{
    // Takes 0 to 15 and gives lower case: 11 becomes 'a' + 1, which is 'b'.
    return char(v < 10 ? '0' + v : 'a' + v - 10);
}

void appendEscapedUnit(char*& at, char16_t u)
{
    *at++ = '\\';
    *at++ = 'u';
    *at++ = hexDigit((u >> 12) & 0xf);
    *at++ = hexDigit((u >> 8) & 0xf);
    *at++ = hexDigit((u >> 4) & 0xf);
    *at++ = hexDigit(u & 0xf);
}

} // namespace

void appendIndent(QByteArray& out, int depth)
{
    static constexpr char spaces[] = "                                                                ";
    // Long indents go out in pieces no longer than the constant, whose terminating zero is left
    // out of the count. A depth of zero or less writes nothing.
    for (qsizetype left = 4 * qsizetype(depth); left > 0;) {
        const qsizetype n = std::min<qsizetype>(left, sizeof spaces - 1);
        out.append(spaces, n);
        left -= n;
    }
}

void appendString(QByteArray& out, QStringView text)
{
    // At most six bytes a UTF-16 unit (an escape), and the quotes.
    const qsizetype start = out.size();
    const qsizetype most = start + 6 * text.size() + 2;
    // Growing to at least twice the old capacity keeps a run of short texts from reallocating at
    // each one.
    if (out.capacity() < most) out.reserve(std::max(most, 2 * out.capacity()));
    // The buffer first takes the largest size the text can need, so the loop writes through a bare
    // pointer without checking for room; the resize at the end cuts it to what was written.
    out.resize(most);
    char* at = out.data() + start;
    *at++ = '"';
    const char16_t* src = text.utf16();
    const char16_t* const end = src + text.size();
    while (src != end) {
        const char16_t u = *src++;
        if (u < 0x80) {
            if (u >= 0x20 && u != u'"' && u != u'\\') {
                *at++ = char(u);
                continue;
            }
            *at++ = '\\';
            switch (u) {
            case u'"': *at++ = '"'; break;
            case u'\\': *at++ = '\\'; break;
            case 0x8: *at++ = 'b'; break;
            case 0xc: *at++ = 'f'; break;
            case 0xa: *at++ = 'n'; break;
            case 0xd: *at++ = 'r'; break;
            case 0x9: *at++ = 't'; break;
            default:
                *at++ = 'u';
                *at++ = '0';
                *at++ = '0';
                *at++ = hexDigit(u >> 4);
                *at++ = hexDigit(u & 0xf);
            }
        } else if (u < 0x800) {
            *at++ = char(0xc0 | (u >> 6));
            *at++ = char(0x80 | (u & 0x3f));
        } else if (u < 0xd800 || u > 0xdfff) {
            *at++ = char(0xe0 | (u >> 12));
            *at++ = char(0x80 | ((u >> 6) & 0x3f));
            *at++ = char(0x80 | (u & 0x3f));
        } else if (u < 0xdc00 && src != end && *src >= 0xdc00 && *src <= 0xdfff) {
            // Joins the two halves: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, written
            // as four bytes.
            const char32_t c = 0x10000 + ((char32_t(u) - 0xd800) << 10) + (char32_t(*src++) - 0xdc00);
            *at++ = char(0xf0 | (c >> 18));
            *at++ = char(0x80 | ((c >> 12) & 0x3f));
            *at++ = char(0x80 | ((c >> 6) & 0x3f));
            *at++ = char(0x80 | (c & 0x3f));
        } else {
            appendEscapedUnit(at, u); // a surrogate without its other half
        }
    }
    *at++ = '"';
    out.resize(at - out.constData());
}

void appendInteger(QByteArray& out, qint64 value)
{
    char digits[24];
    char* at = digits + sizeof digits;
    // Negated as unsigned, because the magnitude of the smallest qint64, 2^63, does not fit a
    // qint64.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // The digits come out last first, so they are written backwards from the end of the array. The
    // body runs once even for 0, which gives "0".
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *--at = '-';
    out.append(at, digits + sizeof digits - at);
}

void appendNumber(QByteArray& out, double value)
{
    // A whole number that a double holds exactly is kept as an integer, as QJsonValue keeps it.
    constexpr double exact = 9007199254740992.0; // 2^53
    if (std::isfinite(value) && value >= -exact && value <= exact && std::trunc(value) == value) {
        appendInteger(out, qint64(value));
        return;
    }
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    // The shortest form that reads back as the same double: 0.1 stays 0.1.
    out.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
}

void appendValue(QByteArray& out, const QJsonValue& value, int depth)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        return;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        return;
    case QJsonValue::Double:
        // A number kept as an integer is written whole, however large.
        if (value.toVariant().typeId() == QMetaType::LongLong)
            appendInteger(out, value.toInteger());
        else
            appendNumber(out, value.toDouble());
        return;
    case QJsonValue::String:
        appendString(out, value.toString());
        return;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        out.append("[\n");
        for (qsizetype i = 0; i < array.size(); ++i) {
            // Children stand one level deeper than the closing bracket, which gets the indent of
            // `depth` itself.
            appendIndent(out, depth + 1);
            appendValue(out, array.at(i), depth + 1);
            out.append(i + 1 < array.size() ? ",\n" : "\n");
        }
        appendIndent(out, depth);
        out.append(']');
        return;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        out.append("{\n");
        for (auto it = object.begin(); it != object.end();) {
            appendIndent(out, depth + 1);
            appendString(out, it.key());
            out.append(": ");
            appendValue(out, it.value(), depth + 1);
            // The iterator moves on inside this test, after its key and value have been written,
            // and the result decides whether a comma follows.
            out.append(++it != object.end() ? ",\n" : "\n");
        }
        appendIndent(out, depth);
        out.append('}');
        return;
    }
    }
}

} // namespace kv::IndentedJson
