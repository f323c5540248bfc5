// The parts of a name: its extension and the name without it, over the edges of the rule.
#include "OrvaneCore/NameParts.h"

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
