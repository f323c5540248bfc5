// The activity reader's own state, touched only on its executor: the readings of the previous
// collection that the next one takes differences from, the identities of the processes it has seen,
// and the user names it has looked up.
#pragma once

#include "OrvaneVitals/Activity/ActivityReader.h"

namespace orvane::vitals {

struct ActivityReader::State {
    // The counters of one of the user's processes at the previous collection.
    struct Seen {
        ProcessCounters counters;
    };
    // What one collection reads once for all its rows.
    struct Collection {
        double elapsed = 0; // seconds since the previous collection began; 0 without one
        // Seconds between the process table's readings of this and the previous collection: a reading
        // another reader made a moment earlier has figures of its own time.
        double processElapsed = 0;
        const ProcessTableReading *table = nullptr; // this collection's reading of the processes
        platform::DesktopAppIndex apps;
        QSet<qint32> holders; // processes that keep the machine awake
    };

    State(const platform::Machine *reads, Clock *times, const ProcessList *processes,
          const std::optional<QSet<qint32>> *sandbox, bool ownTree)
        : machine(reads)
        , clock(times)
        , list(processes)
        , onlyQuits(sandbox)
        , ownTreeOnly(ownTree)
    {
        footprints.ownPid = reads->ownPid;
    }

    std::optional<ActivitySample> collect(const ActivityNeeds &needs);
    ProcessRow makeRow(const ProcessListEntry &entry, const Collection &collection, QHash<qint32, Seen> &seen,
                       QHash<qint32, ProcessIdentity> &known);
    void readOthers(const QList<ProcessListEntry> &entries, const platform::ProcessTableReader &table,
                    const QDateTime &now);
    QString userName(quint32 uid);
    // The rows of this application's own process tree.
    static QList<ProcessRow> keepOwnTree(const QList<ProcessRow> &rows, qint32 me);

    const platform::Machine *machine;
    Clock *clock;
    const ProcessList *list;
    const std::optional<QSet<qint32>> *onlyQuits;
    bool ownTreeOnly; // in a sandbox: the rows show only this application's own process tree

    QHash<qint32, Seen> previous;
    // The user's processes' footprints, measured again only now and then (see FootprintCache).
    ProcessCounters::FootprintCache footprints;
    std::optional<QList<CoreTicks>> previousTicks;
    std::optional<DiskActivityReader::Counters> previousDisk;
    std::optional<QMap<QString, InterfaceCounters>> previousNetwork;
    std::optional<Clock::MonotonicTime> previousAt;
    // The readings of the process table shared with another reader of the same processes; none: its own.
    std::shared_ptr<ProcessTableShare> tables;
    std::optional<Clock::MonotonicTime> previousTableAt; // the time of the previous collection's reading
    QMap<qint32, ProcessCounters> others; // other users' processes at the latest read
    QMap<qint32, ProcessCounters> othersBefore; // at the read before it
    double othersSpan = 0; // seconds between those two reads
    std::optional<QDateTime> othersAt; // the latest successful read; none before the first
    QHash<qint32, ProcessIdentity> identities;
    QHash<quint32, QString> users;
};

} // namespace orvane::vitals
