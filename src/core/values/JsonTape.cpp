/*
 * Walks the bytes of one JSON object a single time and appends a node per key and value to
 * m_nodes, then answers questions about those nodes. Reading descends through value(), which calls
 * string() and numberAt(), all sharing the cursor m_at; the first false ends the whole read and
 * leaves a partial tape that must not be used. The accessors afterwards take a node's index and go
 * back to the bytes through m_begin, so they need a read that succeeded and bytes that are still
 * alive. Decoding and QJsonDocument are paid for only there.
 */
#include "core/values/JsonTape.h"
#include "core/values/TextRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>

namespace kv {

namespace {

// Deeper nesting is left to QJsonDocument, which has limits of its own.
constexpr quint32 kDeepest = 256;

// The bytes a text holds as they are: neither its end, nor an escape, nor a control character,
// nor the start of a UTF-8 sequence.
constexpr auto kPlainTextByte = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c)
        table[size_t(c)] = c != '"' && c != '\\';
    return table;
}();

// Exactly the four whitespace characters JSON allows; a form feed or a no-break space is absent,
// so such a byte makes the read decline.
constexpr auto kSpace = [] {
    std::array<bool, 256> table{};
    table[' '] = table['\n'] = table['\r'] = table['\t'] = true;
    return table;
}();

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hexadecimal digits at p (the caller has checked that they are there).
int hex4(const char* p)
{
    // Each digit shifts the earlier ones up by four bits: "00e9" gives 0, 0, 0xE, then 0xE9. A bad
    // digit gives -1, which no four valid digits can produce.
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(p[i]);
        if (digit < 0) return -1;
        value = value << 4 | digit;
    }
    return value;
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// One well-formed UTF-8 sequence starting at p (a byte of 0x80 or more), without overlong forms,
// surrogates or noncharacters; its length, or 0.
int utf8Length(const unsigned char* p, const unsigned char* end)
{
    const unsigned char c = p[0];
    int length = 0;
    char32_t code = 0;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and nothing above 0xF4 starts a code
    // point within Unicode, so both are refused by the first byte alone.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, so that a sequence cut off by the end of the bytes is never read
    // past it.
    if (end - p < length) return 0;
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(p[i])) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        code = code << 6 | (p[i] & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
    if (code >= 0xD800 && code <= 0xDFFF) return 0;
    // The mask ignores the lowest bit and the plane, so it catches the last two code points of
    // every plane, such as U+FFFF and U+1FFFE.
    if ((code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE) return 0;
    return length;
}

#if defined(__SSE2__)
// Sixteen bytes at a time: the files are written indented, and the indents are most of their bytes.
// Each answers a mask of the bytes it looks for among the sixteen at p.
int spaceMask(const char* p)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i space = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')),
                                       _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')));
    const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')),
                                       _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t')));
    // Bit i of the result stands for the byte at p + i, so the lowest bits are the bytes met
    // first.
    return _mm_movemask_epi8(_mm_or_si128(space, other));
}

// The bytes that are not a plain text's: below 0x20 or from 0x80 (both below 0x20 as signed bytes),
// a quote or a backslash.
int unplainMask(const char* p)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // The comparison is signed, so bytes from 0x80 count as negative and one test covers them
    // together with the control characters. 0x7F stays plain, as in kPlainTextByte; the two must
    // agree, or a text would be read differently near the end of the bytes.
    const __m128i control = _mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20));
    const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')),
                                       _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')));
    return _mm_movemask_epi8(_mm_or_si128(control, marks));
}
#endif

} // namespace

[[gnu::always_inline]] inline void JsonTape::skipSpace()
{
    // Between a key and its value, or a list's values, there is one space or none.
    if (m_at == m_end || !kSpace[static_cast<unsigned char>(*m_at)]) return;
    ++m_at;
    if (m_at == m_end || !kSpace[static_cast<unsigned char>(*m_at)]) return;
#if defined(__SSE2__)
    // Loads happen only while sixteen whole bytes remain, so none reaches past m_end.
    while (m_end - m_at >= 16) {
        const int mask = spaceMask(m_at);
        if (mask != 0xFFFF) {
            // The lowest clear bit is the first byte that is no space: a mask of 0x0007 moves the
            // cursor by 3. The test for 0xFFFF ensures that a clear bit exists among the sixteen.
            m_at += __builtin_ctz(~unsigned(mask));
            return;
        }
        m_at += 16;
    }
#endif
    while (m_at < m_end && kSpace[static_cast<unsigned char>(*m_at)])
        ++m_at;
}

