/*
 * Turns a JSON file into a window of sample views. The file's values are first converted for QML:
 * small marker objects become file values, URLs, result cards or source chips, with relative paths
 * placed inside the gallery's folder, and the rest is passed through. A QML text held here then
 * picks a component by each view's name and assigns the converted values to it. Once the window
 * exists it is given file commands that do nothing and a workspace that knows only the recorded
 * apps, so menus can be filled without acting on the computer. The conversion calls itself for
 * nested lists and objects, so markers work at any depth it reaches.
 */
#include "tools/OrvaneShot/Gallery.h"

#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneDesign/Files/OpenWith.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneDesign/Reply/WorldCards.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"
#include "Platform/ContentTypes.h"
#include "Platform/Paths.h"
#include "tools/OrvaneShot/GalleryCards.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

namespace orvane::shot {

namespace {

// The apps the gallery's Open With menu offers: recorded desktop entries of the gallery's folder. It
// opens nothing.
class GalleryWorkspace final : public tools::MacWorkspace {
public:
    // The default app is kept apart from the list, and nothing checks that it is also in the list.
    GalleryWorkspace(std::optional<QUrl> defaultApp, QList<QUrl> apps)
        : m_default(std::move(defaultApp))
        , m_apps(std::move(apps))
    {
    }

    // The same answer for whatever file is asked about; an empty optional means that no default
    // app was recorded.
    QCoro::Task<std::optional<QUrl>> defaultAppForFile(QUrl) override
    {
        std::optional<QUrl> app = m_default;
        co_return app;
    }
    QCoro::Task<QList<QUrl>> appsToOpen(QUrl) override
    {
        QList<QUrl> apps = m_apps;
        co_return apps;
    }
    // Empty lists here and below, so none of this computer's own apps can get into a picture.
    QCoro::Task<QList<tools::MacApp>> runningApps() override { co_return QList<tools::MacApp> {}; }
    QCoro::Task<QList<tools::MacApp>> installedApps() override { co_return QList<tools::MacApp> {}; }
    // Opening reports a failure instead of pretending to have worked; a caller that shows outcomes
    // will show this one.
    QCoro::Task<Outcome> open(QUrl) override { co_return unsupported(); }
    QCoro::Task<Outcome> open(QUrl, std::optional<QUrl>) override { co_return unsupported(); }
    QCoro::Task<void> revealInFinder(QList<QUrl>) override { co_return; }
    QCoro::Task<bool> quit(tools::MacApp) override { co_return false; }
    QCoro::Task<std::optional<QUrl>> defaultAppForLink(QUrl) override { co_return std::nullopt; }
    QCoro::Task<Outcome> openSettingsLink(QUrl) override { co_return unsupported(); }
    QCoro::Task<std::optional<QSet<QString>>> settingsExtensions() override { co_return std::nullopt; }
    QCoro::Task<Outcome> openMapsLink(QUrl) override { co_return unsupported(); }
    QCoro::Task<Outcome> openWebPage(QUrl) override { co_return unsupported(); }
    QCoro::Task<Outcome> openWebSearch(QUrl) override { co_return unsupported(); }
    QCoro::Task<Outcome> openSupportMail(QUrl) override { co_return unsupported(); }
    QCoro::Task<Outcome> openInBackground(QUrl) override { co_return unsupported(); }
    QCoro::Task<Outcome> setDefaultBrowser(QUrl) override { co_return unsupported(); }

private:
    // The one failure shared by all the opening and setting calls, of the kind for a feature that
    // is not supported and with no further detail.
    static Outcome unsupported()
    {
        return unexpected(tools::WorkspaceFailure { tools::WorkspaceFailure::Kind::featureUnsupported, {} });
    }

