/*
 * Checks how a typed line is split into a kind of place and a location, and how that kind is then
 * matched to map categories. The split works either at a connector such as "near" or, without one,
 * at a plural kind in the last word. Category matching takes the kind's words and gives the
 * categories to accept plus words to look for in names. The last test turns raw category
 * identifiers into readable names and picks a symbol that the running system has.
 */
#include "NetworkGate/Outside/PlaceQuery.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane::gate;

TEST(PlaceQuery, Readings)
{
    struct Case {
        const char *line;
        // Empty when the line is not read as a search for places.
        std::optional<PlaceQuery> reading;
    };
    // Opening words such as "Find me some good" and closing punctuation fall away, and a later "
    // in " becomes a comma in the location. Connectors match in any case, while the result keeps
    // the line's own spelling. For "İİİİ cafes near Kadıköy" the blank before "near" is at index
    // 10 in the line but at 14 in its lower-case form, so an index from the latter would cut in
    // the wrong place.
    const Case cases[] = {
        { "Coffee near the Louvre in Paris?", PlaceQuery { "Coffee", "the Louvre, Paris" } },
        { "cafes near me", PlaceQuery { "cafes", "me" } },
        // " near " comes before " in " in the list, wherever each stands in the line.
        { "pubs in the old town near the river", PlaceQuery { "pubs in the old town", "the river" } },
        { "a quiet cafe with good wifi and power sockets near the station", std::nullopt },
        { "  Find me some good bakeries NEAR TO King's Cross IN London!! ",
          PlaceQuery { "bakeries", "King's Cross, London" } },
        { "Are there any museums nearby Leeds", PlaceQuery { "museums", "Leeds" } },
        { "near the station", std::nullopt }, // no kind before the connector
        { "cafes near ", std::nullopt }, // the trailing blank is trimmed: no connector, no plural kind
        { "Leeds museums", PlaceQuery { "museums", "Leeds" } },
        { "vegan restaurants", std::nullopt },
        { "the museums", PlaceQuery { "museums", "the" } },
        { "Best coffee shops", std::nullopt },
        { "show me the Harbour Cafés", PlaceQuery { "Cafés", "Harbour" } },
        { "show me the Old Town Cafés", std::nullopt }, // "old" describes a kind
        { "a very long place name here pubs", std::nullopt }, // four words before the kind
        { "museums", std::nullopt },
        { "Eiffel Tower", std::nullopt },
        // Lower case makes "İ" two code units; the split is found in the line itself.
        { "cafés near İstanbul in Türkiye", PlaceQuery { "cafés", "İstanbul, Türkiye" } },
        { "İİİİ cafes near Kadıköy", PlaceQuery { "İİİİ cafes", "Kadıköy" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(placeQuery(QString::fromUtf8(c.line)), c.reading) << c.line;
}

TEST(PlaceQuery, CategoryRules)
{
    struct Case {
        const char *what;
        QSet<QString> categories; // empty: no match
        // Compared as a list, so the order counts here, unlike in the set of categories.
        QStringList nameWords = {};
    };
    // Case, accents, hyphens and plurals make no difference: "cafés" and "Cafes" match alike, and
    // "bakeries" is reduced to "bakery". The end of the phrase decides, so "car park hotel" is a
    // hotel, while "car park" must not be found as a park. A bare "theatre" or "station" is too
    // ambiguous to match.
    const Case cases[] = {
        { "coffee", { "Cafe" }, { "coffee", "cafe", "espresso", "coffeehouse" } },
        { "cafés", { "Cafe" }, { "coffee", "cafe", "espresso", "coffeehouse" } },
        { "Cafes", { "Cafe" }, { "coffee", "cafe", "espresso", "coffeehouse" } },
        { "bakeries", { "Bakery" }, { "bakery", "bakehouse", "boulangerie" } },
        { "good diners", { "Restaurant" }, { "restaurant", "diner", "bistro", "kitchen" } },
        { "pubs", { "Nightlife", "Brewery" }, { "pub", "bar", "tavern", "inn" } },
        { "museums", { "Museum" }, { "museum" } },
        { "parks", { "Park", "National park" }, { "park", "garden", "gardens" } },
        { "car park", {} },
        { "parking near the park", {} },
        { "car park hotel", { "Hotel" }, { "hotel", "motel", "hostel", "inn" } },
        { "gyms", { "Fitness center" }, { "gym", "fitness" } },
        { "chemists", { "Pharmacy" }, { "pharmacy", "chemist", "drugstore" } },
        { "groceries", { "Food market" }, { "supermarket", "market", "grocery", "groceries" } },
        { "movie theatre", { "Movie theater" }, { "cinema", "theater", "theatre" } },
        { "theatre", {} },
        { "libraries", { "Library" }, { "library" } },
        { "hospital", { "Hospital" }, { "hospital" } },
        { "petrol station", { "Gas station" }, { "gas", "petrol", "fuel" } },
        { "gas-stations", { "Gas station" }, { "gas", "petrol", "fuel" } },
        { "station", {} },
        { "glass", {} }, // "ss" stays
        { "bus", {} },
    };
    for (const Case &c : cases) {
        const std::optional<PlaceCategoryMatch> match = categoryMatch(QString::fromUtf8(c.what));
        if (c.categories.isEmpty()) {
            EXPECT_FALSE(match) << c.what;
            continue;
        }
        // Has to stop the test, since the next two lines dereference the match.
        ASSERT_TRUE(match) << c.what;
        EXPECT_EQ(match->categories, c.categories) << c.what;
        EXPECT_EQ(match->nameWords, c.nameWords) << c.what;
    }
}

TEST(PlaceQuery, CategoryNamesAndSymbols)
{
    struct Name {
        const char *raw;
        const char *name;
    };
    // The MKPOICategory prefix is optional. Each capital after the first character starts a new
    // lower-case word, so a run of capitals falls apart: "EVCharger" becomes "E v charger".
    for (const Name &n :
         { Name { "MKPOICategoryFitnessCenter", "Fitness center" },
           Name { "FitnessCenter", "Fitness center" }, Name { "MovieTheater", "Movie theater" },
           Name { "Cafe", "Cafe" }, Name { "EVCharger", "E v charger" }, Name { "MKPOICategoryATM", "A t m" },
           Name { "", "" }, Name { "lowerStart", "lower start" } })
        EXPECT_EQ(categoryName(QString::fromUtf8(n.raw)), QString::fromUtf8(n.name)) << n.raw;

    const auto every = [](const QString &) { return true; };
    // Acts as a system without two of the symbols, which forces the second choice: kayaking falls
    // back from figure.outdoor.rowing to figure.rower.
    const auto older = [](const QString &name) {
        return name != u"figure.outdoor.rowing" && name != u"figure.skateboarding";
    };
    const auto none = [](const QString &) { return false; };
    struct Symbol {
        const char *raw;
        std::function<bool(const QString &)> has;
        const char *symbol;
    };
    // "mappin" is the end of the line for unknown categories and for missing symbols. It is
    // returned even when the predicate denies every name, so the result is never empty here.
    const Symbol symbols[] = {
        { "MKPOICategoryCafe", every, "cup.and.saucer.fill" },
        { "Cafe", every, "cup.and.saucer.fill" },
        { "MKPOICategoryKayaking", every, "figure.outdoor.rowing" },
        { "MKPOICategoryKayaking", older, "figure.rower" },
        { "SkatePark", older, "figure.skating" },
        { "Cafe", none, "mappin" },
        { "MKPOICategorySomethingNew", every, "mappin" },
    };
    for (const Symbol &s : symbols)
        EXPECT_EQ(categorySymbol(QString::fromUtf8(s.raw), s.has), QString::fromUtf8(s.symbol)) << s.raw;
}
