/*
 * Shows the current song on the session bus as an MPRIS player and turns calls from the bus into
 * commands for the app's player. publish stores the song and state in Served and signals the
 * change; property reads are answered from that stored state, with the position asked of the
 * player while it lives. startCommands puts the object and its name on the bus and stopCommands
 * takes them back, and outside that span publish still stores state and writes the cover but sends
 * no signal. The player is held weakly, so one that has gone is answered as nothing playing.
 */
#include "Platform/NowPlaying.h"

#include "OrvaneCore/ApplicationName.h"
#include "Platform/BusConnection.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace orvane::platform {

namespace {

const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The desktop's "no actionable now-playing item" and "command failed".
const QString nothingPlayingError = QStringLiteral("org.mpris.MediaPlayer2.Player.Error.NoActionableItem");
const QString staleTrackError = QStringLiteral("org.mpris.MediaPlayer2.Player.Error.StaleTrack");

// Served answers calls by hand, so nothing ties this text to the code: a method or property added
// here also needs its place in answerPlayer or in the property maps, and the other way round.
const char *const mprisIntrospection = R"(
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition"><arg direction="in" name="TrackId" type="o"/><arg direction="in" name="Position" type="x"/></method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="read"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
)";

// MPRIS counts time in whole microseconds: 1.5 seconds gives 1500000. NaN and infinity become 0,
// since llround has no defined result for them.
qlonglong microseconds(double seconds)
{
    return std::isfinite(seconds) ? qlonglong(std::llround(seconds * 1e6)) : 0;
}

// metadata gives this path out as the track id and SetPosition compares against it, so both must
// build it here. Track 7 is /org/orvane_quon/track/7.
QString trackPath(int track)
{
    return QStringLiteral("/org/orvane_quon/track/%1").arg(track);
}

// Empty when the session has no runtime folder; writeCover then writes nothing and the song is
// shown without a picture.
QString defaultCoverFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QString() : QDir(runtime).filePath(QStringLiteral("orvane-quon"));
}

} // namespace

// The object on the bus together with all the state behind its answers. As a virtual object it
// receives raw messages and sends each reply itself, so a path that returns true must already have
// sent one.
struct SystemNowPlaying::Served final : QDBusVirtualObject {
    Served(const std::optional<QString> &address, QString covers)
        : bus(QDBusConnection::SessionBus, address)
        , coverFolder(std::move(covers))
    {
    }

    // After stopCommands exported is false and just the cover file is left to remove; otherwise
    // the name and the object go too, before the bus could call into a destroyed object.
    ~Served() override
    {
        removeCover();
        if (exported && bus.isConnected()) {
            bus.bus().interface()->unregisterService(busName());
            QDBusConnection(bus.bus()).unregisterObject(mprisPath);
        }
    }

    QString introspect(const QString &) const override { return QString::fromLatin1(mprisIntrospection); }

