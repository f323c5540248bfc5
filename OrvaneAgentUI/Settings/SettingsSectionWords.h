// The words of the Settings page's own sections: each permission's row and status, the routines switch
// and its helper, the line of the update check, and the ask-from-anywhere rows. Pure functions.
#pragma once

#include "OrvaneMachineUI/HotKey/HotKey.h"
#include "Platform/Permissions.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace orvane {
struct UpdateStatus;
}

namespace orvane::agentui {

struct PermissionWords {
    PermissionWords() = delete;

    static QString title(platform::Permission permission);
    static QString symbol(platform::Permission permission);
    static QString explanation(platform::Permission permission);
    static QString words(platform::PermissionStatus status); // "Allowed", "Not allowed", …
};

// The state of the helper that runs routines while the application is closed (an autostart entry).
struct RoutinesHelper {
    enum class State { failed, off, on, needsApproval };
    State state = State::off;
    QString reason; // why it failed

    bool operator==(const RoutinesHelper &) const = default;
};

struct RoutineSettingsWords {
    RoutineSettingsWords() = delete;

    static QString title(); // "Run routines when Orvane is closed"
    static QString sandbox();
    // The sentence under the switch; the lock's text wins when it is shown.
    static QString note(const RoutinesHelper &helper, const std::optional<QString> &lock, bool showsLock);
};

struct UpdateWords {
    UpdateWords() = delete;

    // The sentence of the update state; `version` is the running version. A check's time is written in
    // the locale's English form in the system's time zone.
    static QString line(const UpdateStatus &status, const QString &version, bool canInstall,
                        const QLocale &locale = QLocale());
    // Whether "Check Now" may be pressed.
    static bool canCheck(const UpdateStatus &status);
    // The status row's symbol.
    static QString symbol(const UpdateStatus &status);
};

struct AskAnywhereWords {
    AskAnywhereWords() = delete;

    // The shortcut row's sentence with a chooser. `shortcut`: what is registered now; `available`: whether
    // this desktop lets an app hold a global shortcut at all.
    static QString shortcutLine(const std::optional<QString> &shortcut, machineui::SummonShortcut choice,
                                bool available);
    // The one sentence without a chooser.
    static QString fixedLine(const std::optional<QString> &shortcut, bool available);
    // The selected-text row's sentence.
    static QString selectionLine(bool waiting, const std::optional<QString> &shortcut, bool presentation,
                                 const std::optional<QString> &lock);
};

} // namespace orvane::agentui
