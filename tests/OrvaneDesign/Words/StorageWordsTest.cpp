// The Storage page's words: the category lines, the holding-folder sentence, the requests to free
// space and the storage bar's parts, in an English and a German locale.
#include "OrvaneDesign/Words/StorageWords.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Both locales are fixed by name, so the expected strings do not hang on the machine's settings.
// They differ in what the cases look at: 1.5 against 1,5, the no-break space before the German
// unit, and 1.200 for a grouped count.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
// A decimal megabyte: 1'500'000 bytes is expected to read 1.5 MB. As a quint64 it also makes
// products such as 2000 * MB 64-bit arithmetic.
constexpr quint64 MB = 1'000'000;

// Builds a category from the few values a case cares about; fields not set here keep the struct's
// own defaults. Ready bytes are not held to the measured bytes, so a case can have 12 MB ready out
// of 9 MB.
StorageCategoryInfo category(QString title, StorageSafety safety, quint64 bytes, quint64 ready = 0,
                             bool ownTool = false)
{
    StorageCategoryInfo made;
    // The id has to be derived before the next line moves the title away, since a moved-from
    // QString has no content to rely on.
    made.id = title.toLower();
    made.title = std::move(title);
    made.safety = safety;
    made.bytes = bytes;
    made.readyBytes = ready;
    made.byItsOwnTool = ownTool;
    return made;
}

// Works on its own copy and writes both notes, so passing nullopt sets that note to absent.
StorageCategoryInfo withNotes(StorageCategoryInfo info, std::optional<QString> note,
                              std::optional<QString> rest)
{
    info.note = std::move(note);
    info.restNote = std::move(rest);
    return info;
}

// Turns a part of id regenerable with 30'000'000 bytes into "regenerable=30". The order of the
// parts is kept, so comparing the lists checks order as well. The division drops any remainder, so
// cases should use whole megabytes.
QStringList idsAndBytes(const QList<StoragePart> &parts)
{
    QStringList out;
    for (const StoragePart &part : parts)
        out.append(part.id + u'=' + QString::number(part.bytes / MB));
    return out;
}

TEST(StorageWordsTest, CanGoLineFollowsSafetyToolAndReadyBytes)
{
    const auto regen = StorageSafety::regenerable;
    // One category with the line expected in each locale, where nullopt means no line at all. In
    // the loop below, plain english is the locale and c.english the expected text.
    struct Case {
        StorageCategoryInfo info;
        std::optional<QString> english;
        std::optional<QString> german;
    };
    // The rows fix an order of precedence: safety class, then the own-tool flag, then ready
    // against measured bytes. The zero row matters because 0 ready of 0 measured would pass a
    // plain "ready at least measured" test, yet has to read as nothing ready.
    const QList<Case> cases = {
        // Other classes show their note or nothing.
        { withNotes(category("Backups", StorageSafety::reviewItems, 9 * MB, 9 * MB), "Old", std::nullopt),
          "Old", "Old" },
        { category("Photos", StorageSafety::yours, 9 * MB, 9 * MB), std::nullopt, std::nullopt },
        // Cleared only by its own tool: the note, else the fixed line, whatever is ready.
        { category("Xcode", regen, 9 * MB, 9 * MB, true), "Only its own tool may clear it",
          "Only its own tool may clear it" },
        { withNotes(category("Xcode", regen, 9 * MB, 0, true), "Use Xcode", std::nullopt), "Use Xcode",
          "Use Xcode" },
        // All ready, also when more is ready than measured.
        { category("Caches", regen, 9 * MB, 12 * MB), "All of it can go now", "All of it can go now" },
        // Part ready: the rest note wins over the note.
        { withNotes(category("Caches", regen, 9 * MB, 1'500'000), "N", "In use"), "1.5 MB can go now. In use",
          "1,5\u00A0MB can go now. In use" },
        { withNotes(category("Caches", regen, 9 * MB, 1'500'000), "N", std::nullopt), "1.5 MB can go now. N",
          "1,5\u00A0MB can go now. N" },
        { category("Caches", regen, 9 * MB, 1'500'000), "1.5 MB can go now", "1,5\u00A0MB can go now" },
        // Nothing ready, and an empty category is never "all of it".
        { category("Caches", regen, 0, 0), "None of it can go yet", "None of it can go yet" },
        { withNotes(category("Caches", regen, 9 * MB, 0), "Busy", std::nullopt), "Busy", "Busy" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StorageWords::canGo(c.info, english), c.english) << c.info.title.toStdString();
        EXPECT_EQ(StorageWords::canGo(c.info, german), c.german) << c.info.title.toStdString();
    }
}