    // Returning false tells Qt that the call was not handled here. D-Bus lets a caller leave the
    // interface out: such a call is matched by its method name, Raise and Quit first, then the
    // player's methods.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Answered on the main thread, where the player lives; anything else is refused, never fatal.
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("Not ready.")));
            return true;
        }
        if (message.interface() == propertiesInterface)
            return answerProperties(message, connection);
        // Raising and quitting are declined quietly (CanRaise and CanQuit are false); nothing else of the
        // root interface exists, so it is answered as unknown rather than as done.
        if ((message.interface() == rootInterface || message.interface().isEmpty())
            && isRootMethod(message)) {
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() != playerInterface && !message.interface().isEmpty())
            return false;
        return answerPlayer(message, connection);
    }

    static bool isRootMethod(const QDBusMessage &message)
    {
        return message.member() == QLatin1String("Raise") || message.member() == QLatin1String("Quit");
    }

    // Checks run from the method's name to the presence of a player to the arguments, and each
    // failure sends its own error. The command itself runs later, from the event loop.
    bool answerPlayer(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QString member = message.member();
        if (member == QLatin1String("OpenUri")) {
            connection.send(message.createErrorReply(QDBusError::AccessDenied,
                                                     QStringLiteral("This player opens no addresses.")));
            return true;
        }
        static const QStringList known { "Play",     "Pause", "PlayPause", "Next",
                                         "Previous", "Stop",  "Seek",      "SetPosition" };
        if (!known.contains(member))
            return false;
        // This strong reference keeps the player alive while its position is read below; it is
        // given up when the call returns.
        const std::shared_ptr<NowPlayingCommands> held = commands.lock();
        if (!held) {
            connection.send(
                message.createErrorReply(nothingPlayingError, QStringLiteral("Nothing is playing.")));
            return true;
        }
        const QList<QVariant> arguments = message.arguments();
        double target = 0;
        if (member == QLatin1String("Seek")) {
            // The D-Bus type x arrives as LongLong. Another integer type is refused rather than
            // converted.
            if (arguments.size() != 1 || arguments.at(0).metaType().id() != QMetaType::LongLong)
                return refuse(message, connection);
            // Seek is relative and in microseconds: at 30 seconds, an offset of -5000000 gives a
            // target of 25.
            target = held->position() + double(arguments.at(0).toLongLong()) / 1e6;
        } else if (member == QLatin1String("SetPosition")) {
            if (arguments.size() != 2 || !arguments.at(0).canConvert<QDBusObjectPath>()
                || arguments.at(1).metaType().id() != QMetaType::LongLong)
                return refuse(message, connection);
            // A position meant for another song is not applied to this one.
            if (!info || arguments.at(0).value<QDBusObjectPath>().path() != trackPath(info->track)) {
                connection.send(message.createErrorReply(staleTrackError,
                                                         QStringLiteral("That song is no longer playing.")));
                return true;
            }
            const qlonglong position = arguments.at(1).toLongLong();
            // A position outside the song is acknowledged but changes nothing. With a duration of
            // 200 seconds, 200000000 is accepted and 200500000 is ignored; with no known duration
            // just negative positions are ignored.
            if (position < 0 || (info->duration && double(position) / 1e6 > *info->duration)) {
                connection.send(message.createReply());
                return true;
            }
            target = double(position) / 1e6;
        }
        // The reply says that the call was accepted, not that the command had an effect, since it
        // leaves before the command runs.
        connection.send(message.createReply());
        // Carried out once the bus is done with this call: a command may take the name back.
        std::weak_ptr<NowPlayingCommands> weak = commands;
        // The lambda captures nothing of Served, which may be destroyed before the timer fires.
        // With the application object as context it runs on that object's thread.
        QTimer::singleShot(0, QCoreApplication::instance(), [weak, member, target] {
            const std::shared_ptr<NowPlayingCommands> now = weak.lock();
            if (!now)
                return;
            // The last branch stands for both Seek and SetPosition. A name added to the known list
            // without a branch of its own would land there and seek to 0.
            if (member == QLatin1String("Play"))
                now->play();
            else if (member == QLatin1String("Pause"))
                now->pause();
            else if (member == QLatin1String("PlayPause"))
                now->toggle();
            else if (member == QLatin1String("Next"))
                now->next();
            else if (member == QLatin1String("Previous"))
                now->previous();
            else if (member == QLatin1String("Stop"))
                now->stop();
            else
                now->seek(target);
        });
        return true;
    }

    // Returns true because the error is itself the answer, which lets callers return the result
    // directly.
    static bool refuse(const QDBusMessage &message, const QDBusConnection &connection)
    {
        connection.send(
            message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("Wrong arguments.")));
        return true;
    }

    // The maps are built anew for each call, so Position is current. A missing argument or a
    // foreign interface gives an empty map: GetAll then replies with no entries and Get with an
    // unknown property.
    bool answerProperties(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QList<QVariant> arguments = message.arguments();
        const QString interface = arguments.value(0).toString();
        const QVariantMap values = interface == rootInterface ? rootProperties()
            : interface == playerInterface                    ? playerProperties()
                                                              : QVariantMap();
        if (message.member() == QLatin1String("GetAll")) {
            connection.send(message.createReply(QVariant::fromValue(values)));
            return true;
        }
        if (message.member() == QLatin1String("Get")) {
            // Get is declared to return a variant, so the value found is wrapped in QDBusVariant;
            // without that the caller would receive the bare type.
            const auto found = values.find(arguments.value(1).toString());
            if (found == values.end())
                connection.send(message.createErrorReply(QDBusError::UnknownProperty,
                                                         QStringLiteral("No such property.")));
            else
                connection.send(message.createReply(QVariant::fromValue(QDBusVariant(*found))));
            return true;
        }
        if (message.member() == QLatin1String("Set")) {
            connection.send(
                message.createErrorReply(QDBusError::PropertyReadOnly, QStringLiteral("Read only.")));
            return true;
        }
        return false;
    }

    static QVariantMap rootProperties()
    {
        return { { QStringLiteral("CanQuit"), false },
                 { QStringLiteral("CanRaise"), false },
                 { QStringLiteral("HasTrackList"), false },
                 { QStringLiteral("Identity"), applicationName },
                 { QStringLiteral("SupportedUriSchemes"), QStringList() },
                 { QStringLiteral("SupportedMimeTypes"), QStringList() } };
    }

    // Album, length and cover are left out when unknown, instead of being sent empty. The artist
    // goes as a list because xesam:artist is defined as one.
    QVariantMap metadata() const
    {
        if (!info)
            return {};
        QVariantMap values { { QStringLiteral("mpris:trackid"),
                               QVariant::fromValue(QDBusObjectPath(trackPath(info->track))) },
                             { QStringLiteral("xesam:title"), info->title },
                             { QStringLiteral("xesam:artist"), QStringList { info->artist } } };
        if (info->album)
            values.insert(QStringLiteral("xesam:album"), *info->album);
        if (info->duration)
            values.insert(QStringLiteral("mpris:length"), microseconds(*info->duration));
        if (!coverPath.isEmpty())
            values.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(coverPath).toString());
        return values;
    }

    QString status() const
    {
        switch (state) {
        case PlaybackState::playing:
            return QStringLiteral("Playing");
        case PlaybackState::paused:
            return QStringLiteral("Paused");
        case PlaybackState::stopped:
            break;
        }
        return QStringLiteral("Stopped");
    }

    // Used both for replies and for the change signal. The rate and its two limits are all 1.0,
    // which tells clients that the speed cannot be changed.
    QVariantMap playerProperties() const
    {
        const std::shared_ptr<NowPlayingCommands> held = commands.lock();
        // True when there is a song and a living player, whatever the playback state: a paused
        // song still reports CanPlay and CanPause. It also guards the hasNext call below against a
        // null player.
        const bool playing = held && info;
        // Without a player the position falls back to the one last published, and to 0 without a
        // song.
        const double position = held ? held->position() : info ? info->elapsed : 0.0;
        return { { QStringLiteral("PlaybackStatus"), status() },
                 { QStringLiteral("Rate"), 1.0 },
                 { QStringLiteral("Metadata"), metadata() },
                 { QStringLiteral("Volume"), 1.0 },
                 { QStringLiteral("Position"), microseconds(position) },
                 { QStringLiteral("MinimumRate"), 1.0 },
                 { QStringLiteral("MaximumRate"), 1.0 },
                 { QStringLiteral("CanGoNext"), playing && held->hasNext() },
                 { QStringLiteral("CanGoPrevious"), playing },
                 { QStringLiteral("CanPlay"), playing },
                 { QStringLiteral("CanPause"), playing },
                 { QStringLiteral("CanSeek"), playing },
                 { QStringLiteral("CanControl"), true } };
    }

    void announce()
    {
        if (!exported)
            return;
        QDBusMessage changed
            = QDBusMessage::createSignal(mprisPath, propertiesInterface, QStringLiteral("PropertiesChanged"));
        QVariantMap values = playerProperties();
        // MPRIS does not report Position through PropertiesChanged; clients learn of jumps from
        // Seeked, sent by tellPosition.
        values.remove(QStringLiteral("Position"));
        // The closing empty list names properties that changed without their value; here the
        // values travel in the signal.
        changed << playerInterface << QVariant::fromValue(values) << QStringList();
        bus.bus().send(changed);
    }

    // Listeners count the position on from the last one they were told, at the rate they were told;
    // each publishing of the same song sets it afresh, as a move of the position does.
    void tellPosition()
    {
        if (!exported || !info)
            return;
        QDBusMessage moved = QDBusMessage::createSignal(mprisPath, playerInterface, QStringLiteral("Seeked"));
        moved << microseconds(info->elapsed);
        bus.bus().send(moved);
    }

    void removeCover()
    {
        if (!coverPath.isEmpty())
            QFile::remove(coverPath);
        coverPath.clear();
    }

    // The cover written whole, readable by this user alone, under a new name per song so that a
    // program showing the old one does not read half of the new.
    void writeCover()
    {
        // The old file goes first, so on any early return below coverPath stays empty and metadata
        // offers no picture.
        removeCover();
        if (!info || info->artwork.isEmpty() || coverFolder.isEmpty() || !QDir().mkpath(coverFolder))
            return;
        // Set on every write, so a folder that already existed is narrowed to its owner as well.
        QFile::setPermissions(coverFolder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The process id keeps two running instances apart: process 4321 with track 7 writes
        // cover-4321-7.png. New artwork for the same track takes the same name again.
        const QString path = QDir(coverFolder)
                                 .filePath(QStringLiteral("cover-%1-%2.png")
                                               .arg(QCoreApplication::applicationPid())
                                               .arg(info->track));
        // QSaveFile writes to a temporary file and renames it on commit; a short write skips the
        // commit, and the temporary file is discarded.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (file.write(info->artwork) == info->artwork.size() && file.commit())
            coverPath = path;
    }

    BusConnection bus;
    QString coverFolder;
    QString coverPath;
    // The song last published. It outlives stopCommands, so a later startCommands serves it again.
    std::optional<NowPlayingInfo> info;
    PlaybackState state = PlaybackState::stopped;
    std::weak_ptr<NowPlayingCommands> commands;
    bool listening = false;
    // True once the object is registered on the bus. Signals and the release of the name depend on
    // this, not on listening, which is also true when no bus could be reached.
    bool exported = false;
};

