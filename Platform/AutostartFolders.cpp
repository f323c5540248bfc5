#include "Platform/AutostartFolders.h"

#include "Platform/UserFolders.h"

#include <QDir>

namespace orvane::platform {

namespace {

QString autostartIn(const QString &folder)
{
    return QDir::cleanPath(folder + QStringLiteral("/autostart"));
}

} // namespace

AutostartFolders AutostartFolders::from(const QString &home, const QString &configHome,
                                        const QString &configDirs)
{
    AutostartFolders folders;
    folders.own
        = autostartIn(QDir::isAbsolutePath(configHome) ? configHome : home + QStringLiteral("/.config"));
    for (const QString &folder : configDirs.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.everyone.append(autostartIn(folder));
    if (folders.everyone.isEmpty())
        folders.everyone.append(autostartIn(QStringLiteral("/etc/xdg")));
    return folders;
}

AutostartFolders AutostartFolders::read()
{
    return from(userHome(), qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("XDG_CONFIG_DIRS"));
}

} // namespace orvane::platform
