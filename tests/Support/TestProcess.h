// What every test program sets up before Qt starts.
#pragma once

#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Concurrency/SerialExecutor.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QtGlobal>

#include <chrono>

namespace orvane::test {

// The media framework finds a sound output by trying each audio sink in turn. On a machine with no
// sound device the search reaches OpenAL, and the leak checker's walk over the threads at exit
// crashes on the thread-local storage OpenAL leaves behind (the run aborts instead of reporting).
// No test plays sound, so that one sink is left out of the search; the others fail cleanly.
inline void leaveOutOpenAlSink()
{
    if (qEnvironmentVariableIsEmpty("GST_PLUGIN_FEATURE_RANK"))
        qputenv("GST_PLUGIN_FEATURE_RANK", QByteArrayLiteral("openalsink:NONE"));
}

// Lets work a test left under way end before the process does. A worker's or an actor's result comes
// back to the main thread as a posted event, and what runs then may hand more to a worker; with no
// event loop left, those coroutines would stay suspended and their frames would read as leaks (a busy
// machine only makes that likelier). Each round lets one such hop there and back finish.
inline void finishLeftWork(std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const QDeadlineTimer deadline(limit);
    for (int round = 0; round < 8 && !deadline.hasExpired(); ++round) {
        const std::chrono::milliseconds left(std::max<qint64>(deadline.remainingTime(), 0));
        orvane::waitForOffloadedWork(left);
        orvane::SerialExecutor::waitUntilAllIdle(left);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace orvane::test
