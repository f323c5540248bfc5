/*
 * Follows a stream of vitals readings and turns each accepted one into the state the gauges draw.
 * startSampling subscribes and leaves a coroutine running that passes readings to offer, whose
 * time gate drops those that come too soon; refresh fetches one reading and goes round the gate.
 * Both lead to applySnapshot, which updates the fields in a fixed order and the health figures
 * last. The interval and the kind of process figures are set at subscription, so setters that
 * change them subscribe again while sampling.
 */
#include "OrvaneMachineUI/Health/VitalsModel.h"

#include "OrvaneSpec/HealthServices/VitalsProviding.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace orvane::machineui {

namespace {

double vitalsRate(double value)
{
    return std::isnan(value) || value < 0 ? 0 : value;
}

// Follows one subscription until it ends; readings that arrive after the model went are ignored.
QCoro::Task<> vitalsFollow(QPointer<VitalsModel> model,
                           std::shared_ptr<LatestValueStream<VitalsSnapshot>> stream)
{
    for (;;) {
        // The coroutine's own share of the stream keeps it alive across the wait, even after the
        // model has let go of its share.
        const std::optional<VitalsSnapshot> snapshot = co_await stream->next();
        if (!snapshot)
            break;
        if (!model)
            continue;
        model->offer(*snapshot);
    }
}

} // namespace

