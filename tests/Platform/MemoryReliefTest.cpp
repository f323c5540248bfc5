#include "Platform/MemoryRelief.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <malloc.h>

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

} // namespace
} // namespace orvane::platform
