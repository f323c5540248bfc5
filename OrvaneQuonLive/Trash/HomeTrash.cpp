#include "OrvaneQuonLive/Trash/HomeTrash.h"

#include "OrvaneQuonLive/Sandbox/Sandboxes.h"
#include "OrvaneQuonLive/Trash/TrashNames.h"
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace orvane {

namespace {

QString nameOf(const QString &path)
{
    const QString lexical = platform::lexicalPath(path);
    return lexical.mid(lexical.lastIndexOf(u'/') + 1);
}

bool isInsideOrIs(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// Apps the app folders hold: Mac app bundles, and on Linux desktop entries and AppImages.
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
        real.append(Sandboxes::realPath(path));
    return real;
}

} // namespace

size_t qHash(const HomeTrash::Receipt &receipt, size_t seed)
{
    size_t refused = 0;
    for (auto it = receipt.refused.constBegin(); it != receipt.refused.constEnd(); ++it)
        refused ^= hashFields(0, it.key(), it.value());
    return hashFields(seed, receipt.id, receipt.moved.size(), receipt.moved, refused);
}

HomeTrash::HomeTrash(Options options)
    : m_settings { Sandboxes::realPath(options.home), realPaths(options.appFolders),
                   std::move(options.place),          realPaths(options.standardFolders),
                   std::move(options.trash),          std::move(options.now) }
{
}

QStringList HomeTrash::macStandardFolders(const QString &home)
{
    QStringList folders;
    for (const char *name :
         { "Desktop", "Documents", "Downloads", "Pictures", "Movies", "Music", "Applications" })
        folders.append(platform::joinPath(home, QString::fromLatin1(name)));
    return folders;
}

QStringList HomeTrash::userStandardFolders(const QString &home)
{
    const QStandardPaths::StandardLocation locations[] = {
        QStandardPaths::DesktopLocation,     QStandardPaths::DocumentsLocation,
        QStandardPaths::DownloadLocation,    QStandardPaths::PicturesLocation,
        QStandardPaths::MoviesLocation,      QStandardPaths::MusicLocation,
        QStandardPaths::PublicShareLocation, QStandardPaths::TemplatesLocation,
    };
    const QString cleanHome = platform::lexicalPath(home);
    QStringList folders;
    for (const QStandardPaths::StandardLocation location : locations) {
        const QString path = QStandardPaths::writableLocation(location);
        // xdg-user-dirs turns a folder off by naming the home folder itself.
        if (!path.isEmpty() && platform::lexicalPath(path) != cleanHome)
            folders.append(platform::lexicalPath(path));
    }
    folders.append(platform::joinPath(cleanHome, QStringLiteral("Applications")));
    return folders;
}

QString HomeTrash::Settings::itemPath(const QString &given) const
{
    return platform::parentResolved(given);
}

std::optional<QString> HomeTrash::Settings::refusal(const QString &given) const
{
    const QString real = itemPath(given);
    const QString name = nameOf(given);
    for (const QString &folder : appFolders) {
        if (real.startsWith(folder + u'/') && isAppName(real))
            return std::nullopt;
    }
    if (!real.startsWith(home + u'/'))
        return name + QStringLiteral(" is not in your home folder, so Orvane Quon leaves it alone.");
    for (const QString &library : Sandboxes::libraryFolders()) {
        if (isInsideOrIs(real, platform::joinPath(home, library)))
            return name + QStringLiteral(" is in your Library, where apps keep their own files.");
    }
    if (standardFolders.contains(real))
        return name + QStringLiteral(" is one of your Mac's own folders.");
    return std::nullopt;
}

Expected<FreedesktopTrash::Trashed, QString> HomeTrash::Settings::moveOne(const QString &given) const
{
    const QString item = itemPath(given);
    const QString name = nameOf(given);
    const auto failed = [&name](const platform::SystemError &error) -> QString {
        return name + QStringLiteral(" could not be moved to the Trash: ") + error.description() + u'.';
    };
    if (std::holds_alternative<Scope::MacTrash>(place)) {
        Expected<FreedesktopTrash::Trashed, platform::SystemError> trashed = trash.trash(item, now());
        if (!trashed)
            return unexpected(failed(trashed.error()));
        return std::move(trashed).value();
    }

    const QString folder
        = platform::lexicalPath(platform::urlPath(std::get<Scope::StandInTrash>(place).folder));
    if (!QDir().mkpath(folder))
        return unexpected(name + QStringLiteral(" could not be moved to the Trash: the folder ") + folder
                          + QStringLiteral(" could not be made."));
    for (int attempt = 1; attempt <= trashNames::mostAttempts; ++attempt) {
        const QString target = platform::joinPath(folder, trashNames::candidate(nameOf(item), attempt));
        const int moved = platform::moveWithoutReplacing(item, target);
        if (moved == 0)
            return FreedesktopTrash::Trashed { target, QString() };
        if (moved != EEXIST)
            return unexpected(failed(platform::SystemError { moved }));
    }
    return unexpected(failed(platform::SystemError { EEXIST }));
}

QCoro::Task<std::optional<QString>> HomeTrash::refusal(QString path)
{
    return m_state.run([this, path](State &) { return m_settings.refusal(path); });
}

QCoro::Task<Expected<QString, QString>> HomeTrash::trashItem(QString path)
{
    return m_state.run([this, path](State &) -> Expected<QString, QString> {
        if (const std::optional<QString> refused = m_settings.refusal(path))
            return unexpected(*refused);
        Expected<FreedesktopTrash::Trashed, QString> trashed = m_settings.moveOne(path);
        if (!trashed)
            return unexpected(trashed.error());
        return trashed->to;
    });
}

QCoro::Task<HomeTrash::Receipt> HomeTrash::moveToTrash(QStringList paths)
{
    return m_state.run([this, paths](State &state) {
        Kept kept { Receipt { QUuid::createUuid(), {}, {} }, {} };
        for (const QString &path : paths) {
            if (const std::optional<QString> refused = m_settings.refusal(path)) {
                kept.receipt.refused.insert(path, *refused);
                continue;
            }
            const QString item = m_settings.itemPath(path);
            if (!platform::itemExists(item)) {
                kept.receipt.refused.insert(path, nameOf(path) + QStringLiteral(" is no longer there."));
                continue;
            }
            // Items on FUSE or network file systems are not on this machine: never moved.
            if (!platform::isOnThisMachine(platform::fileSystemKind(platform::parentPath(item)))) {
                kept.receipt.refused.insert(
                    path,
                    nameOf(path) + QStringLiteral(" is not on this Mac, so Orvane Quon leaves it alone."));
                continue;
            }
            const Expected<FreedesktopTrash::Trashed, QString> trashed = m_settings.moveOne(path);
            if (!trashed) {
                kept.receipt.refused.insert(path, trashed.error());
                continue;
            }
            kept.receipt.moved.append(Moved { path, trashed->to });
            kept.back.insert(trashed->to, Back { item, trashed->infoFile });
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
        for (const Moved &moved : kept.receipt.moved) {
            if (!platform::itemExists(moved.to))
                continue;
            const Back back = kept.back.value(moved.to);
            QDir().mkpath(platform::parentPath(back.place));
            if (FreedesktopTrash::restore({ moved.to, back.infoFile }, back.place))
                restored.append(moved.from);
        }
        return restored;
    });
}

} // namespace orvane
