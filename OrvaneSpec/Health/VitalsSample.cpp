/*
 * Condenses a full snapshot into the few shares and states of one moment.
 */
#include "OrvaneSpec/Health/VitalsSample.h"

#include "OrvaneCore/Hashing.h"

#include <algorithm>
#include <cmath>

namespace orvane {

VitalsSample VitalsSample::fromSnapshot(const VitalsSnapshot &snapshot)
{
    VitalsSample sample;
    sample.at = snapshot.at;
    const double total = snapshot.cpu.total;
    // NaN is tested first because its comparisons are all false, so std::clamp would not bring it
    // into range.
    sample.cpu = std::isnan(total) ? 0 : std::clamp(total, 0.0, 1.0);
    const VitalsSnapshot::Memory &memory = snapshot.memory;
    sample.memory
        = memory.totalBytes == 0 ? 0 : std::min(double(memory.usedBytes) / double(memory.totalBytes), 1.0);
    sample.performance = snapshot.cpu.performanceShare();
    sample.pressure = memory.pressure;
    // Stays absent when the snapshot has no thermal state.
    sample.thermal = snapshot.thermal;
    return sample;
}

size_t qHash(const VitalsSample &v, size_t seed)
{
    return hashFields(seed, v.at, v.cpu, v.memory, v.performance, v.pressure, v.thermal);
}

} // namespace orvane
