// One full reading of the machine at one moment: processor per core and core kind, memory and its
// pressure, the start-up volume, power and battery, heat, graphics, network and disk throughput,
// the busiest and largest processes, the apps, and what keeps the machine awake.
//
// Shares are fractions from 0 to 1; cpuPercent figures are percents of one core (300 = three busy
// cores). Every record is a plain value: equality and hashing over every field, a JSON form
// (VitalsSnapshotJson.h).
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Health/LeftAlone.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

struct VitalsSnapshot {
    // In order of severity; the health record keeps the highest seen.
    // Linux: from /proc/pressure/memory: warning from "some avg10" 10, critical from 40 or when
    // "full avg10" passes 5; without PSI, from MemAvailable/MemTotal (warning below 10 %,
    // critical below 5 %).
    ORVANE_MEMBER_ENUM(Pressure, normal, warning, critical)
    // In order of severity.
    // Linux: nominal unless there is evidence of heat: fair within 15 °C of a thermal zone's
    // passive trip point, serious at or above it or while the throttle counters rise, critical
    // within 5 °C of the critical trip point; trip points at or below 0 °C are ignored. A machine
    // without a readable sensor has none (the snapshot's `thermal` is absent), unless it throttles.
    ORVANE_MEMBER_ENUM(Thermal, nominal, fair, serious, critical)
    // `unknown` is a case of its own (the kind is not reported), not a stand-in for other texts.
    ORVANE_MEMBER_ENUM(CoreKind, performance, efficiency, unknown)

    struct CPU {
        double total = 0; // busy ticks of all cores over all ticks since the previous reading
        // False for a reading with no earlier one to measure from (the first of a sampler, or one no
        // tick after it): total and perCore are then 0 and say nothing of how busy the processor is.
        bool measured = true;
        QList<double> perCore; // the same share per logical core, in core order
        // One per entry of perCore; all `unknown` when the layout read does not match the cores
        // measured. Linux: from /sys/devices/cpu_core/cpus and cpu_atom/cpus, else per-core
        // cpu_capacity (the lower capacity is efficiency); with one kind of core every core is
        // `unknown` and both counts are 0.
        QList<CoreKind> kinds;
        int performanceCores = 0;
        int efficiencyCores = 0;

        // The busy share of the performance cores (performanceShare below).
        double performanceShare() const;
        bool operator==(const CPU &) const = default;
    };

    struct Memory {
        quint64 totalBytes = 0;
        quint64 usedBytes = 0; // appBytes + wiredBytes + compressedBytes
        quint64 appBytes = 0; // Linux: AnonPages of /proc/meminfo
        // Linux: memory that cannot be swapped out: Unevictable + SUnreclaim + KernelStack + PageTables.
        quint64 wiredBytes = 0;
        quint64 compressedBytes = 0; // Linux: the zswap pool ("Zswap") or zram's compressed size, else 0
        quint64 swapUsedBytes = 0;
        Pressure pressure = Pressure::normal;
        bool operator==(const Memory &) const = default;
    };

    struct Disk {
        quint64 totalBytes = 0;
        quint64 availableBytes = 0; // counting space macOS can free for important use
        bool operator==(const Disk &) const = default;
    };

    struct Power {
        struct Battery {
            ORVANE_MEMBER_ENUM(Condition, normal, serviceRecommended, unknown)

            std::optional<int> cycleCount;
            std::optional<int> designCapacity; // as the battery reports it (mAh)
            std::optional<int> fullChargeCapacity; // same unit
            std::optional<double> health; // 0 to 1
            Condition condition = Condition::unknown;
            std::optional<QString> conditionWords;
            std::optional<double> watts; // voltage times current, with the current's sign
            std::optional<int> minutesToEmpty; // only on battery, only below 6000
            std::optional<int> minutesToFull; // only while charging, only below 6000
            std::optional<int> adapterWatts; // only on external power
            bool operator==(const Battery &) const = default;
        };

        bool hasBattery = false;
        std::optional<double> charge; // 0 to 1
        std::optional<bool> isCharging;
        bool onAC = true; // also when the power sources cannot be read
        std::optional<Battery> battery;

        // The power part when the power sources cannot be read at all.
        static Power unreadable() { return {}; }
        bool operator==(const Power &) const = default;
    };

    struct Network {
        double bytesInPerSecond = 0;
        double bytesOutPerSecond = 0;
        bool operator==(const Network &) const = default;
    };

