#include "OrvaneDesign/Icons/SystemIcon.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneSpec/Json/JsonFile.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/DesktopApps.h"
#include "Platform/FileNames.h"
#include "Platform/LinkFiles.h"
#include "Platform/OnThisMachine.h"
#include "Platform/Paths.h"
#include "Platform/UserFolders.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMutex>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QUrl>
#include <QtGui/private/qiconloader_p.h>

#include <optional>

namespace orvane::design {

namespace {

QIcon searchedTheme(const QStringList &names)
{
    for (const QString &name : names) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return QIcon::fromTheme(QStringLiteral("text-x-generic"));
}

// The theme's icon for the first of the names it has, kept until Qt's icon loader takes up the theme
// again (another theme, other folders to look in): the files of one type ask for the same names, and
// each asking searched the theme's folders again.
QIcon themed(const QStringList &names)
{
    static constexpr qsizetype answersLimit = 512;
    static QMutex lock;
    static QHash<QString, QIcon> answers;
    static std::optional<uint> answersTheme;
    const uint theme = QIconLoader::instance()->themeKey();
    const QString key = names.join(u'\n');
    const QMutexLocker locked(&lock);
    if (answersTheme != theme) {
        answers.clear();
        answersTheme = theme;
    }
    if (const auto known = answers.constFind(key); known != answers.cend())
        return *known;
    const QIcon icon = searchedTheme(names);
    if (answers.size() >= answersLimit)
        answers.clear();
    answers.insert(key, icon);
    return icon;
}

QIcon mimeIcon(const QMimeType &mime)
{
    return themed({ mime.iconName(), mime.genericIconName(), QStringLiteral("text-x-generic") });
}

// The desktop entry of an application id ("org.gnome.Nautilus" or "org.gnome.Nautilus.desktop").
QString desktopEntry(const QString &id)
{
    const QString file = id.endsWith(QStringLiteral(".desktop")) ? id : id + QStringLiteral(".desktop");
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, file);
}

// The icon a desktop entry's text names: a picture's path as given, else the theme's picture of that name
// (the desktop's theme, the themes it inherits, hicolor); none when it names none that can be drawn.
std::optional<QIcon> namedIcon(QByteArrayView entryText)
{
    const std::optional<QHash<QString, QString>> keys = platform::desktopEntryKeys(entryText);
    const QString icon
        = keys ? platform::unescapeDesktopValue(keys->value(QStringLiteral("Icon"))) : QString();
    if (const QString picture = platform::themeIconFile(icon, QIcon::themeName()); !picture.isEmpty())
        return QIcon(picture);
    if (!icon.isEmpty() && !icon.contains(u'/') && QIcon::hasThemeIcon(icon))
        return QIcon::fromTheme(icon);
    return std::nullopt;
}

// The icon an application's desktop entry names, else the generic program icon.
QIcon entryIcon(const QString &entryPath)
{
    // Never a FIFO named like an entry: it would hold the thread that draws the icon. (An empty path
    // names nothing and is not read.)
    if (const Expected<QByteArray, FileReadFailure> text = readFileStart(entryPath, 1 << 20); text) {
        if (std::optional<QIcon> named = namedIcon(*text))
            return *named;
    }
    return themed({ QStringLiteral("application-x-executable") });
}

} // namespace

SystemIcon &SystemIcon::shared()
{
    static SystemIcon icons;
    return icons;
}

QIcon SystemIcon::iconOfFile(const QString &path)
{
    static const QMimeDatabase mimes;
    if (std::optional<QIcon> own = ownIcon(path))
        return *own;
    return mimeIcon(mimes.mimeTypeForFile(path));
}

std::optional<QIcon> SystemIcon::ownIcon(const QString &path)
{
    if (std::optional<QIcon> app = appEntryIcon(path))
        return app;
    return linkIcon(path);
}

std::optional<QIcon> SystemIcon::linkIcon(const QString &path)
{
    const platform::LinkFile kind = platform::linkFileOf(platform::itemName(path));
    if (kind == platform::LinkFile::none || !platform::isOnThisMachine(path))
        return std::nullopt;
    // Read as the previews read it (no wait on a FIFO, a regular file only, none larger than a link file
    // is), so that the icon and the preview never disagree on what the file is.
    const Expected<QByteArray, json::FileError> bytes = json::readFileWhole(path, platform::largestLinkFile);
    if (!bytes || !platform::linkContents(kind, *bytes).isLink)
        return std::nullopt;
    if (kind == platform::LinkFile::desktopEntry) {
        if (std::optional<QIcon> named = namedIcon(*bytes))
            return named;
    }
    // A web page's icon: what the desktop's file manager draws for an address one opens in the browser,
    // where its own type (an entry, a shortcut's text) would draw a text file.
    return themed({ QStringLiteral("text-html"), QStringLiteral("text-x-generic") });
}

std::optional<QIcon> SystemIcon::appEntryIcon(const QString &path)
{
    if (!path.endsWith(QStringLiteral(".desktop"))
        || !platform::ContentType::forPath(path).conformsTo(QStringLiteral("com.apple.application-bundle")))
        return std::nullopt;
    return entryIcon(path);
}

