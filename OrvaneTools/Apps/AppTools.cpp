/*
 * Builds the specs and changes shared by the app tools, and implements listing the running apps,
 * listing the installed apps and opening an app. Each tool checks its call against its own spec
 * first, both when planning and when running, and asks the workspace only after that. The listing
 * tools plan no changes and return the same apps as digest, detail and JSON data. OpenAppTool
 * sends both plan and run through target, so the two follow the same rules for picking the app.
 * Failures travel back as the error of the Expected and end the call at once.
 */
#include "OrvaneTools/Apps/AppTools.h"

#include "OrvaneTools/Apps/AppResolution.h"
#include "OrvaneTools/Apps/AppToolParts.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Wording/FileFailure.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QUuid>

namespace orvane::tools {

namespace appTools {

// Sets only what the app tools vary or share; every other field keeps the default of ToolSpec. The
// text pointers are read as UTF-8, but the name as Latin-1, so tool names should stay plain ASCII.
ToolSpec spec(const char *name, const char *phrase, const char *title, QList<ToolParameter> parameters,
              QSet<Effect> effects, RiskTier tier, QStringList cues)
{
    ToolSpec made;
    made.name = QString::fromLatin1(name);
    made.domain = QStringLiteral("apps");
    made.phrase = QString::fromUtf8(phrase);
    made.title = QString::fromUtf8(title);
    made.parameters = std::move(parameters);
    made.effects = std::move(effects);
    made.tier = tier;
    made.output = Provenance::personal;
    made.cues = std::move(cues);
    return made;
}

ToolParameter parameter(const char *name, const char *phrase, ParameterRole role, bool optional, bool list)
{
    ToolParameter made;
    made.name = QString::fromLatin1(name);
    made.phrase = QString::fromUtf8(phrase);
    made.role = role;
    made.isOptional = optional;
    made.isList = list;
    return made;
}

// Fails with the error of Arguments::make when the call doesn't fit the spec, and otherwise with
// whatever requiredText reports for "app". The spec passed in must therefore declare a parameter
// of that name.
Expected<QString, ToolFailure> appArgument(const ToolCall &call, const ToolSpec &spec)
{
    const auto arguments = Arguments::make(call, spec);
    if (!arguments)
        return unexpected(arguments.error());
    return arguments->requiredText(QStringLiteral("app"));
}

Change change(Change::Kind kind, const QUrl &location, QString summary)
{
    Change made;
    // Each call makes a fresh id, so the change a tool plans and the change it later reports have
    // different ids even when path and summary agree.
    made.id = QUuid::createUuid();
    made.kind = kind;
    // A URL that is not a local file still gives its path part, without scheme or host.
    made.path = location.isLocalFile() ? location.toLocalFile() : location.path();
    made.summary = std::move(summary);
    return made;
}

} // namespace appTools

namespace {

using Kind = ToolFailure::Kind;

// Names another tool by the exact string in its spec below; renaming that tool means changing this
// sentence too.
const QString installedAppsHint
    = QStringLiteral("Use list_installed_apps to see the names of the apps on this computer.");

QString appLocationPath(const MacApp &app)
{
    return app.location.isLocalFile() ? app.location.toLocalFile() : app.location.path();
}

// The "bundle" key is written even for an app without an identifier, with a default JSONValue, so
// readers find the same keys for each app. The flags are added only on request because they
// describe a running app.
JSONValue appObject(const MacApp &app, bool withFlags)
{
    QList<std::pair<QString, JSONValue>> pairs {
        { QStringLiteral("name"), app.name },
        { QStringLiteral("bundle"), app.bundleIdentifier ? JSONValue(*app.bundleIdentifier) : JSONValue() },
        { QStringLiteral("path"), appLocationPath(app) },
    };
    if (withFlags) {
        pairs.append({ QStringLiteral("front"), app.isFrontmost });
        pairs.append({ QStringLiteral("hidden"), app.isHidden });
    }
    return JSONValue::fromPairs(pairs);
}

// "total" is taken from the list itself, so it agrees with the number of objects, and an empty
// list gives 0 with an empty array.
JSONValue appListing(const QList<MacApp> &apps, bool withFlags)
{
    JSONValue::Array objects;
    for (const MacApp &app : apps)
        objects.append(appObject(app, withFlags));
    return JSONValue::fromPairs({ { QStringLiteral("total"), JSONValue::integer(apps.size()) },
                                  { QStringLiteral("apps"), JSONValue(std::move(objects)) } });
}

// "3 apps are" or "1 app is".
QString appsAre(qsizetype count)
{
    // Only exactly one takes the singular; zero reads as "0 apps are".
    return groupedNumber(count) + (count == 1 ? QStringLiteral(" app is") : QStringLiteral(" apps are"));
}

} // namespace

// ---- list_running_apps and list_installed_apps ------------------------------------------------------

ListRunningAppsTool::ListRunningAppsTool(std::shared_ptr<MacWorkspace> workspace)
    : m_spec(appTools::spec("list_running_apps", "List the apps that are open right now.",
                            "See which apps are open", {}, { Effect::reads }, RiskTier::read))
    , m_workspace(std::move(workspace))
{
}

// Reading changes nothing, so the plan is an empty list, but bad arguments already fail here
// rather than at the run.
QCoro::Task<Expected<QList<Change>, ToolError>> ListRunningAppsTool::planCall(ToolCall call, ToolContext)
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    co_return QList<Change> {};
}

