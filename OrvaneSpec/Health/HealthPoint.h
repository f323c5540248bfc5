// How the machine did over one interval of the health record: a minute, a quarter of an hour or an
// hour. The recorder folds a minute of snapshots into one point; the record combines minute points
// into the longer grains. The stored form (a binary property list) is OrvaneVitals/HealthPointPlist.h.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

struct HealthPoint {
    // One app that stood out during the interval.
    struct App {
        QString name; // VitalsSnapshot::AppUsage::name
        double cpu = 0; // average percent of one core; seconds without the app count 0
        quint64 memoryBytes = 0; // the most in any reading
        std::optional<double> watts; // average; absent when the app never had a power figure
        bool operator==(const App &) const = default;
    };

    QDateTime start; // a minute point starts on a whole minute
    double seconds = 0; // seconds of readings covered; at most 60 in a minute point
    double cpu = 0; // average busy share, weighted by the seconds each reading stands for
    double cpuPeak = 0;
    double memory = 0; // average share of memory in use, weighted the same way
    double memoryPeak = 0;
    VitalsSnapshot::Pressure pressure = VitalsSnapshot::Pressure::normal; // the highest seen
    double pressureShare = 0; // share of the seconds under warning or critical pressure
    quint64 swapBytes = 0; // the most swap seen
    double networkIn = 0; // average bytes per second
    double networkOut = 0;
    std::optional<double> diskRead; // average over the seconds that had a disk reading
    std::optional<double> diskWritten;
    // The highest heat seen; absent when no reading of the interval had one (a computer without a
    // readable sensor), so the record never claims a heat nobody measured.
    std::optional<VitalsSnapshot::Thermal> thermal;
    std::optional<double> charge; // the last charge seen with a battery present
    QList<App> apps; // standoutApps order

    bool operator==(const HealthPoint &) const = default;

    static constexpr int busiestApps = 5;
    static constexpr int largestApps = 3;
    static constexpr int hungriestApps = 3;

    // The apps a point keeps: the 5 with the highest cpu, the 3 with the most memory and the 3 with
    // the highest watts above 0, each app (by name) once, listed by cpu from highest, then by name.
    static QList<App> standoutApps(const QList<App> &apps);
};

size_t qHash(const HealthPoint::App &v, size_t seed = 0);
size_t qHash(const HealthPoint &v, size_t seed = 0);

} // namespace orvane
