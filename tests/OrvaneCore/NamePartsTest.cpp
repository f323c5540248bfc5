// The parts of a name: its extension and the name without it, over the edges of the rule.
#include "OrvaneCore/NameParts.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace orvane;

TEST(NameParts, ExtensionIsAfterTheLastDotThatDoesNotBeginTheName)
{
    const struct {
        const char *name;
        const char *extension;
        const char *stem;
    } cases[] = {
        { "report.pdf", "pdf", "report" },
        { "Photo.JPG", "JPG", "Photo" }, // as written; callers fold the case where it does not count
        { "backup.tar.gz", "gz", "backup.tar" },
        { "notes", "", "notes" },
        { ".bashrc", "", ".bashrc" }, // a hidden file named "bashrc", not a file of the kind "bashrc"
        { ".m2ts", "", ".m2ts" },
        { ".config.json", "json", ".config" },
        { "draft.", "", "draft." }, // a name ending in a dot has no extension to take away
        { "a..b", "b", "a." },
        { "Firefox.desktop", "desktop", "Firefox" },
        { "", "", "" },
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(extensionOf(name), QString::fromUtf8(c.extension)) << c.name;
        EXPECT_EQ(extensionViewOf(name), QString::fromUtf8(c.extension)) << c.name;
        EXPECT_EQ(withoutExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.stem)) << c.name;
    }
}

// An extension compared in place, without a lower-cased copy, answers as lower-casing it did wherever
// it is ASCII; other characters match only themselves.
TEST(NameParts, AnExtensionComparedInPlaceIsBlindOnlyToTheCaseOfAsciiLetters)
{
    const struct {
        const char *extension;
        const char *lower;
        bool same;
    } cases[] = {
        { "ts", "ts", true },
        { "TS", "ts", true },
        { "M2Ts", "m2ts", true },
        { "m2ts", "mts", false },
        { "mt", "mts", false },
        { "", "", true },
        { "[", "{", false },
        { "@", "`", false },
        { "Z", "z", true },
        { "DEB", "deb", true },
        { "d\xc3\xa9", "d\xc3\xa9", true }, // é only as itself
        { "D\xc3\x89", "d\xc3\xa9", false }, // É is not ASCII
        { "\xc5\xbf", "s", false }, // the long s folds to s, never lowers
    };
    for (const auto &c : cases) {
        const QString extension = QString::fromUtf8(c.extension);
        const QString lower = QString::fromUtf8(c.lower);
        EXPECT_EQ(extensionIsAsciiBlind(extension, lower), c.same) << c.extension << " " << c.lower;
        const bool ascii
            = std::all_of(extension.begin(), extension.end(), [](QChar ch) { return ch.unicode() < 0x80; });
        if (ascii)
            EXPECT_EQ(extensionIsAsciiBlind(extension, lower), extension.toLower() == lower) << c.extension;
    }
}
