/*
 * Drives a media engine from a separately loaded module and presents it to QML as a file, a state
 * and a position. The engine reports through closures that hold this object, and each report
 * becomes a signal or a failure. A non-empty m_problem outranks the engine's own status and blocks
 * play until setFile clears it. The engine pointer may be null for the whole life of the player,
 * so each use of it is guarded.
 */
#include "OrvaneDesign/Media/LocalPlayer.h"

#include "OrvaneDesign/Files/LocalMedia.h"
#include "OrvaneDesign/Media/MediaEngine.h"
#include "Platform/HelperModules.h"
#include "Platform/Paths.h"

namespace orvane::design {

namespace {

// The media module's entry, loaded the first time a player is made.
MakeMediaEngine mediaEntry()
{
    // The static makes the lookup happen once per process; a null answer is kept as well and not
    // tried again.
    static const auto entry = reinterpret_cast<MakeMediaEngine>(
        platform::helperModuleEntry(QStringLiteral(ORVANE_MEDIA_MODULE), ORVANE_MEDIA_ENTRY));
    return entry;
}

QString unplayable()
{
    return LocalPlayer::tr("This file can't be played.");
}

} // namespace

LocalPlayer::LocalPlayer(QObject *parent)
    : QObject(parent)
{
    const MakeMediaEngine make = mediaEntry();
    MediaEvents events;
    events.changed = [this] { emit stateChanged(); };
    events.moved = [this] { emit positionChanged(); };
    events.failed = [this] { fail(unplayable()); };
    if (make)
        m_player.reset(make(events));
    // This problem stays for good, since setFile returns before clearing it when there is no
    // engine.
    if (!m_player)
        m_problem = unplayable();
}

// Defined here because deleting through the unique_ptr needs the complete MediaEngine, which the
// header only declares.
LocalPlayer::~LocalPlayer() = default;

void LocalPlayer::setFile(const QUrl &file)
{
    if (file == m_file)
        return;
    m_file = file;
    if (!m_player) {
        emit fileChanged();
        return;
    }
    // Cleared before the new source is set; clearing afterwards could wipe out a failure reported
    // during setSource.
    m_problem.clear();
    m_player->stop();
    // The framework is handed local playable files only. A pipe, socket, device or folder named like
    // media is no file: opening a pipe would wait for a writer, holding the thread that loads it.
    if (file.isEmpty()) {
        m_player->setSource(QUrl());
    } else if (!localMedia::isPlayable(file) || platform::isFolder(platform::urlPath(file))
               || platform::isSpecialFile(platform::urlPath(file))) {
        // The previous file is dropped too, so a refused one does not leave it loaded behind the
        // error.
        m_player->setSource(QUrl());
        m_problem = unplayable();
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
    if (m_player)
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
    if (!m_problem.isEmpty() || !m_player)
        return QStringLiteral("failed");
    switch (m_player->status()) {
    case MediaEngine::Status::Empty:
        return QStringLiteral("empty");
    case MediaEngine::Status::Invalid:
        return QStringLiteral("failed");
    case MediaEngine::Status::Ended:
        return QStringLiteral("ended");
    case MediaEngine::Status::Loading:
        return QStringLiteral("loading");
    case MediaEngine::Status::Ready:
        break;
    }
    return m_player->playing() ? QStringLiteral("playing") : QStringLiteral("ready");
}

bool LocalPlayer::hasVideo() const
{
    return m_player && m_player->hasVideo();
}

double LocalPlayer::position() const
{
    return m_player ? double(m_player->position()) / 1000.0 : 0.0;
}

double LocalPlayer::duration() const
{
    return m_player ? double(m_player->duration()) / 1000.0 : 0.0;
}

void LocalPlayer::play()
{
    if (m_player && m_problem.isEmpty() && m_player->hasSource())
        m_player->play();
}

void LocalPlayer::pause()
{
    if (m_player)
        m_player->pause();
}

void LocalPlayer::toggle()
{
    // Anything but playing leads to play, so a paused or ended file starts here as well.
    if (m_player && m_player->playing())
        pause();
    else
        play();
}

void LocalPlayer::seek(double seconds)
{
    // The cast drops fractions of a millisecond: 2.5 seconds becomes 2500, 0.0019 becomes 1.
    if (m_player)
        m_player->setPosition(qint64(seconds * 1000));
}

} // namespace orvane::design
