// What the Privacy page says: the count line in two locales, day groups across midnight and a change of
// daylight saving time, each entry's detail line, the explanation for each choice of web sources, and
// where typed words go for each web source.
#include "OrvaneMachineUI/PrivacyPage/PrivacyWords.h"

#include "OrvaneMachineUI/PrivacyPage/InternetWords.h"
#include "OrvaneSpec/Library/WhenWords.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

using Purpose = LedgerEntry::Purpose;

// The time is stored in UTC, so the grouping under test has to convert it to the zone of its
// WhenWords to find the day.
LedgerEntry entryAt(const QDateTime &at, QString host)
{
    LedgerEntry entry;
    entry.id = QUuid::createUuid();
    entry.at = at.toUTC();
    entry.host = std::move(host);
    return entry;
}

TEST(PrivacyWordsTest, CountLineInTwoLocales)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // The locale changes how the number is grouped, not the language: 1234 is "1,234" or "1.234"
    // in the same English sentence. Zero has a sentence of its own without a number, and one takes
    // the singular.
    const QList<std::tuple<qint64, QLocale, QString>> cases = {
        { 0, us, "Nothing has left this computer" },
        { 1, us, "1 request has left this computer" },
        { 2, us, "2 requests have left this computer" },
        { 1234, us, "1,234 requests have left this computer" },
        { 1234, de, "1.234 requests have left this computer" },
        { 0, de, "Nothing has left this computer" },
    };
    for (const auto &[count, locale, line] : cases)
        EXPECT_EQ(PrivacyWords::countLine(count, locale), line) << count << locale.name().toStdString();
}

