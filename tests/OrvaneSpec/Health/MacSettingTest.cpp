/*
 * Checks the settings that can be read or changed, the values they take, the state that keeps the
 * machine awake, and the card that reports changes and can undo them. A SettingValue is a flag, a
 * level or a text, and displayValue turns it into words that depend on the setting. Those words
 * end up in the rows of SettingsChanged, which holds an AwakeState as well. The tests go from
 * single values up to the whole card, and cover the JSON form at both ends.
 */
#include "OrvaneSpec/Health/MacSetting.h"

#include "HealthFixtures.h"
#include "OrvaneSpec/Health/AwakeStateJson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace healthtest;
using namespace orvane;

namespace {

SettingValue flag(bool on)
{
    return SettingValue::flag(on);
}
SettingValue level(double value)
{
    return SettingValue::level(value);
}
SettingValue text(const char *value)
{
    return SettingValue::text(QString::fromUtf8(value));
}

} // namespace

TEST(MacSetting, CasesAndWords)
{
    const QList<MacSetting> all = allCases<MacSetting>();
    // Adding or removing a setting means changing this count, and the first and last checks below
    // depend on the order of declaration.
    ASSERT_EQ(all.size(), 16);
    EXPECT_EQ(toString(all.front()), u"appearance");
    EXPECT_EQ(toString(all.back()), u"defaultBrowser");
    EXPECT_EQ(fromString<MacSetting>(u"screenshotFormat"), MacSetting::screenshotFormat);
    // Words match in exact case, so the capital V is refused.
    EXPECT_FALSE(fromString<MacSetting>(u"Volume").has_value());

    EXPECT_EQ(title(MacSetting::muted), u"Sound");
    EXPECT_EQ(symbol(MacSetting::statusBar), u"rectangle.bottomthird.inset.filled");
    // The result is a phrase that starts with "in", ready to stand inside a sentence.
    EXPECT_EQ(whereToChange(MacSetting::volume),
              QString::fromUtf8("in Settings \u25B8 Sound, or with the volume keys"));
    EXPECT_EQ(whereToChange(MacSetting::hiddenFiles), u"in the file manager, with Ctrl+H");
    EXPECT_EQ(title(MacSetting::defaultBrowser), u"Default browser");
    EXPECT_EQ(symbol(MacSetting::defaultBrowser), u"safari");
}

