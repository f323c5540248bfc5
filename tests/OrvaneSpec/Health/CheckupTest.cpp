/*
 * Checks a computer checkup from its parts to its stored form: the headline drawn from the
 * findings, the score drawn from the points lost, the actions offered, and the JSON of the records
 * and the history. Statuses drive the headline and are stored as numbers, so their order and their
 * values are both fixed here. Two builders supply a single finding and a full checkup, whose
 * nested records and actions go through JSON together. Several checks compare exact text, so a
 * renamed key or a changed number shows up even where a round trip would still succeed.
 */
#include "HealthFixtures.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Health/CheckupJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace healthtest;
using namespace orvane;

namespace {

// Just the status varies, since the headline depends on the number of findings and their statuses.
// The action is left empty.
CheckupFinding finding(CheckupStatus status)
{
    return CheckupFinding { QStringLiteral("f"),
                            CheckupArea::memory,
                            status,
                            QStringLiteral("Memory is tight"),
                            QStringLiteral("Swap is in use."),
                            QStringLiteral("Apps slow down."),
                            std::nullopt };
}

// Holds a reading without its optional fields, an item with a launch agent to turn off and a
// finding with an activity tab to show, so one round trip covers both empty fields and actions
// nested at different depths.
MacCheckup fullCheckup()
{
    CheckupReading reading { QStringLiteral("backup"),
                             QStringLiteral("Last backup"),
                             QStringLiteral("3 days ago"),
                             QStringLiteral("Your files are backed up."),
                             std::nullopt,
                             CheckupStatus::good,
                             QStringLiteral("tmutil latestbackup"),
                             std::nullopt };
    CheckupItem item { QStringLiteral("agent:1"),
                       QStringLiteral("Updater"),
                       QStringLiteral("Starts at login"),
                       3,
                       CheckupStatus::note,
                       QStringLiteral("/Users/me/Library/LaunchAgents/x.plist"),
                       checkup::TurnOffLaunchAgent { QStringLiteral("/Users/me/Library/LaunchAgents/x.plist"),
                                                     QStringLiteral("Updater") } };
    CheckupSection section { CheckupArea::startup,
                             QStringLiteral("One item starts at login."),
                             CheckupStatus::note,
                             { reading },
                             QStringLiteral("Startup items"),
                             { item } };
    CheckupFinding found = finding(CheckupStatus::attention);
    found.action = checkup::ShowActivity { ActivityTab::memory };
    // The points are those lost, so this checkup scores 100 - 5 - 0 = 95.
    CheckupScore score = CheckupScore::fromParts(
        { { CheckupArea::memory, 5, 15, QStringLiteral("Swap is in use.") },
          { CheckupArea::backups, 0, 5, QStringLiteral("Backed up 3 days ago.") } });
    return MacCheckup { at(0), { section }, { found }, score };
}

} // namespace

TEST(Checkup, Headline)
{
    const struct {
        QList<CheckupStatus> findings;
        const char *headline;
    } cases[] = {
        { {}, "Your computer is in good shape." },
        { { CheckupStatus::attention, CheckupStatus::note, CheckupStatus::note, CheckupStatus::note },
          "One thing needs your attention." },
        { { CheckupStatus::attention, CheckupStatus::good, CheckupStatus::attention },
          "2 things need your attention." },
        { { CheckupStatus::note }, "Your computer is fine. One thing is worth a look." },
        { { CheckupStatus::note, CheckupStatus::note, CheckupStatus::unknown },
          "Your computer is fine. 3 things are worth a look." },
        { { CheckupStatus::good, CheckupStatus::good }, "Your computer is fine. 2 things are worth a look." },
    };
    for (const auto &c : cases) {
        MacCheckup checkup;
        for (CheckupStatus status : c.findings)
            checkup.findings.append(finding(status));
        EXPECT_EQ(checkup.headline(), QString::fromUtf8(c.headline));
    }
}

