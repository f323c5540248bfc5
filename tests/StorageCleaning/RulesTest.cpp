/*
 * Checks the built-in table of storage rules: its row counts, which rule takes a path, which
 * places are sealed, and the strings made from a rule. Paths are split into components and matched
 * against one anchor, home or system, by the first fitting row. Much here depends on row order, so
 * adding or moving a rule changes the expected counts and row numbers. Most tests use the built-in
 * table; one compares it with the table made for the person's real home folder, and one builds a
 * small table of its own.
 */
#include "StorageCleaning/Rules.h"

#include "tests/Support/ScopedUserHome.h"
#include "tests/Support/ScopedVariable.h"

#include <QFile>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

using namespace orvane::storage;

namespace {

// Hands out a reference to the shared table, so addresses of its rules can be compared between
// calls.
const RuleTable &table()
{
    return RuleTable::builtIn();
}

TEST(StorageRuleTable, CountsFollowFromTheRows)
{
    const auto &rules = table().rules();
    // Stops the test on a wrong count, since the row numbers and sums below would mean little
    // after that.
    ASSERT_EQ(rules.size(), 56);
    EXPECT_EQ(table().sealed().size(), 53); // the 34 shared places and the storage rules' own 19
    EXPECT_EQ(table().compiled().size(), 56);
    QMap<SafetyClass, int> classes;
    QMap<FreeMethod::Kind, int> methods;
    // Row numbers are counted from 1, so index 6 in the list is row 7.
    QList<int> systemRows, fullRows;
    QSet<QString> ids;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        ++classes[rules[i].safety];
        ++methods[rules[i].method.kind];
        if (rules[i].anchor == Anchor::system)
            systemRows << int(i + 1);
        if (rules[i].depth == ScanDepth::full)
            fullRows << int(i + 1);
        // A repeated id would make the set smaller than the 56 rows checked after the loop.
        ids.insert(rules[i].id);
        // A cost stands exactly on the rules freed by removal.
        EXPECT_EQ(rules[i].cost.has_value(), rules[i].method.kind == FreeMethod::Kind::remove)
            << rules[i].id.toStdString();
        // An instruction exists exactly where the owner's tool does the freeing.
        EXPECT_EQ(rules[i].instruction().has_value(), rules[i].method.kind == FreeMethod::Kind::ownersTool);
    }
    EXPECT_EQ(ids.size(), 56);
    // The four classes must add up to the table: 29 + 11 + 13 + 3 = 56.
    EXPECT_EQ(classes[SafetyClass::a], 29);
    EXPECT_EQ(classes[SafetyClass::b], 11);
    EXPECT_EQ(classes[SafetyClass::c], 13);
    EXPECT_EQ(classes[SafetyClass::d], 3);
    // Being system-anchored and needing a full scan are separate things: rows 7 and 30 are system
    // rows outside the full-scan block, and row 56 is in that block but not a system row.
    EXPECT_EQ(systemRows, (QList<int> { 7, 30, 52, 53, 54, 55 }));
    // The rows for a full scan form one block at the end of the table.
    EXPECT_EQ(fullRows, (QList<int> { 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56 }));
    // The methods add up to 56 as well: 22 + 4 + 14 + 13 + 3.
    EXPECT_EQ(methods[FreeMethod::Kind::remove], 22);
    EXPECT_EQ(methods[FreeMethod::Kind::hold], 4);
    EXPECT_EQ(methods[FreeMethod::Kind::ownersTool], 14);
    EXPECT_EQ(methods[FreeMethod::Kind::show], 13);
    EXPECT_EQ(methods[FreeMethod::Kind::never], 3);
}

TEST(StorageRuleTable, ActionableRulesAreTheTwentySixInTableOrder)
{
    QList<int> rows;
    // The row is found again by comparing rules as values. A rule that is not in the table would
    // give the end position and so row 57, which the list below does not hold.
    for (const Rule &rule : table().actionableRules())
        rows << int(std::find(table().rules().begin(), table().rules().end(), rule) - table().rules().begin())
                + 1;
    // 26 rows, as many as the 22 freed by removal and the 4 that are held. None is a system row or
    // needs a full scan.
    EXPECT_EQ(rows, (QList<int> { 1,  2,  4,  5,  8,  9,  10, 11, 14, 15, 16, 17, 18,
                                  20, 21, 22, 28, 29, 32, 33, 34, 35, 36, 42, 43, 44 }));
}

