#pragma once

// What CsvBytes' scans share, for its own files only: the 32-byte vectors of the processors that
// have them, and the test for a run of white space.

#include "core/values/CsvBytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KV_WIDE_SCANS 1
#endif

namespace kv::CsvBytes::scans {

#if defined(KV_WIDE_SCANS)
// Processors with 32-byte vectors scan twice as much at a time; the answers are the same.
inline const bool hasWideVectors = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// Whether the bytes are white space from end to end (none are).
inline bool allWhite(const unsigned char* p, qsizetype size)
{
    qsizetype i = 0;
    while (i < size) {
        const int length = whiteSpaceLength(p + i, size - i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

} // namespace kv::CsvBytes::scans
