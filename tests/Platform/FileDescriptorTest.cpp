/*
 * Checks who owns a descriptor as it passes between plain numbers, FileDescriptor and
 * FolderStream, and when it is closed. The tests keep the raw number aside, let an owner move,
 * release, reset or go out of scope, and then ask the kernel whether that number is still open.
 * The stream tests also check errno, which is cleared before each failing call so that a stale
 * value cannot pass.
 */
#include "Platform/FileDescriptor.h"

#include <QByteArrayList>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orvane::platform {
namespace {

// F_GETFD changes nothing and fails on a closed number. The kernel hands out freed numbers again,
// so the answer only means something if nothing was opened since the close.
bool isOpen(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) != -1;
}

int openNull()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// A temporary folder holding one empty file, "entry".
struct FolderWithEntry {
    // Members are initialised in the order they are declared: path is built from folder and entry
    // from path, so this order must stay.
    QTemporaryDir folder;
    QByteArray path = QFile::encodeName(folder.path());
    QByteArray entry = path + "/entry";

    // The temporary QFile creates the entry and closes it at once. A failure goes unnoticed here,
    // which is why the tests first assert that the entry exists.
    FolderWithEntry() { QFile(QFile::decodeName(entry)).open(QIODevice::WriteOnly); }
};

TEST(FileDescriptor, ClosesWhatItHoldsOnceWhereverItMoved)
{
    const int first = openNull();
    ASSERT_GE(first, 0);
    {
        FileDescriptor owner(first);
        FileDescriptor moved(std::move(owner));
        EXPECT_FALSE(owner.isOpen());
        EXPECT_EQ(moved.get(), first);

        FileDescriptor assigned(openNull());
        const int replaced = assigned.get();
        assigned = std::move(moved);
        EXPECT_FALSE(isOpen(replaced)) << "the descriptor it held before is closed";
        EXPECT_TRUE(isOpen(first));
    }
    // The number went from owner to moved to assigned, and the end of the block closed it through
    // the last of them.
    EXPECT_FALSE(isOpen(first));

    // A failed open gives -1, which the owner treats as holding nothing.
    FileDescriptor failed(::open("/nonexistent/x", O_RDONLY));
    EXPECT_FALSE(failed);
}

TEST(FileDescriptor, ReleaseHandsItOverAndResetClosesIt)
{
    FileDescriptor owner(openNull());
    const int released = owner.release();
    EXPECT_FALSE(owner);
    EXPECT_TRUE(isOpen(released)) << "released, not closed";

    owner.reset(released);
    EXPECT_TRUE(owner);
    owner.reset();
    EXPECT_FALSE(isOpen(released));
}

TEST(FileDescriptor, CloseReportsHowClosingWentAndEmptiesTheOwner)
{
    FileDescriptor owner(openNull());
    const int descriptor = owner.get();
    EXPECT_EQ(owner.close(), 0);
    EXPECT_FALSE(owner);
    EXPECT_FALSE(isOpen(descriptor));
    // The error is the return value here, not something left in errno.
    EXPECT_EQ(owner.close(), EBADF) << "nothing left to close";
}

TEST(FolderStream, OwnsTheDescriptorItReadsAndKeepsErrnoWhenItCannot)
{
    const FolderWithEntry folder;
    ASSERT_TRUE(QFile::exists(QFile::decodeName(folder.entry)));

    const int opened = ::open(folder.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    {
        // The braces matter: with parentheses the line would declare a function taking a
        // FileDescriptor, not a stream.
        FolderStream stream { FileDescriptor(opened) };
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream.descriptor(), opened);
        FolderStream moved = std::move(stream);
        EXPECT_FALSE(stream);
        EXPECT_TRUE(isOpen(opened));
    }
    EXPECT_FALSE(isOpen(opened)) << "closed with the stream that took it";

    // A file is no folder: the stream is not made, the descriptor is closed all the same, and errno
    // still tells why.
    const int file = ::open(folder.entry.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    errno = 0;
    const FolderStream refused { FileDescriptor(file) };
    // errno is checked before isOpen is called, since that call sets errno to EBADF itself when
    // the descriptor is closed.
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(isOpen(file));

    errno = 0;
    EXPECT_FALSE(FolderStream::open(QByteArray(folder.path + "/missing").constData()));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FolderStream, DuplicateReadsFromTheStartAndLeavesTheOriginalOpen)
{
    const FolderWithEntry folder;
    ASSERT_TRUE(QFile::exists(QFile::decodeName(folder.entry)));
    const FileDescriptor original(::open(folder.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(original);

    const auto names = [&] {
        const FolderStream stream = FolderStream::duplicateOf(original.get());
        EXPECT_TRUE(stream);
        // A separate descriptor lets the stream close its own without closing the original, and
        // close-on-exec has to be set on it anew because a plain dup drops that flag.
        EXPECT_NE(stream.descriptor(), original.get());
        EXPECT_TRUE(::fcntl(stream.descriptor(), F_GETFD) & FD_CLOEXEC);
        QByteArrayList found;
        // The name is copied into the list, as the entry belongs to the stream and may be
        // overwritten by the next readdir.
        while (const dirent *entry = ::readdir(stream.get()))
            found << entry->d_name;
        return found;
    };
    EXPECT_TRUE(names().contains("entry"));
    // Duplicated descriptors share one read position, so without a rewind this second listing
    // would begin at the end and find nothing.
    EXPECT_TRUE(names().contains("entry")) << "a second stream starts over, though the first read to the end";
    EXPECT_TRUE(isOpen(original.get()));

    errno = 0;
    EXPECT_FALSE(FolderStream::duplicateOf(-1));
    EXPECT_EQ(errno, EBADF);
}

} // namespace
} // namespace orvane::platform
