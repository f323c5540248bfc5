// The changes gallery: sorting changes into move and rename groups, the budget cut, what shows with and
// without "Show all", the words of tiles and rows, the thumbnail keys, and the thumbnail preload against
// a cache whose maker the test answers by hand and a clock the test moves.
#include "OrvaneDesign/Reply/ChangesCard.h"

#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/Support/QtPrinting.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

using Kind = Change::Kind;
using namespace std::chrono_literals;

// Each change gets its own id, because put-back tests and the restorable set tell changes apart by
// id and not by path. An empty summary is replaced by "Did something", the text that titles fall
// back on when there is no full path.
Change changeOf(Kind kind, QString path, std::optional<QString> from = std::nullopt, QString summary = {})
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = kind;
    change.path = std::move(path);
    change.from = std::move(from);
    change.summary = summary.isEmpty() ? QStringLiteral("Did something") : std::move(summary);
    return change;
}

// Setting `item` is what makes the gallery list this change as a row instead of a file tile. The
// path is a pseudo path and is the same for each item built here; only the ids differ.
Change itemChange(const QString &kind, const QString &domain = QStringLiteral("calendar"))
{
    Change change
        = changeOf(Kind::created, QStringLiteral("calendar:1"), std::nullopt, QStringLiteral("Added it"));
    change.item = ItemReference { domain, kind, QStringLiteral("1") };
    return change;
}

// Keeps the order of the input, since the tests compare order as well as membership.
QStringList pathsOf(const QList<Change> &changes)
{
    QStringList paths;
    for (const Change &change : changes)
        paths.append(change.path);
    return paths;
}

// "from→to: a b | folder: c | others: d" for comparing groupings at a glance.
QString changesLayout(const ChangeGroups &groups)
{
    QStringList parts;
    // Moves are written first, then renames, then the rest, whatever order the changes had in the
    // input. Within a group the input order is kept.
    for (const ChangeGroups::Move &move : groups.moves)
        parts.append(move.identity() + u": " + pathsOf(move.changes).join(u' '));
    for (const ChangeGroups::Rename &rename : groups.renames)
        parts.append(rename.folder + u": " + pathsOf(rename.changes).join(u' '));
    // Written even when empty, which is why expected layouts with no other changes still end in
    // "others: ".
    parts.append(u"others: " + pathsOf(groups.others).join(u' '));
    return parts.join(QStringLiteral(" | "));
}

TEST(ChangesCardTest, GroupsMovesAndRenames)
{
    // Both strings look like "Café", but the first has one code point for the accented letter and
    // the second an "e" followed by a combining accent. They compare as different strings, so
    // normalising them before grouping would merge two folders.
    const QString nfc = QStringLiteral("/h/Caf\u00E9");
    const QString nfd = QStringLiteral("/h/Cafe\u0301");
    // A move is grouped by its pair of source and destination folders, and needs two full paths in
    // different folders. A rename is grouped by its folder, and needs to have stayed in it. A
    // change that misses its condition falls to the others and is not dropped, so the layouts
    // account for each input change.
    const struct {
        const char *name;
        QList<Change> changes;
        QString layout;
    } cases[] = {
        { "one pair apart in the input is one group, in input order",
          { changeOf(Kind::moved, "/h/B/a", "/h/A/a"), changeOf(Kind::created, "/h/new"),
            changeOf(Kind::moved, "/h/B/b", "/h/A/b") },
          "/h/A→/h/B: /h/B/a /h/B/b | others: /h/new" },
        { "one source to two destinations makes two groups",
          { changeOf(Kind::moved, "/h/B/a", "/h/A/a"), changeOf(Kind::moved, "/h/C/b", "/h/A/b") },
          "/h/A→/h/B: /h/B/a | /h/A→/h/C: /h/C/b | others: " },
        { "a move inside one folder and a rename that changed folder are others",
          { changeOf(Kind::moved, "/h/A/b", "/h/A/a"), changeOf(Kind::renamed, "/h/B/b", "/h/A/a") },
          "others: /h/A/b /h/B/b" },
        { "renames in one folder group by that folder",
          { changeOf(Kind::renamed, "/h/A/x", "/h/A/a"), changeOf(Kind::renamed, "/h/D/y", "/h/D/d"),
            changeOf(Kind::renamed, "/h/A/z", "/h/A/c") },
          "/h/A: /h/A/x /h/A/z | /h/D: /h/D/y | others: " },
        { "no former path, a pseudo path or a relative former path are others",
          { changeOf(Kind::moved, "/h/B/a"), changeOf(Kind::moved, "system:balance", "/h/A/a"),
            changeOf(Kind::moved, "/h/B/c", "A/c") },
          "others: /h/B/a system:balance /h/B/c" },
        { "kinds other than moves and renames are others, even with a former path",
          { changeOf(Kind::copied, "/h/B/a", "/h/A/a") },
          "others: /h/B/a" },
        { "one accented folder written two ways stays two folders",
          { changeOf(Kind::moved, "/h/B/a", nfc + "/a"), changeOf(Kind::moved, "/h/B/b", nfd + "/b") },
          nfc + "→/h/B: /h/B/a | " + nfd + "→/h/B: /h/B/b | others: " },
    };
    for (const auto &one : cases)
        EXPECT_EQ(changesLayout(ChangeGroups(one.changes)), one.layout) << one.name;
}

