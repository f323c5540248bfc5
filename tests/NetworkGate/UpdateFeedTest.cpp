#include "NetworkGate/UpdateFeed.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::gate {
namespace {

// A feed whose items are given as their inner XML.
QByteArray feed(const QList<QByteArray> &items, const QByteArray &channelExtra = {})
{
    QByteArray document = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
<title>Orvane</title>)"
        + channelExtra;
    for (const QByteArray &item : items)
        document += "<item><title>Build</title>" + item + "</item>\n";
    return document + "</channel></rss>";
}

QByteArray enclosure(const QByteArray &attributes)
{
    return R"(<enclosure type="application/octet-stream" )" + attributes + "/>";
}

const QByteArray usual
    = R"(url="https://updates.example.com/a.aar" length="1234" sparkle:edSignature="c2ln")";

UpdateItem item(const QString &build, std::optional<QString> minimum = std::nullopt)
{
    return {
        build, build, std::move(minimum), QUrl(u"https://updates.example.com/"_s + build), 10, u"c2ln"_s
    };
}

TEST(UpdateFeed, ReadsEachUsableItemAndDropsTheRest)
{
    const QByteArray document = feed(
        {
            // Elements inside the item, the build's text between blanks and line breaks.
            "<sparkle:version>\n  42 "
            "\n</sparkle:version><sparkle:shortVersionString>4.2</sparkle:shortVersionString>"
            "<sparkle:minimumSystemVersion>14.0</sparkle:minimumSystemVersion>"
                + enclosure(usual),
            // The build as an attribute of the enclosure, no short version, an unreadable length.
            enclosure(R"(sparkle:version="43" url="https://updates.example.com/b.aar" length="12abc" )"
                      R"(sparkle:edSignature="c2ln")"),
            // A signed length and the short version as an attribute.
            enclosure(R"(sparkle:version="44" sparkle:shortVersionString="4.4" length="+77" )"
                      R"(url="https://updates.example.com/c.aar" sparkle:edSignature="c2ln")"),
            "<sparkle:version>50</sparkle:version>", // no enclosure
            "<sparkle:version>51</sparkle:version>" + enclosure(R"(url="https://updates.example.com/d.aar")"),
            enclosure(usual), // no build anywhere
            "<sparkle:version>52</sparkle:version>" + enclosure(R"(url="" sparkle:edSignature="c2ln")"),
        },
        "<sparkle:version>99</sparkle:version>"); // outside any item: ignored

    const auto items = UpdateFeed::parse(document);
    ASSERT_TRUE(items.hasValue());
    const QList<UpdateItem> expected {
        { u"42"_s, u"4.2"_s, u"14.0"_s, QUrl(u"https://updates.example.com/a.aar"_s), 1234, u"c2ln"_s },
        { u"43"_s, u"43"_s, std::nullopt, QUrl(u"https://updates.example.com/b.aar"_s), std::nullopt,
          u"c2ln"_s },
        { u"44"_s, u"4.4"_s, std::nullopt, QUrl(u"https://updates.example.com/c.aar"_s), 77, u"c2ln"_s },
    };
    EXPECT_EQ(*items, expected);
}

TEST(UpdateFeed, ReadsNamesAsWrittenAndRefusesBrokenDocuments)
{
    // Another prefix bound to the same namespace is not read as the build.
    const QByteArray otherPrefix
        = R"(<rss xmlns:s="http://www.andymatuschak.org/xml-namespaces/sparkle"><item>
<s:version>7</s:version><enclosure url="https://u.example.com/x" s:edSignature="c2ln"/></item></rss>)";
    ASSERT_TRUE(UpdateFeed::parse(otherPrefix).hasValue());
    EXPECT_TRUE(UpdateFeed::parse(otherPrefix)->isEmpty());

    // A later enclosure of the same item replaces the earlier one; CDATA text is not taken.
    const QByteArray twoEnclosures
        = feed({ "<sparkle:version><![CDATA[9]]>8</sparkle:version>"
                 + enclosure(R"(url="https://u.example.com/first" sparkle:edSignature="c2ln")")
                 + enclosure(R"(url="https://u.example.com/second" sparkle:edSignature="c2ln")") });
    const auto items = UpdateFeed::parse(twoEnclosures);
    ASSERT_TRUE(items.hasValue());
    ASSERT_EQ(items->size(), 1);
    EXPECT_EQ(items->first().build, u"8"_s);
    EXPECT_EQ(items->first().url, QUrl(u"https://u.example.com/second"_s));

    for (const QByteArray &broken :
         { QByteArray("<rss><item></rss>"), QByteArray("not xml at all"),
           feed({ "<sparkle:version>1</sparkle:version>" + enclosure(usual) }).chopped(5) })
        EXPECT_FALSE(UpdateFeed::parse(broken).hasValue()) << broken.constData();
}

TEST(UpdateFeed, OrdersVersionsByTheirNumbers)
{
    const struct {
        const char16_t *text;
        QList<qint64> parts;
    } partCases[] = {
        { u"1.2.3", { 1, 2, 3 } }, { u"2.0b1", { 2, 0 } },
        { u"1..2", { 1, 2 } },     { u"", {} },
        { u"beta.7", { 0, 7 } },   { u"99999999999999999999.1", { 0, 1 } }, // too many digits for 64 bits
        { u"\u0663.4", { 0, 4 } }, // a number character that is not 0 to 9
    };
    for (const auto &c : partCases)
        EXPECT_EQ(versionParts(QString::fromUtf16(c.text)), c.parts)
            << QString::fromUtf16(c.text).toStdString();

    const struct {
        const char16_t *a;
        const char16_t *b;
        bool newer;
    } orderCases[] = {
        { u"1.10", u"1.9", true }, { u"1.9", u"1.10", false }, { u"1.0", u"1", false },
        { u"1", u"1.0.0", false }, { u"41.0.1", u"41", true }, { u"2", u"10", false },
    };
    for (const auto &c : orderCases)
        EXPECT_EQ(isNewer(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.newer)
            << QString::fromUtf16(c.a).toStdString() << " vs " << QString::fromUtf16(c.b).toStdString();

    const platform::SystemVersion sonoma { 14, 0, 0 };
    EXPECT_TRUE(systemMeets(sonoma, u"14"_s));
    EXPECT_TRUE(systemMeets(sonoma, u"14.0"_s));
    EXPECT_TRUE(systemMeets(sonoma, u"13.6.1"_s));
    EXPECT_FALSE(systemMeets(sonoma, u"14.1"_s));
    EXPECT_FALSE(systemMeets(sonoma, u"15"_s));
}

TEST(UpdateFeed, OffersTheNewestBuildThisSystemCanRun)
{
    const platform::SystemVersion sonoma { 14, 0, 0 };
    EXPECT_EQ(UpdateFeed::choose({ item(u"40"_s), item(u"41"_s), item(u"41.0"_s) }, u"41"_s, sonoma),
              std::nullopt);
    EXPECT_EQ(UpdateFeed::choose({ item(u"40"_s), item(u"41.0.1"_s) }, u"41"_s, sonoma), item(u"41.0.1"_s));
    // The newest needs a later macOS: an older one that fits is offered instead.
    EXPECT_EQ(UpdateFeed::choose({ item(u"45"_s, u"15"_s), item(u"43"_s, u"14.0"_s), item(u"42"_s) }, u"41"_s,
                                 sonoma),
              item(u"43"_s, u"14.0"_s));
    // Of two with the same newest build, the first in the feed.
    UpdateItem first = item(u"44"_s);
    UpdateItem second = item(u"44.0"_s);
    second.shortVersion = u"second"_s;
    EXPECT_EQ(UpdateFeed::choose({ item(u"42"_s), first, second }, u"41"_s, sonoma), first);
    EXPECT_EQ(UpdateFeed::choose({}, u"41"_s, sonoma), std::nullopt);
}

} // namespace
} // namespace orvane::gate
