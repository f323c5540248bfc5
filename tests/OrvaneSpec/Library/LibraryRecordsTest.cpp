/*
 * Checks how the library's records are written to JSON and read back, and the small answers worked
 * out from them, such as shown sizes and duplicate totals. bareItem leaves the optional fields
 * absent and fullItem fills them, and full items also serve as samples inside larger records.
 * recordsRoundTrip looks for lost or altered values, reads asks only whether a text is accepted,
 * and keysOf tells which keys were written. Two rules recur: an absent optional loses its key, and
 * an unknown text or a missing required key fails the whole record, even from deep inside it.
 */
#include "OrvaneSpec/Library/LibraryRecords.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/FileQuery.h"
#include "RequiredKeys.h"
#include "tests/Support/QtPrinting.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Dates are written as seconds from this moment, so the offsets added to it below are also the
// numbers in the JSON: 1,500 milliseconds is 1.5.
const QDateTime recordsEpoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

// Kind, length and the dates stay absent. The size of 4,096 is what later tests expect wherever an
// item has no length.
FileItem bareItem(const QString &path)
{
    FileItem item;
    item.path = path;
    item.name = path.section(u'/', -1);
    item.contentType = QStringLiteral("public.data");
    item.size = 4096;
    return item;
}

FileItem fullItem()
{
    FileItem item = bareItem(QStringLiteral("/home/me/Downloads/Beach.jpg"));
    item.contentType = QStringLiteral("public.jpeg");
    item.kind = LibraryKind::images;
    // This is 2 to the power of 53, plus 1. Read through a double it would come back as
    // 9007199254740992 and the round trip would fail.
    item.size = 9007199254740993LL; // beyond a double's exact integers
    // The half second shows that fractions survive; whole seconds would bring back 1,000 or 2,000
    // milliseconds.
    item.created = recordsEpoch.addMSecs(1500);
    item.modified = recordsEpoch.addSecs(86400);
    item.lastOpened = recordsEpoch.addSecs(-3600); // before 2001: a negative number
    item.added = recordsEpoch.addSecs(7);
    item.sources = { QStringLiteral("web"), QStringLiteral("github") };
    item.isScreenshot = true;
    // Unlike the size, so that shownSize can be seen to choose between the two.
    item.length = 4000;
    return item;
}

// Only the keys of the outer object are listed, not those of nested ones. Sorting lets the
// expected lists be alphabetical whatever order the encoder writes in. Text that is no JSON object
// gives an empty list.
QStringList keysOf(const QByteArray &json)
{
    QStringList keys = QJsonDocument::fromJson(json).object().keys();
    keys.sort();
    return keys;
}

// Encoding and decoding are checked one by one, so a failure shows which half went wrong. A
// default T is returned after a failure and the caller's comparison still runs.
template <typename T> T recordsRoundTrip(const T &value)
{
    const auto bytes = json::encode(value);
    EXPECT_TRUE(bytes.hasValue());
    const auto back = json::decode<T>(bytes.valueOr(QByteArray()));
    EXPECT_TRUE(back.hasValue()) << (back.hasValue() ? "" : qPrintable(back.error().sentence()));
    return back.valueOr(T {});
}

template <typename T> bool reads(const char *text)
{
    return json::decode<T>(QByteArray(text)).hasValue();
}

} // namespace

TEST(FileItem, RoundTripsEveryFieldExactly)
{
    const FileItem item = fullItem();
    EXPECT_EQ(recordsRoundTrip(item), item);
    // An item read back is equal to the one written, so it has to hash alike to be found in a QSet
    // or QHash.
    EXPECT_EQ(qHash(recordsRoundTrip(item)), qHash(item));
}

