// The storage card: the parts of its bar (colours, the rest of the used space, protected categories
// left out), its rows, the second line of a row and the safety tags.
#include "OrvaneDesign/Reply/StorageCard.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Follows storage sizes from an overview to the card's words. Small builders make the overview,
// StorageParts cuts it into segments, colours and safe bytes, and StorageCardWords turns the same
// overview into texts. The locales are passed in, so the expected numbers don't depend on the
// machine.
const QLocale storageCardEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale storageCardGerman(QLocale::German, QLocale::Germany);
// A decimal gigabyte, the unit the card writes: 24 of these read "24 GB".
constexpr quint64 storageGB = 1'000'000'000;

// The title is the id in capitals, so a text built from titles, such as "B 40 GB", can be told
// from one built from ids.
StorageCategoryInfo storageCategory(const QString &id, StorageSafety safety, quint64 bytes)
{
    StorageCategoryInfo category;
    category.id = id;
    category.title = id.toUpper();
    category.safety = safety;
    category.bytes = bytes;
    return category;
}

// The defaults leave 500 - 300 = 200 GB used. The gray rest in the cases below is what the
// coloured parts leave of that.
StorageOverview storageOverview(QList<StorageCategoryInfo> categories, quint64 total = 500 * storageGB,
                                quint64 available = 300 * storageGB)
{
    StorageOverview overview;
    overview.volumeTotal = total;
    overview.volumeAvailable = available;
    overview.categories = std::move(categories);
    return overview;
}

// "id:color:bytes in GB" for each segment.
QStringList storageSegments(const StorageParts &parts)
{
    // Whole gigabytes only, since integer division drops the remainder. The mark for safe parts is
    // added only where it is set, so an expected text without it also checks that the part is not
    // safe.
    QStringList out;
    for (const StorageParts::Segment &segment : parts.segments)
        out.append(segment.id + u':' + segment.color + u':' + QString::number(segment.bytes / storageGB)
                   + (segment.isSafe ? QStringLiteral(":safe") : QString()));
    return out;
}

QStringList storageIds(const QList<StorageCategoryInfo> &categories)
{
    QStringList ids;
    for (const StorageCategoryInfo &category : categories)
        ids.append(category.id);
    return ids;
}

// Protected and empty categories get no part of their own. Up to three regenerable ones take
// green, mint and teal, and up to three others blue, purple and orange, larger ones first. What is
// left of the used space becomes one gray part at the end: 200 - 40 - 30 - 20 = 110.
TEST(StorageCardTest, PartsOfTheBar)
{
    using S = StorageSafety;
    // Two cases guard the subtraction. With 100 in total and 200 available the unsigned difference
    // would wrap to a huge number, so the used space must stop at 0. With a kind of 250 in 200
    // used, the rest must vanish instead of going below 0.
    const struct {
        const char *name;
        StorageOverview overview;
        QStringList segments;
    } cases[] = {
        { "all protected or empty: only the rest",
          storageOverview({ storageCategory("system", S::protected_, 50 * storageGB),
                            storageCategory("caches", S::regenerable, 0) }),
          { "everything-else:gray:200" } },
        { "nothing used: no parts at all",
          storageOverview({ storageCategory("system", S::protected_, 50 * storageGB) }, 100 * storageGB,
                          100 * storageGB),
          {} },
        { "four regenerable: the three largest in green, mint, teal; the fourth in the rest",
          storageOverview({ storageCategory("a", S::regenerable, 10 * storageGB),
                            storageCategory("b", S::regenerable, 40 * storageGB),
                            storageCategory("c", S::regenerable, 30 * storageGB),
                            storageCategory("d", S::regenerable, 20 * storageGB) }),
          { "b:green:40:safe", "c:mint:30:safe", "d:teal:20:safe", "everything-else:gray:110" } },
        { "others in blue, purple, orange; equal sizes put the regenerable first",
          storageOverview({ storageCategory("mine", S::yours, 30 * storageGB),
                            storageCategory("look", S::reviewItems, 30 * storageGB),
                            storageCategory("cache", S::regenerable, 30 * storageGB),
                            storageCategory("more", S::yours, 5 * storageGB),
                            storageCategory("last", S::yours, 1 * storageGB),
                            storageCategory("gone", S::yours, 1 * storageGB) }),
          { "cache:green:30:safe", "mine:blue:30", "look:purple:30", "more:orange:5",
            "everything-else:gray:105" } },
        { "available above total: nothing used, no rest",
          storageOverview({ storageCategory("a", S::regenerable, 10 * storageGB) }, 100 * storageGB,
                          200 * storageGB),
          { "a:green:10:safe" } },
        { "kinds larger than the used space: no rest",
          storageOverview({ storageCategory("a", S::yours, 250 * storageGB) }),
          { "a:blue:250" } },
    };
    for (const auto &one : cases)
        EXPECT_EQ(storageSegments(StorageParts(one.overview)), one.segments) << one.name;
}

