#include "Platform/QuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

constexpr int quitSignals[] = { SIGTERM, SIGHUP };

// The write end the handler reaches; -1 while no QuitSignals lives.
std::atomic<int> pipeWriteEnd { -1 };

void askToQuit(int signal)
{
    const int saved = errno;
    const int descriptor = pipeWriteEnd.load(std::memory_order_relaxed);
    if (descriptor >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A full pipe already holds requests enough; the byte is dropped.
        [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
    }
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    int ends[2] = { -1, -1 };
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd.reset(ends[0]);
    m_writeEnd.reset(ends[1]);
    m_notifier = new QSocketNotifier(m_readEnd.get(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    pipeWriteEnd.store(m_writeEnd.get());

    struct sigaction action { };
    action.sa_handler = askToQuit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // the calls the signal interrupts go on
    m_installed = true;
    for (const int signal : quitSignals)
        m_installed = ::sigaction(signal, &action, nullptr) == 0 && m_installed;
}

QuitSignals::~QuitSignals()
{
    struct sigaction action { };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : quitSignals)
        ::sigaction(signal, &action, nullptr);
    pipeWriteEnd.store(-1);
}

void QuitSignals::readPipe()
{
    unsigned char bytes[64];
    for (;;) {
        const ssize_t got = ::read(m_readEnd.get(), bytes, sizeof bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        for (ssize_t n = 0; n < got; ++n)
            emit quitAsked(int(bytes[n]));
    }
}

} // namespace orvane::platform
