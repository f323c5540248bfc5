#include "NetworkGate/Outside/AppleWeather.h"

#include "NetworkGate/EgressLedger.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/NetworkGate/GateTestSupport.h"
#include "tests/Support/QtPrinting.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::gate;

namespace {

class WeatherFinder final : public PlaceLocating {
public:
    Expected<std::optional<LocatedPlace>, FrameworkFailure> answer = std::optional<LocatedPlace> {};
    std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();
    FrameworkAnswer<std::optional<LocatedPlace>> locate(QString name) override
    {
        asked->append(name);
        co_return std::as_const(answer);
    }
};

class WeatherSource final : public WeatherForecasting {
public:
    Expected<WeatherReport, FrameworkFailure> answer = WeatherReport {};
    std::shared_ptr<QList<LocatedPlace>> asked = std::make_shared<QList<LocatedPlace>>();
    FrameworkAnswer<WeatherReport> forecast(LocatedPlace place) override
    {
        asked->append(place);
        co_return std::as_const(answer);
    }
};

const LocatedPlace weatherParis { QStringLiteral("Paris"), 48.85661, 2.35222, QStringLiteral("Europe/Paris"),
                                  QStringLiteral("Paris") };

struct WeatherRig {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("ledger.jsonl"));
    std::shared_ptr<EgressLedger> ledger = *EgressLedger::open(path);
    ManualClock clock { QDateTime(QDate(2026, 3, 7), QTime(14, 20), Qt::UTC) };
    std::shared_ptr<WeatherFinder> finder = std::make_shared<WeatherFinder>();
    std::shared_ptr<WeatherSource> source = std::make_shared<WeatherSource>();
    bool entitled = true;
    AppleWeather weather {
        ledger, QueryGuard { { QStringLiteral("ana") }, 200, 6 }, finder, source, [this] { return entitled; },
        clock
    };

    QList<LedgerEntry> entries() const
    {
        QList<LedgerEntry> read;
        for (const QByteArray &line : orvane::testing::lines(path))
            read.append(*json::decode<LedgerEntry>(line));
        return read;
    }
};

} // namespace

TEST(FrameworkCalls, RecordedBeforeAndAfter)
{
    const FrameworkRequest request { LedgerEntry::Purpose::places, QStringLiteral("Apple Maps"),
                                     QStringLiteral("MapKit"),     QStringLiteral("MKGeocodingRequest"),
                                     QStringLiteral("Leeds"),      QUuid::createUuid() };
    const auto toConnection = [](const FrameworkFailure &failure) -> std::optional<EgressError> {
        if (std::holds_alternative<SystemFailure>(failure) || std::holds_alternative<Cancelled>(failure))
            return EgressError(EgressError::ConnectionFailed { "Apple Maps, code 1" });
        return std::nullopt;
    };
    const auto passOver = [](const FrameworkFailure &) -> std::optional<EgressError> { return std::nullopt; };
    struct Case {
        const char *name;
        Expected<std::optional<int>, FrameworkFailure> answer;
        FailureTranslation translate;
        std::optional<QString> label;
        Expected<std::optional<int>, FrameworkFailure> given;
    };
    const SystemFailure system { QStringLiteral("X"), 1, QStringLiteral("broke") };
    const Case cases[] = {
        { "a value", std::optional<int>(7), toConnection, std::nullopt, std::optional<int>(7) },
        { "none is a success", std::optional<int>(), toConnection, std::nullopt, std::optional<int>() },
        { "translated", unexpected(FrameworkFailure(system)), toConnection,
          QStringLiteral("connection failed"),
          unexpected(FrameworkFailure(EgressError(EgressError::ConnectionFailed { "Apple Maps, code 1" }))) },
        { "cancelled, even when the translation gives an error", unexpected(FrameworkFailure(Cancelled {})),
          toConnection, QStringLiteral("canceled"),
          unexpected(FrameworkFailure(EgressError(EgressError::ConnectionFailed { "Apple Maps, code 1" }))) },
        { "a gate error the translation passes over",
          unexpected(FrameworkFailure(EgressError(EgressError::TimedOut {}))), passOver,
          QStringLiteral("timed out"), unexpected(FrameworkFailure(EgressError(EgressError::TimedOut {}))) },
        { "any other failure", unexpected(FrameworkFailure(system)), passOver, QStringLiteral("failed"),
          unexpected(FrameworkFailure(system)) },
    };
    for (const Case &c : cases) {
        WeatherRig rig;
        int calls = 0;
        const auto answer = c.answer;
        const auto result = QCoro::waitFor(recordFrameworkCall<std::optional<int>>(
            rig.ledger, request, rig.clock, c.translate,
            [&calls, &rig, answer]() -> FrameworkAnswer<std::optional<int>> {
                ++calls;
                rig.clock.advance(std::chrono::seconds(5)); // a slow call: the result line keeps the time
                return [](Expected<std::optional<int>, FrameworkFailure> a)
                           -> FrameworkAnswer<std::optional<int>> { co_return a; }(answer);
            }));
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(result, c.given) << c.name;
        const QList<LedgerEntry> lines = rig.entries();
        ASSERT_EQ(lines.size(), 2) << c.name;
        EXPECT_EQ(lines[0].id, lines[1].id) << c.name;
        EXPECT_EQ(lines[0].at, lines[1].at) << c.name;
        EXPECT_EQ(lines[0].failure,
                  QStringLiteral("leaving this computer; the result is on a later line with this id"));
        EXPECT_EQ(lines[1].failure, c.label) << c.name;
        for (const LedgerEntry &line : lines) {
            EXPECT_EQ(line.host, QStringLiteral("Apple Maps"));
            EXPECT_EQ(line.url, QStringLiteral("MKGeocodingRequest"));
            EXPECT_EQ(line.method, QStringLiteral("MapKit"));
            EXPECT_EQ(line.framework, QStringLiteral("MapKit"));
            EXPECT_EQ(line.query, QStringLiteral("Leeds"));
            EXPECT_EQ(line.run, request.run);
            EXPECT_EQ(line.bytesSent, 0);
            EXPECT_EQ(line.bytesReceived, 0);
            EXPECT_FALSE(line.status);
        }
    }

    // No pending line, no call: the caller hears of the ledger, not of the framework.
    WeatherRig rig;
    const orvane::testing::FileSizeLimit full { rlim_t(QFileInfo(rig.path).size()) };
    int calls = 0;
    const auto refused = QCoro::waitFor(recordFrameworkCall<std::optional<int>>(
        rig.ledger, request, rig.clock, toConnection, [&calls]() -> FrameworkAnswer<std::optional<int>> {
            ++calls;
            return []() -> FrameworkAnswer<std::optional<int>> {
                co_return unexpected(FrameworkFailure(Cancelled {}));
            }();
        }));
    EXPECT_EQ(calls, 0);
    ASSERT_FALSE(refused);
    const EgressError *error = std::get_if<EgressError>(&refused.error());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is<EgressError::LedgerUnavailable>());
}