// A fixed interval of 200 ms becomes 500 ms. The lists start with five empty slots and the history
// with 60 default points, so their lengths are the same before the first reading as after it.
VitalsModel::VitalsModel(VitalsProviding &source, std::optional<std::chrono::milliseconds> fixed, Now now,
                         QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_fixed(fixed ? std::optional(std::max(*fixed, fixedFloor)) : std::nullopt)
    , m_now(std::move(now))
    , m_busiest(SteadyRows<VitalsSnapshot::Process>::slotCount)
    , m_using(SteadyRows<VitalsSnapshot::AppUsage>::slotCount)
    , m_networkHistory(networkPoints)
    , m_steady(Ranking::processRows())
    , m_steadyApps(Ranking::appRows(HealthRanking::processor))
    , m_figures(new HealthFigures(this))
{
}

VitalsModel::~VitalsModel()
{
    stopSampling();
}

namespace {

// The processes' memory is measured only while the apps' list that shows it is on screen; out of sight
// the lists follow with the resident sizes, and the first reading once seen measures what is due. The
// kernel walks a process's page tables for each footprint, so a page whose list lies below its first
// screen, or behind another tab, would pay for every process's at each reading for nothing.
VitalsProviding::ProcessFigures processFigures(bool showsProcesses, bool seen, bool appsInSight)
{
    if (!showsProcesses)
        return VitalsProviding::ProcessFigures::none;
    return seen && appsInSight ? VitalsProviding::ProcessFigures::footprints
                               : VitalsProviding::ProcessFigures::resident;
}

} // namespace

std::chrono::milliseconds VitalsModel::interval() const
{
    const std::chrono::milliseconds own = m_fixed
        ? *m_fixed
        : (m_showsProcesses ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(2000));
    if (m_seen)
        return own;
    return std::max<std::chrono::milliseconds>(own, VitalsProviding::recordPace);
}

void VitalsModel::setSeen(bool seen)
{
    if (m_seen == seen)
        return;
    m_seen = seen;
    if (isSampling())
        startSampling();
}

void VitalsModel::startSampling()
{
    stopSampling();
    m_stream = std::make_shared<LatestValueStream<VitalsSnapshot>>(
        m_source.subscribe(interval(), processFigures(m_showsProcesses, m_seen, m_appsInSight)));
    // The task starts at once and runs on after this handle is dropped; cancelling the stream is
    // what ends it.
    [[maybe_unused]] QCoro::Task<> following = vitalsFollow(QPointer<VitalsModel>(this), m_stream);
}

void VitalsModel::ensureSampling()
{
    if (!isSampling())
        startSampling();
}

void VitalsModel::stopSampling()
{
    if (m_stream) {
        m_stream->cancel();
        m_stream.reset();
    }
}

QCoro::Task<> VitalsModel::refresh()
{
    // The model may be destroyed during the wait, so none of its fields is touched before this
    // pointer is checked.
    QPointer<VitalsModel> self(this);
    const VitalsSnapshot snapshot = co_await m_source.snapshot();
    if (!self)
        co_return;
    m_lastShown = m_now();
    applySnapshot(snapshot);
}

void VitalsModel::offer(const VitalsSnapshot &snapshot)
{
    const Instant now = m_now();
    // After a reading accepted at 10.00 s, one at 10.40 s is dropped and one at 10.45 s passes.
    // Dropped readings leave m_lastShown alone, so a fast stream cannot keep the gate shut.
    if (m_lastShown && now - *m_lastShown < gate)
        return;
    m_lastShown = now;
    applySnapshot(snapshot);
}

void VitalsModel::applySnapshot(const VitalsSnapshot &snapshot)
{
    // Runs before the fields change, so the hook still finds the previous reading in latest.
    if (m_onSnapshot)
        m_onSnapshot(snapshot);
    if (m_latest != snapshot) {
        m_latest = snapshot;
        emit latestChanged();
    }
    ++m_received;
    emit receivedChanged();
    if (std::optional<HealthScore> next = m_keeper.take(snapshot))
        setScore(std::move(next));
    m_networkHistory.removeFirst();
    m_networkHistory.append(
        { vitalsRate(snapshot.network.bytesInPerSecond), vitalsRate(snapshot.network.bytesOutPerSecond) });
    emit networkHistoryChanged();
    if (m_showsProcesses) {
        const Rows rows = m_steady.order(snapshot.topProcesses, m_now());
        if (rows != m_busiest) {
            m_busiest = rows;
            emit busiestChanged();
        }
        if (m_showsApps)
            updateUsing(snapshot);
    }
    updateFigures();
}

void VitalsModel::updateUsing(const VitalsSnapshot &snapshot)
{
    QList<VitalsSnapshot::AppUsage> rows;
    if (snapshot.apps) {
        rows = *snapshot.apps;
    } else {
        for (const VitalsSnapshot::Process &process : snapshot.topProcesses) {
            // Without a list of apps each process becomes a row. SteadyRows keys these rows by
            // name, so of several processes with one name only the first takes part, and their
            // figures are not added up.
            VitalsSnapshot::AppUsage usage;
            usage.name = process.name;
            usage.pid = process.pid;
            usage.cpuPercent = process.cpuPercent;
            usage.memoryBytes = process.memoryBytes;
            usage.memoryIsResident = process.memoryIsResident;
            usage.isApp = false;
            usage.processes = 1;
            rows.append(usage);
        }
    }
    // Apps without a figure for the energy or disk ranking drop out here, so those two may leave
    // slots empty.
    rows.removeIf([this](const VitalsSnapshot::AppUsage &app) {
        if (m_ranking == HealthRanking::energy)
            return !app.energyWatts.has_value();
        if (m_ranking == HealthRanking::disk)
            return !app.diskPerSecond().has_value();
        return false;
    });
    const AppRows ordered = m_steadyApps.order(rows, m_now());
    if (ordered != m_using) {
        m_using = ordered;
        emit usingChanged();
    }
}

void VitalsModel::updateFigures()
{
    m_figures->update(m_latest, m_score, m_networkHistory, m_using, m_ranking, interval());
}

void VitalsModel::setScore(std::optional<HealthScore> score)
{
    if (m_score == score)
        return;
    m_score = std::move(score);
    emit scoreChanged();
}

void VitalsModel::setShowsProcesses(bool shows)
{
    if (m_showsProcesses == shows)
        return;
    m_showsProcesses = shows;
    emit showsProcessesChanged();
    if (isSampling())
        startSampling();
}

void VitalsModel::setShowsApps(bool shows)
{
    // Taken before the field is overwritten. While the list was off applySnapshot did not update
    // it, so turning it on fills it from the last reading instead of waiting for the next.
    const bool turnsOn = shows && !m_showsApps;
    if (m_showsApps != shows) {
        m_showsApps = shows;
        emit showsAppsChanged();
    }
    if (turnsOn && m_showsProcesses && m_latest) {
        updateUsing(*m_latest);
        updateFigures();
    }
}

void VitalsModel::setAppsInSight(bool inSight)
{
    if (m_appsInSight == inSight)
        return;
    // The request is compared before and after the change: with processes hidden or readings
    // unseen it is the same either way, and the subscription stays.
    const auto figures = processFigures(m_showsProcesses, m_seen, m_appsInSight);
    m_appsInSight = inSight;
    emit appsInSightChanged();
    if (isSampling() && processFigures(m_showsProcesses, m_seen, m_appsInSight) != figures)
        startSampling();
}

void VitalsModel::setRanking(HealthRanking ranking)
{
    if (m_ranking == ranking)
        return;
    m_ranking = ranking;
    emit rankingChanged();
    // A fresh SteadyRows has no slots and no hold time, so the new ranking chooses its rows at
    // once rather than up to 4 s later.
    m_steadyApps = Ranking::appRows(ranking);
    if (m_latest)
        updateUsing(*m_latest);
    updateFigures();
}

void VitalsModel::setRankingIndex(int ranking)
{
    if (allCases<HealthRanking>().contains(HealthRanking(ranking)))
        setRanking(HealthRanking(ranking));
}

void VitalsModel::setSpotlight(std::optional<RunawayAlert> alert)
{
    if (m_spotlight == alert)
        return;
    m_spotlight = std::move(alert);
    emit spotlightChanged();
    if (m_spotlight)
        setRanking(m_spotlight->isMemory() ? HealthRanking::memory : HealthRanking::processor);
}

VitalsModel::Shown VitalsModel::shown(bool live)
{
    // The first call holds the present values even when not live; later calls return that copy
    // until a live one replaces it.
    if (!live && m_held)
        return *m_held;
    m_held = Shown { m_latest, m_score, m_networkHistory, m_using };
    return *m_held;
}

void VitalsModel::settleScore(int after)
{
    if (!m_latest)
        return;
    // The score changes here without a new reading, so the figures have to be updated here as
    // well.
    setScore(m_keeper.adopt(after, *m_latest));
    updateFigures();
}

QMap<HealthScore::Penalty::Kind, QString> VitalsModel::scoreReadings() const
{
    if (!m_latest)
        return {};
    return HealthScore::lines(*m_latest, m_keeper.samples());
}

} // namespace orvane::machineui
