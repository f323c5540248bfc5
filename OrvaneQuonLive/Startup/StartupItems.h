// Turns one of the user's own startup items off by moving its file out of the folder the session
// starts it from into the support folder's "Turned Off" folder, and back on by moving it back. Only
// the file moves: nothing is stopped, unloaded or started here.
//
// On the real home folder the startup items are the user's XDG autostart entries
// (~/.config/autostart/*.desktop); a sandbox keeps the macOS-shaped "Library/LaunchAgents" with its
// ".plist" files. A user entry that shadows a system entry of the same name (in /etc/xdg/autostart)
// is not the user's own item: moving it away would turn the system-wide entry back on, so it is refused.
// Nothing ever replaces a file, in either direction.
//
// An actor: its operations run one at a time on its own executor; callers await them.
#pragma once

#include "OrvaneSpec/Concurrency/Isolated.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <variant>

namespace orvane::live {

class StartupItems {
public:
    struct TurnedOff {
        QString kept; // where the file is kept now, inside the turned-off folder
        bool operator==(const TurnedOff &) const = default;
    };
    struct Refused {
        QString sentence;
        bool operator==(const Refused &) const = default;
    };
    using Outcome = std::variant<TurnedOff, Refused>;

    struct Options {
        QString agents; // the folder the session starts the user's items from
        QString turnedOff; // the support folder's "Turned Off"
        QString ending = QStringLiteral(".plist");
        // Folders of system items that a user item of the same name shadows.
        QStringList systemFolders;
    };

    // The user's XDG autostart entries, shadowing those of the system folders (`platform::AutostartFolders`).
    static Options ofHomeFolder(const QString &support);
    // A sandbox's "Library/LaunchAgents".
    static Options ofSandbox(const QString &home, const QString &support);

    explicit StartupItems(Options options);

    QCoro::Task<Outcome> turnOff(QString path);
    // True when the file is back at `to`.
    QCoro::Task<bool> turnBackOn(QString from, QString to);

    static QString notYours();

private:
    struct Settings {
        QString agents;
        QString turnedOff;
        QString ending;
        QStringList systemFolders;

        Outcome turnOff(const QString &path) const;
        bool turnBackOn(const QString &from, const QString &to) const;
    };
    struct State { };

    const Settings m_settings;
    Isolated<State> m_state; // last: destroyed first
};

} // namespace orvane::live
