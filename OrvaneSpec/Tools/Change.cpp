/*
 * Sorts change kinds into those undo can put back and those it cannot, and gives Change and
 * ItemReference their JSON forms. Each form pairs a key with a member, and FieldsForm walks that
 * one list both to write and to read, stopping at the first field that fails.
 */
#include "OrvaneSpec/Tools/Change.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {

bool Change::isReversible(Kind kind)
{
    // With no default case, the compiler can warn when a new Kind is missing here; the return
    // after the switch answers false for a value outside the enumeration.
    switch (kind) {
    case Kind::created:
    case Kind::moved:
    case Kind::renamed:
    case Kind::copied:
    case Kind::trashed:
    case Kind::setting:
        return true;
    case Kind::modified:
    case Kind::opened:
    case Kind::launched:
    case Kind::quit:
    case Kind::sent:
    case Kind::deleted:
    case Kind::acted:
        return false;
    }
    return false;
}

std::optional<bool> Change::madeFolder() const
{
    // A moved folder answers false even when isFolder is true.
    if (kind != Kind::created)
        return false;
    return isFolder;
}

namespace {

struct ItemReferenceForm : json::FieldsForm<ItemReferenceForm, ItemReference> {
    static auto fields()
    {
        return std::tuple {
            json::field("domain", &ItemReference::domain),
            json::field("kind", &ItemReference::kind),
            json::field("id", &ItemReference::id),
        };
    }
};

// The "item" value is an object of its own, in ItemReferenceForm's shape.
struct ChangeForm : json::FieldsForm<ChangeForm, Change> {
    static auto fields()
    {
        return std::tuple {
            json::field("id", &Change::id),           json::field("kind", &Change::kind),
            json::field("path", &Change::path),       json::field("from", &Change::from),
            json::field("summary", &Change::summary), json::field("bytes", &Change::bytes),
            json::field("item", &Change::item),       json::field("isFolder", &Change::isFolder),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::ItemReference, orvane::ItemReferenceForm)
ORVANE_DEFINE_CODER(orvane::Change, orvane::ChangeForm)
