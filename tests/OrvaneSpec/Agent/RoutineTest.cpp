/*
 * Checks routines from their stored form to the words shown for them: JSON for triggers,
 * schedules, runs and summaries, the sentences built from a schedule or a folder arrival, the file
 * names an arrival accepts, and the fixed ids and ages of the tidy rules. JSON checks mostly write
 * a value, read it back and compare, with some literal documents to pin the key names. Sentences
 * are built with an explicit time zone and locale, so they do not depend on the machine's
 * settings.
 */
#include "OrvaneSpec/Agent/Routine.h"

#include "OrvaneSpec/Agent/TidyRule.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Days are numbered from 1 for Sunday to 7 for Saturday, as the sentence cases below show: { 7 }
// reads as Saturday and { 1, 2 } as Monday and Sunday.
RoutineSchedule onDays(QSet<int> days, qint64 hour = 9, qint64 minute = 0)
{
    return RoutineSchedule { routineDays::Weekdays { std::move(days) }, hour, minute };
}

// Uses EXPECT because ASSERT compiles only in functions returning void. If reading fails, a
// default T comes back, so T must be default-constructible and the caller's comparison normally
// fails too.
template <typename T> T routineRoundTrip(const T &value)
{
    const auto text = json::encode(value);
    EXPECT_TRUE(text) << qPrintable(text.error().sentence());
    const auto back = json::decode<T>(*text);
    EXPECT_TRUE(back) << qPrintable(back.error().sentence());
    return back.valueOr(T {});
}

} // namespace

TEST(Routine, JsonForms)
{
    const RoutineTrigger workdays { routineTrigger::Schedule { onDays({ 2, 3, 4, 5, 6 }) } };
    const auto written = json::toJson(workdays);
    ASSERT_TRUE(written);
    // Compared as parsed JSON, so spacing and key order do not count, but the order within an
    // array does. A QSet has no fixed order, so the days have to be sorted when written.
    EXPECT_EQ(*written,
              json::readDocument(R"({"schedule": {"_0": {"days": {"weekdays": {"_0": [2, 3, 4, 5, 6]}},
                                                                    "hour": 9, "minute": 0}}})")
                  .valueOr(QJsonValue()));
    EXPECT_EQ(*json::toJson(RoutineSchedule::Days(routineDays::EveryDay {})),
              json::readDocument(R"({"everyDay":{}})").valueOr(QJsonValue()));
    EXPECT_EQ(*json::toJson(RoutineSchedule::Days(routineDays::MonthDay { 15 })),
              json::readDocument(R"({"monthDay":{"_0":15}})").valueOr(QJsonValue()));

    const auto repeated = json::decode<RoutineSchedule::Days>(R"({"weekdays": {"_0": [6, 2, 2]}})");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(*repeated, RoutineSchedule::Days(routineDays::Weekdays { { 2, 6 } }));

    // Two case keys and no case key are the same error: a trigger must name exactly one case, and
    // neither of two is preferred.
    for (const char *bad : { R"({"schedule": {"_0": {"days": {"everyDay": {}}, "hour": 9, "minute": 0}},
                                 "arrival": {"_0": {"folder": "/x", "endings": [], "noun": "file"}}})",
                             "{}" }) {
        const auto read = json::decode<RoutineTrigger>(bad);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message, "Invalid number of keys found, expected one.");
    }
    EXPECT_FALSE(json::decode<RoutineSchedule::Days>(R"({"monthDay": {}})"));

    const FolderArrival absent { "/home/a/Downloads", { "pdf" }, "PDF", std::nullopt };
    FolderArrival empty = absent;
    // An optional holding an empty string is not the same as no prefix. The first is written and
    // survives the round trip, the second leaves the key out. QString counts null and empty as
    // equal, so reading back "" still matches.
    empty.namePrefix = QString();
    EXPECT_NE(absent, empty);
    EXPECT_FALSE(json::toJson(absent)->toObject().contains("namePrefix"));
    EXPECT_EQ(routineRoundTrip(empty), empty);
    EXPECT_EQ(routineRoundTrip(absent), absent);

    const Routine routine { QUuid::createUuid(),
                            "every weekday at 9 tidy the desktop",
                            workdays,
                            "tidy the desktop",
                            false,
                            QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC) };
    EXPECT_EQ(routineRoundTrip(routine), routine);
    Routine paused = routine;
    paused.isPaused = true;
    EXPECT_NE(paused, routine);

    // The three optionals without a value, finished, waiting and item, must be missing from the
    // object rather than written as null.
    RoutineRun run { QUuid::createUuid(), routine.id,       routine.made, routine.made.addSecs(60),
                     std::nullopt,        Presence::here(), true,         RoutineRun::Result::stopped,
                     "Stopped.",          std::nullopt,     std::nullopt };
    const QJsonObject runObject = json::toJson(run)->toObject();
    for (const char *key : { "finished", "waiting", "item" })
        EXPECT_FALSE(runObject.contains(key)) << key;
    EXPECT_EQ(runObject.value("result"), "stopped");
    EXPECT_EQ(routineRoundTrip(run), run);
    QJsonObject badResult = runObject;
    badResult.insert("result", "paused");
    EXPECT_FALSE(json::fromJson<RoutineRun>(badResult));

    const RoutineSummary summary {
        routine.id, "Every weekday at 09:00", false, "tidy", std::nullopt, std::nullopt, true
    };
    EXPECT_EQ(routineRoundTrip(summary), summary);
}

