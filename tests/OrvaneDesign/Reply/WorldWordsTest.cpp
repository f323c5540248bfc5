// The words and rules of the cards of personal data and the world: the sources an answer names, the fact
// card's picture, the agenda's layout and lines, the mail card's names, dates and captions, the places
// card's tints and pins, and the weather card's temperatures, labels and bars.
#include "OrvaneDesign/Media/ArtworkPicture.h"
#include "OrvaneDesign/Reply/AgendaCard.h"
#include "OrvaneDesign/Reply/FactCard.h"
#include "OrvaneDesign/Reply/MailCards.h"
#include "OrvaneDesign/Reply/PlacesCard.h"
#include "OrvaneDesign/Reply/ReplyImages.h"
#include "OrvaneDesign/Reply/ReplyPicture.h"
#include "OrvaneDesign/Reply/SourceLinks.h"
#include "OrvaneDesign/Reply/WeatherCard.h"
#include "tests/Support/QtPrinting.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::design {
namespace {

// These domains are passed into each AnswerAddresses call, so the encyclopedia rules are tested
// against this short list. In the chip test below, wikidata.org is named "Wikidata", while a.org,
// which is not listed, shows its bare host.
const EncyclopediaDomains worldWordsDomains { QStringLiteral("wikipedia.org"),
                                              QStringLiteral("wikidata.org") };
// Expectations are written for fixed locales passed in by hand, so the machine's own region cannot
// change them. The pair differ in clock, decimal mark, day and month order and temperature unit.
// Weekday and month names stay English under the German one too, as in "Monday" and "29 May".
const QLocale worldWordsUS(QStringLiteral("en_US"));
const QLocale worldWordsGerman(QStringLiteral("de_DE"));

// Encodes a picture in memory, so tests that need bytes which really decode use no file on disk.
QByteArray worldWordsPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // QImage leaves its pixels uninitialised, so they are filled before they are encoded.
    image.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The trailing Z of the texts makes the result a UTC time. A text that does not parse gives an
// invalid QDateTime and no error, so a mistyped date only shows up in the expectation that uses
// it.
QDateTime worldWordsAt(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// ---- Sources of an answer

TEST(SourceLinksTest, AWordIsCleanedIntoAnAddressOrNone)
{
    const struct {
        const char *token;
        std::optional<QString> address;
    } cases[] = {
        { "(https://en.wikipedia.org/wiki/Lisbon).", QStringLiteral("https://en.wikipedia.org/wiki/Lisbon") },
        { "\u201Chttps://example.com/A\u201D,", QStringLiteral("https://example.com/A") },
        { "<HTTP://Example.org/Path>", QStringLiteral("HTTP://Example.org/Path") },
        { "www.example.com", std::nullopt },
        { "ftp://example.com/file", std::nullopt },
        { "https://", std::nullopt },
        { "words", std::nullopt },
    };
    // The curly quotes take several bytes each, so the token must be read as UTF-8 and not as
    // Latin-1.
    for (const auto &each : cases)
        EXPECT_EQ(AnswerAddresses::address(QString::fromUtf8(each.token), worldWordsDomains), each.address)
            << each.token;
}

// A line leaves the text only when it starts with "Source:" or "Sources:", in either case and
// after optional spaces, and holds an address. In the third case two lines go, "Source: the city
// archive" stays because it has no address, and "Further sources:" stays with its address
// shortened to c.org.
TEST(SourceLinksTest, SourceLinesGoAndOtherAddressesBecomeSiteNames)
{
    const struct {
        const char *answer;
        const char *text;
        QStringList addresses;
    } cases[] = {
        { "Lisbon is the capital.\nsources: https://en.wikipedia.org/wiki/Lisbon",
          "Lisbon is the capital.",
          { "https://en.wikipedia.org/wiki/Lisbon" } },
        { "See the list (https://www.example.com/page).",
          "See the list (example.com).",
          { "https://www.example.com/page" } },
        { "A\nSOURCES: https://a.org/x\n   Source: https://b.org\nSource: the city archive\nFurther sources: "
          "https://c.org",
          "A\nSource: the city archive\nFurther sources: c.org",
          { "https://a.org/x", "https://b.org", "https://c.org" } },
        { "Try www.example.com today.", "Try www.example.com today.", {} },
        { "https://a.org/x and https://a.org/x", "a.org and a.org", { "https://a.org/x" } },
        { "http://www.a.org/x/ or https://a.org/x",
          "a.org or a.org",
          { "http://www.a.org/x/", "https://a.org/x" } },
        { "\n \nA\n\n\t\nB\n\n", "A\n\nB", {} },
        // Whole addresses are replaced: a shorter address that begins a longer one leaves it whole.
        { "Read https://example.com and https://example.com/page.",
          "Read example.com and example.com.",
          { "https://example.com", "https://example.com/page" } },
        { "https://a.org/x/y, https://a.org/x and https://a.org/x/y",
          "a.org, a.org and a.org",
          { "https://a.org/x/y", "https://a.org/x" } },
        // Any Unicode white space parts words: a no-break space, a narrow one, an ideographic one.
        { "See\u00A0https://a.org/x\u202Fand\u3000https://b.org/y",
          "See\u00A0a.org\u202Fand\u3000b.org",
          { "https://a.org/x", "https://b.org/y" } },
    };
    for (const auto &each : cases) {
        // The text and the addresses come from the same pass, so an address taken out of the text
        // must turn up in the list; both are checked for every answer.
        const AnswerAddresses::Parsed parsed
            = AnswerAddresses::parse(QString::fromUtf8(each.answer), worldWordsDomains);
        EXPECT_EQ(parsed.text, QString::fromUtf8(each.text)) << each.answer;
        EXPECT_EQ(parsed.addresses, each.addresses) << each.answer;
    }
}

TEST(SourceLinksTest, ChipsKeepTheFirstOfEachAddressAndOnlyReceiptLinksOpen)
{
    // The links come before the addresses found in the answer and win over them. The first title
    // must be trimmed, and the second is empty, so its site name stands in as the title.
    const QList<SourceLink> links {
        { QStringLiteral("  Lisbon \n"), QStringLiteral("https://en.wikipedia.org/wiki/Lisbon"),
          QStringLiteral("Wikipedia") },
        { QString(), QStringLiteral("https://news.example.com/story"), QStringLiteral("news.example.com") },
    };
    // Two links and four addresses make four chips. The first address differs from the Lisbon link
    // only by scheme and a final slash, so it is dropped. The next two share the key a.org/x, so
    // only the earlier spelling stays.
    const QStringList addresses { QStringLiteral("http://en.wikipedia.org/wiki/Lisbon/"),
                                  QStringLiteral("http://www.a.org/x/"), QStringLiteral("https://a.org/x"),
                                  QStringLiteral("https://www.wikidata.org/wiki/Q597") };
    const QList<SourceChipItem> items = AnswerAddresses::chipItems(links, addresses, worldWordsDomains);
    // The last field is true for the chips that came from links and false for those found only in
    // the answer's text.
    const QList<SourceChipItem> expected {
        { "Lisbon", "Wikipedia", "https://en.wikipedia.org/wiki/Lisbon", true },
        { "news.example.com", "news.example.com", "https://news.example.com/story", true },
        { "a.org", "a.org", "http://www.a.org/x/", false },
        { "Wikidata", "Wikidata", "https://www.wikidata.org/wiki/Q597", false },
    };
    EXPECT_EQ(items, expected);
    const QVariantList shown = AnswerAddresses::toVariant(items);
    // The Wikipedia chip gets the book symbol because its address is on one of the given domains;
    // the news site is not and gets the globe.
    EXPECT_EQ(shown.at(0).toMap().value("symbol").toString(), QStringLiteral("books.vertical"));
    EXPECT_EQ(shown.at(0).toMap().value("detail").toString(), QStringLiteral("Wikipedia"));
    EXPECT_EQ(shown.at(1).toMap().value("symbol").toString(), QStringLiteral("globe"));
    EXPECT_EQ(shown.at(1).toMap().value("detail").toString(),
              QString()); // the empty title shows the site alone
    // The title and the site are both "Wikidata", so the detail is left blank instead of showing
    // the name twice.
    EXPECT_EQ(shown.at(3).toMap().value("detail").toString(), QString());
    EXPECT_EQ(AnswerAddresses::chipsLabel(1), QStringLiteral("Source"));
    EXPECT_EQ(AnswerAddresses::chipsLabel(2), QStringLiteral("Sources"));
    EXPECT_EQ(AnswerAddresses::addressKey(QStringLiteral("HTTPS://WWW.A.org//")), QStringLiteral("a.org"));
}

// ---- Fact card

TEST(FactCardTest, WidePicturesMakeABannerOthersAThumbnail)
{
    // A picture is wide from 1.25 times its height: 1000 by 800 is exactly that, and one more row
    // of pixels makes it a thumbnail. A square picture gets the tall 140 by 180 thumbnail. A
    // height of zero or less must still give an answer and not a division by zero.
    const struct {
        qint64 width, height;
        bool wide;
        QSizeF thumbnail;
    } cases[] = {
        { 1000, 800, true, { 140, 140 } }, { 1000, 801, false, { 140, 140 } },
        { 600, 900, false, { 140, 180 } }, { 500, 500, false, { 140, 180 } },
        { 2, 0, true, { 140, 140 } },      { 1, -5, false, { 140, 140 } },
    };
    for (const auto &each : cases) {
        EXPECT_EQ(FactCardWords::isWidePicture(each.width, each.height), each.wide)
            << each.width << "x" << each.height;
        EXPECT_EQ(FactCardWords::thumbnailSize(each.width, each.height), each.thumbnail) << each.width;
    }
}

TEST(FactCardTest, TheCardShowsAPictureOnlyWhenItDecodes)
{
    // The bytes are a real PNG, and the declared 1000 by 800 sits exactly on the limit for a wide
    // picture. The title repeats the source's name, and the description starts with a small letter
    // that the card has to raise.
    FactResult fact { QStringLiteral("Wikipedia"),
                      QStringLiteral("free online encyclopedia"),
                      QString(),
                      QStringLiteral("https://en.wikipedia.org/wiki/Wikipedia"),
                      QStringLiteral("Wikipedia"),
                      WebImage { worldWordsPng(40, 30), 1000, 800, QString() } };
    QVariantMap card = FactCardWords::card(fact);
    EXPECT_EQ(card.value("description").toString(), QStringLiteral("Free online encyclopedia"));
    EXPECT_EQ(card.value("detail").toString(), QString()); // the title is the source's name
    // The card carries no bytes, only an address with Qt Quick's image scheme, which a view
    // resolves through an image provider.
    EXPECT_TRUE(card.value("picture").toString().startsWith(QStringLiteral("image://replypictures/")));
    EXPECT_TRUE(card.value("wide").toBool());

    // Only the bytes change; the declared size would still count as wide. The card must therefore
    // test whether the picture decodes before it sets "wide", or a banner would be laid out with
    // nothing in it.
    fact.image->data = QByteArrayLiteral("not a picture");
    fact.title = QStringLiteral("Lisbon");
    card = FactCardWords::card(fact);
    EXPECT_EQ(card.value("picture").toString(), QString());
    EXPECT_FALSE(card.value("wide").toBool());
    EXPECT_EQ(card.value("detail").toString(), QStringLiteral("Lisbon"));
    // Raising the first letter must cope with a text that has none.
    EXPECT_EQ(FactCardWords::descriptionLine(QString()), QString());
}

TEST(FactCardTest, APictureFillsItsFrameCroppedAboutItsMiddle)
{
    // The part is the largest one with the frame's shape, centred. A 400 by 300 picture in a
    // square frame gives 300 by 300 starting at (400 - 300) / 2 = 50. A 300 by 400 one in a 2 to 1
    // frame gives 300 by 150 starting at 125. A frame with no width has no shape to match, so the
    // whole picture is returned.
    const struct {
        QSizeF picture, frame;
        QRectF part;
    } cases[] = {
        { { 400, 300 }, { 100, 100 }, { 50, 0, 300, 300 } },
        { { 300, 400 }, { 200, 100 }, { 0, 125, 300, 150 } },
        { { 300, 400 }, { 0, 100 }, { 0, 0, 300, 400 } },
    };
    for (const auto &each : cases)
        EXPECT_EQ(RoundedPicture::filledPart(each.picture, each.frame), each.part) << each.frame.width();
}

// A 40 by 20 PNG: its left half red, its right half blue.
QByteArray worldWordsHalves()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixelColor(x, y, Qt::blue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The reply cards' pictures and the song covers share one painter: round corners, filled or fitted.
TEST(FactCardTest, EveryPictureKindPaintsRoundCornersFilledOrFitted)
{
    // The same bytes reach the two classes by different ways: the reply picture through a source
    // string from the shared ReplyImages, the artwork directly.
    const QByteArray halves = worldWordsHalves();
    ReplyPicture reply;
    reply.setSource(ReplyImages::shared().source(halves));
    ArtworkPicture artwork;
    artwork.setBytes(halves);
    // Filled, the square shows columns 10 to 30 of the 40 by 20 picture, so x = 3 falls on source
    // column 13, red, and x = 16 on 26, blue. Fitted, the picture is halved to rows 5 to 15, so
    // row 2 is bare. With a radius of 6 the pixel at 0, 0 lies outside the arc, while 5, 1 lies
    // inside it.
    const struct {
        bool fill;
        QPoint at;
        QColor colour; // transparent: nothing painted there
    } points[] = {
        { true, { 0, 0 }, Qt::transparent }, // a rounded corner
        { true, { 3, 10 }, Qt::red }, // the middle of the picture fills the square
        { true, { 16, 10 }, Qt::blue },        { true, { 5, 1 }, Qt::red },
        { false, { 10, 2 }, Qt::transparent }, // fitted: 20 by 10, centred
        { false, { 4, 10 }, Qt::red },         { false, { 16, 10 }, Qt::blue },
    };
    // The list type is spelled out because the two pointers have different types, and a bare
    // braced list could not settle on one. Going through the base class also shows that both share
    // its painting.
    for (RoundedPicture *picture : std::initializer_list<RoundedPicture *> { &reply, &artwork }) {
        // An assertion, since the colour checks below would say nothing useful if the bytes had
        // not decoded.
        ASSERT_TRUE(picture->hasPicture()) << picture->metaObject()->className();
        picture->setSize({ 20, 20 });
        picture->setRadius(6);
        for (const auto &point : points) {
            // The mode is set again for every point, because the filled and fitted points run on
            // the same object.
            picture->setFill(point.fill);
            // Each point gets its own image, cleared first. An unpainted pixel can then only read
            // back as transparent, and nothing drawn in the other mode is left over.
            QImage drawn(20, 20, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            picture->paint(&painter);
            // The painter has to finish with the image before a pixel is read from it.
            painter.end();
            EXPECT_EQ(drawn.pixelColor(point.at), point.colour)
                << picture->metaObject()->className() << " fill " << point.fill << " at " << point.at.x()
                << "," << point.at.y();
        }
    }

    // Bytes that are no picture draw nothing and say so.
    artwork.setBytes("not a picture");
    reply.setSource(QString());
    EXPECT_FALSE(artwork.hasPicture());
    EXPECT_FALSE(reply.hasPicture());
}

// ---- Agenda card

AgendaResult::Event worldWordsEvent(const QString &title, const char *start, bool allDay = false)
{
    // Every event made here lasts one hour, which the lone card's "3:00 PM to 4:00 PM" further
    // down relies on. Tests set the mark, people or place they need on the returned copy.
    AgendaResult::Event event;
    event.title = title;
    event.start = worldWordsAt(start);
    event.end = event.start.addSecs(3600);
    event.allDay = allDay;
    event.color = QStringLiteral("#3366CC");
    return event;
}

TEST(AgendaCardTest, TheLayoutIsALoneItemOrTheDays)
{
    // The other days are built from this one by adding a single thing to each, so every case below
    // differs from a lone item by one known change.
    AgendaResult::Day empty { worldWordsAt("2025-06-02T00:00:00Z"), {}, {}, {} };
    AgendaResult::Day withEvent = empty;
    withEvent.events.append(worldWordsEvent(QStringLiteral("Dentist"), "2025-06-03T09:00:00Z"));
    AgendaResult::Day withReminder = empty;
    withReminder.reminders.append({ QStringLiteral("Call Ana"), std::nullopt, false, QStringLiteral("Home"),
                                    QStringLiteral("FF7800"), true });
    AgendaResult::Day withFree = withEvent;
    withFree.free.append({ worldWordsAt("2025-06-03T12:00:00Z"), 3600 });

    // A lone layout needs exactly one event or one reminder over all the days and no free time.
    // Empty days around it do not count against it. The same event on two days, an event with a
    // reminder, or an event with a free slot all fall back to the days, and so does an empty
    // result.
    const struct {
        QList<AgendaResult::Day> days;
        AgendaWords::Layout layout;
    } cases[] = {
        { { empty, withEvent, empty }, AgendaWords::Layout::event },
        { { withReminder }, AgendaWords::Layout::reminder },
        { {}, AgendaWords::Layout::days },
        { { withFree }, AgendaWords::Layout::days },
        { { withEvent, withEvent }, AgendaWords::Layout::days },
        { { withEvent, withReminder }, AgendaWords::Layout::days },
    };
    for (const auto &each : cases)
        EXPECT_EQ(AgendaWords::layout({ each.days, QStringLiteral("UTC") }), each.layout);

    // A card carries only the parts of its layout, so a lone event has no "days" key at all, while
    // an empty result, which uses the days layout, does have one with an empty list.
    const QVariantMap lone
        = AgendaWords::card({ { empty, withEvent, empty }, QStringLiteral("UTC") }, worldWordsUS);
    EXPECT_EQ(lone.value("layout").toString(), QStringLiteral("event"));
    EXPECT_FALSE(lone.contains("days"));
    const QVariantMap none = AgendaWords::card({ {}, QStringLiteral("UTC") }, worldWordsUS);
    EXPECT_TRUE(none.value("days").toList().isEmpty());
}

TEST(AgendaCardTest, AllDayEventsLeadAndEqualStartsKeepTheirOrder)
{
    // Events are deliberately out of order and two share 09:00, so a sort that is not stable could
    // swap them. Holiday and the first free slot both start at midnight, as do the day and the
    // rows' order check.
    AgendaResult::Day day { worldWordsAt("2025-06-03T00:00:00Z"), {}, {}, {} };
    day.events = { worldWordsEvent("Standup", "2025-06-03T09:00:00Z"),
                   worldWordsEvent("Review", "2025-06-03T09:00:00Z"),
                   worldWordsEvent("Holiday", "2025-06-03T00:00:00Z", true),
                   worldWordsEvent("Early", "2025-06-03T07:00:00Z") };
    day.free
        = { { worldWordsAt("2025-06-03T00:00:00Z"), 3600 }, { worldWordsAt("2025-06-03T09:00:00Z"), 600 } };
    // An id is a letter for the list, e for events and f for free time, and the index in that list
    // before sorting. The expected order reads: Holiday leads as an all-day event, then the
    // midnight slot, Early at 07:00, Standup and Review at 09:00 as given, and last the free slot
    // that also starts at 09:00.
    QStringList ids;
    for (const AgendaWords::Row &row : AgendaWords::rows(day))
        ids.append(row.id());
    EXPECT_EQ(ids, (QStringList { "e2", "f0", "e3", "e0", "e1", "f1" }));
}

TEST(AgendaCardTest, PeopleAndDetailsReadAsSentences)
{
    // At most two parts are joined by a middle dot: who, then where. An organizer takes the place
    // of the people, so Ana is not named beside Dee, and a service takes the place of the room. An
    // empty place counts as none, so it leaves no dangling dot and no empty line.
    const struct {
        QStringList people;
        std::optional<QString> organizer, service, place;
        std::optional<QString> details;
    } cases[] = {
        { { "Ana", "Ben" }, {}, {}, {}, QStringLiteral("With Ana and Ben") },
        { { "Ana", "Ben", "Cy" }, {}, {}, {}, QStringLiteral("With Ana, Ben and Cy") },
        { { "Ana" }, QStringLiteral("Dee"), {}, {}, QStringLiteral("Set up by Dee") },
        { {}, {}, QStringLiteral("Zoom"), QStringLiteral("Room 4"), QStringLiteral("Zoom") },
        { { "Ana" }, {}, {}, QStringLiteral("Room 4"), QStringLiteral("With Ana \u00B7 Room 4") },
        { {}, {}, {}, QString(), std::nullopt },
        { {}, {}, {}, {}, std::nullopt },
    };
    for (const auto &each : cases) {
        AgendaResult::Event event = worldWordsEvent("Talk", "2025-06-03T09:00:00Z");
        event.people = each.people;
        event.organizer = each.organizer;
        event.service = each.service;
        event.place = each.place;
        EXPECT_EQ(AgendaWords::eventDetails(event), each.details) << each.people.join(',').toStdString();
    }
    // The joining word must not appear for an empty list or a single name.
    EXPECT_EQ(AgendaWords::peopleList({}), QString());
    EXPECT_EQ(AgendaWords::peopleList({ "Ana" }), QStringLiteral("Ana"));
}

TEST(AgendaCardTest, EveryMarkHasItsLabelOrNone)
{
    using Mark = AgendaResult::Event::Mark;
    // The time zone is fixed along with the region, so the times in the labels do not follow the
    // machine's clock settings.
    const WhenWords when(QTimeZone::utc(), worldWordsUS);
    const QDateTime tuesday = worldWordsAt("2025-06-03T14:30:00Z");
    // A moved event whose other time is unknown gets no label, as half a sentence would be left.
    // The cancelled case also clashes, which shows that the mark wins over the overlap; the
    // overlap is named when there is no mark. The expected times hold the narrow no-break space
    // that the US format puts before PM.
    const struct {
        std::optional<Mark> mark;
        std::optional<QDateTime> was, movedTo;
        bool clashes;
        std::optional<AgendaWords::Label> label;
    } cases[] = {
        { Mark::added, {}, {}, false, AgendaWords::Label { "Added", "plus.circle" } },
        { Mark::moved,
          tuesday,
          {},
          false,
          AgendaWords::Label { QStringLiteral("Moved from Tue 2:30\u202FPM"), "clock.arrow.circlepath" } },
        { Mark::moved, {}, {}, false, std::nullopt },
        { Mark::cancelled, {}, {}, true, AgendaWords::Label { "Canceled", "xmark.circle" } },
        { Mark::movedAway,
          {},
          tuesday,
          false,
          AgendaWords::Label { QStringLiteral("Moved to Tue 2:30\u202FPM"), "arrow.right.circle" } },
        { Mark::movedAway, {}, {}, false, std::nullopt },
        { {}, {}, {}, true, AgendaWords::Label { "Overlaps another event", "exclamationmark.triangle" } },
        { {}, {}, {}, false, std::nullopt },
    };
    for (const auto &each : cases) {
        AgendaResult::Event event = worldWordsEvent("Talk", "2025-06-03T09:00:00Z");
        event.mark = each.mark;
        event.was = each.was;
        event.movedTo = each.movedTo;
        event.clashes = each.clashes;
        EXPECT_EQ(AgendaWords::markLabel(event, when), each.label)
            << (each.label ? each.label->text.toStdString() : std::string("none"));
    }
    // The region's clock: 24 hours in Germany.
    AgendaResult::Event moved = worldWordsEvent("Talk", "2025-06-03T09:00:00Z");
    moved.mark = Mark::moved;
    moved.was = tuesday;
    EXPECT_EQ(AgendaWords::markLabel(moved, WhenWords(QTimeZone::utc(), worldWordsGerman))->text,
              QStringLiteral("Moved from Tue 14:30"));
}

TEST(AgendaCardTest, MovedAwayEventsShowWhereTheyWentOrTheirDetails)
{
    using Mark = AgendaResult::Event::Mark;
    AgendaResult::Day day { worldWordsAt("2025-06-03T00:00:00Z"), {}, {}, {} };
    AgendaResult::Event away = worldWordsEvent("Lunch", "2025-06-03T12:00:00Z");
    away.mark = Mark::movedAway;
    away.place = QStringLiteral("Cafe");
    // The three events cover a move with no known target, a move with one, and a cancellation. The
    // first two start at the same time, so the rows match these indexes only because equal starts
    // keep their order.
    day.events = { away, away, worldWordsEvent("Call", "2025-06-03T15:00:00Z") };
    day.events[1].movedTo = worldWordsAt("2025-06-04T12:00:00Z");
    day.events[2].mark = Mark::cancelled;
    const QVariantList rows = AgendaWords::card({ { day, day }, QStringLiteral("UTC") }, worldWordsUS)
                                  .value("days")
                                  .toList()
                                  .first()
                                  .toMap()
                                  .value("rows")
                                  .toList();
    ASSERT_EQ(rows.size(), 3);
    // With no target time there is nothing to say about the move, so the row falls back to the
    // usual details, here the place.
    EXPECT_EQ(rows.at(0).toMap().value("details").toString(), QStringLiteral("Cafe"));
    EXPECT_EQ(rows.at(0).toMap().value("movedLine").toString(), QString());
    // Once the target is known, the moved line replaces the details, and the old place is no
    // longer shown. June 4, 2025 is a Wednesday.
    EXPECT_EQ(rows.at(1).toMap().value("details").toString(), QString());
    EXPECT_EQ(rows.at(1).toMap().value("movedLine").toString(), QStringLiteral("Moved to Wed 12:00\u202FPM"));
    EXPECT_TRUE(rows.at(2).toMap().value("struck").toBool());
    EXPECT_TRUE(rows.at(2).toMap().value("dimmed").toBool());

    // The same cancelled event is now alone in the result, which selects the event layout and its
    // own rule for dimming.
    AgendaResult::Day lone { day.date, { day.events.at(2) }, {}, {} };
    const QVariantMap body
        = AgendaWords::card({ { lone }, QStringLiteral("UTC") }, worldWordsUS).value("event").toMap();
    EXPECT_TRUE(body.value("struck").toBool());
    EXPECT_FALSE(body.value("dimmed").toBool()); // a lone cancelled event keeps its colour
    EXPECT_EQ(body.value("when").toString(), QStringLiteral("Tuesday, June 3, 3:00\u202FPM to 4:00\u202FPM"));
}

TEST(AgendaCardTest, CalendarColoursReadSixHexadecimalDigits)
{
    // Exactly six hexadecimal digits are read, after at most one "#". QColor by itself would take
    // the short "#FFF", which is refused here. "+36600" and "33 66C" have six characters, so
    // checking the length is not enough: each character must be a digit, or a lenient number
    // parser could accept the sign.
    const struct {
        const char *hex;
        std::optional<QColor> color;
    } cases[] = {
        { "#3366CC", QColor(0x33, 0x66, 0xCC) },
        { "3366cc", QColor(0x33, 0x66, 0xCC) },
        { "#FFF", std::nullopt },
        { "", std::nullopt },
        { "33 66C", std::nullopt },
        { "+36600", std::nullopt },
        { "##3366CC", std::nullopt },
        { "3366CG", std::nullopt },
    };
    for (const auto &each : cases)
        EXPECT_EQ(AgendaWords::calendarColor(QString::fromLatin1(each.hex)), each.color) << each.hex;
}

TEST(AgendaCardTest, AnUnknownZoneFallsBackToTheSystems)
{
    // The fallback is compared with the system's zone as Qt reports it, so the check holds on
    // machines in different zones.
    EXPECT_EQ(AgendaWords::zone(QStringLiteral("Nowhere/Atlantis")), QTimeZone::systemTimeZone());
    EXPECT_EQ(AgendaWords::zone(QStringLiteral("Asia/Tokyo")).id(), QByteArray("Asia/Tokyo"));
    // Tokyo is nine hours ahead: 23:00 UTC on the 2nd is the 3rd there.
    const QVariantMap card = AgendaWords::card(
        { { { worldWordsAt("2025-06-02T23:00:00Z"), {}, {}, {} } }, QStringLiteral("Asia/Tokyo") },
        worldWordsUS);
    // The heading must come from the time turned into the card's zone: 23:00 UTC plus nine hours
    // is 08:00 on June 3, a Tuesday. Read in UTC it would say June 2.
    EXPECT_EQ(card.value("days").toList().first().toMap().value("heading").toString(),
              QStringLiteral("Tuesday, June 3"));
    // A single day with nothing in it is still listed and flagged as such, so a view can tell a
    // free day from no answer.
    EXPECT_TRUE(card.value("days").toList().first().toMap().value("nothing").toBool());
}

// ---- Mail card

TEST(MailCardTest, InitialsTakeTheFirstTwoWordsThatBeginWithALetter)
{
    // Words that start with a digit or a sign are passed over and not counted: "3rd floor team"
    // gives F and T, and "-- x y z" stops after X and Y. An empty name falls back to the address,
    // and a question mark stands in when no word qualifies. Capitals must work beyond ASCII, as
    // for the accented e.
    const struct {
        const char *name, *address, *initials;
    } cases[] = {
        { "ana lima", "", "AL" }, { "3rd floor team", "", "FT" },      { "", "ben@example.com", "B" },
        { "2024 1999", "", "?" }, { "  \u00E9lodie  ", "", "\u00C9" }, { "-- x y z", "", "XY" },
        { "", "", "?" },
    };
    for (const auto &each : cases)
        EXPECT_EQ(MailWords::initials({ QString::fromUtf8(each.name), QString::fromUtf8(each.address) }),
                  QString::fromUtf8(each.initials))
            << each.name;
}

TEST(MailCardTest, DatesReadAsTimesWeekdaysOrDays)
{
    const QTimeZone zone = QTimeZone::utc();
    // The current time is passed in, so "today" and "this week" do not depend on when the test
    // runs.
    const QDateTime now = worldWordsAt("2025-06-12T10:00:00Z"); // a Thursday
    // The same calendar day reads as a time, even 18:00, which is still ahead of now. Three days
    // back reads as a weekday, and two weeks back as a day and month. Tomorrow also reads as a
    // date, because a bare "Friday" would look like last week's.
    const struct {
        const char *date;
        QString us, german;
    } cases[] = {
        { "2025-06-12T08:05:00Z", QStringLiteral("8:05\u202FAM"), QStringLiteral("08:05") },
        { "2025-06-12T18:00:00Z", QStringLiteral("6:00\u202FPM"), QStringLiteral("18:00") },
        { "2025-06-09T09:00:00Z", QStringLiteral("Monday"), QStringLiteral("Monday") },
        { "2025-05-29T09:00:00Z", QStringLiteral("May 29"), QStringLiteral("29 May") },
        { "2025-06-13T09:00:00Z", QStringLiteral("Jun 13"), QStringLiteral("13 Jun") },
    };
    for (const auto &each : cases) {
        EXPECT_EQ(MailWords::mailDate(worldWordsAt(each.date), now, worldWordsUS, zone), each.us)
            << each.date;
        EXPECT_EQ(MailWords::mailDate(worldWordsAt(each.date), now, worldWordsGerman, zone), each.german)
            << each.date;
    }
}

TEST(MailCardTest, SizesPlacesAndNoteChangesReadAsShown)
{
    // Kilobytes are whole, and read "KB".
    EXPECT_EQ(MailWords::attachmentSize(1536, worldWordsUS), QStringLiteral("2 KB"));
    // The space before the unit follows the region too: German uses a no-break space.
    EXPECT_EQ(MailWords::attachmentSize(1536, worldWordsGerman), QStringLiteral("2\u00A0KB"));
    // Sizes count in thousands: 2,400,000 bytes make 2.4 MB, where steps of 1024 would give 2.3.
    EXPECT_EQ(MailWords::attachmentSize(2'400'000, worldWordsGerman), QStringLiteral("2,4\u00A0MB"));
    // A negative size stands for no usable size and gives no text, not a minus sign on the card.
    EXPECT_EQ(MailWords::attachmentSize(-1, worldWordsUS), QString());
    // The line for a file names no date, so an invalid current time is enough here.
    const MailWords::Label file
        = MailWords::placeLine({ MailCard::Place::File { QStringLiteral("Reply.eml") } }, QDateTime(),
                               worldWordsUS, QTimeZone::utc());
    EXPECT_EQ(
        file,
        (MailWords::Label { QStringLiteral("A draft file, Reply.eml \u00B7 its text is on the clipboard "
                                           "\u00B7 not sent"),
                            QStringLiteral("doc.badge.ellipsis") }));
    EXPECT_EQ(
        MailWords::placeLine({ MailCard::Place::Drafts {} }, QDateTime(), worldWordsUS, QTimeZone::utc())
            .symbol,
        QStringLiteral("square.and.pencil"));

    using Mark = MailCard::Note::Mark;
    // A note that was made reads "new" whatever its count, here 4. For an added mark the count is
    // raised to at least one, so 0 never reads as "0 lines added". Large counts are grouped as the
    // region does.
    const struct {
        Mark mark;
        qint64 added;
        QString change;
    } changes[] = {
        { Mark::made, 4, QStringLiteral("new") },
        { Mark::added, 0, QStringLiteral("1 line added") },
        { Mark::added, 1, QStringLiteral("1 line added") },
        { Mark::added, 3, QStringLiteral("3 lines added") },
        { Mark::added, 1200, QStringLiteral("1,200 lines added") },
    };
    for (const auto &each : changes)
        EXPECT_EQ(MailWords::noteChange(each.mark, each.added, worldWordsUS), each.change);
    // Each recipient shows a name if there is one and the address otherwise, and the last two are
    // joined by "and".
    EXPECT_EQ(MailWords::recipientsList({ { "", "a@x.org" }, { "Ben", "b@x.org" }, { "Cy", "" } }),
              QStringLiteral("a@x.org, Ben and Cy"));
    // The label already says "Notes", so a folder that is missing or has that same name is not
    // added after it.
    EXPECT_EQ(MailWords::noteFolder(QString()), QStringLiteral("Notes"));
    EXPECT_EQ(MailWords::noteFolder(QStringLiteral("Notes")), QStringLiteral("Notes"));
    EXPECT_EQ(MailWords::noteFolder(QStringLiteral("Trips")), QStringLiteral("Notes \u00B7 Trips"));
}

TEST(MailCardTest, AddedByOrvaneGoesUnderTheFirstAddedLine)
{
    const struct {
        qsizetype lines;
        qint64 added;
        std::optional<qsizetype> line;
        QString caption;
    } cases[] = {
        { 5, 3, 2, QStringLiteral("Added by Orvane, with the 2 under it") },
        { 5, 1, 4, QStringLiteral("Added by Orvane") },
        { 2, 7, 0, QStringLiteral("Added by Orvane, with the 6 under it") },
        { 5, 0, std::nullopt, QString() },
        { 0, 2, std::nullopt, QString() },
    };
    for (const auto &each : cases) {
        EXPECT_EQ(MailWords::addedCaptionLine(each.lines, each.added), each.line)
            << each.lines << " " << each.added;
        MailCard::Note note { QStringLiteral("Shopping"),
                              QString(),
                              { QStringLiteral("Shopping") },
                              each.added,
                              MailCard::Note::Mark::added,
                              false,
                              std::nullopt };
        // The card must return as many lines as are appended here; the title "Shopping" may not
        // show up as a line of its own, or every caption index would be off by one.
        for (qsizetype i = 0; i < each.lines; ++i)
            note.lines.append(QStringLiteral("line %1").arg(i));
        const QVariantList shown
            = MailWords::card({ MailCard::OneNote { note } }, QDateTime(), worldWordsUS, QTimeZone::utc())
                  .value("note")
                  .toMap()
                  .value("lines")
                  .toList();
        QStringList captions;
        for (const QVariant &line : shown)
            captions.append(line.toMap().value("caption").toString());
        // One blank for each line, with the caption set at a single index, so a caption repeated
        // on another line fails as well.
        QStringList expected(each.lines, QString());
        if (each.line)
            expected[*each.line] = each.caption;
        EXPECT_EQ(captions, expected);
    }
}

TEST(MailCardTest, AListOfThreadsSkipsTheEmptyOnesAndAnExcerptThatIsAnAsk)
{
    // The excerpt and the ask are the same sentence, so the row must leave the excerpt out instead
    // of showing it twice.
    MailCard::Message message { { QStringLiteral("Ana Lima"), QStringLiteral("ana@x.org") },
                                {},
                                worldWordsAt("2025-06-12T08:00:00Z"),
                                QStringLiteral("Can you sign it?"),
                                { QStringLiteral("Can you sign it?") },
                                { QStringLiteral("form.pdf") },
                                false };
    const MailCard threads { MailCard::Threads {
        { { QStringLiteral("Empty"), {}, 0 }, { QStringLiteral("Form"), { message }, 1 } } } };
    const QVariantList rows
        = MailWords::card(threads, worldWordsAt("2025-06-12T10:00:00Z"), worldWordsUS, QTimeZone::utc())
              .value("threads")
              .toList();
    // The empty thread keeps its slot as an empty map, so row indexes still match the thread list;
    // a view skips it by finding nothing in it.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.at(0).toMap().isEmpty());
    EXPECT_EQ(rows.at(1).toMap().value("excerpt").toString(), QString());
    EXPECT_EQ(rows.at(1).toMap().value("from").toMap().value("initials").toString(), QStringLiteral("AL"));

    // Hardly anything is filled in, to show which rows a draft has regardless. "To" stays with a
    // blank value, a missing subject gets words of its own, and an empty cc gives no row.
    MailCard::Draft draft;
    draft.cc = {};
    draft.place = { MailCard::Place::Drafts {} };
    const QVariantList fields
        = MailWords::card({ MailCard::Drafted { draft } }, QDateTime(), worldWordsUS, QTimeZone::utc())
              .value("draft")
              .toMap()
              .value("fields")
              .toList();
    QStringList labels, values;
    for (const QVariant &field : fields) {
        labels.append(field.toMap().value("label").toString());
        values.append(field.toMap().value("value").toString());
    }
    EXPECT_EQ(labels, (QStringList { "To", "Subject" }));
    EXPECT_EQ(values, (QStringList { "", "No subject" }));
}

// ---- Places card

TEST(PlacesCardTest, SymbolsChooseTheirTint)
{
    // Names that begin with "figure." spread over green, pink and teal, so that prefix alone does
    // not settle the tint. The sports names match with or without ".fill". A place with no symbol
    // is red like a plain map pin, while a symbol that is not known is gray.
    const struct {
        std::optional<QString> symbol;
        const char *tint;
    } cases[] = {
        { std::nullopt, "red" },
        { "fork.knife", "orange" },
        { "bag.fill", "yellow" },
        { "pills.fill", "red" },
        { "tram.fill", "blue" },
        { "figure.hiking", "green" },
        { "bed.double.fill", "indigo" },
        { "figure.play", "pink" },
        { "books.vertical.fill", "brown" },
        { "mappin", "red" },
        { "figure.skating", "teal" },
        { "basketball.fill", "teal" },
        { "volleyball", "teal" },
        { "dumbbell.fill", "teal" },
        { "questionmark", "gray" },
    };
    for (const auto &each : cases)
        EXPECT_EQ(PlaceWords::placeTint(each.symbol), QString::fromLatin1(each.tint))
            << each.symbol.value_or("none").toStdString();
    // The number on a pin is drawn dark on yellow, where light digits would be hard to read.
    EXPECT_TRUE(PlaceWords::darkNumber(QStringLiteral("yellow")));
    EXPECT_FALSE(PlaceWords::darkNumber(QStringLiteral("red")));
}

TEST(PlacesCardTest, PinsAreClampedAndPushedApart)
{
    // The numbers after the points are the most passes allowed, the pin's size, and the map's
    // width and height.
    EXPECT_TRUE(PlaceWords::spreadPins({}, 24, 26, 300, 200).isEmpty());
    // A pin's centre is kept half its size from each edge: 26 / 2 = 13, so the corner 0, 200
    // becomes 13, 187.
    EXPECT_EQ(PlaceWords::spreadPins({ { 0, 200 } }, 24, 26, 300, 200), (QList<QPointF> { { 13, 187 } }));
    // Two pins on one spot have no direction between them, so they need a rule of their own: they
    // part sideways by the same amount and keep their height. They end 26.5 apart, half a point
    // more than touching.
    const QList<QPointF> two = PlaceWords::spreadPins({ { 150, 100 }, { 150, 100 } }, 24, 26, 300, 200);
    ASSERT_EQ(two.size(), 2);
    EXPECT_DOUBLE_EQ(two.at(0).x(), 150 - 13.25);
    EXPECT_DOUBLE_EQ(two.at(1).x(), 150 + 13.25);
    EXPECT_DOUBLE_EQ(two.at(0).y(), 100);
    EXPECT_DOUBLE_EQ(two.at(1).x() - two.at(0).x(), 26.5);
    // One pass only: pushed apart once, 25.5 apart.
    const QList<QPointF> once = PlaceWords::spreadPins({ { 150, 100 }, { 150, 100 } }, 1, 26, 300, 200);
    // The same pair reaches 26.5 when 24 passes are allowed, so even two pins need more than one
    // pass to clear each other.
    EXPECT_DOUBLE_EQ(once.at(1).x() - once.at(0).x(), 25.5);
}

TEST(PlacesCardTest, TheFootnoteAndSummaryNameTheArea)
{
    // Only this place carries a distance, which is what the footnote depends on.
    PlaceResult near { QStringLiteral("Cafe"), QStringLiteral("1 Main St") };
    near.metres = 950;
    const PlaceResult far { QStringLiteral("Park"), QStringLiteral("2 Main St") };
    // One place with a distance is enough for the footnote to say where distances start, and with
    // no area that is the middle of the map. The summary names the area whether or not there are
    // distances, and only a count of one takes the singular.
    const struct {
        std::optional<QString> area;
        QList<PlaceResult> places;
        QString footnote, summary;
    } cases[] = {
        { std::nullopt, {}, QStringLiteral("Map service"), QStringLiteral("0 places on a map") },
        { QStringLiteral("Old Town"),
          { far },
          QStringLiteral("Map service"),
          QStringLiteral("1 place around Old Town, on a map") },
        { QStringLiteral("Old Town"),
          { far, near },
          QStringLiteral("Map service \u00B7 Distances from Old Town"),
          QStringLiteral("2 places around Old Town, on a map") },
        { std::nullopt,
          { near },
          QStringLiteral("Map service \u00B7 Distances from the middle of the map"),
          QStringLiteral("1 place on a map") },
    };
    for (const auto &each : cases) {
        const PlacesFound found { QStringLiteral("coffee"), each.area, each.places, std::nullopt };
        EXPECT_EQ(PlaceWords::footnote(found), each.footnote);
        EXPECT_EQ(PlaceWords::spokenSummary(found, worldWordsUS), each.summary);
    }
}

TEST(PlacesCardTest, TheMapOfTheSchemeMustDecodeAndExtraPinsAreRed)
{
    // There is one place but two spots on the map, and only the first of the two map pictures
    // decodes.
    PlaceResult shop { QStringLiteral("Shop"), QString() };
    shop.symbol = QStringLiteral("bag.fill");
    const PlacesFound found {
        QStringLiteral("shops"),
        std::nullopt,
        { shop },
        MapPicture {
            worldWordsPng(60, 30), QByteArrayLiteral("broken"), 600, 300, { { 0.5, 0.5 }, { 0.9, 0.9 } } }
    };
    // The flag picks the picture for the colour scheme: false takes the first, true the second,
    // which is broken. The card then has no map; it does not borrow the other scheme's picture.
    EXPECT_FALSE(PlaceWords::card(found, false, worldWordsUS).value("map").toString().isEmpty());
    EXPECT_TRUE(PlaceWords::card(found, true, worldWordsUS).value("map").toString().isEmpty());
    // The first pin takes its tint from the place's bag symbol, and yellow brings the dark number
    // with it. The second spot has no place behind it, so it gets the red of a place without a
    // symbol but is still numbered, counting from 1.
    const QVariantList pins = PlaceWords::pinSpots(found, 600, 300);
    ASSERT_EQ(pins.size(), 2);
    EXPECT_EQ(pins.at(0).toMap().value("tint").toString(), QStringLiteral("yellow"));
    EXPECT_TRUE(pins.at(0).toMap().value("darkNumber").toBool());
    EXPECT_EQ(pins.at(1).toMap().value("tint").toString(), QStringLiteral("red"));
    EXPECT_EQ(pins.at(1).toMap().value("number").toInt(), 2);
}

// ---- Weather card

TEST(WeatherCardTest, DegreesFollowTheRegionsWeatherUnit)
{
    // The conversion comes before the rounding: 21.5 becomes 70.7 and then 71, where rounding
    // first would give 22 and then 72. Halves round away from zero, so -0.5 reads as -1. At -40
    // both scales agree.
    const struct {
        double celsius;
        QString us, german;
    } cases[] = {
        { 20, QStringLiteral("68\u00B0"), QStringLiteral("20\u00B0") },
        { 21.5, QStringLiteral("71\u00B0"), QStringLiteral("22\u00B0") },
        { -0.5, QStringLiteral("31\u00B0"), QStringLiteral("-1\u00B0") },
        { -40, QStringLiteral("-40\u00B0"), QStringLiteral("-40\u00B0") },
    };
    for (const auto &each : cases) {
        EXPECT_EQ(WeatherWords::degrees(each.celsius, worldWordsUS), each.us) << each.celsius;
        EXPECT_EQ(WeatherWords::degrees(each.celsius, worldWordsGerman), each.german) << each.celsius;
    }
}

TEST(WeatherCardTest, HoursAndDaysAreLabelledOrKeptAsWritten)
{
    // The minutes are cut off, not rounded, so 14:30 is still the hour 14. A text that is no hour,
    // such as "noon" or "25:00", is passed through unchanged instead of being left blank.
    const struct {
        const char *text;
        QString us, german;
    } hours[] = {
        { "14:30", QStringLiteral("2\u202FPM"), QStringLiteral("14") },
        { "14", QStringLiteral("2\u202FPM"), QStringLiteral("14") },
        { "noon", QStringLiteral("noon"), QStringLiteral("noon") },
        { "25:00", QStringLiteral("25:00"), QStringLiteral("25:00") },
    };
    for (const auto &each : hours) {
        EXPECT_EQ(WeatherWords::hourLabel(QString::fromLatin1(each.text), worldWordsUS), each.us)
            << each.text;
        EXPECT_EQ(WeatherWords::hourLabel(QString::fromLatin1(each.text), worldWordsGerman), each.german)
            << each.text;
    }
    EXPECT_EQ(WeatherWords::dayLabel(QStringLiteral("2025-03-14"), worldWordsUS), QStringLiteral("Fri"));
    EXPECT_EQ(WeatherWords::dayLabel(QStringLiteral("2025-03-14"), worldWordsGerman), QStringLiteral("Fri"));
    // A date must be complete and real to become a weekday. "2025-03" has no day and February 30
    // does not exist, so both are shown as written.
    EXPECT_EQ(WeatherWords::dayLabel(QStringLiteral("2025-03"), worldWordsUS), QStringLiteral("2025-03"));
    EXPECT_EQ(WeatherWords::dayLabel(QStringLiteral("2025-02-30"), worldWordsUS),
              QStringLiteral("2025-02-30"));
}

TEST(WeatherCardTest, TheChanceOfRainShowsFromOneInFive)
{
    // The limit of 0.2 is included, and values above 1 are held at 100%. NaN needs care because
    // each ordered comparison with it is false: a test that only rejected values below 0.2 would
    // let it through.
    const struct {
        double chance;
        std::optional<QString> shown;
    } cases[] = {
        { 0.19, std::nullopt },          { 0.2, QStringLiteral("20%") },
        { 0.125, std::nullopt },         { 0.245, QStringLiteral("25%") },
        { 1.7, QStringLiteral("100%") }, { std::numeric_limits<double>::quiet_NaN(), std::nullopt },
    };
    for (const auto &each : cases)
        EXPECT_EQ(WeatherWords::rainChance(each.chance), each.shown) << each.chance;
}

TEST(WeatherCardTest, TheCardShowsEightHoursFiveDaysAndBars)
{
    WeatherReport report;
    report.place = QStringLiteral("Lisbon");
    report.now = { QStringLiteral("Sunny"), 21.5, 21, 0.5, 10, QStringLiteral("sun.max") };
    // Thirty hours are more than the card shows. The hour wraps at 24 and is padded to two digits,
    // and temperatures cycle from 15 to 19. No symbol is given, so the default one must appear.
    for (int i = 0; i < 30; ++i)
        report.hours.append({ QStringLiteral("%1:00").arg(i % 24, 2, 10, QLatin1Char('0')), 15.0 + i % 5,
                              std::nullopt, 0.3 });
    // Ten days run from March 14 to 23, each with a higher high and a lower low than the one
    // before, so the extremes show how many days were counted. The chance of 0.1 is under the
    // limit for showing rain.
    for (int i = 0; i < 10; ++i)
        report.days.append({ QStringLiteral("2025-03-%1").arg(14 + i), QString(), 20.0 + i, 10.0 - i, 0.1 });
    const QVariantMap card = WeatherWords::card(report, worldWordsGerman);
    const QVariantList hours = card.value("hours").toList();
    const QVariantList days = card.value("days").toList();
    ASSERT_EQ(hours.size(), 8);
    ASSERT_EQ(days.size(), 5);
    // The first hour and the first day get words in place of their own labels; normal labels start
    // at the second entry, where March 15, 2025 is a Saturday.
    EXPECT_EQ(hours.first().toMap().value("label").toString(), QStringLiteral("Now"));
    EXPECT_EQ(hours.at(1).toMap().value("label").toString(), QStringLiteral("01"));
    EXPECT_EQ(hours.first().toMap().value("symbol").toString(), QStringLiteral("cloud.fill"));
    EXPECT_EQ(days.first().toMap().value("label").toString(), QStringLiteral("Today"));
    EXPECT_EQ(days.at(1).toMap().value("label").toString(), QStringLiteral("Sat"));
    EXPECT_EQ(days.first().toMap().value("rain").toString(), QString());
    // The range is that of the first day, 20 and 10, not of the current temperature or of the days
    // together.
    EXPECT_EQ(card.value("range").toString(), QStringLiteral("H:20\u00B0  L:10\u00B0"));
    EXPECT_EQ(card.value("temperature").toString(), QStringLiteral("22\u00B0"));
    // Only the five days shown set the scale for the bars: 10 - 4 = 6 and 20 + 4 = 24. Counting
    // all ten would give 1 and 29 and shrink every bar.
    EXPECT_EQ(card.value("lowest").toDouble(), 6.0);
    EXPECT_EQ(card.value("highest").toDouble(), 24.0);
    // The spoken line gives the first hour as "00", though its visible label is "Now".
    EXPECT_TRUE(card.value("hoursSpoken").toString().startsWith(QStringLiteral("00 15\u00B0, 01 16\u00B0")));

    // With a single hour and a single day there is nothing to compare, so both lists come back
    // empty. The range still uses that one day and goes only when the days are cleared.
    report.days = report.days.mid(0, 1);
    report.hours = report.hours.mid(0, 1);
    const QVariantMap short_ = WeatherWords::card(report, worldWordsUS);
    EXPECT_TRUE(short_.value("hours").toList().isEmpty());
    EXPECT_TRUE(short_.value("days").toList().isEmpty());
    EXPECT_FALSE(short_.value("range").toString().isEmpty());
    report.days.clear();
    EXPECT_EQ(WeatherWords::card(report, worldWordsUS).value("range").toString(), QString());
}

TEST(WeatherCardTest, RangeBarsAndFilledSymbols)
{
    // Bars lie on a track 100 wide, placed by their share of the whole range: 20 to 30 within 10
    // to 30 starts at 50 and is 50 wide. When all days are equal the range is zero and must not be
    // divided by. Narrow bars are widened to 6, so 29.9 to 30 starts at 99.5 and is not 0.5 wide.
    const struct {
        double low, high, lowest, highest;
        WeatherWords::Bar bar;
    } bars[] = {
        { 10, 20, 10, 30, { 0, 50 } },
        { 20, 30, 10, 30, { 50, 50 } },
        { 12, 12, 12, 12, { 0, 6 } },
        { 29.9, 30, 10, 30, { 99.5, 6 } },
    };
    for (const auto &each : bars) {
        const WeatherWords::Bar bar
            = WeatherWords::rangeBar(each.low, each.high, each.lowest, each.highest, 100);
        // The positions come from divisions such as 19.9 / 20, which are not exact in binary, so a
        // tiny difference is allowed.
        EXPECT_NEAR(bar.x, each.bar.x, 1e-9) << each.low;
        EXPECT_NEAR(bar.width, each.bar.width, 1e-9) << each.low;
    }
    // The ending is added once at most, and not to every name: "wind" stays as it is. A missing
    // symbol becomes a filled cloud.
    EXPECT_EQ(WeatherWords::filledName(QStringLiteral("cloud.rain")), QStringLiteral("cloud.rain.fill"));
    EXPECT_EQ(WeatherWords::filledName(QStringLiteral("sun.max.fill")), QStringLiteral("sun.max.fill"));
    EXPECT_EQ(WeatherWords::filledName(QStringLiteral("wind")), QStringLiteral("wind"));
    EXPECT_EQ(WeatherWords::filledName(std::nullopt), QStringLiteral("cloud.fill"));
    EXPECT_EQ(WeatherWords::symbolTint(QStringLiteral("sun.max.fill")), QStringLiteral("yellow"));
    // Rain decides the tint even though the name begins with "cloud", and fog gets no tint,
    // returned as an empty name.
    EXPECT_EQ(WeatherWords::symbolTint(QStringLiteral("cloud.rain.fill")), QStringLiteral("cyan"));
    EXPECT_EQ(WeatherWords::symbolTint(QStringLiteral("moon.fill")), QStringLiteral("indigo"));
    EXPECT_EQ(WeatherWords::symbolTint(QStringLiteral("cloud.fog.fill")), QString());
}

} // namespace
} // namespace orvane::design
