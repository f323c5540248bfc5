// Feeds arbitrary bytes to the page converter as a page's text: it must end, never crash and never read
// out of bounds. Inputs are bounded as the gate bounds an answer.
#include "NetworkGate/Outside/ReadableText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1'000'000)
        return 0;
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)orvane::gate::readableText(html);
    (void)orvane::gate::plainText(html);
    return 0;
}