    std::optional<QUrl> m_default;
    QList<QUrl> m_apps;
};

// A result card recorded as {"files": {"files": [{"path": "Documents/a.pdf"}], "total": 40}} (sizes and
// dates read from the gallery's folder) or {"settings": {"rows": [{"setting": "volume", "now": "50%",
// "before": "20%", "level": 0.5}], "awake": {"minutes": 90}, "sleepsAgain": false}}.
std::optional<RichResult> galleryResult(const QJsonObject &recorded, const QString &folder)
{
    // The kinds are tried in order, so an object holding both "files" and "settings" becomes a
    // files card. One that holds neither is left to recordedCard() at the end.
    if (recorded.contains(QStringLiteral("files"))) {
        const QJsonObject found = recorded.value(QStringLiteral("files")).toObject();
        QList<FilesFound::File> files;
        for (const QJsonValue &each : found.value(QStringLiteral("files")).toArray()) {
            // Recorded paths are relative to the gallery's folder, which lets the folder be moved
            // together with its JSON file.
            const QString path
                = platform::joinPath(folder, each.toObject().value(QStringLiteral("path")).toString());
            const QFileInfo info(path);
            // A file missing from the folder has no size or date to show (not "0 bytes").
            if (!info.exists()) {
                // The file is still listed by its path, so the card keeps its recorded number of
                // lines.
                files.append({ path, std::nullopt, std::nullopt, false });
                continue;
            }
            // A folder gets no size, while an empty file gets a real size of 0; the card can tell
            // the two apart. Dates are handed over in UTC.
            files.append({ path, info.isDir() ? std::nullopt : std::optional<quint64>(quint64(info.size())),
                           info.lastModified().toUTC(), info.isDir() });
        }
        // The total may be larger than the list: one recorded file with "total": 40 makes a card
        // of one line out of 40. Without a total the number of listed files is used, here 1.
        return RichResult::files(
            FilesFound::listWithTotal(files, found.value(QStringLiteral("total")).toInteger(files.size())));
    }
    if (recorded.contains(QStringLiteral("settings"))) {
        const QJsonObject settings = recorded.value(QStringLiteral("settings")).toObject();
        SettingsChanged changed;
        for (const QJsonValue &each : settings.value(QStringLiteral("rows")).toArray()) {
            const QJsonObject row = each.toObject();
            SettingsChanged::Row made;
            // A name that is not a known setting falls back to appearance, so a misspelt name
            // still makes a row, only under the wrong setting.
            made.setting = fromString<MacSetting>(row.value(QStringLiteral("setting")).toString())
                               .value_or(MacSetting::appearance);
            // The present value is always set, empty if it was not recorded. The value before, the
            // level and the file are set only when their key is there, so an absent level stays
            // unset and is not taken for 0.
            made.now = row.value(QStringLiteral("now")).toString();
            if (row.contains(QStringLiteral("before")))
                made.before = row.value(QStringLiteral("before")).toString();
            if (row.contains(QStringLiteral("level")))
                made.level = row.value(QStringLiteral("level")).toDouble();
            if (row.contains(QStringLiteral("file")))
                made.file = platform::joinPath(folder, row.value(QStringLiteral("file")).toString());
            changed.rows.append(made);
        }
        if (settings.contains(QStringLiteral("awake"))) {
            // Read once, so that the start and the end are exactly the recorded time apart.
            const QDateTime now = QDateTime::currentDateTime();
            const QJsonObject awake = settings.value(QStringLiteral("awake")).toObject();
            // Without "minutes" the end stays empty. With "minutes": 90 it is set to 5,400 seconds
            // after the start.
            AwakeState state { now, std::nullopt, false, std::nullopt };
            if (awake.contains(QStringLiteral("minutes")))
                state.until = now.addSecs(awake.value(QStringLiteral("minutes")).toInt() * 60);
            changed.awake = state;
        }
        // False when the key is absent.
        changed.sleepsAgain = settings.value(QStringLiteral("sleepsAgain")).toBool();
        return RichResult::settings(changed);
    }
    // Any other recorded shape is a card of the kinds kept in GalleryCards.
    return recordedCard(recorded, folder);
}

// Turns one JSON value into what a view's property takes. The special shapes are tried first, and
// those of one key count only when that key stands alone: {"file": "a.pdf"} becomes a file's
// values, while {"file": "a.pdf", "pinned": true} goes on to the later cases. A new shape has to
// be placed before the general map at the end, or it will never be reached.
QVariant withFiles(const QJsonValue &value, const QString &folder)
{
    // If no card can be made of it, the value is not refused but goes on through the cases below.
    if (value.isObject() && value.toObject().size() == 1
        && value.toObject().contains(QStringLiteral("result")))
        if (const std::optional<RichResult> result
            = galleryResult(value.toObject().value(QStringLiteral("result")).toObject(), folder))
            return design::heldResult(*result);
    // Elements are converted one by one and keep their order, so a list may mix markers with plain
    // values.
    if (value.isArray()) {
        QVariantList list;
        for (const QJsonValue &each : value.toArray())
            list.append(withFiles(each, folder));
        return list;
    }
    // {"sources": {"answer": "…", "links": [{ title, address, site }]}}: the chips of an answer's sources.
    if (value.isObject() && value.toObject().size() == 1
        && value.toObject().contains(QStringLiteral("sources"))) {
        // The links are passed on as recorded and do not go through this function, so a path or
        // marker inside them is not converted. Only the "items" of the answer are kept.
        const QJsonObject sources = value.toObject().value(QStringLiteral("sources")).toObject();
        return design::WorldCards::answerSources(
                   sources.value(QStringLiteral("answer")).toString(),
                   sources.value(QStringLiteral("links")).toArray().toVariantList(),
                   QStringLiteral("wikipedia.org"), QStringLiteral("wikidata.org"))
            .value(QStringLiteral("items"));
    }
    // "~/Downloads/a.pdf": that path inside the gallery's folder.
    if (value.isString() && value.toString().startsWith(QStringLiteral("~/")))
        return platform::joinPath(folder, value.toString().mid(2));
    // Plain strings, numbers, true and false, and null end here unchanged. A "~" alone or
    // "~name/a.pdf" does too, because only a leading "~/" is replaced.
    if (!value.isObject())
        return value.toVariant();
    const QJsonObject object = value.toObject();
    // {"url": "Documents/Notes.txt"}: the file's URL alone, for views that take URLs.
    if (object.size() == 1 && object.contains(QStringLiteral("url")))
        return QUrl::fromLocalFile(
            platform::joinPath(folder, object.value(QStringLiteral("url")).toString()));
    // Gives the full set of values that file views read, taken from the file on disk, where the
    // "url" shape above gives only the address.
    if (object.size() == 1 && object.contains(QStringLiteral("file"))) {
        const QString path = platform::joinPath(folder, object.value(QStringLiteral("file")).toString());
        const QFileInfo info(path);
        FileItem item;
        item.path = path;
        item.name = info.fileName();
        // Told whether the path is a folder, which its name alone does not show.
        item.contentType = platform::ContentType::forPath(path, info.isDir()).identifier();
        // A folder is given 0. A path that does not exist also gets 0, since QFileInfo reports
        // that size for it.
        item.size = info.isDir() ? 0 : info.size();
        item.modified = info.lastModified().toUTC();
        QVariantMap values = design::fileViewValues(item);
        // Added to the map because the menu, share and preview components in the QML text read the
        // address as file.url.
        values.insert(QStringLiteral("url"), QUrl::fromLocalFile(path));
        return values;
    }
    // Asked only after the shapes above, so a shape handled there cannot be taken over here.
    if (const std::optional<QVariant> held = recordedHeld(object, folder))
        return *held;
    // An ordinary object: keys stay as they are and only the values are converted. This is how the
    // list of views, each view and its "values" are passed through until a marker is met.
    QVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), withFiles(it.value(), folder));
    return map;
}

