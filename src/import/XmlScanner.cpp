/*
 * Scans UTF-8 XML that arrives in pieces and reports start tags, texts and end tags to an events
 * object as soon as each is complete. Each piece is appended to a buffer, and steps consume one
 * text run or one piece of markup at a time until the rest is unfinished. An unfinished rest stays
 * in the buffer and is scanned again from its start with the next piece. Broken XML, a document
 * type declaration, a limit passed or an event that answers false ends the scan for good. The
 * views handed to events point into buffers that are reused, so they hold only during the call.
 */
#include "import/XmlScanner.h"

#include "core/values/CsvBytes.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv {

namespace {

// The test against the space also keeps the shift below 64, where it is defined.
bool isXmlSpace(char c)
{
    // One comparison for the bytes of names and values, which are all above the space.
    constexpr quint64 spaces = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r');
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' && ((spaces >> u) & 1) != 0;
}

// Expects a code point that isXmlChar has accepted, since surrogates and values past 0x10FFFF are
// not caught here. 0x20AC falls into the three-byte range and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The characters XML 1.0 allows; a numeric reference to zero, to a surrogate or to 0xFFFE is
// refused through this.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

qsizetype find(const QByteArray& buffer, qsizetype from, const char* what)
{
    return buffer.indexOf(what, from);
}

// Byte-wise equality, inline: names are compared for every element.
bool same(QByteArrayView a, QByteArrayView b)
{
    // Empty views may carry a null pointer, which memcmp must not be given even for a size of
    // zero.
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0);
}

// Where the first byte that needs resolving stands (a control character, "&" or "<"), or `n`;
// `ascii` is cleared when a byte from 0x80 comes before it.
qsizetype plainPrefix(const char* p, qsizetype n, bool& ascii)
{
    // The flag is only ever cleared here, so the caller sets it to true first and can carry it
    // over several calls.
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i below = _mm_set1_epi8(0x20);
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i lt = _mm_set1_epi8('<');
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Bytes from 0x80 are negative as signed bytes: below 0x20 too, so they are told apart.
        const int high = _mm_movemask_epi8(chunk);
        const int special = _mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, amp), _mm_cmpeq_epi8(chunk, lt)), _mm_cmplt_epi8(chunk, below)));
        // Taking out the high bytes leaves the real stops: UTF-8 bytes compare as negative and
        // would otherwise look like control characters.
        const int stop = special & ~high;
        if (stop) {
            const int at = __builtin_ctz(unsigned(stop));
            // Only the bytes before the stop count. With the stop at 5 the mask is 31, the five
            // lowest bits; with a stop at 0 it is empty.
            if (high & ((1 << at) - 1)) ascii = false;
            return i + at;
        }
        if (high) ascii = false;
    }
#endif
    // Takes the last bytes that do not fill a block of 16, or the whole run where SSE2 is not
    // available.
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < 0x20 || c == '&' || c == '<') return i;
        if (c >= 0x80) ascii = false;
    }
    return n;
}

} // namespace

// Judges from the first bytes whether the document is in UTF-8, the one encoding the scanner
// takes. Without a declaration, or with one that names no encoding, UTF-8 is assumed, as XML
// prescribes.
bool XmlScanner::readsDocument(QByteArrayView start)
{
    if (start.startsWith("\xEF\xBB\xBF")) start = start.sliced(3);
    if (start.isEmpty()) return true;
    const auto first = static_cast<unsigned char>(start[0]);
    // FE and FF begin the byte order marks of UTF-16, and a zero byte begins text in wider units.
    if (first == 0xFE || first == 0xFF || first == 0x00) return false;
    if (!start.startsWith("<?xml")) return true;
    const qsizetype close = start.indexOf("?>");
    // The start handed in must reach to the end of the declaration; one cut short is refused.
    if (close < 0) return false;
    const QByteArray declaration = start.first(close).toByteArray().toLower();
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0) return true;
    const qsizetype quote =
        declaration.indexOf('"', at) >= 0 ? declaration.indexOf('"', at) : declaration.indexOf('\'', at);
    if (quote < 0) return false;
    const QByteArray rest = declaration.mid(quote + 1);
    return rest.startsWith("utf-8") || rest.startsWith("utf8");
}

