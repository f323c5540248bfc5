// The places card: a map picture with numbered pins, one numbered row per place and a footer that names
// the map's source and where distances are measured from.
#pragma once

#include "OrvaneSpec/Tools/RichResult.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::design {

struct PlaceWords {
    PlaceWords() = delete;

    // The named colour of a place's symbol: "red", "orange", "yellow", "blue", "green", "indigo", "pink",
    // "brown", "teal" or "gray".
    static QString placeTint(const std::optional<QString> &symbol);
    // Numbers on yellow are black, on every other tint white.
    static bool darkNumber(const QString &tint) { return tint == u"yellow"; }
    // Pushes points closer than `gap` apart, pass by pass (at most `passes`), keeping each within the
    // width and height by half the gap.
    static QList<QPointF> spreadPins(QList<QPointF> points, int passes, double gap, double width,
                                     double height);
    // "Apple Maps", then " · Distances from …" when a place has a distance.
    static QString footnote(const PlacesFound &found);
    // "12 places around Old Town, on a map".
    static QString spokenSummary(const PlacesFound &found, const QLocale &locale);
    // The category and the distance joined by " · ".
    static QString detailLine(const PlaceResult &place, const QLocale &locale);

    // { map, mapWidth, mapHeight, pins: [{x, y, number, tint}], places: [...], footnote, summary } for QML;
    // `map` is the picture of the colour scheme, empty when it does not decode. Main thread.
    static QVariantMap card(const PlacesFound &found, bool dark, const QLocale &locale);
    // The pins' centres on a map drawn at a size, spread apart.
    static QVariantList pinSpots(const PlacesFound &found, double width, double height);
};

} // namespace orvane::design
