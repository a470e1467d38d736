#include "platform/FreedMemory.h"

#include <malloc.h>

#include <mutex>
#include <optional>

namespace kv::FreedMemory {

bool handBack()
{
    return handBackAt(std::chrono::steady_clock::now());
}

bool handBackAt(std::chrono::steady_clock::time_point now)
{
    // The moment of the last hand-back in this process; none before the first.
    static std::mutex guard;
    static std::optional<std::chrono::steady_clock::time_point> last;
    {
        const std::lock_guard lock(guard);
        if (last && now >= *last && now - *last < servesFor) return false;
        last = now;
    }
    // With no padding kept: every arena's free pages go, not only those at the end of the heap.
    (void)::malloc_trim(0);
    return true;
}

} // namespace kv::FreedMemory