TEST(ChangesCardTest, BudgetCut)
{
    // Seven changes in the order the cut spends its budget: three moves from A to B, one from A to
    // C, one rename in D, then two others.
    const ChangeGroups groups(
        { changeOf(Kind::moved, "/h/B/1", "/h/A/1"), changeOf(Kind::moved, "/h/B/2", "/h/A/2"),
          changeOf(Kind::moved, "/h/B/3", "/h/A/3"), changeOf(Kind::moved, "/h/C/4", "/h/A/4"),
          changeOf(Kind::renamed, "/h/D/y", "/h/D/x"), changeOf(Kind::created, "/h/n1"),
          changeOf(Kind::created, "/h/n2") });
    // The budget counts changes, not groups, and can end inside a group: 2 keeps two of the first
    // three moves and drops the later groups. With 6, the groups use 3 + 1 + 1 and one is left for
    // "/h/n1". A negative budget acts like 0, and one above the total changes nothing.
    const struct {
        qsizetype budget;
        QString layout;
    } cases[] = {
        { 0, "others: " },
        { -3, "others: " },
        { 2, "/h/A→/h/B: /h/B/1 /h/B/2 | others: " },
        { 4, "/h/A→/h/B: /h/B/1 /h/B/2 /h/B/3 | /h/A→/h/C: /h/C/4 | others: " },
        { 6, "/h/A→/h/B: /h/B/1 /h/B/2 /h/B/3 | /h/A→/h/C: /h/C/4 | /h/D: /h/D/y | others: /h/n1" },
        { 100, changesLayout(groups) },
    };
    for (const auto &one : cases)
        EXPECT_EQ(changesLayout(groups.limited(one.budget)), one.layout) << one.budget;
    // Flattening a cut grouping follows the same order as the layout, so the last entry is the
    // single move to C.
    EXPECT_EQ(pathsOf(groups.limited(4).all()), QStringList({ "/h/B/1", "/h/B/2", "/h/B/3", "/h/C/4" }));
}

TEST(ChangesCardTest, WhatShowsUnderTheLimit)
{
    const QList<Change> three { changeOf(Kind::created, "/h/a"), changeOf(Kind::created, "/h/b"),
                                changeOf(Kind::created, "system:balance") };
    // The fields are the changes, the restorable ids, the limit and the put-back test. That test
    // is filled in before the first `shown` call, which needs it to decide where a moved file is
    // previewed.
    ChangesGallery gallery { three, {}, 3, {} };
    gallery.isPutBack = [](const Change &) { return false; };
    EXPECT_FALSE(gallery.shown(false).hasToggle) << "exactly the limit";
    gallery.changes.append(changeOf(Kind::created, "/h/d"));
    EXPECT_TRUE(gallery.shown(false).hasToggle) << "one more than the limit";
    // The argument of `shown` is the "Show all" state: false cuts to the limit of 3, true gives
    // all 4.
    EXPECT_EQ(gallery.shown(false).groups.others.size(), 3);
    EXPECT_EQ(gallery.shown(true).groups.others.size(), 4);
    // Only full paths are previewed.
    EXPECT_EQ(gallery.shown(false).files,
              QList<QUrl>({ QUrl::fromLocalFile("/h/a"), QUrl::fromLocalFile("/h/b") }));

    ChangesGallery empty { {}, {}, 3, gallery.isPutBack };
    EXPECT_FALSE(empty.shown(false).hasToggle);
    EXPECT_TRUE(empty.shown(false).files.isEmpty());

    // More item changes than the limit: only rows until "Show all".
    ChangesGallery items { { itemChange("event"), itemChange("reminder"), itemChange("note"),
                             changeOf(Kind::created, "/h/a") },
                           {},
                           2,
                           gallery.isPutBack };
    // Item rows take from the limit before file tiles do. Three items against a limit of 2 leave
    // two rows and no room for "/h/a", which appears only once everything is shown.
    EXPECT_EQ(items.shown(false).items.size(), 2);
    EXPECT_TRUE(items.shown(false).groups.others.isEmpty());
    EXPECT_EQ(items.shown(true).items.size(), 3);
    EXPECT_EQ(items.shown(true).groups.others.size(), 1);
}

