/*
 * Checks how a path, or a raw file system type number, is sorted into local, network, fuse or
 * unknown. The first test asks about real paths, so it needs the temporary folder to be on a local
 * file system; the second needs no mounts.
 */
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

TEST(FileSystemKind, FileSystemsWhoseContentsMayComeFromElsewhere)
{
    const struct {
        // 64 bits wide because 0xFF534D42 is 4283649346, which would turn negative in a signed
        // 32-bit number.
        qint64 type;
        FileSystemKind kind;
    } cases[] = {
        { 0x65735546, FileSystemKind::fuse }, // FUSE: sshfs, rclone, cloud drives
        { 0x6969, FileSystemKind::network }, // NFS
        { 0xFF534D42, FileSystemKind::network }, // CIFS
        { 0xFE534D42, FileSystemKind::network }, // SMB2
        { 0x564c, FileSystemKind::network }, // NCP
        { 0xEF53, FileSystemKind::local }, // ext4
        { 0x01021994, FileSystemKind::local }, // tmpfs
        { 0x9123683E, FileSystemKind::local }, // btrfs
        { 0x4d44, FileSystemKind::local }, // vfat
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileSystemKindOfType(c.type), c.kind) << std::hex << c.type;
}
