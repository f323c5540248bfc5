// The interfaces through which a tool reaches the outside: weather, places, facts, web search and page
// reading. A tool context holds each optionally; the tools never make one. Every operation takes the
// run it is made for, so that the ledger lines name it, and the run's cancellation, which ends it
// between two sends.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Tools/RichResult.h"
#include "OrvaneSpec/Web/OutsideFailure.h"
#include "OrvaneSpec/Web/WebRecords.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace orvane {

template <typename T> using OutsideAnswer = QCoro::Task<Expected<T, OutsideFailure>>;

class WeatherLooking {
public:
    virtual ~WeatherLooking() = default;
    // Why the weather cannot be looked up now, or nothing when it can.
    virtual QCoro::Task<std::optional<QString>> unavailableReason() { co_return std::nullopt; }
    virtual OutsideAnswer<WeatherReport> weather(QString place, std::optional<QUuid> run,
                                                 CancellationFlag cancel)
        = 0;
};

class PlaceFinding {
public:
    virtual ~PlaceFinding() = default;
    // May give more places than asked for.
    virtual OutsideAnswer<QList<PlaceResult>> findPlaces(QString query, qint64 count,
                                                         std::optional<QUuid> run, CancellationFlag cancel)
        = 0;
    // Unless a finder has its own: the places findPlaces gives, as they are, with neither area nor map.
    virtual OutsideAnswer<PlacesFound> searchPlaces(QString query, qint64 count, std::optional<QUuid> run,
                                                    CancellationFlag cancel);
    // A picture of the place, or nothing.
    virtual OutsideAnswer<std::optional<WebImage>> placePicture(PlaceResult place, std::optional<QUuid> run,
                                                                CancellationFlag cancel);
};

class FactLooking {
public:
    virtual ~FactLooking() = default;
    // The first fact is the main one; may give more than asked for.
    virtual OutsideAnswer<QList<FactResult>> lookUp(QString topic, qint64 count, std::optional<QUuid> run,
                                                    CancellationFlag cancel)
        = 0;
};

class WebSearching {
public:
    virtual ~WebSearching() = default;
    virtual QCoro::Task<std::optional<QString>> unavailableReason() { co_return std::nullopt; }
    virtual OutsideAnswer<QList<WebResult>> search(QString query, qint64 count, std::optional<QUuid> run,
                                                   CancellationFlag cancel)
        = 0;
};

class PageReading {
public:
    virtual ~PageReading() = default;
    // The page's readable text, cut to at most maximumCharacters.
    virtual OutsideAnswer<PageText> read(QUrl address, qint64 maximumCharacters, std::optional<QUuid> run,
                                         CancellationFlag cancel)
        = 0;
};

} // namespace orvane