TEST(AppleWeather, LooksUpThroughTwoRecordedCalls)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // the ledger texts take no locale
    WeatherRig rig;
    rig.finder->answer = std::optional(weatherParis);
    WeatherReport report;
    report.place = QStringLiteral("Paris");
    rig.source->answer = report;
    const QUuid run = QUuid::createUuid();
    const auto found = QCoro::waitFor(rig.weather.weatherFor(QStringLiteral("  Paris \n"), run));
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, report);
    EXPECT_EQ(*rig.finder->asked, QStringList { QStringLiteral("Paris") });
    EXPECT_EQ(*rig.source->asked, QList<LocatedPlace> { weatherParis });
    const QList<LedgerEntry> lines = rig.entries();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].query, QStringLiteral("Paris"));
    EXPECT_EQ(lines[0].host, QStringLiteral("Apple Maps"));
    EXPECT_EQ(lines[2].query, QStringLiteral("Paris (48.857, 2.352)"));
    EXPECT_EQ(lines[2].host, QStringLiteral("Apple Weather"));
    EXPECT_EQ(lines[2].url, QStringLiteral("WeatherService.weather"));
    EXPECT_EQ(lines[2].framework, QStringLiteral("WeatherKit"));
    for (const LedgerEntry &line : lines) {
        EXPECT_EQ(line.purpose, LedgerEntry::Purpose::weather);
        EXPECT_EQ(line.run, run);
    }
    EXPECT_EQ(QCoro::waitFor(rig.weather.unavailableReason()), std::nullopt);
}

