#include "OrvaneTools/Wording/FileFailure.h"

#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <cerrno>

namespace orvane::tools {

ToolFailure fileFailure(const platform::SystemError &error, const QString &action)
{
    using Kind = ToolFailure::Kind;
    const QString start = QStringLiteral("Could not ") + action + QStringLiteral(": ");
    // The error's own words: its description and symbol, as a sentence.
    const QString reason = error.text() + u'.';
    switch (error.code) {
    case EACCES:
    case EPERM:
    case EROFS:
        return { Kind::permission,
                 start + QStringLiteral("this computer did not allow it. ") + reason
                     + QStringLiteral(" Tell the user which item needs permission.") };
    case ENOENT:
        return {
            Kind::notFound,
            start + QStringLiteral("the item is no longer there. List the folder again before retrying.")
        };
    case EEXIST:
    case ENOTEMPTY:
        return { Kind::precondition,
                 start + QStringLiteral("an item with that name is already there. Choose another name.") };
    case ENOSPC:
    case EDQUOT:
        return { Kind::precondition,
                 start + QStringLiteral("the disk is full. Tell the user to free space first.") };
    default:
        return { Kind::transient, start + reason };
    }
}

ToolFailure fileFailure(const WorkspaceFailure &failure, const QString &action)
{
    const QString sentence = QStringLiteral("Could not ") + action
        + (failure.reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + failure.reason);
    // What this desktop cannot do at all will not work on a second try.
    return { failure.kind == WorkspaceFailure::Kind::failed ? ToolFailure::Kind::transient
                                                            : ToolFailure::Kind::precondition,
             sentence };
}

} // namespace orvane::tools
