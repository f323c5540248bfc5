#include "NetworkGate/Outside/PlaceQuery.h"

#include <QHash>
#include <QRegularExpression>

namespace orvane::gate {
namespace {

const QString mapCategoryPrefix = QStringLiteral("MKPOICategory");

bool isPlaceTrimmed(QChar c, bool punctuationToo)
{
    return c.isSpace() || (punctuationToo && (c == u'?' || c == u'!' || c == u'.'));
}

QString placeTrimmed(const QString &text, bool punctuationToo)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isPlaceTrimmed(text[start], punctuationToo))
        ++start;
    while (end > start && isPlaceTrimmed(text[end - 1], punctuationToo))
        --end;
    return text.mid(start, end - start);
}

QString withoutFiller(const QString &text, const QRegularExpression &filler)
{
    const QRegularExpressionMatch match = filler.match(text);
    return match.hasMatch() ? text.mid(match.capturedEnd()) : text;
}

const QRegularExpression &whatFiller()
{
    static const QRegularExpression filler(QStringLiteral(
        "^(?i:(?:are\\s+there\\s+(?:any\\s+)?|is\\s+there\\s+(?:an?\\s+)?|find\\s+(?:me\\s+)?|"
        "search\\s+for\\s+|look\\s+for\\s+|show\\s+me\\s+|any\\s+|some\\s+|a\\s+|an\\s+|good\\s+|"
        "nice\\s+|great\\s+)+)"));
    return filler;
}

const QRegularExpression &whereFiller()
{
    static const QRegularExpression filler(QStringLiteral(
        "^(?i:(?:find\\s+(?:me\\s+)?|show\\s+me\\s+|any\\s+|some\\s+|the\\s+|best\\s+|good\\s+))+"));
    return filler;
}

qsizetype wordCount(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts).size();
}

QString singular(const QString &word)
{
    if (word.endsWith(u"ies") && word.size() >= 5)
        return word.chopped(3) + u'y';
    if (word.endsWith(u's') && !word.endsWith(u"ss") && word.size() >= 4)
        return word.chopped(1);
    return word;
}

struct PlaceRule {
    QStringList triggers;
    QStringList categories; // raw names
    QStringList nameWords;
};

const QHash<QString, QString> &categorySymbols()
{
    static const QHash<QString, QString> symbols {
        { "AnimalService", "pawprint.fill" },
        { "Airport", "airplane" },
        { "AirportTerminal", "airplane" },
        { "AmusementPark", "figure.play" },
        { "Aquarium", "fish.fill" },
        { "ATM", "dollarsign.circle.fill" },
        { "AutomotiveDealership", "car.fill" },
        { "AutomotiveRepair", "wrench.and.screwdriver.fill" },
        { "Bakery", "birthday.cake.fill" },
        { "Bank", "building.columns.fill" },
        { "Baseball", "baseball.fill" },
        { "Basketball", "basketball.fill" },
        { "Beach", "beach.umbrella.fill" },
        { "Beauty", "comb.fill" },
        { "Bowling", "figure.bowling" },
        { "Brewery", "mug.fill" },
        { "Cafe", "cup.and.saucer.fill" },
        { "Campground", "tent.fill" },
        { "CarRental", "car.fill" },
        { "Castle", "building.columns.fill" },
        { "CommercialVehicleDealership", "truck.box.fill" },
        { "ConventionCenter", "person.3.fill" },
        { "Distillery", "wineglass.fill" },
        { "EVCharger", "bolt.car.fill" },
        { "Fairground", "figure.play" },
        { "FireStation", "flame.fill" },
        { "Fishing", "fish.fill" },
        { "FitnessCenter", "dumbbell.fill" },
        { "FoodMarket", "cart.fill" },
        { "Fortress", "building.columns.fill" },
        { "GasStation", "fuelpump.fill" },
        { "Golf", "figure.golf" },
        { "GoKart", "car.fill" },
        { "Hiking", "figure.hiking" },
        { "Hospital", "cross.fill" },
        { "Hotel", "bed.double.fill" },
        { "InformationBooth", "info.circle.fill" },
        { "Kayaking", "figure.outdoor.rowing" },
        { "Landmark", "star.fill" },
        { "Laundry", "washer.fill" },
        { "Library", "books.vertical.fill" },
        { "Mailbox", "envelope.fill" },
        { "Marina", "sailboat.fill" },
        { "MiniGolf", "figure.golf" },
        { "MotorbikeDealership", "motorcycle" },
        { "MovieTheater", "popcorn.fill" },
        { "Museum", "building.columns.fill" },
        { "MusicVenue", "music.note" },
        { "NationalMonument", "building.columns.fill" },
        { "NationalPark", "tree.fill" },
        { "Nightlife", "wineglass.fill" },
        { "Park", "tree.fill" },
        { "Parking", "parkingsign" },
        { "Pharmacy", "pills.fill" },
        { "PicnicArea", "fork.knife" },
        { "Planetarium", "moon.stars.fill" },
        { "Police", "shield.fill" },
        { "PostOffice", "envelope.fill" },
        { "PublicTransport", "tram.fill" },
        { "RangerStation", "tree.fill" },
        { "RestArea", "car.fill" },
        { "Restaurant", "fork.knife" },
        { "Restroom", "toilet.fill" },
        { "RockClimbing", "figure.climbing" },
        { "RVPark", "bus.fill" },
        { "ScenicView", "binoculars.fill" },
        { "School", "graduationcap.fill" },
        { "SkatePark", "figure.skateboarding" },
        { "Skating", "figure.skating" },
        { "Skiing", "figure.skiing.downhill" },
        { "Soccer", "soccerball" },
        { "Spa", "leaf.fill" },
        { "Stadium", "sportscourt.fill" },
        { "Store", "bag.fill" },
        { "Surfing", "figure.surfing" },
        { "Swimming", "figure.pool.swim" },
        { "Tennis", "tennisball.fill" },
        { "Theater", "theatermasks.fill" },
        { "TicketOffice", "ticket.fill" },
        { "University", "graduationcap.fill" },
        { "VisitorCenter", "info.circle.fill" },
        { "Volleyball", "volleyball.fill" },
        { "Winery", "wineglass.fill" },
        { "Zoo", "pawprint.fill" },
    };
    return symbols;
}

} // namespace

