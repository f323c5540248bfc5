/*
 * Supplies the fallback behaviour of a place finder that implements only findPlaces.
 */
#include "OrvaneSpec/Web/WebServices.h"

namespace orvane {

OutsideAnswer<PlacesFound> PlaceFinding::searchPlaces(QString query, qint64 count, std::optional<QUuid> run,
                                                      CancellationFlag cancel)
{
    // The query is passed as a copy here because it is moved into the result below.
    Expected<QList<PlaceResult>, OutsideFailure> places = co_await findPlaces(query, count, run, cancel);
    if (!places)
        co_return unexpected(places.error());
    // The two empty values are the area and the map.
    co_return PlacesFound { std::move(query), std::nullopt, std::move(*places), std::nullopt };
}

OutsideAnswer<std::optional<WebImage>> PlaceFinding::placePicture(PlaceResult, std::optional<QUuid>,
                                                                  CancellationFlag)
{
    // Finding no picture counts as success with an empty value, so the caller sees no failure.
    co_return std::optional<WebImage> {};
}

} // namespace orvane
