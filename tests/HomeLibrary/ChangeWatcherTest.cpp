#include "HomeLibrary/ChangeWatcher.h"

#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/Support/HomeBuilder.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <thread>
#include <utility>

using namespace orvane::library;
using orvane::ManualClock;
using orvane::testing::HomeBuilder;

namespace {

// Plays lone changes at `changes` (seconds) through the timing as the watcher drives it and gives the
// moments of the signals.
QList<double> signalsFor(const QList<double> &changes, double until)
{
    ChangeTiming timing;
    QList<double> signalled;
    std::optional<double> checkAt;
    qsizetype next = 0;
    for (int tick = 0; tick <= int(until * 100); ++tick) {
        const double now = tick / 100.0;
        while (next < changes.size() && changes.at(next) <= now) {
            checkAt = now + std::max(timing.noteChange(now), 0.01);
            ++next;
        }
        if (checkAt && now >= *checkAt) {
            const ChangeTiming::Settled settled = timing.settle(now);
            if (!settled.done)
                checkAt = now + std::max(settled.wait, 0.01);
            else {
                checkAt.reset();
                if (settled.signal)
                    signalled.append(now);
            }
        }
    }
    return signalled;
}

bool waitFor(const std::function<bool()> &condition,
             std::chrono::milliseconds within = std::chrono::milliseconds(5000))
{
    for (int i = 0; i < within.count() / 10; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// Lets the clock that file times are taken from tick past the home's folders, made before: a watcher
// started after finds none of them changed while it set its watches up.
void letTheFoldersTimesPass()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// A watcher of the home at `root` with one listener, on a clock the test moves, counting the changes it
// hears, those it tells once settled, and the calls of its listener; the listener leaves at `stop`, or
// when the fixture goes.
struct Watching {
    Watching(const QString &root, const ChangeWatcherOptions &options)
        : scope(root, QStringList {})
        , watcher(
              scope, options, [this] { ++heard; }, [this] { ++changed; }, clock)
        , id(watcher.addListener([this] { ++listened; }))
    {
    }
    Watching(const Watching &) = delete;
    Watching &operator=(const Watching &) = delete;
    ~Watching() { stop(); }

    void stop()
    {
        if (std::exchange(listening, false))
            watcher.removeListener(id);
    }

    const LibraryScope scope;
    ManualClock clock;
    std::atomic<int> heard { 0 };
    std::atomic<int> changed { 0 };
    std::atomic<int> listened { 0 };
    ChangeWatcher watcher;
    quint64 id = 0;
    bool listening = true;
};

// Lets the watcher's latency and then its quiet time pass on its clock, and checks that the watcher told
// one change, heard and then settled, when `told`, and none otherwise.
void expectOneChangeTold(Watching &w, bool told)
{
    w.clock.advance(std::chrono::milliseconds(1000));
    if (told)
        EXPECT_TRUE(waitFor([&] { return w.heard.load() == 1; }));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    w.clock.advance(std::chrono::milliseconds(3100));
    if (told)
        EXPECT_TRUE(waitFor([&] { return w.changed.load() == 1; }));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(w.heard.load(), told ? 1 : 0);
    EXPECT_EQ(w.changed.load(), told ? 1 : 0);
}

timespec coarseNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

struct LookedBack {
    int asked = 0; // how many times the watcher asked since when what is shown was read
    qint64 itemsLooked = 0;
};

// Sets a watcher of the home at `root` up, what is shown read `since` and trusted for `trusted`, and checks
// that it told one change when `told` and none otherwise.
LookedBack expectSetUpLookingBack(const QString &root, const std::optional<timespec> &since, bool told,
                                  std::optional<std::chrono::seconds> trusted = std::nullopt)
{
    std::atomic<int> asked { 0 };
    ChangeWatcherOptions options;
    options.shownSince = [&] {
        ++asked;
        return since;
    };
    options.shownTrustedFor = trusted;
    Watching w(root, options);
    EXPECT_TRUE(waitFor([&] { return w.watcher.isReady(); }));
    const qint64 looked = w.watcher.itemsLooked();
    expectOneChangeTold(w, told);
    w.stop();
    return { asked.load(), looked };
}

} // namespace

TEST(ChangeTiming, burstsAndBackOff)
{
    const struct {
        const char *what;
        QList<double> changes;
        QList<double> signalled;
    } cases[] = {
        { "lone change", { 0 }, { 3 } },
        { "lone changes back off", { 0, 5, 10, 20, 40, 80 }, { 3, 8, 18, 38, 78, 138 } },
        { "a pause of a minute resets", { 0, 70 }, { 3, 73 } },
        { "held back burst takes in later changes", { 0, 5, 10, 11, 12 }, { 3, 8, 18 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(signalsFor(c.changes, 300), c.signalled) << c.what;

    QList<double> everySecond;
    for (int t = 0; t < 200; ++t)
        everySecond.append(t);
    const QList<double> busy = signalsFor(everySecond, 400);
    ASSERT_GE(busy.size(), 3);
    EXPECT_NEAR(busy.front(), 15, 0.02);
    for (qsizetype i = 1; i < busy.size(); ++i) {
        EXPECT_GE(busy.at(i) - busy.at(i - 1), 15);
        EXPECT_LE(busy.at(i) - busy.at(i - 1), 60 + 15);
    }
}

TEST(ChangeWatcher, countsOnlyTheScope)
{
    const LibraryScope scope(QStringLiteral("/h"), QStringList { QStringLiteral("/Apps") });
    const struct {
        const char *folder;
        bool listed;
    } cases[] = {
        { "/h", true },
        { "/h/", true },
        { "/h/Documents/", true },
        { "/h/Documents", true },
        { "/Apps", true },
        { "/Apps/", true },
        { "/h/Library/Mobile Documents/com~apple~CloudDocs", true },
        { "/h/Library/Mobile Documents", false }, // the apps' folders inside it are, not it
        { "/h/Library", false },
        { "/h/Library/Caches", false },
        { "/h/.config", false },
        { "/h/Documents/.git", false },
        { "/h/code/node_modules", false },
        { "/h/Pictures/Photo Booth Library", false },
        { "/h/Work/Tool.app", false },
        { "/hb", false }, // a sibling whose name begins with the home folder's
        { "/hb/Documents", false },
        { "/Appsx", false },
        { "/", false },
        { "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(scope.listsFolder(QString::fromUtf8(c.folder)), c.listed) << c.folder;

    ChangeInbox inbox { scope };
    inbox.topWatch = 1;
    inbox.folders = { { 1, "/h" }, { 2, "/h/Documents" } };
    EXPECT_EQ(inbox.take(2, IN_CREATE | IN_ISDIR, "New"), QString("/h/Documents/New"));
    EXPECT_EQ(inbox.take(2, IN_CREATE | IN_ISDIR, "node_modules"), std::nullopt);
    EXPECT_EQ(inbox.take(2, IN_CLOSE_WRITE, ".part"), std::nullopt);
    EXPECT_EQ(inbox.take(1, IN_CREATE, "Library"), std::nullopt);
    EXPECT_FALSE(inbox.resync);
    EXPECT_EQ(inbox.batch, QStringList({ "/h/Documents", "/h/Documents" }));
    inbox.batch.clear();

    // At the top of the home: what the library shows counts, and only a coming or going reads the
    // top-level list again.
    const struct {
        uint32_t mask;
        const char *name;
        bool counted;
        bool topChanged;
    } topEvents[] = {
        { IN_CREATE, "notes.txt", true, true },
        { IN_MOVED_FROM | IN_ISDIR, "Projects", true, true },
        { IN_DELETE, "notes.txt", true, true },
        { IN_CLOSE_WRITE, "notes.txt", true, false },
        { IN_ATTRIB, "notes.txt", true, false },
        { IN_ATTRIB | IN_ISDIR, "Documents", true, false },
        { IN_CLOSE_WRITE, ".session-errors", false, false },
        { IN_ATTRIB, ".session-errors", false, false },
        { IN_CREATE, ".cache", false, false },
        { IN_ATTRIB | IN_ISDIR, "Library", false, false },
        { IN_ATTRIB | IN_ISDIR, "", false, false }, // the home folder's own status
    };
    for (const auto &e : topEvents) {
        SCOPED_TRACE(std::string(e.name) + " " + std::to_string(e.mask));
        inbox.topChanged = false;
        EXPECT_EQ(inbox.take(1, e.mask, QString::fromUtf8(e.name)), std::nullopt);
        EXPECT_EQ(inbox.batch, e.counted ? QStringList { "/h" } : QStringList {});
        EXPECT_EQ(inbox.topChanged, e.topChanged);
        inbox.batch.clear();
    }
    inbox.topChanged = false;
    EXPECT_EQ(inbox.take(-1, IN_Q_OVERFLOW, {}), std::nullopt);
    EXPECT_TRUE(inbox.resync); // lost events: everything counts as changed
    EXPECT_EQ(inbox.batch, QStringList { "/h" });
    inbox.take(2, IN_IGNORED, {});
    EXPECT_EQ(inbox.forgotten, QList<int> { 2 });
    EXPECT_FALSE(inbox.folders.contains(2));
}

TEST(ChangeWatcher, watchesTheScopeWithinItsBudgetAndSignalsSettledBursts)
{
    HomeBuilder home;
    home.folder("Documents/a/b/c")
        .folder("Pictures")
        .folder(".config/x")
        .folder("Library/Caches")
        .folder("code/node_modules/x");
    ASSERT_TRUE(home.ok());
    const LibraryScope scope(home.root(), QStringList {});
    EXPECT_EQ(ChangeWatcher::watchedPaths(scope),
              QStringList({ home.path("Documents"), home.path("Pictures"), home.path("code") }));

    ChangeWatcherOptions options;
    Watching w(home.root(), options);
    ASSERT_TRUE(waitFor([&] { return w.watcher.isReady(); }));
    EXPECT_EQ(w.watcher.watchedFolders(),
              QStringList({ home.root(), home.path("Documents"), home.path("Documents/a"),
                            home.path("Documents/a/b"), home.path("Documents/a/b/c"), home.path("Pictures"),
                            home.path("code") }));

    // Gathered over the latency, heard once, signalled once the quiet time has passed.
    home.file("Documents/a/new.txt", QByteArray("x")).file("Documents/a/other.txt", QByteArray("y"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(w.heard.load(), 0);
    w.clock.advance(std::chrono::milliseconds(1000));
    ASSERT_TRUE(waitFor([&] { return w.heard.load() == 1; }));
    w.clock.advance(std::chrono::milliseconds(2900));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(w.changed.load(), 0);
    w.clock.advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(waitFor([&] { return w.listened.load() == 1; }));
    EXPECT_EQ(w.changed.load(), 1);

    // Changes in skipped and hidden places are not counted; a new folder is watched.
    home.file(".config/x/y", QByteArray("x")).file("code/node_modules/x/z", QByteArray("x"));
    home.folder("Pictures/Trip");
    ASSERT_TRUE(waitFor([&] { return w.watcher.watchedFolders().contains(home.path("Pictures/Trip")); }));
    w.clock.advance(std::chrono::milliseconds(1000));
    ASSERT_TRUE(
        waitFor([&] { return w.heard.load() == 2; })); // the new folder, not the hidden or skipped files

    // A file at the top of the home folder is heard; only the top-level list is read again, not every
    // folder of the library.
    const qint64 listed = w.watcher.foldersListed();
    home.file("notes.txt", QByteArray("x"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    w.clock.advance(std::chrono::milliseconds(1000));
    ASSERT_TRUE(waitFor([&] { return w.heard.load() == 3; }));
    EXPECT_EQ(w.watcher.foldersListed(), listed + 1);

    // A new folder at the top of the home folder is watched once the gathered events are looked at; one
    // that leaves the top-level list is no longer watched, nor anything in it.
    home.folder("Projects");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    w.clock.advance(std::chrono::milliseconds(1000));
    ASSERT_TRUE(waitFor([&] { return w.watcher.watchedFolders().contains(home.path("Projects")); }));
    EXPECT_TRUE(waitFor([&] { return w.heard.load() == 4; }));
    EXPECT_EQ(w.watcher.foldersListed(), listed + 3);
    ASSERT_TRUE(QDir().rename(home.path("Pictures"), home.path(".Pictures")));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    w.clock.advance(std::chrono::milliseconds(1000));
    ASSERT_TRUE(waitFor([&] { return w.heard.load() == 5; }));
    EXPECT_EQ(w.watcher.watchedFolders(),
              QStringList({ home.root(), home.path("Documents"), home.path("Documents/a"),
                            home.path("Documents/a/b"), home.path("Documents/a/b/c"), home.path("Projects"),
                            home.path("code") }));
    w.stop();
    EXPECT_TRUE(w.watcher.watchedFolders().isEmpty());

    // A budget of three keeps the home folder and the folders nearest the roots.
    ChangeWatcherOptions small;
    small.watchBudget = 3;
    ChangeWatcher tight(scope, small, {}, {}, w.clock);
    const quint64 other = tight.addListener([] {});
    ASSERT_TRUE(waitFor([&] { return tight.isReady(); }));
    EXPECT_EQ(tight.watchedFolders(),
              QStringList({ home.root(), home.path("Documents"), home.path("Projects") }));
    tight.removeListener(other);
}

// Only the roots are opened by their paths: every other folder is opened by its name in the open folder
// that listed it, and each folder is listed at most once. Past the bound of folders held open at once the
// rest are opened by their paths, and every folder is watched all the same.
TEST(ChangeWatcher, setsItsWatchesUpThroughTheOpenFoldersThatListedThem)
{
    struct Case {
        int wide; // folders side by side in Documents, each holding a folder that holds one
        bool pastTheBound;
    };
    for (const Case &c : { Case { 2, false }, Case { 70, true } }) {
        HomeBuilder home;
        home.folder("Documents/a/b/c").folder("Documents/a/d").folder("Pictures/x").folder("Music");
        QStringList expected { home.root(),
                               home.path("Documents"),
                               home.path("Documents/a"),
                               home.path("Documents/a/b"),
                               home.path("Documents/a/b/c"),
                               home.path("Documents/a/d"),
                               home.path("Music"),
                               home.path("Pictures"),
                               home.path("Pictures/x") };
        for (int i = 0; i < c.wide; ++i) {
            const QString f = QStringLiteral("Documents/f%1").arg(i, 2, 10, QLatin1Char('0'));
            home.folder(f + QStringLiteral("/g/h"));
            expected << home.path(f) << home.path(f + QStringLiteral("/g"))
                     << home.path(f + QStringLiteral("/g/h"));
        }
        ASSERT_TRUE(home.ok());
        std::sort(expected.begin(), expected.end());
        const LibraryScope scope(home.root(), QStringList {});
        ManualClock clock;
        ChangeWatcher watcher(scope, ChangeWatcherOptions {}, {}, {}, clock);
        const quint64 id = watcher.addListener([] {});
        ASSERT_TRUE(waitFor([&] { return watcher.isReady(); }));
        EXPECT_EQ(watcher.watchedFolders(), expected) << c.wide;
        // The home folder's own list, then each folder at most once.
        EXPECT_LE(watcher.foldersListed(), 1 + qint64(expected.size()) - 1) << c.wide;
        if (c.pastTheBound)
            EXPECT_GT(watcher.foldersOpenedByPath(), 3) << "the folders past the bound";
        else
            EXPECT_EQ(watcher.foldersOpenedByPath(), 3) << "Documents, Music and Pictures";
        watcher.removeListener(id);
    }
}

// A folder made, with a folder and a file in it, inside a folder already listed while the watches are
// set up is watched once the watcher hears of it, and the change is told.
TEST(ChangeWatcher, aFolderMadeWhileTheWatchesAreSetUpIsWatchedAndItsFilesTold)
{
    HomeBuilder home;
    home.folder("Documents/a/b").folder("Documents/a/d").folder("Pictures");
    ASSERT_TRUE(home.ok());
    letTheFoldersTimesPass();
    std::atomic<bool> made { false };
    ChangeWatcherOptions options;
    options.watched = [&](const QString &folder) {
        // Documents/a is listed by now: its folders are being watched.
        if (folder != home.path("Documents/a/d") || made.exchange(true))
            return;
        EXPECT_TRUE(QDir().mkpath(home.path("Documents/a/late/inner")));
        QFile file(home.path("Documents/a/late/inner/new.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    };
    Watching w(home.root(), options);
    ASSERT_TRUE(waitFor([&] { return w.watcher.isReady(); }));
    EXPECT_TRUE(made.load());
    EXPECT_TRUE(waitFor([&] {
        const QStringList watched = w.watcher.watchedFolders();
        return watched.contains(home.path("Documents/a/late"))
            && watched.contains(home.path("Documents/a/late/inner"));
    }));
    // The clock goes on until the gathered events are looked at, however late the thread reads them.
    const auto heardAfter = [&](int count) {
        return waitFor([&] {
            w.clock.advance(std::chrono::milliseconds(200));
            return w.heard.load() > count;
        });
    };
    EXPECT_TRUE(heardAfter(0));
    // A file made in the new folder's folder once it is watched is heard too.
    const int before = w.heard.load();
    home.file("Documents/a/late/inner/second.txt", QByteArray("x"));
    EXPECT_TRUE(heardAfter(before));
    w.stop();
}

// The watches are set up one folder after another: a file made meanwhile in a folder not yet watched
// raises no event, and is seen by the folder's time once the watches are in place. Without a change the
// set-up signals nothing.
TEST(ChangeWatcher, aChangeMadeWhileTheWatchesAreSetUpIsSeen)
{
    for (const bool changing : { true, false }) {
        HomeBuilder home;
        home.folder("Documents/a/b").folder("Pictures");
        ASSERT_TRUE(home.ok());
        letTheFoldersTimesPass();
        std::atomic<bool> made { false };
        ChangeWatcherOptions options;
        options.watched = [&](const QString &folder) {
            // The home folder is watched first; the deepest folder last.
            if (!changing || folder != home.root() || made.exchange(true))
                return;
            QFile file(home.path("Documents/a/b/new.txt"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        };
        Watching w(home.root(), options);
        ASSERT_TRUE(waitFor([&] { return w.watcher.isReady(); }));
        EXPECT_EQ(made.load(), changing);
        SCOPED_TRACE(changing ? "changing" : "not changing");
        expectOneChangeTold(w, changing);
        w.stop();
    }
}

// A watcher told to wait sets no watch up until the wait is over, and a file made meanwhile is seen by
// its folder's time once the watches are in place.
TEST(ChangeWatcher, aWatcherThatWaitsSeesTheChangesMadeWhileItWaited)
{
    HomeBuilder home;
    home.folder("Documents/a").folder("Pictures");
    ASSERT_TRUE(home.ok());
    letTheFoldersTimesPass();
    ChangeWatcherOptions options;
    options.setUpDelay = std::chrono::seconds(10);
    Watching w(home.root(), options);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(w.watcher.isReady());
    EXPECT_TRUE(w.watcher.watchedFolders().isEmpty());
    home.file("Documents/a/new.txt", QByteArray("x"));
    w.clock.advance(std::chrono::seconds(10));
    ASSERT_TRUE(waitFor([&] { return w.watcher.isReady(); }));
    EXPECT_TRUE(w.watcher.watchedFolders().contains(home.path("Documents/a")));
    w.clock.advance(std::chrono::milliseconds(1000));
    EXPECT_TRUE(waitFor([&] { return w.heard.load() == 1; }));
    w.clock.advance(std::chrono::milliseconds(3100));
    EXPECT_TRUE(waitFor([&] { return w.changed.load() == 1; }));
    w.stop();
}

// What the library shows may have been read in an earlier run: a file made after that reading but
// before the watcher started (while the application was closed) is told as a change once the watches
// are in place; one made before the reading, or with no earlier reading, is not.
TEST(ChangeWatcher, aChangeMadeSinceWhatIsShownWasReadIsToldAtTheSetUp)
{
    enum class Shown { none, beforeTheChange, afterTheChange };
    for (const Shown shown : { Shown::none, Shown::beforeTheChange, Shown::afterTheChange }) {
        HomeBuilder home;
        home.folder("Documents/a").folder("Pictures");
        ASSERT_TRUE(home.ok());
        letTheFoldersTimesPass();
        std::optional<timespec> since;
        if (shown == Shown::beforeTheChange)
            since = coarseNow();
        letTheFoldersTimesPass();
        home.file("Documents/a/new.txt", QByteArray("x"));
        letTheFoldersTimesPass();
        if (shown == Shown::afterTheChange)
            since = coarseNow();
        letTheFoldersTimesPass();
        SCOPED_TRACE(int(shown));
        EXPECT_EQ(expectSetUpLookingBack(home.root(), since, shown == Shown::beforeTheChange).asked, 1);
    }
}

// A file written in place, or given an attribute or another mode, changes no folder's times: what the
// library shows, read in an earlier run before such a change while the application was closed, is told
// as changed once the watches are in place, found by the item's own change time. An item the watcher does
// not count (hidden, or inside a folder the scope skips), one changed before that reading, and no change
// at all tell nothing, though every watched folder's items are looked at; a folder whose items came or
// went tells the change by its times alone, and no item is looked at then.
TEST(ChangeWatcher, anItemChangedInPlaceSinceWhatIsShownWasReadIsToldAtTheSetUp)
{
    enum class Change {
        none,
        grown,
        attribute,
        mode,
        atTheTop,
        deepDown,
        hidden,
        skipped,
        beforeTheReading,
        newFile
    };
    const struct {
        const char *what;
        Change change;
        bool told;
        bool looks; // whether the items' statuses are read
    } cases[] = {
        { "nothing changed", Change::none, false, true },
        { "a file grown in place", Change::grown, true, true },
        { "a file given an attribute", Change::attribute, true, true },
        { "a file given another mode", Change::mode, true, true },
        { "a file at the top of the home written in place", Change::atTheTop, true, true },
        { "a file in a folder with no folder in it, deep down, written in place", Change::deepDown, true,
          true },
        { "a hidden file written in place", Change::hidden, false, true },
        { "a file inside a skipped folder written in place", Change::skipped, false, true },
        { "a file written in place before the reading", Change::beforeTheReading, false, true },
        { "a file made", Change::newFile, true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        HomeBuilder home;
        home.file("Documents/a/notes.txt", QByteArray("notes"))
            .file("Documents/a/b/c/deep.txt", QByteArray("deep"))
            .file("Documents/.hidden.txt", QByteArray("h"))
            .file("Code/app/node_modules/lib/index.js", QByteArray("js"))
            .file("todo.txt", QByteArray("todo"))
            .folder("Pictures");
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        letTheFoldersTimesPass();
        std::optional<timespec> since;
        if (c.change != Change::beforeTheReading)
            since = coarseNow();
        letTheFoldersTimesPass();
        const auto append = [&](const char *relative) {
            QFile file(home.path(relative));
            ASSERT_TRUE(file.open(QIODevice::Append));
            ASSERT_EQ(file.write("more"), 4);
        };
        switch (c.change) {
        case Change::none:
            break;
        case Change::grown:
        case Change::beforeTheReading:
            append("Documents/a/notes.txt");
            break;
        case Change::attribute:
            home.originUrl("Documents/a/notes.txt", "https://example.com/notes.txt");
            break;
        case Change::mode:
            home.mode("Documents/a/notes.txt", 0600);
            break;
        case Change::atTheTop:
            append("todo.txt");
            break;
        case Change::deepDown:
            append("Documents/a/b/c/deep.txt");
            break;
        case Change::hidden:
            append("Documents/.hidden.txt");
            break;
        case Change::skipped:
            append("Code/app/node_modules/lib/index.js");
            break;
        case Change::newFile:
            home.file("Documents/a/b/new.txt", QByteArray("new"));
            break;
        }
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        if (!home.skipReason().isEmpty())
            continue; // user attributes refused by this file system: the other cases stand
        letTheFoldersTimesPass();
        if (c.change == Change::beforeTheReading)
            since = coarseNow();
        letTheFoldersTimesPass();
        const qint64 looked = expectSetUpLookingBack(home.root(), since, c.told).itemsLooked;
        // With nothing found, every visible item of the watched folders: four at the top, one in
        // Documents, two in a, one in b and in c, one in Code and in app (node_modules, not entered).
        if (!c.looks)
            EXPECT_EQ(looked, 0);
        else if (c.told)
            EXPECT_GE(looked, 1);
        else
            EXPECT_EQ(looked, 11);
    }
}

// What is shown, read less long before the set-up than it is trusted for, is trusted for what no folder's
// times tell: a file written in place since is not looked for, and no item's status is read, while a
// folder whose items came or went since is still told by its times. Trusted for no time, every watched
// item is looked at, and the file written in place is told.
TEST(ChangeWatcher, whatIsShownIsTrustedForWhatNoFolderTellsWhileItIsRecentEnough)
{
    using std::chrono::hours;
    using std::chrono::seconds;
    enum class Change { none, grown, newFile };
    const struct {
        const char *what;
        Change change;
        seconds trusted;
        bool told;
        bool looks;
    } cases[] = {
        { "nothing changed, trusted for an hour", Change::none, hours(1), false, false },
        { "a file grown in place, trusted for an hour", Change::grown, hours(1), false, false },
        { "a file made, trusted for an hour", Change::newFile, hours(1), true, false },
        { "a file grown in place, trusted for no time", Change::grown, seconds(0), true, true },
        { "nothing changed, trusted for no time", Change::none, seconds(0), false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        HomeBuilder home;
        home.file("Documents/a/notes.txt", QByteArray("notes")).folder("Pictures");
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        letTheFoldersTimesPass();
        const timespec since = coarseNow();
        letTheFoldersTimesPass();
        switch (c.change) {
        case Change::none:
            break;
        case Change::grown: {
            QFile file(home.path("Documents/a/notes.txt"));
            ASSERT_TRUE(file.open(QIODevice::Append));
            ASSERT_EQ(file.write("more"), 4);
            break;
        }
        case Change::newFile:
            home.file("Documents/a/new.txt", QByteArray("new"));
            break;
        }
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        letTheFoldersTimesPass();
        const qint64 looked = expectSetUpLookingBack(home.root(), since, c.told, c.trusted).itemsLooked;
        if (c.looks)
            EXPECT_GE(looked, 1);
        else
            EXPECT_EQ(looked, 0);
    }
}

// An idle watcher sleeps until inotify or the stop wakes it: with nothing due it waits without a bound,
// and it still hears a change, sleeps again once the change is told, and ends at its stop.
TEST(ChangeWatcher, anIdleWatcherSleepsUntilAnEventOrItsStop)
{
    HomeBuilder home;
    home.folder("Documents");
    ASSERT_TRUE(home.ok());
    letTheFoldersTimesPass();
    std::atomic<int> unbounded { 0 };
    std::atomic<int> bounded { 0 };
    std::atomic<int> last { 0 };
    ChangeWatcherOptions options;
    options.waiting = [&](int bound) {
        ++(bound < 0 ? unbounded : bounded);
        last = bound;
    };
    Watching w(home.root(), options);
    ASSERT_TRUE(waitFor([&] { return unbounded.load() + bounded.load() > 0; }));
    EXPECT_EQ(bounded.load(), 0) << "nothing was due";
    EXPECT_EQ(last.load(), -1);

    home.file("Documents/new.txt", QByteArray("x"));
    ASSERT_TRUE(waitFor([&] { return bounded.load() > 0; })) << "the event woke it, and its batch is due";
    w.clock.advance(std::chrono::milliseconds(1000));
    ASSERT_TRUE(waitFor([&] { return w.heard.load() == 1; }));
    w.clock.advance(std::chrono::milliseconds(3100));
    ASSERT_TRUE(waitFor([&] { return w.changed.load() == 1; }));
    EXPECT_TRUE(waitFor([&] { return last.load() == -1; })) << "asleep again once the burst is told";
    w.stop(); // returns only once the stop woke the thread and it ended
    EXPECT_TRUE(w.watcher.watchedFolders().isEmpty());
}

// While the watcher runs, an item at the top of the home written in place or given an attribute, which
// changes no folder's times, is heard by the home's own watch; a hidden item or `Library` changed there
// wakes the watching thread alone, which drops it with nothing due, and the top-level list is not read
// again for either.
TEST(ChangeWatcher, anItemAtTheTopOfTheHomeChangedInPlaceIsToldUnlessTheLibraryLeavesItOut)
{
    enum class Change { written, attribute, mode };
    const struct {
        const char *what;
        const char *item;
        Change change;
        bool told;
    } cases[] = {
        { "a file written in place", "notes.txt", Change::written, true },
        { "a file given an attribute", "notes.txt", Change::attribute, true },
        { "a file given another mode", "notes.txt", Change::mode, true },
        { "a hidden file written in place", ".session-errors", Change::written, false },
        { "a hidden file given an attribute", ".session-errors", Change::attribute, false },
        { "Library given another mode", "Library", Change::mode, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        HomeBuilder home;
        home.file("notes.txt", QByteArray("notes"))
            .file(".session-errors", QByteArray("log"))
            .folder("Library/Caches")
            .folder("Documents");
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        letTheFoldersTimesPass();
        std::atomic<int> waits { 0 };
        std::atomic<int> last { 0 };
        ChangeWatcherOptions options;
        options.waiting = [&](int bound) {
            last = bound; // before the count, which the test reads first
            ++waits;
        };
        Watching w(home.root(), options);
        ASSERT_TRUE(waitFor([&] { return w.watcher.isReady() && waits.load() > 0; }));
        ASSERT_EQ(last.load(), -1) << "nothing was due before the change";
        const int waitsBefore = waits.load();
        const qint64 listed = w.watcher.foldersListed();

        const QString item = QString::fromUtf8(c.item);
        switch (c.change) {
        case Change::written: {
            QFile file(home.path(item));
            ASSERT_TRUE(file.open(QIODevice::Append));
            ASSERT_EQ(file.write("more"), 4);
            break;
        }
        case Change::attribute:
            home.originUrl(item, QStringLiteral("https://example.com/notes.txt"));
            break;
        case Change::mode:
            home.mode(item, 0700);
            break;
        }
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        if (!home.skipReason().isEmpty()) {
            w.stop();
            continue; // user attributes refused by this file system: the other cases stand
        }

        if (c.told) {
            ASSERT_TRUE(waitFor([&] { return last.load() > 0; }))
                << "the event woke it, and its batch is due";
            w.clock.advance(std::chrono::milliseconds(1000));
            EXPECT_TRUE(waitFor([&] { return w.heard.load() == 1; }));
            w.clock.advance(std::chrono::milliseconds(3100));
            EXPECT_TRUE(waitFor([&] { return w.changed.load() == 1; }));
        } else {
            // The thread woke for the event and waits again: what it made of it is in its next wait's bound.
            ASSERT_TRUE(waitFor([&] { return waits.load() > waitsBefore; }))
                << "the event reached the thread";
            EXPECT_EQ(last.load(), -1) << "nothing is due";
        }
        EXPECT_EQ(w.heard.load(), c.told ? 1 : 0);
        EXPECT_EQ(w.changed.load(), c.told ? 1 : 0);
        EXPECT_EQ(w.watcher.foldersListed(), listed) << "no item came or went at the top";
        w.stop();
    }
}

// Each folder's watches are added by the names of the folders it lists, through the open folder: a folder
// replaced by a link to a folder outside the home while the watches are set up is not followed, whether
// it was replaced as its own watch was added or after it was found to hold folders. The thread's working
// folder is its own.
TEST(ChangeWatcher, aFolderSwappedForALinkWhileTheWatchesAreSetUpIsNotFollowed)
{
    for (const char *moment : { "Documents/a", "Documents/z" }) {
        HomeBuilder home;
        home.folder("Documents/a/b").folder("Documents/z").folder("Pictures");
        HomeBuilder elsewhere;
        elsewhere.folder("b/c");
        ASSERT_TRUE(home.ok() && elsewhere.ok());
        const LibraryScope scope(home.root(), QStringList {});
        const QString workingFolder = QDir::currentPath();
        ManualClock clock;
        std::atomic<bool> swapped { false };
        ChangeWatcherOptions options;
        options.watched = [&](const QString &folder) {
            if (folder != home.path(QString::fromUtf8(moment)) || swapped.exchange(true))
                return;
            EXPECT_TRUE(QDir().rename(home.path("Documents/a"), home.path("Documents/a-real")));
            EXPECT_TRUE(QFile::link(elsewhere.root(), home.path("Documents/a")));
        };
        ChangeWatcher watcher(scope, options, {}, {}, clock);
        const quint64 id = watcher.addListener([] {});
        ASSERT_TRUE(waitFor([&] { return watcher.isReady(); }));
        EXPECT_TRUE(swapped.load()) << moment;
        const QStringList watched = watcher.watchedFolders();
        EXPECT_TRUE(watched.contains(home.path("Pictures"))) << moment;
        for (const QString &folder : watched)
            EXPECT_FALSE(folder.startsWith(home.path("Documents/a") + u'/'))
                << moment << " " << folder.toStdString();
        EXPECT_EQ(QDir::currentPath(), workingFolder);
        watcher.removeListener(id);
    }
}

TEST(FolderWatcher, countsDirectVisibleChildrenOnly)
{
    EXPECT_TRUE(FolderWatcher::counts("/h/Downloads", "/h/Downloads"));
    EXPECT_TRUE(FolderWatcher::counts("/h/Downloads", "/h/Downloads/a.pdf/"));
    EXPECT_FALSE(FolderWatcher::counts("/h/Downloads", "/h/Downloads/sub/a.pdf"));
    EXPECT_FALSE(FolderWatcher::counts("/h/Downloads", "/h/Downloads/.DS_Store"));
    EXPECT_FALSE(FolderWatcher::counts("/h/Downloads", "/h/Downloads2"));

    HomeBuilder home;
    home.folder("Downloads/sub");
    ASSERT_TRUE(home.ok());
    ManualClock clock;
    FolderWatcher watcher(home.path("Downloads"), 0.2, 0.4, clock);
    std::atomic<int> signalled { 0 };
    const quint64 id = watcher.addListener([&] { ++signalled; });
    ASSERT_TRUE(waitFor([&] { return watcher.isReady(); }));
    EXPECT_TRUE(watcher.isWatching());

    // Deeper and hidden items are not counted.
    home.file("Downloads/sub/deep.txt", QByteArray("x")).file("Downloads/.hidden", QByteArray("x"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    clock.advance(std::chrono::milliseconds(1000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(signalled.load(), 0);

    home.file("Downloads/new.pdf", QByteArray("x"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    clock.advance(std::chrono::milliseconds(200));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    clock.advance(std::chrono::milliseconds(300));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(signalled.load(), 0); // 0.2 s latency + 0.4 s quiet not yet over
    // The watcher's thread reads the clock when it wakes, so on a loaded machine it may have seen the
    // steps above later than they were made: move the clock on in small steps until the one call comes.
    bool called = false;
    for (int step = 0; step < 20 && !called; ++step) {
        clock.advance(std::chrono::milliseconds(100));
        called = waitFor([&] { return signalled.load() == 1; }, std::chrono::milliseconds(300));
    }
    EXPECT_TRUE(called);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(signalled.load(), 1);
    watcher.removeListener(id);

    FolderWatcher missing(home.path("Nowhere"), 0.2, 0.4, clock);
    const quint64 other = missing.addListener([] {});
    ASSERT_TRUE(waitFor([&] { return missing.isReady(); }));
    EXPECT_FALSE(missing.isWatching());
    missing.removeListener(other);
}
