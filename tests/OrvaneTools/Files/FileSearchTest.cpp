/*
 * Builds a small home folder on disk, runs searches over it, and compares each answer with an
 * exact list of names and reasons. The fixture also sets the holding folder, the test for files
 * not on this computer, and the clock, so a test controls everything the search consults by
 * replacing a member of `search` before calling it. The tests cover the walk and its word
 * matching, the index with its fallback to the walk, the time limit, and one walk shared by
 * several queries. Changes to `search` and to a query last until the test ends, so later checks in
 * a test build on earlier ones.
 */
#include "OrvaneTools/Files/FileSearch.h"

#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

namespace {

// Flattens an answer to "name:reason" strings in hit order, so a single list comparison checks
// which items were found, why, and in what order.
QStringList hitNames(const FileSearch::Answer &answer)
{
    QStringList names;
    for (const FileHit &hit : answer.hits)
        names.append(hit.facts.name + u':' + toString(hit.reason));
    return names;
}

class FileSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each item has one way to match "budget": plan.txt only by its text, Docs/budget.txt only
        // by its name, remote-other.txt only by a text that may not be read. The copy in Holding
        // would match both ways and must never show up.
        home.file("Docs/plan.txt", QByteArray("the budget plan"))
            .file("Docs/budget.txt", QByteArray("numbers"))
            .file("Docs/Sub/notes.md", QByteArray("budget notes"))
            .file("Docs/Sub/remote-budget.txt", QByteArray("x"))
            .file("Docs/Sub/remote-other.txt", QByteArray("budget"))
            .file("Docs/big.bin", QByteArray(5000, 'b'))
            .folder("Docs/Budget Folder")
            .file("Docs/Holding/budget.txt", QByteArray("budget"));
        ASSERT_TRUE(home.ok());
        search.holding = home.path("Docs/Holding");
        search.cloud.isPlaceholder
            = [](const QString &path) { return path.section(u'/', -1).startsWith(u"remote"); };
        // Time stands still, so a slow machine never runs out of the time limits.
        search.now = [] { return start; };
    }

    // Static, so the clock lambda in SetUp can read it without capturing the fixture.
    static inline const QDateTime start { QDate(2026, 9, 24), QTime(13, 0), QTimeZone::utc() };
    HomeBuilder home;
    FileSearch search;
};

TEST_F(FileSearchTest, WalksAndMatchesWords)
{
    FileQuery query;
    query.words = { "budget" };
    // The folders overlap and one is given twice, yet each item is reported once. Hits keep the
    // order of the walk, so notes.md, a text match, still comes before remote-budget.txt, a name
    // match.
    const FileSearch::Answer answer
        = search.find(query, { home.path("Docs"), home.path("Docs/Sub"), home.path("Docs") }, true);
    EXPECT_EQ(hitNames(answer),
              (QStringList { "Budget Folder:name", "budget.txt:name", "plan.txt:text", "notes.md:text",
                             "remote-budget.txt:name" }));
    EXPECT_TRUE(answer.complete);
    EXPECT_TRUE(answer.walked);
    // remote-other.txt was not read, each time a folder holding it was searched.
    EXPECT_EQ(answer.cloudSkipped, 3);
    EXPECT_EQ(search.find(query, { home.path("Docs") }, true).cloudSkipped, 1);

    query.isShallow = true;
    EXPECT_EQ(hitNames(search.find(query, { home.path("Docs") }, false)),
              (QStringList { "Budget Folder:name", "budget.txt:name", "plan.txt:text" }));

    // A minimum of 0 is still a condition and not the same as none: it keeps items with a size and
    // drops folders. Without words to match, the reason is "attributes".
    FileQuery big;
    big.minimumBytes = 0;
    big.isShallow = true;
    QStringList files = hitNames(search.find(big, { home.path("Docs") }, true));
    EXPECT_FALSE(files.contains("Sub:attributes")); // no folder has a size
    EXPECT_TRUE(files.contains("big.bin:attributes"));

    // This query is not shallow, so the walk also meets Sub/remote-budget.txt. Its absence shows
    // that `name` has to fit the whole name, not a part of it.
    FileQuery named;
    named.name = "budget.txt";
    EXPECT_EQ(hitNames(search.find(named, { home.path("Docs") }, false)),
              QStringList { "budget.txt:attributes" });

    // `query` is still shallow here and has three hits, so a ceiling of 2 cuts one off and the
    // answer is no longer complete.
    search.ceiling = 2;
    const FileSearch::Answer capped = search.find(query, { home.path("Docs") }, false);
    EXPECT_EQ(capped.hits.size(), 2);
    EXPECT_FALSE(capped.complete);
    // A folder that does not exist and a file given as a folder yield no hits instead of a
    // failure.
    EXPECT_TRUE(
        search.find(query, { home.path("missing"), home.path("Docs/plan.txt") }, true).hits.isEmpty());
}