SystemNowPlaying::SystemNowPlaying(std::optional<QString> busAddress, std::optional<QString> coverFolder)
    : m_served(std::make_unique<Served>(busAddress, coverFolder.value_or(defaultCoverFolder())))
{
}

// Defaulted here, where Served is a complete type, as deleting it through its pointer requires.
SystemNowPlaying::~SystemNowPlaying() = default;

QString SystemNowPlaying::busName()
{
    return QStringLiteral("org.mpris.MediaPlayer2.orvane_quon");
}

void SystemNowPlaying::publish(const std::optional<NowPlayingInfo> &info, PlaybackState state)
{
    Served &served = *m_served;
    // Both comparisons need the previous song, so they come before it is overwritten. Going from
    // track 7 to 7 with the same artwork keeps the file and sends Seeked; going to track 8 writes
    // a new cover and sends no Seeked. With no song, the old cover is removed.
    const bool sameSong = info && served.info && served.info->track == info->track;
    const bool newCover = !sameSong || served.info->artwork != info->artwork;
    served.info = info;
    served.state = state;
    if (newCover)
        served.writeCover();
    // Comes after writeCover so that the announced art address names a file already in place.
    served.announce();
    if (sameSong)
        served.tellPosition();
}

// While listening, a further call is ignored, its commands included; to change the receiver, call
// stopCommands first.
void SystemNowPlaying::startCommands(std::weak_ptr<NowPlayingCommands> commands)
{
    Served &served = *m_served;
    if (served.listening)
        return;
    served.listening = true;
    served.commands = std::move(commands);
    if (!served.bus.isConnected())
        return;
    QDBusConnection bus = served.bus.bus();
    // The object is registered before the name is requested, so a program that sees the name
    // appear finds the player answering. If this fails, the name is not requested.
    if (!bus.registerVirtualObject(mprisPath, &served, QDBusConnection::SingleNode))
        return;
    served.exported = true;
    bus.interface()->registerService(busName(), QDBusConnectionInterface::ReplaceExistingService,
                                     QDBusConnectionInterface::AllowReplacement);
}

// Undoes startCommands in reverse, the name before the object. The song and its cover file stay
// until the next publish or destruction. A command already queued holds its own weak pointer and
// still runs if the player lives.
void SystemNowPlaying::stopCommands()
{
    Served &served = *m_served;
    if (!served.listening)
        return;
    served.listening = false;
    served.commands.reset();
    if (!served.exported)
        return;
    served.exported = false;
    QDBusConnection bus = served.bus.bus();
    bus.interface()->unregisterService(busName());
    bus.unregisterObject(mprisPath);
}

bool SystemNowPlaying::listening() const
{
    return m_served->listening;
}

// Empty when there is no song, no artwork, or the file could not be written.
QString SystemNowPlaying::coverPath() const
{
    return m_served->coverPath;
}

} // namespace orvane::platform
