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

MoveResult<QString> TrashBin::trash(const QString &path, const FileMoves &moves) const
{
    if (std::holds_alternative<Scope::MacTrash>(place)) {
        const auto trashed = desktop.trash(path, QDateTime::currentDateTime(), moves.rename);
        if (!trashed)
            return unexpected(MoveFailure(FileError { trashed.error(), path }));
        return *trashed;
    }
    const QString wanted = platform::urlPath(std::get<Scope::StandInTrash>(place).folder);
    if (!QDir().mkpath(wanted))
        return unexpected(MoveFailure(FileMoves::fileError(EACCES, wanted)));
    const QString target
        = freePlace(platform::itemName(path), standInFolder(std::get<Scope::StandInTrash>(place)));
    const int moved = moves.rename(path, target);
    if (moved == 0)
        return target;
    if (moved == EXDEV) {
        if (MoveResult<Done> across = moves.moveAcrossVolumes(path, target); !across)
            return unexpected(across.error());
        return target;
    }
    return unexpected(MoveFailure(FileMoves::fileError(moved, moved == EEXIST ? target : path)));
}

MoveResult<Done> TrashBin::untrash(const QString &trashed, const QString &original,
                                   const FileMoves &moves) const
{
    const bool fromDesktop = std::holds_alternative<Scope::MacTrash>(place);
    const int moved = fromDesktop ? platform::FreedesktopTrash::restore(trashed, original, moves.rename)
                                  : moves.rename(trashed, original);
    if (moved == 0)
        return Done {};
    if (moved != EXDEV)
        return unexpected(MoveFailure(FileMoves::fileError(moved, moved == EEXIST ? original : trashed)));
    MoveResult<Done> across = moves.moveAcrossVolumes(trashed, original);
    if (across && fromDesktop)
        platform::FreedesktopTrash::forgetInfo(trashed);
    return across;
}

bool TrashBin::contains(const QString &path) const
{
    if (std::holds_alternative<Scope::MacTrash>(place))
        return desktop.contains(path);
    const QString folder = standInFolder(std::get<Scope::StandInTrash>(place));
    return platform::isInside(path, folder);
}

} // namespace orvane::tools
