/*
 * Turns the five XDG variables into clean absolute paths: `from` does the work through whichever
 * lookup it is handed, while `read` and `of` only choose that lookup, the real environment or one
 * that answers empty for each name.
 */
#include "Platform/BaseFolders.h"

#include "Platform/UserFolders.h"

#include <QDir>

namespace orvane::platform {

namespace {

QString homeFolder(const QString &named, const QString &home, const char *fallback)
{
    // An unset variable arrives as an empty string, which is not absolute, so it takes the
    // fallback just as a relative value does.
    return QDir::cleanPath(QDir::isAbsolutePath(named) ? named : home + u'/' + QLatin1String(fallback));
}

QStringList folderList(const QString &named, const QStringList &fallback)
{
    QStringList folders;
    // "/a::b:/c/" gives /a and /c: the empty part is skipped and the relative one dropped.
    // Duplicates stay.
    for (const QString &folder : named.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.append(QDir::cleanPath(folder));
    return folders.isEmpty() ? fallback : folders;
}

} // namespace

BaseFolders BaseFolders::from(const QString &home, const Environment &environment)
{
    return { homeFolder(environment("XDG_DATA_HOME"), home, ".local/share"),
             folderList(environment("XDG_DATA_DIRS"),
                        { QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share") }),
             homeFolder(environment("XDG_CONFIG_HOME"), home, ".config"),
             folderList(environment("XDG_CONFIG_DIRS"), { QStringLiteral("/etc/xdg") }),
             homeFolder(environment("XDG_CACHE_HOME"), home, ".cache") };
}

BaseFolders BaseFolders::read(const QString &home)
{
    return from(home, [](const char *name) { return qEnvironmentVariable(name); });
}

BaseFolders BaseFolders::of(const QString &home)
{
    return isUserHome(home) ? read(home) : from(home, [](const char *) { return QString(); });
}

} // namespace orvane::platform
