// Stands in for NSProcessInfo.isLowPowerModeEnabled: the desktop's power saving, which Linux keeps in
// power-profiles-daemon. Its active profile "power-saver" is low power; without the daemon it is off.
#pragma once

#include <QString>

#include <optional>

namespace orvane::platform {

class LowPowerMode {
public:
    virtual ~LowPowerMode() = default;
    // Asked anew on each call.
    virtual bool isOn() const = 0;
};

// Whether a power profile's name is the power saver.
bool isPowerSaver(const QString &activeProfile);

// Reads ActiveProfile on the system bus from "org.freedesktop.UPower.PowerProfiles", else from its
// older name "net.hadess.PowerProfiles" (Debian 12's 0.12), waiting at most `timeoutMs` for each.
// `busAddress`: the machine's system bus when none.
class PowerProfilesLowPower final : public LowPowerMode {
public:
    explicit PowerProfilesLowPower(int timeoutMs = 250, std::optional<QString> busAddress = std::nullopt);
    bool isOn() const override;

private:
    int m_timeoutMs;
    std::optional<QString> m_busAddress;
};

} // namespace orvane::platform
