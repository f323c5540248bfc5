// Which files are installers: the disk images and packages of the Mac's kind, and this computer's
// packages (.deb, .rpm), sandboxed apps' bundles and references (.flatpak, .flatpakref, .snap),
// self-extracting installers (.run) and AppImages that have not been put where AppImage apps live.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane::platform {

// The installers' extensions, lower case, without the dot, the Mac's first: "dmg", "pkg", "mpkg",
// "deb", "rpm", "appimage", "flatpakref", "flatpak", "snap", "run".
const QStringList &installerExtensions();
// The same but for AppImages, which are installers only outside `appImageFolder`.
const QStringList &installerExtensionsButAppImages();
// The extension that makes an AppImage ("appimage", any case).
QString appImageExtension();
// The folder of a home folder that holds the person's AppImage apps: its "Applications".
QString appImageFolder(const QString &home);
// Whether the file at `path` of the home folder `home` is an installer by its name and folder.
bool isInstaller(const QString &path, const QString &home);
// The kinds as a text names them, one for each family: ".dmg", ".pkg", ".deb", ".rpm", ".AppImage",
// ".flatpak", ".snap", ".run".
const QStringList &installerKindNames();

} // namespace orvane::platform
