/*
 * Turns a symbol name into the path of an SVG file of the icon theme, in two steps that callers
 * chain: the table gives an icon name, then the theme's folders are searched for that icon's file.
 * Either step can come back without an answer, and the second knows nothing of the table, so it
 * takes any icon name. Both work from data built on first use and then kept unchanged until the
 * process ends: a hash made from the constant table, and a list of theme folders. Only the test
 * for the file itself touches the disk on each search.
 */
#include "OrvaneDesign/Icons/SymbolTable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace orvane::design {

namespace {

// One row of the table. The members point at string literals, which live as long as the program,
// so a row owns nothing and the table can be a compile-time constant. Several symbols may share an
// icon, as "arrow.right" and "arrow.right.circle" both give "go-next", but each symbol should have
// one row only.
struct Mapping {
    // The key is matched whole and with its case: "cloud.fill" needs its own row and never falls
    // back to the row of "cloud".
    const char *symbol;
    // The bare icon name, with neither folder nor ending: iconFile() adds "-symbolic.svg" and
    // finds the folder, so a name that already carried the suffix would match no file.
    const char *icon;
};

// Sorted by symbol name, one line each.
constexpr Mapping table[] = {
    { "accessibility", "preferences-desktop-accessibility" },
    { "airplane", "emoji-travel" },
    { "app", "application-x-executable" },
    { "apple.image.playground", "applications-graphics" },
    { "apple.logo", "computer" },
    { "applelogo", "computer" },
    { "archivebox", "package-x-generic" },
    { "arrow.clockwise", "view-refresh" },
    { "arrow.down", "go-down" },
    { "arrow.down.circle", "folder-download" },
    { "arrow.left", "go-previous" },
    { "arrow.left.arrow.right", "object-flip-horizontal" },
    { "arrow.right", "go-next" },
    { "arrow.right.circle", "go-next" },
    { "arrow.triangle.2.circlepath", "emblem-synchronizing" },
    { "arrow.up", "go-up" },
    { "arrow.up.arrow.down", "view-sort-descending" },
    { "arrow.up.forward", "go-jump" },
    { "arrow.up.forward.app", "send-to" },
    { "arrow.up.left.and.arrow.down.right", "view-fullscreen" },
    { "arrow.up.right.square", "send-to" },
    { "arrow.uturn.backward", "edit-undo" },
    { "arrow.uturn.backward.circle", "edit-undo" },
    { "arrow.uturn.backward.circle.fill", "edit-undo" },
    { "at", "mail-send" },
    { "bag.fill", "package-x-generic" },
    { "battery.0percent", "battery-level-0" },
    { "battery.100", "battery-full" },
    { "battery.100percent", "battery-level-100" },
    { "battery.100percent.bolt", "battery-level-100-charged" },
    { "battery.25percent", "battery-level-20" },
    { "battery.50percent", "battery-level-50" },
    { "battery.75percent", "battery-level-80" },
    { "bed.double", "go-home" },
    { "bed.double.fill", "emoji-travel" },
    { "bell.badge", "preferences-system-notifications" },
    { "birthday.cake.fill", "emoji-food" },
    { "books.vertical", "accessories-dictionary" },
    { "books.vertical.fill", "accessories-dictionary" },
    { "bubble.left", "chat-message-new" },
    { "bubble.left.and.bubble.right", "chat-message-new" },
    { "bubble.left.and.text.bubble.right.fill", "chat-message-new" },
    { "bubble.left.fill", "chat-message-new" },
    { "building.columns", "x-office-address-book" },
    { "building.columns.fill", "emoji-travel" },
    { "bus.fill", "emoji-travel" },
    { "calendar", "x-office-calendar" },
    { "camera", "camera-photo" },
    { "camera.viewfinder", "camera-photo" },
    { "car.fill", "emoji-travel" },
    { "cart.fill", "package-x-generic" },
    { "chart.xyaxis.line", "x-office-presentation" },
    { "checklist", "view-list-bullet" },
    { "checkmark", "object-select" },
    { "checkmark.circle", "emblem-ok" },
    { "checkmark.circle.fill", "emblem-ok" },
    { "checkmark.seal", "security-high" },
    { "checkmark.seal.fill", "emblem-default" },
    { "checkmark.shield", "security-high" },
    { "chevron.down", "pan-down" },
    { "chevron.left", "go-previous" },
    { "chevron.left.forwardslash.chevron.right", "applications-engineering" },
    { "chevron.right", "go-next" },
    { "circle", "radio" },
    { "circle.dashed", "content-loading" },
    { "circle.dotted", "content-loading" },
    { "circle.fill", "media-record" },
    { "circle.lefthalf.filled", "preferences-desktop-appearance" },
    { "clock", "document-open-recent" },
    { "clock.arrow.circlepath", "document-open-recent" },
    { "cloud", "weather-overcast" },
    { "cloud.bolt", "weather-storm" },
    { "cloud.bolt.fill", "weather-storm" },
    { "cloud.bolt.rain", "weather-storm" },
    { "cloud.bolt.rain.fill", "weather-storm" },
    { "cloud.drizzle", "weather-showers-scattered" },
    { "cloud.drizzle.fill", "weather-showers-scattered" },
    { "cloud.fill", "weather-overcast" },
    { "cloud.fog", "weather-fog" },
    { "cloud.fog.fill", "weather-fog" },
    { "cloud.heavyrain", "weather-showers" },
    { "cloud.heavyrain.fill", "weather-showers" },
    { "cloud.moon", "weather-few-clouds-night" },
    { "cloud.moon.fill", "weather-few-clouds-night" },
    { "cloud.rain", "weather-showers" },
    { "cloud.rain.fill", "weather-showers" },
    { "cloud.sleet", "weather-snow" },
    { "cloud.sleet.fill", "weather-snow" },
    { "cloud.snow", "weather-snow" },
    { "cloud.snow.fill", "weather-snow" },
    { "cloud.sun", "weather-few-clouds" },
    { "cloud.sun.fill", "weather-few-clouds" },
    { "cloud.sun.rain", "weather-showers-scattered" },
    { "cloud.sun.rain.fill", "weather-showers-scattered" },
    { "cpu", "computer" },
    { "cross.fill", "emoji-symbols" },
    { "cup.and.heat.waves", "night-light" },
    { "cup.and.heat.waves.fill", "night-light" },
    { "cup.and.saucer", "night-light" },
    { "cup.and.saucer.fill", "night-light" },
    { "desktopcomputer", "computer" },
    { "display", "video-display" },
    { "doc", "x-office-document" },
    { "doc.badge.ellipsis", "document-edit" },
    { "doc.on.clipboard", "edit-paste" },
    { "doc.on.doc", "edit-copy" },
    { "doc.richtext", "format-text-rich" },
    { "doc.text", "x-office-document" },
    { "doc.text.magnifyingglass", "edit-find" },
    { "dock.rectangle", "view-app-grid" },
    { "ellipsis", "view-more" },
    { "envelope", "mail-unread" },
    { "exclamationmark", "dialog-warning" },
    { "exclamationmark.circle", "dialog-warning" },
    { "exclamationmark.circle.fill", "dialog-warning" },
    { "exclamationmark.triangle", "dialog-warning" },
    { "exclamationmark.triangle.fill", "dialog-warning" },
    { "externaldrive", "drive-harddisk" },
    { "eye", "view-reveal" },
    { "eye.slash", "view-conceal" },
    { "figure.hiking", "emoji-nature" },
    { "figure.walk", "emoji-activities" },
    { "film", "video-x-generic" },
    { "film.stack", "camera-video" },
    { "flame.fill", "power-profile-performance" },
    { "folder", "folder" },
    { "folder.badge.plus", "folder-new" },
    { "folder.fill", "folder" },
    { "fork.knife", "emoji-food" },
    { "gauge.with.dots.needle.33percent", "power-profile-power-saver" },
    { "gauge.with.dots.needle.50percent", "power-profile-balanced" },
    { "gauge.with.dots.needle.67percent", "power-profile-balanced" },
    { "gearshape", "emblem-system" },
    { "gearshape.2", "applications-system" },
    { "globe", "web-browser" },
    { "graduationcap.fill", "accessories-dictionary" },
    { "hand.point.up.left", "object-select" },
    { "hand.raised", "preferences-system-privacy" },
    { "hand.raised.circle.fill", "preferences-system-privacy" },
    { "hourglass", "alarm" },
    { "house", "user-home" },
    { "icloud", "weather-overcast" },
    { "info.circle", "help-about" },
    { "info.circle.fill", "help-about" },
    { "internaldrive", "drive-harddisk" },
    { "key", "dialog-password" },
    { "leaf", "power-profile-power-saver" },
    { "leaf.fill", "power-profile-power-saver" },
    { "link", "insert-link" },
    { "list.bullet", "view-list" },
    { "list.bullet.clipboard", "task-due" },
    { "lock", "changes-prevent" },
    { "lock.shield", "security-high" },
    { "macwindow", "application-x-executable" },
    { "magnifyingglass", "edit-find" },
    { "map", "mark-location" },
    { "mappin", "mark-location" },
    { "mappin.and.ellipse", "mark-location" },
    { "memorychip", "media-flash" },
    { "menubar.rectangle", "view-dual" },
    { "message", "chat-message-new" },
    { "minus", "list-remove" },
    { "minus.circle", "list-remove" },
    { "moon", "weather-clear-night" },
    { "moon.fill", "weather-clear-night" },
    { "moon.stars", "weather-clear-night" },
    { "moon.stars.fill", "weather-clear-night" },
    { "moon.zzz", "weather-clear-night" },
    { "mug.fill", "emoji-food" },
    { "music.note", "audio-x-generic" },
    { "network", "network-wired" },
    { "note.text", "document-edit" },
    { "number", "emoji-symbols" },
    { "option", "preferences-desktop-keyboard-shortcuts" },
    { "paintpalette", "applications-graphics" },
    { "paperclip", "mail-attachment" },
    { "paperplane", "mail-send" },
    { "pause.circle", "media-playback-pause" },
    { "pause.fill", "media-playback-pause" },
    { "pencil", "document-edit" },
    { "pencil.and.ruler", "applications-graphics" },
    { "person.2", "avatar-default" },
    { "person.crop.circle", "avatar-default" },
    { "person.crop.square", "avatar-default" },
    { "photo", "image-x-generic" },
    { "photo.on.rectangle", "image-x-generic" },
    { "pills.fill", "emoji-symbols" },
    { "pin", "view-pin" },
    { "pin.fill", "view-pin" },
    { "pin.slash", "view-pin" },
    { "play.fill", "media-playback-start" },
    { "play.rectangle", "media-playback-start" },
    { "plus", "list-add" },
    { "plus.circle", "list-add" },
    { "plus.square.on.square", "document-new" },
    { "power", "system-shutdown" },
    { "powerplug", "ac-adapter" },
    { "questionmark", "dialog-question" },
    { "questionmark.bubble", "dialog-question" },
    { "questionmark.circle", "dialog-question" },
    { "questionmark.folder", "folder" },
    { "rectangle.bottomthird.inset.filled", "view-dual" },
    { "rectangle.stack", "view-paged" },
    { "rectangle.stack.badge.plus", "view-paged" },
    { "safari", "web-browser" },
    { "scalemass", "power-profile-balanced" },
    { "shippingbox", "package-x-generic" },
    { "sparkle.magnifyingglass", "edit-find" },
    { "sparkles", "starred" },
    { "speaker.slash", "audio-volume-muted" },
    { "speaker.wave.2", "audio-volume-medium" },
    { "speaker.wave.3.fill", "audio-volume-high" },
    { "speedometer", "power-profile-performance" },
    { "sportscourt.fill", "emoji-activities" },
    { "square.2.layers.3d", "view-paged" },
    { "square.and.arrow.down", "document-save" },
    { "square.and.arrow.up", "document-send" },
    { "square.and.pencil", "document-edit" },
    { "square.grid.2x2", "view-grid" },
    { "square.on.square", "edit-copy" },
    { "star", "starred" },
    { "star.fill", "starred" },
    { "stethoscope", "emblem-favorite" },
    { "stop.fill", "media-playback-stop" },
    { "sun.max", "weather-clear" },
    { "sun.max.fill", "weather-clear" },
    { "terminal", "utilities-terminal" },
    { "terminal.fill", "utilities-terminal" },
    { "text.badge.plus", "list-add" },
    { "text.bubble", "chat-message-new" },
    { "text.quote", "format-justify-left" },
    { "text.viewfinder", "edit-find" },
    { "thermometer.medium", "power-profile-performance" },
    { "ticket.fill", "emoji-activities" },
    { "tornado", "weather-tornado" },
    { "tram.fill", "emoji-travel" },
    { "trash", "user-trash" },
    { "trash.circle.fill", "user-trash" },
    { "tray.and.arrow.down", "folder-download" },
    { "tray.full", "folder-documents" },
    { "tree.fill", "emoji-nature" },
    { "video", "camera-video" },
    { "wand.and.sparkles", "applications-graphics" },
    { "wifi", "network-wireless" },
    { "wifi.slash", "network-wireless-disabled" },
    { "wind", "weather-windy" },
    { "wineglass.fill", "emoji-food" },
    { "xmark", "window-close" },
    { "xmark.app", "application-exit" },
    { "xmark.circle", "process-stop" },
    { "xmark.circle.fill", "edit-clear" },
};

// The table as a hash, so that a look-up does not walk the rows. It hands out a reference to one
// map that nothing changes after it is built, which is why iterators into it stay valid between
// calls. The order of the rows has no effect on what is found; it only serves whoever reads or
// edits the table.
const QHash<QString, QString> &lookup()
{
    // Built by the first caller; the language makes any other thread that arrives meanwhile wait
    // until the map is complete.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> built;
        // Inserting a key that is already there replaces its value, so of two rows with the same
        // symbol the later one would win without any warning.
        for (const Mapping &mapping : table)
            built.insert(QString::fromLatin1(mapping.symbol), QString::fromLatin1(mapping.icon));
        return built;
    }();
    return map;
}

} // namespace

