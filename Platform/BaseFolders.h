// The freedesktop base folders: where the desktop's programs keep their data, configuration and cache,
// as $XDG_DATA_HOME, $XDG_DATA_DIRS, $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS and $XDG_CACHE_HOME name them.
// The base-folder rules count only absolute paths: a relative one is passed over, so that what is read
// never depends on the folder the program happened to be started in.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace orvane::platform {

struct BaseFolders {
    QString dataHome; // by default ~/.local/share
    QStringList dataDirs; // by default /usr/local/share, /usr/share
    QString configHome; // by default ~/.config
    QStringList configDirs; // by default /etc/xdg
    QString cacheHome; // by default ~/.cache

    using Environment = std::function<QString(const char *name)>;
    // The folders `environment` names, each path clean, for the home folder `home`: a variable that names
    // no absolute path gives its default under `home`; a list keeps its absolute entries in their order,
    // and with none it is the system's default.
    static BaseFolders from(const QString &home, const Environment &environment);
    // The folders this process's environment names, the defaults under `home`.
    static BaseFolders read(const QString &home);
    // The folders of the home folder `home`: this process's (`read`) for the real home folder
    // (`isUserHome`), else, in a sandbox, the defaults under it, which the desktop's variables do not
    // speak of.
    static BaseFolders of(const QString &home);
    bool operator==(const BaseFolders &) const = default;
};

} // namespace orvane::platform