TEST(MacSetting, DisplayValues)
{
    // Halves round away from zero: 49.5 gives 50 and -0.5 gives -1. Volume and dock size get a
    // percent sign, a level for wifi does not. The muted flag reads the other way round, because
    // its title is "Sound": false shows "On". Paths are cut to their last part, even with a slash
    // at the end. Only lower-case "jpg" becomes "JPEG"; other formats are put in capitals.
    const struct {
        MacSetting setting;
        SettingValue value;
        const char *shown;
    } cases[] = {
        { MacSetting::volume, level(49.5), "50%" },
        { MacSetting::dockSize, level(40.2), "40%" },
        { MacSetting::wifi, level(7), "7" },
        { MacSetting::volume, level(-0.5), "-1%" },
        { MacSetting::muted, flag(false), "On" },
        { MacSetting::muted, flag(true), "Muted" },
        { MacSetting::dockHides, flag(false), "Always shown" },
        { MacSetting::dockHides, flag(true), "Hides automatically" },
        { MacSetting::pathBar, flag(false), "Off" },
        { MacSetting::wifi, flag(true), "On" },
        { MacSetting::appearance, text("dark"), "Dark" },
        { MacSetting::dockPosition, text("bottom"), "Bottom" },
        { MacSetting::appearance, text(""), "" },
        { MacSetting::wallpaper, text("/home/ann/Pictures/beach.jpg"), "beach.jpg" },
        { MacSetting::screenshotFolder, text("/home/ann/Shots/"), "Shots" },
        { MacSetting::screenshotFormat, text("jpg"), "JPEG" },
        { MacSetting::screenshotFormat, text("JPG"), "JPG" },
        { MacSetting::screenshotFormat, text("heic"), "HEIC" },
        { MacSetting::defaultBrowser, text("Safari"), "Safari" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayValue(c.setting, c.value), QString::fromUtf8(c.shown))
            << toString(c.setting).toStdString() << " " << c.value.description().toStdString();
}

TEST(SettingValue, DescriptionAccessorsAndMatching)
{
    // Whole levels are written without a decimal point.
    EXPECT_EQ(level(50.0).description(), u"50");
    EXPECT_EQ(level(0.5).description(), u"0.5");
    EXPECT_EQ(level(-3).description(), u"-3");
    EXPECT_EQ(flag(true).description(), u"true");
    EXPECT_EQ(text("Dark").description(), u"Dark");

    EXPECT_EQ(flag(true).asFlag(), true);
    // An accessor answers for its own kind and does not convert, so a true flag is not a level of
    // 1.
    EXPECT_FALSE(flag(true).asLevel().has_value());
    EXPECT_EQ(level(3).asLevel(), 3.0);
    EXPECT_FALSE(level(3).asText().has_value());
    EXPECT_EQ(text("x").asText(), u"x");
    EXPECT_FALSE(text("x").asFlag().has_value());

    // Levels match when they differ by less than 0.75: 50.74 still matches 50, 50.75 does not.
    // Texts match regardless of case, and paths are tidied first, so doubled slashes, ".." and a
    // slash at the end make no difference. A bare folder name does not match a full path, and
    // different kinds do not match.
    const struct {
        SettingValue a;
        SettingValue b;
        bool matches;
    } cases[] = {
        { level(50), level(50.74), true },
        { level(50), level(49.3), true },
        { level(50), level(50.75), false },
        { flag(true), flag(true), true },
        { flag(true), flag(false), false },
        { flag(true), level(1), false },
        { text("Dark"), text("dark"), true },
        { text("/home/ann/Shots/"), text("/home/ann/Shots"), true },
        { text("/home/ann//x/../Shots"), text("/home/ann/Shots"), true },
        { text("/home/ann/Shots"), text("/home/ann/shots2"), false },
        { text("Shots"), text("/home/ann/Shots"), false },
        { text("true"), flag(true), false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.a.matches(c.b), c.matches)
            << c.a.description().toStdString() << " ~ " << c.b.description().toStdString();
        // Matching has to give the same answer from either side.
        EXPECT_EQ(c.b.matches(c.a), c.matches);
    }

    EXPECT_EQ(level(0.5), level(0.5));
    // Equality looks at the kind first: 1 as a level, true as a flag and "1" as a text are three
    // different values.
    EXPECT_NE(level(1), flag(true));
    EXPECT_NE(text("1"), level(1));
    // The two zeros compare equal as doubles, so they need the same hash to be found as one key.
    EXPECT_EQ(qHash(level(0.0)), qHash(level(-0.0)));
    EXPECT_EQ(qHash(text("a")), qHash(text("a")));
}

TEST(SettingValue, BareJson)
{
    // The value is written bare, without a wrapper, so the JSON type alone decides the kind: 1 is
    // a level, "1" in quotes a text. Null, arrays and objects are refused.
    const struct {
        const char *json;
        std::optional<SettingValue> value;
    } cases[] = {
        { "1", level(1) },        { "\"1\"", text("1") },
        { "false", flag(false) }, { "\"true\"", text("true") },
        { "50.5", level(50.5) },  { "null", std::nullopt },
        { "[1]", std::nullopt },  { "{}", std::nullopt },
    };
    for (const auto &c : cases) {
        const auto read = json::decode<SettingValue>(QByteArray(c.json));
        // Asserts rather than expects, because the lines below read through the result and need it
        // to hold a value.
        ASSERT_EQ(read.hasValue(), c.value.has_value()) << c.json;
        if (c.value) {
            EXPECT_EQ(*read, *c.value) << c.json;
            // Encoding must give back the same bytes, so the level 1 is written as 1 and not as
            // 1.0.
            EXPECT_EQ(*json::encode(*read), QByteArray(c.json));
        }
    }
    EXPECT_FALSE(reads<MacSetting>("\"Wifi\""));
    EXPECT_EQ(*json::encode(MacSetting::dockHides), QByteArray("\"dockHides\""));
}

namespace {

// Starts at at(0), the moment the test also asks about, so the argument is exactly the time left;
// a negative one means the end has passed.
AwakeState awakeFor(qint64 secondsLeft)
{
    return AwakeState { at(0), at(0).addSecs(secondsLeft), false, std::nullopt };
}

} // namespace

TEST(AwakeState, TimeLeft)
{
    // Seconds are rounded up to whole minutes before they are split into hours: 61 gives 2
    // minutes, 3599 gives 60 and so "1 h", 3601 gives "1 h 1 min". The countdown shows hours and
    // minutes, not minutes and seconds. At exactly 60 the text still says less than a minute while
    // the countdown shows 0:01, and past the end both stay at their lowest value.
    const struct {
        qint64 secondsLeft;
        const char *remaining;
        const char *countdown;
    } cases[] = {
        { 60, "Less than a minute left", "0:01" },
        { 61, "2 min left", "0:02" },
        { 300, "5 min left", "0:05" },
        { 3599, "1 h left", "1:00" },
        { 3600, "1 h left", "1:00" },
        { 3601, "1 h 1 min left", "1:01" },
        { 3900, "1 h 5 min left", "1:05" },
        { 0, "Less than a minute left", "0:00" },
        { -3600, "Less than a minute left", "0:00" },
    };
    for (const auto &c : cases) {
        const AwakeState state = awakeFor(c.secondsLeft);
        EXPECT_EQ(state.remainingText(at(0)), QString::fromUtf8(c.remaining)) << c.secondsLeft;
        EXPECT_EQ(state.countdown(at(0)), QString::fromUtf8(c.countdown)) << c.secondsLeft;
    }
    // Without an end there is no time to count, so both texts are empty instead of showing zero.
    const AwakeState open { at(0), std::nullopt, true, std::nullopt };
    EXPECT_FALSE(open.remainingText(at(0)).has_value());
    EXPECT_FALSE(open.countdown(at(0)).has_value());
}

TEST(AwakeState, UntilText)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Local dates, so that "the same day" holds whatever the machine's time zone.
    const QDateTime lateEvening(QDate(2026, 3, 17), QTime(23, 50));
    // Just 20 minutes after lateEvening but on another date, which is what makes the weekday
    // appear. The pair below spans 23 hours 40 minutes within one date and shows the time alone.
    const QDateTime nextMorning(QDate(2026, 3, 18), QTime(0, 10));
    const QDateTime earlyMorning(QDate(2026, 3, 17), QTime(0, 10));
    const QDateTime sameDayLate(QDate(2026, 3, 17), QTime(23, 50));

    const AwakeState download { lateEvening, nextMorning, false, QStringLiteral("Report.zip") };
    // The name of the download takes precedence over the end time, which is set here as well.
    EXPECT_EQ(download.untilText(english), u"Until Report.zip finishes downloading");
    EXPECT_EQ(AwakeState { lateEvening }.untilText(english), u"Until you let it sleep");

    const AwakeState overMidnight { lateEvening, nextMorning };
    EXPECT_EQ(overMidnight.untilText(english),
              QStringLiteral("Until Wednesday ") + english.toString(QTime(0, 10), QLocale::ShortFormat));
    // The weekday follows the locale passed in, while the word "Until" stays English.
    EXPECT_EQ(overMidnight.untilText(german),
              QStringLiteral("Until Mittwoch ") + german.toString(QTime(0, 10), QLocale::ShortFormat));
    const AwakeState sameDay { earlyMorning, sameDayLate };
    EXPECT_EQ(sameDay.untilText(english),
              QStringLiteral("Until ") + english.toString(QTime(23, 50), QLocale::ShortFormat));
    // Times read as a clock does, hours and minutes, in every locale, the one without a language too.
    const struct {
        const char *locale;
        QLocale value;
        AwakeState state;
        const char *text;
    } clocks[] = {
        { "German, same day", german, sameDay, "Until 23:50" },
        { "German, next day", german, overMidnight, "Until Mittwoch 00:10" },
        { "C, same day", QLocale::c(), sameDay, "Until 23:50" },
        { "C, next day", QLocale::c(), overMidnight, "Until Wednesday 00:10" },
    };
    for (const auto &each : clocks)
        EXPECT_EQ(each.state.untilText(each.value), QString::fromUtf8(each.text)) << each.locale;
}

