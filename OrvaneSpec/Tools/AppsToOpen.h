// The desktop's apps for a file or a link, as the design system's views ask for them (the Open With
// submenu, a reply card's app icon). The desktop workspace of the tools implements it; a shell hands one
// down to its views (`design::WorkspaceValue`), so the views never reach the workspace itself.
#pragma once

#include <QCoroTask>
#include <QList>
#include <QUrl>

#include <optional>

namespace orvane {

class AppsToOpen {
public:
    virtual ~AppsToOpen() = default;

    virtual QCoro::Task<std::optional<QUrl>> defaultAppForFile(QUrl file) = 0;
    // Every app that can open the file or link, in the desktop's order.
    virtual QCoro::Task<QList<QUrl>> appsToOpen(QUrl fileOrLink) = 0;
    virtual QCoro::Task<std::optional<QUrl>> defaultAppForLink(QUrl link) = 0;
};

} // namespace orvane
