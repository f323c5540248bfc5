// Plays the audio files of a folder one after another, starting from the one the user chose, in the
// file manager's name order. It plays through the application's one media player (`LocalPlayer`), which
// plays local files only and can fetch nothing; the facts of each song (title, artist, album, length,
// cover) come from the thumbnail helper, so the application never decodes a song's own bytes. What is
// playing is told to a now-playing centre (the desktop's, or none), whose controls drive the player.
#pragma once

#include "OrvaneDesign/Files/FileFacts.h"
#include "Platform/NowPlaying.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::design {

class LocalPlayer;

// The player the songs play through; a fake in tests.
class SongOutput : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Loads the file (replacing any other) without playing it; false when no item can be made for it.
    virtual bool load(const QUrl &file) = 0;
    virtual void unload() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(double seconds) = 0;
    // Seconds into the loaded file; not a number while unknown.
    virtual double position() const = 0;

signals:
    // The loaded file played to its end.
    void ended();
    // The loaded file turned out not to play.
    void failed();
};

// Through the application's one media player.
class LocalSongOutput final : public SongOutput {
    Q_OBJECT

public:
    explicit LocalSongOutput(QObject *parent = nullptr);
    bool load(const QUrl &file) override;
    void unload() override;
    void play() override;
    void pause() override;
    void seek(double seconds) override;
    double position() const override;

private:
    LocalPlayer *m_player = nullptr;
    bool m_ended = false;
};

class SongPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its owner")
    Q_PROPERTY(QList<QUrl> queue READ queue NOTIFY queueChanged)
    // -1 when there is no current song.
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(bool hasFacts READ hasFacts NOTIFY factsChanged)
    Q_PROPERTY(QString title READ title NOTIFY shownChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY shownChanged)
    // Seconds; -1 when the facts give no length.
    Q_PROPERTY(double duration READ durationOrNone NOTIFY factsChanged)
    // The cover's PNG bytes, empty when there is none.
    Q_PROPERTY(QByteArray artwork READ artwork NOTIFY factsChanged)
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY indexChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY indexChanged)

public:
    // Reads a song's facts off the main thread and hands them to `deliver` on the main thread.
    using FactsReading
        = std::function<void(const QString &path, std::function<void(std::optional<MediaFacts>)> deliver)>;

    // `nowPlaying` may be null: nothing is told and no control is answered.
    explicit SongPlayer(std::shared_ptr<platform::NowPlayingCenter> nowPlaying, QObject *parent = nullptr);
    SongPlayer(std::shared_ptr<platform::NowPlayingCenter> nowPlaying, SongOutput *output,
               FactsReading readFacts, QObject *parent = nullptr);
    ~SongPlayer() override;

    // The audio files of the file's folder (hidden ones aside) in name order, when the file is among
    // them; else the file alone.
    static QList<QUrl> folderQueue(const QUrl &file);
    // The helper's reading of a song's facts.
    static FactsReading helperFacts();

    const QList<QUrl> &queue() const { return m_queue; }
    int index() const { return m_index.value_or(-1); }
    bool isPlaying() const { return m_isPlaying; }
    double elapsed() const { return m_elapsed; }
    const std::optional<MediaFacts> &facts() const { return m_facts; }
    bool hasFacts() const { return m_facts.has_value(); }
    std::optional<QUrl> current() const;
    bool hasCurrent() const { return current().has_value(); }
    bool hasNext() const;
    QString title() const;
    QString artist() const;
    std::optional<double> duration() const;
    double durationOrNone() const { return duration().value_or(-1.0); }
    QByteArray artwork() const { return m_facts ? m_facts->artwork : QByteArray(); }

    Q_INVOKABLE void playFile(const QUrl &file);
    void playQueue(const QUrl &file, QList<QUrl> list);
    Q_INVOKABLE void playAt(int position);
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void stop();

    // Takes the play position from the player (every half second).
    void takePosition();

signals:
    void queueChanged();
    void indexChanged();
    void isPlayingChanged();
    void elapsedChanged();
    void factsChanged();
    void shownChanged();

private:
    class Commands;

    void setIndex(std::optional<int> index);
    void setQueue(const QList<QUrl> &queue);
    void setPlaying(bool playing);
    void setElapsed(double elapsed);
    void setFacts(const std::optional<MediaFacts> &facts);
    void publishNowPlaying();

    QList<QUrl> m_queue;
    std::optional<int> m_index;
    std::optional<MediaFacts> m_facts;
    bool m_isPlaying = false;
    double m_elapsed = 0;
    SongOutput *m_output = nullptr;
    FactsReading m_readFacts;
    std::shared_ptr<platform::NowPlayingCenter> m_nowPlaying;
    std::shared_ptr<Commands> m_commands;
    QTimer m_tick;
    int m_started = 0; // songs started, so late facts can tell they are for an older start
};

} // namespace orvane::design
