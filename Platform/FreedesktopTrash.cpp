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

// A folder of the Trash by its path, opened without a link anywhere on the way: ELOOP or ENOTDIR when a
// folder on the way is a link now.
Expected<FolderRef, SystemError> openRefusingLinks(const QString &path)
{
    auto opened = openFolderRefusingLinks(path);
    if (const int *error = std::get_if<int>(&opened))
        return unexpected(SystemError { *error });
    return std::get<FolderRef>(std::move(opened));
}

// The folder `name` of an open Trash folder, made owner-only when missing; an existing one must be a real
// folder (never a link that could lead trashed items elsewhere).
Expected<FolderRef, SystemError> openOrMakeBelow(const Folder &parent, const QString &name)
{
    if (::mkdirat(parent.descriptor(), QFile::encodeName(name).constData(), 0700) != 0 && errno != EEXIST)
        return unexpected(SystemError::last());
    auto opened = openBelow(parent, name);
    if (const int *error = std::get_if<int>(&opened))
        return unexpected(SystemError { *error == ELOOP ? ENOTDIR : *error });
    return std::get<FolderRef>(std::move(opened));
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

// A Trash folder (the one holding "files" and "info"), open, and the path it was opened by.
struct FreedesktopTrash::Opened {
    FolderRef folder;
    QString path;
};

std::optional<FileIdentity> FreedesktopTrash::homeTrashIdentity() const
{
    const Expected<Opened, SystemError> opened = pinnedTo(std::nullopt).openHomeTrash();
    return opened ? opened->folder->identity() : std::nullopt;
}

FreedesktopTrash FreedesktopTrash::pinnedTo(std::optional<FileIdentity> folder) const
{
    FreedesktopTrash pinned = *this;
    pinned.m_pinned = folder ? std::optional(Pin { *folder, {}, {} }) : std::nullopt;
    return pinned;
}

FreedesktopTrash FreedesktopTrash::pinnedNow() const
{
    FreedesktopTrash pinned = *this;
    pinned.m_pinned.reset();
    // The folder above the Trash is the one held, not the Trash itself: the person, another cleaner or
    // the file manager may remove the Trash and make it again, and the Trash that stands inside the held
    // folder then is still this home's own; only a swap above it can lead elsewhere.
    const QString real = resolvedPath(m_homeTrash);
    for (QString folder = parentPath(real);; folder = parentPath(folder)) {
        auto opened = openFolderRefusingLinks(folder);
        if (const auto *held = std::get_if<FolderRef>(&opened)) {
            if (const std::optional<FileIdentity> identity = (*held)->identity())
                pinned.m_pinned = Pin { *identity, folder, real };
            return pinned;
        }
        if (std::get<int>(opened) != ENOENT || folder == QLatin1String("/"))
            return pinned;
    }
}

Expected<FreedesktopTrash::Opened, SystemError> FreedesktopTrash::openHomeTrash() const
{
    if (!m_pinned) {
        const QString real = resolvedPath(m_homeTrash);
        auto made = openOrMakeFolder(real);
        if (const int *error = std::get_if<int>(&made))
            return unexpected(SystemError { *error });
        return Opened { std::get<FolderRef>(std::move(made)), real };
    }
    // Opened refusing a link anywhere: a home folder that is a link at either moment fails, or resolves
    // to another folder than the pinned one.
    const QString folderPath
        = m_pinned->folderPath.isEmpty() ? resolvedPath(m_homeTrash) : m_pinned->folderPath;
    const Expected<FolderRef, SystemError> opened = openRefusingLinks(folderPath);
    if (!opened) {
        const int error = opened.error().code;
        const bool elsewhere = error == ELOOP || error == ENOTDIR || error == ENOENT;
        return unexpected(SystemError { elsewhere ? ESTALE : error });
    }
    if ((*opened)->identity() != m_pinned->folder)
        return unexpected(SystemError { ESTALE });
    // Below a pinned folder above the Trash: the Trash made inside it, never found by its path.
    Opened trash { *opened, folderPath };
    if (m_pinned->trashPath.isEmpty())
        return trash;
    for (const QString &name :
         pathInside(m_pinned->trashPath, folderPath).value_or(QString()).split(u'/', Qt::SkipEmptyParts)) {
        Expected<FolderRef, SystemError> below = openOrMakeBelow(*trash.folder, name);
        // A link (or a file) put at a name on the way is no Trash of this home's.
        if (!below && below.error().code == ENOTDIR)
            return unexpected(SystemError { ESTALE });
        if (!below)
            return unexpected(below.error());
        trash = Opened { *below, joinPath(trash.path, name) };
    }
    return trash;
}

Expected<FreedesktopTrash::Opened, SystemError>
FreedesktopTrash::trashFolderFor(const QString &folder, dev_t device, QByteArray *folderInInfo) const
{
    const std::optional<dev_t> homeDevice = m_pinned ? std::optional(dev_t(m_pinned->folder.device))
                                                     : deviceOnTheWay(resolvedPath(m_homeTrash));
    if (homeDevice == device) {
        *folderInInfo = QFile::encodeName(folder);
        return openHomeTrash();
    }
    // Another file system: its own top-level Trash, with paths relative to its top folder.
    const QString top = folder == QLatin1String("/") ? folder : topFolder(folder);
    const Expected<FolderRef, SystemError> topOpened = openRefusingLinks(top);
    if (!topOpened)
        return unexpected(topOpened.error());
    const QString name = QStringLiteral(".Trash-") + QString::number(m_uid);
    const Expected<FolderRef, SystemError> trashFolder = openOrMakeBelow(**topOpened, name);
    if (!trashFolder)
        return unexpected(trashFolder.error());
    struct stat found { };
    if (::fstat((*trashFolder)->descriptor(), &found) != 0)
        return unexpected(SystemError::last());
    // Someone else's folder of that name would let them see and take what is trashed.
    if (found.st_uid != m_uid)
        return unexpected(SystemError { EPERM });
    *folderInInfo = QFile::encodeName(top == QLatin1String("/") ? folder.mid(1) : folder.mid(top.size() + 1));
    return Opened { *trashFolder, joinPath(top, name) };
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
    const Expected<Opened, SystemError> folder = trashFolderFor(fromPath, device, &folderInInfo);
    if (!folder)
        return unexpected(folder.error());
    Placed placed;
    placed.filesPath = joinPath(folder->path, QStringLiteral("files"));
    placed.infoPath = joinPath(folder->path, QStringLiteral("info"));
    for (auto [part, opened] : { std::pair { QStringLiteral("files"), &placed.files },
                                 std::pair { QStringLiteral("info"), &placed.info } }) {
        Expected<FolderRef, SystemError> folderRef = openOrMakeBelow(*folder->folder, part);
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
    // Recorded by the paths the folders were opened by: what /proc says of an open folder is wherever
    // another program has renamed a folder on its way to for the moment.
    const std::optional<FileIdentity> identity = placed->files->entryIdentity(placed->name);
    return TrashedItem { placed->filesPath, placed->name, identity.value_or(FileIdentity {}),
                         placed->infoPath, placed->infoText };
}

bool FreedesktopTrash::contains(const QString &path) const
{
    const QString standard = lexicalPath(path);
    for (const QString &home : { m_homeTrash, realPath(m_homeTrash).value_or(m_homeTrash) }) {
        if (isInside(standard, joinPath(home, QStringLiteral("files"))))
            return true;
    }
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
    const QString real = resolvedPath(folder);
    auto made = openOrMakeFolder(real);
    if (const int *error = std::get_if<int>(&made))
        return unexpected(SystemError { *error });
    const FolderRef into = std::get<FolderRef>(std::move(made));
    for (int attempt = 1; attempt <= trashNames::mostAttempts; ++attempt) {
        const QByteArray candidate = trashNames::candidate(name, attempt);
        const int moved = moveWithoutReplacingAt(from.descriptor(), name, into->descriptor(), candidate);
        if (moved == 0) {
            const std::optional<FileIdentity> identity = into->entryIdentity(candidate);
            return TrashedItem { real, candidate, identity.value_or(FileIdentity {}), QString(),
                                 QByteArray() };
        }
        if (moved != EEXIST)
            return unexpected(SystemError { moved });
    }
    return unexpected(SystemError { EEXIST });
}

namespace {

// A folder of a Trash (its "files" or "info", or a stand-in Trash folder) opened by its path. When it is
// not there, the folder holding the Trash folder is opened and the way down looked at from it: only a
// Trash folder missing there is gone (ENOENT, an emptied Trash); a folder missing above it, or a way that
// is whole again by then, is a way that changed while it was looked at (ESTALE), as while another program
// swaps a folder on it.
Expected<FolderRef, SystemError> openOfTrash(const QString &path)
{
    Expected<FolderRef, SystemError> opened = openRefusingLinks(path);
    if (opened || opened.error().code != ENOENT)
        return opened;
    const QString name = itemName(path);
    const bool inner = name == u"files" || name == u"info";
    const QString trashFolder = inner ? parentPath(path) : path;
    auto holder = openFolderRefusingLinks(parentPath(trashFolder));
    if (std::holds_alternative<int>(holder))
        return unexpected(SystemError { ESTALE });
    auto down = openBelow(*std::get<FolderRef>(holder), itemName(trashFolder));
    if (inner && std::holds_alternative<FolderRef>(down))
        down = openBelow(*std::get<FolderRef>(down), name);
    if (const int *error = std::get_if<int>(&down))
        return unexpected(SystemError { *error == ENOENT ? ENOENT : ESTALE });
    return unexpected(SystemError { ESTALE });
}

// The Trash's folder and info folder, opened, and whether they still hold the item as it was left.
struct Holding {
    FolderRef folder;
    FolderRef info; // none in a stand-in Trash
    bool holds = false;
};

Expected<Holding, SystemError> openHolding(const TrashedItem &item)
{
    Holding holding;
    const Expected<FolderRef, SystemError> folder = openOfTrash(item.folder);
    if (!folder)
        return unexpected(folder.error());
    holding.folder = *folder;
    if (!item.infoFolder.isEmpty()) {
        const Expected<FolderRef, SystemError> info = openOfTrash(item.infoFolder);
        if (!info)
            return unexpected(info.error());
        holding.info = *info;
    }
    holding.holds = holding.folder->entryIdentity(item.name) == item.identity
        && (!holding.info || readSmallFile(*holding.info, infoName(item.name)) == item.infoText);
    return holding;
}

} // namespace

Expected<bool, SystemError> FreedesktopTrash::holds(const TrashedItem &item)
{
    const Expected<Holding, SystemError> holding = openHolding(item);
    if (!holding) {
        // A Trash folder that is gone holds nothing; one that a link took the place of cannot be told.
        if (holding.error().code == ENOENT)
            return false;
        return unexpected(holding.error());
    }
    return holding->holds;
}

Expected<bool, SystemError> FreedesktopTrash::stands(const QString &trashed)
{
    const QString standard = lexicalPath(trashed);
    const Expected<FolderRef, SystemError> folder = openOfTrash(parentPath(standard));
    if (!folder)
        return folder.error().code == ENOENT ? Expected<bool, SystemError>(false)
                                             : unexpected(folder.error());
    return (*folder)->entryIdentity(QFile::encodeName(itemName(standard))).has_value();
}

std::optional<TrashedItem> FreedesktopTrash::itemNow(const QString &trashed)
{
    const QString folderPath = parentPath(lexicalPath(trashed));
    const Expected<FolderRef, SystemError> folder = openRefusingLinks(folderPath);
    if (!folder)
        return std::nullopt;
    TrashedItem item;
    item.folder = folderPath;
    item.name = QFile::encodeName(itemName(lexicalPath(trashed)));
    const std::optional<FileIdentity> identity = (*folder)->entryIdentity(item.name);
    if (!identity)
        return std::nullopt;
    item.identity = *identity;
    if (itemName(folderPath) == u"files") {
        const QString infoPath = joinPath(parentPath(folderPath), QStringLiteral("info"));
        if (const Expected<FolderRef, SystemError> info = openRefusingLinks(infoPath)) {
            item.infoFolder = infoPath;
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
