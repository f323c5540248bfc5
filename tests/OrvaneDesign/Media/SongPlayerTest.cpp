// The song player over a fake player and a fake facts reader: the folder's queue in name order, moving
// between songs, seeking, stopping, facts that arrive late, and what is told to the now-playing centre.
// Then the real thing: a playlist disguised as a song makes no request, and `playerctl` drives the player
// through the desktop's media-player interface on a private session bus.
#include "OrvaneDesign/Media/SongPlayer.h"

#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Media/SongProgress.h"
#include "tests/Support/PrivateBus.h"
#include "tests/Support/QtPrinting.h"

#include <QAccessible>
#include <QBuffer>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvane::design {
namespace {

// Takes the place of the audio output and records what the player does to it. Its clock stands
// still: position() gives back what load(), seek() or the test itself last wrote to seconds.
class FakeSongOutput final : public SongOutput {
public:
    bool load(const QUrl &file) override
    {
        // The refusal comes before any change, so a refused file leaves loaded and seconds as the
        // earlier song set them. The match is on the file name without its folder.
        if (refused.contains(file.fileName()))
            return false;
        loaded = file;
        // A new song starts at 0, so a test that wants another position must set seconds after the
        // song is loaded.
        seconds = 0;
        return true;
    }
    // Clears the address and leaves playing and seconds alone, so a stop is recognised here by an
    // empty loaded.
    void unload() override { loaded.clear(); }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void seek(double to) override { seconds = to; }
    double position() const override { return seconds; }

    QStringList refused;
    QUrl loaded;
    bool playing = false;
    double seconds = 0;
};

// Keeps everything the player publishes, in order, and holds the player's commands weakly, so a
// test can see whether the object behind them still exists.
class FakeNowPlaying final : public platform::NowPlayingCenter {
public:
    void publish(const std::optional<platform::NowPlayingInfo> &info, platform::PlaybackState state) override
    {
        told.append({ info, state });
    }
    void startCommands(std::weak_ptr<platform::NowPlayingCommands> given) override
    {
        // A second start without a stop in between keeps the commands given first.
        if (!listening)
            commands = given;
        listening = true;
    }
    // The commands stay in place after a stop; if locking them fails later, it is because their
    // owner has gone and not because of this call.
    void stopCommands() override { listening = false; }

    QList<std::pair<std::optional<platform::NowPlayingInfo>, platform::PlaybackState>> told;
    std::weak_ptr<platform::NowPlayingCommands> commands;
    bool listening = false;
};

// Builds a player over the two fakes and a folder of small files. Facts come when a test calls one
// of the stored deliveries, so each test decides when they arrive, in which order, or whether they
// arrive at all.
class SongPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        output = new FakeSongOutput;
        center = std::make_shared<FakeNowPlaying>();
        // The reader answers nothing itself: it notes the file's name and keeps the callback. Both
        // lists grow together, so entry 1 of asked and entry 1 of deliveries belong to the same
        // request.
        player = std::make_unique<SongPlayer>(center, output, [this](const QString &path, auto deliver) {
            asked.append(QFileInfo(path).fileName());
            deliveries.append(deliver);
        });
        // The folder's name matters: it is the artist told for a song whose facts have not come
        // yet.
        album = folder.filePath(QStringLiteral("Quiet Album"));
        QDir().mkpath(album);
        // Three songs, whose order as plain text (10, 2, 3) differs from their order by number (2,
        // 3, 10), and four files that a queue made from the folder must leave out.
        for (const char *name : { "Track 10.mp3", "Track 2.m4a", "notes.txt", "clip.mp4", "list.m3u",
                                  ".hidden.mp3", "Track 3.ogg" })
            song(name);
    }

    // Gives the address of a file in the album and makes the file if it is missing. A new audio
    // name passed here therefore also joins the folder that later queues are made from.
    QUrl song(const char *name)
    {
        const QString path = QDir(album).filePath(QString::fromUtf8(name));
        QFile file(path);
        // Opening for writing would empty a file that is already there, so existing ones are left
        // untouched.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("x");
        return QUrl::fromLocalFile(path);
    }

    QStringList names(const QList<QUrl> &urls) const
    {
        QStringList found;
        for (const QUrl &url : urls)
            found.append(url.fileName());
        return found;
    }

    // The duration is set on every call and album and artwork are left for the test to fill in. To
    // test an unknown duration, a test holds the delivery back instead.
    MediaFacts facts(const char *title, double duration) const
    {
        MediaFacts made;
        made.title = QString::fromUtf8(title);
        made.artist = QStringLiteral("The Band");
        made.duration = duration;
        return made;
    }

    // Declared before the player, so it is destroyed after it and the files outlast the player
    // that has them loaded.
    QTemporaryDir folder;
    QString album;
    // Handed to the player in SetUp as a plain pointer; the tests do not delete it and look at it
    // only while that player exists.
    FakeSongOutput *output = nullptr;
    std::shared_ptr<FakeNowPlaying> center;
    std::unique_ptr<SongPlayer> player;
    QStringList asked;
    // A delivery can be called more than once, which the test of late facts uses to send the same
    // answer again after a stop.
    QList<std::function<void(std::optional<MediaFacts>)>> deliveries;
};

