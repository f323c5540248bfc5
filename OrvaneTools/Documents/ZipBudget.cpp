/*
 * Lists the members of a ZIP archive and unpacks them under a limit on output. members() finds the
 * end record and walks the central directory; unpackedSize() and contents() both go through
 * streamMember(), which checks the local header and either inflates the data or passes stored
 * bytes on. The budget is charged with the bytes really produced, not with the size the archive
 * declares. Failures travel as a Problem, which sentence() puts into words.
 */
#include "OrvaneTools/Documents/ZipBudget.h"

#include <array>
#include <memory>
#include <zlib.h>

namespace orvane::tools::zipBudget {

namespace {

constexpr quint32 endSignature = 0x06054b50;
constexpr quint32 centralSignature = 0x02014b50;
constexpr quint32 localSignature = 0x04034b50;
constexpr qint64 endRecordSize = 22;
constexpr qint64 longestComment = 65'535;
constexpr qint64 pieceSize = 65'536;

Unexpected<Problem> problem(Problem::Kind kind, qint64 limit = 0)
{
    return unexpected(Problem { kind, limit });
}

// Little-endian readers; the caller has checked that the bytes lie inside the archive.
quint32 u16(QByteArrayView bytes, qint64 at)
{
    // The cast to quint8 comes first, since a signed char above 0x7F would otherwise extend its
    // sign into the upper bits.
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8;
}

quint32 u32(QByteArrayView bytes, qint64 at)
{
    return u16(bytes, at) | u16(bytes, at + 2) << 16;
}

// Subtracts instead of adding, so a large length cannot overflow the sum. Zero bytes at the very
// end count as inside.
bool inside(QByteArrayView bytes, qint64 at, qint64 length)
{
    return at >= 0 && length >= 0 && at <= bytes.size() && length <= bytes.size() - at;
}

// Inflates raw DEFLATE data piece by piece, handing each piece to `take` (when given), within
// `left` bytes of budget; gives the unpacked size.
Result<qint64> inflatePieces(QByteArrayView data, qint64 left, qint64 limit,
                             const std::function<void(QByteArrayView)> &take)
{
    // Even empty content takes some bytes in DEFLATE, so no data at all means damage.
    if (data.isEmpty())
        return problem(Problem::Kind::damaged);
    z_stream stream {};
    // Negative window bits select raw DEFLATE, as ZIP stores it, without a zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return problem(Problem::Kind::damaged);
    const std::unique_ptr<z_stream, int (*)(z_stream *)> release(&stream, inflateEnd);
    auto buffer = std::make_unique<std::array<unsigned char, pieceSize>>();
    // Compressed sizes come from 32-bit fields, so the whole input fits zlib's counter.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    qint64 total = 0;
    while (true) {
        const uInt inputBefore = stream.avail_in;
        stream.next_out = buffer->data();
        stream.avail_out = uInt(pieceSize);
        const int status = inflate(&stream, Z_FINISH);
        // With Z_FINISH, zlib reports Z_BUF_ERROR when the output buffer fills up, so it is no
        // failure here; the loop goes on with an emptied buffer.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            return problem(Problem::Kind::damaged);
        const qint64 produced = pieceSize - qint64(stream.avail_out);
        // Checked before the piece is handed over, so `take` never receives bytes beyond the
        // budget. With 100,000 left, the first full piece of 65,536 passes and a second is
        // refused, as only 34,464 remain.
        if (left - total < produced)
            return problem(Problem::Kind::tooLarge, limit);
        total += produced;
        if (produced > 0 && take)
            take(QByteArrayView(reinterpret_cast<const char *>(buffer->data()), produced));
        if (status == Z_STREAM_END)
            return total;
        if (produced == 0 && stream.avail_in == inputBefore)
            return problem(Problem::Kind::damaged); // cut short: nothing more will come
    }
}

// Reads one member: measures it, or hands its bytes to `take`.
Result<qint64> streamMember(const Member &member, QByteArrayView archive, qint64 left, qint64 limit,
                            const std::function<void(QByteArrayView)> &take)
{
    if (left < 0)
        return problem(Problem::Kind::tooLarge, limit);
    const qint64 header = member.offset;
    if (!inside(archive, header, 30) || u32(archive, header) != localSignature)
        return problem(Problem::Kind::damaged);
    // The lengths come from the local header, whose extra field may differ from the directory's. A
    // 17-byte name and no extra field put the data at header + 47.
    const qint64 start = header + 30 + u16(archive, header + 26) + u16(archive, header + 28);
    if (!inside(archive, start, member.compressed))
        return problem(Problem::Kind::damaged);
    const QByteArrayView data = archive.sliced(start, member.compressed);
    // Method 8 is DEFLATE and 0 is stored; stored data is handed on as one view into the archive.
    switch (member.method) {
    case 8:
        return inflatePieces(data, left, limit, take);
    case 0:
        if (left < data.size())
            return problem(Problem::Kind::tooLarge, limit);
        if (!data.isEmpty() && take)
            take(data);
        return qint64(data.size());
    default:
        return problem(Problem::Kind::unsupported);
    }
}

// Looks for the text in UTF-8 and in both byte orders of UTF-16, so "<!" is also found as 3C 00 21
// 00 or 00 3C 00 21. Case counts.
bool containsText(QByteArrayView bytes, const char *ascii)
{
    const QByteArray utf8(ascii);
    QByteArray little, big;
    for (const char c : utf8) {
        little.append(c).append('\0');
        big.append('\0').append(c);
    }
    return bytes.indexOf(utf8) >= 0 || bytes.indexOf(little) >= 0 || bytes.indexOf(big) >= 0;
}

} // namespace

QString Problem::sentence() const
{
    switch (kind) {
    case Kind::notAnArchive:
        return QStringLiteral("It is not a ZIP archive.");
    case Kind::damaged:
        return QStringLiteral("The archive is damaged.");
    case Kind::tooManyMembers:
        return QStringLiteral("The archive holds more than ") + QString::number(limit)
            + QStringLiteral(" parts.");
    case Kind::tooLarge:
        return QStringLiteral("It unpacks to more than ") + QString::number(limit / 1'000'000)
            + QStringLiteral(" MB.");
    case Kind::unsupported:
        return QStringLiteral("The archive packs its parts in a way Orvane does not read.");
    }
    return {};
}

Result<QList<Member>> members(QByteArrayView archive, qint64 memberLimit)
{
    const qint64 length = archive.size();
    if (length < endRecordSize)
        return problem(Problem::Kind::notAnArchive);
    qint64 end = -1;
    // The end record may be followed by a comment whose length is a 16-bit field, so it cannot
    // start earlier than this. Searching backwards picks the signature nearest the end.
    const qint64 lowest = std::max<qint64>(0, length - endRecordSize - longestComment);
    for (qint64 at = length - endRecordSize; at >= lowest; --at) {
        if (u32(archive, at) == endSignature) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return problem(Problem::Kind::notAnArchive);
    const qint64 count = u16(archive, end + 10);
    const qint64 directory = u32(archive, end + 16);
    // These all-ones values mark a ZIP64 archive, which keeps the real numbers in other records.
    if (count == 0xFFFF || directory == 0xFFFFFFFF)
        return problem(Problem::Kind::unsupported);
    if (directory > length)
        return problem(Problem::Kind::notAnArchive);
    // Comes before the reserve below, so the count in the file cannot ask for more memory than the
    // limit allows.
    if (count > memberLimit)
        return problem(Problem::Kind::tooManyMembers, memberLimit);

    QList<Member> list;
    list.reserve(count);
    qint64 at = directory;
    for (qint64 index = 0; index < count; ++index) {
        if (!inside(archive, at, 46) || u32(archive, at) != centralSignature)
            return problem(Problem::Kind::damaged);
        const qint64 nameLength = u16(archive, at + 28);
        if (!inside(archive, at + 46, nameLength))
            return problem(Problem::Kind::damaged);
        const quint32 compressed = u32(archive, at + 20);
        const quint32 declared = u32(archive, at + 24);
        const quint32 offset = u32(archive, at + 42);
        if (compressed == 0xFFFFFFFF || declared == 0xFFFFFFFF || offset == 0xFFFFFFFF)
            return problem(Problem::Kind::unsupported);
        // The offset and compressed size are stored as read; streamMember() checks them against
        // the archive when the member is opened.
        list.append(Member { QString::fromUtf8(archive.sliced(at + 46, nameLength)),
                             int(u16(archive, at + 10)), qint64(compressed), qint64(declared),
                             qint64(offset) });
        // An entry is 46 fixed bytes, then name, extra field and comment. The next round checks
        // the new position before reading there.
        at += 46 + nameLength + u16(archive, at + 30) + u16(archive, at + 32);
    }
    return list;
}

Result<qint64> unpackedSize(QByteArrayView archive, qint64 limit,
                            const std::function<bool(const QString &)> &counts)
{
    const Result<QList<Member>> listed = members(archive, mostMembers);
    if (!listed)
        return unexpected(listed.error());
    qint64 total = 0;
    for (const Member &member : *listed) {
        if (!counts(member.name))
            continue;
        // Each member gets only what the earlier ones left of the limit. With no `take`, the bytes
        // are counted and thrown away.
        const Result<qint64> size = streamMember(member, archive, limit - total, limit, {});
        if (!size)
            return size;
        total += *size;
    }
    return total;
}

Result<QByteArray> contents(const Member &member, QByteArrayView archive, qint64 limit)
{
    QByteArray bytes;
    const Result<qint64> size = streamMember(member, archive, limit, limit,
                                             [&bytes](QByteArrayView piece) { bytes.append(piece); });
    // On failure the pieces gathered so far are dropped, so a caller gets the whole member or none
    // of it.
    if (!size)
        return unexpected(size.error());
    return bytes;
}

bool isXMLPart(const QString &name)
{
    const QString lower = name.toLower();
    // The .rels parts of Office Open XML are XML too, despite their ending.
    return lower.endsWith(u".xml") || lower.endsWith(u".rels");
}

bool declaresDocumentType(QByteArrayView bytes)
{
    return containsText(bytes, "<!DOCTYPE") || containsText(bytes, "<!ENTITY");
}

} // namespace orvane::tools::zipBudget