TEST(Checkup, ScoreAndGrade)
{
    const auto part = [](int points) { return CheckupScore::Part { CheckupArea::storage, points, 20, {} }; };
    const struct {
        QList<CheckupScore::Part> parts;
        int value;
    } scores[] = {
        { {}, 100 },
        { { part(30), part(45), part(40) }, 0 },
        { { part(10), part(5) }, 85 },
        { { part(-10) }, 100 },
        { { part(-10), part(25) }, 85 },
    };
    for (const auto &c : scores)
        EXPECT_EQ(CheckupScore::fromParts(c.parts).value, c.value);

    const struct {
        int value;
        HealthScore::Grade grade;
    } grades[] = {
        { 90, HealthScore::Grade::excellent }, { 89, HealthScore::Grade::good },
        { 75, HealthScore::Grade::good },      { 74, HealthScore::Grade::fair },
        { 50, HealthScore::Grade::fair },      { 49, HealthScore::Grade::poor },
    };
    for (const auto &c : grades)
        EXPECT_EQ((CheckupScore { c.value, {} }.grade()), c.grade) << c.value;

    int most = 0;
    for (const auto &[area, points] : CheckupScore::scoredAreas())
        most += points;
    // The areas together are worth exactly 100, so a checkup that loses everything comes to 0
    // without being cut off. A new area has to take its points from the others.
    EXPECT_EQ(most, 100);
}

TEST(Checkup, StatusIsOrderedAndWrittenAsItsNumber)
{
    // The order runs by urgency, with unknown above good. As the number is also the stored form,
    // inserting a status in the middle would change the meaning of records already written.
    EXPECT_GT(CheckupStatus::attention, CheckupStatus::note);
    EXPECT_GT(CheckupStatus::note, CheckupStatus::unknown);
    EXPECT_GT(CheckupStatus::unknown, CheckupStatus::good);
    const struct {
        CheckupStatus status;
        const char *json;
    } cases[] = { { CheckupStatus::good, "0" },
                  { CheckupStatus::unknown, "1" },
                  { CheckupStatus::note, "2" },
                  { CheckupStatus::attention, "3" } };
    for (const auto &c : cases) {
        EXPECT_EQ(*json::encode(c.status), QByteArray(c.json));
        EXPECT_EQ(*json::decode<CheckupStatus>(c.json), c.status);
    }
    EXPECT_FALSE(reads<CheckupStatus>("\"attention\""));
    // One past the highest number is refused, not read as the nearest status.
    EXPECT_FALSE(reads<CheckupStatus>("4"));
    // Inside a record too.
    QByteArray text;
    // The returned finding is ignored here; the call is made for the text it leaves behind.
    roundTrip(finding(CheckupStatus::note), &text);
    EXPECT_TRUE(text.contains("\"status\":2")) << text.constData();
}

