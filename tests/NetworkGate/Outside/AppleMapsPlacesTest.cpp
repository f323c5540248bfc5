#include "NetworkGate/Outside/AppleMapsPlaces.h"

#include "NetworkGate/EgressLedger.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Concurrency/SerialExecutor.h"
#include "Platform/PictureShrinking.h"
#include "tests/NetworkGate/GateTestSupport.h"
#include "tests/Support/QtPrinting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::gate;

namespace {

// The address names Leeds whatever the coordinates are. Distance and photo stay unset, so a value
// seen in a result was put there by the service. Without a category, a place's kind can be told
// from its name alone.
PlaceResult mapsPlace(const char *name, double latitude, double longitude,
                      std::optional<QString> category = {})
{
    PlaceResult place;
    place.name = QString::fromUtf8(name);
    place.address = place.name + u", Leeds";
    place.latitude = latitude;
    place.longitude = longitude;
    place.category = std::move(category);
    return place;
}

// Stand-ins for the map provider; each notes how many ledger lines were on disk when it was asked.
struct MapsProvider {
    QString ledgerPath;
    // Words that are not in the map give an empty list, which is a successful search that found
    // nothing and not a failure.
    QMap<QString, QList<PlaceResult>> found; // by the words searched
    QMap<QString, LocatedPlace> located;
    QMap<QString, PlaceArea> areas;
    // While set, it makes searches fail; locating, areas and pictures still answer.
    std::optional<FrameworkFailure> searchFailure;
    bool darkFails = false;
    QSet<qint64> lateStreets; // by the place's position, from its latitude (one place every 0.002 degrees)
    // Not owned: it points at the clock inside the rig, and a street picture listed in lateStreets
    // sleeps on it.
    ManualClock *clock = nullptr;
    struct Asked {
        QString what;
        QString words;
        qint64 limit = 0;
        bool near = false;
        qsizetype linesBefore = 0;
    };
    QList<Asked> asked;

