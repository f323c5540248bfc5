// The photos card's grid, covers, buttons and requests, its reveal (who plays, once per result, the
// timeline on a clock moved by hand, the mosaic's tiles and layout), the photo tile's words, and the
// images card's heading and saved copies.
#include "OrvaneDesign/Reply/ImagesCard.h"
#include "OrvaneDesign/Reply/PhotosCard.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "tests/Support/QtPrinting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::design {
namespace {

// Fixed to US English so that the expected strings below, such as "+1,234" and "2:30 PM", don't
// depend on the language of the machine that runs the tests.
const QLocale worldPhotosUS(QStringLiteral("en_US"));

// Makes a result with matches m0, m1 and so on, and others o0, o1 and so on; the name stays
// "beach". The title is part of the key under which a reveal counts as played, so a test that
// cares about playing must pass a title of its own.
PhotosFound worldPhotosFound(int matches, int others, const QString &title = QStringLiteral("Beach photos"))
{
    PhotosFound found;
    found.title = title;
    found.name = QStringLiteral("beach");
    for (int i = 0; i < matches; ++i)
        found.matches.append({ QStringLiteral("m%1").arg(i) });
    for (int i = 0; i < others; ++i)
        found.others.append({ QStringLiteral("o%1").arg(i) });
    return found;
}

// A clock whose waits end only when the test moves it on.
class WorldPhotosClock final : public RevealClock {
public:
    // Holds a single wait and runs nothing itself; a second call before advance() replaces the
    // first callback.
    void wait(double seconds, std::function<void()> then) override
    {
        pending = seconds;
        m_then = std::move(then);
    }
    // After this, advance() returns false and elapsed stays as it was, because a dropped wait adds
    // no time.
    void stop() override { m_then = nullptr; }
    // Ends the wait in progress; false when none is.
    bool advance()
    {
        if (!m_then)
            return false;
        // Counts a wait in full and only when it ends, so elapsed is the exact length of the
        // timeline played so far.
        elapsed += pending;
        // The callback usually asks for the next wait, which fills m_then again. It is therefore
        // moved out and the member cleared before the call; clearing afterwards would throw the
        // new wait away and stall the timeline. A moved-from std::function has an unspecified
        // state, hence the explicit null.
        std::function<void()> then = std::move(m_then);
        m_then = nullptr;
        then();
        return true;
    }

