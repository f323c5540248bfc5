/*
 * Builds a throwaway folder tree under a temporary root for tests, through calls that return the
 * builder so they can be chained, and empties and removes it on destruction. The creating calls
 * turn a root-relative name into an absolute path with `resolve`, make the missing parents, do the
 * system call and hand the new item to `adopt`. Nothing is thrown: a failed step is added to
 * `m_errors` and the chain goes on, while a feature the file system lacks goes to `m_skipReason`
 * instead. An empty `m_root` means no temporary folder could be made. Sharing with the
 * unprivileged user sets `m_shared`, which changes the owner of what exists and of what is made
 * afterwards.
 */
#include "tests/Support/HomeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace orvane::testing {

namespace {

// "EACCES: Permission denied": the symbol first, because that is what a reader of a failed test looks for.
QString errnoText(int error)
{
    // Null for a number the C library has no name for; such an error reads "E" and the number, so
    // 9999 gives "E9999".
    const char *symbol = strerrorname_np(error);
    const QString name = symbol ? QString::fromLatin1(symbol) : QStringLiteral("E%1").arg(error);
    return name + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

// The root-relative form of `relative`, or an empty optional when it leaves the root.
std::optional<QString> cleanRelative(const QString &relative)
{
    // An absolute path is refused outright, not taken as relative to the root.
    if (QDir::isAbsolutePath(relative))
        return std::nullopt;
    // Folding comes before the test, so "a/../b" is accepted as "b" while "a/../../b" becomes
    // "../b" and is refused. The slash in the prefix matters: a name such as "..notes" is an
    // ordinary one and stays allowed.
    const QString clean = QDir::cleanPath(relative);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        return std::nullopt;
    // The root itself is the empty string, which `path` and `makeFolders` take as nothing to add.
    return clean == QLatin1String(".") ? QString() : clean;
}

// Splits milliseconds since the epoch into whole seconds and nanoseconds, rounding the seconds
// down. For -1500 ms the division gives -1 and the remainder -500, which are corrected to -2 and
// 500, so the result is -2 s plus 500,000,000 ns.
timespec toTimespec(const QDateTime &time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    qint64 rest = ms % 1000;
    if (rest < 0) { // times before 1970 still have a non-negative fraction
        rest += 1000;
        --seconds;
    }
    timespec ts {};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>(rest * 1'000'000);
    return ts;
}

// Visits `item` and then, when it is a folder (not a link to one), everything inside it. The visit comes
// before the folder is opened, so it may first make the folder readable.
template <typename Visit> void walkTree(const QByteArray &item, const Visit &visit)
{
    // lstat, so a symbolic link is visited as itself and never followed. An item that cannot be
    // read is passed over without a word.
    struct stat st { };
    if (::lstat(item.constData(), &st) != 0)
        return;
    visit(item, st);
    if (!S_ISDIR(st.st_mode))
        return;
    DIR *dir = ::opendir(item.constData());
    if (!dir)
        return;
    // The names are gathered and the folder closed before going deeper, so only one folder is open
    // at a time whatever the depth.
    QList<QByteArray> children;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            children << QByteArray(item + '/' + entry->d_name);
    }
    ::closedir(dir);
    for (const QByteArray &child : children)
        walkTree(child, visit);
}

// Removes everything inside the open folder `top` without paths or recursion, so a tree deeper than the
// longest path goes too. A folder that cannot be removed at once is given back to its owner (u+rwx),
// entered and emptied; its parent is then read again.
void emptyFolder(int top)
{
    // An open folder on the way down and the names already entered from it. A name is entered once
    // only: a folder that still cannot be removed after its emptying is skipped the next time, or
    // the loop would never end.
    struct Level {
        int folder;
        QList<QByteArray> entered;
    };
    std::vector<Level> levels;
    // A duplicate, because the loop closes the descriptor of each level it finishes and `top`
    // stays the caller's to close.
    levels.push_back(Level { ::fcntl(top, F_DUPFD_CLOEXEC, 0), {} });
    // For a/b/file the levels grow to the root, a and b; file is unlinked and b is left, then a is
    // read again and b, now empty, is removed, then the root is read again and a goes.
    while (!levels.empty()) {
        Level &level = levels.back();
        // closedir closes the descriptor its stream was made from, so the stream gets a duplicate
        // and `level.folder` stays usable. Duplicates share one read position, so without the
        // rewind a second reading would start where the first one stopped.
        const int listing = ::fcntl(level.folder, F_DUPFD_CLOEXEC, 0);
        DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
        std::optional<Level> child;
        if (dir) {
            ::rewinddir(dir);
            while (const dirent *entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
                // The order carries the meaning: unlinking removes files and links, EISDIR says
                // that the entry is a real folder, and removing it as a folder succeeds only when
                // it is empty. What passes all the tests is a folder still to be entered. `errno`
                // has to be read straight after the first unlinkat.
                if (name == "." || name == ".." || ::unlinkat(level.folder, name.constData(), 0) == 0
                    || errno != EISDIR || ::unlinkat(level.folder, name.constData(), AT_REMOVEDIR) == 0
                    || level.entered.contains(name))
                    continue;
                // A folder made unreadable is opened all the same when its mode can be given back; one
                // that cannot is left, and the open below says so.
                (void)::fchmodat(level.folder, name.constData(), S_IRWXU, 0);
                // Opened relative to its parent, so the length of the whole path does not matter.
                const int inner = ::openat(level.folder, name.constData(),
                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (inner < 0)
                    continue;
                level.entered << name;
                child = Level { inner, {} };
                break;
            }
            ::closedir(dir);
        } else if (listing >= 0) {
            ::close(listing);
        }
        // Pushing may move the levels in memory and leave `level` dangling, so the child is kept
        // aside until the reading is over and `level` is no longer used.
        if (child) {
            levels.push_back(std::move(*child));
        } else {
            ::close(level.folder);
            levels.pop_back();
        }
    }
}

} // namespace

HomeBuilder::HomeBuilder(const QString &parent)
    : m_dir((parent.isEmpty() ? QDir::tempPath() : parent) + QStringLiteral("/orvane-home-XXXXXX"))
{
    if (!m_dir.isValid()) {
        m_errors << QStringLiteral("Could not make a temporary folder in %1: %2")
                        .arg(parent.isEmpty() ? QDir::tempPath() : parent, m_dir.errorString());
        return;
    }
    // The canonical path, so that the walk over the folders above the root sees the real ones even
    // when the temporary folder is reached through a link.
    m_root = QFileInfo(m_dir.path()).canonicalFilePath();
}

HomeBuilder::~HomeBuilder()
{
    if (m_root.isEmpty())
        return;
    ::chmod(QFile::encodeName(m_root).constData(), S_IRWXU);
    // The root's own mode was given back just before, since a test may have closed the root and an
    // ordinary user could not open it then.
    const int root
        = ::open(QFile::encodeName(m_root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (root >= 0) {
        emptyFolder(root);
        ::close(root);
    }
    // The contents are gone by now, so normally only the root folder itself is left to remove.
    if (!m_dir.remove())
        qWarning("HomeBuilder could not remove %s", qPrintable(m_root));
}

// Only joins and folds; the test for a name that leaves the root is made in `resolve`. An empty
// name or "." gives the root.
QString HomeBuilder::path(const QString &relative) const
{
    const QString clean = QDir::cleanPath(relative);
    if (clean.isEmpty() || clean == QLatin1String("."))
        return m_root;
    return QDir::cleanPath(m_root + QLatin1Char('/') + clean);
}

bool HomeBuilder::isRoot()
{
    return ::geteuid() == 0;
}

// Callers pass `errno` as an argument or a saved copy of it, because later calls may overwrite it.
void HomeBuilder::fail(const QString &what, const QString &relative, int error)
{
    m_errors << QStringLiteral("%1 \"%2\": %3").arg(what, relative, errnoText(error));
}

// Keeps the first refusal only; later ones do not replace the reason.
void HomeBuilder::refuse(const QString &what, int error)
{
    if (m_skipReason.isEmpty())
        m_skipReason
            = QStringLiteral("The file system of %1 refuses %2 (%3)").arg(m_root, what, errnoText(error));
}

// The gate from a test's name to a real path. When it returns false the error is already recorded
// and `absolute` is untouched, so callers just stop.
bool HomeBuilder::resolve(const QString &relative, QByteArray *absolute)
{
    if (m_root.isEmpty()) {
        m_errors << QStringLiteral("No temporary folder for \"%1\"").arg(relative);
        return false;
    }
    const std::optional<QString> clean = cleanRelative(relative);
    if (!clean) {
        m_errors << QStringLiteral("\"%1\" leaves the temporary folder").arg(relative);
        return false;
    }
    *absolute = QFile::encodeName(path(*clean));
    return true;
}

// Makes each missing folder of `clean` in turn, refusing to pass through anything that is not a real folder
// (a symbolic link there could lead the builder out of its root).
bool HomeBuilder::makeFolders(const QString &clean)
{
    QString current = m_root;
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray encoded = QFile::encodeName(current);
        if (::mkdir(encoded.constData(), 0755) == 0) {
            // Only folders made here change owner; one that was already there is left as it is.
            adopt(encoded);
            continue;
        }
        // Saved before lstat can overwrite it. EEXIST alone is no failure, as the name may be a
        // folder from an earlier call.
        const int error = errno;
        struct stat st { };
        if (error != EEXIST || ::lstat(encoded.constData(), &st) != 0) {
            fail(QStringLiteral("Could not make the folder"), current.mid(m_root.size() + 1), error);
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            fail(QStringLiteral("Not a folder:"), current.mid(m_root.size() + 1), ENOTDIR);
            return false;
        }
    }
    return true;
}

// "Documents/a/b.txt" makes "Documents/a"; a name without a slash lies directly in the root and
// needs nothing.
bool HomeBuilder::makeParents(const QString &relative)
{
    const QString clean = cleanRelative(relative).value_or(QString());
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    return slash < 0 || makeFolders(clean.left(slash));
}

// Does nothing until the tree is shared. lchown changes a link itself and not its target, which
// may lie outside the root.
void HomeBuilder::adopt(const QByteArray &absolute)
{
    if (m_shared && ::lchown(absolute.constData(), unprivilegedUid, unprivilegedGid) != 0)
        fail(QStringLiteral("Could not give to the unprivileged user"), QFile::decodeName(absolute), errno);
}

HomeBuilder &HomeBuilder::folder(const QString &relative)
{
    QByteArray absolute;
    if (resolve(relative, &absolute))
        makeFolders(cleanRelative(relative).value_or(QString()));
    return *this;
}

// Makes `levels` folders called `name`, each inside the last, and puts `leaf` in the innermost: 3
// levels of "d" give d/d/d/leaf. Working from the open folder instead of a path lets the chain
// grow past the longest path the system accepts. An empty `leaf` writes no file, and 0 levels put
// it straight into `relative`.
HomeBuilder &HomeBuilder::folderChain(const QString &relative, int levels, const QByteArray &name,
                                      const QByteArray &leaf, const QByteArray &content)
{
    folder(relative);
    int at = ::open(QFile::encodeName(path(relative)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) {
        fail(QStringLiteral("Could not open the folder"), relative, errno);
        return *this;
    }
    for (int level = 0; level < levels && at >= 0; ++level) {
        if (::mkdirat(at, name.constData(), 0755) != 0 && errno != EEXIST)
            fail(QStringLiteral("Could not make a chained folder in"), relative, errno);
        const int inner = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            fail(QStringLiteral("Could not open a chained folder in"), relative, errno);
        ::close(at);
        // The step down: the parent is closed first, so one descriptor is carried along. A failed
        // open makes `at` negative, which ends the loop and skips the leaf.
        at = inner;
    }
    if (at >= 0 && !leaf.isEmpty()) {
        const int file
            = ::openat(at, leaf.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (file < 0 || ::write(file, content.constData(), size_t(content.size())) != content.size())
            fail(QStringLiteral("Could not write the leaf of the chain in"), relative, errno);
        if (file >= 0)
            ::close(file);
    }
    if (at >= 0)
        ::close(at);
    return *this;
}

// The size is set without writing any bytes, so a huge file costs little time; it reads back as
// zeros. A file already there is emptied first.
HomeBuilder &HomeBuilder::file(const QString &relative, qint64 size)
{
    QByteArray absolute;
    if (!resolve(relative, &absolute) || !makeParents(relative))
        return *this;
    // O_NOFOLLOW: a symbolic link already standing there must not be written through.
    const int fd = ::open(absolute.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        fail(QStringLiteral("Could not make the file"), relative, errno);
        return *this;
    }
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        fail(QStringLiteral("Could not size the file"), relative, errno);
    ::close(fd);
    adopt(absolute);
    return *this;
}

HomeBuilder &HomeBuilder::file(const QString &relative, const QByteArray &content)
{
    QByteArray absolute;
    if (!resolve(relative, &absolute) || !makeParents(relative))
        return *this;
    const int fd = ::open(absolute.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        fail(QStringLiteral("Could not make the file"), relative, errno);
        return *this;
    }
    const char *data = content.constData();
    // A write may take fewer bytes than asked, so the loop goes on from where the last one
    // stopped.
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no `errno`, so it is reported as EIO; carrying on instead could
        // loop without end.
        if (written <= 0) {
            fail(QStringLiteral("Could not write the file"), relative, written < 0 ? errno : EIO);
            break;
        }
        data += written;
        left -= written;
    }
    ::close(fd);
    adopt(absolute);
    return *this;
}

// Dates an item after it has been completed: writing to a file, or adding an entry to a folder,
// sets its modification time anew.
void HomeBuilder::setTime(const QString &relative, const QDateTime &time, bool modification)
{
    QByteArray absolute;
    if (!resolve(relative, &absolute))
        return;
    if (!time.isValid()) {
        fail(QStringLiteral("Invalid time for"), relative, EINVAL);
        return;
    }
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = 0;
    // UTIME_OMIT leaves a time as it is. Both start so and one is then replaced: index 0 is the
    // access time, index 1 the modification time.
    times[0].tv_nsec = times[1].tv_nsec = UTIME_OMIT;
    times[modification ? 1 : 0] = toTimespec(time);
    // The link itself is dated when `relative` is one, not its target.
    if (::utimensat(AT_FDCWD, absolute.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        fail(QStringLiteral("Could not date"), relative, errno);
}

HomeBuilder &HomeBuilder::modified(const QString &relative, const QDateTime &time)
{
    setTime(relative, time, true);
    return *this;
}

HomeBuilder &HomeBuilder::accessed(const QString &relative, const QDateTime &time)
{
    setTime(relative, time, false);
    return *this;
}

HomeBuilder &HomeBuilder::xattr(const QString &relative, const QByteArray &name, const QByteArray &value)
{
    QByteArray absolute;
    if (!resolve(relative, &absolute))
        return *this;
    // Flags of 0 create the attribute or replace its value. The item must exist already, as
    // nothing is made here.
    if (::setxattr(absolute.constData(), name.constData(), value.constData(),
                   static_cast<size_t>(value.size()), 0)
        == 0)
        return *this;
    const int error = errno;
    if (error == ENOTSUP)
        refuse(QStringLiteral("the extended attribute %1").arg(QString::fromLatin1(name)), error);
    else
        fail(QStringLiteral("Could not set %1 on").arg(QString::fromLatin1(name)), relative, error);
    return *this;
}

HomeBuilder &HomeBuilder::originUrl(const QString &relative, const QString &url)
{
    return xattr(relative, QByteArrayLiteral("user.xdg.origin.url"), url.toUtf8());
}

HomeBuilder &HomeBuilder::referrerUrl(const QString &relative, const QString &url)
{
    return xattr(relative, QByteArrayLiteral("user.xdg.referrer.url"), url.toUtf8());
}

// The target is stored as given, neither checked nor made absolute, so a test can build dangling
// links and links out of the root. A relative target is read from the link's own folder.
HomeBuilder &HomeBuilder::symlink(const QString &relative, const QString &target)
{
    QByteArray absolute;
    if (!resolve(relative, &absolute) || !makeParents(relative))
        return *this;
    if (::symlink(QFile::encodeName(target).constData(), absolute.constData()) != 0) {
        fail(QStringLiteral("Could not make the symbolic link"), relative, errno);
        return *this;
    }
    adopt(absolute);
    return *this;
}

// `existing` must have been made before. The new name shares its inode, owner and mode included,
// so there is no `adopt` here.
HomeBuilder &HomeBuilder::hardLink(const QString &relative, const QString &existing)
{
    QByteArray absolute;
    QByteArray existingAbsolute;
    if (!resolve(relative, &absolute) || !resolve(existing, &existingAbsolute) || !makeParents(relative))
        return *this;
    if (::link(existingAbsolute.constData(), absolute.constData()) == 0)
        return *this;
    const int error = errno;
    if (error == EPERM || error == ENOTSUP) // file systems without hard links answer so
        refuse(QStringLiteral("hard links"), error);
    else
        fail(QStringLiteral("Could not make the hard link"), relative, error);
    return *this;
}

// Fill a folder before closing it: an ordinary user cannot make anything inside it afterwards.
// Root is not held back by mode 0.
HomeBuilder &HomeBuilder::unreadable(const QString &relative)
{
    return mode(relative, 0);
}

HomeBuilder &HomeBuilder::mode(const QString &relative, mode_t mode)
{
    QByteArray absolute;
    if (!resolve(relative, &absolute))
        return *this;
    struct stat st { };
    if (::lstat(absolute.constData(), &st) != 0) {
        fail(QStringLiteral("Could not change the mode of"), relative, errno);
        return *this;
    }
    if (S_ISLNK(st.st_mode)) { // chmod would change the target, which may lie outside the root
        fail(QStringLiteral("Will not change the mode through the symbolic link"), relative, ELOOP);
        return *this;
    }
    if (::chmod(absolute.constData(), mode) != 0)
        fail(QStringLiteral("Could not change the mode of"), relative, errno);
    return *this;
}

HomeBuilder &HomeBuilder::macHome()
{
    static const char *const folders[] = {
        "Desktop",
        "Documents",
        "Downloads",
        "Pictures",
        "Movies",
        "Music",
        "Public",
        "Applications",
        ".Trash",
        "Library/Application Support",
        "Library/Caches",
        "Library/Containers",
        "Library/Group Containers",
        "Library/LaunchAgents",
        "Library/Logs",
        "Library/Mail",
        "Library/Mobile Documents",
        "Library/Preferences",
    };
    // `folder` accepts folders that exist, so this can follow other calls or be repeated; Library
    // is made on the way to the first folder inside it.
    for (const char *name : folders)
        folder(QString::fromUtf8(name));
    return *this;
}

// Without root rights ownership cannot be given away, so nothing happens and no error is recorded.
HomeBuilder &HomeBuilder::shareWithUnprivilegedUser()
{
    if (!isRoot() || m_root.isEmpty())
        return *this;
    // The unprivileged user has to pass every folder above the root to reach it at all.
    for (QDir above = QFileInfo(m_root).dir();; above.cdUp()) {
        struct stat st { };
        const QByteArray encoded = QFile::encodeName(above.absolutePath());
        if (::stat(encoded.constData(), &st) != 0) {
            fail(QStringLiteral("Could not read"), above.absolutePath(), errno);
            return *this;
        }
        const bool searchable = (st.st_uid == unprivilegedUid && (st.st_mode & S_IXUSR))
            || (st.st_gid == unprivilegedGid && (st.st_mode & S_IXGRP)) || (st.st_mode & S_IXOTH);
        if (!searchable) {
            m_errors << QStringLiteral("%1 is not searchable by uid %2; set TMPDIR to a folder under /tmp")
                            .arg(above.absolutePath())
                            .arg(unprivilegedUid);
            return *this;
        }
        if (above.isRoot())
            break;
    }
    // Set before the walk, because `adopt` does nothing while it is false. The walk covers the
    // root and what is already in it; later items are adopted as they are made.
    m_shared = true;
    walkTree(QFile::encodeName(m_root), [this](const QByteArray &item, const struct stat &) { adopt(item); });
    return *this;
}

} // namespace orvane::testing