    // Reads the file anew at each call, so it counts what has reached the disk and not what the
    // ledger still holds in memory.
    qsizetype lines() const { return orvane::testing::lines(ledgerPath).size(); }
};

class MapsSearcher final : public MapSearching {
public:
    explicit MapsSearcher(std::shared_ptr<MapsProvider> p)
        : m_p(std::move(p))
    {
    }
    FrameworkAnswer<QList<PlaceResult>> search(QString words, std::optional<LocatedPlace> near,
                                               qint64 limit) override
    {
        // Noted before the failure check, so that a search that fails still shows in the list of
        // calls.
        m_p->asked.append({ "search", words, limit, near.has_value(), m_p->lines() });
        if (m_p->searchFailure)
            co_return unexpected(*m_p->searchFailure);
        // QList::first must not be asked for more than the list holds: with two places and a limit
        // of 25, the smaller number, 2, is taken.
        co_return m_p->found.value(words).first(std::min<qsizetype>(m_p->found.value(words).size(), limit));
    }

private:
    std::shared_ptr<MapsProvider> m_p;
};

class MapsLocator final : public PlaceLocating {
public:
    explicit MapsLocator(std::shared_ptr<MapsProvider> p)
        : m_p(std::move(p))
    {
    }
    FrameworkAnswer<std::optional<LocatedPlace>> locate(QString name) override
    {
        m_p->asked.append({ "locate", name, 0, false, m_p->lines() });
        // An unknown name is a successful answer without a place. That is what sends the service
        // on to ask for an area, where a failure would be a different case.
        co_return m_p->located.contains(name) ? std::optional(m_p->located.value(name)) : std::nullopt;
    }

private:
    std::shared_ptr<MapsProvider> m_p;
};

class MapsAreas final : public AreaSearching {
public:
    explicit MapsAreas(std::shared_ptr<MapsProvider> p)
        : m_p(std::move(p))
    {
    }
    FrameworkAnswer<std::optional<PlaceArea>> area(QString name) override
    {
        m_p->asked.append({ "area", name, 0, false, m_p->lines() });
        co_return m_p->areas.contains(name) ? std::optional(m_p->areas.value(name)) : std::nullopt;
    }

private:
    std::shared_ptr<MapsProvider> m_p;
};

class MapsPainter final : public MapPicturing {
public:
    explicit MapsPainter(std::shared_ptr<MapsProvider> p)
        : m_p(std::move(p))
    {
    }
    // The bytes just name the appearance, so a test can tell whether light and dark were swapped.
    // Bounds and size are ignored, and there is one pin for each place given.
    FrameworkAnswer<DrawnMap> picture(QList<PlaceResult> places, bool dark, MapBounds, double,
                                      double) override
    {
        m_p->asked.append({ "draw", dark ? "dark" : "light", places.size(), false, m_p->lines() });
        // The light drawing still succeeds, which leaves the service with half a pair.
        if (dark && m_p->darkFails)
            co_return unexpected(
                FrameworkFailure(SystemFailure { failureDomain::maps, mapsCode::serverFailure, "x" }));
        co_return DrawnMap { dark ? QByteArray("dark") : QByteArray("light"),
                             QList<MapPicture::Pin>(places.size(), MapPicture::Pin { 0.5, 0.5 }) };
    }

private:
    std::shared_ptr<MapsProvider> m_p;
};

class MapsStreet final : public StreetPicturing {
public:
    explicit MapsStreet(std::shared_ptr<MapsProvider> p)
        : m_p(std::move(p))
    {
    }
    FrameworkAnswer<std::optional<QByteArray>> picture(double latitude, double, double, double) override
    {
        // Turns the latitude back into the place's index: 53.804 gives 0.004 * 500 = 2. Rounding
        // is needed because the difference of two doubles is not exactly 0.004.
        const qint64 position = qRound64((latitude - 53.8) * 500);
        m_p->asked.append({ "street", QString::number(position), 0, false, m_p->lines() });
        // Five seconds on the manual clock is past the four a picture is given. The answer still
        // comes afterwards, so the call can get its closing ledger line.
        if (m_p->lateStreets.contains(position))
            co_await m_p->clock->sleep(std::chrono::seconds(5));
        co_return std::optional<QByteArray>(QByteArray("JPEG of ") + QByteArray::number(position));
    }

private:
    std::shared_ptr<MapsProvider> m_p;
};

class MapsShrinker final : public platform::PictureShrinking {
public:
    // Leaves the bytes as they are and reports a 3:2 size: a side of 480 gives 480 * 2 / 3 = 320,
    // the size the picture test expects.
    std::optional<platform::ShrunkPicture> shrink(const QByteArray &bytes, int side) const override
    {
        return platform::ShrunkPicture { bytes, side, side * 2 / 3 };
    }
};

// Writes the outcome where the rig can poll it, since the rig has to move the clock while the
// search is under way. The query is taken by value because the coroutine keeps using it after a
// suspension; the service and the result slot must outlive the task.
QCoro::Task<void> mapsSearchInto(AppleMapsPlaces &service, QString query, qint64 limit, bool pictures,
                                 std::optional<Expected<PlacesFound, FrameworkFailure>> *result)
{
    *result = co_await service.search(std::move(query), limit, std::nullopt, pictures);
}

// A service over the stand-ins with a temporary ledger and a manual clock.
struct MapsRig {
    // The order of these members matters. The path needs the folder, the ledger needs the path,
    // and the service needs the ledger, clock and provider. Destruction runs the other way, so the
    // service goes first and the folder is removed last.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("ledger.jsonl"));
    std::shared_ptr<EgressLedger> ledger = *EgressLedger::open(path);
    ManualClock clock;
    std::shared_ptr<MapsProvider> provider = std::make_shared<MapsProvider>();
    AppleMapsPlaces service {
        ledger,
        QueryGuard { { QStringLiteral("ana") }, 200, 6 },
        { std::make_shared<MapsSearcher>(provider), std::make_shared<MapsLocator>(provider),
          std::make_shared<MapsPainter>(provider), std::make_shared<MapsStreet>(provider),
          std::make_shared<MapsAreas>(provider) },
        std::make_shared<MapsShrinker>(),
        clock
    };

    MapsRig()
    {
        provider->ledgerPath = path;
        provider->clock = &clock;
    }

    // Expects every line of the file to decode as an entry. Pending lines are included, so a
    // finished call gives two entries.
    QList<LedgerEntry> entries() const
    {
        QList<LedgerEntry> read;
        for (const QByteArray &line : orvane::testing::lines(path))
            read.append(*json::decode<LedgerEntry>(line));
        return read;
    }

