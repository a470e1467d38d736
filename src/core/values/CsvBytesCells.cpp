// The cells of one line of a delimited file split from its bytes, and the search of bytes for a
// text or a byte, ignoring the case of ASCII letters.

#include "core/values/CsvBytes.h"
#include "core/values/CsvBytesScans.h"

#include <cstring>

namespace kv::CsvBytes {

using scans::allWhite;
#if defined(KV_WIDE_SCANS)
using scans::hasWideVectors;
#endif

namespace {

// A byte that neither is nor ends nor begins white space: visible ASCII and the controls.
inline bool isPlainByte(unsigned char c)
{
    // Bytes from 0x80 up fail this test even when they belong to a letter, since one may be part
    // of a multi-byte space such as C2 A0. A false answer therefore only means that the slower
    // white-space test has to decide.
    return c < 0x80 && c != ' ' && c != '\t';
}

// The first position from i whose byte is a quote or the delimiter; n when there is none.
inline qsizetype nextStop(const unsigned char* p, qsizetype i, qsizetype n, int delimiter)
{
#if defined(__SSE2__)
    // A negative delimiter equals no byte in the loop below, but narrowed to a char it would
    // become a byte that can occur, as -1 becomes 0xFF. Such a search therefore skips the vectors.
    if (delimiter >= 0) {
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i separator = _mm_set1_epi8(char(delimiter));
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const unsigned mask = unsigned(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, separator))));
            // The lowest set bit is the earliest stop: a mask of binary 101000 gives i + 3.
            if (mask) return i + __builtin_ctz(mask);
        }
    }
#endif
    while (i < n && p[i] != '"' && int(p[i]) != delimiter)
        ++i;
    return i;
}

// The length of the white-space character that ends just before `end`, or 0.
int whiteSpaceBefore(const unsigned char* start, const unsigned char* end)
{
    const qsizetype size = end - start;
    // Plain bytes are the common end of a cell, so they are settled before the multi-byte spaces
    // are tried.
    if (size >= 1 && isPlainByte(end[-1])) return 0;
    if (size >= 1 && (end[-1] == ' ' || end[-1] == '\t')) return 1;
    if (size >= 2 && end[-2] == 0xC2 && end[-1] == 0xA0) return 2;
    // whiteSpaceLength reads forwards, so it is given the last three bytes from their first. Only
    // an answer of 3 means that the character ends exactly at `end`.
    if (size >= 3 && whiteSpaceLength(end - 3, 3) == 3) return 3;
    return 0;
}

} // namespace