// One item changes four places in the sentence: "item", "It stays", "it back" and "is deleted".
// Zero takes the plural, like two.
TEST(StorageWordsTest, HeldLineAgreesWithTheCountAndNeverGroupsTheDays)
{
    const QList<std::tuple<qint64, qint64, QString>> cases = {
        { 0, 30,
          "0 items Orvane set aside to free space. They stay here 30 days so you can put them back, "
          "then are deleted for good." },
        { 1, 30,
          "1 item Orvane set aside to free space. It stays here 30 days so you can put it back, then "
          "is deleted for good." },
        { 2, 1200,
          "2 items Orvane set aside to free space. They stay here 1200 days so you can put them "
          "back, then are deleted for good." },
    };
    // One sentence serves both locales because these counts have a single digit and the days are
    // written plainly: 1200 stays "1200 days" in German too, not "1.200 days".
    for (const auto &[items, days, sentence] : cases)
        for (const QLocale &locale : { english, german })
            EXPECT_EQ(StorageWords::heldLine({ items, 0, std::nullopt, days }, locale), sentence) << items;
    // The count, unlike the days, follows the locale, so 1200 items become "1.200 items". It
    // stands outside the loop because its text differs between the locales.
    EXPECT_TRUE(StorageWords::heldLine({ 1200, 0, std::nullopt, 30 }, german).startsWith(u"1.200 items"));
}

TEST(StorageWordsTest, FreeRequestNamesOnlyWhatCanBeFreedHereInEnglish)
{
    const auto regen = StorageSafety::regenerable;
    // Three of the six should be named. Half of npm cache being ready is enough; Xcode data drops
    // out for its tool, Logs for having nothing ready, and Installers for its safety class
    // although 9 MB is marked ready.
    const QList<StorageCategoryInfo> mixed = {
        category("Browser caches", regen, 9 * MB, 9 * MB),
        category("Xcode data", regen, 9 * MB, 9 * MB, true), // own tool only
        category("Logs", regen, 9 * MB, 0), // nothing ready
        category("Installers", StorageSafety::reviewItems, 9 * MB, 9 * MB),
        category("npm cache", regen, 4 * MB, 2 * MB),
        category("Thumbnails", regen, 1 * MB, 1 * MB),
    };
    EXPECT_EQ(StorageWords::freeRequest(mixed, english),
              "Free up space by clearing Browser caches, npm cache, and Thumbnails");
    // For German just the start and the end are compared, which leaves open whether a comma stands
    // before the last "and".
    const std::optional<QString> inGerman = StorageWords::freeRequest(mixed, german);
    // Asserted rather than expected, because the next lines dereference the optional.
    ASSERT_TRUE(inGerman);
    EXPECT_TRUE(inGerman->startsWith(u"Free up space by clearing Browser caches, npm cache"))
        << inGerman->toStdString();
    EXPECT_TRUE(inGerman->endsWith(u" and Thumbnails")) << inGerman->toStdString();
    // Index 4 is npm cache alone: a single name comes without comma or "and".
    EXPECT_EQ(StorageWords::freeRequest(mixed.mid(4, 1), english), "Free up space by clearing npm cache");
    // Indexes 1 to 3 are the three categories left out above. With no name to give there is no
    // request at all, just as for an empty list.
    EXPECT_EQ(StorageWords::freeRequest(mixed.mid(1, 3), english), std::nullopt);
    EXPECT_EQ(StorageWords::freeRequest(QList<StorageCategoryInfo> {}, english), std::nullopt);
    // Given a bare title there is no safety class or ready amount to look at, so Logs is named
    // here although the list form leaves it out.
    EXPECT_EQ(StorageWords::freeRequest(QStringLiteral("Logs")), "Free up space by clearing Logs");
}

