#include "OrvaneQuonLive/Trash/HomeTrash.h"

#include "OrvaneQuonLive/Sandbox/Sandboxes.h"
#include "OrvaneTools/Files/PathDoor.h"
#include "Platform/Installers.h"
#include "Platform/OpenFolder.h"
#include "Platform/Paths.h"
#include "Platform/UserFolders.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>

namespace orvane::live {

namespace {

using platform::FolderRef;

// Apps the app folders hold: macOS app bundles, and on Linux desktop entries and AppImages.
bool isAppName(const QString &path)
{
    return path.endsWith(QLatin1String(".app"))
        || path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".appimage"), Qt::CaseInsensitive);
}

QStringList realPaths(const QStringList &paths)
{
    QStringList real;
    for (const QString &path : paths)
        real.append(platform::resolvedPath(path));
    return real;
}

// A control character (C0, DEL or C1), NUL included: what no path guard lets through.
bool hasControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The name as a sentence may show it: control characters shown as U+FFFD.
QString shownName(QString name)
{
    for (QChar &c : name) {
        if (c.category() == QChar::Other_Control)
            c = QChar(QChar::ReplacementCharacter);
    }
    return name;
}

// The name's bytes in the folder. A name that held bytes that are not UTF-8 reached us with U+FFFD in
// their place: it is found again by the one entry that reads the same, never by its UTF-8 form, which
// may be another item.
Expected<QByteArray, QString> bytesOf(const QString &name, const platform::Folder &folder)
{
    const QByteArray encoded = QFile::encodeName(name);
    if (!name.contains(QChar(QChar::ReplacementCharacter)))
        return encoded;
    QList<QByteArray> matches;
    for (const QByteArray &entry : folder.entryNameBytes().value_or(QList<QByteArray> {})) {
        if (QFile::decodeName(entry) == name)
            matches.append(entry);
    }
    if (matches.size() > 1)
        return unexpected(name
                          + QStringLiteral(" has a name that is not valid text, and another item here reads "
                                           "the same, so Orvane Quon cannot tell which is meant and leaves "
                                           "both alone."));
    return matches.value(0, encoded);
}

} // namespace

size_t qHash(const HomeTrash::Receipt &receipt, size_t seed)
{
    size_t refused = 0;
    for (auto it = receipt.refused.constBegin(); it != receipt.refused.constEnd(); ++it)
        refused ^= hashFields(0, it.key(), it.value());
    return hashFields(seed, receipt.id, receipt.moved.size(), receipt.moved, refused);
}

namespace {

// The computer's Trash held to the home Trash folder as it is when the service is made (nothing is made
// yet): a home folder swapped for a link later never leads an item into another folder's Trash.
platform::FreedesktopTrash heldTrash(const platform::FreedesktopTrash &trash, const Scope::Trash &place)
{
    if (!std::holds_alternative<Scope::MacTrash>(place))
        return trash;
    return trash.pinnedNow();
}

// The folder at `path` now, links followed; none when it leads to no folder.
std::optional<platform::FileIdentity> folderAt(const QString &path)
{
    const platform::Folder folder(
        ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.descriptor() < 0)
        return std::nullopt;
    return folder.identity();
}

} // namespace

HomeTrash::HomeTrash(Options options)
    : m_settings {
        platform::resolvedPath(options.home), realPaths(options.appFolders),           options.place,
        realPaths(options.standardFolders),   heldTrash(options.trash, options.place), std::move(options.now),
        std::move(options.fileSystemOf),      platform::lexicalPath(options.home),     folderAt(options.home)
    }
{
}

QStringList HomeTrash::standardFolders(const QString &home)
{
    return platform::isUserHome(home) ? userStandardFolders(home) : macStandardFolders(home);
}

QStringList HomeTrash::macStandardFolders(const QString &home)
{
    const platform::UserFolderPlaces places = platform::UserFolderPlaces::plain(home);
    return { places.desktop,
             places.documents,
             places.downloads,
             places.pictures,
             places.videos,
             places.music,
             platform::appImageFolder(platform::lexicalPath(home)) };
}

QStringList HomeTrash::userStandardFolders(const QString &home)
{
    const platform::UserFolderPlaces places = platform::UserFolderPlaces::of(home);
    QStringList folders;
    for (const QString &path : { places.desktop, places.documents, places.downloads, places.pictures,
                                 places.videos, places.music, places.publicShare, places.templates }) {
        if (!path.isEmpty())
            folders.append(path);
    }
    folders.append(platform::appImageFolder(platform::lexicalPath(home)));
    return folders;
}

bool HomeTrash::Settings::homeChanged() const
{
    return folderAt(homeNamed) != homeIdentity;
}

std::optional<QString> HomeTrash::Settings::refusalOf(const QString &real, const QString &name) const
{
    for (const QString &folder : appFolders) {
        if (platform::isInside(real, folder) && isAppName(real))
            return std::nullopt;
    }
    if (!platform::isInside(real, home)) {
        // Resolved through a home folder swapped or moved since the start, the item's path leads
        // elsewhere: the item itself is in the home folder as named, and its way changed.
        if (homeChanged())
            return tools::PathDoor::wayChanged(name);
        return name + QStringLiteral(" is not in your home folder, so Orvane Quon leaves it alone.");
    }
    for (const QString &library : Sandboxes::libraryFolders()) {
        if (platform::isSameOrInside(real, platform::joinPath(home, library)))
            return name + QStringLiteral(" is in your Library, where apps keep their own files.");
    }
    if (standardFolders.contains(real))
        return name + QStringLiteral(" is one of your computer's own folders.");
    return std::nullopt;
}

