// The runaway-alert watcher: it notices an app that keeps the processor busy beyond a limit for longer
// than the user allows, or that holds more memory than the user allows, and raises one alert for it per
// episode. `RunawayWatch` is the whole check as a plain value; `RunawayAlerts` follows a 5 s stream of
// readings with it while its settings are on. Neither quits an app nor posts anything: the owner decides
// what an alert leads to. `AppQuitter` finds the running app behind an alert and asks it to quit.
#pragma once

#include "OrvaneMachineUI/Health/RunawayAlert.h"
#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "OrvaneTools/Workspace/MacApp.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class VitalsProviding;
}
namespace orvane::tools {
class MacWorkspace;
}

namespace orvane::machineui {

struct RunawaySettings {
    bool isOn = false;
    qint64 cores = 2; // the processor limit in whole cores (100 % is one busy core)
    qint64 minutes = 10; // how long processor use must stay heavy before an alert
    qint64 memoryGB = 8; // the memory limit in units of 2^30 bytes

    static const QList<qint64> coreChoices;
    static const QList<qint64> minuteChoices;
    static const QList<qint64> memoryChoices;

    // One object with exactly "isOn", "cores", "minutes" and "memoryGB".
    QJsonObject toJson() const;
    // Needs all four keys with their types; values outside the choice lists are refused too, since a
    // limit of zero or one that overflows would alert on everything or on nothing.
    static std::optional<RunawaySettings> fromJson(const QJsonObject &object);
    bool isWithinChoices() const;

    bool operator==(const RunawaySettings &) const = default;
};

size_t qHash(const RunawaySettings &settings, size_t seed = 0);

struct RunawayWatch {
    struct Run {
        QDateTime since;
        QDateTime last;
        double coreSeconds = 0;
        bool operator==(const Run &) const = default;
    };

    static constexpr double rearmFraction = 0.8;
    static constexpr qint64 quietSeconds = 120;
    // A reading further than this from the previous one (the machine slept, following paused) credits no
    // interval: heavy use cannot be assumed for time nobody watched.
    static constexpr qint64 longestGapSeconds = 30;

    RunawaySettings settings;
    QHash<QString, Run> runs;
    QHash<QString, QDateTime> episodes;
    std::optional<QDateTime> lastReading;
    qint32 ownPid = 0; // this process, passed over; 0 passes over nothing

    explicit RunawayWatch(RunawaySettings settings = {}, qint32 ownPid = 0);

    // The new alerts of one reading, in the order of `apps`.
    QList<RunawayAlert> check(const QList<VitalsSnapshot::AppUsage> &apps, const QDateTime &time);
};

class RunawayAlerts : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds interval { 5 };
    using Now = std::function<QDateTime()>;

    // The source is not owned and outlives the watcher. Making it starts nothing.
    RunawayAlerts(VitalsProviding &source, RunawaySettings settings, Now now, qint32 ownPid,
                  QObject *parent = nullptr);
    ~RunawayAlerts() override;

    const RunawaySettings &settings() const { return m_watch.settings; }
    // A different value is taken and following starts or stops with it; an equal one changes nothing.
    void setSettings(const RunawaySettings &settings);
    const QList<RunawayAlert> &made() const { return m_made; }
    void setMade(QList<RunawayAlert> made);
    void setOnAlert(std::function<void(const RunawayAlert &)> onAlert) { m_onAlert = std::move(onAlert); }
    const RunawayWatch &watch() const { return m_watch; }

    // Starts following while on and not following; stops while off.
    void follow();
    bool isFollowing() const { return m_stream != nullptr; }
    // One reading: checked at the clock's time; each new alert is kept, then handed to `onAlert`.
    void handle(const VitalsSnapshot &snapshot);

signals:
    void settingsChanged();
    void madeChanged();

private:
    VitalsProviding &m_source;
    Now m_now;
    RunawayWatch m_watch;
    QList<RunawayAlert> m_made;
    std::function<void(const RunawayAlert &)> m_onAlert;
    std::shared_ptr<LatestValueStream<VitalsSnapshot>> m_stream;
};

// The running app behind an alert: the one with the process id when its name matches, else the first
// ordinary app of that name (an app started again under a new id is still found).
namespace AppQuitter {
std::optional<tools::MacApp> pick(const QList<tools::MacApp> &running, qint32 pid, const QString &name);
QCoro::Task<std::optional<tools::MacApp>> find(tools::MacWorkspace &workspace, qint32 pid, QString name);
// Asks the app to close its windows (never a signal); true when it was found and the request done.
QCoro::Task<bool> quit(tools::MacWorkspace &workspace, qint32 pid, QString name);
} // namespace AppQuitter

} // namespace orvane::machineui
