#pragma once

// The example data's pseudo-random source: a 64-bit xorshift whose every step is cheap and whose
// sequence is fixed by its seed, so a data file depends only on its seed, counts and today.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kv::VidozoData {

class RandomSource
{
public:
    explicit constexpr RandomSource(std::uint64_t seed) : m_state(seed) {}

    constexpr std::uint64_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }

    // 0 ..< n. An empty range (n < 1, a pointer into a file without rows) gives 0 instead of
    // dividing by zero; the draw is taken all the same, so later draws do not move.
    constexpr std::int64_t below(std::int64_t n)
    {
        const std::uint64_t x = next();
        return n > 0 ? std::int64_t(x % std::uint64_t(n)) : 0;
    }

    // Six decimals in [0, 1).
    constexpr double fraction() { return double(next() % 1000000u) / 1000000.0; }

    // One entry of a fixed list, drawn with below(N).
    template <class T, std::size_t N> constexpr const T& pick(const std::array<T, N>& list)
    {
        return list[std::size_t(below(std::int64_t(N)))];
    }

    constexpr std::uint64_t state() const { return m_state; }

private:
    std::uint64_t m_state;
};

} // namespace kv::VidozoData