// Each view gets a Loader that looks up its name in the switch; an unknown name loads nothing. A
// new view therefore needs both a case and a Component. Values are assigned after loading, so a
// component whose property must exist from the start gets a first value in its Component line,
// such as text: "". Wrappers like questionCard take JSON in a property and pass it on when it
// changes. The window is at least 400 high: a flow of 200 plus 120 gives 400, one of 900 gives
// 1020.
constexpr const char *galleryQml = R"(
import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneAgentUI
import OrvaneQuon

Window {
    id: gallery
    property var views: []
    property string heading: ""
    objectName: "gallery"
    width: 1180
    height: Math.max(400, flow.implicitHeight + 120)
    visible: true
    color: Appearance.window
    title: heading

    OrvaneBackdrop { anchors.fill: parent }

    Text {
        x: 32; y: 24
        text: gallery.heading
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.largeTitle
        font.weight: Font.Bold
        color: Appearance.text
    }

    Flow {
        id: flow
        x: 32; y: 76
        width: gallery.width - 64
        spacing: 20

        Repeater {
            model: gallery.views

            Loader {
                id: slot
                required property var modelData
                width: modelData.width || implicitWidth
                // A reply card in the form a view asks for ({"compact": true}); the gallery's otherwise.
                PageContext.compactReply: slot.modelData.compact === undefined ? undefined : slot.modelData.compact
                sourceComponent: {
                    switch (modelData.view) {
                    case "LibraryCard": return libraryCard
                    case "CleanUpCardView": return cleanUpCard
                    case "SourceCard": return sourceCard
                    case "FileGridItem": return gridItem
                    case "FileListRow": return listRow
                    case "SectionHeader": return sectionHeader
                    case "SidebarRow": return sidebarRow
                    case "SidebarHeader": return sidebarHeader
                    case "EmptyState": return emptyState
                    case "TidyRulesView": return tidyRules
                    case "DraftPreview": return draftPreview
                    case "ConfirmationView": return confirmation
                    case "ThumbnailStack": return thumbnailStack
                    case "FileMenu": return fileMenu
                    case "FilePreviewPanel": return previewPanel
                    case "OpenWithMenu": return openWithMenu
                    case "ShareFileButton": return shareButton
                    case "PromptBar": return promptBar
                    case "AttachedTextChip": return attachedText
                    case "QuestionCard": return questionCard
                    case "DoneView": return doneView
                    case "PlanCard": return planCard
                    case "WorkRow": return workRow
                    case "StepMarks": return stepMarks
                    case "CountingFigure": return countingFigure
                    case "ProgressCard": return progressCard
                    case "VitalTile": return vitalTile
                    case "StarterTile": return starterTile
                    case "StarterPlaceholder": return starterPlaceholder
                    case "OrvaneMark": return orvaneMark
                    case "Greeting": return greetingView
                    case "Headline": return headline
                    case "RichResultView": return richResult
                    case "PhotosCard": return photosCard
                    case "FactCard": return factCard
                    case "SourceChips": return sourceChips
                    case "ChangesGallery": return changesGallery
                    case "DuplicatesCard": return duplicatesCard
                    }
                    return null
                }
                onLoaded: {
                    const values = modelData.values || {}
                    for (const key in values)
                        item[key] = values[key]
                    if (modelData.width)
                        item.width = modelData.width
                }
            }
        }
    }

    Component { id: libraryCard; LibraryCard {} }
    Component { id: promptBar; PromptBar {} }
    Component { id: attachedText; AttachedTextChip { text: "" } }
    Component { id: cleanUpCard; CleanUpCardView {} }
    // { request (its JSON form), symbol, detail, app, itemLimit, inset, showsAll, pointed (a position) }.
    Component {
        id: questionCard
        QuestionCard {
            property var question: ({})
            onQuestionChanged: {
                if (!question.request)
                    return
                model.setRequestJson(question.request, question.symbol || "", question.detail || "",
                                     question.app || "", question.itemLimit === undefined ? 6 : question.itemLimit,
                                     question.inset === true)
                if (question.showsAll)
                    model.toggleShowsAll()
                if (question.pointed !== undefined)
                    model.enter(model.items[question.pointed].id)
            }
        }
    }
    Component { id: doneView; DoneView {} }
    Component {
        id: planCard
        PlanCard {
            id: plan
            property var sentences: []
            onSentencesChanged: plan.steps = plan.stepsOf(plan.sentences)
        }
    }
    Component {
        id: workRow
        WorkRow {
            id: row
            property var counting: null
            CountingFigure {
                visible: row.counting !== null
                value: row.counting ? row.counting.value : 0
                unit: row.counting ? row.counting.unit : ""
            }
        }
    }
    Component {
        id: stepMarks
        Row {
            spacing: 10
            Repeater {
                model: ["pending", "running", "done", "failed", "skipped"]
                StepMark { required property string modelData; state: modelData }
            }
        }
    }
    Component { id: countingFigure; CountingFigure {} }
    Component { id: progressCard; ProgressCard {} }
    Component { id: vitalTile; VitalTile {} }
    Component { id: starterTile; StarterTile {} }
    Component { id: starterPlaceholder; StarterPlaceholder {} }
    Component { id: orvaneMark; OrvaneMark {} }
    Component { id: greetingView; Greeting {} }
    Component { id: headline; Headline {} }
    Component { id: richResult; RichResultView {} }
    Component { id: photosCard; PhotosCard {} }
    Component { id: factCard; FactCard {} }
    Component { id: sourceChips; SourceChips {} }
    Component { id: changesGallery; ChangesGallery {} }
    Component { id: duplicatesCard; DuplicatesCard {} }
    Component { id: sourceCard; SourceCard {} }
    Component { id: gridItem; FileGridItem {} }
    Component { id: listRow; FileListRow {} }
    Component { id: sectionHeader; SectionHeader {} }
    Component { id: sidebarRow; SidebarRow {} }
    Component { id: sidebarHeader; SidebarHeader {} }
    Component { id: emptyState; EmptyState { hasAction: true } }
    Component { id: tidyRules; TidyRulesView {} }
    Component { id: draftPreview; DraftPreview { property var draft: ({}); file: draft.url || ""; canOpen: true } }
    Component { id: confirmation; ConfirmationView {} }
    Component { id: thumbnailStack; ThumbnailStack {} }
    Component {
        id: previewPanel
        Rectangle {
            id: framed
            property var shown: []
            property var previewing: ({})
            implicitWidth: 560
            implicitHeight: 420
            radius: 12
            color: Appearance.window
            border.width: 1
            border.color: Appearance.separator
            clip: true
            FilePreviews { id: model }
            FilePreviewPanel { anchors.fill: parent; anchors.margins: 1; previews: model }
            // The loader sets the values after the panel is made.
            onShownChanged: model.show(framed.shown.map(file => file.url))
            onPreviewingChanged: model.previewing = framed.previewing.url || ""
        }
    }
    Component {
        id: openWithMenu
        Item {
            id: opener
            property var menuFile: ({})
            implicitWidth: 260
            implicitHeight: 150
            OpenWithMenu { id: apps; file: opener.menuFile.url || "" }
            Timer { interval: 300; running: true; onTriggered: apps.popup(opener, 0, 0) }
        }
    }
    Component {
        id: shareButton
        Row {
            id: sharing
            property var shareFile: ({})
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: sharing.shareFile.name || ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.body
                color: Appearance.text
            }
            ShareFileButton { file: sharing.shareFile.url || "" }
        }
    }
    Component {
        id: fileMenu
        Item {
            id: holder
            property var menuFiles: []
            implicitWidth: 260
            implicitHeight: 330
            FileMenu {
                id: menu
                files: holder.menuFiles.map(file => file.url)
                hasPreview: true
            }
            Timer { interval: 300; running: true; onTriggered: menu.popup(holder, 0, 0) }
        }
    }
}
)";

} // namespace