TEST(PrivacyWordsTest, DaysAcrossMidnightAndADaylightSavingChange)
{
    const QTimeZone berlin("Europe/Berlin");
    const WhenWords words(berlin, QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Sunday 30 March 2025: clocks went from 02:00 to 03:00 in Berlin.
    const auto at = [&berlin](int day, int hour, int minute) {
        // Local Berlin time, so the offset depends on the side of the change: 01:30 on the 30th is
        // 00:30 UTC, and 03:30 is 01:30 UTC, one hour later although the clock moved by two.
        return QDateTime(QDate(2025, 3, day), QTime(hour, minute), berlin);
    };
    const QDateTime now = at(31, 9, 0);
    // Newest first, as the model holds them.
    const QList<LedgerEntry> entries = {
        entryAt(at(31, 0, 1), "just after midnight"), entryAt(at(30, 23, 59), "just before midnight"),
        entryAt(at(30, 3, 30), "after the change"),   entryAt(at(30, 1, 30), "before the change"),
        entryAt(at(29, 23, 0), "the day before"),     entryAt(at(27, 12, 0), "Thursday"),
    };
    // Six entries make four groups. 28 March has no entry and so gets no group.
    const QList<LedgerDay> days = PrivacyWords::days(entries, words, now);
    ASSERT_EQ(days.size(), 4);
    EXPECT_EQ(days[0].title, "Today");
    EXPECT_EQ(days[1].title, "Yesterday");
    EXPECT_EQ(days[2].title, "Saturday, 29 March");
    EXPECT_EQ(days[3].title, "Thursday, 27 March");
    EXPECT_EQ(days[0].entries.size(), 1);
    // The 30th had 23 hours in Berlin. Its entries at 01:30, 03:30 and 23:59 must all land in it,
    // which taking 24 hours off an instant would not ensure.
    ASSERT_EQ(days[1].entries.size(), 3) << "the short day keeps all its hours";
    EXPECT_EQ(days[1].entries[0].host, "just before midnight") << "the model's order is kept";
    EXPECT_EQ(days[1].entries[2].host, "before the change");

    // The same instants seen from New York fall on other days.
    const WhenWords newYork(QTimeZone("America/New_York"), QLocale(QLocale::English, QLocale::UnitedStates));
    // In New York `now` is 03:00 on 31 March. The two newest entries fall at 18:01 and 17:59 on
    // the 30th, so the list begins with "Yesterday" and has no "Today"; the Berlin entries of
    // 03:30 and 01:30 on the 30th move back to the evening of the 29th.
    const QList<LedgerDay> there = PrivacyWords::days(entries, newYork, now);
    EXPECT_EQ(there[0].title, "Yesterday");
    EXPECT_EQ(there[0].entries.size(), 2);
    EXPECT_EQ(there[1].title, "Saturday, March 29");
    // No entries give no groups, not an empty "Today".
    EXPECT_TRUE(PrivacyWords::days({}, words, now).isEmpty());
}

TEST(PrivacyWordsTest, DetailLine)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const auto made = [](qint64 sent, qint64 received, std::optional<QString> failure, bool redirect,
                         std::optional<QString> framework) {
        LedgerEntry entry;
        entry.bytesSent = sent;
        entry.bytesReceived = received;
        entry.failure = std::move(failure);
        // Whether the id is present is what counts for the line; its value does not appear in the
        // text.
        if (redirect)
            entry.redirectedFrom = QUuid::createUuid();
        entry.framework = std::move(framework);
        return entry;
    };
    // Sizes count 1000 bytes to the KB and are rounded to whole units: 1200 gives "1 KB" and
    // 35'000 gives "35 KB". The German row expects a no-break space before the unit. Counts below
    // zero read as 0 bytes. An entry with a framework names it in place of the byte counts, and
    // its redirect is left out while a failure is still told.
    const QList<std::tuple<const char *, LedgerEntry, QLocale, QString>> cases = {
        { "plain", made(1200, 35'000, {}, false, {}), us, "1 KB sent · 35 KB received" },
        { "plain in German", made(1200, 35'000, {}, false, {}), de, "1\u00A0KB sent · 35\u00A0KB received" },
        { "failed and redirected", made(300, 0, "The server did not answer", true, {}), us,
          "300 bytes sent · 0 bytes received · Did not work: The server did not answer · Followed a "
          "redirect" },
        { "negative counts", made(-5, -1, {}, false, {}), us, "0 bytes sent · 0 bytes received" },
        { "framework", made(900, 4000, {}, true, "WeatherKit"), us, "Sent by WeatherKit for Orvane" },
        { "framework failed", made(900, 4000, "No network", false, "MapKit"), us,
          "Sent by MapKit for Orvane · Did not work: No network" },
    };
    for (const auto &[name, entry, locale, line] : cases)
        EXPECT_EQ(PrivacyWords::detailLine(entry, locale), line) << name;
}

TEST(PrivacyWordsTest, Explanation)
{
    using W = WebSource;
    // The name is used in the sentence for no sources; the texts for web sources say "Orvane"
    // whatever name is passed.
    const QString name = QStringLiteral("Orvane Quon");
    const QString listed = QStringLiteral("Each request is listed here.");
    // Each case expects two paragraphs, the second ending with the `listed` sentence. The update
    // host is named when there are no sources at all; with `area` alone it is left out although
    // one is passed. `area` also adds no service and no sentence about the IP address. With
    // `openWeb` the relay joins the list of places the words go to, while Brave is set apart as
    // not seeing the address.
    const QList<std::tuple<const char *, QList<W>, std::optional<QString>, QStringList>> cases = {
        { "no sources, updates not set up",
          {},
          std::nullopt,
          { "Orvane Quon reads this computer on this computer, and sends none of it anywhere.", listed } },
        { "no sources, updates set up",
          {},
          QStringLiteral("updates.example.org"),
          { "Orvane Quon reads this computer on this computer, and sends none of it anywhere. It asks "
            "updates.example.org "
            "whether a new version is out.",
            listed } },
        { "places",
          { W::places },
          std::nullopt,
          { "Orvane's AI runs on this computer. When a request needs the internet, the words it looks up "
            "leave "
            "this "
            "computer: to the map service.",
            "The map service and the pages Orvane reads see this computer's IP address, as with any browser. "
                + listed } },
        { "facts",
          { W::facts },
          std::nullopt,
          { "Orvane's AI runs on this computer. When a request needs the internet, the words it looks up "
            "leave "
            "this "
            "computer: to Wikipedia.",
            "Wikipedia and the pages Orvane reads see this computer's IP address, as with any browser. "
                + listed } },
        { "all four",
          { W::weather, W::places, W::facts, W::openWeb },
          std::nullopt,
          { "Orvane's AI runs on this computer. When a request needs the internet, the words it looks up "
            "leave "
            "this "
            "computer: to the weather service, the map service, Wikipedia or Orvane's relay, which asks "
            "Brave Search "
            "for the "
            "open web.",
            "The weather service, the map service, Wikipedia and the pages Orvane reads see this computer's "
            "IP address, as with any "
            "browser; "
            "Brave "
            "does not. A web search also carries a random install code, tied to no person, so the relay can "
            "count this computer's searches. "
                + listed } },
        { "area only",
          { W::area },
          QStringLiteral("updates.example.org"),
          { "Orvane's AI runs on this computer.", listed } },
    };
    for (const auto &[label, sources, host, paragraphs] : cases) {
        EXPECT_EQ(PrivacyWords::explanation(sources, name, host), paragraphs) << label;
        // The text form must hold the same paragraphs, joined by one space.
        EXPECT_EQ(PrivacyWords::explanationText(sources, name, host), paragraphs.join(u' ')) << label;
    }
}

TEST(PrivacyWordsTest, RowSymbolsTitlesAndArrival)
{
    EXPECT_EQ(PrivacyWords::symbol(Purpose::update), "arrow.triangle.2.circlepath");
    EXPECT_EQ(PrivacyWords::purposeTitle(Purpose::facts), "Lookup");
    EXPECT_EQ(PrivacyWords::purposeTitle(Purpose::mail), "Email sent");
    LedgerEntry entry;
    // Written in lower case with braces; the frame name below must carry it in upper case without
    // them.
    entry.id = QUuid(QStringLiteral("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"));
    EXPECT_EQ(PrivacyWords::frameName(entry), "privacy.entry.0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    EXPECT_DOUBLE_EQ(PrivacyWords::arrivalDelay(0), 0);
    // In seconds, 0.045 for each place: 3 gives 0.135. From place 8, the ninth card, the delay
    // stays at 0.36, so place 40 waits no longer.
    EXPECT_DOUBLE_EQ(PrivacyWords::arrivalDelay(3), 0.135);
    EXPECT_DOUBLE_EQ(PrivacyWords::arrivalDelay(8), 0.36);
    EXPECT_DOUBLE_EQ(PrivacyWords::arrivalDelay(40), 0.36);
}

TEST(InternetWordsTest, DestinationsServicesAndTheExplanation)
{
    using W = WebSource;
    // destinations() adds what a service is for, here "for facts"; services() below gives the
    // names and joins the last with "or".
    EXPECT_EQ(InternetWords::destinations({ W::facts }), "to Wikipedia for facts");
    EXPECT_EQ(InternetWords::services({ W::weather, W::openWeb }),
              "the weather service or Orvane's relay, which asks Brave Search for the open web");
    EXPECT_EQ(InternetWords::services({}), "");
    // `area` names no service, so a list with it alone reads like an empty one.
    EXPECT_EQ(InternetWords::services({ W::area }), "");

    const QString none
        = QStringLiteral("Nothing can leave this computer in this copy of Orvane: it has no way online. "
                         "Each request would be listed in Privacy.");
    // Ends with a space because it is put directly in front of the next sentence.
    const QString asks = QStringLiteral("Orvane asks the first time a request needs it. ");
    // The sentence about asking depends on the flag alone, so it also comes before `none` when
    // there are no sources. `area` alone gives the same text as no sources.
    const QList<std::tuple<bool, QList<W>, QString>> cases = {
        { false, {}, none },
        { false, { W::area }, none },
        { true, {}, asks + none },
        { false,
          { W::weather, W::places, W::facts, W::openWeb },
          "Only words you type leave this computer: to the weather service, to the map service for places, "
          "to "
          "Wikipedia "
          "for facts and through Orvane's relay to Brave Search for the rest of the web. Each request is "
          "listed "
          "in Privacy." },
        { true,
          { W::facts },
          asks
              + "Only words you type leave this computer: to Wikipedia for facts. Each request "
                "is listed in Privacy." },
    };
    // The flag and the number of sources together tell the five cases apart in a failure message.
    for (const auto &[asksFirst, sources, sentence] : cases)
        EXPECT_EQ(InternetWords::explanation(asksFirst, sources), sentence) << asksFirst << sources.size();
}

} // namespace
} // namespace orvane::machineui
