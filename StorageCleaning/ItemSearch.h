// Finding each rule's items below its anchor folder: the compiled patterns are followed component by
// component relative to open descriptors, never through a link; every item goes to the first rule in
// table order that reaches it, and every place that cannot be read becomes a permission gap.
#pragma once

#include "StorageCleaning/Folder.h"
#include "StorageCleaning/Rules.h"
#include "StorageCleaning/StorageReport.h"

#include <QSet>

namespace orvane::storage {

struct FoundItem {
    qint64 ruleIndex = 0;
    Anchor anchor = Anchor::home;
    QStringList parts;
    QString name;
    QString path;
    FileIdentity identity;
    bool operator==(const FoundItem &) const = default;
};

class ItemSearch {
public:
    ItemSearch(const RuleTable &table, QSet<FileIdentity> claimed = {})
        : m_table(table)
        , m_claimed(std::move(claimed))
    {
    }

    void searchRule(qsizetype ruleIndex, const FolderRef &anchorFolder, const QString &anchorPath);

    const QList<FoundItem> &items() const { return m_items; }
    const QList<PermissionGap> &gaps() const { return m_gaps; }
    const QSet<FileIdentity> &claimed() const { return m_claimed; }

private:
    void descend(const QStringList &pattern, qsizetype position, const FolderRef &folder,
                 const QStringList &partsSoFar, qsizetype ruleIndex, const QString &anchorPath);
    void addGap(const QString &path, int error, const Rule &rule);

    const RuleTable &m_table;
    QList<FoundItem> m_items;
    QList<PermissionGap> m_gaps;
    QSet<FileIdentity> m_claimed;
};

QString nameFromParts(const QStringList &parts, const QStringList &pattern);
QString pathFromParts(const QString &anchorPath, const QStringList &parts);
// Linux has no privacy protection that Full Disk Access opens: the probe answers allowed.
std::optional<bool> probeFullDiskAccess(const FolderRef &home);

} // namespace orvane::storage
