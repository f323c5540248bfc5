// What is playing, told to the desktop, and the desktop's media keys and players' controls answered:
// the freedesktop media-player interface (MPRIS 2) on the session bus. While commands are on, this
// process owns "org.mpris.MediaPlayer2.orvane_quon" and serves "/org/mpris/MediaPlayer2", so panels,
// lock screens and `playerctl` show the song and drive the player. No other program can make the
// application open an address through it: opening one is always refused.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace orvane::platform {

enum class PlaybackState { playing = 1, paused = 2, stopped = 3 };

// The facts of the song now playing.
struct NowPlayingInfo {
    int track = 0; // which song start this is; a new start gives a new number
    QString title;
    QString artist;
    double elapsed = 0; // seconds
    double rate = 0; // 1 while playing, else 0
    int mediaType = 1; // audio
    std::optional<QString> album;
    std::optional<double> duration; // seconds
    QByteArray artwork; // the cover as PNG, empty when there is none

    bool operator==(const NowPlayingInfo &) const = default;
};

// What the desktop's controls call. Everything runs on the main thread.
class NowPlayingCommands {
public:
    virtual ~NowPlayingCommands() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void toggle() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    virtual void seek(double seconds) = 0;
    virtual void stop() = 0;
    virtual double position() const = 0; // seconds
    virtual bool hasNext() const = 0;
};

class NowPlayingCenter {
public:
    virtual ~NowPlayingCenter() = default;
    // The facts (none clears them) and the state.
    virtual void publish(const std::optional<NowPlayingInfo> &info, PlaybackState state) = 0;
    // Answers the controls by calling `commands` for as long as it exists; a second start while already
    // answering keeps the first. Once the commands are gone, every control answers an error.
    virtual void startCommands(std::weak_ptr<NowPlayingCommands> commands) = 0;
    virtual void stopCommands() = 0;
};

class SystemNowPlaying final : public NowPlayingCenter {
public:
    // `busAddress`: the session bus of the environment when none (tests give a private bus). The cover
    // is written for other programs to show under `coverFolder` (default: "orvane-quon" under
    // $XDG_RUNTIME_DIR, none without it), readable by this user only.
    explicit SystemNowPlaying(std::optional<QString> busAddress = std::nullopt,
                              std::optional<QString> coverFolder = std::nullopt);
    ~SystemNowPlaying() override;
    SystemNowPlaying(const SystemNowPlaying &) = delete;
    SystemNowPlaying &operator=(const SystemNowPlaying &) = delete;

    static QString busName();

    void publish(const std::optional<NowPlayingInfo> &info, PlaybackState state) override;
    void startCommands(std::weak_ptr<NowPlayingCommands> commands) override;
    void stopCommands() override;

    bool listening() const;
    // Where the cover of the song now playing was written; empty without one.
    QString coverPath() const;

private:
    struct Served;
    std::unique_ptr<Served> m_served;
};

} // namespace orvane::platform
