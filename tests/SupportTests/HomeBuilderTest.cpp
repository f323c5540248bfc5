/*
 * Builds small home folders on the real file system with HomeBuilder and checks them from outside,
 * through Qt's file classes and plain system calls. Each test chains its steps first and looks at
 * ok() afterwards, because the steps return the builder and not a result. Steps the file system
 * may not support, extended attributes and hard links, give a skip reason instead of an error, so
 * those tests check ok() first and then skip. The last test turns this round and expects steps to
 * be refused.
 */
#include "tests/Support/HomeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using orvane::testing::HomeBuilder;

namespace {

// A failed read gives "<missing>", which differs from an attribute that is there but empty. A
// value longer than the 4096 bytes of the buffer also fails to be read and looks missing.
QByteArray readAttribute(const QString &path, const char *name)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    if (size < 0)
        return QByteArrayLiteral("<missing>");
    value.truncate(size);
    return value;
}

// readlink writes no terminating zero, so the returned size alone marks the end of the text. The
// link itself is read, so a dangling one works too; a path that is no link gives a null string.
QString readLink(const QString &path)
{
    char buffer[4096];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(buffer, size));
}

// The nanoseconds count forward from the second even before 1970: half a second before the epoch
// is tv_sec -1 and tv_nsec 500,000,000, which gives -1000 + 500 = -500 ms, the same as
// toMSecsSinceEpoch().
qint64 msOf(const timespec &ts)
{
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

} // namespace

TEST(HomeBuilder, MakesFilesOfTheGivenSizeOrContentWithTheirFolders)
{
    HomeBuilder home;
    // The length is passed because the text holds a zero byte; without it the array would end
    // after the 17 bytes before that byte.
    const QByteArray content("first line\nsecond\0binary tail", 29);
    // 3 GiB is 3,221,225,472 bytes, more than a signed 32-bit number holds, so a size cut to 32
    // bits on its way to the file would show. The second call for notes.txt must replace the
    // first.
    home.file("Documents/empty.txt")
        .file("Movies/Deep/er/large.mov", 3LL * 1024 * 1024 * 1024)
        .file("Downloads/notes.txt", QByteArray("a much longer text that will be replaced"))
        .file("Downloads/notes.txt", content);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();

    EXPECT_TRUE(QDir::isAbsolutePath(home.root()));
    EXPECT_EQ(home.path("Movies/./Deep/../Deep"), home.root() + "/Movies/Deep");
    EXPECT_TRUE(QFileInfo(home.path("Movies/Deep/er")).isDir());
    EXPECT_EQ(QFileInfo(home.path("Documents/empty.txt")).size(), 0);
    EXPECT_EQ(QFileInfo(home.path("Movies/Deep/er/large.mov")).size(), 3LL * 1024 * 1024 * 1024);

    QFile notes(home.path("Downloads/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), content); // rewritten whole, not over the old, longer text
}

TEST(HomeBuilder, SetsModificationAndAccessTimesOfFilesFoldersAndLinks)
{
    // A fraction of a second, and a time before 1970, whose fraction must not turn the second around.
    const QDateTime times[] = {
        QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 250), Qt::UTC),
        QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), Qt::UTC),
    };
    for (const QDateTime &time : times) {
        SCOPED_TRACE(time.toString(Qt::ISODateWithMs).toStdString());
        // The access time differs from the modification time, so that swapping the two, or setting
        // both from one value, fails the test.
        const QDateTime accessTime = time.addDays(-3);
        const QDateTime untouched = QDateTime(QDate(2020, 5, 5), QTime(12, 0), Qt::UTC);
        HomeBuilder home;
        // The Desktop folder is dated after its file is made, since a new entry sets the folder's
        // modification time to the present. The link's target gets a date of its own, against
        // which a change made through the link would show.
        home.file("Desktop/a.txt", QByteArray("a"))
            .modified("Desktop/a.txt", time)
            .accessed("Desktop/a.txt", accessTime)
            .file("Pictures/target.png", 10)
            .modified("Pictures/target.png", untouched)
            .symlink("Pictures/link.png", "target.png")
            .modified("Pictures/link.png", time)
            .modified("Desktop", time);
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();

        struct stat st { };
        ASSERT_EQ(::stat(QFile::encodeName(home.path("Desktop/a.txt")).constData(), &st), 0);
        EXPECT_EQ(msOf(st.st_mtim), time.toMSecsSinceEpoch());
        EXPECT_EQ(msOf(st.st_atim), accessTime.toMSecsSinceEpoch());
        ASSERT_EQ(::stat(QFile::encodeName(home.path("Desktop")).constData(), &st), 0);
        EXPECT_EQ(msOf(st.st_mtim), time.toMSecsSinceEpoch());
        // lstat reads the link's own times; stat would follow it and report those of target.png.
        ASSERT_EQ(::lstat(QFile::encodeName(home.path("Pictures/link.png")).constData(), &st), 0);
        EXPECT_EQ(msOf(st.st_mtim), time.toMSecsSinceEpoch());
        ASSERT_EQ(::stat(QFile::encodeName(home.path("Pictures/target.png")).constData(), &st), 0);
        EXPECT_EQ(msOf(st.st_mtim), untouched.toMSecsSinceEpoch()) << "dating the link changed its target";
    }
}

