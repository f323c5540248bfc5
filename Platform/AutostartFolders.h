// The freedesktop autostart folders of the user this process runs as: the user's own, whose entries
// shadow those of the same name in each system folder, and the system folders in their order of
// preference.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane::platform {

struct BaseFolders;

struct AutostartFolders {
    QString own; // $XDG_CONFIG_HOME/autostart, by default ~/.config/autostart
    QStringList everyone; // "autostart" in each $XDG_CONFIG_DIRS folder, by default /etc/xdg/autostart

    // The folders below the base folders `base` (Platform/BaseFolders.h), which pass over a relative path.
    static AutostartFolders in(const BaseFolders &base);
    // The folders of this process's environment ($HOME, $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS).
    static AutostartFolders read();
    bool operator==(const AutostartFolders &) const = default;
};

} // namespace orvane::platform
