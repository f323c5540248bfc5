// Stands in for CoreAudio's default output device: the sound server's default sink (PulseAudio, or
// PipeWire through pipewire-pulse), its volume and its mute switch. The volume is the average over the
// sink's channels as a share of the server's normal volume, never above 1 (a server may amplify past it).
#pragma once

#include <optional>

namespace orvane::platform {

class SoundOutput {
public:
    struct Reading {
        double volume = 0; // 0 to 1
        bool muted = false;
        bool operator==(const Reading &) const = default;
    };
    enum class Change {
        done,
        noOutput, // no sound server, or it has no default sink
        failed, // the server refused the change
    };

    virtual ~SoundOutput() = default;
    // The default sink now; none without a server or a default sink.
    virtual std::optional<Reading> read() = 0;
    // Sets every channel to `volume` (clamped to 0…1) of the normal volume.
    virtual Change setVolume(double volume) = 0;
    virtual Change setMuted(bool muted) = 0;
};

// libpulse, each call a short connection of its own that waits at most `timeoutMs`. Any thread.
class PulseSoundOutput final : public SoundOutput {
public:
    explicit PulseSoundOutput(int timeoutMs = 2000);
    std::optional<Reading> read() override;
    Change setVolume(double volume) override;
    Change setMuted(bool muted) override;

private:
    int m_timeoutMs;
};

} // namespace orvane::platform
