// The scans of a delimited file's bytes for its lines: where a line break comes, how many lines
// a chunk holds, whether bytes are ASCII or UTF-8, whether a line ends inside a quoted cell, and
// the plain lines a search may pass over. The cells of a line and the search of bytes are
// CsvBytesCells.cpp.

#include "core/values/CsvBytes.h"
#include "core/values/CsvBytesScans.h"

#include "core/values/CsvText.h"

#include <cstring>

namespace kv::CsvBytes {

using scans::allWhite;
#if defined(KV_WIDE_SCANS)
using scans::hasWideVectors;
#endif

namespace {

#if defined(__SSE2__)
// Bit i set where byte i of the block may begin or end a line break.
inline unsigned breakMask(const char* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(0x0A));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(3)), shifted);
    const __m128i wide = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(0x85))),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xA8))),
                                                   _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xA9)))));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(control, wide)));
}
#endif

inline bool isBreakByte(unsigned char b)
{
    return (b >= 0x0A && b <= 0x0D) || b == 0x85 || b == 0xA8 || b == 0xA9;
}

#if defined(KV_WIDE_SCANS)
__attribute__((target("avx2"))) qsizetype findBreakByteWide(const char* data, qsizetype i, qsizetype size)
{
    const __m256i first = _mm256_set1_epi8(0x0A);
    const __m256i span = _mm256_set1_epi8(3);
    const __m256i nel = _mm256_set1_epi8(char(0x85));
    const __m256i lineSeparator = _mm256_set1_epi8(char(0xA8));
    const __m256i paragraphSeparator = _mm256_set1_epi8(char(0xA9));
    for (; i + 32 <= size; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i shifted = _mm256_sub_epi8(v, first);
        const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, span), shifted);
        const __m256i wide = _mm256_or_si256(
            _mm256_cmpeq_epi8(v, nel),
            _mm256_or_si256(_mm256_cmpeq_epi8(v, lineSeparator), _mm256_cmpeq_epi8(v, paragraphSeparator)));
        if (const auto mask = unsigned(_mm256_movemask_epi8(_mm256_or_si256(control, wide))))
            return i + __builtin_ctz(mask);
    }
    for (; i < size; ++i)
        if (isBreakByte(static_cast<unsigned char>(data[i]))) return i;
    return size;
}
#endif

#if defined(KV_WIDE_SCANS)
// Of 32 bytes: the line feeds, and every byte that may begin or end a line break.
__attribute__((target("avx2"))) inline void breakBitsWide(const char* p, quint64& feedBits, quint64& otherBits)
{
    const __m256i feed = _mm256_set1_epi8(0x0A);
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i shifted = _mm256_sub_epi8(v, feed);
    const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, _mm256_set1_epi8(3)), shifted);
    const __m256i wide = _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(0x85))),
                                         _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(0xA8))),
                                                         _mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(0xA9)))));
    feedBits = quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, feed)));
    otherBits = quint32(_mm256_movemask_epi8(_mm256_or_si256(control, wide)));
}

// Counts the line feeds of whole 64-byte blocks from the start and hands every other byte that
// may end a line to `look`; answers where the blocks end.
template<typename Look>
__attribute__((target("avx2,popcnt,bmi"))) qsizetype countBreaksWide(const char* data, qsizetype size, qint64& feeds,
                                                          const Look& look)
{
    qsizetype i = 0;
    for (; i + 64 <= size; i += 64) {
        quint64 lowFeeds, lowOthers, highFeeds, highOthers;
        breakBitsWide(data + i, lowFeeds, lowOthers);
        breakBitsWide(data + i + 32, highFeeds, highOthers);
        const quint64 feedBits = lowFeeds | highFeeds << 32;
        quint64 others = (lowOthers | highOthers << 32) & ~feedBits;
        feeds += __builtin_popcountll(feedBits);
        while (others) {
            look(i + __builtin_ctzll(others));
            others &= others - 1;
        }
    }
    return i;
}
#endif

} // namespace

int delimiterByte(QChar delimiter)
{
    if (delimiter == noDelimiter) return -1;
    return delimiter.unicode() < 0x80 ? int(delimiter.unicode()) : -2;
}

bool canSplit(QChar delimiter)
{
    return delimiterByte(delimiter) != -2;
}

qsizetype findBreakByte(const char* data, qsizetype from, qsizetype size)
{
#if defined(KV_WIDE_SCANS)
    if (hasWideVectors) return findBreakByteWide(data, from, size);
#endif
    qsizetype i = from;
#if defined(__SSE2__)
    for (; i + 16 <= size; i += 16)
        if (const unsigned mask = breakMask(data + i)) return i + __builtin_ctz(mask);
#endif
    for (; i < size; ++i)
        if (isBreakByte(static_cast<unsigned char>(data[i]))) return i;
    return size;
}

