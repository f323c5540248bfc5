/*
 * Derives the autostart folders from the base folders, keeping the system folders in the order
 * given.
 */
#include "Platform/AutostartFolders.h"

#include "Platform/BaseFolders.h"
#include "Platform/UserFolders.h"

#include <QDir>

namespace orvane::platform {

namespace {

// Cleaning drops doubled separators, so "/etc/xdg/" gives "/etc/xdg/autostart" and equal folders
// compare equal.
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

AutostartFolders AutostartFolders::read()
{
    return in(BaseFolders::read(userHome()));
}

} // namespace orvane::platform
