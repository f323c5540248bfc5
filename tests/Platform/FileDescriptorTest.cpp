#include "Platform/FileDescriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orvane::platform {
namespace {

bool isOpen(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) != -1;
}

int openNull()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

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
    EXPECT_FALSE(isOpen(first));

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

} // namespace
} // namespace orvane::platform
