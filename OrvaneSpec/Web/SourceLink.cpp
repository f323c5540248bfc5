#include "OrvaneSpec/Web/SourceLink.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {
namespace {

struct SourceLinkForm : json::FieldsForm<SourceLinkForm, SourceLink> {
    static auto fields()
    {
        return std::tuple {
            json::field("title", &SourceLink::title),
            json::field("address", &SourceLink::address),
            json::field("site", &SourceLink::site),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::SourceLink, orvane::SourceLinkForm)
