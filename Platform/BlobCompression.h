// Stands in for the Compression framework's LZFSE streams, with which macOS compresses stored blobs.
// LZFSE does not exist on Linux; zlib's format (RFC 1950) takes its place.
#pragma once

#include <QByteArray>

#include <optional>

namespace orvane::platform {

// The whole input as one zlib stream; none when zlib fails.
std::optional<QByteArray> compressBlob(const QByteArray &bytes);

// The bytes of one whole zlib stream; none when the stream is damaged, truncated, followed by other
// bytes, or would unpack to more than `limit` bytes.
std::optional<QByteArray> decompressBlob(const QByteArray &stream, qsizetype limit = 64 * 1024 * 1024);

} // namespace orvane::platform
