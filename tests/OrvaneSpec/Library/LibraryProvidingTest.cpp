/*
 * Checks the fallback answers that LibraryProviding gives for operations a library does not
 * implement itself. TenOperations hands back lists that a test has set and notes limits and
 * sentences, so a test can look both at a fallback's result and at what it asked for underneath.
 * Several fallbacks filter, sort or cut those lists. Tasks are run to their end with
 * QCoro::waitFor, while the folder stream is looked at when it is still open.
 */
#include "OrvaneSpec/Library/LibraryProviding.h"

#include "tests/Support/QtPrinting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The name is the last part of the path, so the two cannot disagree. Dates stay absent unless
// given, which the order of arrivals depends on.
FileItem item(const QString &path, std::optional<QDateTime> added = std::nullopt,
              std::optional<QDateTime> modified = std::nullopt)
{
    FileItem made;
    made.path = path;
    made.name = path.section(u'/', -1);
    made.contentType = QStringLiteral("public.data");
    made.added = std::move(added);
    made.modified = std::move(modified);
    return made;
}

QStringList pathsOf(const QList<FileItem> &items)
{
    QStringList paths;
    for (const FileItem &each : items)
        paths.append(each.path);
    return paths;
}

// n has to be a day of January, 1 to 31; beyond that QDate is invalid and the order of dates would
// mean nothing.
const QDateTime day(int n)
{
    return QDateTime(QDate(2024, 1, n), QTime(12, 0), Qt::UTC);
}

// Provides only the ten operations without a fallback, and notes what it was asked. It answers
// with copies: QCoro's promise moves from an lvalue handed to co_return, so `co_return files;`
// would empty the member after the first answer.
class TenOperations : public LibraryProviding {
public:
    // Set by a test before it calls. The operations that return file items hand back this whole
    // list, whatever list, kind, folder or source they are asked for.
    QList<FileItem> files;
    QList<DuplicateGroup> groups;
    // Written by itemsIn and itemsInFolder only; -1 means that neither has been called yet.
    qint64 askedLimit = -1;
    QString askedSentence;

    QCoro::Task<LibrarySummary> summary() override { co_return LibrarySummary {}; }
    QCoro::Task<QList<CleanUpCard>> cleanUp() override { co_return QList<CleanUpCard> {}; }
    QCoro::Task<QList<SourceGroup>> sources(qint64) override { co_return QList<SourceGroup> {}; }
    QCoro::Task<QList<FileItem>> itemsIn(SmartList, qint64 limit) override
    {
        // The limit is noted but not applied, so any cut that a test sees was made by the
        // fallback.
        askedLimit = limit;
        co_return QList<FileItem>(files);
    }
    QCoro::Task<QList<FileItem>> itemsOf(LibraryKind, FileQuery::Sort, qint64) override
    {
        co_return QList<FileItem>(files);
    }
    QCoro::Task<QList<FileItem>> itemsInFolder(QString, qint64 limit) override
    {
        askedLimit = limit;
        co_return QList<FileItem>(files);
    }
    QCoro::Task<QList<FileItem>> itemsFromSource(QString, qint64) override
    {
        co_return QList<FileItem>(files);
    }
    QCoro::Task<QList<DuplicateGroup>> duplicates(qint64 limit) override
    {
        // A limit of zero or less gives no groups, while a positive one gives them all uncut. The
        // conditional yields a temporary, so the member keeps its contents.
        co_return limit <= 0 ? QList<DuplicateGroup> {} : groups;
    }
    QCoro::Task<SearchResult> search(QString sentence) override
    {
        askedSentence = sentence;
        // The sentence goes through understand, itself a fallback, so the result carries a real
        // reading of it. The total is the length of the whole list.
        co_return SearchResult { understand(sentence), files, files.size(), std::nullopt };
    }
    LatestValueStream<LibraryChange> changes() override { return m_changes.subscribe(); }

private:
    LatestValueChannel<LibraryChange> m_changes;
};

} // namespace

