/*
 * Builds the identifier, the texts and the hash of an alert from its stored fields. The kind held
 * in the variant picks between processor and memory wording.
 */
#include "OrvaneMachineUI/Health/RunawayAlert.h"

#include "OrvaneMachineUI/Health/VitalsWords.h"
#include "OrvaneSpec/Health/ProcessAbout.h"

#include <QHashFunctions>

namespace orvane::machineui {

QString RunawayAlert::id() const
{
    // Seventeen significant digits keep two alerts of one app apart even when they are a
    // millisecond apart.
    return app + QStringLiteral("@") + QString::number(double(at.toMSecsSinceEpoch()) / 1000.0, 'g', 17);
}

QString RunawayAlert::title() const
{
    if (const auto *processor = std::get_if<Processor>(&kind))
        return app + QStringLiteral(" is using over ") + QString::number(processor->cores)
            + (processor->cores == 1 ? QStringLiteral(" core") : QStringLiteral(" cores"));
    // The variant has two alternatives, so Memory is certain here. A third one would make std::get
    // throw until it gets its own branch.
    const auto &memory = std::get<Memory>(kind);
    return app + QStringLiteral(" is using ") + VitalsWords::memorySize(memory.bytes)
        + QStringLiteral(" of memory");
}

QString RunawayAlert::detail(qint64 activeCores) const
{
    static const QString tail
        = QStringLiteral(" Click to see it in Health; nothing is quit unless you say so.");
    // The average is in percent of one core, so the core count goes along to express it as a part
    // of the whole computer.
    if (const auto *processor = std::get_if<Processor>(&kind))
        return QStringLiteral("For ") + QString::number(processor->minutes) + QStringLiteral(" minutes now, ")
            + formatProcessorPercent(processor->average, activeCores)
            + QStringLiteral(" of the computer on average.") + tail;
    return QStringLiteral("Over the ") + QString::number(std::get<Memory>(kind).gigabytes)
        + QStringLiteral(" GB you set.") + tail;
}

// Hashes fewer fields than equality compares. Equal alerts still hash alike, and alerts that
// differ only in limits or amounts merely collide.
size_t qHash(const RunawayAlert &alert, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, alert.app);
    seed = combine(seed, alert.pid);
    seed = combine(seed, alert.isMemory());
    seed = combine(seed, alert.at.toMSecsSinceEpoch());
    return seed;
}

} // namespace orvane::machineui
