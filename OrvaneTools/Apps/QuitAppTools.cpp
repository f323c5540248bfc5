/*
 * Quits open apps through the workspace, one at a time, after turning away apps that belong to the
 * system, the running process itself and apps the desktop cannot ask. Both tools have the same
 * shape: a target step reads the argument, lists the running apps, resolves the names and checks
 * for refusals, and planning and running both go through it. A run therefore repeats the checks on
 * the apps open at that moment instead of relying on the plan. Failures travel back as values, and
 * with several names no app is asked to quit until each one has passed.
 */
#include "OrvaneSpec/Health/LoadPlan.h"
#include "OrvaneTools/Apps/AppResolution.h"
#include "OrvaneTools/Apps/AppToolParts.h"
#include "OrvaneTools/Apps/AppTools.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QCoreApplication>

namespace orvane::tools {

namespace {

using Kind = ToolFailure::Kind;

// "It may not be open. " and the open apps, closing a not-found sentence.
QString openAppsHint(const QList<MacApp> &running)
{
    QStringList names;
    for (const MacApp &app : running)
        names.append(app.name);
    // Sorted so that the sentence does not depend on the order in which the workspace lists the
    // apps.
    sortInTextOrder(names);
    return QStringLiteral("It may not be open. ")
        + (names.isEmpty() ? QStringLiteral("No apps are open.")
                           : QString(QStringLiteral("The open apps are: ") + nameList(names, 20) + u'.'));
}

// Why the app is not to be quit, in the short sentence of quit_apps; the long sentence of quit_app
// adds what to do instead. Nothing when it may be asked.
QCoro::Task<std::optional<ToolFailure>> quitRefusal(MacWorkspace &workspace, const MacApp &app, bool longForm)
{
    // The identifier is lowercased before the lookup, so the set must hold lowercase entries. An
    // app without an identifier cannot match here and is left to the session service question
    // below.
    bool partOfSystem
        = app.bundleIdentifier && LoadPlan::systemBundles().contains(app.bundleIdentifier->toLower());
    // The workspace is asked only when the fixed set has not already decided.
    if (!partOfSystem)
        partOfSystem = co_await workspace.isSessionService(app);
    if (partOfSystem)
        co_return ToolFailure {
            Kind::refused,
            app.name + QStringLiteral(" is part of the system and is not quit by Orvane.")
                + (longForm ? QStringLiteral(" Close its windows instead, or tell the user.") : QString())
        };
    // Quitting this process would end the run before it could report. An app without a process
    // identifier passes this check.
    if (app.processIdentifier && *app.processIdentifier == QCoreApplication::applicationPid())
        co_return ToolFailure {
            Kind::refused,
            app.name + QStringLiteral(" is the app doing this work, so it does not quit itself.")
                + (longForm ? QStringLiteral(" Tell the user to quit it from its menu.") : QString())
        };
    // A desktop that cannot ask the app's windows to close would leave "was asked to quit" untrue.
    const bool canAsk = co_await workspace.canAskToQuit(app);
    if (!canAsk)
        co_return ToolFailure { Kind::precondition,
                                app.name + QStringLiteral(" cannot be asked to quit on this desktop")
                                    + (longForm
                                           ? QStringLiteral(", so it was left open. Tell the user to quit "
                                                            "it from its own menu.")
                                           : QStringLiteral(".")) };
    // An empty optional means the app may be asked to quit; callers treat a value as the reason to
    // stop.
    co_return std::nullopt;
}

// Plan and result both build their entries here, so a change that was announced and the same
// change once done read alike.
Change quitChange(const MacApp &app)
{
    return appTools::change(Change::Kind::quit, app.location, QStringLiteral("Quit ") + app.name);
}

} // namespace

// ---- quit_app -------------------------------------------------------------------------------------

QuitAppTool::QuitAppTool(std::shared_ptr<MacWorkspace> workspace)
    : m_spec(appTools::spec(
        "quit_app", "Quit an app that is open. The app may first ask the user about unsaved changes.",
        "Quit an app",
        { appTools::parameter("app", "The name of the open app to quit, e.g. Safari", ParameterRole::app) },
        { Effect::controls }, RiskTier::destructive))
    , m_workspace(std::move(workspace))
{
}

// Shared by planCall and runCall. The steps go from cheap to costly: a bad argument ends the call
// before the workspace is asked for its apps, and the refusal checks need the resolved app.
QCoro::Task<Expected<MacApp, ToolFailure>> QuitAppTool::target(ToolCall call)
{
    const auto name = appTools::appArgument(call, m_spec);
    if (!name)
        co_return unexpected(name.error());
    const QList<MacApp> running = co_await m_workspace->runningApps();
    // The hint is built from the same list the name is resolved against, so a not-found sentence
    // names the apps that were really searched.
    const auto app = resolveAppName(*name, running, openAppsHint(running));
    if (!app)
        co_return unexpected(app.error());
    const auto refusal = co_await quitRefusal(*m_workspace, *app, true);
    if (refusal)
        co_return unexpected(*refusal);
    co_return *app;
}

QCoro::Task<Expected<QList<Change>, ToolError>> QuitAppTool::planCall(ToolCall call, ToolContext)
{
    const auto app = co_await target(std::move(call));
    if (!app)
        co_return unexpected(app.error());
    co_return QList<Change> { quitChange(*app) };
}

QCoro::Task<Expected<ToolResult, ToolError>> QuitAppTool::runCall(ToolCall call, ToolContext)
{
    // Resolved anew, not taken from the plan: the app may have closed since then, and that has to
    // end as a not-found failure.
    const auto app = co_await target(std::move(call));
    if (!app)
        co_return unexpected(app.error());
    // False means the app is still open after being asked. That becomes a failure, with no change
    // reported, because nothing has been quit yet.
    const bool gone = co_await m_workspace->quit(*app);
    if (!gone)
        co_return unexpected(ToolFailure {
            Kind::precondition,
            app->name
                + QStringLiteral(" was asked to quit but is still open. It is probably asking the user about "
                                 "unsaved changes. Tell the user; do not try again.") });
    ToolResult result;
    result.digest = QStringLiteral("Quit ") + app->name + u'.';
    result.changes = { quitChange(*app) };
    co_return result;
}

// ---- quit_apps ------------------------------------------------------------------------------------

QuitAppsTool::QuitAppsTool(std::shared_ptr<MacWorkspace> workspace)
    : m_spec(
        appTools::spec("quit_apps",
                       "Quit several open apps at once, each the way its own Quit command does. Each app "
                       "may first ask the user about unsaved changes.",
                       "Quit apps",
                       { appTools::parameter("apps", "The open apps to quit, by name, e.g. Safari",
                                             ParameterRole::app, false, true) },
                       { Effect::controls }, RiskTier::destructive,
                       { QStringLiteral("all"), QStringLiteral("everything"), QStringLiteral("every") }))
    , m_workspace(std::move(workspace))
{
}

// Gives the apps in the order they were named, or the first failure met. One unknown or refused
// name fails the whole call, so a run never quits half a list because of a bad name.
QCoro::Task<Expected<QList<MacApp>, ToolFailure>> QuitAppsTool::targets(ToolCall call)
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    // A wrong argument and an absent one both arrive as errors here; comparing with the error for
    // a missing argument tells them apart.
    const auto names = arguments->textList(QStringLiteral("apps"));
    if (!names) {
        // No names at all (nothing given, or only blanks) gets this tool's own sentence.
        if (names.error() == arguments->missing(QStringLiteral("apps")))
            co_return unexpected(ToolFailure {
                Kind::invalid,
                QStringLiteral("No app was named. Give the open apps' names, such as Firefox.") });
        co_return unexpected(names.error());
    }
    // One listing and one hint serve all the names, so they are resolved against the same set of
    // apps.
    const QList<MacApp> running = co_await m_workspace->runningApps();
    const QString hint = openAppsHint(running);
    QList<MacApp> taken;
    for (const QString &name : *names) {
        const auto app = resolveAppName(name, running, hint);
        if (!app)
            co_return unexpected(app.error());
        const std::optional<ToolFailure> refusal = co_await quitRefusal(*m_workspace, *app, false);
        if (refusal)
            co_return unexpected(*refusal);
        // Two given names may resolve to one app. If both lead to Safari, the list holds it once,
        // so it is planned once and asked once. Apps are compared by name.
        if (std::none_of(taken.cbegin(), taken.cend(), [&](const MacApp &t) { return t.name == app->name; }))
            taken.append(*app);
    }
    co_return taken;
}

