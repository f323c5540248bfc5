/*
 * Puts together what an agent run works with: a list of new tool objects around shared services,
 * and the boundary of folders for the file tools. The list grows by appending, so the order of the
 * statements is the order of the tools. Both scope functions end in one helper: the shorter looks
 * up the standard folders of the home, the longer picks roots and named places from them, and the
 * helper adds the home's own folders, drops repeats and fixes where the roots lead.
 */
#include "OrvaneTools/Catalogue/ToolCatalog.h"

#include "OrvaneTools/Apps/AppTools.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/FileTools/FileTools.h"
#include "OrvaneTools/FileTools/MakeZipTool.h"
#include "OrvaneTools/Files/PathDoor.h"
#include "OrvaneTools/MacTools/ActTools.h"
#include "OrvaneTools/MacTools/AwakeTools.h"
#include "OrvaneTools/MacTools/ChangeSettingTool.h"
#include "OrvaneTools/MacTools/EmptyTrashTool.h"
#include "OrvaneTools/MacTools/MacStatusTool.h"
#include "OrvaneTools/MacTools/QuitIdleAppsTool.h"
#include "OrvaneTools/MacTools/SettingsPaneTool.h"
#include "OrvaneTools/Web/PlaceTools.h"
#include "OrvaneTools/Web/WebTools.h"
#include "Platform/Installers.h"
#include "Platform/Paths.h"
#include "Platform/UserFolders.h"

#include <QDir>

namespace orvane::tools::ToolCatalog {

namespace {

// The scope of the file tools from its roots and the protected places named after the home folder's
// own folders; each place once, at its first position.
Scope catalogueScope(const QString &home, const QStringList &roots, const QStringList &named,
                     const QString &holding, std::optional<Scope::Trash> trash)
{
    // The roots go in first because the first mention of a place keeps its position.
    QStringList places = roots;
    // Every directory the listing reports (a package too); an unreadable home gives none.
    const QDir listing(home);
    // QDir leaves hidden entries out unless asked, and the dot entries would bring in the home
    // folder itself and its parent.
    for (const QString &name :
         listing.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted))
        places.append(platform::joinPath(home, name));
    // Added without looking at the disk, so these places are protected even when the home folder
    // could not be listed or they do not exist yet.
    places += named;
    QStringList seen;
    QList<QUrl> protectedFolders;
    for (const QString &place : std::as_const(places)) {
        // Repeats are found on the cleaned path: "/home/a/Music/" and "/home/a/Music" count as one
        // place. The URL keeps the spelling that came first. Cleaning works on the text alone and
        // does not follow links.
        const QString standard = QDir::cleanPath(place);
        if (standard.isEmpty() || seen.contains(standard))
            continue;
        seen.append(standard);
        protectedFolders.append(QUrl::fromLocalFile(place));
    }
    // Only the protected list has its repeats removed; the roots are passed on as they came.
    QList<QUrl> rootUrls;
    for (const QString &root : roots)
        rootUrls.append(QUrl::fromLocalFile(root));
    // Where each root leads as the run begins is kept: a root swapped for a link later is refused.
    return withRootTargets(Scope(QUrl::fromLocalFile(home), rootUrls, protectedFolders,
                                 QUrl::fromLocalFile(holding), std::move(trash)));
}

} // namespace

QList<std::shared_ptr<Tool>> tools(std::shared_ptr<MacWorkspace> workspace, std::function<QDateTime()> now,
                                   std::shared_ptr<MacControl> mac, std::shared_ptr<ProcessControl> processes,
                                   LoadTiming timing)
{
    const CloudFiles cloud = CloudFiles::standard();
    // The clock is moved because a single tool takes it, while the workspace is copied since
    // several tools share it.
    QList<std::shared_ptr<Tool>> list {
        std::make_shared<FindFilesTool>(std::move(now), cloud),
        std::make_shared<ListFolderTool>(cloud),
        std::make_shared<ReadFileTool>(24'000, cloud),
        std::make_shared<MakeFolderTool>(),
        std::make_shared<MoveFilesTool>(cloud),
        std::make_shared<RenameItemTool>(),
        std::make_shared<CopyFilesTool>(cloud),
        std::make_shared<WriteTextFileTool>(),
        std::make_shared<TrashItemsTool>(cloud),
        std::make_shared<MakeZipTool>(cloud),
        std::make_shared<RevealInFinderTool>(workspace),
        std::make_shared<ListRunningAppsTool>(workspace),
        std::make_shared<ListInstalledAppsTool>(workspace),
        std::make_shared<OpenAppTool>(workspace),
        std::make_shared<QuitAppTool>(workspace),
        std::make_shared<OpenFileWithAppTool>(workspace, cloud),
        std::make_shared<MacStatusTool>(),
        std::make_shared<OpenSettingsPaneTool>(workspace),
    };
    // A null service leaves out its whole group. This list has 18 tools and the web adds 5, giving
    // 23 with neither service; this group adds 6 and the next adds 2, so both together give 31.
    if (mac) {
        list.append(std::make_shared<ChangeSettingTool>(mac, std::chrono::seconds(3)));
        list.append(std::make_shared<KeepAwakeTool>(mac));
        list.append(std::make_shared<LetMacSleepTool>(mac));
        list.append(std::make_shared<ScreenActTool>(mac));
        list.append(std::make_shared<PowerMacTool>(mac));
        list.append(std::make_shared<EmptyTrashTool>(mac));
    }
    if (processes) {
        list.append(std::make_shared<BalanceLoadTool>(processes, timing));
        list.append(std::make_shared<QuitIdleAppsTool>(processes));
    }
    // The web tools reach the outside only through the services of a run's context.
    list.append(std::make_shared<WeatherTool>());
    list.append(std::make_shared<PlacesTool>(6));
    list.append(std::make_shared<LookUpTool>(3));
    list.append(std::make_shared<WebSearchTool>(6));
    list.append(std::make_shared<ReadPageTool>(100'000));
    return list;
}

QHash<QString, QString> domains(const QList<std::shared_ptr<Tool>> &tools)
{
    QHash<QString, QString> map;
    for (const std::shared_ptr<Tool> &tool : tools) {
        const ToolSpec spec = tool->spec();
        // QHash::insert replaces an existing value, so without this test the last tool of a name
        // would win instead of the first.
        if (!map.contains(spec.name))
            map.insert(spec.name, spec.domain);
    }
    return map;
}

Scope scope(const QString &home, const QString &holding, std::optional<Scope::Trash> trash)
{
    // Looks up the standard folders for this home and leaves the rest to the overload below, so
    // both forms follow the same rules.
    return scope(home, platform::UserFolderPlaces::of(home), holding, std::move(trash));
}

Scope scope(const QString &home, const platform::UserFolderPlaces &places, const QString &holding,
            std::optional<Scope::Trash> trash)
{
    const QStringList roots = platform::everydayFolders(places);
    // These two are protected whatever the desktop names as its standard folders.
    QStringList named { platform::appImageFolder(home), platform::joinPath(home, QStringLiteral("Library")) };
    // An empty path stands for a folder that is not set and adds nothing.
    for (const QString &place : { places.videos, places.music, places.pictures, places.publicShare })
        if (!place.isEmpty())
            named.append(place);
    return catalogueScope(home, roots, named, holding, std::move(trash));
}

} // namespace orvane::tools::ToolCatalog
