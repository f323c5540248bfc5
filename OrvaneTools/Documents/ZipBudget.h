// Bounded reading of ZIP archives held in memory. Word processing documents (Office Open XML and
// OpenDocument text) are ZIP archives of XML parts, and a small archive can unpack to gigabytes: before
// such a document is read, its XML parts are measured against a byte budget. Only the central
// directory and the local headers are read; sizes come from the central directory and are never
// trusted for the budget, which is checked after every piece of at most 64 KiB of inflated output.
// Nothing is written, cached or sent. Pure functions: any thread, any number at once.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Expected.h"
#include "OrvaneCore/Hashing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

namespace orvane::tools {

namespace zipBudget {

// The most members listed for a size check.
constexpr qint64 mostMembers = 10'000;

// One member as the central directory lists it.
struct Member {
    QString name; // read as UTF-8, U+FFFD for invalid bytes
    int method = 0; // 0 stored, 8 deflated; others are refused when read
    qint64 compressed = 0;
    qint64 declared = 0; // the unpacked size the directory claims; never trusted
    qint64 offset = 0; // of the member's local header

    bool operator==(const Member &) const = default;
};

inline size_t qHash(const Member &m, size_t seed = 0)
{
    return hashFields(seed, m.name, m.method, m.compressed, m.declared, m.offset);
}

// Why an archive could not be read; each has a sentence for the user.
struct Problem {
    ORVANE_MEMBER_ENUM(Kind, notAnArchive, damaged, tooManyMembers, tooLarge, unsupported)

    Kind kind = Kind::damaged;
    qint64 limit = 0; // the member limit (tooManyMembers) or byte limit (tooLarge) that was exceeded

    // "It is not a ZIP archive.", "It unpacks to more than 64 MB.", ...
    QString sentence() const;

    bool operator==(const Problem &) const = default;
};

template <typename T> using Result = Expected<T, Problem>;

// The members in central-directory order.
Result<QList<Member>> members(QByteArrayView archive, qint64 memberLimit = mostMembers);

// The total that the members whose names pass `counts` unpack to, measured one after the other
// within what is left of `limit`; the others are not read at all.
Result<qint64> unpackedSize(QByteArrayView archive, qint64 limit,
                            const std::function<bool(const QString &)> &counts);

// The unpacked bytes of one member, at most `limit` of them.
Result<QByteArray> contents(const Member &member, QByteArrayView archive, qint64 limit);

// The lower-cased name ends in ".xml" or ".rels".
bool isXMLPart(const QString &name);

// The bytes hold "<!DOCTYPE" or "<!ENTITY", in UTF-8 or in UTF-16 of either byte order.
bool declaresDocumentType(QByteArrayView bytes);

} // namespace zipBudget

} // namespace orvane::tools
