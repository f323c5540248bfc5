#include "OrvaneTools/Files/CloudFiles.h"

#include "Platform/OnThisMachine.h"
#include "Platform/OpenFolder.h"

#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::tools {

namespace {

} // namespace

CloudFiles CloudFiles::standard()
{
    return CloudFiles { &CloudFiles::isStandardPlaceholder, 20'000,
                        &CloudFiles::standardMayHoldPlaceholders };
}

bool CloudFiles::isStandardPlaceholder(const QString &path)
{
    return !platform::isOnThisMachine(path);
}

bool CloudFiles::standardMayHoldPlaceholders(const QString &folder)
{
    if (folder.contains(u"/Library/Mobile Documents/") || folder.contains(u"/Library/CloudStorage/"))
        return true;
    return !platform::isOnThisMachine(folder);
}

namespace {

// Each folder is listed open, opened from the one above without following a link: by its path, with a
// folder on its way swapped for a link meanwhile, the walk would list a folder elsewhere.
struct PlaceholderWalk {
    const CloudFiles &cloud;
    const QString &asked;
    qint64 count = 0;

    // Depth first, as an enumerator goes: each item, then what lies inside it.
    std::optional<CloudFiles::Finding> below(const platform::Folder &folder, const QString &path)
    {
        QList<std::pair<QString, QByteArray>> inside;
        for (const QByteArray &name : folder.entryNameBytes().value_or(QList<QByteArray> {}))
            inside.append({ QFile::decodeName(name), name });
        std::sort(inside.begin(), inside.end());
        for (const auto &[name, bytes] : inside) {
            const QString item = path == u"/" ? QString(u'/' + name) : QString(path + u'/' + name);
            if (count + 1 > cloud.walkLimit) {
                if (cloud.mayHoldPlaceholders(asked))
                    return CloudFiles::TooMany {};
                return CloudFiles::Finding {}; // marks the end: nothing found
            }
            ++count;
            if (cloud.isPlaceholder(item))
                return CloudFiles::Found { item };
            struct stat status { };
            if (::fstatat(folder.descriptor(), bytes.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISDIR(status.st_mode))
                continue;
            const auto opened = platform::openBelow(folder, name);
            if (const auto *inner = std::get_if<platform::FolderRef>(&opened)) {
                if (std::optional<CloudFiles::Finding> found = below(**inner, item))
                    return found;
            }
        }
        return std::nullopt;
    }
};

} // namespace

std::optional<CloudFiles::Finding> CloudFiles::firstPlaceholder(const QString &path, bool isFolder,
                                                                bool isLink) const
{
    if (isPlaceholder(path))
        return Found { path };
    if (!isFolder || isLink)
        return std::nullopt;
    const auto opened = platform::openFolderRefusingLinks(path);
    const auto *folder = std::get_if<platform::FolderRef>(&opened);
    if (!folder)
        return std::nullopt;
    PlaceholderWalk walk { *this, path };
    std::optional<Finding> found = walk.below(**folder, path);
    // A walk that ran out of its limit outside the cloud places found nothing.
    if (found && std::holds_alternative<Found>(*found) && std::get<Found>(*found).path.isEmpty())
        return std::nullopt;
    return found;
}

namespace cloudDownloads {

bool stopMaterializing()
{
    return true;
}

bool isStopped()
{
    return true;
}

} // namespace cloudDownloads

} // namespace orvane::tools