struct MatchCase {
    // Relative to the anchor, with no leading slash, and read as UTF-8.
    const char *path;
    Anchor anchor;
    const char *expected; // "" when no rule takes it
};

TEST(StorageRuleTable, MatchingTakesTheFirstRuleInTableOrder)
{
    // Several pairs belong together. A pattern covers a whole path and not what lies below it:
    // DerivedData/Shop-abc has a rule, its Build folder has none. Letter case does not count, as
    // library/caches/Homebrew shows. The anchor does: Library/Caches/Homebrew matches under home
    // and not under system. A named tool such as .cache/pip gets its own rule, while an unknown
    // neighbour falls to tool_caches.
    const MatchCase cases[] = {
        { "Library/Caches/com.apple.Safari", Anchor::home, "apple_caches" },
        { "Library/Caches/JetBrains", Anchor::home, "" },
        { "Library/Caches/JetBrains/IntelliJIdea2024.1", Anchor::home, "ide_caches" },
        { "Library/Caches/Google/AndroidStudio2024.1", Anchor::home, "ide_caches" },
        { "Library/Caches/Google/Chrome", Anchor::home, "google_app_caches" },
        { "Library/Caches/Homebrew", Anchor::home, "homebrew_downloads" },
        { "library/caches/Homebrew", Anchor::home, "homebrew_downloads" },
        { "Library/Caches/SomeApp", Anchor::home, "app_caches" },
        { "Downloads/Tool 1.2.dmg", Anchor::home, "old_installers" },
        { "Downloads/tool_1.0_amd64.deb", Anchor::home, "old_installers" },
        { "Downloads/Tool-x86_64.AppImage", Anchor::home, "old_installers" },
        { "Downloads/org.example.Tool.flatpakref", Anchor::home, "old_installers" },
        { "Downloads/driver.run", Anchor::home, "old_installers" },
        { "Downloads/notes.txt", Anchor::home, "" },
        { "Downloads", Anchor::home, "downloads" },
        { "Library", Anchor::home, "home_other" },
        { "Desktop", Anchor::home, "desktop" },
        { ".Trash", Anchor::home, "trash" },
        { ".local/share/Trash", Anchor::home, "trash" },
        { ".cache/rclone", Anchor::home, "kept_tool_data" },
        { ".cache/pip", Anchor::home, "pip_cache" },
        { ".cache/some-tool", Anchor::home, "tool_caches" },
        { ".cache/huggingface", Anchor::home, "huggingface_downloads" },
        { "Library/Logs/DiagnosticReports", Anchor::home, "" },
        { "Library/Logs/DiagnosticReports/App.crash", Anchor::home, "crash_reports" },
        { "Library/Logs/com.apple.xpc", Anchor::home, "" },
        { "Library/Logs/Tool", Anchor::home, "app_logs" },
        { "Library/Developer/Xcode/DerivedData/Shop-abc", Anchor::home, "xcode_build_data" },
        { "Library/Developer/Xcode/DerivedData/Shop-abc/Build", Anchor::home, "" },
        { "Library/Developer/Xcode/Archives/2024-05-01/Shop 1.xcarchive", Anchor::home, "xcode_archives" },
        { "Library/Containers/com.apple.Notes/Data/Library/Caches/x", Anchor::home, "" },
        { "Library/Containers/com.example.App/Data/Library/Caches/x", Anchor::home, "sandboxed_app_caches" },
        { "Library/Application Support/Chat/Cache", Anchor::home, "browser_engine_caches" },
        { "System/Library/AssetsV2", Anchor::system, "system_assets" },
        { "System/Library/AssetsV2/com_apple_MobileAsset_iOSSimulatorRuntime", Anchor::system,
          "simulator_runtimes" },
        { "Applications", Anchor::system, "applications" },
        { "Applications/Install macOS Sonoma.app", Anchor::system, "macos_installers" },
        { "Library/Caches/Homebrew", Anchor::system, "" },
        { "Library/Caches/.DS_Store", Anchor::home, "" },
        { ".localized", Anchor::home, "" },
        // The places of the tools this computer runs, where Linux keeps them.
        { ".cache/Homebrew", Anchor::home, "homebrew_downloads" },
        { ".cache/yarn", Anchor::home, "yarn_cache" },
        { ".cache/pip", Anchor::home, "pip_cache" },
        { ".local/share/pnpm/store", Anchor::home, "pnpm_store" },
        { ".cache/org.swift.swiftpm", Anchor::home, "swiftpm_cache" },
        { ".cache/go-build", Anchor::home, "go_build_cache" },
        { ".cache/deno", Anchor::home, "deno_cache" },
        { "Android/Sdk/system-images/android-34", Anchor::home, "android_system_images" },
        { ".docker/desktop/vms", Anchor::home, "docker_disk" },
        { ".var/app/org.example.Paint/cache/fontconfig", Anchor::home, "sandboxed_app_caches" },
        { ".cache/JetBrains/IntelliJIdea2024.1", Anchor::home, "ide_caches" },
        { ".cache/Google/AndroidStudio2024.1", Anchor::home, "ide_caches" },
        { ".cache/pypoetry", Anchor::home, "poetry_cache" },
        { ".cache/google-chrome", Anchor::home, "google_app_caches" },
        { ".cache/chromium", Anchor::home, "google_app_caches" },
        // Firefox's cache is the browser's, each of Mozilla's apps one item; the folder above is no tool's.
        { ".cache/mozilla/firefox", Anchor::home, "browser_engine_caches" },
        { ".cache/mozilla", Anchor::home, "" },
        { ".cache/uv", Anchor::home, "uv_cache" },
        { ".cache/huggingface", Anchor::home, "huggingface_downloads" },
        { ".local/share", Anchor::home, "app_data" },
        { "var/lib/flatpak/app", Anchor::system, "applications" },
        { "var/cache", Anchor::system, "system_working_data" },
        { "home/linuxbrew", Anchor::system, "shared_tools" },
    };
    for (const MatchCase &c : cases) {
        const auto match = table().match(splitPath(QString::fromUtf8(c.path)), c.anchor);
        // No match becomes an empty string, so one comparison covers both outcomes, and the path
        // is printed to tell which row failed.
        EXPECT_EQ(match ? match->rule->id.toStdString() : std::string(), std::string(c.expected)) << c.path;
        if (match) {
            // The index and the pointer in a match must name the same row of rules().
            EXPECT_EQ(&table().rules()[match->index], match->rule);
        }
    }
}

