// The small sample of one moment that the health score averages over and its keeper holds.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QDateTime>

#include <optional>

namespace orvane {

struct VitalsSample {
    QDateTime at;
    double cpu = 0; // busy share of the whole processor, 0 to 1
    double memory = 0; // share of memory in use, 0 to 1
    std::optional<double> performance; // busy share of the performance cores; absent counts as cpu
    std::optional<VitalsSnapshot::Pressure> pressure; // absent counts as the current snapshot's
    std::optional<VitalsSnapshot::Thermal> thermal; // absent counts as the current snapshot's

    // The sample of one snapshot: cpu held to 0 to 1 (NaN gives 0), memory used over total held to
    // at most 1 (0 without a total), and performance, pressure and thermal always present.
    static VitalsSample fromSnapshot(const VitalsSnapshot &snapshot);

    bool operator==(const VitalsSample &) const = default;
};

size_t qHash(const VitalsSample &v, size_t seed = 0);

} // namespace orvane
