// Stands in for NSRunningApplication's isTerminated after a quit request: a process is held by a pidfd
// from the moment it is looked at, so a later process given the same id is never taken for it.
#pragma once

#include "Platform/FileDescriptor.h"

#include <QtGlobal>

namespace orvane::platform {

class ProcessEnding {
public:
    // Holds the process `pid`; one that does not run (or cannot be held) counts as ended.
    explicit ProcessEnding(qint32 pid);

    // Whether the process has ended (a process that has ended but was not yet collected counts too).
    bool hasEnded() const;

private:
    FileDescriptor m_handle; // the pidfd
};

} // namespace orvane::platform
