/*
 * Maps the values of each undo step to JSON keys and back. Each form pairs a key with a pointer to
 * the member it fills, and the macros at the end bind the form to its type, which defines the
 * coders that the header declares. The case name that wraps a step's values is part of no form.
 */
#include "OrvaneSpec/Tools/UndoStep.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane::undo {
namespace {

// In all these forms the keys are the stored format: after a renaming, records already written
// would no longer match.
struct IdentityForm : json::FieldsForm<IdentityForm, Identity> {
    static auto fields()
    {
        return std::tuple { json::field("device", &Identity::device),
                            json::field("inode", &Identity::inode) };
    }
};
struct MoveForm : json::FieldsForm<MoveForm, Move> {
    static auto fields()
    {
        return std::tuple { json::field("from", &Move::from), json::field("to", &Move::to),
                            json::field("item", &Move::item), json::field("folder", &Move::folder) };
    }
};
struct RemoveForm : json::FieldsForm<RemoveForm, Remove> {
    static auto fields()
    {
        return std::tuple { json::field("path", &Remove::path), json::field("item", &Remove::item) };
    }
};
struct RestoreForm : json::FieldsForm<RestoreForm, Restore> {
    static auto fields()
    {
        return std::tuple { json::field("held", &Restore::held),
                            json::field("original", &Restore::original) };
    }
};
struct UntrashForm : json::FieldsForm<UntrashForm, Untrash> {
    static auto fields()
    {
        return std::tuple {
            json::field("trashed", &Untrash::trashed),   json::field("original", &Untrash::original),
            json::field("item", &Untrash::item),         json::field("infoFolder", &Untrash::infoFolder),
            json::field("infoText", &Untrash::infoText), json::field("folder", &Untrash::folder)
        };
    }
};
struct DomainForm : json::FieldsForm<DomainForm, Domain> {
    static auto fields() { return std::tuple { json::field("_0", &Domain::record) }; }
};

} // namespace
} // namespace orvane::undo

// The forms sit in an unnamed namespace, whose members can be named through `orvane::undo` in this
// source file only, so these lines can't move to another one.
ORVANE_DEFINE_CODER(orvane::undo::Identity, orvane::undo::IdentityForm)
ORVANE_DEFINE_CODER(orvane::undo::Move, orvane::undo::MoveForm)
ORVANE_DEFINE_CODER(orvane::undo::Remove, orvane::undo::RemoveForm)
ORVANE_DEFINE_CODER(orvane::undo::Restore, orvane::undo::RestoreForm)
ORVANE_DEFINE_CODER(orvane::undo::Untrash, orvane::undo::UntrashForm)
ORVANE_DEFINE_CODER(orvane::undo::Domain, orvane::undo::DomainForm)
