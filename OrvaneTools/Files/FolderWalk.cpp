#include "OrvaneTools/Files/FolderWalk.h"

#include "OrvaneSpec/Tools/AppLibraries.h"
#include "OrvaneTools/Files/SafeOpen.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileNames.h"
#include "Platform/OnThisMachine.h"
#include "Platform/OpenFolder.h"
#include "Platform/Paths.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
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
// `notText` and left out. None when the listing failed (`error` then tells why): a listing cut short is
// not the folder's contents.
std::optional<std::vector<WalkEntry>> walkEntries(const platform::FolderStream &stream, qint64 &notText,
                                                  int &error)
{
    std::vector<WalkEntry> entries;
    qint64 notTextHere = 0;
    while (true) {
        // readdir tells its end from a failure only through errno.
        errno = 0;
        const dirent *entry = ::readdir(stream.get());
        if (!entry) {
            error = errno;
            break;
        }
        const QByteArrayView name(entry->d_name);
        if (name.startsWith('.'))
            continue; // hidden, and the folder itself and its parent
        if (std::optional<QString> text = platform::fileNameText(name))
            entries.push_back({ std::move(*text), name.toByteArray() });
        else
            ++notTextHere;
    }
    if (error != 0)
        return std::nullopt;
    notText += notTextHere;
    return entries;
}

// Folders held open at once for the next level's folders to be opened in.
constexpr int heldAtMost = 64;

// The folder reached from `from` through `names`, each level opened without following a link, which must be
// the folder `identity` names; none otherwise, errno telling why (ESTALE: another folder in its place).
platform::FolderRef enterFolder(const platform::Folder &from, const QList<QByteArray> &names,
                                const platform::FileIdentity &identity)
{
    platform::FileDescriptor folder(::fcntl(from.descriptor(), F_DUPFD_CLOEXEC, 0));
    for (const QByteArray &name : names) {
        if (!folder)
            return nullptr;
        folder = platform::FileDescriptor(
            ::openat(folder.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!folder)
        return nullptr;
    struct stat facts { };
    if (::fstat(folder.get(), &facts) != 0)
        return nullptr;
    if (platform::FileIdentity { qint64(facts.st_dev), quint64(facts.st_ino) } != identity) {
        errno = ESTALE;
        return nullptr;
    }
    return std::make_shared<platform::Folder>(folder.release());
}

} // namespace

bool UnreadFolders::saysWhatTheFolderIs(int error)
{
    switch (error) {
    case EACCES: // the account may not read it
    case EPERM:
    case ENOENT: // gone, or not a folder (a link, a file, another folder in its place)
    case ENOTDIR:
    case ELOOP:
    case ESTALE:
    case ENAMETOOLONG: // deeper than the longest path the kernel opens
        return true;
    default:
        return false;
    }
}

void UnreadFolders::note(int error)
{
    if (count++ == 0)
        firstError = error != 0 ? error : EIO;
}

void UnreadFolders::add(const UnreadFolders &other)
{
    if (count == 0)
        firstError = other.firstError;
    count += other.count;
}

platform::FolderRef WalkedPlace::openFolder() const
{
    if (!root)
        return nullptr;
    return enterFolder(*root, folders, folder);
}

Expected<platform::FileDescriptor, platform::SystemError> WalkedPlace::openFile() const
{
    const platform::FolderRef opened = openFolder();
    if (!opened)
        return unexpected(platform::SystemError::last());
    return openEntryAsSeen(*opened, name, identity);
}

WalkedPlace FolderWalk::Met::place() const
{
    return { root, folders, folderIdentity, name,
             status ? platform::identityOf(*status) : platform::FileIdentity {} };
}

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
    QList<Root> roots;
    for (const QString &folder : folders)
        roots.append({ folder, nullptr });
    return walkMeeting(
        roots, [&visit](const Met &item) { return visit(item.path, item.status); }, passedOver);
}

