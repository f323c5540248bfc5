/*
 * Opens one file in a named app or in the file's usual one. Control runs through target for both
 * plan and run: it checks the file, finds the app and fills a Target with everything the two need
 * for their wording and the hand-over. The file checks come first and go through offloadTask
 * because they read the disk; the workspace is asked about apps only once they pass. planCall then
 * only describes the change, while runCall performs it.
 */
#include "OrvaneCore/NameParts.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/Apps/AppResolution.h"
#include "OrvaneTools/Apps/AppToolParts.h"
#include "OrvaneTools/Apps/AppTools.h"
#include "OrvaneTools/Files/FileFacts.h"
#include "OrvaneTools/Files/HandOver.h"
#include "OrvaneTools/Files/LocalOnly.h"
#include "OrvaneTools/Files/PathDoor.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Wording/FileFailure.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"
#include "Platform/FileNames.h"
#include "Platform/Paths.h"

#include <QFileInfo>

namespace orvane::tools {

namespace {

using Kind = ToolFailure::Kind;

// What the checks pass on to target. It holds plain values and no reference to the PathDoor, which
// ends with the check.
struct CheckedFile {
    QString path;
    bool isPackage = false;
    QString shown;
};

// The checks before anything is handed to another app: an allowed existing item, a document rather
// than a folder, on this machine, and neither a program nor a way onto the web. Reads the disk.
Expected<CheckedFile, ToolFailure> checkFileToOpen(const QString &text, const Scope &scope,
                                                   const CloudFiles &cloud)
{
    const PathDoor door(scope);
    // Folders are let through here because a package is a folder on disk; the next step sorts out
    // the ordinary ones.
    const auto item = door.existingItem(text, PathDoor::Want::fileOrFolder);
    if (!item)
        return unexpected(item.error());
    const QString shown = door.shownPath(item->path);
    bool isPackage = false;
    if (item->isFolder) {
        const std::optional<FileFacts> facts = FileFacts::read(item->path);
        // Facts that cannot be read count as not a package, so such a folder is refused.
        isPackage = facts && facts->isPackage;
        if (!isPackage) {
            const QString note = door.folderNote(item->path);
            return unexpected(ToolFailure { Kind::invalid,
                                            shown + QStringLiteral(" is a folder, not a file. ")
                                                + (note.isEmpty() ? QString() : note + u' ')
                                                + QStringLiteral("To show a folder, use "
                                                                 "reveal_in_finder.") });
        }
    }
    // This stands before the steps that look at the file's type and beginning, so an item not held
    // on this machine is turned away before they touch it.
    const auto local = requireLocal(*item, door, QStringLiteral("Opening"), cloud);
    if (!local)
        return unexpected(local.error());
    // The risk is looked for from the cheapest sign to the dearest: the name, then the type, then
    // the file itself. The first one found settles it, and an empty optional means none so far.
    std::optional<handOver::Risk> risk = handOver::kindOfName(QFileInfo(item->path).fileName());
    if (!risk) {
        // When the facts or the type are unavailable, risk stays empty and the next check still
        // applies.
        const std::optional<FileFacts> facts = FileFacts::read(item->path);
        if (facts && facts->type)
            risk = handOver::kindOf(*facts->type);
    }
    // A program whatever its name: an executable file that begins as programs and scripts do.
    if (!risk && !isPackage && handOver::isRiskyToHandOver(item->path))
        risk = handOver::Risk::runsCode;
    // An empty optional equals neither risk, so a file without one passes both refusals and
    // reaches the return.
    if (risk == handOver::Risk::runsCode)
        return unexpected(ToolFailure {
            Kind::refused,
            shown
                + QStringLiteral(
                    " is a program or a script, not a document: opening it would run it. Orvane "
                    "does not start programs it finds in folders. Tell the user; reveal_in_finder "
                    "shows where it is.") });
    if (risk == handOver::Risk::opensWeb)
        return unexpected(ToolFailure {
            Kind::refused,
            shown
                + QStringLiteral(
                    " is a web page or a link to one. Opening it would make an app load a web "
                    "address, a request Orvane caused that no network ledger shows, so it was not "
                    "opened. Tell the user they can open it themselves; reveal_in_finder shows "
                    "where it is.") });
    return CheckedFile { item->path, isPackage, shown };
}

QUrl fileAddress(const QString &path, bool isFolder)
{
    QUrl url = QUrl::fromLocalFile(path);
    if (isFolder && !url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

} // namespace

// The "app" parameter is the only optional one; leaving it out leads target to the file's usual
// app.
OpenFileWithAppTool::OpenFileWithAppTool(std::shared_ptr<MacWorkspace> workspace, CloudFiles cloud)
    : m_spec(appTools::spec(
        "open_file_with_app", "Open one file in an app.", "Open a file in an app",
        { appTools::parameter("path",
                              "The file to open, as a path ending in its file name, e.g. Documents/notes.txt",
                              ParameterRole::existingFile),
          appTools::parameter(
              "app", "The name of the app to open it in, e.g. Preview. Leave out to use the file's usual app",
              ParameterRole::app, true) },
        { Effect::reads, Effect::controls }, RiskTier::reversibleWrite))
    , m_workspace(std::move(workspace))
    , m_cloud(std::move(cloud))
{
}

// Returns a Target with path, app and app name filled in, or the first failure met. The order
// matters: a refused file ends the call before the app's name is even read, so the user hears
// about the file first.
QCoro::Task<Expected<OpenFileWithAppTool::Target, ToolFailure>>
OpenFileWithAppTool::target(ToolCall call, ToolContext context)
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    const auto path = arguments->requiredText(QStringLiteral("path"));
    if (!path)
        co_return unexpected(path.error());
    // The lambda captures copies of the text, the scope and the cloud settings, so the check
    // depends on nothing in this coroutine or the tool while it runs.
    auto checking
        = offloadTask(Quality::userInitiated, [text = *path, scope = context.scope, cloud = m_cloud] {
              return checkFileToOpen(text, scope, cloud);
          });
    const auto checked = co_await std::move(checking);
    if (!checked)
        co_return unexpected(checked.error());
    // Two layers: the outer one fails when the argument cannot be read, the inner one is empty
    // when no app was named. Hence the double dereference further down.
    const auto named = arguments->text(QStringLiteral("app"));
    if (!named)
        co_return unexpected(named.error());
    const QUrl file = fileAddress(checked->path, checked->isPackage);
    const QString fileName = QFileInfo(checked->path).fileName();
    // App and app name start empty; each path that returns the target sets both first.
    Target target { checked->path, checked->isPackage, checked->shown, {}, {} };
    if (*named) {
        // Running apps join the installed ones, so an open app can be named even if it is not in
        // the installed list.
        QList<MacApp> candidates = co_await m_workspace->runningApps();
        const QList<MacApp> installed = co_await m_workspace->installedApps();
        candidates += installed;
        const auto app
            = resolveAppName(**named, candidates,
                             QStringLiteral("Use list_installed_apps to see the names of the apps on "
                                            "this computer."));
        if (!app)
            co_return unexpected(app.error());
        // Only an app that declares it opens this kind of file: any other (a program's interpreter) could
        // be handed the file as something to run.
        const QList<QUrl> able = co_await m_workspace->appsToOpen(file);
        // Apps are matched by location, not by name, so an entry of the same name at another place
        // does not count as able.
        if (!able.contains(app->location))
            co_return unexpected(ToolFailure {
                Kind::refused,
                checked->shown + QStringLiteral(" is not a kind of file ") + app->name
                    + QStringLiteral(
                        " opens, so it was not opened. Leave out the app to use the file's usual "
                        "app.") });
        target.app = app->location;
        target.appName = app->name;
        co_return target;
    }
    // Reached only when no app was named. Having no usual app is a failed precondition, not a bad
    // call, and the message asks the user to name one.
    const std::optional<QUrl> usual = co_await m_workspace->defaultAppForFile(file);
    if (!usual) {
        // A file "data.xyz" gives "No app on this computer opens .xyz files yet"; a file without
        // an extension is called by its own name instead.
        const QString extension = platform::extensionOf(fileName);
        co_return unexpected(ToolFailure {
            Kind::precondition,
            QStringLiteral("No app on this computer opens ")
                + (extension.isEmpty() ? fileName : QString(u'.' + extension + QStringLiteral(" files")))
                + QStringLiteral(" yet, so ") + fileName
                + QStringLiteral(" wasn't opened. Say which app to open it with, like \u201Copen ") + fileName
                + QStringLiteral(" in Text Editor\u201D.") });
    }
    target.app = *usual;
    // The entry's own Name: a desktop entry's file name is its id ("org.gnome.Evince").
    const QList<MacApp> installed = co_await m_workspace->installedApps();
    const auto entry = std::find_if(installed.cbegin(), installed.cend(),
                                    [&](const MacApp &app) { return app.location == *usual; });
    // If the usual app is not among the installed ones, its name is made from the last part of its
    // path without the extension.
    target.appName = entry != installed.cend()
        ? entry->name
        : withoutExtension(platform::itemName(platform::urlPath(*usual)));
    co_return target;
}

QCoro::Task<Expected<QList<Change>, ToolError>> OpenFileWithAppTool::planCall(ToolCall call,
                                                                              ToolContext context)
{
    // The explicit this-> is needed: the local variable target hides the method of that name from
    // its own initializer on.
    const auto target = co_await this->target(std::move(call), std::move(context));
    if (!target)
        co_return unexpected(target.error());
    // The change points at the file, not the app, and uses the path without the slash that
    // fileAddress adds for a package.
    co_return QList<Change> { appTools::change(Change::Kind::opened, QUrl::fromLocalFile(target->path),
                                               QStringLiteral("Open ") + target->shown
                                                   + QStringLiteral(" in ") + target->appName) };
}

QCoro::Task<Expected<ToolResult, ToolError>> OpenFileWithAppTool::runCall(ToolCall call, ToolContext context)
{
    // All checks run again here, so a file that was replaced or moved since the plan is judged as
    // it is now. The usual app is looked up again too and may differ from the planned one.
    const auto target = co_await this->target(std::move(call), std::move(context));
    if (!target)
        co_return unexpected(target.error());
    // The app is passed along even when it is the usual one, so the file goes to the app that the
    // summary names.
    const MacWorkspace::Outcome opened
        = co_await m_workspace->open(fileAddress(target->path, target->isPackage), target->app);
    // The failure uses the bare file name, while the success sentence uses the shown path.
    if (!opened)
        co_return unexpected(fileFailure(opened.error(),
                                         QStringLiteral("open ") + QFileInfo(target->path).fileName()
                                             + QStringLiteral(" in ") + target->appName));
    const QString summary
        = QStringLiteral("Opened ") + target->shown + QStringLiteral(" in ") + target->appName;
    ToolResult result;
    result.digest = summary + u'.';
    // The same sentence serves as digest, with a full stop, and as the change's summary, without
    // one.
    result.changes = { appTools::change(Change::Kind::opened, QUrl::fromLocalFile(target->path), summary) };
    co_return result;
}

} // namespace orvane::tools