TEST(AppleWeather, RefusalsAndFailures)
{
    struct Case {
        const char *name;
        const char *words;
        bool entitled;
        std::optional<Expected<std::optional<LocatedPlace>, FrameworkFailure>> located; // none: the default
        qsizetype lines;
        QString sentence;
    };
    const Case cases[] = {
        { "blank words", "   ", true, std::nullopt, 0, {} },
        { "not entitled", "Paris", false, std::nullopt, 0, AppleWeather::notSetUp() },
        { "no such place", " Atlantis ", true, std::optional<LocatedPlace>(), 2,
          QStringLiteral("The map service found no place called “Atlantis”.") },
        { "finding fails", "Paris", true,
          unexpected(FrameworkFailure(SystemFailure { failureDomain::maps, mapsCode::serverFailure, "x" })),
          2, QStringLiteral("The site answered with status 503.") },
    };
    for (const Case &c : cases) {
        WeatherRig rig;
        rig.entitled = c.entitled;
        if (c.located)
            rig.finder->answer = *c.located;
        const auto found = QCoro::waitFor(
            rig.weather.weather(QString::fromUtf8(c.words), std::nullopt, CancellationFlag::never()));
        ASSERT_FALSE(found) << c.name;
        ASSERT_TRUE(found.error().asProblem()) << c.name;
        if (!c.sentence.isEmpty()) {
            EXPECT_EQ(found.error().asProblem()->sentence, c.sentence) << c.name;
        }
        EXPECT_EQ(rig.entries().size(), c.lines) << c.name;
        EXPECT_TRUE(rig.source->asked->isEmpty()) << c.name << ": the forecast is never asked";
    }
    WeatherRig rig;
    rig.entitled = false;
    EXPECT_EQ(QCoro::waitFor(rig.weather.unavailableReason()), AppleWeather::notSetUp());
}

TEST(AppleWeather, FailureTranslation)
{
    struct Case {
        const char *name;
        FrameworkFailure failure;
        std::optional<EgressError> error;
    };
    const EgressError notSetUp(EgressError::NotSetUp { AppleWeather::notSetUp() });
    const Case cases[] = {
        { "a gate error", EgressError(EgressError::Offline {}), EgressError(EgressError::Offline {}) },
        { "cancelled", Cancelled {}, std::nullopt },
        { "permission denied",
          SystemFailure { weatherFailure::domain, weatherFailure::permissionDenied, "x" }, notSetUp },
        { "the authenticator's domain",
          SystemFailure { "WeatherDaemon.WDSJWTAuthenticatorServiceListener.Errors", 2, "x" }, notSetUp },
        { "the authenticator in the text", SystemFailure { "Other", 2, "failed in WDSJWTAuthenticator" },
          notSetUp },
        { "another domain", SystemFailure { "Other", 9, "It broke" },
          EgressError(EgressError::ConnectionFailed { "Apple Weather: It broke" }) },
        { "another weather error", SystemFailure { weatherFailure::domain, 0, "Unknown" },
          EgressError(EgressError::ConnectionFailed { "Apple Weather: Unknown" }) },
        { "offline", SystemFailure { failureDomain::urlLoading, urlCode::notConnected, "x" },
          EgressError(EgressError::Offline {}) },
        { "timed out", SystemFailure { failureDomain::urlLoading, urlCode::timedOut, "x" },
          EgressError(EgressError::TimedOut {}) },
        { "another URL code", SystemFailure { failureDomain::urlLoading, -1003, "x" },
          EgressError(EgressError::ConnectionFailed { "Apple Weather, code -1003" }) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(weatherKitFailure(c.failure), c.error) << c.name;
}

TEST(AppleWeather, DaysAndTimes)
{
    const QTimeZone paris = weatherZone(QStringLiteral("Europe/Paris"));
    EXPECT_EQ(paris.id(), QByteArray("Europe/Paris"));
    EXPECT_EQ(weatherZone(QString()).offsetFromUtc(QDateTime::currentDateTimeUtc()), 0);
    EXPECT_EQ(weatherZone(QStringLiteral("Not/AZone")).id(), QByteArray("GMT"));
    const QDateTime morning(QDate(2026, 3, 7), QTime(23, 30), Qt::UTC); // already the 8th in Paris
    EXPECT_EQ(weatherTimeText(morning, QStringLiteral("yyyy-MM-dd"), paris), QStringLiteral("2026-03-08"));
    EXPECT_EQ(weatherTimeText(morning, QStringLiteral("HH:mm"), paris), QStringLiteral("00:30"));
    EXPECT_EQ(weatherTimeText(morning, QStringLiteral("HH:mm"), weatherZone(QString())),
              QStringLiteral("23:30"));

    const ForecastDay polar { morning,
                              QStringLiteral("Clear"),
                              21.37,
                              -3.5,
                              0.25,
                              std::nullopt,
                              QDateTime(QDate(2026, 3, 8), QTime(17, 5), Qt::UTC),
                              QStringLiteral("sun.max") };
    EXPECT_EQ(weatherDay(polar, paris),
              (WeatherReport::Day { QStringLiteral("2026-03-08"), QStringLiteral("Clear"), 21.37, -3.5, 0.25,
                                    std::nullopt, QStringLiteral("18:05"), QStringLiteral("sun.max") }));
    EXPECT_EQ(forecastSent(weatherParis), QStringLiteral("Paris (48.857, 2.352)"));
    EXPECT_EQ(forecastSent({ QStringLiteral("South"), -33.8688, -0.0004, {}, {} }),
              QStringLiteral("South (-33.869, -0.000)"));
}
