// The processor time of the change watcher's set-up on a later start, against one catalog walk of the
// same home, in one process, alternating: the set-up that finds no folder whose times changed since what
// the library shows was read and so looks at every watched folder's items (their change times, to find
// one written in place or given an attribute), the set-up where a folder's times tell a change at once
// and no item is looked at (the watches alone), and the walk that a reading of the home makes (every
// entry's facts, attributes included, kept as the catalog keeps them). Each side's figure is the median
// of its runs, the whole process's time (every thread) read around each run; the look's own part is the
// difference of the two set-ups' medians.
//
//   WatcherSetUpBench [FOLDER] [--files=N] [--iterations=N]
//
// Without a folder a home-like tree of N files (300,000 by default) is made in a temporary folder.
#include "HomeLibrary/Catalog.h"
#include "HomeLibrary/ChangeWatcher.h"
#include "HomeLibrary/DiskWalk.h"
#include "HomeTreeGenerator.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <malloc.h>
#include <mutex>
#include <sys/resource.h>
#include <time.h>

using namespace orvane;

namespace {

// Of this process so far, all its threads, in seconds.
double processorTime()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs.empty() ? 0 : runs[runs.size() / 2];
}

struct SetUp {
    double processor = 0;
    qint64 itemsLooked = 0;
    qint64 watched = 0;
};

// One set-up of a watcher of `scope` that looks back to `since`, until its first wait for events.
SetUp setUp(const library::LibraryScope &scope, const timespec &since)
{
    std::mutex lock;
    std::condition_variable done;
    bool ready = false;
    library::ChangeWatcherOptions options;
    options.shownSince = [since] { return std::optional(since); };
    options.waiting = [&](int) {
        const std::lock_guard hold(lock);
        ready = true;
        done.notify_all();
    };
    const double before = processorTime();
    library::ChangeWatcher watcher(scope, options, nullptr, nullptr);
    const quint64 id = watcher.addListener([] {});
    {
        std::unique_lock hold(lock);
        done.wait(hold, [&] { return ready; });
    }
    SetUp made { processorTime() - before, watcher.itemsLooked(), qint64(watcher.watchedFolders().size()) };
    watcher.removeListener(id);
    return made;
}

} // namespace

int main(int argc, char **argv)
{
    // Asked before the arguments are taken out of argv.
    const bool iterationsGiven = std::any_of(
        argv + 1, argv + argc, [](const char *a) { return QByteArray(a).startsWith("--iterations="); });
    bench::BenchArguments arguments = bench::takeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    if (!bench::treeToMeasure(arguments, temporary.path()))
        return 1;
    const int rounds = iterationsGiven ? arguments.iterations : 9;
    const library::LibraryScope scope(arguments.folder, QStringList {});
    // Since now: nothing of the home changed since, and every item is looked at. Since long ago: every
    // folder's times tell a change, and no item is.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const timespec longAgo { 1, 0 };
    std::vector<double> looking;
    std::vector<double> watchesAlone;
    std::vector<double> walking;
    SetUp looked;
    SetUp alone;
    qint64 items = 0;
    for (int round = 0; round < rounds; ++round) {
        looked = setUp(scope, now);
        looking.push_back(looked.processor);
        alone = setUp(scope, longAgo);
        watchesAlone.push_back(alone.processor);
        const double before = processorTime();
        {
            library::WalkedFacts kept;
            const library::DiskWalk walk(scope, std::numeric_limits<qint64>::max(),
                                         std::chrono::steady_clock::now() + std::chrono::hours(1),
                                         library::DiskWalk::defaultThreads());
            walk.run(arguments.folder, [&](library::Facts &&facts) { kept.push_back(std::move(facts)); });
            items = qint64(kept.size());
        }
        walking.push_back(processorTime() - before);
        ::malloc_trim(0); // as the catalog does once a walk's facts are let go
        std::printf(
            "round %d: set-up looking at the items %.3f s, the watches alone %.3f s, the walk %.3f s\n",
            round + 1, looked.processor, alone.processor, walking.back());
        std::fflush(stdout);
    }
    if (looked.itemsLooked == 0 || alone.itemsLooked != 0) {
        std::fprintf(stderr, "the set-ups did not look as meant: %lld and %lld items looked at\n",
                     looked.itemsLooked, alone.itemsLooked);
        return 2;
    }
    const double look = median(looking) - median(watchesAlone);
    std::printf("set-up looking at the items: %.3f s of processor time (%lld watches, %lld items looked at); "
                "the watches alone %.3f s; the look %.3f s\n",
                median(looking), looked.watched, looked.itemsLooked, median(watchesAlone), look);
    std::printf("the walk: %.3f s of processor time (%lld items); the look/the walk = %.2f, "
                "the set-up looking/the walk = %.2f\n",
                median(walking), items, look / median(walking), median(looking) / median(walking));
    return 0;
}