    struct Process {
        qint32 pid = 0;
        QString name;
        double cpuPercent = 0;
        // The footprint, or the resident size when memoryIsResident. Linux: the user's own
        // processes report Private_Clean + Private_Dirty + SwapPss of /proc/PID/smaps_rollup;
        // other processes report their RSS with memoryIsResident true.
        quint64 memoryBytes = 0;
        bool memoryIsResident = false;

        qint32 id() const { return pid; }
        bool operator==(const Process &) const = default;
    };

    // One app: the processes that belong to it, taken together.
    struct AppUsage {
        QString name;
        qint32 pid = 0; // its earliest-started process (the lower id on a tie)
        bool isApp = false; // Linux: matched to a desktop entry
        int processes = 0;
        double cpuPercent = 0;
        quint64 memoryBytes = 0;
        bool memoryIsResident = false; // some of memoryBytes is resident size
        std::optional<double> energyWatts; // Linux: always absent (no per-process energy)
        std::optional<double> diskReadPerSecond;
        std::optional<double> diskWrittenPerSecond;
        // Why Balance the Load would ease none of its processes (the reason of the busiest); none when
        // it may ease one of them, or when the reader could not tell.
        std::optional<LeftAlone> leftAlone;

        // One process standing alone.
        static AppUsage fromProcess(const Process &process);
        // Read plus written, an absent one counting 0; absent when both are.
        std::optional<double> diskPerSecond() const;
        const QString &id() const { return name; }
        bool operator==(const AppUsage &) const = default;
    };

    struct DiskActivity {
        double readPerSecond = 0;
        double writtenPerSecond = 0;
        bool operator==(const DiskActivity &) const = default;
    };

    struct Awake {
        // One app or process keeping the machine or its display awake, all its locks merged.
        struct Holder {
            QString name; // unique within one Awake
            qint32 pid = 0; // on whose behalf the lock is held, else the holder of it
            bool isApp = false;
            QList<QString> reasons; // each once, in the order first seen
            bool keepsDisplayOn = false;
            std::optional<QDateTime> since;
            bool isOrvane = false; // this application's own keep-awake lock
            std::optional<QString> through; // the process holding it on the holder's behalf

            const QString &id() const { return name; }
            bool operator==(const Holder &) const = default;
        };

        QList<Holder> holders;
        std::optional<int> sleepMinutes;
        std::optional<int> displaySleepMinutes;
        // False where the system cannot say what keeps it awake (no logind): `holders` is then empty
        // for want of a reading, not because nothing holds it.
        bool holdersRead = true;
        bool operator==(const Awake &) const = default;
    };

    QDateTime at;
    CPU cpu;
    Memory memory;
    Disk disk; // the start-up volume ("/")
    Power power;
    // Absent where this computer has no temperature sensor that can be read.
    std::optional<Thermal> thermal = Thermal::nominal;
    // What every view says of the heat where `thermal` is absent, as a line without its full stop.
    static QString noHeatSensorLine();
    std::optional<double> gpu; // the highest utilisation any graphics device reports, 0 to 1
    Network network;
    double uptimeSeconds = 0;
    QList<Process> topProcesses; // busiestFirst order
    std::optional<QList<Process>> heaviestProcesses; // largestFirst order
    std::optional<Awake> awake;
    std::optional<QList<AppUsage>> apps; // busiestAppFirst order, each app once
    std::optional<DiskActivity> diskActivity; // absent until a rate could be measured

    bool operator==(const VitalsSnapshot &) const = default;

    // The orders of the lists above, for std::sort (NaN figures rank last).
    // Highest cpuPercent, then larger memoryBytes, then lower pid.
    static bool busiestFirst(const Process &a, const Process &b);
    // Highest memoryBytes, then lower pid.
    static bool largestFirst(const Process &a, const Process &b);
    // Highest cpuPercent, then by name.
    static bool busiestAppFirst(const AppUsage &a, const AppUsage &b);
};

// The busy share of the performance cores: the plain average of the shares of the cores marked
// `performance` (walking both lists while both last), else `total`; held to 0 to 1, NaN gives 0.
double performanceShare(const QList<double> &perCore, const QList<VitalsSnapshot::CoreKind> &kinds,
                        double total);

size_t qHash(const VitalsSnapshot::CPU &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot::Memory &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot::Disk &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot::Power::Battery &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot::Power &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot::Network &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot::Process &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot::AppUsage &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot::DiskActivity &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot::Awake::Holder &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot::Awake &v, size_t seed = 0);
size_t qHash(const VitalsSnapshot &v, size_t seed = 0);

} // namespace orvane
