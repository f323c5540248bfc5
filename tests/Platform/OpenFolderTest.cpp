#include "Platform/OpenFolder.h"

#include "tests/Support/HomeBuilder.h"
#include "tests/Support/ListingEnds.h"
#include "tests/Support/QtPrinting.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

namespace {

TEST(OpenFolder, ListsWithoutFollowingLinks)
{
    HomeBuilder home;
    home.folder("empty").file("a/z.txt", QByteArray("z")).file("a/b.txt", QByteArray("b")).folder("a/sub");
    home.symlink("a/link", home.path("a/sub"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(home.path("a/sock"));
    ASSERT_LT(socketPath.size(), qsizetype(sizeof address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    auto root = std::get<FolderRef>(openFolderRefusingLinks(home.root()));
    EXPECT_EQ(std::get<FolderRef>(openChain({ "empty" }, root))->entryNames(), QStringList());
    const auto a = std::get<FolderRef>(openChain({ "a" }, root));
    EXPECT_EQ(a->entryNames(), (QStringList { "b.txt", "link", "sock", "sub", "z.txt" }));
    EXPECT_EQ(a->entryNames(), a->entryNames());
    const auto entries = *a->entries();
    const QList<std::pair<QString, EntryKind>> expected { { "b.txt", EntryKind::file },
                                                          { "link", EntryKind::link },
                                                          { "sock", EntryKind::other },
                                                          { "sub", EntryKind::folder },
                                                          { "z.txt", EntryKind::file } };
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(a->currentPath(), home.path("a"));
    // A link anywhere stops an open: at the last step, on the way, or inside an absolute path.
    EXPECT_TRUE(std::holds_alternative<int>(openChain({ "a", "link" }, root)));
    EXPECT_TRUE(std::holds_alternative<int>(openFolderRefusingLinks(home.path("a/link"))));
    EXPECT_TRUE(std::holds_alternative<FolderRef>(openFolderRefusingLinks(home.path("a/sub"))));
    ::close(sock);
}

// Missing folders are made one inside the other, never through a link; a path through an open folder
// keeps reaching that folder when its own path is a link to somewhere else.
TEST(OpenFolder, MakesMissingFoldersAndReachesEntriesThroughTheOpenFolder)
{
    HomeBuilder home;
    HomeBuilder elsewhere;
    home.file("a/x.txt", QByteArray("inside"));
    elsewhere.file("Target/x.txt", QByteArray("outside"));
    home.symlink("link", elsewhere.path("Target"));
    ASSERT_TRUE(home.ok() && elsewhere.ok());

    const auto made = openOrMakeFolder(home.path("new/deeper"));
    ASSERT_TRUE(std::holds_alternative<FolderRef>(made));
    EXPECT_EQ(std::get<FolderRef>(made)->currentPath(), home.path("new/deeper"));
    const auto through = openOrMakeFolder(home.path("link/made"));
    ASSERT_TRUE(std::holds_alternative<int>(through));
    EXPECT_EQ(std::get<int>(through), ELOOP);
    EXPECT_FALSE(QFile::exists(elsewhere.path("Target/made")));

    const FolderRef a = std::get<FolderRef>(openFolderRefusingLinks(home.path("a")));
    ASSERT_EQ(::rename(QFile::encodeName(home.path("a")).constData(),
                       QFile::encodeName(home.path("aside")).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path("Target")).constData(),
                        QFile::encodeName(home.path("a")).constData()),
              0);
    QFile file(a->entryPathThrough("x.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "inside");
    struct stat facts { };
    ASSERT_EQ(
        ::lstat(QFile::encodeName(a->entryPathThrough("x.txt").section(u'/', 0, -2)).constData(), &facts), 0);
    EXPECT_TRUE(S_ISDIR(facts.st_mode)); // its folder is the folder, not a link
}

TEST(OpenFolder, NamesAsBytesAndIdentities)
{
    HomeBuilder home;
    home.file("a/x.txt", QByteArray("x"));
    ASSERT_TRUE(home.ok());
    const QByteArray odd = QFile::encodeName(home.path("a")) + "/coll\xff.txt";
    ::close(::open(odd.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600));
    const auto a = std::get<FolderRef>(openFolderRefusingLinks(home.path("a")));
    QList<QByteArray> names = *a->entryNameBytes();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QList<QByteArray> { "coll\xff.txt", "x.txt" }));
    struct stat status { };
    ASSERT_EQ(::stat(odd.constData(), &status), 0);
    EXPECT_EQ(a->entryIdentity("coll\xff.txt"),
              (FileIdentity { qint64(status.st_dev), quint64(status.st_ino) }));
    EXPECT_EQ(a->entryIdentity("missing"), std::nullopt);
    ASSERT_EQ(::stat(QFile::encodeName(home.path("a")).constData(), &status), 0);
    EXPECT_EQ(a->identity(), (FileIdentity { qint64(status.st_dev), quint64(status.st_ino) }));
}

// A folder whose entries take several of the kernel's reads is read whole, each name once with its type,
// "." and ".." left out; a descriptor that is not a folder's fails.
TEST(OpenFolder, ReadsEveryEntryWithItsTypeAcrossSeveralReads)
{
    HomeBuilder home;
    QSet<QByteArray> files;
    for (int i = 0; i < 900; ++i) {
        // About 80 bytes a record: 900 of them do not fit one read.
        const QByteArray name = QByteArray::number(i).rightJustified(4, '0') + QByteArray(56, 'n') + ".txt";
        home.file(QString::fromLatin1("many/") + QString::fromLatin1(name), QByteArray());
        files.insert(name);
    }
    home.folder("many/sub").file("many/.hidden", QByteArray());
    home.symlink("many/link", home.path("many/sub"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    files.insert(".hidden");

    const auto many = std::get<FolderRef>(openFolderRefusingLinks(home.path("many")));
    QHash<QByteArray, unsigned char> seen;
    int repeats = 0;
    EXPECT_TRUE(readFolderEntries(many->descriptor(), [&](const char *name, unsigned char type) {
        repeats += seen.contains(name) ? 1 : 0;
        seen.insert(name, type);
    }));
    EXPECT_EQ(repeats, 0);
    EXPECT_EQ(seen.size(), files.size() + 2);
    for (const QByteArray &name : files)
        EXPECT_TRUE(seen.value(name) == DT_REG || seen.value(name) == DT_UNKNOWN) << name.constData();
    EXPECT_TRUE(seen.value("sub") == DT_DIR || seen.value("sub") == DT_UNKNOWN);
    EXPECT_TRUE(seen.value("link") == DT_LNK || seen.value("link") == DT_UNKNOWN);
    EXPECT_FALSE(seen.contains(".") || seen.contains(".."));

    // Read to its end: a second reading of the same descriptor finds nothing more.
    int more = 0;
    EXPECT_TRUE(readFolderEntries(many->descriptor(), [&](const char *, unsigned char) { ++more; }));
    EXPECT_EQ(more, 0);

    const int file
        = ::open(QFile::encodeName(home.path("many/0000" + QString(56, u'n') + ".txt")).constData(),
                 O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    errno = 0;
    EXPECT_FALSE(readFolderEntries(file, [&](const char *, unsigned char) { ++more; }));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(more, 0);
    ::close(file);
}

// On ext4 a folder that fits one read is listed with one read, and a larger one whole with as many as
// it fills; listed as on any other file system, a listing ends with a read that finds nothing. Either way
// every entry is handed on once.
TEST(OpenFolder, aListingThatHoldsItsEndIsNotReadAgain)
{
    HomeBuilder home;
    home.file("few/a.txt", QByteArray()).file("few/b.txt", QByteArray()).folder("few/sub").folder("empty");
    for (int i = 0; i < 900; ++i)
        home.file(QString::fromLatin1("many/") + QString::number(i).rightJustified(4, u'0')
                      + QString(56, u'n'),
                  QByteArray());
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    if (!orvane::testing::listingsMarkTheirEnd(home.path("few")))
        GTEST_SKIP() << "the test folder is not on ext4 with indexed folders";
    const struct {
        const char *folder;
        ListingEnd end;
        int entries;
        int atMostReads; // and at least
        int atLeastReads;
    } cases[] = {
        { "few", ListingEnd::largestOffset, 3, 1, 1 },    { "few", ListingEnd::emptyRead, 3, 2, 2 },
        { "empty", ListingEnd::largestOffset, 0, 1, 1 },  { "empty", ListingEnd::emptyRead, 0, 2, 2 },
        { "many", ListingEnd::largestOffset, 900, 3, 2 }, { "many", ListingEnd::emptyRead, 900, 4, 3 },
    };
    for (const auto &c : cases) {
        const auto folder = std::get<FolderRef>(openFolderRefusingLinks(home.path(c.folder)));
        EXPECT_EQ(listingEndOf(folder->descriptor()), ListingEnd::largestOffset);
        QSet<QByteArray> seen;
        int handed = 0;
        int reads = 0;
        EXPECT_TRUE(readFolderEntries(
            folder->descriptor(),
            [&](const char *name, unsigned char) {
                ++handed;
                seen.insert(name);
            },
            c.end, &reads));
        EXPECT_EQ(handed, c.entries) << c.folder;
        EXPECT_EQ(seen.size(), c.entries) << c.folder;
        EXPECT_LE(reads, c.atMostReads) << c.folder << " " << int(c.end);
        EXPECT_GE(reads, c.atLeastReads) << c.folder << " " << int(c.end);
        // Nothing was left unread: a further read of the descriptor finds nothing.
        int more = 0;
        EXPECT_TRUE(readFolderEntries(folder->descriptor(), [&](const char *, unsigned char) { ++more; }));
        EXPECT_EQ(more, 0) << c.folder;
    }
}

} // namespace