std::optional<QString> HomeTrash::Settings::refusal(const QString &given) const
{
    const QString name = platform::itemName(platform::lexicalPath(given));
    if (hasControl(given))
        return shownName(name)
            + QStringLiteral(
                   " has a character in its path that cannot be shown, so Orvane Quon leaves it alone.");
    return refusalOf(platform::parentResolved(given), name);
}

Expected<HomeTrash::Back, QString> HomeTrash::Settings::moveOne(const QString &given) const
{
    if (const std::optional<QString> refused = refusal(given))
        return unexpected(*refused);
    const QString lexical = platform::lexicalPath(given);
    const QString name = platform::itemName(lexical);
    const auto gone = [&] {
        return homeChanged() ? tools::PathDoor::wayChanged(name)
                             : name + QStringLiteral(" is no longer there.");
    };
    const auto failed = [&name](const platform::SystemError &error) -> QString {
        return name + QStringLiteral(" could not be moved to the Trash: ") + error.description() + u'.';
    };

    // The one resolution: the folder opened without links; the rules judge where the descriptor is.
    auto opened = platform::openFolderRefusingLinks(platform::resolvedPath(platform::parentPath(lexical)));
    if (const int *error = std::get_if<int>(&opened)) {
        if (*error == ENOENT || *error == ENOTDIR || *error == ELOOP)
            return unexpected(gone());
        return unexpected(failed(platform::SystemError { *error }));
    }
    const FolderRef folder = std::get<FolderRef>(std::move(opened));
    const std::optional<QString> folderPath = folder->currentPath();
    const std::optional<platform::FileIdentity> folderIdentity = folder->identity();
    if (!folderPath || !folderIdentity)
        return unexpected(gone());
    if (const std::optional<QString> refused = refusalOf(platform::joinPath(*folderPath, name), name))
        return unexpected(*refused);
    const Expected<QByteArray, QString> bytes = bytesOf(name, *folder);
    if (!bytes)
        return unexpected(bytes.error());
    if (!folder->entryIdentity(*bytes))
        return unexpected(gone());
    // Items on FUSE or network file systems are not on this machine: never moved.
    if (!platform::isOnThisMachine(fileSystemOf(folder->descriptor())))
        return unexpected(name + QStringLiteral(" is not on this computer, so Orvane Quon leaves it alone."));

    Expected<platform::TrashedItem, platform::SystemError> trashed
        = std::holds_alternative<Scope::MacTrash>(place)
        ? trash.trash(*folder, *folderPath, *bytes, now())
        : platform::FreedesktopTrash::moveIntoFolder(
            *folder, *bytes,
            platform::lexicalPath(platform::urlPath(std::get<Scope::StandInTrash>(place).folder)));
    if (!trashed && trashed.error().code == ESTALE)
        return unexpected(
            name
            + QStringLiteral(" could not be moved to the Trash: the Trash folder is not the one it "
                             "was when Orvane Quon started (a link or another folder took its "
                             "place), so nothing was moved."));
    if (!trashed)
        return unexpected(failed(trashed.error()));
    return Back { *folderPath, *folderIdentity, *bytes, std::move(trashed).value() };
}

QCoro::Task<std::optional<QString>> HomeTrash::refusal(QString path)
{
    return m_state.run([this, path](State &) { return m_settings.refusal(path); });
}

QCoro::Task<Expected<QString, QString>> HomeTrash::trashItem(QString path)
{
    return m_state.run([this, path](State &) -> Expected<QString, QString> {
        const Expected<Back, QString> moved = m_settings.moveOne(path);
        if (!moved)
            return unexpected(moved.error());
        return moved->trashed.path();
    });
}

QCoro::Task<HomeTrash::Receipt> HomeTrash::moveToTrash(QStringList paths)
{
    return m_state.run([this, paths](State &state) {
        Kept kept { Receipt { QUuid::createUuid(), {}, {} }, {} };
        for (const QString &path : paths) {
            Expected<Back, QString> moved = m_settings.moveOne(path);
            if (!moved) {
                kept.receipt.refused.insert(path, moved.error());
                continue;
            }
            kept.receipt.moved.append(Moved { path, moved->trashed.path() });
            kept.back.append(std::move(moved).value());
        }
        if (!kept.receipt.moved.isEmpty())
            state.undoable.append(kept);
        return kept.receipt;
    });
}

QCoro::Task<QStringList> HomeTrash::putBack(QUuid id)
{
    return m_state.run([id](State &state) {
        QStringList restored;
        const auto found = std::find_if(state.undoable.begin(), state.undoable.end(),
                                        [&id](const Kept &kept) { return kept.receipt.id == id; });
        if (found == state.undoable.end())
            return restored;
        const Kept kept = *found;
        state.undoable.erase(found);
        for (qsizetype i = 0; i < kept.receipt.moved.size(); ++i) {
            const Back &back = kept.back[i];
            // The folder it left, or one made in its place when it is gone; never another one (a link
            // or a folder moved there since).
            const bool existed
                = std::holds_alternative<FolderRef>(platform::openFolderRefusingLinks(back.folder));
            auto opened = platform::openOrMakeFolder(back.folder);
            if (std::holds_alternative<int>(opened))
                continue;
            const FolderRef &folder = std::get<FolderRef>(opened);
            if (existed && folder->identity() != back.folderIdentity)
                continue;
            if (platform::FreedesktopTrash::restore(back.trashed, *folder, back.name))
                restored.append(kept.receipt.moved[i].from);
        }
        return restored;
    });
}

} // namespace orvane::live
