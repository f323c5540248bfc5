/*
 * Gives balance candidates their identity, title and icon path, and sums up a finished balancing.
 * A candidate holds either an app to quit or a process to slow, so its methods try Quit first and
 * otherwise read Slow. The account's methods work from its lists and leave the account itself
 * unchanged. The hashes follow the records' nesting.
 */
#include "OrvaneSpec/Health/BalanceResults.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Health/ProcessAbout.h"

namespace orvane {

QString balanceChangePath()
{
    return QStringLiteral("system:balance");
}

QString BalanceCandidate::id() const
{
    // The prefix keeps the ids apart when quitting an app and slowing a process concern the same
    // process key.
    if (const Quit *quit = std::get_if<Quit>(&action))
        return QStringLiteral("quit-") + quit->app.id();
    return QStringLiteral("slow-") + std::get<Slow>(action).process.id();
}

QString BalanceCandidate::title() const
{
    if (const Quit *quit = std::get_if<Quit>(&action))
        return quit->app.name;
    const LoadProcess &process = std::get<Slow>(action).process;
    // Only a process outside any app has its raw name turned into a display name.
    return process.app ? process.name : processDisplayName(process.name);
}

QString BalanceCandidate::iconPath() const
{
    if (const Quit *quit = std::get_if<Quit>(&action))
        return quit->app.bundle;
    const LoadProcess &process = std::get<Slow>(action).process;
    return process.app.value_or(process.path);
}

LoadBalanced::Figures LoadBalanced::Figures::fromReading(const LoadReading &reading)
{
    // The values are matched by position, so they must follow the order in which Figures declares
    // its members. Swapping the two memory counts would still compile.
    return Figures { reading.performance, reading.processor, reading.memoryUsed, reading.memoryTotal,
                     reading.pressure };
}

qint64 LoadBalanced::movedProcessCount() const
{
    // Entries are groups by name: one of 3 processes and one of 2 give 5, although the list has
    // two entries.
    qint64 count = 0;
    for (const Moved &group : moved)
        count += group.processes;
    return count;
}

LoadBalanced LoadBalanced::markedPutBack() const
{
    // Only the flag differs in the copy; the figures, lists and score still describe the balancing
    // as it was carried out.
    LoadBalanced copy = *this;
    copy.putBack = true;
    return copy;
}

std::optional<QString> LoadBalanced::reopenPhrase() const
{
    // Apps in stillOpen are left out, as they never closed and need no reopening.
    if (quit.isEmpty())
        return std::nullopt;
    QStringList names;
    for (const Closed &app : quit)
        names.append(app.name);
    return QStringLiteral("open ") + nameList(names);
}

size_t qHash(const BalanceCandidate::Quit &v, size_t seed)
{
    return hashFields(seed, v.app);
}

size_t qHash(const BalanceCandidate::Slow &v, size_t seed)
{
    return hashFields(seed, v.process);
}

size_t qHash(const BalanceCandidate &v, size_t seed)
{
    return hashFields(seed, v.action, v.why, v.preferred);
}

size_t qHash(const BalanceFound &v, size_t seed)
{
    return hashFields(seed, v.candidates, v.nothing, v.reading);
}

size_t qHash(const BalanceOutcome &v, size_t seed)
{
    return hashFields(seed, v.sentence, v.slowed);
}

size_t qHash(const LoadBalanced::Figures &v, size_t seed)
{
    return hashFields(seed, v.performance, v.processor, v.memoryUsed, v.memoryTotal, v.pressure);
}

size_t qHash(const LoadBalanced::Moved &v, size_t seed)
{
    return hashFields(seed, v.name, v.processes, v.cpuPercent, v.app, v.path);
}

size_t qHash(const LoadBalanced::Closed &v, size_t seed)
{
    return hashFields(seed, v.name, v.bundle, v.memoryBytes, v.unusedMinutes);
}

size_t qHash(const LoadBalanced::Scores &v, size_t seed)
{
    return hashFields(seed, v.before, v.after);
}

size_t qHash(const LoadBalanced &v, size_t seed)
{
    return hashFields(seed, v.before, v.after, v.moved, v.quit, v.stillOpen, v.putBack, v.score);
}

size_t qHash(const ProcessControlFailure::Failed &v, size_t seed)
{
    return hashFields(seed, v.text);
}

size_t qHash(const ProcessControlFailure &v, size_t seed)
{
    // Gone and NotAllowed have no members, so Failed is the one alternative with text to hash.
    return hashFields(seed, v.value);
}

} // namespace orvane