QCoro::Task<Expected<ToolResult, ToolError>> ListRunningAppsTool::runCall(ToolCall call, ToolContext)
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    QList<MacApp> apps = co_await m_workspace->runningApps();
    // Sorting comes before anything is built, so data, digest and detail all show the apps in one
    // order.
    sortApps(apps);
    ToolResult result;
    result.data = appListing(apps, true);
    result.count = apps.size();
    // Data and count are already set at this point, so an empty result still carries a total of 0;
    // only the sentence differs and detail stays unset.
    if (apps.isEmpty()) {
        result.digest = QStringLiteral("No apps with a Dock icon are open.");
        co_return result;
    }
    QStringList names;
    QStringList lines;
    // Points into apps, so the list must not be changed between the loop and the digest. The loop
    // goes through std::as_const, which keeps it from detaching the list.
    const MacApp *front = nullptr;
    for (const MacApp &app : std::as_const(apps)) {
        names.append(app.name);
        if (app.isFrontmost && !front)
            front = &app;
        // Being in front wins over being hidden if an app reports both.
        lines.append(app.name
                     + (app.isFrontmost    ? QStringLiteral(" \u2014 in front")
                            : app.isHidden ? QStringLiteral(" \u2014 hidden")
                                           : QString()));
    }
    // With Files and Firefox open and Firefox in front, the digest reads "2 apps are open: " with
    // the names, then " Firefox is in front."
    result.digest = appsAre(apps.size()) + QStringLiteral(" open: ") + nameList(names, 30) + u'.';
    if (front)
        result.digest += u' ' + front->name + QStringLiteral(" is in front.");
    result.detail = lines.join(u'\n');
    co_return result;
}

ListInstalledAppsTool::ListInstalledAppsTool(std::shared_ptr<MacWorkspace> workspace)
    : m_spec(appTools::spec("list_installed_apps", "List the apps installed on this computer.",
                            "See which apps are installed", {}, { Effect::reads }, RiskTier::read))
    , m_workspace(std::move(workspace))
{
}

QCoro::Task<Expected<QList<Change>, ToolError>> ListInstalledAppsTool::planCall(ToolCall call, ToolContext)
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    co_return QList<Change> {};
}

