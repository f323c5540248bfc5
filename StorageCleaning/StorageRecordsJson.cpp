/*
 * Turns the storage records into JSON and back. Each record has a form that pairs a key with a
 * member, and the lines at the end bind the form to its type. The kind of advice has no fields and
 * is written as a single string through rawValue and read through adviceKindFrom. The keys are the
 * stored format: after a rename, files written earlier no longer match.
 */
#include "StorageCleaning/StorageRecordsJson.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane::storage {
namespace {

struct ReadingForm : json::FieldsForm<ReadingForm, StorageReading> {
    static auto fields()
    {
        // Dates name their coder explicitly, since the form in seconds since 2001 has to be asked
        // for field by field.
        return std::tuple { json::field<json::Since2001>("at", &StorageReading::at),
                            json::field("freeBytes", &StorageReading::freeBytes),
                            json::field("categoryBytes", &StorageReading::categoryBytes) };
    }
};

struct PendingWriteForm : json::FieldsForm<PendingWriteForm, PendingWrite> {
    static auto fields()
    {
        return std::tuple { json::field("what", &PendingWrite::what),
                            json::field("bytes", &PendingWrite::bytes) };
    }
};

struct PermissionForm : json::FieldsForm<PermissionForm, StandingPermission> {
    static auto fields()
    {
        // Losing an optional key changes what is allowed: without capBytes the amount is
        // unlimited, without ruleSignature the permission allows nothing.
        return std::tuple { json::field("category", &StandingPermission::category),
                            json::field<json::Since2001>("grantedAt", &StandingPermission::grantedAt),
                            json::field("words", &StandingPermission::words),
                            json::field<json::Since2001>("reviewAt", &StandingPermission::reviewAt),
                            json::field("capBytes", &StandingPermission::capBytes),
                            json::field("ruleSignature", &StandingPermission::ruleSignature),
                            json::field("isSuspended", &StandingPermission::isSuspended) };
    }
};

struct VolumeForm : json::FieldsForm<VolumeForm, VolumeState> {
    static auto fields()
    {
        // All three figures are stored, though VolumeState::read sets the last two equal.
        return std::tuple { json::field("totalBytes", &VolumeState::totalBytes),
                            json::field("availableBytes", &VolumeState::availableBytes),
                            json::field("importantBytes", &VolumeState::importantBytes) };
    }
};

// The kind by its raw text; any other text fails the read.
struct KindForm {
    static QJsonValue encode(const StorageAdvice::Kind &kind, json::Context &) { return rawValue(kind); }
    static bool decode(const QJsonValue &j, StorageAdvice::Kind &out, json::Context &c)
    {
        // A value that is not a string and a string that names no kind end in the same mismatch;
        // `out` is written only on success.
        const auto kind = j.isString() ? adviceKindFrom(j.toString()) : std::nullopt;
        if (!kind)
            return json::typeMismatch(c, "a kind of storage advice", j);
        out = *kind;
        return true;
    }
};

} // namespace
} // namespace orvane::storage

// These stand outside the namespaces, hence the full names. A new record needs a line here and its
// declaration in the header.
ORVANE_DEFINE_CODER(orvane::storage::StorageReading, orvane::storage::ReadingForm)
ORVANE_DEFINE_CODER(orvane::storage::PendingWrite, orvane::storage::PendingWriteForm)
ORVANE_DEFINE_CODER(orvane::storage::StandingPermission, orvane::storage::PermissionForm)
ORVANE_DEFINE_CODER(orvane::storage::VolumeState, orvane::storage::VolumeForm)
ORVANE_DEFINE_CODER(orvane::storage::StorageAdvice::Kind, orvane::storage::KindForm)
