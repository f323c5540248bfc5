/*
 * Pairs each record member with its JSON key. fields() has a deduced return type, so its
 * definition must come before any code that calls it.
 */
#include "OrvaneSpec/Health/MacControlRecordsJson.h"

namespace orvane::json {

auto Coder<TrashContents>::fields()
{
    return std::tuple { field("items", &TrashContents::items), field("bytes", &TrashContents::bytes) };
}
ORVANE_RECORD_CODER_BODY(TrashContents)

auto Coder<AwakeRequest>::fields()
{
    return std::tuple {
        field("minutes", &AwakeRequest::minutes),
        field("display", &AwakeRequest::display),
        field("download", &AwakeRequest::download),
    };
}
ORVANE_RECORD_CODER_BODY(AwakeRequest)

} // namespace orvane::json
