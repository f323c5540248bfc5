/*
 * Checks the site name derived from a web address, and the web texts and quotes that are stored as
 * JSON values inside earlier results. One sample text is the base: tests vary its title or part,
 * or spoil a single key to see the read fail. The last test puts such values into record groups of
 * two results and gathers them again, which fixes the order and what is passed over.
 */
#include "OrvaneSpec/Web/WebText.h"

#include "OrvaneSpec/Web/SourceLink.h"
#include "tests/Support/QtPrinting.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

const EncyclopediaDomains webTextDomains { QStringLiteral("wikipedia.org"), QStringLiteral("wikidata.org") };

WebText webTextSample(const char *title)
{
    return WebText { QString::fromUtf8(title),
                     QStringLiteral("https://en.wikipedia.org/wiki/Lisbon"),
                     QStringLiteral("Wikipedia"),
                     WebText::Part::opening,
                     QStringLiteral("Lisbon is the capital."),
                     QStringLiteral("2025-03-07T14:05:09Z"),
                     QStringLiteral("capital of Portugal") };
}

// Only one key of an otherwise valid sample is replaced, so a failed read can be put down to that
// key.
JSONValue webTextDamaged(const char *key, JSONValue value)
{
    JSONValue::Object object = webTextSample("Damaged").jsonValue().objectValue().value();
    object[QString::fromUtf8(key)] = std::move(value);
    return JSONValue(object);
}

} // namespace

TEST(SourceLink, SiteName)
{
    struct Case {
        const char *address;
        std::optional<QString> site;
    };
    const Case cases[] = {
        { "https://de.wikipedia.org/wiki/Lissabon", QStringLiteral("Wikipedia") },
        { "https://wikipedia.org/", QStringLiteral("Wikipedia") },
        { "HTTPS://EN.WIKIPEDIA.ORG/WIKI/X", QStringLiteral("Wikipedia") },
        { "https://www.wikidata.org/wiki/Q42", QStringLiteral("Wikidata") },
        { "https://notwikipedia.org/a", QStringLiteral("notwikipedia.org") },
        { "https://www.Example.COM/a", QStringLiteral("example.com") },
        { "https://www.www.example.com/", QStringLiteral("www.example.com") },
        { "https://news.www.example.com/", QStringLiteral("news.www.example.com") },
        { "lisbon", std::nullopt },
        { "file:///home/ana/a.html", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SourceLink::siteName(QString::fromUtf8(c.address), webTextDomains), c.site) << c.address;
    // Without the domains set, the encyclopedia is a site like any other.
    EXPECT_EQ(SourceLink::siteName(QStringLiteral("https://en.wikipedia.org/wiki/X"), {}),
              QStringLiteral("en.wikipedia.org"));
}

TEST(WebText, StampIsUtcToWholeSeconds)
{
    // Lisbon is an hour ahead of UTC in July, so 15:05:09.750 becomes 14:05:09. The 750
    // milliseconds are cut off; rounding would have given 14:05:10.
    const QDateTime lisbonSummer(QDate(2025, 7, 7), QTime(15, 5, 9, 750), QTimeZone("Europe/Lisbon"));
    EXPECT_EQ(readStamp(lisbonSummer), QStringLiteral("2025-07-07T14:05:09Z"));
}

TEST(WebText, JsonValueRoundTrip)
{
    // Looping over allCases means a part added later is covered without touching this test.
    for (const WebText::Part part : allCases<WebText::Part>()) {
        WebText text = webTextSample("Lisbon");
        text.part = part;
        const JSONValue value = text.jsonValue();
        ASSERT_TRUE(value.objectValue());
        EXPECT_EQ(value.objectValue()->size(), 7);
        EXPECT_EQ((*value.objectValue())[QStringLiteral("part")], JSONValue(toString(part)));
        EXPECT_EQ(WebText::fromJsonValue(value), text);
    }
    // A part name that is not in the enum fails the whole read, as does a value that is no object.
    EXPECT_FALSE(WebText::fromJsonValue(webTextDamaged("part", JSONValue(QStringLiteral("summary")))));
    EXPECT_FALSE(WebText::fromJsonValue(JSONValue(QStringLiteral("text"))));
}

TEST(Evidence, PositionMustBeWhole)
{
    const Evidence quote { QStringLiteral("It rains."),
                           QStringLiteral("weather"),
                           QStringLiteral("Lisbon"),
                           QStringLiteral("https://a.example/"),
                           QStringLiteral("a.example"),
                           WebText::Part::page,
                           QStringLiteral("2025-03-07T14:05:09Z"),
                           3 };
    EXPECT_EQ(Evidence::fromJsonValue(quote.jsonValue()), quote);
    JSONValue::Object object = quote.jsonValue().objectValue().value();
    // No bad value is coerced: 2.5 is not cut to 2, "3" is not parsed, and null does not become 0.
    // Each pass overwrites the same key, so the rest stays valid.
    for (const JSONValue &bad : { JSONValue(2.5), JSONValue(QStringLiteral("3")), JSONValue(nullptr) }) {
        object[QStringLiteral("position")] = bad;
        EXPECT_FALSE(Evidence::fromJsonValue(JSONValue(object)));
    }
    Evidence moved = quote;
    moved.position = 4;
    EXPECT_NE(moved, quote);
    // Unequal values may share a hash in general; this pair is expected to differ because position
    // takes part in it.
    EXPECT_NE(qHash(moved), qHash(quote));
}

TEST(WebText, CollectedInOrderSkippingDamagedItems)
{
    const WebText first = webTextSample("First");
    const WebText third = webTextSample("Third");
    const WebText fourth = webTextSample("Fourth");
    // Three things here must be passed over or kept apart: a group of another kind, an item whose
    // title is a number, and the good items on either side of it.
    const EarlierResult lookUp {
        1,
        QStringLiteral("look_up"),
        Provenance::web,
        { Records { QStringLiteral("evidence"), { first.jsonValue() } },
          Records { webTextKind,
                    { first.jsonValue(), webTextDamaged("title", JSONValue(7.0)), third.jsonValue() } } }
    };
    const EarlierResult page { 2,
                               QStringLiteral("read_page"),
                               Provenance::web,
                               { Records { QStringLiteral("Web text"), { third.jsonValue() } },
                                 Records { webTextKind, { fourth.jsonValue(), first.jsonValue() } } } };

    // Results are walked in order, then their groups, then the items. The first result gives First
    // and Third, the second Fourth and First. The repeat is kept, and Third under "Web text" is
    // not picked up because that is not the kind's name.
    EXPECT_EQ(WebText::collected({ lookUp, page }), (QList<WebText> { first, third, fourth, first }));
    EXPECT_TRUE(WebText::collected({}).isEmpty());
    EXPECT_TRUE(Evidence::collected({ lookUp }).isEmpty()) << "a web text is no quote";
    // This returns one entry per matching group, not per item, and each entry remembers the result
    // it came from.
    const QList<RecordsEntry> entries = entriesNamed(webTextKind, { lookUp, page });
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].from.producer, QStringLiteral("read_page"));
}
