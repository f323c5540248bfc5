// The question put to the person before a step: what it would change, what would leave the computer
// and who would see this computer's address.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Tools/Change.h"
#include "OrvaneSpec/Tools/RiskTier.h"
#include "OrvaneSpec/Tools/WebSource.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace orvane {

struct ApprovalRequest {
    QUuid id; // an answer names it
    RiskTier tier = RiskTier::read;
    QString title; // the question
    QList<Change> changes; // what the action would change
    std::optional<QString> payload; // text shown with the question, such as what would be sent
    QString confirmLabel;
    bool undoable = false; // whether the action can be put back afterwards
    std::optional<QString> reason; // why the question is asked
    std::optional<int> step; // the plan step it concerns
    std::optional<QString> declineLabel;
    std::optional<QString> note;
    QList<Outbound> outbound; // what would leave the computer
    std::optional<QString> whoSeesAddress;

    bool operator==(const ApprovalRequest &) const = default;
};

inline size_t qHash(const ApprovalRequest &r, size_t seed = 0)
{
    return hashFields(seed, r.id, r.tier, r.title, r.changes, r.payload, r.confirmLabel, r.undoable, r.reason,
                      r.step, r.declineLabel, r.note, r.outbound, r.whoSeesAddress);
}

} // namespace orvane

// Keys are the field names; `outbound` is always written and reads as empty when missing.
ORVANE_DECLARE_CODER(orvane::ApprovalRequest)