TEST_F(SongPlayerTest, TheQueueIsTheFoldersAudioInNameOrder)
{
    struct Case {
        const char *chosen;
        QStringList queue;
        int index;
    };
    // Numbers in names compare as numbers, so Track 10 comes last, at index 2, where plain text
    // order would put it first. A chosen file that the folder's list leaves out, such as a video
    // or a hidden file, becomes a queue of one.
    const Case cases[] = {
        { "Track 10.mp3", { "Track 2.m4a", "Track 3.ogg", "Track 10.mp3" }, 2 },
        { "Track 2.m4a", { "Track 2.m4a", "Track 3.ogg", "Track 10.mp3" }, 0 },
        { "clip.mp4", { "clip.mp4" }, 0 },
        { ".hidden.mp3", { ".hidden.mp3" }, 0 },
    };
    // Named like a song, but a pipe (and a link to it): opening it waits for a writer, and would hold the
    // player there.
    const QString pipe = QDir(album).filePath(QStringLiteral("Track 4.mp3"));
    // Were the pipe and its link listed, the first queue would be 2, 3, 4, 5, 10 and its index 4
    // instead of 2.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The link makes sure that the kind of file it leads to counts, and not just the kind of the
    // entry in the folder.
    ASSERT_TRUE(QFile::link(pipe, QDir(album).filePath(QStringLiteral("Track 5.mp3"))));
    for (const Case &each : cases) {
        player->playFile(song(each.chosen));
        EXPECT_EQ(names(player->queue()), each.queue) << each.chosen;
        EXPECT_EQ(player->index(), each.index) << each.chosen;
        EXPECT_EQ(output->loaded, song(each.chosen)) << each.chosen;
    }
    // The folder "gone" is never made, so no listing can contain the song. The answer is still the
    // file alone and not an empty queue.
    const QUrl unlisted = QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone/Song.mp3")));
    EXPECT_EQ(SongPlayer::folderQueue(unlisted), QList<QUrl> { unlisted });
}

TEST_F(SongPlayerTest, PlayingAListFromAFile)
{
    // An empty list stands for the file by itself, although its folder holds two more songs.
    player->playQueue(song("Track 3.ogg"), {});
    EXPECT_EQ(names(player->queue()), QStringList { "Track 3.ogg" });
    EXPECT_TRUE(player->isPlaying());
    // A list without the file changes nothing.
    player->playQueue(song("Track 2.m4a"), { song("Track 10.mp3") });
    EXPECT_EQ(names(player->queue()), QStringList { "Track 3.ogg" });
    // The membership check has to come before loading: otherwise the queue would be unchanged
    // while the output already held Track 2.
    EXPECT_EQ(output->loaded, song("Track 3.ogg"));
}

