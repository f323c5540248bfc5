#include "OrvaneDesign/Icons/SymbolTable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace orvane::design {

namespace {

struct Mapping {
    const char *symbol;
    const char *icon;
};

// Sorted by symbol name, one line each.
constexpr Mapping table[] = {
    { "arrow.clockwise", "view-refresh" },
    { "arrow.down", "go-down" },
    { "arrow.uturn.backward", "edit-undo" },
    { "arrow.up", "go-up" },
    { "arrow.up.forward.app", "send-to" },
    { "battery.100", "battery-full" },
    { "checkmark", "object-select" },
    { "checkmark.circle", "emblem-ok" },
    { "chevron.left", "go-previous" },
    { "chevron.right", "go-next" },
    { "cpu", "computer" },
    { "desktopcomputer", "computer" },
    { "doc", "x-office-document" },
    { "doc.on.doc", "edit-copy" },
    { "doc.text", "x-office-document" },
    { "ellipsis", "view-more" },
    { "exclamationmark.triangle", "dialog-warning" },
    { "film", "video-x-generic" },
    { "folder", "folder" },
    { "gauge.with.dots.needle.67percent", "power-profile-balanced" },
    { "gearshape", "emblem-system" },
    { "house", "user-home" },
    { "info.circle", "dialog-information" },
    { "internaldrive", "drive-harddisk" },
    { "key", "dialog-password" },
    { "lock", "changes-prevent" },
    { "lock.shield", "security-high" },
    { "magnifyingglass", "edit-find" },
    { "minus", "list-remove" },
    { "music.note", "audio-x-generic" },
    { "paperplane", "mail-send" },
    { "pencil", "document-edit" },
    { "photo", "image-x-generic" },
    { "play.fill", "media-playback-start" },
    { "plus", "list-add" },
    { "plus.square.on.square", "document-new" },
    { "power", "system-shutdown" },
    { "square.and.pencil", "document-edit" },
    { "square.grid.2x2", "view-grid" },
    { "star", "starred" },
    { "stop.fill", "media-playback-stop" },
    { "trash", "user-trash" },
    { "wifi", "network-wireless" },
    { "xmark", "window-close" },
    { "xmark.app", "application-exit" },
    { "xmark.circle", "process-stop" },
    { "shippingbox", "package-x-generic" },
    { "list.bullet", "view-list" },
    { "archivebox", "package-x-generic" },
    { "arrow.down.circle", "folder-download" },
    { "arrow.triangle.2.circlepath", "emblem-synchronizing" },
    { "camera.viewfinder", "camera-photo" },
    { "clock", "document-open-recent" },
    { "externaldrive", "drive-harddisk" },
    { "film.stack", "camera-video" },
    { "hourglass", "alarm" },
    { "photo.on.rectangle", "image-x-generic" },
    { "arrow.up.arrow.down", "view-sort-descending" },
    { "globe", "network-workgroup" },
    { "sparkles", "starred" },
    { "xmark.circle.fill", "edit-clear" },
    { "eye", "view-reveal" },
    { "square.on.square", "edit-copy" },
    { "questionmark.folder", "folder" },
};

const QHash<QString, QString> &lookup()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> built;
        for (const Mapping &mapping : table)
            built.insert(QString::fromLatin1(mapping.symbol), QString::fromLatin1(mapping.icon));
        return built;
    }();
    return map;
}

} // namespace

std::optional<QString> SymbolTable::iconName(const QString &symbol)
{
    const auto found = lookup().constFind(symbol);
    if (found == lookup().constEnd())
        return std::nullopt;
    return *found;
}

QStringList SymbolTable::symbols()
{
    QStringList names = lookup().keys();
    names.sort();
    return names;
}

QString SymbolTable::iconFile(const QString &iconName)
{
    static const QStringList themes
        = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                    QStringLiteral("icons/Adwaita/scalable"), QStandardPaths::LocateDirectory)
        << QStringLiteral("/usr/share/icons/Adwaita/scalable");
    const QString file = iconName + QStringLiteral("-symbolic.svg");
    for (const QString &theme : themes) {
        const QDir root(theme);
        for (const QString &context : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString candidate = root.filePath(context + u'/' + file);
            if (QFileInfo::exists(candidate))
                return candidate;
        }
    }
    return QString();
}

} // namespace orvane::design
