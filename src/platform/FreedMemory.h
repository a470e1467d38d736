#pragma once

// Memory the program freed, handed back to the system. The allocator keeps what is freed for
// later requests, and what lies between blocks still in use stays with the process for good:
// an editing session that makes and lets go of views, pictures and documents all the time
// otherwise grows by megabytes a minute while holding no more than at its start.

namespace kv::FreedMemory {

// Hands every whole free page of the allocator back to the system; takes a few milliseconds.
void handBack();

} // namespace kv::FreedMemory
