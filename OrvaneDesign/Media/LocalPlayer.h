// The one media player of the application (QML `LocalPlayer`): plays a local audio or video file and
// nothing else. A file that is not playable media by its type, or not a local file, is refused before
// the media framework sees it, and the framework itself can fetch nothing (`keepMediaLocal`). The
// framework is loaded with the first player made (`MediaEngine`); where it cannot be, nothing plays and
// the player says so.
#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <qqmlintegration.h>

#include <memory>

namespace orvane::design {

class MediaEngine;

class LocalPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl file READ file WRITE setFile NOTIFY fileChanged)
    // A QML VideoOutput (or none for sound alone).
    Q_PROPERTY(QObject *videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)
    // "empty", "loading", "ready", "playing", "ended" or "failed".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY stateChanged)
    // Seconds; the duration is 0 while unknown.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY stateChanged)
    // Why the file does not play, once it failed.
    Q_PROPERTY(QString problem READ problem NOTIFY stateChanged)

public:
    explicit LocalPlayer(QObject *parent = nullptr);
    ~LocalPlayer() override;

    QUrl file() const { return m_file; }
    void setFile(const QUrl &file);
    QObject *videoOutput() const { return m_videoOutput; }
    void setVideoOutput(QObject *output);
    QString state() const;
    bool hasVideo() const;
    double position() const;
    double duration() const;
    QString problem() const { return m_problem; }

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void seek(double seconds);

signals:
    void fileChanged();
    void videoOutputChanged();
    void stateChanged();
    void positionChanged();

private:
    void fail(const QString &problem);

    QUrl m_file;
    QPointer<QObject> m_videoOutput;
    // Null when the media module cannot be loaded.
    std::unique_ptr<MediaEngine> m_player;
    QString m_problem;
};

} // namespace orvane::design
