#pragma once

// The page measures every paper painter of this system keeps to, per look at normal density, and
// the density factors: the designer's painter and the copy exported apps carry are both checked
// against this one list.

#include <array>

namespace kv::test {

struct PaperGoldenLook
{
    const char* look;
    double margin;
    double body;
    double heading;
};

inline constexpr std::array<PaperGoldenLook, 5> paperGoldenLooks{{
    {"modern", 56, 9.5, 17},
    {"classic", 56, 9.5, 17},
    {"ledger", 46, 8.5, 17},
    {"workshop", 56, 10, 20},
    {"historic", 76, 9.5, 17},
}};

inline constexpr std::array<std::pair<const char*, double>, 3> paperGoldenDensities{{
    {"tight", 0.88},
    {"normal", 1.0},
    {"airy", 1.14},
}};

} // namespace kv::test
