// The Home model's reading cycle against a library and a storage reader whose calls the test holds
// open and releases, and a clock the test moves.
#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "tests/OrvaneHomeUI/HomeFakes.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

using namespace std::chrono_literals;

class HomeReadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library.summaryValue.totalFiles = 4;
        library.summaryValue.readAt = clock.wallNow();
        CleanUpCard duplicates;
        duplicates.list = SmartList::duplicates;
        duplicates.count = 1;
        duplicates.bytes = 10;
        library.cards = { duplicates };
        FileItem copy;
        copy.path = QStringLiteral("/home/a/Documents/copy.txt");
        copy.size = 10;
        library.lists[SmartList::duplicates] = { copy };
        library.lists[SmartList::recents] = { copy };
        options.snapshotFile = support.path() + QStringLiteral("/Library/home.json");
        options.storageOnDemand = true;
    }

    // Waiters still queued resume after the model is gone; they touch nothing of it.
    void TearDown() override { settle(); }

    // Releases every held call, then lets the model settle.
    void releaseAll()
    {
        for (auto &[name, door] : library.doors)
            door.release();
        storage.door.release();
        settle();
    }

    static void settle() { QTest::qWait(20); }

    qsizetype passes() const { return library.count(QStringLiteral("summary")); }

    // A snapshot an earlier run kept five hours ago, with its clean-up cards and a freeable space of 77
    // bytes, beside the library's kept summary; the next start waits `delay` before it reads its recent
    // files again.
    void keepAFreshSnapshot(std::chrono::milliseconds delay)
    {
        {
            HomeModel earlier(library, &storage, options, clock);
            earlier.apply(HomeModel::CleanUpPart { library.cards });
            earlier.apply(HomeModel::FreeablePart { 77 });
            earlier.save().waitForFinished();
        }
        clock.advance(std::chrono::hours(5));
        library.kept = library.summaryValue;
        options.startRefreshDelay = delay;
    }

    QTemporaryDir support;
    HomeModel::Options options = HomeModel::Options::make(QStringLiteral("/home/a"));
    test::FakeLibrary library;
    test::FakeStorage storage;
    ManualClock clock { QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC) };
};

TEST_F(HomeReadingTest, ASecondRunReturnsAtOnceAndAPassAppliesEveryPart)
{
    HomeModel model(library, &storage, options, clock);
    library.doors["summary"].hold();
    bool firstEnded = false;
    bool secondEnded = false;
    [](HomeModel &m, bool &ended) -> QCoro::Task<> {
        co_await m.run();
        ended = true;
    }(model, firstEnded);
    [](HomeModel &m, bool &ended) -> QCoro::Task<> {
        co_await m.run();
        ended = true;
    }(model, secondEnded);
    EXPECT_TRUE(secondEnded);
    EXPECT_FALSE(firstEnded);
    EXPECT_EQ(library.changeSignals.subscriberCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isReading(); }));
    settle();
    EXPECT_TRUE(model.cleanUp()) << "parts are applied as they arrive";
    EXPECT_FALSE(model.summary());
    releaseAll();
    EXPECT_FALSE(model.isReading());
    EXPECT_EQ(model.generation(), 1);
    EXPECT_EQ(model.freeable(), 10u);
    EXPECT_EQ(model.summary()->totalFiles, 4);
    EXPECT_EQ(storage.overviewCalls, 0) << "the page has not asked for storage";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(*options.snapshotFile); }));
    model.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstEnded; }));
    EXPECT_FALSE(model.isRunning());
}

TEST_F(HomeReadingTest, AFreshSnapshotFillsThePageAndRefetchesOnlyRecents)
{
    {
        HomeModel earlier(library, &storage, options, clock);
        earlier.apply(HomeModel::CleanUpPart { library.cards });
        earlier.apply(HomeModel::FreeablePart { 77 });
        earlier.save().waitForFinished();
    }
    clock.advance(std::chrono::hours(5));
    library.kept = library.summaryValue;
    HomeModel model(library, &storage, options, clock);
    model.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.generation() == 1; }));
    // Read as a refresh nothing waits for: the snapshot's recent files are on the page already.
    EXPECT_EQ(library.calls, QStringList { "itemsInRefreshed:recents" });
    EXPECT_EQ(model.freeable(), 77u);
    EXPECT_TRUE(model.summary()) << "the library's kept summary";
    EXPECT_EQ(model.recents()->size(), 1);
    model.stop();
    settle();
}

