/*
 * Checks the path helpers first on plain strings and then on a real tree. The first three tests
 * need nothing on disk and compare each result with a fixed answer. The last two build folders,
 * files and links through HomeBuilder and ask the same kind of question where the answer depends
 * on what a link points to. Each of those asserts ok() before its first expectation, so a tree
 * that could not be built is not mistaken for a wrong path.
 */
#include "Platform/Paths.h"

#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

TEST(Paths, FormsReadFromTheTextAlone)
{
    // Relative input is read as if it started at the root, and ".." at the root stays there. In
    // the first row "b" and "a" are each taken off by a "..", and the third ".." has nothing left
    // to remove, which leaves "/".
    const struct {
        const char *given;
        const char *lexical;
    } cases[] = {
        { "a/./b/../../..", "/" }, { "//x//y/", "/x/y" }, { "x/../y", "/y" },
        { "a/./b//../c", "/a/c" }, { "/../..", "/" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(lexicalPath(QString::fromUtf8(c.given)), QString::fromUtf8(c.lexical)) << c.given;

    // Joining onto the root must not double the slash: "/" with "a" and "b" gives "/a/b", not
    // "//a/b".
    EXPECT_EQ(joinPath(QStringLiteral("/"), QStringList { "a", "b" }), QStringLiteral("/a/b"));
    EXPECT_EQ(joinPath(QStringLiteral("/x"), QStringList {}), QStringLiteral("/x"));
    EXPECT_EQ(joinPath(QStringLiteral("/x"), QStringLiteral("y")), QStringLiteral("/x/y"));
    EXPECT_EQ(parentPath(QStringLiteral("/a/b")), QStringLiteral("/a"));
    // The parent of a top-level item is the root itself, not an empty string.
    EXPECT_EQ(parentPath(QStringLiteral("/a")), QStringLiteral("/"));
    EXPECT_EQ(itemName(QStringLiteral("/a/b")), QStringLiteral("b"));
    // Percent escapes are decoded exactly once: "%25" becomes "%" and "%20" a space. A second pass
    // would meet the bare "%" left by the first.
    EXPECT_EQ(urlPath(QUrl(QStringLiteral("file:///Users/ann/100%25%20done.txt"))),
              QStringLiteral("/Users/ann/100% done.txt"));
}

// A bare prefix test would put "/Users/annex" inside "/Users/ann"; the match has to end at a
// slash. Extra trailing slashes on either side make no difference, while an empty or relative path
// is inside nothing, and an empty path is not even the same as itself.
TEST(Paths, SameOrInsideComparesWholeComponents)
{
    // inside: the part after the folder, or null when the path is not strictly inside it.
    const struct {
        const char *path;
        const char *folder;
        bool same;
        const char *inside;
    } cases[] = {
        { "/Users/ann", "/Users/ann", true, nullptr },
        { "/Users/ann/a.txt", "/Users/ann", false, "a.txt" },
        { "/Users/ann/a/b.txt", "/Users/ann", false, "a/b.txt" },
        { "/Users/annex/a.txt", "/Users/ann", false, nullptr },
        { "/Users/annex", "/Users/ann", false, nullptr },
        { "/home/ab", "/home/a", false, nullptr },
        { "/Users", "/Users/ann", false, nullptr },
        { "/etc/hosts", "/", false, "etc/hosts" },
        { "/", "/", true, nullptr },
        { "/", "/Users", false, nullptr },
        { "/Users/ann/", "/Users/ann", true, nullptr },
        { "/Users/ann", "/Users/ann/", true, nullptr },
        { "/Users/ann/a.txt", "/Users/ann/", false, "a.txt" },
        { "/Users/ann/a/", "/Users/ann//", false, "a" },
        { "/etc", "//", false, "etc" },
        { "relative/a", "/", false, nullptr },
        { "/Users/ann", "", false, nullptr },
        { "", "/", false, nullptr },
        { "", "", false, nullptr },
    };
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        const QString folder = QString::fromUtf8(c.folder);
        const bool inside = c.inside != nullptr;
        // The two columns settle all three functions. For "/Users/ann" against itself,
        // isSameOrInside is true, isInside false and pathInside has no value, rather than an empty
        // string.
        EXPECT_EQ(isSameOrInside(path, folder), c.same || inside) << c.path << " in " << c.folder;
        EXPECT_EQ(isInside(path, folder), inside) << c.path << " in " << c.folder;
        EXPECT_EQ(pathInside(path, folder),
                  inside ? std::optional(QString::fromUtf8(c.inside)) : std::nullopt)
            << c.path << " in " << c.folder;
    }
}

TEST(Paths, NulAndControlCharacters)
{
    EXPECT_TRUE(hasNUL(QStringLiteral("a") + QChar(u'\0')));
    EXPECT_FALSE(hasNUL(QStringLiteral("a0")));
    // The escape takes exactly four hex digits, so the "b" after 200B is an ordinary letter.
    EXPECT_TRUE(hasControlCharacter(QStringLiteral("a\u200Bb"))); // a format character
    EXPECT_TRUE(hasControlCharacter(QStringLiteral("tab\there")));
    // The emoji lies beyond U+FFFF and takes two UTF-16 units in a QString; neither half may count
    // as a control character.
    EXPECT_FALSE(hasControlCharacter(QStringLiteral("Grüße 😀")));
}

TEST(Paths, RealAndResolvedForms)
{
    HomeBuilder home;
    home.file("Real/a.txt", QByteArray("a")).symlink("Link", "Real").symlink("Dangling", "nowhere");
    // Real and real differ only in case, so they are two folders only on a case-sensitive file
    // system.
    home.folder("real").symlink("alias", home.path("real"));
    ASSERT_TRUE(home.ok());
    EXPECT_EQ(resolvedPath(QStringLiteral("/")), QStringLiteral("/"));
    // The longest existing part resolved, the rest put back.
    EXPECT_EQ(resolvedPath(home.path("Link/new/x.txt")), home.path("Real/new/x.txt"));
    EXPECT_EQ(resolvedPath(home.path("alias/x/y")), home.path("real/x/y"));
    EXPECT_EQ(resolvedPath(home.path("alias")), home.path("real"));
    // "x" does not exist, yet "x/.." still cancels out in the missing part.
    EXPECT_EQ(resolvedPath(home.path("real") + "/x/../y"), home.path("real/y"));
    // A dangling link counts as missing: its own name stays.
    EXPECT_EQ(resolvedPath(home.path("Dangling/later")), home.path("Dangling/later"));
    // The folder resolved, a final link kept.
    EXPECT_EQ(parentResolved(home.path("Link")), home.path("Link"));
    // Here Link is part of the folder and is followed; as the last component, in the check before,
    // it was kept.
    EXPECT_EQ(parentResolved(home.path("Link/a.txt")), home.path("Real/a.txt"));
    EXPECT_EQ(realPath(home.path("Link/a.txt")), home.path("Real/a.txt"));
    // realPath needs the whole path to exist, unlike resolvedPath, which accepts a missing tail.
    EXPECT_EQ(realPath(home.path("missing")), std::nullopt);
    EXPECT_EQ(realPath(home.path("Dangling")), std::nullopt);
    // itemExists looks at the link itself, while isFolder looks at its target. A dangling link
    // therefore exists but is no folder.
    EXPECT_TRUE(itemExists(home.path("Dangling")));
    EXPECT_FALSE(isFolder(home.path("Dangling")));
    EXPECT_TRUE(isFolder(home.path("Link")));
    EXPECT_FALSE(itemExists(home.path("missing")));
}

TEST(Paths, SpecialFilesArePipesSocketsAndDevicesThroughLinks)
{
    HomeBuilder home;
    home.file("song.mp3", QByteArray("a")).folder("album.mp3").symlink("Dangling", "nowhere");
    ASSERT_TRUE(home.ok());
    // mkfifo takes the name as bytes in the file system's encoding and returns 0 on success. The
    // pipe is made directly, so ok() does not cover it and the result needs its own assertion.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.path("pipe.mp3")).constData(), 0600), 0);
    home.symlink("to-pipe.mp3", home.path("pipe.mp3")).symlink("to-song.mp3", home.path("song.mp3"));
    // Asked again because two more links were added since the last check.
    ASSERT_TRUE(home.ok());
    struct Case {
        QString path;
        bool special;
    };
    // The kind of the target decides, not the name: a pipe called "pipe.mp3" is special, a folder
    // called "album.mp3" is not. A path that leads to nothing is answered with false, not treated
    // as special.
    const Case cases[] = {
        { home.path("pipe.mp3"), true },       { home.path("to-pipe.mp3"), true },
        { QStringLiteral("/dev/null"), true }, { home.path("song.mp3"), false },
        { home.path("to-song.mp3"), false },   { home.path("album.mp3"), false },
        { home.path("Dangling"), false },      { home.path("missing.mp3"), false },
    };
    for (const Case &each : cases)
        EXPECT_EQ(isSpecialFile(each.path), each.special) << each.path.toStdString();
}
