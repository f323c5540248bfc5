// The health figures, the vitals words and the geometry of the live views: rounding of the bar parts,
// the page's least width, the footers with and without a battery, what an update without a reading
// keeps, the words of readings in en_US and de_DE, the core bars, the fill, the scrolling lines and
// the chart kit.
#include "OrvaneMachineUI/Health/HealthFigures.h"

#include "OrvaneDesign/Chart/ChartKit.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Health/HealthRows.h"
#include "OrvaneMachineUI/Health/LiveLayers.h"
#include "OrvaneMachineUI/Health/RunawayAlert.h"
#include "OrvaneMachineUI/Health/VitalsWords.h"

#include <QSignalSpy>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::machineui {
namespace {

using namespace std::chrono_literals;
using CoreKind = VitalsSnapshot::CoreKind;

// Texts are pinned in American English; the German cases pass their locale.
class HealthFiguresTest : public ::testing::Test {
protected:
    // Calls that take QLocale() read this default, so the expected texts do not depend on the
    // language of the machine running the tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    const QLocale german { QLocale::German, QLocale::Germany };
};

// Builds a processor with the performance cores first, each core at a load of 0.1. The order
// matters to the tests that look for the gap between the two groups.
VitalsSnapshot::CPU cores(int performance, int efficiency)
{
    VitalsSnapshot::CPU cpu;
    for (int i = 0; i < performance + efficiency; ++i) {
        cpu.perCore.append(0.1);
        cpu.kinds.append(i < performance ? CoreKind::performance : CoreKind::efficiency);
    }
    // With a single kind of core both counts stay 0 although perCore is filled. That is how
    // cores(4, 0) comes to read "4 cores" without a split.
    cpu.performanceCores = efficiency > 0 ? performance : 0;
    cpu.efficiencyCores = efficiency;
    return cpu;
}

// A machine with fixed readings that the expected texts below are worked out from: ten cores at
// 37.4 percent, up for 3 days and 5 hours, 16 GiB of memory and a disk of 500 GB. Tests change
// single fields on their copy.
VitalsSnapshot machine(bool battery, std::optional<VitalsSnapshot::Awake> awake)
{
    VitalsSnapshot s;
    s.cpu = cores(6, 4);
    s.cpu.total = 0.374;
    s.uptimeSeconds = 3 * 86400 + 5 * 3600;
    s.memory.totalBytes = 16ULL << 30;
    s.memory.usedBytes = 8ULL << 30;
    s.memory.appBytes = 5'000'000'000;
    s.disk.totalBytes = 500'000'000'000;
    s.disk.availableBytes = 123'456'789'012;
    s.power.hasBattery = battery;
    if (battery)
        s.power.battery = VitalsSnapshot::Power::Battery {};
    s.awake = std::move(awake);
    return s;
}

// The step is the total divided by 4096 in whole numbers, and a part goes to the nearest step. For
// 16 GiB the step is 4,194,304 bytes, so 5,000,000,000 is 1192.09 steps and becomes 1192 ×
// 4,194,304 = 4,999,610,368, while 1,000,000 is under half a step and becomes 0. A total below
// 4096, or of 0, has no whole step, and the bytes come back as they are.
TEST_F(HealthFiguresTest, PartsMoveInStepsOfA4096thOfTheTotal)
{
    const struct {
        quint64 bytes;
        quint64 total;
        quint64 rounded;
    } cases[] = {
        { 5'000'000'000, 16ULL << 30, 4'999'610'368 },
        { 1'000'000, 16ULL << 30, 0 },
        { 376'543'210'988, 500'000'000'000, 376'586'912'520 },
        { 123'456'789'012, 500'000'000'000, 123'413'085'432 },
        { 1234, 4095, 1234 },
        { 77, 0, 77 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HealthFigures::rounded(c.bytes, c.total), c.rounded) << c.bytes << " of " << c.total;

    // The used part is total less available, 376,543,210,988 bytes. The bar gets that figure
    // rounded to a step, but the text beside it is written from the exact one.
    const DiskFigure disk = HealthFigures::makeDisk(500'000'000'000, 123'456'789'012);
    EXPECT_EQ(disk.parts[0].bytes, 376'586'912'520u);
    EXPECT_EQ(disk.parts[0].size, design::OrvaneFormat::bytes(376'543'210'988, QLocale()));
    EXPECT_EQ(disk.line, "available of " + design::OrvaneFormat::bytes(500'000'000'000, QLocale()));
    // The byte counts are unsigned, so 100 less 300 would wrap round to a huge number. The used
    // part has to stop at 0.
    EXPECT_EQ(HealthFigures::makeDisk(100, 300).parts[0].bytes, 0u) << "more available than the total";

    // A memory reading whose total is 0 must not divide by it: the figure reads 0 and the 5 bytes
    // pass through unrounded.
    VitalsSnapshot::Memory empty;
    empty.appBytes = 5;
    const MemoryFigure memory = HealthFigures::makeMemory(empty);
    EXPECT_EQ(memory.figure, "0");
    EXPECT_EQ(memory.parts[0].bytes, 5u);
}

TEST_F(HealthFiguresTest, TheLeastWidthFollowsTheCoreBars)
{
    // The split bars fit 16 for each core plus 24: 12 × 16 + 24 = 216 and 28 × 16 + 24 = 472. The
    // page adds 32 to that and does not go below 372, so 216 leaves it at 372 and 472 raises it to
    // 504.
    const struct {
        VitalsSnapshot::CPU cpu;
        double bars;
        double minimum;
    } cases[] = { { VitalsSnapshot::CPU {}, 0, 372 }, { cores(8, 4), 216, 372 }, { cores(20, 8), 472, 504 } };
    for (const auto &c : cases) {
        EXPECT_EQ(CoreBars::minimumWidth(c.cpu), c.bars);
        HealthFigures figures;
        VitalsSnapshot s = machine(false, std::nullopt);
        s.cpu = c.cpu;
        figures.update(s, std::nullopt, {}, {}, HealthRanking::processor, 2s);
        EXPECT_EQ(figures.shape().value()->minimum, c.minimum);
    }
}

// Four footers are there in each case. A reading of what keeps the machine awake adds one, and a
// battery adds two more, which gives 4, 5 and 7.
TEST_F(HealthFiguresTest, FootersWithAndWithoutABattery)
{
    // Nothing holds it awake, it sleeps after 10 minutes and the display goes dark after 5.
    const VitalsSnapshot::Awake nobody { {}, 10, 5 };
    const struct {
        bool battery;
        std::optional<VitalsSnapshot::Awake> awake;
        qsizetype count;
        QString sleepLine;
    } cases[] = {
        { false, std::nullopt, 4, {} },
        { false, nobody, 5, "Set in Settings, under Power.\nApps keep it awake only while they work." },
        { true, nobody, 7, "Set in Settings, under Power.\nApps keep it awake only while they work." },
    };
    for (const auto &c : cases) {
        const QList<HealthFooter> footers = HealthFigures::makeFooters(machine(c.battery, c.awake));
        // An assertion that ends the test, because the lines below index into the list.
        ASSERT_EQ(footers.size(), c.count);
        EXPECT_EQ(footers[0].title, "Pressure: Normal");
        EXPECT_EQ(footers[2].line, "Apps slow down until something is closed.");
        EXPECT_FALSE(footers[3].title);
        // The sleep footer stands at index 4 and exists just when there is an awake reading.
        if (c.awake) {
            EXPECT_EQ(footers[4].line, c.sleepLine);
        }
        for (const HealthFooter &footer : footers)
            EXPECT_FALSE(footer.dot);
    }
}

// Without a settings application the sleep words state who sets the timers, and send no one to
// settings that are not there; the card and the footers follow when one is found again.
TEST_F(HealthFiguresTest, WithoutASettingsAppTheSleepWordsSendNoOneToSettings)
{
    const VitalsSnapshot::Awake nobody { {}, 10, 5 };
    // Music holds it awake, the sleep delay is 30 minutes and the display's delay is not known.
    const VitalsSnapshot::Awake timersUnread { { VitalsSnapshot::Awake::Holder { "Music" } }, 30, {} };
    HealthFigures figures;
    // The card reads the same figure that the page would show, so the test covers both the figure
    // and the map made from it.
    FigureReading card;
    card.setFigure(&figures.sleep());
    // Returns the sleep words from both places, the card's footer and the fifth footer of the
    // list, so that one comparison shows whether they agree.
    const auto shown = [&] {
        return std::pair { card.value().toMap().value("footer").toString(),
                           figures.footers().value()[4].line.value_or(QString()) };
    };
    figures.update(machine(false, nobody), std::nullopt, {}, {}, HealthRanking::processor, 2s);
    const QString withApp = "Set in Settings, under Power.\nApps keep it awake only while they work.";
    EXPECT_EQ(shown(), std::pair(withApp, withApp));
    // No update follows before the check: the setter itself has to rewrite the words from the last
    // reading.
    figures.setSettingsAppInstalled(false);
    const QString without
        = "Set by this computer's power settings.\nApps keep it awake only while they work.";
    // Without a settings application there is no pane to open, so the card must not name one.
    EXPECT_EQ(figures.sleep().value()->pane, std::nullopt);
    EXPECT_EQ(shown(), std::pair(without, without));
    figures.update(machine(false, nobody), std::nullopt, {}, {}, HealthRanking::processor, 2s);
    EXPECT_EQ(shown(), std::pair(without, without)) << "a later reading keeps it";
    EXPECT_EQ(VitalsWords::sleepSettings(timersUnread, std::nullopt),
              "Then it sleeps after 30 minutes without use.\nSet by this computer's power settings.");
    // The way back works without a new reading too.
    figures.setSettingsAppInstalled(true);
    EXPECT_EQ(shown(), std::pair(withApp, withApp));
}

TEST_F(HealthFiguresTest, UpdatesWriteOnlyChangesAndAMissingReadingKeepsTheCards)
{
    HealthFigures figures;
    VitalsSnapshot s = machine(true, std::nullopt);
    // A battery that is present but reports no charge: the shape still says there is one, yet its
    // card is not shown.
    s.power.charge = std::nullopt;
    figures.update(s, std::nullopt, {}, {}, HealthRanking::processor, 2s);
    EXPECT_EQ(figures.line().value(), "Live, every 2 seconds \u00B7 Up for 3 days");
    EXPECT_EQ(figures.cpu().value()->figure, "37");
    EXPECT_EQ(figures.cpu().value()->line, "10 cores \u00B7 6 performance, 4 efficiency");
    EXPECT_EQ(figures.sleep().value()->pane, "Power");
    EXPECT_TRUE(figures.shape().value()->hasBattery);
    EXPECT_FALSE(figures.shape().value()->showsBattery) << "a battery without a charge";
    EXPECT_TRUE(figures.battery().value());

    // The spies start after the first update, so they count just what later updates write.
    QSignalSpy cpu(&figures.cpu(), &Figure::changed);
    QSignalSpy shape(&figures.shape(), &Figure::changed);
    QSignalSpy using_(&figures.using_(), &Figure::changed);
    // The same reading again must signal nothing; otherwise the views would redraw at each tick
    // without a change.
    figures.update(s, std::nullopt, {}, {}, HealthRanking::processor, 2s);
    EXPECT_EQ(cpu.count() + shape.count() + using_.count(), 0);

    figures.update(s, std::nullopt, {}, {}, HealthRanking::disk, 2s);
    EXPECT_EQ(cpu.count() + shape.count(), 0);
    EXPECT_EQ(using_.count(), 1) << "a change of ranking alone changes only the apps";

    const HealthScore score = HealthScore::make(71, {});
    const auto before = figures.cpu().value();
    // An update without a reading clears the shape and takes the new score, but leaves the cards
    // and the line alone. The line even keeps "every 2 seconds" although this call passes 1s.
    figures.update(std::nullopt, score, {}, {}, HealthRanking::disk, 1s);
    EXPECT_FALSE(figures.shape().value());
    EXPECT_EQ(figures.score().value(), score);
    EXPECT_EQ(figures.cpu().value(), before);
    EXPECT_EQ(figures.line().value(), "Live, every 2 seconds \u00B7 Up for 3 days");

    // A hidden page keeps its copy until it refreshes.
    figures.update(s, std::nullopt, {}, {}, HealthRanking::disk, 1s);
    // shownValue(false) is what a hidden page sees. Its first call here takes the current text as
    // its copy, later ones return that copy, and shownValue(true) fetches the new text.
    EXPECT_EQ(*figures.line().shownValue(false), "Live, every second \u00B7 Up for 3 days");
    // Ten seconds is less than a minute and is still written as 1 minute.
    s.uptimeSeconds = 10;
    figures.update(s, std::nullopt, {}, {}, HealthRanking::disk, 1s);
    EXPECT_EQ(*figures.line().shownValue(false), "Live, every second \u00B7 Up for 3 days");
    EXPECT_EQ(*figures.line().shownValue(true), "Live, every second \u00B7 Up for 1 minute");
}

TEST_F(HealthFiguresTest, WordsOfReadings)
{
    using Holder = VitalsSnapshot::Awake::Holder;
    // The fields are the holders, the minutes until sleep and the minutes until the display turns
    // off. A delay of 0 means never, and an empty one means it is not known.
    const VitalsSnapshot::Awake three { { Holder { "Music" }, Holder { "Mail" }, Holder { "caffeinate" } },
                                        0,
                                        10 };
    EXPECT_EQ(VitalsWords::awakeHolders(three), "By Music and 2 more");
    // Holders come before the timer: the delay here is 0, yet the word is "Kept awake" and not
    // "Never sleeps".
    EXPECT_EQ(VitalsWords::awakeWord(three), "Kept awake");
    EXPECT_EQ(VitalsWords::awakeWord(VitalsSnapshot::Awake { {}, 0, {} }), "Never sleeps");
    EXPECT_EQ(VitalsWords::awakeWord(std::nullopt), "Reading");
    const VitalsSnapshot::Awake one { { Holder { "Music" } }, 0, 10 };
    EXPECT_EQ(VitalsWords::sleepSettings(one, "Power"),
              "Set never to sleep on its own.\nThe display turns off after 10 minutes.");
    // With a holder the sentence begins with "Then", since the 75 minutes count once the holder
    // lets go. The display's delay is unknown, so the second line says where the timers are set.
    EXPECT_EQ(VitalsWords::sleepSettings(VitalsSnapshot::Awake { { Holder { "Music" } }, 75, {} }, "Power"),
              "Then it sleeps after 1 hour, 15 minutes without use.\nSet in Settings, under Power.");
    EXPECT_EQ(VitalsWords::sleepDelayText(std::nullopt), "Not known");
    // What keeps it awake could not be read (no logind): the card says so for it and for the word.
    const VitalsSnapshot::Awake unread { {}, std::nullopt, std::nullopt, false };
    EXPECT_EQ(VitalsWords::awakeWord(unread), "Not known");
    EXPECT_EQ(VitalsWords::awakeHolders(unread), "Not known");
    EXPECT_EQ(VitalsWords::sleepSettings(unread, "Power"), "Set in Settings, under Power.");
    // A delay of 0 settles the word even when the holders could not be read.
    EXPECT_EQ(VitalsWords::awakeWord(VitalsSnapshot::Awake { {}, 0, {}, false }), "Never sleeps");
    EXPECT_EQ(VitalsWords::awakeHolders(VitalsSnapshot::Awake { {}, 30, {} }), "Nothing is keeping it awake");
    EXPECT_EQ(VitalsWords::sleepDelayText(0), "Never");

    // The charge goes to the nearest quarter, so the cases stand on either side of a boundary:
    // 0.12 is below 0.125 and gives 0, 0.13 gives 25, 0.62 is below 0.625 and gives 50, and 0.88
    // is above 0.875 and gives 100. While charging, the charge does not matter.
    const struct {
        bool charging;
        double charge;
        const char *symbol;
    } symbols[] = { { false, 0.12, "battery.0percent" },
                    { false, 0.13, "battery.25percent" },
                    { false, 0.62, "battery.50percent" },
                    { false, 0.88, "battery.100percent" },
                    { true, 0.01, "battery.100percent.bolt" } };
    for (const auto &c : symbols)
        EXPECT_EQ(VitalsWords::batterySymbol(c.charging, c.charge), c.symbol) << c.charge;

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sign gives the direction and the text shows the size without it. A flow as small as 0.05
    // W counts as none, as does a reading that is not a number, while a missing reading gives no
    // text.
    EXPECT_EQ(VitalsWords::batteryFlow(-7.26), "Out 7.3 W");
    EXPECT_EQ(VitalsWords::batteryFlow(12.5), "In 13 W");
    EXPECT_EQ(VitalsWords::batteryFlow(0.05), "None");
    EXPECT_EQ(VitalsWords::batteryFlow(nan), "None");
    EXPECT_EQ(VitalsWords::batteryFlow(std::nullopt), std::nullopt);
    EXPECT_EQ(VitalsWords::wattsText(0.05), "0.05 W");
    // The number of decimals follows the value before rounding: 9.96 is under 10 and keeps one
    // decimal, hence "10.0 W", while 10.4 has none.
    EXPECT_EQ(VitalsWords::wattsText(9.96), "10.0 W");
    EXPECT_EQ(VitalsWords::wattsText(10.4), "10 W");
    EXPECT_EQ(VitalsWords::wattsText(std::nullopt), "\u2014");

    VitalsSnapshot::Power power;
    power.isCharging = true;
    power.battery = VitalsSnapshot::Power::Battery {};
    power.battery->minutesToFull = 65;
    EXPECT_EQ(VitalsWords::batteryState(power), "Charging, 1 hr, 5 min to full");
    // The 65 minutes to full stay set on purpose of the case: once it is not charging they must
    // not appear in the text.
    power.isCharging = false;
    power.onAC = false;
    EXPECT_EQ(VitalsWords::batteryState(power), "On battery");
    power.battery->condition = VitalsSnapshot::Power::Battery::Condition::serviceRecommended;
    power.battery->conditionWords = "Replace Soon";
    EXPECT_EQ(VitalsWords::batteryHealthNote(power.battery),
              "The system recommends having the battery serviced.\nIt says \u201CReplace Soon\u201D.");

    EXPECT_EQ(VitalsWords::cores(cores(4, 0)), "4 cores");
    EXPECT_EQ(VitalsWords::coreGroups(cores(4, 0)).size(), 1);
    EXPECT_EQ(VitalsWords::coreGroups(cores(4, 0)).first().title, "Cores");
    EXPECT_EQ(VitalsWords::uptime(30), "Up for 1 minute");
    EXPECT_EQ(VitalsWords::formatByteRate(-3), design::OrvaneFormat::bytes(0, QLocale()) + "/s");
    // Converting a negative number or one that is not a number to an unsigned integer is undefined
    // in C++, so both have to be caught first and become 0.
    EXPECT_EQ(VitalsWords::wholeCount(nan), 0u);
    EXPECT_EQ(VitalsWords::wholeCount(-4), 0u);
    EXPECT_EQ(BatteryBar::thousandths(0.856), 856u);
    EXPECT_EQ(BatteryBar::thousandths(nan), 0u);

    // Numbers follow the locale; durations are written in its English form.
    EXPECT_EQ(VitalsWords::percent(37.4), "37%");
    // German puts a no-break space before the percent sign.
    EXPECT_EQ(VitalsWords::percent(37.4, german), "37\u00A0%");
    EXPECT_EQ(VitalsWords::minutesFull(65, german), "1 hour, 5 minutes");
    EXPECT_EQ(VitalsWords::cores(cores(6, 4), german), "10 cores \u00B7 6 performance, 4 efficiency");

    const struct {
        quint64 bytes;
        QLocale locale;
    } figures[]
        = { { 245'300'000'000, QLocale() }, { 12'460'000'000, QLocale() }, { 12'460'000'000, german } };
    // byteFigure has to give a number that counts up to the same text byteParts writes. From 100
    // on it is whole, so a written 245.3 would become 245 with no decimals; below that its digits
    // must reproduce the text.
    for (const auto &c : figures) {
        const design::ByteParts parts = design::OrvaneFormat::byteParts(c.bytes, c.locale);
        const VitalsWords::ByteFigure figure = VitalsWords::byteFigure(c.bytes, c.locale);
        EXPECT_EQ(figure.unit, parts.unit);
        bool read = false;
        // The text is read back in the locale that wrote it, because German uses a comma as its
        // decimal mark.
        const double written = c.locale.toDouble(parts.figure, &read);
        ASSERT_TRUE(read);
        if (written >= 100) {
            EXPECT_EQ(figure.fractionDigits, 0);
            EXPECT_EQ(figure.value, std::round(written));
        } else {
            EXPECT_EQ(design::OrvaneFormat::figure(figure.value, figure.fractionDigits, c.locale),
                      parts.figure)
                << "the figure counts back to the same text";
        }
    }
}

// The heat card and the panel's tile say what was read: a level, or that no sensor can be read.
TEST_F(HealthFiguresTest, HeatIsALevelOrNotReadable)
{
    // Level -1 keeps a missing sensor apart from level 0, which is a real reading of a cool chip.
    const struct {
        std::optional<VitalsSnapshot::Thermal> thermal;
        const char *word;
        const char *sentence;
        int level;
    } cases[] = {
        { VitalsSnapshot::Thermal::nominal, "Normal", "The chip is running cool.", 0 },
        { VitalsSnapshot::Thermal::critical, "Very hot", "The system is slowing everything down to cool it.",
          3 },
        { std::nullopt, "Not readable", "This computer has no temperature sensor that can be read.", -1 },
    };
    for (const auto &c : cases) {
        HealthFigures figures;
        VitalsSnapshot s = machine(false, std::nullopt);
        s.thermal = c.thermal;
        figures.update(s, std::nullopt, {}, {}, HealthRanking::processor, 2s);
        const QVariantMap heat = figures.heat().shown(true).toMap();
        EXPECT_EQ(heat.value("word").toString(), c.word);
        EXPECT_EQ(heat.value("sentence").toString(), c.sentence) << c.word;
        EXPECT_EQ(heat.value("level").toInt(), c.level) << c.word;
        EXPECT_EQ(VitalsWords::heat(c.thermal).word, c.word) << "the panel's tile says the same";
    }
}

TEST_F(HealthFiguresTest, RowsOfTheAppsAndOfWhatKeepsTheMachineAwake)
{
    VitalsSnapshot::AppUsage app;
    app.name = "mds_stores";
    app.cpuPercent = 50;
    app.memoryIsResident = true;
    // The app's 50 percent is measured against one core, and the row shows its share of all 4: 50
    // / 4 = 12.5, written as 13%.
    const QVariantMap processorRow = UsingRows::row(app, 0, HealthRanking::processor, 4);
    EXPECT_EQ(processorRow["name"], "Search index \u00B7 mds_stores");
    EXPECT_EQ(processorRow["first"], "13%");
    EXPECT_TRUE(processorRow["resident"].toBool());
    EXPECT_FALSE(processorRow["help"].toString().isEmpty());
    // The same app is marked resident under the processor ranking but not under memory, so the
    // mark depends on the ranking as well as on the app.
    EXPECT_FALSE(UsingRows::row(app, 0, HealthRanking::memory, 4)["resident"].toBool());
    EXPECT_EQ(UsingRows::row(app, 0, HealthRanking::energy, 4)["first"], "\u2014");
    // A row without an app gets its position as its id. The leading NUL character keeps that id
    // apart from one that is the plain text "3".
    EXPECT_EQ(UsingRows::row(std::nullopt, 3, HealthRanking::memory, 4)["id"],
              QString(QString(QChar(0)) + "3"));
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(UsingRows::heads(HealthRanking::disk), (UsingRows::Heads { "Read", "Write" }));
    EXPECT_EQ(UsingRows::emptyText(HealthRanking::processor), "Reading what is busy\u2026");
    EXPECT_EQ(UsingRows::emptyText(HealthRanking::energy),
              "The system reports no energy for apps on this computer.");

    VitalsSnapshot::Awake::Holder holder { "caffeinate" };
    holder.reasons = { "Playing audio" };
    EXPECT_EQ(AwakeRows::reason(holder), "Playing audio");
    EXPECT_EQ(AwakeRows::fallbackSymbol(holder.name), "terminal");
    EXPECT_EQ(AwakeRows::fallbackSymbol("systemd-inhibit"), "terminal");
    EXPECT_EQ(AwakeRows::fallbackSymbol("Music"), "gearshape");
    // Being held by the application itself overrides the reason "Playing audio" that is still in
    // the list.
    holder.isOrvane = true;
    EXPECT_EQ(AwakeRows::reason(holder), "as you asked");
    const QDateTime heldNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    EXPECT_EQ(AwakeRows::heldFor(heldNow.addSecs(-30), heldNow), "1 min");
    // The two largest units are kept: 26 hours and 5 minutes is 1 day and 2 hours, and the 5
    // minutes are dropped.
    EXPECT_EQ(AwakeRows::heldFor(heldNow.addSecs(-(26 * 3600 + 5 * 60)), heldNow), "1 day, 2 hr");
}

TEST_F(HealthFiguresTest, RunawayAlertWords)
{
    // The extra 250 milliseconds show that the id carries fractions of a second, as ".25" at its
    // end.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1'800'000'000'250, QTimeZone::utc());
    // The processor kind holds the number of cores exceeded, the minutes and the average percent
    // of one core. On 4 cores, 180 / 4 gives the 45% of the detail text.
    const RunawayAlert one { "Xcode", 7, RunawayAlert::Processor { 1, 10, 180 }, at };
    RunawayAlert two = one;
    two.kind = RunawayAlert::Processor { 2, 10, 180 };
    EXPECT_TRUE(one.title().endsWith(" core"));
    EXPECT_EQ(two.title(), "Xcode is using over 2 cores");
    EXPECT_EQ(one.id(), "Xcode@1800000000.25");
    EXPECT_EQ(
        one.detail(4),
        "For 10 minutes now, 45% of the computer on average. Click to see it in Health; nothing is quit "
        "unless you "
        "say so.");
    RunawayAlert memory = one;
    memory.kind = RunawayAlert::Memory { 8, 9'000'000'000 };
    EXPECT_NE(memory, one);
    EXPECT_TRUE(memory.isMemory());
    // The time is part of the id, so a second alert for the same app is told apart from the first.
    RunawayAlert later = one;
    later.at = at.addSecs(1);
    EXPECT_NE(later.id(), one.id());
}

TEST_F(HealthFiguresTest, CoreBarsFillAndScrollingLines)
{
    const QList<CoreBars::Cell> cells = CoreBars::cells(cores(6, 4));
    // Ten cores and one gap make 11 cells. The six performance cores fill 0 to 5, the gap with id
    // -1 stands at 6, and the first efficiency core follows at 7.
    ASSERT_EQ(cells.size(), 11);
    EXPECT_EQ(cells[6], (CoreBars::Cell { -1, true, 0 }));
    EXPECT_EQ(cells[7].id, 7);
    EXPECT_EQ(CoreBars::minimumWidth(cores(6, 4)), 184);
    VitalsSnapshot::CPU mismatched = cores(6, 4);
    // Nine kinds for ten cores can't be matched up, so the grouping is given up and each core
    // still gets its bar.
    mismatched.kinds.removeLast();
    EXPECT_EQ(CoreBars::cells(mismatched).size(), 10) << "kinds that do not match: one group, no gap";
    EXPECT_EQ(CoreBars::groupValue({ CoreKind::performance, "Performance", { 0.374, 0.375 } }),
              "37 percent, 38 percent");
    EXPECT_EQ(CoreBars::groupLabel({ CoreKind::efficiency, "Efficiency", {} }), "Efficiency cores");

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A fill never falls below 0.04, so that an idle bar stays visible, and stops at 1. Infinity
    // goes to 0.04 and not to 1, because it is no reading at all.
    for (const auto &[share, shown] : QList<std::pair<double, double>> {
             { 0, 0.04 }, { -1, 0.04 }, { nan, 0.04 }, { inf, 0.04 }, { 1.3, 1 }, { 0.5, 0.5 } })
        EXPECT_EQ(GlidingFill::target(share), shown) << share;

    // The top of the scale is the largest value among both lines, but at least 1024, so that a
    // trickle of bytes does not fill the whole height.
    EXPECT_EQ(ScrollingLines::top({ { 500, 20 } }), 1024);
    EXPECT_EQ(ScrollingLines::top({ { 500, 5'000'000 } }), 5'000'000);
    EXPECT_EQ(ScrollingLines::top({}), 1024);
    // The slide takes 0.96 of the seconds since the last sample, held between 0.48 and 4.8: 2
    // gives 1.92, 0.3 is raised to 0.48 and 8 is cut to 4.8. Without an earlier sample it is 0.96,
    // as for one second.
    for (const auto &[since, seconds] : QList<std::pair<std::optional<double>, double>> {
             { std::nullopt, 0.96 }, { 0.3, 0.48 }, { 2, 1.92 }, { 8, 4.8 } })
        EXPECT_DOUBLE_EQ(ScrollingLines::slideSeconds(since), seconds);
    EXPECT_EQ(ScrollingLines::step(3, 300), 300);
    EXPECT_EQ(ScrollingLines::step(2, 300), 0);
    // The value 2048 is cut to the top of 1024. Height 100 leaves a margin of 1 at each edge, so
    // the curve runs from y 99 to y 1, with both control points halfway along the step of 10.
    EXPECT_EQ(ScrollingLines::linePath({ 0, 2048 }, 1024, 10, 100),
              "M 0.00 99.00 C 5.00 99.00 5.00 1.00 10.00 1.00");
    EXPECT_EQ(ScrollingLines::linePath({ 0.5 }, 1, 10, 100), "");
}

TEST_F(HealthFiguresTest, ChartKitShapesAndLocalTimeMarks)
{
    namespace chart = design::Chart;
    // A scale maps its first pair of numbers onto its second. The y scale runs from 50 down to 0
    // because y grows downwards on screen, so 100 lands at the top.
    const chart::Scale x { 0, 10, 0, 100 };
    const chart::Scale y { 0, 100, 50, 0 };
    EXPECT_EQ(chart::polyline({ { 0, 0 }, { 5, 100 } }, x, y), (QList<QPointF> { { 0, 50 }, { 50, 0 } }));
    // The outline follows the samples, drops to the base at the last x, returns along it and
    // closes at the first point. The first sample lies on the base itself, which is why (0, 50)
    // comes twice at the end.
    EXPECT_EQ(chart::area({ { 0, 0 }, { 5, 100 } }, x, y, 0),
              (QList<QPointF> { { 0, 50 }, { 50, 0 }, { 50, 50 }, { 0, 50 }, { 0, 50 } }));
    EXPECT_TRUE(chart::area({ { 1, 1 } }, x, y, 0).isEmpty());
    // Each series is raised by the ones below it: 1 + 3 = 4 and 2 + 3 = 5.
    EXPECT_EQ(chart::stacked({ { { 0, 1 }, { 1, 2 } }, { { 0, 3 }, { 1, 3 } } })[1],
              (QList<chart::Sample> { { 0, 4 }, { 1, 5 } }));

    // Half an hour off the hour: four-hour marks fall on local 00:00, 04:00 …, not on UTC's.
    const QTimeZone india("Asia/Kolkata");
    const QDateTime from(QDate(2026, 3, 2), QTime(1, 0), india);
    // From 01:00 to 01:00 the next day the marks are 04:00, 08:00, 12:00, 16:00, 20:00 and 00:00.
    const QList<QDateTime> marks
        = chart::timeMarks(from, from.addSecs(86400), { chart::TimeStep::Unit::hour, 4 }, india);
    ASSERT_EQ(marks.size(), 6);
    EXPECT_EQ(marks.first().toTimeZone(india).time(), QTime(4, 0));
    EXPECT_EQ(marks.last().toTimeZone(india).time(), QTime(0, 0));
    // From 00:59 to 02:00 the marks run from 01:00 to 02:00. There are seven because a mark on the
    // end of the range counts.
    const QList<QDateTime> tens = chart::timeMarks(from.addSecs(-60), from.addSecs(3600),
                                                   { chart::TimeStep::Unit::minute, 10 }, india);
    EXPECT_EQ(tens.size(), 7);
    const QList<QDateTime> days
        = chart::timeMarks(from, from.addDays(30), { chart::TimeStep::Unit::day, 5 }, india);
    EXPECT_EQ(days.size(), 6);
    // Day marks are tied to the Julian day number and not to the start of the range, so they keep
    // their dates when the range moves.
    for (const QDateTime &day : days)
        EXPECT_EQ(day.toTimeZone(india).date().toJulianDay() % 5, 0);
}

// A series falls into runs where it has no samples, so that a chart leaves the stretch between them
// empty; a lone sample is drawn as a short level stroke, a band stands on the series under it.
TEST_F(HealthFiguresTest, ChartKitRunsLoneSamplesAndBands)
{
    namespace chart = design::Chart;
    const double nan = std::nan("");
    // A run is the index of its first and last sample, both included. It splits where a step is
    // larger than the gap, so a step of 5 with a gap of 5 stays whole and one of 298 does not. A
    // gap of 0 turns splitting by time off, and a sample that is not a number belongs to no run.
    const struct {
        const char *name;
        QList<chart::Sample> samples;
        double gap;
        QList<chart::Run> runs;
    } cases[] = {
        { "none", {}, 5, {} },
        { "even steps stay one run", { { 0, 1 }, { 2, 1 }, { 4, 1 } }, 5, { { 0, 2 } } },
        { "a step of the gap itself stays", { { 0, 1 }, { 5, 1 } }, 5, { { 0, 1 } } },
        { "minutes without a sample split",
          { { 0, 1 }, { 2, 1 }, { 300, 1 }, { 302, 1 } },
          5,
          { { 0, 1 }, { 2, 3 } } },
        { "a lone sample between gaps",
          { { 0, 1 }, { 100, 1 }, { 200, 1 } },
          5,
          { { 0, 0 }, { 1, 1 }, { 2, 2 } } },
        { "a missing figure splits and is left out",
          { { 0, 1 }, { 2, nan }, { 4, 1 } },
          5,
          { { 0, 0 }, { 2, 2 } } },
        { "no gap splits only at missing figures", { { 0, 1 }, { 900, 1 }, { 901, nan } }, 0, { { 0, 1 } } },
    };
    for (const auto &c : cases) {
        // Names the case in a failure, since the compared lists alone do not tell which row it
        // was.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chart::runs(c.samples, c.gap), c.runs);
    }
    EXPECT_EQ(chart::samplesOf({ { 0, 1 }, { 2, 3 }, { 4, 5 } }, { 1, 2 }),
              (QList<chart::Sample> { { 2, 3 }, { 4, 5 } }));

    const chart::Scale x { 0, 10, 0, 100 };
    const chart::Scale y { 0, 100, 50, 0 };
    EXPECT_EQ(chart::polyline({ { 5, 50 } }, x, y), (QList<QPointF> { { 50, 25 } })) << "draws nothing";
    // The last argument is the length of the stroke for a lone sample, from 50 to 53 here.
    EXPECT_EQ(chart::polyline({ { 5, 50 } }, x, y, 3), (QList<QPointF> { { 50, 25 }, { 53, 25 } }));
    // At the end of the range 100 + 3 would leave the chart, so the stroke runs from 97 to 100
    // instead.
    EXPECT_EQ(chart::polyline({ { 10, 50 } }, x, y, 3), (QList<QPointF> { { 97, 25 }, { 100, 25 } }))
        << "towards the start at the range's end";
    EXPECT_EQ(chart::area({ { 5, 50 } }, x, y, 0, 3),
              (QList<QPointF> { { 50, 25 }, { 53, 25 }, { 53, 50 }, { 50, 50 }, { 50, 25 } }));
    // The outline goes forward along the upper series, back along the lower one and closes at its
    // start. With y = 50 - value / 2, the upper 60 and 80 become 20 and 10, and the lower 40 and
    // 20 become 30 and 40.
    EXPECT_EQ(chart::band({ { 0, 60 }, { 10, 80 } }, { { 0, 20 }, { 10, 40 } }, x, y),
              (QList<QPointF> { { 0, 20 }, { 100, 10 }, { 100, 30 }, { 0, 40 }, { 0, 20 } }));
    EXPECT_EQ(chart::band({ { 5, 60 } }, { { 5, 20 } }, x, y, 2),
              (QList<QPointF> { { 50, 20 }, { 52, 20 }, { 52, 40 }, { 50, 40 }, { 50, 20 } }));
    // Without a stroke length one sample has no width, so there is no band to fill.
    EXPECT_TRUE(chart::band({ { 5, 60 } }, { { 5, 20 } }, x, y).isEmpty());
}

} // namespace
} // namespace orvane::machineui