TEST_F(SongPlayerTest, MovingBetweenSongs)
{
    // Each case starts on song number from at elapsed seconds, runs act, and states the index and
    // elapsed time expected afterwards.
    struct Case {
        const char *name;
        int from;
        double elapsed;
        std::function<void()> act;
        int index; // -1: stopped
        double seconds;
    };
    const auto previous = [this] { player->previous(); };
    const auto next = [this] { player->next(); };
    // Goes through the output's signal, so it also tests that the player is connected to it.
    const auto ended = [this] { emit output->ended(); };
    // The limit for going back is 3 seconds inclusive: at 3.0 previous moves from song 1 to song
    // 0, at 3.1 it stays on song 1 and restarts it. With three songs the last valid index is 2, so
    // playAt(3) is the first position outside the queue.
    const Case cases[] = {
        { "previous on the second song at exactly 3 seconds goes back", 1, 3.0, previous, 0, 0 },
        { "previous past 3 seconds restarts the song", 1, 3.1, previous, 1, 0 },
        { "previous on the first song restarts it", 0, 1.0, previous, 0, 0 },
        { "next plays the following song", 0, 20.0, next, 1, 0 },
        { "the end of a song plays the following one", 1, 20.0, ended, 2, 0 },
        { "next after the last song stops", 2, 20.0, next, -1, 0 },
        { "the end of the last song stops", 2, 20.0, ended, -1, 0 },
        { "a position outside the queue stops", 1, 5.0, [this] { player->playAt(3); }, -1, 0 },
    };
    for (const Case &each : cases) {
        // A full queue is set up again for each case, because half of them end with the queue
        // emptied.
        player->playQueue(song("Track 2.m4a"),
                          { song("Track 2.m4a"), song("Track 3.ogg"), song("Track 10.mp3") });
        player->playAt(each.from);
        // Has to follow playAt, since loading a song sets the fake's clock back to 0.
        // takePosition() then brings this value into the player's elapsed time.
        output->seconds = each.elapsed;
        player->takePosition();
        // Emptied here so that the last entry told, checked below, can only come from the act.
        center->told.clear();
        each.act();
        EXPECT_EQ(player->index(), each.index) << each.name;
        EXPECT_EQ(player->elapsed(), each.seconds) << each.name;
        if (each.index < 0) {
            EXPECT_TRUE(player->queue().isEmpty()) << each.name;
            EXPECT_FALSE(player->isPlaying()) << each.name;
            EXPECT_TRUE(output->loaded.isEmpty()) << each.name;
            // An assertion that ends the test, because last() on an empty list is not allowed.
            ASSERT_FALSE(center->told.isEmpty()) << each.name;
            // A stop is told as no song at all together with the stopped state, and the player
            // also gives up listening for commands.
            EXPECT_EQ(center->told.last().first, std::nullopt) << each.name;
            EXPECT_EQ(center->told.last().second, platform::PlaybackState::stopped) << each.name;
            EXPECT_FALSE(center->listening) << each.name;
        } else {
            // The output itself has to be at 0 as well; resetting just the player's elapsed time
            // would let the old song play on from where it was.
            EXPECT_EQ(output->seconds, 0) << each.name;
            EXPECT_TRUE(player->isPlaying()) << each.name;
        }
    }
}

TEST_F(SongPlayerTest, ASongThatCannotBeLoadedEndsTheQueue)
{
    // The first song loads as usual and the refusal is met on the move to the second.
    output->refused = QStringList { "Track 3.ogg" };
    player->playFile(song("Track 2.m4a"));
    player->next();
    // The player does not skip ahead to Track 10, which is next in the queue; one song that fails
    // to load ends the whole queue.
    EXPECT_EQ(player->index(), -1);
    EXPECT_TRUE(player->queue().isEmpty());
    EXPECT_FALSE(center->listening);
}

TEST_F(SongPlayerTest, RestartingWhilePausedStaysPaused)
{
    player->playFile(song("Track 2.m4a"));
    player->pause();
    output->seconds = 12;
    player->takePosition();
    // Track 2 is the first of the folder's queue, so previous restarts it. The restart must put
    // the time back to 0 without also starting the sound.
    player->previous();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->elapsed(), 0);
    EXPECT_EQ(center->told.last().second, platform::PlaybackState::paused);
}

TEST_F(SongPlayerTest, SeekingStaysWithinTheSong)
{
    struct Case {
        std::optional<double> duration; // none: the facts have not come
        double to;
        double at;
    };
    // With a duration of 200, a seek to 250 lands on 200, and both -4 and a value that is not a
    // number land on 0. Without a duration there is no upper limit, so 250 stays 250.
    const Case cases[] = {
        { 200.0, 250.0, 200.0 }, { 200.0, -4.0, 0.0 },           { 200.0, std::nan(""), 0.0 },
        { 200.0, 42.5, 42.5 },   { std::nullopt, 250.0, 250.0 },
    };
    for (const Case &each : cases) {
        // Playing the file again drops the facts of the case before. Without that, the last case
        // would still be limited to 200.
        player->playFile(song("Track 2.m4a"));
        if (each.duration)
            deliveries.last()(facts("Song", *each.duration));
        player->seek(each.to);
        EXPECT_EQ(player->elapsed(), each.at) << each.to;
        EXPECT_EQ(output->seconds, each.at) << each.to;
        // A seek is published at once, unlike the regular tick, which moves the elapsed time
        // silently.
        EXPECT_EQ(center->told.last().first->elapsed, each.at) << each.to;
    }
}

TEST_F(SongPlayerTest, PlayAndPauseWithoutASongDoNothing)
{
    player->play();
    player->pause();
    player->toggle();
    EXPECT_FALSE(player->isPlaying());
    // Not even a paused or stopped state is published while no song is there.
    EXPECT_TRUE(center->told.isEmpty());
    EXPECT_FALSE(center->listening);
}

