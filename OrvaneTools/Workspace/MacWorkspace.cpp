#include "OrvaneTools/Workspace/MacWorkspace.h"

namespace orvane::tools {

QCoro::Task<QList<MacApp>> MacWorkspace::findApp(QString)
{
    co_return QList<MacApp> {};
}

QCoro::Task<bool> MacWorkspace::canAskToQuit(MacApp)
{
    co_return true;
}

QCoro::Task<bool> MacWorkspace::isSessionService(MacApp)
{
    co_return false;
}

QCoro::Task<std::optional<QUrl>> MacWorkspace::wallpaper()
{
    co_return std::nullopt;
}

QCoro::Task<MacWorkspace::Outcome> MacWorkspace::setWallpaper(QUrl)
{
    co_return unexpected(WorkspaceFailure { WorkspaceFailure::Kind::featureUnsupported, {} });
}

QCoro::Task<MacWorkspace::Outcome> MacWorkspace::setDefaultBrowser(QUrl)
{
    co_return unexpected(WorkspaceFailure { WorkspaceFailure::Kind::featureUnsupported, {} });
}

} // namespace orvane::tools
