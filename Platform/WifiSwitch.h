// Stands in for CoreWLAN's power switch of the Wi-Fi interface: NetworkManager's radio switch
// (WirelessEnabled on org.freedesktop.NetworkManager, system bus). Turning it on or off goes through
// polkit, which may refuse or ask for an administrator.
#pragma once

#include <QString>

#include <optional>

namespace orvane::platform {

class WifiSwitch {
public:
    enum class Change {
        done,
        noManager, // NetworkManager does not run
        noDevice, // the computer has no Wi-Fi device
        notAuthorized, // polkit refused (an administrator would have to allow it)
        failed,
    };

    virtual ~WifiSwitch() = default;
    // Whether the radio is on; none without NetworkManager or without a Wi-Fi device.
    virtual std::optional<bool> isOn() = 0;
    virtual Change turn(bool on) = 0;
};

// NetworkManager over the system bus (`busAddress`: the environment's when none); each call waits at most
// `timeoutMs`. Any thread.
class NetworkManagerWifi final : public WifiSwitch {
public:
    explicit NetworkManagerWifi(int timeoutMs = 5000, std::optional<QString> busAddress = std::nullopt);
    std::optional<bool> isOn() override;
    Change turn(bool on) override;

private:
    int m_timeoutMs;
    std::optional<QString> m_busAddress;
};

} // namespace orvane::platform
