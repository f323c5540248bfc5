// The thumbnail cache against a maker the test answers by hand: pixel steps, one making per key,
// waiters that stop waiting, remembered absence, trimming to 90 % of the limits, the best picture of a
// path, and the shaping of pictures into squares.
#include "OrvaneDesign/Files/ThumbnailCache.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

using Key = ThumbnailCache::Key;

// Records each call instead of making a picture, so a test decides when and with what a making
// ends by calling the stored done. A making's index is the order in which it was asked for.
class HandMaker final : public ThumbnailMaking {
public:
    struct Making {
        QString path;
        int pixels = 0;
        bool iconMode = false;
        // A copy of the flag passed to make(); it shows a cancellation that comes after the call,
        // which the cancelling test relies on.
        CancellationFlag cancel;
        Done done;
    };

    void make(const QUrl &file, int pixels, bool iconMode, CancellationFlag cancel, Done done) override
    {
        makings.append({ file.toLocalFile(), pixels, iconMode, cancel, std::move(done) });
    }

    QList<Making> makings;
};

// Uses four bytes per pixel, which the byte counts below rest on: 64×64 gives 16,384 bytes.
QImage picture(int width, int height, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// An empty image alone is ambiguous: it may mean no answer yet or an answer without a picture. The
// came flag tells the two apart.
struct Answer {
    bool came = false;
    std::optional<QImage> image;
};

// Each test gets a fresh fixture, so its makings start at index 0 and its cache starts empty.
class ThumbnailCacheTest : public ::testing::Test {
protected:
    // Declared before the cache because members are initialised in order and the cache is built
    // from it.
    std::shared_ptr<HandMaker> maker = std::make_shared<HandMaker>();
    // Limits of 1,000,000 bytes and 10 entries; with the small pictures used here the entry limit
    // is reached first.
    ThumbnailCache cache { maker, 1'000'000, 10 };

    // The callback holds a reference to the answer, so that object must live until the request is
    // answered or cancelled.
    QUuid ask(const Key &key, Answer &answer)
    {
        return cache.request(key, [&answer](std::optional<QImage> image) {
            answer.came = true;
            answer.image = std::move(image);
        });
    }

    // Answers the making and waits until the cache has taken the answer in.
    void answer(int making, ThumbnailMade made)
    {
        // Read before done is called, so that the wait cannot miss a rise that happens at once.
        // The count must rise for an absence and for notNow() too, since both are passed through
        // here.
        const int before = cache.generated();
        maker->makings[making].done(std::move(made));
        EXPECT_TRUE(QTest::qWaitFor([&] { return cache.generated() > before; }, 5000));
    }

    // No modification time is given, so two calls with the same path and pixels yield equal keys.
    static Key icon(const QString &path, qint64 pixels = 64)
    {
        return Key::make(path, std::nullopt, pixels, true, false);
    }
};

TEST_F(ThumbnailCacheTest, KeysRoundUpToThePixelSteps)
{
    // Covers both ends and the edges between steps: 32 stays 32 while 33 goes to 64, negative and
    // zero sizes take the smallest step, and 5000 is held at 1024.
    const std::pair<qint64, qint64> steps[] = { { -5, 32 }, { 0, 32 },    { 1, 32 },     { 32, 32 },
                                                { 33, 64 }, { 500, 512 }, { 513, 1024 }, { 5000, 1024 } };
    for (const auto &[asked, step] : steps)
        EXPECT_EQ(Key::make(QStringLiteral("/a"), std::nullopt, asked, false, false).pixels, step) << asked;
    // The modification time is part of the key: one second's difference makes another key, so a
    // changed file does not match its old entry.
    const QDateTime then = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    EXPECT_NE(Key::make(QStringLiteral("/a"), then, 64, false, false),
              Key::make(QStringLiteral("/a"), then.addSecs(1), 64, false, false));
}

TEST_F(ThumbnailCacheTest, OneMakingServesEveryWaiterAndLaterRequestsHitTheCache)
{
    Answer first, second, third;
    const Key key = icon(QStringLiteral("/h/a.png"));
    ask(key, first);
    ask(key, second);
    ASSERT_EQ(maker->makings.size(), 1);
    EXPECT_EQ(cache.flightCount(), 1);
    answer(0, picture(64, 64));
    EXPECT_TRUE(first.came && second.came);
    EXPECT_EQ(first.image->size(), QSize(64, 64));
    EXPECT_EQ(cache.generated(), 1);
    EXPECT_EQ(cache.flightCount(), 0);
    ask(key, third);
    EXPECT_TRUE(third.came) << "a cached key answers at once";
    EXPECT_EQ(maker->makings.size(), 1);
    EXPECT_EQ(cache.bytesHeld(), 64 * 64 * 4);
}

TEST_F(ThumbnailCacheTest, AWaiterThatStopsLeavesTheOthersAndTheLastOneStopsTheMaking)
{
    Answer first, second;
    const Key key = icon(QStringLiteral("/h/a.png"));
    const QUuid firstRequest = ask(key, first);
    ask(key, second);
    // The cancelled waiter is answered with no picture inside this call; the checks below run
    // without waiting for events.
    cache.cancel(firstRequest);
    EXPECT_TRUE(first.came);
    EXPECT_FALSE(first.image);
    EXPECT_FALSE(second.came);
    EXPECT_FALSE(maker->makings[0].cancel.isCancelled());
    answer(0, picture(64, 64));
    EXPECT_TRUE(second.came && second.image);
    EXPECT_EQ(cache.entryCount(), 1);

    Answer third, fourth;
    const Key other = icon(QStringLiteral("/h/b.png"));
    const QUuid thirdRequest = ask(other, third);
    const QUuid fourthRequest = ask(other, fourth);
    cache.cancel(thirdRequest);
    cache.cancel(fourthRequest);
    cache.cancel(fourthRequest); // already answered: nothing happens
    EXPECT_TRUE(maker->makings[1].cancel.isCancelled());
    EXPECT_EQ(cache.flightCount(), 0);
    // The making ends anyway: its picture is not stored and nobody is answered again.
    maker->makings[1].done(picture(64, 64));
    // A fixed wait, since a dropped picture gives no sign to wait for; it lets any queued work run
    // before the counts are checked.
    QTest::qWait(50);
    EXPECT_EQ(cache.entryCount(), 1);
    EXPECT_FALSE(cache.cachedImage(other).has_value());
}

TEST_F(ThumbnailCacheTest, AFileWithoutPictureIsRemembered)
{
    Answer first, second;
    const Key key = icon(QStringLiteral("/h/none"));
    EXPECT_FALSE(cache.cachedImage(key).has_value()) << "not cached";
    ask(key, first);
    answer(0, std::nullopt);
    EXPECT_TRUE(first.came && !first.image);
    // Two optionals are nested: the outer one says whether the key is cached, the inner one
    // whether the file has a picture.
    const ThumbnailCache::Cached cached = cache.cachedImage(key);
    ASSERT_TRUE(cached.has_value()) << "cached, as an absence";
    EXPECT_FALSE(cached->has_value());
    // A remembered absence is charged 64 bytes although it holds no pixels, so absences count
    // towards the byte limit too.
    EXPECT_EQ(cache.bytesHeld(), 64);
    ask(key, second);
    EXPECT_TRUE(second.came && !second.image);
    EXPECT_EQ(maker->makings.size(), 1);
}

TEST_F(ThumbnailCacheTest, NothingThisTimeIsNotRememberedAsNoPicture)
{
    // A helper past its time limit says nothing about the file: the waiters get none, nothing is
    // stored, and the next request makes the picture again.
    Answer first, second;
    const Key key = icon(QStringLiteral("/h/slow.png"));
    ask(key, first);
    answer(0, ThumbnailMade::notNow());
    EXPECT_TRUE(first.came && !first.image);
    EXPECT_FALSE(cache.cachedImage(key).has_value());
    EXPECT_EQ(cache.entryCount(), 0);
    ask(key, second);
    ASSERT_EQ(maker->makings.size(), 2);
    answer(1, picture(64, 64));
    EXPECT_TRUE(second.came && second.image);
}

TEST_F(ThumbnailCacheTest, TrimmingDropsTheLeastRecentlyUsedDownToNinetyPercent)
{
    // Ten entries allowed: the eleventh store trims to nine.
    for (int i = 0; i < 10; ++i) {
        Answer answered;
        ask(icon(QStringLiteral("/h/%1").arg(i)), answered);
        answer(i, picture(4, 4));
    }
    EXPECT_EQ(cache.entryCount(), 10);
    // Reading through cachedImage() counts as a use, which leaves /h/1 and /h/2 as the oldest
    // entries.
    ASSERT_TRUE(cache.cachedImage(icon(QStringLiteral("/h/0"))).has_value()); // now the most recent use
    Answer last;
    ask(icon(QStringLiteral("/h/10")), last);
    // Eleven entries exceed ten, so two are dropped to reach nine, the new one included.
    answer(10, picture(4, 4));
    EXPECT_EQ(cache.entryCount(), 9);
    for (const char *gone : { "/h/1", "/h/2" })
        EXPECT_FALSE(cache.cachedImage(icon(QString::fromLatin1(gone))).has_value()) << gone;
    for (const char *kept : { "/h/0", "/h/3", "/h/10" })
        EXPECT_TRUE(cache.cachedImage(icon(QString::fromLatin1(kept))).has_value()) << kept;
    EXPECT_EQ(cache.bytesHeld(), 9 * 4 * 4 * 4);

    // By bytes: a limit of 1,000 bytes holds one 10×10 picture (400 bytes) twice, not three times.
    ThumbnailCache small(maker, 1'000, 100);
    // The maker is shared with the first cache, which has already asked for eleven pictures, so
    // the indices here go on from 11.
    const int start = int(maker->makings.size());
    for (int i = 0; i < 3; ++i) {
        small.request(icon(QStringLiteral("/s/%1").arg(i)), [](std::optional<QImage>) {});
        const int before = small.generated();
        maker->makings[start + i].done(picture(10, 10));
        ASSERT_TRUE(QTest::qWaitFor([&] { return small.generated() > before; }, 5000));
    }
    // The third picture brings the total to 1,200 bytes, over 1,000. Trimming aims at 900, and
    // dropping one picture leaves 800.
    EXPECT_EQ(small.entryCount(), 2);
    EXPECT_LE(small.bytesHeld(), 900);
}

TEST_F(ThumbnailCacheTest, BestImagePrefersContentThenSize)
{
    const QString path = QStringLiteral("/h/p.jpg");
    Answer a, b, c;
    // The largest picture is stored first as an icon, so neither size alone nor the order of
    // storing the icon can explain the result below.
    ask(icon(path, 256), a);
    answer(0, picture(256, 256, Qt::blue));
    ASSERT_TRUE(cache.bestImage(path));
    EXPECT_EQ(cache.bestImage(path)->width(), 256);
    ask(Key::make(path, std::nullopt, 64, false, true), b);
    answer(1, picture(64, 64, Qt::green));
    ask(Key::make(path, std::nullopt, 128, false, true), c);
    answer(2, picture(128, 128, Qt::green));
    ASSERT_TRUE(cache.bestImage(path));
    // Two rules show at once: 128 beats the 256 icon because it is content, and beats the 64
    // content picture because it is larger.
    EXPECT_EQ(cache.bestImage(path)->width(), 128) << "content wins over a larger icon";
    EXPECT_FALSE(cache.bestImage(QStringLiteral("/h/other")).has_value());
    EXPECT_EQ(maker->makings[1].pixels, 64) << "a page is asked for at its own pixels";
}

TEST_F(ThumbnailCacheTest, AFilledSquareIsAskedAtTwiceThePixelsAndScaledDown)
{
    Answer filled;
    // Both flags are false here, which selects the filled square; the content keys of the test
    // above set the last one and are not doubled.
    ask(Key::make(QStringLiteral("/h/wide.jpg"), std::nullopt, 64, false, false), filled);
    ASSERT_EQ(maker->makings.size(), 1);
    EXPECT_EQ(maker->makings[0].pixels, 128);
    EXPECT_FALSE(maker->makings[0].iconMode);
    // The centred 100×100 part of this picture is cut out and scaled down to 64×64.
    answer(0, picture(300, 100));
    ASSERT_TRUE(filled.image);
    EXPECT_EQ(filled.image->size(), QSize(64, 64));
}

TEST(ThumbnailShapingTest, SquaresAroundInkAndCentredSquares)
{
    // A white page with a dark block at x 30…49, y 40…59: the square around it, padded by 4.
    QImage page = picture(100, 150, Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&page);
        painter.fillRect(QRect(30, 40, 20, 20), Qt::black);
    }
    const QImage cut = ThumbnailCache::cutToInk(page);
    // The block is 20 wide and padding by 4 on both sides gives 28; 30 % of the width of 100 is
    // 30, which is larger and wins.
    EXPECT_EQ(cut.size(), QSize(30, 30)) << "the side is at least 30 % of the width";
    EXPECT_EQ(cut.pixelColor(15, 15), QColor(Qt::black));
    EXPECT_EQ(cut.pixelColor(0, 0), QColor(Qt::white));
    // No ink: the top-left square.
    const QImage blank = ThumbnailCache::cutToInk(picture(100, 150, Qt::white));
    // The side is the page's width, the shorter of 100 and 150.
    EXPECT_EQ(blank.size(), QSize(100, 100));
    // Too small to look at: unchanged.
    EXPECT_EQ(ThumbnailCache::cutToInk(picture(8, 20)).size(), QSize(8, 20));

    QImage wide = picture(300, 100, Qt::red);
    {
        QPainter painter(&wide);
        // Blue fills exactly the centred square: (300 − 100) / 2 = 100, so it starts at x 100. A
        // cut from either end would show red.
        painter.fillRect(QRect(100, 0, 100, 100), Qt::blue);
    }
    const QImage square = ThumbnailCache::squareScaled(wide, 64);
    EXPECT_EQ(square.size(), QSize(64, 64));
    EXPECT_EQ(square.pixelColor(32, 32), QColor(Qt::blue)) << "the centred square";
    EXPECT_EQ(ThumbnailCache::squareScaled(wide, 512).size(), QSize(100, 100)) << "never scaled up";
    const QImage same = picture(64, 64);
    // Equal cache keys mean that the same image data came back: a square already at the asked size
    // is neither copied nor rescaled.
    EXPECT_EQ(ThumbnailCache::squareScaled(same, 64).cacheKey(), same.cacheKey());
}

} // namespace
} // namespace orvane::design
