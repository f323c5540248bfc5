/*
 * Sorts the file system behind a path or an open descriptor into local, FUSE or network by the
 * type number statfs reports. Both lookups end in the same switch, and a failed statfs gives
 * unknown, which isOnThisMachine does not count as local.
 */
#include "Platform/FileSystem.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

// Magic numbers that <linux/magic.h> does not carry.
constexpr long fuseMagic = 0x65735546;
constexpr long cifsMagic = 0xFF534D42;
constexpr long smb2Magic = 0xFE534D42;
constexpr long ncpMagic = 0x564c;
constexpr long afsMagic = 0x5346414F;
constexpr long cephMagic = 0x00c36400;

} // namespace

FileSystemKind fileSystemKindOfType(qint64 type)
{
    switch (static_cast<long>(type)) {
    case fuseMagic:
        return FileSystemKind::fuse;
    case NFS_SUPER_MAGIC:
    case cifsMagic:
    case smb2Magic:
    case SMB_SUPER_MAGIC:
    case ncpMagic:
    case afsMagic:
    case cephMagic:
    case CODA_SUPER_MAGIC:
        return FileSystemKind::network;
    default:
        // A type without a case above counts as local, so a network file system has to be listed
        // there to be kept from being read.
        return FileSystemKind::local;
    }
}

namespace {

FileSystemKind kindOf(const struct statfs &fs)
{
    return fileSystemKindOfType(qint64(fs.f_type));
}

} // namespace

FileSystemKind fileSystemKind(const QString &path)
{
    struct statfs fs { };
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return FileSystemKind::unknown;
    return kindOf(fs);
}

FileSystemKind fileSystemKind(int descriptor)
{
    struct statfs fs { };
    if (::fstatfs(descriptor, &fs) != 0)
        return FileSystemKind::unknown;
    return kindOf(fs);
}

} // namespace orvane::platform