TEST(ChangesCardTest, PutBackAndRestorable)
{
    Change moved = changeOf(Kind::moved, "/h/B/photo.jpg", "/h/A/photo.jpg");
    const Change other = changeOf(Kind::created, "/h/new.txt");
    const QUuid putBackId = moved.id;
    // Compares ids captured by value, because the gallery holds its own copies of the changes.
    const PutBackTest test = [putBackId](const Change &change) { return change.id == putBackId; };
    ChangesGallery gallery { { moved, other }, { other.id }, 12, test };
    // True only while some but not all changes can be restored. One of two is restorable here, so
    // the mark on `other` tells the reader something.
    EXPECT_TRUE(gallery.partlyRestorable());
    EXPECT_TRUE(gallery.canPutBack(other));
    EXPECT_FALSE(gallery.canPutBack(moved));
    // A put-back move is previewed where it is again.
    EXPECT_EQ(gallery.shown(false).files,
              QList<QUrl>({ QUrl::fromLocalFile("/h/A/photo.jpg"), QUrl::fromLocalFile("/h/new.txt") }));
    // With both ids in the set, `canPutBack` is false even for a member of it: when the same holds
    // for each change, no tile or row repeats it.
    gallery.restorable = { moved.id, other.id };
    EXPECT_FALSE(gallery.partlyRestorable()) << "all restorable: none says so";
    EXPECT_FALSE(gallery.canPutBack(other));
    gallery.restorable.clear();
    EXPECT_FALSE(gallery.partlyRestorable()) << "none restorable";

    // A fresh gallery is built because the one above has had its restorable set cleared, and the
    // last check needs `other` to be marked again.
    const QVariantMap shown
        = ChangesGallery { { moved, other }, { other.id }, 12, test }.toVariant(false, QLocale::c());
    // Taking `value(0)` from an empty list gives an empty map, so a missing group shows up as
    // failed checks and not as a bad index. The label keeps the original direction, A to B, even
    // though the move was undone.
    const QVariantMap move = shown.value("moves").toList().value(0).toMap();
    EXPECT_TRUE(move.value("allPutBack").toBool());
    EXPECT_EQ(move.value("label").toString(), QStringLiteral("Moved from A to B"));
    const QVariantMap tile = move.value("tiles").toList().value(0).toMap();
    EXPECT_EQ(tile.value("badge").toString(), QStringLiteral("putBack"));
    EXPECT_TRUE(tile.value("quiet").toBool());
    EXPECT_EQ(tile.value("caption").toString(), QString()) << "move tiles do not say what happened";
    // The summary and the state are joined into one sentence, as rows have no badge to carry the
    // state.
    EXPECT_EQ(shown.value("others").toList().value(0).toMap().value("sentence").toString(),
              QStringLiteral("Did something. Can be put back"));
}