void BreakCounter::add(const char* data, qsizetype size)
{
    if (size <= 0) return;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto byteBefore = [&](qsizetype i, qsizetype back) -> unsigned char {
        if (i - back >= 0) return p[i - back];
        return back == 1 ? (i == 0 ? last : 0) : (i == 0 ? beforeLast : (i == 1 ? last : 0));
    };
    // Every line feed is counted at once, a block at a time; the other bytes that may end a line,
    // far fewer in any text, are looked at one by one. A line feed right after a carriage return
    // is taken back where the return is seen (or, for a return that ended the bytes before, here).
    qint64 counted = 0;
    if (last == 0x0D && p[0] == 0x0A) --counted;
    const auto look = [&](qsizetype i) {
        switch (p[i]) {
        case 0x0B:
        case 0x0C:
            ++counted;
            break;
        case 0x0D:
            ++counted;
            if (i + 1 < size && p[i + 1] == 0x0A) --counted;
            break;
        case 0x85:
            counted += byteBefore(i, 1) == 0xC2;
            break;
        case 0xA8:
        case 0xA9:
            counted += byteBefore(i, 1) == 0x80 && byteBefore(i, 2) == 0xE2;
            break;
        default:
            break;
        }
    };
    qsizetype i = 0;
#if defined(KV_WIDE_SCANS)
    if (hasWideVectors) i = countBreaksWide(data, size, counted, look);
#endif
#if defined(__SSE2__)
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const unsigned feeds = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x0A))));
        counted += __builtin_popcount(feeds);
        unsigned others = breakMask(data + i) & ~feeds;
        while (others) {
            look(i + __builtin_ctz(others));
            others &= others - 1;
        }
    }
#endif
    for (; i < size; ++i) {
        if (p[i] == 0x0A)
            ++counted;
        else if (isBreakByte(p[i]))
            look(i);
    }
    breaks += counted;
    // The line is ended only when the very last byte ended it.
    const qsizetype end = size - 1;
    switch (p[end]) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
        endedLine = true;
        break;
    case 0x85:
        endedLine = byteBefore(end, 1) == 0xC2;
        break;
    case 0xA8:
    case 0xA9:
        endedLine = byteBefore(end, 1) == 0x80 && byteBefore(end, 2) == 0xE2;
        break;
    default:
        endedLine = false;
    }
    beforeLast = size >= 2 ? p[size - 2] : last;
    last = p[end];
}

bool isAscii(const char* data, qsizetype size)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= size; i += 16)
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)))) return false;
#endif
    for (; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80) return false;
    return true;
}

bool isValidUtf8(const char* data, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    while (i < size) {
#if defined(__SSE2__)
        if (i + 16 <= size) {
            // Straight to the first byte from 0x80, or past sixteen plain ones.
            const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)));
            i += high ? __builtin_ctz(unsigned(high)) : 16;
            if (!high) continue;
        }
