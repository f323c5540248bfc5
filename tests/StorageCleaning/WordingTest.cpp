#include "StorageCleaning/Wording.h"

#include "StorageCleaning/StorageReport.h"

#include <gtest/gtest.h>

using namespace orvane::storage;

namespace {

TEST(StorageWording, ByteCountsAtTheBorders)
{
    const std::pair<qint64, const char *> cases[] = {
        { -5, "0 bytes" },
        { 0, "0 bytes" },
        { 1, "1 byte" },
        { 999, "999 bytes" },
        { 1000, "1 KB" },
        { 1500, "2 KB" },
        { 999'499, "999 KB" },
        { 999'500, "1 MB" },
        { 2'000'000, "2 MB" },
        { 1'500'000, "1.5 MB" },
        { 999'949'999, "999.9 MB" },
        { 999'950'000, "1 GB" },
        { 2'250'000'000, "2.25 GB" },
        { 9'994'999'999, "9.99 GB" },
        { 9'995'000'000, "10 GB" },
        { 999'995'000'000, "1 TB" },
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatByteCount(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(StorageWording, DaysAgoNamesAndNumbers)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    EXPECT_EQ(daysAgo(now.addSecs(-23 * 3600), now), "today");
    EXPECT_EQ(daysAgo(now.addSecs(-47 * 3600), now), "1 day ago");
    EXPECT_EQ(daysAgo(now.addSecs(3600), now), "today");
    EXPECT_EQ(daysAgo(now.addDays(-1234), now), "1,234 days ago");
    EXPECT_EQ(listNames({ "a", "b", "c" }, 3), "a, b and c");
    EXPECT_EQ(listNames({ "a", "b", "c", "d", "e" }, 2), "a, b and 3 more");
    EXPECT_EQ(listNames({ "a" }, 2), "a");
    EXPECT_EQ(listNames({}, 2), "");
    EXPECT_EQ(groupedNumber(1'234'567), "1,234,567");
    EXPECT_EQ(groupedNumber(999), "999");
    EXPECT_EQ(groupedNumber(-1234), "-1,234");
}

TEST(StorageWording, TitlesInSentencesAndShortCodes)
{
    EXPECT_EQ(titleInSentence("App caches"), "app caches");
    EXPECT_EQ(titleInSentence("The Trash"), "the Trash");
    EXPECT_EQ(titleInSentence("Tools shared by all users"), "tools shared by all users");
    EXPECT_EQ(titleInSentence("Caches"), "caches");
    EXPECT_EQ(titleInSentence("Xcode build data"), "Xcode build data");
    EXPECT_EQ(titleInSentence("APP caches"), "APP caches");
    EXPECT_EQ(titleInSentence(""), "");
    EXPECT_EQ(shortCode("abc"), "e34e4e");
    EXPECT_EQ(shortCode("abc").size(), 6);
    EXPECT_NE(shortCode("Library/Caches/pip#12"), shortCode("Library/Caches/pip#13"));
}

} // namespace