// Answers false once the scan is over, and then on each later call too. True means that more input
// may follow, not that the document is complete.
bool XmlScanner::feed(QByteArrayView piece)
{
    if (m_over) return false;
    // Consumed bytes are dropped here and not during the steps, so views into the buffer stay
    // valid while events run.
    if (m_at > 0) {
        m_buffer.remove(0, m_at);
        m_at = 0;
    }
    const bool first = m_buffer.isEmpty() && m_openEnds.empty() && !m_started;
    m_buffer.append(piece);
    if (first && m_buffer.startsWith("\xEF\xBB\xBF")) m_buffer.remove(0, 3);
    m_started = true;
    while (true) {
        const Step result = step();
        if (result == Step::done) continue;
        if (result == Step::stop) {
            m_over = true;
            return false;
        }
        // Bounds the memory one unfinished text or tag can take. The check comes after the steps,
        // so a large piece that is consumed does not count.
        if (m_buffer.size() - m_at > m_maxPending) {
            m_over = m_overflowed = true;
            return false;
        }
        return true;
    }
}

// Consumes one item at m_at. When it answers needMore, nothing has been consumed or reported, so
// the same item can be tried again without an event coming twice.
XmlScanner::Step XmlScanner::step()
{
    if (m_at >= m_buffer.size()) return Step::needMore;
    const char* data = m_buffer.constData();
    if (data[m_at] == '<') return markup();
    const void* found = std::memchr(data + m_at, '<', size_t(m_buffer.size() - m_at));
    // A text is reported only once the next "<" is there, so a reference or a multi-byte character
    // is never cut by the edge of a piece. Comments and CDATA sections still split a text into
    // several events.
    if (!found) return Step::needMore;
    const qsizetype lt = static_cast<const char*>(found) - data;
    const QByteArrayView raw(data + m_at, lt - m_at);
    if (m_openEnds.empty()) {
        // Outside the document's element only white space may stand.
        for (const char c : raw)
            if (!isXmlSpace(c)) return Step::stop;
    } else {
        QByteArrayView text;
        if (!resolve(raw, false, m_text, text)) return Step::stop;
        if (!text.isEmpty() && !m_events.text(text)) return Step::stop;
    }
    m_at = lt;
    return Step::done;
}

// Expects "<" at m_at and chooses by the byte after it.
XmlScanner::Step XmlScanner::markup()
{
    const QByteArrayView rest(m_buffer.constData() + m_at, m_buffer.size() - m_at);
    if (rest.size() < 2) return Step::needMore;
    if (rest[1] == '!') {
        // Nine bytes are the length of the CDATA opening; with fewer, a section cut by the edge of
        // a piece would be taken for a declaration and end the scan.
        if (rest.size() < 9) return Step::needMore;
        if (rest.startsWith("<!--")) {
            const qsizetype end = find(m_buffer, m_at + 4, "-->");
            if (end < 0) return Step::needMore;
            m_at = end + 3;
            return Step::done;
        }
        if (rest.startsWith("<![CDATA[")) {
            const qsizetype end = find(m_buffer, m_at + 9, "]]>");
            if (end < 0) return Step::needMore;
            if (m_openEnds.empty()) return Step::stop;
            const QByteArrayView content(m_buffer.constData() + m_at + 9, end - m_at - 9);
            m_text.clear();
            // References are not resolved in CDATA, but its characters and line ends follow the
            // same rules as other text: CR LF and a lone CR both become one LF.
            if (!CsvBytes::isValidUtf8(content)) return Step::stop;
            for (qsizetype i = 0; i < content.size(); ++i) {
                const auto c = static_cast<unsigned char>(content[i]);
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return Step::stop;
                if (c == '\r') {
                    m_text += '\n';
                    if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
                } else {
                    m_text += char(c);
                }
            }
            if (!m_text.empty() && !m_events.text(QByteArrayView(m_text.data(), qsizetype(m_text.size()))))
                return Step::stop;
            m_at = end + 3;
            return Step::done;
        }
        // A document type declaration, or anything else a workbook part never holds.
        return Step::stop;
    }
    // Processing instructions are skipped, the XML declaration among them.
    if (rest[1] == '?') {
        const qsizetype end = find(m_buffer, m_at + 2, "?>");
        if (end < 0) return Step::needMore;
        m_at = end + 2;
        return Step::done;
    }
    if (rest[1] == '/') {
        const void* found = std::memchr(rest.data(), '>', size_t(rest.size()));
        if (!found) return Step::needMore;
        const qsizetype close = static_cast<const char*>(found) - rest.data();
        QByteArrayView name = rest.sliced(2, close - 2);
        while (!name.isEmpty() && isXmlSpace(name.back()))
            name.chop(1);
        // End tags must close the innermost open element, which keeps the nesting right without a
        // tree.
        if (m_openEnds.empty() || !same(name, innermostName())) return Step::stop;
        const QByteArrayView ended = innermostName();
        m_openEnds.pop_back();
        if (m_openEnds.empty()) m_hadRoot = true;
        m_at += close + 1;
        // The name is cut from m_openNames only after the event, because the view passed to it
        // points there.
        const bool goOn = m_events.end(ended);
        m_openNames.resize(m_openEnds.empty() ? 0 : size_t(m_openEnds.back()));
        return goOn ? Step::done : Step::stop;
    }
    // A start tag ends at the first ">" outside a quoted attribute value.
    char quote = 0;
    // Quotes are tracked because ">" may stand unescaped in an attribute value.
    for (qsizetype i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return startTag(m_at + i);
        }
    }
    return Step::needMore;
}

