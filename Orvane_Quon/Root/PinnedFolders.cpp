/*
 * Keeps the user's pinned folders in memory and mirrors each change to the settings store. New
 * pins pass the test in canPin, which works on resolved paths, so that a link and its target count
 * as one folder. Adding or replacing changes the list first, writes it, and puts the old list back
 * if the store refuses; pathsChanged follows only a list that was kept.
 */
#include "Orvane_Quon/Root/PinnedFolders.h"

#include "Platform/ContentTypes.h"
#include "Platform/FileNames.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::quon {

namespace {

// A folder shown as a single file: its extension names a package or bundle type, or it has the
// layout of a macOS bundle (an extension and "Contents/Info.plist" inside), as application bundles in a
// macOS-shaped sandbox folder have.
bool isPackage(const QFileInfo &folder)
{
    // The extension is tested before the disk is touched: a plain folder such as "Photos" is never
    // a package, even with a Contents/Info.plist inside.
    const QString extension = platform::extensionOf(folder.fileName());
    if (extension.isEmpty())
        return false;
    if (QFileInfo::exists(folder.absoluteFilePath() + QStringLiteral("/Contents/Info.plist")))
        return true;
    const auto type = platform::ContentType::forExtension(extension);
    return type
        && (type->conformsTo(QStringLiteral("com.apple.package"))
            || type->conformsTo(QStringLiteral("com.apple.bundle")));
}

} // namespace

PinnedFolders::PinnedFolders(SettingsStore &store, const QString &home, const QStringList &standard,
                             QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_home(normalised(home))
    , m_paths(store.strings(settingsKey::pinnedFolders).value_or(QStringList()))
{
    for (const QString &folder : standard)
        m_standard.append(normalised(folder));
}

QString PinnedFolders::normalised(const QString &path)
{
    if (!path.isEmpty()) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        if (!resolved.isEmpty())
            return resolved;
    }
    if (path.size() >= 2 && path.endsWith(u'/'))
        return path.chopped(1);
    return path;
}

bool PinnedFolders::setPaths(const QStringList &paths)
{
    // The write takes its list from m_paths, so the new list has to be in place first; the old one
    // is held here for the way back.
    const QStringList before = std::exchange(m_paths, paths);
    if (!write()) {
        m_paths = before;
        return false;
    }
    emit pathsChanged();
    return true;
}

bool PinnedFolders::canPin(const QString &path) const
{
    const QString folder = normalised(path);
    const std::optional<QString> inHome = platform::pathInside(folder, m_home);
    if (!inHome)
        return false;
    // Both sides are normalised, so a standard folder reached through a link is refused too.
    if (m_standard.contains(folder))
        return false;
    const QFileInfo info(folder);
    if (!info.isDir() || isPackage(info))
        return false;
    const QString &inside = *inHome;
    const QStringList parts = inside.split(u'/', Qt::SkipEmptyParts);
    // Only the parts below the home folder count: "Projects/.git/hooks" is refused for its second
    // part, while a dot folder above the home folder does no harm.
    for (const QString &part : parts) {
        if (part.startsWith(u'.'))
            return false;
    }
    return !platform::isSameOrInside(inside, QStringLiteral("Library"));
}

bool PinnedFolders::pin(const QString &path)
{
    const QString folder = normalised(path);
    if (!canPin(folder) || m_paths.contains(folder))
        return false;
    m_paths.append(folder);
    if (!write()) {
        m_paths.removeLast();
        return false;
    }
    emit pathsChanged();
    return true;
}

void PinnedFolders::unpin(const QString &path)
{
    const QString folder = normalised(path);
    // Stored entries may be unresolved, so each is compared with the path as given as well as with
    // its resolved form.
    m_paths.removeIf([&](const QString &entry) { return entry == folder || entry == path; });
    (void)write(); // what is left of a stored list is storable
    emit pathsChanged();
}

bool PinnedFolders::write()
{
    return m_store.setStrings(m_paths, settingsKey::pinnedFolders);
}

} // namespace orvane::quon