TEST_F(SongPlayerTest, WhatIsToldOfTheSong)
{
    player->playFile(song("Track 3.ogg"));
    // Facts are asked for the song being played and not for the other two in its queue.
    ASSERT_EQ(asked, QStringList { "Track 3.ogg" });
    // Before the facts: the file's and folder's names.
    ASSERT_FALSE(center->told.isEmpty());
    platform::NowPlayingInfo before = *center->told.last().first;
    // The file's name without its ending serves as the title.
    EXPECT_EQ(before.title, QStringLiteral("Track 3"));
    EXPECT_EQ(before.artist, QStringLiteral("Quiet Album"));
    EXPECT_EQ(before.rate, 1.0);
    EXPECT_EQ(before.album, std::nullopt);
    // An unknown duration is left absent; 0 would claim a song of no length.
    EXPECT_EQ(before.duration, std::nullopt);
    EXPECT_EQ(center->told.last().second, platform::PlaybackState::playing);

    // The title is present but empty, so it has to replace the fallback "Track 3" and not be taken
    // for a missing one.
    MediaFacts read = facts("", 215.0);
    read.album = QStringLiteral("Harbor");
    // A real picture is needed here, because artwork that is not an image is dropped before it is
    // published.
    QImage cover(8, 8, QImage::Format_RGB32);
    cover.fill(Qt::red);
    // The buffer writes straight into read.artwork, so the encoded picture is part of the facts
    // once save() is done.
    QBuffer buffer(&read.artwork);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "png");
    deliveries.last()(read);
    // Copied out, because later publishing appends to the list and last() would then be another
    // entry.
    const platform::NowPlayingInfo after = *center->told.last().first;
    // An empty title is a title.
    EXPECT_EQ(player->title(), QString());
    EXPECT_EQ(after.title, QString());
    EXPECT_EQ(after.artist, QStringLiteral("The Band"));
    EXPECT_EQ(after.album, QStringLiteral("Harbor"));
    EXPECT_EQ(after.duration, 215.0);
    // The bytes are passed on exactly as read, not decoded and encoded again.
    EXPECT_EQ(after.artwork, read.artwork);
    EXPECT_EQ(player->artwork(), read.artwork);

    // A cover that is not a picture is left out.
    read.artwork = "not a picture";
    // A different song brings a new facts request, to which the same facts are delivered with the
    // broken cover.
    player->playFile(song("Track 10.mp3"));
    deliveries.last()(read);
    EXPECT_TRUE(center->told.last().first->artwork.isEmpty());

    player->pause();
    // The rate is 0 while paused and 1 while playing, next to the state that says the same.
    EXPECT_EQ(center->told.last().first->rate, 0.0);
    EXPECT_EQ(center->told.last().second, platform::PlaybackState::paused);
    // The tick only moves the elapsed time.
    const qsizetype toldSoFar = center->told.size();
    output->seconds = 7.5;
    player->takePosition();
    EXPECT_EQ(player->elapsed(), 7.5);
    // Publishing on each tick would flood the desktop, which counts on from the last elapsed time
    // and rate by itself.
    EXPECT_EQ(center->told.size(), toldSoFar);
}

TEST_F(SongPlayerTest, FactsThatArriveForAnotherSongAreDropped)
{
    player->playFile(song("Track 2.m4a"));
    player->next();
    // Entry 0 is the request for Track 2 and entry 1 the one for Track 3, which is playing now.
    ASSERT_EQ(deliveries.size(), 2);
    deliveries.at(1)(facts("Third", 100));
    // The answer for the earlier song comes last, so a player that simply took the newest delivery
    // would show "Second" and 50 seconds.
    deliveries.at(0)(facts("Second", 50));
    EXPECT_EQ(player->title(), QStringLiteral("Third"));
    EXPECT_EQ(player->duration(), 100.0);
    // Nor do facts land after a stop.
    player->stop();
    deliveries.at(1)(facts("Third", 100));
    EXPECT_FALSE(player->hasFacts());
}

TEST_F(SongPlayerTest, WithoutACentreItPlaysAndTellsNothing)
{
    auto *quiet = new FakeSongOutput;
    // No centre, and a reader that never answers: moving and stopping must depend on neither.
    SongPlayer alone(nullptr, quiet, [](const QString &, auto) {});
    alone.playFile(song("Track 2.m4a"));
    alone.next();
    EXPECT_EQ(alone.index(), 1);
    EXPECT_TRUE(quiet->playing);
    alone.stop();
    EXPECT_EQ(alone.index(), -1);
}

TEST_F(SongPlayerTest, TheCentresCommandsFindThePlayerGone)
{
    player->playFile(song("Track 2.m4a"));
    ASSERT_TRUE(center->commands.lock());
    // The locked pointer lives for this one statement. Kept in a variable, it would hold the
    // commands alive past the reset below and the last check would fail.
    center->commands.lock()->next();
    EXPECT_EQ(player->index(), 1);
    player.reset();
    EXPECT_FALSE(center->commands.lock());
}

