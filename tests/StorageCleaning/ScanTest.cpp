/*
 * Runs the storage scanner over made-up home folders and checks what its report says. Most tests
 * share a fixture that fills a macOS-shaped home and starts a scan with a fixed clock and a
 * made-up list of running programs, then blocks until the scan's task is done. Expected sizes are
 * read from the disk through lstat, so they hold whatever block size the file system uses. Clock,
 * file times and the rules' waiting periods hang together: shifting one changes which items count
 * as ready. The last two tests skip the fixture and drive walking and measuring directly.
 */
#include "Platform/DesktopApps.h"
#include "StorageCleaning/StorageScanner.h"
#include "StorageCleaning/Wording.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>
#include <QFile>

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>

using namespace orvane::storage;
using orvane::byteCountText;
using orvane::testing::HomeBuilder;

namespace {

// A home folder shaped like a macOS home folder, with something in each kind of place.
void fillMacHome(HomeBuilder &home)
{
    home.macHome();
    home.file("Library/Developer/Xcode/DerivedData/Shop-abc/Build/main.o", QByteArray(20'000, 'o'));
    // SetUp gives this file its late modification time after this function has run; left as
    // written here it would be as old as the file in Shop-abc and its folder would not have to
    // wait.
    home.file("Library/Developer/Xcode/DerivedData/Fresh-1/Build/x.o", QByteArray(9'000, 'x'));
    home.file("Library/Developer/Xcode/iOS DeviceSupport/17.2/Symbols/dyld", QByteArray(30'000, 's'));
    // Two files in one cache folder, so that a mix-up of file count and item count shows: pip must
    // come out as one item with a fileCount of 2.
    home.file("Library/Caches/pip/http/a", QByteArray(50'000, 'p'))
        .file("Library/Caches/pip/http/b", QByteArray(3'000, 'p'));
    home.file("Library/Caches/com.apple.Safari/Cache.db", QByteArray(6'000, 's'));
    // The file's name is what holds back the Keeper folder, so 100 bytes are enough.
    home.file("Library/Caches/Keeper/auth.json", QByteArray(100, 'k'));
    // The fixture's scanner() names this very path as held open by a program; rename one without
    // the other and Busy turns ready.
    home.file("Library/Caches/Busy/open.db", QByteArray(7'000, 'b'));
    home.file("Library/Caches/Other/data", QByteArray(12'000, 'd'));
    home.file("Library/Logs/Tool/tool.log", QByteArray(4'000, 'l'));
    home.file("Downloads/Tool 1.2.dmg", QByteArray(40'000, 'i'))
        .file("Downloads/notes.txt", QByteArray(10, 'n'));
    home.file(".cache/uv/wheels/w", QByteArray(8'000, 'u'));
    home.file(".Trash/old.txt", QByteArray(2'000, 't'));
    home.file(".local/share/Trash/files/gone.txt", QByteArray(2'000, 't'));
    home.file(".cache/rclone/pending", QByteArray(1'000, 'r'));
    // Gives the documents category something to hold. It must appear in a full scan and be missing
    // at rules depth.
    home.file("Documents/letter.txt", QByteArray(500, 'l'));
}

// Disk space of one entry by itself, without its children. lstat measures a symbolic link and not
// its target, and st_blocks counts units of 512 bytes on Linux: 8 units give 4,096 bytes. If lstat
// fails, the zeroed struct makes the result 0.
qint64 blocks(const QString &path)
{
    struct stat status { };
    ::lstat(QFile::encodeName(path).constData(), &status);
    return qint64(status.st_blocks) * 512;
}

// What du counts below a place, less the place's own folder blocks: the figure the report gives.
qint64 treeBytes(const QString &path)
{
    struct stat status { };
    ::lstat(QFile::encodeName(path).constData(), &status);
    // Anything but a folder has no folder blocks to leave out, so its own blocks are the whole
    // answer.
    if (!S_ISDIR(status.st_mode))
        return qint64(status.st_blocks) * 512;
    // Every child adds its own blocks, and a real folder also adds what lies below it, so a
    // subfolder's blocks are counted once, by its parent. A folder of 4,096 bytes holding one file
    // of 4,096 bytes adds 8,192. Links to folders are not entered, which also rules out loops.
    qint64 sum = 0;
    // QDir leaves hidden entries out unless asked, and lists broken links and special files only
    // with System; without these flags the sum would fall short of du's.
    for (const QFileInfo &entry :
         QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        sum += blocks(entry.filePath())
            + (entry.isDir() && !entry.isSymLink() ? treeBytes(entry.filePath()) : 0);
    return sum;
}

// The scan's clock stands 40 days after the fixture was made, so that what was just written counts as old.
QDateTime scanTime()
{
    // Static, so that later calls return the very same moment; a new reading each time would make
    // a comparison such as report.at against scanTime() fail. The clock is moved forward because a
    // file's modification time can be set back but its birth time cannot, and the installer is
    // judged by its birth time.
    static const QDateTime time = QDateTime::currentDateTimeUtc().addDays(40);
    return time;
}

// Pretends that every thread runs under SCHED_OTHER and notes what it is told to apply, without
// changing any thread. A test can so follow the switch to background scheduling and back with no
// special rights.
class RecordingScheduler final : public orvane::platform::ThreadScheduler {
public:
    orvane::Expected<orvane::platform::ThreadSchedule, orvane::platform::SystemError>
    read(qint32) const override
    {
        return orvane::platform::ThreadSchedule { SCHED_OTHER, 0, 0, { 0, 1 } };
    }
    orvane::Expected<orvane::Done, orvane::platform::SystemError>
    apply(qint32 tid, const orvane::platform::ThreadSchedule &s) override
    {
        // Several measuring threads may call this at once, hence the lock. Entries stand in order
        // of arrival, so those of a single thread keep the order of its calls even when other
        // threads' entries fall in between.
        applied.withLock([&](QList<std::pair<qint32, int>> &list) { list.append({ tid, s.policy }); });
        return orvane::Done {};
    }
    QList<int> allCores() const override { return { 0, 1 }; }
    orvane::Mutex<QList<std::pair<qint32, int>>> applied;
};

// GoogleTest builds a new fixture object for each test, so a test may add files to its home
// without disturbing another.
class StorageScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillMacHome(home);
        // Written "3 days before the scan": too recent for its rule.
        home.modified("Library/Developer/Xcode/DerivedData/Fresh-1/Build/x.o", scanTime().addDays(-3));
        // A fatal failure in SetUp keeps the test body from running, so a home that could not be
        // built does not show up as a wrong scan result.
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    }

    std::shared_ptr<StorageScanner> scanner(orvane::platform::ThreadScheduler *scheduler = nullptr,
                                            qint64 workers = 6)
    {
        // Captured by value below, because the scanner keeps the lambda after this function has
        // returned.
        const QString busy = home.path("Library/Caches/Busy/open.db");
        return std::make_shared<StorageScanner>(
            [busy] { return RunningApps({}, { "bash" }, { busy }, true); }, [] { return scanTime(); },
            std::nullopt, workers, scheduler);
    }

    // Blocks until the scan's coroutine has finished. A failed scan is noted as a test failure and
    // gives an empty report, since there is no value to read from it.
    StorageReport scan(StorageScanner &s, ScanDepth depth = ScanDepth::rules,
                       std::optional<QSet<QString>> only = std::nullopt)
    {
        auto result = QCoro::waitFor(s.scan(home.root(), depth, only));
        EXPECT_TRUE(result.hasValue());
        return result.hasValue() ? result.value() : StorageReport();
    }

    HomeBuilder home;
};

TEST_F(StorageScan, FindsAndJudgesEachKindOfPlaceInAMacShapedHome)
{
    const auto s = scanner();
    const StorageReport report = scan(*s);
    QStringList ids;
    for (const auto &category : report.categories)
        ids << category.id;
    // Fixes the order as well as the set of categories; the indexes used on the overview further
    // down follow this list.
    EXPECT_EQ(
        ids,
        (QStringList { "xcode_build_data", "xcode_device_support", "pip_cache", "uv_cache", "old_installers",
                       "trash", "app_logs", "apple_caches", "kept_tool_data", "app_caches" }));
    EXPECT_EQ(report.home, home.root());
    EXPECT_EQ(report.at, scanTime());
    EXPECT_EQ(report.depth, ScanDepth::rules);
    EXPECT_EQ(report.hasFullDiskAccess, true);
    EXPECT_EQ(report.gapCount, 0);

    // Bytes as du counts them, less each item's own folder blocks.
    const auto *pip = report.category("pip_cache");
    // The files hold 50,000 and 3,000 bytes, but the report counts allocated blocks, so the figure
    // is worked out from the disk. The blocks of the http folder are in it, those of the pip
    // folder itself are not.
    EXPECT_EQ(pip->bytes, treeBytes(home.path("Library/Caches/pip")));
    EXPECT_EQ(pip->readyBytes, pip->bytes);
    EXPECT_EQ(pip->fileCount, 2);
    EXPECT_EQ(pip->items.first().name, "Library/Caches/pip");
    EXPECT_EQ(pip->items.first().id, "pip_cache:Library/Caches/pip");

    const auto *build = report.category("xcode_build_data");
    ASSERT_EQ(build->items.size(), 2);
    // Shop-abc is 40 days old and has passed the 30-day wait, Fresh-1 with its 3 days has not: two
    // items, one ready and one waiting.
    EXPECT_EQ(build->readyCount, 1);
    ASSERT_EQ(build->waiting.size(), 1);
    EXPECT_EQ(build->waiting.first().reason, "It was used 3 days ago; it is left alone for 30 days.");
    EXPECT_EQ(build->waiting.first().rest, "The rest was used in the last 30 days.");

    const auto *caches = report.category("app_caches");
    ASSERT_EQ(caches->items.size(), 3);
    // said() is empty for an item that may go. The word "ready" takes its place so that such an
    // item differs from a name missing in the map, which would read as an empty string.
    QMap<QString, QString> saidByName;
    for (const auto &item : caches->items)
        saidByName.insert(item.name, item.readiness.said().value_or("ready"));
    EXPECT_EQ(saidByName.value("Other"), "ready");
    EXPECT_EQ(saidByName.value("Busy"),
              "A running program has a file open in it, runs from it or works in it.");
    EXPECT_EQ(saidByName.value("Keeper"),
              "It holds \"auth.json\", which looks like a login or other data nothing rebuilds, so the whole "
              "folder is "
              "left alone.");

    // macOS's Trash and the freedesktop Trash are both items of the Trash.
    EXPECT_EQ(report.category("trash")->items.size(), 2);
    // The installer arrived (its birth time) 40 days before the scan and may be set aside.
    const auto setAside = report.setAsideItems();
    QStringList names;
    for (const auto *item : setAside)
        names << item->name;
    EXPECT_TRUE(names.contains("Tool 1.2.dmg")) << names.join(", ").toStdString();
    // Shown-only and never-touched categories have nothing ready.
    EXPECT_EQ(report.category("apple_caches")->readyCount, 0);
    // An empty waiting list next to a ready count of 0 tells a category that is only shown from
    // one whose items are merely too recent.
    EXPECT_TRUE(report.category("apple_caches")->waiting.isEmpty());
    EXPECT_EQ(report.category("documents"), nullptr);
    // Build data 2, pip 1, uv 1, logs 1 and app caches 3 make 8. Items that have to wait are
    // counted as well: Fresh-1, Busy and Keeper are among the 8, while the ready bytes below are
    // summed from readyBytes.
    EXPECT_EQ(report.totals.value(SafetyClass::a).itemCount, 2 + 1 + 1 + 1 + 3);
    EXPECT_EQ(report.totals.value(SafetyClass::a).readyBytes,
              report.category("xcode_build_data")->readyBytes + pip->readyBytes
                  + report.category("app_logs")->readyBytes + caches->readyBytes
                  + report.category("uv_cache")->readyBytes);

    // The digest, built from the report's own figures.
    const auto ready = report.readyCategories();
    ASSERT_EQ(ready.size(), 4);
    QStringList parts;
    for (const auto *category : ready)
        parts << titleInSentence(category->title) + " " + byteCountText(category->readyBytes);
    // The names and sizes must follow the order of readyCategories(), since the sentence is
    // compared as a whole.
    EXPECT_EQ(report.digest(),
              byteCountText(report.freeableNowBytes()) + " can be freed safely: " + parts.join(", ") + ".");
    // pip_cache, with the most bytes of the caches written above, leads here although the report
    // lists xcode_build_data before it: this list has its own order.
    EXPECT_EQ(ready.first()->id, "pip_cache");

    const QStringList detail = report.detail().split('\n');
    EXPECT_TRUE(detail.first().startsWith("Disk: ")) << detail.first().toStdString();
    EXPECT_TRUE(detail.contains("Worth a look; never taken as a category (class B):"));
    EXPECT_TRUE(detail.contains(
        "Items that can be set aside, each only if the user chooses it by name (set_aside_storage "
        "takes these ids):"));
    EXPECT_EQ(detail.last(),
              "This scan measured only what Orvane can free or point at. Scan everything to see the "
              "user's own folders and the system too.");
    const QString logsLine = "- app_logs: App logs, " + byteCountText(report.category("app_logs")->bytes)
        + " in 1 item; " + byteCountText(report.category("app_logs")->readyBytes)
        + " can be freed now; it does not come back";
    EXPECT_TRUE(detail.contains(logsLine)) << report.detail().toStdString();
    EXPECT_TRUE(
        detail.contains("- uv_cache: uv cache, " + byteCountText(report.category("uv_cache")->bytes)
                        + " in 1 item; Orvane does not delete this. Run uv cache prune in Terminal."));
    // Looks the item up by the same id the set_aside_storage tool takes, so an id printed in the
    // detail has to lead back to its item.
    const auto *dmg = report.item(setAside.first()->toolID());
    ASSERT_TRUE(dmg);
    EXPECT_TRUE(detail.contains("- " + dmg->toolID() + ": " + dmg->name + ", "
                                + byteCountText(dmg->reclaimableBytes) + ", last used 40 days ago"));

    // The data for the agent and the overview.
    const auto data = report.data();
    EXPECT_EQ(data.member("freeableNowBytes")->intValue(), report.freeableNowBytes());
    EXPECT_EQ(data.member("categories")->asArray()->size(), report.categories.size());
    const auto overview = report.overview();
    // A scan at rules depth has not looked at everything, so the overview must say that it is
    // partial; the full scan in the next test expects the opposite.
    EXPECT_TRUE(overview.isPartial);
    EXPECT_EQ(overview.unseenBytes, 0u);
    EXPECT_EQ(overview.purgeable, 0u);
    EXPECT_EQ(overview.categories.size(), report.categories.size());
    // Positions follow the id list above: 0 is xcode_build_data, 2 is pip_cache and 3 is uv_cache.
    // A category with one item points at that item's folder, while the two build folders give
    // DerivedData, the folder that holds both.
    EXPECT_EQ(overview.categories[2].folder, home.path("Library/Caches/pip"));
    EXPECT_EQ(overview.categories[0].folder, home.path("Library/Developer/Xcode/DerivedData"));
    EXPECT_EQ(overview.categories[0].note, "It was used 3 days ago; it is left alone for 30 days.");
    EXPECT_EQ(overview.categories[0].restNote, "The rest was used in the last 30 days.");
    EXPECT_EQ(overview.categories[3].note, "Run uv cache prune in Terminal.");
    EXPECT_TRUE(overview.categories[3].byItsOwnTool);
}

TEST_F(StorageScan, FullDepthAddsTheUsersOwnFolders)
{
    const auto s = scanner();
    const StorageReport report = scan(*s, ScanDepth::full);
    ASSERT_TRUE(report.category("documents"));
    EXPECT_EQ(report.category("documents")->bytes, treeBytes(home.path("Documents")));
    ASSERT_TRUE(report.category("home_other"));
    // Library is an item of the rest of the home folder, but the items found inside it earlier are not
    // counted again.
    const auto *library = report.category("home_other");
    qint64 libraryBytes = 0;
    for (const auto &item : library->items)
        if (item.name == "Library")
            libraryBytes = item.bytes;
    // The + 1 turns "less than" into "at most": Library may reach the size of its tree without the
    // pip cache, but not one byte more.
    EXPECT_LT(libraryBytes, treeBytes(home.path("Library")) - report.category("pip_cache")->bytes + 1);
    EXPECT_TRUE(report.isEverything());
    EXPECT_FALSE(report.overview().isPartial);
    // At rules depth the last line invites the user to scan everything; after a full scan that
    // advice would be pointless, and another closing line stands there.
    EXPECT_TRUE(report.detail().split('\n').last().startsWith("Of the "));
}

TEST_F(StorageScan, KeepsTheLatestReportUntilAChangeIsNoted)
{
    // Asks for 0 workers, which has to be raised to 1, as a scan without any worker could measure
    // nothing.
    const auto s = scanner(nullptr, 0);
    EXPECT_EQ(s->workers(), 1);
    EXPECT_TRUE(s->nothingChanged());
    EXPECT_FALSE(s->latest());
    const StorageReport narrowed = scan(*s, ScanDepth::rules, QSet<QString> { "pip_cache", "trash" });
    QStringList ids;
    for (const auto &category : narrowed.categories)
        ids << category.id;
    EXPECT_EQ(ids, (QStringList { "pip_cache", "trash" }));
    EXPECT_FALSE(s->latest()); // a narrowed scan is never kept
    // An empty set selects no category at all, whereas an unset one, the default, selects them
    // all.
    EXPECT_TRUE(scan(*s, ScanDepth::rules, QSet<QString>()).categories.isEmpty());
    const StorageReport whole = scan(*s);
    ASSERT_TRUE(s->latest());
    EXPECT_EQ(s->latest()->categories.size(), whole.categories.size());
    s->noteChange();
    EXPECT_FALSE(s->latest());
    EXPECT_FALSE(s->nothingChanged());

    // A change noted while a scan runs: the scan still answers, but its report is not kept.
    const qint64 noted = s->changes();
    s->noteChange();
    s->keep(whole, false, noted);
    EXPECT_FALSE(s->latest());
}

TEST_F(StorageScan, FailsForAMissingHomeAndWhenCancelled)
{
    const auto s = scanner();
    const QString missing = home.path("nobody");
    const auto result = QCoro::waitFor(s->scan(missing, ScanDepth::rules));
    ASSERT_FALSE(result.hasValue());
    // The error carries the path that was asked for, so the whole struct is compared and not just
    // its kind.
    EXPECT_EQ(result.error(), (StorageScanError { StorageScanError::Kind::homeUnreadable, missing }));
    const auto cancel = std::make_shared<CancelFlag>();
    // Set before the scan starts, so the result does not depend on how fast the scan runs.
    cancel->cancel();
    const auto cancelled
        = QCoro::waitFor(s->scan(home.root(), ScanDepth::rules, std::nullopt, false, std::nullopt, cancel));
    ASSERT_FALSE(cancelled.hasValue());
    EXPECT_EQ(cancelled.error().kind, StorageScanError::Kind::cancelled);
    // Neither failed scan may leave a report behind that latest() would hand out.
    EXPECT_FALSE(s->latest());
}

TEST_F(StorageScan, TheHoldingFoldersStoragePartIsNeverAnItem)
{
    home.file("Library/Caches/Orvane Holding/Storage/held/x", QByteArray(5000, 'h'));
    ASSERT_TRUE(home.ok());
    const auto s = scanner();
    const QString holding = home.path("Library/Caches/Orvane Holding");
    // The fifth argument names the holding folder. It is passed with a slash at its end, which
    // must not keep the scanner from recognising the folder.
    const auto withHolding
        = QCoro::waitFor(s->scan(home.root(), ScanDepth::rules, std::nullopt, false, holding + "/"));
    const auto without = QCoro::waitFor(s->scan(home.root(), ScanDepth::rules));
    // Returns -1 when the item is missing; no size can equal that, so a lost item fails the
    // comparison. The cast keeps both return types the same, as the lambda's deduced type
    // requires.
    auto bytesOf = [](const StorageReport &report) {
        for (const auto &item : report.category("app_caches")->items)
            if (item.name == "Orvane Holding")
                return item.bytes;
        return qint64(-1);
    };
    EXPECT_EQ(bytesOf(*without), treeBytes(home.path("Library/Caches/Orvane Holding")));
    // treeBytes leaves out the blocks of the folder it is given, so those of Storage are taken off
    // separately. The holding folder stays an item, only smaller.
    EXPECT_EQ(bytesOf(*withHolding),
              treeBytes(home.path("Library/Caches/Orvane Holding")) - treeBytes(holding + "/Storage")
                  - blocks(holding + "/Storage"));
    // Makes sure that something was really taken off; with an empty Storage both scans could give
    // the same figure and prove nothing.
    EXPECT_GT(treeBytes(holding + "/Storage"), 0);
}

TEST_F(StorageScan, ABackgroundScanPutsItsThreadsInTheBackgroundBandAndBack)
{
    // Declared before the scanner, so it is destroyed after it and the pointer handed over stays
    // valid.
    RecordingScheduler scheduler;
    const auto s = scanner(&scheduler, 3);
    ASSERT_TRUE(QCoro::waitFor(s->scan(home.root(), ScanDepth::rules)).hasValue());
    // An ordinary scan must leave thread scheduling alone. The list being empty here also means
    // that what is read later comes from the background scan.
    EXPECT_TRUE(scheduler.applied.withLock([](auto &list) { return list.isEmpty(); }));
    ASSERT_TRUE(QCoro::waitFor(s->scan(home.root(), ScanDepth::rules, std::nullopt, true)).hasValue());
    const auto applied = scheduler.applied.withLock([](auto &list) { return list; });
    // Threads run side by side, so their entries mix: batch for 11, batch for 12, other for 11,
    // other for 12. Sorted by thread, each shows batch and then other.
    QMap<qint32, QList<int>> byThread;
    for (const auto &[tid, policy] : applied)
        byThread[tid] << policy;
    // The walking thread twice (the search, then the held items are not asked for) and each measuring thread
    // once.
    EXPECT_GE(byThread.size(), 2);
    for (auto it = byThread.cbegin(); it != byThread.cend(); ++it) {
        // Must be a fatal check: the loop below reads entries in pairs, and an odd count would
        // make i + 1 run past the end.
        ASSERT_EQ(it.value().size() % 2, 0);
        for (qsizetype i = 0; i < it.value().size(); i += 2) {
            EXPECT_EQ(it.value()[i], SCHED_BATCH);
            EXPECT_EQ(it.value()[i + 1], SCHED_OTHER);
        }
    }
}

// A cache folder named for a family of apps tells the one app of it installed, as the desktop's entries
// (a fixture folder) name them: Firefox keeps its web cache in ".cache/mozilla/firefox", and Debian's
// Firefox is "firefox-esr", shown as "Firefox ESR". A family with two apps installed tells neither, nor
// does a program whose shown name is another's, and a name no app has still says nothing of its owner.
TEST(StorageScanOwners, ACacheFolderOfAFamilyTellsTheOneAppOfItInstalled)
{
    HomeBuilder data;
    // Writes a desktop entry and an executable at the path its Exec line names, so that the entry
    // does not point at nothing. The id becomes the file name and the program name, while the
    // shown name is given separately: that difference is what the test is about.
    const auto entry = [&data](const char *id, const char *name) {
        const QString program = QStringLiteral("bin/") + QString::fromUtf8(id);
        data.file(QStringLiteral("applications/") + QString::fromUtf8(id) + QStringLiteral(".desktop"),
                  QByteArray("[Desktop Entry]\nType=Application\nName=") + name
                      + "\nExec=" + data.path(program).toUtf8() + " %u\n")
            .file(program, QByteArray("#!/bin/sh\n"))
            .mode(program, 0755);
    };
    entry("firefox-esr", "Firefox ESR");
    entry("thunderbird-esr", "Thunderbird ESR");
    entry("thunderbird-beta", "Thunderbird Beta");
    entry("tool-helper", "Helper");
    ASSERT_TRUE(data.ok()) << data.errorText().toStdString();
    const orvane::platform::DesktopAppIndex index
        = orvane::platform::XdgDesktopApps::scan({ data.root() }, QString());
    ASSERT_EQ(index.apps().size(), 4);

    HomeBuilder home;
    home.macHome();
    // Two hours before the scan, so within the last day. For files this recent it matters whether
    // the owner is known: a known owner that is not running lets the cache go, an unknown one
    // makes it wait.
    const QDateTime today = scanTime().addSecs(-7200);
    for (const char *file : { ".cache/mozilla/firefox/abc.default-esr/cache2/entries/A1", ".cache/thing/x",
                              ".cache/thunderbird/y", ".cache/tool/z" })
        home.file(QString::fromUtf8(file), QByteArray(4'000, 'c')).modified(QString::fromUtf8(file), today);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();

    const char *unknown = "It was written to in the last day and its name does not say which app owns it.";
    // The files stay the same in both cases and only the running programs differ, so a changed
    // answer for Firefox can come only from matching the folder to firefox-esr.
    const struct {
        QSet<QString> processes;
        const char *firefox; // what Firefox's web cache's readiness says; "ready" when it may go
    } cases[] = {
        { {}, "ready" },
        { { "firefox-esr" }, "Firefox ESR is running." },
    };
    for (const auto &c : cases) {
        const auto scanner = std::make_shared<StorageScanner>(
            [&] {
                RunningApps apps({}, c.processes, {}, true);
                apps.setInstalledApps(index);
                return apps;
            },
            [] { return scanTime(); }, std::nullopt, 2);
        const auto result = QCoro::waitFor(scanner->scan(home.root(), ScanDepth::rules));
        ASSERT_TRUE(result.hasValue());
        // Gathers the items of all categories by name, as the test does not care which category a
        // folder landed in. std::string is used because GoogleTest prints it as plain text when a
        // check fails.
        QMap<QString, std::string> said;
        for (const auto &category : result.value().categories)
            for (const auto &item : category.items)
                said.insert(item.name, item.readiness.said().value_or(QStringLiteral("ready")).toStdString());
        EXPECT_EQ(said.value(QStringLiteral("firefox")), c.firefox);
        EXPECT_EQ(said.value(QStringLiteral("thing")), unknown);
        EXPECT_EQ(said.value(QStringLiteral("thunderbird")), unknown) << "two apps of the family";
        EXPECT_EQ(said.value(QStringLiteral("tool")), unknown) << "its one program is shown as Helper";
    }
}

TEST(StorageScanGaps, AReportListsFortyGapsAndCountsThemAll)
{
    // Fifty items, each with a folder its owner locked: only an unprivileged scan is refused, so the scan
    // runs in a child that gives up root before the scan starts any thread of its own.
    HomeBuilder home;
    for (int i = 0; i < 50; ++i) {
        // The number is padded to two digits, so 7 gives tool07 and the names run from tool00 to
        // tool49.
        const QString item = QStringLiteral(".cache/tool%1").arg(i, 2, 10, QChar(u'0'));
        home.file(item + "/data", 100).folder(item + "/locked").unreadable(item + "/locked");
    }
    home.shareWithUnprivilegedUser();
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const QString root = home.root();
    // A failed expectation inside the child process would not reach this one, so the child returns
    // its figures as text and the check is made out here.
    const auto run = HomeBuilder::runUnprivileged([&]() -> QByteArray {
        ScanJob job;
        job.home = root;
        job.workers = 4;
        job.running = [] { return RunningApps({}, {}, {}, true); };
        job.now = [] { return scanTime(); };
        const auto report = job.walk(std::make_shared<CancelFlag>());
        if (!report)
            return "no report";
        // A set, so that the same gap listed twice would bring the second figure below 40.
        QSet<QString> named;
        for (const PermissionGap &gap : report->gaps)
            if (gap.reason == PermissionGap::Reason::ownership && gap.path.endsWith(u"/locked"))
                named.insert(gap.path);
        return QByteArray::number(report->gaps.size()) + ' ' + QByteArray::number(named.size()) + ' '
            + QByteArray::number(report->gapCount);
    });
    ASSERT_TRUE(run.succeeded()) << run.error.toStdString();
    // Forty gaps are listed, those forty are different locked folders refused for their ownership,
    // and all fifty are counted.
    EXPECT_EQ(run.output, "40 40 50");
}

} // namespace

namespace {

TEST(StorageMeasuring, BlocksNeverOutnumberTheItems)
{
    HomeBuilder home;
    home.file("a/x", 4000).file("b/y", 4000).file("c/z", 4000);
    ASSERT_TRUE(home.ok());
    RecordingScheduler scheduler;
    // Home and clock stay unset: measureFoundItems is given its items and the anchor's path
    // directly.
    ScanJob job;
    job.workers = 6;
    job.inBackground = true;
    job.scheduler = &scheduler;
    QList<FoundItem> items;
    for (const char *name : { "a", "b", "c" })
        items << FoundItem { 0, Anchor::home, { QString::fromUtf8(name) }, name, home.path(name), {} };
    // No such file is ever created. It stands for an item that was found but is gone by the time
    // it is measured.
    items << FoundItem { 0, Anchor::home, { "gone" }, "gone", home.path("gone"), {} };
    const auto ledger = std::make_shared<ScanLedger>(QSet<FileIdentity>(), std::make_shared<CancelFlag>());
    const QMap<Anchor, QString> anchors { { Anchor::home, home.root() } };
    const auto results = measureFoundItems(items, anchors, ledger, job);
    ASSERT_EQ(results.size(), 4);
    // Results stand at the positions of their items, whichever thread finished first.
    EXPECT_EQ(results[0]->tally.files, 1);
    EXPECT_EQ(results[2]->tally.files, 1);
    EXPECT_FALSE(results[3]); // vanished before it was measured
    QSet<qint32> threads;
    for (const auto &[tid, policy] : scheduler.applied.withLock([](auto &list) { return list; }))
        threads.insert(tid);
    // Six workers were asked for, but four items need no more than four threads. The missing item
    // counts here too, as it is found missing only when a thread takes it up.
    EXPECT_EQ(threads.size(), 4);
    // Cleared so that the next check sees only what a call with no items does: it must not start a
    // single thread.
    scheduler.applied.withLock([](auto &list) { list.clear(); });
    EXPECT_TRUE(measureFoundItems({}, anchors, ledger, job).isEmpty());
    EXPECT_TRUE(scheduler.applied.withLock([](auto &list) { return list.isEmpty(); }));
    // A cancelled scan hands out no more items.
    ledger->cancel->cancel();
    const auto cancelled = measureFoundItems(items, anchors, ledger, job);
    EXPECT_TRUE(std::none_of(cancelled.begin(), cancelled.end(),
                             [](const auto &facts) { return facts.has_value(); }));
}

} // namespace