// With a refresh delay the start shows the snapshot alone and reads its recent files only once the
// delay has passed.
TEST_F(HomeReadingTest, AFreshSnapshotsRecentsAreReadAgainAfterTheStartRefreshDelay)
{
    keepAFreshSnapshot(10s);
    HomeModel model(library, &storage, options, clock);
    model.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.freeable() == 77u; }));
    clock.advance(9999ms);
    settle();
    EXPECT_EQ(library.calls, QStringList {}) << "nothing is read before the delay ends";
    EXPECT_EQ(model.generation(), 0);
    clock.advance(1ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.generation() == 1; }));
    EXPECT_EQ(library.calls, QStringList { "itemsInRefreshed:recents" });
    model.stop();
    settle();
}

// Stopped while it waits out the refresh delay (the application quitting just after a start), the
// model's run ends then, without waiting for the delay or reading anything: the application's end
// waits for it.
TEST_F(HomeReadingTest, StoppingDuringTheStartRefreshDelayEndsTheRunAtOnce)
{
    keepAFreshSnapshot(10s);
    HomeModel model(library, &storage, options, clock);
    model.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.freeable() == 77u; }));
    ASSERT_TRUE(model.isRunning());
    model.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isRunning(); })) << "the clock has not moved";
    EXPECT_EQ(library.calls, QStringList {});
    settle();
}

// A fresh snapshot that cannot fill the page on its own is no reason to wait for a change: without the
// library's kept summary (missing, or no longer decoding), or without the clean-up cards (a start that
// ended early kept only its storage part), the start reads a whole pass.
TEST_F(HomeReadingTest, AFreshSnapshotThatCannotFillThePageStillReadsAWholePass)
{
    const struct {
        const char *name;
        bool keptSummary;
        bool keptCards;
    } cases[] = { { "no kept summary", false, true }, { "no clean-up cards", true, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        library.calls.clear();
        {
            HomeModel earlier(library, &storage, options, clock);
            if (c.keptCards)
                earlier.apply(HomeModel::CleanUpPart { library.cards });
            earlier.apply(HomeModel::FreeablePart { 77 });
            earlier.save().waitForFinished();
        }
        clock.advance(std::chrono::hours(1));
        library.kept = c.keptSummary ? std::optional(library.summaryValue) : std::nullopt;
        HomeModel model(library, &storage, options, clock);
        model.run();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.generation() == 1; }));
        EXPECT_EQ(passes(), 1) << "the summary is read, not waited for";
        ASSERT_TRUE(model.summary());
        EXPECT_EQ(model.summary()->totalFiles, 4);
        EXPECT_TRUE(model.cleanUp());
        model.stop();
        settle();
    }
}

// The page shows, and asks for the storage part, while the kept snapshot is still being read: the
// storage part read then is kept over the snapshot's (which had none: the earlier run never showed
// Home), and the snapshot on disk is not replaced by one that holds the storage part alone.
TEST_F(HomeReadingTest, StorageReadBeforeTheSnapshotIsInNeitherReplacesItNorIsUndoneByIt)
{
    keepAFreshSnapshot(10s);
    storage.last = StorageOverview {};
    HomeModel model(library, &storage, options, clock);
    model.run();
    model.setStorageWanted(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.cleanUp().has_value(); }));
    settle();
    EXPECT_TRUE(model.storageRead()) << "the snapshot's older part took the place of the one read";
    EXPECT_EQ(storage.overviewCalls, 1);
    model.stop();
    settle();
    poolFor(Quality::background).waitForDone();
    const std::optional<HomeSnapshot> kept = HomeSnapshot::readFile(*options.snapshotFile);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->cleanUp, model.snapshot().cleanUp) << "the next start would show no cards";
    EXPECT_EQ(kept->freeable, 77u);
}

TEST_F(HomeReadingTest, ASnapshotAsOldAsTheLimitIsNotShown)
{
    {
        HomeModel earlier(library, &storage, options, clock);
        earlier.save().waitForFinished();
    }
    clock.advance(std::chrono::hours(6));
    HomeModel model(library, &storage, options, clock);
    model.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.generation() == 1; }));
    EXPECT_EQ(passes(), 1);
    model.stop();
    settle();
}