    // The search to its end: what can go on without the clock (the ledger's lines, pictures shrunk off
    // this thread) settles first, then the clock moves on a second; afterwards late tasks finish.
    Expected<PlacesFound, FrameworkFailure> search(const char *query, qint64 limit, bool pictures)
    {
        std::optional<Expected<PlacesFound, FrameworkFailure>> result;
        QCoro::Task<void> task = mapsSearchInto(service, QString::fromUtf8(query), limit, pictures, &result);
        // Goes on to the seventh round even if the result is there sooner. By then the clock has
        // moved six seconds, enough for a street picture that sleeps for five to wake and record
        // its end. Leaving at the first result would lose that ledger line.
        for (int second = 0; second < 8; ++second) {
            settle();
            if (second >= 6 && result)
                break;
            clock.advance(std::chrono::seconds(1));
        }
        // This limit is real time, for a slow machine; the manual clock no longer moves. The loop
        // body runs at least once, so what the last step of the clock woke gets to finish.
        const QDeadlineTimer patience(std::chrono::seconds(30));
        do
            settle();
        while (!result && !patience.hasExpired());
        // A search that never ended is reported as cancelled, so the test fails on its own check
        // and does not hang.
        return result.value_or(unexpected(FrameworkFailure(Cancelled {})));
    }