// Adds the icons folder of each data location to the icon theme search, for instance
// /usr/share/icons for /usr/share. Folders already listed are skipped, so calling it twice adds
// nothing the second time.
void findIconsInDataFolders()
{
    QStringList searchPaths = QIcon::themeSearchPaths();
    // Appended at the end, so the paths already there are still searched first.
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (!searchPaths.contains(data + QStringLiteral("/icons")))
            searchPaths.append(data + QStringLiteral("/icons"));
    QIcon::setThemeSearchPaths(searchPaths);
}

// Returns null with a sentence in the problem argument if the file cannot be read, is not a JSON
// object, or the QML cannot be created. The window returned has no parent, so the caller has to
// delete it, and the engine has to outlive it.
QQuickWindow *showGallery(QQmlEngine &engine, const QString &jsonPath, QString &problem, bool compact)
{
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("The gallery file %1 cannot be read.").arg(jsonPath);
        return nullptr;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Covers both text that is not JSON and valid JSON of another kind, such as a list at the top.
    if (!document.isObject()) {
        problem = QStringLiteral("The gallery file is not a JSON object: %1.").arg(error.errorString());
        return nullptr;
    }
    const QJsonObject root = document.object();
    // Taken relative to the place of the JSON file, not to the current directory: "folder":
    // "sample" in /work/gallery/cards.json means /work/gallery/sample. Without the key it is the
    // JSON file's own folder.
    const QString folder = platform::lexicalPath(
        platform::joinPath(QFileInfo(jsonPath).absolutePath(),
                           root.value(QStringLiteral("folder")).toString(QStringLiteral("."))));

    // Done before any view is created, so icons looked up during creation can already be found.
    findIconsInDataFolders();
    // The modules go into the engine before the text is compiled, as its imports have to resolve
    // then.
    design::installDesign(engine);
    agentui::installAgentUI(engine);
    installBackdrop(engine);
    QQmlComponent component(&engine);
    component.setData(galleryQml, QUrl(QStringLiteral("qrc:/gallery.qml")));
    // Stops at errors of the QML text itself; errors while creating the window are met by the cast
    // further down.
    if (!component.isReady()) {
        problem = component.errorString();
        return nullptr;
    }
    // The views are converted once, here, and given at creation, so the repeater builds its
    // loaders from finished values. With no "views" key the window has only its heading, which is
    // "Gallery" unless a title is recorded.
    QObject *made = component.createWithInitialProperties(
        { { QStringLiteral("views"), withFiles(root.value(QStringLiteral("views")), folder) },
          { QStringLiteral("heading"),
            root.value(QStringLiteral("title")).toString(QStringLiteral("Gallery")) } });
    // Creation can fail and give null, which the cast passes on; deleting null is harmless, so no
    // separate test is needed.
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        problem = component.errorString();
        delete made;
        return nullptr;
    }
    // Replaces the 1180 of the QML text. The height needs no setting: it is bound to the flow,
    // which wraps anew at the new width.
    if (root.contains(QStringLiteral("width")))
        window->setWidth(root.value(QStringLiteral("width")).toInt());
    // Every file action is offered, doing nothing, so that the menus show all they can.
    design::FileCommands commands;
    commands.open = [](const QUrl &) {};
    commands.reveal = [](const QList<QUrl> &) {};
    // The questions about what is possible are answered yes for any file.
    commands.canPin = [](const QUrl &) { return true; };
    commands.pin = [](const QUrl &) {};
    commands.unpin = [](const QUrl &) {};
    // Nothing counts as pinned, whatever file is asked about.
    commands.isPinned = [](const QUrl &) { return false; };
    commands.canRemove = [](const QUrl &) { return true; };
    commands.remove = [](const QList<QUrl> &) {};
    commands.ask = [](const QList<QUrl> &) {};
    commands.copyText = [](const QList<QUrl> &) {};
    commands.openWith = [](const QUrl &, const QUrl &) {};
    commands.canHandOver = [](const QUrl &) { return true; };
    // The window is passed along as the parent of the new value, which ties the value's life to
    // it.
    design::PageContext::of(window)->setFileCommands(new design::FileCommandsValue(commands, window));
    // "actions": "all" grants every reply action, doing nothing, so that the cards' controls show.
    if (root.value(QStringLiteral("actions")).toString() == u"all")
        design::PageContext::of(window)->setReplyActions(
            new design::ReplyActionsValue(recordingActions(), window));
    // This is the form for the whole gallery. A view with its own "compact" key overrides it on
    // its Loader, and one without leaves it undefined there.
    design::PageContext::of(window)->setCompactReply(compact);
    // The cards name this process's home folder and its volume, as a normal run does.
    design::handHomeFolder(engine, *window, QDir::homePath());
    // The apps offered to open a file with: { "default": "apps/a.desktop", "apps": [ … ] }.
    const QJsonObject openWith = root.value(QStringLiteral("openWith")).toObject();
    // Desktop entries are recorded by path, so "apps/a.desktop" becomes a file URL inside the
    // gallery's folder. The folder is captured by reference, which holds because the lambda is
    // used only within this function.
    const auto appUrl = [&folder](const QJsonValue &path) {
        return QUrl::fromLocalFile(platform::joinPath(folder, path.toString()));
    };
    QList<QUrl> apps;
    // Without "openWith", or without its "apps", there is nothing to go through and the list stays
    // empty.
    for (const QJsonValue &app : openWith.value(QStringLiteral("apps")).toArray())
        apps.append(appUrl(app));
    // The key is tested first, since an absent path would otherwise be joined to the folder and be
    // taken for an app.
    const std::optional<QUrl> defaultApp = openWith.contains(QStringLiteral("default"))
        ? std::optional(appUrl(openWith.value(QStringLiteral("default"))))
        : std::nullopt;
    // Given to this window only, as a shared pointer, so the workspace can live on after this
    // function has returned.
    design::handApps(*window, std::make_shared<GalleryWorkspace>(defaultApp, apps));
    // Already visible, because the QML text sets that itself; the caller need not show it.
    return window;
}

} // namespace orvane::shot