TEST_F(FileSearchTest, AsksTheIndexAndFallsBack)
{
    FileQuery query;
    query.kind = *FileKind::fromWords("text");
    // The loose text (false) leaves the dates out when another clause narrows the query; the
    // strict text (true) appends them.
    query.activity = DateFilter { DateFilter::Side::since, start };
    EXPECT_EQ(query.spotlightText(false),
              "(kMDItemContentTypeTree == \"public.plain-text\") && kMDItemContentTypeTree != "
              "\"public.source-code\" && kMDItemContentTypeTree != \"public.delimited-values-text\"");
    EXPECT_TRUE(query.spotlightText(true).endsWith(
        "(kMDItemFSContentChangeDate >= $time.iso(2026-09-24T13:00:00Z) || "
        "kMDItemDateAdded >= $time.iso(2026-09-24T13:00:00Z) || kMDItemLastUsedDate >= "
        "$time.iso(2026-09-24T13:00:00Z))"));
    // With a date as its only condition, even the loose text has to carry the date clauses.
    FileQuery window;
    window.activity = query.activity;
    EXPECT_TRUE(window.spotlightText(false).startsWith("(kMDItemFSContentChangeDate >= "));
    FileQuery words;
    // The star typed by the user is escaped and so taken literally, while the stars around the
    // word are wildcards. The space in the name becomes a wildcard, so the index may offer more
    // than the exact name.
    words.words = { "a*b" };
    words.name = "my file";
    EXPECT_EQ(words.spotlightText(false),
              "(kMDItemFSName == \"*a\\*b*\"cd || kMDItemTextContent == \"a\\*b*\"cdw) && kMDItemFSName == "
              "\"my*file\"cd");

    // An index that answers: its hits are taken, those in the holding place and skipped folders left out.
    QStringList asked;
    search.index = [&](const QString &text, const QString &, qint64 maxCount,
                       double) -> std::optional<spotlight::Hits> {
        asked.append(text);
        // Only the first path may survive: the others lie in the holding folder, in a hidden
        // folder, and outside the folder searched. The flag turns true once at most four hits are
        // asked for, which marks the answer as full under the ceiling of 4 below.
        return spotlight::Hits { { home.path("Docs/budget.txt"), home.path("Docs/Holding/budget.txt"),
                                   home.path("Docs/.x/budget.txt"), home.path("Elsewhere/budget.txt") },
                                 maxCount <= 4 };
    };
    FileQuery budget;
    budget.words = { "budget" };
    const FileSearch::Answer indexed = search.find(budget, { home.path("Docs") }, true);
    EXPECT_EQ(hitNames(indexed), QStringList { "budget.txt:name" });
    EXPECT_FALSE(indexed.walked);
    EXPECT_TRUE(indexed.complete);

    // A full answer with a time window asks again, strictly.
    search.ceiling = 4;
    // The search above has already recorded its text, so the list is emptied before counting.
    asked.clear();
    FileQuery recent = budget;
    recent.activity = query.activity;
    search.find(recent, { home.path("Docs") }, true);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_NE(asked[0], asked[1]);

    // Empty answers from a folder the index does not cover are walked.
    search.ceiling = 2000;
    search.index = [](const QString &, const QString &, qint64, double) {
        return std::optional<spotlight::Hits>(spotlight::Hits {});
    };
    // The same empty answer is read in two ways: not trusted where the folder is not indexed, and
    // taken as final, without a walk, where it is.
    search.isIndexed = [](const QString &) { return false; };
    EXPECT_TRUE(search.find(budget, { home.path("Docs") }, true).walked);
    search.isIndexed = [](const QString &) { return true; };
    EXPECT_FALSE(search.find(budget, { home.path("Docs") }, true).walked);
}