QCoro::Task<Expected<ToolResult, ToolError>> ListInstalledAppsTool::runCall(ToolCall call, ToolContext)
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    const QList<MacApp> apps = co_await m_workspace->installedApps();
    QStringList added;
    QStringList system;
    // The condition selects one of the two lists by reference and appends to it. Only
    // AppPlace::system counts as the system's own; an entry under "/usr/local/share/applications/"
    // is shared and so goes to the added ones.
    for (const MacApp &app : apps)
        (appPlace(app.location) == AppPlace::system ? system : added).append(app.name);
    QStringList lines;
    // A group without apps gets no line, so detail is empty when nothing is installed.
    if (!added.isEmpty())
        lines.append(QStringLiteral("Added by the user: ") + added.join(QStringLiteral(", ")));
    if (!system.isEmpty())
        lines.append(QStringLiteral("From the system's packages: ") + system.join(QStringLiteral(", ")));
    ToolResult result;
    // For 42 apps of which 12 were added: "42 apps are installed: 12 apps added by the user and 30
    // that came with the system's packages."
    result.digest = appsAre(apps.size()) + QStringLiteral(" installed: ") + groupedNumber(added.size())
        + (added.size() == 1 ? QStringLiteral(" app") : QStringLiteral(" apps"))
        + QStringLiteral(" added by the user and ") + QString::number(system.size())
        + QStringLiteral(" that came with the system's packages.");
    result.detail = lines.join(u'\n');
    // Front and hidden are left out, as this list is about what is installed, not what is running.
    result.data = appListing(apps, false);
    result.count = apps.size();
    co_return result;
}

// ---- open_app -------------------------------------------------------------------------------------

OpenAppTool::OpenAppTool(std::shared_ptr<MacWorkspace> workspace)
    : m_spec(appTools::spec("open_app", "Open an app, or bring it to the front if it is already open.",
                            "Open an app",
                            { appTools::parameter("app", "The app's name, e.g. Safari", ParameterRole::app) },
                            { Effect::controls }, RiskTier::reversibleWrite))
    , m_workspace(std::move(workspace))
{
}

// Takes the call by value so that it lives in the coroutine's own frame while the workspace is
// awaited.
QCoro::Task<Expected<MacApp, ToolFailure>> OpenAppTool::target(ToolCall call)
{
    const auto name = appTools::appArgument(call, m_spec);
    if (!name)
        co_return unexpected(name.error());
    // Both lists are needed: an open app may not be among the installed ones, and an installed one
    // may not be open. An app in both appears twice, and preferredApp then takes the running
    // entry, whose processIdentifier decides the wording in plan and run.
    QList<MacApp> candidates = co_await m_workspace->runningApps();
    const QList<MacApp> installed = co_await m_workspace->installedApps();
    candidates += installed;
    co_return resolveAppName(*name, candidates, installedAppsHint);
}

QCoro::Task<Expected<QList<Change>, ToolError>> OpenAppTool::planCall(ToolCall call, ToolContext)
{
    const auto app = co_await target(std::move(call));
    if (!app)
        co_return unexpected(app.error());
    // A set processIdentifier means the chosen entry is running, so the user is told it comes
    // forward instead of being opened.
    const QString summary = app->processIdentifier
        ? QString(QStringLiteral("Bring ") + app->name + QStringLiteral(" to the front"))
        : QString(QStringLiteral("Open ") + app->name);
    co_return QList<Change> { appTools::change(Change::Kind::launched, app->location, summary) };
}

QCoro::Task<Expected<ToolResult, ToolError>> OpenAppTool::runCall(ToolCall call, ToolContext)
{
    // The app may have started or quit since the plan, so the sentence reported here can differ
    // from the planned one.
    const auto app = co_await target(std::move(call));
    if (!app)
        co_return unexpected(app.error());
    // The app entry was read before this call, so its processIdentifier still tells the state
    // before opening, which the summary below relies on.
    const MacWorkspace::Outcome opened = co_await m_workspace->open(app->location);
    if (!opened)
        co_return unexpected(fileFailure(opened.error(), QStringLiteral("open ") + app->name));
    // The workspace answers success for a running app only once it has come forward.
    const QString summary = app->processIdentifier
        ? QString(QStringLiteral("Brought ") + app->name + QStringLiteral(" to the front"))
        : QString(QStringLiteral("Opened ") + app->name);
    ToolResult result;
    result.digest = summary + u'.';
    // The reported change describes the app's location, as the planned one did, but in the past
    // tense.
    result.changes = { appTools::change(Change::Kind::launched, app->location, summary) };
    co_return result;
}

} // namespace orvane::tools
