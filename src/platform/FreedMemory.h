#pragma once

// Memory the program freed, handed back to the system. The allocator keeps what is freed for
// later requests, and what lies between blocks still in use stays with the process for good:
// an editing session that makes and lets go of views, pictures and documents all the time
// otherwise grows by megabytes a minute while holding no more than at its start.

#include <chrono>

namespace kv::FreedMemory {

// The allocator is the process's: one hand-back serves every window that asks within this time.
inline constexpr std::chrono::milliseconds servesFor{2000};

// Hands every whole free page of the allocator back to the system, unless that was done less than
// `servesFor` ago in this process; takes a few milliseconds. Whether it did.
bool handBack();
// The same at a moment of the steady clock.
bool handBackAt(std::chrono::steady_clock::time_point now);

} // namespace kv::FreedMemory
