// What the Home page shows, worked out from the Home model without drawing anything: the greeting and
// status line, the clean-up tiles and cells in their steady order, the header sentences, and how many
// recent files fit in the strip. The page's QML only binds to these (HomePageState).
#pragma once

#include "OrvaneHomeUI/HomeModel/HomeSpace.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvane::homeui {

// What the clean-up section can offer: a smart list's card or the rebuildable space.
struct CleanUpTile {
    std::variant<CleanUpCard, RebuildableSpace> offer;

    QString id() const; // the list's case name, or "rebuildable"
    quint64 size() const; // the card's bytes, or the space's ready bytes
    bool operator==(const CleanUpTile &) const = default;
};

// One cell drawn: a tile, or a grey placeholder while the section is read.
struct CleanUpPlace {
    std::variant<CleanUpCard, RebuildableSpace, int> cell;

    QString id() const; // as the tile's, or "placeholder 2"
    bool operator==(const CleanUpPlace &) const = default;
};

namespace HomeWords {

// "Up late?" (0 to 4), "Good morning" (5 to 11), "Good afternoon" (12 to 16), "Good evening".
QString greeting(int hour);

// "12 files · 4 MB on this Mac · Updated just now"; "Looking through your Mac" before any summary.
QString statusLine(const std::optional<LibrarySummary> &summary, bool isReading, const QDateTime &now,
                   const QLocale &locale);

// "12,345 files · 4.2 GB": the library line of the status line and the sidebar.
std::optional<QString> libraryLine(const std::optional<LibrarySummary> &summary, const QLocale &locale);

// The tiles in their drawn order: the six lists with something to offer (and a duplicates card even
// at 0), the rebuildable space with ready bytes; largest first, then the remembered order first.
QList<CleanUpTile> cleanUpTiles(const std::optional<QList<CleanUpCard>> &cards,
                                const std::optional<RebuildableSpace> &rebuildable, const QStringList &order);
// A section not ready yet fills up to three cells with placeholders.
QList<CleanUpPlace> cleanUpPlaces(const QList<CleanUpTile> &tiles, bool ready);

// "<app> can free up to 3.2 GB, each file counted once"; none for no total or 0.
std::optional<QString> freeingSentence(std::optional<quint64> total, const QString &appName,
                                       const QLocale &locale);
// The rebuildable card's help: its notes, then what the application does about it.
QString rebuildableHelp(const RebuildableSpace &space, const QString &appName);
// "120 files from 3 places".
QString sourcesDetail(const QList<SourceGroup> &groups, const QLocale &locale);

// How many 76-point tiles (112 points with their share of the spacing) fit in a strip this wide.
int recentsFitting(double width);

} // namespace HomeWords

} // namespace orvane::homeui
