#include "Platform/FreedesktopTrash.h"

#include "OrvaneCore/FileReading.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileSystem.h"
#include "Platform/FileTree.h"
#include "Platform/Paths.h"
#include "Platform/TrashNames.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

std::optional<struct stat> statOf(const QString &path, bool followLinks)
{
    struct stat status { };
    const QByteArray native = QFile::encodeName(path);
    const int result
        = followLinks ? ::stat(native.constData(), &status) : ::lstat(native.constData(), &status);
    if (result != 0)
        return std::nullopt;
    return status;
}

// A folder of the Trash: made owner-only when missing; an existing one must be a real folder (never a
// link that could lead trashed items elsewhere).
Expected<Done, SystemError> ensureFolder(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
        return Done {};
    if (errno != EEXIST)
        return unexpected(SystemError::last());
    const std::optional<struct stat> found = statOf(path, false);
    if (!found)
        return unexpected(SystemError::last());
    if (!S_ISDIR(found->st_mode))
        return unexpected(SystemError { ENOTDIR });
    return Done {};
}

// Every missing folder on the way, owner-only.
Expected<Done, SystemError> ensureFolders(const QString &path)
{
    if (statOf(path, true))
        return Done {};
    if (path != QLatin1String("/")) {
        if (const auto parent = ensureFolders(parentPath(path)); !parent)
            return parent;
    }
    return ensureFolder(path);
}

// The device of the nearest existing folder on the way to `path`.
std::optional<dev_t> deviceOnTheWay(const QString &path)
{
    for (QString current = path;; current = parentPath(current)) {
        if (const std::optional<struct stat> found = statOf(current, true))
            return found->st_dev;
        if (current == QLatin1String("/"))
            return std::nullopt;
    }
}

// A folder by its real path, opened without following links.
Expected<FolderRef, SystemError> openReal(const QString &path)
{
    auto opened = openFolderRefusingLinks(realPath(path).value_or(path));
    if (const int *error = std::get_if<int>(&opened))
        return unexpected(SystemError { *error });
    return std::get<FolderRef>(std::move(opened));
}

QString currentPathOf(const Folder &folder, const QString &fallback)
{
    return folder.currentPath().value_or(fallback);
}

// The whole of a small regular file of the folder, not through a link, opened without waiting (a FIFO put
// among the info files never holds the reader); nothing when it cannot be read.
std::optional<QByteArray> readSmallFile(const Folder &folder, const QByteArray &name)
{
    Expected<QByteArray, FileReadFailure> text
        = readWholeFile(folder.descriptor(), name.constData(),
                        { .links = FileToRead::Links::refuse, .sizeLimit = 1'000'000 });
    if (!text)
        return std::nullopt;
    return std::move(text).value();
}

QByteArray infoName(const QByteArray &name)
{
    return name + QByteArrayLiteral(".trashinfo");
}

// The Path line's path: the folder as the info file gives it, then the name.
QByteArray infoPathOf(const QByteArray &folderInInfo, const QByteArray &name)
{
    QByteArray path = folderInInfo;
    if (!path.isEmpty() && !path.endsWith('/'))
        path += '/';
    return path + name;
}

} // namespace

QString TrashedItem::path() const
{
    return joinPath(folder, QFile::decodeName(name));
}

FreedesktopTrash::FreedesktopTrash(QString homeTrash, uid_t uid)
    : m_homeTrash(lexicalPath(homeTrash))
    , m_uid(uid)
{
}

FreedesktopTrash FreedesktopTrash::ofThisUser()
{
    return FreedesktopTrash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                + QStringLiteral("/Trash"),
                            ::getuid());
}

QByteArray FreedesktopTrash::infoText(const QByteArray &path, const QDateTime &deleted)
{
    return QByteArrayLiteral("[Trash Info]\nPath=") + path.toPercentEncoding("/")
        + QByteArrayLiteral("\nDeletionDate=")
        + deleted.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
}

QString FreedesktopTrash::topFolder(const QString &item)
{
    const std::optional<struct stat> itemFacts = statOf(item, false);
    QString current = parentPath(item);
    if (!itemFacts)
        return current;
    while (current != QLatin1String("/")) {
        const std::optional<struct stat> above = statOf(parentPath(current), true);
        if (!above || above->st_dev != itemFacts->st_dev)
            break;
        current = parentPath(current);
    }
    return current;
}

