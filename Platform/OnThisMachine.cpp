#include "Platform/OnThisMachine.h"

#include "Platform/FileDescriptor.h"
#include "Platform/FileSystem.h"

#include <QFile>

#include <fcntl.h>

namespace orvane::platform {

bool isOnThisMachine(const QByteArray &path)
{
    // Opened as a place only: the kernel looks the item up but opens nothing, and a final link is the
    // link itself, which lies on the file system of its folder.
    const FileDescriptor place(path.isEmpty() ? -1
                                              : ::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!place)
        return true;
    return isDescriptorOnThisMachine(place.get());
}

bool isOnThisMachine(const QString &path)
{
    return isOnThisMachine(QFile::encodeName(path));
}

bool isDescriptorOnThisMachine(int descriptor)
{
    return isOnThisMachine(fileSystemKind(descriptor));
}

} // namespace orvane::platform
