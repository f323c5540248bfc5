// What the next turn of a conversation knows about the turn before it: the request, how it was understood,
// the question it ended with, the files, apps and photos it dealt with, the offer it made and whether its
// changes can still be put back. Kept in a finished run's receipt.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/FollowUp.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QStringList>
#include <QUuid>

#include <optional>

namespace orvane {

struct TurnContext {
    QString request;
    std::optional<QString> intent; // what the request was understood as
    std::optional<FollowUp> followUp; // the question the turn ended with
    QStringList files; // the path of every file the turn named or touched
    QStringList apps;
    std::optional<QString> subject; // what the turn was about, in words
    std::optional<QString> frame; // a text handed on to the next turn under this name
    QUuid run;
    bool canUndo = false;
    std::optional<ReplyOffer> offer;
    QStringList photos; // identifiers of the photos it dealt with
    std::optional<QString> filesLeftOut; // the sentence about files that were left out
    std::optional<QUuid> conversation;

    bool operator==(const TurnContext &) const = default;
};

inline size_t qHash(const TurnContext &c, size_t seed = 0)
{
    return hashFields(seed, c.request, c.intent, c.followUp, c.files, c.apps, c.subject, c.frame, c.run,
                      c.canUndo, c.offer, c.photos, c.filesLeftOut, c.conversation);
}

} // namespace orvane

// Read leniently: only "request" and "run" are required; missing lists read as empty and a missing
// "canUndo" as false. Absent optionals are left out.
ORVANE_DECLARE_CODER(orvane::TurnContext)
