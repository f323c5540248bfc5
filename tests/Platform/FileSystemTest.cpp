#include "Platform/FileSystem.h"

#include "tests/Support/HomeBuilder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

TEST(MoveWithoutReplacing, MovesFilesAndFoldersButNeverReplaces)
{
    HomeBuilder home;
    home.file(QStringLiteral("a.txt"), QByteArray("a"))
        .file(QStringLiteral("b.txt"), QByteArray("b"))
        .folder(QStringLiteral("Folder/Inner"))
        .folder(QStringLiteral("Taken"));
    ASSERT_TRUE(home.ok()) << qPrintable(home.errorText());

    EXPECT_TRUE(moveWithoutReplacing(home.path(QStringLiteral("a.txt")), home.path(QStringLiteral("c.txt")))
                    .hasValue());
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("a.txt"))));

    const auto refused
        = moveWithoutReplacing(home.path(QStringLiteral("c.txt")), home.path(QStringLiteral("b.txt")));
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().symbol(), QStringLiteral("EEXIST"));
    QFile b(home.path(QStringLiteral("b.txt")));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("b")); // the existing item is untouched

    const auto folderRefused
        = moveWithoutReplacing(home.path(QStringLiteral("Folder")), home.path(QStringLiteral("Taken")));
    ASSERT_FALSE(folderRefused.hasValue());
    EXPECT_EQ(folderRefused.error().symbol(), QStringLiteral("EEXIST"));
    EXPECT_TRUE(moveWithoutReplacing(home.path(QStringLiteral("Folder")), home.path(QStringLiteral("Moved")))
                    .hasValue());
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("Moved/Inner"))));

    const auto missing
        = moveWithoutReplacing(home.path(QStringLiteral("none")), home.path(QStringLiteral("x")));
    ASSERT_FALSE(missing.hasValue());
    EXPECT_EQ(missing.error().symbol(), QStringLiteral("ENOENT"));
}

TEST(FileSystemKind, TemporaryFolderIsOnThisMachine)
{
    HomeBuilder home;
    EXPECT_TRUE(isOnThisMachine(fileSystemKind(home.root())));
    EXPECT_EQ(fileSystemKind(home.path(QStringLiteral("does-not-exist"))), FileSystemKind::unknown);
}