Expected<QString, SystemError> FreedesktopTrash::trashFolderFor(const QString &folder, dev_t device,
                                                                QByteArray *folderInInfo) const
{
    if (deviceOnTheWay(m_homeTrash) == device) {
        if (const auto made = ensureFolders(m_homeTrash); !made)
            return unexpected(made.error());
        *folderInInfo = QFile::encodeName(folder);
        return m_homeTrash;
    }
    // Another file system: its own top-level Trash, with paths relative to its top folder.
    const QString top = folder == QLatin1String("/") ? folder : topFolder(folder);
    const QString trashFolder = joinPath(top, QStringLiteral(".Trash-") + QString::number(m_uid));
    if (const auto made = ensureFolder(trashFolder); !made)
        return unexpected(made.error());
    const std::optional<struct stat> found = statOf(trashFolder, false);
    if (!found)
        return unexpected(SystemError::last());
    // Someone else's folder of that name would let them see and take what is trashed.
    if (found->st_uid != m_uid)
        return unexpected(SystemError { EPERM });
    *folderInInfo = QFile::encodeName(top == QLatin1String("/") ? folder.mid(1) : folder.mid(top.size() + 1));
    return trashFolder;
}

// Where an item went: the Trash's folders, open, and its name and info text there.
struct FreedesktopTrash::Placed {
    FolderRef files;
    QString filesPath;
    FolderRef info;
    QString infoPath;
    QByteArray name;
    QByteArray infoText;
};

Expected<FreedesktopTrash::Placed, SystemError> FreedesktopTrash::place(
    const QString &fromPath, dev_t device, const QByteArray &name, const QDateTime &now,
    const std::function<int(const Folder &files, const QByteArray &candidate)> &move) const
{
    QByteArray folderInInfo;
    const Expected<QString, SystemError> folder = trashFolderFor(fromPath, device, &folderInInfo);
    if (!folder)
        return unexpected(folder.error());
    Placed placed;
    placed.filesPath = joinPath(*folder, QStringLiteral("files"));
    placed.infoPath = joinPath(*folder, QStringLiteral("info"));
    for (const QString &part : { placed.filesPath, placed.infoPath }) {
        if (const auto made = ensureFolder(part); !made)
            return unexpected(made.error());
    }
    for (auto [path, opened] :
         { std::pair { placed.filesPath, &placed.files }, std::pair { placed.infoPath, &placed.info } }) {
        Expected<FolderRef, SystemError> folderRef = openReal(path);
        if (!folderRef)
            return unexpected(folderRef.error());
        *opened = *folderRef;
    }
    placed.infoText = infoText(infoPathOf(folderInInfo, name), now);
    for (int attempt = 1; attempt <= trashNames::mostAttempts; ++attempt) {
        const QByteArray candidate = trashNames::candidate(name, attempt);
        if (const int written
            = writeNewFileAt(placed.info->descriptor(), infoName(candidate), placed.infoText, 0600);
            written != 0) {
            if (written == EEXIST)
                continue;
            return unexpected(SystemError { written });
        }
        const int moved = move(*placed.files, candidate);
        if (moved == 0) {
            placed.name = candidate;
            return placed;
        }
        ::unlinkat(placed.info->descriptor(), infoName(candidate).constData(), 0);
        if (moved != EEXIST)
            return unexpected(SystemError { moved });
    }
    return unexpected(SystemError { EEXIST });
}

Expected<TrashedItem, SystemError> FreedesktopTrash::trash(const Folder &from, const QString &fromPath,
                                                           const QByteArray &name, const QDateTime &now) const
{
    struct stat itemFacts { };
    if (::fstatat(from.descriptor(), name.constData(), &itemFacts, AT_SYMLINK_NOFOLLOW) != 0)
        return unexpected(SystemError::last());
    const auto placed
        = place(fromPath, itemFacts.st_dev, name, now, [&](const Folder &files, const QByteArray &candidate) {
              return moveWithoutReplacingAt(from.descriptor(), name, files.descriptor(), candidate);
          });
    if (!placed)
        return unexpected(placed.error());
    const std::optional<FileIdentity> identity = placed->files->entryIdentity(placed->name);
    return TrashedItem { currentPathOf(*placed->files, placed->filesPath), placed->name,
                         identity.value_or(FileIdentity {}), currentPathOf(*placed->info, placed->infoPath),
                         placed->infoText };
}

