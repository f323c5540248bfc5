/*
 * Checks how names and paths are recognized as libraries that apps manage themselves, by whole
 * name or by final extension, and which app owns one.
 */
#include "OrvaneSpec/Tools/AppLibraries.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(AppLibraries, LibraryNames)
{
    // The whole name or the text after the last dot must match, in any case. ".photoslibrary" has
    // nothing before its dot and fails, and "Music.musiclibrary.zip" is judged by "zip".
    const struct {
        const char *name;
        bool isLibrary;
    } cases[] = {
        { "Photo Booth Library", true },
        { "PHOTO BOOTH LIBRARY", true },
        { "photo booth library", true },
        { "Photo Booth", false },
        { "Photo Booth Librarz", false },
        { "IMG_2024.05.123.JPG", false },
        { "Photos Library.photoslibrary", true },
        { "X.PhotosLibrary", true },
        { "a.b.fcpbundle", true }, // the last dot counts
        { "photoslibrary", false },
        { ".photoslibrary", false },
        { "Music.musiclibrary.zip", false },
        { "", false },
    };
    // The text and byte overloads must agree on each name.
    for (const auto &c : cases) {
        EXPECT_EQ(appLibraries::isLibraryName(QString::fromUtf8(c.name)), c.isLibrary) << c.name;
        EXPECT_EQ(appLibraries::isLibraryName(c.name), c.isLibrary) << "bytes: " << c.name;
    }
    // The byte form gives up early on a long final extension, which no library has.
    EXPECT_FALSE(appLibraries::isLibraryName("x.averyveryveryverylongextension"));
}

TEST(AppLibraries, PathsInsideLibraries)
{
    EXPECT_TRUE(
        appLibraries::isInsideLibrary(u"/Users/a/Pictures/Photos Library.photoslibrary/resources/1.jpg"));
    // Any folder in the path may be the library; doubled and trailing slashes do not hide it.
    EXPECT_TRUE(appLibraries::isInsideLibrary(u"Pictures//Photo Booth Library/"));
    EXPECT_FALSE(appLibraries::isInsideLibrary(u"/Users/a/Pictures/photoslibrary/1.jpg"));
    EXPECT_FALSE(appLibraries::isInsideLibrary(u"///"));
    EXPECT_FALSE(appLibraries::isInsideLibrary(u""));
}

TEST(AppLibraries, OwnerOfAWholeNameLibrary)
{
    EXPECT_EQ(appLibraries::bundleID(u"Photo Booth Library"), QStringLiteral("com.apple.PhotoBooth"));
    // A library known by its extension gets no owner here.
    EXPECT_FALSE(appLibraries::bundleID(u"Photos Library.photoslibrary"));
}
