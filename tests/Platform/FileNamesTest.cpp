// What a name alone says: the two screenshot rules.
#include "Platform/FileNames.h"

#include <gtest/gtest.h>

using namespace orvane::platform;

TEST(FileNames, TheLibraryAndTheToolsKnowScreenshotsByTheirOwnRules)
{
    const struct {
        const char *name;
        bool library; // the name as it is
        bool tools; // the name folded for matching, as the tools pass it
    } cases[] = {
        { "Screenshot 2024-03-05 at 2.07.09 PM.png", true, true },
        { "Screen Shot 2019-01-01 at 10.00.00.PNG", true, true },
        { "Screen Recording 2024-01-01.mov", true, true },
        { "Screenshot_20240101.jpg", true, false }, // GNOME's own naming
        { "Screenshot 2024.pdf", false,
          true }, // the library wants a picture's ending; the tools check the type
        { "screenshot lower.png", false, true }, // the library's rule counts letter case
        { "screen.png", false, false },
        { "Screenshots", false, false },
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(isLibraryScreenshotName(name), c.library) << c.name;
        EXPECT_EQ(isToolScreenshotName(name.toLower()), c.tools) << c.name;
    }
}
