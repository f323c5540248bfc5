// The settings card's lines and pictures: "Was …" under a changed value, the picture each row takes,
// the level bar's width, and the keep-awake and sleep lines at the end.
#include "OrvaneDesign/Reply/SettingsCard.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>
#include <limits>

namespace orvane::design {
namespace {

// Builds one changed setting for checks on the card's words, pictures and last line. The optional
// parts are absent unless given, so a case names only what it is about: before leads to the "Was"
// line, level to the bar, and file to the wallpaper's picture.
SettingsChanged::Row settingsCardRow(MacSetting setting, QString now,
                                     std::optional<QString> before = std::nullopt,
                                     std::optional<double> level = std::nullopt,
                                     std::optional<QString> file = std::nullopt)
{
    SettingsChanged::Row row;
    row.setting = setting;
    row.now = std::move(now);
    row.before = std::move(before);
    row.level = level;
    row.file = std::move(file);
    return row;
}

// Each row goes through three separate functions. The line takes its symbol and title from the
// setting, its second line from before and its value from now. The picture depends on the setting
// and on what the row carries; hidden files, with neither level nor file, get none.
TEST(SettingsCardTest, LinesAndPictures)
{
    using Picture = SettingsCardWords::Picture;
    const struct {
        SettingsChanged::Row row;
        SettingLine line;
        Picture picture;
        // Set only for the appearance row whose value is Dark. "Auto" counts as not dark, as do
        // the rows that draw something else.
        bool dark;
    } cases[] = {
        { settingsCardRow(MacSetting::appearance, QStringLiteral("Dark"), QStringLiteral("Light")),
          { QStringLiteral("circle.lefthalf.filled"), QStringLiteral("Appearance"),
            QStringLiteral("Was Light"), QStringLiteral("Dark") },
          Picture::appearance,
          true },
        { settingsCardRow(MacSetting::appearance, QStringLiteral("Auto")),
          { QStringLiteral("circle.lefthalf.filled"), QStringLiteral("Appearance"), std::nullopt,
            QStringLiteral("Auto") },
          Picture::appearance,
          false },
        { settingsCardRow(MacSetting::volume, QStringLiteral("50%"), QStringLiteral("20%"), 0.5),
          { QStringLiteral("speaker.wave.2"), QStringLiteral("Volume"), QStringLiteral("Was 20%"),
            QStringLiteral("50%") },
          Picture::level,
          false },
        // A level wins over a file.
        { settingsCardRow(MacSetting::dockSize, QStringLiteral("40%"), std::nullopt, 0.4,
                          QStringLiteral("/a.png")),
          { QStringLiteral("dock.rectangle"), QStringLiteral("Dock size"), std::nullopt,
            QStringLiteral("40%") },
          Picture::level,
          false },
        { settingsCardRow(MacSetting::wallpaper, QStringLiteral("Dunes"), std::nullopt, std::nullopt,
                          QStringLiteral("/home/a/Pictures/dunes.jpg")),
          { QStringLiteral("photo.on.rectangle"), QStringLiteral("Wallpaper"), std::nullopt,
            QStringLiteral("Dunes") },
          Picture::wallpaper,
          false },
        { settingsCardRow(MacSetting::hiddenFiles, QStringLiteral("Shown"), QStringLiteral("Hidden")),
          { QStringLiteral("eye"), QStringLiteral("Hidden files"), QStringLiteral("Was Hidden"),
            QStringLiteral("Shown") },
          Picture::none,
          false },
    };
    for (const auto &one : cases) {
        EXPECT_EQ(SettingsCardWords::line(one.row), one.line) << one.row.now.toStdString();
        EXPECT_EQ(SettingsCardWords::picture(one.row), one.picture) << one.row.now.toStdString();
        EXPECT_EQ(SettingsCardWords::picturesDark(one.row), one.dark) << one.row.now.toStdString();
    }
    // These two lines reach into the table by index, so a case inserted before the volume row
    // would shift them. Volume at 0.5 has a symbol of its own beside the bar, unlike the
    // speaker.wave.2 of its line, while the Dock size reuses the one from its line.
    EXPECT_EQ(SettingsCardWords::levelSymbol(cases[2].row), QStringLiteral("speaker.wave.3.fill"));
    EXPECT_EQ(SettingsCardWords::levelSymbol(cases[3].row), QStringLiteral("dock.rectangle"));
}

// The filled part is level times width, with the level held between 0 and 1 and the result not
// below 6. Half of 200 gives 100, 1.3 stops at 200, and 0.01 would give 2 but is lifted to 6.
TEST(SettingsCardTest, LevelBarWidths)
{
    const struct {
        double level;
        double width;
        double filled;
    } cases[] = {
        { 0.5, 200, 100 }, { 0, 200, 6 },    { -0.3, 200, 6 },
        { 1.3, 200, 200 }, { 0.01, 200, 6 }, { std::numeric_limits<double>::quiet_NaN(), 200, 6 },
    };
    // NaN compares false with any number, so a plain clamp can let it through. It must end at the
    // minimum of 6, just like a level of 0.
    for (const auto &one : cases)
        EXPECT_EQ(SettingsCardWords::levelWidth(one.level, one.width), one.filled) << one.level;
}

// The card ends in one line about sleep: either the computer is being kept awake, with or without
// an end, or it sleeps as usual again.
TEST(SettingsCardTest, TheLastLine)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The same instant serves as the start and as the present moment, so the time left is the full
    // span: 90 * 60 seconds reads "1 h 30 min" whatever the clock shows.
    const QDateTime since = QDateTime::currentDateTime();
    // The second field is the end time. Left out, the value says "Until you let it sleep" and the
    // line tells only of quitting; with an end, the time left is put in front.
    AwakeState open { since, std::nullopt, false, std::nullopt };
    const SettingLine openEnded = SettingsCardWords::awake(open, since, english);
    EXPECT_EQ(openEnded.title, QStringLiteral("Awake"));
    EXPECT_EQ(openEnded.line, QStringLiteral("Ends when Orvane quits"));
    EXPECT_EQ(openEnded.value, QStringLiteral("Until you let it sleep"));
    AwakeState timed { since, since.addSecs(90 * 60), false, std::nullopt };
    EXPECT_EQ(SettingsCardWords::awake(timed, since, english).line,
              QStringLiteral("1 h 30 min left · Ends when Orvane quits"));
    EXPECT_EQ(SettingsCardWords::sleepsAgain(),
              (SettingLine { QStringLiteral("moon.zzz"), QStringLiteral("Sleep"),
                             QStringLiteral("As your computer usually does"), QStringLiteral("On") }));

    // No rows and no last line make the card empty. sleepsAgain alone clears that, even with no
    // changed setting.
    SettingsChanged changed;
    EXPECT_TRUE(SettingsCardWords::card(changed).value("empty").toBool());
    changed.sleepsAgain = true;
    QVariantMap card = SettingsCardWords::card(changed);
    EXPECT_FALSE(card.value("empty").toBool());
    EXPECT_EQ(card.value("last").toString(), QStringLiteral("sleep"));
    // sleepsAgain is still true here, so this also settles the order: awake takes the last line
    // when both are set.
    changed.awake = open;
    EXPECT_EQ(SettingsCardWords::card(changed).value("last").toString(), QStringLiteral("awake"));
}

} // namespace
} // namespace orvane::design
