#include "platform/FreedMemory.h"

#include <malloc.h>

namespace kv::FreedMemory {

void handBack()
{
    // With no padding kept: every arena's free pages go, not only those at the end of the heap.
    (void)::malloc_trim(0);
}

} // namespace kv::FreedMemory
