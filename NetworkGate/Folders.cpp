/*
 * Makes a folder path from the top down: each call makes its parent first.
 */
#include "NetworkGate/Folders.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace orvane::gate {

std::optional<int> makeFolders(const QString &folder)
{
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return std::nullopt;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder) {
        if (const std::optional<int> failed = makeFolders(parent))
            return failed;
    }
    // A folder that appeared since the check above gives EEXIST, which is no failure.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return std::nullopt;
}

} // namespace orvane::gate