TEST(FileItem, AbsentFieldsAreLeftOutAndReadBackAbsent)
{
    const FileItem item = bareItem(QStringLiteral("/home/me/notes"));
    const QByteArray json = json::encode(item).valueOr(QByteArray());
    // The kind, the length and the four dates are absent and have no key. False and an empty list
    // are values, so isScreenshot and sources are written.
    EXPECT_EQ(keysOf(json),
              QStringList({ "contentType", "isScreenshot", "name", "path", "size", "sources" }));
    EXPECT_EQ(recordsRoundTrip(item), item);
    // A null reads as absent, like a missing key.
    const auto withNulls = json::decode<FileItem>(
        R"({"path":"/a","name":"a","contentType":"public.data","size":1,"sources":[],"isScreenshot":false,
            "kind":null,"length":null,"added":null})");
    ASSERT_TRUE(withNulls.hasValue());
    EXPECT_EQ(withNulls->kind, std::nullopt);
    EXPECT_EQ(withNulls->length, std::nullopt);
}

TEST(FileItem, ReadingFailsOnBadKindMissingKeysAndNegativeSizes)
{
    // Holds just the required keys. Each text below departs from it in one place, so that place
    // must be what makes the reading fail.
    const char *good
        = R"({"path":"/a","name":"a","contentType":"public.data","size":1,"sources":[],"isScreenshot":false})";
    EXPECT_TRUE(reads<FileItem>(good));
    // In turn: a kind that is not a known text (images is), then sources, size and path missing,
    // then a negative size and a negative length. A length may be absent, but one that is present
    // has to be valid.
    const char *failures[] = {
        R"({"path":"/a","name":"a","contentType":"public.data","size":1,"sources":[],"isScreenshot":false,"kind":"image"})",
        R"({"path":"/a","name":"a","contentType":"public.data","size":1,"isScreenshot":false})",
        R"({"path":"/a","name":"a","contentType":"public.data","sources":[],"isScreenshot":false})",
        R"({"name":"a","contentType":"public.data","size":1,"sources":[],"isScreenshot":false})",
        R"({"path":"/a","name":"a","contentType":"public.data","size":-1,"sources":[],"isScreenshot":false})",
        R"({"path":"/a","name":"a","contentType":"public.data","size":1,"sources":[],"isScreenshot":false,"length":-5})",
    };
    for (const char *text : failures)
        EXPECT_FALSE(reads<FileItem>(text)) << text;
}

TEST(FileItem, IdentityIsThePathWhileEqualityComparesEverything)
{
    FileItem first = fullItem();
    FileItem second = first;
    // One second in one date is enough to make the items unequal, while the id stays with the
    // path. The same file can thus be recognised after it has changed.
    second.modified = first.modified->addSecs(1);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.id(), second.id());

    FileItem folder = bareItem(QStringLiteral("/home/me/Projects"));
    folder.contentType = QStringLiteral("public.folder");
    EXPECT_EQ(folder.shownSize(), 4096) << "a folder has no length: its size is shown";
    EXPECT_EQ(fullItem().shownSize(), 4000) << "a file shows its length, not its allocated size";
    EXPECT_EQ(fullItem().url(), QUrl(QStringLiteral("file:///home/me/Downloads/Beach.jpg")));
}

TEST(LibraryKind, CasesTitlesAndSymbolsInTableOrder)
{
    const QList<LibraryKind> all = allCases<LibraryKind>();
    ASSERT_EQ(all.size(), 6);
    QStringList texts;
    // Raw text, title and symbol are joined so that one comparison covers all three and the order
    // as well. The raw text is also what the JSON holds, so renaming one would make records
    // written before unreadable.
    for (const LibraryKind kind : all)
        texts.append(toString(kind) + u'=' + title(kind) + u'=' + symbol(kind));
    EXPECT_EQ(texts,
              QStringList({ "images=Images=photo.on.rectangle", "videos=Videos=film",
                            "music=Music=music.note", "documents=Documents=doc.text",
                            "archives=Archives=archivebox", "apps=Apps=square.grid.2x2" }));
    EXPECT_EQ(fromString<LibraryKind>(u"Images"), std::nullopt) << "raw texts match exactly";
}

