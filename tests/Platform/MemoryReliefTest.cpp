#include "Platform/MemoryRelief.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <malloc.h>
#include <thread>

namespace orvane::platform {
namespace {

// Left to itself, glibc takes a freed block mapped of its own as the size to map from then on, so the
// blocks after a big picture come from the heaps and stay there once freed. With the allocator kept lean a
// block of a megabyte is still mapped of its own after a far bigger one was freed.
TEST(MemoryReliefTest, LargeBlocksStayMappedOfTheirOwnAfterABiggerOneWasFreed)
{
    // Built without the sanitizers (tests/Platform/CMakeLists.txt): the allocator is glibc's.
    ASSERT_TRUE(keepAllocatorLean());
    volatile char *big = static_cast<char *>(std::malloc(std::size_t(16) << 20));
    ASSERT_NE(big, nullptr);
    big[0] = 1;
    std::free(const_cast<char *>(big));

    const std::size_t mappedBefore = mallinfo2().hblks;
    volatile char *next = static_cast<char *>(std::malloc(std::size_t(1) << 20));
    ASSERT_NE(next, nullptr);
    next[0] = 1;
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1) << "mapped of its own, so handed back as it is freed";
    std::free(const_cast<char *>(next));
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
}

// A thread's heap readied for megabytes holds no more of them afterwards than the trimming threshold
// lets any heap keep at its top.
TEST(MemoryReliefTest, AReadiedThreadHeapHoldsNothingMore)
{
    ASSERT_TRUE(keepAllocatorLean());
    std::size_t before = 0;
    std::size_t after = 0;
    std::thread([&] {
        std::free(std::malloc(64)); // the thread's own heap, made
        before = mallinfo2().arena;
        readyThreadHeap(std::size_t(8) << 20);
        after = mallinfo2().arena;
    }).join();
    EXPECT_LE(after, before + (std::size_t(1) << 20)) << "what the trimming threshold keeps, at most";
}

} // namespace
} // namespace orvane::platform
