/*
 * Puts a row's kind into the words a list shows, with the agent label taking precedence over the
 * kind, and hashes a row over the same fields its equality compares.
 */
#include "OrvaneSpec/Health/ProcessRow.h"

#include "OrvaneCore/Hashing.h"

namespace orvane {

QString title(ProcessKind kind)
{
    switch (kind) {
    case ProcessKind::app:
        return QStringLiteral("App");
    case ProcessKind::background:
        return QStringLiteral("Background");
    case ProcessKind::system:
        return QStringLiteral("System");
    }
    // Reached only by a value outside the three enumerators, such as one cast from a number; the
    // title is then a null string.
    return {};
}

QString ProcessRow::kindLabel() const
{
    return agent ? QStringLiteral("AI agent") : title(kind);
}

size_t qHash(const ProcessRow &v, size_t seed)
{
    return hashFields(seed, v.pid, v.parent, v.name, v.app, v.path, v.bundleID, v.user, v.isOwn, v.kind,
                      v.agent, v.cpuPercent, v.cpuSeconds, v.threads, v.idleWakeups, v.memory, v.realMemory,
                      v.watts, v.energyImpact, v.preventsSleep, v.diskReadPerSecond, v.diskWrittenPerSecond,
                      v.diskReadTotal, v.diskWrittenTotal, v.networkInPerSecond, v.networkOutPerSecond,
                      v.networkInTotal, v.networkOutTotal, v.started);
}

} // namespace orvane
