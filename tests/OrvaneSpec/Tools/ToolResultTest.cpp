#include "OrvaneSpec/Tools/ToolResult.h"

#include "OrvaneSpec/Tools/ToolFailure.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {
Change change(const char *path)
{
    return Change { QUuid::createUuid(), Change::Kind::moved, QString::fromUtf8(path), std::nullopt,
                    QStringLiteral("Moved.") };
}
} // namespace

TEST(ToolResult, EveryDifferenceCounts)
{
    ToolResult base { "Moved 2 items." };
    base.changes = { change("/a"), change("/b") };

    ToolResult emptyDetail = base;
    emptyDetail.detail = QString(); // present but empty differs from absent
    ToolResult reordered = base;
    std::swap(reordered.changes[0], reordered.changes[1]);
    ToolResult withCard = base;
    withCard.rich = RichResult::files(FilesFound::listWithTotal({}));
    ToolResult withRecords = base;
    withRecords.records = { Records { "files", {} } };
    ToolResult withData = base;
    withData.data = JSONValue(nullptr); // a JSON null is still data

    for (const ToolResult &other : { emptyDetail, reordered, withCard, withRecords, withData }) {
        EXPECT_NE(base, other);
        EXPECT_NE(qHash(base), qHash(other));
    }
    // Changes and undo steps are not paired: the lists may differ in length.
    ToolResult lopsided = base;
    lopsided.undo = { undo::Remove { "/a" } };
    EXPECT_EQ(lopsided.changes.size(), 2);
    EXPECT_EQ(lopsided.undo.size(), 1);
}

TEST(ToolFailure, KindThenMessage)
{
    const ToolFailure a { ToolFailure::Kind::notFound, "Report.pdf is no longer there." };
    const ToolFailure b { ToolFailure::Kind::notFound, "Report.pdf is no longer there" };
    const ToolFailure c { ToolFailure::Kind::refused, "Report.pdf is no longer there." };
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(qHash(a), qHash(b));
    EXPECT_EQ(toString(ToolFailure::Kind::unavailable), QStringLiteral("unavailable"));
    EXPECT_EQ(fromString<ToolFailure::Kind>(u"precondition"), ToolFailure::Kind::precondition);
    EXPECT_FALSE(fromString<ToolFailure::Kind>(u"missing"));
    EXPECT_EQ(allCases<ToolFailure::Kind>().size(), 8);
}

TEST(FilesFound, TotalIsNeverBelowTheListed)
{
    const QList<FilesFound::File> five(5, FilesFound::File { "/a" });
    EXPECT_EQ(FilesFound::listWithTotal(five, 3).total, 5);
    EXPECT_EQ(FilesFound::listWithTotal(five).total, 5);
    EXPECT_EQ(FilesFound::listWithTotal(five, 40).total, 40);
    const RichResult card
        = RichResult::files(FilesFound::listWithTotal(five, 40, QStringLiteral("hidden files")));
    EXPECT_EQ(card.kindName(), QStringLiteral("files"));
    ASSERT_NE(card.filesFound(), nullptr);
    EXPECT_EQ(card.filesFound()->leftOut, QStringLiteral("hidden files"));
}
