#include "HomeLibrary/ChangeWatcher.h"

#include "Platform/FileDescriptor.h"
#include "Platform/OnThisMachine.h"
#include "Platform/OpenFolder.h"
#include "Platform/Paths.h"
#include "Platform/ThreadScheduling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

namespace orvane::library {

double ChangeTiming::noteChange(double now)
{
    lastChange = now;
    if (!burstBegan)
        burstBegan = now;
    return std::max(0.0, std::min(quiet, longestWait - (now - *burstBegan)));
}

ChangeTiming::Settled ChangeTiming::settle(double now)
{
    if (!burstBegan || !lastChange)
        return { true, false, 0 };
    const double quietFor = now - *lastChange;
    const double elapsed = now - *burstBegan;
    if (quietFor < quiet && elapsed < longestWait)
        return { false, false, std::max(0.0, std::min(quiet - quietFor, longestWait - elapsed)) };
    if (lastBurstEnded && *burstBegan - *lastBurstEnded < cooldown) {
        if (lastSignal && backoff > 0 && now < *lastSignal + backoff)
            return { false, false, *lastSignal + backoff - now };
        backoff = std::min(backoff == 0 ? cooldown / 6 : backoff * 2, cooldown);
    } else {
        backoff = 0;
    }
    lastSignal = now;
    lastBurstEnded = lastChange;
    burstBegan.reset();
    return { true, true, 0 };
}

namespace {

// The bound of a watching thread's wait for its next event, in milliseconds. While a batch or a signal
// is due, short rounds follow the clock, which the tests replace; with nothing due the thread sleeps
// until an event or the stop comes, so an idle watcher never wakes. Without its wake descriptor a stop
// is only seen by a round, so the rounds go on.
int waitBound(bool timing, bool wakes)
{
    if (timing)
        return 10;
    return wakes ? -1 : 200;
}

constexpr uint32_t folderMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;
// The home folder's own watch hears what a watched folder hears of its items, their own comings and goings
// aside: a file written in place (once closed, not each write, which a log being written would make a
// stream of) or given an attribute. Its hidden items, which are most of what is written there, are
// dropped on the watching thread.
constexpr uint32_t topMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
    | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

// On ext4, XFS and tmpfs a folder whose link count is 2 holds no folder (its own entry and its "."; each
// folder inside adds its ".."), and is not read: most folders of a home hold only files, and reading their
// entries was most of the watches' set-up. Elsewhere (btrfs counts 1, a FUSE file system what it likes)
// every folder is read.
bool countsItsFolders(int descriptor)
{
    constexpr long ext4 = 0xEF53, xfs = 0x58465342, tmpfs = 0x01021994;
    struct statfs system { };
    return ::fstatfs(descriptor, &system) == 0
        && (system.f_type == ext4 || system.f_type == xfs || system.f_type == tmpfs);
}

struct FolderName {
    QString text;
    QByteArray bytes;
};

// The folders inside the open folder `descriptor`, just opened, links left out, in the order of their
// names without regard to case. Read straight from the kernel rather than through QDir, whose listing
// matches every name against a "*" pattern turned into a regular expression, or a stream, which costs a
// second descriptor: the watcher lists every folder of the home folder that holds folders.
QList<FolderName> subfolderNames(int descriptor)
{
    QList<FolderName> names;
    platform::readFolderEntries(descriptor, [&](const char *name, unsigned char type) {
        bool isFolder = type == DT_DIR;
        if (type == DT_UNKNOWN) {
            struct stat status { };
            isFolder
                = ::fstatat(descriptor, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
        }
        if (isFolder)
            names.append({ QFile::decodeName(name), QByteArray(name) });
    });
    std::sort(names.begin(), names.end(), [](const FolderName &a, const FolderName &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// An open folder held for the folders found in it, so that each is opened by its one name in it rather
// than by its whole path again, and counted: past `parentsKeptAtMost` held at once a folder is opened by
// its path, as a root is.
struct KeptParent {
    KeptParent(platform::FolderRef held, int &count)
        : folder(std::move(held))
        , kept(count)
    {
        ++kept;
    }
    KeptParent(const KeptParent &) = delete;
    KeptParent &operator=(const KeptParent &) = delete;
    ~KeptParent() { --kept; }

    platform::FolderRef folder;
    int &kept;
};
constexpr int parentsKeptAtMost = 64;

// A folder watched and waiting to be listed: where it is, and what its status said it was once its
// watch was in place (none for a root).
struct PendingFolder {
    QString path;
    std::shared_ptr<KeptParent> parent;
    QByteArray name; // in `parent`
    std::optional<platform::FileIdentity> identity;
};

// Whether `time` is `since` or later.
bool changedSinceTime(const timespec &time, const timespec &since)
{
    return time.tv_sec > since.tv_sec || (time.tv_sec == since.tv_sec && time.tv_nsec >= since.tv_nsec);
}

// Whether a folder's items or its own status changed at `since` or later.
bool changedSince(const struct stat &status, const timespec &since)
{
    return changedSinceTime(status.st_mtim, since) || changedSinceTime(status.st_ctim, since);
}

// Looks for an item whose status changed at `since` or later, at the top of the home folder and in the
// trees of `roots` (the folders watched at the top): the folder that holds the first one found, which
// ends the look. A file written in place, or given an attribute or another mode, changes no folder's
// times, only its own status, so every folder the watcher would watch is listed and every visible item
// in it has its change time read: one statx asking for its type and that time alone, no attribute
// listed, no file opened. The change time is the kernel's: a write, an attribute, a mode, a new name or
// link sets it to the present, and no call sets it back. A folder of another device that is not on this
// machine is not entered, as a walk does not enter it. `looked` counts the statuses read.
std::optional<QString> firstChangedItem(const LibraryScope &scope, const QStringList &roots,
                                        const timespec &since, const std::atomic<bool> &stopping,
                                        std::atomic<qint64> &looked)
{
    qint64 statuses = 0;
    std::optional<QString> found;
    int keptParents = 0;
    // Depth first: the open folders held for the folders still to look at are those of one path down.
    std::vector<PendingFolder> stack;
    // Reads the visible items of the open folder at `path` (the home folder: its top alone), and queues
    // the folders the watcher lists among them.
    auto lookInside = [&](const platform::FolderRef &open, const QString &path, const struct stat &own) {
        const bool top = path == scope.home();
        const int descriptor = open->descriptor();
        std::shared_ptr<KeptParent> kept;
        platform::readFolderEntries(descriptor, [&](const char *name, unsigned char) {
            if (found || name[0] == '.' || (top && std::strcmp(name, "Library") == 0)
                || !QByteArrayView(name).isValidUtf8())
                return; // neither counted nor walked
            struct statx status { };
            ++statuses;
            if (::statx(descriptor, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_CTIME,
                        &status)
                != 0)
                return; // gone since the listing: the folder's watch tells
            if (changedSinceTime({ time_t(status.stx_ctime.tv_sec), long(status.stx_ctime.tv_nsec) },
                                 since)) {
                found = path;
                return;
            }
            if (top || !S_ISDIR(status.stx_mode))
                return; // the top's folders are roots of their own, or left out
            const QString child = path + u'/' + QFile::decodeName(name);
            const platform::FileIdentity identity = platform::identityOf(status);
            if (!scope.listsFolder(child)
                || (identity.device != qint64(own.st_dev) && !platform::isOnThisMachine(child)))
                return;
            if (!kept && keptParents < parentsKeptAtMost)
                kept = std::make_shared<KeptParent>(open, keptParents);
            stack.push_back({ child, kept, QByteArray(name), identity });
        });
    };
    auto look = [&](const PendingFolder &pending) {
        platform::FolderRef open;
        if (pending.parent) {
            open = std::make_shared<platform::Folder>(
                ::openat(pending.parent->folder->descriptor(), pending.name.constData(),
                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        } else {
            auto opened = platform::openFolderRefusingLinks(pending.path);
            if (std::holds_alternative<int>(opened))
                return;
            open = std::get<platform::FolderRef>(std::move(opened));
        }
        struct stat own { };
        if (open->descriptor() < 0 || ::fstat(open->descriptor(), &own) != 0
            || (pending.identity && platform::identityOf(own) != *pending.identity))
            return; // gone or replaced since its parent was listed: the parent's watch tells
        if (!pending.identity && pending.path != scope.home() && changedSince(own, since)) {
            found = pending.path; // a root's own status
            return;
        }
        lookInside(open, pending.path, own);
    };
    for (qsizetype n = roots.size() - 1; n >= 0; --n)
        stack.push_back({ roots.at(n), nullptr, {}, std::nullopt });
    stack.push_back({ scope.home(), nullptr, {}, std::nullopt });
    while (!stack.empty() && !found && !stopping.load()) {
        const PendingFolder pending = std::move(stack.back());
        stack.pop_back();
        look(pending);
    }
    looked += statuses;
    return stopping.load() ? std::nullopt : found;
}

qint64 defaultBudget()
{
    QFile file(QStringLiteral("/proc/sys/fs/inotify/max_user_watches"));
    if (!file.open(QIODevice::ReadOnly))
        return 8192;
    bool ok = false;
    const qint64 most = file.readAll().trimmed().toLongLong(&ok);
    return ok && most > 1 ? most / 2 : 8192;
}

} // namespace

std::optional<QString> ChangeInbox::take(int wd, uint32_t mask, const QString &name)
{
    if (mask & IN_Q_OVERFLOW) {
        // Events were lost: everything may have changed, and new folders may be unwatched.
        batch.append(scope.home());
        resync = true;
        return std::nullopt;
    }
    if (mask & IN_IGNORED) {
        folders.remove(wd);
        forgotten.append(wd);
        return std::nullopt;
    }
    const QString folder = folders.value(wd);
    if (folder.isEmpty() || name.startsWith(u'.'))
        return std::nullopt; // hidden items are not counted
    if (wd == topWatch) {
        // Only the items the library shows count: not `Library`, nor the home folder's own status (an
        // event with no name), which the library does not show either.
        if (name.isEmpty() || !scope.contains(folder + u'/' + name))
            return std::nullopt;
        if (mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
            topChanged = true;
        batch.append(scope.home());
        return std::nullopt;
    }
    batch.append(folder);
    if ((mask & IN_ISDIR) && (mask & (IN_CREATE | IN_MOVED_TO))) {
        const QString child = folder + u'/' + name;
        if (scope.listsFolder(child))
            return child;
    }
    return std::nullopt;
}

// Everything the watching thread owns.
struct ChangeWatcher::State {
    platform::FileDescriptor fd;
    qint64 budget = 0;
    bool budgetSpent = false;
    ChangeInbox inbox;
    QHash<QString, int> watches;
    QStringList paths; // the top-level paths last watched
    ChangeTiming timing;
    std::optional<double> batchEnds; // when the gathered events are looked at
    std::optional<double> checkAt;
};

std::pair<quint64, bool> ListenerSet::add(std::function<void()> listener)
{
    return m_state.withLock([&](State &state) {
        const quint64 id = state.nextID++;
        state.listeners.insert(id, std::move(listener));
        return std::pair(id, state.listeners.size() == 1);
    });
}

bool ListenerSet::remove(quint64 id)
{
    return m_state.withLock(
        [id](State &state) { return state.listeners.remove(id) > 0 && state.listeners.isEmpty(); });
}

void ListenerSet::clear()
{
    m_state.withLock([](State &state) { state.listeners.clear(); });
}

void ListenerSet::callAll() const
{
    const QList<std::function<void()>> listeners
        = m_state.withLock([](const State &state) { return state.listeners.values(); });
    for (const std::function<void()> &listener : listeners)
        listener();
}

ChangeWatcher::ChangeWatcher(LibraryScope scope, ChangeWatcherOptions options, std::function<void()> heard,
                             std::function<void()> filesChanged, const Clock &clock)
    : m_scope(std::move(scope))
    , m_options(options)
    , m_heard(std::move(heard))
    , m_filesChanged(std::move(filesChanged))
    , m_clock(clock)
{
}

ChangeWatcher::~ChangeWatcher()
{
    m_listeners.clear();
    stop();
}

quint64 ChangeWatcher::addListener(std::function<void()> listener)
{
    const auto [id, first] = m_listeners.add(std::move(listener));
    if (first)
        start();
    return id;
}

void ChangeWatcher::removeListener(quint64 id)
{
    if (m_listeners.remove(id))
        stop();
}

QStringList ChangeWatcher::watchedFolders() const
{
    return m_watched.withLock([](const QStringList &list) { return list; });
}

QStringList ChangeWatcher::watchedPaths(const LibraryScope &scope)
{
    QStringList list;
    const QString &home = scope.home();
    for (const QString &name : QDir(home).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = home + u'/' + name;
        if (name.startsWith(u'.') || name == u"Library" || QFileInfo(path).isSymLink())
            continue;
        if (scope.listsFolder(path))
            list.append(path);
    }
    const QString mobile = home + QStringLiteral("/Library/Mobile Documents");
    if (QFileInfo(mobile).isDir())
        list.append(mobile);
    for (const QString &folder : scope.appFolders())
        if (QFileInfo(folder).isDir())
            list.append(folder);
    std::sort(list.begin(), list.end());
    return list;
}

void ChangeWatcher::start()
{
    stop();
    m_stopping = false;
    m_ready = false;
    m_listed = 0;
    m_openedByPath = 0;
    m_itemsLooked = 0;
    m_wake.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    m_thread = std::thread([this] { run(); });
}

void ChangeWatcher::stop()
{
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    const uint64_t one = 1;
    if (::write(m_wake.get(), &one, sizeof one) < 0) {
        // Fails only without a wake descriptor, whose thread looks at the flag every round: one write
        // for each stop never fills an eventfd's count.
    }
    m_thread.join();
    m_wake.reset();
    m_watched.withLock([](QStringList &list) { list.clear(); });
}

void ChangeWatcher::run()
{
    State s { .inbox = ChangeInbox { m_scope } };
    s.fd.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    s.budget = m_options.watchBudget.value_or(defaultBudget());
    s.timing.quiet = m_options.quiet;
    s.timing.longestWait = m_options.longestWait;
    s.timing.cooldown = m_options.cooldown;
    const Clock::MonotonicTime origin = m_clock.monotonicNow();
    auto now = [&] { return std::chrono::duration<double>(m_clock.monotonicNow() - origin).count(); };

    auto publish = [&] {
        QStringList list = s.watches.keys();
        std::sort(list.begin(), list.end());
        m_watched.withLock([&](QStringList &watched) { watched = list; });
    };
    // The thread has a working folder of its own, so that each folder's watches are added by the names
    // of the folders inside it, relative to it: no absolute path is looked up again for every folder, and
    // no link put on the way since the listing is followed. Where the thread cannot have one (a sandbox
    // may refuse the call), the watches take absolute paths.
    const bool ownWorkingFolder = ::unshare(CLONE_FS) == 0;
    // While the first watches are set up: when they began. Items that came or went in a folder before its
    // watch was in place raised no event: such a folder is found by its times, taken once its watch is.
    std::optional<timespec> settingUp;
    // `target` reaches `folder` from the thread's working folder.
    auto addWatch = [&](const QString &folder, const char *target, uint32_t mask) -> bool {
        if (s.watches.contains(folder))
            return true;
        if (qint64(s.watches.size()) >= s.budget) {
            s.budgetSpent = true;
            return false;
        }
        const int wd = ::inotify_add_watch(s.fd.get(), target, mask);
        if (wd < 0) {
            if (errno == ENOSPC)
                s.budgetSpent = true;
            return false;
        }
        s.inbox.folders.insert(wd, folder);
        s.watches.insert(folder, wd);
        if (m_options.watched)
            m_options.watched(folder);
        return true;
    };
    // Opens `folder` (a link anywhere in its path refused) and makes it the working folder.
    auto enter = [&](const QString &folder) -> std::pair<platform::FolderRef, bool> {
        auto opened = platform::openFolderRefusingLinks(folder);
        if (std::holds_alternative<int>(opened))
            return { nullptr, false };
        platform::FolderRef open = std::get<platform::FolderRef>(std::move(opened));
        const bool entered = ownWorkingFolder && ::fchdir(open->descriptor()) == 0;
        return { std::move(open), entered };
    };
    // Watches a folder of its own, through the folder opened.
    auto watchOpened = [&](const QString &folder, uint32_t mask) -> bool {
        const auto [open, entered] = enter(folder);
        if (!open || !addWatch(folder, entered ? "." : QFile::encodeName(folder).constData(), mask))
            return false;
        struct stat status { };
        if (settingUp && folder != m_scope.home() && ::fstat(open->descriptor(), &status) == 0
            && changedSince(status, *settingUp))
            s.inbox.batch.append(folder);
        return true;
    };
    // Whether the file system of a device counts its folders' folders in their link counts: asked once
    // for each device.
    QHash<qint64, bool> countingDevices;
    int keptParents = 0;
    // Watches the folders of the scope inside the watched folder `pending`, and queues those that hold
    // folders themselves.
    auto watchInside = [&](const PendingFolder &pending, std::deque<PendingFolder> &queue) {
        platform::FolderRef open;
        if (pending.parent) {
            const int descriptor = ::openat(pending.parent->folder->descriptor(), pending.name.constData(),
                                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (descriptor < 0)
                return; // gone or replaced by a link since its watch: its parent's watch tells
            open = std::make_shared<platform::Folder>(descriptor);
        } else {
            auto opened = platform::openFolderRefusingLinks(pending.path);
            if (std::holds_alternative<int>(opened))
                return;
            open = std::get<platform::FolderRef>(std::move(opened));
            ++m_openedByPath;
        }
        const int descriptor = open->descriptor();
        struct stat own { };
        if (::fstat(descriptor, &own) != 0
            || (pending.identity && platform::identityOf(own) != *pending.identity))
            return; // another folder stands where the watched one was: its parent's watch tells
        const bool entered = ownWorkingFolder && ::fchdir(descriptor) == 0;
        ++m_listed;
        auto counting = countingDevices.find(qint64(own.st_dev));
        if (counting == countingDevices.end())
            counting = countingDevices.insert(qint64(own.st_dev), countsItsFolders(descriptor));
        const bool counted = counting.value();
        std::shared_ptr<KeptParent> kept;
        for (const FolderName &name : subfolderNames(descriptor)) {
            if (s.budgetSpent)
                return;
            const QString child = pending.path + u'/' + name.text;
            if (!m_scope.listsFolder(child)
                || !addWatch(child, entered ? name.bytes.constData() : QFile::encodeName(child).constData(),
                             folderMask))
                continue;
            // Taken after the watch: a change made before it shows in these times, one made after raises
            // an event.
            struct stat status { };
            if (::fstatat(descriptor, name.bytes.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISDIR(status.st_mode))
                continue; // gone or replaced since the listing: the folder's own watch tells
            if (settingUp && changedSince(status, *settingUp))
                s.inbox.batch.append(child);
            // A folder of another file system has a count of its own kind.
            if (counted && status.st_dev == own.st_dev && status.st_nlink == 2)
                continue;
            if (!kept && keptParents < parentsKeptAtMost)
                kept = std::make_shared<KeptParent>(open, keptParents);
            queue.push_back({ child, kept, name.bytes, platform::identityOf(status) });
        }
    };
    // Watches the trees below `roots`, level by level, so that a spent budget leaves the folders nearest
    // the roots watched.
    auto watchTrees = [&](const QStringList &roots) {
        std::deque<PendingFolder> queue;
        for (const QString &root : roots)
            if (!s.budgetSpent && watchOpened(root, folderMask))
                queue.push_back({ root, nullptr, {}, std::nullopt });
        while (!queue.empty() && !s.budgetSpent) {
            const PendingFolder folder = std::move(queue.front());
            queue.pop_front();
            watchInside(folder, queue);
        }
        queue.clear(); // a spent budget leaves folders unlisted: their parents are let go
        countingDevices.clear(); // a device's file system may be another one by the next time
        // The working folder would keep the file system of the last folder busy.
        if (ownWorkingFolder && ::chdir("/") != 0) {
            // Nothing is reached through it until a folder is entered again.
        }
    };
    auto watchAll = [&] {
        s.budgetSpent = false;
        if (watchOpened(m_scope.home(), topMask))
            s.inbox.topWatch = s.watches.value(m_scope.home());
        ++m_listed;
        s.paths = watchedPaths(m_scope);
        watchTrees(s.paths);
        publish();
    };
    // An item came or went at the top of the home folder: the trees of top-level folders that left the
    // list are no longer watched, those that joined it are, and the others stay as they are.
    auto watchNewTop = [&] {
        ++m_listed;
        const QStringList paths = watchedPaths(m_scope);
        for (const QString &gone : s.paths) {
            if (paths.contains(gone))
                continue;
            for (auto it = s.watches.begin(); it != s.watches.end();) {
                if (platform::isSameOrInside(it.key(), gone)) {
                    ::inotify_rm_watch(s.fd.get(), it.value());
                    s.inbox.folders.remove(it.value());
                    it = s.watches.erase(it);
                } else {
                    ++it;
                }
            }
        }
        QStringList joined;
        for (const QString &path : paths)
            if (!s.paths.contains(path))
                joined.append(path);
        s.paths = paths;
        s.budgetSpent = false;
        watchTrees(joined);
        publish();
    };
    if (s.fd) {
        // File times come from the coarse clock. The home folder's times also follow the hidden items
        // that are not counted, and are not looked at.
        timespec began {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &began);
        std::optional<platform::InBackgroundBand> band;
        if (m_options.setUpDelay > std::chrono::milliseconds(0)) {
            // Left until the start has settled; a stop ends the wait. Short polls follow the injected
            // clock, as the watching below does.
            const Clock::MonotonicTime until = m_clock.monotonicNow()
                + std::chrono::duration_cast<Clock::MonotonicTime::duration>(m_options.setUpDelay);
            while (!m_stopping.load() && m_clock.monotonicNow() < until) {
                pollfd wake { m_wake.get(), POLLIN, 0 };
                ::poll(&wake, 1, 50);
            }
            if (m_stopping.load())
                return;
            band.emplace();
        }
        settingUp = began;
        if (m_options.shownSince) {
            const std::optional<timespec> shown = m_options.shownSince();
            if (shown && changedSinceTime(began, *shown))
                settingUp = *shown;
        }
        watchAll();
        // Items written in place or given an attribute since then show in no folder's times: unless a
        // folder told of a change already, or what is shown is trusted for them still, their own
        // statuses are looked at, once the watches are in place so that a change made after is an event.
        const bool trusted = m_options.shownTrustedFor
            && began.tv_sec - settingUp->tv_sec < m_options.shownTrustedFor->count();
        if (!trusted
            && std::none_of(s.inbox.batch.cbegin(), s.inbox.batch.cend(),
                            [&](const QString &folder) { return m_scope.listsFolder(folder); }))
            if (const std::optional<QString> folder
                = firstChangedItem(m_scope, s.paths, *settingUp, m_stopping, m_itemsLooked))
                s.inbox.batch.append(*folder);
        settingUp.reset();
        band.reset();
        if (!s.inbox.batch.isEmpty())
            s.batchEnds = now() + m_options.latency;
    }
    m_ready = true;

    auto handlePaths = [&](const QStringList &paths, double at) {
        for (const QString &path : paths) {
            if (!m_scope.listsFolder(path))
                continue;
            if (m_heard)
                m_heard();
            const double delay = s.timing.noteChange(at);
            s.checkAt = at + std::max(delay, 0.01);
            return;
        }
    };
    auto runCheck = [&](double at) {
        const ChangeTiming::Settled settled = s.timing.settle(at);
        if (!settled.done) {
            s.checkAt = at + std::max(settled.wait, 0.01);
            return;
        }
        s.checkAt.reset();
        if (!settled.signal)
            return;
        if (m_filesChanged)
            m_filesChanged();
        m_listeners.callAll();
    };

    alignas(struct inotify_event) char buffer[65536];
    while (!m_stopping.load()) {
        pollfd fds[2] = { { s.fd.get(), POLLIN, 0 }, { m_wake.get(), POLLIN, 0 } };
        const int bound = waitBound(s.batchEnds || s.checkAt, bool(m_wake));
        if (m_options.waiting)
            m_options.waiting(bound);
        ::poll(fds, 2, bound);
        if (m_stopping.load())
            break;
        const double at = now();
        if (s.fd && (fds[0].revents & POLLIN)) {
            for (;;) {
                const ssize_t length = ::read(s.fd.get(), buffer, sizeof buffer);
                if (length <= 0)
                    break;
                for (ssize_t offset = 0; offset < length;) {
                    const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + offset);
                    offset += ssize_t(sizeof(struct inotify_event) + event->len);
                    const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
                    const std::optional<QString> newFolder = s.inbox.take(event->wd, event->mask, name);
                    if (newFolder && !s.budgetSpent) {
                        watchTrees({ *newFolder });
                        publish();
                    }
                }
            }
            for (const int wd : std::exchange(s.inbox.forgotten, {}))
                for (auto it = s.watches.begin(); it != s.watches.end(); ++it)
                    if (it.value() == wd) {
                        s.watches.erase(it);
                        break;
                    }
            if (!s.inbox.batch.isEmpty() && !s.batchEnds)
                s.batchEnds = at + m_options.latency;
        }
        if (s.batchEnds && at >= *s.batchEnds) {
            const QStringList batch = std::exchange(s.inbox.batch, {});
            s.batchEnds.reset();
            if (std::exchange(s.inbox.resync, false)) {
                s.inbox.topChanged = false;
                watchAll();
            } else if (std::exchange(s.inbox.topChanged, false)) {
                watchNewTop();
            }
            handlePaths(batch, at);
        }
        if (s.checkAt && at >= *s.checkAt)
            runCheck(at);
    }
}

FolderWatcher::FolderWatcher(QString folder, double latency, double quiet, const Clock &clock)
    : m_folder(std::move(folder))
    , m_latency(latency)
    , m_quiet(quiet)
    , m_clock(clock)
{
}

FolderWatcher::~FolderWatcher()
{
    m_listeners.clear();
    stop();
}

quint64 FolderWatcher::addListener(std::function<void()> listener)
{
    const auto [id, first] = m_listeners.add(std::move(listener));
    if (first)
        start();
    return id;
}

void FolderWatcher::removeListener(quint64 id)
{
    if (m_listeners.remove(id))
        stop();
}

bool FolderWatcher::counts(const QString &folder, const QString &input)
{
    QString path = input;
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == folder)
        return true;
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash >= 0 && platform::parentPath(path) == folder && !path.mid(slash + 1).startsWith(u'.');
}

void FolderWatcher::start()
{
    stop();
    m_stopping = false;
    m_ready = false;
    m_wake.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    m_thread = std::thread([this] { run(); });
}

void FolderWatcher::stop()
{
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    const uint64_t one = 1;
    if (::write(m_wake.get(), &one, sizeof one) < 0) {
        // Fails only without a wake descriptor, whose thread looks at the flag every round: one write
        // for each stop never fills an eventfd's count.
    }
    m_thread.join();
    m_wake.reset();
    m_watching = false;
}

void FolderWatcher::run()
{
    const platform::FileDescriptor fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    const Clock::MonotonicTime origin = m_clock.monotonicNow();
    auto now = [&] { return std::chrono::duration<double>(m_clock.monotonicNow() - origin).count(); };
    // A folder that is not there when watching starts is not watched until the listeners come again.
    const bool watching = fd
        && ::inotify_add_watch(fd.get(), QFile::encodeName(m_folder).constData(),
                               (folderMask & ~IN_DONT_FOLLOW) | IN_MODIFY)
            >= 0;
    m_watching = watching;
    m_ready = true;
    // The end of the open batch and the time the listeners are called, in seconds since `origin`; no
    // time is never reached.
    constexpr double never = std::numeric_limits<double>::infinity();
    double batchEnds = never;
    bool counted = false;
    double fireAt = never;
    alignas(struct inotify_event) char buffer[16384];
    while (!m_stopping.load()) {
        pollfd fds[2] = { { watching ? fd.get() : -1, POLLIN, 0 }, { m_wake.get(), POLLIN, 0 } };
        ::poll(fds, 2, waitBound(batchEnds < never || fireAt < never, bool(m_wake)));
        if (m_stopping.load())
            break;
        const double at = now();
        if (watching && (fds[0].revents & POLLIN)) {
            for (ssize_t length; (length = ::read(fd.get(), buffer, sizeof buffer)) > 0;)
                for (ssize_t offset = 0; offset < length;) {
                    const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + offset);
                    offset += ssize_t(sizeof(struct inotify_event) + event->len);
                    const QString path
                        = event->len > 0 ? m_folder + u'/' + QFile::decodeName(event->name) : m_folder;
                    if ((event->mask & IN_Q_OVERFLOW) || counts(m_folder, path))
                        counted = true;
                }
            if (batchEnds == never)
                batchEnds = at + m_latency;
        }
        if (at >= batchEnds) {
            batchEnds = never;
            if (std::exchange(counted, false))
                fireAt = at + m_quiet;
        }
        if (at >= fireAt) {
            fireAt = never;
            m_listeners.callAll();
        }
    }
}

} // namespace orvane::library