bool FreedesktopTrash::contains(const QString &path) const
{
    const QString standard = lexicalPath(path);
    const QString homeFiles = joinPath(realPath(m_homeTrash).value_or(m_homeTrash), QStringLiteral("files"));
    if (isInside(standard, homeFiles))
        return true;
    // Inside "$topdir/.Trash-$uid/files/" of another file system.
    const QStringList parts = standard.split(u'/', Qt::SkipEmptyParts);
    const QString own = QStringLiteral(".Trash-") + QString::number(m_uid);
    for (qsizetype index = 0; index + 2 < parts.size(); ++index) {
        if (parts[index] == own && parts[index + 1] == u"files")
            return true;
    }
    return false;
}

Expected<TrashedItem, SystemError>
FreedesktopTrash::moveIntoFolder(const Folder &from, const QByteArray &name, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return unexpected(SystemError { EACCES });
    const Expected<FolderRef, SystemError> into = openReal(folder);
    if (!into)
        return unexpected(into.error());
    for (int attempt = 1; attempt <= trashNames::mostAttempts; ++attempt) {
        const QByteArray candidate = trashNames::candidate(name, attempt);
        const int moved = moveWithoutReplacingAt(from.descriptor(), name, (*into)->descriptor(), candidate);
        if (moved == 0) {
            const std::optional<FileIdentity> identity = (*into)->entryIdentity(candidate);
            return TrashedItem { currentPathOf(**into, folder), candidate, identity.value_or(FileIdentity {}),
                                 QString(), QByteArray() };
        }
        if (moved != EEXIST)
            return unexpected(SystemError { moved });
    }
    return unexpected(SystemError { EEXIST });
}

namespace {

// The Trash's folder and info folder, opened, and whether they still hold the item as it was left.
struct Holding {
    FolderRef folder;
    FolderRef info; // none in a stand-in Trash
    bool holds = false;
};

Expected<Holding, SystemError> openHolding(const TrashedItem &item)
{
    Holding holding;
    const Expected<FolderRef, SystemError> folder = openReal(item.folder);
    if (!folder)
        return unexpected(folder.error());
    holding.folder = *folder;
    if (!item.infoFolder.isEmpty()) {
        const Expected<FolderRef, SystemError> info = openReal(item.infoFolder);
        if (!info)
            return unexpected(info.error());
        holding.info = *info;
    }
    holding.holds = holding.folder->entryIdentity(item.name) == item.identity
        && (!holding.info || readSmallFile(*holding.info, infoName(item.name)) == item.infoText);
    return holding;
}

} // namespace

bool FreedesktopTrash::holds(const TrashedItem &item)
{
    const Expected<Holding, SystemError> holding = openHolding(item);
    return holding && holding->holds;
}

std::optional<TrashedItem> FreedesktopTrash::itemNow(const QString &trashed)
{
    const QString folderPath = parentPath(lexicalPath(trashed));
    const Expected<FolderRef, SystemError> folder = openReal(folderPath);
    if (!folder)
        return std::nullopt;
    TrashedItem item;
    item.folder = currentPathOf(**folder, folderPath);
    item.name = QFile::encodeName(itemName(lexicalPath(trashed)));
    const std::optional<FileIdentity> identity = (*folder)->entryIdentity(item.name);
    if (!identity)
        return std::nullopt;
    item.identity = *identity;
    if (itemName(folderPath) == u"files") {
        const QString infoPath = joinPath(parentPath(folderPath), QStringLiteral("info"));
        if (const Expected<FolderRef, SystemError> info = openReal(infoPath)) {
            item.infoFolder = currentPathOf(**info, infoPath);
            item.infoText = readSmallFile(**info, infoName(item.name)).value_or(QByteArray());
        }
    }
    return item;
}

Expected<Done, SystemError> FreedesktopTrash::restore(const TrashedItem &item, const Folder &into,
                                                      const QByteArray &name)
{
    const Expected<Holding, SystemError> holding = openHolding(item);
    if (!holding)
        return unexpected(holding.error());
    // The item itself, not another that took its name in the Trash since.
    if (!holding->holds)
        return unexpected(SystemError { ENOENT });
    if (const int moved
        = moveWithoutReplacingAt(holding->folder->descriptor(), item.name, into.descriptor(), name);
        moved != 0)
        return unexpected(SystemError { moved });
    if (holding->info)
        ::unlinkat(holding->info->descriptor(), infoName(item.name).constData(), 0);
    return Done {};
}

} // namespace orvane::platform