// Each cell becomes a slice: a position and length in the line, or in m_built when its text is not
// one unbroken run of the line. takeSimpleCell handles the easy cells and the walk below it the
// rest. With `wanted` zero or more, the split stops once the cell of that index is stored, so
// later cells are missing; a negative `wanted` takes them all.
void LineCells::split(QByteArrayView line, int delimiter, qsizetype wanted)
{
    m_cells.clear();
    m_built.clear();
    m_line = line;
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const qsizetype n = line.size();
    Slice field;
    bool fieldBlank = true;
    bool quoted = false;
    bool inQuotes = false;

    // The field stays a slice of the line while its pieces touch, and the first gap copies it into
    // m_built. In "a""b" with its outer quotes, the a at 1 and the quote at 2 join as one slice of
    // length 2. The b at 4 does not follow on from 3, so both parts are copied.
    const auto append = [&](qsizetype at, qsizetype length) {
        if (length <= 0) return;
        if (!field.built) {
            if (field.length == 0) {
                field.start = at;
                field.length = length;
                return;
            }
            if (field.start + field.length == at) {
                field.length += length;
                return;
            }
            // An offset rather than a pointer is kept, so the slice stays right when m_built grows
            // for later cells.
            const qsizetype builtStart = qsizetype(m_built.size());
            m_built.append(line.data() + field.start, size_t(field.length));
            field.start = builtStart;
            field.built = true;
        }
        m_built.append(line.data() + at, size_t(length));
        field.length += length;
    };
    const auto endField = [&] {
        Slice out = field;
        // Only unquoted cells are trimmed. Their pieces always touch, so they are still slices of
        // the line and p may be indexed with out.start. A cell of one space, a, b and one space
        // goes from start 0, length 4 to start 1, length 2; a cell of blanks shrinks to length 0.
        if (!quoted && !out.built && out.length > 0 &&
            !(isPlainByte(p[out.start]) && isPlainByte(p[out.start + out.length - 1]))) {
            while (out.length > 0) {
                const int white = whiteSpaceLength(p + out.start, out.length);
                if (white == 0) break;
                out.start += white;
                out.length -= white;
            }
            while (out.length > 0) {
                const int white = whiteSpaceBefore(p + out.start, p + out.start + out.length);
                if (white == 0) break;
                out.length -= white;
            }
        }
        m_cells.push_back(out);
        field = {};
        fieldBlank = true;
        quoted = false;
    };

    // A cell that is plain text, or quoted text without a quote in it, ended by the delimiter or
    // the line: taken at once, as the walk below would take it. True when the line is done.
    const auto takeSimpleCell = [&](qsizetype& i) {
        // Must be called at the start of a cell. False has two meanings: with i unchanged the cell
        // is left to the walk, and with i moved it has been stored and the line goes on.
        const unsigned char c = p[i];
        qsizetype start = i + 1;
        qsizetype end = 0;
        if (c == '"' && delimiter != '"') {
            const void* close = std::memchr(p + start, '"', size_t(n - start));
            if (!close) return false;
            end = static_cast<const unsigned char*>(close) - p;
            // A second quote or other text after the closing quote needs the walk, which joins the
            // pieces.
            if (end + 1 < n && int(p[end + 1]) != delimiter) return false;
            // For "ab",c the slice starts at 1 with length 2, and the next cell begins at 5.
            m_cells.push_back(end > start ? Slice{start, end - start, false} : Slice{});
            ++end;
        } else {
            // A leading blank may still be followed by a quote that opens a quoted cell, which
            // only the walk can tell.
            if (!isPlainByte(c) || int(c) == delimiter) return false;
            end = nextStop(p, start, n, delimiter);
            if (end < n && int(p[end]) != delimiter) return false;
            start = i;
            qsizetype length = end - start;
            // The first byte is plain, so only the end needs trimming and the length cannot fall
            // below 1.
            while (length > 0 && !isPlainByte(p[start + length - 1])) {
                const int white = whiteSpaceBefore(p + start, p + start + length);
                if (white == 0) break;
                length -= white;
            }
            m_cells.push_back(Slice{start, length, false});
        }
        i = end + 1;
        // A delimiter as the last byte leaves end at n - 1, so this is false and the endField
        // after the walk adds the empty cell behind it.
        return end == n || (wanted >= 0 && qsizetype(m_cells.size()) > wanted);
    };

    qsizetype i = 0;
    while (i < n) {
        // Without the test of `quoted`, text after a closed empty pair of quotes would be taken as
        // a cell of its own, because the field is still empty there.
        if (!inQuotes && !quoted && field.length == 0 && !field.built) {
            const qsizetype before = i;
            if (takeSimpleCell(i)) return;
            if (i != before) continue;
        }
        const unsigned char c = p[i];
        if (inQuotes) {
            if (c == '"') {
                // Of two quotes the first is kept as text and the second is stepped over.
                if (i + 1 < n && p[i + 1] == '"') {
                    append(i, 1);
                    fieldBlank = false;
                    i += 2;
                } else {
                    inQuotes = false;
                    ++i;
                }
                continue;
            }
            // c is not a quote here, so the search always moves on. Without a closing quote the
            // rest of the line belongs to the cell.
            const auto* found = static_cast<const unsigned char*>(std::memchr(p + i, '"', size_t(n - i)));
            const qsizetype end = found ? found - p : n;
            // A quoted cell of nothing but blanks still counts as blank, so a later quote starts
            // it afresh: " " "a" gives the one cell a.
            if (fieldBlank) fieldBlank = !isPlainByte(c) && allWhite(p + i, end - i);
            append(i, end - i);
            i = end;
            continue;
        }
        // Blanks before the quote are dropped with the old field. Once the field holds other text,
        // a quote is an ordinary character.
        if (c == '"' && fieldBlank) {
            field = {};
            quoted = true;
            inQuotes = true;
            ++i;
            continue;
        }
        if (int(c) == delimiter) {
            endField();
            if (wanted >= 0 && qsizetype(m_cells.size()) > wanted) return;
            ++i;
            continue;
        }
        // The search starts after i because p[i] may itself be a quote inside plain text; starting
        // on it would stop at once and loop for ever.
        const qsizetype end = nextStop(p, i + 1, n, delimiter);
        if (fieldBlank) fieldBlank = !isPlainByte(c) && allWhite(p + i, end - i);
        append(i, end - i);
        i = end;
    }
    // The last cell has no delimiter behind it, so it is stored here. An empty line gives one
    // empty cell.
    endField();
}

QByteArrayView LineCells::cell(qsizetype i) const
{
    // The index must lie within the cells that split stored. A view into m_built holds only until
    // the next split, which clears it.
    const Slice& slice = m_cells[size_t(i)];
    if (slice.built) return QByteArrayView(m_built.data() + slice.start, slice.length);
    return QByteArrayView(m_line.data() + slice.start, slice.length);
}

QStringList LineCells::texts() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(text(i));
    return out;
}