TEST(LibraryFallbacks, DirectlyInKeepsOnlyItemsRightInTheFolder)
{
    TenOperations library;
    // b.zip lies one folder deeper, and c.zip is in a folder whose name merely begins with the
    // same text. A plain prefix check on the path would let both through.
    library.files
        = { item(QStringLiteral("/h/Downloads/a.zip")), item(QStringLiteral("/h/Downloads/old/b.zip")),
            item(QStringLiteral("/h/Downloads Archive/c.zip")), item(QStringLiteral("/h/Downloads/d.dmg")) };
    for (const QString &folder : { QStringLiteral("/h/Downloads"), QStringLiteral("/h/Downloads/") }) {
        const QList<FileItem> found
            = QCoro::waitFor(library.itemsDirectlyIn(SmartList::oldInstallers, folder, 10));
        EXPECT_EQ(pathsOf(found), QStringList({ "/h/Downloads/a.zip", "/h/Downloads/d.dmg" }))
            << qPrintable(folder);
        // The folder is checked after reading, so reading just 10 items could miss matches further
        // down. The fallback therefore asks for the larger of 2,000 and the caller's limit.
        EXPECT_EQ(library.askedLimit, 2000) << "reads 2,000 for a small limit";
    }
    EXPECT_EQ(
        QCoro::waitFor(library.itemsDirectlyIn(SmartList::oldInstallers, QStringLiteral("/h/Downloads"), 1))
            .size(),
        1);
    QCoro::waitFor(library.itemsDirectlyIn(SmartList::recents, QStringLiteral("/h"), 5000));
    EXPECT_EQ(library.askedLimit, 5000) << "and the caller's limit when it is larger";
    // Two of the files do match this folder, so the empty answers for 0 and -3 come from the
    // limit.
    EXPECT_TRUE(QCoro::waitFor(library.itemsDirectlyIn(SmartList::recents, QStringLiteral("/h/Downloads"), 0))
                    .isEmpty());
    EXPECT_TRUE(
        QCoro::waitFor(library.itemsDirectlyIn(SmartList::recents, QStringLiteral("/h/Downloads"), -3))
            .isEmpty());
}

TEST(LibraryFallbacks, ArrivalsAreNewestFirstByAddedThenModifiedDate)
{
    TenOperations library;
    // An item arrives on its added date, or on its modified date when it has no added one. So
    // added-early-changed-late counts as day 2, its change on day 20 ignored, and comes after day
    // 5 and the two of day 3. Equal dates keep the order of the list, and so do undated items,
    // which come last.
    library.files = {
        item(QStringLiteral("/d/undated")),
        item(QStringLiteral("/d/added-early-changed-late"), day(2), day(20)),
        item(QStringLiteral("/d/only-modified"), std::nullopt, day(5)),
        item(QStringLiteral("/d/tie-first"), day(3)),
        item(QStringLiteral("/d/tie-second"), std::nullopt, day(3)),
        item(QStringLiteral("/d/also-undated")),
    };
    const QList<FileItem> arrivals = QCoro::waitFor(library.arrivalsInFolder(QStringLiteral("/d"), 10));
    EXPECT_EQ(pathsOf(arrivals),
              QStringList({ "/d/only-modified", "/d/tie-first", "/d/tie-second",
                            "/d/added-early-changed-late", "/d/undated", "/d/also-undated" }));
    EXPECT_EQ(library.askedLimit, 2000);
    // The cut follows the sort: cutting first would have kept the undated item at the head of the
    // list.
    EXPECT_EQ(pathsOf(QCoro::waitFor(library.arrivalsInFolder(QStringLiteral("/d"), 2))),
              QStringList({ "/d/only-modified", "/d/tie-first" }));
    EXPECT_TRUE(QCoro::waitFor(library.arrivalsInFolder(QStringLiteral("/d"), 0)).isEmpty());
}

