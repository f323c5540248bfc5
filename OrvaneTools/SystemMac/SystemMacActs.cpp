/*
 * Carries out the acts on the computer's session (screens, sleep, restart, log out) and answers
 * questions about its state, the trash and the installed browsers. The methods share one shape:
 * copy what is needed out of m_desktop, hand the blocking call to a worker through offload, await
 * the future, then turn the plain answer into an outcome or an optional. An act runs through
 * sessionAct and its answer through actOutcome, which picks the words for the user. Sleep takes
 * its own path, because it is checked first and asked for only after the caller has its result. An
 * empty optional stands for "not known" and is kept apart from false.
 */
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/SystemMac/SystemMac.h"
#include "Platform/DesktopLaunching.h"
#include "Platform/DesktopSettings.h"
#include "Platform/SessionControl.h"
#include "Platform/TrashFolders.h"

#include <algorithm>
#include <functional>

namespace orvane::tools {

namespace {

using Answer = platform::SessionControl::Answer;

// An absent answer counts as notHere only when the caller gives words for it. With a null notHere
// it falls through to the failed text, which is how lockScreen is reported.
MacControl::Outcome actOutcome(Answer answer, const char *notHere, const char *failed)
{
    if (answer == Answer::done)
        return Done {};
    if (answer == Answer::absent && notHere)
        return unexpected(MacControlFailure { MacControlFailure::Kind::notHere, QString::fromUtf8(notHere) });
    return unexpected(MacControlFailure { MacControlFailure::Kind::failed, QString::fromUtf8(failed) });
}

// The session's answer to an act, asked on a worker. (Each wait is on a future made before the
// coroutine awaits it: g++ 12 destroys a lambda handed to a coroutine twice.)
QFuture<Answer> sessionAct(std::shared_ptr<platform::SessionControl> session, MacAct act)
{
    // The lambda holds its own shared pointer, so the session lives until the worker is done even
    // if the caller has gone.
    return offload(Quality::userInitiated, [session, act] {
        switch (act) {
        case MacAct::sleepDisplays:
            return session->sleepDisplays();
        case MacAct::lockScreen:
            return session->lockSession();
        case MacAct::startScreenSaver:
            return session->startScreenSaver();
        case MacAct::sleep:
            return session->suspend();
        case MacAct::restart:
            return session->endSession(platform::SessionControl::Ending::restart);
        case MacAct::shutDown:
            return session->endSession(platform::SessionControl::Ending::shutDown);
        case MacAct::logOut:
            return session->endSession(platform::SessionControl::Ending::logOut);
        }
        // Reached only by a value that none of the cases names, so such an act is reported as
        // failed and the session is asked nothing.
        return Answer::failed;
    });
}

// The reading counterpart of sessionAct, for the three acts that leave the screen in a state one
// can look up. Other acts give an empty optional, which callers must not take for false.
QFuture<std::optional<bool>> sessionShows(std::shared_ptr<platform::SessionControl> session, MacAct act)
{
    // The return type is spelled out because std::nullopt has a type of its own, so it could not
    // be deduced from the returns.
    return offload(Quality::userInitiated, [session, act]() -> std::optional<bool> {
        switch (act) {
        case MacAct::sleepDisplays:
            return session->areDisplaysAsleep();
        case MacAct::lockScreen:
            return session->isSessionLocked();
        case MacAct::startScreenSaver:
            return session->isScreenSaverActive();
        default:
            return std::nullopt;
        }
    });
}

// Asks for sleep after a short pause, so that the caller hears of success first; it goes on when the
// caller goes away.
QCoro::Task<void> suspendAfterPause(std::shared_ptr<Clock> clock,
                                    std::shared_ptr<platform::SessionControl> session)
{
    // The parameters are taken by value and live in the coroutine's frame, so they outlast this
    // wait although perform has returned by then.
    co_await clock->sleep(std::chrono::milliseconds(1500));
    QFuture<Answer> asked = sessionAct(session, MacAct::sleep);
    co_await asked;
}

// True only when locking is on and its delay is 0: enabled with a delay of 30 gives false, and
// locking turned off gives false without reading the delay. A setting that can't be read gives an
// empty optional rather than a guess.
std::optional<bool> lockIsImmediate(const platform::DesktopSettings &settings)
{
    const char *schema = "org.gnome.desktop.screensaver";
    const auto enabled = settings.flag(schema, "lock-enabled");
    if (!enabled)
        return std::nullopt;
    if (!*enabled)
        return false;
    const auto delay = settings.number(schema, "lock-delay");
    if (!delay)
        return std::nullopt;
    return *delay == 0;
}

QStringList browserNames(const platform::DesktopLauncher &launcher,
                         const std::function<QString(const QString &)> &nameOf)
{
    QStringList names;
    // Asks for the entries that handle https links. Two entries may bear the same name, so
    // duplicates are removed by name, after nameOf has run.
    for (const QString &entry : launcher.allFor(QStringLiteral("x-scheme-handler/https")))
        names << nameOf(entry);
    names.removeDuplicates();
    std::sort(names.begin(), names.end()); // code-point order: capitals first
    return names;
}

} // namespace

QCoro::Task<MacControl::Outcome> SystemMac::perform(MacAct act)
{
    const auto session = m_desktop.session;
    if (act == MacAct::sleep) {
        // logind says beforehand whether it would suspend; a refused sleep is never reported as done.
        QFuture<std::optional<QString>> asked
            = offload(Quality::userInitiated, [session] { return session->canSuspend(); });
        const std::optional<QString> can = co_await asked;
        // An empty optional compares unequal to both words, so no answer is treated like a
        // refusal. "challenge" is let through: logind uses it when sleep is possible but needs
        // authorization.
        if (can != QStringLiteral("yes") && can != QStringLiteral("challenge"))
            co_return unexpected(
                MacControlFailure { MacControlFailure::Kind::notHere,
                                    QStringLiteral("This computer can't be put to sleep just now.") });
        // The task is deliberately not awaited, since awaiting it would hold back the result until
        // after the request for sleep. Done therefore means that sleep may be asked for; the
        // session's later answer is not passed on.
        suspendAfterPause(m_desktop.clock, session); // runs on by itself
        co_return Done {};
    }
    QFuture<Answer> asked = sessionAct(session, act);
    const Answer answer = co_await asked;
    // Sleep has already returned above, so the default branch speaks for restart, shutDown and
    // logOut.
    switch (act) {
    case MacAct::sleepDisplays:
        co_return actOutcome(answer, "The displays can't be put to sleep by apps on this desktop.",
                             "the displays didn't go to sleep.");
    case MacAct::lockScreen:
        co_return actOutcome(answer, nullptr, "the screen didn't lock.");
    case MacAct::startScreenSaver:
        co_return actOutcome(answer, "This desktop has no screen saver that apps can start.",
                             "the screen saver didn't start.");
    default:
        co_return actOutcome(
            answer,
            "This desktop gives Orvane no way to let apps save first, so restart, shut down or "
            "log out from its own menu.",
            "the session manager refused.");
    }
}

QCoro::Task<std::optional<bool>> SystemMac::screenState(MacAct act)
{
    QFuture<std::optional<bool>> asked = sessionShows(m_desktop.session, act);
    const std::optional<bool> shows = co_await asked;
    co_return shows;
}

QCoro::Task<std::optional<bool>> SystemMac::screenLockSettings()
{
    const auto settings = m_desktop.settings;
    // The settings are read on the worker too, through a captured copy that keeps them alive for
    // lockIsImmediate.
    QFuture<std::optional<bool>> asked
        = offload(Quality::userInitiated, [settings] { return lockIsImmediate(*settings); });
    const std::optional<bool> immediate = co_await asked;
    co_return immediate;
}

QCoro::Task<std::optional<TrashContents>> SystemMac::trashContents()
{
    // The folders are looked up inside the lambda, so that finding them happens on the worker as
    // well as the counting. A tally that could not be made comes back empty, not as zero items.
    QFuture<std::optional<platform::TrashTally>> counted
        = offload(Quality::userInitiated,
                  [folders = m_desktop.trashFolders] { return platform::tallyTrash(folders()); });
    const std::optional<platform::TrashTally> tally = co_await counted;
    if (!tally)
        co_return std::nullopt;
    co_return TrashContents { tally->items, tally->bytes };
}

QCoro::Task<MacControl::Outcome> SystemMac::emptyTrash()
{
    // What stays behind is found by the caller's own count afterwards.
    QFuture<qint64> emptied = offload(Quality::userInitiated, [folders = m_desktop.trashFolders] {
        return platform::emptyTrashFolders(folders());
    });
    // The number that comes back is dropped: Done says that the run has ended, not that the trash
    // is now empty.
    co_await emptied;
    co_return Done {};
}

QCoro::Task<QStringList> SystemMac::browsers()
{
    const auto launcher = m_desktop.launcher;
    QFuture<QStringList> listed
        = offload(Quality::userInitiated, [launcher] { return browserNames(*launcher, &appName); });
    const QStringList names = co_await listed;
    co_return names;
}

} // namespace orvane::tools
