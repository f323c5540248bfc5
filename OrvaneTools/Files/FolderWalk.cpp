#include "OrvaneTools/Files/FolderWalk.h"

#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileNames.h"
#include "Platform/OnThisMachine.h"
#include "Platform/Paths.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace orvane::tools {

namespace {

QString joined(const QString &folder, const QString &name)
{
    return folder == u"/" ? QString(u'/' + name) : QString(folder + u'/' + name);
}

struct WalkEntry {
    QString name;
    QByteArray bytes; // as the kernel has it
};

// The items of an open folder that are not hidden; those whose names are not UTF-8 are counted in
// `notText` and left out.
std::vector<WalkEntry> walkEntries(const platform::FolderStream &stream, qint64 &notText)
{
    std::vector<WalkEntry> entries;
    while (const dirent *entry = ::readdir(stream.get())) {
        const QByteArrayView name(entry->d_name);
        if (name.startsWith('.'))
            continue; // hidden, and the folder itself and its parent
        if (std::optional<QString> text = platform::fileNameText(name))
            entries.push_back({ std::move(*text), name.toByteArray() });
        else
            ++notText;
    }
    return entries;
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
    return walkLooking(
        folders, [&visit](const QString &path, const struct statx *) { return visit(path); }, passedOver);
}

bool FolderWalk::walkLooking(
    const QStringList &folders,
    const std::function<bool(const QString &path, const struct statx *status)> &visit,
    qint64 *passedOver) const
{
    qint64 count = 0;
    qint64 unreached = 0;
    // Each folder with the device it is on, where the look at it from its parent found that already.
    struct Level {
        QString folder;
        std::optional<dev_t> device;
    };
    std::vector<Level> level;
    for (const QString &folder : folders)
        level.push_back({ folder, std::nullopt });
    while (!level.empty()) {
        std::vector<Level> next;
        for (const auto &[folder, device] : level) {
            // The folder is opened once by its path; its items are looked at relative to it, so that the
            // kernel does not walk the whole path again for each of them.
            const QByteArray folderBytes = QFile::encodeName(folder);
            const platform::FolderStream stream = platform::FolderStream::open(folderBytes.constData());
            if (!stream) {
                if (errno == ENAMETOOLONG)
                    ++unreached;
                continue;
            }
            std::vector<WalkEntry> entries = walkEntries(stream, unreached);
            std::sort(entries.begin(), entries.end(),
                      [](const WalkEntry &a, const WalkEntry &b) { return a.name < b.name; });
            std::optional<dev_t> folderDevice = device;
            if (struct stat folderStatus {};
                !folderDevice && ::fstat(stream.descriptor(), &folderStatus) == 0)
                folderDevice = folderStatus.st_dev;
            const qsizetype folderLength = folderBytes == "/" ? 0 : folderBytes.size();
            for (const WalkEntry &entry : entries) {
                const QString path = joined(folder, entry.name);
                if ((excluded && path == *excluded) || appLibraries::isLibraryName(entry.name))
                    continue;
                if (folderLength + 1 + entry.bytes.size() >= PATH_MAX) {
                    ++unreached;
                    continue;
                }
                const qint64 n = count + 1;
                if (n > entryLimit)
                    return false;
                if (n % 256 == 0 && deadline.isValid() && now() > deadline)
                    return false;
                struct statx status { };
                const bool looked = ::statx(stream.descriptor(), entry.bytes.constData(), AT_SYMLINK_NOFOLLOW,
                                            STATX_BASIC_STATS | STATX_BTIME, &status)
                    == 0;
                if (!visit(path, looked ? &status : nullptr))
                    return false;
                count = n;
                if (!looked || !S_ISDIR(status.stx_mode))
                    continue;
                if (packageExtensions().contains(platform::extensionOf(entry.name).toLower())
                    || skippedFolders().contains(entry.name))
                    continue;
                // A folder on another file system is entered only when that one is on this machine.
                const dev_t itemDevice = makedev(status.stx_dev_major, status.stx_dev_minor);
                if (!folderDevice || itemDevice != *folderDevice) {
                    if (!platform::isOnThisMachine(path))
                        continue;
                }
                next.push_back({ path, itemDevice });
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
    const std::optional<QString> inRoot = platform::pathInside(path, root);
    if (!inRoot)
        return true;
    const QStringList components = inRoot->split(u'/', Qt::SkipEmptyParts);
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