// Stops at the first byte that needs a decision, or at m_end, without judging it; string() then
// tells a closing quote from an escape, a UTF-8 sequence or an error.
[[gnu::always_inline]] inline void JsonTape::skipPlainText()
{
#if defined(__SSE2__)
    while (m_end - m_at >= 16) {
        if (const int mask = unplainMask(m_at)) {
            m_at += __builtin_ctz(unsigned(mask));
            return;
        }
        m_at += 16;
    }
#endif
    while (m_at < m_end && kPlainTextByte[static_cast<unsigned char>(*m_at)])
        ++m_at;
}

namespace {

// A record's keys are told apart by their length and three of their characters; the few that share
// them are told apart by comparing them whole. Hashing every character cost more than the look-up.
quint32 spotHash(qsizetype length, char16_t first, char16_t middle, char16_t last)
{
    quint32 hash = quint32(length) * 0x9E3779B1u;
    hash ^= quint32(first) * 0x85EBCA77u;
    hash ^= quint32(middle) * 0xC2B2AE3Du;
    hash ^= quint32(last) * 0x27D4EB2Fu;
    // Folds the upper bits into the lower ones, since a multiplication carries differences upwards
    // only.
    return hash ^ (hash >> 15);
}

} // namespace

quint32 JsonTape::keyHash(QStringView key)
{
    const qsizetype length = key.size();
    // An empty key has no characters to sample; without this, k[length - 1] would read before its
    // start.
    if (length == 0) return spotHash(0, 0, 0, 0);
    const char16_t* k = key.utf16();
    // For "name" the samples are 'n', 'm' and 'e', so "nome" gets the same hash: equal hashes
    // never prove equal keys. Any change to the sampling must be made in textHash() too.
    return spotHash(length, k[0], k[length / 2], k[length - 1]);
}



bool JsonTape::read(const QByteArray& bytes)
{
    m_nodes.clear();
    // Nodes keep their offsets as quint32, so a text whose positions might not fit is declined.
    if (bytes.size() >= qsizetype(std::numeric_limits<quint32>::max())) return false;
    m_begin = bytes.constData();
    m_at = m_begin;
    m_end = m_begin + bytes.size();
    // A first estimate of one node per twelve bytes, 108 for 1,200 bytes; the vector still grows
    // where a text is denser.
    m_nodes.reserve(size_t(bytes.size() / 12 + 8));
    skipSpace();
    // Only an object is taken at the top, so a list or a bare value is declined even where it is
    // valid JSON.
    if (m_at == m_end || *m_at != '{') return false;
    if (!value(0)) return false;
    skipSpace();
    // Anything but space after the closing brace declines the whole text.
    return m_at == m_end;
}

// Checks a text and notes where it lies without decoding it. Everything text() later relies on is
// established here: complete escapes, paired surrogates and well-formed UTF-8.
bool JsonTape::string()
{
    // m_at is just past the opening quote.
    Node node;
    node.kind = Kind::text;
    node.begin = quint32(m_at - m_begin);
    bool ascii = true;
    bool escaped = false;
    while (true) {
        skipPlainText();
        if (m_at == m_end) return false;
        const unsigned char c = static_cast<unsigned char>(*m_at);
        if (c == '"') break;
        if (c < 0x20) return false;
        if (c == '\\') {
            escaped = true;
            if (m_end - m_at < 2) return false;
            const char e = m_at[1];
            if (e == 'u') {
                if (m_end - m_at < 6) return false;
                const int unit = hex4(m_at + 2);
                if (unit <= 0) return false; // a bad digit, or a NUL character
                m_at += 6;
                if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    if (m_end - m_at < 6 || m_at[0] != '\\' || m_at[1] != 'u') return false;
                    const int low = hex4(m_at + 2);
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    m_at += 6;
                }
                continue;
            }
            if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't')
                return false;
            // Both bytes are passed together, so an escaped quote does not end the text and the
            // second of two backslashes does not start another escape.
            m_at += 2;
            continue;
        }
        if (c >= 0x80) {
            const int length = utf8Length(reinterpret_cast<const unsigned char*>(m_at),
                                          reinterpret_cast<const unsigned char*>(m_end));
            if (length == 0) return false;
            ascii = false;
            m_at += length;
            continue;
        }
        ++m_at;
    }
    node.end = quint32(m_at - m_begin);
    node.plain = ascii && !escaped;
    // For a text, count serves as a flag for escapes, so that text() can convert one without them
    // in a single step.
    node.count = escaped ? 1 : 0;
    ++m_at; // the closing quote
    node.next = quint32(m_nodes.size() + 1);
    m_nodes.push_back(node);
    return true;
}

