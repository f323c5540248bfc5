/*
 * Runs a queue of local audio files through one output and mirrors its state to a now-playing
 * centre. A start goes through playAt(), which loads the file, clears the last song's position and
 * facts, plays, publishes, and then asks for the new facts, which publish again on arrival. The
 * output's ended signal leads to next() and its failed signal to stop(), while a timer copies the
 * position into the elapsed time. Each start and each stop raises m_started, which is how a
 * reading that arrives late is recognised.
 */
#include "OrvaneDesign/Media/SongPlayer.h"

#include "OrvaneCore/NameOrder.h"
#include "OrvaneCore/NameParts.h"
#include "OrvaneDesign/Files/LocalMedia.h"
#include "OrvaneDesign/Media/LocalPlayer.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace orvane::design {

namespace {

constexpr std::chrono::milliseconds positionInterval { 500 };
// Past this far into a song, "previous" starts it again rather than going back.
constexpr double restartAfter = 3.0;

// Songs are looked up in a queue by this path, not by URL, so two spellings that reduce to the
// same path count as the same song.
QString songPath(const QUrl &file)
{
    return platform::lexicalPath(platform::urlPath(file));
}

} // namespace

LocalSongOutput::LocalSongOutput(QObject *parent)
    : SongOutput(parent)
    , m_player(new LocalPlayer(this))
{
    // m_ended mutes this handler, so one load reports at most one ending or failure. It has to be
    // set before the signal goes out: a receiver may load the next song from inside the signal,
    // and setting it afterwards would mute that new song.
    connect(m_player, &LocalPlayer::stateChanged, this, [this] {
        const QString state = m_player->state();
        if (m_ended || m_player->file().isEmpty())
            return;
        if (state == QLatin1String("ended") || state == QLatin1String("failed")) {
            m_ended = true;
            if (state == QLatin1String("ended"))
                emit ended();
            else
                emit failed();
        }
    });
}

bool LocalSongOutput::load(const QUrl &file)
{
    if (!localMedia::isPlayable(file))
        return false;
    // Nothing the player says while the file is handed over reaches the song player, which is in the
    // middle of starting the song: a file refused at once is answered here, as no item.
    m_ended = true;
    // The same song again starts from its beginning.
    m_player->setFile(QUrl());
    m_player->setFile(file);
    // Only a refusal that shows at once is caught here, and it leaves the handler muted. One that
    // shows later arrives through failed().
    if (m_player->state() == QLatin1String("failed"))
        return false;
    m_ended = false;
    return true;
}

void LocalSongOutput::unload()
{
    m_ended = true;
    m_player->setFile(QUrl());
}

void LocalSongOutput::play()
{
    m_player->play();
}

void LocalSongOutput::pause()
{
    m_player->pause();
}

void LocalSongOutput::seek(double seconds)
{
    m_player->seek(seconds);
}

double LocalSongOutput::position() const
{
    return m_player->position();
}

// What the desktop's controls call, for as long as the player exists.
class SongPlayer::Commands final : public platform::NowPlayingCommands {
public:
    explicit Commands(SongPlayer *player)
        : m_player(player)
    {
    }
    void play() override { m_player->play(); }
    void pause() override { m_player->pause(); }
    void toggle() override { m_player->toggle(); }
    void next() override { m_player->next(); }
    void previous() override { m_player->previous(); }
    void seek(double seconds) override { m_player->seek(seconds); }
    void stop() override { m_player->stop(); }
    // Answers with the last recorded time instead of asking the output, so it agrees with what
    // elapsed() shows.
    double position() const override { return m_player->elapsed(); }
    bool hasNext() const override { return m_player->hasNext(); }

private:
    SongPlayer *m_player;
};

// The output is made without a parent because the constructor it delegates to adopts it.
SongPlayer::SongPlayer(std::shared_ptr<platform::NowPlayingCenter> nowPlaying, QObject *parent)
    : SongPlayer(std::move(nowPlaying), new LocalSongOutput, helperFacts(), parent)
{
}

SongPlayer::SongPlayer(std::shared_ptr<platform::NowPlayingCenter> nowPlaying, SongOutput *output,
                       FactsReading readFacts, QObject *parent)
    : QObject(parent)
    , m_output(output)
    , m_readFacts(std::move(readFacts))
    , m_nowPlaying(std::move(nowPlaying))
    , m_commands(std::make_shared<Commands>(this))
{
    // Takes ownership: the output is deleted with this player, whatever parent it had before.
    m_output->setParent(this);
    QPointer<SongPlayer> self(this);
    connect(m_output, &SongOutput::ended, this, [self] {
        if (self)
            self->next();
    });
    // A song that turns out not to play ends the queue, as one that cannot be loaded does.
    connect(m_output, &SongOutput::failed, this, [self] {
        if (self)
            self->stop();
    });
    m_tick.setInterval(positionInterval);
    connect(&m_tick, &QTimer::timeout, this, &SongPlayer::takePosition);
    // Runs for the player's whole life; takePosition() ignores the ticks that come without a
    // current song.
    m_tick.start();
    // The title and artist come from the facts or, failing those, from the current song's path, so
    // a change of either one has to refresh them.
    connect(this, &SongPlayer::factsChanged, this, &SongPlayer::shownChanged);
    connect(this, &SongPlayer::indexChanged, this, &SongPlayer::shownChanged);
}

