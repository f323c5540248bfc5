/*
 * Turns a run's list of changes into the values the QML gallery draws, and loads the thumbnails
 * for its first view ahead of time. ChangesGallery::shown splits off the personal-data items,
 * groups the file changes through ChangeGroups and cuts both to the limit; toVariant then dresses
 * that choice with ChangeWords, TilePicture and the put-back test. preloadChangeThumbnails runs
 * the same shown(false), so it loads what the cut gallery displays. Paths travel raw for opening
 * and comparing, while names and summaries pass through shownNames::safe before they are shown.
 */
#include "OrvaneDesign/Reply/ChangesCard.h"

#include "OrvaneDesign/Chrome/StyleValues.h"
#include "OrvaneDesign/Files/FileThumbnailStyle.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Handoff.h"
#include "OrvaneSpec/Tools/ShownNames.h"
#include "Platform/Paths.h"

#include <QVariantList>

#include <algorithm>

namespace orvane::design {

namespace {

using Kind = Change::Kind;

// The folder of a path: drop the last component and the slash before it.
QString folderOfPath(const QString &path)
{
    return platform::parentPath(path);
}

// Some changes carry a place that is no path, or an empty one. Grouping, tile titles and the
// preview set ask this first, because folder and file URL steps make sense only for a path from
// the root.
bool isFullPath(const QString &path)
{
    return path.startsWith(u'/');
}

// The path without slashes at its end ("/" stays).
QString withoutEndSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The raw path is kept beside the name made safe, since the safe form may differ from what is on
// disk and must not be used to open the folder.
QVariantMap folderValue(const QString &path)
{
    return { { QStringLiteral("path"), path },
             { QStringLiteral("name"), shownNames::safe(pathDisplayName(path)) } };
}

// Adds the one change in `made` to the first group that `same` accepts, or appends `made` as a new
// group. Groups therefore stand in the order of their first change, and no two groups share a key.
template <typename Group> void addTo(QList<Group> &groups, Group made, auto same)
{
    for (Group &group : groups)
        if (same(group)) {
            group.changes.append(made.changes);
            return;
        }
    groups.append(std::move(made));
}

// Takes whole groups from the front until the budget runs out, then part of one. The budget is a
// reference, so what one call uses is gone for the next: with 5 left and groups of 3 and 4, the
// result holds 3 and 2 and leaves 0.
template <typename Group> QList<Group> cut(const QList<Group> &groups, qsizetype &budget)
{
    QList<Group> kept;
    for (const Group &group : groups) {
        // Stopping before the copy keeps a group with no changes left out of the result, so no
        // heading appears without tiles under it.
        if (budget <= 0)
            break;
        Group part = group;
        part.changes = group.changes.first(std::min(budget, group.changes.size()));
        budget -= part.changes.size();
        kept.append(std::move(part));
    }
    return kept;
}

} // namespace

QString shownPath(const Change &change, bool isPutBack)
{
    return isPutBack && change.from ? *change.from : change.path;
}

// Works for files and folders alike: "/home/u/Docs/" gives "Docs". The root has no last component,
// so the trimmed path itself is returned, and an empty path stays empty.
QString pathDisplayName(const QString &path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QString name = platform::itemName(trimmed);
    return name.isEmpty() ? trimmed : name;
}

ChangeGroups::ChangeGroups(const QList<Change> &changes)
{
    for (const Change &change : changes) {
        // Without an old and a new full path there are no two folders to compare, so the change
        // gets a tile of its own.
        if (!change.from || !isFullPath(change.path) || !isFullPath(*change.from)) {
            others.append(change);
            continue;
        }
        // The kind alone does not decide. A move whose folders are equal, or a rename whose
        // folders differ, would make the group's heading untrue and falls through to the others.
        const QString source = folderOfPath(*change.from);
        const QString destination = folderOfPath(change.path);
        // QString's == compares code units: no canonical equivalence, as the disk keeps names.
        if (change.kind == Kind::moved && source != destination)
            addTo(moves, Move { source, destination, { change } },
                  [&](const Move &move) { return move.from == source && move.to == destination; });
        else if (change.kind == Kind::renamed && source == destination)
            addTo(renames, Rename { source, { change } },
                  [&](const Rename &rename) { return rename.folder == source; });
        else
            others.append(change);
    }
}

// Moves, renames and others draw on one budget in that order. With a budget of 6, 4 moved files
// and 5 renamed ones, all 4 moves and 2 renames stay and no others do.
ChangeGroups ChangeGroups::limited(qsizetype budget) const
{
    ChangeGroups kept;
    kept.moves = cut(moves, budget);
    kept.renames = cut(renames, budget);
    // The clamp covers both ends: a negative budget gives an empty list, and one larger than the
    // list gives all of it, as first() must not be asked for more than there is.
    kept.others = others.first(std::clamp(budget, qsizetype(0), others.size()));
    return kept;
}

// This order is also the order of the preview files and of the thumbnail requests, so it has to
// follow the order in which the gallery shows its groups.
QList<Change> ChangeGroups::all() const
{
    QList<Change> changes;
    for (const Move &move : moves)
        changes.append(move.changes);
    for (const Rename &rename : renames)
        changes.append(rename.changes);
    changes.append(others);
    return changes;
}

QString ChangeWords::lastPart(const QString &path)
{
    const QString trimmed = withoutEndSlash(path);
    return trimmed == QLatin1String("/") ? trimmed : platform::itemName(trimmed);
}

QString ChangeWords::folderOf(const QString &path)
{
    return platform::parentPath(withoutEndSlash(path));
}

// `place` is the path being shown, which for a change put back is the old one. The checks run from
// special to general: no path, an app, a file deleted for good, then the plain last component.
QString ChangeWords::title(const Change &change, const QString &place)
{
    if (!isFullPath(place))
        return shownNames::safe(change.summary);
    const QString last = lastPart(place);
    // Stands before the deletion case, so a deleted app is titled by its app name alone, without
    // its folder.
    if (const std::optional<QString> app = TilePicture::appName(last))
        return shownNames::safe(*app);
    // The parent's name tells where the lost file was: "/home/u/Docs/a.txt" becomes "Docs/a.txt".
    // A file directly under the root keeps just its name, as "/" would add nothing.
    if (change.kind == Kind::deleted) {
        const QString parent = lastPart(folderOf(place));
        if (!parent.isEmpty() && parent != QLatin1String("/"))
            return shownNames::safe(parent + u'/' + last);
    }
    return shownNames::safe(last);
}

QString ChangeWords::title(const Change &change)
{
    return title(change, change.from.value_or(change.path));
}

// Item kinds are matched as exact strings. One that is not listed falls back to the symbol for the
// kind of change, so a new item kind still gets a picture.
QString ChangeWords::symbol(const Change &change)
{
    if (!change.item)
        return StyleValues::symbol(change.kind);
    const QString &kind = change.item->kind;
    if (kind == QLatin1String("event"))
        return QStringLiteral("calendar");
    if (kind == QLatin1String("reminder"))
        return QStringLiteral("checklist");
    // A note counts as a note only in the "notes" domain; in any other domain it shares the symbol
    // used for messages.
    if (kind == QLatin1String("note"))
        return change.item->domain == QLatin1String("notes") ? QStringLiteral("note.text")
                                                             : QStringLiteral("paperplane");
    if (kind == QLatin1String("draft"))
        return QStringLiteral("square.and.pencil");
    if (kind == QLatin1String("message"))
        return QStringLiteral("paperplane");
    if (kind == QLatin1String("clipboard"))
        return QStringLiteral("doc.on.clipboard");
    return StyleValues::symbol(change.kind);
}

QString ChangeWords::whatHappened(const Change &change)
{
    // There is no default label, so a compiler that checks enum switches can point out a Kind
    // added later. Until it has a case it reads "Done", like acted.
    switch (change.kind) {
    case Kind::created:
        return QStringLiteral("New");
    case Kind::moved:
        return QStringLiteral("Moved");
    case Kind::renamed:
        return QStringLiteral("Renamed");
    case Kind::copied:
        return QStringLiteral("Copied");
    // The path of a trashed change is read as the place it left: "/home/u/Downloads/a.zip" gives
    // "From Downloads to the Trash". When no folder can be named, the short word stands in.
    case Kind::trashed: {
        const QString folder = folderOfPath(change.path);
        if (!isFullPath(change.path) || !isFullPath(folder))
            return QStringLiteral("Deleted");
        return QStringLiteral("From ") + shownNames::safe(pathDisplayName(folder))
            + QStringLiteral(" to the Trash");
    }
    case Kind::modified:
        return QStringLiteral("Changed");
    case Kind::opened:
    case Kind::launched:
        return QStringLiteral("Opened");
    case Kind::quit:
        return QStringLiteral("Quit");
    case Kind::setting:
        return QStringLiteral("Setting");
    case Kind::sent:
        return QStringLiteral("Sent");
    case Kind::deleted:
        return QStringLiteral("Deleted for good");
    case Kind::acted:
        break;
    }
    return QStringLiteral("Done");
}

// Put back wins over can be put back, so a change with both flags set is described by what has
// already happened. rowState follows the same order.
QString ChangeWords::sentence(const Change &change, bool isPutBack, bool canPutBack)
{
    const QString summary = shownNames::safe(change.summary);
    if (isPutBack)
        return summary + QStringLiteral(". Put back");
    return canPutBack ? summary + QStringLiteral(". Can be put back") : summary;
}

std::optional<QString> ChangeWords::rowState(bool isPutBack, bool canPutBack)
{
    if (isPutBack)
        return QStringLiteral("Put back");
    if (canPutBack)
        return QStringLiteral("Can be put back");
    return std::nullopt;
}

// Saying "Can be put back" helps only when it tells changes apart. With 5 changes, 3 restorable
// ids give true, while 0 or 5 give false. Only the sizes are compared, so `restorable` is expected
// to hold ids from `changes`.
bool ChangesGallery::partlyRestorable() const
{
    return !restorable.isEmpty() && restorable.size() < changes.size();
}

bool ChangesGallery::canPutBack(const Change &change) const
{
    return partlyRestorable() && restorable.contains(change.id);
}

// The limit is spent on items first and then on file changes. With a limit of 12, 4 items and 20
// files, all 4 items and 8 files show; with 15 items, 12 items and no files do.
ChangesGallery::Shown ChangesGallery::shown(bool showsAll) const
{
    Shown shown;
    QList<Change> files;
    // Both lists keep the order of `changes`, which the cuts below rely on to keep the earliest
    // ones.
    for (const Change &change : changes)
        (change.item ? shown.items : files).append(change);
    const qsizetype bound = std::max(limit, 0);
    // Has to come before the groups are limited, because the number of items kept here is what
    // gets subtracted from their share.
    if (!showsAll)
        shown.items = shown.items.first(std::min(bound, shown.items.size()));
    // All files are grouped before the cut, so the choice follows the groups' order and not the
    // order of the run: a late move is kept ahead of an early single file.
    const ChangeGroups groups(files);
    shown.groups = showsAll ? groups : groups.limited(std::max(bound - shown.items.size(), qsizetype(0)));
    shown.partlyRestorable = partlyRestorable();
    // Does not depend on `showsAll`, so the toggle is still offered once everything is shown and
    // the gallery can be folded again.
    shown.hasToggle = bound < changes.size();
    // Follows the tiles' order but skips places that are no full path, so an index into `files`
    // need not equal a tile's index.
    for (const Change &change : shown.groups.all()) {
        const QString path = shownPath(change, isPutBack(change));
        if (isFullPath(path))
            shown.files.append(QUrl::fromLocalFile(path));
    }
    return shown;
}

// Builds plain maps and lists, so QML needs none of the C++ types. The put-back test is asked anew
// for each change, which makes the result a snapshot: after something is put back the map has to
// be built again.
QVariantMap ChangesGallery::toVariant(bool showsAll, const QLocale &locale) const
{
    const Shown chosen = shown(showsAll);
    // Makes one tile, for moves and others alike. `canSay` allows the "Can be put back" ending;
    // `saysWhat` adds the caption, which moves leave out because their group's label already says
    // it. Title and picture use the same shown path, so they cannot disagree.
    const auto tile = [&](const Change &change, bool canSay, bool saysWhat) {
        const bool putBack = isPutBack(change);
        const QString path = shownPath(change, putBack);
        return QVariantMap {
            { QStringLiteral("id"), change.id.toString(QUuid::WithoutBraces) },
            { QStringLiteral("picture"), TilePicture::forChange(change, path).toVariant() },
            { QStringLiteral("title"), ChangeWords::title(change, path) },
            { QStringLiteral("caption"), saysWhat ? ChangeWords::whatHappened(change) : QString() },
            { QStringLiteral("detail"),
              change.bytes ? OrvaneFormat::bytes(*change.bytes, locale) : QString() },
            { QStringLiteral("badge"), putBack ? QStringLiteral("putBack") : QString() },
            { QStringLiteral("sentence"), ChangeWords::sentence(change, putBack, canSay) },
            { QStringLiteral("quiet"), putBack },
        };
    };
    QVariantList items;
    for (const Change &change : chosen.items) {
        const bool putBack = isPutBack(change);
        items.append(QVariantMap {
            { QStringLiteral("id"), change.id.toString(QUuid::WithoutBraces) },
            { QStringLiteral("symbol"), ChangeWords::symbol(change) },
            { QStringLiteral("summary"), shownNames::safe(change.summary) },
            { QStringLiteral("state"),
              ChangeWords::rowState(putBack, canPutBack(change)).value_or(QString()) },
            { QStringLiteral("putBack"), putBack },
        });
    }
    QVariantList moves;
    for (const ChangeGroups::Move &move : chosen.groups.moves) {
        QVariantList tiles;
        // Stays true until one change is found that is not put back. A group here holds at least
        // one change, so true is never the answer for an empty group.
        bool allPutBack = true;
        for (const Change &change : move.changes) {
            allPutBack = allPutBack && isPutBack(change);
            tiles.append(tile(change, chosen.partlyRestorable && restorable.contains(change.id), false));
        }
        // The identity joins both folders, and grouping made that pair unique, so it can serve as
        // the id. The explicit QString matters when Qt's string builder is on: `+` then yields a
        // builder object, not a string.
        moves.append(QVariantMap {
            { QStringLiteral("id"), move.identity() },
            { QStringLiteral("from"), folderValue(move.from) },
            { QStringLiteral("to"), folderValue(move.to) },
            { QStringLiteral("allPutBack"), allPutBack },
            { QStringLiteral("label"),
              QString(QStringLiteral("Moved from ") + shownNames::safe(pathDisplayName(move.from))
                      + QStringLiteral(" to ") + shownNames::safe(pathDisplayName(move.to))) },
            { QStringLiteral("tiles"), tiles },
        });
    }
    QVariantList renames;
    for (const ChangeGroups::Rename &rename : chosen.groups.renames) {
        QVariantList rows;
        for (const Change &change : rename.changes) {
            const bool putBack = isPutBack(change);
            const QString path = shownPath(change, putBack);
            // The old and new names keep their direction even after a put back; only `path`
            // changes to the old place then. `filled` asks the same question as the style in
            // changeThumbnailKey, and the two must keep agreeing for a preloaded picture to fit.
            rows.append(QVariantMap {
                { QStringLiteral("id"), change.id.toString(QUuid::WithoutBraces) },
                { QStringLiteral("path"), path },
                { QStringLiteral("fallback"), change.from.value_or(change.path) },
                { QStringLiteral("filled"), TilePicture::drawsFilled(path) },
                { QStringLiteral("oldName"),
                  shownNames::safe(pathDisplayName(change.from.value_or(QString()))) },
                { QStringLiteral("newName"), shownNames::safe(pathDisplayName(change.path)) },
                { QStringLiteral("putBack"), putBack },
                { QStringLiteral("label"),
                  QString(shownNames::safe(change.summary)
                          + (putBack ? QStringLiteral(". Put back") : QString())) },
            });
        }
        renames.append(QVariantMap { { QStringLiteral("id"), rename.folder },
                                     { QStringLiteral("folder"), folderValue(rename.folder) },
                                     { QStringLiteral("rows"), rows } });
    }
    QVariantList others;
    for (const Change &change : chosen.groups.others)
        others.append(tile(change, canPutBack(change), true));
    QVariantList files;
    for (const QUrl &url : chosen.files)
        files.append(url);
    // The total counts all changes, not just those chosen, so a view can tell how many there are
    // while the gallery is cut.
    return {
        { QStringLiteral("items"), items },
        { QStringLiteral("moves"), moves },
        { QStringLiteral("renames"), renames },
        { QStringLiteral("others"), others },
        { QStringLiteral("total"), int(changes.size()) },
        { QStringLiteral("hasToggle"), chosen.hasToggle },
        { QStringLiteral("files"), files },
    };
}

QVariant heldChanges(const QList<Change> &changes)
{
    return heldValue(changes);
}

// Asks for exactly the type heldChanges stores. If one of the two changes its type, the other must
// follow, or nothing is found.
const QList<Change> *changesIn(const QVariant &value)
{
    return valueIn<QList<Change>>(value);
}

// Uses the same shown path and the same picture choice as the gallery's tiles. A put back changes
// the path, and with it the key.
std::optional<ThumbnailCache::Key> changeThumbnailKey(const Change &change, const PutBackTest &isPutBack,
                                                      double scale)
{
    const QString path = shownPath(change, isPutBack(change));
    const TilePicture picture = TilePicture::forChange(change, path);
    if (picture.kind != TilePicture::Kind::file)
        return std::nullopt;
    const ThumbnailStyle style = TilePicture::drawsFilled(path) ? ThumbnailStyle::fill : ThumbnailStyle::icon;
    return thumbnailKey(path, std::nullopt, 52, style, scale);
}

namespace {

using Ended = detail::Handoff<std::monostate>;

// The arguments are taken by value so that they live in the coroutine's frame; only the clock is a
// reference and must outlast the task. The delivery follows the sleep without asking why it ended,
// which does no harm when the loads have already settled the hand-off.
QCoro::Task<> sleepThenEnd(Clock &clock, std::chrono::milliseconds wait, CancellationFlag cancel,
                           std::shared_ptr<Ended> ended)
{
    co_await clock.sleep(wait, cancel);
    ended->deliver({});
}

} // namespace

QCoro::Task<> preloadChangeThumbnails(QList<Change> changes, int limit, PutBackTest isPutBack,
                                      std::chrono::milliseconds wait, double scale, ThumbnailCache &cache,
                                      Clock &clock)
{
    // The restorable set stays empty because it affects wording only, not which changes are
    // chosen. Personal-data items still use up their part of the limit, though just the groups are
    // loaded.
    const ChangesGallery gallery { std::move(changes), {}, limit, isPutBack };
    QList<ThumbnailCache::Key> keys;
    for (const Change &change : gallery.shown(false).groups.all())
        if (std::optional<ThumbnailCache::Key> key = changeThumbnailKey(change, isPutBack, scale))
            keys.append(*key);
    // Without this return no load would ever count down to the end, and the caller would wait out
    // the full time for nothing.
    if (keys.isEmpty())
        co_return;

    // The first of the two ends the wait: the last load's answer or the end of the time. Loads that
    // answer later settle nothing; what they made stays in the cache.
    const auto ended = std::make_shared<Ended>();
    // Set to the full number before the first request. If it grew with each request, an answer
    // given at once would take it from 1 to 0 and end the wait with loads still to start. It is a
    // plain int, so the answers must arrive on one thread.
    const auto outstanding = std::make_shared<int>(int(keys.size()));
    // The callbacks share ownership of both objects, since a slow load may answer after this
    // coroutine has returned. The image is ignored: a load that made none counts as answered too,
    // so a broken file does not hold up the rest.
    for (const ThumbnailCache::Key &key : keys)
        cache.request(key, [ended, outstanding](std::optional<QImage>) {
            if (--*outstanding == 0)
                ended->deliver({});
        });
    const CancellationFlag cancel;
    QCoro::Task<> timer = sleepThenEnd(clock, wait, cancel, ended);
    co_await ended->wait();
    // When the loads finish first, this cuts the sleep short. The timer is then awaited so that it
    // no longer uses the clock once this coroutine has returned.
    cancel.cancel();
    co_await timer;
}

} // namespace orvane::design