TEST_F(FileSearchTest, StopsReadingTextsAtItsTimeLimit)
{
    // Every look at the clock finds ten more seconds gone: the limit has passed before the first text,
    // so the walk goes on matching names but reads no texts, and the answer is not complete.
    int looks = 0;
    search.now = [&] { return start.addSecs(10 * looks++); };
    FileQuery query;
    query.words = { "budget" };
    const FileSearch::Answer answer = search.find(query, { home.path("Docs") }, false);
    EXPECT_EQ(hitNames(answer),
              (QStringList { "Budget Folder:name", "budget.txt:name", "remote-budget.txt:name" }));
    EXPECT_FALSE(answer.complete);
    // Once texts are no longer read, remote-other.txt is not counted as skipped for being in the
    // cloud.
    EXPECT_EQ(answer.cloudSkipped, 0);
}

TEST_F(FileSearchTest, OneWalkAnswersSeveralQueriesAsEachAloneWould)
{
    // Files are born now, so the date lies ahead and the change times decide what is older.
    const QDateTime date = QDateTime::currentDateTimeUtc().addDays(1);
    // The values sit on both sides of each limit: 5000 against 4999 bytes, and exactly `date`
    // against one millisecond earlier. setup.dmg is large enough but changed an hour after `date`,
    // so only the size query may find it.
    home.file("Mix/large.bin", 5000)
        .modified("Mix/large.bin", date.addDays(-1))
        .file("Mix/edge.bin", 4999)
        .modified("Mix/edge.bin", date.addMSecs(-1))
        .file("Mix/Screenshot 1.png", 10)
        .modified("Mix/Screenshot 1.png", date)
        .file("Mix/Screenshot 2.png", 10)
        .modified("Mix/Screenshot 2.png", date.addMSecs(-1))
        .file("Mix/Sub/Screenshot 3.png", 10)
        .modified("Mix/Sub/Screenshot 3.png", date.addDays(-1))
        .file("Mix/Sub/setup.dmg", 5000)
        .modified("Mix/Sub/setup.dmg", date.addSecs(3600))
        .file("Mix/old.dmg", 10)
        .modified("Mix/old.dmg", date.addDays(-1));
    ASSERT_TRUE(home.ok());
    FileQuery large;
    large.minimumBytes = 5000;
    large.filesOnly = true;
    const auto before = [&](const char *kind) {
        FileQuery query;
        query.kind = *FileKind::fromWords(QString::fromLatin1(kind));
        query.activity = DateFilter { DateFilter::Side::before, date };
        query.filesOnly = true;
        return query;
    };
    const QList<FileQuery> queries { large, before("screenshot"), before("installer") };
    // Entry i of `hits` and of `complete` belongs to entry i of `queries`.
    struct Case {
        qint64 ceiling;
        QList<QStringList> hits;
        QList<bool> complete;
    };
    const Case cases[] = {
        { 2000,
          { { "large.bin:attributes", "setup.dmg:attributes" },
            { "Screenshot 2.png:attributes", "Screenshot 3.png:attributes" },
            { "old.dmg:attributes" } },
          { true, true, true } },
        // Two queries reach the ceiling; the walk goes on for the third.
        { 2,
          { { "large.bin:attributes", "setup.dmg:attributes" },
            { "Screenshot 2.png:attributes", "Screenshot 3.png:attributes" },
            { "old.dmg:attributes" } },
          { false, false, true } },
    };
    for (const Case &c : cases) {
        search.ceiling = c.ceiling;
        const QList<FileSearch::Answer> together = search.findEach(queries, { home.path("Mix") }, false);
        ASSERT_EQ(together.size(), queries.size());
        for (qsizetype i = 0; i < queries.size(); ++i) {
            const FileSearch::Answer alone = search.find(queries[i], { home.path("Mix") }, false);
            EXPECT_EQ(hitNames(together[i]), c.hits[i]) << c.ceiling << ' ' << i;
            EXPECT_EQ(hitNames(alone), c.hits[i]) << c.ceiling << ' ' << i;
            EXPECT_EQ(together[i].complete, c.complete[i]) << c.ceiling << ' ' << i;
            EXPECT_EQ(alone.complete, c.complete[i]) << c.ceiling << ' ' << i;
        }
    }
}

} // namespace
