// The hand-overs carry an activation token, so that what they open comes to the front: the startup id
// of the file manager's ShowItems on a private bus, the token's variable in xdg-open's environment, and
// the X display's own startup id, against a private X server.
#include "Platform/DesktopHandOver.h"

#include "tests/Support/PrivateBus.h"
#include "tests/Support/XServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

ActivationTokens fixed(ActivationToken token)
{
    return [token] { return std::optional(token); };
}

TEST(DesktopHandOverTest, ShowingItemsSendsTheTokenAsTheStartupId)
{
    const testing::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    auto *manager = new testing::StandInObject([](const QDBusMessage &call) { return call.createReply(); });
    const testing::BusService service(bus.address, QStringLiteral("org.freedesktop.FileManager1"),
                                      QList<std::pair<QString, QObject *>> {
                                          { QStringLiteral("/org/freedesktop/FileManager1"), manager } });
    ASSERT_TRUE(service.registered);

    LinuxHandOver handOver(bus.address,
                           fixed({ ActivationToken::Kind::x11, QStringLiteral("orvane-quon-7-1_TIME4242") }));
    handOver.reveal({ QUrl::fromLocalFile(QStringLiteral("/home/a/b c.txt")) });
    ASSERT_TRUE(testing::waitOnBus([&] { return !manager->calls(QStringLiteral("ShowItems")).isEmpty(); }));
    const QList<QVariant> arguments = manager->calls(QStringLiteral("ShowItems")).constFirst().arguments();
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0].toStringList(), QStringList { QStringLiteral("file:///home/a/b%20c.txt") });
    EXPECT_EQ(arguments[1].toString(), QStringLiteral("orvane-quon-7-1_TIME4242"));
}

TEST(DesktopHandOverTest, XdgOpenStartsWithTheTokenInItsEnvironment)
{
    // A stand-in xdg-open first on the path, which writes down its environment.
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString script = programs.filePath(QStringLiteral("xdg-open"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nenv > \"$(dirname \"$0\")/environment\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(programs.path()) + ':' + path);
    // This process's own tokens were spent when it started: they are never handed on.
    qputenv("DESKTOP_STARTUP_ID", "spent_TIME1");
    qputenv("XDG_ACTIVATION_TOKEN", "spent");

    const struct {
        ActivationToken::Kind kind;
        const char *entry;
    } cases[] = {
        { ActivationToken::Kind::x11, "DESKTOP_STARTUP_ID=orvane-quon-7-2_TIME99" },
        { ActivationToken::Kind::wayland, "XDG_ACTIVATION_TOKEN=orvane-quon-7-2_TIME99" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        QFile::remove(programs.filePath(QStringLiteral("environment")));
        LinuxHandOver handOver({}, fixed({ c.kind, QStringLiteral("orvane-quon-7-2_TIME99") }));
        EXPECT_TRUE(handOver.openAddress(QStringLiteral("https://example.org/")));
        QFile written(programs.filePath(QStringLiteral("environment")));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        EXPECT_TRUE(lines.contains(QByteArray(c.entry)));
        EXPECT_FALSE(lines.contains(QByteArray("DESKTOP_STARTUP_ID=spent_TIME1")));
        EXPECT_FALSE(lines.contains(QByteArray("XDG_ACTIVATION_TOKEN=spent")));
    }
    qputenv("PATH", path);
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

TEST(DesktopHandOverTest, TheXDisplaysTokenEndsInTheServersTime)
{
    const testing::XServer server;
    if (!server.isRunning())
        GTEST_SKIP() << server.problem().toStdString();
    const std::optional<ActivationToken> first = x11ActivationToken(server.display());
    const std::optional<ActivationToken> second = x11ActivationToken(server.display());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->kind, ActivationToken::Kind::x11);
    const QRegularExpression form(QStringLiteral("^[a-z0-9-]+-[0-9]+-[0-9]+_TIME([0-9]+)$"));
    const QRegularExpressionMatch a = form.match(first->value);
    const QRegularExpressionMatch b = form.match(second->value);
    ASSERT_TRUE(a.hasMatch()) << first->value.toStdString();
    ASSERT_TRUE(b.hasMatch()) << second->value.toStdString();
    EXPECT_GT(a.captured(1).toULongLong(), 0u);
    EXPECT_GE(b.captured(1).toULongLong(), a.captured(1).toULongLong()) << "the server's time runs on";
    EXPECT_NE(first->value, second->value) << "each hand-over has its own";
    EXPECT_EQ(x11ActivationToken(QStringLiteral(":4095")), std::nullopt) << "no server on that display";
}

} // namespace
} // namespace orvane::platform
