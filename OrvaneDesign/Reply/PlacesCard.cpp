/*
 * Turns a set of found places into the values QML draws: the card itself and, separately, the pins
 * laid over its map. Both paths take a place's colour from the same symbol lookup and number
 * places by list position from 1, so a pin and its row agree as long as pins and places stand in
 * the same order. Pin positions depend on the drawn size, so they are computed apart from the card
 * and have to be asked for again when the map's size changes. The functions keep no state between
 * calls; images go through the shared image store.
 */
#include "OrvaneDesign/Reply/PlacesCard.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Reply/ReplyImages.h"
#include "OrvaneSpec/Library/Formats.h"

#include <QVariantList>

#include <cmath>

namespace orvane::design {
namespace {

// Exact, case-sensitive comparison with each listed name; prefixes and endings are handled
// separately in placeTint.
bool oneOf(const QString &name, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *each : names)
        if (name == QStringView(each))
            return true;
    return false;
}

} // namespace

// The first matching test wins, so exact names have to stay ahead of the broad patterns near the
// end. "figure.hiking" gives green and "figure.play" pink, while a name such as "figure.run" falls
// through to teal.
QString PlaceWords::placeTint(const std::optional<QString> &symbol)
{
    // No symbol at all gives red, the same as "mappin"; a symbol that is present but matches
    // nothing, an empty string included, ends up gray.
    if (!symbol)
        return QStringLiteral("red");
    const QString &name = *symbol;
    if (oneOf(name,
              { u"fork.knife", u"cup.and.saucer.fill", u"birthday.cake.fill", u"mug.fill", u"wineglass.fill",
                u"cart.fill" }))
        return QStringLiteral("orange");
    if (name == u"bag.fill")
        return QStringLiteral("yellow");
    if (oneOf(name, { u"cross.fill", u"pills.fill" }))
        return QStringLiteral("red");
    if (oneOf(name,
              { u"airplane", u"tram.fill", u"bus.fill", u"car.fill", u"fuelpump.fill", u"bolt.car.fill",
                u"parkingsign", u"truck.box.fill", u"motorcycle" }))
        return QStringLiteral("blue");
    if (oneOf(name,
              { u"tree.fill", u"leaf.fill", u"beach.umbrella.fill", u"tent.fill", u"figure.hiking",
                u"binoculars.fill", u"sailboat.fill", u"fish.fill" }))
        return QStringLiteral("green");
    if (name == u"bed.double.fill")
        return QStringLiteral("indigo");
    if (oneOf(name,
              { u"building.columns.fill", u"theatermasks.fill", u"popcorn.fill", u"music.note",
                u"figure.play", u"star.fill", u"moon.stars.fill", u"ticket.fill" }))
        return QStringLiteral("pink");
    if (oneOf(name, { u"graduationcap.fill", u"books.vertical.fill" }))
        return QStringLiteral("brown");
    if (name == u"mappin")
        return QStringLiteral("red");
    if (name.startsWith(u"figure.") || name.endsWith(u"ball") || name.endsWith(u"ball.fill")
        || oneOf(name, { u"sportscourt.fill", u"dumbbell.fill" }))
        return QStringLiteral("teal");
    return QStringLiteral("gray");
}

// Works on its own copy and keeps the points' order and number, which pinSpots needs to match them
// to places by index. With no points or no passes the list comes back unchanged.
QList<QPointF> PlaceWords::spreadPins(QList<QPointF> points, int passes, double gap, double width,
                                      double height)
{
    for (int pass = 0; pass < passes && !points.isEmpty(); ++pass) {
        bool pushed = false;
        for (qsizetype j = 0; j < points.size(); ++j)
            for (qsizetype k = j + 1; k < points.size(); ++k) {
                // Measured from the current positions, so a pair sees the moves that earlier pairs
                // made in the same pass.
                const QPointF d = points.at(k) - points.at(j);
                double distance = std::hypot(d.x(), d.y());
                // Written as a negation so that a distance that is not a number is skipped too,
                // instead of spreading into other points.
                if (!(distance < gap))
                    continue;
                // Points that practically coincide have no usable direction between them, so they
                // part along x: the earlier one goes left, the later one right. Taking the
                // distance as 1 also avoids dividing by almost zero.
                QPointF direction(1, 0);
                if (distance < 0.01)
                    distance = 1;
                else
                    direction = d / distance;
                // Each point moves half the missing distance plus 0.25, so the pair ends slightly
                // beyond the gap and does not count as too close again through rounding. With a
                // gap of 26 and points 10 apart, each moves 8.25 and they end 26.5 apart.
                const double push = (gap - distance) * 0.5 + 0.25;
                points[j] -= direction * push;
                points[k] += direction * push;
                pushed = true;
            }
        // Runs after the pushes because they can move a point over the edge, and also in a pass
        // without pushes, so a lone pin at x 0 with a gap of 26 still moves in to 13. Pulling
        // points back can bring a pair together again, which the next pass takes up; when the
        // passes run out, some may remain closer than the gap.
        for (QPointF &point : points) {
            point.setX(std::min(std::max(point.x(), gap / 2), width - gap / 2));
            point.setY(std::min(std::max(point.y(), gap / 2), height - gap / 2));
        }
        if (!pushed)
            break;
    }
    return points;
}