void SystemIcon::store(const QString &path, const QIcon &icon)
{
    if (m_cache.size() >= cacheLimit)
        m_cache.clear();
    m_cache.insert(path, icon);
}

QIcon SystemIcon::file(const QString &path, const std::optional<QString> &contentType)
{
    if (const auto found = m_cache.constFind(path); found != m_cache.constEnd())
        return *found;
    if (!appLibraries::isInsideLibrary(path) && QFileInfo::exists(path)) {
        const QIcon icon = m_reader(path);
        store(path, icon);
        return icon;
    }
    if (const auto owner = appLibraries::bundleID(path.section(u'/', -1, -1, QString::SectionSkipEmpty)))
        return app(*owner);
    if (contentType)
        return type(*contentType);
    const auto byExtension
        = platform::ContentType::forExtension(platform::extensionOf(path.section(u'/', -1)));
    return type(byExtension && byExtension->isDeclared() ? byExtension->identifier()
                                                         : QStringLiteral("public.data"));
}

QIcon SystemIcon::folder(const QString &path, const QString &home) const
{
    if (!home.isEmpty() && QFileInfo(path).isDir()) {
        // The home folder's standard folders have their own icons.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical == QFileInfo(home).canonicalFilePath())
            return themed({ QStringLiteral("user-home"), QStringLiteral("folder") });
        const platform::UserFolderPlaces folders = platform::UserFolderPlaces::of(home);
        const std::pair<QString, const char *> places[] = {
            { folders.desktop, "user-desktop" },      { folders.documents, "folder-documents" },
            { folders.downloads, "folder-download" }, { folders.pictures, "folder-pictures" },
            { folders.music, "folder-music" },        { folders.videos, "folder-videos" },
        };
        for (const auto &[place, icon] : places) {
            if (!place.isEmpty() && place != home && QFileInfo(place).canonicalFilePath() == canonical)
                return themed({ QString::fromLatin1(icon), QStringLiteral("folder") });
        }
    }
    return themed({ QStringLiteral("folder") });
}

QIcon SystemIcon::app(const QString &desktopId) const
{
    return entryIcon(desktopEntry(desktopId));
}

QIcon SystemIcon::type(const QString &identifier) const
{
    static const QMimeDatabase mimes;
    const auto type = platform::ContentType::withIdentifier(identifier);
    if (type && type->conformsTo(QStringLiteral("public.folder")))
        return themed({ QStringLiteral("folder") });
    if (type && !type->mimeType().isEmpty())
        return mimeIcon(mimes.mimeTypeForName(type->mimeType()));
    if (type && type->conformsTo(QStringLiteral("com.apple.application")))
        return themed({ QStringLiteral("application-x-executable") });
    return themed({ QStringLiteral("text-x-generic") });
}

int SystemIcon::warm(const QStringList &paths)
{
    QStringList wanted;
    for (const QString &path : paths) {
        if (!m_cache.contains(path) && !appLibraries::isInsideLibrary(path) && !wanted.contains(path))
            wanted.append(path);
    }
    int read = 0;
    for (const QString &path : wanted) {
        if (!QFileInfo::exists(path))
            continue;
        store(path, m_reader(path));
        ++read;
    }
    return read;
}

SystemIconImages::SystemIconImages()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}

QIcon SystemIconImages::icon(const QString &id, const QString &home)
{
    const QString kind = id.section(u'/', 0, 0);
    const QString rest = QUrl::fromPercentEncoding(id.section(u'/', 1).toUtf8());
    SystemIcon &icons = SystemIcon::shared();
    if (kind == QStringLiteral("file"))
        return icons.file(rest, std::nullopt);
    if (kind == QStringLiteral("folder"))
        return icons.folder(rest, home);
    if (kind == QStringLiteral("app"))
        return icons.app(rest);
    if (kind == QStringLiteral("theme")) {
        // "drive-harddisk-solidstate", else "drive-harddisk", else "drive".
        QStringList names { rest };
        for (QString name = rest; name.contains(u'-');)
            names.append(name = name.section(u'-', 0, -2));
        return themed(names);
    }
    return icons.type(rest);
}

QPixmap SystemIconImages::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(32, 32);
    const QPixmap pixmap = icon(id, m_home).pixmap(wanted);
    if (size)
        *size = pixmap.size();
    return pixmap;
}

SystemIcons::SystemIcons(QQmlEngine *engine)
    : m_engine(engine)
{
}

SystemIcons *SystemIcons::create(QQmlEngine *engine, QJSEngine *)
{
    return new SystemIcons(engine);
}

bool SystemIcons::drawable(const QString &source) const
{
    // The id Qt Quick hands the provider for this address.
    const QUrl address(source);
    if (address.scheme() != QStringLiteral("image") || address.host() != QStringLiteral("systemicon"))
        return false;
    const QString id = address.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
    const auto *images = m_engine
        ? dynamic_cast<SystemIconImages *>(m_engine->imageProvider(QStringLiteral("systemicon")))
        : nullptr;
    return !SystemIconImages::icon(id, images ? images->home() : QString()).isNull();
}

} // namespace orvane::design