// On the real home folder the rows follow $XDG_CACHE_HOME and the desktop's user folders; a sandbox keeps
// the Mac-shaped names whatever the session says.
TEST(StorageRuleTable, TheRealHomesCacheAndUserFoldersAreWhereTheDesktopKeepsThem)
{
    // The folder settings and the cache variable must be in place before forHome() is first asked
    // for this home: the table is made once and kept, so later changes would not reach it.
    const orvane::test::ScopedUserHome scoped;
    ASSERT_TRUE(
        scoped.userDirs("XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\nXDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n"
                        "XDG_DESKTOP_DIR=\"$HOME/\"\n"));
    // The value goes into the environment as bytes in the file system's encoding. The object has
    // to live as long as the test relies on the variable.
    const orvane::test::ScopedVariable cache("XDG_CACHE_HOME",
                                             QFile::encodeName(scoped.home() + "/.var/cache"));
    const QString sandbox = scoped.root.filePath(QStringLiteral("sandbox"));
    const RuleTable &real = RuleTable::forHome(scoped.home());
    // Any other folder gets the built-in table itself, not an equal copy, so the person's settings
    // cannot leak into a sandbox.
    EXPECT_EQ(&RuleTable::forHome(sandbox), &RuleTable::builtIn());
    EXPECT_EQ(&RuleTable::forHome(scoped.home()), &real); // made once
    // Each path has one expected id per table, and an empty one means no rule. A moved folder
    // gives up its old name: with videos in "Vidéos", "Movies" is just another home folder in the
    // real table, while the sandbox sees the reverse.
    const struct {
        const char *path;
        const char *real;
        const char *sandbox;
    } cases[] = {
        { ".var/cache/pip", "pip_cache", "" },
        { ".var/cache/some-tool", "tool_caches", "" },
        { ".cache/pip", "", "pip_cache" },
        { "Téléchargements/tool_1.0_amd64.deb", "old_installers", "" },
        { "Downloads/tool_1.0_amd64.deb", "", "old_installers" },
        { "Téléchargements", "downloads", "home_other" },
        { "Vidéos", "movies", "home_other" },
        { "Movies", "home_other", "movies" },
        { "Desktop", "desktop", "desktop" }, // turned off: the name stays
    };
    for (const auto &c : cases) {
        // The accented names are UTF-8 in the source and have to be decoded as such to equal the
        // folder names from the settings.
        const QStringList path = splitPath(QString::fromUtf8(c.path));
        const auto inReal = real.match(path, Anchor::home);
        const auto inSandbox = RuleTable::forHome(sandbox).match(path, Anchor::home);
        EXPECT_EQ(inReal ? inReal->rule->id.toStdString() : std::string(), std::string(c.real)) << c.path;
        EXPECT_EQ(inSandbox ? inSandbox->rule->id.toStdString() : std::string(), std::string(c.sandbox))
            << c.path;
    }
    // Sealed places move along with the rows: the new folder is protected and the old name no
    // longer is.
    EXPECT_TRUE(real.touchesSealedPlace(splitPath(QStringLiteral("Vidéos"))));
    EXPECT_FALSE(real.touchesSealedPlace(splitPath(QStringLiteral("Movies"))));
    // The rows of the person's folders are titled as the desktop names the folders; a sandbox keeps its
    // Mac-shaped names.
    const struct {
        const char *id;
        const char *real;
        const char *sandbox;
    } titles[] = {
        { "movies", "Vidéos", "Movies" },
        { "downloads", "Téléchargements", "Downloads" },
        { "desktop", "Desktop", "Desktop" },
        { "music", "Music", "Music" },
    };
    // Desktop is turned off in the settings and music is not mentioned there; both keep their
    // default titles.
    for (const auto &t : titles) {
        EXPECT_EQ(real.rule(QString::fromLatin1(t.id))->title, QString::fromUtf8(t.real)) << t.id;
        EXPECT_EQ(RuleTable::forHome(sandbox).rule(QString::fromLatin1(t.id))->title,
                  QString::fromUtf8(t.sandbox))
            << t.id;
    }
}

