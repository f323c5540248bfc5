#include "HomeLibrary/Service/LibraryCore.h"
#include "HomeLibrary/Service/SmartLists.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/FileDescriptor.h"
#include "Platform/OnThisMachine.h"
#include "Platform/OpenFolder.h"
#include "Platform/Paths.h"
#include "Platform/RecentlyUsed.h"

#include <QFile>
#include <QHash>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::library {

namespace {

// The folder `folder` inside the home, opened below the open home folder one name at a time, no link
// followed on the way (a walk never follows one either); none when it cannot be opened so, or its
// contents are not on this machine.
platform::FolderRef folderBelowHome(const platform::FolderRef &home, const QString &homePath,
                                    const QString &folder, QHash<QString, platform::FolderRef> &opened)
{
    if (const auto found = opened.constFind(folder); found != opened.cend())
        return *found;
    platform::FolderRef result;
    if (folder == homePath) {
        result = home;
    } else {
        const QStringList names = folder.mid(homePath.size() + 1).split(u'/', Qt::SkipEmptyParts);
        auto made = platform::openChain(names, home);
        if (auto *open = std::get_if<platform::FolderRef>(&made);
            open && platform::isDescriptorOnThisMachine((*open)->descriptor()))
            result = std::move(*open);
    }
    opened.insert(folder, result);
    return result;
}

} // namespace

RankedReading LibraryCore::recentsFromUses(qint64 limit)
{
    const std::optional<SmartListDefinition> definition
        = SmartListDefinition::make(SmartList::recents, options.now(), options.calendar, scope.home());
    RankedReading result { Ranked(limit, definition->order), Reading { true, true, false } };
    const QString &homePath = scope.home();
    // The home folder is opened as a walk opens its root, by its path.
    platform::FileDescriptor homeDescriptor(
        ::open(QFile::encodeName(homePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A home that could not be opened was not read: what it holds is not known to be no recent file.
    if (!homeDescriptor) {
        result.reading = Reading { false, false, false };
        return result;
    }
    if (!platform::isDescriptorOnThisMachine(homeDescriptor.get()))
        return result;
    const auto home = std::make_shared<platform::Folder>(homeDescriptor.release());
    QHash<QString, platform::FolderRef> opened;
    ProjectMemory memory;
    memory.stopFolder = homePath;
    const std::shared_ptr<const platform::RecentUses> uses = platform::RecentlyUsed::ofUser().uses();
    for (auto it = uses->files.cbegin(); it != uses->files.cend(); ++it) {
        const QString &path = it.key();
        // What a walk of the home hands on: below the home, by the scope's rules for each name on the
        // way (hidden items, skipped folders, bundles, the home's Library but for iCloud Drive).
        if (!platform::isSameOrInside(path, homePath) || path == homePath || !scope.contains(path))
            continue;
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString name = path.mid(slash + 1);
        std::optional<Facts> facts;
        if (appLibraries::isLibraryName(QStringView(name))) {
            facts = Facts::libraryPackage(path, name);
        } else {
            const platform::FolderRef folder = folderBelowHome(home, homePath, path.left(slash), opened);
            const QByteArray bytes = QFile::encodeName(name);
            struct statx status { };
            if (!folder
                || ::statx(folder->descriptor(), bytes.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                           STATX_BASIC_STATS | STATX_BTIME, &status)
                    != 0)
                continue;
            facts = Facts::fromStatus(path, name, status, folder->descriptor(), bytes.constData());
        }
        if (facts && definition->rule.matches(*facts) && definition->admit(*facts, memory, true))
            result.ranked.add(*facts);
    }
    return result;
}

} // namespace orvane::library
