// What a run changed, as its answer shows it: personal-data items as rows, moves and renames inside one
// folder as groups, every other changed file as a tile, each saying whether it was put back or can still
// be. The gallery is cut to a limit until "Show all"; its files form one previewable set.
#pragma once

#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneDesign/Reply/ReplyTiles.h"
#include "OrvaneSpec/Tools/Change.h"

#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane {
class Clock;
}

namespace orvane::design {

using PutBackTest = std::function<bool(const Change &)>;

// Where a change is shown: where the item is again once put back (`from`), else its path.
QString shownPath(const Change &change, bool isPutBack);
// The name a path is shown under: its last component ("/" for the root).
QString pathDisplayName(const QString &path);

// The file changes sorted into moves between two folders, renames inside one folder and the rest.
// Groups stand in the order of their first change; every change lands in exactly one place. Folder
// paths are compared byte for byte, so two spellings of one accented name stay two folders, as the
// file system keeps them.
struct ChangeGroups {
    struct Move {
        QString from; // the source folder
        QString to; // the destination folder
        QList<Change> changes;
        QString identity() const { return from + QStringLiteral("→") + to; }
    };
    struct Rename {
        QString folder;
        QList<Change> changes;
    };

    QList<Move> moves;
    QList<Rename> renames;
    QList<Change> others;

    ChangeGroups() = default;
    explicit ChangeGroups(const QList<Change> &changes);

    // A copy keeping at most `budget` changes: moves first, then renames, then others, each group cut
    // to its first changes; a group reached with nothing left is dropped whole.
    ChangeGroups limited(qsizetype budget) const;
    // Every kept change: the moves', then the renames', then the others.
    QList<Change> all() const;
};

// What one changed file's tile and one item's row say.
struct ChangeWords {
    ChangeWords() = delete;

    // The tile's name: the shown path's last component, an app without ".app", ".desktop" or
    // ".AppImage", a file deleted for good with its folder's name before it, the summary for a place that
    // is no path. Made safe to show. A run's changes and an approval question's items name them alike.
    static QString title(const Change &change, const QString &shownPath);
    // The same name for the change's item where it is now: where it was before the change when that is
    // recorded, else its path.
    static QString title(const Change &change);
    // The symbol of one change: a personal-data item's by its kind, else the kind of change's.
    static QString symbol(const Change &change);
    // A path's last part as a tile names it ("/" for the root; slashes at its end do not count), and
    // the folder it is in.
    static QString lastPart(const QString &path);
    static QString folderOf(const QString &path);
    // "New", "Moved", "From Downloads to the Trash", "Deleted for good" and the like.
    static QString whatHappened(const Change &change);
    // The summary, then ". Put back" or ". Can be put back".
    static QString sentence(const Change &change, bool isPutBack, bool canPutBack);
    // Under an item's row: "Put back", "Can be put back" or nothing.
    static std::optional<QString> rowState(bool isPutBack, bool canPutBack);
};

// The gallery's choice of what shows.
struct ChangesGallery {
    QList<Change> changes;
    QSet<QUuid> restorable;
    int limit = 12;
    PutBackTest isPutBack = [](const Change &) { return false; };

    struct Shown {
        QList<Change> items; // the personal-data rows
        ChangeGroups groups; // the file changes, cut to what is left of the limit
        bool partlyRestorable = false;
        bool hasToggle = false;
        QList<QUrl> files; // the preview set: moves', renames', then others' shown paths
    };
    Shown shown(bool showsAll) const;
    // Only when some but not all changes can be put back does one say so.
    bool partlyRestorable() const;
    bool canPutBack(const Change &change) const;

    // For QML: { items: [{ id, symbol, summary, state, putBack }], moves: [{ id, from, to, allPutBack,
    // label, tiles }], renames: [{ id, folder, rows: [{ id, thumbnail, filled, oldName, newName,
    // putBack, label, path }] }], others: [tile], total, hasToggle, files }; a tile is { id, picture,
    // title, caption, detail, badge, sentence, quiet }; a folder is { path, name }.
    QVariantMap toVariant(bool showsAll, const QLocale &locale) const;
};

// A run's changes held in a QML value, and read back (null for any other value).
QVariant heldChanges(const QList<Change> &changes);
const QList<Change> *changesIn(const QVariant &value);

// The cache key of the thumbnail a change's tile loads; none for anything but a file.
std::optional<ThumbnailCache::Key> changeThumbnailKey(const Change &change, const PutBackTest &isPutBack,
                                                      double scale);

// Loads the thumbnails the gallery shows first (the same cut as without "Show all"), all at once, and
// returns when they are all in the cache or after `wait`, whichever comes first; at once with nothing to
// load. Loads still running when it returns go on and land in the cache. Main thread.
QCoro::Task<> preloadChangeThumbnails(QList<Change> changes, int limit, PutBackTest isPutBack,
                                      std::chrono::milliseconds wait, double scale, ThumbnailCache &cache,
                                      Clock &clock);

} // namespace orvane::design