TEST(SongPlayerViewTest, TheProgressBarsShareAndSpokenValue)
{
    struct Case {
        double elapsed;
        std::optional<double> duration;
        double fraction;
        const char *spoken;
    };
    // The bar's share is held between 0 and 1, while the spoken text keeps the real time: 300 of
    // 215 gives a full bar and "300 of 215 seconds". Seconds are cut, not rounded, so 42.9 is
    // spoken as 42. A duration of 0 gives share 0 instead of a division by zero, and nothing is
    // spoken when the duration is unknown or the time is not a finite number.
    const Case cases[] = {
        { 42.9, 215.0, 42.9 / 215.0, "42 of 215 seconds" },
        { 300.0, 215.0, 1.0, "300 of 215 seconds" },
        { 10.0, 0.0, 0.0, "10 of 0 seconds" },
        { 10.0, std::nullopt, 0.0, "" },
        { -3.0, 215.0, 0.0, "-3 of 215 seconds" },
        { std::nan(""), 215.0, 0.0, "" },
        { INFINITY, 215.0, 1.0, "" },
    };
    for (const Case &each : cases) {
        EXPECT_DOUBLE_EQ(songProgress::fraction(each.elapsed, each.duration), each.fraction) << each.elapsed;
        EXPECT_EQ(songProgress::spokenValue(each.elapsed, each.duration), QString::fromUtf8(each.spoken))
            << each.elapsed;
    }
}

TEST_F(SongPlayerTest, TheStripShowsThePlayerAndDrivesIt)
{
    QQmlEngine engine;
    installDesign(engine);
    QQuickWindow window;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneDesign\nNowPlayingView {}",
                      QUrl(QStringLiteral("qrc:/strip.qml")));
    // The player is given at creation, so the strip's bindings have it from their first
    // evaluation. Declared after the engine and the window, the strip is destroyed before both.
    std::unique_ptr<QObject> made(component.createWithInitialProperties(
        { { QStringLiteral("player"), QVariant::fromValue(player.get()) } }));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto *strip = qobject_cast<QQuickItem *>(made.get());
    // This places the strip in the window's scene but does not hand over ownership, which stays
    // with the pointer above.
    strip->setParentItem(window.contentItem());
    // Looks children up by their objectName, so the names used below must match those in the
    // strip's QML.
    const auto named
        = [strip](const char *name) { return strip->findChild<QObject *>(QString::fromUtf8(name)); };
    QObject *button = named("playButton");
    ASSERT_TRUE(button);

    player->playFile(song("Track 2.m4a"));
    deliveries.last()(facts("A title long enough to run well past the width of the strip", 200));
    // The button shows what a click will do and not the current state: the pause symbol while the
    // song plays, the play symbol while it is paused.
    EXPECT_EQ(named("playSymbol")->property("name").toString(), QStringLiteral("pause.fill"));
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Pause"));
    EXPECT_TRUE(named("title")->property("truncated").toBool());
    EXPECT_EQ(named("artist")->property("text").toString(), QStringLiteral("The Band"));
    // Emitting the signal directly runs the strip's handler without mouse events, so the window
    // need not be shown.
    ASSERT_TRUE(QMetaObject::invokeMethod(button, "clicked"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(named("playSymbol")->property("name").toString(), QStringLiteral("play.fill"));
    ASSERT_TRUE(QMetaObject::invokeMethod(button, "clicked"));
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(QMetaObject::invokeMethod(named("stopButton"), "clicked"));
    EXPECT_EQ(player->index(), -1);
    EXPECT_EQ(named("title")->property("text").toString(), QString());

    // A title and an artist are the song's own words: whatever they hold, the strip speaks them as they are.
    struct Spoken {
        const char *title;
        const char *artist;
        const char *name;
    };
    // Guards against filling a text in steps: with "Now playing: %1, %2", putting in "100%1 Pure"
    // first leaves a new %1, which the artist would then replace, giving "100The Band Pure, %2".
    // The last case covers the same trap in the artist.
    const Spoken spokenCases[] = {
        { "Harbor Lights", "The Band", "Now playing: Harbor Lights, The Band" },
        { "100%1 Pure", "The Band", "Now playing: 100%1 Pure, The Band" },
        { "Side %2", "The Band", "Now playing: Side %2, The Band" },
        { "Harbor Lights", "DJ %1", "Now playing: Harbor Lights, DJ %1" },
    };
    for (const Spoken &each : spokenCases) {
        // Playing the song again makes a new request, so the last delivery belongs to this case.
        player->playFile(song("Track 2.m4a"));
        MediaFacts read = facts(each.title, 200);
        read.artist = QString::fromUtf8(each.artist);
        deliveries.last()(read);
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(strip);
        ASSERT_TRUE(spoken);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8(each.name)) << each.title;
    }
}

