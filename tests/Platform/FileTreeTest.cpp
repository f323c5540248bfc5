#include "Platform/FileTree.h"

#include "tests/Support/HomeBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::testing;
using orvane::platform::FileDescriptor;

namespace {

QByteArray attribute(const QString &path, const char *name)
{
    char value[64] = {};
    const ssize_t length = ::lgetxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return length < 0 ? QByteArray() : QByteArray(value, length);
}

// How the child of the mount test ended, as its exit status.
enum MountCase : int {
    removalRefused = 0, // EXDEV, the mounted file kept, the rest removed
    cannotMount = 77, // no private mount namespace or tmpfs here: the case cannot be shown
    mountedFileGone = 1,
    wrongResult = 2,
    restKept = 3,
};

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

// A file system mounted somewhere inside a folder is not the folder's to remove: removing the folder
// leaves what is mounted (and the folders holding it) and says so, and removes everything else. Shown in
// a child in its own mount namespace, so nothing mounted outlives it.
TEST(FileTreeTest, RemovingATreeNeverEntersAMountedFileSystem)
{
    HomeBuilder home;
    home.file("Tree/a.txt").file("Tree/Deep/b.txt").folder("Tree/Deep/Mounted").file("Tree/Other/c.txt");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const QByteArray tree = QFile::encodeName(home.path("Tree"));
    const QByteArray mounted = QFile::encodeName(home.path("Tree/Deep/Mounted"));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", mounted.constData(), "tmpfs", 0, "size=1m") != 0)
            ::_exit(cannotMount);
        QFile kept(QFile::decodeName(mounted) + QStringLiteral("/kept.txt"));
        if (!kept.open(QIODevice::WriteOnly) || kept.write("kept") != 4)
            ::_exit(cannotMount);
        kept.close();
        const int removed = platform::removeTree(QFile::decodeName(tree));
        if (!QFileInfo::exists(kept.fileName()))
            ::_exit(mountedFileGone);
        if (removed != EXDEV)
            ::_exit(wrongResult);
        if (QFileInfo::exists(QFile::decodeName(tree) + QStringLiteral("/a.txt"))
            || QFileInfo::exists(QFile::decodeName(tree) + QStringLiteral("/Other"))
            || QFileInfo::exists(QFile::decodeName(tree) + QStringLiteral("/Deep/b.txt")))
            ::_exit(restKept);
        ::umount(mounted.constData());
        ::_exit(removalRefused);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == cannotMount)
        GTEST_SKIP() << "this machine gives no private mount namespace";
    EXPECT_EQ(WEXITSTATUS(status), removalRefused);
}

// The first failure is the answer, a missing item is ENOENT, and a plain file or link goes as itself.
TEST(FileTreeTest, RemovingATreeAnswersTheFirstFailure)
{
    HomeBuilder home;
    home.file("Tree/a.txt").symlink("Tree/link", "/etc").file("Lone.txt");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    EXPECT_EQ(platform::removeTree(home.path("Missing")), ENOENT);
    EXPECT_EQ(platform::removeTree(home.path("Lone.txt")), 0);
    EXPECT_FALSE(QFileInfo::exists(home.path("Lone.txt")));
    EXPECT_EQ(platform::removeTree(home.path("Tree/") + QStringLiteral("/")), 0);
    EXPECT_FALSE(QFileInfo::exists(home.path("Tree")));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/etc")));
}

// A copy keeps the identity of everything it copied; the source is "as copied" only while every entry is
// still the one copied, and its removal takes only those: a folder put in the place of a copied one (as
// another program swapping it would) stays with what it holds, and so does the folder holding it, whose
// entries changed.
TEST(FileTreeTest, RemovesOnlyWhatIsStillWhatWasCopied)
{
    HomeBuilder home;
    home.file("Tree/a.txt", QByteArray("a"))
        .file("Tree/Inner/b.txt", QByteArray("b"))
        .file("Tree/Inner/Deep/d.txt", QByteArray("d"))
        .symlink("Tree/link", "a.txt")
        .folder("Into")
        .file("Replacement/c.txt", QByteArray("c"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const auto folder = [&](const char *relative) {
        return FileDescriptor(
            ::open(QFile::encodeName(home.path(relative)).constData(), O_RDONLY | O_DIRECTORY));
    };
    const FileDescriptor root = folder(".");
    const FileDescriptor into = folder("Into");
    const platform::TreeCopy copy = platform::copyTreeAt(root.get(), "Tree", into.get(), "Tree");
    ASSERT_EQ(copy.error, 0);
    QList<QByteArray> copied = copy.copied.keys();
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied,
              (QList<QByteArray> { "", "Inner", "Inner/Deep", "Inner/Deep/d.txt", "Inner/b.txt", "a.txt",
                                   "link" }));
    EXPECT_TRUE(platform::isAsCopied(root.get(), "Tree", copy.copied));

    ASSERT_EQ(::rename(QFile::encodeName(home.path("Tree/Inner/Deep")).constData(),
                       QFile::encodeName(home.path("Deep aside")).constData()),
              0);
    ASSERT_EQ(::rename(QFile::encodeName(home.path("Replacement")).constData(),
                       QFile::encodeName(home.path("Tree/Inner/Deep")).constData()),
              0);
    EXPECT_FALSE(platform::isAsCopied(root.get(), "Tree", copy.copied));
    QList<QByteArray> removed;
    EXPECT_EQ(platform::removeTreeAsCopied(root.get(), "Tree", copy.copied, &removed), ESTALE);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (QList<QByteArray> { "a.txt", "link" }));
    EXPECT_TRUE(QFileInfo::exists(home.path("Tree/Inner/Deep/c.txt")));
    EXPECT_TRUE(QFileInfo::exists(home.path("Tree/Inner/b.txt")));
    EXPECT_TRUE(QFileInfo::exists(home.path("Deep aside/d.txt")));
    EXPECT_EQ(QFile(home.path("Into/Tree/Inner/b.txt")).size(), 1);

    // Nothing was put in place of what is left: it all goes.
    removed.clear();
    const platform::TreeCopy again = platform::copyTreeAt(root.get(), "Tree", into.get(), "Again");
    ASSERT_EQ(again.error, 0);
    EXPECT_EQ(platform::removeTreeAsCopied(root.get(), "Tree", again.copied, &removed), 0);
    EXPECT_EQ(removed.last(), QByteArray());
    EXPECT_FALSE(QFileInfo::exists(home.path("Tree")));
}