TEST(SmartList, NineListsWithTheirWordsAndCleanUpFlag)
{
    const QList<SmartList> all = allCases<SmartList>();
    ASSERT_EQ(all.size(), 9);
    EXPECT_EQ(all.first(), SmartList::recents);
    EXPECT_EQ(all.last(), SmartList::unusedApps);
    EXPECT_EQ(title(SmartList::forgottenDownloads), QStringLiteral("Forgotten Downloads"));
    EXPECT_EQ(
        rule(SmartList::duplicates),
        QStringLiteral("Files with exactly the same contents, compared byte for byte, 50 KB or larger."));
    // Two lists share a symbol, so a symbol cannot tell lists apart.
    EXPECT_EQ(symbol(SmartList::screenshots), symbol(SmartList::oldScreenshots));
    QList<SmartList> cleanUp;
    // The flag is asked of all nine lists, so one flagged by mistake fails the comparison just
    // like one left out. The result keeps the order of allCases.
    for (const SmartList list : all)
        if (isCleanUp(list))
            cleanUp.append(list);
    EXPECT_EQ(
        cleanUp,
        (QList<SmartList> { SmartList::duplicates, SmartList::forgottenDownloads, SmartList::oldScreenshots,
                            SmartList::oldInstallers, SmartList::bigOldVideos, SmartList::unusedApps }));
}

TEST(CleanUpCard, ComparesOnlyWhilePartialAndEmpty)
{
    struct Case {
        bool isPartial;
        qint64 count;
        bool comparing;
    };
    // Comparing takes both conditions. A partial card that already counts 3 has a figure to show,
    // and a finished card with 0 has found nothing.
    for (const Case c : { Case { true, 0, true }, Case { true, 3, false }, Case { false, 0, false } }) {
        CleanUpCard card;
        card.isPartial = c.isPartial;
        card.count = c.count;
        EXPECT_EQ(card.isComparing(), c.comparing) << c.isPartial << ' ' << c.count;
    }
}

TEST(CleanUpCard, MissingIsPartialReadsAsFalseButDetailIsRequired)
{
    // isPartial is filled in as false when its key is missing. detail is not filled in: the next
    // text differs from this one in lacking it and the partial flag makes no difference there.
    const auto card = json::decode<CleanUpCard>(
        R"({"list":"duplicates","count":2,"bytes":10,"samples":[],"detail":"2 groups"})");
    ASSERT_TRUE(card.hasValue());
    EXPECT_FALSE(card->isPartial);
    EXPECT_EQ(card->list, SmartList::duplicates);
    EXPECT_FALSE(reads<CleanUpCard>(R"({"list":"duplicates","count":2,"bytes":10,"samples":[]})"));
    // The capital in Duplicates makes the list unknown, since raw texts are matched by case as
    // well.
    EXPECT_FALSE(
        reads<CleanUpCard>(R"({"list":"Duplicates","count":2,"bytes":10,"samples":[],"detail":""})"));

    CleanUpCard full;
    full.list = SmartList::oldInstallers;
    full.count = 1;
    full.bytes = 700;
    full.samples = { fullItem() };
    full.detail = QStringLiteral("One installer");
    full.isPartial = true;
    EXPECT_EQ(recordsRoundTrip(full), full);
    // The text itself is searched because the round trip above would pass even if an absent note
    // were written as null and read back as absent.
    EXPECT_FALSE(json::encode(full).valueOr(QByteArray()).contains("figureNote"));
    full.figureNote = QStringLiteral("Not compared yet");
    EXPECT_EQ(recordsRoundTrip(full), full);
}

