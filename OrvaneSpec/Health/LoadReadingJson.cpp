/*
 * Lists, for each load record, the JSON keys and the members they belong to; the coder macro after
 * each list builds on it. LoadReading holds lists of the other two records, so a change to their
 * keys also changes the JSON of a whole reading.
 */
#include "OrvaneSpec/Health/LoadReadingJson.h"

namespace orvane::json {

auto Coder<LoadProcess>::fields()
{
    using P = LoadProcess;
    // Keys are spelled out, so renaming a member leaves the JSON as it is. id() and
    // averageCpuPercent() are not listed because they can be worked out from the listed fields.
    return std::tuple {
        field("pid", &P::pid),
        field("started", &P::started),
        field("name", &P::name),
        field("command", &P::command),
        field("path", &P::path),
        field("app", &P::app),
        field("isMine", &P::isMine),
        field("cpuPercent", &P::cpuPercent),
        field("memoryBytes", &P::memoryBytes),
        field("energyWatts", &P::energyWatts),
        field("isBackground", &P::isBackground),
        field("parent", &P::parent),
        field("isLaunchdJob", &P::isLaunchdJob),
        field("cpuSeconds", &P::cpuSeconds),
        field("age", &P::age),
    };
}
// fields() has a deduced return type, so its body must stand before any code that calls it; keep
// this line below it.
ORVANE_RECORD_CODER_BODY(LoadProcess)

auto Coder<LoadApp>::fields()
{
    using A = LoadApp;
    // A new member of LoadApp needs an entry here, or it takes part in equality but is missing
    // from the JSON.
    return std::tuple {
        field("name", &A::name),
        field("pid", &A::pid),
        field("started", &A::started),
        field("bundle", &A::bundle),
        field("bundleIdentifier", &A::bundleIdentifier),
        field("isFront", &A::isFront),
        field("unusedMinutes", &A::unusedMinutes),
        field("memoryBytes", &A::memoryBytes),
        field("cpuPercent", &A::cpuPercent),
        field("keepsAwake", &A::keepsAwake),
    };
}
ORVANE_RECORD_CODER_BODY(LoadApp)

auto Coder<LoadReading>::fields()
{
    using R = LoadReading;
    // The Since2001 tag sets the form of the time for this one field; dropping it would change how
    // the time is written.
    return std::tuple {
        field<Since2001>("at", &R::at),
        field("seconds", &R::seconds),
        field("performance", &R::performance),
        field("efficiency", &R::efficiency),
        field("processor", &R::processor),
        field("performanceCores", &R::performanceCores),
        field("efficiencyCores", &R::efficiencyCores),
        field("memoryUsed", &R::memoryUsed),
        field("memoryTotal", &R::memoryTotal),
        field("pressure", &R::pressure),
        field("processes", &R::processes),
        field("apps", &R::apps),
        field("orvane", &R::orvane),
        field("swapUsed", &R::swapUsed),
        field("thermal", &R::thermal),
        field("disk", &R::disk),
        field("batteryHealth", &R::batteryHealth),
    };
}
ORVANE_RECORD_CODER_BODY(LoadReading)

} // namespace orvane::json
