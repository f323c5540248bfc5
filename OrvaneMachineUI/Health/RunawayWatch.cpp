/*
 * Decides from a series of app readings when an app counts as running away, and delivers one alert
 * per episode. Following subscribes to a snapshot stream, and a coroutine passes each snapshot to
 * the check, whose runs and episodes carry over from one reading to the next. Runs measure
 * sustained processor use, while episodes silence an app that has already alerted. New alerts are
 * stored and announced one at a time. The quit helpers work apart from this and look the app up
 * afresh on each call.
 */
#include "OrvaneMachineUI/Health/RunawayWatch.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QJsonValue>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace orvane::machineui {

namespace {

double runawaySeconds(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

// A free function that holds the owner weakly and shares the stream: the owner can be destroyed
// while this waits, and the stream stays valid until the loop ends.
QCoro::Task<> runawayFollow(QPointer<RunawayAlerts> alerts,
                            std::shared_ptr<LatestValueStream<VitalsSnapshot>> stream)
{
    for (;;) {
        const std::optional<VitalsSnapshot> snapshot = co_await stream->next();
        if (!snapshot)
            break;
        if (alerts)
            alerts->handle(*snapshot);
    }
}

} // namespace

const QList<qint64> RunawaySettings::coreChoices { 1, 2, 3, 4, 6, 8 };
const QList<qint64> RunawaySettings::minuteChoices { 2, 5, 10, 15, 30 };
const QList<qint64> RunawaySettings::memoryChoices { 2, 4, 8, 16, 32, 64 };

QJsonObject RunawaySettings::toJson() const
{
    return QJsonObject { { QStringLiteral("isOn"), isOn },
                         { QStringLiteral("cores"), cores },
                         { QStringLiteral("minutes"), minutes },
                         { QStringLiteral("memoryGB"), memoryGB } };
}

std::optional<RunawaySettings> RunawaySettings::fromJson(const QJsonObject &object)
{
    const QJsonValue isOn = object.value(QStringLiteral("isOn"));
    if (!isOn.isBool())
        return std::nullopt;
    RunawaySettings settings;
    settings.isOn = isOn.toBool();
    // A missing key yields an undefined value, which fails the number test, so no default slips in
    // for it. 2.0 passes as 2, while 2.5 is refused.
    for (auto [key, field] :
         { std::pair { "cores", &settings.cores }, std::pair { "minutes", &settings.minutes },
           std::pair { "memoryGB", &settings.memoryGB } }) {
        const QJsonValue value = object.value(QLatin1String(key));
        // Whole numbers only: a JSON number with a fraction is not a count.
        if (!value.isDouble() || value.toDouble() != double(value.toInteger()))
            return std::nullopt;
        *field = value.toInteger();
    }
    if (!settings.isWithinChoices())
        return std::nullopt;
    return settings;
}

bool RunawaySettings::isWithinChoices() const
{
    return coreChoices.contains(cores) && minuteChoices.contains(minutes) && memoryChoices.contains(memoryGB);
}

size_t qHash(const RunawaySettings &settings, size_t seed)
{
    return hashFields(seed, settings.isOn, settings.cores, settings.minutes, settings.memoryGB);
}

RunawayWatch::RunawayWatch(RunawaySettings inForce, qint32 thisProcess)
    : settings(inForce)
    , ownPid(thisProcess)
{
}

// Readings must come in time order. Starting a run takes the full limit but keeping it takes only
// 80 percent, so brief dips do not restart the count. With 2 cores a run starts at 200 percent and
// survives down to 160; with 8 GB the memory mark for keeping an episode alive is 6.4 GB.
QList<RunawayAlert> RunawayWatch::check(const QList<VitalsSnapshot::AppUsage> &apps, const QDateTime &time)
{
    QList<RunawayAlert> alerts;
    if (!settings.isOn) {
        runs.clear();
        episodes.clear();
        lastReading = time;
        return alerts;
    }
    const double limit = double(settings.cores) * 100;
    const double rearm = rearmFraction * limit;
    const quint64 memoryLimit = quint64(settings.memoryGB) << 30;
    const auto memoryRearm = quint64(rearmFraction * double(memoryLimit));

    std::optional<QDateTime> previous = lastReading;
    // Runs are dropped after a long gap but episodes are kept, so an app that was heavy before and
    // after it does not alert twice. A gap of exactly 30 seconds still counts.
    if (previous && runawaySeconds(*previous, time) > double(longestGapSeconds)) {
        runs.clear();
        previous.reset();
    }

    QSet<QString> seen;
    for (const VitalsSnapshot::AppUsage &app : apps) {
        if (!app.isApp || (ownPid != 0 && app.pid == ownPid))
            continue;
        seen.insert(app.name);
        const double cpu = app.cpuPercent;
        const quint64 memory = app.memoryBytes;

        auto episode = episodes.find(app.name);
        // Either kind of heavy use prolongs the episode, whichever kind raised the alert.
        if ((cpu >= rearm || memory >= memoryRearm) && episode != episodes.end())
            *episode = time;

        auto run = runs.find(app.name);
        if (cpu >= rearm && run != runs.end()) {
            // Use is credited as core-seconds: 5 seconds at 250 percent add 12.5.
            run->coreSeconds += runawaySeconds(run->last, time) * cpu / 100;
            run->last = time;
        } else if (cpu >= limit && previous && *previous < time) {
            run = runs.insert(app.name, Run { *previous, time, runawaySeconds(*previous, time) * cpu / 100 });
        } else if (cpu < rearm) {
            runs.remove(app.name);
            run = runs.end();
        }

        // Comes after the run bookkeeping, so runs stay current while an episode holds back
        // alerts.
        if (episode != episodes.end())
            continue;

        if (run != runs.end()) {
            const double elapsed = runawaySeconds(run->since, time);
            const double average = run->coreSeconds / std::max(elapsed, 1.0) * 100;
            // Ten minutes need 599 seconds, which leaves a second for uneven reading times. The
            // average must also reach the limit: 300 seconds at 160 percent and 300 at 230 make
            // 1170 core-seconds over 600, or 195 percent, so a limit of 200 raises nothing.
            if (elapsed >= double(settings.minutes * 60 - 1) && average >= limit) {
                alerts.append(RunawayAlert {
                    app.name, app.pid, RunawayAlert::Processor { settings.cores, settings.minutes, average },
                    time });
                episodes.insert(app.name, time);
                // Skips the memory test, so one reading raises at most one alert for this entry.
                continue;
            }
        }
        // Memory needs no duration; a single reading at the limit is enough.
        if (memory >= memoryLimit) {
            alerts.append(
                RunawayAlert { app.name, app.pid, RunawayAlert::Memory { settings.memoryGB, memory }, time });
            episodes.insert(app.name, time);
        }
    }

    // An app absent from a reading loses its run at once, but its episode lasts until 120 seconds
    // after its last heavy reading. Expiry runs after the loop, so a reading that is heavy again
    // at 120 seconds renews the episode first.
    runs.removeIf([&seen](const auto &entry) { return !seen.contains(entry.key()); });
    episodes.removeIf(
        [&time](const auto &entry) { return runawaySeconds(entry.value(), time) >= double(quietSeconds); });
    lastReading = time;
    return alerts;
}

RunawayAlerts::RunawayAlerts(VitalsProviding &source, RunawaySettings settings, Now now, qint32 ownPid,
                             QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_now(std::move(now))
    , m_watch(settings, ownPid)
{
}

// The follower shares the stream, so dropping this reference alone would not end it.
RunawayAlerts::~RunawayAlerts()
{
    if (m_stream)
        m_stream->cancel();
}

// Runs and episodes survive a change of limits, and the next check uses the new ones. An equal
// value returns before follow, so settings passed to the constructor need a separate call to
// follow.
void RunawayAlerts::setSettings(const RunawaySettings &settings)
{
    if (settings == m_watch.settings)
        return;
    m_watch.settings = settings;
    emit settingsChanged();
    follow();
}

// Replaces the list without calling the alert callback.
void RunawayAlerts::setMade(QList<RunawayAlert> made)
{
    if (made == m_made)
        return;
    m_made = std::move(made);
    emit madeChanged();
}

void RunawayAlerts::follow()
{
    if (!m_watch.settings.isOn) {
        if (m_stream) {
            m_stream->cancel();
            m_stream.reset();
        }
        return;
    }
    // One stream at a time: changed limits keep the current subscription.
    if (m_stream)
        return;
    m_stream = std::make_shared<LatestValueStream<VitalsSnapshot>>(
        m_source.subscribe(std::chrono::duration_cast<std::chrono::milliseconds>(interval),
                           VitalsProviding::ProcessFigures::resident));
    [[maybe_unused]] QCoro::Task<> following = runawayFollow(QPointer<RunawayAlerts>(this), m_stream);
}

void RunawayAlerts::handle(const VitalsSnapshot &snapshot)
{
    // A snapshot without an app list is checked as an empty one, which ends all runs.
    const QList<RunawayAlert> alerts
        = m_watch.check(snapshot.apps.value_or(QList<VitalsSnapshot::AppUsage>()), m_now());
    QPointer<RunawayAlerts> self(this);
    for (const RunawayAlert &alert : alerts) {
        m_made.append(alert);
        emit madeChanged();
        if (m_onAlert)
            m_onAlert(alert);
        // The callback may have deleted this object, so the guard is tested before the next alert
        // touches a member.
        if (!self)
            return;
    }
}

// The id must come with the right name, because the system can give a finished process's id to
// another app.
std::optional<tools::MacApp> AppQuitter::pick(const QList<tools::MacApp> &running, qint32 pid,
                                              const QString &name)
{
    for (const tools::MacApp &app : running) {
        if (app.processIdentifier == pid && app.name == name)
            return app;
    }
    for (const tools::MacApp &app : running) {
        if (app.name == name)
            return app;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<tools::MacApp>> AppQuitter::find(tools::MacWorkspace &workspace, qint32 pid,
                                                           QString name)
{
    const QList<tools::MacApp> running = co_await workspace.runningApps();
    co_return pick(running, pid, name);
}

QCoro::Task<bool> AppQuitter::quit(tools::MacWorkspace &workspace, qint32 pid, QString name)
{
    // Searched again at the time of the request, as the app may have quit or restarted since it
    // was last found. False covers not found, not askable and a request the workspace reports as
    // failed.
    const std::optional<tools::MacApp> app = co_await find(workspace, pid, name);
    if (!app)
        co_return false;
    const bool askable = co_await workspace.canAskToQuit(*app);
    if (!askable)
        co_return false;
    co_return co_await workspace.quit(*app);
}

} // namespace orvane::machineui
