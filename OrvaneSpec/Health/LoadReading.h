// The picture of the machine's load on which Balance the Load decides: how busy the processor was
// over a short window, in all and per core kind, memory and its pressure, swap, heat, disk space and
// battery health, and the processes and apps that were running. One run of a process is named by
// its process key, "pid:started", so a later process given the same id is never taken for it.
#pragma once

#include "OrvaneSpec/Health/HealthScore.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace orvane {

// "512:7200": the process id in decimal, a colon and the start time in decimal.
QString processKey(qint32 pid, quint64 started);
// The id and start time of a process key; nothing for any other text. Empty pieces between colons
// are dropped ("512::7200" reads), each piece is decimal digits after an optional sign, and each
// must fit its type (the start time is never below 0).
std::optional<std::pair<qint32, quint64>> parseProcessKey(const QString &text);

struct LoadProcess {
    qint32 pid = 0;
    quint64 started = 0; // the start time as the reader records it; compared only for equality
    QString name; // shown for the process; may be its app's name
    QString command; // the file name of its executable
    QString path; // the executable's full path
    // The app bundle holding the executable. Linux: the path of the process's matched desktop entry.
    std::optional<QString> app;
    bool isMine = false;
    double cpuPercent = 0; // over the reading window, percent of one core
    quint64 memoryBytes = 0;
    std::optional<double> energyWatts; // Linux: always absent (no per-process energy)
    // Already in the background class. Linux: scheduling policy SCHED_BATCH or SCHED_IDLE, or the
    // idle I/O class.
    bool isBackground = false;
    // Filled in after the first eleven fields, where they can be read.
    std::optional<qint32> parent;
    // A job of its own started by the service manager. Linux: its parent is pid 1 or the user's
    // systemd manager.
    std::optional<bool> isLaunchdJob;
    std::optional<double> cpuSeconds;
    std::optional<double> age; // seconds since it started, never below 0

    QString id() const { return processKey(pid, started); }
    // Processor use over its whole life, percent of one core: cpuSeconds / age × 100; absent without
    // both figures or with an age of 0.
    std::optional<double> averageCpuPercent() const;
    bool operator==(const LoadProcess &) const = default;
};

struct LoadApp {
    QString name;
    qint32 pid = 0; // the app's own process
    quint64 started = 0;
    QString bundle; // Linux: the path of the matched desktop entry
    std::optional<QString> bundleIdentifier; // Linux: the desktop-file id
    bool isFront = false;
    std::optional<double> unusedMinutes; // since the user last had it in front (0 while it is)
    quint64 memoryBytes = 0; // of its processes together
    double cpuPercent = 0; // of its processes together
    bool keepsAwake = false;

    QString id() const { return processKey(pid, started); }
    bool operator==(const LoadApp &) const = default;
};

struct LoadReading {
    QDateTime at;
    double seconds = 0; // the window over which processor use was measured
    std::optional<double> performance; // busy share of the performance cores; absent without core kinds
    std::optional<double> efficiency;
    double processor = 0; // busy share of the whole processor
    int performanceCores = 0;
    int efficiencyCores = 0;
    quint64 memoryUsed = 0;
    quint64 memoryTotal = 0;
    VitalsSnapshot::Pressure pressure = VitalsSnapshot::Pressure::normal;
    QList<LoadProcess> processes;
    QList<LoadApp> apps;
    qint32 orvane = 0; // this application's own process, which balancing leaves alone
    std::optional<quint64> swapUsed;
    std::optional<VitalsSnapshot::Thermal> thermal;
    std::optional<VitalsSnapshot::Disk> disk;
    std::optional<double> batteryHealth;

    // The first app in front, in list order.
    std::optional<LoadApp> frontApp() const;
    bool operator==(const LoadReading &) const = default;
};

size_t qHash(const LoadProcess &v, size_t seed = 0);
size_t qHash(const LoadApp &v, size_t seed = 0);
size_t qHash(const LoadReading &v, size_t seed = 0);

} // namespace orvane
