/*
 * Packs bytes into one zlib stream with a single call, and unpacks in 16 KiB chunks so that the
 * output can be held against the limit while it grows.
 */
#include "Platform/BlobCompression.h"

#include <zlib.h>

namespace orvane::platform {

std::optional<QByteArray> compressBlob(const QByteArray &bytes)
{
    // The worst-case size, so compress2 has room enough; it then sets `size` to the length
    // written, to which `out` is cut.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(bytes.constData()), static_cast<uLong>(bytes.size()),
                  Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return std::nullopt;
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

std::optional<QByteArray> decompressBlob(const QByteArray &stream, qsizetype limit)
{
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.constData()));
    z.avail_in = static_cast<uInt>(stream.size());
    int result = Z_OK;
    char chunk[16384];
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(chunk);
        z.avail_out = sizeof(chunk);
        result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        out.append(chunk, static_cast<qsizetype>(sizeof(chunk) - z.avail_out));
        // Tested after each chunk, so `out` passes the limit by at most one chunk before the work
        // stops.
        if (out.size() > limit) {
            result = Z_MEM_ERROR;
            break;
        }
        // A full chunk may leave output pending inside zlib even with no input left, so only a
        // chunk with room to spare ends the loop here.
        if (result == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            break; // the input ended before the stream did
    }
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole)
        return std::nullopt;
    return out;
}

} // namespace orvane::platform