#endif
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length;
        char32_t min;
        char32_t code;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > size) return false;
        for (int k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

int whiteSpaceLength(const unsigned char* p, qsizetype left)
{
    if (left < 1) return 0;
    if (p[0] == ' ' || p[0] == '\t') return 1;
    if (p[0] < 0x80) return 0;
    // U+00A0, U+1680, U+2000–U+200A, U+202F, U+205F, U+3000
    if (left >= 2 && p[0] == 0xC2 && p[1] == 0xA0) return 2;
    if (left < 3) return 0;
    if (p[0] == 0xE1 && p[1] == 0x9A && p[2] == 0x80) return 3;
    if (p[0] == 0xE2 && p[1] == 0x80 && (p[2] <= 0x8A || p[2] == 0xAF)) return 3;
    if (p[0] == 0xE2 && p[1] == 0x81 && p[2] == 0x9F) return 3;
    if (p[0] == 0xE3 && p[1] == 0x80 && p[2] == 0x80) return 3;
    return 0;
}

namespace {

// The length of the character at p that QChar::isSpace counts, or 0.
int spaceLength(const unsigned char* p, qsizetype left)
{
    if (left < 1) return 0;
    if (p[0] == ' ' || (p[0] >= 0x09 && p[0] <= 0x0D)) return 1;
    if (p[0] < 0x80) return 0;
    if (left >= 2 && p[0] == 0xC2 && (p[1] == 0x85 || p[1] == 0xA0)) return 2;
    if (left >= 3 && p[0] == 0xE2 && p[1] == 0x80 && (p[2] == 0xA8 || p[2] == 0xA9)) return 3;
    return whiteSpaceLength(p, left);
}

} // namespace

QByteArrayView trimmedSpace(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype start = 0;
    qsizetype end = bytes.size();
    while (start < end) {
        const int length = spaceLength(p + start, end - start);
        if (length == 0) break;
        start += length;
    }
    while (end > start) {
        int length = 0;
        for (int back = 1; back <= 3 && back <= end - start; ++back)
            if (spaceLength(p + end - back, back) == back) {
                length = back;
                break;
            }
        if (length == 0) break;
        end -= length;
    }
    return bytes.sliced(start, end - start);
}

bool endsInsideQuotes(QByteArrayView line, int delimiter)
{
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const qsizetype n = line.size();
    bool inQuotes = false;
    bool fieldBlank = true;
    qsizetype at = 0;
    while (true) {
        const auto* found =
            at < n ? static_cast<const unsigned char*>(std::memchr(p + at, '"', size_t(n - at))) : nullptr;
        const qsizetype quote = found ? found - p : n;
        if (inQuotes) {
            if (fieldBlank) fieldBlank = allWhite(p + at, quote - at);
            if (!found) return true;
            if (quote + 1 < n && p[quote + 1] == '"') {
                fieldBlank = false;
                at = quote + 2;
            } else {
                inQuotes = false;
                at = quote + 1;
            }
            continue;
        }
        // Outside quotes: the delimiters of the stretch end fields; what follows the last one is
        // the field the quote would open.
        qsizetype fieldStart = at;
        bool blank = fieldBlank;
        if (delimiter >= 0 && quote > at)
            if (const void* d = memrchr(p + at, delimiter, size_t(quote - at))) {
                fieldStart = static_cast<const unsigned char*>(d) - p + 1;
                blank = true;
            }
        fieldBlank = blank && allWhite(p + fieldStart, quote - fieldStart);
        if (!found) return false;
        if (fieldBlank)
            inQuotes = true;
        else
            fieldBlank = false;
        at = quote + 1;
    }
}

bool mayEndInsideQuotes(QByteArrayView line, int delimiter)
{
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const void* found = memrchr(p, '"', size_t(line.size()));
    if (!found) return false;
    qsizetype k = static_cast<const unsigned char*>(found) - p - 1;
    while (k >= 0 && (p[k] == ' ' || p[k] == '\t') && int(p[k]) != delimiter)
        --k;
    if (k < 0) return true;
    const unsigned char c = p[k];
    return c == '"' || int(c) == delimiter || c >= 0x80;
}

namespace {

// Whether the byte at i is the last of a line break whose bytes all lie at or after `from`. A
// carriage return ends a break of its own here; a line feed after it ends an empty line, which
// holds no quote.
inline bool endsBreak(const unsigned char* p, qsizetype from, qsizetype i)
{
    const unsigned char b = p[i];
    if (b >= 0x0A && b <= 0x0D) return true;
    if (b == 0x85) return i - 1 >= from && p[i - 1] == 0xC2;
    if (b == 0xA8 || b == 0xA9) return i - 2 >= from && p[i - 1] == 0x80 && p[i - 2] == 0xE2;
    return false;
}

// The byte classes of 64 bytes that passPlainLines reads, bit i for byte i.
struct LineMasks
{
    quint64 quotes = 0;
    quint64 controls = 0; // 0x0A to 0x0D, each the end of a break
    quint64 wide = 0;     // bytes that may end a break of several bytes
    quint64 open = 0;     // quotes after a byte that is no ordinary text: a quote, the delimiter,
                          // a byte from 0x80 or a break
    quint64 asked = 0;    // quotes after a blank, told one by one
};

// The walk of passPlainLines. A line is flagged when its last quote may open a quoted cell, as
// mayEndInsideQuotes tells; the walk keeps whether the current line's last quote so far may.
struct PlainLines
{
    const unsigned char* p;
    qsizetype from;
    qsizetype target;
    int delimiter;
    qsizetype lineStart;
    bool pendingOpen = false;

    // What mayEndInsideQuotes asks of a quote at q: the byte before it, past blanks, is no
    // ordinary text of the quote's own cell (or there is none in the line).
    bool mayOpen(qsizetype q) const
    {
        qsizetype k = q - 1;
        while (k >= from && (p[k] == ' ' || p[k] == '\t') && int(p[k]) != delimiter)
            --k;
        if (k < from) return true;
        const unsigned char c = p[k];
        return c == '"' || int(c) == delimiter || c >= 0x80 || (c >= 0x0A && c <= 0x0D);
    }

    // The 64 bytes at i at once, i past `from`. From each quote that may open a carry runs up to
    // the next quote or break: where it lands on a break, that break ends a flagged line. False
    // when the walk stops, at lineStart.
    bool block(qsizetype i, const LineMasks& m)
    {
        quint64 breaks = m.controls;
        for (quint64 wide = m.wide; wide; wide &= wide - 1) {
            const int b = __builtin_ctzll(wide);
            if (endsBreak(p, from, i + b)) breaks |= quint64(1) << b;
        }
        quint64 open = m.open;
        for (quint64 q = m.asked; q; q &= q - 1) {
            const int b = __builtin_ctzll(q);
            if (mayOpen(i + b)) open |= quint64(1) << b;
        }
        quint64 landed;
        const bool carry =
            __builtin_add_overflow((open << 1) | quint64(pendingOpen), ~(m.quotes | breaks), &landed);
        const qsizetype left = target - i;
        const quint64 before = left >= 64 ? ~quint64(0) : left <= 0 ? 0 : (quint64(1) << left) - 1;
        const quint64 ending = breaks & before;
        if (const quint64 flagged = landed & ending) {
            const quint64 earlier = ending & ((quint64(1) << __builtin_ctzll(flagged)) - 1);
            if (earlier) lineStart = i + 64 - __builtin_clzll(earlier);
            return false;
        }
        if (ending) lineStart = i + 64 - __builtin_clzll(ending);
        pendingOpen = carry || (open >> 63);
        return before == ~quint64(0);
    }

    // The first byte alone, so that every block has a byte before it: where the blocks begin.
    qsizetype startBlocks(qsizetype size)
    {
        if (from >= size) return size;
        return step(from) ? size : from + 1;
    }

    // One byte; true when the walk stops.
    bool step(qsizetype i)
    {
        if (p[i] == '"') {
            pendingOpen = mayOpen(i);
        } else if (endsBreak(p, from, i)) {
            if (i >= target || pendingOpen) return true;
            lineStart = i + 1;
        }
        return false;
    }

    // The bytes from i up to `size` one at a time.
    qsizetype finish(qsizetype i, qsizetype size)
    {
        while (i < size && !step(i))
            ++i;
        return lineStart;
    }
};

#if defined(KV_WIDE_SCANS)
__attribute__((target("avx2"))) inline quint64 maskBits(__m256i bytes, int shift)
{
    return quint64(quint32(_mm256_movemask_epi8(bytes))) << shift;
}

// The masks of 32 bytes at `at`, into bits `shift` and up; the byte before `at` is read too.
__attribute__((target("avx2"))) inline void addLineMasks(const unsigned char* at, int delimiter, int shift,
                                                         LineMasks& m)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
    const __m256i first = _mm256_set1_epi8(0x0A);
    const __m256i span = _mm256_set1_epi8(3);
    const __m256i shifted = _mm256_sub_epi8(v, first);
    const __m256i quotes = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('"'));
    const __m256i shiftedBefore = _mm256_sub_epi8(before, first);
    const __m256i delimiterBefore = _mm256_cmpeq_epi8(before, _mm256_set1_epi8(char(delimiter)));
    const __m256i blankBefore = _mm256_andnot_si256(
        delimiterBefore, _mm256_or_si256(_mm256_cmpeq_epi8(before, _mm256_set1_epi8(' ')),
                                         _mm256_cmpeq_epi8(before, _mm256_set1_epi8('\t'))));
    const __m256i notTextBefore = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpgt_epi8(_mm256_setzero_si256(), before), delimiterBefore),
        _mm256_or_si256(_mm256_cmpeq_epi8(before, _mm256_set1_epi8('"')),
                        _mm256_cmpeq_epi8(_mm256_min_epu8(shiftedBefore, span), shiftedBefore)));
    m.quotes |= maskBits(quotes, shift);
    m.controls |= maskBits(_mm256_cmpeq_epi8(_mm256_min_epu8(shifted, span), shifted), shift);
    m.wide |= maskBits(_mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(0x85))),
                                       _mm256_cmpeq_epi8(_mm256_and_si256(v, _mm256_set1_epi8(char(0xFE))),
                                                         _mm256_set1_epi8(char(0xA8)))),
                       shift);
    m.open |= maskBits(_mm256_and_si256(quotes, notTextBefore), shift);
    m.asked |= maskBits(_mm256_and_si256(quotes, blankBefore), shift);
}

__attribute__((target("avx2"))) qsizetype passPlainLinesWide(PlainLines& walk, qsizetype size)
{
    qsizetype i = walk.startBlocks(size);
    for (; i + 64 <= size; i += 64) {
        LineMasks m;
        addLineMasks(walk.p + i, walk.delimiter, 0, m);
        addLineMasks(walk.p + i + 32, walk.delimiter, 32, m);
        if (!walk.block(i, m)) return walk.lineStart;
    }
    return walk.finish(i, size);
}
#endif

} // namespace

qsizetype passPlainLines(const char* data, qsizetype from, qsizetype target, qsizetype size, int delimiter)
{
    PlainLines walk{reinterpret_cast<const unsigned char*>(data), from, target, delimiter, from};
#if defined(KV_WIDE_SCANS)
    if (hasWideVectors) return passPlainLinesWide(walk, size);
#endif
    // Processors without 32-byte vectors walk byte by byte.
    return walk.finish(from, size);
}

} // namespace kv::CsvBytes