    // Keeps the length of the latest wait even after that wait has ended or been stopped, so it
    // does not tell whether one is running.
    double pending = 0;
    double elapsed = 0;

private:
    std::function<void()> m_then;
};

// The cover's number includes the photo it lies on. With 10 matches and 4 tiles, three photos stay
// uncovered and the cover says 10 - 3 = 7; with 9 matches and 8 tiles it says 9 - 7 = 2. A cover
// therefore never says 1, and it is absent when the matches fit exactly, as with 4 or 8. An empty
// result still has one column.
TEST(PhotosCardTest, TheGridShowsFourOrEightWithACoverForTheRest)
{
    using Stage = PhotosCardWords::Stage;
    const struct {
        int matches;
        bool compact;
        qsizetype shown;
        int columns;
        std::optional<qint64> cover; // on the last tile shown
    } cases[] = {
        { 10, true, 4, 4, 7 },
        { 4, true, 4, 4, std::nullopt },
        { 9, false, 8, 4, 2 },
        { 8, false, 8, 4, std::nullopt },
        { 2, false, 2, 2, std::nullopt },
        { 0, false, 0, 1, std::nullopt },
    };
    for (const auto &each : cases) {
        const PhotosFound found = worldPhotosFound(each.matches, 0);
        const qsizetype shown = PhotosCardWords::shownCount(found, each.compact);
        EXPECT_EQ(shown, each.shown) << each.matches;
        EXPECT_EQ(PhotosCardWords::columns(shown), each.columns) << each.matches;
        // With nothing shown there is no last tile, and shown - 1 would be -1.
        if (shown > 0) {
            EXPECT_EQ(PhotosCardWords::more(shown - 1, shown, each.matches, Stage::settled), each.cover);
            // The cover belongs to the settled grid; the same tile has none while the reveal is
            // still narrowing.
            EXPECT_EQ(PhotosCardWords::more(shown - 1, shown, each.matches, Stage::narrowing), std::nullopt);
        }
        // With one tile the first is also the last, so the check that the first has no cover needs
        // at least two.
        if (shown > 1) {
            EXPECT_EQ(PhotosCardWords::more(0, shown, each.matches, Stage::settled), std::nullopt);
        }
    }
    // Checks that the map handed to the view carries the cover as well, here as ready text: ten
    // matches in a compact card put +7 on the fourth tile.
    const QVariantMap card
        = PhotosCardWords::card(worldPhotosFound(10, 0), true, false, false, false, worldPhotosUS);
    EXPECT_EQ(card.value("shown").toList().last().toMap().value("more").toString(), QStringLiteral("+7"));
    EXPECT_EQ(PhotoTileWords::moreText(1234, worldPhotosUS), QStringLiteral("+1,234"));
}

// Album and folder need the ask action, and album also disappears once the result has an album.
// Share needs the send action and is dropped when the result is fenced, while the fence leaves
// album and folder in place. The ids are compared as lists, so their order is checked too.
TEST(PhotosCardTest, ButtonsFollowTheActionsAndTheFence)
{
    const struct {
        bool album, ask, send, fenced;
        QStringList ids;
    } cases[] = {
        { false, true, true, false, { "album", "folder", "share" } },
        { true, true, true, false, { "folder", "share" } },
        { false, true, true, true, { "album", "folder" } },
        { false, false, true, false, { "share" } },
        { false, false, false, false, {} },
    };
    for (const auto &each : cases) {
        QStringList ids;
        for (const PhotosCardWords::Button &button :
             PhotosCardWords::buttons(each.album, each.ask, each.send, each.fenced))
            ids.append(button.id);
        EXPECT_EQ(ids, each.ids);
    }
    // Without the send action there is no share button, so index 0 is the album and index 1 the
    // folder.
    const QList<PhotosCardWords::Button> both = PhotosCardWords::buttons(false, true, false, false);
    EXPECT_EQ(both.at(0).shortLabel, QStringLiteral("Album"));
    EXPECT_EQ(both.at(1).longLabel, QStringLiteral("Copy to a New Folder"));
    // The second flag asks for the short form. Without an album it shortens "Open in Photos" to
    // "Photos"; with one, the short form still names the album.
    EXPECT_EQ(PhotosCardWords::openLabel(true, true), QStringLiteral("Open Album"));
    EXPECT_EQ(PhotosCardWords::openLabel(false, true), QStringLiteral("Photos"));
    EXPECT_EQ(PhotosCardWords::openLabel(false, false), QStringLiteral("Open in Photos"));
    EXPECT_EQ(PhotosCardWords::openHelp(true), QStringLiteral("Shows the album in Photos"));
}

// A request is lines joined by newlines: the wish, then the result's name, then one line with the
// id of each match. Ten matches are more than either grid size shows, so this proves that the
// request does not stop at the visible tiles. The three others must not appear in it.
TEST(PhotosCardTest, RequestsNameEveryMatch)
{
    const PhotosFound found = worldPhotosFound(10, 3);
    QStringList expected { QStringLiteral("make an album of them"), QStringLiteral("photos-named:beach") };
    for (int i = 0; i < 10; ++i)
        expected.append(QStringLiteral("photo:m%1").arg(i));
    EXPECT_EQ(PhotosCardWords::albumRequest(found), expected.join(u'\n'));
    // Both requests share everything after the first line, so only the wish is swapped.
    expected[0] = QStringLiteral("copy them to a new folder");
    EXPECT_EQ(PhotosCardWords::folderRequest(found), expected.join(u'\n'));
}

// The record of played results is reached through static calls and outlives any single card. Each
// result here gets its own title, so that a refusal comes from the condition being tested and not
// from an earlier play.
TEST(PhotosCardTest, OnlyNewResultsWithOthersAndMatchesAndNoAlbumPlay)
{
    PhotosFound withAlbum = worldPhotosFound(3, 3, QStringLiteral("Album result"));
    // Three matches and three others would play; the album alone prevents it.
    withAlbum.album = PhotoAlbum { QStringLiteral("A1"), QStringLiteral("Trip"), {} };
    EXPECT_FALSE(PhotosCardWords::shouldPlay(withAlbum));
    EXPECT_FALSE(PhotosCardWords::shouldPlay(worldPhotosFound(3, 0, QStringLiteral("No others"))));
    EXPECT_FALSE(PhotosCardWords::shouldPlay(worldPhotosFound(0, 3, QStringLiteral("No matches"))));

    const PhotosFound once = worldPhotosFound(3, 3, QStringLiteral("Played once"));
    // The key is the title, a bar and the match ids joined by commas. The others are not in it, so
    // a result that differs only in its others counts as already played.
    EXPECT_EQ(PhotosCardWords::revealKey(once), QStringLiteral("Played once|m0,m1,m2"));
    EXPECT_TRUE(PhotosCardWords::shouldPlay(once));
    PhotosCardWords::markPlayed(PhotosCardWords::revealKey(once));
    EXPECT_FALSE(PhotosCardWords::shouldPlay(once));
    // The same photos under a new title make a new key and play again.
    EXPECT_TRUE(PhotosCardWords::shouldPlay(worldPhotosFound(3, 3, QStringLiteral("Played once, renamed"))));
}

// The length is 0.06 s before the mosaic arrives, 0.65 s of gathering, 0.17 s for each lit match
// and 0.42 s more. Eight matches light six, so 0.06 + 0.65 + 6 * 0.17 + 0.42 = 2.15 s. A compact
// card lights at most four, which gives 1.81 s for ten matches; three matches light three and take
// 1.64 s.
TEST(PhotosCardTest, TheRevealPlaysItsTimelineOnce)
{
    const struct {
        int matches;
        bool compact;
        int lit;
        double seconds;
    } cases[] = {
        { 8, false, 6, 2.15 },
        { 3, false, 3, 0.06 + 0.65 + 3 * 0.17 + 0.42 },
        { 10, true, 4, 0.06 + 0.65 + 4 * 0.17 + 0.42 },
    };
    // Numbers the titles, so that no case meets a key an earlier case has already played.
    int made = 0;
    for (const auto &each : cases) {
        PhotoReveal reveal;
        auto clock = std::make_unique<WorldPhotosClock>();
        // Taken before ownership moves into the reveal. The pointer is valid only while the reveal
        // keeps this clock, which here is the rest of the loop body.
        WorldPhotosClock *hand = clock.get();
        reveal.setClock(std::move(clock));
        reveal.setCompact(each.compact);
        const RichResult result = RichResult::photos(
            worldPhotosFound(each.matches, 12, QStringLiteral("Timeline %1").arg(made++)));
        // Setting a fresh result puts the reveal at its first stage but does not run it; the waits
        // begin with start().
        reveal.setResult(heldResult(result));
        EXPECT_EQ(reveal.stageName(), QStringLiteral("gathering"));
        EXPECT_FALSE(reveal.arrived());
        reveal.start();
        ASSERT_TRUE(hand->advance()); // 0.06 s
        EXPECT_TRUE(reveal.arrived());
        EXPECT_EQ(reveal.spring(), (Spring { 0.5, 0.7 }));
        ASSERT_TRUE(hand->advance()); // 0.65 s
        EXPECT_EQ(reveal.stageName(), QStringLiteral("narrowing"));
        // Narrowing begins with no match lit; the lights come on during the waits that follow.
        EXPECT_EQ(reveal.lit(), 0);
        // Stops when the reveal settles or when no wait is left. A timeline that stalls then fails
        // the next check and does not loop forever.
        while (reveal.stageName() != QStringLiteral("settled") && hand->advance()) { }
        EXPECT_EQ(reveal.stageName(), QStringLiteral("settled"));
        EXPECT_EQ(reveal.lit(), each.lit);
        // The expected time is a sum of decimal fractions added in another order than the clock
        // adds them, so it can differ in the last bits.
        EXPECT_NEAR(hand->elapsed, each.seconds, 1e-9);
        EXPECT_EQ(reveal.spring(), (Spring { 0.55, 0.78 }));

        // The same result again starts settled.
        PhotoReveal again;
        // This is a new object with no clock and no start(), so it can only know from the shared
        // record that the result has played. It is settled and arrived as soon as it has the
        // result.
        again.setResult(heldResult(result));
        EXPECT_EQ(again.stageName(), QStringLiteral("settled"));
        EXPECT_TRUE(again.arrived());
    }
}

// Three ways past the timeline: cancelling midway, reduced motion, and a stage pinned from
// outside. None of them needs a clock to run to its end.
TEST(PhotosCardTest, ACancelledOrReducedRevealEndsSettledAtOnce)
{
    PhotoReveal cancelled;
    auto clock = std::make_unique<WorldPhotosClock>();
    WorldPhotosClock *hand = clock.get();
    cancelled.setClock(std::move(clock));
    cancelled.setResult(heldResult(RichResult::photos(worldPhotosFound(5, 5, QStringLiteral("Cancelled")))));
    cancelled.start();
    ASSERT_TRUE(hand->advance());
    // One wait has ended, so the mosaic has arrived but narrowing has not begun and nothing is lit
    // yet.
    cancelled.cancel();
    EXPECT_EQ(cancelled.stageName(), QStringLiteral("settled"));
    // Cancelling jumps to the final count and does not keep the zero reached so far; five matches
    // are under the limit of six, so all five are lit.
    EXPECT_EQ(cancelled.lit(), 5);
    // The wait that was pending must be dropped, or its callback would carry on a reveal that has
    // already settled.
    EXPECT_FALSE(hand->advance());

    PhotoReveal reduced;
    // Nobody advances this clock, so the settled stage below has to come from start() itself.
    reduced.setClock(std::make_unique<WorldPhotosClock>());
    reduced.setReduceMotion(true);
    reduced.setResult(heldResult(RichResult::photos(worldPhotosFound(5, 5, QStringLiteral("Reduced")))));
    // Even under reduced motion a new result waits for start(); setting it does not settle the
    // reveal.
    EXPECT_FALSE(reduced.arrived());
    reduced.start();
    EXPECT_EQ(reduced.stageName(), QStringLiteral("settled"));
    EXPECT_FALSE(reduced.arrived()); // the mosaic never came in
    EXPECT_EQ(reduced.spring(), (Spring { 0.2, 1.0 }));

    PhotoReveal pinned;
    // Set before the result, and it holds through start(): the reveal stays in narrowing where a
    // free one would begin with gathering.
    pinned.setPinned(QStringLiteral("narrowing"));
    pinned.setCompact(true);
    pinned.setResult(heldResult(RichResult::photos(worldPhotosFound(9, 5, QStringLiteral("Pinned")))));
    pinned.start();
    EXPECT_EQ(pinned.stageName(), QStringLiteral("narrowing"));
    EXPECT_EQ(pinned.lit(), 6); // six also in a compact answer
    EXPECT_TRUE(pinned.arrived());
}

// A full mosaic has 18 tiles with at most 6 matches, a compact one 12 with 4. Others fill what the
// matches leave: 1 match takes 17 others, and 9 matches with 30 others are cut to 6 and 12. The
// usual places are 1, 5, 6, 10, 14 and 15. In the two small mixed cases the matches sit together
// in the middle: 2 among 5 tiles start at (5 - 2) / 2 = 1, and 6 among 7 start at 0.
TEST(PhotosCardTest, TheMosaicSpreadsTheMatchesAmongTheOthers)
{
    const struct {
        int matches, others;
        bool compact;
        QList<qsizetype> at;
        qsizetype count;
    } cases[] = {
        { 6, 12, false, { 1, 5, 6, 10, 14, 15 }, 18 },
        { 4, 8, true, { 1, 5, 6, 10 }, 12 },
        { 6, 1, false, { 0, 1, 2, 3, 4, 5 }, 7 },
        { 1, 17, false, { 1 }, 18 },
        { 2, 3, false, { 1, 2 }, 5 },
        { 0, 4, false, {}, 4 },
        { 9, 30, false, { 1, 5, 6, 10, 14, 15 }, 18 },
    };
    for (const auto &each : cases) {
        const QList<PhotosCardWords::GridTile> tiles
            = PhotosCardWords::sceneTiles(worldPhotosFound(each.matches, each.others), each.compact);
        QList<qsizetype> at;
        for (qsizetype i = 0; i < tiles.size(); ++i)
            if (tiles.at(i).isMatch)
                at.append(i);
        EXPECT_EQ(at, each.at) << each.matches << " among " << each.others;
        EXPECT_EQ(tiles.size(), each.count) << each.matches << " among " << each.others;
    }
}

// A row holds up to six tiles with gaps of 6, and the side is the smaller of what width and height
// allow. For 18 tiles in 498 by 300 the width gives (498 - 5 * 6) / 6 = 78 and the height (300 - 2
// * 6) / 3 = 96, so 78 wins. In 40 by 20 neither leaves 8, so the floor of 8 applies and the tiles
// overflow the space. No tiles count as one row and one column, which avoids dividing by zero.
TEST(PhotosCardTest, TheMosaicLaysOutRowsColumnsAndAFloor)
{
    const struct {
        qsizetype tiles;
        double width, height;
        int rows, columns;
        double side;
    } cases[] = {
        { 18, 498, 300, 3, 6, 78 }, { 5, 500, 300, 1, 5, 95.2 }, { 12, 300, 300, 2, 6, 45 },
        { 18, 40, 20, 3, 6, 8 },    { 0, 100, 100, 1, 1, 100 },
    };
    for (const auto &each : cases) {
        const PhotosCardWords::Mosaic mosaic = PhotosCardWords::mosaic(each.tiles, each.width, each.height);
        EXPECT_EQ(mosaic.rows, each.rows) << each.tiles;
        EXPECT_EQ(mosaic.columns, each.columns) << each.tiles;
        EXPECT_NEAR(mosaic.side, each.side, 1e-9) << each.tiles;
    }
    const PhotosCardWords::Mosaic mosaic = PhotosCardWords::mosaic(18, 500, 300);
    // Tiles of 78.33 in 6 columns fill the width; 3 rows of them are centred in the height.
    EXPECT_NEAR(mosaic.tile(0).x(), 0, 1e-9);
    // Three rows take 3 * 78.33 = 235 and their two gaps 12, so 53 of the 300 are left and the
    // first row starts at 26.5.
    EXPECT_NEAR(mosaic.tile(0).y(), (300 - 3 * (470.0 / 6) - 12) / 2, 1e-9);
    // Tile 6 is the first of the second row, one side and one gap below tile 0.
    EXPECT_NEAR(mosaic.tile(6).y() - mosaic.tile(0).y(), 470.0 / 6 + 6, 1e-9);
    EXPECT_EQ(PhotosCardWords::counter(1, worldPhotosUS), QStringLiteral("1 match"));
    EXPECT_EQ(PhotosCardWords::counter(3, worldPhotosUS), QStringLiteral("3 matches"));
}

// Seconds are rounded before they are split, so 59.5 becomes 1:00 and never 0:60. Minutes run on
// past an hour: 3725 s is 62 * 60 + 5. Negative, NaN and infinite lengths read 0:00, while a
// finite but huge one stops at a ceiling, since 1e300 is far beyond any 64-bit integer.
TEST(PhotoTileTest, DurationsAndSpokenLabels)
{
    const struct {
        double seconds;
        const char *text;
    } cases[] = {
        { 59.4, "0:59" },
        { 59.5, "1:00" },
        { 75.4, "1:15" },
        { 3725, "62:05" },
        { 0, "0:00" },
        { -3, "0:00" },
        { std::numeric_limits<double>::quiet_NaN(), "0:00" },
        { std::numeric_limits<double>::infinity(), "0:00" },
        { 1e300, "5256000000:00" },
    };
    for (const auto &each : cases)
        EXPECT_EQ(PhotoTileWords::durationText(each.seconds), QString::fromLatin1(each.text)) << each.seconds;

    // Without a creation date the label is just the kind, with no comma or empty date after it.
    PhotosFound::Photo video { QStringLiteral("v") };
    video.isVideo = true;
    EXPECT_EQ(PhotoTileWords::spokenLabel(video, worldPhotosUS, QTimeZone::utc()), QStringLiteral("Video"));
    PhotosFound::Photo photo { QStringLiteral("p") };
    photo.created = QDateTime::fromString(QStringLiteral("2025-06-03T14:30:00Z"), Qt::ISODate);
    // The zone is passed in, so 14:30 UTC stays 2:30 wherever the test runs. The character before
    // PM is the narrow no-break space of the US English time format, not a plain space.
    EXPECT_EQ(PhotoTileWords::spokenLabel(photo, worldPhotosUS, QTimeZone::utc()),
              QStringLiteral("Photo, June 3, 2025, 2:30\u202FPM"));
}

// The gaps come off first and the rest is shared: (400 - 3 * 8) / 4 = 94. A count of 0 is treated
// as 1. At a width of 20 the gaps alone take 24, so the column falls back to the minimum of 10, as
// it does for an infinite width.
TEST(PhotosCardTest, GridColumnsShareTheWidth)
{
    const struct {
        int count;
        double spacing, width, column;
    } cases[] = {
        { 4, 8, 400, 94 },
        { 1, 8, 400, 400 },
        { 0, 8, 400, 400 },
        { 4, 8, 20, 10 },
        { 2, 10, std::numeric_limits<double>::infinity(), 10 },
    };
    for (const auto &each : cases)
        EXPECT_DOUBLE_EQ(repeatedGridColumns(each.count, each.spacing).columnWidth(each.width), each.column)
            << each.count << " in " << each.width;
    // Column 2 starts after two columns and two gaps: 2 * (94 + 8) = 204.
    EXPECT_DOUBLE_EQ(repeatedGridColumns(4, 8).x(2, 400), 204);
}

// ---- Images card

TEST(ImagesCardTest, TheHeadingSaysWhatWasMade)
{
    // The heading speaks to the user, so "my" turns into "your" and a leading "Us" into "you". The
    // style is named only when the images did not come from the sheet. One image reads "An image",
    // and any other count, zero included, is a number with the plural.
    const struct {
        QStringList files;
        const char *words;
        ImageStyle style;
        bool fromSheet;
        const char *title;
    } cases[] = {
        { { "/a.png", "/b.png" },
          "a cat on my sofa",
          ImageStyle::sketch,
          false,
          "2 images of a cat on your sofa, in sketch style" },
        { { "/a.png" }, "a lighthouse", ImageStyle::animation, true, "An image of a lighthouse" },
        { { "/a.png" },
          "Us at the beach",
          ImageStyle::illustration,
          false,
          "An image of you at the beach, in illustration style" },
        { {}, "nothing", ImageStyle::sketch, true, "0 images of nothing" },
    };
    for (const auto &each : cases)
        EXPECT_EQ(ImagesCardWords::title({ QString::fromUtf8(each.words), each.style, each.files,
                                           std::nullopt, each.fromSheet }),
                  QString::fromUtf8(each.title));
    EXPECT_EQ(ImagesCardWords::columns(1), 1);
    EXPECT_EQ(ImagesCardWords::columns(3), 2);
    // Only a single image gets one column; an empty result keeps two.
    EXPECT_EQ(ImagesCardWords::columns(0), 2);
}

// One card goes through three hosts in turn, and its own record carries over between them. Each of
// the first two parts must therefore end with no copy remembered, or the checks after it would see
// the old one.
TEST(ImagesCardTest, SavingAndUndoFollowTheHostOrTheCardsOwnRecord)
{
    const ImagesMade made { QStringLiteral("a boat"),
                            ImageStyle::sketch,
                            { QStringLiteral("/made/boat.png") },
                            std::nullopt,
                            false };
    const QString path = QStringLiteral("/made/boat.png");
    const QUrl copy = QUrl::fromLocalFile(QStringLiteral("/home/u/Pictures/Orvane/boat.png"));

    // The host saves but does not keep what it saved: the card remembers.
    QList<QUrl> removed;
    ReplyActions remembering;
    remembering.saveImage = [&](const QUrl &, const QString &words) {
        EXPECT_EQ(words, QStringLiteral("a boat"));
        return std::optional<QUrl>(copy);
    };
    // This host has no savedImage, and that absence is what makes the card keep its own record.
    remembering.unsaveImage = [&](const QUrl &url) { removed.append(url); };
    ReplyActionsValue rememberingValue(remembering);
    ImagesCardState card;
    card.setActions(&rememberingValue);
    card.setResult(heldResult(RichResult::images(made)));
    EXPECT_FALSE(card.card().value("pictures").toList().first().toMap().value("saved").toBool());
    card.save(path);
    EXPECT_EQ(card.savedCopy(path), copy);
    EXPECT_TRUE(card.card().value("pictures").toList().first().toMap().value("saved").toBool());
    card.undoSave(path);
    // Undo hands the host the address of the saved copy, not that of the original picture, which
    // must stay.
    EXPECT_EQ(removed, QList<QUrl> { copy });
    EXPECT_EQ(card.savedCopy(path), std::nullopt);

    // A save that made nothing changes nothing.
    ReplyActions failing;
    failing.saveImage = [](const QUrl &, const QString &) { return std::optional<QUrl>(); };
    ReplyActionsValue failingValue(failing);
    // Swaps the host on the same card; nothing is remembered at this point because the undo above
    // cleared it.
    card.setActions(&failingValue);
    card.save(path);
    EXPECT_EQ(card.savedCopy(path), std::nullopt);

    // The host that keeps its saves is asked every time, and the card records nothing.
    std::optional<QUrl> hostCopy;
    ReplyActions keeping;
    keeping.saveImage = [&](const QUrl &, const QString &) {
        hostCopy = copy;
        return hostCopy;
    };
    // With this callback the host's answer decides what counts as saved, and the card asks for it
    // anew after the save and after the undo.
    keeping.savedImage = [&](const QUrl &) { return hostCopy; };
    ReplyActionsValue keepingValue(keeping);
    card.setActions(&keepingValue);
    card.save(path);
    EXPECT_EQ(card.savedCopy(path), copy);
    // A second record in the card could disagree with the host's, so it must stay empty.
    EXPECT_TRUE(card.remembered().isEmpty());
    // Undo without `unsaveImage`: the host still reports its copy.
    card.undoSave(path);
    EXPECT_EQ(card.savedCopy(path), copy);
}

// The content decides whether image bytes are offered, not the file's extension: notes.png holds
// plain text and gets its address only. The address is there in all three cases, even for a file
// that does not exist.
TEST(ImagesCardTest, TheClipboardGetsThePicturesBytesOrItsAddress)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("made.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png, "PNG"));
    const QString text = folder.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the buffered text, so the bytes are on disk before clipboardData() looks at
    // the file.
    file.close();

    // The caller owns the returned data as long as it is not handed to the clipboard, hence the
    // unique_ptr.
    const std::unique_ptr<QMimeData> picture(ImagesCardWords::clipboardData(QUrl::fromLocalFile(png)));
    EXPECT_TRUE(picture->hasFormat(QStringLiteral("image/png")));
    EXPECT_EQ(picture->urls(), QList<QUrl> { QUrl::fromLocalFile(png) });
    const std::unique_ptr<QMimeData> other(ImagesCardWords::clipboardData(QUrl::fromLocalFile(text)));
    EXPECT_FALSE(other->hasFormat(QStringLiteral("image/png")));
    EXPECT_EQ(other->urls(), QList<QUrl> { QUrl::fromLocalFile(text) });
    const std::unique_ptr<QMimeData> missing(
        ImagesCardWords::clipboardData(QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.png")))));
    // Compares the whole list of formats, so an empty image entry for the missing file would fail
    // here.
    EXPECT_EQ(missing->formats(), QStringList { QStringLiteral("text/uri-list") });
}

} // namespace
} // namespace orvane::design
