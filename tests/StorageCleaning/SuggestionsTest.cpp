/*
 * Checks the suggestion cards drawn from a storage report and the refreshing that keeps the report
 * current. The card tests build reports by hand and compare the wording to the letter. The refresh
 * tests run real scans but stop them at a gate, so a test can look at a refresh while it is under
 * way. There the order matters: wait until the scan has arrived, look or change something, then
 * open the gate and wait for the end.
 */
#include "StorageCleaning/StorageSuggestions.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace orvane::storage;
using orvane::SuggestionCard;
using orvane::testing::HomeBuilder;

namespace {

constexpr qint64 GB = 1'000'000'000;
const QDateTime suggestionsNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// Takes title, safety, method and whether it can be planned from the built-in rules, so the cards
// are tested with real wording. The id must name a built-in rule, because the result is
// dereferenced unchecked.
StorageReport::Category category(const QString &id, qint64 ready, qint64 reclaimable)
{
    const Rule &rule = *RuleTable::builtIn().rule(id);
    StorageReport::Category c;
    c.id = id;
    c.title = rule.title;
    c.safety = rule.safety;
    c.method = rule.method;
    c.isPlannable = rule.isActionable();
    c.bytes = c.reclaimableBytes = reclaimable;
    c.readyBytes = ready;
    return c;
}

StorageReport suggestionsReport(QList<StorageReport::Category> categories)
{
    StorageReport r;
    r.at = suggestionsNow;
    r.categories = categories;
    // Sums only the reclaimable bytes by safety class; the other figures in the totals stay at
    // their defaults.
    for (const auto &c : categories)
        r.totals[c.safety].reclaimableBytes += c.reclaimableBytes;
    return r;
}

TEST(StorageSuggestionCards, FirstCardByAbilitiesAndWhatComesBack)
{
    const StorageReport r
        = suggestionsReport({ category("pip_cache", 2 * GB, 2 * GB), category("app_logs", GB, GB) });
    // The last argument is the least size worth a card. 2 GB and 1 GB are ready, which passes the
    // limit of 1 GB and gives the "3 GB" on the card.
    const auto freeing = StorageSuggestions::cards(r, StorageAbilities { true, true, true }, GB);
    ASSERT_EQ(freeing.size(), 1);
    EXPECT_EQ(freeing.first(),
              (SuggestionCard { "storage-free-safely", "Free up safely", "3 GB",
                                "From pip cache and app logs. App logs do not come back; the rest is "
                                "made again.",
                                "internaldrive", "Free up disk space on this computer safely" }));
    const auto measuring = StorageSuggestions::cards(r, StorageAbilities { false, false, false }, GB);
    EXPECT_EQ(measuring.first().title, "Could be freed");
    EXPECT_EQ(measuring.first().request, "Show me what could be freed on this computer");
    EXPECT_EQ(measuring.first().detail,
              "In pip cache and app logs. Orvane measures it and frees nothing yet.");

    // The empty braces leave the abilities at their defaults, which word the card as freeing
    // ("From ...") and not as measuring ("In ..."). value(0) gives an empty card if there is none,
    // so a missing card fails the comparison and does not read past the end.
    const auto detailOf = [](QList<StorageReport::Category> categories) {
        return StorageSuggestions::cards(suggestionsReport(categories), {}, GB).value(0).detail;
    };
    EXPECT_EQ(detailOf({ category("pip_cache", 2 * GB, 2 * GB), category("crash_reports", GB, GB) }),
              "From pip cache and crash reports. Crash reports do not come back; the rest is made again.");
    EXPECT_EQ(
        detailOf({ category("pip_cache", 2 * GB, 2 * GB), category("saved_app_state", GB, GB) }),
        "From pip cache and saved app state. Saved app state does not come back; the rest is made again.");
    // Only the first two categories are named and the third becomes "1 more". App logs must still
    // be named in the second sentence, since they do not come back.
    EXPECT_EQ(detailOf({ category("pip_cache", 3 * GB, 3 * GB), category("saved_app_state", 2 * GB, 2 * GB),
                         category("app_logs", GB, GB) }),
              "From pip cache, saved app state and 1 more. Saved app state and app logs do not come back; "
              "the rest is "
              "made again.");
    EXPECT_EQ(detailOf({ category("app_logs", GB, GB) }), "From app logs. None of it comes back.");
    EXPECT_EQ(detailOf({ category("pip_cache", GB, GB) }),
              "From pip cache. Their apps and tools make all of it again.");
    // One byte short of the limit. The reclaimable size reaches 1 GB, so it is the ready size that
    // decides.
    EXPECT_TRUE(StorageSuggestions::cards(suggestionsReport({ category("pip_cache", GB - 1, GB) }), {}, GB)
                    .isEmpty());
}

TEST(StorageSuggestionCards, SecondCardForWhatIsWorthALook)
{
    // The two sizes differ on purpose: the card's 3 GB is what could be reclaimed, 2 GB and 1 GB,
    // while the 500 MB it offers to set aside is the installers' ready part.
    const StorageReport r
        = suggestionsReport({ category("trash", 0, 2 * GB), category("old_installers", 500'000'000, GB) });
    const auto cards = StorageSuggestions::cards(r, StorageAbilities { false, true, false }, GB);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(
        cards.first(),
        (SuggestionCard { "storage-worth-a-look", "Worth a look", "3 GB",
                          "In the Trash and old installers and disk images. Orvane can set aside "
                          "500 MB of it, only the items you choose; the rest is deleted in the app "
                          "that owns it.",
                          "eye", "Show me what is taking up space on this computer that I may not need" }));
    EXPECT_TRUE(StorageSuggestions::cards(r, StorageAbilities { false, false, false }, GB)
                    .first()
                    .detail.endsWith(". Orvane shows what is there and deletes nothing."));
    EXPECT_TRUE(StorageSuggestions::cards(suggestionsReport({ category("trash", 0, 2 * GB) }), {}, GB)
                    .first()
                    .detail.endsWith(". Each is deleted in the app that owns it; Orvane shows where."));
    // With a limit of 1 byte, 5 bytes would be enough for a card. There is none, because a cache
    // that is not ready does not belong among the things worth a look.
    EXPECT_TRUE(
        StorageSuggestions::cards(suggestionsReport({ category("pip_cache", 0, 5) }), {}, 1).isEmpty());
}

// Holds every scan at its start until opened, so that tests can see refreshes while they run.
struct Gate {
    RunningApps wait()
    {
        std::unique_lock lock(mutex);
        ++arrived;
        // A scan waiting for the gate and a test waiting for arrivals share one condition
        // variable. Waking just one of them could pick the wrong one and leave the other asleep.
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
        return RunningApps({}, {}, {}, true);
    }
    void waitForArrivals(int count)
    {
        std::unique_lock lock(mutex);
        // Arrivals are a running total that never goes down, so waiting for 2 means one more scan
        // after the first, even if the first is still held.
        changed.wait(lock, [&] { return arrived >= count; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        // Nothing closes the gate again: scans that come later pass straight through.
        open = true;
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    bool open = false;
};

class StorageSuggestionRefresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.macHome().file("Library/Caches/pip/a", QByteArray(5000, 'p'));
        ASSERT_TRUE(home.ok());
        scanner = std::make_shared<StorageScanner>([this] { return gate.wait(); }, [this] { return clock; },
                                                   std::nullopt, 2);
    }
    void TearDown() override
    {
        // Both gates have to open before the wait, or a scan held at one of them would never
        // finish. The wait itself is needed because the scan's callbacks use this fixture, which
        // is destroyed next.
        gate.release();
        hold.release();
        if (auto running = suggestions().refresher()->running())
            running->second.waitForFinished();
    }
    StorageSuggestions &suggestions()
    {
        // Built on first use, so that a test can put another scanner in place first. The limit of
        // 1 byte lets the 5,000 bytes in the pip folder make a card.
        if (!made)
            made.emplace(scanner, StorageAbilities { false, false, false }, home.root(), std::nullopt, 1,
                         [this] { return clock; });
        return *made;
    }

    HomeBuilder home;
    Gate gate;
    Gate hold; // a second gate, for a scanner made during a test
    QDateTime clock = suggestionsNow;
    std::shared_ptr<StorageScanner> scanner;
    std::optional<StorageSuggestions> made;
};

TEST_F(StorageSuggestionRefresh, WithoutAReportOneBackgroundRefreshStarts)
{
    // With no report yet the answer is empty and comes back at once, although the scan is held.
    // The second call must find the first refresh running and start no other.
    EXPECT_TRUE(QCoro::waitFor(suggestions().suggestions()).isEmpty());
    EXPECT_TRUE(QCoro::waitFor(suggestions().suggestions()).isEmpty());
    gate.waitForArrivals(1);
    EXPECT_EQ(suggestions().refresher()->snapshot().started, QList<bool> { false });
    gate.release();
    QCoro::waitFor(suggestions().refresh(false));
    EXPECT_FALSE(suggestions().refresher()->snapshot().isRunning);
    ASSERT_TRUE(scanner->latest());
    EXPECT_EQ(QCoro::waitFor(suggestions().suggestions()).size(), 1);
}

TEST_F(StorageSuggestionRefresh, AnUrgentRefreshReplacesABackgroundOne)
{
    QCoro::waitFor(suggestions().suggestions());
    gate.waitForArrivals(1);
    // A QCoro task starts as soon as it is called, so the urgent scan reaches the gate before the
    // task is awaited. Awaiting it here would block for good, as the gate is still closed.
    auto urgent = suggestions().refresh(true);
    gate.waitForArrivals(2);
    auto snapshot = suggestions().refresher()->snapshot();
    EXPECT_EQ(snapshot.started, (QList<bool> { false, true }));
    EXPECT_TRUE(snapshot.isUrgent);
    // A later start that is not urgent leaves the urgent refresh running.
    Refresher::start(suggestions().refresher(), scanner, home.root(), std::nullopt, false);
    EXPECT_EQ(suggestions().refresher()->snapshot().started, (QList<bool> { false, true }));
    gate.release();
    QCoro::waitFor(std::move(urgent));
    snapshot = suggestions().refresher()->snapshot();
    EXPECT_FALSE(snapshot.isRunning);
    EXPECT_FALSE(snapshot.isUrgent);
    EXPECT_TRUE(scanner->latest());
}

TEST_F(StorageSuggestionRefresh, StaleReportsAreRefreshedAndChangesDropThem)
{
    gate.release();
    QCoro::waitFor(suggestions().refresh(true));
    ASSERT_TRUE(scanner->latest());
    // 21,600 seconds are six hours. At exactly that age the report still counts as current; one
    // second more, below, starts a second refresh.
    clock = suggestionsNow.addSecs(21'600);
    EXPECT_EQ(QCoro::waitFor(suggestions().suggestions()).size(), 1);
    EXPECT_EQ(suggestions().refresher()->snapshot().started.size(), 1);
    clock = suggestionsNow.addSecs(21'601);
    EXPECT_EQ(QCoro::waitFor(suggestions().suggestions()).size(), 1); // the older report's cards
    EXPECT_EQ(suggestions().refresher()->snapshot().started.size(), 2);
    // The second refresh must end before the scanner is replaced, so that no scan of the old one
    // runs into the next part.
    if (auto running = suggestions().refresher()->running())
        running->second.waitForFinished();

    // A cleaning noted while a background scan runs: its report is dropped.
    scanner = std::make_shared<StorageScanner>([this] { return hold.wait(); }, [this] { return clock; },
                                               std::nullopt, 2);
    // The object made earlier holds the old scanner. Dropping it makes the next call build one on
    // the new scanner, which has no report yet.
    made.reset();
    QCoro::waitFor(suggestions().suggestions());
    hold.waitForArrivals(1);
    // The change must fall between the scan's arrival and its release: noted earlier, it would not
    // belong to a running scan, and later, the report could already be kept.
    scanner->noteChange();
    hold.release();
    suggestions().refresher()->running()->second.waitForFinished();
    EXPECT_FALSE(scanner->latest());
    // With the report dropped there are no cards to show.
    EXPECT_TRUE(QCoro::waitFor(suggestions().suggestions()).isEmpty());
}

} // namespace
