// The places service: one line of a person's words ("coffee near the station in Leeds") read into a kind
// of place and a place named, the place located (or the area it covers), a search near it, a search of
// the whole line when that finds nothing, the places of the kind kept, measured from the centre, ordered
// and cut; on request a small map (light and dark) and street pictures of the first places within a
// time budget. Where this computer is never goes out: only the person's words, once the query guard has
// passed them, and coordinates the map provider already gave. Every call to the provider is recorded in
// the network ledger before and after it is made. No map provider exists on Linux: the service is built
// over the adapter interfaces and tested with stand-ins; the live tool context has no places service.
#pragma once

#include "NetworkGate/Outside/PlaceAdapters.h"
#include "NetworkGate/Outside/PlaceQuery.h"
#include "NetworkGate/QueryGuard.h"
#include "OrvaneSpec/Web/WebServices.h"

#include <chrono>
#include <memory>

namespace orvane {
class Clock;
}

namespace orvane::platform {
class PictureShrinking;
}

namespace orvane::gate {

class EgressLedger;

class AppleMapsPlaces final : public PlaceFinding {
public:
    struct Adapters {
        std::shared_ptr<MapSearching> searcher;
        std::shared_ptr<PlaceLocating> locator;
        std::shared_ptr<MapPicturing> painter;
        std::shared_ptr<StreetPicturing> street; // none: no street pictures
        std::shared_ptr<AreaSearching> areas;
    };

    // Street pictures are shrunk by `shrinking` (none: they are left out).
    AppleMapsPlaces(std::shared_ptr<EgressLedger> ledger, QueryGuard queryGuard, Adapters adapters,
                    std::shared_ptr<const platform::PictureShrinking> shrinking, Clock &clock,
                    std::chrono::milliseconds photoBudget = std::chrono::seconds(4));

    QCoro::Task<Expected<PlacesFound, FrameworkFailure>> search(QString query, qint64 limit,
                                                                std::optional<QUuid> run, bool pictures);
    QCoro::Task<Expected<QList<PlaceResult>, FrameworkFailure>> places(QString query, qint64 limit,
                                                                       std::optional<QUuid> run);
    QCoro::Task<Expected<std::optional<PlaceArea>, FrameworkFailure>> area(QString name,
                                                                           std::optional<QUuid> run);

    // A cancelled run asks the map framework nothing.
    OutsideAnswer<QList<PlaceResult>> findPlaces(QString query, qint64 count, std::optional<QUuid> run,
                                                 CancellationFlag cancel) override;
    OutsideAnswer<PlacesFound> searchPlaces(QString query, qint64 count, std::optional<QUuid> run,
                                            CancellationFlag cancel) override;

    // The places of the kind (by category, else by a name word or its plural); all of them when that
    // would keep none.
    static QList<PlaceResult> keepCategory(const QList<PlaceResult> &places, const PlaceCategoryMatch &match);
    // The light and the dark drawing of the places, 720 by 280 points; none unless both were drawn.
    QCoro::Task<std::optional<MapPicture>>
    mapPicture(QList<PlaceResult> places, std::optional<LocatedPlace> anchor, std::optional<QUuid> run);
    // Street pictures of the first six places that arrive within the photo budget, by position.
    QCoro::Task<QList<std::pair<qint64, WebImage>>> photos(QList<PlaceResult> places,
                                                           std::optional<QUuid> run);

private:
    FrameworkRequest request(LedgerEntry::Purpose purpose, const QString &call, const QString &sent,
                             std::optional<QUuid> run) const;

    std::shared_ptr<EgressLedger> m_ledger;
    QueryGuard m_queryGuard;
    Adapters m_adapters;
    std::shared_ptr<const platform::PictureShrinking> m_shrinking;
    Clock &m_clock;
    std::chrono::milliseconds m_photoBudget;
};

} // namespace orvane::gate