TEST(ChangesCardTest, TileWords)
{
    // Launched and quit apps lose just their last extension, so "org.kde.krita.desktop" keeps its
    // inner dots. A deleted file is shown with its parent folder, unless that is the root. Without
    // a full path the summary becomes the title, and a trashed "a.zip" has no folder to name, so
    // it is merely "Deleted". U+202E reverses the drawing of what follows and would make the name
    // look like "evilexe.pdf"; it is replaced by U+FFFD.
    const struct {
        Change change;
        QString title;
        QString happened;
    } cases[] = {
        { changeOf(Kind::created, "/h/Docs/Report.pdf"), "Report.pdf", "New" },
        { changeOf(Kind::launched, "/usr/share/applications/Notes.app"), "Notes", "Opened" },
        { changeOf(Kind::launched, "/usr/share/applications/org.kde.krita.desktop"), "org.kde.krita",
          "Opened" },
        { changeOf(Kind::quit, "/opt/Tools/Editor.AppImage"), "Editor", "Quit" },
        { changeOf(Kind::deleted, "/h/Docs/old.pdf"), "Docs/old.pdf", "Deleted for good" },
        { changeOf(Kind::deleted, "/x.pdf"), "x.pdf", "Deleted for good" },
        { changeOf(Kind::acted, "system:balance", std::nullopt, "Balanced the load"), "Balanced the load",
          "Done" },
        { changeOf(Kind::trashed, "/home/ann/Downloads/a.zip"), "a.zip", "From Downloads to the Trash" },
        { changeOf(Kind::trashed, "a.zip"), "Did something", "Deleted" },
        { changeOf(Kind::created, "/h/evil\u202Efdp.exe"), "evil\uFFFDfdp.exe", "New" },
        { changeOf(Kind::modified, "/h/a"), "a", "Changed" },
        { changeOf(Kind::quit, "/h/a"), "a", "Quit" },
        { changeOf(Kind::setting, "system:volume"), "Did something", "Setting" },
        { changeOf(Kind::sent, "mail:1"), "Did something", "Sent" },
        { changeOf(Kind::copied, "/h/a"), "a", "Copied" },
        { changeOf(Kind::moved, "/h/a"), "a", "Moved" },
        { changeOf(Kind::renamed, "/h/a"), "a", "Renamed" },
    };
    for (const auto &one : cases) {
        EXPECT_EQ(ChangeWords::title(one.change, one.change.path), one.title)
            << one.change.path.toStdString();
        EXPECT_EQ(ChangeWords::whatHappened(one.change), one.happened) << one.change.path.toStdString();
    }
    const Change change = changeOf(Kind::created, "/h/a", std::nullopt, QStringLiteral("Made a"));
    // When both flags are set, "Put back" wins over "Can be put back"; with neither, the summary
    // stands alone.
    EXPECT_EQ(ChangeWords::sentence(change, true, true), QStringLiteral("Made a. Put back"));
    EXPECT_EQ(ChangeWords::sentence(change, false, true), QStringLiteral("Made a. Can be put back"));
    EXPECT_EQ(ChangeWords::sentence(change, false, false), QStringLiteral("Made a"));
    EXPECT_EQ(ChangeWords::rowState(false, false), std::nullopt);
    // The root has no last part to show, so it is kept as it is, while a trailing slash elsewhere
    // is ignored.
    EXPECT_EQ(pathDisplayName(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(pathDisplayName(QStringLiteral("/h/Docs/")), QStringLiteral("Docs"));
}

TEST(ChangesCardTest, ThumbnailKeys)
{
    const PutBackTest never = [](const Change &) { return false; };
    // Named like a picture on purpose: the folder flag has to win over the extension.
    Change folder = changeOf(Kind::created, "/h/Folder.jpg");
    folder.isFolder = true;
    const Change cases[]
        = { folder, changeOf(Kind::launched, "/h/Notes.app"), changeOf(Kind::setting, "system:volume") };
    for (const Change &change : cases)
        EXPECT_EQ(changeThumbnailKey(change, never, 2), std::nullopt) << change.path.toStdString();

    // 52 points at scale 2 are 104 pixels, which goes up to the step of 128. The upper-case
    // extension still counts as a picture, so the key asks for the image itself and not an icon.
    const std::optional<ThumbnailCache::Key> photo
        = changeThumbnailKey(changeOf(Kind::created, "/h/Photo.JPG"), never, 2);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->pixels, 128) << "52 points at 2 pixels a point, rounded up to a step";
    EXPECT_FALSE(photo->iconMode);
    EXPECT_EQ(photo->modified, std::nullopt);
    // A text file does get a key, but in icon mode, since its type is not a picture.
    const std::optional<ThumbnailCache::Key> text
        = changeThumbnailKey(changeOf(Kind::created, "/h/a.txt"), never, 1);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->iconMode);
    // A put-back move is keyed where it is again.
    const Change moved = changeOf(Kind::moved, "/h/B/p.png", "/h/A/p.png");
    EXPECT_EQ(changeThumbnailKey(
                  moved, [](const Change &) { return true; }, 1)
                  ->path,
              QStringLiteral("/h/A/p.png"));
}

// Stands in for the thumbnail maker. It answers nothing by itself but stores each callback, so a
// test decides when a load ends and with what, and the length of `pending` tells how many loads
// the cache has passed on.
class ChangesHandMaker final : public ThumbnailMaking {
public:
    void make(const QUrl &, int, bool, CancellationFlag, Done done) override
    {
        pending.append(std::move(done));
    }
    QList<Done> pending;
};

// The task is taken by value, so it lives in this coroutine's frame while it is awaited. `done` is
// a reference and has to outlive the coroutine, which is why the fixture owns it.
QCoro::Task<> changesMarkDone(QCoro::Task<> task, bool &done)
{
    co_await std::move(task);
    done = true;
}

