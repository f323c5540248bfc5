// The media framework behind the one media player, in a shared object of its own (orvane-media.so)
// that the application loads the first time a player is made. Qt Multimedia brings GStreamer, PulseAudio
// and the sound formats' libraries with it; a start that plays nothing loads none of them. The module
// lies in the helpers' folder, beside the thumbnail helper, in the build tree and where it is installed.
#pragma once

#include <QtGlobal>

#include <functional>

class QObject;
class QUrl;

// The file name of the module, looked for in the helpers' folder.
#define ORVANE_MEDIA_MODULE "orvane-media.so"
// The name of its entry, of type orvane::design::MakeMediaEngine.
#define ORVANE_MEDIA_ENTRY "orvane_make_media_engine"

namespace orvane::design {

// What the framework tells its player; called on the thread that made the engine.
struct MediaEvents {
    std::function<void()> changed;
    std::function<void()> moved;
    std::function<void()> failed;
};

// One player of the framework. Made by the module's entry, deleted by its owner.
class MediaEngine {
public:
    enum class Status { Empty, Loading, Ready, Ended, Invalid };

    MediaEngine() = default;
    MediaEngine(const MediaEngine &) = delete;
    MediaEngine &operator=(const MediaEngine &) = delete;
    virtual ~MediaEngine() = default;

    // The file handed to the framework, already judged local playable media; empty for none.
    virtual void setSource(const QUrl &file) = 0;
    virtual bool hasSource() const = 0;
    // A QML VideoOutput, or null.
    virtual void setVideoOutput(QObject *output) = 0;
    virtual Status status() const = 0;
    virtual bool playing() const = 0;
    virtual bool hasVideo() const = 0;
    // Milliseconds.
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
};

// The module's entry: a new engine telling `events`, or null when the framework cannot be used.
using MakeMediaEngine = MediaEngine *(*)(const MediaEvents &events);

} // namespace orvane::design