namespace placeWords {

const QStringList &connectorWords()
{
    static const QStringList words { " near to ", " nearby ",   " near ",    " around ",
                                     " round ",   " close to ", " next to ", " in " };
    return words;
}

const QStringList &pluralCategoryNouns()
{
    static const QStringList nouns {
        "coffee shops", "book shops", "bookshops", "bookstores", "cafes",           "cafés",
        "restaurants",  "pubs",       "bars",      "bakeries",   "museums",         "galleries",
        "parks",        "hotels",     "gyms",      "pharmacies", "chemists",        "supermarkets",
        "cinemas",      "libraries",  "markets",   "hospitals",  "petrol stations", "gas stations",
    };
    return nouns;
}

const QSet<QString> &placeStopWords()
{
    static const QSet<QString> words {
        "good",     "best",  "cheap",      "nice",       "great",   "local",  "nearby",
        "near",     "close", "vegan",      "vegetarian", "italian", "indian", "chinese",
        "japanese", "thai",  "mexican",    "french",     "open",    "late",   "new",
        "old",      "big",   "small",      "quiet",      "cozy",    "cosy",   "independent",
        "second",   "hand",  "secondhand", "used",       "rare",    "kids",   "family",
    };
    return words;
}

} // namespace placeWords

std::optional<PlaceQuery> placeQuery(const QString &query)
{
    const QString trimmed = placeTrimmed(query, true);
    for (const QString &connector : placeWords::connectorWords()) {
        const qsizetype split = trimmed.indexOf(connector, 0, Qt::CaseInsensitive);
        if (split < 0)
            continue;
        // The first connector of the list that occurs decides, even when its split is rejected.
        const QString what = withoutFiller(placeTrimmed(trimmed.left(split), false), whatFiller());
        static const QRegularExpression inside(QStringLiteral(" in "),
                                               QRegularExpression::CaseInsensitiveOption);
        const QString where = placeTrimmed(trimmed.mid(split + connector.size()), false)
                                  .replace(inside, QStringLiteral(", "));
        if (what.isEmpty() || where.isEmpty() || wordCount(what) > 6)
            return std::nullopt;
        return PlaceQuery { what, where };
    }
    return placeQueryEndingInCategory(trimmed);
}

std::optional<PlaceQuery> placeQueryEndingInCategory(const QString &trimmed)
{
    for (const QString &noun : placeWords::pluralCategoryNouns()) {
        if (!trimmed.endsWith(u' ' + noun, Qt::CaseInsensitive))
            continue;
        const qsizetype n = noun.size();
        const QString place = withoutFiller(placeTrimmed(trimmed.chopped(n), false), whereFiller());
        const QStringList words = place.toLower().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || words.size() > 3)
            return std::nullopt;
        for (const QString &word : words)
            if (placeWords::placeStopWords().contains(word))
                return std::nullopt;
        return PlaceQuery { trimmed.right(n), place };
    }
    return std::nullopt;
}