TEST(HomeBuilder, ExtendedAttributesRoundTripOrSkip)
{
    HomeBuilder home;
    // The value holds a zero byte and a byte that is not valid UTF-8, so it survives only if it is
    // handled as bytes with a length and never as text.
    const QByteArray binary("\x01\x00\xff note", 8);
    home.file("Downloads/report.pdf", QByteArray("%PDF-1.4"))
        .originUrl("Downloads/report.pdf", QStringLiteral("https://example.com/files/report.pdf?x=ä"))
        .referrerUrl("Downloads/report.pdf", QStringLiteral("https://example.com/files/"))
        .xattr("Downloads/report.pdf", "user.orvane.note", binary);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();

    const QString file = home.path("Downloads/report.pdf");
    EXPECT_EQ(readAttribute(file, "user.xdg.origin.url"),
              QStringLiteral("https://example.com/files/report.pdf?x=ä").toUtf8());
    EXPECT_EQ(readAttribute(file, "user.xdg.referrer.url"), QByteArray("https://example.com/files/"));
    EXPECT_EQ(readAttribute(file, "user.orvane.note"), binary);
}

TEST(HomeBuilder, SymbolicLinksKeepTheirTargetText)
{
    HomeBuilder outside;
    outside.file("elsewhere.txt", 5);
    HomeBuilder home;
    // Both targets inside the home must exist before the links are followed below, or they would
    // count as dangling.
    home.file("Documents/a.txt", 7).folder("Pictures");
    struct Case {
        const char *link;
        QString target;
        int expectedType; // S_IFREG, S_IFDIR, or 0 for a dangling link
    };
    // A relative target is resolved from the link's own folder: "../Pictures" seen from Desktop is
    // the Pictures folder beside it. The text must be kept as given, neither made absolute nor
    // tidied.
    const Case cases[] = {
        { "Desktop/to-file", home.path("Documents/a.txt"), S_IFREG },
        { "Desktop/to-folder", "../Pictures", S_IFDIR },
        { "Desktop/outside", outside.path("elsewhere.txt"), S_IFREG },
        { "Desktop/dangling", "no such thing", 0 },
    };
    for (const Case &c : cases)
        home.symlink(c.link, c.target);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const QByteArray link = QFile::encodeName(home.path(c.link));
        struct stat st { };
        ASSERT_EQ(::lstat(link.constData(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(readLink(home.path(c.link)), c.target);
        // stat goes through the link, where lstat above stopped at it, so this tells what the
        // target is, or fails with ENOENT when there is none.
        const int followed = ::stat(link.constData(), &st);
        if (c.expectedType == 0) {
            EXPECT_EQ(followed, -1);
            EXPECT_EQ(errno, ENOENT);
        } else {
            ASSERT_EQ(followed, 0);
            EXPECT_EQ(int(st.st_mode & S_IFMT), c.expectedType);
        }
    }
}

TEST(HomeBuilder, HardLinksShareOneFile)
{
    HomeBuilder home;
    home.file("Documents/original.txt", QByteArray("same"))
        .hardLink("Desktop/second name.txt", "Documents/original.txt");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();

    struct stat first { };
    struct stat second { };
    ASSERT_EQ(::stat(QFile::encodeName(home.path("Documents/original.txt")).constData(), &first), 0);
    ASSERT_EQ(::stat(QFile::encodeName(home.path("Desktop/second name.txt")).constData(), &second), 0);
    // A copy would have the same content, but its own inode number and a link count of 1.
    EXPECT_EQ(first.st_ino, second.st_ino);
    EXPECT_EQ(first.st_nlink, nlink_t(2));
}

TEST(HomeBuilder, MacHomeHasTheFoldersTheAppLooksFor)
{
    HomeBuilder home;
    home.macHome();
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    for (const char *name :
         { "Desktop", "Documents", "Downloads", "Pictures", "Movies", "Music", "Applications", ".Trash",
           "Library/Application Support", "Library/LaunchAgents", "Library/Caches" })
        EXPECT_TRUE(QFileInfo(home.path(name)).isDir()) << name;
}

// A fixture that made files outside its folder would leave litter behind or damage the machine.
TEST(HomeBuilder, RefusesToLeaveItsFolderAndReportsFailures)
{
    HomeBuilder outside;
    HomeBuilder home;
    // For a root named "x" this is "x-escape" in the same parent folder, which is where the step
    // "../x-escape" would land if it were let through.
    const QString besideRoot
        = QFileInfo(home.root()).dir().filePath(QFileInfo(home.root()).fileName() + "-escape");
    home.file("../" + QFileInfo(besideRoot).fileName(), 1);
    EXPECT_FALSE(home.ok());
    EXPECT_FALSE(QFileInfo::exists(besideRoot));

    // Making a link that points outside is allowed, as the test of symbolic links shows; what must
    // fail is writing or changing a mode through it. In such a case the link step succeeds and the
    // second step has to set the error.
    const struct {
        const char *what;
        std::function<void(HomeBuilder &)> step;
    } failures[] = {
        { "absolute path", [&](HomeBuilder &h) { h.folder(outside.path("made-by-home")); } },
        { "through a link to outside",
          [&](HomeBuilder &h) { h.symlink("Out", outside.root()).file("Out/x.txt", 1); } },
        { "under a file", [](HomeBuilder &h) { h.file("plain", 1).file("plain/child", 1); } },
        { "dating a missing item",
          [](HomeBuilder &h) { h.modified("missing", QDateTime::currentDateTimeUtc()); } },
        { "mode through a link",
          [&](HomeBuilder &h) { h.symlink("Link", outside.root()).unreadable("Link"); } },
        { "hard link to nothing", [](HomeBuilder &h) { h.hardLink("b", "missing"); } },
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.what);
        // Each case gets a fresh builder, so an error left by an earlier case cannot pass for its
        // own.
        HomeBuilder builder;
        failure.step(builder);
        EXPECT_FALSE(builder.ok());
        EXPECT_FALSE(builder.errorText().isEmpty());
    }
    // Hidden entries are listed too, otherwise a stray dot file would go unnoticed.
    EXPECT_TRUE(QDir(outside.root()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(outside.root()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the link's target changed mode";
}
