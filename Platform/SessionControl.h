// Stands in for the screen and power calls of macOS (display sleep, the lock-screen chord, the screen
// saver engine, the power manager's system sleep, System Events' restart, shut down and log out) with
// the Linux facilities that do each job:
//   - locking: logind's Lock of the user's own session, and its LockedHint;
//   - the displays: X11's DPMS extension (forced off, and its power level);
//   - the screen saver: GNOME's org.gnome.ScreenSaver, else org.freedesktop.ScreenSaver (session bus);
//   - sleep: logind's CanSuspend and Suspend;
//   - restart, shut down, log out: GNOME's session manager, which lets apps ask to save first.
#pragma once

#include "Platform/BusAddresses.h"

#include <QString>

#include <optional>

namespace orvane::platform {

class SessionControl {
public:
    enum class Answer {
        done,
        absent, // the facility does not exist here
        failed, // it was asked and refused or did not answer
    };
    enum class Ending { restart, shutDown, logOut };

    virtual ~SessionControl() = default;

    virtual Answer lockSession() = 0;
    virtual std::optional<bool> isSessionLocked() = 0;
    virtual Answer sleepDisplays() = 0;
    virtual std::optional<bool> areDisplaysAsleep() = 0;
    virtual Answer startScreenSaver() = 0;
    virtual std::optional<bool> isScreenSaverActive() = 0;
    // logind's answer: "yes", "no", "challenge" or "na"; none when logind cannot be asked.
    virtual std::optional<QString> canSuspend() = 0;
    virtual Answer suspend() = 0;
    virtual Answer endSession(Ending ending) = 0;
};

// The buses of this session (or `buses`) and the X display of $DISPLAY; each call waits at most
// `timeoutMs`.
class LinuxSessionControl final : public SessionControl {
public:
    explicit LinuxSessionControl(int timeoutMs = 5000, BusAddresses buses = {});
    Answer lockSession() override;
    std::optional<bool> isSessionLocked() override;
    Answer sleepDisplays() override;
    std::optional<bool> areDisplaysAsleep() override;
    Answer startScreenSaver() override;
    std::optional<bool> isScreenSaverActive() override;
    std::optional<QString> canSuspend() override;
    Answer suspend() override;
    Answer endSession(Ending ending) override;

private:
    int m_timeoutMs;
    BusAddresses m_buses;
};

} // namespace orvane::platform