TEST(SettingsChanged, SymbolsAndUndoing)
{
    using Row = SettingsChanged::Row;
    // The symbol depends on the text shown now, for settings that have a second symbol. The dock
    // size keeps its own even when the text is "Off".
    EXPECT_EQ((Row { MacSetting::muted, QStringLiteral("On") }.symbol()), u"speaker.wave.2");
    EXPECT_EQ((Row { MacSetting::muted, QStringLiteral("Muted") }.symbol()), u"speaker.slash");
    EXPECT_EQ((Row { MacSetting::wifi, QStringLiteral("On") }.symbol()), u"wifi");
    EXPECT_EQ((Row { MacSetting::wifi, QStringLiteral("Off") }.symbol()), u"wifi.slash");
    EXPECT_EQ((Row { MacSetting::dockSize, QStringLiteral("Off") }.symbol()), u"dock.rectangle");

    const Row volume { MacSetting::volume, QStringLiteral("50%"), QStringLiteral("30%"), 0.5 };
    // The earlier text becomes the current one and nothing is left to go back to. The row has no
    // earlier number, so 0.5 stays as it was.
    EXPECT_EQ(volume.undone(), (Row { MacSetting::volume, QStringLiteral("30%"), std::nullopt, 0.5 }));
    const Row wallpaper { MacSetting::wallpaper,      QStringLiteral("b.jpg"),
                          QStringLiteral("a.jpg"),    std::nullopt,
                          QStringLiteral("/p/b.jpg"), 0.25,
                          QStringLiteral("/p/a.jpg") };
    // With earlier values present, 0.25 and the path of a.jpg move into the places of the current
    // ones.
    EXPECT_EQ(wallpaper.undone(),
              (Row { MacSetting::wallpaper, QStringLiteral("a.jpg"), std::nullopt, 0.25,
                     QStringLiteral("/p/a.jpg") }));
    const Row firstTime { MacSetting::appearance, QStringLiteral("Dark") };
    // With no earlier text there is nothing to restore, and the row comes back unchanged.
    EXPECT_EQ(firstTime.undone(), firstTime);

    const SettingsChanged keptAwake { {}, AwakeState { at(0) }, false };
    // Undoing a card that kept the machine awake removes the state and sets sleepsAgain instead.
    // That flag alone makes the card count as not empty.
    const SettingsChanged letSleep = keptAwake.undone();
    EXPECT_TRUE(letSleep.rows.isEmpty());
    EXPECT_FALSE(letSleep.awake.has_value());
    EXPECT_TRUE(letSleep.sleepsAgain);
    EXPECT_FALSE(letSleep.isEmpty());
    // Undoing twice does not bring the awake state back: the end time and the other details are
    // gone by then.
    EXPECT_TRUE(letSleep.undone().isEmpty());
    EXPECT_FALSE(keptAwake.isEmpty());

    const SettingsChanged changed { { volume, firstTime }, std::nullopt, false };
    // Rows are undone one by one and keep their order, even one that cannot change. As the card
    // had no awake state, sleepsAgain stays false.
    const SettingsChanged back = changed.undone();
    ASSERT_EQ(back.rows.size(), 2);
    EXPECT_EQ(back.rows[0], volume.undone());
    EXPECT_EQ(back.rows[1], firstTime);
    EXPECT_FALSE(back.sleepsAgain);
}

