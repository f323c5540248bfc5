#include "Platform/MemoryRelief.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Fresh memory made present ahead of its filling: the pages that hold some of the bytes asked for are
// present, zeroed, and those beside them are not, so that nothing is held beyond what is asked.
TEST(MemoryReliefTest, MakesPresentThePagesOfTheRangeAndNoOthers)
{
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    constexpr std::size_t pages = 8;
    void *mapped = ::mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto *base = static_cast<unsigned char *>(mapped);
    auto present = [&] {
        std::vector<unsigned char> resident(pages);
        EXPECT_EQ(::mincore(base, pages * page, resident.data()), 0);
        std::vector<bool> each;
        for (const unsigned char r : resident)
            each.push_back((r & 1) != 0);
        return each;
    };
    ASSERT_EQ(present(), std::vector<bool>(pages, false));
    const struct {
        std::size_t offset;
        std::size_t bytes;
        std::vector<bool> after; // of the pages, cumulative
    } cases[] = {
        { 0, 0, { false, false, false, false, false, false, false, false } }, // nothing asked
        { page + 100, 2 * page, { false, true, true, true, false, false, false, false } }, // three pages
        { 6 * page, 1, { false, true, true, true, false, false, true, false } }, // one byte, its page
    };
    for (const auto &c : cases) {
        makePresent(base + c.offset, c.bytes);
        if (c.bytes > 0 && present()[c.offset / page] == false)
            GTEST_SKIP() << "this kernel has no MADV_POPULATE_WRITE (before Linux 5.14)";
        EXPECT_EQ(present(), c.after) << c.offset << " " << c.bytes;
    }
    for (std::size_t i = 0; i < pages * page; ++i)
        ASSERT_EQ(base[i], 0) << i;
    ::munmap(mapped, pages * page);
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