TEST(SongPlayerFilesTest, APlaylistNamedAsASongFetchesNothing)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    bool requested = false;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        requested = true;
        // The connection is dropped at once, so a fetch would fail quickly instead of waiting for
        // an answer.
        delete server.nextPendingConnection();
    });
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("song.mp3"));
    {
        // The block closes the file, which writes its contents out before the player opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray address = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
        // A valid streaming playlist with full addresses, so a player that followed it would
        // connect to the server above.
        file.write(
            "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:10.0,\n"
            + address + "/segment0.ts\n#EXTINF:10.0,\n" + address + "/segment1.ts\n#EXT-X-ENDLIST\n");
    }
    SongPlayer player(nullptr);
    player.playFile(QUrl::fromLocalFile(path));
    // It is an ordinary file with a song's name, so it does enter the queue; the refusal has to
    // come later, from what the file contains.
    EXPECT_EQ(player.index(), 0);
    // The player gives up on the file and stops; a fetch, had there been one, would have come first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.index() == -1; }, 60'000));
    // Keeps events running a little longer, so that a connection made just before the stop would
    // still be reported.
    QTest::qWait(200);
    EXPECT_FALSE(requested);
}

// Chosen itself, a pipe named like a song (or a link to it) is no song: the player stops at once
// rather than wait on it, and nothing is left half-started.
TEST(SongPlayerFilesTest, APipeNamedAsASongStopsThePlayerAtOnce)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = folder.filePath(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(pipe, link));
    for (const QString &chosen : { pipe, link }) {
        SongPlayer player(nullptr);
        player.playFile(QUrl::fromLocalFile(chosen));
        // Checked right after the call, with no events run in between, so the refusal must happen
        // inside playFile itself.
        EXPECT_EQ(player.index(), -1) << chosen.toStdString();
        EXPECT_TRUE(player.queue().isEmpty()) << chosen.toStdString();
        EXPECT_FALSE(player.isPlaying()) << chosen.toStdString();
    }
}