TEST(SettingsChanged, JsonRoundTrip)
{
    const SettingsChanged card {
        { SettingsChanged::Row { MacSetting::volume, QStringLiteral("50%"), QStringLiteral("30%"), 0.5,
                                 std::nullopt, 0.3 } },
        AwakeState { at(0), at(3600), true, std::nullopt },
        false,
    };
    QByteArray text;
    // The second argument receives the encoded text, so the keys can be checked below as well as
    // the values.
    EXPECT_EQ(roundTrip(card, &text), card);
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    const QJsonObject row = object[u"rows"].toArray()[0].toObject();
    EXPECT_EQ(row[u"setting"].toString(), u"volume");
    EXPECT_FALSE(row.contains(u"file"));
    EXPECT_FALSE(row.contains(u"beforeFile"));
    const QJsonObject awake = object[u"awake"].toObject();
    // Dates are stored as a number of seconds counted from 2001, not as text.
    EXPECT_DOUBLE_EQ(awake[u"since"].toDouble(), json::Since2001::seconds(at(0)));
    EXPECT_FALSE(awake.contains(u"download"));

    const AwakeState open { at(0), std::nullopt, false, std::nullopt };
    EXPECT_EQ(roundTrip(open), open);
    // A word where a flag belongs makes the whole state unreadable; it is not taken as true or
    // false.
    EXPECT_FALSE(reads<AwakeState>(R"({"since": 0, "display": "yes"})"));
    EXPECT_FALSE(reads<SettingsChanged::Row>(R"({"setting": "Volume", "now": "1%"})"));
    // A setting and its current text are enough for a row. The line above is refused for its
    // capital V alone.
    EXPECT_TRUE(reads<SettingsChanged::Row>(R"({"setting": "volume", "now": "1%"})"));
    EXPECT_NE(qHash(card), qHash(card.undone()));
}
