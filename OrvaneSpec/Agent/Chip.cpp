/*
 * Maps a chip's three members to their JSON keys in one table, which the macro at the end ties to
 * the type's coder.
 */
#include "OrvaneSpec/Agent/Chip.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {
namespace {

struct ChipForm : json::FieldsForm<ChipForm, Chip> {
    static auto fields()
    {
        return std::tuple {
            json::field("label", &Chip::label),
            json::field("value", &Chip::value),
            json::field("place", &Chip::place).orDefault(false),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::Chip, orvane::ChipForm)
