#include "OrvaneTools/FileTools/FileMoves.h"

#include "OrvaneTools/Wording/FileFailure.h"
#include "Platform/FileSystem.h"
#include "Platform/FileTree.h"
#include "Platform/Paths.h"

#include <QFile>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>

namespace orvane::tools {

namespace {

bool isRealFolder(const QString &path)
{
    struct stat facts { };
    return ::lstat(QFile::encodeName(path).constData(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// An unchangeable folder that holds something keeps its entries from being removed; one that cannot
// be listed counts as empty.
bool blocksItsEntries(const QString &folder)
{
    if (!platform::isUnchangeable(folder))
        return false;
    bool holdsSomething = false;
    platform::walkTree(folder, [&](const QString &, const struct stat &) {
        holdsSomething = true;
        return platform::WalkStep::stop;
    });
    return holdsSomething;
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

} // namespace

MoveResult<Done> FileMoves::moveAt(const Spot &from, const Spot &to) const
{
    const int moved = renameAt(from, to);
    if (moved == 0)
        return Done {};
    if (moved == EXDEV)
        return moveAcrossVolumes(from.through(), to.through(), from.path, to.path);
    return unexpected(MoveFailure(fileError(moved, moved == EEXIST ? to.path : from.path)));
}

MoveResult<Done> FileMoves::copyAt(const Spot &from, const Spot &to) const
{
    const Spot temporary { to.folder, QFile::encodeName(temporaryName()), to.path };
    if (const int copied = platform::copyTree(from.through(), temporary.through()); copied != 0) {
        (void)removeOwn(temporary.through());
        return unexpected(MoveFailure(fileError(copied, from.path)));
    }
    if (const int renamed = renameAt(temporary, to); renamed != 0) {
        (void)removeOwn(temporary.through());
        return unexpected(MoveFailure(fileError(renamed, to.path)));
    }
    return Done {};
}

MoveResult<Done> FileMoves::copy(const QString &from, const QString &to) const
{
    const QString temporary = platform::joinPath(platform::parentPath(to), temporaryName());
    if (const int copied = platform::copyTree(from, temporary); copied != 0) {
        (void)removeOwn(temporary);
        return unexpected(MoveFailure(fileError(copied, from)));
    }
    if (const int renamed = rename(temporary, to); renamed != 0) {
        (void)removeOwn(temporary);
        return unexpected(MoveFailure(fileError(renamed, to)));
    }
    return Done {};
}

MoveResult<Done> FileMoves::moveAcrossVolumes(const QString &from, const QString &to,
                                              const QString &shownFrom, const QString &shownTo) const
{
    const QString name = platform::itemName(from);
    if (const std::optional<QString> blocker = lockedItem(from)) {
        const QString reason = *blocker == from
            ? QStringLiteral("It is locked or its folder cannot be changed")
            : platform::itemName(*blocker) + QStringLiteral(" inside it is locked or cannot be removed");
        return unexpected(MoveFailure(ToolFailure {
            ToolFailure::Kind::precondition,
            name
                + QStringLiteral(" is on a different disk from where it would go, so moving it means copying "
                                 "it and then removing the original, and the original cannot be removed: ")
                + reason
                + QStringLiteral(". Tell the user to unlock it (an administrator can, with chattr -i) and "
                                 "ask again.") }));
    }
    if (MoveResult<Done> copied = copy(from, to); !copied)
        return copied;
    const int removed = platform::removeTree(from);
    if (removed == 0)
        return Done {};
    if (rebuildSource(from, to) && removeOwn(to))
        return unexpected(MoveFailure(fileError(removed, from)));
    return unexpected(MoveFailure(Stranded {
        name
        + QStringLiteral(" could not be moved to the other disk, and the attempt could not be undone: a "
                         "complete copy is at ")
        + (shownTo.isEmpty() ? to : shownTo) + QStringLiteral(" and part of the original is still at ")
        + (shownFrom.isEmpty() ? from : shownFrom)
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

std::optional<QString> FileMoves::lockedItem(const QString &path)
{
    const QString folder = platform::parentPath(path);
    if (platform::isLocked(path) || platform::isLocked(folder) || platform::isUnchangeable(folder))
        return path;
    if (!isRealFolder(path))
        return std::nullopt;
    if (blocksItsEntries(path))
        return path;
    std::optional<QString> found;
    platform::walkTree(path, [&](const QString &relative, const struct stat &facts) {
        const QString entry = platform::joinPath(path, relative);
        if (platform::isLocked(entry) || (S_ISDIR(facts.st_mode) && blocksItsEntries(entry))) {
            found = entry;
            return platform::WalkStep::stop;
        }
        return platform::WalkStep::into;
    });
    return found;
}

MoveResult<Done> FileMoves::rebuildSource(const QString &source, const QString &copy)
{
    if (!platform::itemExists(source)) {
        if (const int copied = platform::copyTree(copy, source); copied != 0)
            return unexpected(MoveFailure(fileError(copied, source)));
        return Done {};
    }
    std::optional<FileError> failed;
    platform::walkTree(copy, [&](const QString &relative, const struct stat &) {
        const QString missing = platform::joinPath(source, relative);
        if (platform::itemExists(missing))
            return platform::WalkStep::into;
        if (const int copied = platform::copyTree(platform::joinPath(copy, relative), missing); copied != 0) {
            failed = fileError(copied, missing);
            return platform::WalkStep::stop;
        }
        return platform::WalkStep::over;
    });
    if (failed)
        return unexpected(MoveFailure(*failed));
    return Done {};
}

} // namespace orvane::tools
