#include "core/values/JsonTextBounds.h"

#include <QLocale>

#include <array>
#include <bit>
#include <cstring>

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv::JsonTextBounds {

namespace {

bool isNameKey(QByteArrayView key)
{
    return key == "name" || key == "startScreen";
}

bool isNameListKey(QByteArrayView key)
{
    return key == "screenOrder" || key == "moduleOrder" || key == "screenFolders";
}

struct JsonTextFrame
{
    bool isObject = false;
    bool exempt = false;    // inside a table's rows
    bool namesList = false; // an array of names
    bool keyNext = true;    // in an object: the next text is a key
    QByteArrayView key;     // in an object: the key of the value being read
};

QString jsonTextSentence(bool name, qsizetype length)
{
    const QLocale locale;
    return name ? u"a name in it has %1 characters, and a name may have at most %2"_qs.arg(
                      locale.toString(length), locale.toString(longestName))
                : u"a text in it has %1 characters, and a text may have at most %2"_qs.arg(
                      locale.toString(length), locale.toString(longestText));
}

} // namespace

namespace {

// The bytes that end a stretch of JSON outside texts which the scan passes over: brackets, commas
// and the quote that starts a text.
constexpr std::array<bool, 256> jsonTextStructure = [] {
    std::array<bool, 256> structure{};
    for (const char c : {'{', '[', '}', ']', ',', '"'})
        structure[static_cast<unsigned char>(c)] = true;
    return structure;
}();

// The first byte at or after `at` that ends a stretch outside texts, or `size`. Sixteen bytes are
// looked at in one step where the processor can: most of a project's JSON is indentation.
qsizetype jsonStructureFrom(const char* data, qsizetype size, qsizetype at)
{
#if defined(__SSE2__)
    const __m128i brace = _mm_set1_epi8('{');
    const __m128i braceEnd = _mm_set1_epi8('}');
    const __m128i bracket = _mm_set1_epi8('[');
    const __m128i bracketEnd = _mm_set1_epi8(']');
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    for (; at + 16 <= size; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i objects = _mm_or_si128(_mm_cmpeq_epi8(bytes, brace), _mm_cmpeq_epi8(bytes, braceEnd));
        const __m128i lists = _mm_or_si128(_mm_cmpeq_epi8(bytes, bracket), _mm_cmpeq_epi8(bytes, bracketEnd));
        const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, quote));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(objects, lists), others));
        if (mask != 0) return at + std::countr_zero(unsigned(mask));
    }
#endif
    while (at < size && !jsonTextStructure[static_cast<unsigned char>(data[at])])
        ++at;
    return at;
}

// Where the text that starts at `start` ends (its closing quote, or the end of the bytes): escapes
// are passed over, a "\u" with the four digits after it.
qsizetype jsonTextEnd(const char* data, qsizetype size, qsizetype start)
{
    qsizetype at = start;
#if defined(__SSE2__)
    // Most texts are short (keys, ids, names): their end is found in a step or two, without a call.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (at + 16 <= size) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
        if (mask == 0) {
            at += 16;
            continue;
        }
        at += std::countr_zero(unsigned(mask));
        if (data[at] == '"') return at;
        at += at + 1 < size && data[at + 1] == 'u' ? 6 : 2;
    }
#endif
    while (at < size) {
        const auto* quote = static_cast<const char*>(std::memchr(data + at, '"', size_t(size - at)));
        const qsizetype until = quote ? quote - data : size;
        const auto* escape = static_cast<const char*>(std::memchr(data + at, '\\', size_t(until - at)));
        if (!escape) return until;
        at = escape - data;
        at += at + 1 < size && data[at + 1] == 'u' ? 6 : 2;
    }
    return size;
}

// The UTF-16 units of a text's bytes as JSON holds them, an escape one unit.
qsizetype jsonTextUnits(const char* data, qsizetype from, qsizetype until)
{
    qsizetype units = 0;
    for (qsizetype at = from; at < until; ++at) {
        const auto byte = static_cast<unsigned char>(data[at]);
        if (byte == '\\') {
            at += at + 1 < until && data[at + 1] == 'u' ? 5 : 1;
            ++units;
        } else if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1; // a letter beyond the first plane takes two units
        }
    }
    return units;
}

} // namespace

qsizetype longestUnder(QStringView key, bool listed)
{
    const bool name = listed ? key == u"screenOrder" || key == u"moduleOrder" || key == u"screenFolders"
                             : key == u"name" || key == u"startScreen";
    return name ? longestName : longestText;
}

std::optional<QString> nameRefusal(QStringView name)
{
    if (name.size() <= longestName) return std::nullopt;
    const QLocale locale;
    return u"A name may have at most %1 characters, and this one has %2."_qs.arg(locale.toString(longestName),
                                                                              locale.toString(name.size()));
}

std::optional<QString> textRefusal(QStringView text, qsizetype longest)
{
    if (text.size() <= longest) return std::nullopt;
    const QLocale locale;
    return u"A text here may hold at most %1 characters, and this one has %2. Keep a longer text in a table "
           "or a document."_qs.arg(locale.toString(longest), locale.toString(text.size()));
}

std::optional<QString> oversized(QByteArrayView json)
{
    const char* const data = json.data();
    const qsizetype size = json.size();
    // One pass over the bytes: where each text stands is followed as it goes, and only a text with
    // more bytes than its place's bound has its letters counted.
    std::vector<JsonTextFrame> frames;
    for (qsizetype i = 0; i < size; ++i) {
        // Numbers, words, colons and blanks tell nothing.
        i = jsonStructureFrom(data, size, i);
        if (i == size) break;
        const char c = data[i];
        JsonTextFrame* top = frames.empty() ? nullptr : &frames.back();
        if (c == '{' || c == '[') {
            JsonTextFrame frame;
            frame.isObject = c == '{';
            const QByteArrayView key = top && top->isObject ? top->key : QByteArrayView();
            frame.exempt = (top && top->exempt) || key == "sampleRows";
            frame.namesList = !frame.isObject && isNameListKey(key);
            frames.push_back(frame);
        } else if (c == '}' || c == ']') {
            if (!frames.empty()) frames.pop_back();
        } else if (c == ',') {
            if (top && top->isObject) top->keyNext = true;
        } else {
            const qsizetype start = i + 1;
            const qsizetype at = jsonTextEnd(data, size, start);
            const QByteArrayView text(data + start, std::min(at, size) - start);
            i = at;
            if (top && top->isObject && top->keyNext) {
                top->key = text;
                top->keyNext = false;
                continue;
            }
            if (!top || top->exempt) continue;
            const bool name = top->isObject ? isNameKey(top->key) : top->namesList;
            const qsizetype bound = name ? longestName : longestText;
            // A text never has more units than bytes: only a long one is counted.
            if (text.size() <= bound) continue;
            if (const qsizetype units = jsonTextUnits(data, start, start + text.size()); units > bound)
                return jsonTextSentence(name, units);
        }
    }
    return std::nullopt;
}

} // namespace kv::JsonTextBounds
