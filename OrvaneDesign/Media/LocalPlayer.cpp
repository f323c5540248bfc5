#include "OrvaneDesign/Media/LocalPlayer.h"

#include "OrvaneDesign/Files/LocalMedia.h"
#include "Platform/LocalMediaOnly.h"
#include "Platform/Paths.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace orvane::design {

LocalPlayer::LocalPlayer(QObject *parent)
    : QObject(parent)
{
    // Before the first player of the process exists.
    platform::keepMediaLocal();
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            fail(tr("This file can't be played."));
        else
            emit stateChanged();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &LocalPlayer::stateChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, &LocalPlayer::stateChanged);
    connect(m_player, &QMediaPlayer::hasVideoChanged, this, &LocalPlayer::stateChanged);
    connect(m_player, &QMediaPlayer::positionChanged, this, &LocalPlayer::positionChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &) {
        if (error != QMediaPlayer::NoError)
            fail(tr("This file can't be played."));
    });
}

LocalPlayer::~LocalPlayer()
{
    m_player->stop();
}

void LocalPlayer::setFile(const QUrl &file)
{
    if (file == m_file)
        return;
    m_file = file;
    m_problem.clear();
    m_player->stop();
    // The framework is handed local playable files only. A pipe, socket, device or folder named like
    // media is no file: opening a pipe would wait for a writer, holding the thread that loads it.
    if (file.isEmpty()) {
        m_player->setSource(QUrl());
    } else if (!localMedia::isPlayable(file) || platform::isFolder(platform::urlPath(file))
               || platform::isSpecialFile(platform::urlPath(file))) {
        m_player->setSource(QUrl());
        m_problem = tr("This file can't be played.");
    } else {
        m_player->setSource(file);
    }
    emit fileChanged();
    emit stateChanged();
}

void LocalPlayer::setVideoOutput(QObject *output)
{
    if (output == m_videoOutput)
        return;
    m_videoOutput = output;
    m_player->setVideoOutput(output);
    emit videoOutputChanged();
}

void LocalPlayer::fail(const QString &problem)
{
    m_problem = problem;
    emit stateChanged();
}

QString LocalPlayer::state() const
{
    if (!m_problem.isEmpty())
        return QStringLiteral("failed");
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::NoMedia:
        return QStringLiteral("empty");
    case QMediaPlayer::InvalidMedia:
        return QStringLiteral("failed");
    case QMediaPlayer::EndOfMedia:
        return QStringLiteral("ended");
    case QMediaPlayer::LoadingMedia:
        return QStringLiteral("loading");
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
        break;
    }
    return m_player->playbackState() == QMediaPlayer::PlayingState ? QStringLiteral("playing")
                                                                   : QStringLiteral("ready");
}

bool LocalPlayer::hasVideo() const
{
    return m_player->hasVideo();
}

double LocalPlayer::position() const
{
    return double(m_player->position()) / 1000.0;
}

double LocalPlayer::duration() const
{
    return double(m_player->duration()) / 1000.0;
}

void LocalPlayer::play()
{
    if (m_problem.isEmpty() && !m_player->source().isEmpty())
        m_player->play();
}

void LocalPlayer::pause()
{
    m_player->pause();
}

void LocalPlayer::toggle()
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        pause();
    else
        play();
}

void LocalPlayer::seek(double seconds)
{
    m_player->setPosition(qint64(seconds * 1000));
}

} // namespace orvane::design