// Expects the whole tag in the buffer, with `close` as the buffer position of its ">". All
// attributes are checked before the start event, so a broken tag reports nothing.
XmlScanner::Step XmlScanner::startTag(qsizetype close)
{
    // A document has one outermost element; a second one ends the scan.
    if (m_openEnds.empty() && m_hadRoot) return Step::stop;
    QByteArrayView content(m_buffer.constData() + m_at + 1, close - m_at - 1);
    const bool empty = content.endsWith('/');
    if (empty) content.chop(1);
    qsizetype i = 0;
    while (i < content.size() && !isXmlSpace(content[i]))
        ++i;
    const QByteArrayView name = content.first(i);
    if (name.isEmpty()) return Step::stop;
    m_attributes.clear();
    m_values.clear();
    // Values with nothing to resolve are read where they stand; the others are resolved one after
    // the other into one buffer, and the views into it are made once it has stopped growing.
    m_spans.clear();
    while (true) {
        const qsizetype before = i;
        while (i < content.size() && isXmlSpace(content[i]))
            ++i;
        if (i >= content.size()) break;
        // Attributes are apart from the name and from each other.
        if (i == before) return Step::stop;
        const qsizetype nameStart = i;
        while (i < content.size() && content[i] != '=' && !isXmlSpace(content[i]))
            ++i;
        const QByteArrayView attribute = content.sliced(nameStart, i - nameStart);
        while (i < content.size() && isXmlSpace(content[i]))
            ++i;
        if (attribute.isEmpty() || i >= content.size() || content[i] != '=') return Step::stop;
        ++i;
        while (i < content.size() && isXmlSpace(content[i]))
            ++i;
        if (i >= content.size() || (content[i] != '"' && content[i] != '\'')) return Step::stop;
        const char quote = content[i++];
        const qsizetype valueStart = i;
        while (i < content.size() && content[i] != quote)
            ++i;
        if (i >= content.size()) return Step::stop;
        const QByteArrayView raw = content.sliced(valueStart, i - valueStart);
        ++i;
        // An attribute name that comes twice in one tag is an error in XML.
        for (const auto& known : m_attributes)
            if (same(known.name, attribute)) return Step::stop;
        QByteArrayView value;
        if (!resolve(raw, true, m_text, value)) return Step::stop;
        // A value that starts at m_text was resolved there and would be overwritten by the next
        // one, so it is copied. Offsets are kept instead of views because m_values may move as it
        // grows. If the first and third values resolve to "x&y" and "<", the spans start at 0 and
        // 3.
        if (value.data() == m_text.data() && !value.isEmpty()) {
            m_spans.push_back({m_attributes.size(), qsizetype(m_values.size()), value.size()});
            m_values += m_text;
            value = {};
        }
        m_attributes.push_back({attribute, value});
    }
    for (const auto& span : m_spans)
        m_attributes[span.attribute].value = QByteArrayView(m_values.data() + span.at, span.size);
    // An element that closes itself counts toward the depth as well.
    if (int(m_openEnds.size()) + 1 > m_maxDepth) return Step::stop;
    m_at = close + 1;
    const size_t from = m_openNames.size();
    // The name is copied, since its bytes in the buffer are gone by the time the end tag comes in
    // a later piece.
    m_openNames.append(name.data(), size_t(name.size()));
    const QByteArrayView opened(m_openNames.data() + from, name.size());
    if (!m_events.start(opened, m_attributes)) return Step::stop;
    // Such an element gets its end event at once and is never entered in m_openEnds, so its name
    // is taken off again here.
    if (empty) {
        if (m_openEnds.empty()) m_hadRoot = true;
        const bool goOn = m_events.end(opened);
        m_openNames.resize(from);
        if (!goOn) return Step::stop;
    } else {
        m_openEnds.push_back(qsizetype(m_openNames.size()));
    }
    return Step::done;
}