// The rows leave out the protected p and the empty z and run from the largest down. The fourth
// regenerable category, a, has a row but no part in the bar, which is why its colour is gray.
TEST(StorageCardTest, RowsAndSafeBytes)
{
    using S = StorageSafety;
    StorageOverview overview = storageOverview({ storageCategory("a", S::regenerable, 10 * storageGB),
                                                 storageCategory("b", S::regenerable, 40 * storageGB),
                                                 storageCategory("c", S::regenerable, 30 * storageGB),
                                                 storageCategory("d", S::regenerable, 20 * storageGB),
                                                 storageCategory("p", S::protected_, 90 * storageGB),
                                                 storageCategory("z", S::yours, 0) });
    // Safe bytes add up what is ready, held to each category's size: 4 from a and 20 from d,
    // although 50 is claimed there. c is left to its own tool and b has nothing marked ready, so
    // the sum is 24.
    overview.categories[0].readyBytes = 4 * storageGB;
    overview.categories[3].readyBytes = 50 * storageGB; // more than it holds: counts its size
    overview.categories[2].readyBytes = 30 * storageGB;
    overview.categories[2].byItsOwnTool = true; // never counted
    const StorageParts parts(overview);
    EXPECT_EQ(storageIds(parts.rows(overview)), QStringList({ "b", "c", "d", "a" }));
    EXPECT_EQ(parts.colors.value("a", "gray"), QStringLiteral("gray"));
    EXPECT_EQ(parts.safeBytes, 24 * storageGB) << "the fourth category counts although it has no part";

    const QVariantMap card = StorageCardWords::card(overview, storageCardEnglish);
    EXPECT_EQ(card.value("safe").toString(), QStringLiteral("24 GB"));
    EXPECT_EQ(card.value("available").toString(), QStringLiteral("300 GB available of 500 GB"));
    // The last row is a, the smallest with 10 GB.
    EXPECT_EQ(card.value("rows").toList().last().toMap().value("color").toString(), QStringLiteral("gray"));
    // The label reads out the parts of the bar by title. a and the protected p are not named;
    // their space falls under "Everything else", which is 200 - 90 = 110.
    EXPECT_EQ(card.value("barLabel").toString(),
              QStringLiteral("B 40 GB, C 30 GB, D 20 GB, Everything else 110 GB"));
    // With nothing to free the text is empty and does not read "0 GB".
    EXPECT_EQ(StorageCardWords::card(storageOverview({}), storageCardEnglish).value("safe").toString(),
              QString());
    EXPECT_EQ(StorageCardWords::card(storageOverview({}, 0, 0), storageCardEnglish).value("total").toDouble(),
              1.0)
        << "a volume of 0 bytes scales the bar to 1";
}

// The line joins what can go now with the note. The ready words appear while only part of the
// category can go, here 1.5 of 3 GB, and a category with neither falls back to its item count.
TEST(StorageCardTest, RowLinesAndTags)
{
    using S = StorageSafety;
    StorageCategoryInfo partly = storageCategory("c", S::regenerable, 3 * storageGB);
    partly.readyBytes = 1'500'000'000;
    partly.note = QStringLiteral("Some were open");
    EXPECT_EQ(StorageCardWords::rowLine(partly, storageCardEnglish),
              QStringLiteral("1.5 GB can go now. Some were open"));
    // The locale changes the number and the space before the unit; the sentence and the note stay
    // as they are.
    EXPECT_EQ(StorageCardWords::rowLine(partly, storageCardGerman),
              QStringLiteral("1,5\u00A0GB can go now. Some were open"));
    partly.readyBytes = partly.bytes;
    EXPECT_EQ(StorageCardWords::rowLine(partly, storageCardEnglish), QStringLiteral("Some were open"))
        << "all ready: the note, not the ready words";
    StorageCategoryInfo counted = storageCategory("y", S::yours, storageGB);
    // One takes the singular and zero the plural; 1234 adds the thousands separator.
    const std::pair<qint64, const char *> counts[]
        = { { 1, "1 item" }, { 0, "0 items" }, { 1234, "1,234 items" } };
    for (const auto &[items, words] : counts) {
        // Only the count changes between rounds. This category has no note and nothing marked
        // ready, so the count is the whole line.
        counted.itemCount = items;
        EXPECT_EQ(StorageCardWords::rowLine(counted, storageCardEnglish), QString::fromUtf8(words));
    }
    EXPECT_EQ(StorageCardWords::safetyLabel(S::regenerable), QStringLiteral("Safe to free"));
    EXPECT_EQ(StorageCardWords::safetyLabel(S::reviewItems), QStringLiteral("You choose"));
    EXPECT_EQ(StorageCardWords::safetyLabel(S::yours), QStringLiteral("Yours"));
    // Protected categories have no tag: the label is absent, not an empty string.
    EXPECT_EQ(StorageCardWords::safetyLabel(S::protected_), std::nullopt);
}

} // namespace
} // namespace orvane::design
