// The one open of a replaceable file, over a small folder of every kind of thing that can sit at a name:
// only a regular file is read, a FIFO never makes the reader wait, a link is followed or refused as asked,
// and the caller's size limit holds when the file is opened and while it grows.
#include "OrvaneCore/FileReading.h"

#include "tests/Support/FifoWatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane {
namespace {

using Kind = FileReadFailure::Kind;
using Links = FileToRead::Links;

// Each test gets a new folder, so one that appends to "file" does not disturb the others. A fatal
// failure while SetUp runs, also inside its helpers, keeps the test body from running.
class FileReadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Exactly 12 bytes: the expected size and the limits of 12 and 11 below rest on this text.
        write(QStringLiteral("file"), "twelve bytes");
        const QByteArray fifo = QFile::encodeName(path(QStringLiteral("fifo")));
        ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));
        // Followed, this link ends at a character device, which opens without trouble and still
        // has to be refused.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("device link"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("file")), path(QStringLiteral("file link"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("fifo")), path(QStringLiteral("fifo link"))));
        makeSocket(path(QStringLiteral("socket")));
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    // Appends, so the first call creates the file and a later one makes it longer. The file closes
    // on return, which puts the bytes where an already open descriptor can read them.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static void makeSocket(const QString &at)
    {
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(descriptor, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(at);
        // Strictly less, so at least one of the zeros set by the braces stays behind the path and
        // ends it.
        ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
        std::copy(native.cbegin(), native.cend(), address.sun_path);
        // Binding is what creates the socket file. A failure here is only an EXPECT, so the
        // descriptor is still closed.
        EXPECT_EQ(::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(descriptor); // the socket file stays
    }

    QTemporaryDir folder;
};

TEST_F(FileReadingTest, OnlyARegularFileIsReadAndNothingWaits)
{
    const struct {
        const char *name;
        Links links;
        std::optional<Kind> failure; // none: read
    } cases[] = {
        { "file", Links::follow, std::nullopt },          { "file", Links::refuse, std::nullopt },
        { "file link", Links::follow, std::nullopt }, // as a dotfile manager makes
        { "file link", Links::refuse, Kind::notRegular }, { "missing", Links::follow, Kind::missing },
        { "fifo", Links::follow, Kind::notRegular },      { "fifo link", Links::follow, Kind::notRegular },
        { "fifo link", Links::refuse, Kind::notRegular }, { "socket", Links::follow, Kind::notRegular },
        { "folder", Links::follow, Kind::notRegular },    { "device link", Links::follow, Kind::notRegular },
    };
    // Set up before the first reading and asked after the last, so one check covers every row.
    const test::FifoWatch watch({ path(QStringLiteral("fifo")) });
    for (const auto &each : cases) {
        const QString name = QString::fromUtf8(each.name);
        SCOPED_TRACE(std::string(each.name) + (each.links == Links::refuse ? ", links refused" : ""));
        const auto read = readWholeFile(path(name), { .links = each.links });
        // Fatal, because the lines below take either the value or the error, and the wrong one
        // would not be there.
        ASSERT_EQ(read.hasValue(), !each.failure);
        if (read) {
            EXPECT_EQ(*read, QByteArray("twelve bytes"));
            continue;
        }
        // A refused link gives the same kind as a folder or a socket does, even when it leads to a
        // regular file.
        EXPECT_EQ(read.error().kind, *each.failure);
        if (*each.failure == Kind::notRegular) {
            EXPECT_EQ(read.error().reason(), QStringLiteral("it is not a regular file"));
        }
        // Only a missing name is checked for its system error; the rows that are not regular are
        // checked for their reason.
        if (*each.failure == Kind::missing) {
            EXPECT_EQ(read.error().error, ENOENT);
        }
    }
    EXPECT_FALSE(watch.released()) << "a reading waited for a writer of the FIFO";
}

// Opened from a folder's descriptor, handed on as a descriptor that waits as any file's does, with the
// facts fstat gave; its first bytes alone are read on request.
TEST_F(FileReadingTest, AnOpenedFileIsReadFromItsFolderAndWaitsAsAnyFileDoes)
{
    const int held = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const FileDescriptor below(held);
    auto opened = openFileToRead(below.get(), "file", { .links = Links::refuse });
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->facts.st_size, 12);
    const int flags = ::fcntl(opened->descriptor.get(), F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    // Close-on-exec is a flag of the descriptor, read with F_GETFD, while O_NONBLOCK above is a
    // status flag, read with F_GETFL. With it set, a program started through exec does not inherit
    // the file.
    EXPECT_NE(::fcntl(opened->descriptor.get(), F_GETFD) & FD_CLOEXEC, 0);
    // Both readings move the same file position: the first takes bytes 0 to 5, "twelve", and the
    // next goes on at 6 with " bytes".
    EXPECT_EQ(readStart(*opened, 6).value(), QByteArray("twelve"));
    EXPECT_EQ(readToEnd(*opened).value(), QByteArray(" bytes"));
    // Asking for 100 bytes of a 12-byte file gives the 12 there are and is no failure.
    EXPECT_EQ(readFileStart(path(QStringLiteral("file")), 100).value(), QByteArray("twelve bytes"));
    const test::FifoWatch watch({ path(QStringLiteral("fifo")) });
    EXPECT_EQ(openFileToRead(below.get(), "fifo").error().kind, Kind::notRegular);
    EXPECT_FALSE(watch.released());
}

TEST_F(FileReadingTest, AFileLargerThanTheLimitIsRefusedWhenOpenedAndWhenItGrows)
{
    // The limit is inclusive: 12 bytes pass a limit of 12 and fail one of 11.
    const auto whole = readWholeFile(path(QStringLiteral("file")), { .sizeLimit = 12 });
    EXPECT_EQ(whole.value(), QByteArray("twelve bytes"));
    const auto large = readWholeFile(path(QStringLiteral("file")), { .sizeLimit = 11 });
    ASSERT_FALSE(large);
    EXPECT_EQ(large.error().kind, Kind::tooLarge);
    EXPECT_EQ(large.error().reason(), QStringLiteral("it is larger than 11 bytes"));

    auto opened = openFileToRead(path(QStringLiteral("file")), { .sizeLimit = 12 });
    ASSERT_TRUE(opened);
    // The file passed its check at 12 bytes and now has 13, so the size learned at opening no
    // longer tells. readToEnd is given the limit again and has to notice the extra byte while it
    // reads.
    write(QStringLiteral("file"), "!");
    const auto grown = readToEnd(*opened, 12);
    ASSERT_FALSE(grown);
    EXPECT_EQ(grown.error().kind, Kind::tooLarge) << "grew past the limit while read";
}

} // namespace
} // namespace orvane
