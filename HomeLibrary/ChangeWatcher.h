// Tells the library that files of its scope changed on disk, through inotify: one watch per folder of the
// scope (hidden, skipped and package folders are neither watched nor counted), new folders watched as
// they appear. Events are gathered over a short latency before they are looked at, so a running download
// does not make the catalog drop its kept walk on every write. Bursts of changes are signalled once they
// settle, and repeated bursts with a growing back-off. The user's inotify budget is respected: when it
// runs out, the folders nearest the roots stay watched and a change deeper down is noticed when the kept
// walk expires. A lost-event overflow counts as "everything changed". The watches are set up on the
// watcher's own thread, each folder's by its name in the open folder that listed it (no link is
// followed on the way); a folder whose items came, went or were renamed while they were being set up
// (its modification time is no older than the set-up) counts as changed once they are. An item written in
// place or given an attribute meanwhile changes no folder's times: once the watches are in place, unless
// a folder told of a change already or what is shown is still trusted for such changes
// (`ChangeWatcherOptions::shownTrustedFor`), every visible item of the watched folders has its change
// time read (one status an item, no attribute listed) and the first one no older than the set-up is told
// as a change.
#pragma once

#include "HomeLibrary/LibraryScope.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "Platform/FileDescriptor.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace orvane::library {

// Burst bookkeeping, in seconds of a monotonic clock.
struct ChangeTiming {
    double quiet = 3;
    double longestWait = 15;
    double cooldown = 60;
    std::optional<double> burstBegan;
    std::optional<double> lastChange;
    std::optional<double> lastSignal;
    std::optional<double> lastBurstEnded;
    double backoff = 0;

    struct Settled {
        bool done = false;
        bool signal = false;
        double wait = 0; // when not done
        bool operator==(const Settled &) const = default;
    };

    // Notes a counted change; the delay until the burst should be looked at again.
    double noteChange(double now);
    Settled settle(double now);

    bool operator==(const ChangeTiming &) const = default;
};

// What the watching thread makes of inotify's events: the folders that changed, gathered until the
// latency has passed, and whether the watches must be looked at again.
struct ChangeInbox {
    const LibraryScope &scope;
    int topWatch = -1;
    QHash<int, QString> folders; // watch descriptor -> folder
    QStringList batch;
    bool resync = false; // events were lost: every folder is looked at again
    bool topChanged = false; // an item came or went at the top: only the top-level list is read again
    QList<int> forgotten; // watches the kernel removed

    // Takes one event; a new folder to watch, when one appeared.
    std::optional<QString> take(int wd, uint32_t mask, const QString &name);
};

struct ChangeWatcherOptions {
    double latency = 1;
    double quiet = 3;
    double longestWait = 15;
    double cooldown = 60;
    // Largest number of inotify watches this watcher takes; none: half of the user's
    // /proc/sys/fs/inotify/max_user_watches, leaving the rest to other programs.
    std::optional<qint64> watchBudget;
    // Called on the watching thread as each folder's watch is set up, before the next one: for the tests
    // that change the home while the watches are being set up.
    std::function<void(const QString &folder)> watched;
    // How long after it starts the watcher sets its watches up, then in the background band: a start of
    // the application leaves them until its window has settled. A folder whose items came or went
    // since the watcher started is found by its times, as one changed while the watches are set up.
    std::chrono::milliseconds setUpDelay { 0 };
    // Asked on the watching thread as the watches are set up: since when what the library shows was
    // read, where that is earlier than the watcher's start (a picture kept from an earlier run of the
    // application). A folder whose items came or went since then is found by its times too, and an item
    // written in place or given an attribute by its own change time, so that what changed while the
    // application was closed is told as a change. None: since the watcher started.
    std::function<std::optional<timespec>()> shownSince;
    // How long what the library shows is trusted for what no folder's times tell: while the set-up looks
    // back less than this far, only the folders' times are read, and an item written in place or given
    // an attribute meanwhile is not looked for (reading every item's status was most of a later start's
    // work once it had settled). None: looked for however recent.
    std::optional<std::chrono::seconds> shownTrustedFor;
    // Called on the watching thread before each wait for inotify's events once the watches are set up,
    // with the wait's bound in milliseconds (-1: until an event or the stop comes): for the tests.
    std::function<void(int bound)> waiting;
};

