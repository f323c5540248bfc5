#include "OrvaneTools/Wording/FileFailure.h"

#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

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

namespace {

// The entry at `relative` inside the item, as the sentences show it. A tree thousands of folders deep
// would give a path of thousands of names: its first and last few and how deep it lies say which one it is.
QString shownEntry(const QString &item, const QByteArray &relative)
{
    constexpr qsizetype kept = 4;
    QStringList names = QFile::decodeName(relative).split(u'/', Qt::SkipEmptyParts);
    const qsizetype depth = names.size();
    if (depth > 3 * kept)
        names = names.mid(0, kept) + QStringList { QStringLiteral("…") } + names.mid(depth - kept);
    QString entry = item;
    if (!names.isEmpty())
        entry += u'/' + names.join(u'/');
    if (depth > 3 * kept)
        entry += QStringLiteral(" (") + QString::number(depth) + QStringLiteral(" folders down)");
    return entry;
}

} // namespace

ToolFailure specialEntryFailure(const QString &item, const QByteArray &relative, mode_t type,
                                const QString &consequence)
{
    const QString what = S_ISSOCK(type)
        ? QStringLiteral("a socket (a running program may be listening there)")
        : S_ISCHR(type) ? QStringLiteral("a character device")
        : S_ISBLK(type) ? QStringLiteral("a block device")
                        : QStringLiteral("a special file");
    return { ToolFailure::Kind::precondition,
             shownEntry(item, relative) + QStringLiteral(" is ") + what
                 + QStringLiteral(", which cannot be copied, so ") + consequence
                 + QStringLiteral(" Tell the user which item it is.") };
}

ToolFailure unreadableFailure(const QString &item, const platform::TreeTrouble &trouble,
                              const QString &consequence)
{
    const QString entry = shownEntry(item, trouble.relative);
    const platform::SystemError error { trouble.error };
    const bool refused = error.code == EACCES || error.code == EPERM;
    return { refused ? ToolFailure::Kind::permission : ToolFailure::Kind::precondition,
             entry + QStringLiteral(" could not be read (") + error.text() + QStringLiteral("), so ")
                 + consequence + QStringLiteral(" Tell the user which item cannot be read.") };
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