QString foldedForPlaces(const QString &text)
{
    const QString decomposed = text.toLower().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    return folded.normalized(QString::NormalizationForm_C);
}

std::optional<PlaceCategoryMatch> categoryMatch(const QString &what)
{
    static const QList<PlaceRule> rules {
        { { "coffee", "cafe", "coffeehouse", "espresso" },
          { "Cafe" },
          { "coffee", "cafe", "espresso", "coffeehouse" } },
        { { "bakery" }, { "Bakery" }, { "bakery", "bakehouse", "boulangerie" } },
        { { "restaurant", "diner", "bistro", "eatery" },
          { "Restaurant" },
          { "restaurant", "diner", "bistro", "kitchen" } },
        { { "pub", "bar", "tavern" }, { "Nightlife", "Brewery" }, { "pub", "bar", "tavern", "inn" } },
        { { "museum" }, { "Museum" }, { "museum" } },
        { { "park" }, { "Park", "NationalPark" }, { "park", "garden", "gardens" } },
        { { "hotel", "motel", "hostel" }, { "Hotel" }, { "hotel", "motel", "hostel", "inn" } },
        { { "gym" }, { "FitnessCenter" }, { "gym", "fitness" } },
        { { "pharmacy", "chemist", "drugstore" }, { "Pharmacy" }, { "pharmacy", "chemist", "drugstore" } },
        { { "supermarket", "grocery" },
          { "FoodMarket" },
          { "supermarket", "market", "grocery", "groceries" } },
        { { "cinema" }, { "MovieTheater" }, { "cinema", "theater", "theatre" } },
        { { "library" }, { "Library" }, { "library" } },
        { { "hospital" }, { "Hospital" }, { "hospital" } },
        { {}, { "GasStation" }, { "gas", "petrol", "fuel" } },
    };
    QSet<QString> words;
    QString word;
    const QString folded = foldedForPlaces(what);
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        if (i < folded.size() && folded[i].isLetter()) {
            word.append(folded[i]);
        } else if (!word.isEmpty()) {
            words.insert(singular(word));
            word.clear();
        }
    }
    for (qsizetype index = 0; index < rules.size(); ++index) {
        const PlaceRule &rule = rules[index];
        bool holds = std::any_of(rule.triggers.cbegin(), rule.triggers.cend(),
                                 [&words](const QString &trigger) { return words.contains(trigger); });
        if (rule.categories == QStringList { "Park", "NationalPark" })
            holds = holds && !words.contains(QStringLiteral("car"))
                && !words.contains(QStringLiteral("parking"));
        else if (rule.categories == QStringList { "MovieTheater" })
            holds = holds
                || (words.contains(QStringLiteral("movie"))
                    && (words.contains(QStringLiteral("theater"))
                        || words.contains(QStringLiteral("theatre"))));
        else if (rule.categories == QStringList { "GasStation" })
            holds = words.contains(QStringLiteral("station"))
                && (words.contains(QStringLiteral("gas")) || words.contains(QStringLiteral("petrol")));
        if (!holds)
            continue;
        PlaceCategoryMatch match;
        for (const QString &category : rule.categories)
            match.categories.insert(categoryName(category));
        match.nameWords = rule.nameWords;
        return match;
    }
    return std::nullopt;
}

QString categoryName(const QString &raw)
{
    const QString name = raw.startsWith(mapCategoryPrefix) ? raw.mid(mapCategoryPrefix.size()) : raw;
    QStringList words;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (words.isEmpty() || name[i].isUpper())
            words.append(QString(name[i]));
        else
            words.last().append(name[i]);
    }
    for (qsizetype i = 1; i < words.size(); ++i)
        words[i] = words[i].toLower();
    return words.join(u' ');
}

QString availableSymbol(const QString &name, const std::function<bool(const QString &)> &hasSymbol)
{
    static const QHash<QString, QString> older { { "figure.outdoor.rowing", "figure.rower" },
                                                 { "figure.skateboarding", "figure.skating" } };
    if (hasSymbol(name))
        return name;
    return older.value(name, QStringLiteral("mappin"));
}

QString categorySymbol(const QString &raw, const std::function<bool(const QString &)> &hasSymbol)
{
    const QString name = raw.startsWith(mapCategoryPrefix) ? raw.mid(mapCategoryPrefix.size()) : raw;
    return availableSymbol(categorySymbols().value(name, QStringLiteral("mappin")), hasSymbol);
}

} // namespace orvane::gate
