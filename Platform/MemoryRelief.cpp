#include "Platform/MemoryRelief.h"

#include "OrvaneCore/AddressSanitizer.h"

#include <array>
#include <cstdlib>
#include <malloc.h>

namespace orvane::platform {

void handMemoryBack()
{
    // Under AddressSanitizer the heap is the sanitizer's, not glibc's: glibc's arenas were never set up,
    // and trimming them from a worker thread reads through an empty arena list (a crash seen in the
    // sanitizer build). There is nothing of glibc's to hand back then.
#if ORVANE_ADDRESS_SANITIZER
    return;
#else
    malloc_trim(0);
#endif
}

bool keepAllocatorLean()
{
#if ORVANE_ADDRESS_SANITIZER
    return false;
#else
    // Setting either threshold also ends glibc's raising of both.
    constexpr int ownMapping = 256 * 1024;
    constexpr int trimmedTop = 1024 * 1024;
    return mallopt(M_MMAP_THRESHOLD, ownMapping) == 1 && mallopt(M_TRIM_THRESHOLD, trimmedTop) == 1;
#endif
}

void readyThreadHeap(std::size_t bytes)
{
#if ORVANE_ADDRESS_SANITIZER
    (void)bytes;
#else
    // Blocks below the size that is mapped of its own (keepAllocatorLean), so that they come from the
    // heap and grow it by their size each; freed together they are one free top, which goes back.
    constexpr std::size_t step = 192 * 1024;
    std::array<void *, 64> blocks {};
    std::size_t taken = 0;
    for (; taken < blocks.size() && taken * step < bytes; ++taken) {
        blocks[taken] = std::malloc(step);
        asm volatile("" : : "r"(blocks[taken]) : "memory"); // kept: the compiler may not drop the pair
    }
    while (taken > 0)
        std::free(blocks[--taken]);
#endif
}

} // namespace orvane::platform
