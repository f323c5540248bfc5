// The services that read and act on this machine, all made from one bundle of the machine's readers,
// so the vitals, the activity list and Balance the Load see the same machine.
#pragma once

#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneVitals/Activity/ActivityReader.h"
#include "OrvaneVitals/Activity/LiveProcesses.h"
#include "OrvaneVitals/VitalsSampler.h"
#include "Platform/Machine.h"

#include <memory>

namespace orvane::quon {

struct MachineServices {
    std::shared_ptr<const platform::Machine> machine;
    std::shared_ptr<vitals::VitalsSampler> vitals;
    std::shared_ptr<vitals::ActivityReader> activity;
    std::shared_ptr<vitals::LiveProcesses> processes;

    // The services of `machine`, timed on `clock` (which must outlive them).
    static MachineServices make(std::shared_ptr<const platform::Machine> machine, Clock &clock);
};

} // namespace orvane::quon
