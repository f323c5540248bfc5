// What the Home page says and in which order it draws its clean-up cells.
#include "OrvaneHomeUI/HomeModel/HomeWords.h"

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

// The locale is fixed so that the separators and units in the expected texts do not follow the
// settings of the machine running the tests.
const QLocale englishWords(QLocale::English, QLocale::UnitedStates);

// A count of 1 stands for a list that holds something. Cases about empty lists pass 0 for both
// bytes and count.
CleanUpCard wordsCard(SmartList list, qint64 bytes, qint64 count = 1)
{
    CleanUpCard made;
    made.list = list;
    made.bytes = bytes;
    made.count = count;
    return made;
}

// All of the category's bytes are ready to free, and the scan time is a null date. `space(0)` is a
// reading that found nothing, which is not the same input as `std::nullopt`, a reading not there
// yet.
RebuildableSpace space(quint64 ready, bool cleaning = true, std::optional<QString> note = std::nullopt)
{
    StorageCategoryInfo caches;
    caches.title = QStringLiteral("Caches");
    caches.safety = StorageSafety::regenerable;
    caches.bytes = ready;
    caches.readyBytes = ready;
    caches.note = std::move(note);
    return RebuildableSpace { { caches }, cleaning, QDateTime() };
}

// Turning the places into ids lets one comparison check which cells are there, their order and the
// placeholders among them.
QStringList idsOf(const QList<CleanUpPlace> &places)
{
    QStringList ids;
    for (const CleanUpPlace &place : places)
        ids.append(place.id());
    return ids;
}

TEST(HomeWordsTest, GreetingFollowsTheHour)
{
    // The hours sit on both sides of each change: 4 and 5, 11 and 12, 16 and 17. Hours 0 and 23
    // are the ends of the day.
    const QList<std::pair<int, QString>> cases
        = { { 0, "Up late?" },      { 4, "Up late?" },        { 5, "Good morning" },
            { 11, "Good morning" }, { 12, "Good afternoon" }, { 16, "Good afternoon" },
            { 17, "Good evening" }, { 23, "Good evening" } };
    for (const auto &[hour, greeting] : cases)
        EXPECT_EQ(HomeWords::greeting(hour), greeting) << hour;
}

