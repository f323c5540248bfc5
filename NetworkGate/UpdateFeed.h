// The update feed: an appcast document with one item per published build, each with its archive's
// address, size and Ed25519 signature; and the version order by which builds and macOS versions are
// compared. Pure: it is handed the feed's bytes and touches neither the network nor the disk.
#pragma once

#include "OrvaneCore/Expected.h"
#include "Platform/UpdateInstalling.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace orvane::gate {

// One usable item of the feed.
struct UpdateItem {
    QString build; // compared with the running build
    QString shortVersion; // shown to the person
    std::optional<QString> minimumSystemVersion;
    QUrl url; // of the archive
    std::optional<qint64> length; // bytes of the archive; absent when the feed gives none readable
    QString edSignature; // Base64 of the archive's Ed25519 signature

    bool operator==(const UpdateItem &) const = default;
};

size_t qHash(const UpdateItem &item, size_t seed = 0);

namespace UpdateFeed {

// The document is not well-formed XML.
struct Unreadable {
    bool operator==(const Unreadable &) const = default;
};

// The usable items in document order. Items that lack a build, an address or a signature are
// dropped without a word; a feed with none offers nothing.
Expected<QList<UpdateItem>, Unreadable> parse(const QByteArray &bytes);

// The newest item that is newer than the running build and whose minimum macOS version `system` meets; of
// several with the same newest build, the first in the feed.
std::optional<UpdateItem> choose(const QList<UpdateItem> &items, const QString &runningBuild,
                                 const platform::SystemVersion &system);

} // namespace UpdateFeed

// "1.2.3" → 1, 2, 3; "2.0b1" → 2, 0; a piece without leading digits counts 0.
QList<qint64> versionParts(const QString &version);
// True when `a` is greater than `b` by the version order ("1.10" is newer than "1.9"; "1" equals "1.0").
bool isNewer(const QString &a, const QString &b);
// True when the macOS version `system` is at least `minimum`.
bool systemMeets(const platform::SystemVersion &system, const QString &minimum);

} // namespace orvane::gate
