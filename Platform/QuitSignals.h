// A logout or shutdown ends the session's programs with SIGTERM (SIGKILL follows a while later), and a
// closed terminal sends SIGHUP. Without a handler the process would end by the signal in the middle of
// whatever it was doing; with this one the signal only asks the main thread to quit, which it then does
// through its own path, as the Quit command does. The handler itself does nothing but write one byte to
// a pipe (the one thing a signal handler may safely do); the pipe's read end wakes the event loop.
#pragma once

#include "Platform/FileDescriptor.h"

#include <QObject>

class QSocketNotifier;

namespace orvane::platform {

class QuitSignals final : public QObject {
    Q_OBJECT

public:
    // Installs the handlers of SIGTERM and SIGHUP for the process; made once, on the main thread, before
    // the event loop runs. The handlers stay until it goes; from then on both signals are ignored, as the
    // process is quitting and a second signal must not end it while it settles.
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // Whether the handlers are in place (the pipe and both handlers could be made).
    bool isInstalled() const { return m_installed; }

signals:
    // On the main thread, once for each signal that arrived; the number of the signal.
    void quitAsked(int signal);

private:
    void readPipe();

    FileDescriptor m_readEnd;
    FileDescriptor m_writeEnd;
    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
};

} // namespace orvane::platform
