/*
 * Checks the exact English a storage report gives, from the short digest to the long detail text,
 * along with its data output, item look-up and overview notes. item() makes one entry, category()
 * sums entries under a built-in rule, and report() adds the categories up by safety class. The
 * tests then change fields of the finished report and read the texts again. Sums are taken once
 * while building, so a later change to a category leaves the report's totals as they were.
 */
#include "StorageCleaning/StorageReport.h"

#include <gtest/gtest.h>

using namespace orvane::storage;

namespace {

// One fixed instant serves as the measuring time of the items and as the time of the report, so no
// age lies between them and the fixture does not depend on the clock or time zone.
const QDateTime reportAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// The name doubles as the path below the home folder: ".cache/uv" gives /home/u/.cache/uv and the
// parts ".cache" and "uv". A readiness left out counts as ready. Items share inode 1 unless told
// otherwise, which matters where tool ids are derived from it.
StorageReport::Item item(const QString &category, const QString &name, qint64 bytes, Readiness readiness = {},
                         quint64 inode = 1)
{
    StorageReport::Item i;
    i.category = category;
    i.name = name;
    i.path = "/home/u/" + name;
    i.parts = splitPath(name);
    i.id = category + ":" + name;
    i.bytes = bytes;
    i.reclaimableBytes = bytes;
    i.readiness = readiness;
    i.measurement.identity.inode = inode;
    i.measuredAt = reportAt;
    return i;
}

// A category as the scan assembles it from the rule with that id.
StorageReport::Category category(const QString &id, QList<StorageReport::Item> items)
{
    // rule() gives null for an id the table does not hold, so the id must be spelled exactly, case
    // included.
    const Rule &rule = *RuleTable::builtIn().rule(id);
    StorageReport::Category c;
    c.id = id;
    c.title = rule.title;
    c.explanation = rule.explanation;
    c.safety = rule.safety;
    c.method = rule.method;
    c.canBeUndone = rule.method.kind == FreeMethod::Kind::hold;
    c.isPlannable = rule.isActionable();
    // Categories that are shown or never touched get no ready bytes and no waiting groups,
    // whatever their items say. Those cleared by the owner's tool are judged too, so ready bytes
    // alone do not mean that Orvane can free them.
    const bool judged
        = rule.method.kind != FreeMethod::Kind::show && rule.method.kind != FreeMethod::Kind::never;
    for (const auto &i : items) {
        c.bytes += i.bytes;
        c.reclaimableBytes += i.reclaimableBytes;
        if (judged && i.readiness.isReady()) {
            c.readyBytes += i.reclaimableBytes;
            ++c.readyCount;
        } else if (judged) {
            // Items are not merged by reason: two that wait for the same thing make two groups of
            // one. said() is dereferenced, so a readiness that is not ready must carry a reason.
            c.waiting << StorageReport::Waiting { *i.readiness.said(), 1, i.reclaimableBytes,
                                                  i.readiness.saidOfTheRest() };
        }
    }
    c.items = items;
    return c;
}

// Gaps, held items, volume and scan depth keep their defaults; a test sets the ones it needs on
// the result.
StorageReport report(QList<StorageReport::Category> categories)
{
    StorageReport r;
    r.at = reportAt;
    r.home = "/home/u";
    r.categories = categories;
    for (const auto &c : categories) {
        auto &total = r.totals[c.safety];
        total.itemCount += c.itemCount();
        total.bytes += c.bytes;
        total.reclaimableBytes += c.reclaimableBytes;
        total.readyBytes += c.readyBytes;
    }
    return r;
}

TEST(StorageReportTexts, DigestSentences)
{
    EXPECT_EQ(report({}).digest(), "Nothing can be freed safely right now.");
    StorageReport unread = report({});
    // The report has no categories, so the name in the sentence has to come from the id in the
    // gap, tool_caches.
    unread.gaps << PermissionGap { "/home/u/.cache/x", PermissionGap::Reason::ownership, "tool_caches" };
    unread.hasFullDiskAccess = true;
    EXPECT_EQ(unread.digest(),
              "Nothing can be freed safely right now. Some places could not be read: tool caches.");
    // The same gap is worded by this flag: Full Disk Access is named only while it is lacking.
    unread.hasFullDiskAccess = false;
    EXPECT_EQ(
        unread.digest(),
        "Nothing can be freed safely right now. Some places could not be read without Full Disk Access: tool "
        "caches.");

    // Sizes follow the order of this list, from pip at 1 MB to Go at 7 MB. Smallest first means
    // the digest has to sort them itself to name the largest first.
    const QStringList ids { "pip_cache",     "npm_cache",  "yarn_cache",    "cargo_caches",
                            "gradle_caches", "deno_cache", "go_build_cache" };
    QList<StorageReport::Category> categories;
    for (qsizetype i = 0; i < ids.size(); ++i)
        categories << category(ids[i], { item(ids[i], "x" + QString::number(i), 1'000'000 * (i + 1)) });
    // Four kinds are all named, and the total is 1 + 2 + 3 + 4 = 10 MB.
    EXPECT_EQ(
        report(categories.mid(0, 4)).digest(),
        "10 MB can be freed safely: Cargo caches 4 MB, Yarn cache 3 MB, npm cache 2 MB, pip cache 1 MB.");
    // With five kinds the four largest are named and the smallest is only counted, though its 1 MB
    // stays in the total of 15 MB. Seven kinds below leave 7 - 4 = 3 unnamed.
    EXPECT_EQ(report(categories.mid(0, 5)).digest(),
              "15 MB can be freed safely: Gradle caches 5 MB, Cargo caches 4 MB, Yarn cache 3 MB, npm cache "
              "2 MB and 1 "
              "more kind.");
    EXPECT_TRUE(report(categories).digest().endsWith(" and 3 more kinds."));

    const Readiness busy = Readiness::notNow({ "pip is running.", "The rest is in use by pip." });
    // The two sizes stand on either side of the limit for mentioning what waits: 999,999 bytes
    // stay silent, 1,000,000 get a sentence with the reason.
    EXPECT_EQ(report({ category("pip_cache", { item("pip_cache", "a", 999'999, busy) }) }).digest(),
              "Nothing can be freed safely right now.");
    EXPECT_EQ(report({ category("pip_cache", { item("pip_cache", "a", 1'000'000, busy) }) }).digest(),
              "Nothing can be freed safely right now. 1 MB more is left alone for now. The reason for the "
              "largest part "
              "of that: pip is running.");

    // Three ways of freeing that are not plain removal. All the items are ready, yet the digest
    // still opens with nothing to free, because none of these bytes can be deleted by Orvane on
    // its own.
    StorageReport held
        = report({ category("uv_cache", { item("uv_cache", ".cache/uv", 3'000'000) }),
                   category("trash", { item("trash", ".Trash", 2'000'000) }),
                   category("old_installers", { item("old_installers", "Downloads/a.dmg", 5'000'000) }) });
    held.held << HeldItem {
        "held:abcdef/x", "old_installers", "Old installers and disk images", "x", "/o", "/h", 1'500'000
    };
    EXPECT_EQ(
        held.digest(),
        "Nothing can be freed safely right now. 3 MB can only be cleared by the tool that owns it. 5 MB can "
        "be set "
        "aside, only the items you choose. 2 MB is worth a look in the app that owns it, which Orvane never "
        "deletes itself. Orvane is keeping 1 item set aside (1.5 MB), which still takes up space.");
    // The same entry twice counts as two items and 2 x 1.5 = 3 MB; held items are not merged by
    // id.
    held.held << held.held.first();
    // Without the ability to set things aside, the sentence turns from "can" to "could" and the
    // amount stays the same.
    EXPECT_TRUE(
        held.digest(StorageAbilities { false, false, false })
            .contains("5 MB could be set aside item by item, which this copy of Orvane does not do yet. "));
    EXPECT_TRUE(held.digest().endsWith("keeping 2 items set aside (3 MB), which still take up space."));
}

TEST(StorageReportTexts, DetailLinesAndHeadings)
{
    StorageReport r
        = report({ category("pip_cache", { item("pip_cache", "Library/Caches/pip", 100'000'000) }),
                   category("documents", { item("documents", "Documents", 10'000'000) }) });
    // Only the category's field changes. readyBytes was summed earlier by category(), which is why
    // the line still ends with 100 MB that can be freed now.
    r.categories[0].reclaimableBytes = 94'000'000;
    EXPECT_EQ(r.categories[0].detailLine(),
              "pip_cache: pip cache, 100 MB in 1 item (94 MB would come back; the rest is "
              "shared with files that stay); 100 MB can be freed now");
    // A difference of 4 MB in 100 MB goes unsaid, while 6 MB was told above.
    r.categories[0].reclaimableBytes = 96'000'000;
    EXPECT_FALSE(r.categories[0].detailLine().contains("would come back"));
    // Here 1 MB of 10 MB goes unsaid, and one byte more is told, although 8,999,999 bytes still
    // print as 9 MB. Read with the 100 MB cases, the limit is neither one fixed amount nor one
    // fixed share. A category that is shown only has no clause about freeing now.
    r.categories[1].reclaimableBytes = 9'000'000;
    EXPECT_EQ(r.categories[1].detailLine(), "documents: Documents, 10 MB in 1 item");
    r.categories[1].reclaimableBytes = 8'999'999;
    EXPECT_TRUE(r.categories[1].detailLine().contains("(9 MB would come back"));
    // The sentence about unread places takes its number from gapCount; the list of gaps stays
    // empty here.
    r.gapCount = 1;
    // The expected text is built from detailLine(), so this checks headings, order and spacing.
    // Classes without categories get no heading, and without a volume the text starts with a line
    // break.
    EXPECT_EQ(
        r.detail(),
        "\nCan be deleted for good, a whole category at a time; made again when needed unless its line says "
        "otherwise (class A):\n- "
            + r.categories[0].detailLine() + "\n\nYours, shown only (class C):\n- "
            + r.categories[1].detailLine()
            + "\n\n1 place could not be read and is not in these figures.\nThis scan measured only what "
              "Orvane "
              "can free or point at. Scan everything to see the user's own folders and the system too.");
    r.gapCount = 1234;
    EXPECT_TRUE(r.detail().contains("\n1,234 places could not be read and are not in these figures.\n"));
    EXPECT_TRUE(r.detail(StorageAbilities { false, true, true })
                    .contains("This copy of Orvane measures it and deletes nothing (class A):"));
    // In use is 500 - 100 = 400 GB. The last two figures are equal, so the system has 0 bytes to
    // clear by itself.
    r.volume = VolumeState { 500'000'000'000, 100'000'000'000, 100'000'000'000 };
    // A full scan swaps the closing advice to scan everything for an account of the rest of the
    // disk.
    r.depth = ScanDepth::full;
    EXPECT_TRUE(r.detail().startsWith(
        "Disk: 100 GB free of 500 GB; the system can clear 0 bytes of that by itself when space "
        "is needed.\n"));
    // 110 MB is the 100 MB and 10 MB measured when the report was built; the lowered reclaimable
    // sizes do not enter it.
    EXPECT_TRUE(r.detail().endsWith(
        "Of the 400 GB in use on this disk, 110 MB is in these figures. The rest is the system "
        "itself with its recovery and update volumes, other users' files, and what could not "
        "be read."));
    EXPECT_EQ(report({}).detail(),
              "\nThis scan measured only what Orvane can free or point at. Scan everything to see "
              "the user's own folders and the system too.");
}

TEST(StorageReportTexts, SetAsideAndHeldListsAreCut)
{
    // Sizes rise by one byte per item, so no two tie and 00.dmg is the smallest, the one left for
    // the closing line. The inode differs as well.
    QList<StorageReport::Item> items;
    for (int i = 0; i < 21; ++i)
        items << item("old_installers", QString("Downloads/%1.dmg").arg(i, 2, 10, QChar('0')), 1'000'000 + i,
                      {}, quint64(i));
    StorageReport r = report({ category("old_installers", items) });
    for (int i = 0; i < 25; ++i)
        r.held << HeldItem { "held:" + QString::number(i),
                             "old_installers",
                             "Old installers and disk images",
                             "n",
                             "/o",
                             "/h/n",
                             10 };
    // Splitting into lines makes the counts below match whole lines, not pieces of longer ones.
    const QStringList lines = r.detail().split('\n');
    // Both lists stop after 20 lines: 21 - 20 = 1 item here and 25 - 20 = 5 held items next.
    // Unequal lengths show which list a closing line belongs to.
    EXPECT_EQ(lines.count("- and 1 smaller item."), 1);
    EXPECT_EQ(lines.count("- and 5 more."), 1);
    EXPECT_TRUE(lines.contains(
        "Set aside earlier and still taking up space; Orvane never deletes these (put_back_storage "
        "takes these ids):"));
    // The heading names put_back_storage only when this copy can put things back.
    EXPECT_TRUE(
        r.detail(StorageAbilities { true, false, false })
            .contains("\nSet aside earlier and still taking up space; Orvane never deletes these:\n"));
    EXPECT_TRUE(r.detail(StorageAbilities { true, false, false })
                    .contains("\nItems worth a look one by one. This copy of Orvane lists them and does not "
                              "set them aside:\n"));
    // The data keeps all 21 items where the text cuts them; the list inside a category has its own
    // limit of 8.
    EXPECT_EQ(r.data().member("setAsideItems")->asArray()->size(), 21);
    const auto categoryData = *r.data().member("categories")->asArray()->first().asObject();
    EXPECT_EQ(categoryData.at("largest").asArray()->size(), 8);
    EXPECT_EQ(categoryData.at("class").stringValue(), "B");
    EXPECT_EQ(categoryData.at("chosenItemByItem").boolValue(), true);
    EXPECT_FALSE(categoryData.contains("instruction"));
    // Tool ids: category, ":" and a short code of the parts and the inode.
    const auto &first = r.categories.first().items.first();
    EXPECT_EQ(
        first.toolID(),
        "old_installers:"
            + shortCode(first.parts.join('/') + "#" + QString::number(first.measurement.identity.inode)));
    // Pointers are compared, so the look-up must hand out the report's own entry and not an equal
    // copy.
    EXPECT_EQ(r.item(first.toolID()), &r.categories.first().items.first());
    // A category id alone names no item, and an id from a category the report does not hold finds
    // nothing.
    EXPECT_EQ(r.item("old_installers"), nullptr);
    EXPECT_EQ(r.item("pip_cache:3fa9c2"), nullptr);
}

TEST(StorageReportTexts, UnreadableCategoriesNotesAndOverview)
{
    const Readiness shut = Readiness::unreadable(
        { "This computer did not let Orvane read it.", "This computer did not let Orvane read the rest." });
    // Both items measure 0 bytes. The lines must say that the size is not known, since a plain
    // zero would read as an empty cache.
    StorageReport r = report({ category("pip_cache", { item("pip_cache", "Library/Caches/pip", 0, shut) }),
                               category("uv_cache", { item("uv_cache", ".cache/uv", 0, shut) }) });
    EXPECT_EQ(r.categories[0].detailLine(),
              "pip_cache: pip cache, could not be read, so its size is not known");
    // The owner's instruction is still given when the place could not be read.
    EXPECT_EQ(r.categories[1].detailLine(),
              "uv_cache: uv cache, could not be read, so its size is not known; Orvane does not delete this. "
              "Run uv "
              "cache prune in Terminal.");
    // The report has no gaps, so these ids come from the categories themselves.
    EXPECT_EQ(r.unreadPlaceCategories(), (QStringList { "pip_cache", "uv_cache" }));
    const auto overview = r.overview();
    EXPECT_EQ(overview.categories[0].note, "This computer did not let Orvane read it.");
    EXPECT_EQ(overview.categories[1].note, "This computer did not let Orvane read it.");
    // A rest note speaks of what remains beside a ready part, and nothing here is ready.
    EXPECT_EQ(overview.categories[1].restNote, std::nullopt);
    EXPECT_EQ(overview.volumeTotal, 0u);
    EXPECT_FALSE(overview.hasFullDiskAccess);

    auto libraries = item("app_data", "Library/Application Support", 10);
    libraries.measurement.tally.closedLibraries
        = { "Photos Library.photoslibrary", "Music Library.musiclibrary" };
    auto again = libraries;
    again.measurement.tally.closedLibraries = { "Photos Library.photoslibrary" };
    const auto data = category("app_data", { libraries, again });
    // The library both items list is named once, names keep the order of first sight, and the file
    // extension is dropped.
    EXPECT_EQ(data.closedLibraryNames(), (QStringList { "Photos Library", "Music Library" }));
    EXPECT_EQ(data.closedLibraryNote(),
              "Orvane never opens Photos Library and Music Library, so their size is not counted here.");

    // Waiting groups: the note is the largest reason, the rest note only when part is ready.
    const Readiness a = Readiness::notNow({ "A reason.", "The rest A." });
    const Readiness b = Readiness::notNow({ "B reason.", "The rest B." });
    // x and y tie at 5 bytes, and the first one given wins. z is ready, which is what brings out
    // the rest note.
    auto mixed
        = category("pip_cache",
                   { item("pip_cache", "x", 5, a), item("pip_cache", "y", 5, b), item("pip_cache", "z", 4) });
    EXPECT_EQ(mixed.largestWaiting()->reason, "A reason.");
    EXPECT_EQ(mixed.overviewNote(), "A reason.");
    EXPECT_EQ(mixed.overviewRestNote(), "The rest A.");
    auto none = category("pip_cache", { item("pip_cache", "x", 5, a) });
    EXPECT_EQ(none.overviewRestNote(), std::nullopt);
    EXPECT_EQ(category("pip_cache", { item("pip_cache", "a/b/c", 1), item("pip_cache", "a/b/d", 1) })
                  .commonFolder(),
              "/home/u/a/b");
    // A single item gives the folder that holds it, not its own path.
    EXPECT_EQ(category("pip_cache", { item("pip_cache", "x", 1) }).commonFolder(), "/home/u");
}

} // namespace