TEST(HomeWordsTest, StatusLineSaysWhatTheLibraryHoldsAndHowFreshItIs)
{
    const QDateTime now(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    LibrarySummary summary;
    summary.totalFiles = 1;
    summary.totalBytes = 2000;
    // One file checks the singular, and 2000 bytes read as 2 KB because units count in thousands.
    const QString holds = QStringLiteral("1 file · 2 KB on this computer · ");
    struct Case {
        qint64 age;
        bool reading;
        QString freshness;
    };
    // 59 and 60 seconds are the two sides of the first minute, and 7200 / 3600 gives 2 hours. The
    // last row keeps that age but is reading, which takes the place of the age.
    const QList<Case> cases = { { 59, false, "Updated just now" },
                                { -30, false, "Updated just now" },
                                { 60, false, "Updated 1 minute ago" },
                                { 7200, false, "Updated 2 hours ago" },
                                { 7200, true, "Updating" } };
    for (const Case &c : cases) {
        // An age of -30 puts the reading 30 seconds after `now`, as when the clock was set back;
        // it must still read as just now.
        summary.readAt = now.addSecs(-c.age);
        EXPECT_EQ(HomeWords::statusLine(summary, c.reading, now, englishWords), holds + c.freshness) << c.age;
    }
    // With no summary there are no figures to put before the freshness, so the whole line is
    // replaced, even while reading.
    EXPECT_EQ(HomeWords::statusLine(std::nullopt, true, now, englishWords), "Looking through your computer");
    EXPECT_FALSE(HomeWords::libraryLine(std::nullopt, englishWords));
}

TEST(HomeWordsTest, CleanUpTilesKeepTheRememberedOrder)
{
    struct Case {
        const char *name;
        QList<CleanUpCard> cards;
        std::optional<RebuildableSpace> rebuildable;
        QStringList order;
        // While false, placeholders fill the row up to three cells; once true, none are added,
        // even if that leaves the row empty.
        bool ready;
        QStringList cells;
    };
    // A placeholder is numbered by its cell, so one real card is followed by 1 and 2, not 0 and 1.
    // Without a remembered order the largest comes first: sizes 5, 6, 7 come out as 7, 6, 5. In
    // the last case the remembered order puts 10 MB before 1 GB, and the 5 GB rebuildable tile,
    // not in that order, goes last.
    const QList<Case> cases = {
        { "before the cards",
          {},
          std::nullopt,
          {},
          false,
          { "placeholder 0", "placeholder 1", "placeholder 2" } },
        { "cards read, storage not yet",
          { wordsCard(SmartList::oldInstallers, 5) },
          std::nullopt,
          {},
          false,
          { "oldInstallers", "placeholder 1", "placeholder 2" } },
        { "three real tiles need no placeholder",
          { wordsCard(SmartList::oldInstallers, 5), wordsCard(SmartList::unusedApps, 6),
            wordsCard(SmartList::duplicates, 7) },
          std::nullopt,
          {},
          false,
          { "duplicates", "unusedApps", "oldInstallers" } },
        { "a duplicates card at zero still shows",
          { wordsCard(SmartList::duplicates, 0, 0) },
          std::nullopt,
          {},
          true,
          { "duplicates" } },
        { "empty lists, large files and screenshots never show",
          { wordsCard(SmartList::largeFiles, 900), wordsCard(SmartList::screenshots, 800),
            wordsCard(SmartList::oldInstallers, 0, 0) },
          space(0),
          {},
          true,
          {} },
        { "equal sizes by name",
          { wordsCard(SmartList::unusedApps, 5), wordsCard(SmartList::oldInstallers, 5) },
          std::nullopt,
          {},
          true,
          { "oldInstallers", "unusedApps" } },
        { "remembered order first, rebuildable after",
          { wordsCard(SmartList::duplicates, 1000000000), wordsCard(SmartList::unusedApps, 10000000) },
          space(5000000000),
          { "unusedApps", "duplicates" },
          true,
          { "unusedApps", "duplicates", "rebuildable" } },
    };
    for (const Case &c : cases) {
        // Tiles are chosen and sorted first; placeholders are added to the result afterwards, so
        // they never take part in the sorting.
        const auto tiles = HomeWords::cleanUpTiles(c.cards, c.rebuildable, c.order);
        EXPECT_EQ(idsOf(HomeWords::cleanUpPlaces(tiles, c.ready)), c.cells) << c.name;
    }
}

TEST(HomeWordsTest, HeaderSentences)
{
    EXPECT_EQ(HomeWords::freeingSentence(3200000000, "Orvane", englishWords),
              "Orvane can free up to 3.2 GB, each file counted once");
    // Zero and unknown both give no sentence at all, rather than one offering to free nothing.
    EXPECT_FALSE(HomeWords::freeingSentence(0, "Orvane", englishWords));
    EXPECT_FALSE(HomeWords::freeingSentence(std::nullopt, "Orvane", englishWords));
    EXPECT_EQ(HomeWords::rebuildableHelp(space(5), "Orvane Quon"),
              "Orvane Quon asks before deleting anything.");
    // The note comes without a full stop and gains one. With `cleaning` false the closing sentence
    // offers to show, not to delete.
    EXPECT_EQ(HomeWords::rebuildableHelp(space(5, false, QString("One was in use")), "Orvane"),
              "One was in use. · Orvane can show what could be freed.");
    // Notes with their own full stop, one of them shared by two kinds of cache: each said once, with
    // one full stop.
    RebuildableSpace noted = space(5, true, QString("This computer did not let Orvane read it."));
    // Each append copies the first category and then changes only the copy, so the first two share
    // a note and the third has its own.
    noted.categories.append(noted.categories.first());
    noted.categories.last().title = QStringLiteral("Build data");
    noted.categories.append(noted.categories.first());
    noted.categories.last().note = QStringLiteral("Part of it could not be read, so it may hold more.");
    EXPECT_EQ(HomeWords::rebuildableHelp(noted, "Orvane"),
              "This computer did not let Orvane read it. Part of it could not be read, so it may hold more. "
              "· Orvane asks before deleting anything.");
    // 1200 + 1 passes a thousand, so the sum also shows the locale's separator.
    const QList<SourceGroup> groups
        = { SourceGroup { "web", "Web", 1200, 0, {} }, SourceGroup { "email", "Mail", 1, 0, {} } };
    EXPECT_EQ(HomeWords::sourcesDetail(groups, englishWords), "1,201 files from 2 places");
    // The locale changes only the number's separator; the words stay English.
    EXPECT_EQ(HomeWords::sourcesDetail(groups, QLocale(QLocale::German, QLocale::Germany)),
              "1.201 files from 2 places");
}

TEST(HomeWordsTest, RecentsFitByWidth)
{
    // Even a width of 0 fits one, so the strip is never asked for none. 219 and 220 are the two
    // sides of the step from one to two.
    const QList<std::pair<double, int>> cases
        = { { 0, 1 }, { 107, 1 }, { 219, 1 }, { 220, 2 }, { 1116, 10 } };
    for (const auto &[width, fits] : cases)
        EXPECT_EQ(HomeWords::recentsFitting(width), fits) << width;
}

} // namespace
} // namespace orvane::homeui
