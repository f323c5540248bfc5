/*
 * Works out after how many idle minutes the machine sleeps and the display blanks, by merging
 * logind's idle action with the desktop's settings. LinuxSleepTimers::read gathers both sources
 * and hands them to sleepTimers, which does the merging without touching the system. logind()
 * prefers the live D-Bus answer and falls back to configuration texts, which go through
 * parseLogindConf and parseTimeSpan. Throughout, an empty optional means unknown, while 0 means
 * the timer never fires; the two must not be mixed up.
 */
#include "Platform/SleepTimers.h"

#include "Platform/DesktopSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>

#include <algorithm>
#include <cmath>

namespace orvane::platform {

namespace {

const char *const powerSchema = "org.gnome.settings-daemon.plugins.power";
const char *const sessionSchema = "org.gnome.desktop.session";

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Microseconds in one of systemd's time units; none for a unit it does not know.
std::optional<double> unitMicroseconds(QByteArrayView unit)
{
    // A row holds at most four names, so the names for seconds take two rows. The empty name makes
    // a bare number count as seconds: "90" is 90 s. Matching is case-sensitive, which keeps "m"
    // (minutes) apart from "M" (months).
    static const struct {
        const char *names[4];
        double microseconds;
    } units[] = {
        { { "", "s", "sec", "second" }, 1e6 },
        { { "seconds", nullptr }, 1e6 },
        { { "us", "usec", "µs", nullptr }, 1 },
        { { "ms", "msec", nullptr }, 1e3 },
        { { "m", "min", "minute", "minutes" }, 60e6 },
        { { "h", "hr", "hour", "hours" }, 3600e6 },
        { { "d", "day", "days", nullptr }, 86400e6 },
        { { "w", "week", "weeks", nullptr }, 604800e6 },
        { { "M", "month", "months", nullptr }, 2629800e6 },
        { { "y", "year", "years", nullptr }, 31557600e6 },
    };
    for (const auto &entry : units)
        for (const char *name : entry.names)
            if (name && unit == QByteArrayView(name))
                return entry.microseconds;
    return std::nullopt;
}

// Rounds to the nearest minute, halves upward: 89 s gives (89 + 30) / 60 = 1, 90 s gives 2. 20 s
// would give 0 and is raised to 1, and results are capped at 1,000,000. A negative count is
// unknown.
std::optional<int> wholeMinutes(qint64 seconds)
{
    if (seconds < 0)
        return std::nullopt;
    if (seconds == 0)
        return 0;
    // A timer of a few seconds still sleeps: it reads as one minute, never as "never".
    return int(std::max<qint64>(1, std::min<qint64>((seconds + 30) / 60, 1'000'000)));
}

// Sleeps after `seconds` when `type` makes the machine sleep; else never (0).
std::optional<int> desktopSleepMinutes(const std::optional<QByteArray> &type,
                                       const std::optional<qint64> &seconds)
{
    // A missing half leaves the timer unknown; a known type that does not sleep, such as
    // "nothing", is a definite never.
    if (!type || !seconds)
        return std::nullopt;
    if (*type != "suspend" && *type != "hibernate")
        return 0;
    return wholeMinutes(*seconds);
}

std::optional<LogindIdle> logindOverDbus(int timeoutMs)
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    // Fetches one property of logind's manager. Get returns the value wrapped in a D-Bus variant,
    // which is unwrapped here. The timeout applies to each call, so the two properties together
    // can take twice as long.
    const auto property = [&](const char *name) -> std::optional<QVariant> {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        message << QStringLiteral("org.freedesktop.login1.Manager") << QString::fromLatin1(name);
        const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    };
    // Both values are needed: an action without its delay, or the reverse, counts as no answer and
    // sends logind() to the configuration files.
    const auto action = property("IdleAction");
    const auto after = property("IdleActionUSec");
    if (!action || !after || !action->canConvert<QString>() || !after->canConvert<qulonglong>())
        return std::nullopt;
    return LogindIdle { action->toString().toUtf8(), after->toULongLong() };
}

} // namespace

// Adds up number and unit pairs: "1h 30min" is 1 × 3600e6 + 30 × 60e6 = 5,400,000,000 µs. One
// unreadable pair rejects the whole text instead of returning a partial sum.
std::optional<quint64> parseTimeSpan(QByteArrayView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text == "infinity")
        return std::nullopt;
    double total = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i == text.size())
            break;
        const qsizetype numberStart = i;
        // Signs and exponents are not part of a number here. "-5" leaves an empty number, which
        // fails the conversion; that failure also guarantees that the loop cannot stall on a
        // character it does not consume.
        while (i < text.size() && (isDecimalDigit(text[i]) || text[i] == '.'))
            ++i;
        bool ok = false;
        // QByteArray's reading of a number never follows the C library's locale.
        const double value = text.sliced(numberStart, i - numberStart).toByteArray().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const qsizetype unitStart = i;
        // Bytes from 0x80 up belong to the unit, so that the UTF-8 form of "µs" is kept in one
        // piece.
        while (i < text.size() && (isLetter(text[i]) || static_cast<unsigned char>(text[i]) >= 0x80))
            ++i;
        const auto unit = unitMicroseconds(text.sliced(unitStart, i - unitStart));
        if (!unit)
            return std::nullopt;
        total += value * *unit;
    }
    if (!(total >= 0) || total > 1.8e19)
        return std::nullopt;
    return static_cast<quint64>(std::llround(total));
}

