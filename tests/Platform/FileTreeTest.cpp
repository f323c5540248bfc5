#include "Platform/FileTree.h"

#include "tests/Support/HomeBuilder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/xattr.h>

using namespace orvane;
using namespace orvane::testing;

namespace {

QByteArray attribute(const QString &path, const char *name)
{
    char value[64] = {};
    const ssize_t length = ::lgetxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return length < 0 ? QByteArray() : QByteArray(value, length);
}

} // namespace

// The same tree copied within a file system and onto another one (where the kernel may refuse to copy
// between the two and bytes are read and written): links stay links, modes, times and attributes stay.
TEST(FileTreeTest, CopiesATreeWithoutFollowingLinks)
{
    HomeBuilder home;
    const QDateTime changed = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    home.file("Tree/a.txt", QByteArray("alpha"))
        .mode("Tree/a.txt", 0640)
        .modified("Tree/a.txt", changed)
        .xattr("Tree/a.txt", "user.origin", "here")
        .symlink("Tree/link", "a.txt")
        .symlink("Tree/outside", "/etc")
        .folder("Tree/Empty");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    HomeBuilder shm(QStringLiteral("/dev/shm"));
    QStringList targets { home.path("Copy") };
    if (!shm.root().isEmpty())
        targets.append(shm.path("Copy"));
    for (const QString &target : targets) {
        ASSERT_EQ(platform::copyTree(home.path("Tree"), target), 0) << target.toStdString();
        QFile copied(target + "/a.txt");
        ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
        EXPECT_EQ(copied.readAll(), "alpha");
        EXPECT_EQ(QFileInfo(target + "/a.txt").lastModified().toUTC(), changed);
        EXPECT_EQ(QFileInfo(target + "/a.txt").permissions() & (QFile::ReadOther | QFile::ReadGroup),
                  QFile::ReadGroup);
        EXPECT_EQ(QFile::symLinkTarget(target + "/link"), target + "/a.txt");
        EXPECT_TRUE(QFileInfo(target + "/outside").isSymLink());
        EXPECT_TRUE(QFileInfo(target + "/Empty").isDir());
        if (home.skipReason().isEmpty() && !attribute(home.path("Tree/a.txt"), "user.origin").isEmpty()) {
            EXPECT_EQ(attribute(target + "/a.txt", "user.origin"), "here");
        }
        EXPECT_EQ(platform::copyTree(home.path("Tree"), target), EEXIST);
        EXPECT_EQ(platform::removeTree(target), 0);
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

TEST(FileTreeTest, WalksParentsFirstAndWritesOnlyNewFiles)
{
    HomeBuilder home;
    home.file("Top/a/b/c.txt").file("Top/z.txt").symlink("Top/dangling", "nowhere");
    QStringList seen;
    const bool stopped
        = platform::walkTree(home.path("Top"), [&](const QString &relative, const struct stat &) {
              seen.append(relative);
              return relative == "a/b" ? platform::WalkStep::over : platform::WalkStep::into;
          });
    EXPECT_FALSE(stopped);
    seen.sort();
    EXPECT_EQ(seen, (QStringList { "a", "a/b", "dangling", "z.txt" }));
    EXPECT_LT(seen.indexOf("a"), seen.indexOf("a/b"));

    EXPECT_EQ(platform::writeNewFile(home.path("Top/new.txt"), "new", 0644), 0);
    EXPECT_EQ(platform::writeNewFile(home.path("Top/new.txt"), "again", 0644), EEXIST);
    EXPECT_EQ(platform::writeNewFile(home.path("Top/dangling"), "through the link", 0644), EEXIST);
    EXPECT_FALSE(QFileInfo::exists(home.path("Top/nowhere")));
    EXPECT_FALSE(platform::isLocked(home.path("Top/dangling")));
}