#if defined(KV_WIDE_SCANS)
namespace {

// The needle's first and last bytes tested together, thirty-two places at a time; the places
// left over are tried one by one.
__attribute__((target("avx2"))) qsizetype findFoldedWide(const char* h, qsizetype n, const char* needle,
                                                         qsizetype m)
{
    const auto matchesAt = [&](qsizetype i) {
        for (qsizetype k = 0; k < m; ++k)
            if (lowerAscii(h[i + k]) != needle[k]) return false;
        return true;
    };
    const qsizetype last = n - m;
    const char first = needle[0];
    const char final = needle[m - 1];
    const __m256i wantFirst = _mm256_set1_epi8(first);
    const __m256i wantFinal = _mm256_set1_epi8(final);
    // Setting bit 0x20 turns A to Z into a to z and yields a lower-case letter from no other byte.
    // For a needle byte that is no letter it would be wrong: an @ in the text would pass for a
    // backquote.
    const __m256i foldFirst = _mm256_set1_epi8(first >= 'a' && first <= 'z' ? 0x20 : 0);
    const __m256i foldFinal = _mm256_set1_epi8(final >= 'a' && final <= 'z' ? 0x20 : 0);
    qsizetype i = 0;
    // The second load ends at i + m + 30, which this bound keeps below n. With n 40 and m 5, last
    // is 35: one block covers places 0 to 31 and reads up to byte 35, and places 32 to 35 are
    // tried singly.
    for (; i + 32 <= last + 1; i += 32) {
        const __m256i a =
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i)), foldFirst);
        const __m256i z =
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + m - 1)), foldFinal);
        auto mask = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, wantFirst), _mm256_cmpeq_epi8(z, wantFinal))));
        // Places are tried from the lowest bit up, so the first full match is the leftmost one.
        while (mask) {
            const qsizetype at = i + __builtin_ctz(mask);
            if (matchesAt(at)) return at;
            mask &= mask - 1;
        }
    }
    for (; i <= last; ++i)
        if (matchesAt(i)) return i;
    return -1;
}

} // namespace
#endif

// Only the haystack is folded, so the needle must already be in lower case; an upper-case letter
// in it would never match.
qsizetype findFolded(QByteArrayView haystack, QByteArrayView loweredNeedle)
{
    const qsizetype n = haystack.size();
    const qsizetype m = loweredNeedle.size();
    // An empty needle is found at 0 even in empty bytes. Leaving here also keeps needle[m - 1]
    // from reading before its start.
    if (m == 0) return 0;
    if (m > n) return -1;
    const char* h = haystack.data();
    const char* needle = loweredNeedle.data();
#if defined(KV_WIDE_SCANS)
    // The wide version uses AVX2 instructions, so it may only be entered when the running
    // processor has them.
    if (hasWideVectors) return findFoldedWide(h, n, needle, m);
#endif
    const auto matchesAt = [&](qsizetype i) {
        for (qsizetype k = 0; k < m; ++k)
            if (lowerAscii(h[i + k]) != needle[k]) return false;
        return true;
    };
    qsizetype i = 0;
    const qsizetype last = n - m;
#if defined(__SSE2__)
    // The needle's first and last bytes tested together, sixteen places at a time.
    const char first = needle[0];
    const char final = needle[m - 1];
    const __m128i wantFirst = _mm_set1_epi8(first);
    const __m128i wantFinal = _mm_set1_epi8(final);
    const __m128i foldFirst = _mm_set1_epi8(first >= 'a' && first <= 'z' ? 0x20 : 0);
    const __m128i foldFinal = _mm_set1_epi8(final >= 'a' && final <= 'z' ? 0x20 : 0);
    // The same bound as in the wide search, with 16 places a block, so neither load reads past the
    // haystack.
    for (; i + 16 <= last + 1; i += 16) {
        const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i)), foldFirst);
        const __m128i z =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1)), foldFinal);
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, wantFirst), _mm_cmpeq_epi8(z, wantFinal))));
        while (mask) {
            const qsizetype at = i + __builtin_ctz(mask);
            if (matchesAt(at)) return at;
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= last; ++i)
        if (matchesAt(i)) return i;
    return -1;
}

#if defined(KV_WIDE_SCANS)
namespace {

__attribute__((target("avx2,popcnt"))) ByteCount countByteWide(const char* data, qsizetype size, char byte)
{
    ByteCount out;
    const __m256i want = _mm256_set1_epi8(byte);
    qsizetype i = 0;
    for (; i + 32 <= size; i += 32) {
        const auto mask = quint32(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i)), want)));
        // __builtin_clz is undefined for 0, so blocks without a match are skipped.
        if (mask) {
            out.count += __builtin_popcount(mask);
            // The highest set bit is the last match of the block: a mask of binary 10010 has 27
            // leading zeros, which gives i + 4.
            out.last = i + 31 - __builtin_clz(mask);
        }
    }
    // The remaining bytes lie behind all the blocks, so a match here rightly replaces the last
    // position.
    for (; i < size; ++i)
        if (data[i] == byte) {
            ++out.count;
            out.last = i;
        }
    return out;
}

} // namespace
#endif

ByteCount countByte(QByteArrayView bytes, char byte)
{
#if defined(KV_WIDE_SCANS)
    if (hasWideVectors) return countByteWide(bytes.data(), bytes.size(), byte);
#endif
    // When the byte does not occur, `last` keeps the value that ByteCount starts with.
    ByteCount out;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == byte) {
            ++out.count;
            out.last = i;
        }
    return out;
}

bool equalsFolded(QByteArrayView bytes, QByteArrayView loweredNeedle)
{
    // Equal sizes are also what lets one index serve both sides below.
    if (bytes.size() != loweredNeedle.size()) return false;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (lowerAscii(bytes[i]) != loweredNeedle[i]) return false;
    return true;
}

} // namespace kv::CsvBytes
