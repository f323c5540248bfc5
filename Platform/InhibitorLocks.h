// Stands in for IOPMCopyAssertionsByProcess, the power assertions with which apps keep the computer or its
// display awake. Linux keeps such locks in logind (org.freedesktop.login1.Manager.ListInhibitors on
// the system bus); GNOME's session manager also lists the inhibitors that apps took through it
// (org.gnome.SessionManager.GetInhibitors on the session bus), which block the screen saver and
// suspend without a logind lock. Neither gives the time a lock was taken.
#pragma once

#include "Platform/BusAddresses.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::platform {

// One lock as logind lists it.
struct Inhibitor {
    QString what; // colon-separated: "sleep", "idle", "shutdown", "handle-lid-switch", …
    QString who; // the name the taker gave
    QString why; // the reason the taker gave
    QString mode; // "block" or "delay"
    quint32 uid = 0;
    quint32 pid = 0; // 0 when the lister gives none (GNOME's inhibitors)

    bool operator==(const Inhibitor &) const = default;
};

class InhibitorReader {
public:
    virtual ~InhibitorReader() = default;
    // Every lock, or none when logind cannot be asked.
    virtual std::optional<QList<Inhibitor>> read() const = 0;
};

// Asks logind, then GNOME's session manager when the session has one (on `buses`); each call waits at
// most `timeoutMs`. Safe to call from any thread.
class LogindInhibitors final : public InhibitorReader {
public:
    explicit LogindInhibitors(int timeoutMs = 1000, BusAddresses buses = {});
    std::optional<QList<Inhibitor>> read() const override;

private:
    int m_timeoutMs;
    BusAddresses m_buses;
};

} // namespace orvane::platform
