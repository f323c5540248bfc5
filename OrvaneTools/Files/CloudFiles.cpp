#include "OrvaneTools/Files/CloudFiles.h"

#include "OrvaneTools/Files/Listing.h"
#include "Platform/OnThisMachine.h"

#include <QFile>

#include <algorithm>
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

struct PlaceholderWalk {
    const CloudFiles &cloud;
    const QString &asked;
    qint64 count = 0;

    // Depth first, as an enumerator goes: each item, then what lies inside it.
    std::optional<CloudFiles::Finding> below(const QString &folder)
    {
        QStringList inside = folderNames(folder, HiddenNames::included).valueOr(QStringList {});
        std::sort(inside.begin(), inside.end());
        for (const QString &name : inside) {
            const QString item = folder == u"/" ? QString(u'/' + name) : QString(folder + u'/' + name);
            if (count + 1 > cloud.walkLimit) {
                if (cloud.mayHoldPlaceholders(asked))
                    return CloudFiles::TooMany {};
                return CloudFiles::Finding {}; // marks the end: nothing found
            }
            ++count;
            if (cloud.isPlaceholder(item))
                return CloudFiles::Found { item };
            struct stat status { };
            if (::lstat(QFile::encodeName(item).constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
                if (std::optional<CloudFiles::Finding> found = below(item))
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
    PlaceholderWalk walk { *this, path };
    std::optional<Finding> found = walk.below(path);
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
