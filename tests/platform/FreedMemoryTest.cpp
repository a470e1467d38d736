#include "platform/FreedMemory.h"

#include <gtest/gtest.h>

using namespace kv;

// Every project window asks for a hand-back a while after its changes; the allocator is the
// process's, so one hand-back serves every window that asks within its time.
TEST(FreedMemoryTest, OneHandBackServesEveryWindowAskingWithinItsTime)
{
    const auto start = std::chrono::steady_clock::now() + std::chrono::hours(1);
    EXPECT_TRUE(FreedMemory::handBackAt(start));
    EXPECT_FALSE(FreedMemory::handBackAt(start + std::chrono::milliseconds(10))) << "a second window, at once";
    EXPECT_FALSE(FreedMemory::handBackAt(start + FreedMemory::servesFor - std::chrono::milliseconds(1)));
    EXPECT_TRUE(FreedMemory::handBackAt(start + FreedMemory::servesFor));
}