// The controls' handlers find the player gone from here on; nothing is told or stopped.
SongPlayer::~SongPlayer() = default;

SongPlayer::FactsReading SongPlayer::helperFacts()
{
    return [](const QString &path, std::function<void(std::optional<MediaFacts>)> deliver) {
        poolFor(Quality::userInitiated).start([path, deliver = std::move(deliver)] {
            std::optional<MediaFacts> facts = FileFacts::read(path, CancellationFlag()).media;
            // Called from a pool thread, this queues the delivery on the application object's
            // thread, so the receiver can touch the player without locking.
            QMetaObject::invokeMethod(QCoreApplication::instance(),
                                      [deliver, facts = std::move(facts)] { deliver(facts); });
        });
    };
}

QList<QUrl> SongPlayer::folderQueue(const QUrl &file)
{
    const QString path = songPath(file);
    const QDir folder(platform::parentPath(path));
    QList<QUrl> songs;
    // One level, hidden files aside; a folder that cannot be listed lists nothing.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::System)) {
        const QUrl song = QUrl::fromLocalFile(entry.filePath());
        // Regular files only (through links too): a pipe, socket or device named like a song would hold
        // the player that opens it.
        if (!entry.isHidden() && entry.isFile() && localMedia::isPlayableAudio(song))
            songs.append(song);
    }
    const QCollator collator = nameCollator();
    // Names that compare equal keep the order in which the folder listed them.
    std::stable_sort(songs.begin(), songs.end(), [&collator](const QUrl &a, const QUrl &b) {
        return collator.compare(platform::itemName(songPath(a)), platform::itemName(songPath(b))) < 0;
    });
    // The chosen file can be missing from the list, for example when it is hidden or its folder
    // cannot be listed. It then plays alone.
    const bool among = std::any_of(songs.begin(), songs.end(),
                                   [&path](const QUrl &song) { return songPath(song) == path; });
    return among ? songs : QList<QUrl> { file };
}

std::optional<QUrl> SongPlayer::current() const
{
    // The index and the queue can be out of step for a moment: playQueue() replaces the queue
    // before playAt() sets the index. With an old index of 7 and a new queue of 3 songs there is
    // no current song until then.
    if (!m_index || *m_index < 0 || *m_index >= m_queue.size())
        return std::nullopt;
    return m_queue.at(*m_index);
}

bool SongPlayer::hasNext() const
{
    return m_index && *m_index + 1 < m_queue.size();
}

QString SongPlayer::title() const
{
    if (m_facts && m_facts->title)
        return *m_facts->title;
    const std::optional<QUrl> song = current();
    return song ? withoutExtension(platform::itemName(songPath(*song))) : QString();
}

QString SongPlayer::artist() const
{
    // Without an artist in the facts, the name of the folder holding the song is shown.
    if (m_facts && m_facts->artist)
        return *m_facts->artist;
    const std::optional<QUrl> song = current();
    return song ? platform::itemName(platform::parentPath(songPath(*song))) : QString();
}

std::optional<double> SongPlayer::duration() const
{
    return m_facts ? m_facts->duration : std::nullopt;
}

void SongPlayer::playFile(const QUrl &file)
{
    playQueue(file, folderQueue(file));
}

// An empty list becomes the file alone. A file that is not in the list changes nothing, so
// whatever was playing goes on. If the path occurs twice, the first place is taken.
void SongPlayer::playQueue(const QUrl &file, QList<QUrl> list)
{
    if (list.isEmpty())
        list = { file };
    const QString path = songPath(file);
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&path](const QUrl &song) { return songPath(song) == path; });
    if (found == list.end())
        return;
    const int position = int(found - list.begin());
    setQueue(list);
    playAt(position);
}

// Every start passes through here. A position outside the queue or a file that will not load ends
// the whole queue; it does not skip to the next song.
void SongPlayer::playAt(int position)
{
    // The range checks must come first, since at() requires a valid position.
    if (position < 0 || position >= m_queue.size() || !m_output->load(m_queue.at(position))) {
        stop();
        return;
    }
    ++m_started;
    setIndex(position);
    // The old time and facts are cleared before the first publish, which would otherwise show the
    // new song with the last one's title and length.
    setElapsed(0);
    setFacts(std::nullopt);
    m_output->play();
    setPlaying(true);
    if (m_nowPlaying)
        m_nowPlaying->startCommands(m_commands);
    publishNowPlaying();
    const QUrl song = m_queue.at(position);
    QPointer<SongPlayer> self(this);
    // The start's number is captured by value. If this is start 4 and the user moves on, m_started
    // becomes 5 and the late facts are dropped. The number also tells apart two starts of the same
    // song, which the URL alone cannot.
    m_readFacts(songPath(song), [self, song, started = m_started](std::optional<MediaFacts> facts) {
        // Facts for a song that is no longer the one playing are dropped.
        if (!self || self->m_started != started || self->current() != song)
            return;
        self->setFacts(facts);
        self->publishNowPlaying();
    });
}

