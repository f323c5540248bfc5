// Feeds arbitrary bytes to the RTF reader: it must end, never crash and never read out of bounds.
#include "OrvaneTools/Documents/RichText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)orvane::tools::richText::fromRTF(bytes);
    return 0;
}
