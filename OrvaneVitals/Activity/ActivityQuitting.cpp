// The quit rules with their sentences, quitting one process or an agent session, and the details and
// description of one process.
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneVitals/Activity/ActivityReader.h"
#include "OrvaneVitals/Activity/ProcessEndpoints.h"
#include "OrvaneVitals/Activity/ProcessProbes.h"
#include "OrvaneVitals/Activity/ProcessQuit.h"

namespace orvane::vitals {

namespace {

QuitOutcome refused(QString sentence)
{
    return QuitOutcome { QuitOutcome::Refused { std::move(sentence) } };
}

const QuitOutcome quitDone { QuitOutcome::Quit {} };
const QuitOutcome stillRunning { QuitOutcome::StillRunning {} };

} // namespace

QString ActivityReader::ownSentence()
{
    return QStringLiteral("This is Orvane Quon itself. Quit it from its own menu.");
}

QString ActivityReader::neededSentence()
{
    return QStringLiteral("The system needs it to keep running.");
}

QString ActivityReader::sandboxSentence()
{
    return QStringLiteral(
        "This is a sandbox: Orvane Quon quits only the stand-in processes it started here.");
}

QString ActivityReader::otherUserSentence(const QString &user)
{
    return QStringLiteral("It runs as ") + user
        + QStringLiteral(
               ", not as you: it belongs to the system or another account, and Orvane Quon never quits it.");
}

QString ActivityReader::protectedSentence(const QString &name)
{
    return QStringLiteral("The system needs ") + name
        + QStringLiteral(" to keep running, so Orvane Quon never quits it.");
}

QString ActivityReader::partOfSystemSentence()
{
    return QStringLiteral(
        "It is part of the system, which starts it again when it is needed, so Orvane Quon leaves it alone.");
}

// In the sentences that begin "It holds", "It" is an agent session and the fault-finding process
// is one below its root. The sentences above speak of the one process being quit, and a session's
// root is judged with those.
QString ActivityReader::holdsOwnSentence()
{
    return QStringLiteral("It holds Orvane Quon or the system's own launcher.");
}

QString ActivityReader::holdsOtherUserSentence(const QString &user)
{
    return QStringLiteral("It holds a process that runs as ") + user + QStringLiteral(", not as you.");
}

QString ActivityReader::holdsProtectedSentence(const QString &name)
{
    return QStringLiteral("It holds ") + name + QStringLiteral(", which the system needs.");
}

QString ActivityReader::refusedSentence(const platform::SystemError &error)
{
    return QStringLiteral("The system would not let Orvane Quon quit it (") + error.text()
        + QStringLiteral(").");
}

// Executable and cgroup are read at the time of the call, by pid, and not taken from a row. Either
// may be unreadable, for instance because the process has just ended; the rule is then asked with
// an empty string in its place.
bool ActivityReader::isSessionService(qint32 pid) const
{
    const auto exe = m_machine->processes->executablePath(pid);
    const auto cgroup = m_machine->processFacts->cgroup(pid);
    return ProcessAbout::isEssentialOnLinux(exe.value_or(QString()),
                                            cgroup ? QString::fromUtf8(*cgroup) : QString());
}

// Empty means the process may be quit; otherwise the first rule that matches supplies the
// sentence, so the order decides which reason the person reads. Both quit and details use this, so
// the reason shown is the one a quit would give.
std::optional<QString> ActivityReader::refusalToQuit(const ProcessRow &row) const
{
    if (row.pid == m_machine->ownPid)
        return ownSentence();
    // The first process, and the kernel's own threads (the children of kthreadd, pid 2), which run as
    // root and would count as the user's own when the application runs as root.
    if (row.pid <= 2 || row.parent == 2)
        return neededSentence();
    // When a set of pids is given, it decides alone: a listed pid skips the owner, essential and
    // system path checks below, and an empty set refuses everything.
    if (m_onlyQuits) {
        if (m_onlyQuits->contains(row.pid))
            return std::nullopt;
        return sandboxSentence();
    }
    // Rows count every process as the user's own when the application runs as root, so this rule
    // then refuses nothing and the ones below have to.
    if (!row.isOwn)
        return otherUserSentence(row.user);
    // The user's session services (display server, compositor, shell, audio, D-Bus, the service
    // manager) are needed just as macOS's own processes are.
    if (ProcessAbout::isEssential(row.name) || isSessionService(row.pid))
        return protectedSentence(row.name);
    // A row without a path passes this rule. The essential check comes first so that a needed
    // program is refused by name, not with this general sentence.
    if (row.path && isSystemPath(*row.path, m_machine->apps->index())
        && !row.path->startsWith(QLatin1String("/System/Applications/")))
        return partOfSystemSentence();
    return std::nullopt;
}

// The root must pass all the rules for a single process; the others get a narrower check without
// the system path rule, so a child run from a system path does not hold up the session.
std::optional<QString> ActivityReader::refusalToQuitSession(const AgentSession &session) const
{
    if (auto refusal = refusalToQuit(session.root))
        return refusal;
    for (const ProcessRow &process : session.processes) {
        if (process.pid == session.root.pid)
            continue;
        if (process.pid < 2 || process.pid == m_machine->ownPid)
            return holdsOwnSentence();
        // Here the set only adds a condition: a listed child still goes through the owner and
        // essential checks below.
        if (m_onlyQuits && !m_onlyQuits->contains(process.pid))
            return sandboxSentence();
        if (!process.isOwn)
            return holdsOtherUserSentence(process.user);
        if (ProcessAbout::isEssential(process.name) || isSessionService(process.pid))
            return holdsProtectedSentence(process.name);
    }
    return std::nullopt;
}

QCoro::Task<QuitOutcome> ActivityReader::quit(ProcessRow row, bool force)
{
    return quit(std::move(row), force, false);
}

QCoro::Task<QuitOutcome> ActivityReader::quit(ProcessRow row, bool force, bool inSession)
{
    // quitSession has already judged the whole session by its own rules. Asking again here would
    // refuse a child on a system path, which those rules let through.
    if (!inSession) {
        if (auto refusal = refusalToQuit(row))
            co_return refused(std::move(*refusal));
    }
    const auto entry = m_list.readEntry(row.pid);
    if (!entry || entry->isZombie)
        co_return quitDone; // it has already ended
    // A row can be older than the process table. If it names pid 4200 started at 10:00 and the
    // entry now says 10:05, the process meant has ended and the newcomer must not be signalled.
    if (row.started && entry->started != row.started)
        co_return quitDone; // the pid belongs to another process now
    // An app is asked to close its windows, so that it can ask to save first; a forced quit, and any
    // process without windows, gets a signal.
    const QuitManner manner = force ? QuitManner::force : QuitManner::askElseSignal;
    // The start ticks come from the entry just read, so pid and ticks together name one process
    // even if the pid is reused during the wait.
    const QuitAttempt attempt = co_await quitProcess(*m_machine, m_clock, row.pid, entry->startTicks, manner);
    switch (attempt.result) {
    case QuitAttempt::Result::ended:
        co_return quitDone;
    case QuitAttempt::Result::refused:
        co_return refused(refusedSentence(*attempt.error));
    case QuitAttempt::Result::stillRunning:
    // An app that could not be asked is reported as still running, not as a refusal, so
    // quitSession carries on past it.
    case QuitAttempt::Result::couldNotAsk:
        break;
    }
    co_return stillRunning;
}

bool ActivityReader::isStillRunning(qint32 pid, quint64 startTicks) const
{
    return !hasEnded(*m_machine->processes, pid, startTicks);
}

QCoro::Task<QuitOutcome> ActivityReader::quitSession(AgentSession session, bool force)
{
    // The whole session is judged before anything is quit, so a child that may not be quit leaves
    // all of it untouched.
    if (auto refusal = refusalToQuitSession(session))
        co_return refused(std::move(*refusal));
    // Goes from the end of the list and leaves the root for last: with root 100 and a list of 100,
    // 110, 120, the order is 120, 110, 100.
    for (auto it = session.processes.crbegin(); it != session.processes.crend(); ++it) {
        if (it->pid == session.root.pid)
            continue;
        QuitOutcome outcome = co_await quit(*it, force, true);
        // Only a refusal stops the loop. The root and the children not yet reached stay running,
        // while those already quit stay quit.
        if (std::holds_alternative<QuitOutcome::Refused>(outcome.value))
            co_return outcome;
    }
    // The result is the root's own; a child that was still running does not show in it.
    co_return co_await quit(session.root, force, true);
}

QString ActivityReader::describe(const ProcessRow &row, const std::optional<QString> &signer)
{
    switch (row.kind) {
    case ProcessKind::app:
        if (signer)
            return row.name + QStringLiteral(", an app by ") + *signer + u'.';
        return row.name + QStringLiteral(", an app.");
    case ProcessKind::background:
        // A background process whose app has its own name falls through, or it would be described
        // as part of itself.
        if (row.app && *row.app != row.name)
            return QStringLiteral("Part of ") + *row.app
                + QStringLiteral(": it works in the background for it.");
        if (signer)
            return QStringLiteral("A background program by ") + *signer + u'.';
        return QStringLiteral("A background program.");
    case ProcessKind::system:
        if (row.isOwn)
            return QStringLiteral("Part of the system, running for you.");
        return QStringLiteral("Part of the system, running as ") + row.user + u'.';
    }
    return QString();
}

QString ActivityReader::parentName(qint32 parent) const
{
    // The parent is read now, not taken from the sample. If it has ended, its process name is
    // passed on as empty.
    const auto entry = m_list.readEntry(parent);
    return ProcessList::displayName(parent, processPath(parent, *m_machine->processes),
                                    entry ? entry->name : QString(), m_machine->apps->index());
}

QCoro::Task<ProcessDetails> ActivityReader::details(ProcessRow row)
{
    // Linux programs carry no code signature, so there is no signer to name.
    ProcessDetails details;
    // For another user's process the ports are not read, so their absence there does not mean that
    // it has none.
    if (row.isOwn)
        details.ports = processEndpoints(row.pid, m_machine->root);
    if (row.parent)
        details.parentName = parentName(*row.parent);
    // A known name's own text wins over the general description, and only a known process gets a
    // reason for being busy.
    const auto known = ProcessAbout::entry(row.name);
    details.about = known ? known->about : describe(row, std::nullopt);
    if (known)
        details.busyBecause = known->busy;
    details.protectedBecause = refusalToQuit(row);
    co_return details;
}

} // namespace orvane::vitals