TEST(StorageWordsTest, SharePartsInOrderWithoutEmptyParts)
{
    const auto regen = StorageSafety::regenerable;
    // 1000 MB less 400 MB available makes 600 MB used, the figure the unmeasured amounts below
    // start from. Without isPartial this gap produces no part.
    StorageOverview base;
    base.volumeTotal = 1000 * MB;
    base.volumeAvailable = 400 * MB;
    StorageOverview filled = base;
    // Caches gives 30 MB to regenerable and its other 20 MB to leftAlone. Xcode's 20 MB joins
    // leftAlone although it is marked ready, because its own tool must clear it; that makes 40.
    // Empty adds nothing.
    filled.categories = {
        category("Caches", regen, 50 * MB, 30 * MB),
        category("Xcode", regen, 20 * MB, 20 * MB, true),
        category("Photos", StorageSafety::yours, 100 * MB),
        category("System", StorageSafety::protected_, 70 * MB),
        category("Empty", StorageSafety::reviewItems, 0),
        category("Trash", StorageSafety::reviewItems, 8 * MB), // two empty folders: no file
    };
    // A category without files is left out even with 8 MB measured: the parts sum to 240, so
    // unmeasured is 600 - 240 = 360, not 352. Trash must stay last in the list for back() to reach
    // it.
    filled.categories.back().fileCount = 0;
    StorageOverview partial = filled;
    partial.isPartial = true;
    // Still partial, but with known unseen bytes: the 5 MB unseen part takes the place of the 360
    // MB unmeasured one, and the two do not appear together.
    StorageOverview unseenWins = partial;
    unseenWins.unseenBytes = 5 * MB;
    StorageOverview emptyPartial = base;
    emptyPartial.isPartial = true;
    // Copied from partial, so an unmeasured part could be expected. Used space would be 1000 -
    // 2000 MB, and the missing part shows that the result must neither go negative nor wrap round.
    StorageOverview overFull = partial;
    overFull.volumeAvailable = 2000 * MB; // more available than the total: nothing is counted as used

    const QList<std::pair<StorageOverview, QStringList>> cases = {
        { base, {} },
        { emptyPartial, { "unmeasured=600" } },
        { filled, { "regenerable=30", "leftAlone=40", "yours=100", "protected=70" } },
        { partial, { "regenerable=30", "leftAlone=40", "yours=100", "protected=70", "unmeasured=360" } },
        { unseenWins, { "regenerable=30", "leftAlone=40", "yours=100", "protected=70", "unseen=5" } },
        { overFull, { "regenerable=30", "leftAlone=40", "yours=100", "protected=70" } },
    };
    for (const auto &[overview, expected] : cases)
        EXPECT_EQ(idsAndBytes(StorageWords::shareParts(overview)), expected)
            << expected.join(u' ').toStdString();
    // The ids were compared above; here it is the titles, which are worded apart from them:
    // leftAlone reads "Left alone", unseen reads "Out of sight".
    const QList<StoragePart> titled = StorageWords::shareParts(unseenWins);
    QStringList titles;
    for (const StoragePart &part : titled)
        titles.append(part.title);
    EXPECT_EQ(titles, QStringList({ "Safe to free", "Left alone", "Yours", "Kept safe", "Out of sight" }));
}

TEST(StorageWordsTest, LeftAloneLineGivesTheReasonForTheRest)
{
    const auto regen = StorageSafety::regenerable;
    const auto overview = [](QList<StorageCategoryInfo> categories) {
        StorageOverview made;
        made.categories = std::move(categories);
        return made;
    };
    // The size sums what cannot go now, and each reason needs bytes behind it. In the third row
    // Caches leaves 5 - 1 = 4 MB and Xcode 2 MB, so 6 MB with both kinds of reason. In the last
    // row Xcode holds 0 bytes, so its tool is not mentioned.
    const QList<std::pair<StorageOverview, std::optional<QString>>> cases = {
        { overview({ category("Caches", regen, 5 * MB, 5 * MB) }), std::nullopt },
        { overview({ category("Caches", regen, 5 * MB, 5 * MB), category("Xcode", regen, 2 * MB, 0, true) }),
          "2 MB more is left alone for now: only its own tool may clear it." },
        { overview({ category("Caches", regen, 5 * MB, 1 * MB), category("Xcode", regen, 2 * MB, 0, true) }),
          "6 MB more is left alone for now: an app that is open is using it, it changed lately, or only its "
          "own tool may clear it." },
        { overview({ category("Caches", regen, 5 * MB, 1 * MB), category("Xcode", regen, 0, 0, true) }),
          "4 MB more is left alone for now: an app that is open is using it, or it changed lately." },
    };
    for (const auto &[info, line] : cases)
        EXPECT_EQ(StorageWords::leftAloneLine(info, english), line);
    // Row 2 is the 6 MB case, so a row put before it would shift this index. Five characters cover
    // the digit, the no-break space, "MB" and the plain space after it.
    EXPECT_EQ(StorageWords::leftAloneLine(cases[2].first, german)->left(5), "6\u00A0MB ")
        << "the German form writes sizes its own way";
}

// The application's name is passed in and must appear inside each explanation, while the titles do
// not carry it.
TEST(StorageWordsTest, GroupsNameTheApplication)
{
    const QList<std::tuple<StorageSafety, QString, QString>> cases = {
        { StorageSafety::regenerable, "Safe to free",
          "Caches and build data that apps make again when they need them. Orvane Quon lists everything it "
          "will delete and asks before deleting it for good." },
        { StorageSafety::reviewItems, "Worth a look",
          "Old installers, backups and devices that nothing makes again. Orvane Quon sets aside only the "
          "ones "
          "you name, so they can be put back." },
        { StorageSafety::yours, "Yours",
          "Your own files and apps, for their size only. Orvane Quon never offers to delete them from "
          "here." },
        { StorageSafety::protected_, "Kept safe",
          "The system itself, keys, mail and photo libraries. Orvane Quon never touches them." },
    };
    for (const auto &[safety, title, explanation] : cases) {
        const StorageGroup group = StorageWords::group(safety, QStringLiteral("Orvane Quon"));
        EXPECT_EQ(group.title, title);
        EXPECT_EQ(group.explanation, explanation);
    }
}

} // namespace
} // namespace orvane::design
