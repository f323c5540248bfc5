/*
 * Decides by name and folder alone whether a path is an installer; the disk is not read. AppImages
 * are kept apart from the other extensions because their folder counts too.
 */
#include "Platform/Installers.h"

#include "Platform/FileNames.h"

#include <algorithm>

namespace orvane::platform {

const QStringList &installerExtensions()
{
    static const QStringList extensions
        = installerExtensionsButAppImages() + QStringList { appImageExtension() };
    return extensions;
}

const QStringList &installerExtensionsButAppImages()
{
    // Lower case is needed here, as `isInstaller` lowers a path's extension before it looks it up.
    static const QStringList extensions { "dmg",        "pkg",     "mpkg", "deb", "rpm",
                                          "flatpakref", "flatpak", "snap", "run" };
    return extensions;
}

QString appImageExtension()
{
    return QStringLiteral("appimage");
}

QString appImageFolder(const QString &home)
{
    return home + QStringLiteral("/Applications");
}

bool isInstaller(const QString &path, const QString &home)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString extension = extensionOf(path.mid(slash + 1)).toLower();
    if (installerExtensionsButAppImages().contains(extension))
        return true;
    // Only the direct parent folder is compared: with home "/home/a",
    // "/home/a/Applications/x.AppImage" is no installer, but "/home/a/Applications/old/x.AppImage"
    // is. Without a slash the index is -1, which is raised to 0 for an empty folder.
    return extension == appImageExtension()
        && QStringView(path).left(std::max<qsizetype>(slash, 0)) != appImageFolder(home);
}

const QStringList &installerKindNames()
{
    static const QStringList names {
        ".dmg", ".pkg", ".deb", ".rpm", ".AppImage", ".flatpak", ".snap", ".run"
    };
    return names;
}

} // namespace orvane::platform