class ChangesPreloadTest : public ::testing::Test {
protected:
    // Declared before `cache`, whose initialiser uses it: members are built in order of
    // declaration. Sharing the pointer lets the test read `pending` while the cache uses the same
    // maker.
    std::shared_ptr<ChangesHandMaker> maker = std::make_shared<ChangesHandMaker>();
    ThumbnailCache cache { maker, 10'000'000, 100 };
    // Time moves only when a test calls `advance`, so the 400 ms limit is checked to the
    // millisecond without really waiting. `sleeperCount` tells whether the preload's timer is
    // running.
    ManualClock clock;
    const PutBackTest never = [](const Change &) { return false; };
    bool done = false;

    // Starts a preload at scale 1 with a waiting time of 400 ms. The caller has to keep the
    // returned task for as long as it wants to watch `done`.
    QCoro::Task<> start(QList<Change> changes, int limit = 12)
    {
        return changesMarkDone(
            preloadChangeThumbnails(std::move(changes), limit, never, 400ms, 1, cache, clock), done);
    }
    static QImage square()
    {
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::blue);
        return image;
    }
};

TEST_F(ChangesPreloadTest, ReturnsAtTheWaitingTimeWithALoadOutstanding)
{
    QCoro::Task<> task = start({ changeOf(Kind::created, "/h/a.png"), changeOf(Kind::created, "/h/b.png") });
    // Waits for the timer as well as both loads: time advanced before the preload went to sleep
    // would not count toward its 400 ms. The 5000 is real time, a bound for a test that hangs.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return maker->pending.size() == 2 && clock.sleeperCount() == 1; }, 5000));
    // One load is answered and the other never is, so only the clock can end the preload.
    maker->pending[0](ThumbnailMade(square()));
    clock.advance(399ms);
    // Runs the event loop for a moment, so that a preload ending too early would have the chance
    // to set `done` before the check.
    QTest::qWait(20);
    EXPECT_FALSE(done);
    clock.advance(1ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
}

TEST_F(ChangesPreloadTest, ReturnsWhenEveryLoadHasAnswered)
{
    QCoro::Task<> task = start({ changeOf(Kind::created, "/h/a.png"), changeOf(Kind::created, "/h/b.txt") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return maker->pending.size() == 2; }, 5000));
    maker->pending[0](ThumbnailMade(square()));
    // A load that ends without a picture counts as answered too; otherwise one file that has no
    // thumbnail would hold the reply for the full waiting time.
    maker->pending[1](ThumbnailMade(std::nullopt));
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000)) << "without the clock moving";
    EXPECT_EQ(clock.sleeperCount(), 0) << "the timer was stopped";
}

TEST_F(ChangesPreloadTest, ReturnsAtOnceWhenCachedOrNothingToLoad)
{
    const Change photo = changeOf(Kind::created, "/h/a.png");
    bool cached = false;
    // Fills the cache under the key the preload will compute. The scale of 1 has to match the one
    // in `start`, or the lookup would miss and the maker would be asked again.
    cache.request(*changeThumbnailKey(photo, never, 1), [&](std::optional<QImage>) { cached = true; });
    // Removes the callback while calling it, so `pending` is empty and a later entry could only
    // come from the preload.
    maker->pending.takeFirst()(ThumbnailMade(square()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cached; }, 5000));

    QCoro::Task<> task = start({ photo });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_TRUE(maker->pending.isEmpty());

    // Reset because the first run left it true, which would make the next check pass without
    // proving anything.
    done = false;
    Change folder = changeOf(Kind::created, "/h/Folder");
    folder.isFolder = true;
    QCoro::Task<> none
        = start({ folder, changeOf(Kind::launched, "/h/X.app"), changeOf(Kind::acted, "system:balance") });
    // Checked without running the event loop: a QCoro task starts at once and runs until it first
    // has to wait, and with no keys it never does.
    EXPECT_TRUE(done) << "no key: returns before any waiting";
    EXPECT_EQ(clock.sleeperCount(), 0);
}

TEST_F(ChangesPreloadTest, LoadsOnlyWhatTheCutGalleryShows)
{
    // The item row uses one of the two places and "/h/a.png" the other, so "/h/b.png" is cut and
    // must not be loaded.
    QCoro::Task<> task = start(
        { itemChange("event"), changeOf(Kind::created, "/h/a.png"), changeOf(Kind::created, "/h/b.png") }, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return maker->pending.size() == 1; }, 5000));
    // The wait above ends at the first load; this gives a second, unwanted one time to arrive.
    QTest::qWait(20);
    EXPECT_EQ(maker->pending.size(), 1) << "one row and one file fill a limit of 2";
    maker->pending[0](ThumbnailMade(square()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
}

} // namespace
} // namespace orvane::design
