// The one live model of the machine's readings that the health gauges share. It follows the vitals
// source's stream and, for each reading it accepts (at most one per 0.45 s on the monotonic clock),
// keeps the newest reading, the five busiest processes and the five apps using the most in a steady
// order, the last 60 network points and the health score, and hands everything to the health
// figures. Every observed field tells its observers only of a real change (`received` excepted, which
// counts every accepted reading). Main thread only.
#pragma once

#include "OrvaneMachineUI/Health/HealthFigures.h"
#include "OrvaneMachineUI/Health/HealthRanking.h"
#include "OrvaneMachineUI/Health/RunawayAlert.h"
#include "OrvaneMachineUI/Health/SteadyRows.h"
#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Health/HealthScoreKeeper.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class VitalsProviding;
}

namespace orvane::machineui {

class VitalsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(orvane::machineui::HealthFigures *figures READ figures CONSTANT)
    Q_PROPERTY(int ranking READ rankingIndex WRITE setRankingIndex NOTIFY rankingChanged)
    Q_PROPERTY(bool showsProcesses READ showsProcesses WRITE setShowsProcesses NOTIFY showsProcessesChanged)
    Q_PROPERTY(bool showsApps READ showsApps WRITE setShowsApps NOTIFY showsAppsChanged)
    Q_PROPERTY(bool appsInSight READ appsInSight WRITE setAppsInSight NOTIFY appsInSightChanged)
    Q_PROPERTY(bool hasSpotlight READ hasSpotlight NOTIFY spotlightChanged)
    Q_PROPERTY(qint64 received READ received NOTIFY receivedChanged)

public:
    using Instant = std::chrono::steady_clock::time_point;
    using Now = std::function<Instant()>;
    using Rows = QList<std::optional<VitalsSnapshot::Process>>;
    using AppRows = QList<std::optional<VitalsSnapshot::AppUsage>>;

    // What a page draws at one refresh.
    struct Shown {
        std::optional<VitalsSnapshot> latest;
        std::optional<HealthScore> score;
        QList<NetworkPoint> networkHistory;
        AppRows using_;
        bool operator==(const Shown &) const = default;
    };

    static constexpr std::chrono::milliseconds fixedFloor { 500 };
    static constexpr std::chrono::milliseconds gate { 450 };
    static constexpr int networkPoints = 60;

    // The source is not owned and outlives the model. A fixed interval below 0.5 s is taken as 0.5 s.
    VitalsModel(VitalsProviding &source, std::optional<std::chrono::milliseconds> fixed, Now now,
                QObject *parent = nullptr);
    ~VitalsModel() override;

    // (Re)subscribes and follows the stream.
    void startSampling();
    // Starts only when not sampling.
    Q_INVOKABLE void ensureSampling();
    Q_INVOKABLE void stopSampling();
    bool isSampling() const { return m_stream != nullptr; }
    // The fixed interval, else 1 s while processes are shown and 2 s otherwise; while the readings are
    // not seen, at least the health record's pace.
    std::chrono::milliseconds interval() const;
    // Whether a view that draws these readings is on screen (true when made). While none is, the model
    // follows at the health record's pace (`VitalsProviding::recordPace`), so that the sampler serves it
    // with the record's readings instead of reading the computer again in between; `latest` is then
    // never older than the record's last reading. A change while sampling subscribes again.
    void setSeen(bool seen);
    // One snapshot now, applied without the gate (a stream reading within 0.45 s after it is dropped).
    QCoro::Task<> refresh();
    // What to draw: the present values when `live` or nothing is held yet, else the held ones.
    Shown shown(bool live);
    // Shows the score a finished balancing reports at once; nothing without a reading.
    void settleScore(int after);
    // One reading sentence per part of the score; empty without a reading.
    QMap<HealthScore::Penalty::Kind, QString> scoreReadings() const;

    const std::optional<VitalsSnapshot> &latest() const { return m_latest; }
    const Rows &busiest() const { return m_busiest; }
    const AppRows &using_() const { return m_using; }
    const std::optional<RunawayAlert> &spotlight() const { return m_spotlight; }
    HealthRanking ranking() const { return m_ranking; }
    const QList<NetworkPoint> &networkHistory() const { return m_networkHistory; }
    const std::optional<HealthScore> &score() const { return m_score; }
    qint64 received() const { return m_received; }
    bool showsProcesses() const { return m_showsProcesses; }
    bool showsApps() const { return m_showsApps; }
    bool appsInSight() const { return m_appsInSight; }
    bool hasSpotlight() const { return m_spotlight.has_value(); }
    HealthFigures *figures() const { return m_figures; }

    void setShowsProcesses(bool shows);
    void setShowsApps(bool shows);
    // Whether a view of the apps' memory is in sight (true when made): the processes' footprints are
    // asked for only while one is and the readings are seen; else their resident sizes serve. A change
    // while sampling that changes what is asked for subscribes again.
    void setAppsInSight(bool inSight);
    void setRanking(HealthRanking ranking);
    // A memory alert ranks by memory, a processor alert by processor; clearing keeps the ranking.
    void setSpotlight(std::optional<RunawayAlert> alert);
    Q_INVOKABLE void clearSpotlight() { setSpotlight(std::nullopt); }
    // Called first for every accepted reading.
    void setOnSnapshot(std::function<void(const VitalsSnapshot &)> hook) { m_onSnapshot = std::move(hook); }

    // A reading from the stream: through the gate, then applied.
    void offer(const VitalsSnapshot &snapshot);

signals:
    void latestChanged();
    void busiestChanged();
    void usingChanged();
    void spotlightChanged();
    void rankingChanged();
    void networkHistoryChanged();
    void scoreChanged();
    void receivedChanged();
    void showsProcessesChanged();
    void showsAppsChanged();
    void appsInSightChanged();

private:
    int rankingIndex() const { return int(m_ranking); }
    void setRankingIndex(int ranking);
    void applySnapshot(const VitalsSnapshot &snapshot);
    void updateUsing(const VitalsSnapshot &snapshot);
    void updateFigures();
    void setScore(std::optional<HealthScore> score);

    VitalsProviding &m_source;
    std::optional<std::chrono::milliseconds> m_fixed;
    Now m_now;
    std::shared_ptr<LatestValueStream<VitalsSnapshot>> m_stream;
    std::optional<Instant> m_lastShown;

    std::optional<VitalsSnapshot> m_latest;
    Rows m_busiest;
    AppRows m_using;
    bool m_showsApps = true;
    bool m_appsInSight = true;
    std::optional<RunawayAlert> m_spotlight;
    HealthRanking m_ranking = HealthRanking::processor;
    QList<NetworkPoint> m_networkHistory;
    std::optional<HealthScore> m_score;
    qint64 m_received = 0;
    bool m_showsProcesses = false;
    bool m_seen = true;

    SteadyRows<VitalsSnapshot::Process> m_steady;
    SteadyRows<VitalsSnapshot::AppUsage> m_steadyApps;
    HealthScoreKeeper m_keeper;
    HealthFigures *m_figures;
    std::optional<Shown> m_held;
    std::function<void(const VitalsSnapshot &)> m_onSnapshot;
};

} // namespace orvane::machineui