// Open names stand end to end in one string, and m_openEnds holds where each stops. For worksheet,
// sheetData and row the ends are 9, 18 and 21, so the innermost name is bytes 18 to 21. At least
// one element must be open.
QByteArrayView XmlScanner::innermostName() const
{
    const qsizetype end = m_openEnds.back();
    const qsizetype start = m_openEnds.size() > 1 ? m_openEnds[m_openEnds.size() - 2] : 0;
    return QByteArrayView(m_openNames.data() + start, end - start);
}

// Replaces references and normalises line ends. `resolved` becomes either `raw` itself or a view
// of `out`, which the next call with the same `out` overwrites. False means that the run is not
// well-formed.
bool XmlScanner::resolve(QByteArrayView raw, bool attribute, std::string& out, QByteArrayView& resolved)
{
    out.clear();
    const char* p = raw.data();
    const qsizetype n = raw.size();
    // Most runs hold neither references nor control characters: they are their own resolution.
    bool ascii = true;
    if (plainPrefix(p, n, ascii) == n) {
        // A run of pure ASCII is valid UTF-8 already, so the full check is spared.
        if (!ascii && !CsvBytes::isValidUtf8(raw)) return false;
        resolved = raw;
        return true;
    }
    if (!CsvBytes::isValidUtf8(raw)) return false;
    resolved = {};
    for (qsizetype i = 0; i < n; ++i) {
        // The plain bytes up to the next one that needs resolving, in one piece.
        const qsizetype run = plainPrefix(p + i, n - i, ascii);
        out.append(p + i, size_t(run));
        i += run;
        if (i >= n) break;
        const auto c = static_cast<unsigned char>(p[i]);
        // Can occur in attribute values only: a text run ends before the first "<".
        if (c == '<') return false;
        if (c == '\r') {
            if (i + 1 < n && p[i + 1] == '\n') ++i;
            // In attributes a literal line end or tab becomes a space, while one written as a
            // numeric reference is appended unchanged further down.
            out += attribute ? ' ' : '\n';
            continue;
        }
        if (c == '\n' || c == '\t') {
            out += attribute ? ' ' : char(c);
            continue;
        }
        // What is left besides "&" are control characters that XML does not allow.
        if (c != '&') return false;
        const void* semicolon = std::memchr(p + i, ';', size_t(n - i));
        if (!semicolon) return false;
        const qsizetype end = static_cast<const char*>(semicolon) - p;
        const QByteArrayView entity(p + i + 1, end - i - 1);
        if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "amp")
            out += '&';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.startsWith('#')) {
            const bool hex = entity.size() > 1 && entity[1] == 'x';
            const QByteArrayView digits = entity.sliced(hex ? 2 : 1);
            // Eight digits fit in 32 bits in either base (at most FFFFFFFF or 99999999), so the
            // code cannot wrap round to an allowed character.
            if (digits.isEmpty() || digits.size() > 8) return false;
            char32_t code = 0;
            for (const char d : digits) {
                int v = -1;
                if (d >= '0' && d <= '9')
                    v = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d - 'A' + 10;
                if (v < 0) return false;
                code = code * (hex ? 16 : 10) + char32_t(v);
            }
            if (!isXmlChar(code)) return false;
            appendUtf8(out, code);
        } else {
            return false;
        }
        // Stops on the semicolon; the loop's own step moves past it.
        i = end;
    }
    resolved = QByteArrayView(out.data(), qsizetype(out.size()));
    return true;
}

} // namespace kv
