// The refusal of the tools that open, move, copy, trash or zip an item whose contents, or some of
// whose contents, are not on this machine: acting would fetch them without a line in the ledger.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "OrvaneTools/Files/CloudFiles.h"
#include "OrvaneTools/Files/PathDoor.h"

namespace orvane::tools {

// The refusal of an item that is not on this machine: "<shown> is ... <Gerund> <pronoun> would ...",
// the pronoun "it" for a file and "them" for a folder's items.
ToolFailure notHereRefusal(const QString &shown, const QString &gerund, const QString &pronoun);

// Fails as precondition when the item is, or holds, such an item, or holds too many items to be sure.
// The verb is a capitalised gerund that starts a sentence ("Opening", "Zipping").
Expected<Done, ToolFailure> requireLocal(const PathDoor::Item &item, const PathDoor &door,
                                         const QString &verb,
                                         const CloudFiles &cloud = CloudFiles::standard());

} // namespace orvane::tools
