/*
 * Turns one line of text into a list of places, and if asked a map and street pictures, by calls
 * to the adapters in m_adapters. search does the main work and places drops all but its list,
 * while findPlaces and searchPlaces put a cancel check in front and turn a FrameworkFailure into
 * an OutsideFailure. Text passes m_queryGuard before the first adapter call, and each adapter call
 * runs inside recordFrameworkCall, with a FrameworkRequest that says what is sent. The lambdas
 * given to it hold their own copies of adapters and arguments instead of this. Missing pictures
 * leave a search successful, but a failed lookup ends it.
 */
#include "NetworkGate/Outside/AppleMapsPlaces.h"

#include "NetworkGate/EgressLedger.h"
#include "NetworkGate/Outside/PlaceGeometry.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/PictureShrinking.h"

#include <QTimeZone>

#include <algorithm>
#include <vector>

namespace orvane::gate {
namespace {

// These strings only describe a call in its FrameworkRequest; no code here branches on them.
const QString mapsService = QStringLiteral("Apple Maps");
const QString mapsFramework = QStringLiteral("MapKit");
const QString geocodingCall = QStringLiteral("MKGeocodingRequest");
const QString areaCall = QStringLiteral("MKLocalSearch, the area a place names");
const QString streetCall = QStringLiteral("Look Around, MKLookAroundSnapshotter");
// Asked for when the words name a known kind, so that filtering and sorting have more to choose
// from than the ten places a caller can get at most.
constexpr qint64 kindSearchCount = 25;
constexpr qsizetype streetPlaces = 6;
constexpr double mapWidth = 720;
constexpr double mapHeight = 280;
constexpr double streetWidth = 240;
constexpr double streetHeight = 160;
constexpr int streetPictureSide = 480;

// What the photo step's tasks share with its collector. The tasks may outlive the collection: what
// they bring after it stopped is dropped.
struct PhotoCollection {
    // In order of arrival, not of rank, so each picture carries the position of its place.
    QList<std::pair<qint64, WebImage>> photos;
    // Tasks that have finished, with or without a picture.
    qsizetype answered = 0;
    // Tasks to expect; photos sets it before it starts the first one.
    qsizetype taken = 0;
    bool stopped = false;
    // Used as a wake-up signal: cancelling it ends the sleep in photos before the budget is spent.
    CancellationFlag allAnswered;
};

// The text the ledger gets for one street picture, with coordinates rounded to four decimals:
// 53.79648 and -1.54783 become "(53.7965, -1.5478)".
QString streetSent(const PlaceResult &place)
{
    return place.name + u" (" + QString::number(place.latitude, 'f', 4) + u", "
        + QString::number(place.longitude, 'f', 4) + u')';
}

// One place's street picture, recorded, shrunk and handed to the collection. Everything it uses is its
// own, so that it may finish after the service and the collection are gone.
QCoro::Task<void> streetPhoto(std::shared_ptr<PhotoCollection> collection,
                              std::shared_ptr<EgressLedger> ledger, FrameworkRequest request,
                              const Clock &clock, std::shared_ptr<StreetPicturing> street,
                              std::shared_ptr<const platform::PictureShrinking> shrinking, qint64 position,
                              double latitude, double longitude)
{
    QCoro::Task<Expected<std::optional<QByteArray>, FrameworkFailure>> recording
        = recordFrameworkCall<std::optional<QByteArray>>(
            ledger, std::move(request), clock, mapKitFailure, [street, latitude, longitude] {
                return street->picture(latitude, longitude, streetWidth, streetHeight);
            });
    // No picture comes of it in three cases: the call failed, the adapter had none for this spot,
    // or there is no shrinker. The last is only noticed here, after the call has been made and
    // recorded.
    const Expected<std::optional<QByteArray>, FrameworkFailure> picture = co_await recording;
    std::optional<WebImage> image;
    if (picture && *picture && shrinking) {
        const QByteArray bytes = **picture;
        // The lambda owns the shrinker and the bytes, so the work needs nothing from the service.
        QFuture<std::optional<platform::ShrunkPicture>> work = offload(
            Quality::programs, [shrinking, bytes] { return shrinking->shrink(bytes, streetPictureSide); });
        const std::optional<platform::ShrunkPicture> shrunk = co_await work;
        if (shrunk)
            image = WebImage { shrunk->data, shrunk->width, shrunk->height,
                               QStringLiteral("Apple Maps Look Around") };
    }
    // Tested after the last co_await: photos may have returned its list while this task was
    // suspended. From here on nothing suspends, so the count and the list change together.
    if (collection->stopped)
        co_return;
    // Counted even without a picture, otherwise one place that has none would keep photos waiting
    // for the whole budget.
    ++collection->answered;
    if (image)
        collection->photos.append({ position, *image });
    // The last task to answer wakes photos. With three taken, the third answer makes the count 3
    // and ends the sleep.
    if (collection->answered >= collection->taken)
        collection->allAnswered.cancel();
}

} // namespace

// The clock is held by reference and handed on to street tasks that may still run when the service
// is gone, so it has to outlive both. The adapters and the ledger are shared and stay alive as
// long as a task holds them.
AppleMapsPlaces::AppleMapsPlaces(std::shared_ptr<EgressLedger> ledger, QueryGuard queryGuard,
                                 Adapters adapters,
                                 std::shared_ptr<const platform::PictureShrinking> shrinking, Clock &clock,
                                 std::chrono::milliseconds photoBudget)
    : m_ledger(std::move(ledger))
    , m_queryGuard(std::move(queryGuard))
    , m_adapters(std::move(adapters))
    , m_shrinking(std::move(shrinking))
    , m_clock(clock)
    , m_photoBudget(photoBudget)
{
}

// Fills in the service and framework, which are the same for every call made here.
FrameworkRequest AppleMapsPlaces::request(LedgerEntry::Purpose purpose, const QString &call,
                                          const QString &sent, std::optional<QUuid> run) const
{
    return FrameworkRequest { purpose, mapsService, mapsFramework, call, sent, run };
}

// Keeps the incoming order. A category match is enough by itself; a place with another category,
// or with none, can still be kept for its name.
QList<PlaceResult> AppleMapsPlaces::keepCategory(const QList<PlaceResult> &places,
                                                 const PlaceCategoryMatch &match)
{
    QList<PlaceResult> kept;
    for (const PlaceResult &place : places) {
        if (place.category && !match.categories.isEmpty() && match.categories.contains(*place.category)) {
            kept.append(place);
            continue;
        }
        // The spaces at both ends make the search below match whole words, also at the start and
        // end of the name. For the word "bar", " joes bar " and " two bars " match, but " the
        // barber " does not.
        const QString name = u' ' + foldedForPlaces(place.name) + u' ';
        const bool named
            = std::any_of(match.nameWords.cbegin(), match.nameWords.cend(), [&name](const QString &word) {
                  return name.contains(u' ' + word + u' ') || name.contains(u' ' + word + u"s ");
              });
        if (named)
            kept.append(place);
    }
    return kept.isEmpty() ? places : kept;
}

// Tries the narrow search first, around the place named in the words, and falls back to the whole
// line when that brings nothing. Filtering, measuring, sorting and cutting follow in that order,
// and pictures are made only for the places left at the end.
QCoro::Task<Expected<PlacesFound, FrameworkFailure>>
AppleMapsPlaces::search(QString query, qint64 limit, std::optional<QUuid> run, bool pictures)
{
    using Result = Expected<PlacesFound, FrameworkFailure>;
    // The texts sent below, where and what, are read from this line, so one check before the first
    // call covers them as well.
    const QString line = query.trimmed();
    const Expected<QString, QueryGuard::Refusal> checked = m_queryGuard.check(line);
    if (!checked)
        co_return Result(
            unexpected(FrameworkFailure(EgressError(EgressError::QueryRefused { checked.error() }))));
    // A limit of 0 or less becomes 1, and 50 becomes 10.
    const qint64 kept = std::clamp<qint64>(limit, 1, 10);
    const std::optional<PlaceQuery> reading = placeQuery(line);
    // Set only when the line splits into a kind and a place and the kind is a known one.
    const std::optional<PlaceCategoryMatch> match = reading ? categoryMatch(reading->what) : std::nullopt;
    // With a limit of 5 and a known kind, 25 places are asked for; if the filter leaves 9 of them,
    // the nearest 5 are returned. Without a known kind, just 5 are asked for.
    const qint64 searchCount = match ? kindSearchCount : kept;

    // The centre of the search. Left empty, it means that the places found belong to no particular
    // centre.
    std::optional<LocatedPlace> anchor;
    QList<PlaceResult> found;
    // Copied so that the lambdas share ownership of the adapters.
    const Adapters adapters = m_adapters;
    if (reading) {
        const QString where = reading->where;
        QCoro::Task<Expected<std::optional<LocatedPlace>, FrameworkFailure>> locating
            = recordFrameworkCall<std::optional<LocatedPlace>>(
                m_ledger, request(LedgerEntry::Purpose::places, geocodingCall, where, run), m_clock,
                mapKitFailure, [adapters, where] { return adapters.locator->locate(where); });
        const auto located = co_await locating;
        // Two different outcomes: a failed call ends the search, while a call that succeeds
        // without a result goes on to the area lookup.
        if (!located)
            co_return Result(unexpected(located.error()));
        anchor = *located;
        if (!anchor) {
            QCoro::Task<Expected<std::optional<PlaceArea>, FrameworkFailure>> areaFinding
                = recordFrameworkCall<std::optional<PlaceArea>>(
                    m_ledger, request(LedgerEntry::Purpose::places, areaCall, where, run), m_clock,
                    mapKitFailure, [adapters, where] { return adapters.areas->area(where); });
            const auto area = co_await areaFinding;
            if (!area)
                co_return Result(unexpected(area.error()));
            // The middle of the box serves as the centre: latitudes 53.7 and 53.9 give 53.8. The
            // zone is a plain zero offset from UTC, not the zone of the place, so no local time
            // may be taken from it.
            if (const std::optional<PlaceArea> &box = *area)
                anchor = LocatedPlace { box->name, (box->minLatitude + box->maxLatitude) / 2,
                                        (box->minLongitude + box->maxLongitude) / 2,
                                        QString::fromUtf8(QTimeZone(0).id()), box->name };
        }
        if (anchor) {
            const QString what = reading->what;
            const LocatedPlace near = *anchor;
            QCoro::Task<Expected<QList<PlaceResult>, FrameworkFailure>> searchingNearby
                = recordFrameworkCall<QList<PlaceResult>>(
                    m_ledger,
                    request(LedgerEntry::Purpose::places, u"MKLocalSearch near " + near.title, what, run),
                    m_clock, mapKitFailure, [adapters, what, near, searchCount] {
                        return adapters.searcher->search(what, near, searchCount);
                    });
            const auto nearby = co_await searchingNearby;
            if (!nearby)
                co_return Result(unexpected(nearby.error()));
            found = *nearby;
        }
    }
    // Reached when the line did not split, when the named place was not found, or when nothing
    // turned up near it; failures have already returned.
    if (found.isEmpty()) {
        // The results of the whole line were not searched for around the anchor. Keeping it would
        // give them distances, an order, a title and a map based on the wrong centre.
        anchor.reset();
        QCoro::Task<Expected<QList<PlaceResult>, FrameworkFailure>> searchingLine
            = recordFrameworkCall<QList<PlaceResult>>(
                m_ledger, request(LedgerEntry::Purpose::places, QStringLiteral("MKLocalSearch"), line, run),
                m_clock, mapKitFailure, [adapters, line, searchCount] {
                    return adapters.searcher->search(line, std::nullopt, searchCount);
                });
        const auto whole = co_await searchingLine;
        if (!whole)
            co_return Result(unexpected(whole.error()));
        found = *whole;
    }
    // keepCategory hands back the full list when nothing matches, so this step cannot turn a
    // successful search into an empty one.
    if (match)
        found = keepCategory(found, *match);
    found = withDistances(std::move(found),
                          anchor ? std::optional(std::pair { anchor->latitude, anchor->longitude })
                                 : std::nullopt);
    // Only places of a known kind around a known centre are put in order of distance; otherwise
    // the provider's order stands. The index is there for orderByDistance and is dropped
    // afterwards.
    if (match && anchor) {
        QList<std::pair<qint64, PlaceResult>> numbered;
        for (qsizetype i = 0; i < found.size(); ++i)
            numbered.append({ i, found[i] });
        orderByDistance(numbered);
        found.clear();
        for (const auto &[position, place] : std::as_const(numbered))
            found.append(place);
    }
    // Cut after sorting, or a near place that the provider listed twelfth would be lost. The
    // minimum is needed because first must not be asked for more than the list holds.
    found = found.first(std::min<qsizetype>(found.size(), kept));

    PlacesFound answer { line, anchor ? std::optional(anchor->title) : std::nullopt, found, std::nullopt };
    if (pictures && !found.isEmpty()) {
        // A QCoro task starts when it is called, so the map and the street pictures are under way
        // together before either is awaited.
        QCoro::Task<std::optional<MapPicture>> map = mapPicture(found, anchor, run);
        QCoro::Task<QList<std::pair<qint64, WebImage>>> streets = photos(found, run);
        answer.map = co_await map;
        const QList<std::pair<qint64, WebImage>> photographed = co_await streets;
        // The positions are indexes into found, and answer.places is the same list in the same
        // order. Reordering either one in between would put pictures on the wrong places.
        for (const auto &[position, image] : photographed)
            answer.places[position].photo = image;
    }
    co_return answer;
}

// A failed drawing is answered with nothing rather than an error, so search still returns its
// places. The bounds are worked out once for both drawings.
QCoro::Task<std::optional<MapPicture>> AppleMapsPlaces::mapPicture(QList<PlaceResult> places,
                                                                   std::optional<LocatedPlace> anchor,
                                                                   std::optional<QUuid> run)
{
    const MapBounds bounds = pictureBounds(places, anchor);
    // Names the anchor, if there is one, and the middle of the bounds: latitudes 53.78 and 53.82
    // are written as 53.800.
    const QString sent = (anchor ? anchor->title : QStringLiteral("the places found")) + u" ("
        + QString::number((bounds.minLatitude + bounds.maxLatitude) / 2, 'f', 3) + u", "
        + QString::number((bounds.minLongitude + bounds.maxLongitude) / 2, 'f', 3) + u')';
    const std::shared_ptr<MapPicturing> painter = m_adapters.painter;
    // draw borrows from this frame, but the lambda it passes on owns copies of the painter, places
    // and bounds.
    const auto draw = [&](bool dark) {
        return recordFrameworkCall<DrawnMap>(m_ledger,
                                             request(LedgerEntry::Purpose::picture,
                                                     dark ? QStringLiteral("MKMapSnapshotter, dark")
                                                          : QStringLiteral("MKMapSnapshotter, light"),
                                                     sent, run),
                                             m_clock, mapKitFailure, [painter, places, dark, bounds] {
                                                 return painter->picture(places, dark, bounds, mapWidth,
                                                                         mapHeight);
                                             });
    };
    QCoro::Task<Expected<DrawnMap, FrameworkFailure>> lightDrawing = draw(false);
    QCoro::Task<Expected<DrawnMap, FrameworkFailure>> darkDrawing = draw(true);
    // Both drawings are awaited before either is tested, so a failed light one does not leave the
    // dark one running.
    const Expected<DrawnMap, FrameworkFailure> light = co_await lightDrawing;
    const Expected<DrawnMap, FrameworkFailure> dark = co_await darkDrawing;
    if (!light || !dark)
        co_return std::nullopt;
    // One set of pins serves both pictures, as they share places, bounds and size.
    co_return MapPicture { light->data, dark->data, mapWidth, mapHeight, light->pins };
}

// Starts the street pictures together and returns those that are there when the last task answers
// or the budget ends, whichever comes first. With six started and four pictures in at the end of
// the budget, it returns four.
QCoro::Task<QList<std::pair<qint64, WebImage>>> AppleMapsPlaces::photos(QList<PlaceResult> places,
                                                                        std::optional<QUuid> run)
{
    if (!m_adapters.street || places.isEmpty())
        co_return QList<std::pair<qint64, WebImage>> {};
    auto collection = std::make_shared<PhotoCollection>();
    // Set before the loop because a task can finish while it is being started. With taken still 0,
    // the first answer would already count as the last and cut the wait short.
    collection->taken = std::min<qsizetype>(places.size(), streetPlaces);
    // Dropping a QCoro task does not stop its coroutine, so leaving this method lets unfinished
    // ones run on.
    std::vector<QCoro::Task<void>> running;
    for (qsizetype position = 0; position < collection->taken; ++position) {
        const PlaceResult &place = places[position];
        running.push_back(streetPhoto(
            collection, m_ledger, request(LedgerEntry::Purpose::picture, streetCall, streetSent(place), run),
            m_clock, m_adapters.street, m_shrinking, position, place.latitude, place.longitude));
    }
    // Skipped when all tasks finished inside the loop.
    if (collection->answered < collection->taken)
        co_await m_clock.sleep(m_photoBudget, collection->allAnswered);
    collection->stopped = true;
    // The tasks still running are not waited for: they finish their ledger lines on their own.
    // A copy: QCoro's promise would move from the collection the late tasks still hold.
    co_return std::as_const(collection->photos);
}

// Passing false for pictures means that no map or street call is made.
QCoro::Task<Expected<QList<PlaceResult>, FrameworkFailure>>
AppleMapsPlaces::places(QString query, qint64 limit, std::optional<QUuid> run)
{
    Expected<PlacesFound, FrameworkFailure> found = co_await search(std::move(query), limit, run, false);
    if (!found)
        co_return unexpected(found.error());
    co_return found->places;
}

// Looks in the opposite order to search: the area first, and the geocoder only when no area is
// known.
QCoro::Task<Expected<std::optional<PlaceArea>, FrameworkFailure>>
AppleMapsPlaces::area(QString name, std::optional<QUuid> run)
{
    using Result = Expected<std::optional<PlaceArea>, FrameworkFailure>;
    const QString trimmed = name.trimmed();
    const Expected<QString, QueryGuard::Refusal> checked = m_queryGuard.check(trimmed);
    if (!checked)
        co_return Result(
            unexpected(FrameworkFailure(EgressError(EgressError::QueryRefused { checked.error() }))));
    const Adapters adapters = m_adapters;
    QCoro::Task<Expected<std::optional<PlaceArea>, FrameworkFailure>> areaFinding
        = recordFrameworkCall<std::optional<PlaceArea>>(
            m_ledger, request(LedgerEntry::Purpose::places, areaCall, trimmed, run), m_clock, mapKitFailure,
            [adapters, trimmed] { return adapters.areas->area(trimmed); });
    const auto area = co_await areaFinding;
    // Returns on a failure as well as on an area found; only a successful call without an area
    // goes on.
    if (!area || *area)
        co_return area;
    QCoro::Task<Expected<std::optional<LocatedPlace>, FrameworkFailure>> locating
        = recordFrameworkCall<std::optional<LocatedPlace>>(
            m_ledger, request(LedgerEntry::Purpose::places, geocodingCall, trimmed, run), m_clock,
            mapKitFailure, [adapters, trimmed] { return adapters.locator->locate(trimmed); });
    const auto located = co_await locating;
    if (!located)
        co_return Result(unexpected(located.error()));
    // A name that neither lookup knows is a success with an empty value, not a failure.
    if (!*located)
        co_return std::optional<PlaceArea> {};
    const LocatedPlace &place = **located;
    // The geocoder gives a point, so an area is built around it.
    co_return std::optional(PlaceArea::around(place.title, place.latitude, place.longitude, 0.55, 0.55, 6));
}

// The flag is read once, before the search begins, and is not passed on to it.
OutsideAnswer<QList<PlaceResult>>
AppleMapsPlaces::findPlaces(QString query, qint64 count, std::optional<QUuid> run, CancellationFlag cancel)
{
    if (cancel.isCancelled())
        co_return unexpected(OutsideFailure::cancelled());
    Expected<QList<PlaceResult>, FrameworkFailure> found = co_await places(std::move(query), count, run);
    if (!found)
        co_return unexpected(outsideFailureOf(found.error()));
    co_return std::move(*found);
}

// Like findPlaces, but asks for the map and street pictures too and keeps the whole answer.
OutsideAnswer<PlacesFound> AppleMapsPlaces::searchPlaces(QString query, qint64 count,
                                                         std::optional<QUuid> run, CancellationFlag cancel)
{
    if (cancel.isCancelled())
        co_return unexpected(OutsideFailure::cancelled());
    Expected<PlacesFound, FrameworkFailure> found = co_await search(std::move(query), count, run, true);
    if (!found)
        co_return unexpected(outsideFailureOf(found.error()));
    co_return std::move(*found);
}

} // namespace orvane::gate