// playerctl, run against the private bus while this thread answers the bus.
QString songPlayerCtl(const QString &address, const QStringList &arguments)
{
    QProcess control;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces just the bus address and keeps the rest of the environment, so playerctl talks to
    // the private bus and not to the user's session.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    control.setProcessEnvironment(environment);
    control.start(QStandardPaths::findExecutable(QStringLiteral("playerctl")),
                  QStringList { QStringLiteral("--player=orvane_quon") } + arguments);
    // Waits with events running. A blocking wait on the process would deadlock until the time
    // limit, because playerctl itself waits for replies from this thread.
    if (!QTest::qWaitFor([&] { return control.state() == QProcess::NotRunning; }, 20'000))
        control.kill();
    const QString said = QString::fromUtf8(control.readAllStandardOutput()).trimmed();
    // A command that succeeds silently gives an empty string, and any error starts with "failed:
    // ", so callers can tell the two apart by the text alone.
    return control.exitCode() == 0
        ? said
        : QStringLiteral("failed: ") + QString::fromUtf8(control.readAllStandardError());
}

TEST_F(SongPlayerTest, PlayerctlDrivesThePlayerOverTheDesktopsInterface)
{
    if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
        GTEST_SKIP() << "playerctl is not installed";
    testing::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QTemporaryDir covers;
    auto system = std::make_shared<platform::SystemNowPlaying>(bus.address, covers.path());
    auto *driven = new FakeSongOutput;
    QList<std::function<void(std::optional<MediaFacts>)>> factsFor;
    // The callback list is captured by reference and is declared before the player, so it outlives
    // the reader that appends to it.
    auto songs = std::make_unique<SongPlayer>(
        system, driven, [&factsFor](const QString &, auto deliver) { factsFor.append(deliver); });
    // Nothing is offered on the bus before a song plays.
    EXPECT_TRUE(
        songPlayerCtl(bus.address, { QStringLiteral("status") }).startsWith(QStringLiteral("failed")));

    // Two songs, so that the next and previous steps further down have somewhere to go.
    songs->playQueue(song("Track 2.m4a"), { song("Track 2.m4a"), song("Track 3.ogg") });
    MediaFacts read = facts("Harbor Lights", 215.0);
    read.album = QStringLiteral("Quiet Water");
    QImage cover(8, 8, QImage::Format_RGB32);
    cover.fill(Qt::blue);
    QBuffer buffer(&read.artwork);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "png");
    factsFor.last()(read);
    // The length travels in microseconds: 215 seconds become 215000000.
    EXPECT_EQ(songPlayerCtl(bus.address,
                            { QStringLiteral("metadata"), QStringLiteral("--format"),
                              QStringLiteral("{{title}}|{{artist}}|{{album}}|{{mpris:length}}|{{status}}") }),
              QStringLiteral("Harbor Lights|The Band|Quiet Water|215000000|Playing"));
    // The cover is handed over as a file of this user's alone.
    const QString art
        = songPlayerCtl(bus.address, { QStringLiteral("metadata"), QStringLiteral("mpris:artUrl") });
    const QString coverFile = QUrl(art).toLocalFile();
    EXPECT_EQ(coverFile, system->coverPath());
    // In Qt's permission flags the last two hex digits are the group's and everyone else's rights,
    // so an empty result means neither can read, write or run the file.
    EXPECT_EQ(QFile::permissions(coverFile) & 0x0077, QFileDevice::Permissions());
    EXPECT_EQ(QFile(coverFile).size(), read.artwork.size());

    struct Step {
        QStringList command;
        // Polled after the command has returned, because its effect may reach the player a moment
        // later.
        std::function<bool()> reached;
    };
    // The steps build on each other: "10-" goes back 10 seconds from the 42 set just before,
    // giving 32, and previous returns to song 0 because next has just started song 1 at 0, within
    // the 3 seconds in which previous goes back.
    const Step steps[] = {
        { { "pause" }, [&] { return !songs->isPlaying() && !driven->playing; } },
        { { "play-pause" }, [&] { return songs->isPlaying(); } },
        { { "position", "42" }, [&] { return songs->elapsed() == 42.0 && driven->seconds == 42.0; } },
        { { "position", "10-" }, [&] { return songs->elapsed() == 32.0; } },
        { { "next" }, [&] { return songs->index() == 1; } },
        { { "previous" }, [&] { return songs->index() == 0; } },
        { { "stop" }, [&] { return songs->index() == -1 && !system->listening(); } },
    };
    for (const Step &step : steps) {
        // These commands print nothing, so any text here is an error message and shows up in the
        // failure.
        EXPECT_EQ(songPlayerCtl(bus.address, step.command), QString())
            << step.command.join(u' ').toStdString();
        EXPECT_TRUE(QTest::qWaitFor(step.reached, 10'000)) << step.command.join(u' ').toStdString();
    }
    // Stopped: the name is given back, and the cover removed.
    EXPECT_TRUE(
        songPlayerCtl(bus.address, { QStringLiteral("status") }).startsWith(QStringLiteral("failed")));
    EXPECT_FALSE(QFile::exists(coverFile));

    // Once the player is gone, a control answers an error and nothing ends the program.
    songs->playFile(song("Track 2.m4a"));
    // A song is started again first, so the player is destroyed while playing and not after an
    // orderly stop.
    songs.reset();
    EXPECT_TRUE(songPlayerCtl(bus.address, { QStringLiteral("play") }).startsWith(QStringLiteral("failed")));
}

// The positions the player's Seeked signal tells.
class SongPlayerSeekedRecorder : public QObject {
    Q_OBJECT

public:
    QList<qlonglong> positions;

public slots:
    // The parameter has to be a 64-bit integer to match the signal's type on the bus; the
    // connection below is made by this signature.
    void take(qlonglong position) { positions.append(position); }
};

TEST(SongPlayerBusTest, NoAddressCanBeOpenedAndStaleSongsAreNotMoved)
{
    testing::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    auto system = std::make_shared<platform::SystemNowPlaying>(bus.address, QString());
    auto *driven = new FakeSongOutput;
    // The facts never come, so the duration stays unknown and sets no upper limit on the seeks
    // below.
    SongPlayer songs(system, driven, [](const QString &, auto) {});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.mp3"));
    // The file just has to exist; the fake output does not read it.
    QFile(path).open(QIODevice::WriteOnly);
    songs.playFile(QUrl::fromLocalFile(path));
    // A second connection of its own, so the calls pass through the bus as those of another
    // program would.
    QDBusConnection caller = QDBusConnection::connectToBus(bus.address, QStringLiteral("song-player-caller"));
    const auto callOn = [&](const QString &interface, const QString &member, const QVariantList &arguments) {
        QDBusMessage message
            = QDBusMessage::createMethodCall(platform::SystemNowPlaying::busName(),
                                             QStringLiteral("/org/mpris/MediaPlayer2"), interface, member);
        message.setArguments(arguments);
        // Answered by this thread, so waited for while it runs its events.
        QDBusPendingCall pending = caller.asyncCall(message);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 10'000)) << member.toStdString();
        return pending.reply();
    };
    const auto call = [&](const QString &member, const QVariantList &arguments) {
        return callOn(QStringLiteral("org.mpris.MediaPlayer2.Player"), member, arguments);
    };
    const QDBusMessage opened
        = call(QStringLiteral("OpenUri"), { QStringLiteral("http://127.0.0.1:9/song.mp3") });
    EXPECT_EQ(opened.type(), QDBusMessage::ErrorMessage);
    // Whichever interface a call names, an address is never taken and a method that does not exist is
    // not answered as done.
    struct Asked {
        const char *interface;
        const char *member;
        QVariantList arguments;
        QDBusMessage::MessageType answer;
    };
    const QVariantList address { QStringLiteral("http://127.0.0.1:9/song.mp3") };
    // D-Bus lets a call leave out the interface, so the empty names test that the member alone is
    // judged correctly. Raise and Quit get a normal reply, which shows that the errors are not a
    // blanket answer.
    const Asked asked[] = {
        { "", "OpenUri", address, QDBusMessage::ErrorMessage },
        { "org.mpris.MediaPlayer2", "OpenUri", address, QDBusMessage::ErrorMessage },
        { "org.mpris.MediaPlayer2", "Frobnicate", {}, QDBusMessage::ErrorMessage },
        { "org.mpris.MediaPlayer2.Player", "Frobnicate", {}, QDBusMessage::ErrorMessage },
        { "org.mpris.MediaPlayer2", "Raise", {}, QDBusMessage::ReplyMessage },
        { "", "Quit", {}, QDBusMessage::ReplyMessage },
    };
    for (const Asked &each : asked)
        EXPECT_EQ(
            callOn(QString::fromLatin1(each.interface), QString::fromLatin1(each.member), each.arguments)
                .type(),
            each.answer)
            << each.interface << "." << each.member;
    // SetPosition names the song it is meant for. This one is not the song playing, so the move to
    // 5 seconds must be refused instead of applied to the current song.
    const QDBusMessage stale
        = call(QStringLiteral("SetPosition"),
               { QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/orvane_quon/track/999"))),
                 qlonglong(5'000'000) });
    EXPECT_EQ(stale.type(), QDBusMessage::ErrorMessage);
    // Leaves time for a move that was only delayed to show itself before the position is checked.
    QTest::qWait(50);
    EXPECT_EQ(songs.elapsed(), 0.0);

    // A move of the position, asked over the bus or made in the application, is told to the desktop,
    // which otherwise goes on counting from where the song was.
    SongPlayerSeekedRecorder seeked;
    // Subscribed on the caller's connection, so the signal has to travel over the bus to be
    // counted.
    ASSERT_TRUE(caller.connect(platform::SystemNowPlaying::busName(),
                               QStringLiteral("/org/mpris/MediaPlayer2"),
                               QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"),
                               &seeked, SLOT(take(qlonglong))));
    struct Moved {
        const char *name;
        std::function<void()> move;
        qlonglong told;
    };
    // The order matters: Seek is relative and starts from 0, so 7000000 microseconds lead to 7
    // seconds. The seek in the application takes seconds, and 42.5 is told as 42500000.
    // SetPosition is absolute, so it gives 3 seconds from wherever the song was.
    const Moved moves[] = {
        { "Seek over the bus", [&] { call(QStringLiteral("Seek"), { qlonglong(7'000'000) }); }, 7'000'000 },
        { "a seek in the application", [&] { songs.seek(42.5); }, 42'500'000 },
        { "SetPosition over the bus",
          [&] {
              // The current song's id is fetched first, because SetPosition with any other id is
              // refused, as shown above.
              const QDBusMessage metadata
                  = callOn(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                           { QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Metadata") });
              // The property arrives as a variant wrapped in another, still in D-Bus form, and has
              // to be unpacked before its values can be looked up by name.
              const QVariantMap values = qdbus_cast<QVariantMap>(
                  metadata.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>());
              call(QStringLiteral("SetPosition"),
                   { values.value(QStringLiteral("mpris:trackid")), qlonglong(3'000'000) });
          },
          3'000'000 },
    };
    for (const Moved &each : moves) {
        // Emptied so that a match below comes from this move and not from an earlier one.
        seeked.positions.clear();
        each.move();
        EXPECT_TRUE(QTest::qWaitFor([&] { return seeked.positions.contains(each.told); }, 10'000))
            << each.name << ": " << ::testing::PrintToString(seeked.positions);
    }
    // Qt keeps a named connection in a list for the whole process, so it is removed here for the
    // name to be free again.
    QDBusConnection::disconnectFromBus(QStringLiteral("song-player-caller"));
}

} // namespace
} // namespace orvane::design

#include "SongPlayerTest.moc"
