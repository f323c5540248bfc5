// What each process has cost so far: processor time, memory, disk bytes, read from the kernel.
//
// Linux, from /proc/PID: processor time = utime + stime of "stat"; `started` = its start time in
// clock ticks after boot; memory = the footprint of "smaps_rollup" for the user's own processes
// (Private_Clean + Private_Dirty + SwapPss) and the resident size for others (`memoryIsResident`);
// disk bytes from "io". Energy and idle wake-ups are not counted by Linux and stay absent.
//
// Processes of other users (unless the application runs as root) are not read directly; macOS needs
// "/bin/ps" for them. Linux never runs that program: read(pids, reader) reads their "stat" instead,
// which every user may read, and gives their processor time and resident size.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "Platform/ProcessTable.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace orvane::vitals {

struct ProcessCounters {
    struct Energy {
        quint64 own = 0; // nanojoules
        quint64 billed = 0;
        quint64 serviced = 0;
        bool operator==(const Energy &) const = default;
    };

    quint64 cpuNanoseconds = 0;
    quint64 memoryBytes = 0;
    quint64 started = 0; // 0 when the reader cannot tell; only compared for equality
    bool memoryIsResident = false;
    std::optional<Energy> energy;
    std::optional<quint64> diskRead;
    std::optional<quint64> diskWritten;
    std::optional<quint64> idleWakeups;

    bool operator==(const ProcessCounters &) const = default;

    // One process read directly, or none.
    static std::optional<ProcessCounters> read(qint32 pid, const platform::ProcessTableReader &reader);

    // The free counters that move whenever a process's own memory does: a page it maps or unmaps,
    // touches, reads in or writes moves its resident size, its anonymous memory (RssAnon + VmSwap) or its
    // page faults, and takes processor time; a thread it starts or ends moves its threads.
    struct Activity {
        quint64 cpuTicks = 0;
        quint64 residentPages = 0;
        quint64 minorFaults = 0;
        quint64 majorFaults = 0;
        qint64 threads = 0;
        quint64 anonymousBytes = 0;

        static Activity of(const platform::ProcessStat &stat, quint64 anonymousBytes);
        bool operator==(const Activity &) const = default;
    };

    // A footprint a reading left for its caller to measure (FootprintCache::deferMeasurements).
    struct DueFootprint {
        qint32 pid = 0;
        quint64 started = 0;
        Activity activity; // at the reading
        bool newcomer = false; // never measured (a first measurement, within maxNewcomers)
        std::optional<quint64> ceiling; // the most it can be; none where the reader cannot tell
    };

    // The latest footprint measured of each process, by whichever reader measured it: the health
    // record's readings and the activity list read the same processes, and each takes the other's
    // measurement in place of one of its own (FootprintCache::shared). Safe to share between threads.
    class FootprintStore {
    public:
        struct Measurement {
            quint64 started = 0;
            Activity activity; // at the measurement
            quint64 footprint = 0;
            quint64 at = 0; // ticksSinceBoot at the start of the reading that measured it
            bool operator==(const Measurement &) const = default;
        };
        void put(qint32 pid, const Measurement &measurement);
        // The process's latest measurement, where it is of the program that started at `start`.
        std::optional<Measurement> latest(qint32 pid, quint64 start) const;
        // Forgets the processes that are not `listed` (those that ended).
        void keepOnly(const QSet<qint32> &listed);

    private:
        Mutex<QHash<qint32, Measurement>> m_latest;
    };

    struct Table {
        QMap<qint32, ProcessCounters> counters;
        // Other users' processes and those the kernel refused, in list order, with what the list read
        // of each (its stat, where the list reads it), so that their reading need not read it again.
        QList<platform::ProcessEntry> unread;
        // The footprints due but not measured, in list order; their counters hold the resident size.
        QList<DueFootprint> due;
    };

