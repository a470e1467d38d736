#include "platform/FreedMemory.h"

#include <malloc.h>

#include <atomic>

namespace kv::FreedMemory {

bool handBack()
{
    return handBackAt(std::chrono::steady_clock::now());
}

bool handBackAt(std::chrono::steady_clock::time_point now)
{
    // The moment of the last hand-back, as a count of the steady clock's ticks; none before it.
    static std::atomic<std::chrono::steady_clock::rep> last{std::chrono::steady_clock::time_point::min().time_since_epoch().count()};
    const auto ticks = now.time_since_epoch().count();
    auto before = last.load();
    do {
        const auto since = std::chrono::steady_clock::duration(ticks - before);
        if (before != std::chrono::steady_clock::time_point::min().time_since_epoch().count() && since < servesFor &&
            since >= std::chrono::steady_clock::duration::zero())
            return false;
    } while (!last.compare_exchange_weak(before, ticks));
    // With no padding kept: every arena's free pages go, not only those at the end of the heap.
    (void)::malloc_trim(0);
    return true;
}

} // namespace kv::FreedMemory