TEST_F(HomeReadingTest, RequestsDuringAPassCollapseIntoOneMorePass)
{
    struct Case {
        const char *name;
        bool again;
        int calls;
        qsizetype passes;
    };
    const QList<Case> cases
        = { { "refresh joins the pass", false, 3, 1 }, { "changes read once more", true, 3, 2 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeLibrary fresh;
        fresh.doors["sources"].hold();
        HomeModel model(fresh, nullptr, HomeModel::Options::make(QStringLiteral("/home/a")), clock);
        int ended = 0;
        const auto reader = [](HomeModel &m, bool again, int &count) -> QCoro::Task<> {
            co_await m.read(again);
            ++count;
        };
        reader(model, false, ended);
        for (int i = 0; i < c.calls; ++i)
            reader(model, c.again, ended);
        settle();
        EXPECT_EQ(ended, 0) << "every caller waits for the reading's end";
        fresh.doors["sources"].release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended == c.calls + 1; }));
        EXPECT_EQ(fresh.count(QStringLiteral("summary")), c.passes);
        EXPECT_EQ(model.generation(), c.passes);
        EXPECT_FALSE(model.readsNow());
    }
}

TEST_F(HomeReadingTest, AChangeSignalDuringAPassStartsNothingOfItsOwn)
{
    options.snapshotFile.reset();
    HomeModel model(library, nullptr, options, clock);
    model.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.generation() == 1; }));
    library.doors["summary"].hold();
    model.read(false);
    settle();
    library.changeSignals.publish({});
    settle();
    library.doors["summary"].release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.generation() == 2; }));
    settle();
    EXPECT_EQ(passes(), 2) << "the signal waited for the running pass";
    library.changeSignals.publish({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.generation() == 3; }));
    model.stop();
    settle();
}

TEST_F(HomeReadingTest, StorageAskedForDuringAPassIsReadWhenThePassEnds)
{
    storage.last = StorageOverview {};
    HomeModel model(library, &storage, options, clock);
    EXPECT_FALSE(model.storageRead());
    library.doors["summary"].hold();
    model.read(false);
    settle();
    model.setStorageWanted(true);
    settle();
    EXPECT_EQ(storage.overviewCalls, 0) << "nothing starts while a pass runs";
    library.doors["summary"].release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.storageRead(); }));
    EXPECT_EQ(storage.overviewCalls, 1);
    EXPECT_EQ(passes(), 1);
    EXPECT_TRUE(model.freeableTotal());
}

TEST_F(HomeReadingTest, StorageAskedForDuringTheDelayIsReadByThatPass)
{
    options.readingDelay = 2s;
    HomeModel model(library, &storage, options, clock);
    model.read(false);
    settle();
    EXPECT_TRUE(model.isReading());
    model.setStorageWanted(true);
    clock.advance(1999ms);
    settle();
    EXPECT_EQ(library.calls, QStringList {}) << "nothing is asked before the delay ends";
    clock.advance(1ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.generation() == 1; }));
    EXPECT_EQ(storage.overviewCalls, 1);
    EXPECT_TRUE(model.storageRead());
}

TEST_F(HomeReadingTest, WithoutAStorageReaderStorageCountsAsRead)
{
    HomeModel model(library, nullptr, options, clock);
    EXPECT_TRUE(model.storageRead());
    model.setStorageWanted(true);
    model.read(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.generation() == 1; }));
    EXPECT_FALSE(model.rebuildable());
}

TEST_F(HomeReadingTest, LibraryDidChangeTellsTheLibraryFirstThenRereadsEveryPart)
{
    HomeModel model(library, nullptr, options, clock);
    model.takeAway({ QStringLiteral("/home/a/Documents/copy.txt") });
    bool ended = false;
    [](HomeModel &m, bool &done) -> QCoro::Task<> {
        co_await m.libraryDidChange();
        done = true;
    }(model, ended);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }));
    EXPECT_EQ(library.calls.first(), QStringLiteral("filesChanged"));
    for (const char *part : { "summary", "cleanUp", "sources", "itemsIn:recents", "itemsIn:duplicates" })
        EXPECT_EQ(library.count(QString::fromLatin1(part)), 1) << part;
}

TEST_F(HomeReadingTest, AnInactiveModelMarksItselfStaleAndReadsWhenActiveAgain)
{
    HomeModel model(library, nullptr, options, clock);
    model.setActive(false);
    model.libraryDidChange();
    EXPECT_TRUE(model.isStale());
    EXPECT_EQ(passes(), 0);
    model.setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.generation() == 1; }));
    EXPECT_FALSE(model.isStale());
}

} // namespace
} // namespace orvane::homeui
