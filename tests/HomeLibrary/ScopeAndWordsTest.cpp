/*
 * Checks which paths a LibraryScope takes in, and how typed text becomes search words and singular
 * stems. The scope tests build a scope from a home folder and a list of app folders and ask it
 * about whole paths. They then hold two other ways of asking to the same rules: itemsOf, which
 * answers for the items of one folder, and ScopeMemo, which answers for a run of paths. The word
 * tests are tables of input and expected result.
 */
#include "HomeLibrary/LibraryScope.h"
#include "HomeLibrary/SearchWords.h"

#include <gtest/gtest.h>
#include <string>

using namespace orvane::library;

namespace {

// The first argument is the home folder, the second the app folders. One app folder lies outside
// the home, which is why /Applications/Safari.app belongs while /Library/x does not.
LibraryScope annaScope()
{
    // Paths that do not exist keep their normalised form.
    return LibraryScope(
        QStringLiteral("/Users/anna"),
        QStringList { QStringLiteral("/Applications"), QStringLiteral("/Users/anna/Applications") });
}

} // namespace

TEST(LibraryScope, decidesWhichPathsBelong)
{
    const LibraryScope scope = annaScope();
    // Several rows come in pairs that differ in one detail. /Users/annabel begins with the text
    // /Users/anna but is another folder, so a bare prefix comparison would fail here. A
    // node_modules folder belongs itself while what is inside it does not.
    const struct {
        const char *path;
        bool inside;
    } cases[] = {
        { "/Users/anna/Documents/a.txt", true },
        { "/Users/anna", false },
        { "/Users/anna/", false },
        { "/Users/annabel/a.txt", false },
        { "/Users/anna/.ssh/config", false },
        { "/Users/anna/Documents/.hidden", false },
        { "/Users/anna/Documents/a.b.c", true },
        { "/Users/anna/Library", false },
        { "/Users/anna/Library/Mobile Documents", false },
        { "/Users/anna/Library/Caches/x", false },
        { "/Users/anna/Library/Mobile Documents/com~apple~CloudDocs/a.txt", true },
        { "/Users/anna/go/pkg", true },
        { "/Users/anna/go/pkg/mod/x", false },
        { "/Users/anna/src/go/pkg/x", true },
        { "/Users/anna/code/node_modules", true },
        { "/Users/anna/code/node_modules/x/index.js", false },
        { "/Users/anna/Build/x", true },
        { "/Users/anna/code/build/x", false },
        { "/Users/anna/cache/models--org--name/x", false },
        { "/Applications/Safari.app", true },
        { "/Applications/Safari.app/Contents/Info.plist", false },
        { "/Applications/Tool.APP/x", false },
        { "/Users/anna/Pictures/Photo Booth Library/x.jpg", false },
        { "/Users/anna/Pictures/Photo Booth Library", true },
        { "/tmp/x", false },
        { "/Library/x", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(scope.contains(QString::fromUtf8(c.path)), c.inside) << c.path;
}

TEST(LibraryScope, userDesktopEntriesAreAnAppPlaceDespiteTheHiddenFolder)
{
    // The app folders come from defaultAppFolders for this home, so the expectations below pin
    // that list too: it must cover /usr/share/applications as well as two folders inside the home.
    const LibraryScope scope(QStringLiteral("/home/ann"),
                             LibraryScope::defaultAppFolders(QStringLiteral("/home/ann")));
    EXPECT_TRUE(scope.contains(QStringLiteral("/home/ann/.local/share/applications/org.x.desktop")));
    EXPECT_FALSE(scope.contains(QStringLiteral("/home/ann/.local/share/other/x")));
    EXPECT_TRUE(scope.contains(QStringLiteral("/usr/share/applications/firefox.desktop")));
    EXPECT_TRUE(scope.contains(QStringLiteral("/home/ann/Applications/Tool.AppImage")));
}

// A folder's one answer for its items is what the scope says of each item's whole path, for folders at
// every rule (the home folder and its Library, iCloud Drive, the Go module cache, skipped, bundle and
// hidden folders, app folders inside and outside the home, paths outside) and names that rules look at.
TEST(LibraryScope, aFoldersAnswerIsThatOfEachOfItsItems)
{
    const LibraryScope scope(QStringLiteral("/Users/anna"),
                             QStringList { QStringLiteral("/Applications"),
                                           QStringLiteral("/Users/anna/Applications"),
                                           QStringLiteral("/Users/anna/.local/share/applications") });
    const char *folders[] = {
        "/Users/anna",
        "/Users/anna/",
        "/Users/anna/Documents",
        "/Users/anna/Library",
        "/Users/anna/Library/Mobile Documents",
        "/Users/anna/Library/Mobile Documents/com~apple~CloudDocs",
        "/Users/anna/Library/Caches",
        "/Users/anna/go",
        "/Users/anna/go/pkg",
        "/Users/anna/go/pkg/mod",
        "/Users/anna/src/go/pkg",
        "/Users/anna/code/node_modules",
        "/Users/anna/cache/models--org--name",
        "/Users/anna/.ssh",
        "/Users/anna/.local/share",
        "/Users/anna/.local/share/applications",
        "/Users/anna/Applications",
        "/Users/anna/Pictures/Photo Booth Library",
        "/Applications",
        "/Applications/Safari.app",
        "/",
        "/Users",
        "/tmp",
    };
    const char *names[] = {
        "a.txt",     "Library",      "library",      "Mobile Documents",
        "go",        "pkg",          "mod",          "Safari.app",
        "build",     "node_modules", ".hidden",      "Photo Booth Library",
        "anna",      "Applications", "applications", "Users",
        "x.desktop",
    };
    for (const char *folder : folders) {
        const LibraryScope::FolderItems items = scope.itemsOf(folder);
        for (const char *name : names) {
            // The path is joined with exactly one slash. The folder "/" already ends in one, and
            // adding another would ask about //Users instead of /Users.
            std::string path(folder);
            if (!path.ends_with('/'))
                path += '/';
            path += name;
            EXPECT_EQ(items.contains(name), scope.contains(std::string_view(path))) << path;
        }
    }
}

TEST(LibraryScope, memoAnswersOncePerFolder)
{
    const LibraryScope scope = annaScope();
    ScopeMemo memo(scope);
    // The first two paths share a folder, so the second can reuse what was found for the first.
    // The third shares it too and is still refused, because the name is judged for each path.
    EXPECT_TRUE(memo.allows(QStringLiteral("/Users/anna/Documents/a.txt")));
    EXPECT_TRUE(memo.allows(QStringLiteral("/Users/anna/Documents/b.txt")));
    EXPECT_FALSE(memo.allows(QStringLiteral("/Users/anna/Documents/.x")));
    EXPECT_FALSE(memo.allows(QStringLiteral("/Users/anna/Library/Caches/b")));
    // Without a slash there is no folder to look up, and after a closing slash there is no name
    // left. Both give false.
    EXPECT_FALSE(memo.allows(QStringLiteral("noslash")));
    EXPECT_FALSE(memo.allows(QStringLiteral("/Users/anna/Documents/")));
}

TEST(SearchWords, splitsTypedSentences)
{
    // Punctuation goes at the edges of a word and stays inside it, as in e-mail. Quoted text
    // becomes one word marked true, and a quote also ends the word before it: a"b c"d gives a, the
    // phrase b c, then d. A quote that is never closed still makes a phrase.
    const struct {
        QString text;
        QList<SearchWord> words;
    } cases[] = {
        { QStringLiteral("Tax receipts, 2024!"),
          { { "tax", false }, { "receipts", false }, { "2024", false } } },
        { QStringLiteral("\u201CCaf\u00E9 Menu\u201D pdf"), { { "cafe menu", true }, { "pdf", false } } },
        { QStringLiteral("don\u2019t"), { { "don't", false } } },
        { QString(), {} },
        { QStringLiteral("   \n "), {} },
        { QStringLiteral(",,!!"), {} },
        { QStringLiteral("a\"b c\"d"), { { "a", false }, { "b c", true }, { "d", false } } },
        { QStringLiteral("\"report"), { { "report", true } } },
        { QStringLiteral("(draft) e-mail photos:"),
          { { "draft", false }, { "e-mail", false }, { "photos", false } } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitSearchWords(c.text), c.words) << c.text.toStdString();
}

TEST(SearchWords, singularStems)
{
    // Stems follow word endings, not a dictionary: boxes loses es, buses loses only its last s and
    // gives buse, and news gives new. The words bus and class keep their final s.
    const std::pair<const char *, const char *> cases[] = {
        { "bus", "bus" },       { "buses", "buse" },   { "boxes", "box" },
        { "matches", "match" }, { "wishes", "wish" },  { "stories", "story" },
        { "class", "class" },   { "photos", "photo" }, { "news", "new" },
    };
    for (const auto &[word, stem] : cases)
        EXPECT_EQ(singularStem(QString::fromUtf8(word)), QString::fromUtf8(stem)) << word;
}
