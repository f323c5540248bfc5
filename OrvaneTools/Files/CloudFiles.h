// Items whose contents are not on this machine. On macOS these are iCloud placeholders; here they are
// items on FUSE or network file systems, which may fetch from the network when read. Tools find them
// before acting and refuse with a sentence, so that nothing is fetched without a line in the network
// ledger. Synchronous, stateless, any thread.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace orvane::tools {

struct CloudFiles {
    // What stands in the way: the first placeholder met, or too many items to be sure.
    struct Found {
        QString path;
        bool operator==(const Found &) const = default;
    };
    struct TooMany {
        bool operator==(const TooMany &) const = default;
    };
    using Finding = std::variant<Found, TooMany>;

    std::function<bool(const QString &path)> isPlaceholder;
    qint64 walkLimit = 20'000;
    std::function<bool(const QString &folder)> mayHoldPlaceholders;

    // The standard tests and limit.
    static CloudFiles standard();
    // The item itself (a final link not followed) lies on a FUSE or network file system.
    static bool isStandardPlaceholder(const QString &path);
    // Inside "/Library/Mobile Documents/" or "/Library/CloudStorage/", or itself not on this machine.
    static bool standardMayHoldPlaceholders(const QString &folder);

    // The item itself, then (for a folder that is no link) everything below it, hidden items and
    // packages included, up to walkLimit items. Links are never followed into; nothing is opened.
    std::optional<Finding> firstPlaceholder(const QString &path, bool isFolder, bool isLink) const;
};

// Turns content materialisation off for the process. Linux fetches nothing by itself that could be
// switched off, so there is nothing to stop: both answer true.
namespace cloudDownloads {
bool stopMaterializing();
bool isStopped();
} // namespace cloudDownloads

} // namespace orvane::tools