TEST(StorageRuleTable, PathsThatAreNotPlainMatchNothing)
{
    // In turn: no components at all, an empty one, ".", "..", one with a slash inside, and one
    // holding a null character. Any of these could make the components stand for another place
    // than the one compared.
    const QList<QStringList> paths { {},
                                     { "Library", "" },
                                     { "Library", "Caches", "." },
                                     { "Library", "..", "x" },
                                     { "Library/Caches", "pip" },
                                     { "Library", QString(QChar(0)) } };
    for (const QStringList &path : paths) {
        EXPECT_FALSE(hasOnlyPlainComponents(path));
        // Joined with a bar because one component contains a slash, which would otherwise look
        // like a separator in the message.
        EXPECT_FALSE(table().match(path, Anchor::home)) << path.join(u'|').toStdString();
    }
}

TEST(StorageRuleModel, ExclusionsPatternsAndLookUps)
{
    // The anchor is left at its default, and the matches below under home rely on that.
    Rule open;
    open.id = "x";
    open.patterns = { "a/*" };
    // Same pattern as the other rule, and placed first in the table, so only its exclusion can let
    // "x" win.
    Rule shut = open;
    shut.id = "y";
    shut.exclusions = { "/" };
    const RuleTable small({ shut, open }, { "a//b/" });
    // An exclusion with no components shuts out every path.
    EXPECT_EQ(small.match({ "a", "q" }, Anchor::home)->rule->id, "x");
    // The doubled and the trailing slash in "a//b/" leave no empty components behind.
    EXPECT_EQ(small.sealed(), (QList<QStringList> { { "a", "b" } }));
    // compiled() keeps the order of the rules, so index 1 is the rule with id "x".
    EXPECT_EQ(small.compiled()[1].patterns, (QList<QStringList> { QStringList { "a", "*" } }));
    EXPECT_FALSE(small.match({ "a" }, Anchor::home));
    EXPECT_FALSE(small.match({ "a", "q", "r" }, Anchor::home));
    EXPECT_EQ(table().rule("trash")->title, "The Trash");
    // Ids are compared with case, unlike path components.
    EXPECT_EQ(table().rule("Trash"), nullptr);
    // A component without "*" is an ordinary name: "?" and "[" stand for themselves.
    EXPECT_TRUE(componentMatches("a?b", "A?B"));
    EXPECT_FALSE(componentMatches("a?b", "axb"));
    EXPECT_TRUE(componentMatches("*.DMG", "x.dmg"));
    // The star also takes names that start with a dot, which a shell pattern would skip by
    // default.
    EXPECT_TRUE(componentMatches("*", ".hidden"));
}