QCoro::Task<Expected<QList<Change>, ToolError>> QuitAppsTool::planCall(ToolCall call, ToolContext)
{
    const auto apps = co_await targets(std::move(call));
    if (!apps)
        co_return unexpected(apps.error());
    QList<Change> changes;
    for (const MacApp &app : *apps)
        changes.append(quitChange(app));
    co_return changes;
}

QCoro::Task<Expected<ToolResult, ToolError>> QuitAppsTool::runCall(ToolCall call, ToolContext)
{
    const auto apps = co_await targets(std::move(call));
    if (!apps)
        co_return unexpected(apps.error());
    ToolResult result;
    QStringList quit;
    QStringList stillOpen;
    // The apps are asked in turn, each answer awaited before the next request. Each app ends up in
    // exactly one of the two lists, and one that stays open does not stop the rest.
    for (const MacApp &app : *apps) {
        const bool gone = co_await m_workspace->quit(app);
        if (gone) {
            quit.append(app.name);
            // Recorded only after the app has gone, so the result's changes leave out apps that
            // are still open.
            result.changes.append(quitChange(app));
        } else {
            stillOpen.append(app.name);
        }
    }
    // With nothing quit there is no change to report, so the call fails. A single app that did
    // quit is enough to make it a success.
    if (quit.isEmpty())
        co_return unexpected(ToolFailure {
            Kind::precondition,
            nameList(stillOpen, 8)
                + QStringLiteral(" were asked to quit but are still open. They are probably asking the user "
                                 "about unsaved changes. Tell the user; do not try again.") });
    result.digest = QStringLiteral("Quit ") + nameList(quit) + u'.';
    // A partial success names the rest in the same digest. If Mail quits and Safari stays, it
    // reads "Quit Mail. Safari is still open: it's probably asking about unsaved work."
    if (!stillOpen.isEmpty()) {
        const bool one = stillOpen.size() == 1;
        result.digest += u' ' + nameList(stillOpen) + (one ? QStringLiteral(" is") : QStringLiteral(" are"))
            + QStringLiteral(" still open: ") + (one ? QStringLiteral("it's") : QStringLiteral("they're"))
            + QStringLiteral(" probably asking about unsaved work.");
    }
    co_return result;
}

} // namespace orvane::tools