// The listeners of a watcher, each under the id it was given; a watcher runs while it has any.
class ListenerSet {
public:
    // The new listener's id, and whether it is the first.
    std::pair<quint64, bool> add(std::function<void()> listener);
    // Whether this removal left the set empty.
    bool remove(quint64 id);
    void clear();
    // Calls every listener, outside the lock.
    void callAll() const;

private:
    struct State {
        QHash<quint64, std::function<void()>> listeners;
        quint64 nextID = 1;
    };
    Mutex<State> m_state;
};

class ChangeWatcher {
public:
    ChangeWatcher(LibraryScope scope, ChangeWatcherOptions options, std::function<void()> heard,
                  std::function<void()> filesChanged, const Clock &clock = Clock::system());
    ~ChangeWatcher();
    ChangeWatcher(const ChangeWatcher &) = delete;
    ChangeWatcher &operator=(const ChangeWatcher &) = delete;

    // The first listener starts the watching, the last one to leave stops it. A listener is called on
    // the watcher's thread once per signalled burst; it must not add or remove listeners itself.
    quint64 addListener(std::function<void()> listener);
    void removeListener(quint64 id);

    // The folders watched now (the home folder included), for the library's checks and the tests.
    QStringList watchedFolders() const;
    // Whether the watcher has looked at its folders since it started.
    bool isReady() const { return m_ready.load(); }
    // How many folder listings the watcher has made since it started: a measure of its work.
    qint64 foldersListed() const { return m_listed.load(); }
    // How many of those folders were opened by their whole paths (the roots; past a bound of folders held
    // open, others) rather than by their names in the open folder they were found in.
    qint64 foldersOpenedByPath() const { return m_openedByPath.load(); }
    // How many items' statuses the set-up read to find those written in place or given an attribute
    // since it looks back to: none when a folder's times told of a change already.
    qint64 itemsLooked() const { return m_itemsLooked.load(); }

    // The folders to watch at the top: visible folders of the home folder that the scope admits, the
    // iCloud Drive folder and the app folders, sorted.
    static QStringList watchedPaths(const LibraryScope &scope);

private:
    void start();
    void stop();
    void run();

    struct State;
    LibraryScope m_scope;
    ChangeWatcherOptions m_options;
    std::function<void()> m_heard;
    std::function<void()> m_filesChanged;
    const Clock &m_clock;
    ListenerSet m_listeners;
    Mutex<QStringList> m_watched;
    std::thread m_thread;
    std::atomic<bool> m_stopping { false };
    std::atomic<bool> m_ready { false };
    std::atomic<qint64> m_listed { 0 };
    std::atomic<qint64> m_openedByPath { 0 };
    std::atomic<qint64> m_itemsLooked { 0 };
    platform::FileDescriptor m_wake;
};

// Watches one folder and tells its listeners shortly after the folder itself or one of its direct,
// visible children changed. Events are gathered over the latency; the signal comes `quiet` seconds after
// the last counted batch.
class FolderWatcher {
public:
    FolderWatcher(QString folder, double latency = 0.2, double quiet = 0.4,
                  const Clock &clock = Clock::system());
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher &) = delete;
    FolderWatcher &operator=(const FolderWatcher &) = delete;

    // As ChangeWatcher's: the first listener starts the watching, the last one to leave stops it.
    quint64 addListener(std::function<void()> listener);
    void removeListener(quint64 id);
    bool isReady() const { return m_ready.load(); }
    // Whether the folder was there to be watched when the watching started.
    bool isWatching() const { return m_watching.load(); }

    // Whether a changed path is the folder or a visible item directly in it.
    static bool counts(const QString &folder, const QString &path);

private:
    void start();
    void stop();
    void run();

    QString m_folder;
    double m_latency;
    double m_quiet;
    const Clock &m_clock;
    ListenerSet m_listeners;
    std::thread m_thread;
    std::atomic<bool> m_stopping { false };
    std::atomic<bool> m_ready { false };
    std::atomic<bool> m_watching { false };
    platform::FileDescriptor m_wake;
};

} // namespace orvane::library
