#include "StorageCleaning/HoldingFolder.h"

#include "OrvaneCore/Hashing.h"
#include "Platform/Paths.h"
#include "StorageCleaning/Rules.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::storage {
namespace {

std::optional<FileIdentity> identityOf(const std::optional<Scope::RootTarget> &target)
{
    if (!target)
        return std::nullopt;
    return FileIdentity { target->device, target->inode };
}

} // namespace

size_t qHash(const HoldingPin &pin, size_t seed)
{
    return hashFields(seed, pin.way, pin.home, pin.folder);
}

HoldingPin HoldingPin::of(const Scope &scope, const QString &home)
{
    HoldingPin pin;
    const QString holding = platform::urlPath(scope.holding);
    if (!holding.startsWith(QLatin1Char('/')))
        return pin;
    // Where it lies is read from the names alone, against the home as the scope names it or by its real
    // path: nothing is resolved through the home, which another program may have swapped this moment.
    const QString named = platform::lexicalPath(holding);
    std::optional<QString> inside
        = platform::pathInside(named, platform::lexicalPath(platform::urlPath(scope.home)));
    if (!inside)
        inside = platform::pathInside(named, home);
    if (inside)
        pin.way = splitPath(*inside);
    pin.home = identityOf(scope.homeTarget);
    pin.folder = identityOf(scope.holdingTarget);
    if (pin.home && pin.folder)
        return pin;
    const std::optional<FolderRef> homeFolder = openPinnedHome(home, pin);
    if (!homeFolder)
        return pin;
    if (!pin.home)
        pin.home = (*homeFolder)->identity();
    if (!pin.folder) {
        const Expected<OpenedHolding, HoldingFault> reached
            = openHolding(*homeFolder, home, holding, pin, false);
        if (reached)
            pin.folder = reached->folder->identity();
    }
    return pin;
}

std::optional<FolderRef> openPinnedHome(const QString &home, const HoldingPin &pin)
{
    auto opened = openFolderRefusingLinks(home);
    const auto *folder = std::get_if<FolderRef>(&opened);
    if (!folder)
        return std::nullopt;
    const std::optional<FileIdentity> identity = (*folder)->identity();
    if (!identity || (pin.home && *identity != *pin.home))
        return std::nullopt;
    return *folder;
}

Expected<OpenedHolding, HoldingFault> openHolding(const FolderRef &homeFolder, const QString &home,
                                                  const QString &holding, const HoldingPin &pin, bool make)
{
    OpenedHolding opened { homeFolder, home, platform::lexicalPath(holding) };
    // A holding folder that was pinned is never made again: one missing now was moved or swapped away,
    // and a new one in its place is not the one the plan was made for.
    make = make && !pin.folder;
    if (pin.way) {
        for (const QString &name : *pin.way) {
            const QByteArray bytes = name.toUtf8();
            if (make && ::mkdirat(opened.folder->descriptor(), bytes.constData(), 0777) != 0
                && errno != EEXIST)
                return unexpected(HoldingFault::notMade);
            auto below = openBelow(*opened.folder, name);
            if (std::holds_alternative<int>(below))
                return unexpected(HoldingFault::notOpened);
            opened.folder = std::get<FolderRef>(std::move(below));
            opened.path = platform::joinPath(opened.path, name);
        }
    } else {
        // Outside the home folder: no swap of the home can lead here.
        opened.path = platform::resolvedPath(holding);
        auto below = make ? platform::openOrMakeFolder(opened.path) : openFolderRefusingLinks(opened.path);
        if (const int *error = std::get_if<int>(&below))
            return unexpected(make && *error != ELOOP && *error != ENOTDIR ? HoldingFault::notMade
                                                                           : HoldingFault::notOpened);
        opened.folder = std::get<FolderRef>(std::move(below));
    }
    const std::optional<FileIdentity> identity = opened.folder->identity();
    if (!identity)
        return unexpected(HoldingFault::notOpened);
    if (pin.folder && *identity != *pin.folder && identity->device == pin.folder->device)
        return unexpected(HoldingFault::notOpened);
    return opened;
}

} // namespace orvane::storage
