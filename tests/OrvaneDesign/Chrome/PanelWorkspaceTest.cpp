// The window factory's panels on every workspace and taking the keyboard, seen from another client
// of a private X server.
#include "tests/Support/XServer.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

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

// Without a compositing manager an X server shows what a window leaves transparent as black: a menu
// panel is then opaque (and its view square); with one it is transparent, for its rounded surface.
TEST(PanelWorkspaceTest, AMenuPanelIsTransparentOnlyWhereACompositingManagerRuns)
{
    orvane::testing::XServer server;
    if (!server.isRunning())
        GTEST_SKIP() << server.problem().toStdString();
    const auto probeFacts = [&] {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), server.display());
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS"))
                               + QStringLiteral(":strict_string_checks=0"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(ORVANE_PANEL_PROBE), { QStringLiteral("menu-panel") });
        EXPECT_TRUE(probe.waitForFinished(20000));
        return probe.readAllStandardOutput().simplified();
    };
    EXPECT_EQ(probeFacts(), "menu-panel 0 255") << "no compositing manager: opaque";

    // The test plays a compositing manager for screen 0: a window of its own owns the selection.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> manager(
        xcb_connect(server.display().toLocal8Bit().constData(), nullptr), xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(manager.get()));
    const xcb_window_t owner = xcb_generate_id(manager.get());
    xcb_create_window(manager.get(), XCB_COPY_FROM_PARENT, owner,
                      xcb_setup_roots_iterator(xcb_get_setup(manager.get())).data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    static constexpr char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        manager.get(), xcb_intern_atom(manager.get(), 0, std::strlen(name), name), nullptr);
    ASSERT_TRUE(atom);
    xcb_set_selection_owner(manager.get(), owner, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    std::free(xcb_get_input_focus_reply(manager.get(), xcb_get_input_focus(manager.get()), nullptr));
    EXPECT_EQ(probeFacts(), "menu-panel 1 0") << "a compositing manager runs: transparent";
}

} // namespace
} // namespace orvane::design
