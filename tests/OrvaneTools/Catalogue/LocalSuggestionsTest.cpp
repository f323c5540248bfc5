// The ready-made requests about the user's own files over a made-up home: which cards appear, their
// figures and words, the marks of a search cut short, and nothing at all once cancelled.
#include "OrvaneTools/Catalogue/LocalSuggestions.h"

#include "Platform/VolumeSpace.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>

#include <atomic>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;
using orvane::testing::HomeBuilder;

namespace {

// Answers with whatever `capacity` holds, so a test can set a size or reset it to play a volume
// that cannot be read, and counts the calls made to it.
class FakeVolumes final : public platform::VolumeSpaceReader {
public:
    std::optional<platform::VolumeCapacity> capacity;
    // Mutable because read() is const, and atomic so the count holds if the provider reads the
    // volume on another thread.
    mutable std::atomic<int> reads = 0;
    std::optional<platform::VolumeCapacity> read(const QString &) const override
    {
        ++reads;
        return capacity;
    }
};

class LocalSuggestionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(home.root().isEmpty());
        home.folder("Desktop").folder("Documents").folder("Downloads");
        // A freshly made file was born now, which counts as activity: the clock is set well ahead.
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-10);
        // Seen from `now`, 200 days ahead of the real clock, `old` lies 210 days back, past the
        // 90-day, 30-day and 2-week bounds, while `recent` lies one day back and inside all three.
        const QDateTime recent = now.addDays(-1);
        for (int n = 1; n <= 12; ++n) {
            const QString name = QStringLiteral("Downloads/old-%1.zip").arg(n);
            home.file(name, QByteArray(1'000, 'x')).modified(name, old);
        }
        // Two files that must not be counted: this one is old enough but sits in a subfolder, and
        // new.zip sits directly in Downloads but is recent. The card therefore stays at 12 files
        // of 1,000 bytes, 12 KB.
        home.file("Downloads/Sub/deeper.zip", QByteArray(1'000, 'x'))
            .modified("Downloads/Sub/deeper.zip", old);
        home.file("Downloads/new.zip", QByteArray(1'000, 'x')).modified("Downloads/new.zip", recent);
        // Recent on purpose: the large files card goes by size alone.
        home.file("Documents/big.bin", 150'000'000).modified("Documents/big.bin", recent);
        home.file("Desktop/Screenshot 2026-01-01 at 10.00.00.png", QByteArray(2'000, 'p'))
            .modified("Desktop/Screenshot 2026-01-01 at 10.00.00.png", old);
        home.file("Documents/setup.dmg", QByteArray(5'000, 'd')).modified("Documents/setup.dmg", old);
        // Too new for the two-week bound, so setup.dmg remains the one old installer, at 5 KB.
        home.file("Documents/fresh.pkg", QByteArray(5'000, 'd')).modified("Documents/fresh.pkg", recent);
        volumes->capacity = platform::VolumeCapacity { 500'000'000'000, 120'000'000'000 };
    }

    // Builds a provider over the named folders of the made-up home. Its clocks capture the
    // fixture, so the result must not outlive the test.
    LocalSuggestions provider(QStringList roots, CancellationFlag cancel = CancellationFlag::never())
    {
        QList<QUrl> urls;
        for (const QString &root : roots)
            urls.append(QUrl::fromLocalFile(home.path(root)));
        LocalSuggestions made(
            Scope(QUrl::fromLocalFile(home.root()), urls, {}, QUrl::fromLocalFile(home.path("Holding"))),
            [this] { return now; }, std::move(cancel));
        // The walk answers, whatever this machine's index holds.
        made.search.index = [](const QString &, const QString &, qint64, double) { return std::nullopt; };
        made.search.isIndexed = [](const QString &) { return false; };
        // The search runs on the real clock while the provider is given `now`. Counting its reads
        // shows later whether a search started at all.
        made.search.now = [this] {
            ++searchClockReads;
            return QDateTime::currentDateTimeUtc();
        };
        // Shared with the fixture, so a test can change the capacity or look at the read count
        // from outside.
        made.volumes = volumes;
        return made;
    }

    HomeBuilder home;
    const QDateTime now = QDateTime::currentDateTimeUtc().addDays(200);
    std::shared_ptr<FakeVolumes> volumes = std::make_shared<FakeVolumes>();
    std::atomic<int> searchClockReads = 0;
};

TEST_F(LocalSuggestionsTest, OffersACardForEachThingToActOn)
{
    // The provider is a temporary that lives until the full expression ends, so waitFor() finishes
    // the coroutine before its object is destroyed.
    const QList<SuggestionCard> cards
        = QCoro::waitFor(provider({ "Desktop", "Documents", "Downloads" }).suggestions());
    const QList<SuggestionCard> expected {
        { "forgotten-downloads", "Forgotten downloads", "12 KB",
          "12 files directly in Downloads not opened in 90 days", "arrow.down.circle",
          "Delete the files directly inside Downloads that have not been opened in 90 days" },
        { "large-files", "Large files", "150 MB", "1 file over 100 MB in Desktop, Documents and Downloads",
          "scalemass", "Find files larger than 100 MB" },
        { "old-screenshots", "Old screenshots", "2 KB", "1 screenshot older than 30 days",
          "camera.viewfinder", "Delete the screenshots older than 30 days" },
        { "old-installers", "Old installers", "5 KB",
          "1 installer (.dmg, .pkg, .deb, .rpm, .AppImage, .flatpak, .snap, .run) older than 2 weeks",
          "shippingbox", "Delete the installers older than 2 weeks" },
        { "free-space", "Free space", "120 GB", "free of 500 GB on this computer", "internaldrive",
          "How much disk space is free on this computer?" },
    };
    // Stops the test on a different count, since the loop indexes `expected` by the positions in
    // `cards`.
    ASSERT_EQ(cards.size(), expected.size());
    for (qsizetype i = 0; i < cards.size(); ++i)
        EXPECT_EQ(cards[i], expected[i])
            << cards[i].id.toStdString() << ": " << cards[i].detail.toStdString();
}

TEST_F(LocalSuggestionsTest, ASearchCutShortIsMarkedAndNothingFoundGivesNoCard)
{
    LocalSuggestions capped = provider({ "Downloads" });
    // The search stops at 3 of the 12 old files, so the card can promise only a lower bound: 3
    // files of 1,000 bytes, "Over 3 KB".
    capped.search.ceiling = 3;
    const QList<SuggestionCard> cards = capped.gather(now);
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_EQ(cards[0].id, QStringLiteral("forgotten-downloads"));
    EXPECT_EQ(cards[0].metric, QStringLiteral("Over 3 KB"));
    EXPECT_EQ(cards[0].detail,
              QStringLiteral("More than 3 files directly in Downloads not opened in 90 days"));

    // No folder named Downloads among the roots: no such card, the others stay.
    const QList<SuggestionCard> withoutDownloads = provider({ "Documents" }).gather(now);
    QStringList ids;
    for (const SuggestionCard &card : withoutDownloads)
        ids.append(card.id);
    // The old screenshot lies on the Desktop, outside these roots, so its card is missing too.
    EXPECT_EQ(ids, (QStringList { "large-files", "old-installers", "free-space" }));

    // Nothing to suggest and a volume that cannot be read.
    volumes->capacity.reset();
    home.folder("Empty");
    EXPECT_TRUE(QCoro::waitFor(provider({ "Empty" }).suggestions()).isEmpty());
}

TEST_F(LocalSuggestionsTest, ACancelledRequestSearchesNothing)
{
    CancellationFlag cancel;
    // Raised before the provider exists, so both counters below must still be at zero: no search
    // and no volume read.
    cancel.cancel();
    EXPECT_TRUE(QCoro::waitFor(provider({ "Downloads" }, cancel).suggestions()).isEmpty());
    EXPECT_EQ(searchClockReads, 0);
    EXPECT_EQ(volumes->reads, 0);
}

} // namespace