// Fills the node and moves m_at only once the whole number is accepted; on false the cursor stays
// where it was.
bool JsonTape::numberAt(Node& node)
{
    const char* start = m_at;
    const char* p = m_at;
    const bool negative = p < m_end && *p == '-';
    if (negative) ++p;
    if (p == m_end || !isDigit(*p)) return false;
    const char* digits = p;
    // A leading zero stands alone. In "01" the number ends after the 0, and value() then finds a 1
    // where a comma or a closing bracket must follow, and declines.
    if (*p == '0') {
        ++p;
    } else {
        while (p < m_end && isDigit(*p))
            ++p;
    }
    const qsizetype whole = p - digits;
    bool plainInteger = true;
    if (p < m_end && *p == '.') {
        plainInteger = false;
        ++p;
        if (p == m_end || !isDigit(*p)) return false;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        plainInteger = false;
        ++p;
        if (p < m_end && (*p == '+' || *p == '-')) ++p;
        if (p == m_end || !isDigit(*p)) return false;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    double value = 0;
    // Eighteen digits reach at most 999,999,999,999,999,999, which fits a qint64, while nineteen
    // might overflow. Longer integers, fractions and exponents go through from_chars.
    if (plainInteger && whole <= 18) {
        qint64 n = 0;
        for (const char* d = digits; d < digits + whole; ++d)
            n = n * 10 + (*d - '0');
        value = double(negative ? -n : n);
    } else {
        const auto [end, error] = std::from_chars(start, p, value);
        // A number outside the range of a double, such as 1e999, is declined rather than stored as
        // infinity or zero.
        if (error != std::errc() || end != p || !std::isfinite(value)) return false;
    }
    // QJsonDocument holds a negative zero as zero.
    if (value == 0) value = 0;
    node.kind = Kind::number;
    node.begin = quint32(start - m_begin);
    node.end = quint32(p - m_begin);
    node.number = value;
    m_at = p;
    return true;
}

// Reads one value at m_at, with all it contains, and appends its nodes in written order.
// {"a":[1,2]} gives object 0, key 1, list 2 and numbers 3 and 4; the list and the object both have
// next 5. From a key, next leads to its value, and from that value to the following key, so
// members can be walked without entering nested containers.
bool JsonTape::value(quint32 depth)
{
    if (m_at == m_end) return false;
    const char c = *m_at;
    if (c == '{' || c == '[') {
        // The outermost object has depth 0, so 256 nested containers are read and the next one
        // declines. This also bounds the recursion.
        if (depth >= kDeepest) return false;
        const bool isObject = c == '{';
        // The container takes its slot before its members do. Its index is kept rather than a
        // reference, because appending members can move the vector's storage.
        const size_t at = m_nodes.size();
        {
            Node node;
            node.kind = isObject ? Kind::object : Kind::list;
            node.begin = quint32(m_at - m_begin);
            m_nodes.push_back(node);
        }
        ++m_at;
        skipSpace();
        const char close = isObject ? '}' : ']';
        quint32 count = 0;
        if (m_at < m_end && *m_at == close) {
            ++m_at;
        } else {
            while (true) {
                if (isObject) {
                    if (m_at == m_end || *m_at != '"') return false;
                    ++m_at;
                    if (!string()) return false;
                    skipSpace();
                    if (m_at == m_end || *m_at != ':') return false;
                    ++m_at;
                    skipSpace();
                }
                if (!value(depth + 1)) return false;
                // A repeated key is neither noticed nor merged: {"a":1,"a":2} has a count of 2 and
                // both pairs on the tape.
                ++count;
                skipSpace();
                if (m_at == m_end) return false;
                // After a comma another member must come: a closing bracket there is neither a
                // key's quote nor the start of a value, so "[1,]" declines.
                if (*m_at == ',') {
                    ++m_at;
                    skipSpace();
                    continue;
                }
                if (*m_at != close) return false;
                ++m_at;
                break;
            }
        }
        // Looked up only now that the members are in place; the end, the count and the node that
        // follows were unknown until here.
        Node& node = m_nodes[at];
        node.end = quint32(m_at - m_begin);
        node.count = count;
        node.next = quint32(m_nodes.size());
        return true;
    }
    if (c == '"') {
        ++m_at;
        return string();
    }
    Node node;
    node.begin = quint32(m_at - m_begin);
    const auto word = [&](const char* text, qsizetype length) {
        // The length is compared first, so that memcmp stays within the bytes when a word is cut
        // off at the end.
        if (m_end - m_at < length || std::memcmp(m_at, text, size_t(length)) != 0) return false;
        m_at += length;
        return true;
    };
    if (c == 't' || c == 'f' || c == 'n') {
        if (word("true", 4)) {
            node.kind = Kind::boolean;
            node.plain = true;
        } else if (word("false", 5)) {
            node.kind = Kind::boolean;
        } else if (word("null", 4)) {
            node.kind = Kind::null;
        } else {
            return false;
        }
        node.end = quint32(m_at - m_begin);
    } else if (!numberAt(node)) {
        return false;
    }
    node.next = quint32(m_nodes.size() + 1);
    m_nodes.push_back(node);
    return true;
}

// Decodes by the cheapest way the flags from string() allow: ASCII bytes directly, UTF-8 in one
// conversion, and only texts with escapes piece by piece. It builds a new QString at every call.
QString JsonTape::text(quint32 at) const
{
    const Node& node = m_nodes[at];
    const char* p = m_begin + node.begin;
    const qsizetype length = qsizetype(node.end - node.begin);
    if (node.plain) return QString::fromLatin1(p, length);
    if (node.count == 0) return utf8Text(QByteArrayView(p, length));
    // Escapes: the runs between them are UTF-8, checked when the text was read.
    QString out;
    // The byte length is always enough: no escape and no UTF-8 sequence yields more UTF-16 units
    // than it has bytes.
    out.reserve(length);
    const char* end = p + length;
    while (p < end) {
        const char* run = p;
        while (p < end && *p != '\\')
            ++p;
        if (p > run) out.append(utf8Text(QByteArrayView(run, p - run)));
        if (p == end) break;
        // There is always a byte after the backslash, and four digits after a u, since string()
        // refused anything else.
        const char e = p[1];
        switch (e) {
        case 'b': out.append(QChar(u'\b')); break;
        case 'f': out.append(QChar(u'\f')); break;
        case 'n': out.append(QChar(u'\n')); break;
        case 'r': out.append(QChar(u'\r')); break;
        case 't': out.append(QChar(u'\t')); break;
        case 'u': {
            // Each half of a surrogate pair is appended by its own turn of the loop, and together
            // they form the one character.
            out.append(QChar(char16_t(hex4(p + 2))));
            p += 6;
            continue;
        }
        // A quote, a backslash and a slash stand for themselves.
        default: out.append(QChar(char16_t(e))); break;
        }
        p += 2;
    }
    return out;
}

// A plain empty text also gives an empty view, but one with a non-null pointer, which tells it
// from the null view given for every other node.
QByteArrayView JsonTape::plainText(quint32 at) const
{
    const Node& node = m_nodes[at];
    if (node.kind != Kind::text || !node.plain) return {};
    return QByteArrayView(m_begin + node.begin, qsizetype(node.end - node.begin));
}

// For a plain text the caller must have compared the lengths already, as textEquals() does; the
// loop runs over the node's length and would otherwise read past a shorter key.
bool JsonTape::textEqualsWhole(quint32 at, QStringView key) const
{
    const Node& node = m_nodes[at];
    if (!node.plain) return text(at) == key;
    const qsizetype length = qsizetype(node.end - node.begin);
    const char* p = m_begin + node.begin;
    const char16_t* k = key.utf16();
    for (qsizetype i = 0; i < length; ++i)
        if (char16_t(static_cast<unsigned char>(p[i])) != k[i]) return false;
    return true;
}

quint32 JsonTape::textHash(quint32 at) const
{
    const Node& node = m_nodes[at];
    // Escapes and UTF-8 make byte positions differ from character positions, so the samples must
    // come from the decoded text.
    if (!node.plain) return keyHash(text(at));
    const qsizetype length = qsizetype(node.end - node.begin);
    if (length == 0) return spotHash(0, 0, 0, 0);
    const auto* p = reinterpret_cast<const unsigned char*>(m_begin + node.begin);
    // In plain ASCII a byte's position is its character's, so the same three places as in
    // keyHash() are sampled without making a QString.
    return spotHash(length, p[0], p[length / 2], p[length - 1]);
}

QJsonValue JsonTape::json(quint32 at) const
{
    const Node& node = m_nodes[at];
    switch (node.kind) {
    case Kind::null: return QJsonValue(QJsonValue::Null);
    case Kind::boolean: return QJsonValue(node.plain);
    case Kind::text: return QJsonValue(text(at));
    case Kind::number: {
        // Read back as QJsonDocument reads it, whole numbers included.
        QByteArray wrapped = QByteArray("[", 1);
        // The number's own bytes are parsed again, inside a list because QJsonDocument takes no
        // bare value. Going through node.number would turn 9007199254740993 into 9007199254740992.
        wrapped.append(m_begin + node.begin, qsizetype(node.end - node.begin));
        wrapped.append(']');
        return QJsonDocument::fromJson(wrapped).array().at(0);
    }
    case Kind::list:
        // The node's span includes both brackets and is thus a document of its own. It is copied
        // and parsed anew at every call, so the cost grows with the container's size.
        return QJsonDocument::fromJson(QByteArray(m_begin + node.begin, qsizetype(node.end - node.begin))).array();
    case Kind::object:
        return QJsonDocument::fromJson(QByteArray(m_begin + node.begin, qsizetype(node.end - node.begin))).object();
    }
    return {};
}

} // namespace kv
