/*
 * Writes ZIP archives into memory field by field. makeZip goes through the entries once and grows
 * two buffers side by side: the archive gets each local header with its data, the directory a
 * record pointing back to it. The directory then goes behind the data, and the end record tells
 * where it starts.
 */
#include "ZipMaker.h"

#include <zlib.h>

namespace orvane::testing {

namespace {

// Keeps the low 16 bits and drops the rest, so lengths and counts must stay below 65536.
void put16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

// Low half first: 0x04034b50 becomes the bytes 50 4B 03 04.
void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

QByteArray deflateRaw(const QByteArray &data)
{
    z_stream stream {};
    // Negative window bits leave out the zlib header and checksum, as ZIP members need.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so one deflate call with Z_FINISH can complete.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray makeZip(const QList<ZipEntry> &entries, const QByteArray &comment)
{
    QByteArray archive, directory;
    for (const ZipEntry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        const QByteArray packed = entry.method == 8 ? deflateRaw(entry.data) : entry.data;
        // Taken before the header is written, as the directory must point at its first byte.
        const quint32 offset = quint32(archive.size());
        put32(archive, 0x04034b50);
        put16(archive, 20);
        put16(archive, 0);
        put16(archive, quint32(entry.method));
        put32(archive, 0); // time and date
        put32(archive, 0); // crc, never checked
        put32(archive, quint32(packed.size()));
        put32(archive, quint32(entry.data.size()));
        put16(archive, quint32(name.size()));
        put16(archive, 0);
        archive.append(name).append(packed);

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, quint32(entry.method));
        put32(directory, 0);
        put32(directory, 0);
        put32(directory, quint32(packed.size()));
        // Only the directory lies: 10 bytes declared as 1000 still read 10 in the local header.
        put32(directory, entry.declared.value_or(quint32(entry.data.size())));
        put16(directory, quint32(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory.append(name);
    }
    // Taken before the directory is appended, so it is where the directory starts.
    const quint32 directoryOffset = quint32(archive.size());
    archive.append(directory);
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, quint32(entries.size()));
    put16(archive, quint32(entries.size()));
    put32(archive, quint32(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, quint32(comment.size()));
    archive.append(comment);
    return archive;
}

} // namespace orvane::testing
