// The shared wording of failed file operations: every tool that reads, moves, copies, writes, opens
// or deletes items turns the kernel's error into a ToolFailure with one of the standard sentences.
#pragma once

#include "OrvaneSpec/Tools/ToolFailure.h"
#include "Platform/FileTree.h"
#include "Platform/SystemError.h"

#include <QString>

#include <sys/types.h>

namespace orvane::tools {

struct WorkspaceFailure;

// "Could not <action>: ..." by the error: no permission or a read-only file system (permission), no
// such item (notFound), an item in the way (a folder that is not empty too) or a full disk (precondition),
// anything else (transient, with the error's own words). The action names the item, such as "read " and a
// file name.
ToolFailure fileFailure(const platform::SystemError &error, const QString &action);

// A desktop's refusal: "Could not <action>: " and its reason, or "Could not <action>." without one;
// transient when the desktop refused, precondition when it cannot do such a thing at all.
ToolFailure fileFailure(const WorkspaceFailure &failure, const QString &action);

// A refusal over a tree that could not be read whole: the entry that could not be read (`item`, as the
// sentence shows it, then the entry's path inside it, shortened in the middle when it is very deep), why,
// and ", so " and `consequence`. Permission when the system did not allow the reading, else precondition.
ToolFailure unreadableFailure(const QString &item, const platform::TreeTrouble &trouble,
                              const QString &consequence);

// A refusal over a tree holding an entry no copy can make (a socket or a device, `type` its S_IF kind):
// the entry, shown as unreadableFailure shows it, what it is, and ", so " and `consequence`.
ToolFailure specialEntryFailure(const QString &item, const QByteArray &relative, mode_t type,
                                const QString &consequence);

// A ToolFailure passes through unchanged.
inline ToolFailure fileFailure(const ToolFailure &failure, const QString &)
{
    return failure;
}

} // namespace orvane::tools
