// The window factory's panels on every workspace and taking the keyboard, seen from another client
// of a private X server.
#include "tests/Support/XServer.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

TEST(PanelWorkspaceTest, PanelsJoinEveryWorkspaceAndTakeTheKeyboard)
{
    orvane::testing::XServer server;
    if (!server.isRunning())
        GTEST_SKIP() << server.problem().toStdString();

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    // libxkbcommon-x11 hands strndup a length beyond the end of xcb's reply when it reads the key map's
    // names, which the strict string checks take for an overflow; the probe runs without them.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS"))
                           + QStringLiteral(":strict_string_checks=0"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(ORVANE_PANEL_PROBE), {});
    ASSERT_TRUE(probe.waitForStarted(5000));
    QByteArray lines;
    while (lines.count('\n') < 2 && probe.waitForReadyRead(20000))
        lines += probe.readAllStandardOutput();
    const QList<QByteArray> words = lines.simplified().split(' ');
    ASSERT_EQ(words.size(), 4) << lines.toStdString() << probe.readAllStandardError().toStdString();
    ASSERT_EQ(words[0], "panel");
    ASSERT_EQ(words[2], "window");

    const quint32 panel = words[1].toUInt();
    const quint32 window = words[3].toUInt();
    EXPECT_EQ(server.values(panel, "_NET_WM_DESKTOP"), QList<quint32> { 0xFFFFFFFF });
    EXPECT_TRUE(server.values(window, "_NET_WM_DESKTOP").isEmpty());

    // The window manager gives the keyboard to a window whose hints say it takes input (ICCCM
    // WM_HINTS: flags, then input): a panel may hold a text field.
    const QList<quint32> hints = server.values(panel, "WM_HINTS");
    ASSERT_GE(hints.size(), 2);
    EXPECT_TRUE(hints[0] & 1) << "the input hint is given";
    EXPECT_EQ(hints[1], 1u) << "the panel takes the keyboard";

    probe.closeWriteChannel();
    EXPECT_TRUE(probe.waitForFinished(10000));
}

} // namespace
} // namespace orvane::design
