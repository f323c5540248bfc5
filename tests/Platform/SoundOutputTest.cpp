// The sound output reaches the sound server by the library it loads when first read or changed.
#include "Platform/SoundOutput.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orvane::platform;

namespace {

// A listening socket where the sound server's would be, that never answers: a client's connection
// waits in its queue until the test takes it.
class SilentServer {
public:
    explicit SilentServer(const QString &path)
        : m_socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        if (m_socket < 0 || size_t(name.size()) >= sizeof(address.sun_path))
            return;
        std::copy(name.begin(), name.end(), address.sun_path);
        m_listening = ::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0
            && ::listen(m_socket, 8) == 0;
    }
    ~SilentServer()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    bool listening() const { return m_listening; }
    // The connections clients have made so far, each taken and closed.
    int connectionsTaken()
    {
        int taken = 0;
        for (int client; (client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++taken)
            ::close(client);
        return taken;
    }

private:
    int m_socket;
    bool m_listening = false;
};

} // namespace

TEST(SoundOutputTest, EachReadingAndChangeConnectsToTheSoundServerAndAServerThatNeverAnswersIsNoOutput)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SilentServer server(folder.filePath(QStringLiteral("native")));
    ASSERT_TRUE(server.listening());
    // The client's cookie is made in the test's folder, not in the home folder.
    const QByteArray keptServer = qgetenv("PULSE_SERVER");
    const QByteArray keptCookie = qgetenv("PULSE_COOKIE");
    qputenv("PULSE_SERVER", "unix:" + folder.filePath(QStringLiteral("native")).toLocal8Bit());
    qputenv("PULSE_COOKIE", folder.filePath(QStringLiteral("cookie")).toLocal8Bit());

    PulseSoundOutput output(200);
    EXPECT_EQ(output.read(), std::nullopt);
    EXPECT_EQ(server.connectionsTaken(), 1);
    EXPECT_EQ(output.setMuted(true), SoundOutput::Change::noOutput);
    EXPECT_EQ(output.setVolume(0.5), SoundOutput::Change::noOutput);
    EXPECT_EQ(server.connectionsTaken(), 2);

    keptServer.isNull() ? qunsetenv("PULSE_SERVER") : qputenv("PULSE_SERVER", keptServer);
    keptCookie.isNull() ? qunsetenv("PULSE_COOKIE") : qputenv("PULSE_COOKIE", keptCookie);
}
