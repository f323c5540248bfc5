/*
 * Checks how a storage overview adds up what can be freed, and how it and its parts are written to
 * JSON and read back. Two builders supply categories and a whole overview, so each case states
 * just the sizes that matter. The JSON tests write a value once, then read altered texts to
 * separate required keys from optional ones.
 */
#include "OrvaneSpec/Storage/StorageOverviewJson.h"
#include "tests/OrvaneSpec/Health/HealthFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace healthtest;
using namespace orvane;

namespace {

// Decimal gigabytes, not 1024-based. The 64-bit type matters, since 1000 * GB does not fit in 32
// bits.
constexpr quint64 GB = 1000000000ULL;

StorageCategoryInfo category(StorageSafety safety, quint64 bytes, quint64 ready, bool ownTool = false)
{
    StorageCategoryInfo c;
    c.id = QStringLiteral("caches");
    c.title = QStringLiteral("Caches");
    c.explanation = QStringLiteral("Apps rebuild these when needed.");
    c.safety = safety;
    c.bytes = bytes;
    c.itemCount = 12;
    c.readyBytes = ready;
    c.byItsOwnTool = ownTool;
    return c;
}

StorageOverview overviewOf(QList<StorageCategoryInfo> categories)
{
    // Members are set by position, so a member added or moved in StorageOverview shifts the values
    // here.
    return StorageOverview {
        1000 * GB, 400 * GB, 20 * GB, std::move(categories), 3 * GB, true, at(0), false
    };
}

} // namespace

TEST(StorageOverview, ReadyAndRegenerableRest)
{
    // Ready bytes come from regenerable categories not freed by their own tool, and are capped at
    // what the category holds. The rest is what remains of the regenerable bytes. In "several", 2
    // + 1 GB are ready and 3 + 0 GB remain, while the review items add nothing. With 7 GB ready of
    // 5 held, the cap also keeps the unsigned rest from wrapping below zero.
    const struct {
        const char *name;
        QList<StorageCategoryInfo> categories;
        quint64 ready;
        quint64 rest;
    } cases[] = {
        { "no categories", {}, 0, 0 },
        { "more ready than held", { category(StorageSafety::regenerable, 5 * GB, 7 * GB) }, 5 * GB, 0 },
        { "part ready", { category(StorageSafety::regenerable, 5 * GB, 2 * GB) }, 2 * GB, 3 * GB },
        { "freed by its own tool",
          { category(StorageSafety::regenerable, 5 * GB, 5 * GB, true) },
          0,
          5 * GB },
        { "review items", { category(StorageSafety::reviewItems, 5 * GB, 5 * GB) }, 0, 0 },
        { "the user's and protected",
          { category(StorageSafety::yours, 1 * GB, 1 * GB),
            category(StorageSafety::protected_, 1 * GB, 1 * GB) },
          0,
          0 },
        { "several",
          { category(StorageSafety::regenerable, 5 * GB, 2 * GB),
            category(StorageSafety::regenerable, 1 * GB, 1 * GB),
            category(StorageSafety::reviewItems, 9 * GB, 9 * GB) },
          3 * GB,
          3 * GB },
    };
    for (const auto &c : cases) {
        const StorageOverview overview = overviewOf(c.categories);
        EXPECT_EQ(overview.readyBytes(), c.ready) << c.name;
        EXPECT_EQ(overview.regenerableRestBytes(), c.rest) << c.name;
    }
    QStringList names;
    for (const StorageSafety safety : allCases<StorageSafety>())
        names.append(toString(safety));
    // The enumerator is protected_ because protected is a C++ keyword; the written word has no
    // underscore.
    EXPECT_EQ(names, (QStringList { "regenerable", "reviewItems", "yours", "protected" }));
}

TEST(StorageOverview, FileForm)
{
    StorageCategoryInfo noted = category(StorageSafety::regenerable, 5 * GB, 2 * GB, true);
    noted.note = QStringLiteral("Part of it could not be read.");
    noted.folder = QStringLiteral("/home/ann/.cache");
    const StorageOverview overview = overviewOf({ noted, category(StorageSafety::protected_, 1, 0) });
    QByteArray text;
    EXPECT_EQ(roundTrip(overview, &text), overview);
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    // Times in this form are seconds since 2001, not since 1970 as in a Unix time.
    EXPECT_DOUBLE_EQ(object[u"scannedAt"].toDouble(), json::Since2001::seconds(at(0)));
    const QJsonObject first = object[u"categories"].toArray()[0].toObject();
    EXPECT_EQ(first[u"safety"].toString(), u"regenerable");
    EXPECT_FALSE(first.contains(u"restNote"));
    EXPECT_EQ(object[u"categories"].toArray()[1].toObject()[u"safety"].toString(), u"protected");

    // This text has no byItsOwnTool or folder and a null note. A missing flag reads as false and a
    // null note as no note, so such texts stay readable.
    const QByteArray minimal = R"({"id": "caches", "title": "Caches", "explanation": "e", "safety": "yours",
                                   "bytes": 1, "itemCount": 1, "readyBytes": 0, "note": null})";
    const auto read = json::decode<StorageCategoryInfo>(minimal);
    ASSERT_TRUE(read.hasValue());
    EXPECT_FALSE(read->byItsOwnTool);
    EXPECT_FALSE(read->note.has_value());
    // An explicit null is accepted for the flag too. Keep the patterns in these replacements in
    // step with the spacing of the text above, because a pattern that is not found changes
    // nothing.
    QByteArray nullTool = minimal;
    nullTool.replace("\"note\": null", "\"byItsOwnTool\": null");
    EXPECT_TRUE(reads<StorageCategoryInfo>(nullTool));
    // The comma goes with the key, so the text stays valid JSON and the failure comes from the
    // missing value.
    QByteArray withoutReady = minimal;
    withoutReady.replace("\"readyBytes\": 0,", "");
    EXPECT_FALSE(reads<StorageCategoryInfo>(withoutReady));
    QByteArray badSafety = minimal;
    badSafety.replace("\"yours\"", "\"Yours\"");
    EXPECT_FALSE(reads<StorageCategoryInfo>(badSafety));

    // Unlike byItsOwnTool, isPartial has no default for reading.
    QJsonObject withoutPartial = object;
    withoutPartial.remove(u"isPartial");
    EXPECT_FALSE(reads<StorageOverview>(QJsonDocument(withoutPartial).toJson()));

    StorageOverview later = overview;
    later.scannedAt = at(1);
    EXPECT_NE(later, overview);
    EXPECT_NE(qHash(later), qHash(overview));
}

TEST(StorageOverview, RecentlyDeleted)
{
    const RecentlyDeletedInfo empty { 0, 0, std::nullopt, RecentlyDeletedInfo::standardKeptDays };
    QByteArray text;
    EXPECT_EQ(roundTrip(empty, &text), empty);
    EXPECT_FALSE(text.contains("oldest"));
    EXPECT_EQ(empty.keptDays, 30);
    const RecentlyDeletedInfo held { 3, 4096, at(-86400), 30 };
    EXPECT_EQ(roundTrip(held), held);
    // The empty record shows that oldest may be absent, so it is the number of days kept that this
    // text cannot do without.
    EXPECT_FALSE(reads<RecentlyDeletedInfo>(R"({"items": 1, "bytes": 1})"));
}