TEST(LibrarySummary, NoteIsLeftOutWhenAbsentAndEverythingElseRoundTrips)
{
    LibrarySummary summary;
    summary.totalFiles = 12;
    // Far beyond 32 bits, so a narrowing anywhere on the way would change the total and fail the
    // comparison.
    summary.totalBytes = 3'000'000'000'000LL;
    summary.categories = { CategorySummary { LibraryKind::music, 2, 100, { fullItem() } } };
    summary.readAt = recordsEpoch.addMSecs(123456);
    const QByteArray json = json::encode(summary).valueOr(QByteArray());
    EXPECT_FALSE(keysOf(json).contains(QStringLiteral("note")));
    EXPECT_EQ(recordsRoundTrip(summary), summary);
    summary.note = QStringLiteral("Stopped after 30 seconds.");
    summary.isPartial = true;
    EXPECT_EQ(recordsRoundTrip(summary), summary);
    // note is missing here as well, but it is optional, so the failure comes from readAt.
    EXPECT_FALSE(
        reads<LibrarySummary>(R"({"totalFiles":1,"totalBytes":1,"categories":[],"isPartial":false})"))
        << "readAt is required";
}

TEST(SourceAndDuplicateGroups, RoundTripAndRefuseMissingKeys)
{
    const SourceGroup source { QStringLiteral("github"), QStringLiteral("GitHub"), 3, 99, { fullItem() } };
    EXPECT_EQ(recordsRoundTrip(source), source);
    // samples is missing: a group without samples has to carry an empty list.
    EXPECT_FALSE(reads<SourceGroup>(R"({"key":"web","name":"Web","count":1,"bytes":1})"));
    const DuplicateGroup group { QStringLiteral("abc"), 10, { fullItem(), fullItem() } };
    EXPECT_EQ(recordsRoundTrip(group), group);
    // size is missing, and it is not worked out from the items.
    EXPECT_FALSE(reads<DuplicateGroup>(R"({"fingerprint":"abc","items":[]})"));
}

TEST(DuplicateGroup, ExtraBytesAndLengths)
{
    FileItem copy = bareItem(QStringLiteral("/a"));
    struct Case {
        const char *name;
        qint64 size;
        QList<FileItem> items;
        qint64 extraBytes;
        qint64 eachSize;
        qint64 extraLength;
    };
    FileItem longer = copy;
    longer.length = 12;
    // extraBytes counts the copies beyond the first at the group's size: three copies of 10 give 2
    // × 10 = 20. eachSize is the first item's shown size, 4,096 from its size or 12 from its
    // length, and the group's 10 when there are no items. extraLength multiplies that instead: 2 ×
    // 4,096 = 8,192. One copy or none leaves nothing extra; plain arithmetic would give -10 for no
    // copies.
    const Case cases[] = {
        { "three copies", 10, { copy, copy, copy }, 20, 4096, 8192 },
        { "one copy", 10, { copy }, 0, 4096, 0 },
        { "no copies", 10, {}, 0, 10, 0 },
        { "first item has a length", 10, { longer, copy }, 10, 12, 12 },
    };
    for (const Case &c : cases) {
        const DuplicateGroup group { QStringLiteral("f"), c.size, c.items };
        EXPECT_EQ(group.extraBytes(), c.extraBytes) << c.name;
        EXPECT_EQ(group.eachSize(), c.eachSize) << c.name;
        EXPECT_EQ(group.extraLength(), c.extraLength) << c.name;
    }
}

