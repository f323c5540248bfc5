#include "OrvaneTools/FileTools/TrashBin.h"

#include "OrvaneTools/Files/PathDoor.h"
#include "Platform/Paths.h"
#include "Platform/TrashNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace orvane::tools {

namespace {

QString standInFolder(const Scope::StandInTrash &standIn)
{
    return platform::resolvedPath(platform::urlPath(standIn.folder));
}

// A folder of the Trash on the way to which a link took a folder's place.
bool isSwapped(int error)
{
    // ENOENT is left out on purpose of this test: a folder that is simply missing counts as a
    // moved Trash only in trash(), and only when there is a target.
    return error == ELOOP || error == ENOTDIR || error == ESTALE;
}

std::optional<platform::FileIdentity> identityOf(const std::optional<Scope::RootTarget> &target)
{
    if (!target)
        return std::nullopt;
    return platform::FileIdentity { target->device, target->inode };
}

} // namespace

ToolFailure TrashBin::trashMoved()
{
    return { ToolFailure::Kind::precondition, PathDoor::noLongerLeads(QStringLiteral("The Trash")) };
}

QString TrashBin::freePlace(const QString &name, const QString &folder)
{
    const QByteArray bytes = QFile::encodeName(name);
    for (int attempt = 1;; ++attempt) {
        const QString candidate
            = platform::joinPath(folder, QFile::decodeName(platform::trashNames::candidate(bytes, attempt)));
        // lstat looks at the entry itself, so a link that leads nowhere still takes up its name.
        // The answer holds only for this moment, as another program may take the name before the
        // caller uses it.
        struct stat facts { };
        if (::lstat(QFile::encodeName(candidate).constData(), &facts) != 0)
            return candidate;
    }
}

MoveResult<platform::TrashedItem> TrashBin::trash(const Spot &item, const FileMoves &moves) const
{
    if (std::holds_alternative<Scope::MacTrash>(place)) {
        // The folder's checked path: what /proc says of the open folder may be a name another program
        // gave a folder on its way for the moment.
        const platform::FreedesktopTrash held = target ? desktop.pinnedTo(identityOf(target)) : desktop;
        auto trashed = held.trash(*item.folder, platform::parentPath(item.path), item.name,
                                  QDateTime::currentDateTime());
        // ESTALE is picked out before the general case, so that the sentence is about the Trash
        // and not about the item being moved.
        if (!trashed && trashed.error().code == ESTALE)
            return unexpected(MoveFailure(trashMoved()));
        if (!trashed)
            return unexpected(MoveFailure(FileError { trashed.error(), item.path }));
        return std::move(trashed).value();
    }
    // The stand-in folder, made when missing, each level inside the one before; never through a link.
    const QString folder = standInFolder(std::get<Scope::StandInTrash>(place));
    // With a target the folder has to exist already: one made now would have another identity and
    // could never be the folder the run took.
    auto opened = target ? platform::openFolderRefusingLinks(folder) : platform::openOrMakeFolder(folder);
    if (const int *error = std::get_if<int>(&opened)) {
        if (target && (isSwapped(*error) || *error == ENOENT))
            return unexpected(MoveFailure(trashMoved()));
        return unexpected(MoveFailure(FileMoves::fileError(*error, folder)));
    }
    const platform::FolderRef into = std::get<platform::FolderRef>(std::move(opened));
    // That the path opens shows only that some folder is there; device and inode show that it is
    // the same one. The slots below are built on this open folder, not on its path opened a second
    // time.
    if (target && into->identity() != identityOf(target))
        return unexpected(MoveFailure(trashMoved()));
    // No name is tested beforehand: the move itself reports a taken one as EEXIST, which leaves no
    // gap between looking and moving.
    for (int attempt = 1; attempt <= platform::trashNames::mostAttempts; ++attempt) {
        const QByteArray candidate = platform::trashNames::candidate(item.name, attempt);
        const Spot slot { into, candidate, platform::joinPath(folder, QFile::decodeName(candidate)) };
        const MoveResult<Done> moved = moves.moveAt(item, slot);
        if (moved) {
            const std::optional<platform::FileIdentity> identity = slot.identity();
            return platform::TrashedItem { folder, candidate, identity.value_or(platform::FileIdentity {}),
                                           QString(), QByteArray() };
        }
        // Only EEXIST about this very slot leads to the next name. A refusal in words, another
        // error, or EEXIST about another path would not be cured by a new name and is handed back
        // at once.
        const auto *failed = std::get_if<FileError>(&moved.error());
        if (!failed || failed->error.code != EEXIST || failed->path != slot.path)
            return unexpected(moved.error());
    }
    return unexpected(MoveFailure(FileMoves::fileError(EEXIST, item.path)));
}

MoveResult<Done> TrashBin::untrash(const platform::TrashedItem &item, const Spot &into,
                                   const FileMoves &moves) const
{
    if (std::holds_alternative<Scope::MacTrash>(place)) {
        if (const auto restored = platform::FreedesktopTrash::restore(item, *into.folder, into.name);
            !restored) {
            if (isSwapped(restored.error().code))
                return unexpected(MoveFailure(trashMoved()));
            return unexpected(MoveFailure(FileError { restored.error(), into.path }));
        }
        return Done {};
    }
    // The folder comes from the record and not from `place`, so an item is looked for where it was
    // put.
    auto opened = platform::openFolderRefusingLinks(item.folder);
    if (const int *error = std::get_if<int>(&opened)) {
        if (isSwapped(*error))
            return unexpected(MoveFailure(trashMoved()));
        return unexpected(MoveFailure(FileMoves::fileError(*error, item.path())));
    }
    const Spot from { std::get<platform::FolderRef>(opened), item.name, item.path() };
    // The item itself, not another that took its name in the Trash since.
    if (from.identity() != item.identity)
        return unexpected(MoveFailure(FileMoves::fileError(ENOENT, item.path())));
    return moves.moveAt(from, into);
}

bool TrashBin::contains(const QString &path) const
{
    if (std::holds_alternative<Scope::MacTrash>(place))
        return desktop.contains(path);
    // By its path as the scope names it, or as it resolves now.
    const Scope::StandInTrash &standIn = std::get<Scope::StandInTrash>(place);
    return platform::isInside(path, platform::lexicalPath(platform::urlPath(standIn.folder)))
        || platform::isInside(path, standInFolder(standIn));
}

} // namespace orvane::tools
