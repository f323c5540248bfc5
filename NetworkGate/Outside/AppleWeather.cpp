/*
 * Answers a request for the weather at a place in two recorded calls: the words are geocoded, then
 * the located place goes to the forecaster. weatherFor holds that sequence, and weather wraps it
 * with a cancel check and turns its failures into OutsideFailure. Neither call is made unless the
 * query guard passes the words and m_isSetUp returns true. The free functions translate WeatherKit
 * failures and turn forecast times into text in a given zone.
 */
#include "NetworkGate/Outside/AppleWeather.h"

#include "NetworkGate/EgressLedger.h"
#include "OrvaneSpec/Concurrency/Clock.h"

#include <QLocale>

namespace orvane::gate {

// isSetUp may be an empty function, which counts as not set up. The clock is held by reference and
// has to outlive the service.
AppleWeather::AppleWeather(std::shared_ptr<EgressLedger> ledger, QueryGuard queryGuard,
                           std::shared_ptr<PlaceLocating> locator,
                           std::shared_ptr<WeatherForecasting> forecaster, std::function<bool()> isSetUp,
                           const Clock &clock)
    : m_ledger(std::move(ledger))
    , m_queryGuard(std::move(queryGuard))
    , m_locator(std::move(locator))
    , m_forecaster(std::move(forecaster))
    , m_isSetUp(std::move(isSetUp))
    , m_clock(clock)
{
}

// One wording shared by unavailableReason, weatherFor and weatherKitFailure.
QString AppleWeather::notSetUp()
{
    return QStringLiteral("Weather is not set up in this copy of Orvane yet: the weather service has to be "
                          "switched on for Orvane first. Nothing was sent.");
}

QCoro::Task<std::optional<QString>> AppleWeather::unavailableReason()
{
    // The function is tested before it is called, since calling an empty std::function throws. Its
    // answer is not stored, so a change shows at the next request.
    if (m_isSetUp && m_isSetUp())
        co_return std::nullopt;
    co_return notSetUp();
}

// The guard comes first, so refused words are reported as refused even when weather is not set up.
QCoro::Task<Expected<WeatherReport, FrameworkFailure>> AppleWeather::weatherFor(QString words,
                                                                                std::optional<QUuid> run)
{
    using Result = Expected<WeatherReport, FrameworkFailure>;
    const QString trimmed = words.trimmed();
    const Expected<QString, QueryGuard::Refusal> checked = m_queryGuard.check(trimmed);
    if (!checked)
        co_return Result(
            unexpected(FrameworkFailure(EgressError(EgressError::QueryRefused { checked.error() }))));
    // Has to stay ahead of the first recordFrameworkCall: the message tells the reader that
    // nothing was sent.
    if (!m_isSetUp || !m_isSetUp())
        co_return Result(unexpected(FrameworkFailure(EgressError(EgressError::NotSetUp { notSetUp() }))));

    // A copy of the pointer for the lambda, which then does not depend on this.
    std::shared_ptr<PlaceLocating> locator = m_locator;
    QCoro::Task<Expected<std::optional<LocatedPlace>, FrameworkFailure>> locating
        = recordFrameworkCall<std::optional<LocatedPlace>>(
            m_ledger,
            FrameworkRequest { LedgerEntry::Purpose::weather, QStringLiteral("Apple Maps"),
                               QStringLiteral("MapKit"), QStringLiteral("MKGeocodingRequest"), trimmed, run },
            m_clock, mapKitFailure, [locator, trimmed] { return locator->locate(trimmed); });
    const Expected<std::optional<LocatedPlace>, FrameworkFailure> located = co_await locating;
    if (!located)
        co_return Result(unexpected(located.error()));
    // The geocoder worked but knows no such place. This gets its own error, with the words that
    // were looked up.
    if (!*located)
        co_return Result(unexpected(FrameworkFailure(EgressError(EgressError::PlaceNotFound { trimmed }))));

    const LocatedPlace place = **located;
    std::shared_ptr<WeatherForecasting> forecaster = m_forecaster;
    // Failures go through weatherKitFailure here, while the geocoding above uses mapKitFailure,
    // because the two calls reach different frameworks.
    QCoro::Task<Expected<WeatherReport, FrameworkFailure>> forecasting = recordFrameworkCall<WeatherReport>(
        m_ledger,
        FrameworkRequest { LedgerEntry::Purpose::weather, QStringLiteral("Apple Weather"),
                           QStringLiteral("WeatherKit"), QStringLiteral("WeatherService.weather"),
                           forecastSent(place), run },
        m_clock, weatherKitFailure, [forecaster, place] { return forecaster->forecast(place); });
    co_return co_await forecasting;
}

// The flag is read once, before anything is sent; weatherFor does not receive it.
OutsideAnswer<WeatherReport> AppleWeather::weather(QString place, std::optional<QUuid> run,
                                                   CancellationFlag cancel)
{
    if (cancel.isCancelled())
        co_return unexpected(OutsideFailure::cancelled());
    Expected<WeatherReport, FrameworkFailure> report = co_await weatherFor(std::move(place), run);
    if (!report)
        co_return unexpected(outsideFailureOf(report.error()));
    co_return std::move(*report);
}

// Sorts a failure into the error to report. An EgressError passes through unchanged, and a
// cancelled call gives no error at all.
std::optional<EgressError> weatherKitFailure(const FrameworkFailure &failure)
{
    if (const EgressError *error = std::get_if<EgressError>(&failure))
        return *error;
    if (std::holds_alternative<Cancelled>(failure))
        return std::nullopt;
    // std::get throws on any other alternative, so the two tests above must come first.
    const SystemFailure &system = std::get<SystemFailure>(failure);
    // A denied permission needs both domain and code to match, whereas the authenticator's name is
    // enough wherever it appears in the domain or the description. This test precedes the general
    // one below, which would report these cases as a failed connection.
    if ((system.domain == weatherFailure::domain && system.code == weatherFailure::permissionDenied)
        || system.domain.contains(weatherFailure::authenticator)
        || system.description.contains(weatherFailure::authenticator))
        return EgressError(EgressError::NotSetUp { AppleWeather::notSetUp() });
    // Only failures of the URL loading domain go on to urlLoadingFailure; others keep the system's
    // own description.
    if (system.domain != failureDomain::urlLoading)
        return EgressError(EgressError::ConnectionFailed { u"Apple Weather: " + system.description });
    return urlLoadingFailure(system, QStringLiteral("Apple Weather"));
}

// The C locale keeps the text the same whatever the user's language settings. Converting to the
// zone can change the date: 23:30 UTC on 1 June is 2 June in a zone two hours ahead.
QString weatherTimeText(const QDateTime &date, const QString &pattern, const QTimeZone &zone)
{
    return QLocale::c().toString(date.toTimeZone(zone), pattern);
}

// An empty or unknown identifier gives GMT, and a fixed zero offset if the system has no such
// zone, so callers get a usable zone in each case.
QTimeZone weatherZone(const QString &identifier)
{
    const QTimeZone zone(identifier.toUtf8());
    if (!identifier.isEmpty() && zone.isValid())
        return zone;
    const QTimeZone greenwich("GMT");
    return greenwich.isValid() ? greenwich : QTimeZone(0);
}

WeatherReport::Day weatherDay(const ForecastDay &day, const QTimeZone &zone)
{
    // A day without a sunrise or sunset keeps an empty value instead of a made-up time.
    const auto clock = [&zone](const std::optional<QDateTime> &time) -> std::optional<QString> {
        return time ? std::optional(weatherTimeText(*time, QStringLiteral("HH:mm"), zone)) : std::nullopt;
    };
    // Filled by position, so the order here has to follow that of WeatherReport::Day.
    return WeatherReport::Day { weatherTimeText(day.date, QStringLiteral("yyyy-MM-dd"), zone),
                                day.condition,
                                day.high,
                                day.low,
                                day.chanceOfRain,
                                clock(day.sunrise),
                                clock(day.sunset),
                                day.symbol };
}

// The ledger's text for a forecast, rounded to three decimals: 53.80076 and -1.54912 become
// "(53.801, -1.549)".
QString forecastSent(const LocatedPlace &place)
{
    return place.name + u" (" + QString::number(place.latitude, 'f', 3) + u", "
        + QString::number(place.longitude, 'f', 3) + u')';
}

} // namespace orvane::gate
