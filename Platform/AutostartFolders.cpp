#include "Platform/AutostartFolders.h"

#include "Platform/BaseFolders.h"
#include "Platform/UserFolders.h"

#include <QDir>

namespace orvane::platform {

namespace {

QString autostartIn(const QString &folder)
{
    return QDir::cleanPath(folder + QStringLiteral("/autostart"));
}

} // namespace

AutostartFolders AutostartFolders::in(const BaseFolders &base)
{
    AutostartFolders folders;
    folders.own = autostartIn(base.configHome);
    for (const QString &folder : base.configDirs)
        folders.everyone.append(autostartIn(folder));
    return folders;
}

AutostartFolders AutostartFolders::from(const QString &home, const QString &configHome,
                                        const QString &configDirs)
{
    return in(BaseFolders::from(home, [&](const char *name) {
        const QLatin1String variable(name);
        return variable == QLatin1String("XDG_CONFIG_HOME") ? configHome
            : variable == QLatin1String("XDG_CONFIG_DIRS")  ? configDirs
                                                            : QString();
    }));
}

AutostartFolders AutostartFolders::read()
{
    return in(BaseFolders::read(userHome()));
}

} // namespace orvane::platform