TEST(StorageRuleModel, SignWordingAndRawValues)
{
    const Rule &build = *table().rule("xcode_build_data");
    // The sign strings together id, class, method and pattern, so a change to any of them in the
    // table shows up here.
    EXPECT_EQ(build.sign(), "xcode_build_data|A|remove|Library/Developer/Xcode/DerivedData/*|-");
    // Exclusions follow at the end, one field for each.
    EXPECT_EQ(table().rule("app_logs")->sign(),
              "app_logs|A|remove|Library/Logs/*|-|Library/Logs/DiagnosticReports|Library/Logs/com.apple.*");
    EXPECT_EQ(table().rule("uv_cache")->sign(), "uv_cache|A|tool|.cache/uv|-");
    // The conditions are joined by semicolons in a fixed order. The two about open files and
    // recent changes come back word for word in the rules below; what stands before or after them
    // depends on the rule.
    EXPECT_EQ(
        build.precondition.wording(),
        "no Xcode process is found running; no program has a file open in it, runs from it or works in it; "
        "nothing in it changed in the last 10 minutes; it was not used for 30 days");
    EXPECT_EQ(
        table().rule("old_installers")->precondition.wording(),
        "no program has a file open in it, runs from it or works in it; nothing in it changed in the last 10 "
        "minutes; it arrived, and was last opened or changed, more than 30 days ago");
    EXPECT_EQ(
        table().rule("app_caches")->precondition.wording(),
        "no running app or process carries its name; no program has a file open in it, runs from it or works "
        "in it; nothing in it changed in the last 10 minutes");
    EXPECT_EQ(safetyClassFrom("B"), SafetyClass::b);
    // Raw values are read back by exact spelling. A lower-case letter or an unknown word gives no
    // value instead of a default.
    EXPECT_EQ(safetyClassFrom("b"), std::nullopt);
    EXPECT_EQ(anchorFrom("system"), Anchor::system);
    EXPECT_EQ(scanDepthFrom("everything"), std::nullopt);
    EXPECT_EQ(rawValue(ScanDepth::full), "full");
}

TEST(StorageRuleModel, SealedPlacesAreComparedOverTheShorterLength)
{
    // A path below a sealed place is touched too: the extra "x" lies beyond the compared length.
    EXPECT_TRUE(table().touchesSealedPlace({ "Library", "Caches", "com.apple.Safari", "x" }));
    // Sealed names ignore case, like patterns do.
    EXPECT_TRUE(table().touchesSealedPlace({ "library", "CACHES", "COM.APPLE.x" }));
    EXPECT_TRUE(table().touchesSealedPlace({ "Library", "Caches", "Google" })); // holds AndroidStudio*
    EXPECT_TRUE(table().touchesSealedPlace({ ".ssh" }));
    // The shared places hold for the storage rules too.
    EXPECT_TRUE(table().touchesSealedPlace({ ".password-store", "bank.gpg" }));
    EXPECT_TRUE(table().touchesSealedPlace({ ".git-credentials" }));
    // One component is compared, and sealed places begin with it. The parent counts as touched
    // because acting on it would reach what is sealed inside.
    EXPECT_TRUE(table().touchesSealedPlace({ "Library" }));
    // The first two components agree with sealed places such as Library/Caches/com.apple.Safari,
    // but the third does not, so a sibling stays free.
    EXPECT_FALSE(table().touchesSealedPlace({ "Library", "Caches", "pip" }));
    EXPECT_FALSE(table().touchesSealedPlace({ ".cache", "uv" }));
}

} // namespace
