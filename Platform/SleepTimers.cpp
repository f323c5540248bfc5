#include "Platform/SleepTimers.h"

// GLib names a structure member "signals", which Qt's keywords would turn into an access specifier.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
// The memory backend of a made-up desktop is declared only for those who ask for it.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")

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

bool isDigit(char c)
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
    const auto action = property("IdleAction");
    const auto after = property("IdleActionUSec");
    if (!action || !after || !action->canConvert<QString>() || !after->canConvert<qulonglong>())
        return std::nullopt;
    return LogindIdle { action->toString().toUtf8(), after->toULongLong() };
}

// The schema when it is installed (or in the test's folder) with the key; the caller unrefs it.
struct Schemas {
    explicit Schemas(const std::optional<QString> &folder)
    {
        if (folder) {
            GError *error = nullptr;
            m_source = g_settings_schema_source_new_from_directory(QFile::encodeName(*folder).constData(),
                                                                   nullptr, FALSE, &error);
            if (error)
                g_error_free(error);
            m_backend = g_memory_settings_backend_new();
        } else if (GSettingsSchemaSource *source = g_settings_schema_source_get_default()) {
            m_source = g_settings_schema_source_ref(source);
        }
    }
    ~Schemas()
    {
        if (m_source)
            g_settings_schema_source_unref(m_source);
        if (m_backend)
            g_object_unref(m_backend);
    }
    Schemas(const Schemas &) = delete;
    Schemas &operator=(const Schemas &) = delete;

    // The settings of `schema`, or null where it is not installed.
    struct Settings {
        GSettingsSchema *schema = nullptr;
        GSettings *settings = nullptr;
        ~Settings()
        {
            if (settings)
                g_object_unref(settings);
            if (schema)
                g_settings_schema_unref(schema);
        }
        bool has(const char *key) const { return settings && g_settings_schema_has_key(schema, key); }
    };
    std::unique_ptr<Settings> open(const char *id) const
    {
        auto result = std::make_unique<Settings>();
        if (!m_source)
            return result;
        result->schema = g_settings_schema_source_lookup(m_source, id, TRUE);
        // A relocatable schema has no settings of its own to read.
        if (result->schema && g_settings_schema_get_path(result->schema))
            result->settings = g_settings_new_full(result->schema, m_backend, nullptr);
        return result;
    }

private:
    GSettingsSchemaSource *m_source = nullptr;
    GSettingsBackend *m_backend = nullptr;
};

std::optional<QByteArray> text(const Schemas::Settings &settings, const char *key)
{
    if (!settings.has(key))
        return std::nullopt;
    gchar *value = g_settings_get_string(settings.settings, key);
    QByteArray result(value);
    g_free(value);
    return result;
}

std::optional<qint64> number(const Schemas::Settings &settings, const char *key)
{
    if (!settings.has(key))
        return std::nullopt;
    GVariant *value = g_settings_get_value(settings.settings, key);
    std::optional<qint64> result;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32))
        result = g_variant_get_int32(value);
    else if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32))
        result = g_variant_get_uint32(value);
    g_variant_unref(value);
    return result;
}

} // namespace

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
        while (i < text.size() && (isDigit(text[i]) || text[i] == '.'))
            ++i;
        bool ok = false;
        // QByteArray's reading of a number never follows the C library's locale.
        const double value = text.sliced(numberStart, i - numberStart).toByteArray().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const qsizetype unitStart = i;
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
    if (!any)
        return std::nullopt; // no logind here
    return parseLogindConf(texts);
}

std::optional<DesktopSleep> LinuxSleepTimers::desktop() const
{
    const Schemas schemas(m_schemaFolder);
    const auto power = schemas.open(powerSchema);
    const auto session = schemas.open(sessionSchema);
    if (!power->settings && !session->settings)
        return std::nullopt;
    DesktopSleep sleep;
    sleep.acType = text(*power, "sleep-inactive-ac-type");
    sleep.acSeconds = number(*power, "sleep-inactive-ac-timeout");
    sleep.batteryType = text(*power, "sleep-inactive-battery-type");
    sleep.batterySeconds = number(*power, "sleep-inactive-battery-timeout");
    sleep.idleDelaySeconds = number(*session, "idle-delay");
    return sleep;
}

SleepTimers LinuxSleepTimers::read(bool onBattery) const
{
    return sleepTimers(logind(), desktop(), onBattery);
}

} // namespace orvane::platform