TEST(Checkup, ActionsLabelsSymbolsAndJson)
{
    const struct {
        CheckupAction action;
        const char *label;
        const char *symbol;
        const char *json;
    } cases[] = {
        { checkup::OpenSettings { QStringLiteral("x-apple.systempreferences:com.apple.preference.security"),
                                  QStringLiteral("Disk Encryption Settings") },
          "Open Disk Encryption Settings", "gearshape",
          R"({"openSettings":{"address":"x-apple.systempreferences:com.apple.preference.security",)"
          R"("pane":"Disk Encryption Settings"}})" },
        { checkup::Quit { 42, QStringLiteral("Safari") }, "Quit Safari", "xmark.circle",
          R"({"quit":{"name":"Safari","pid":42}})" },
        { checkup::Reveal { QStringLiteral("/tmp/x") }, "Show in File Manager", "folder",
          R"({"reveal":{"path":"/tmp/x"}})" },
        { checkup::Restart {}, "Restart\u2026", "restart", R"({"restart":{}})" },
        { checkup::TurnOffLaunchAgent { QStringLiteral("/a.plist"), QStringLiteral("A") }, "Turn Off\u2026",
          "power", R"({"turnOffLaunchAgent":{"name":"A","path":"/a.plist"}})" },
        { checkup::CleanUp {}, "Clean Up", "sparkles", R"({"cleanUp":{}})" },
        { checkup::ShowStorage {}, "Show Storage", "internaldrive", R"({"showStorage":{}})" },
        { checkup::ShowActivity { ActivityTab::agents }, "Show Agents", "chart.bar.xaxis",
          R"({"showActivity":{"_0":"agents"}})" },
        { checkup::BalanceLoad {}, "Balance the Load", "scalemass", R"({"balanceLoad":{}})" },
    };
    for (const auto &c : cases) {
        // The labels contain an ellipsis and need UTF-8, while the symbol names are plain Latin-1.
        EXPECT_EQ(label(c.action), QString::fromUtf8(c.label));
        EXPECT_EQ(symbol(c.action), QLatin1String(c.symbol));
        EXPECT_EQ(*json::encode(c.action), QByteArray(c.json));
        EXPECT_EQ(*json::decode<CheckupAction>(c.json), c.action) << c.json;
    }
    // Exactly one key is allowed: with two the case would be ambiguous, and with none there is no
    // case. An unknown tab name refuses the action too.
    EXPECT_FALSE(reads<CheckupAction>(R"({"restart":{},"cleanUp":{}})"));
    EXPECT_FALSE(reads<CheckupAction>(R"({})"));
    EXPECT_FALSE(reads<CheckupAction>(R"({"showActivity":{"_0":"gpu"}})"));
    // Neither action has fields, so the hashes can differ only through the case itself.
    EXPECT_NE(hashValue(CheckupAction { checkup::CleanUp {} }),
              hashValue(CheckupAction { checkup::ShowStorage {} }));
}

TEST(Checkup, RecordsRoundTrip)
{
    const MacCheckup checkup = fullCheckup();
    EXPECT_EQ(roundTrip(checkup), checkup);
    EXPECT_EQ(checkup.section(CheckupArea::startup), checkup.sections.first());
    // An area without a section gives an empty result, although backups does appear among the
    // score's parts.
    EXPECT_FALSE(checkup.section(CheckupArea::backups));

    QByteArray text;
    const CheckupReading reading = checkup.sections.first().readings.first();
    EXPECT_EQ(roundTrip(reading, &text), reading);
    // A reading may lack its reason and leaves the key out, but a finding may not: with "why"
    // renamed below, it is refused.
    EXPECT_FALSE(text.contains("\"why\"") || text.contains("\"action\""));
    QByteArray findingText = *json::encode(finding(CheckupStatus::note));
    EXPECT_FALSE(reads<CheckupFinding>(findingText.replace("\"why\"", "\"whyNot\"")));
}

TEST(Checkup, HistoryPointsForm)
{
    const QList<CheckupPoint> history = {
        { at(0), 80, { { QStringLiteral("memory"), 5 }, { QStringLiteral("storage"), 15 } } },
        { at(3600).addMSecs(250), 95, { { QStringLiteral("backups"), 5 } } },
    };
    QByteArray text;
    EXPECT_EQ(roundTrip(history, &text), history);
    const QJsonArray array = QJsonDocument::fromJson(text).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject first = array.first().toObject();
    // Dates are stored as a number of seconds, and the exact value fixes the starting point they
    // are counted from. The second is 3600.25 higher, with the milliseconds as a fraction.
    EXPECT_EQ(first.value(QStringLiteral("date")).toDouble(), 795182400.0);
    EXPECT_EQ(array.last().toObject().value(QStringLiteral("date")).toDouble(), 795186000.25);
    EXPECT_EQ(first.value(QStringLiteral("parts")).toObject().value(QStringLiteral("storage")).toInt(), 15);
    // Points have to be numbers; the text "5" is not converted and refuses the whole history
    // point.
    EXPECT_FALSE(reads<CheckupPoint>(R"({"date":1,"value":80,"parts":{"memory":"5"}})"));
}
