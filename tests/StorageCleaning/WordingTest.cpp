/*
 * Checks the short text helpers: ages in days, titles placed inside a sentence, and six-character
 * codes.
 */
#include "StorageCleaning/Wording.h"

#include "StorageCleaning/StorageReport.h"

#include <gtest/gtest.h>

using namespace orvane::storage;

namespace {

TEST(StorageWording, DaysAgo)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    // Only whole days count: 47 hours is 1 day, not 2. A time one hour ahead is "today", not a
    // negative age.
    EXPECT_EQ(daysAgo(now.addSecs(-23 * 3600), now), "today");
    EXPECT_EQ(daysAgo(now.addSecs(-47 * 3600), now), "1 day ago");
    EXPECT_EQ(daysAgo(now.addSecs(3600), now), "today");
    EXPECT_EQ(daysAgo(now.addDays(-1234), now), "1,234 days ago");
}

TEST(StorageWording, TitlesInSentencesAndShortCodes)
{
    EXPECT_EQ(titleInSentence("App caches"), "app caches");
    EXPECT_EQ(titleInSentence("The Trash"), "the Trash");
    EXPECT_EQ(titleInSentence("Tools shared by all users"), "tools shared by all users");
    EXPECT_EQ(titleInSentence("Caches"), "caches");
    // A name such as Xcode and an all-capital first word keep their capitals.
    EXPECT_EQ(titleInSentence("Xcode build data"), "Xcode build data");
    EXPECT_EQ(titleInSentence("APP caches"), "APP caches");
    EXPECT_EQ(titleInSentence(""), "");
    EXPECT_EQ(shortCode("abc"), "e34e4e");
    EXPECT_EQ(shortCode("abc").size(), 6);
    EXPECT_NE(shortCode("Library/Caches/pip#12"), shortCode("Library/Caches/pip#13"));
}

} // namespace