void SongPlayer::play()
{
    if (!current())
        return;
    m_output->play();
    setPlaying(true);
    publishNowPlaying();
}

void SongPlayer::pause()
{
    if (!current())
        return;
    m_output->pause();
    setPlaying(false);
    publishNowPlaying();
}

void SongPlayer::toggle()
{
    if (m_isPlaying)
        pause();
    else
        play();
}

// After the last song the queue is cleared, not merely paused: with 3 songs, index 2 leads to
// stop().
void SongPlayer::next()
{
    if (!m_index)
        return;
    if (*m_index + 1 < m_queue.size())
        playAt(*m_index + 1);
    else
        stop();
}

void SongPlayer::previous()
{
    if (!m_index)
        return;
    // At 3.5 seconds the song starts again; at 2 seconds index 4 goes back to 3. The first song
    // has nothing before it, so it restarts at any time.
    if (m_elapsed > restartAfter || *m_index == 0)
        seek(0);
    else
        playAt(*m_index - 1);
}

// Keeps the target between 0 and the known length: in a song of 215 seconds, 500 becomes 215 and
// -5 becomes 0. Without a length there is no upper limit.
void SongPlayer::seek(double seconds)
{
    double target = seconds;
    if (const std::optional<double> length = duration())
        target = std::min(target, *length);
    // A target that is not a number passes through std::min unchanged, so it is caught here, after
    // the upper limit.
    if (std::isnan(target) || target < 0)
        target = 0;
    m_output->seek(target);
    // Shows the new place at once, without waiting for the next tick.
    setElapsed(target);
    publishNowPlaying();
}

// Ends the queue and returns to the state without a song. The centre is told directly, because
// publishNowPlaying() does nothing once there is no current song.
void SongPlayer::stop()
{
    m_output->pause();
    m_output->unload();
    // A reading still under way is for a start that is over.
    ++m_started;
    setIndex(std::nullopt);
    setQueue({});
    setFacts(std::nullopt);
    setElapsed(0);
    setPlaying(false);
    if (m_nowPlaying) {
        m_nowPlaying->publish(std::nullopt, platform::PlaybackState::stopped);
        m_nowPlaying->stopCommands();
    }
}

void SongPlayer::takePosition()
{
    const double position = m_output->position();
    // While the position is unknown the last elapsed time stays, and a value that is not a number
    // never reaches the setter.
    if (current() && std::isfinite(position))
        setElapsed(position);
}

void SongPlayer::publishNowPlaying()
{
    if (!current() || !m_nowPlaying)
        return;
    platform::NowPlayingInfo info;
    // The start's number serves as the track's identity, so playing the same song again counts as
    // a new track.
    info.track = m_started;
    info.title = title();
    info.artist = artist();
    // Ticks do not publish. The time goes out on a start, play, pause or seek and when facts
    // arrive, along with a rate of 1 while playing or 0 while paused.
    info.elapsed = m_elapsed;
    info.rate = m_isPlaying ? 1.0 : 0.0;
    if (m_facts) {
        info.album = m_facts->album;
        info.duration = m_facts->duration;
        // A cover that is not a picture is left out.
        if (!m_facts->artwork.isEmpty() && !QImage::fromData(m_facts->artwork).isNull())
            info.artwork = m_facts->artwork;
    }
    m_nowPlaying->publish(info,
                          m_isPlaying ? platform::PlaybackState::playing : platform::PlaybackState::paused);
}

void SongPlayer::setIndex(std::optional<int> index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
}

void SongPlayer::setQueue(const QList<QUrl> &queue)
{
    if (queue == m_queue)
        return;
    m_queue = queue;
    emit queueChanged();
    // hasCurrent and hasNext also depend on the queue but are announced by indexChanged. At index
    // 1, a queue growing from 2 songs to 3 makes hasNext true though the index stays the same.
    emit indexChanged();
}

void SongPlayer::setPlaying(bool playing)
{
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    emit isPlayingChanged();
}

void SongPlayer::setElapsed(double elapsed)
{
    if (elapsed == m_elapsed)
        return;
    m_elapsed = elapsed;
    emit elapsedChanged();
}

void SongPlayer::setFacts(const std::optional<MediaFacts> &facts)
{
    if (facts == m_facts)
        return;
    m_facts = facts;
    emit factsChanged();
}

} // namespace orvane::design
