/*
 * Builds the sampler, the activity reader and the process service around one shared machine and
 * one clock, and returns them together with that machine.
 */
#include "Orvane_Quon/Startup/MachineServices.h"

namespace orvane::quon {

MachineServices MachineServices::make(std::shared_ptr<const platform::Machine> machine, Clock &clock)
{
    MachineServices services;
    // Moved before the services are made: from here on `machine` is empty, so they take
    // `services.machine`.
    services.machine = std::move(machine);
    // The sampler shares the clock without owning it.
    services.vitals
        = std::make_shared<vitals::VitalsSampler>(vitals::VitalsSampler::Configuration {}, services.machine,
                                                  std::shared_ptr<Clock>(std::shared_ptr<void>(), &clock));
    services.activity = std::make_shared<vitals::ActivityReader>(services.machine, clock);
    services.processes = std::make_shared<vitals::LiveProcesses>(services.machine, clock);
    return services;
}

} // namespace orvane::quon
