// Feeds arbitrary bytes to the thumbnail helper's shrinking of a fetched picture, as its standard input
// would carry them: it must refuse or shrink, never crash, never read out of bounds and never decode
// past its limits.
#include "OrvaneDesign/Thumbnailer/PictureShrinking.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The image format plugins are found through the application's library paths.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4'000'000) // the encyclopedia gate's largest answer
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto shrunk = orvane::design::helperPictures::shrinkFetched(bytes, 64)) {
        if (shrunk->width < 1 || shrunk->height < 1 || shrunk->width > 64 || shrunk->height > 64)
            __builtin_trap();
    }
    return 0;
}
