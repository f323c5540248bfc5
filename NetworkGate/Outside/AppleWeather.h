// The weather now and for the coming days at a place named in words, from a weather provider: the words
// go to the map provider to find the place, and only the place's coordinates go to the weather
// provider; where this computer is never goes out. Both are framework calls, each written to the
// network ledger before and after it is made. No weather provider exists on Linux: the service is built
// over its interfaces and tested with stand-ins, and the live tool context carries no weather service.
#pragma once

#include "NetworkGate/Outside/PlaceAdapters.h"
#include "NetworkGate/QueryGuard.h"
#include "OrvaneSpec/Web/WebServices.h"

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <memory>

namespace orvane {
class Clock;
}

namespace orvane::gate {

class EgressLedger;

// The weather provider's failures the translation knows.
namespace weatherFailure {
inline const QString domain = QStringLiteral("WeatherKit.WeatherError");
inline constexpr qint64 permissionDenied = 1;
inline const QString authenticator = QStringLiteral("WDSJWTAuthenticator");
} // namespace weatherFailure

class WeatherForecasting {
public:
    virtual ~WeatherForecasting() = default;
    virtual FrameworkAnswer<WeatherReport> forecast(LocatedPlace place) = 0;
};

// One day of a forecast as the provider gives it.
struct ForecastDay {
    QDateTime date;
    QString condition;
    double high = 0; // °C
    double low = 0;
    double chanceOfRain = 0; // 0 to 1
    std::optional<QDateTime> sunrise; // none where the sun does not rise that day
    std::optional<QDateTime> sunset;
    QString symbol;
};

class AppleWeather final : public WeatherLooking {
public:
    AppleWeather(std::shared_ptr<EgressLedger> ledger, QueryGuard queryGuard,
                 std::shared_ptr<PlaceLocating> locator, std::shared_ptr<WeatherForecasting> forecaster,
                 std::function<bool()> isSetUp, const Clock &clock);

    static QString notSetUp();

    QCoro::Task<std::optional<QString>> unavailableReason() override;
    QCoro::Task<Expected<WeatherReport, FrameworkFailure>> weatherFor(QString words,
                                                                      std::optional<QUuid> run);
    // A cancelled run asks the weather framework nothing.
    OutsideAnswer<WeatherReport> weather(QString place, std::optional<QUuid> run,
                                         CancellationFlag cancel) override;

private:
    std::shared_ptr<EgressLedger> m_ledger;
    QueryGuard m_queryGuard;
    std::shared_ptr<PlaceLocating> m_locator;
    std::shared_ptr<WeatherForecasting> m_forecaster;
    std::function<bool()> m_isSetUp;
    const Clock &m_clock;
};

// A failed weather call as the gate's error: none for a cancellation.
std::optional<EgressError> weatherKitFailure(const FrameworkFailure &failure);
// A date written by a pattern ("yyyy-MM-dd", "HH:mm") in a zone, the same on every computer.
QString weatherTimeText(const QDateTime &date, const QString &pattern, const QTimeZone &zone);
// The zone an identifier names, or GMT (offset 0) when it names none.
QTimeZone weatherZone(const QString &identifier);
WeatherReport::Day weatherDay(const ForecastDay &day, const QTimeZone &zone);
// "Paris (48.857, 2.352)": the place's name and its coordinates to three decimals, locale-free.
QString forecastSent(const LocatedPlace &place);

} // namespace orvane::gate