bool FolderWalk::walkMeeting(const QList<Root> &roots, const std::function<bool(const Met &item)> &visit,
                             qint64 *passedOver, qint64 *changed, UnreadFolders *unread) const
{
    qint64 count = 0;
    qint64 unreached = 0;
    qint64 unlike = 0;
    UnreadFolders notRead;
    const auto finish = [&](bool whole) {
        if (passedOver)
            *passedOver += unreached;
        if (changed)
            *changed += unlike;
        if (unread)
            unread->add(notRead);
        return whole && unreached == 0 && unlike == 0 && notRead.count == 0;
    };
    // A folder waiting to be listed: a root (opened already), or a subfolder with the identity its listing
    // showed, to be opened from its parent while that is held open, else again from its root.
    struct Pending {
        QString path;
        platform::FolderRef root;
        QList<QByteArray> folders; // from the root down to this folder
        platform::FolderRef opened; // a root
        platform::FolderRef parent; // held for it, or none
        platform::FileIdentity identity;
        bool onOtherDevice = false; // entered only when its contents are on this machine
    };
    std::vector<Pending> level;
    for (const Root &root : roots) {
        platform::FolderRef folder = root.folder;
        if (!folder) {
            auto opened = platform::openFolderRefusingLinks(root.path);
            if (const int *error = std::get_if<int>(&opened)) {
                // Gone, no folder, or not the account's to read: passed over. Not opened for the moment:
                // not read.
                if (*error == ENAMETOOLONG)
                    ++unreached;
                else if (!UnreadFolders::saysWhatTheFolderIs(*error))
                    notRead.note(*error);
                continue;
            }
            folder = std::get<platform::FolderRef>(std::move(opened));
        }
        level.push_back({ root.path, folder, {}, folder, nullptr, {}, false });
    }
    while (!level.empty()) {
        std::vector<Pending> next;
        // Parents held open for the next level's folders; past these a folder is opened from its root.
        int held = 0;
        for (Pending &pending : level) {
            platform::FolderRef folder = std::move(pending.opened);
            if (!folder) {
                folder = enterFolder(pending.parent ? *pending.parent : *pending.root,
                                     pending.parent ? pending.folders.mid(pending.folders.size() - 1)
                                                    : pending.folders,
                                     pending.identity);
                const int error = errno;
                pending.parent.reset();
                if (!folder) {
                    // Gone, or something else in its place: what it holds was not seen. One the account
                    // may not read is passed over; one not opened for the moment is not read.
                    if (error == ENAMETOOLONG)
                        ++unreached;
                    else if (error == ENOENT || error == ELOOP || error == ENOTDIR || error == ESTALE)
                        ++unlike;
                    else if (!UnreadFolders::saysWhatTheFolderIs(error))
                        notRead.note(error);
                    continue;
                }
                if (pending.onOtherDevice && !platform::isDescriptorOnThisMachine(folder->descriptor()))
                    continue;
            }
            const platform::FolderStream stream = platform::FolderStream::duplicateOf(folder->descriptor());
            if (!stream) {
                notRead.note(errno);
                continue;
            }
            int listingError = 0;
            std::optional<std::vector<WalkEntry>> listed = walkEntries(stream, unreached, listingError);
            if (!listed) {
                if (!UnreadFolders::saysWhatTheFolderIs(listingError))
                    notRead.note(listingError);
                continue;
            }
            std::vector<WalkEntry> &entries = *listed;
            std::sort(entries.begin(), entries.end(),
                      [](const WalkEntry &a, const WalkEntry &b) { return a.name < b.name; });
            struct stat folderStatus { };
            if (::fstat(folder->descriptor(), &folderStatus) != 0) {
                notRead.note(errno);
                continue;
            }
            const platform::FileIdentity folderIdentity { qint64(folderStatus.st_dev),
                                                          quint64(folderStatus.st_ino) };
            const QString &here = pending.path;
            const qsizetype folderLength = QFile::encodeName(here).size() - (here == u"/" ? 1 : 0);
            bool keptForNext = false;
            for (const WalkEntry &entry : entries) {
                const QString path = joined(here, entry.name);
                if ((excluded && path == *excluded) || appLibraries::isLibraryName(entry.name))
                    continue;
                if (folderLength + 1 + entry.bytes.size() >= PATH_MAX) {
                    ++unreached;
                    continue;
                }
                const qint64 n = count + 1;
                if (n > entryLimit)
                    return finish(false);
                if (n % 256 == 0 && deadline.isValid() && now() > deadline)
                    return finish(false);
                struct statx status { };
                const bool looked = ::statx(folder->descriptor(), entry.bytes.constData(),
                                            AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status)
                    == 0;
                if (!visit(Met { path, looked ? &status : nullptr, *folder, entry.bytes, pending.root,
                                 pending.folders, folderIdentity }))
                    return finish(false);
                count = n;
                if (!looked || !S_ISDIR(status.stx_mode))
                    continue;
                if (packageExtensions().contains(platform::extensionOf(entry.name).toLower())
                    || skippedFolders().contains(entry.name))
                    continue;
                const platform::FileIdentity itemIdentity = platform::identityOf(status);
                if (!keptForNext && held < heldAtMost) {
                    keptForNext = true;
                    ++held;
                }
                next.push_back({ path, pending.root, pending.folders + QList<QByteArray> { entry.bytes },
                                 nullptr, keptForNext ? folder : nullptr, itemIdentity,
                                 dev_t(itemIdentity.device) != folderStatus.st_dev });
            }
        }
        level = std::move(next);
    }
    return finish(true);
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
