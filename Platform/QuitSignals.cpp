#include "Platform/QuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace orvane::platform {

namespace {

constexpr int quitSignals[] = { SIGTERM, SIGHUP };

// The write end the handler reaches; -1 while no QuitSignals lives.
std::atomic<int> pipeWriteEnd { -1 };
// Handlers between taking the write end and being done with it. A signal runs its handler on whichever
// thread the kernel picks, so one may have taken the descriptor just before it was withdrawn: the pipe is
// closed only once none is left, so that no byte goes into whatever file later takes its number.
std::atomic<int> handlersWriting { 0 };
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void askToQuit(int signal)
{
    const int saved = errno;
    handlersWriting.fetch_add(1);
    const int descriptor = pipeWriteEnd.load();
    if (descriptor >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A full pipe already holds requests enough; the byte is dropped.
        [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
    }
    handlersWriting.fetch_sub(1);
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
    if (!m_writeEnd.isOpen())
        return;
    // The process is on its way out: a second signal (a logout sends SIGTERM and SIGHUP) must not end it
    // by the signal while it settles, so the signals stay ignored from here to its exit.
    struct sigaction action { };
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    for (const int signal : quitSignals)
        ::sigaction(signal, &action, nullptr);
    pipeWriteEnd.store(-1);
    // A handler that took the descriptor before it was withdrawn may still be writing to it; the members
    // close the pipe's ends only after it is done, and after the notifier stopped watching the read end.
    while (handlersWriting.load() != 0)
        std::this_thread::yield();
    delete m_notifier;
    m_notifier = nullptr;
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
