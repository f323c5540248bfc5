#include "OrvaneTools/Files/FolderWalk.h"

#include "OrvaneSpec/Tools/AppLibraries.h"
#include "OrvaneTools/Files/Listing.h"
#include "Platform/FileNames.h"
#include "Platform/OnThisMachine.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>

namespace orvane::tools {

namespace {

QString joined(const QString &folder, const QString &name)
{
    return folder == u"/" ? QString(u'/' + name) : QString(folder + u'/' + name);
}

} // namespace

const QSet<QString> &FolderWalk::skippedFolders()
{
    static const QSet<QString> names { "node_modules", "DerivedData",      "Pods",  "site-packages",
                                       "__pycache__",  "bower_components", "build", "venv" };
    return names;
}

const QSet<QString> &FolderWalk::packageExtensions()
{
    static const QSet<QString> extensions { "app",          "appex",     "bundle",    "framework",
                                            "kext",         "plugin",    "lproj",     "photoslibrary",
                                            "musiclibrary", "tvlibrary", "xcodeproj", "xcworkspace",
                                            "xcassets" };
    return extensions;
}

bool FolderWalk::walk(const QStringList &folders, const std::function<bool(const QString &)> &visit,
                      qint64 *passedOver) const
{
    qint64 count = 0;
    qint64 unreached = 0;
    QStringList level = folders;
    while (!level.isEmpty()) {
        QStringList next;
        for (const QString &folder : level) {
            Expected<QStringList, platform::SystemError> names
                = folderNames(folder, HiddenNames::skipped, &unreached);
            if (!names) {
                if (names.error().code == ENAMETOOLONG)
                    ++unreached;
                continue;
            }
            std::sort(names->begin(), names->end());
            struct stat folderStatus { };
            const bool folderKnown = ::stat(QFile::encodeName(folder).constData(), &folderStatus) == 0;
            for (const QString &name : *names) {
                const QString path = joined(folder, name);
                if ((excluded && path == *excluded) || appLibraries::isLibraryName(name))
                    continue;
                if (QFile::encodeName(path).size() >= PATH_MAX) {
                    ++unreached;
                    continue;
                }
                const qint64 n = count + 1;
                if (n > entryLimit)
                    return false;
                if (n % 256 == 0 && deadline.isValid() && now() > deadline)
                    return false;
                if (!visit(path))
                    return false;
                count = n;
                struct stat status { };
                if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
                    continue;
                if (packageExtensions().contains(platform::extensionOf(name).toLower())
                    || skippedFolders().contains(name))
                    continue;
                // A folder on another file system is entered only when that one is on this machine.
                if (!folderKnown || status.st_dev != folderStatus.st_dev) {
                    if (!platform::isOnThisMachine(path))
                        continue;
                }
                next.append(path);
            }
        }
        level = std::move(next);
    }
    if (passedOver)
        *passedOver += unreached;
    return unreached == 0;
}

bool FolderWalk::isSkipped(const QString &path, const QString &root)
{
    const QString prefix = root == u"/" ? QStringLiteral("/") : root + u'/';
    if (!path.startsWith(prefix) || path.size() == prefix.size())
        return true;
    const QStringList components = path.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString &component = components[i];
        if (component.startsWith(u'.'))
            return true;
        if (i + 1 < components.size()
            && (skippedFolders().contains(component)
                || packageExtensions().contains(platform::extensionOf(component).toLower())))
            return true;
    }
    return false;
}

} // namespace orvane::tools
