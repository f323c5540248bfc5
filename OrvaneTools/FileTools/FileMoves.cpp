#include "OrvaneTools/FileTools/FileMoves.h"

#include "OrvaneTools/Wording/FileFailure.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileSystem.h"
#include "Platform/FileTree.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tools {

namespace {

bool isRealFolder(const QString &path)
{
    struct stat facts { };
    return ::lstat(QFile::encodeName(path).constData(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// An unchangeable open folder that holds something keeps its entries from being removed; one that
// cannot be listed counts as empty.
bool blocksItsEntries(int folder)
{
    if (!platform::isUnchangeableAt(folder))
        return false;
    const std::optional<QList<QByteArray>> names = platform::folderEntryNames(folder);
    return names && !names->isEmpty();
}

// The folder entry `name` of `folder` opened without following a link, only while it is the one `seen`
// names; empty otherwise, errno telling why (ENOENT when another folder took its name).
platform::FileDescriptor openSeenFolder(int folder, const QByteArray &name, const struct stat &seen)
{
    platform::FileDescriptor opened(
        ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat facts { };
    if (!opened || ::fstat(opened.get(), &facts) != 0)
        return {};
    if (facts.st_dev != seen.st_dev || facts.st_ino != seen.st_ino) {
        errno = ENOENT;
        return {};
    }
    return opened;
}

bool isSpecial(const struct stat &facts)
{
    return S_ISSOCK(facts.st_mode) || S_ISCHR(facts.st_mode) || S_ISBLK(facts.st_mode);
}

// An entry gone, or turned into a link or a file, between its listing and its opening: the item changed.
bool isChange(int error)
{
    return error == ENOENT || error == ELOOP || error == ENOTDIR;
}

// Opens the way for removal: flags cleared, folders made the owner's to change.
void openTheWay(const QString &path, bool isFolder)
{
    platform::clearLockFlags(path);
    if (isFolder)
        ::chmod(QFile::encodeName(path).constData(), 0700);
}

} // namespace

ToolFailure moveFailure(const MoveFailure &failure, const QString &verb)
{
    if (const auto *file = std::get_if<FileError>(&failure))
        return fileFailure(file->error, verb);
    if (const auto *stranded = std::get_if<Stranded>(&failure))
        return { ToolFailure::Kind::transient, stranded->message };
    return std::get<ToolFailure>(failure);
}

FileMoves FileMoves::standard()
{
    return { [](const QString &from, const QString &to) {
        return platform::moveWithoutReplacing(from, to);
    } };
}

FileError FileMoves::fileError(int code, const QString &path)
{
    return { platform::SystemError { code }, path };
}

MoveResult<Done> FileMoves::move(const QString &from, const QString &to) const
{
    const int moved = rename(from, to);
    if (moved == 0)
        return Done {};
    if (moved == EXDEV)
        return moveAcrossVolumes(from, to);
    return unexpected(MoveFailure(fileError(moved, moved == EEXIST ? to : from)));
}

namespace {

QString temporaryName()
{
    return QStringLiteral(".orvane-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(13);
}

// The spot of an item named by a path whose folder the caller judged: that folder opened by its path.
MoveResult<Spot> spotAt(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    const int folder = ::open(QFile::encodeName(platform::parentPath(cleaned)).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return unexpected(MoveFailure(FileMoves::fileError(errno, path)));
    return Spot { std::make_shared<platform::Folder>(folder), QFile::encodeName(platform::itemName(cleaned)),
                  path };
}

MoveResult<std::pair<Spot, Spot>> spotsAt(const QString &first, const QString &second)
{
    MoveResult<Spot> one = spotAt(first);
    if (!one)
        return unexpected(one.error());
    MoveResult<Spot> other = spotAt(second);
    if (!other)
        return unexpected(other.error());
    return std::pair { std::move(one).value(), std::move(other).value() };
}

ToolFailure changedWhileCopied(const Spot &from, const char *doing)
{
    return { ToolFailure::Kind::precondition,
             QFile::decodeName(from.name) + QStringLiteral(" changed while it was being ")
                 + QString::fromLatin1(doing)
                 + QStringLiteral(" (it was written to, or something inside it was moved, removed or swapped "
                                  "for a link), so the copy was removed and the original left as it is. Ask "
                                  "again once it is settled.") };
}

// The failure of a copy: what could not be read names its entry; anything else is the file error.
MoveFailure copyFailure(const platform::TreeCopy &copy, const Spot &from, const char *doing,
                        const char *consequence)
{
    // An entry inside gone or turned into a link between its listing and its opening, or the item itself
    // gone from the name it had a moment ago, or turned into a link or a file: the item changed.
    if (copy.reading && isChange(copy.error))
        return changedWhileCopied(from, doing);
    // A socket or a device: no copy can make one.
    if (copy.failure && copy.special != 0)
        return specialEntryFailure(QFile::decodeName(from.name), copy.failure->relative, copy.special,
                                   QString::fromLatin1(consequence));
    // Too deep for the open folders this process may hold counts as unreadable, whichever side met it.
    const bool tooDeep = copy.error == EMFILE || copy.error == ENFILE;
    if (copy.failure && ((copy.reading && copy.error != ENOTSUP) || tooDeep))
        return unreadableFailure(QFile::decodeName(from.name), *copy.failure,
                                 QString::fromLatin1(consequence));
    return FileMoves::fileError(copy.error, from.path);
}

constexpr const char *notCopied = "it was not copied: a copy without it would not be whole.";

using Placing = std::function<int(const Spot &temporary, const Spot &to)>;

// Copies `from` to a temporary name beside `to`, checks that the source is still what was copied and
// puts the copy in place with `place`; `copied` gets what the copy was made from.
MoveResult<Done> copyKeeping(const Placing &place, const Spot &from, const Spot &to, const char *doing,
                             const char *consequence, platform::TreeIdentities *copied)
{
    const Spot temporary { to.folder, QFile::encodeName(temporaryName()), to.path };
    platform::TreeCopy copy = platform::copyTreeAt(from.folder->descriptor(), from.name,
                                                   temporary.folder->descriptor(), temporary.name);
    if (copy.error != 0) {
        (void)FileMoves::removeOwn(temporary.through());
        return unexpected(copyFailure(copy, from, doing, consequence));
    }
    // A copy of what was there for a moment only (a folder inside swapped for a link, or moved away and
    // back) is not a copy of the item.
    if (!platform::isAsCopied(from.folder->descriptor(), from.name, copy.copied)) {
        (void)FileMoves::removeOwn(temporary.through());
        return unexpected(MoveFailure(changedWhileCopied(from, doing)));
    }
    if (const int renamed = place(temporary, to); renamed != 0) {
        (void)FileMoves::removeOwn(temporary.through());
        return unexpected(MoveFailure(FileMoves::fileError(renamed, to.path)));
    }
    if (copied)
        *copied = std::move(copy.copied);
    return Done {};
}

} // namespace

MoveResult<Done> FileMoves::moveAt(const Spot &from, const Spot &to) const
{
    const int moved = renameAt(from, to);
    if (moved == 0)
        return Done {};
    if (moved == EXDEV)
        return moveAcrossVolumesAt(from, to);
    return unexpected(MoveFailure(fileError(moved, moved == EEXIST ? to.path : from.path)));
}

MoveResult<Done> FileMoves::copyAt(const Spot &from, const Spot &to) const
{
    return copyKeeping(renameAt, from, to, "copied", notCopied, nullptr);
}

MoveResult<Done> FileMoves::copy(const QString &from, const QString &to) const
{
    const MoveResult<std::pair<Spot, Spot>> ends = spotsAt(from, to);
    if (!ends)
        return unexpected(ends.error());
    return copyKeeping([&](const Spot &temporary, const Spot &) { return rename(temporary.through(), to); },
                       ends->first, ends->second, "copied", notCopied, nullptr);
}

MoveResult<Done> FileMoves::moveAcrossVolumes(const QString &from, const QString &to) const
{
    const MoveResult<std::pair<Spot, Spot>> ends = spotsAt(from, to);
    if (!ends)
        return unexpected(ends.error());
    return moveAcrossVolumesAt(ends->first, ends->second);
}

MoveResult<Done> FileMoves::moveAcrossVolumesAt(const Spot &from, const Spot &to) const
{
    const QString name = QFile::decodeName(from.name);
    const char *consequence = "it was not moved: moving it to the other disk means copying all of it.";
    std::optional<platform::TreeTrouble> unreadable;
    if (const std::optional<Blocker> blocker = blockerOf(from, &unreadable)) {
        if (blocker->kind == Blocker::Kind::changed)
            return unexpected(MoveFailure(changedWhileCopied(from, "moved")));
        if (blocker->kind == Blocker::Kind::special)
            return unexpected(MoveFailure(specialEntryFailure(name, blocker->relative, blocker->type,
                                                              QString::fromLatin1(consequence))));
        const QString reason = blocker->relative.isEmpty()
            ? QStringLiteral("It is locked or its folder cannot be changed")
            : QFile::decodeName(blocker->relative.mid(blocker->relative.lastIndexOf('/') + 1))
                + QStringLiteral(" inside it is locked or cannot be removed");
        return unexpected(MoveFailure(ToolFailure {
            ToolFailure::Kind::precondition,
            name
                + QStringLiteral(" is on a different disk from where it would go, so moving it means copying "
                                 "it and then removing the original, and the original cannot be removed: ")
                + reason
                + QStringLiteral(". Tell the user to unlock it (an administrator can, with chattr -i) and "
                                 "ask again.") }));
    }
    if (unreadable)
        return unexpected(
            MoveFailure(unreadableFailure(name, *unreadable, QString::fromLatin1(consequence))));
    platform::TreeIdentities copied;
    if (MoveResult<Done> made = copyKeeping(renameAt, from, to, "moved", consequence, &copied); !made)
        return made;
    // Only what is still what was copied goes: whatever took an entry's place since stays where it is.
    QList<QByteArray> removed;
    QList<QByteArray> leftAside;
    const int removal
        = platform::removeTreeAsCopied(from.folder->descriptor(), from.name, copied, &removed, &leftAside);
    if (removal == 0)
        return Done {};
    if (!leftAside.isEmpty()) {
        // A file written to as it went, kept, but not under its own name: the person is told where.
        const bool undone
            = (removed.isEmpty() || rebuildSourceAt(from, to, &removed)) && removeOwn(to.through());
        const QString folder = from.path.left(from.path.lastIndexOf(u'/') + 1);
        QStringList places;
        for (const QByteArray &relative : std::as_const(leftAside))
            places.append(folder + QFile::decodeName(relative));
        const bool inside = leftAside.size() > 1 || leftAside.first().contains('/');
        return unexpected(MoveFailure(Stranded {
            name + QStringLiteral(" changed while it was being moved, and what was written to ")
            + (inside ? QStringLiteral("a file inside it") : QStringLiteral("it"))
            + QStringLiteral(" could not be put back under its own name: it is at ") + places.join(u", ")
            + (undone ? inside
                       ? QStringLiteral(". The copy was removed and the rest of the original left as it is.")
                       : QStringLiteral(". The copy was removed.")
                      : QStringLiteral(". A copy of what was moved is at ") + to.path
                       + QStringLiteral(" and the rest of the original is still at ") + from.path + u'.')
            + QStringLiteral(" Nothing was lost. Tell the user exactly this.") }));
    }
    // Where nothing went, nothing is to be put back.
    if ((removed.isEmpty() || rebuildSourceAt(from, to, &removed)) && removeOwn(to.through())) {
        // An entry gone, or of another kind, between its look and its removal, or a folder that gained an
        // entry meanwhile, changed too.
        if (removal == ESTALE || isChange(removal) || removal == EISDIR || removal == ENOTEMPTY)
            return unexpected(MoveFailure(changedWhileCopied(from, "moved")));
        return unexpected(MoveFailure(fileError(removal, from.path)));
    }
    return unexpected(MoveFailure(Stranded {
        name
        + QStringLiteral(" could not be moved to the other disk, and the attempt could not be undone: a "
                         "complete copy is at ")
        + to.path + QStringLiteral(" and part of the original is still at ") + from.path
        + QStringLiteral(". Nothing was lost. Tell the user exactly this.") }));
}

MoveResult<Done> FileMoves::removeOwn(const QString &path)
{
    if (!platform::itemExists(path) || platform::removeTree(path) == 0)
        return Done {};
    openTheWay(path, isRealFolder(path));
    if (isRealFolder(path)) {
        platform::walkTree(path, [&](const QString &relative, const struct stat &facts) {
            openTheWay(platform::joinPath(path, relative), S_ISDIR(facts.st_mode));
            return platform::WalkStep::into;
        });
    }
    if (const int removed = platform::removeTree(path); removed != 0)
        return unexpected(MoveFailure(fileError(removed, path)));
    return Done {};
}

std::optional<FileMoves::Blocker> FileMoves::blockerOf(const Spot &item,
                                                       std::optional<platform::TreeTrouble> *unreadable)
{
    const int folder = item.folder->descriptor();
    struct stat facts { };
    if (::fstatat(folder, item.name.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0) {
        // Gone from the name the plan found it under a moment ago: it changed.
        if (isChange(errno))
            return Blocker { Blocker::Kind::changed, {}, 0 };
        if (unreadable)
            *unreadable = platform::TreeTrouble { {}, errno };
        return std::nullopt;
    }
    if (platform::isLockedAt(folder, item.name) || platform::isLockedAt(folder, {})
        || platform::isUnchangeableAt(folder))
        return Blocker { Blocker::Kind::locked, {}, 0 };
    if (isSpecial(facts))
        return Blocker { Blocker::Kind::special, {}, mode_t(facts.st_mode & S_IFMT) };
    if (!S_ISDIR(facts.st_mode))
        return std::nullopt;
    const platform::FileDescriptor top = openSeenFolder(folder, item.name, facts);
    if (!top && isChange(errno))
        return Blocker { Blocker::Kind::changed, {}, 0 };
    if (!top) {
        if (unreadable)
            *unreadable = platform::TreeTrouble { {}, errno };
        return std::nullopt;
    }
    if (blocksItsEntries(top.get()))
        return Blocker { Blocker::Kind::locked, {}, 0 };
    std::optional<Blocker> found;
    std::optional<platform::TreeTrouble> trouble;
    platform::walkFolder(
        top.get(),
        [&](const QByteArray &relative, const struct stat &entry, int parent, const QByteArray &name) {
            if (isSpecial(entry))
                found = Blocker { Blocker::Kind::special, relative, mode_t(entry.st_mode & S_IFMT) };
            else if (platform::isLockedAt(parent, name))
                found = Blocker { Blocker::Kind::locked, relative, 0 };
            else if (S_ISDIR(entry.st_mode)) {
                // One that cannot be opened for another cause (too deep for the open folders this process
                // may hold) is met again as the walk enters it, and kept as unreadable there.
                const platform::FileDescriptor inner = openSeenFolder(parent, name, entry);
                if (!inner && isChange(errno))
                    found = Blocker { Blocker::Kind::changed, relative, 0 };
                else if (inner && blocksItsEntries(inner.get()))
                    found = Blocker { Blocker::Kind::locked, relative, 0 };
            }
            return found ? platform::WalkStep::stop : platform::WalkStep::into;
        },
        &trouble);
    // A folder the walk could not enter because it is no longer the one listed changed too.
    if (!found && trouble && isChange(trouble->error))
        return Blocker { Blocker::Kind::changed, trouble->relative, 0 };
    if (unreadable)
        *unreadable = trouble;
    return found;
}

MoveResult<Done> FileMoves::rebuildSource(const QString &source, const QString &copy)
{
    const MoveResult<std::pair<Spot, Spot>> ends = spotsAt(source, copy);
    if (!ends)
        return unexpected(ends.error());
    return rebuildSourceAt(ends->first, ends->second);
}

MoveResult<Done> FileMoves::rebuildSourceAt(const Spot &source, const Spot &copy,
                                            const QList<QByteArray> *only)
{
    const auto copyOver
        = [&](int fromFolder, const QByteArray &fromName, int toFolder, const QByteArray &toName,
              const QByteArray &relative) -> std::optional<FileError> {
        const platform::TreeCopy copied = platform::copyTreeAt(fromFolder, fromName, toFolder, toName);
        if (copied.error == 0)
            return std::nullopt;
        return fileError(copied.error,
                         relative.isEmpty() ? source.path : source.path + u'/' + QFile::decodeName(relative));
    };
    struct stat facts { };
    if (::fstatat(source.folder->descriptor(), source.name.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return unexpected(MoveFailure(fileError(errno, source.path)));
        if (const auto failed
            = copyOver(copy.folder->descriptor(), copy.name, source.folder->descriptor(), source.name, {}))
            return unexpected(MoveFailure(*failed));
        return Done {};
    }
    // A file (or link) still standing there is all there is of the source: nothing is missing.
    if (!S_ISDIR(facts.st_mode))
        return Done {};
    const auto openFolder = [](int folder, const QByteArray &name) {
        return platform::FileDescriptor(
            ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    };
    const platform::FileDescriptor sourceTop = openFolder(source.folder->descriptor(), source.name);
    const platform::FileDescriptor copyTop = openFolder(copy.folder->descriptor(), copy.name);
    if (!sourceTop || !copyTop)
        return unexpected(MoveFailure(fileError(errno, source.path)));
    // With `only`, the entries to put back and the folders on the way to them; nothing else is entered.
    QSet<QByteArray> wanted;
    QSet<QByteArray> onTheWay;
    for (const QByteArray &relative : only ? *only : QList<QByteArray>()) {
        wanted.insert(relative);
        for (qsizetype slash = relative.indexOf('/'); slash >= 0; slash = relative.indexOf('/', slash + 1))
            onTheWay.insert(relative.left(slash));
    }
    std::optional<FileError> failed;
    platform::walkFolder(
        copyTop.get(),
        [&](const QByteArray &relative, const struct stat &, int copyFolder, const QByteArray &name) {
            if (only && !wanted.contains(relative) && !onTheWay.contains(relative))
                return platform::WalkStep::over;
            // The folder of the source that holds the entry, each level opened from the one above it.
            platform::FileDescriptor into(::fcntl(sourceTop.get(), F_DUPFD_CLOEXEC, 0));
            const QList<QByteArray> names = relative.split('/');
            for (qsizetype level = 0; into && level + 1 < names.size(); ++level)
                into = openFolder(into.get(), names[level]);
            if (!into) {
                failed = fileError(errno, source.path + u'/' + QFile::decodeName(relative));
                return platform::WalkStep::stop;
            }
            struct stat there { };
            if (::fstatat(into.get(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
                || (only && !wanted.contains(relative)))
                return platform::WalkStep::into;
            failed = copyOver(copyFolder, name, into.get(), name, relative);
            return failed ? platform::WalkStep::stop : platform::WalkStep::over;
        });
    if (failed)
        return unexpected(MoveFailure(*failed));
    return Done {};
}

} // namespace orvane::tools
