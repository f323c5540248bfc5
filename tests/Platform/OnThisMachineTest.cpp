// Whether an item is on this machine: the one policy for links, missing items and unknown file systems.
#include "Platform/OnThisMachine.h"

#include "tests/Support/HomeBuilder.h"

#include <QFile>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

TEST(OnThisMachine, LinksAreJudgedByTheirFolderAndMissingItemsHoldNothingToFetch)
{
    HomeBuilder home;
    home.file("a.txt", QByteArray("x")).symlink("dangling", "nowhere/at/all").symlink("up", "a.txt");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();

    EXPECT_TRUE(isOnThisMachine(home.path("a.txt")));
    EXPECT_TRUE(isOnThisMachine(QFile::encodeName(home.path("a.txt"))));
    EXPECT_TRUE(isOnThisMachine(home.path("up")));
    // statfs would follow the link and fail; the link itself lies in a local folder.
    EXPECT_TRUE(isOnThisMachine(home.path("dangling")));
    EXPECT_TRUE(isOnThisMachine(home.path("missing")));
    EXPECT_TRUE(isOnThisMachine(QString()));

    const int file = ::open(QFile::encodeName(home.path("a.txt")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    EXPECT_TRUE(isDescriptorOnThisMachine(file));
    ::close(file);
    // An item whose file system cannot be told might fetch when read: not here.
    EXPECT_FALSE(isDescriptorOnThisMachine(-1));
}
