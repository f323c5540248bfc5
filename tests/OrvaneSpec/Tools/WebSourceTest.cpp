#include "OrvaneSpec/Tools/WebSource.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(WebSource, PrivacyLineQuotesTheWords)
{
    EXPECT_EQ(
        webSource::privacyLine(WebSource::facts, QStringLiteral("capital of Peru")),
        QStringLiteral("\u201Ccapital of Peru\u201D goes to Wikipedia, and to Wikidata if Wikipedia has no "
                       "article. The article's picture comes from Wikimedia."));
    EXPECT_TRUE(webSource::privacyLine(WebSource::openWeb, QString())
                    .startsWith(QStringLiteral("\u201C\u201D goes to Orvane's relay")));
}

TEST(WebSource, DerivedValuesPerSource)
{
    const struct {
        WebSource source;
        const char *service;
        bool direct;
        const char *whoSees;
    } cases[] = {
        { WebSource::weather, "Weather service", true,
          "The service sees this computer's IP address, as with any browser." },
        { WebSource::places, "Map service", true,
          "The service sees this computer's IP address, as with any browser." },
        { WebSource::facts, "Wikipedia", true,
          "Wikipedia sees this computer's IP address, as with any browser." },
        { WebSource::openWeb, "Brave Search", false,
          "The relay sees this computer's IP address and keeps no record of it; Brave does not see it." },
        { WebSource::area, "Map service", true,
          "The service sees this computer's IP address, as with any browser." },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(webSource::serviceName(c.source), QString::fromUtf8(c.service));
        EXPECT_EQ(webSource::goesDirect(c.source), c.direct);
        EXPECT_EQ(webSource::whoSeesAddress(c.source), QString::fromUtf8(c.whoSees));
    }
}

TEST(WebSource, OutboundRecords)
{
    const QList<Outbound> weather = webSource::outbound(WebSource::weather, QStringLiteral("Lima"));
    ASSERT_EQ(weather.size(), 2);
    EXPECT_EQ(weather[0],
              (Outbound { Outbound::Service::appleMaps, "Map service", QStringLiteral("Lima"), std::nullopt,
                          QStringLiteral("To find the place") }));
    EXPECT_EQ(weather[1],
              (Outbound { Outbound::Service::appleWeather, "Weather service", std::nullopt,
                          QStringLiteral("The place's position on the map"), std::nullopt }));

    const QList<Outbound> web = webSource::outbound(WebSource::openWeb, QStringLiteral("x"));
    ASSERT_EQ(web.size(), 1);
    EXPECT_EQ(web[0].service, Outbound::Service::relay);
    EXPECT_EQ(web[0].destination, QStringLiteral("Orvane's relay"));

    const QList<Outbound> facts = webSource::outbound(WebSource::facts, QStringLiteral("Peru"));
    ASSERT_EQ(facts.size(), 2);
    EXPECT_EQ(facts[1].note, QStringLiteral("Only if Wikipedia has no article"));
    EXPECT_EQ(
        webSource::outbound(WebSource::area, QStringLiteral("Rome"))[0].note,
        QStringLiteral("To find the area. Your photos, and where they were taken, stay on this computer"));
}

TEST(WebSource, JsonTexts)
{
    EXPECT_EQ(json::encode(WebSource::openWeb).value(), QByteArray("\"open_web\""));
    EXPECT_EQ(json::decode<WebSource>("\"open_web\"").value(), WebSource::openWeb);
    EXPECT_FALSE(json::decode<WebSource>("\"openWeb\"").hasValue());
    EXPECT_EQ(json::decode<WebAccess>("\"allowed\"").value(), WebAccess::allowed);
    EXPECT_FALSE(json::decode<WebAccess>("\"on\"").hasValue());
}

TEST(Outbound, OptionalTextsAreLeftOut)
{
    const Outbound bare { Outbound::Service::site, "example.com" };
    const QByteArray text = json::encode(bare).value();
    EXPECT_EQ(text, QByteArray(R"({"destination":"example.com","service":"site"})"));
    EXPECT_EQ(json::decode<Outbound>(text).value(), bare);
    EXPECT_FALSE(json::decode<Outbound>(R"({"service":"site"})").hasValue());
    EXPECT_FALSE(json::decode<Outbound>(R"({"service":"web","destination":"x"})").hasValue());
}