// An entry that is still the one copied but changed since (written to in place, its permissions changed,
// a folder given a new entry) stays with everything holding it; two names of one file (Inner/b.txt and
// Inner/same.txt) both go, though removing the first moves the file's change time; no hidden name is
// left behind.
TEST(FileTreeTest, KeepsWhatChangedSinceItWasCopied)
{
    struct Case {
        const char *name;
        std::function<void(HomeBuilder &)> change;
        int result;
        QStringList left; // below Tree, sorted
    };
    const auto write = [](const char *relative) {
        return [relative](HomeBuilder &home) {
            QFile file(home.path(relative));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.write("A") == 1);
        };
    };
    const QList<Case> cases {
        { "a file written in place", write("Tree/a.txt"), ESTALE, { "a.txt" } },
        { "a file inside written in place",
          write("Tree/Inner/b.txt"),
          ESTALE,
          { "Inner", "Inner/b.txt", "Inner/same.txt" } },
        { "a file's permissions changed",
          [](HomeBuilder &home) { home.mode("Tree/a.txt", 0640); },
          ESTALE,
          { "a.txt" } },
        { "a folder given an entry",
          [](HomeBuilder &home) { home.file("Tree/Inner/new.txt"); },
          ESTALE,
          { "Inner", "Inner/b.txt", "Inner/new.txt", "Inner/same.txt" } },
        { "nothing", [](HomeBuilder &) {}, 0, {} },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        HomeBuilder home;
        home.file("Tree/a.txt", QByteArray("a"))
            .file("Tree/Inner/b.txt", QByteArray("b"))
            .hardLink("Tree/Inner/same.txt", "Tree/Inner/b.txt")
            .folder("Into");
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        const FileDescriptor root(::open(QFile::encodeName(home.root()).constData(), O_RDONLY | O_DIRECTORY));
        const FileDescriptor into(
            ::open(QFile::encodeName(home.path("Into")).constData(), O_RDONLY | O_DIRECTORY));
        const platform::TreeCopy copy = platform::copyTreeAt(root.get(), "Tree", into.get(), "Tree");
        ASSERT_EQ(copy.error, 0);
        each.change(home);
        QList<QByteArray> removed;
        EXPECT_EQ(platform::removeTreeAsCopied(root.get(), "Tree", copy.copied, &removed), each.result);
        QStringList left;
        QDirIterator walk(home.path("Tree"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDirIterator::Subdirectories);
        while (walk.hasNext())
            left.append(QDir(home.path("Tree")).relativeFilePath(walk.next()));
        left.sort();
        EXPECT_EQ(left, each.left);
        for (const QByteArray &gone : removed)
            EXPECT_FALSE(each.left.contains(QString::fromUtf8(gone))) << gone.toStdString();
    }
}

// A walk says what it could not read, and a copy never enters a folder that is a link.
TEST(FileTreeTest, WalksAndCopiesNameWhatTheyCouldNotReadAndNeverFollowALink)
{
    HomeBuilder home;
    home.file("Top/a.txt").file("Outside/secret.txt", QByteArray("outside")).folder("Into");
    home.symlink("Top/out", home.path("Outside"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    std::optional<platform::TreeTrouble> unreadable;
    platform::walkTree(
        home.path("Top"), [](const QString &, const struct stat &) { return platform::WalkStep::into; },
        &unreadable);
    EXPECT_FALSE(unreadable);
    platform::walkTree(
        home.path("Missing"), [](const QString &, const struct stat &) { return platform::WalkStep::into; },
        &unreadable);
    EXPECT_EQ(unreadable, (platform::TreeTrouble { {}, ENOENT }));

    EXPECT_EQ(platform::copyTree(home.path("Top"), home.path("Into/Top")), 0);
    EXPECT_TRUE(QFileInfo(home.path("Into/Top/out")).isSymLink());
    QStringList copied;
    platform::walkTree(home.path("Into"), [&](const QString &relative, const struct stat &) {
        copied.append(relative);
        return platform::WalkStep::into;
    });
    copied.sort();
    EXPECT_EQ(copied, (QStringList { "Top", "Top/a.txt", "Top/out" }));
}
