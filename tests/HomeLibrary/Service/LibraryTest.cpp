#include "HomeLibrary/Service/Library.h"

#include "HomeLibrary/ProjectCheck.h"
#include "HomeLibrary/Service/LibraryCore.h"
#include "HomeLibrary/Service/SmartLists.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Json/JsonFile.h"
#include "Platform/DesktopScreenshots.h"
#include "Platform/RecentlyUsed.h"
#include "tests/Support/DescriptorsUsedUp.h"
#include "tests/Support/FileBytes.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/LoggedMessages.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/ScopedVariable.h"

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <atomic>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::library;
using orvane::testing::HomeBuilder;

namespace {

// A watcher the test fires by hand.
struct FakeWatching : ChangeListening {
    quint64 addListener(std::function<void()> listener) override
    {
        listeners.insert(++next, std::move(listener));
        return next;
    }
    void removeListener(quint64 id) override { listeners.remove(id); }
    void fire()
    {
        for (const auto &listener : listeners)
            listener();
    }
    QHash<quint64, std::function<void()>> listeners;
    quint64 next = 0;
};

struct Watchers {
    FakeWatching *scope = nullptr;
    std::function<void()> heard;
    std::function<void()> quiet;
    std::function<std::optional<timespec>()> shownSince;
    QStringList folders;
    QList<FakeWatching *> folderWatchers;
};

// The home's real watcher behind the library, and the bound of its first wait for events once its
// watches are set up: -2 until then, 10 (ms) when a change is due to be told, -1 when none is.
struct RealWatching final : ChangeListening {
    RealWatching(const LibraryScope &scope, ChangeWatcherOptions options, std::function<void()> heard,
                 std::function<void()> quiet, const std::shared_ptr<std::atomic<int>> &firstWait)
        : watcher(scope, withFirstWait(std::move(options), firstWait), std::move(heard), std::move(quiet))
    {
    }
    static ChangeWatcherOptions withFirstWait(ChangeWatcherOptions options,
                                              const std::shared_ptr<std::atomic<int>> &firstWait)
    {
        options.waiting = [firstWait](int bound) {
            int unset = -2;
            firstWait->compare_exchange_strong(unset, bound);
        };
        return options;
    }
    quint64 addListener(std::function<void()> listener) override
    {
        return watcher.addListener(std::move(listener));
    }
    void removeListener(quint64 id) override { watcher.removeListener(id); }

    ChangeWatcher watcher;
};

struct Fixture {
    HomeBuilder home;
    std::shared_ptr<QDateTime> clock = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc());
    std::shared_ptr<Watchers> watchers = std::make_shared<Watchers>();

    LibraryOptions options()
    {
        LibraryOptions o;
        o.useSpotlight = false;
        o.now = [c = clock] { return *c; };
        o.calendar = LibraryCalendar { QTimeZone::utc(), Qt::Sunday };
        o.makeWatcher = [w = watchers](const LibraryScope &, const ChangeWatcherOptions &timing,
                                       std::function<void()> heard, std::function<void()> quiet) {
            auto fake = std::make_unique<FakeWatching>();
            w->scope = fake.get();
            w->shownSince = timing.shownSince;
            w->heard = std::move(heard);
            w->quiet = std::move(quiet);
            return fake;
        };
        o.makeFolderWatcher = [w = watchers](const QString &folder, double, double) {
            auto fake = std::make_unique<FakeWatching>();
            w->folders.append(folder);
            w->folderWatchers.append(fake.get());
            return fake;
        };
        return o;
    }
    std::unique_ptr<Library> make(LibraryOptions o)
    {
        return std::make_unique<Library>(home.root(), QStringList {}, nullptr, std::move(o));
    }
};

// A reading's chips as "label=value;…".
QString chipsText(const QList<Chip> &chips)
{
    QStringList parts;
    for (const Chip &chip : chips)
        parts.append(chip.label + u'=' + chip.value);
    return parts.join(u';');
}

QStringList names(const QList<FileItem> &items)
{
    QStringList list;
    for (const FileItem &item : items)
        list.append(item.name);
    return list;
}

// A bookmark of the desktop's list of recent uses: a visit to the file at `path` at `time`.
QString visitBookmark(const QString &path, const QDateTime &time)
{
    return QStringLiteral("<bookmark href=\"file://%1\" added=\"%2\" modified=\"%2\" visited=\"%2\"/>\n")
        .arg(path, time.toString(Qt::ISODate));
}

// The desktop's list of recent uses holding `bookmarks`, written into the home's ".data" folder, which
// is the data folder ($XDG_DATA_HOME) while this lives.
struct RecentUsesList {
    std::optional<QByteArray> saved
        = qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;

