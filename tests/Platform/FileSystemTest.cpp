#include "Platform/FileSystem.h"

#include "tests/Support/HomeBuilder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

TEST(FileSystemKind, TemporaryFolderIsOnThisMachine)
{
    HomeBuilder home;
    EXPECT_TRUE(isOnThisMachine(fileSystemKind(home.root())));
    EXPECT_EQ(fileSystemKind(home.path(QStringLiteral("does-not-exist"))), FileSystemKind::unknown);
}
