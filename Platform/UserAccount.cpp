/*
 * Builds up facts about the user in layers: the password entry first, then the accounts service
 * over D-Bus, whose non-empty answers replace what is there, and last a picture in the home folder
 * if none is set yet. The steps fill one shared UserAccountFacts, so a source that fails leaves
 * the earlier values standing.
 */
#include "Platform/UserAccount.h"

#include "Platform/UserFolders.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace orvane::platform {

namespace {

// The limit holds for each call, and a lookup makes up to three (user, name, icon), so a hanging
// service can block the caller for about 1.5 s.
constexpr int accountsTimeoutMs = 500;

std::optional<QString> accountsProperty(const QDBusConnection &bus, const QString &path, const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Accounts"), path,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Accounts.User") << name;
    const QDBusMessage reply = bus.call(get, QDBus::Block, accountsTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

// The accounts service's real name and icon file of the user, when the service answers.
void readAccountsService(uid_t uid, UserAccountFacts &facts)
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage find = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Accounts"), QStringLiteral("/org/freedesktop/Accounts"),
        QStringLiteral("org.freedesktop.Accounts"), QStringLiteral("FindUserById"));
    // The method takes a signed 64-bit id; a bare uid_t would go out as an unsigned 32-bit value
    // and not match its signature.
    find << qint64(uid);
    const QDBusMessage found = bus.call(find, QDBus::Block, accountsTimeoutMs);
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().isEmpty())
        return;
    const QString path = found.arguments().constFirst().value<QDBusObjectPath>().path();
    if (path.isEmpty())
        return;
    if (const auto name = accountsProperty(bus, path, QStringLiteral("RealName")); name && !name->isEmpty())
        facts.fullName = *name;
    if (const auto icon = accountsProperty(bus, path, QStringLiteral("IconFile"));
        icon && !icon->isEmpty() && QFileInfo(*icon).isFile())
        facts.pictureFile = *icon;
}

} // namespace

// "First Last,Room 4" gives "First Last"; text without a comma comes back whole, and ",Room 4"
// gives an empty name.
QString fullNameOfGecos(const QString &gecos)
{
    return gecos.section(u',', 0, 0);
}

UserAccountFacts currentUserAccount()
{
    UserAccountFacts facts;
    const uid_t uid = ::getuid();
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit to report, hence the fallback size. The strings of
    // `entry` point into this buffer, so they are copied while it lives.
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry {};
    passwd *result = nullptr;
    // A return of 0 with a null `result` means that there is no such entry, so both are tested.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result) == 0 && result) {
        facts.login = QString::fromLocal8Bit(result->pw_name);
        facts.fullName = fullNameOfGecos(QString::fromLocal8Bit(result->pw_gecos ? result->pw_gecos : ""));
    }
    readAccountsService(uid, facts);
    if (!facts.pictureFile) {
        const QString face = userHome() + QStringLiteral("/.face");
        if (QFileInfo(face).isFile())
            facts.pictureFile = face;
    }
    return facts;
}

} // namespace orvane::platform