QString PlaceWords::footnote(const PlacesFound &found)
{
    // One place with a distance is enough for the sentence; without any, it stays unset and only
    // the source is named.
    const bool measured = std::any_of(found.places.begin(), found.places.end(),
                                      [](const PlaceResult &p) { return p.metres.has_value(); });
    std::optional<QString> sentence;
    if (measured)
        sentence = found.area ? QStringLiteral("Distances from ") + *found.area
                              : QStringLiteral("Distances from the middle of the map");
    return OrvaneFormat::joined({ QStringLiteral("Map service"), sentence });
}

QString PlaceWords::spokenSummary(const PlacesFound &found, const QLocale &locale)
{
    const QString count
        = OrvaneFormat::count(found.places.size(), QStringLiteral("place"), QStringLiteral("places"), locale);
    if (found.area)
        return count + QStringLiteral(" around ") + *found.area + QStringLiteral(", on a map");
    return count + QStringLiteral(" on a map");
}

QString PlaceWords::detailLine(const PlaceResult &place, const QLocale &locale)
{
    std::optional<QString> distance;
    if (place.metres)
        distance = Distance::words(*place.metres, locale);
    return OrvaneFormat::joined({ place.category, distance });
}

QVariantList PlaceWords::pinSpots(const PlacesFound &found, double width, double height)
{
    if (!found.map)
        return {};
    QList<QPointF> points;
    // Pin coordinates are fractions of the picture, so 0.5 on a map 300 wide lands at 150.
    for (const MapPicture::Pin &pin : found.map->pins)
        points.append({ pin.x * width, pin.y * height });
    QVariantList spots;
    const QList<QPointF> spread = spreadPins(points, 24, 26, width, height);
    for (qsizetype i = 0; i < spread.size(); ++i) {
        // A pin beyond the end of the places list still gets its number, and the red of a place
        // without a symbol.
        const QString tint
            = placeTint(i < found.places.size() ? found.places.at(i).symbol : std::optional<QString>());
        spots.append(QVariantMap { { QStringLiteral("x"), spread.at(i).x() },
                                   { QStringLiteral("y"), spread.at(i).y() },
                                   { QStringLiteral("number"), int(i + 1) },
                                   { QStringLiteral("tint"), tint },
                                   { QStringLiteral("darkNumber"), darkNumber(tint) } });
    }
    return spots;
}

QVariantMap PlaceWords::card(const PlacesFound &found, bool dark, const QLocale &locale)
{
    QString map;
    if (found.map)
        map = ReplyImages::shared().source(dark ? found.map->dark : found.map->light);
    QVariantList places;
    for (qsizetype i = 0; i < found.places.size(); ++i) {
        const PlaceResult &place = found.places.at(i);
        // Computed once per row, since the number's colour is chosen from the tint.
        const QString tint = placeTint(place.symbol);
        places.append(QVariantMap {
            { QStringLiteral("number"), OrvaneFormat::count(i + 1, locale) },
            { QStringLiteral("name"), place.name },
            { QStringLiteral("address"), place.address },
            { QStringLiteral("symbol"), place.symbol.value_or(QString()) },
            { QStringLiteral("tint"), tint },
            { QStringLiteral("darkNumber"), darkNumber(tint) },
            { QStringLiteral("detail"), detailLine(place, locale) },
            { QStringLiteral("photo"),
              place.photo ? ReplyImages::shared().source(place.photo->data) : QString() },
        });
    }
    // The height is raised to at least 1 before dividing, so a zero height cannot produce an
    // infinite aspect. A 600 by 400 picture gives 1.5, and no picture gives a square 1.0 with an
    // empty map source.
    return {
        { QStringLiteral("map"), map },
        { QStringLiteral("aspect"), found.map ? found.map->width / std::max(found.map->height, 1.0) : 1.0 },
        { QStringLiteral("places"), places },
        { QStringLiteral("footnote"), footnote(found) },
        { QStringLiteral("summary"), spokenSummary(found, locale) },
    };
}

} // namespace orvane::design
