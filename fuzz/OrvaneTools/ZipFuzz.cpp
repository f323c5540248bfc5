// Feeds arbitrary bytes to the ZIP reader and to the word processing readers built on it: listing,
// measuring within a budget, unpacking and reading the XML must end, never crash and never read out
// of bounds.
#include "OrvaneTools/Documents/RichText.h"
#include "OrvaneTools/Documents/ZipBudget.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace orvane::tools;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)zipBudget::unpackedSize(bytes, 1'000'000, zipBudget::isXMLPart);
    if (const auto members = zipBudget::members(bytes)) {
        for (const zipBudget::Member &member : *members)
            (void)zipBudget::contents(member, bytes, 1'000'000);
    }
    (void)richText::fromWordprocessingML(bytes);
    (void)richText::fromOpenDocument(bytes);
    return 0;
}