TEST(FileQuery, AnEmptyQueryWritesOnlyItsSevenRequiredKeys)
{
    FileQuery query;
    query.dateField = FileQuery::DateField::any;
    query.sort = FileQuery::Sort::relevance;
    query.limit = 200;
    const QByteArray json = json::encode(query).valueOr(QByteArray());
    // Empty lists and a false flag are still written. The date bounds, sizes, folder, source and
    // camera are left out while they are absent.
    EXPECT_EQ(
        keysOf(json),
        QStringList({ "dateField", "extensions", "kinds", "limit", "screenshotsOnly", "sort", "terms" }));
    EXPECT_EQ(recordsRoundTrip(query), query);

    FileQuery full = query;
    full.kinds = { LibraryKind::videos, LibraryKind::images };
    full.extensions = { QStringLiteral("mov") };
    full.terms = { QStringLiteral("beach") };
    full.screenshotsOnly = true;
    full.after = recordsEpoch.addSecs(-86400 * 400);
    full.before = recordsEpoch.addMSecs(250);
    full.dateField = FileQuery::DateField::opened;
    // A minimum of 0 is a value and not the same as no minimum; code that took zero for absent
    // would lose it here.
    full.minSize = 0;
    // The LL is needed: shifting a 32-bit int by 40 is undefined. The result, 1,099,511,627,776,
    // also needs a 64-bit field.
    full.maxSize = 1LL << 40;
    full.folder = QStringLiteral("/home/me/Movies");
    full.source = QStringLiteral("web");
    full.camera = QStringLiteral("iPhone 15");
    full.sort = FileQuery::Sort::kindDescending;
    EXPECT_EQ(recordsRoundTrip(full), full);
}

TEST(FileQuery, UnknownTextsOfSortsFieldsKindsAndReadersFailTheWholeObject)
{
    const QByteArray good = R"({"kinds":["images"],"extensions":[],"terms":[],"screenshotsOnly":false,)"
                            R"("dateField":"any","sort":"name","limit":5})";
    ASSERT_TRUE(json::decode<FileQuery>(good).hasValue());
    // Each pair spoils one value, quotes included so that only the whole word is hit: size is no
    // sort, Any has the wrong case and image lacks its s. None of them falls back to a default.
    for (const auto &[from, to] : { std::pair { "\"name\"", "\"size\"" }, std::pair { "\"any\"", "\"Any\"" },
                                    std::pair { "\"images\"", "\"image\"" } }) {
        // A fresh copy for each pair keeps the errors from adding up, so every failure has a
        // single cause.
        QByteArray bad = good;
        bad.replace(from, to);
        EXPECT_FALSE(json::decode<FileQuery>(bad).hasValue()) << bad.constData();
    }
    // The good query is nested whole in a larger object, which is read once before rule is
    // spoiled. The second failure can then come only from the source.
    QByteArray reading = R"({"query":)" + good
        + R"(,"chips":[{"label":"Kind","value":"Images"}],"source":"rule","milliseconds":3})";
    ASSERT_TRUE(json::decode<ParsedSearch>(reading).hasValue());
    reading.replace("\"rule\"", "\"rules\"");
    EXPECT_FALSE(json::decode<ParsedSearch>(reading).hasValue());
}

TEST(SearchResult, RoundTripsAndReadingsDifferingInTimeAreUnequal)
{
    ParsedSearch parsed;
    parsed.query.terms = { QStringLiteral("tax") };
    parsed.query.limit = 200;
    parsed.chips = { Chip { QStringLiteral("Words"), QStringLiteral("tax") } };
    parsed.source = DecisionRecord::Source::model;
    parsed.milliseconds = 12;
    // The time taken is part of equality, so two readings alike in everything else differ at 12
    // and 13 milliseconds. Comparing whole readings does not tell whether they mean the same.
    ParsedSearch later = parsed;
    later.milliseconds = 13;
    EXPECT_NE(parsed, later);

    // 200 items are carried while 1,250 were found, so the total has to be stored by itself and
    // cannot be taken from the list.
    SearchResult result { parsed, QList<FileItem>(200, fullItem()), 1250,
                          QStringLiteral("Stopped at 5 seconds.") };
    EXPECT_EQ(recordsRoundTrip(result), result) << "the total is not capped by the items";
    result.note.reset();
    EXPECT_FALSE(keysOf(json::encode(result).valueOr(QByteArray())).contains(QStringLiteral("note")));
}