    // Each round waits until every worker and actor is idle, then lets what they handed back run: a
    // busy machine slows the hops down but cannot let the clock move before they end.
    static void settle()
    {
        // One round is not enough, because finished work may hand a next step to another worker,
        // an executor or this thread's event loop.
        for (int round = 0; round < 20; ++round) {
            waitForOffloadedWork(std::chrono::seconds(10));
            SerialExecutor::waitUntilAllIdle(std::chrono::seconds(10));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    // Joins the kind of call and its words, as in "locate Leeds", so that a whole sequence can be
    // compared at once.
    QStringList calls() const
    {
        QStringList all;
        for (const auto &a : provider->asked)
            all.append(a.what + u' ' + a.words);
        return all;
    }
};

QStringList mapsNames(const QList<PlaceResult> &places)
{
    QStringList names;
    for (const PlaceResult &place : places)
        names.append(place.name);
    return names;
}

// A pending line carries this text as its failure; a call that went well ends with a line that has
// none. It must match the recorded words exactly, or the checks that skip pending lines would take
// them for results.
const QString mapsPendingText
    = QStringLiteral("leaving this computer; the result is on a later line with this id");

// The anchor for searches near Leeds. The area they report is expected to be "Leeds", without the
// country.
const LocatedPlace mapsLeeds { "Leeds, England", 53.7997, -1.5492, "Europe/London", "Leeds" };

} // namespace

// Covers how a query is read, how many results are asked for and what is tried when a place is
// unknown.
TEST(AppleMapsPlaces, CountsReadingsAndFallbacks)
{
    struct Case {
        const char *name;
        const char *query;
        qint64 limit;
        bool leedsKnown;
        QStringList calls;
        qint64 asked; // the count asked of the last search
        std::optional<QString> area;
    };
    // The kept count is held between 1 and 10. A search for a kind asks for 25 even when 3 are
    // wanted, because filtering by kind can drop some of them.
    const Case cases[] = {
        { "a limit below one keeps one",
          "Eiffel Tower",
          0,
          true,
          { "search Eiffel Tower" },
          1,
          std::nullopt },
        { "a limit of 50 keeps ten", "Eiffel Tower", 50, true, { "search Eiffel Tower" }, 10, std::nullopt },
        { "a kind near a located place asks for 25",
          "cafes in Leeds",
          3,
          true,
          { "locate Leeds", "search cafes" },
          25,
          QStringLiteral("Leeds") },
        { "nowhere located: the whole line",
          "cafes in Nowhereville",
          3,
          false,
          { "locate Nowhereville", "area Nowhereville", "search cafes in Nowhereville" },
          25,
          std::nullopt },
    };
    for (const Case &c : cases) {
        MapsRig rig;
        if (c.leedsKnown)
            rig.provider->located.insert(QStringLiteral("Leeds"), mapsLeeds);
        // The second place has neither a category nor a word for a cafe, so a search for that kind
        // may drop it. The size check below is therefore an upper bound.
        const QList<PlaceResult> some { mapsPlace("Café Uno", 53.801, -1.55, "Cafe"),
                                        mapsPlace("Bean There", 53.802, -1.54) };
        for (const char *words : { "cafes", "Eiffel Tower", "cafes in Nowhereville" })
            rig.provider->found.insert(QString::fromUtf8(words), some);
        const auto found = rig.search(c.query, c.limit, false);
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(rig.calls(), c.calls) << c.name;
        EXPECT_EQ(rig.provider->asked.last().limit, c.asked) << c.name;
        EXPECT_EQ(found->area, c.area) << c.name;
        EXPECT_LE(found->places.size(), std::clamp<qint64>(c.limit, 1, 10)) << c.name;
        EXPECT_FALSE(found->map) << c.name;
        for (const PlaceResult &place : found->places)
            EXPECT_TRUE(place.metres) << c.name << ": every place is measured";
        // Two lines a call, each call made only after its pending line was on disk.
        EXPECT_EQ(rig.entries().size(), 2 * c.calls.size()) << c.name;
        // Call 0 sees its own pending line, call 1 sees two lines of the finished call plus its
        // own, which makes 3, and call 2 sees 5. A call made before its pending line was written
        // would see one fewer.
        for (qsizetype i = 0; i < rig.provider->asked.size(); ++i)
            EXPECT_EQ(rig.provider->asked[i].linesBefore, 2 * i + 1) << c.name;
    }

    // An area found stands in for a place not located: its middle is the anchor.
    MapsRig rig;
    // The middle of these bounds is latitude 54.2 and longitude -2.1, exactly where The Fox lies,
    // so its distance should be about zero.
    rig.provider->areas.insert(QStringLiteral("Dales"),
                               PlaceArea { "Yorkshire Dales", 54.0, 54.4, -2.4, -1.8 });
    rig.provider->found.insert(QStringLiteral("pubs"), { mapsPlace("The Fox", 54.2, -2.1) });
    const auto found = rig.search("pubs near Dales", 6, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->area, QStringLiteral("Yorkshire Dales"));
    EXPECT_EQ(rig.calls(), (QStringList { "locate Dales", "area Dales", "search pubs" }));
    // Locating and asking for the area take entries 0 to 3, so entry 4 is the pending line of the
    // search.
    EXPECT_EQ(rig.entries()[4].url, QStringLiteral("MKLocalSearch near Yorkshire Dales"));
    EXPECT_NEAR(*found->places[0].metres, 0, 1) << "measured from the middle of the area";
}

TEST(AppleMapsPlaces, KindsOrderAndFilter)
{
    // All share the anchor's longitude, so distance follows latitude alone: Shoe Shop is nearest,
    // then Near Coffee House, Coffees & Co and Far Cafe. The coffee places qualify in different
    // ways: by category, by a word in the name and by its plural.
    const QList<PlaceResult> mixed {
        mapsPlace("Far Cafe", 53.85, -1.5492, "Cafe"),
        mapsPlace("Shoe Shop", 53.8, -1.5492, "Store"),
        mapsPlace("Near Coffee House", 53.801, -1.5492),
        mapsPlace("Coffees & Co", 53.81, -1.5492),
    };
    struct Case {
        const char *name;
        const char *query;
        QList<PlaceResult> places;
        QStringList names;
    };
    // In the last row no place is a museum, so all four stay, yet they are still sorted by
    // distance. Shoes are not a known kind, so that row keeps the order given.
    const Case cases[] = {
        { "a kind near a place: of that kind, nearest first",
          "coffee near Leeds",
          mixed,
          { "Near Coffee House", "Coffees & Co", "Far Cafe" } },
        { "no kind: the provider's order, even near a place",
          "shoes near Leeds",
          mixed,
          { "Far Cafe", "Shoe Shop", "Near Coffee House", "Coffees & Co" } },
        { "a filter that keeps none keeps all",
          "museums near Leeds",
          mixed,
          { "Shoe Shop", "Near Coffee House", "Coffees & Co", "Far Cafe" } },
    };
    for (const Case &c : cases) {
        MapsRig rig;
        rig.provider->located.insert(QStringLiteral("Leeds"), mapsLeeds);
        for (const char *words : { "coffee", "shoes", "museums" })
            rig.provider->found.insert(QString::fromUtf8(words), c.places);
        // The limit of 10 is above the four places, so a missing name is due to the filter and not
        // to the count.
        const auto found = rig.search(c.query, 10, false);
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(mapsNames(found->places), c.names) << c.name;
    }
    // The kind in a place's name: the word or its plural with s, as whole words.
    const PlaceCategoryMatch pub { { "Nightlife" }, { "pub", "bar" } };
    // Barnsley starts with "bar" but is dropped, which rules out matching parts of words. Club
    // stays on its category alone, and the order given is kept.
    EXPECT_EQ(mapsNames(AppleMapsPlaces::keepCategory(
                  { mapsPlace("The Crown Pub", 0, 0), mapsPlace("Barnsley Bakery", 0, 0),
                    mapsPlace("Two Bars", 0, 0), mapsPlace("Club", 0, 0, "Nightlife"),
                    mapsPlace("Pubs of Otley", 0, 0) },
                  pub)),
              (QStringList { "The Crown Pub", "Two Bars", "Club", "Pubs of Otley" }));
}

TEST(AppleMapsPlaces, NearbyFindsNothingSoTheWholeLineIsSearched)
{
    MapsRig rig;
    rig.provider->located.insert(QStringLiteral("Leeds"), mapsLeeds);
    // Stored under the whole line only, so the first search, for "yurts", comes back empty and the
    // second one finds the camp.
    rig.provider->found.insert(QStringLiteral("yurts near Leeds"), { mapsPlace("Yurt Camp", 53.9, -1.6) });
    const auto found = rig.search("yurts near Leeds", 6, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(rig.calls(), (QStringList { "locate Leeds", "search yurts", "search yurts near Leeds" }));
    EXPECT_FALSE(found->area) << "the anchor is dropped";
    // With a single place the middle is the place itself, so the distance is exactly zero.
    EXPECT_EQ(*found->places[0].metres, 0.0) << "measured from the middle of the places";
}

TEST(AppleMapsPlaces, RefusalsAndFailuresStopTheSearch)
{
    MapsRig blank;
    const auto refused = blank.search("   ", 6, true);
    ASSERT_FALSE(refused);
    // The refusal comes before the ledger and the provider are touched, as the two checks below
    // confirm.
    EXPECT_TRUE(std::get<EgressError>(refused.error()).is<EgressError::QueryRefused>());
    EXPECT_TRUE(blank.entries().isEmpty()) << "nothing recorded";
    EXPECT_TRUE(blank.provider->asked.isEmpty());

    MapsRig failing;
    failing.provider->searchFailure = SystemFailure { failureDomain::urlLoading, urlCode::notConnected, "x" };
    const auto offline = failing.search("Eiffel Tower", 6, true);
    ASSERT_FALSE(offline);
    EXPECT_EQ(std::get<EgressError>(offline.error()), EgressError(EgressError::Offline {}));
    const QList<LedgerEntry> lines = failing.entries();
    // Pictures were asked for, yet there are just the two lines of the search: a failed search
    // asks for no drawings or street pictures.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].failure, QStringLiteral("no connection"));
    // findPlaces turns the same failure into a sentence for the reader. The entries above were
    // copied before this second search, so it cannot change their count.
    EXPECT_EQ(QCoro::waitFor(failing.service.findPlaces(QStringLiteral("Eiffel Tower"), 6, std::nullopt,
                                                        CancellationFlag::never()))
                  .error(),
              OutsideFailure::problem(QStringLiteral("This computer is not connected to the internet.")));
}

TEST(AppleMapsPlaces, PicturesWithinTheBudget)
{
    QList<PlaceResult> ten;
    for (int i = 0; i < 10; ++i)
        ten.append(
            mapsPlace(QStringLiteral("Place %1").arg(i).toUtf8().constData(), 53.8 + i / 500.0, -1.55));
    struct Case {
        const char *name;
        bool darkFails;
        QSet<qint64> late;
        QList<qint64> withPhoto;
        bool map;
    };
    // In the second row the late picture at position 2 is not replaced by one for place 6: the
    // budget counts pictures asked for, not pictures received.
    const Case cases[] = {
        { "six street pictures of ten places", false, {}, { 0, 1, 2, 3, 4, 5 }, true },
        { "a picture after four seconds is dropped", false, { 2 }, { 0, 1, 3, 4, 5 }, true },
        { "one drawing failing: no map", true, {}, { 0, 1, 2, 3, 4, 5 }, false },
    };
    for (const Case &c : cases) {
        MapsRig rig;
        rig.provider->darkFails = c.darkFails;
        rig.provider->lateStreets = c.late;
        rig.provider->found.insert(QStringLiteral("Eiffel Tower"), ten);
        const auto found = rig.search("Eiffel Tower", 10, true);
        ASSERT_TRUE(found) << c.name;
        ASSERT_EQ(found->places.size(), 10) << c.name;
        QList<qint64> withPhoto;
        // Collects positions and not just a count, so a photo attached to the wrong place shows
        // up.
        for (qsizetype i = 0; i < found->places.size(); ++i)
            if (found->places[i].photo)
                withPhoto.append(i);
        EXPECT_EQ(withPhoto, c.withPhoto) << c.name;
        const std::optional<WebImage> first = found->places[0].photo;
        ASSERT_TRUE(first) << c.name;
        EXPECT_EQ(*first, (WebImage { "JPEG of 0", 480, 320, QStringLiteral("Apple Maps Look Around") }))
            << c.name;
        EXPECT_EQ(found->map.has_value(), c.map) << c.name;
        if (found->map) {
            EXPECT_EQ(found->map->light, QByteArray("light"));
            EXPECT_EQ(found->map->dark, QByteArray("dark"));
            EXPECT_EQ(found->map->width, 720);
            // The map marks all ten places, although six at most get a photo.
            EXPECT_EQ(found->map->pins.size(), 10);
        }
        qsizetype streets = 0;
        for (const auto &a : rig.provider->asked)
            streets += a.what == u"street";
        EXPECT_EQ(streets, 6) << c.name << ": at most six street pictures are asked for";
        // Every call has its two lines, the late picture's too.
        const QList<LedgerEntry> lines = rig.entries();
        // Holds for the late picture because the rig keeps the clock going after the result is in.
        EXPECT_EQ(lines.size(), 2 * rig.provider->asked.size()) << c.name;
        QStringList sent;
        // Leaves out pending and failed lines, so what remains are the queries of pictures that
        // were answered.
        for (const LedgerEntry &line : lines)
            if (line.purpose == LedgerEntry::Purpose::picture && !line.failure)
                sent.append(line.query.value_or(QString()));
        EXPECT_TRUE(sent.contains(QStringLiteral("Place 1 (53.8020, -1.5500)"))) << c.name;
        // Latitudes run from 53.800 to 53.818, so their middle is 53.809. This line is there even
        // when the dark drawing fails, since the light one succeeds.
        EXPECT_TRUE(sent.contains(QStringLiteral("the places found (53.809, -1.550)"))) << c.name;
        if (c.darkFails) {
            for (const LedgerEntry &line : lines) {
                // Both lines of the call share this url, so the pending one has to be passed over
                // before the outcome is checked.
                if (line.url == u"MKMapSnapshotter, dark" && line.failure != mapsPendingText) {
                    EXPECT_EQ(line.failure, QStringLiteral("failed")) << c.name;
                }
            }
        }
    }

    // Nothing is scripted here: finding no places is a success with an empty list, not an error.
    MapsRig none;
    const auto empty = none.search("Eiffel Tower", 10, true);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->places.isEmpty());
    EXPECT_FALSE(empty->map);
    EXPECT_EQ(none.calls(), (QStringList { "search Eiffel Tower" }))
        << "no map and no street pictures for none";
}

TEST(AppleMapsPlaces, AreaOfAName)
{
    MapsRig rig;
    rig.provider->areas.insert(QStringLiteral("Dales"),
                               PlaceArea { "Yorkshire Dales", 54.0, 54.4, -2.4, -1.8 });
    rig.provider->located.insert(QStringLiteral("Leeds"), mapsLeeds);
    // White space around the name is removed before the provider is asked, as the recorded call
    // "area Dales" shows.
    EXPECT_EQ(QCoro::waitFor(rig.service.area(QStringLiteral(" Dales\n"), std::nullopt)).value(),
              (PlaceArea { "Yorkshire Dales", 54.0, 54.4, -2.4, -1.8 }));
    // No area is known under this name, so one is built around the point that locating gives.
    EXPECT_EQ(QCoro::waitFor(rig.service.area(QStringLiteral("Leeds"), std::nullopt)).value(),
              PlaceArea::around(QStringLiteral("Leeds"), 53.7997, -1.5492, 0.55, 0.55, 6));
    // A name unknown to both lookups is a successful answer without an area; value() relies on
    // there being no failure.
    EXPECT_EQ(QCoro::waitFor(rig.service.area(QStringLiteral("Atlantis"), std::nullopt)).value(),
              std::nullopt);
    // Here the area is asked for first and locating is the fallback, the reverse of the order in a
    // search. The list runs on over the three requests, as they share one rig.
    EXPECT_EQ(
        rig.calls(),
        (QStringList { "area Dales", "area Leeds", "locate Leeds", "area Atlantis", "locate Atlantis" }));
    // An empty name is a failure, unlike the unknown name above, which succeeds without an area.
    EXPECT_FALSE(QCoro::waitFor(rig.service.area(QStringLiteral(""), std::nullopt)));
}
