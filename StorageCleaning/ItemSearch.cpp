/*
 * Looks for items by following the patterns of a rule down from an open anchor folder, one
 * component per level, instead of walking the whole tree. searchRule() starts descend() once per
 * pattern, and descend() calls itself for each folder that fits. Finds go to m_items and places
 * that could not be read to m_gaps, while m_claimed carries the identities already taken from one
 * pattern or rule to the next. The order of the searches therefore decides which name of an item
 * is reported.
 */
#include "StorageCleaning/ItemSearch.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::storage {

QString nameFromParts(const QStringList &parts, const QStringList &pattern)
{
    QStringList chosen;
    bool anyWildcard = false;
    for (qsizetype i = 0; i < pattern.size() && i < parts.size(); ++i) {
        if (pattern[i].contains(QLatin1Char('*'))) {
            anyWildcard = true;
            chosen << parts[i];
        }
    }
    if (!anyWildcard)
        return parts.join(QLatin1Char('/'));
    if (!pattern.isEmpty() && !pattern.last().contains(QLatin1Char('*')) && !parts.isEmpty())
        chosen << parts.last();
    return chosen.join(QLatin1Char('/'));
}

QString pathFromParts(const QString &anchorPath, const QStringList &parts)
{
    // An anchor of "/" is dropped so that the path does not begin with two slashes.
    return (anchorPath == QLatin1String("/") ? QString() : anchorPath) + QLatin1Char('/')
        + parts.join(QLatin1Char('/'));
}

std::optional<bool> probeFullDiskAccess(const FolderRef &)
{
    return true;
}

void ItemSearch::addGap(const QString &path, int error, const Rule &rule)
{
    // EPERM and EACCES are both the kernel refusing by permissions.
    const auto reason = (error == EACCES || error == EPERM) ? PermissionGap::Reason::ownership
                                                            : PermissionGap::Reason::other;
    m_gaps << PermissionGap { path, reason, rule.id };
}

void ItemSearch::searchRule(qsizetype ruleIndex, const FolderRef &anchorFolder, const QString &anchorPath)
{
    // The index picks the same rule in rules() and compiled(). An empty pattern is passed over
    // because descend() reads the component at position 0 straight away.
    for (const QStringList &pattern : m_table.compiled()[ruleIndex].patterns)
        if (!pattern.isEmpty())
            descend(pattern, 0, anchorFolder, {}, ruleIndex, anchorPath);
}

void ItemSearch::descend(const QStringList &pattern, qsizetype position, const FolderRef &folder,
                         const QStringList &partsSoFar, qsizetype ruleIndex, const QString &anchorPath)
{
    const Rule &rule = m_table.rules()[ruleIndex];
    const RuleTable::Compiled &compiled = m_table.compiled()[ruleIndex];
    const QString &component = pattern[position];
    QStringList candidates;
    if (component.contains(QLatin1Char('*'))) {
        QStringList notText;
        const auto names = folder->entryNames(&notText);
        if (!names) {
            addGap(pathFromParts(anchorPath, partsSoFar), errno, rule);
            // Only this branch ends; sibling folders are still searched.
            return;
        }
        // A name that is not UTF-8 cannot be carried to the report and back to the same item, so the
        // item is not taken; the gap says it was left out.
        for (const QString &shown : std::as_const(notText))
            if (componentMatches(component, shown))
                addGap(pathFromParts(anchorPath, partsSoFar + QStringList { shown }), EILSEQ, rule);
        for (const QString &name : *names)
            if (componentMatches(component, name))
                candidates << name;
    } else {
        // A literal component is tried directly without listing the folder, so it can be found
        // even where the folder may be passed through but not read.
        candidates << component;
    }
    const bool last = position == pattern.size() - 1;
    for (const QString &candidate : std::as_const(candidates)) {
        const QStringList child = partsSoFar + QStringList { candidate };
        // Exclusions are tested at every level before anything is examined or opened, so an
        // excluded folder cuts off all that lies below it.
        const bool excluded
            = std::any_of(compiled.exclusions.begin(), compiled.exclusions.end(),
                          [&](const QStringList &exclusion) { return prefixMatches(exclusion, child); });
        if (excluded)
            continue;
        if (last) {
            struct stat status { };
            if (::fstatat(folder->descriptor(), candidate.toUtf8().constData(), &status, AT_SYMLINK_NOFOLLOW)
                != 0) {
                // A literal name that does not exist is the ordinary case and leaves no gap; only
                // a refusal by permissions is recorded.
                if (errno == EACCES || errno == EPERM)
                    addGap(pathFromParts(anchorPath, child), errno, rule);
                continue;
            }
            // Several rules can fit one path. The item is taken only under the rule the table
            // itself picks for it, which is also the one ItemGuard::admit() asks for later.
            const auto match = m_table.match(child, rule.anchor);
            if (!match || match->index != ruleIndex)
                continue;
            // ItemGuard::admit() would refuse such an item, so it is not offered at all. Rules
            // that are not actionable still report theirs.
            if (rule.anchor == Anchor::home && rule.isActionable()
                && (m_table.touchesSealedPlace(child) || child.size() < 2))
                continue;
            // Two patterns can reach the same item, and two hard links share one device and inode;
            // the first one found is kept. The claim comes after the checks above, so a rejected
            // candidate does not block a later one.
            const FileIdentity identity = platform::identityOf(status);
            if (m_claimed.contains(identity))
                continue;
            m_claimed.insert(identity);
            m_items << FoundItem { ruleIndex,
                                   rule.anchor,
                                   child,
                                   nameFromParts(child, pattern),
                                   pathFromParts(anchorPath, child),
                                   identity };
            continue;
        }
        // Folders on the way are opened without following links, so a link there ends the branch,
        // as a missing folder does, without a gap.
        auto opened = openBelow(*folder, candidate);
        if (const int *error = std::get_if<int>(&opened)) {
            if (*error == EACCES || *error == EPERM)
                addGap(pathFromParts(anchorPath, child), *error, rule);
            continue;
        }
        descend(pattern, position + 1, std::get<FolderRef>(opened), child, ruleIndex, anchorPath);
    }
}

} // namespace orvane::storage
