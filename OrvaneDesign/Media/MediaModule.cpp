// The media module: the one media player's framework (Qt Multimedia through GStreamer), behind one entry.
#include "OrvaneDesign/Media/MediaEngine.h"
#include "Platform/LocalMediaOnly.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace orvane::design {
namespace {

// Translates between QMediaPlayer and the plain interface, so that callers need no Qt Multimedia
// types. The closures in `events` are copied into the connections, so the struct passed in may die
// after construction, as the local one in LocalPlayer's constructor does.
class QtMediaEngine final : public MediaEngine {
public:
    explicit QtMediaEngine(const MediaEvents &events)
    {
        // A QMediaPlayer in Qt 6 has no audio output of its own and would play silently without
        // this.
        m_player.setAudioOutput(&m_audio);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [events](QMediaPlayer::MediaStatus status) {
                             // Invalid media is told as a failure instead of a change, so the
                             // owner records a problem and does not merely read the status again.
                             if (status == QMediaPlayer::InvalidMedia)
                                 events.failed();
                             else
                                 events.changed();
                         });
        // The closure takes no arguments, so Qt drops those of the signal; the owner asks the
        // engine for the new values.
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, &m_player, events.changed);
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_player, events.changed);
        QObject::connect(&m_player, &QMediaPlayer::hasVideoChanged, &m_player, events.changed);
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_player, events.moved);
        // One bad file may raise both this and InvalidMedia, so the owner's failed handler has to
        // bear being called twice.
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [events](QMediaPlayer::Error error, const QString &) {
                             if (error != QMediaPlayer::NoError)
                                 events.failed();
                         });
    }

    ~QtMediaEngine() override
    {
        // Nothing the framework says while it stops reaches an owner that is going away.
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_player.stop();
    }

    void setSource(const QUrl &file) override { m_player.setSource(file); }
    // An empty URL given to setSource makes this false, and LocalPlayer::play then does nothing.
    bool hasSource() const override { return !m_player.source().isEmpty(); }
    void setVideoOutput(QObject *output) override { m_player.setVideoOutput(output); }

    Status status() const override
    {
        switch (m_player.mediaStatus()) {
        case QMediaPlayer::NoMedia:
            return Status::Empty;
        case QMediaPlayer::InvalidMedia:
            return Status::Invalid;
        case QMediaPlayer::EndOfMedia:
            return Status::Ended;
        case QMediaPlayer::LoadingMedia:
            return Status::Loading;
        case QMediaPlayer::LoadedMedia:
        // Stalled and buffering media count as Ready too: whether it is playing is a separate
        // question, answered by playing(). LocalPlayer therefore shows "playing" through a stall
        // as long as the playback state says so.
        case QMediaPlayer::StalledMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia:
            break;
        }
        return Status::Ready;
    }

    bool playing() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    bool hasVideo() const override { return m_player.hasVideo(); }
    qint64 position() const override { return m_player.position(); }
    qint64 duration() const override { return m_player.duration(); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setPosition(qint64 milliseconds) override { m_player.setPosition(milliseconds); }

private:
    // Declared first, so that the player, which points at it, goes first.
    QAudioOutput m_audio;
    QMediaPlayer m_player;
};

// The caller owns the engine and deletes it through the virtual destructor; LocalPlayer holds it
// in a unique_ptr.
MediaEngine *makeEngine(const MediaEvents &events)
{
    // Before the first player of the process exists.
    platform::keepMediaLocal();
    return new QtMediaEngine(events);
}

// The entry's type is checked against the one the application calls through.
[[maybe_unused]] constexpr MakeMediaEngine entryType = &makeEngine;

} // namespace
} // namespace orvane::design

// C linkage keeps the symbol's name unmangled, so that it can be found by the string in
// ORVANE_MEDIA_ENTRY; the two must be changed together. The visibility attribute exports it even
// where the module is built with hidden symbols.
extern "C" __attribute__((visibility("default"))) orvane::design::MediaEngine *
orvane_make_media_engine(const orvane::design::MediaEvents &events)
{
    return orvane::design::makeEngine(events);
}
