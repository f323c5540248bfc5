// Stands in for the power manager's keep-awake assertions. A hold is a logind inhibitor lock in "block"
// mode ("sleep", or "sleep:idle" with the display), whose file descriptor is kept open for as long as the
// hold lasts; in a GNOME session also the session manager's inhibitor (suspend, and idle with the
// display), which GNOME's own idle suspend and screen blanking obey. Neither has a time-out: the caller
// ends a timed hold itself.
#pragma once

#include "Platform/BusAddresses.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvane::platform {

// One hold; releasing it (destroying it) closes the lock and withdraws the session's inhibitor.
class AwakeHold {
public:
    virtual ~AwakeHold() = default;
};

class AwakeHolds {
public:
    virtual ~AwakeHolds() = default;
    // Takes a hold under `why`; null when logind gave no lock.
    virtual std::unique_ptr<AwakeHold> take(bool display, const QString &why) = 0;
    // Whether this process's lock named `why` is still listed; none when the list cannot be read.
    virtual std::optional<bool> isListed(const QString &why) = 0;
};

class LogindAwakeHolds final : public AwakeHolds {
public:
    // On this machine's buses, or on `buses`.
    explicit LogindAwakeHolds(int timeoutMs = 2000, BusAddresses buses = {});
    std::unique_ptr<AwakeHold> take(bool display, const QString &why) override;
    std::optional<bool> isListed(const QString &why) override;

private:
    int m_timeoutMs;
    BusAddresses m_buses;
};

} // namespace orvane::platform
