// Reads a folder tree from the disk, level by level, handing on the facts of every item that belongs to
// the library, until the tree is done, a number of entries has been seen or a deadline has passed.
// Folders are listed with getdents64 and their entries read with statx relative to the folder's
// descriptor. Several threads may list folders as soon as they are found; one thread puts their answers
// back together in the order a single thread would have met them, so the items handed on, their order and
// the place where the entry limit cuts are the same as a serial walk's. The entries of a large folder are
// read in parts by all the threads.
#pragma once

#include "HomeLibrary/Facts.h"
#include "HomeLibrary/LibraryScope.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "Platform/OpenFolder.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace orvane::library {

// One listed entry of a folder and what the walk makes of it.
struct WalkEntry {
    // Made by the thousand as a folder is listed, each filled in once: a constructor of its own (not
    // `= default`), so that making one does not first clear the room its facts would take, as
    // value-initialising a class without one does.
    WalkEntry() { }

    std::optional<Facts> facts; // handed on when present
    QByteArray subfolder; // entered later when not empty
    std::optional<platform::FileIdentity> subfolderIdentity; // what its status said it was, when read
    bool unnamed = false; // left out: its name is not UTF-8
};

// The visible entries of one folder, in listing order; false when the folder cannot be listed.
bool listFolder(const QByteArray &folder, const LibraryScope &scope, const QByteArray &libraryPath,
                const QByteArray &modulePath, bool enter, std::vector<WalkEntry> &entries);

class DiskWalk {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // The deadline is a moment of the clock's monotonic time.
    DiskWalk(const LibraryScope &scope, qint64 entryLimit, Deadline deadline, int threads = 1,
             const Clock &clock = Clock::system())
        : m_scope(scope)
        , m_entryLimit(entryLimit)
        , m_deadline(deadline)
        , m_threads(std::max(threads, 1))
        , m_clock(clock)
    {
    }

    // Walks `root`, and for the home folder also its iCloud Drive folder; true when both were whole.
    bool run(const QString &root, const std::function<void(Facts &&)> &each) const;
    // One walk of one root; false when the entry limit or the deadline stopped it.
    bool walk(const QString &root, const std::function<void(Facts &&)> &each) const;

    // The number of threads of a walk, and of the other teams that go through a home's items (the
    // catalog's rule tests, the duplicate search): one per processor the process may run on, at most 8.
    static int defaultThreads();

    // Items left out by the walks so far because their names are not UTF-8 (what is inside such a
    // folder is not seen, so not counted).
    qint64 leftOutNames() const { return m_unnamed.load(); }

    // What the walks so far asked of the file system: the folders they opened to list, the reads of
    // their listings, and the entries whose status they read.
    struct Reads {
        qint64 folders = 0;
        qint64 listingReads = 0;
        qint64 statuses = 0;
    };
    Reads reads() const { return { m_folders.load(), m_listingReads.load(), m_statuses.load() }; }

private:
    const LibraryScope &m_scope;
    qint64 m_entryLimit;
    Deadline m_deadline;
    int m_threads;
    const Clock &m_clock;
    mutable std::atomic<qint64> m_unnamed { 0 };
    mutable std::atomic<qint64> m_folders { 0 };
    mutable std::atomic<qint64> m_listingReads { 0 };
    mutable std::atomic<qint64> m_statuses { 0 };
};

} // namespace orvane::library