LogindIdle parseLogindConf(const QList<QByteArray> &texts)
{
    LogindIdle idle;
    for (const QByteArray &text : texts) {
        // Starts anew for each text: a drop-in needs its own [Login] header, and a section left
        // open in the previous file does not carry over.
        bool inLogin = false;
        for (const QByteArray &raw : text.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
                continue;
            if (line.startsWith('[')) {
                inLogin = line == "[Login]";
                continue;
            }
            const qsizetype equals = line.indexOf('=');
            if (!inLogin || equals < 0)
                continue;
            const QByteArray key = line.left(equals).trimmed();
            const QByteArray value = line.mid(equals + 1).trimmed();
            // An empty action, like an unreadable span below, leaves the value of an earlier text
            // or the default in place.
            if (key == "IdleAction" && !value.isEmpty()) {
                idle.action = value;
            } else if (key == "IdleActionSec") {
                if (const auto span = parseTimeSpan(value))
                    idle.afterMicroseconds = *span;
            }
        }
    }
    return idle;
}

SleepTimers sleepTimers(const std::optional<LogindIdle> &logind, const std::optional<DesktopSleep> &desktop,
                        bool onBattery)
{
    QList<int> timers;
    if (logind) {
        static const QByteArrayList sleeping { "suspend", "hibernate", "hybrid-sleep",
                                               "suspend-then-hibernate" };
        // The dereference cannot meet an empty optional: the unsigned microseconds divided by a
        // million fit a qint64 and are not negative. With the default delay, 1,800,000,000 µs
        // become 1800 s and then 30 minutes. Any action outside the list counts as 0.
        timers.append(sleeping.contains(logind->action)
                          ? *wholeMinutes(qint64(logind->afterMicroseconds / 1'000'000))
                          : 0);
    }
    if (desktop) {
        const auto minutes = onBattery ? desktopSleepMinutes(desktop->batteryType, desktop->batterySeconds)
                                       : desktopSleepMinutes(desktop->acType, desktop->acSeconds);
        if (minutes)
            timers.append(*minutes);
    }
    SleepTimers result;
    // Finds the smallest positive timer; 0 gives way to any positive value. {0, 20} ends as 20,
    // {30, 20} as 20, {30, 0} stays 30, and {0, 0} stays 0. With an empty list the result remains
    // unknown.
    for (const int minutes : std::as_const(timers)) {
        if (!result.sleepMinutes || *result.sleepMinutes == 0
            || (minutes > 0 && minutes < *result.sleepMinutes))
            result.sleepMinutes = minutes;
    }
    if (desktop && desktop->idleDelaySeconds)
        result.displaySleepMinutes = wholeMinutes(*desktop->idleDelaySeconds);
    return result;
}

LinuxSleepTimers::LinuxSleepTimers(SystemRoot root, std::optional<QString> schemaFolder, int timeoutMs)
    : m_root(std::move(root))
    , m_schemaFolder(std::move(schemaFolder))
    , m_timeoutMs(timeoutMs)
{
}

std::optional<LogindIdle> LinuxSleepTimers::logind() const
{
    if (!m_schemaFolder) {
        if (auto live = logindOverDbus(m_timeoutMs))
            return live;
    }
    QList<QByteArray> texts;
    const auto main = procfs::readFile(m_root.path("etc/systemd/logind.conf"));
    if (main)
        texts.append(*main);
    bool any = main.has_value();
    for (const char *folder : { "usr/lib/systemd/logind.conf.d/", "etc/systemd/logind.conf.d/" }) {
        QByteArrayList names = procfs::folderEntries(m_root.path(folder));
        // Sorting makes the outcome independent of the order in which the folder lists its files,
        // which matters because later texts override earlier ones.
        std::sort(names.begin(), names.end());
        for (const QByteArray &name : std::as_const(names)) {
            if (!name.endsWith(".conf"))
                continue;
            if (const auto text = procfs::readFile(m_root.path(QByteArray(folder) + name))) {
                texts.append(*text);
                any = true;
            }
        }
    }
    // An existing but empty file is enough to pass: it yields logind's defaults, so "never sleeps"
    // rather than unknown.
    if (!any)
        return std::nullopt; // no logind here
    return parseLogindConf(texts);
}

std::optional<DesktopSleep> LinuxSleepTimers::desktop() const
{
    const GioDesktopSettings settings(m_schemaFolder);
    DesktopSleep sleep;
    sleep.acType = settings.text(powerSchema, "sleep-inactive-ac-type");
    sleep.acSeconds = settings.number(powerSchema, "sleep-inactive-ac-timeout");
    sleep.batteryType = settings.text(powerSchema, "sleep-inactive-battery-type");
    sleep.batterySeconds = settings.number(powerSchema, "sleep-inactive-battery-timeout");
    sleep.idleDelaySeconds = settings.number(sessionSchema, "idle-delay");
    // Equal to a fresh DesktopSleep means that none of the five settings could be read. A single
    // one that was read keeps the result.
    if (sleep == DesktopSleep {})
        return std::nullopt; // neither schema is here
    return sleep;
}

SleepTimers LinuxSleepTimers::read(bool onBattery) const
{
    return sleepTimers(logind(), desktop(), onBattery);
}

} // namespace orvane::platform
