#include "OrvaneSpec/Tools/AppNames.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(AppNames, SpokenNamesForInstalledApps)
{
    const struct {
        const char *app;
        const char *spoken;
        bool matches;
    } cases[] = {
        { "Google Chrome.app", "chrome", true }, // a shared word
        { "Visual Studio Code", "vscode", true }, // an alias of exactly that app
        { "System Settings", "open prefs", true },
        { "Settings", "open prefs", false }, // the alias belongs to "System Settings" only
        { "Spotify", "spotfy", true }, // one slip in a short name
        { "Visual Studio Code", "visualstudiocod", true }, // close to the whole name
        { "Microsoft Word", "wrd", false }, // three letters are never compared by distance
        { "App Store", "app", false }, // "app" is not a significant word
        { "Microsoft Teams (work or school)", "teams", true },
        { "Zoom Workplace", "start zoom", true },
        { "Activity Monitor", "task manager", true },
        { "Obsidian", "notion", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(appNames::matches(QString::fromUtf8(c.app), QString::fromUtf8(c.spoken)), c.matches)
            << c.app << " / " << c.spoken;
    EXPECT_EQ(appNames::aliases().size(), 42);
}

TEST(AppNames, DistanceGivesUpOnDifferentLengths)
{
    EXPECT_EQ(appNames::distance(QStringLiteral("abcdef"), QStringLiteral("ab")), 3);
    EXPECT_EQ(appNames::distance(QStringLiteral("ab"), QStringLiteral("ba")), 1);
    EXPECT_EQ(appNames::distance(QStringLiteral("spotify"), QStringLiteral("spotfy")), 1);
}
