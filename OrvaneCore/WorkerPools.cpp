#include "OrvaneCore/WorkerPools.h"

#include <QDeadlineTimer>
#include <QString>
#include <QThread>

#include <algorithm>

namespace orvane {

namespace {

QThreadPool *made(const char *name, int workers)
{
    auto *pool = new QThreadPool;
    pool->setMaxThreadCount(workers);
    pool->setObjectName(QString::fromLatin1(name));
    return pool;
}

} // namespace

QThreadPool &poolFor(Quality quality)
{
    switch (quality) {
    case Quality::userInitiated: {
        // Never destroyed: work may still be queued while the process ends.
        static QThreadPool *pool = made("user-initiated work", 16);
        return *pool;
    }
    case Quality::utility: {
        static QThreadPool *pool = made("utility work", 2);
        return *pool;
    }
    case Quality::programs: {
        static QThreadPool *pool = made("system programs", 16);
        return *pool;
    }
    case Quality::background:
        break;
    }
    // Destroyed at the process's end, which waits for a scan under way rather than pulling the tables
    // it reads from under it. At least two workers, so that a refresh never holds up a scan asked for.
    static QThreadPool pool;
    static const bool configured = [] {
        // As many as the processors the process may run on: below the platform layer, Qt's count is
        // the one at hand, and on Linux it reads the same affinity mask (`platform::processorsToRunOn`).
        pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        pool.setObjectName(QStringLiteral("storage scans"));
        return true;
    }();
    (void)configured;
    return pool;
}

bool waitForOffloadedWork(std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    bool done = true;
    for (const Quality quality :
         { Quality::userInitiated, Quality::utility, Quality::background, Quality::programs })
        done = poolFor(quality).waitForDone(int(std::max<qint64>(deadline.remainingTime(), 0))) && done;
    return done;
}

} // namespace orvane
