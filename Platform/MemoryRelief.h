// Stands in for macOS's malloc_zone_pressure_relief: hands the allocator's free memory back to the
// kernel after a burst of work (glibc's malloc_trim). Blocking for a moment; call it off the main thread.
#pragma once

namespace orvane::platform {

void handMemoryBack();

} // namespace orvane::platform
