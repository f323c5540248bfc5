#include "OrvaneSpec/Tools/Scope.h"

namespace orvane {

Scope::Scope(QUrl home_, QList<QUrl> roots_, QList<QUrl> protectedFolders_, QUrl holding_,
             std::optional<Trash> trash_)
    : home(std::move(home_))
    , roots(std::move(roots_))
    , protectedFolders(std::move(protectedFolders_))
    , holding(std::move(holding_))
    , trash(trash_ ? std::move(*trash_) : Trash(StandInTrash { defaultTrashFolder(holding) }))
{
}

QUrl Scope::defaultTrashFolder(const QUrl &holding)
{
    // A folder URL ends in "/", as the holding URL with "Trash" appended as a folder would.
    QString path = holding.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    QUrl folder = holding;
    folder.setPath(path + QStringLiteral("/Trash/"));
    return folder;
}

} // namespace orvane
