// Admitting one storage item again, from scratch, just before it is removed or set aside: the rule must
// still be one Orvane acts on, the place one that rule produces and not a sealed one, every folder on the
// way opened without following a link, the item the very file or folder that was measured, on the home
// folder's disk, and its real location read back from the open descriptors still a place of the rule.
#pragma once

#include "StorageCleaning/Folder.h"
#include "StorageCleaning/Rules.h"
#include "StorageCleaning/TreeSizer.h"

#include <QString>

#include <sys/stat.h>
#include <variant>

namespace orvane::storage {

class ItemGuard {
public:
    struct Admitted {
        Rule rule;
        FolderRef parent;
        QString name;
        FolderRef folder; // null for a file item
        struct stat status { };
    };

    struct Refusal {
        QString reason;
        bool isLasting = false;
        bool operator==(const Refusal &) const = default;
    };

    ItemGuard(const RuleTable &table, QString home)
        : m_table(table)
        , m_home(std::move(home))
    {
    }

    std::variant<Admitted, Refusal> admit(const QString &ruleID, const QStringList &parts,
                                          const ItemFacts &facts) const;

private:
    bool locationFits(const std::optional<QString> &folderPath, const QStringList &extra,
                      const Rule &rule) const;

    const RuleTable &m_table;
    QString m_home;
};

} // namespace orvane::storage