// Answers from the table alone and does not look at the disk: "arrow.down.circle" gives
// "folder-download" whether or not the theme has such a file, while "house.fill", which has no
// row, gives nothing. A caller therefore still has to handle an empty path from iconFile().
std::optional<QString> SymbolTable::iconName(const QString &symbol)
{
    // An iterator tells a missing symbol from a present one in a single search, where value()
    // would return an empty string for a missing one.
    const auto found = lookup().constFind(symbol);
    // Comparing with the end from a second lookup() call is valid because both calls return the
    // same map.
    if (found == lookup().constEnd())
        return std::nullopt;
    return *found;
}

// The names are the hash's keys, so a symbol appears once even if the table held it twice.
QStringList SymbolTable::symbols()
{
    QStringList names = lookup().keys();
    // A hash gives its keys in no fixed order, and that order can differ from run to run; sorting
    // makes the list the same each time. The order is by character, not by number:
    // "battery.100percent" comes before "battery.25percent".
    names.sort();
    return names;
}

// Returns the first match in folder order. The folders are fixed at the first call, but the files
// in them are tested anew on every call: an icon added to a known folder is found by the next
// search, while a new context folder or theme directory is seen only after a restart. Results are
// not remembered here; openSymbolFile() keeps them and comes back when a kept path no longer
// opens.
QString SymbolTable::iconFile(const QString &iconName)
{
    // The themes' context folders ("actions", "places", ...), listed once: a look-up then looks only at
    // the files the icon may be, as a start looks up each of its symbols.
    static const QStringList folders = [] {
        // The located directories come in order of priority, the user's own data folder before the
        // system's, so a user's copy of an icon wins. The fixed path goes last and covers a
        // session whose data folders leave out /usr/share.
        QStringList themes = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                       QStringLiteral("icons/Adwaita/scalable"),
                                                       QStandardPaths::LocateDirectory)
            << QStringLiteral("/usr/share/icons/Adwaita/scalable");
        // The first of two equal paths is kept, so the order of priority survives: user, system,
        // system becomes user, system.
        themes.removeDuplicates(); // the system's theme is among the data folders' too
        QStringList contexts;
        for (const QString &theme : themes) {
            // A theme path that does not exist simply lists no folders, so the fixed path needs no
            // check of its own.
            const QDir root(theme);
            // Only the direct subfolders are taken: an SVG lying in "scalable" itself, or deeper
            // than one level, is not found. Since themes form the outer loop, all contexts of one
            // theme come before those of the next.
            for (const QString &context : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                contexts << root.filePath(context) + u'/';
        }
        // If no theme was found this list is empty, and stays so for the run: every search then
        // returns an empty path.
        return contexts;
    }();
    const QString file = iconName + QStringLiteral("-symbolic.svg");
    for (const QString &folder : folders) {
        // The folder already ends in a slash, so plain joining gives, for example,
        // "/usr/share/icons/Adwaita/scalable/actions/go-next-symbolic.svg".
        const QString candidate = folder + file;
        // Links are followed, so a link to a regular file counts, while a directory or a dangling
        // link is passed over and the search goes on. This does not test that the file can be
        // read: if opening it fails, openSymbolFile() gives up rather than try a later folder.
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // On an empty path openSymbolFile() drops what it had kept for the icon, so the next request
    // searches again, and symbolImage() draws the fall-back glyph.
    return QString();
}

} // namespace orvane::design
