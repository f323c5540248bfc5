#include "OrvaneTools/FileTools/TrashBin.h"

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

} // namespace

QString TrashBin::freePlace(const QString &name, const QString &folder)
{
    const QByteArray bytes = QFile::encodeName(name);
    for (int attempt = 1;; ++attempt) {
        const QString candidate
            = platform::joinPath(folder, QFile::decodeName(platform::trashNames::candidate(bytes, attempt)));
        struct stat facts { };
        if (::lstat(QFile::encodeName(candidate).constData(), &facts) != 0)
            return candidate;
    }
}

MoveResult<platform::TrashedItem> TrashBin::trash(const Spot &item, const FileMoves &moves) const
{
    if (std::holds_alternative<Scope::MacTrash>(place)) {
        const QString folder = item.folder->currentPath().value_or(platform::parentPath(item.path));
        auto trashed = desktop.trash(*item.folder, folder, item.name, QDateTime::currentDateTime());
        if (!trashed)
            return unexpected(MoveFailure(FileError { trashed.error(), item.path }));
        return std::move(trashed).value();
    }
    const QString wanted = platform::urlPath(std::get<Scope::StandInTrash>(place).folder);
    if (!QDir().mkpath(wanted))
        return unexpected(MoveFailure(FileMoves::fileError(EACCES, wanted)));
    const QString folder = standInFolder(std::get<Scope::StandInTrash>(place));
    auto opened = platform::openFolderRefusingLinks(folder);
    if (const int *error = std::get_if<int>(&opened))
        return unexpected(MoveFailure(FileMoves::fileError(*error, folder)));
    const platform::FolderRef into = std::get<platform::FolderRef>(std::move(opened));
    for (int attempt = 1; attempt <= platform::trashNames::mostAttempts; ++attempt) {
        const QByteArray candidate = platform::trashNames::candidate(item.name, attempt);
        const Spot target { into, candidate, platform::joinPath(folder, QFile::decodeName(candidate)) };
        const MoveResult<Done> moved = moves.moveAt(item, target);
        if (moved) {
            const std::optional<platform::FileIdentity> identity = target.identity();
            return platform::TrashedItem { folder, candidate, identity.value_or(platform::FileIdentity {}),
                                           QString(), QByteArray() };
        }
        const auto *failed = std::get_if<FileError>(&moved.error());
        if (!failed || failed->error.code != EEXIST || failed->path != target.path)
            return unexpected(moved.error());
    }
    return unexpected(MoveFailure(FileMoves::fileError(EEXIST, item.path)));
}

MoveResult<Done> TrashBin::untrash(const platform::TrashedItem &item, const Spot &into,
                                   const FileMoves &moves) const
{
    if (std::holds_alternative<Scope::MacTrash>(place)) {
        if (const auto restored = platform::FreedesktopTrash::restore(item, *into.folder, into.name);
            !restored)
            return unexpected(MoveFailure(FileError { restored.error(), into.path }));
        return Done {};
    }
    auto opened = platform::openFolderRefusingLinks(item.folder);
    if (const int *error = std::get_if<int>(&opened))
        return unexpected(MoveFailure(FileMoves::fileError(*error, item.path())));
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
    const QString folder = standInFolder(std::get<Scope::StandInTrash>(place));
    return platform::isInside(path, folder);
}

} // namespace orvane::tools
