/*
 * Turns the home page's data into tiles, grid cells and sentences. cleanUpTiles chooses the offers
 * and puts them in order, and cleanUpPlaces then lays them out, with placeholders while the page
 * is not ready. Tiles are recognized by their id, which is also what the remembered order is made
 * of. The functions keep nothing between calls: time, language and application name come in as
 * arguments.
 */
#include "OrvaneHomeUI/HomeModel/HomeWords.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneHomeUI/HomeModel/HomeModel.h"

#include <algorithm>
#include <cmath>

namespace orvane::homeui {

using design::OrvaneFormat;

namespace {

// The duplicates card is offered even at a count of 0; every other clean-up card needs at least
// one file.
bool offersSomething(const CleanUpCard &card)
{
    return isCleanUp(card.list) && (card.count > 0 || card.list == SmartList::duplicates);
}

} // namespace

QString CleanUpTile::id() const
{
    // Built from the list and not from its figures, so a tile keeps its id, and its remembered
    // place, when its size changes.
    if (const auto *card = std::get_if<CleanUpCard>(&offer))
        return toString(card->list);
    return QStringLiteral("rebuildable");
}

quint64 CleanUpTile::size() const
{
    if (const auto *card = std::get_if<CleanUpCard>(&offer))
        return quint64(std::max<qint64>(card->bytes, 0));
    // Only what can be freed now, so this tile is ranked by that and not by totalBytes.
    return std::get<RebuildableSpace>(offer).readyBytes();
}

QString CleanUpPlace::id() const
{
    if (const auto *card = std::get_if<CleanUpCard>(&cell))
        return toString(card->list);
    if (std::holds_alternative<RebuildableSpace>(cell))
        return QStringLiteral("rebuildable");
    // The number keeps several placeholders apart, as in "placeholder 2".
    return QStringLiteral("placeholder ") + QString::number(std::get<int>(cell));
}

namespace HomeWords {

// An hour out of range is drawn to the nearest valid one, 25 to 23 and -1 to 0. The same zone is
// used to build the time and to read it, so the hour does not shift.
QString greeting(int hour)
{
    // The shared greeting of the design system, asked for the hour in a fixed zone.
    const QDateTime at(QDate(2001, 1, 1), QTime(std::clamp(hour, 0, 23), 0), QTimeZone::utc());
    return OrvaneFormat::greeting(at, QTimeZone::utc());
}

std::optional<QString> libraryLine(const std::optional<LibrarySummary> &summary, const QLocale &locale)
{
    if (!summary)
        return std::nullopt;
    return OrvaneFormat::countAndSize(summary->totalFiles, quint64(std::max<qint64>(summary->totalBytes, 0)),
                                      QStringLiteral("file"), QStringLiteral("files"), locale);
}

QString statusLine(const std::optional<LibrarySummary> &summary, bool isReading, const QDateTime &now,
                   const QLocale &locale)
{
    const std::optional<QString> line = libraryLine(summary, locale);
    // Past this point `summary` has a value, because libraryLine gives none only without one.
    if (!line)
        return QStringLiteral("Looking through your computer");
    // Reading wins over any age. A read time that is invalid, in the future or 59 seconds old is
    // "just now"; at 60 seconds the age is spelled out.
    QString freshness;
    if (isReading)
        freshness = QStringLiteral("Updating");
    else if (!summary->readAt.isValid() || now < summary->readAt.addSecs(60))
        freshness = QStringLiteral("Updated just now");
    else
        freshness = QStringLiteral("Updated ") + OrvaneFormat::ago(summary->readAt, now, locale);
    return OrvaneFormat::joined({ *line + QStringLiteral(" on this computer"), freshness });
}

QList<CleanUpTile> cleanUpTiles(const std::optional<QList<CleanUpCard>> &cards,
                                const std::optional<RebuildableSpace> &rebuildable, const QStringList &order)
{
    QList<CleanUpTile> tiles;
    // Cards not known yet count as an empty list, so the rebuildable tile can still appear alone.
    for (const CleanUpCard &card : cards.value_or(QList<CleanUpCard> {})) {
        if (offersSomething(card))
            tiles.append(CleanUpTile { card });
    }
    if (rebuildable && rebuildable->readyBytes() != 0)
        tiles.append(CleanUpTile { *rebuildable });
    // Largest first, with the id to settle equal sizes, so tiles do not swap places between calls.
    std::stable_sort(tiles.begin(), tiles.end(), [](const CleanUpTile &a, const CleanUpTile &b) {
        if (a.size() != b.size())
            return a.size() > b.size();
        return a.id() < b.id();
    });
    // The remembered names of present tiles come first, in the remembered order.
    QStringList sorted;
    for (const CleanUpTile &tile : tiles)
        sorted.append(tile.id());
    QStringList remembered;
    // Drops names without a tile and repeated ones: with tiles a, b and c, an order of c, x, c
    // leaves just c.
    for (const QString &name : order) {
        if (sorted.contains(name) && !remembered.contains(name))
            remembered.append(name);
    }
    QList<CleanUpTile> ordered;
    // `sorted` and `tiles` share their positions, so a name's index finds its tile. This needs
    // mergedOrder to return only names from `sorted`, as any other would give the index -1.
    for (const QString &name : HomeModel::mergedOrder(sorted, remembered))
        ordered.append(tiles[sorted.indexOf(name)]);
    return ordered;
}

QList<CleanUpPlace> cleanUpPlaces(const QList<CleanUpTile> &tiles, bool ready)
{
    QList<CleanUpPlace> places;
    for (const CleanUpTile &tile : tiles) {
        if (const auto *card = std::get_if<CleanUpCard>(&tile.offer))
            places.append(CleanUpPlace { *card });
        else
            places.append(CleanUpPlace { std::get<RebuildableSpace>(tile.offer) });
    }
    // Fills up to three cells: one tile is followed by placeholders 1 and 2, while three tiles or
    // more get none.
    if (!ready) {
        for (int n = int(tiles.size()); n <= 2; ++n)
            places.append(CleanUpPlace { n });
    }
    return places;
}

std::optional<QString> freeingSentence(std::optional<quint64> total, const QString &appName,
                                       const QLocale &locale)
{
    // An unknown total and a total of zero both give no sentence, so "up to" never stands before
    // nothing.
    if (!total || *total == 0)
        return std::nullopt;
    return appName + QStringLiteral(" can free up to ") + OrvaneFormat::bytes(*total, locale)
        + QStringLiteral(", each file counted once");
}

QString rebuildableHelp(const RebuildableSpace &space, const QString &appName)
{
    // The notes are sentences of their own, most with their full stop: each ends with one, not two,
    // and one that several kinds of cache share is said once.
    QStringList notes;
    // Full stops are taken off before the comparison, so the same note with and without one counts
    // as a repeat. A note made only of full stops ends up empty and is left out.
    for (QString note : space.notes()) {
        while (note.endsWith(u'.'))
            note.chop(1);
        if (!note.isEmpty() && !notes.contains(note))
            notes.append(note);
    }
    // The separator and the last character put the full stops back: notes A and B become "A. B."
    std::optional<QString> noted;
    if (!notes.isEmpty())
        noted = notes.join(QStringLiteral(". ")) + u'.';
    const QString doing = appName
        + (space.cleaningEnabled ? QStringLiteral(" asks before deleting anything.")
                                 : QStringLiteral(" can show what could be freed."));
    return OrvaneFormat::joined({ noted, doing });
}

QString sourcesDetail(const QList<SourceGroup> &groups, const QLocale &locale)
{
    // Adds up the groups' own counts: groups of 3 and 4 make 7 files from 2 places.
    qint64 files = 0;
    for (const SourceGroup &group : groups)
        files += group.count;
    return OrvaneFormat::count(files, QStringLiteral("file"), QStringLiteral("files"), locale)
        + QStringLiteral(" from ")
        + OrvaneFormat::count(groups.size(), QStringLiteral("place"), QStringLiteral("places"), locale);
}

int recentsFitting(double width)
{
    // Rounds down, but never below 1, even for a width of 0. A width of 332 gives 336 / 112 = 3,
    // and 331 gives 2.
    return std::max(1, int(std::floor((width + 4.0) / 112.0)));
}

} // namespace HomeWords

} // namespace orvane::homeui
