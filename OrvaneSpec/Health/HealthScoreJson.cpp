/*
 * Lists, for each health score record, the JSON keys and the members they map to, and leaves the
 * coding itself to the shared record macros.
 */
#include "OrvaneSpec/Health/HealthScoreJson.h"

namespace orvane::json {

// The return type is deduced, so this definition has to come before any code that calls it.
auto Coder<HealthScore::Penalty>::fields()
{
    using P = HealthScore::Penalty;
    return std::tuple {
        field("kind", &P::kind), field("points", &P::points), field("line", &P::line),
        field("help", &P::help), field("fix", &P::fix),
    };
}
ORVANE_RECORD_CODER_BODY(HealthScore::Penalty)

auto Coder<HealthScore::Reading>::fields()
{
    using R = HealthScore::Reading;
    // The keys are the stored format: renaming one changes what is written and what older data can
    // match.
    return std::tuple {
        field("performance", &R::performance),     field("whole", &R::whole),
        field("hasCoreKinds", &R::hasCoreKinds),   field("pressure", &R::pressure),
        field("memoryUsed", &R::memoryUsed),       field("memoryTotal", &R::memoryTotal),
        field("swapUsed", &R::swapUsed),           field("thermal", &R::thermal),
        field("diskAvailable", &R::diskAvailable), field("diskTotal", &R::diskTotal),
        field("batteryHealth", &R::batteryHealth),
    };
}
ORVANE_RECORD_CODER_BODY(HealthScore::Reading)

auto Coder<HealthScore>::fields()
{
    // The grade is left out because it follows from value.
    return std::tuple {
        field("value", &HealthScore::value),
        field("penalties", &HealthScore::penalties),
        field("exact", &HealthScore::exact),
    };
}
ORVANE_RECORD_CODER_BODY(HealthScore)

} // namespace orvane::json