TEST(Routine, ScheduleSentences)
{
    const WhenWords american(QTimeZone("America/New_York"), QLocale("en_US"));
    const WhenWords german(QTimeZone("Europe/Berlin"), QLocale("de_DE"));
    // U+202F is the narrow no-break space the American locale puts before AM and PM; an ordinary
    // space would not compare equal.
    const QString nine = QStringLiteral("9:00\u202FAM");
    // Exactly 2 to 6 becomes "weekday" and exactly 1 and 7 "weekend day"; other sets are listed
    // from Monday, with Sunday last despite its number 1. Numbers outside 1 to 7 are dropped, so {
    // 9, 4 } leaves Wednesday and { 0, 8 } leaves no day, the same as an empty set.
    const struct {
        RoutineSchedule schedule;
        QString sentence;
    } cases[] = {
        { RoutineSchedule { routineDays::EveryDay {}, 9, 0 }, "Every day at " + nine },
        { RoutineSchedule { routineDays::MonthDay { 15 }, 9, 0 }, "The 15th of every month at " + nine },
        { onDays({ 2, 3, 4, 5, 6 }), "Every weekday at " + nine },
        { onDays({ 1, 7 }), "Every weekend day at " + nine },
        { onDays({ 5, 2, 4, 3 }), "Every Monday, Tuesday, Wednesday and Thursday at " + nine },
        { onDays({ 1, 2 }), "Every Monday and Sunday at " + nine },
        { onDays({ 7 }), "Every Saturday at " + nine },
        { onDays({ 9, 4 }), "Every Wednesday at " + nine },
        { onDays({}), "On no day at " + nine },
        { onDays({ 0, 8 }), "On no day at " + nine },
        { onDays({ 2 }, 13, 5), QStringLiteral("Every Monday at 1:05\u202FPM") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.schedule.sentence(american), c.sentence);
    // The locale changes the clock format only; the words stay English.
    EXPECT_EQ(onDays({ 2, 3, 4, 5, 6 }).sentence(german), "Every weekday at 09:00");
    EXPECT_EQ(RoutineSchedule({ routineDays::EveryDay {}, 21, 30 }).timeText(german), "21:30");

    QStringList ordinals;
    for (int n = 1; n <= 31; ++n)
        ordinals.append(RoutineSchedule::ordinal(n));
    EXPECT_EQ(ordinals.join(u' '),
              "1st 2nd 3rd 4th 5th 6th 7th 8th 9th 10th 11th 12th 13th 14th 15th 16th 17th 18th "
              "19th 20th 21st 22nd 23rd 24th 25th 26th 27th 28th 29th 30th 31st");
    EXPECT_EQ(RoutineSchedule::ordinal(0), "0th");
    EXPECT_EQ(RoutineSchedule::ordinal(-1), "-1th");
    EXPECT_EQ(RoutineSchedule::ordinal(111), "111st");
}

TEST(Routine, ArrivalSentencesAndArticles)
{
    const struct {
        const char *noun;
        const char *article;
    } nouns[] = {
        { "PDF", "a" },         { "MP3", "an" },       { "HEIC", "an" }, { "SVG", "an" }, { "image", "an" },
        { "Excel file", "an" }, { "screenshot", "a" }, { "X", "a" },     { "", "a" },
    };
    // The article follows the sound, not the letter: SVG is spelled out and takes "an", while
    // screenshot starts with the same letter and takes "a".
    for (const auto &n : nouns)
        EXPECT_EQ(indefiniteArticle(n.noun), n.article) << n.noun;

    // The trailing slash must not leave the folder name empty: the sentence still ends in
    // Downloads. The name prefix "Invoice" affects matching but is not mentioned.
    const RoutineTrigger arrival { routineTrigger::Arrival {
        FolderArrival { "/home/a/Downloads/", { "pdf" }, "PDF", QStringLiteral("Invoice") } } };
    EXPECT_TRUE(arrival.isArrival());
    EXPECT_EQ(arrival.sentence(), "When a PDF lands in Downloads");
    const Routine routine { {}, "", arrival, "file the invoice", false, {} };
    EXPECT_EQ(routine.when(), "When a PDF lands in Downloads");
    EXPECT_EQ(routine.workTitle(), "File the invoice");
    EXPECT_EQ(Routine().workTitle(), "");
    EXPECT_EQ(RoutineSummary::awayNote(),
              "Anything that needs your yes waits until you're at the computer. Nothing is "
              "sent or deleted while you're away.");
}

TEST(FolderArrival, Matches)
{
    // Only the path's last ending counts, so Invoice.pdf.crdownload is no PDF. The path's ending
    // is lowercased but the listed ones are not, so they must be given in lower case without a
    // dot. An empty list takes any file, even one without an ending, except unfinished ones such
    // as .tmp and .part. Prefixes ignore case, and an empty prefix fits every name.
    const struct {
        QStringList endings;
        std::optional<QString> prefix;
        const char *path;
        bool taken;
    } cases[] = {
        { { "pdf" }, {}, "/d/Invoice.PDF", true },
        { { "pdf" }, {}, "/d/Invoice.pdf.crdownload", false },
        { { "pdf" }, {}, "/d/.Invoice.pdf", false },
        { { "pdf" }, {}, "/d/Invoice", false },
        { {}, {}, "/d/notes.txt", true },
        { {}, {}, "/d/notes.tmp", false },
        { {}, {}, "/d/film.part", false },
        { {}, {}, "/d/README", true },
        { { "png" }, QStringLiteral("Screenshot"), "/d/screenshot 2024-05-01.png", true },
        { { "png" }, QStringLiteral("Screenshot"), "/d/Photo.png", false },
        { { "png" }, QString(), "/d/Photo.png", true },
        { { "PDF" }, {}, "/d/Invoice.PDF", false },
        { { ".pdf" }, {}, "/d/Invoice.pdf", false },
    };
    // The arrival's folder is /elsewhere while the paths lie in /d, and rows still match:
    // matches() judges the file name, so checking the folder is left to its caller.
    for (const auto &c : cases)
        EXPECT_EQ((FolderArrival { "/elsewhere", c.endings, "file", c.prefix }).matches(c.path), c.taken)
            << c.path;
}

TEST(TidyRule, IdentitiesAndInstallerAges)
{
    // The id is a fixed constant, not generated, so it stays the same from one launch to the next.
    EXPECT_EQ(uuid(TidyRule::screenshotsByMonth).toString(QUuid::WithoutBraces).toUpper(),
              "B7E11000-7D1E-4C00-8000-000000000001");
    EXPECT_EQ(uuid(TidyRule::oldInstallers), uuid(TidyRule::oldInstallers));
    EXPECT_NE(uuid(TidyRule::oldInstallers), uuid(TidyRule::screenshotsByMonth));
    EXPECT_FALSE(fromString<TidyRule>(u"OldInstallers"));
    EXPECT_EQ(title(TidyRule::oldInstallers), "Clear out old installers");

    // Only the offered ages convert. 30 days gives one month, while 31 is refused instead of being
    // rounded to the nearest age.
    EXPECT_EQ(installerAge::fromDays(30), InstallerAge::oneMonth);
    EXPECT_EQ(installerAge::label(InstallerAge::oneMonth), "1 month");
    EXPECT_FALSE(installerAge::fromDays(31));
    EXPECT_FALSE(installerAge::fromDays(0));
    EXPECT_EQ(installerAge::days(installerAge::standard), 14);
    EXPECT_EQ(installerAge::label(installerAge::standard), "2 weeks");
    EXPECT_EQ(json::encode(InstallerAge::threeMonths).valueOr(QByteArray()), "90");
    // In JSON an age is its bare number of days, not its name. The fallback differs from the
    // expected value, so a failed read cannot pass as a success.
    EXPECT_EQ(json::decode<InstallerAge>("7").valueOr(InstallerAge::threeMonths), InstallerAge::oneWeek);
    EXPECT_FALSE(json::decode<InstallerAge>("8"));
    EXPECT_FALSE(json::decode<InstallerAge>("\"oneWeek\""));
}