    RecentUsesList(HomeBuilder &home, const QString &bookmarks)
    {
        write(home, bookmarks);
        qputenv("XDG_DATA_HOME", home.path(QStringLiteral(".data")).toUtf8());
        // The desktop's list is looked at again at most once a second (on each thread): a reading of the
        // list of the data folder before, by a test run before this one, is given up.
        QThread::msleep(1100);
    }
    // The list written (again) with `bookmarks`.
    static void write(HomeBuilder &home, const QString &bookmarks)
    {
        home.file(
            QStringLiteral(".data/recently-used.xbel"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\" "
                           "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">\n")
                    .toUtf8()
                + bookmarks.toUtf8() + "</xbel>\n");
    }
    ~RecentUsesList()
    {
        if (saved)
            qputenv("XDG_DATA_HOME", *saved);
        else
            qunsetenv("XDG_DATA_HOME");
    }
};

TEST(LibraryService, SummaryAndItsFile)
{
    Fixture f;
    f.home.file(QStringLiteral("Pictures/a.jpg"), 1000).file(QStringLiteral("Pictures/b.png"), 500);
    f.home.file(QStringLiteral("Documents/notes.pdf"), 300).file(QStringLiteral("Code/.git/HEAD"), 1);
    f.home.file(QStringLiteral("Code/bundle.zip"), 50).file(QStringLiteral("backup.zip"), 70);
    ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
    const QString file = f.home.path(QStringLiteral(".support/Library/summary.json"));
    LibraryOptions options = f.options();
    options.summaryFile = file;
    auto library = f.make(options);
    EXPECT_FALSE(library->lastSummary());
    const LibrarySummary summary = QCoro::waitFor(library->summary());
    ASSERT_EQ(summary.categories.size(), 6);
    EXPECT_EQ(summary.categories.at(0).kind, LibraryKind::images);
    EXPECT_EQ(summary.categories.at(0).count, 2);
    EXPECT_EQ(summary.categories.at(0).bytes, 1500);
    EXPECT_EQ(summary.categories.at(4).count, 1); // the archive of the code project is left out
    EXPECT_EQ(summary.categories.at(5).count, 0);
    EXPECT_EQ(summary.totalFiles, 4);
    EXPECT_EQ(summary.note,
              QStringLiteral("Search has not indexed these folders, so Orvane read them directly."));
    EXPECT_FALSE(summary.isPartial);
    EXPECT_EQ(library->lastSummary(), summary);
    // What this run read itself needs no look back before its watcher started.
    ASSERT_TRUE(f.watchers->shownSince);
    EXPECT_FALSE(f.watchers->shownSince());

    // A new library reads the kept file once, and its watcher tells what changed since that reading.
    auto second = f.make(options);
    EXPECT_FALSE(f.watchers->shownSince());
    const std::optional<LibrarySummary> kept = second->lastSummary();
    ASSERT_TRUE(kept);
    const std::optional<timespec> since = f.watchers->shownSince();
    ASSERT_TRUE(since);
    const qint64 sinceMs = qint64(since->tv_sec) * 1000 + since->tv_nsec / 1'000'000;
    EXPECT_LE(sinceMs, kept->readAt.toMSecsSinceEpoch());
    EXPECT_GE(sinceMs, kept->readAt.toMSecsSinceEpoch() - 2000);
    EXPECT_EQ(kept->totalFiles, summary.totalFiles);
    EXPECT_EQ(kept->categories, summary.categories);
    EXPECT_LE(std::abs(kept->readAt.msecsTo(summary.readAt)), 1);
    EXPECT_EQ(second->lastSummary(), kept);

    // A damaged file reads as nothing, and is not tried twice.
    ASSERT_TRUE(json::writeFileWhole(file, QByteArray("{\"totalFiles\": ")));
    auto third = f.make(options);
    EXPECT_FALSE(third->lastSummary());
    ASSERT_TRUE(json::writeFileWhole(file, *json::encode(summary)));
    EXPECT_FALSE(third->lastSummary());
}

// The kept summary is a stored file as the others are: one that cannot be read for the moment stays as
// it is and is read at the next ask, and a write that fails is said, the figures still given.
TEST(LibraryService, AKeptSummaryUnreadForTheMomentIsReadAgainAndAFailedWriteIsSaid)
{
    Fixture f;
    f.home.file(QStringLiteral("Pictures/a.jpg"), 1000);
    ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
    const QString file = f.home.path(QStringLiteral(".support/Library/summary.json"));
    LibraryOptions options = f.options();
    options.summaryFile = file;
    const LibrarySummary summary = QCoro::waitFor(f.make(options)->summary());
    const QByteArray written = test::readFileBytes(file);
    ASSERT_FALSE(written.isEmpty());

    auto later = f.make(options);
    {
        const orvane::testing::DescriptorsUsedUp usedUp;
        ASSERT_TRUE(usedUp.full());
        EXPECT_FALSE(later->lastSummary());
    }
    EXPECT_EQ(test::readFileBytes(file), written) << "left as it is";
    const std::optional<LibrarySummary> kept = later->lastSummary();
    ASSERT_TRUE(kept) << "read again once it can be";
    EXPECT_EQ(kept->categories, summary.categories);

    // A folder at the file's name: the write fails, and says so; the reading is still given whole.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/in the way")));
    const test::LoggedMessages warnings(QtWarningMsg);
    const LibrarySummary fresh = QCoro::waitFor(later->summary());
    EXPECT_EQ(fresh.categories, summary.categories);
    EXPECT_EQ(later->lastSummary(), fresh);
    const QStringList said = warnings.messages().filter(QStringLiteral("could not be written"));
    ASSERT_EQ(said.size(), 1) << warnings.messages().join(u'\n').toStdString();
    EXPECT_TRUE(said.first().contains(file)) << said.first().toStdString();
}

// A later start shows the summary an earlier run kept. A file grown in place, or given an attribute,
// while the library was closed changes no folder's times, and is still told as a change once the
// watches are in place, so that what Home shows is read again; with nothing changed nothing is told, nor
// while what is shown is trusted for what no folder's times tell.
TEST(LibraryService, ALaterStartTellsWhatChangedInPlaceWhileTheLibraryWasClosed)
{
    enum class Change { none, grown, attribute };
    const struct {
        const char *what;
        Change change;
        std::optional<std::chrono::seconds> trusted;
        bool told;
    } cases[] = {
        { "nothing changed", Change::none, std::nullopt, false },
        { "a file grown in place", Change::grown, std::nullopt, true },
        { "a file given an attribute", Change::attribute, std::nullopt, true },
        { "a file grown in place, what is shown trusted for an hour", Change::grown, std::chrono::hours(1),
          false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.home.file(QStringLiteral("Documents/notes.txt"), QByteArray(100, 'n'))
            .file(QStringLiteral("Downloads/report.pdf"), QByteArray("%PDF-1.4"));
        ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
        // Older than the kept summary's time less the second it is taken back for its rounding.
        QThread::msleep(1100);
        LibraryOptions options = f.options();
        options.summaryFile = f.home.path(QStringLiteral(".support/Library/summary.json"));
        options.changeLatency = 0.05;
        options.changeQuiet = 0.1;
        options.shownTrustedFor = c.trusted;
        auto firstWait = std::make_shared<std::atomic<int>>(-2);
        options.makeWatcher = [firstWait](const LibraryScope &scope, const ChangeWatcherOptions &timing,
                                          std::function<void()> heard, std::function<void()> quiet) {
            return std::make_unique<RealWatching>(scope, timing, std::move(heard), std::move(quiet),
                                                  firstWait);
        };
        *f.clock = QDateTime::currentDateTimeUtc();
        LibrarySummary before;
        {
            auto earlier = f.make(options);
            before = QCoro::waitFor(earlier->summary());
            EXPECT_TRUE(QCoro::waitFor(earlier->sources(5)).isEmpty());
        }
        ASSERT_EQ(before.totalFiles, 2);
        switch (c.change) {
        case Change::none:
            break;
        case Change::grown: {
            QFile file(f.home.path(QStringLiteral("Documents/notes.txt")));
            ASSERT_TRUE(file.open(QIODevice::Append));
            ASSERT_EQ(file.write(QByteArray(50, 'm')), 50);
            break;
        }
        case Change::attribute:
            f.home.originUrl(QStringLiteral("Downloads/report.pdf"),
                             QStringLiteral("https://example.com/r.pdf"));
            break;
        }
        ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
        if (!f.home.skipReason().isEmpty())
            continue; // user attributes refused by this file system: the other cases stand

        auto later = f.make(options);
        const std::optional<LibrarySummary> kept = later->lastSummary();
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->totalBytes, before.totalBytes);
        LatestValueStream<LibraryChange> changes = later->changes();
        for (int n = 0; n < 1000 && firstWait->load() == -2; ++n)
            QThread::msleep(10);
        if (!c.told) {
            EXPECT_EQ(firstWait->load(), -1);
            continue;
        }
        EXPECT_EQ(firstWait->load(), 10); // a change is due to be told
        if (firstWait->load() != 10)
            continue;
        ASSERT_TRUE(QCoro::waitFor(changes.next()).has_value());
        const LibrarySummary again = QCoro::waitFor(later->summary());
        const QList<SourceGroup> sources = QCoro::waitFor(later->sources(5));
        if (c.change == Change::grown) {
            EXPECT_EQ(again.totalBytes, before.totalBytes + 50);
        } else {
            ASSERT_EQ(sources.size(), 1);
            EXPECT_EQ(sources.front().count, 1);
        }
    }
}

// Projects inside projects, markers right below the home folder (where only ".git" counts), a marker
// that is a dangling link, and folders holding several archives.
struct ProjectCase {
    const char *file;
    bool inside;
};
constexpr ProjectCase projectCases[] = {
    { "Downloads/a.zip", false },
    { "Top/b.zip", false },
    { "Top/inner/c.zip", false },
    { "Work/app/d.zip", true },
    { "Work/app/sub/deep/e.zip", true },
    { "Work/app/sub/f.zip", true },
    { "Work/notes/g.zip", false },
    { "Work/notes/h.zip", false },
    { "Work/rust/src/i.zip", true },
    { "Work/linked/j.zip", true },
    { "Code/k.zip", true },
    { "Code/deep/er/l.zip", true },
    { "Work/big/m.zip", true },
    { "Work/big2/p.zip", true },
    { "Work/crowd/n.zip", false },
};

void makeProjectHome(HomeBuilder &home)
{
    home.file(QStringLiteral("Top/package.json"), 2).file(QStringLiteral("Work/app/.git/HEAD"), 1);
    home.file(QStringLiteral("Work/app/sub/package.json"), 2).file(QStringLiteral("Work/rust/Cargo.toml"), 3);
    home.folder(QStringLiteral("Work/linked"))
        .symlink(QStringLiteral("Work/linked/Gemfile"), QStringLiteral("gone"));
    home.file(QStringLiteral("Code/.git/HEAD"), 1);
    // Folders of more names than one read of a folder brings, with and without a marker among them:
    // made before the other names in one and after them in the other, so that whichever order the file
    // system lists a folder in, one marker comes after the first read.
    home.file(QStringLiteral("Work/big/Podfile"), 1);
    for (int n = 0; n < 1500; ++n)
        for (const char *folder : { "Work/big", "Work/big2", "Work/crowd" })
            home.file(QStringLiteral("%1/a rather long file name to fill the listing %2.txt")
                          .arg(QLatin1String(folder))
                          .arg(n));
    home.file(QStringLiteral("Work/big2/Podfile"), 1);
    for (const ProjectCase &c : projectCases)
        home.file(QString::fromUtf8(c.file), 100);
}

TEST(ProjectCheck, AnswersEachFolderOnceAPass)
{
    HomeBuilder home;
    makeProjectHome(home);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    ProjectMemory memory;
    memory.stopFolder = home.root();
    QHash<QString, int> probes;
    observeProjectProbes([&](const QString &folder) { ++probes[folder]; });
    for (int pass = 0; pass < 2; ++pass)
        for (const ProjectCase &c : projectCases)
            EXPECT_EQ(isInsideProject(home.path(QString::fromUtf8(c.file)), memory), c.inside) << c.file;
    observeProjectProbes({});
    for (auto it = probes.cbegin(); it != probes.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_EQ(probes.value(home.path(QStringLiteral("Work/notes"))), 1); // two archives, one probe
    EXPECT_FALSE(probes.contains(home.root())); // the stop folder is never climbed to
    EXPECT_EQ(memory.foldersProbed, probes.size());

    // A marker in a folder that may be read but not searched is not seen, as when it is looked for by
    // its whole path.
    if (::geteuid() != 0) {
        home.file(QStringLiteral("Work/locked/package.json"), 2).mode(QStringLiteral("Work/locked"), 0600);
        ProjectMemory locked;
        locked.stopFolder = home.root();
        EXPECT_FALSE(isInsideProject(home.path(QStringLiteral("Work/locked/sub/o.zip")), locked));
        home.mode(QStringLiteral("Work/locked"), 0700);
        ProjectMemory unlocked;
        unlocked.stopFolder = home.root();
        EXPECT_TRUE(isInsideProject(home.path(QStringLiteral("Work/locked/sub/o.zip")), unlocked));
    }

    // A fresh pass looks again: what changed since the last one is seen.
    ProjectMemory again;
    again.stopFolder = home.root();
    home.file(QStringLiteral("Work/notes/go.mod"), 1);
    EXPECT_TRUE(isInsideProject(home.path(QStringLiteral("Work/notes/g.zip")), again));
}

TEST(LibraryService, SummaryLeavesOutArchivesOfNestedProjectsProbingEachFolderOnce)
{
    Fixture f;
    makeProjectHome(f.home);
    ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
    LibraryOptions options = f.options();
    options.samples = 20; // every archive shown by name
    auto library = f.make(options);
    QMutex lock;
    QHash<QString, int> probes;
    observeProjectProbes([&](const QString &folder) {
        const QMutexLocker locker(&lock);
        ++probes[folder];
    });
    const LibrarySummary summary = QCoro::waitFor(library->summary());
    observeProjectProbes({});
    ASSERT_EQ(summary.categories.size(), 6);
    ASSERT_EQ(summary.categories.at(4).kind, LibraryKind::archives);
    QStringList outside;
    for (const ProjectCase &c : projectCases)
        if (!c.inside)
            outside.append(QString::fromUtf8(c.file).section(u'/', -1));
    outside.sort();
    QStringList shown = names(summary.categories.at(4).samples);
    shown.sort();
    EXPECT_EQ(shown, outside);
    EXPECT_EQ(summary.categories.at(4).count, outside.size());
    EXPECT_EQ(summary.categories.at(4).bytes, 100 * outside.size());
    EXPECT_FALSE(probes.isEmpty());
    for (auto it = probes.cbegin(); it != probes.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

TEST(LibraryService, DuplicateDeskReusesAndFollowsUp)
{
    Fixture f;
    const QByteArray contents(60'000, 'x');
    f.home.file(QStringLiteral("Documents/one.bin"), contents)
        .file(QStringLiteral("Documents/two.bin"), contents);
    f.home.file(QStringLiteral("Documents/three.bin"), contents);
    ASSERT_TRUE(f.home.ok());
    auto library = f.make(f.options());

    // Two requests at once are served by one search.
    QCoro::Task<QList<DuplicateGroup>> first = library->duplicates(10);
    QCoro::Task<QList<DuplicateGroup>> second = library->duplicates(10);
    const QList<DuplicateGroup> groups = QCoro::waitFor(std::move(first));
    EXPECT_EQ(QCoro::waitFor(std::move(second)), groups);
    EXPECT_EQ(library->duplicateSearches(), 1);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first().items.size(), 3);

    *f.clock = f.clock->addSecs(30);
    EXPECT_EQ(QCoro::waitFor(library->duplicates(0)), QList<DuplicateGroup> {});
    EXPECT_EQ(library->duplicateSearches(), 1);
    // A complete fresh search is not searched again even when asked to go on.
    EXPECT_TRUE(QCoro::waitFor(library->duplicateLook(5, true)).isComplete);
    EXPECT_EQ(library->duplicateSearches(), 1);

    library->filesChanged();
    QCoro::waitFor(library->duplicates(10));
    EXPECT_EQ(library->duplicateSearches(), 2);
    *f.clock = f.clock->addSecs(61);
    QCoro::waitFor(library->duplicates(10));
    EXPECT_EQ(library->duplicateSearches(), 3);

    // The extra copies, largest first: two of the three.
    EXPECT_EQ(QCoro::waitFor(library->itemsIn(SmartList::duplicates, 10)).size(), 2);
    EXPECT_TRUE(QCoro::waitFor(library->itemsIn(SmartList::duplicates, 0)).isEmpty());
}

TEST(LibraryService, IncompleteSearchesAreFollowedUp)
{
    Fixture f;
    const QByteArray contents(60'000, 'y');
    f.home.file(QStringLiteral("a.bin"), contents).file(QStringLiteral("b.bin"), contents);
    ASSERT_TRUE(f.home.ok());
    LibraryOptions options = f.options();
    options.duplicateTimeLimit = -1; // every content comparison runs out of time
    auto library = f.make(options);
    const DuplicateLook look = QCoro::waitFor(library->duplicateLook(5, false));
    EXPECT_FALSE(look.isComplete);
    EXPECT_EQ(library->duplicateSearches(), 1);
    // An incomplete fresh result: plain requests reuse it, requests that go on search again each time.
    QCoro::waitFor(library->duplicates(5));
    EXPECT_EQ(library->duplicateSearches(), 1);
    for (int n = 0; n < 4; ++n)
        QCoro::waitFor(library->duplicateLook(5, true));
    EXPECT_EQ(library->duplicateSearches(), 5);

    // The cards' background refresh searches an incomplete fresh result again at most three times in a row.
    auto settle = [&] {
        for (int n = 0; n < 2000 && library->isSearchingDuplicates(); ++n)
            QThread::msleep(5);
    };
    QCoro::waitFor(library->cleanUp());
    settle();
    EXPECT_EQ(library->duplicateSearches(), 5); // the going-on requests already searched again in a row
    library->filesChanged(); // a change starts the count anew
    for (int n = 0; n < 5; ++n) {
        QCoro::waitFor(library->cleanUp());
        settle();
    }
    EXPECT_EQ(library->duplicateSearches(), 9);

    const QList<CleanUpCard> cards = QCoro::waitFor(library->cleanUp());
    ASSERT_FALSE(cards.isEmpty());
    const CleanUpCard &duplicates = cards.last();
    EXPECT_EQ(duplicates.list, SmartList::duplicates);
    EXPECT_TRUE(duplicates.isPartial);
    EXPECT_EQ(duplicates.detail, QStringLiteral("Comparing contents"));
}

TEST(LibraryService, CardsOnDemandStartNothing)
{
    Fixture f;
    f.home.file(QStringLiteral("Downloads/setup.dmg"), 10);
    ASSERT_TRUE(f.home.ok());
    LibraryOptions options = f.options();
    options.duplicatesOnDemand = true;
    auto library = f.make(options);
    const QList<CleanUpCard> cards = QCoro::waitFor(library->cleanUp());
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.first().detail, QStringLiteral("Open to compare"));
    EXPECT_FALSE(library->isSearchingDuplicates());
    EXPECT_EQ(library->duplicateSearches(), 0);
}

// The duplicates card answers for the files as they are after each change, never with the search
// from before it: once a search was asked for, deleting a copy and putting it back each show at the
// next reading of the cards, and a reader woken by a search's signal finds that search's figures.
TEST(LibraryService, TheDuplicatesCardFollowsEveryChangeOnceCompared)
{
    Fixture f;
    const QByteArray contents(60'000, 'z');
    f.home.file(QStringLiteral("Documents/first.bin"), contents)
        .file(QStringLiteral("Documents/second.bin"), contents);
    ASSERT_TRUE(f.home.ok());
    LibraryOptions options = f.options();
    options.duplicatesOnDemand = true;
    auto library = f.make(options);
    const auto card = [&library] {
        const QList<CleanUpCard> cards = QCoro::waitFor(library->cleanUp());
        const auto found = std::find_if(cards.cbegin(), cards.cend(),
                                        [](const CleanUpCard &c) { return c.list == SmartList::duplicates; });
        return found == cards.cend() ? CleanUpCard {} : *found;
    };
    EXPECT_EQ(card().detail, QStringLiteral("Open to compare"));

    // The page asks; the cards read again when the search signals, as Home does.
    LatestValueStream<LibraryChange> changes = library->changes();
    QCoro::Task<DuplicateLook> look = library->duplicateLook(10, false);
    ASSERT_TRUE(QCoro::waitFor(changes.next()).has_value());
    const CleanUpCard compared = card();
    EXPECT_EQ(compared.count, 1);
    EXPECT_EQ(compared.detail, QStringLiteral("1 extra copy"));
    EXPECT_EQ(QCoro::waitFor(std::move(look)).groups.size(), 1);

    // A copy deleted: the next cards say so, without waiting for the page to ask again.
    const QString second = f.home.path(QStringLiteral("Documents/second.bin"));
    QTemporaryDir trash;
    const QString away = trash.filePath(QStringLiteral("second.bin"));
    ASSERT_TRUE(QFile::rename(second, away));
    library->filesChanged();
    const CleanUpCard afterDeletion = card();
    EXPECT_EQ(afterDeletion.count, 0);
    EXPECT_EQ(afterDeletion.detail, QStringLiteral("No extra copies"));

    // Put back: the copy counts again.
    ASSERT_TRUE(QFile::rename(away, second));
    library->filesChanged();
    const CleanUpCard afterUndo = card();
    EXPECT_EQ(afterUndo.count, 1);
    EXPECT_EQ(afterUndo.detail, QStringLiteral("1 extra copy"));
    EXPECT_EQ(afterUndo.bytes, 60'000);
}

// Copies compared in an earlier run stay known to the next one's cards, read back from the digests that
// search kept, without a new search and without reading a file: all of them while no file changed, the
// sets of unchanged files "so far" when one changed since, and nothing without an earlier search.
TEST(LibraryService, CopiesComparedInAnEarlierRunStayKnownWithoutANewSearch)
{
    const struct {
        const char *name;
        bool rewritesACopy;
        bool dropsTheDigests;
        QString detail;
        bool isPartial;
    } cases[] = {
        { "nothing changed since", false, false, QStringLiteral("2 extra copies"), false },
        { "a copy rewritten since", true, false, QStringLiteral("1 extra copy so far"), true },
        { "no earlier search", false, true, QStringLiteral("Open to compare"), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.home.file(QStringLiteral("Documents/first.bin"), QByteArray(60'000, 'a'))
            .file(QStringLiteral("Downloads/first.bin"), QByteArray(60'000, 'a'))
            .file(QStringLiteral("Documents/second.bin"), QByteArray(70'000, 'b'))
            .file(QStringLiteral("Downloads/second.bin"), QByteArray(70'000, 'b'));
        ASSERT_TRUE(f.home.ok());
        LibraryOptions options = f.options();
        options.duplicatesOnDemand = true;
        options.fingerprintFile = f.home.path(QStringLiteral(".support/Library/fingerprints.json"));
        const auto duplicatesCard = [](Library &library) {
            const QList<CleanUpCard> cards = QCoro::waitFor(library.cleanUp());
            const auto found = std::find_if(cards.cbegin(), cards.cend(), [](const CleanUpCard &card) {
                return card.list == SmartList::duplicates;
            });
            return found == cards.cend() ? CleanUpCard {} : *found;
        };
        {
            auto earlier = f.make(options);
            ASSERT_EQ(QCoro::waitFor(earlier->duplicateLook(10, false)).groups.size(), 2);
        }
        if (c.rewritesACopy) {
            QFile copy(f.home.path(QStringLiteral("Downloads/second.bin")));
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            ASSERT_EQ(copy.write(QByteArray(70'000, 'c')), 70'000);
        }
        if (c.dropsTheDigests) {
            ASSERT_TRUE(QFile::remove(*options.fingerprintFile));
        }

        auto next = f.make(options);
        const CleanUpCard card = duplicatesCard(*next);
        // One pass for the cards' lists, and one gathering the candidates for the kept digests, which
        // is left out when no earlier search left any: it could find nothing.
        EXPECT_EQ(next->catalog().passesMade(), c.dropsTheDigests ? 1 : 2);
        EXPECT_EQ(card.detail, c.detail);
        EXPECT_EQ(card.isPartial, c.isPartial);
        EXPECT_EQ(card.figureNote == QStringLiteral("Not compared yet"), c.dropsTheDigests);
        EXPECT_EQ(next->duplicateSearches(), 0) << "nothing was compared that the person did not ask for";
        // The page, opened, answers from the same comparison when it is whole, and searches otherwise.
        const DuplicateLook look = QCoro::waitFor(next->duplicateLook(10, false));
        EXPECT_EQ(next->duplicateSearches(), c.isPartial ? 1 : 0);
        EXPECT_EQ(look.groups.size(), c.rewritesACopy ? 1 : 2);
    }
}

TEST(LibraryService, ChangeStreamsOverAFakeWatcher)
{
    Fixture f;
    f.home.folder(QStringLiteral("Documents")).folder(QStringLiteral(".hidden"));
    ASSERT_TRUE(f.home.ok());
    auto library = f.make(f.options());
    ASSERT_TRUE(f.watchers->scope);
    EXPECT_TRUE(f.watchers->scope->listeners.isEmpty());

    LatestValueStream<LibraryChange> changes = library->changes();
    ASSERT_EQ(f.watchers->scope->listeners.size(), 1);
    f.watchers->scope->fire();
    f.watchers->scope->fire();
    EXPECT_TRUE(QCoro::waitFor(changes.next()).has_value());
    LatestValueStream<LibraryChange> another = library->changes();
    EXPECT_EQ(f.watchers->scope->listeners.size(), 1);

    // A quiet burst makes the next duplicate request search again.
    QCoro::waitFor(library->duplicates(1));
    const qint64 searches = library->duplicateSearches();
    EXPECT_TRUE(QCoro::waitFor(changes.next()).has_value()); // every duplicate search signals
    f.watchers->quiet();
    QCoro::waitFor(library->duplicates(1));
    EXPECT_EQ(library->duplicateSearches(), searches + 1);

    LatestValueStream<LibraryChange> outside = library->changesInFolder(QStringLiteral("/tmp"));
    EXPECT_FALSE(QCoro::waitFor(outside.next()).has_value());
    LatestValueStream<LibraryChange> hidden
        = library->changesInFolder(f.home.path(QStringLiteral(".hidden")));
    EXPECT_FALSE(QCoro::waitFor(hidden.next()).has_value());
    EXPECT_TRUE(f.watchers->folders.isEmpty());

    LatestValueStream<LibraryChange> documents
        = library->changesInFolder(f.home.root() + QStringLiteral("//Documents/"));
    ASSERT_EQ(f.watchers->folders, QStringList { f.home.path(QStringLiteral("Documents")) });
    f.watchers->folderWatchers.first()->fire();
    EXPECT_TRUE(QCoro::waitFor(documents.next()).has_value());
    EXPECT_EQ(f.watchers->folderWatchers.first()->listeners.size(), 1);
}

TEST(LibraryService, FoldersSourcesAndKinds)
{
    Fixture f;
    f.home.file(QStringLiteral("Downloads/report.pdf"), 10)
        .file(QStringLiteral("Downloads/movie.mp4.crdownload"), 10)
        .file(QStringLiteral("Downloads/b.part"), 10)
        .file(QStringLiteral("Downloads/.DS_Store"), 10)
        .symlink(QStringLiteral("Downloads/link.pdf"), QStringLiteral("report.pdf"))
        .originUrl(QStringLiteral("Downloads/report.pdf"),
                   QStringLiteral("https://files.example.org/report.pdf"))
        .file(QStringLiteral("Pictures/one.jpg"), 5)
        .file(QStringLiteral("Pictures/two.jpg"), 6);
    ASSERT_TRUE(f.home.ok());
    auto library = f.make(f.options());

    const QString downloads = f.home.path(QStringLiteral("Downloads"));
    EXPECT_EQ(names(QCoro::waitFor(library->arrivalsInFolder(downloads + u'/', 10))),
              QStringList { QStringLiteral("report.pdf") });
    QStringList listed = names(QCoro::waitFor(library->itemsInFolder(downloads, 10)));
    listed.sort();
    EXPECT_EQ(listed,
              (QStringList { QStringLiteral("b.part"), QStringLiteral("movie.mp4.crdownload"),
                             QStringLiteral("report.pdf") }));
    EXPECT_TRUE(QCoro::waitFor(library->itemsInFolder(QStringLiteral("/usr"), 10)).isEmpty());
    EXPECT_TRUE(QCoro::waitFor(library->itemsInFolder(downloads, 0)).isEmpty());
    EXPECT_TRUE(QCoro::waitFor(library->itemsDirectlyIn(SmartList::duplicates, downloads, 10)).isEmpty());

    const QList<SourceGroup> groups = QCoro::waitFor(library->sources(60));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first().key, QStringLiteral("example.org"));
    EXPECT_EQ(groups.first().count, 1);
    EXPECT_TRUE(QCoro::waitFor(library->sources(0)).isEmpty());
    EXPECT_EQ(names(QCoro::waitFor(library->itemsFromSource(QStringLiteral("example.org"), 2000))),
              QStringList { QStringLiteral("report.pdf") });
    EXPECT_TRUE(QCoro::waitFor(library->itemsFromSource(QStringLiteral("nowhere"), 2000)).isEmpty());

    EXPECT_EQ(names(QCoro::waitFor(library->itemsOf(LibraryKind::images, FileQuery::Sort::largest, 1000))),
              (QStringList { QStringLiteral("two.jpg"), QStringLiteral("one.jpg") }));
    EXPECT_EQ(names(QCoro::waitFor(library->itemsOf(LibraryKind::images, FileQuery::Sort::name, 1))),
              QStringList { QStringLiteral("one.jpg") });
}

// A search that names a camera reads the make and model of the pictures it considers through the reader
// it was given, newest first, each file as it is once: a second search reads none again. The answer says
// when the cap or the time limit left pictures unread, and names no words looked for in names alone.
TEST(LibraryService, ACameraSearchReadsThePicturesCamerasOnce)
{
    Fixture f;
    f.home.file(QStringLiteral("Pictures/harbour.jpg"), 40)
        .file(QStringLiteral("Pictures/garden.jpg"), 50)
        .file(QStringLiteral("Documents/canon manual.pdf"), 60)
        .modified(QStringLiteral("Pictures/harbour.jpg"),
                  QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC))
        .modified(QStringLiteral("Pictures/garden.jpg"),
                  QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC));
    ASSERT_TRUE(f.home.ok());
    const QHash<QString, CameraFacts> cameras {
        { QStringLiteral("harbour.jpg"), { QStringLiteral("Canon"), QStringLiteral("Canon EOS R6") } },
        { QStringLiteral("garden.jpg"),
          { QStringLiteral("NIKON CORPORATION"), QStringLiteral("NIKON Z 6") } },
    };
    const QString sentence = QStringLiteral("photos taken with my canon");
    struct Case {
        const char *name;
        qint64 cap;
        std::chrono::milliseconds timeLimit;
        QStringList found;
        QStringList read; // by the first search, in order
        std::optional<QString> note;
    };
    const Case cases[] = {
        { "every picture read",
          10,
          std::chrono::seconds(60),
          { "harbour.jpg" },
          { "harbour.jpg", "garden.jpg" },
          std::nullopt },
        { "the cap keeps the newest",
          1,
          std::chrono::seconds(60),
          { "harbour.jpg" },
          { "harbour.jpg" },
          QStringLiteral("The camera was read only from the newest pictures, so there may be more.") },
        { "no time left reads none",
          10,
          std::chrono::milliseconds(0),
          {},
          {},
          QStringLiteral("Reading the pictures' cameras stopped at its time limit, so there may be more.") },
    };
    for (const Case &c : cases) {
        auto read = std::make_shared<QStringList>();
        LibraryOptions options = f.options();
        options.cameras.cap = c.cap;
        options.cameras.timeLimit = c.timeLimit;
        options.cameras.read = [read, cameras](const QString &path, std::chrono::milliseconds) {
            const QString name = QFileInfo(path).fileName();
            read->append(name);
            return std::optional(cameras.value(name));
        };
        auto library = f.make(options);
        const SearchResult first = QCoro::waitFor(library->search(sentence));
        EXPECT_EQ(names(first.items), c.found) << c.name;
        EXPECT_EQ(*read, c.read) << c.name;
        EXPECT_EQ(first.note, c.note) << c.name;
        const SearchResult again = QCoro::waitFor(library->search(sentence));
        EXPECT_EQ(names(again.items), c.found) << c.name;
        if (c.note == std::nullopt) {
            EXPECT_EQ(*read, c.read) << c.name << ": the second search reads nothing again";
        }
    }

    // Without a reader no camera matches, and no words were looked for.
    auto unread = f.make(f.options());
    const SearchResult none = QCoro::waitFor(unread->search(sentence));
    EXPECT_TRUE(none.items.isEmpty());
    EXPECT_EQ(none.note, std::nullopt);
}

// A sentence that leaves files out which the rules cannot read lists nothing, not the files it left out,
// and its note names the word; the same search without that word lists them.
TEST(LibraryService, SearchesThatLeaveFilesOutListNothing)
{
    Fixture f;
    f.home.file(QStringLiteral("Downloads/report.pdf"), 10)
        .file(QStringLiteral("Documents/notes.pdf"), 20)
        .file(QStringLiteral("Videos/trip.mp4"), 200'000'000)
        .file(QStringLiteral("Documents/backup.zip"), 300'000'000)
        .file(QStringLiteral("Desktop/Screenshot from 2024-05-01 10-00-00.png"), 30)
        .file(QStringLiteral("Pictures/Screenshot from 2024-05-02 10-00-00.png"), 40);
    ASSERT_TRUE(f.home.ok());
    auto library = f.make(f.options());
    const struct {
        const char *sentence;
        const char *words; // as the note names them
        const char *without; // the sentence without them, and the files it lists
        QStringList listed;
    } cases[] = {
        { "pdfs not in Downloads", "The word “not”", "pdfs in Downloads", { QStringLiteral("report.pdf") } },
        { "videos not in Videos", "The word “not”", "videos in Videos", { QStringLiteral("trip.mp4") } },
        { "large files that are not videos",
          "The word “not”",
          "large videos",
          { QStringLiteral("trip.mp4") } },
        { "screenshots not on the Desktop",
          "The word “not”",
          "screenshots on the Desktop",
          { QStringLiteral("Screenshot from 2024-05-01 10-00-00.png") } },
        { "everything except pdfs in Downloads",
          "The word “except”",
          "pdfs in Downloads",
          { QStringLiteral("report.pdf") } },
        { "images other than screenshots",
          "The words “other than”",
          "screenshots",
          { QStringLiteral("Screenshot from 2024-05-02 10-00-00.png"),
            QStringLiteral("Screenshot from 2024-05-01 10-00-00.png") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sentence);
        const QString sentence = QString::fromUtf8(c.sentence);
        const SearchResult result = QCoro::waitFor(library->search(sentence));
        EXPECT_TRUE(result.items.isEmpty()) << names(result.items).join(u", ").toStdString();
        EXPECT_EQ(result.total, 0);
        ASSERT_TRUE(result.note);
        EXPECT_TRUE(result.note->startsWith(QString::fromUtf8(c.words) + " could not be read"))
            << result.note->toStdString();
        EXPECT_TRUE(QCoro::waitFor(library->quickSearch(sentence, 8)).isEmpty());
        // No chip: each would state the very filter the sentence was to leave out ("Folder Downloads").
        EXPECT_EQ(chipsText(result.parsed.chips), QString());
        EXPECT_EQ(chipsText(library->understand(sentence).chips), QString());
        // The line the tray panel's search shows in place of its files.
        EXPECT_EQ(library->listsNothingBecause(sentence), result.note);
        EXPECT_EQ(library->listsNothingBecause(QString::fromUtf8(c.without)), std::nullopt);
        EXPECT_TRUE(QCoro::waitFor(library->itemsAtPaths(
                                       { f.home.path(QStringLiteral("Downloads/report.pdf")) }, sentence))
                        .isEmpty());
        // The success path: the sentence without the word lists what the rules read.
        const SearchResult kept = QCoro::waitFor(library->search(QString::fromUtf8(c.without)));
        QStringList listed = names(kept.items);
        listed.sort();
        QStringList expected = c.listed;
        expected.sort();
        EXPECT_EQ(listed, expected) << c.without;
        EXPECT_NE(chipsText(kept.parsed.chips), QString());
    }
    // A search that simply finds nothing keeps its chips, and no line.
    const SearchResult none = QCoro::waitFor(library->search(QStringLiteral("pdfs in Music")));
    EXPECT_TRUE(none.items.isEmpty());
    EXPECT_EQ(none.note, std::nullopt);
    EXPECT_EQ(chipsText(none.parsed.chips), QStringLiteral("Kind=PDFs;Folder=Music"));
    EXPECT_EQ(chipsText(library->understand(QStringLiteral("pdfs in Music")).chips),
              QStringLiteral("Kind=PDFs;Folder=Music"));
    EXPECT_EQ(
        QCoro::waitFor(library->search(QStringLiteral("pdfs not in Downloads"))).note,
        QStringLiteral("The word “not” could not be read, so nothing is listed: this search cannot leave "
                       "files out. Take it out and search again."));
}

// A German desktop: its screenshot tool saves "Bildschirmfoto vom …" into "Bilder/Bildschirmfotos", by
// the words of its own message catalogue (the test's), and its user folders are named in German.
TEST(LibraryService, AGermanDesktopsScreenshotsAndFoldersAreKnownByTheirOwnNames)
{
    Fixture f;
    const QDateTime now = *f.clock;
    f.home
        .file(QStringLiteral(".config/user-dirs.dirs"),
              QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                         "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"))
        .file(QStringLiteral("Bilder/Bildschirmfotos/Bildschirmfoto vom 2026-01-02 10-00-00.png"), 10)
        .file(QStringLiteral("Bilder/Bildschirmfotos/Ausschnitt.png"), 20)
        .file(QStringLiteral("Dokumente/Bildschirmfoto vom 2025-06-01 09-00-00.png"), 30)
        .modified(QStringLiteral("Dokumente/Bildschirmfoto vom 2025-06-01 09-00-00.png"), now.addDays(-200))
        .file(QStringLiteral("Bilder/Urlaub.png"), 40)
        .file(QStringLiteral("Dokumente/bericht.pdf"), 50)
        .file(QStringLiteral("Musik/lied.mp3"), 60)
        .file(QStringLiteral("Downloads/anleitung.pdf"), 70);
    ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
    const orvane::test::ScopedVariable home("HOME", QFile::encodeName(f.home.root()));
    const orvane::test::ScopedVariable config("XDG_CONFIG_HOME", QFile::encodeName(f.home.path(".config")));
    // The desktop's words are read for the run, from the person's language and the desktop's catalogues;
    // the process's own are read again after, whatever the test found.
    struct ReadAgain {
        ~ReadAgain() { orvane::platform::readDesktopScreenshots(); }
    } readAgain;
    {
        const orvane::test::ScopedVariable all("LC_ALL", QByteArray("de_DE.UTF-8"));
        const orvane::test::ScopedVariable language("LANGUAGE", std::nullopt);
        const orvane::test::ScopedVariable data("XDG_DATA_DIRS", QByteArray(ORVANE_TEST_DATA_DIR));
        orvane::platform::readDesktopScreenshots();
    }
    ASSERT_EQ(orvane::platform::desktopScreenshots()->folder, f.home.path("Bilder/Bildschirmfotos"));
    auto library = f.make(f.options());
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    EXPECT_EQ(sorted(names(QCoro::waitFor(library->itemsIn(SmartList::screenshots, 100)))),
              (QStringList { "Ausschnitt.png", "Bildschirmfoto vom 2025-06-01 09-00-00.png",
                             "Bildschirmfoto vom 2026-01-02 10-00-00.png" }));
    EXPECT_EQ(names(QCoro::waitFor(library->itemsIn(SmartList::oldScreenshots, 100))),
              QStringList { "Bildschirmfoto vom 2025-06-01 09-00-00.png" });
    const struct {
        const char *sentence;
        QStringList listed;
        const char *chips;
    } cases[] = {
        { "screenshots",
          { "Ausschnitt.png", "Bildschirmfoto vom 2025-06-01 09-00-00.png",
            "Bildschirmfoto vom 2026-01-02 10-00-00.png" },
          "Kind=Screenshots" },
        { "pdfs in Dokumente", { "bericht.pdf" }, "Kind=PDFs;Folder=Dokumente" },
        { "pdfs in Documents", { "bericht.pdf" }, "Kind=PDFs;Folder=Dokumente" },
        { "music in Musik", { "lied.mp3" }, "Kind=Music;Folder=Musik" },
        { "screenshots in my Bilder folder",
          { "Ausschnitt.png", "Bildschirmfoto vom 2026-01-02 10-00-00.png" },
          "Kind=Screenshots;Folder=Bilder" },
    };
    for (const auto &c : cases) {
        const SearchResult result = QCoro::waitFor(library->search(QString::fromUtf8(c.sentence)));
        EXPECT_EQ(sorted(names(result.items)), c.listed) << c.sentence;
        EXPECT_EQ(chipsText(result.parsed.chips), QString::fromUtf8(c.chips)) << c.sentence;
    }
}

TEST(LibraryService, Searches)
{
    Fixture f;
    f.home.file(QStringLiteral("Documents/tax invoice 2024.pdf"), 10)
        .file(QStringLiteral("Documents/invoice.txt"), 20)
        .file(QStringLiteral("Documents/taxes.txt"), 30)
        .file(QStringLiteral("Pictures/holiday.jpg"), 40);
    ASSERT_TRUE(f.home.ok());
    auto library = f.make(f.options());

    const ParsedSearch read = library->understand(QStringLiteral("pdfs in documents"));
    EXPECT_EQ(read.source, DecisionRecord::Source::rule);
    EXPECT_EQ(read.query.folder, f.home.path(QStringLiteral("Documents")));

    const SearchResult both = QCoro::waitFor(library->search(QStringLiteral("tax invoice")));
    EXPECT_EQ(names(both.items), QStringList { QStringLiteral("tax invoice 2024.pdf") });
    EXPECT_EQ(both.total, 1);
    EXPECT_EQ(both.note,
              QStringLiteral("No search index covers this place, so words were looked for in names only."));

    const SearchResult one = QCoro::waitFor(library->search(QStringLiteral("invoice")));
    EXPECT_EQ(one.total, 2);
    const SearchResult none = QCoro::waitFor(library->searchWithLimit(QStringLiteral("invoice"), 0));
    EXPECT_TRUE(none.items.isEmpty());
    EXPECT_EQ(none.total, 2);
    EXPECT_EQ(none.parsed.query.limit, 200);

    const SearchResult pdfs = QCoro::waitFor(library->search(QStringLiteral("pdfs in documents")));
    EXPECT_EQ(names(pdfs.items), QStringList { QStringLiteral("tax invoice 2024.pdf") });
    EXPECT_FALSE(pdfs.note);

    // Named an order: the newest-first stages answer from the last day.
    const SearchResult staged = QCoro::waitFor(library->searchWithLimit(QStringLiteral("newest first"), 2));
    EXPECT_EQ(staged.items.size(), 2);
    EXPECT_EQ(staged.total, 4);

    EXPECT_EQ(QCoro::waitFor(library->quickSearch(QStringLiteral("invoice"), 8)).size(), 2);
    EXPECT_TRUE(QCoro::waitFor(library->quickSearch(QStringLiteral(" \n "), 8)).isEmpty());
    EXPECT_TRUE(QCoro::waitFor(library->quickSearch(QStringLiteral("invoice"), 0)).isEmpty());
    EXPECT_EQ(names(QCoro::waitFor(library->quickSearch(QStringLiteral("pdf invoice"), 8))),
              QStringList { QStringLiteral("tax invoice 2024.pdf") });

    const QStringList given { f.home.path(QStringLiteral("Pictures/holiday.jpg")),
                              f.home.root() + QStringLiteral("//Documents//invoice.txt"),
                              QStringLiteral("/etc/hostname"), f.home.path(QStringLiteral("Documents")) };
    EXPECT_EQ(names(QCoro::waitFor(library->itemsAtPaths(given, std::nullopt))),
              (QStringList { QStringLiteral("holiday.jpg"), QStringLiteral("invoice.txt") }));
    EXPECT_EQ(names(QCoro::waitFor(library->itemsAtPaths(given, QStringLiteral("photos")))),
              QStringList { QStringLiteral("holiday.jpg") });
    EXPECT_EQ(names(QCoro::waitFor(library->itemsAtPaths(given, QStringLiteral("only words here")))).size(),
              2);
    EXPECT_EQ(names(QCoro::waitFor(library->itemsAtPaths(given, QStringLiteral("in documents")))),
              QStringList { QStringLiteral("invoice.txt") });
}

} // namespace

namespace {

// A model that always reads the word "receipt" as the documents kind.
class ReceiptModel final : public ModelClient {
public:
    QCoro::Task<ModelInfo> info() override { co_return ModelInfo::make(QStringLiteral("fake"), 4096, true); }
    QCoro::Task<qint64> countTokens(QString text) override { co_return text.size(); }
    QCoro::Task<Expected<ModelResponse, ModelError>> respond(ModelRequest, CancellationFlag) override
    {
        ++asked;
        const JSONValue value
            = JSONValue::fromPairs({ { QStringLiteral("kind"), QStringLiteral("documents") },
                                     { QStringLiteral("kindWord"), QStringLiteral("receipt") } });
        co_return ModelResponse { value, ModelUsage {}, 1 };
    }
    std::unique_ptr<ModelPieces> stream(ModelRequest) override { return nullptr; }
    int asked = 0;
};

TEST(LibraryService, ModelReadingKeepsWordsThatNameFiles)
{
    for (const bool named : { true, false }) {
        Fixture f;
        f.home.file(named ? QStringLiteral("Documents/Receipt March.pdf")
                          : QStringLiteral("Documents/notes.pdf"),
                    10);
        ASSERT_TRUE(f.home.ok());
        auto model = std::make_shared<ReceiptModel>();
        Library library(f.home.root(), QStringList {}, model, f.options());
        const SearchResult result = QCoro::waitFor(library.search(QStringLiteral("important receipt")));
        EXPECT_EQ(model->asked, 1);
        EXPECT_EQ(result.parsed.source, DecisionRecord::Source::model);
        EXPECT_EQ(result.parsed.query.kinds, QList<LibraryKind> { LibraryKind::documents });
        if (named) {
            EXPECT_EQ(result.parsed.query.terms, QStringList { QStringLiteral("receipt") });
            EXPECT_EQ(result.parsed.chips,
                      (QList<Chip> { { QStringLiteral("Kind"), QStringLiteral("Documents") },
                                     { QStringLiteral("Words"), QStringLiteral("receipt") } }));
            EXPECT_EQ(names(result.items), QStringList { QStringLiteral("Receipt March.pdf") });
        } else {
            EXPECT_TRUE(result.parsed.query.terms.isEmpty());
            EXPECT_EQ(names(result.items), QStringList { QStringLiteral("notes.pdf") });
        }
        // The toolbar's reading never asks the model.
        EXPECT_EQ(library.understand(QStringLiteral("important receipt")).source,
                  DecisionRecord::Source::rule);
        EXPECT_EQ(model->asked, 1);
    }

    Fixture f;
    Library absent(f.home.root(), QStringList {},
                   std::make_shared<AbsentModelClient>(AgentAvailability::unavailable), f.options());
    const SearchResult plain = QCoro::waitFor(absent.search(QStringLiteral("important receipt")));
    EXPECT_EQ(plain.parsed.source, DecisionRecord::Source::rule);
    EXPECT_EQ(plain.parsed.query.terms, QStringList { QStringLiteral("receipt") });
}

} // namespace

// Every smart list answered together holds what its own definition gives, in its order: a fixture of
// items on each list's edges (sizes at the large-file bound, dates at each cutoff, installers, videos,
// screenshots, apps, a project, a nested download), the nine lists asked at once against a table of
// what each must hold and against each list asked alone.
TEST(LibraryService, SmartListsAskedTogetherKeepEachListsMembersAndOrder)
{
    Fixture f;
    *f.clock = QDateTime::currentDateTimeUtc().addDays(400); // every item was added long before "now"
    const QDateTime today(f.clock->date(), QTime(0, 0), QTimeZone::utc());
    const auto cutoff = [&](int days) { return today.addDays(-days); };
    const auto before = [&](int days) { return cutoff(days).addSecs(-1); };
    struct Item {
        const char *path;
        qint64 size;
        QDateTime modified;
    };
    // Made in this order: the screenshots' birth times order them, and the later one's name comes first
    // too, for the birth times of the same millisecond.
    const QList<Item> items {
        { "Documents/huge.bin", 100'000'001, cutoff(1) },
        { "Documents/exact.bin", 100'000'000, cutoff(1) },
        { "Documents/Code/big.iso", 200'000'000, before(400) },
        { "Documents/read.txt", 1, cutoff(1) },
        { "Documents/unread.txt", 1, cutoff(1) },
        { "Documents/later.txt", 1, cutoff(1) },
        { "Movies/old.mp4", 150'000'000, before(180) },
        { "Movies/edge.mp4", 160'000'000, cutoff(180) },
        { "Movies/small.mp4", 99'999'999, before(400) },
        { "Downloads/setup.dmg", 10, before(14) },
        { "Downloads/fresh.dmg", 40, cutoff(14) },
        { "Downloads/old.dmg", 30, before(100) },
        { "Downloads/old.pdf", 20, before(90) },
        { "Downloads/edge.pdf", 50, cutoff(90) },
        { "Downloads/Nested/deep.pdf", 60, before(200) },
        { "Pictures/Screenshot_new.png", 6, cutoff(30) },
        { "Pictures/Screenshot from 2026-01-01.png", 5, before(30) },
        { "Applications/paint.desktop", 0, before(400) },
        { "Applications/draw.desktop", 0, before(400) },
    };
    for (const Item &item : items)
        f.home.file(QString::fromUtf8(item.path), item.size)
            .modified(QString::fromUtf8(item.path), item.modified);
    const QByteArray copy(60'000, 'z');
    for (const char *path : { "Documents/copy-a.bin", "Documents/copy-b.bin" })
        f.home.file(QString::fromUtf8(path), copy).modified(QString::fromUtf8(path), cutoff(1));
    f.home.folder(QStringLiteral("Documents/Code/.git"));
    // Programs of names no other test's apps have: the list read here stays in use for a second.
    for (const char *app : { "paint", "draw" })
        f.home.file(QStringLiteral("Applications/%1.desktop").arg(QString::fromUtf8(app)),
                    QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=orvane-test-%1 %u\n")
                        .arg(QString::fromUtf8(app))
                        .toUtf8());
    // The last uses: files visited, and the two apps' programs registering a file outside the home.
    const auto stamp = [](const QDateTime &time) { return time.toString(Qt::ISODate); };
    QString bookmarks;
    const auto visit
        = [&](const QString &path, const QDateTime &time) { bookmarks += visitBookmark(path, time); };
    visit(f.home.path(QStringLiteral("Documents/read.txt")), cutoff(30));
    visit(f.home.path(QStringLiteral("Documents/unread.txt")), before(30));
    visit(f.home.path(QStringLiteral("Documents/later.txt")), cutoff(2));
    const auto use = [&](const QString &program, const QDateTime &time) {
        bookmarks
            += QStringLiteral(
                   "<bookmark href=\"file:///nowhere/%1.png\" added=\"%2\" modified=\"%2\" visited=\"%2\">"
                   "<info><metadata owner=\"http://freedesktop.org\"><bookmark:applications>"
                   "<bookmark:application name=\"%1\" exec=\"&apos;%1 %u&apos;\" modified=\"%2\" "
                   "count=\"1\"/></bookmark:applications></metadata></info></bookmark>\n")
                   .arg(program, stamp(time));
    };
    use(QStringLiteral("orvane-test-paint"), before(180));
    use(QStringLiteral("orvane-test-draw"), cutoff(180));
    const RecentUsesList uses(f.home, bookmarks);
    ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();

    const struct {
        SmartList list;
        QStringList names; // in the list's order
    } table[] {
        { SmartList::recents, { "later.txt", "read.txt" } },
        { SmartList::largeFiles, { "edge.mp4", "old.mp4", "huge.bin" } },
        { SmartList::screenshots, { "Screenshot from 2026-01-01.png", "Screenshot_new.png" } },
        { SmartList::duplicates, { "copy-b.bin" } },
        { SmartList::forgottenDownloads, { "old.dmg", "old.pdf" } },
        { SmartList::oldScreenshots, { "Screenshot from 2026-01-01.png" } },
        { SmartList::oldInstallers, { "old.dmg", "setup.dmg" } },
        { SmartList::bigOldVideos, { "old.mp4" } },
        { SmartList::unusedApps, { "paint.desktop" } },
    };
    ASSERT_EQ(std::size(table), size_t(allCases<SmartList>().size()));
    auto library = f.make(f.options());
    QList<std::pair<SmartList, qint64>> asked;
    for (const auto &row : table)
        asked.append({ row.list, 100 });
    const QList<QList<FileItem>> together = QCoro::waitFor(library->itemsInEach(asked));
    ASSERT_EQ(together.size(), asked.size());
    const QList<CleanUpCard> cards = QCoro::waitFor(library->cleanUp());
    for (qsizetype n = 0; n < asked.size(); ++n) {
        const auto &row = table[n];
        SCOPED_TRACE(toString(row.list).toStdString());
        EXPECT_EQ(names(together.at(n)), row.names);
        EXPECT_EQ(names(QCoro::waitFor(library->itemsIn(row.list, 100))), row.names);
        // At most two of each list, as the cards' samples are.
        EXPECT_EQ(names(QCoro::waitFor(library->itemsIn(row.list, 2))), row.names.mid(0, 2));
        if (row.list == SmartList::duplicates)
            continue;
        const auto card = std::find_if(cards.cbegin(), cards.cend(),
                                       [&](const CleanUpCard &c) { return c.list == row.list; });
        if (!cardLists().contains(row.list)) {
            EXPECT_EQ(card, cards.cend());
            continue;
        }
        ASSERT_NE(card, cards.cend());
        EXPECT_EQ(card->count, row.names.size());
        qint64 bytes = 0;
        for (const FileItem &item : together.at(n))
            bytes += item.shownSize();
        EXPECT_EQ(card->bytes, bytes);
    }
    // Lists asked together in another order, one twice, with limits of their own.
    QList<std::pair<SmartList, qint64>> mixed { { SmartList::oldInstallers, 1 },
                                                { SmartList::largeFiles, 2 },
                                                { SmartList::oldInstallers, 5 } };
    const QList<QList<FileItem>> answers = QCoro::waitFor(library->itemsInEach(mixed));
    ASSERT_EQ(answers.size(), 3);
    EXPECT_EQ(names(answers.at(0)), QStringList { "old.dmg" });
    EXPECT_EQ(names(answers.at(1)), (QStringList { "edge.mp4", "old.mp4" }));
    EXPECT_EQ(names(answers.at(2)), (QStringList { "old.dmg", "setup.dmg" }));
    // One pass: the home folder was walked once for all of it.
    EXPECT_EQ(library->catalog().walksMade(), 1);
}

// A later start reads its recent files again without a walk: the desktop's list of recent uses names
// every file that can be one, and each is judged as a walk of the home judges it. The files it names
// that a walk would not hand on, or that are no recent files, are left out.
TEST(LibraryService, RecentFilesRefreshedAfterAStartAreTheWalksWithoutAWalk)
{
    Fixture f;
    const QDateTime now = *f.clock;
    f.home.file(QStringLiteral("Documents/read.txt"), 10)
        .file(QStringLiteral("Documents/later.txt"), 20)
        .file(QStringLiteral("Documents/old.txt"), 30)
        .folder(QStringLiteral("Documents/Folder"))
        .file(QStringLiteral(".hidden/secret.txt"), 40)
        .file(QStringLiteral("Documents/node_modules/module.js"), 50)
        .file(QStringLiteral("Documents/Tool.app/inside.txt"), 60)
        .file(QStringLiteral("Library/Caches/cached.txt"), 70)
        .file(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs/cloud.txt"), 80)
        .symlink(QStringLiteral("Linked"), f.home.path(QStringLiteral("Documents")))
        .symlink(QStringLiteral("Documents/link.txt"), f.home.path(QStringLiteral("Documents/read.txt")));
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QFile elsewhere(outside.filePath(QStringLiteral("outside.txt")));
    ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
    QString bookmarks;
    const auto visit = [&](const QString &relative, int daysAgo) {
        bookmarks += visitBookmark(f.home.path(relative), now.addDays(-daysAgo));
    };
    for (const char *relative :
         { "Documents/read.txt", "Documents/Folder", ".hidden/secret.txt", "Documents/node_modules/module.js",
           "Documents/Tool.app/inside.txt", "Library/Caches/cached.txt", "Linked/read.txt",
           "Documents/link.txt", "Documents/gone.txt" })
        visit(QString::fromUtf8(relative), 1);
    visit(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs/cloud.txt"), 2);
    visit(QStringLiteral("Documents/later.txt"), 0);
    visit(QStringLiteral("Documents/old.txt"), 40);
    bookmarks += visitBookmark(elsewhere.fileName(), now);
    const RecentUsesList uses(f.home, bookmarks);
    ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
    auto library = f.make(f.options());
    const QList<FileItem> refreshed = QCoro::waitFor(library->itemsInRefreshed(SmartList::recents, 10));
    EXPECT_EQ(library->catalog().walksMade(), 0);
    const QList<FileItem> walked = QCoro::waitFor(library->itemsIn(SmartList::recents, 10));
    EXPECT_EQ(library->catalog().walksMade(), 1);
    EXPECT_EQ(names(refreshed), (QStringList { "later.txt", "read.txt", "cloud.txt" }));
    EXPECT_EQ(refreshed, walked);
    EXPECT_EQ(names(QCoro::waitFor(library->itemsInRefreshed(SmartList::recents, 1))),
              QStringList { "later.txt" });
}

// One look at the desktop's list while no descriptor was left emptied it until the desktop wrote it again:
// Recents came back empty and a download opened yesterday was offered among the Forgotten Downloads. Both
// now stay as they were, the list is read again once descriptors are back, and the recent files read
// while the home itself cannot be opened are no complete reading.
TEST(LibraryService, RecentsAndForgottenDownloadsStayWhenTheListCannotBeReadForAMoment)
{
    Fixture f;
    *f.clock = QDateTime::currentDateTimeUtc().addDays(400); // every item was added long before "now"
    const QDateTime now = *f.clock;
    for (const char *download : { "Downloads/opened.pdf", "Downloads/unopened.pdf" })
        f.home.file(QString::fromUtf8(download), 20).modified(QString::fromUtf8(download), now.addDays(-200));
    f.home.file(QStringLiteral("Documents/later.txt"), 10);
    const QString opened
        = visitBookmark(f.home.path(QStringLiteral("Downloads/opened.pdf")), now.addDays(-1));
    const RecentUsesList uses(f.home, opened);
    ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
    auto library = f.make(f.options());
    const auto lists = [&] {
        library->filesChanged(); // no kept walk: each item's last use is looked up again
        return std::pair { names(QCoro::waitFor(library->itemsInRefreshed(SmartList::recents, 10))),
                           names(QCoro::waitFor(library->itemsIn(SmartList::forgottenDownloads, 10))) };
    };
    const auto before = lists();
    ASSERT_EQ(before.first, QStringList { "opened.pdf" });
    ASSERT_EQ(before.second, QStringList { "unopened.pdf" });

    // The desktop writes the list anew with one more visit, and it is looked at (once a second at most)
    // while no descriptor is left.
    RecentUsesList::write(f.home,
                          opened + visitBookmark(f.home.path(QStringLiteral("Documents/later.txt")), now));
    f.home.modified(QStringLiteral(".data/recently-used.xbel"), QDateTime::currentDateTimeUtc().addSecs(10));
    ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
    QThread::msleep(1100);
    {
        const orvane::testing::DescriptorsUsedUp usedUp;
        ASSERT_TRUE(usedUp.full());
        (void)platform::RecentlyUsed::ofUser().uses();
    }
    EXPECT_EQ(lists(), before);
    QThread::msleep(1100);
    const auto after = lists();
    EXPECT_EQ(after.first, (QStringList { "later.txt", "opened.pdf" }));
    EXPECT_EQ(after.second, before.second);

    const auto core = std::make_shared<LibraryCore>(f.home.root(), QStringList {}, nullptr, f.options());
    {
        const orvane::testing::DescriptorsUsedUp usedUp;
        ASSERT_TRUE(usedUp.full());
        const RankedReading unread = core->recentsFromUses(10);
        EXPECT_FALSE(unread.reading.isComplete);
        EXPECT_FALSE(unread.reading.readDisk);
    }
    EXPECT_TRUE(core->recentsFromUses(10).reading.isComplete);
}

// A list read for a refresh nothing waits for gives what a read that someone waits for gives, but is
// read in the background band (SCHED_BATCH): the walk it may need yields the processors to the window.
TEST(LibraryService, AListRefreshedInTheBackgroundGivesTheSameFilesInTheBackgroundBand)
{
    Fixture f;
    f.home.file(QStringLiteral("Pictures/Screenshot_a.png"), 10).file(QStringLiteral("Screenshot_b.png"), 20);
    f.home.file(QStringLiteral("Pictures/photo.png"), 30);
    ASSERT_TRUE(f.home.ok()) << f.home.errorText().toStdString();
    // The clock is read by the reading itself, on the thread that reads: it notes that thread's policy.
    auto policies = std::make_shared<Mutex<QList<int>>>();
    LibraryOptions options = f.options();
    options.now = [c = f.clock, policies] {
        policies->withLock(
            [](QList<int> &seen) { seen.append(::sched_getscheduler(0) & ~SCHED_RESET_ON_FORK); });
        return *c;
    };
    auto library = f.make(options);
    const QList<FileItem> refreshed = QCoro::waitFor(library->itemsInRefreshed(SmartList::screenshots, 10));
    const QList<int> inBackground
        = policies->withLock([](QList<int> &seen) { return std::exchange(seen, {}); });
    library->filesChanged(); // no kept walk: the read below walks again
    const QList<FileItem> waitedFor = QCoro::waitFor(library->itemsIn(SmartList::screenshots, 10));
    const QList<int> waited = policies->withLock([](QList<int> &seen) { return std::exchange(seen, {}); });
    EXPECT_EQ(names(refreshed), names(waitedFor));
    EXPECT_EQ(names(refreshed).size(), 2);
    ASSERT_FALSE(inBackground.isEmpty());
    EXPECT_EQ(inBackground.count(SCHED_BATCH), inBackground.size());
    ASSERT_FALSE(waited.isEmpty());
    EXPECT_EQ(waited.count(SCHED_BATCH), 0);
}