TEST(LibraryFallbacks, UnderstandReadsOnlyWords)
{
    TenOperations library;
    // Tab, no-break space and newline all count as white space, and a run of them separates just
    // once, so no empty word appears. The chip joins the words with single spaces.
    const ParsedSearch parsed = library.understand(QStringLiteral("  tax\t\u00A0 returns \n"));
    EXPECT_EQ(parsed.query.terms, QStringList({ "tax", "returns" }));
    ASSERT_EQ(parsed.chips.size(), 1);
    EXPECT_EQ(parsed.chips.first(), (Chip { QStringLiteral("Words"), QStringLiteral("tax returns") }));
    EXPECT_EQ(parsed.query.sort, FileQuery::Sort::relevance);
    EXPECT_EQ(parsed.query.dateField, FileQuery::DateField::any);
    EXPECT_EQ(parsed.query.limit, 200);
    EXPECT_EQ(parsed.source, DecisionRecord::Source::rule);
    EXPECT_EQ(parsed.milliseconds, 0);

    // Without words there is no chip at all, not a chip with an empty value.
    for (const QString &blank : { QString(), QStringLiteral("   \n ") }) {
        const ParsedSearch nothing = library.understand(blank);
        EXPECT_TRUE(nothing.query.terms.isEmpty());
        EXPECT_TRUE(nothing.chips.isEmpty());
    }
}

TEST(LibraryFallbacks, SearchesDuplicatesAndTheQuietOperations)
{
    TenOperations library;
    library.files = { item(QStringLiteral("/a")), item(QStringLiteral("/b")), item(QStringLiteral("/c")) };
    library.groups = { DuplicateGroup { QStringLiteral("f"), 3, library.files } };

    // quickSearch passes the sentence on to search and cuts the answer: three files found, two
    // kept.
    EXPECT_EQ(pathsOf(QCoro::waitFor(library.quickSearch(QStringLiteral("report"), 2))),
              QStringList({ "/a", "/b" }));
    EXPECT_EQ(library.askedSentence, QStringLiteral("report"));
    EXPECT_TRUE(QCoro::waitFor(library.quickSearch(QStringLiteral("report"), 0)).isEmpty());
    EXPECT_EQ(QCoro::waitFor(library.searchWithLimit(QStringLiteral("x"), 1)).items.size(), 3)
        << "the fallback does not apply the limit";

    // The fallback gives the groups from duplicates and calls the look complete, although nothing
    // further was compared.
    const DuplicateLook look = QCoro::waitFor(library.duplicateLook(5, false));
    EXPECT_TRUE(look.isComplete);
    EXPECT_EQ(look.groups, library.groups);
    EXPECT_TRUE(QCoro::waitFor(library.duplicateLook(0, true)).groups.isEmpty());

    // These have nothing to answer with and say so with no value or an empty list. filesChanged
    // returns nothing, so the call only shows that it can be made.
    EXPECT_EQ(library.lastSummary(), std::nullopt);
    EXPECT_TRUE(
        QCoro::waitFor(library.itemsAtPaths({ QStringLiteral("/a") }, QStringLiteral("pdf"))).isEmpty());
    library.filesChanged();
}

TEST(LibraryFallbacks, AFolderStreamStaysOpenWithoutSignalling)
{
    TenOperations library;
    LatestValueStream<LibraryChange> stream = library.changesInFolder(QStringLiteral("/h/Downloads"));
    auto next = stream.next();
    // Pending events run first, so an answer that was merely queued would have arrived before
    // isReady() is asked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(next.isReady()) << "an ended stream would answer at once";
    // Cancelling completes the pending next() with no value. Nothing else ends or feeds this
    // stream, so without it waitFor would not return.
    stream.cancel();
    EXPECT_EQ(QCoro::waitFor(next), std::nullopt);
}

} // namespace orvane
