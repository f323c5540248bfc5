// Stands in for the sleep timers that "pmset -g" prints: after how many idle minutes the machine sleeps
// and the display turns off. Linux keeps them in two places, both read here where present:
// - logind's idle action (IdleAction and IdleActionUSec of org.freedesktop.login1 over D-Bus, else
//   IdleAction= and IdleActionSec= of logind.conf and its drop-ins);
// - the desktop's own timers: GNOME's power plugin (sleep-inactive-ac-type and -timeout,
//   sleep-inactive-battery-type and -timeout) and the session's idle-delay, after which the screen
//   blanks, read through GIO's GSettings where their schema is installed.
// A timer no place sets stays unknown.
#pragma once

#include "Platform/ProcFs.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::platform {

// logind's idle action: what it does after how long without input.
struct LogindIdle {
    QByteArray action = "ignore"; // "ignore", "suspend", "hibernate", "hybrid-sleep", "lock", …
    quint64 afterMicroseconds = 30ull * 60 * 1'000'000; // logind's default: 30 minutes

    bool operator==(const LogindIdle &) const = default;
};

// The desktop's power settings; each absent where its schema or key is missing.
struct DesktopSleep {
    std::optional<QByteArray> acType; // "suspend", "hibernate", "nothing", "blank", …
    std::optional<qint64> acSeconds; // 0: never
    std::optional<QByteArray> batteryType;
    std::optional<qint64> batterySeconds;
    std::optional<qint64> idleDelaySeconds; // the screen blanks; 0: never

    bool operator==(const DesktopSleep &) const = default;
};

// Whole minutes, as macOS's timers count them; 0 means never.
struct SleepTimers {
    std::optional<int> sleepMinutes;
    std::optional<int> displaySleepMinutes;

    bool operator==(const SleepTimers &) const = default;
};

// A systemd time span ("30min", "1h 30min", "90", "2.5s") in microseconds; none when unreadable.
// "infinity" is none as well.
std::optional<quint64> parseTimeSpan(QByteArrayView text);

// The idle action of logind.conf's texts, read in order (the main file, then its drop-ins by name):
// later settings win; unset ones keep logind's defaults.
LogindIdle parseLogindConf(const QList<QByteArray> &texts);

// The machine sleeps after the shortest timer that makes it sleep (logind's idle action when it
// suspends or hibernates, the desktop's timer of the power source in use); 0 when every timer read says
// it never sleeps; unknown when none is read. The display turns off after the session's idle delay.
SleepTimers sleepTimers(const std::optional<LogindIdle> &logind, const std::optional<DesktopSleep> &desktop,
                        bool onBattery);

class SleepTimersReader {
public:
    virtual ~SleepTimersReader() = default;
    virtual SleepTimers read(bool onBattery) const = 0;
};

class LinuxSleepTimers final : public SleepTimersReader {
public:
    // This machine: logind over D-Bus, else logind.conf under `root`, and the installed schemas with the
    // user's settings. A made-up machine (`schemaFolder` given) never asks the live logind: its
    // logind.conf is read under `root`, and its desktop settings are the defaults of the compiled
    // schemas in that folder.
    explicit LinuxSleepTimers(SystemRoot root = SystemRoot(),
                              std::optional<QString> schemaFolder = std::nullopt, int timeoutMs = 1000);
    SleepTimers read(bool onBattery) const override;

    std::optional<LogindIdle> logind() const;
    std::optional<DesktopSleep> desktop() const;

private:
    SystemRoot m_root;
    std::optional<QString> m_schemaFolder;
    int m_timeoutMs;
};

} // namespace orvane::platform
