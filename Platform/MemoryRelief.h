// Stands in for macOS's malloc_zone_pressure_relief: hands the allocator's free memory back to the
// kernel after a burst of work (glibc's malloc_trim). Blocking for a moment; call it off the main thread.
#pragma once

#include <cstddef>

namespace orvane::platform {

void handMemoryBack();

// Keeps the allocator from holding on to what large blocks leave free. glibc raises its mapping and
// trimming thresholds each time a block mapped of its own is freed (up to 32 MB and 64 MB): a picture
// of a few megabytes drawn once, and from then on every thread's heap keeps that much free memory at its
// top, which malloc_trim hands back only for the main thread's heap. Fixed thresholds keep blocks of
// 256 kB and more mapped of their own, handed back as they are freed, and hand back a heap's free top
// past 1 MB. Call once at the start, before other threads run. False where the allocator is not glibc's
// (the sanitizers' own), which takes no such settings.
bool keepAllocatorLean();

// Readies the calling thread's heap for about `bytes` of small blocks in a few steps. A thread's own
// heap (glibc's arena) otherwise grows a page or two at a time as they are allocated, each step a call
// that changes the heap's mapping and holds every thread's faults meanwhile. What is readied is handed
// back at once, as any free top past the trimming threshold is: nothing is held that is not used.
// Call it first on a new thread that will allocate much. Does nothing where the allocator is not glibc's.
void readyThreadHeap(std::size_t bytes);

} // namespace orvane::platform
