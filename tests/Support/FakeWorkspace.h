// A desktop workspace that opens nothing: it answers from what the test sets and keeps every act
// asked of it, in order. Quitting an app ends it (it leaves `running`) unless the test keeps it open.
#pragma once

#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QSet>
#include <QStringList>

namespace orvane::testing {

class FakeWorkspace final : public tools::MacWorkspace {
public:
    QStringList acts; // "launch PATH", "open PATH with APP|default", "reveal PATH,PATH", "maps LINK", …
    std::optional<QUrl> defaultApp;
    QList<QUrl> offered;
    std::optional<QUrl> browser;
    std::optional<tools::WorkspaceFailure> failure; // every opening fails with it when set
    QList<tools::MacApp> running;
    QList<tools::MacApp> installed;
    QSet<QString> staysOpen; // names of apps that do not go when asked to quit
    QSet<QString> cannotAsk; // names of apps this desktop cannot ask to quit
    QSet<QString> sessionServices; // names of apps whose process is a session service
    int appReadings = 0; // how often the running or the installed apps were read

    QCoro::Task<QList<tools::MacApp>> runningApps() override
    {
        ++appReadings;
        QList<tools::MacApp> copy = running;
        co_return copy;
    }
    QCoro::Task<QList<tools::MacApp>> installedApps() override
    {
        ++appReadings;
        QList<tools::MacApp> copy = installed;
        co_return copy;
    }
    QCoro::Task<Outcome> open(QUrl app) override { co_return act(QStringLiteral("launch ") + app.path()); }
    QCoro::Task<Outcome> open(QUrl file, std::optional<QUrl> app) override
    {
        co_return act(QStringLiteral("open ") + file.path() + QStringLiteral(" with ")
                      + (app ? app->path() : QStringLiteral("default")));
    }
    QCoro::Task<std::optional<QUrl>> defaultAppForFile(QUrl) override
    {
        std::optional<QUrl> copy = defaultApp;
        co_return copy;
    }
    QCoro::Task<QList<QUrl>> appsToOpen(QUrl) override
    {
        QList<QUrl> copy = offered;
        co_return copy;
    }
    QCoro::Task<void> revealInFinder(QList<QUrl> items) override
    {
        QStringList paths;
        for (const QUrl &item : items)
            paths.append(item.path());
        acts.append(QStringLiteral("reveal ") + paths.join(u','));
        co_return;
    }
    QCoro::Task<bool> quit(tools::MacApp app) override
    {
        acts.append(QStringLiteral("quit ") + app.name);
        if (staysOpen.contains(app.name))
            co_return false;
        running.removeAll(app);
        co_return true;
    }
    QCoro::Task<bool> canAskToQuit(tools::MacApp app) override { co_return !cannotAsk.contains(app.name); }
    QCoro::Task<bool> isSessionService(tools::MacApp app) override
    {
        co_return sessionServices.contains(app.name);
    }
    QCoro::Task<std::optional<QUrl>> defaultAppForLink(QUrl) override
    {
        std::optional<QUrl> copy = browser;
        co_return copy;
    }
    QCoro::Task<Outcome> openSettingsLink(QUrl link) override { co_return act("settings ", link); }
    QCoro::Task<std::optional<QSet<QString>>> settingsExtensions() override { co_return std::nullopt; }
    QCoro::Task<Outcome> openMapsLink(QUrl link) override { co_return act("maps ", link); }
    QCoro::Task<Outcome> openWebPage(QUrl link) override { co_return act("page ", link); }
    QCoro::Task<Outcome> openWebSearch(QUrl link) override { co_return act("search ", link); }
    QCoro::Task<Outcome> openSupportMail(QUrl link) override { co_return act("mail ", link); }
    QCoro::Task<Outcome> openInBackground(QUrl app) override { co_return act("background ", app); }

private:
    Outcome act(const char *kind, const QUrl &link)
    {
        return act(QString::fromLatin1(kind) + QString::fromLatin1(link.toEncoded()));
    }
    Outcome act(const QString &text)
    {
        acts.append(text);
        if (failure)
            return unexpected(*failure);
        return Done {};
    }
};

} // namespace orvane::testing
