// Feeds arbitrary bytes to the mail draft reader: headers, encoded words, parameters, transfer
// encodings and nested parts must end, never crash and never read out of bounds.
#include "OrvaneTools/Documents/MailDraft.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)orvane::tools::mailDraft::parse(bytes);
    return 0;
}
