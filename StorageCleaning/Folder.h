// The storage walks read folders through the no-link folder reading of the platform layer (a folder held
// by its descriptor, never entered through a symbolic link); no walk enters another mount. Here also the
// storage walks' own small facts: the free space of a volume, the open-file limit and the stop flag.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "Platform/OpenFolder.h"
#include "Platform/Paths.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvane::storage {

using platform::EntryKind;
using platform::FileIdentity;
using platform::Folder;
using platform::FolderRef;
using platform::openBelow;
using platform::openChain;
using platform::openFolderRefusingLinks;
using platform::realPath;

std::optional<qint64> availableSpace(const QString &path);
// The device number of the item at the path itself (a link is not followed); none when it cannot be read.
std::optional<qint64> deviceNumber(const QString &path);
void raiseOpenFileLimit();

// The stop flag of a storage walk, shared between the task that starts it and its worker threads.
class CancelFlag {
public:
    void cancel()
    {
        m_cancelled.withLock([](bool &value) { value = true; });
    }
    bool isCancelled() const
    {
        return m_cancelled.withLock([](const bool &value) { return value; });
    }

private:
    Mutex<bool> m_cancelled { false };
};
using CancelFlagRef = std::shared_ptr<CancelFlag>;

} // namespace orvane::storage
