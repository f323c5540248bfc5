// A process's open network endpoints: lines of the kernel's socket tables, a made-up /proc, this very
// process's listening socket, and another user's process, whose descriptors are closed.
#include "OrvaneVitals/Activity/ProcessEndpoints.h"

#include "tests/Support/HomeBuilder.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::vitals;

// A line is split into fields, of which the inode is the tenth; a line with fewer, or with a port
// that isn't hexadecimal, gives nothing, and so does the heading.
TEST(ProcessEndpoints, SocketTableLines)
{
    // Ports are plain hexadecimal, 1F90 being 8080, while the bytes of an IPv4 address stand in
    // reverse: 0100007F is 127.0.0.1. A zero address is shown as a star, a listening socket
    // without its remote end, and a UDP socket without a state.
    const struct {
        const char *line;
        bool tcp;
        std::optional<SocketLine> socket;
    } cases[] = {
        { "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode",
          true, std::nullopt },
        { "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 1111 1 "
          "0",
          true, SocketLine { 1111, "127.0.0.1:8080", "LISTEN" } },
        { "   1: 0200000A:C350 0370D48C:01BB 01 00000000:00000000 00:00000000 00000000  1000        0 2222 1 "
          "0",
          true, SocketLine { 2222, "10.0.0.2:50000->140.212.112.3:443", "ESTABLISHED" } },
        { "   2: 00000000000000000000000001000000:1388 00000000000000000000000001000000:A342 06 0:0 00:0 0 "
          "1000 0 "
          "3333",
          true, SocketLine { 3333, "[::1]:5000->[::1]:41794", "TIME_WAIT" } },
        { "   3: 00000000:14E9 00000000:0000 07 00000000:00000000 00:00000000 00000000   108        0 4444",
          false, SocketLine { 4444, "*:5353", "" } },
        { "   4: 0100007F:1F90 00000000:0000 0A 0 0 0 0 0", true, std::nullopt }, // too short
        { "   5: 0100007F:ZZZZ 00000000:0000 0A 0:0 00:0 0 0 0 5555", true, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseSocketLine(c.line, c.tcp), c.socket) << c.line;
}

TEST(ProcessEndpoints, FromAMadeUpProc)
{
    orvane::testing::HomeBuilder root;
    // Descriptors 3 and 6 lead to the same socket, 4 is no socket at all, and 10 is there to tell
    // the order of numbers from the order of text.
    root.folder("proc/50/fd")
        .symlink("proc/50/fd/3", "socket:[1111]")
        .symlink("proc/50/fd/10", "socket:[2222]")
        .symlink("proc/50/fd/4", "/dev/null")
        .symlink("proc/50/fd/5", "socket:[4444]")
        .symlink("proc/50/fd/6", "socket:[1111]")
        .symlink("proc/50/fd/7", "socket:[9999]") // a kind of socket the tables do not list
        .file("proc/50/net/tcp",
              QByteArray(
                  "  sl  local_address rem_address   st\n"
                  "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000 0 0 1111 1\n"))
        .file("proc/50/net/tcp6",
              QByteArray(
                  "   0: 00000000000000000000000001000000:1388 00000000000000000000000001000000:A342 01 0:0 "
                  "00:0 0 0 0 2222\n"))
        .file("proc/50/net/udp", QByteArray("   3: 00000000:14E9 00000000:0000 07 0:0 00:0 0 0 0 4444\n"))
        .folder("proc/51");
    ASSERT_TRUE(root.ok()) << root.errorText().toStdString();
    const platform::SystemRoot fixture(root.root());
    // The order is that of the descriptor numbers, 3, 5 and 10; sorted as text, 10 would come
    // first. Socket 1111 is named once although two descriptors hold it.
    EXPECT_EQ(processEndpoints(50, fixture),
              (QStringList { "TCP 127.0.0.1:8080 (listening)", "UDP *:5353",
                             "TCP [::1]:5000->[::1]:41794 (ESTABLISHED)" }));
    // Without a descriptor folder the answer is empty and not a list of length 0, which would mean
    // a process with no open sockets.
    EXPECT_EQ(processEndpoints(51, fixture), std::nullopt);
}

TEST(ProcessEndpoints, ThisProcessAndAnotherUsers)
{
    // A real socket on the loopback address, so that the kernel's own tables are read as well. The
    // port is left at 0, the kernel picks a free one, and getsockname tells which.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    // Read while the socket is still open, because closing it takes its line out of the table.
    const auto endpoints = processEndpoints(qint32(::getpid()));
    ::close(listener);
    ASSERT_TRUE(endpoints);
    // Looks for the one line and doesn't compare the whole list, since the test process may hold
    // other sockets. The port comes back in network byte order and has to be turned round first.
    EXPECT_TRUE(
        endpoints->contains(QStringLiteral("TCP 127.0.0.1:%1 (listening)").arg(ntohs(address.sin_port))))
        << endpoints->join(u'|').toStdString();

    // Only root can change to another user. The skip stands after the check of this process's own
    // socket, so that part runs for everyone.
    if (!orvane::testing::HomeBuilder::isRoot())
        GTEST_SKIP() << "the check of another user's process needs a second user";
    // The answer comes back as text from the run under the other user. Process 1 belongs to root,
    // so its descriptors can't be read there and no list may come out.
    const auto result = orvane::testing::HomeBuilder::runUnprivileged(
        [] { return processEndpoints(1) ? QByteArray("listed") : QByteArray("none"); });
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    EXPECT_EQ(result.output.toStdString(), "none");
}
