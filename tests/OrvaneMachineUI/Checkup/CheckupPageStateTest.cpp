// What the Checkup page shows of its model: the heading line, the findings phrase and important count,
// the grades' colours, the status looks, and where the sheet's acts go.
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"

#include "CheckupTestFakes.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneSpec/Health/HealthScore.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// A stub provider hands a prepared checkup to a real CheckupModel, and a CheckupPageState over
// that model is asked what it would show. The first test calls only static functions for words and
// colours, so it needs no model. The second connects callbacks that record acts, reads the checkup
// once, then opens areas and performs items, readings and findings. Its steps build on one
// another: the recorded lists are not cleared between them, so an expected size also counts
// earlier acts.
class OneCheckup : public CheckupProviding {
public:
    MacCheckup checkupValue;
    QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot>) override
    {
        // The const view makes the result a copy, so the member keeps its value for a later read.
        co_return std::as_const(checkupValue);
    }
    QCoro::Task<QList<CheckupPoint>> history() override { co_return QList<CheckupPoint>(); }
    QCoro::Task<void> forgetSlowChecks() override { co_return; }
};

TEST(CheckupPageStateTest, WordsAndLooks)
{
    // None, one and many each have their own wording; 1200 also shows that the number gets no
    // thousands separator.
    const std::pair<qsizetype, QString> phrases[] = { { 0, "Nothing needs your attention" },
                                                      { 1, "1 thing to look at" },
                                                      { 1200, "1200 things to look at" } };
    for (const auto &[count, phrase] : phrases)
        EXPECT_EQ(CheckupPageState::findingsPhraseOf(count), phrase);

    // Pairs on either side of each boundary pin the lowest score of a colour: 90 is still green
    // and 89 mint, 75 mint and 74 yellow, 50 yellow and 49 orange.
    const std::pair<int, QString> grades[]
        = { { 100, "green" }, { 90, "green" },  { 89, "mint" },   { 75, "mint" },
            { 74, "yellow" }, { 50, "yellow" }, { 49, "orange" }, { 0, "orange" } };
    for (const auto &[value, color] : grades)
        EXPECT_EQ(CheckupPageState::gradeColor(value), color) << value;
    EXPECT_EQ(HealthScore::title(HealthScore::gradeOf(89)), QStringLiteral("Good"));

    const QVariantMap unknown = CheckupPageState::statusLook(CheckupStatus::unknown);
    EXPECT_EQ(unknown.value("symbol").toString(), QStringLiteral("questionmark.circle"));
    EXPECT_EQ(unknown.value("color").toString(), QStringLiteral("gray"));
    EXPECT_EQ(unknown.value("word").toString(), QStringLiteral("Not readable"));
    EXPECT_EQ(CheckupPageState::statusLook(CheckupStatus::attention).value("color").toString(),
              QStringLiteral("orange"));
}

TEST(CheckupPageStateTest, FollowsTheCheckupAndSendsActsOut)
{
    OneCheckup checkups;
    CheckupSection memory;
    memory.area = CheckupArea::memory;
    memory.readings = { CheckupReading { "r", "Pressure", "Normal", "m", std::nullopt, CheckupStatus::good,
                                         "s", checkup::Reveal { "/tmp/x" } } };
    memory.listTitle = QStringLiteral("Startup items");
    // The order matters, as performItem takes an index: 0 reveals a file, 1 quits a process.
    memory.items = { CheckupItem { "a", "Agent", "d", std::nullopt, CheckupStatus::note, "/tmp/a",
                                   checkup::Reveal { "/tmp/a" } },
                     CheckupItem { "b", "Other", "d", std::nullopt, CheckupStatus::note, std::nullopt,
                                   checkup::Quit { 7, "x" } } };
    checkups.checkupValue.sections = { memory };
    // Two findings of which one is only a note, so the phrase counts 2 while the important count
    // is 1.
    checkups.checkupValue.findings = {
        CheckupFinding { "f1", CheckupArea::memory, CheckupStatus::attention, "T", "D", "W",
                         checkup::CleanUp {} },
        CheckupFinding { "f2", CheckupArea::updates, CheckupStatus::note, "U", "D", "W", std::nullopt },
    };
    testing::SilentActivity activity;
    testing::NoDesktopApps apps;
    CheckupModel model(checkups, activity, [] { return std::optional<VitalsSnapshot>(); }, {});
    QList<QString> performed;
    QStringList revealed;
    // The first callback records an act by its label and the third a revealed path; the second is
    // left empty.
    model.setActions({ [&](const CheckupAction &a) { performed.append(label(a)); },
                       {},
                       [&](const QString &path) { revealed.append(path); } });
    CheckupPageState state(model, apps, QLocale(QLocale::English, QLocale::UnitedStates));

    EXPECT_FALSE(state.hasCheckup());
    EXPECT_EQ(state.headingLine(), QStringLiteral("Looking over this computer…"));
    EXPECT_TRUE(state.readLine().isEmpty());
    // Waits until the coroutine has ended; the state built earlier follows the model without being
    // made again.
    QCoro::waitFor(model.readCheckup());
    EXPECT_TRUE(state.hasCheckup());
    EXPECT_EQ(state.headingLine(), model.checkup()->headline());
    EXPECT_EQ(state.findingsPhrase(), QStringLiteral("2 things to look at"));
    EXPECT_EQ(state.importantCount(), 1);
    // No app is installed, not even a settings app: no app's icon, but each finding's area's symbol.
    EXPECT_EQ(state.findings()[0].toMap().value("icon").toString(), QString());
    EXPECT_EQ(state.findings()[0].toMap().value("symbol").toString(), QStringLiteral("memorychip"));
    EXPECT_EQ(state.findings()[1].toMap().value("symbol").toString(), QStringLiteral("arrow.down.circle"));
    EXPECT_TRUE(state.readLine().startsWith(QStringLiteral("Read ")));

    state.openArea(QStringLiteral("memory"));
    EXPECT_EQ(state.sheet().value("listTitle").toString(), QStringLiteral("Startup items"));
    state.performItem(0);
    EXPECT_EQ(revealed, QStringList { "/tmp/a" });
    EXPECT_TRUE(model.area()) << "showing a file leaves the sheet open";
    state.performItem(1);
    EXPECT_FALSE(model.area()) << "any other act closes the sheet first";
    // The quit above closed the sheet, so the area is opened again before one of its readings is
    // performed.
    state.openArea(QStringLiteral("memory"));
    state.performReading(0);
    // The two are item 1's quit and this reveal; item 0's reveal went to the path callback and is
    // not counted here.
    EXPECT_EQ(performed.size(), 2) << "a reading's reveal is performed like any act";
    EXPECT_FALSE(model.area());
    state.performFinding(1);
    EXPECT_EQ(performed.size(), 2) << "a finding without an action does nothing";
    state.performFinding(0);
    EXPECT_EQ(performed.last(), QStringLiteral("Clean Up"));
    state.openArea(QStringLiteral("battery"));
    EXPECT_TRUE(state.sheet().isEmpty()) << "an area without a section has no sheet";

    // Starting from a known closed state, the toggle must open the findings whatever the model's
    // default is.
    model.setFindingsOpen(false);
    state.toggleFindings();
    EXPECT_TRUE(model.findingsOpen());
}

} // namespace
} // namespace orvane::machineui
