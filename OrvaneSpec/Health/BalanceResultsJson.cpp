/*
 * Lists the JSON keys for the account of one balancing. The four nested records come first, then
 * the account that uses them: figures before and after, the moved groups, the apps asked to quit
 * and the optional scores.
 */
#include "OrvaneSpec/Health/BalanceResultsJson.h"

namespace orvane::json {

using B = LoadBalanced;

auto Coder<B::Figures>::fields()
{
    return std::tuple {
        field("performance", &B::Figures::performance), field("processor", &B::Figures::processor),
        field("memoryUsed", &B::Figures::memoryUsed),   field("memoryTotal", &B::Figures::memoryTotal),
        field("pressure", &B::Figures::pressure),
    };
}
ORVANE_RECORD_CODER_BODY(B::Figures)

auto Coder<B::Moved>::fields()
{
    // The group's id() is its name, so it needs no key of its own.
    return std::tuple {
        field("name", &B::Moved::name),
        field("processes", &B::Moved::processes),
        field("cpuPercent", &B::Moved::cpuPercent),
        field("app", &B::Moved::app),
        field("path", &B::Moved::path),
    };
}
ORVANE_RECORD_CODER_BODY(B::Moved)

auto Coder<B::Closed>::fields()
{
    // One form serves both the quit and the stillOpen list; which of them an app is in tells
    // whether it closed.
    return std::tuple {
        field("name", &B::Closed::name),
        field("bundle", &B::Closed::bundle),
        field("memoryBytes", &B::Closed::memoryBytes),
        field("unusedMinutes", &B::Closed::unusedMinutes),
    };
}
ORVANE_RECORD_CODER_BODY(B::Closed)

auto Coder<B::Scores>::fields()
{
    // These are whole-number scores, unlike the account's own before and after, which hold Figures
    // records.
    return std::tuple { field("before", &B::Scores::before), field("after", &B::Scores::after) };
}
ORVANE_RECORD_CODER_BODY(B::Scores)

auto Coder<B>::fields()
{
    return std::tuple {
        field("before", &B::before), field("after", &B::after),         field("moved", &B::moved),
        field("quit", &B::quit),     field("stillOpen", &B::stillOpen), field("putBack", &B::putBack),
        field("score", &B::score),
    };
}
ORVANE_RECORD_CODER_BODY(B)

} // namespace orvane::json