TEST(LibraryRecords, EachRecordRequiresExactlyItsNonOptionalKeys)
{
    using testing::expectRequiredKeys;
    // The numbers also show what a date may be: zero, a fraction such as 1.5, or negative for a
    // time before the reference moment.
    expectRequiredKeys<FileItem>(
        R"({"path":"/a","name":"a","contentType":"public.data","kind":"images","size":1,"created":0,"modified":1.5,
            "lastOpened":-2,"added":3,"sources":["web"],"isScreenshot":false,"length":1})",
        { "kind", "created", "modified", "lastOpened", "added", "length" });
    expectRequiredKeys<CategorySummary>(R"({"kind":"music","count":1,"bytes":2,"samples":[]})", {});
    expectRequiredKeys<LibrarySummary>(
        R"({"totalFiles":1,"totalBytes":2,"categories":[],"readAt":0,"isPartial":true,"note":"n"})",
        { "note" });
    // isPartial may be left out of a card, where it then reads as false, but not out of a
    // LibrarySummary, which requires it.
    expectRequiredKeys<CleanUpCard>(
        R"({"list":"duplicates","count":1,"bytes":2,"samples":[],"detail":"d","isPartial":true})",
        { "isPartial" });
    expectRequiredKeys<SourceGroup>(R"({"key":"web","name":"Web","count":1,"bytes":2,"samples":[]})", {});
    expectRequiredKeys<DuplicateGroup>(R"({"fingerprint":"f","size":1,"items":[]})", {});
    // Fourteen keys, half of them optional. The seven that are not named in the braces are the
    // same seven that an empty query still writes.
    expectRequiredKeys<FileQuery>(
        R"({"kinds":["apps"],"extensions":["app"],"terms":["x"],"screenshotsOnly":true,"after":1,"before":2,
            "dateField":"added","minSize":3,"maxSize":4,"folder":"/f","source":"web","camera":"X100",
            "sort":"oldest","limit":5})",
        { "after", "before", "minSize", "maxSize", "folder", "source", "camera" });
    expectRequiredKeys<ParsedSearch>(
        R"({"query":{"kinds":[],"extensions":[],"terms":[],"screenshotsOnly":false,"dateField":"any",
            "sort":"relevance","limit":200},"chips":[{"label":"Words","value":"x"}],"source":"model","milliseconds":1})",
        {});
    // Only the outer keys are named in the braces. The reading nested under parsed keeps its own
    // rule from the check above, where nothing may be left out.
    expectRequiredKeys<SearchResult>(
        R"({"parsed":{"query":{"kinds":[],"extensions":[],"terms":[],"screenshotsOnly":false,"dateField":"any",
            "sort":"relevance","limit":200},"chips":[],"source":"rule","milliseconds":0},"items":[],"total":3,
            "note":"n"})",
        { "note" });
}

TEST(LibraryRecords, AnUnknownKindOrListInsideASampleFailsTheWholeRecord)
{
    // A bad text spreads outwards: whether it sits in the record, in one of its samples or in a
    // category of a summary, the outermost reading fails. The bad entry is neither dropped nor
    // given a default.
    EXPECT_FALSE(reads<CategorySummary>(R"({"kind":"pictures","count":1,"bytes":2,"samples":[]})"));
    // An item may do without a kind, but Apps with its capital is an unknown text and is not taken
    // for an absent one.
    EXPECT_FALSE(reads<SourceGroup>(
        R"({"key":"web","name":"Web","count":1,"bytes":2,"samples":[{"path":"/a","name":"a","contentType":"public.data",
            "kind":"Apps","size":1,"sources":[],"isScreenshot":false}]})"));
    // film is the symbol of the videos kind, not its raw text, so it is as unknown here as any
    // other word.
    EXPECT_FALSE(reads<LibrarySummary>(
        R"({"totalFiles":1,"totalBytes":2,"readAt":0,"isPartial":false,"categories":[{"kind":"film","count":1,
            "bytes":2,"samples":[]}]})"));
}

} // namespace orvane
