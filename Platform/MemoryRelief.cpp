#include "Platform/MemoryRelief.h"

#include <malloc.h>

namespace orvane::platform {

void handMemoryBack()
{
    malloc_trim(0);
}

} // namespace orvane::platform
