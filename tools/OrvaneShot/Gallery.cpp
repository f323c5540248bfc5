#include "tools/OrvaneShot/Gallery.h"

#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Files/FileCommands.h"
#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "Platform/ContentTypes.h"
#include "Platform/Paths.h"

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

QVariant withFiles(const QJsonValue &value, const QString &folder)
{
    if (value.isArray()) {
        QVariantList list;
        for (const QJsonValue &each : value.toArray())
            list.append(withFiles(each, folder));
        return list;
    }
    if (!value.isObject())
        return value.toVariant();
    const QJsonObject object = value.toObject();
    if (object.size() == 1 && object.contains(QStringLiteral("file"))) {
        const QString path = platform::joinPath(folder, object.value(QStringLiteral("file")).toString());
        const QFileInfo info(path);
        FileItem item;
        item.path = path;
        item.name = info.fileName();
        item.contentType = platform::ContentType::forPath(path, info.isDir()).identifier();
        item.size = info.isDir() ? 0 : info.size();
        item.modified = info.lastModified().toUTC();
        QVariantMap values = design::fileViewValues(item);
        values.insert(QStringLiteral("url"), QUrl::fromLocalFile(path));
        return values;
    }
    QVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), withFiles(it.value(), folder));
    return map;
}

constexpr const char *galleryQml = R"(
import QtQuick
import QtQuick.Controls
import OrvaneDesign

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
    Component { id: cleanUpCard; CleanUpCardView {} }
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

void findIconsInDataFolders()
{
    QStringList searchPaths = QIcon::themeSearchPaths();
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (!searchPaths.contains(data + QStringLiteral("/icons")))
            searchPaths.append(data + QStringLiteral("/icons"));
    QIcon::setThemeSearchPaths(searchPaths);
}

QQuickWindow *showGallery(QQmlEngine &engine, const QString &jsonPath, QString &problem)
{
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("The gallery file %1 cannot be read.").arg(jsonPath);
        return nullptr;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        problem = QStringLiteral("The gallery file is not a JSON object: %1.").arg(error.errorString());
        return nullptr;
    }
    const QJsonObject root = document.object();
    const QString folder = platform::lexicalPath(
        platform::joinPath(QFileInfo(jsonPath).absolutePath(),
                           root.value(QStringLiteral("folder")).toString(QStringLiteral("."))));

    findIconsInDataFolders();
    design::installDesign(engine);
    QQmlComponent component(&engine);
    component.setData(galleryQml, QUrl(QStringLiteral("qrc:/gallery.qml")));
    QObject *made = component.createWithInitialProperties(
        { { QStringLiteral("views"), withFiles(root.value(QStringLiteral("views")), folder) },
          { QStringLiteral("heading"),
            root.value(QStringLiteral("title")).toString(QStringLiteral("Gallery")) } });
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        problem = component.errorString();
        delete made;
        return nullptr;
    }
    if (root.contains(QStringLiteral("width")))
        window->setWidth(root.value(QStringLiteral("width")).toInt());
    // Every file action is offered, doing nothing, so that the menus show all they can.
    design::FileCommands commands;
    commands.open = [](const QUrl &) {};
    commands.reveal = [](const QList<QUrl> &) {};
    commands.canPin = [](const QUrl &) { return true; };
    commands.pin = [](const QUrl &) {};
    commands.unpin = [](const QUrl &) {};
    commands.isPinned = [](const QUrl &) { return false; };
    commands.canRemove = [](const QUrl &) { return true; };
    commands.remove = [](const QList<QUrl> &) {};
    commands.ask = [](const QList<QUrl> &) {};
    commands.copyText = [](const QList<QUrl> &) {};
    design::PageContext::of(window)->setFileCommands(new design::FileCommandsValue(commands, window));
    return window;
}

} // namespace orvane::shot