    // Linux measures a footprint by walking the process's page tables (smaps_rollup), which costs far
    // more than every other figure together. A caller that reads again and again keeps the footprints
    // here: between two measurements a process's footprint follows its anonymous memory (RssAnon +
    // VmSwap, free kernel counters), and it is measured again after `maxAge` readings, where its
    // counters moved since (Activity); the first measurements are spread over the readings by the
    // newcomers a reading may measure, so that a reading measures about one process in `maxAge`.
    //
    // Where `shared`, a footprint that a reading would measure is first looked up there: a later
    // measurement by the other reader is taken at its age in this cache's own readings (the readings
    // begun since it was taken, `readings`) and the same rules apply to it, so that a figure shown is
    // never from a measurement older than the rules of the reader that shows it; one taken before the
    // oldest reading this cache remembers is not taken.
    struct FootprintCache {
        struct Entry {
            quint64 started = 0;
            Activity activity; // at the measurement
            quint64 footprint = 0; // measured
            int age = 0; // readings since the measurement
            std::optional<quint64> at; // ticksSinceBoot at the start of the reading that measured it
        };
        QHash<qint32, Entry> entries;
        // The processes whose footprint cannot be measured, by id, with their start time: a kernel
        // thread has no memory of its own (no RssAnon, and its smaps_rollup refuses to be read), and a
        // program that made itself undumpable refuses it too. Each is asked once; its resident size stands
        // in (`memoryIsResident`) for as long as it runs.
        QHash<qint32, quint64> withoutFootprint;
        int maxAge = 30;
        // A process whose counters stand as they were at its measurement has not changed its own
        // memory: its footprint stands too, and is measured again only after this many readings. Only
        // another process can move it meanwhile, by starting or ending a share of the same pages (a
        // forked child that ends, a second copy of the same program), which no free counter tells;
        // those shifts are seen within this age.
        int maxUnchangedAge = 120;
        // At most this many processes are measured for the first time in one reading: where programs
        // come and go by the hundred (a build), the others read their resident size
        // (`memoryIsResident`) until a later reading has room to measure them.
        int maxNewcomers = 8;
        int newcomers = 0; // measured for the first time in this reading
        // A program that has run for less than this is not measured yet and reads its resident size
        // (`memoryIsResident`): most such programs (a build's compilers, scripts) end before they are
        // that old, and the largest cost most to measure.
        int youngSeconds = 30;
        // The application's own process (0: none). Its window is in front of the person and it runs for as
        // long as its figures are shown, so neither rule above applies to it: it is measured at the first
        // reading that measures, whatever its age and however many newcomers came before it, and from then
        // on its memory is its footprint in every reading, as its row's is.
        qint32 ownPid = 0;
        // Where set, a reading measures no footprint that is due: the process reads its resident size
        // (`memoryIsResident`) and is listed in Table::due with the most its footprint can be, so that
        // the caller measures (measureDue) only those that something it shows may need.
        bool deferMeasurements = false;
        // Where unset, a reading measures no footprint and leaves none due: a process reads its
        // resident size (`memoryIsResident`) unless a measurement within the rules stands. The ages go
        // on meanwhile, so that the first reading after it is set again measures at once every
        // footprint that came due (for a caller that shows no footprint until then).
        bool measuring = true;
        std::shared_ptr<FootprintStore> shared; // none: this cache's own measurements only
        std::optional<quint64> nowTicks; // the reader's ticksSinceBoot at the reading's start
        quint64 youngTicks = 0;
        // The starts (ticksSinceBoot) of the latest readings, the oldest first and this one last: at
        // most maxUnchangedAge + 1, the most a measurement that may still stand can have seen.
        QList<quint64> readings;

        // Forgets the processes that are not `listed` (those that ended); a reading begins.
        void keepOnly(const QSet<qint32> &listed);
        // keepOnly, and the reading's time from `reader`, against which a program's age is told.
        void begin(const QSet<qint32> &listed, const platform::ProcessTableReader &reader);
        // Whether the program has run for less than `youngSeconds` (never where the time is not known).
        bool isYoung(const platform::ProcessStat &stat) const;
        // Takes the shared measurement of the process where it is later than the entry kept (or there
        // is none) and its age in this cache's readings is known; whether it took one.
        bool takeShared(qint32 pid, quint64 start);
        // Keeps a measurement made in this reading, and shares it.
        void keep(qint32 pid, quint64 start, const Activity &activity, quint64 footprint);
    };

    // One of the user's own processes, read as readAll reads it: its footprint through `footprints`.
    static std::optional<ProcessCounters> read(const platform::ProcessEntry &entry,
                                               const platform::ProcessTableReader &reader,
                                               FootprintCache &footprints);

    // Measures a footprint a reading left due, into that reading's `counters` of the process, as the
    // reading would have (a newcomer only while the reading's maxNewcomers allow).
    static void measureDue(const DueFootprint &due, const platform::ProcessTableReader &reader,
                           FootprintCache &footprints, ProcessCounters &counters);

    // Every process read where possible; none when the process list cannot be read.
    static std::optional<Table> readAll(const platform::ProcessTableReader &reader,
                                        FootprintCache *footprints = nullptr);

    // Every process id (above 0) with its effective user id; none when the list cannot be read.
    static std::optional<QList<platform::ProcessEntry>>
    allProcesses(const platform::ProcessTableReader &reader);

    // The given processes' time and resident size (what "/bin/ps" gives on macOS); an empty list gives
    // an empty map at once; none when processes cannot be read at all. Ended processes are left out.
    static std::optional<QMap<qint32, ProcessCounters>> read(const QList<qint32> &pids,
                                                             const platform::ProcessTableReader &reader);
    // The same from the stat each entry carries (the list's), read only where an entry has none.
    static std::optional<QMap<qint32, ProcessCounters>> read(const QList<platform::ProcessEntry> &entries,
                                                             const platform::ProcessTableReader &reader);

    // The parsers of "ps -o pid=,time=,rss=" output.
    static std::optional<QMap<qint32, ProcessCounters>> parseProcessTable(const QString &text);
    static std::optional<quint64> parseProcessTime(const QString &text);
};

} // namespace orvane::vitals
