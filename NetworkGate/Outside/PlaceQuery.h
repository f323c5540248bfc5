// The reading of one line of a person's words about places ("a good cafe near the station in Leeds")
// into the kind of place wanted and the place named, the keyword rules that turn the kind into map
// categories, and the naming and symbols of those categories. Pure text work: no state, no input or
// output.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane::gate {

struct PlaceQuery {
    QString what; // the kind of place, as typed, leading filler removed
    QString where; // the place named
    bool operator==(const PlaceQuery &) const = default;
};

struct PlaceCategoryMatch {
    QSet<QString> categories; // as categoryName writes them
    QStringList nameWords; // lower-case words that also show the kind in a place's name
    bool operator==(const PlaceCategoryMatch &) const = default;
};

namespace placeWords {

// " near to ", " nearby ", " near ", " around ", " round ", " close to ", " next to ", " in ".
const QStringList &connectorWords();
// "coffee shops" ... "gas stations", in the order they are tried.
const QStringList &pluralCategoryNouns();
// Words that describe a kind rather than a place ("good", "vegan", "open", ...).
const QSet<QString> &placeStopWords();

} // namespace placeWords

// The kind and the place of a line, split at the first connector word of the list that occurs in it
// (found case-insensitively in the trimmed line itself, so that positions stay valid whatever lower
// case does to its length); without one, a line that ends in a plural kind ("Leeds museums").
std::optional<PlaceQuery> placeQuery(const QString &query);
std::optional<PlaceQuery> placeQueryEndingInCategory(const QString &trimmed);

// The first rule whose trigger words occur among the kind's words (made singular), or none.
std::optional<PlaceCategoryMatch> categoryMatch(const QString &what);

// "MKPOICategoryFitnessCenter" and "FitnessCenter" give "Fitness center"; "ATM" gives "A t m".
QString categoryName(const QString &raw);

// The symbol of a category raw value (with or without its prefix), "mappin" for one not in the
// table, then made available: `hasSymbol` says whether the symbol set has a name.
QString categorySymbol(const QString &raw, const std::function<bool(const QString &)> &hasSymbol);
// The name itself when the symbol set has it, else its older name, else "mappin".
QString availableSymbol(const QString &name, const std::function<bool(const QString &)> &hasSymbol);

// Lower case without diacritics, no locale.
QString foldedForPlaces(const QString &text);

} // namespace orvane::gate
