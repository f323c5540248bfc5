// How the application speaks of the computer's settings (the check of a requested value and the
// sentences) and the put-back of a run's changes to the computer.
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/Health/HealthScore.h"
#include "OrvaneSpec/Health/LoadPlan.h"
#include "OrvaneSpec/Health/VitalsSnapshotJson.h"
#include "OrvaneSpec/HealthServices/MacControl.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Web/WebServices.h"
#include "OrvaneTools/Catalogue/ToolCatalog.h"
#include "OrvaneTools/MacTools/ActTools.h"
#include "OrvaneTools/MacTools/AwakeTools.h"
#include "OrvaneTools/MacTools/BalanceLoadTool.h"
#include "OrvaneTools/MacTools/ChangeSettingTool.h"
#include "OrvaneTools/MacTools/EmptyTrashTool.h"
#include "OrvaneTools/MacTools/LoadWords.h"
#include "OrvaneTools/MacTools/MacStatusTool.h"
#include "OrvaneTools/MacTools/QuitIdleAppsTool.h"
#include "OrvaneTools/MacTools/SettingWords.h"
#include "OrvaneTools/MacTools/SettingsPaneTool.h"
#include "OrvaneTools/MacTools/SystemUndo.h"
#include "OrvaneTools/Web/PlaceTools.h"
#include "OrvaneTools/Web/WebTools.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"
#include "Platform/UserFolders.h"
#include "tests/Support/FakeWorkspace.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/ScopedUserHome.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QMap>

#include <array>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;
using orvane::testing::HomeBuilder;
using orvane::testing::UnprivilegedResult;

namespace {

// A computer whose settings live in a map; a change shows in readings only after `settleReadings`
// readings, as a desktop that takes a moment.
class MapMac final : public MacControl {
public:
    // What a reading answers. A setting missing from the map reads as nothing, which is how the
    // tests stand for a value the computer can't tell. change() doesn't insert here: a new value
    // arrives through setting(), once enough readings have gone by.
    QMap<MacSetting, SettingValue> settings;
    // While this is set, change() answers with it before noting anything, so `changes` holds
    // accepted requests alone.
    std::optional<MacControlFailure> refusal;
    // Copied into m_pendingReadings at each change, so altering it later leaves a change that is
    // already pending on its old count. With 0 the first reading after the change shows the new
    // value; with 3 the first three still show the old one and the fourth shows the new.
    int settleReadings = 0;
    // Counts the calls of setting() for any setting, those that answer nothing included. Tests set
    // it to 0 or compare it with an earlier count to see how often a tool looked.
    int readings = 0;
    std::optional<SettingValue> takenInstead; // what a change shows in place of the value asked
    // The accepted requests in order, with the value that was asked for, even where `takenInstead`
    // makes the readings show another. A put-back asked for by a tool lands here as a further
    // entry.
    QList<std::pair<MacSetting, SettingValue>> changes;
    bool changeForgets = false; // a change after which the setting reads nothing
    // The hold in force, or none when the computer sleeps as usual. keepAwake() replaces it and
    // stopKeepingAwake() clears it, unless `stopIgnored` is set; tests also assign it directly to
    // start from a given state.
    std::optional<AwakeState> awake;
    // Makes keepAwake() fail after the request has been noted, so `requests` grows by one even
    // then while `awake` stays as it was.
    bool awakeRefused = false;
    QList<AwakeRequest> requests;
    QStringList browserNames { "Firefox", "Safari" };
    // Has to be set before keepAwake() makes a hold, since it is dereferenced there for the hold's
    // start. The MacToolsTest fixture sets it in its constructor; the ToolCatalog tests leave it
    // null, as none of their calls may get as far as a hold.
    std::shared_ptr<Clock> clock;

    // (Members are returned as copies: g++ 12 moves from a member named in co_return.)
    QCoro::Task<std::optional<AwakeState>> awakeState() override
    {
        // The hold itself stays in `awake`, so keepAwake() can succeed and the reading after it
        // still find nothing: the case of a request that was accepted but didn't take.
        if (awakeHidden)
            co_return std::nullopt;
        co_return std::optional<AwakeState>(awake);
    }
    // With `stopIgnored` set this ends normally and the hold remains, so a caller learns of it
    // only by reading the state again.
    QCoro::Task<void> stopKeepingAwake() override
    {
        if (!stopIgnored)
            awake.reset();
        co_return;
    }
    bool awakeHidden = false; // a hold the system does not list
    bool stopIgnored = false;
    LatestValueStream<std::optional<AwakeState>> awakeStates() override { return m_channel.subscribe(awake); }
    // Each reading counts down a change that is pending for the same setting and, once the count
    // falls below zero, moves its value into the map before answering. A value therefore settles
    // by being read, not by time passing: moving the clock alone changes nothing here.
    QCoro::Task<std::optional<SettingValue>> setting(MacSetting setting) override
    {
        ++readings;
        // The order of the conditions matters: the count goes down only when a change is pending
        // and is for this very setting, so reading the volume doesn't bring a pending Wi-Fi change
        // nearer. A count of 0 drops to -1 at the first reading and the value shows at once.
        if (m_pending && m_pending->first == setting && --m_pendingReadings < 0) {
            settings.insert(m_pending->first, m_pending->second);
            m_pending.reset();
        }
        // Looked up before value(), which would give a default SettingValue for a missing key and
        // so turn "can't be read" into a reading.
        if (!settings.contains(setting))
            co_return std::nullopt;
        co_return settings.value(setting);
    }
    // Holds one pending change at a time: a second change made before the first has settled
    // replaces it, and the first then never shows in a reading.
    QCoro::Task<Outcome> change(MacSetting setting, SettingValue value) override
    {
        if (refusal)
            co_return unexpected(*refusal);
        changes << std::pair(setting, value);
        // Returns success without making the new value pending, so with no earlier change waiting
        // the setting goes on reading nothing.
        if (changeForgets) {
            settings.remove(setting);
            co_return Done {};
        }
        // `takenInstead` is looked at when the change is asked for, not when it settles, so
        // resetting it afterwards doesn't alter a value already pending. It applies to put-backs
        // too, as they come through this same method.
        m_pending = std::pair(setting, takenInstead.value_or(value));
        m_pendingReadings = settleReadings;
        co_return Done {};
    }
    // Notes the act before looking at `actRefusal`, the other way round from change(): `acts`
    // therefore lists refused acts as well.
    QCoro::Task<Outcome> perform(MacAct act) override
    {
        acts << act;
        if (actRefusal)
            co_return unexpected(*actRefusal);
        co_return Done {};
    }
    // Makes the hold from the request and the clock's present time, replacing the one before. A
    // download named in the request isn't carried into the state; the tests of those words build
    // their AwakeState by hand.
    QCoro::Task<Expected<AwakeState, MacControlFailure>> keepAwake(AwakeRequest request) override
    {
        requests << request;
        if (awakeRefused)
            co_return unexpected(MacControlFailure {});
        AwakeState state;
        state.since = clock->wallNow();
        // Minutes may be fractional, so they are multiplied as a floating-point number and then
        // cut to whole milliseconds: 30.0 gives 1,800,000 ms. Without minutes `until` stays empty,
        // which is a hold with no set end.
        if (request.minutes)
            state.until = state.since.addMSecs(qint64(*request.minutes * 60'000));
        state.display = request.display;
        awake = state;
        co_return state;
    }
    // The readings in turn, the last one repeated.
    QCoro::Task<std::optional<TrashContents>> trashContents() override
    {
        // takeFirst() and first() both need an item, so an empty list is answered here, as a Trash
        // whose contents can't be read.
        if (trashReadings.isEmpty())
            co_return std::nullopt;
        co_return trashReadings.size() > 1 ? trashReadings.takeFirst() : trashReadings.first();
    }
    // Leaves `trashReadings` alone: a test writes the counts before and after the emptying itself,
    // so it can have items stay behind although this answers success. `emptied` goes up for a
    // refused attempt too.
    QCoro::Task<Outcome> emptyTrash() override
    {
        ++emptied;
        if (actRefusal)
            co_return unexpected(*actRefusal);
        co_return Done {};
    }
    // Each count is used up as it is read, by plan() as much as by run(), so a test lists one for
    // each look at the Trash and lets the last one serve all later looks.
    QList<std::optional<TrashContents>> trashReadings;
    int emptied = 0;
    QCoro::Task<QStringList> browsers() override { co_return QStringList(browserNames); }
    QCoro::Task<std::optional<bool>> screenLockSettings() override { co_return std::nullopt; }
    // The answers in turn, the last one repeated; none for the power acts.
    QCoro::Task<std::optional<bool>> screenState(MacAct act) override
    {
        // Counted before the check for power acts, so a look at a power act shows in the count
        // although it gets no answer.
        ++screenReadings;
        if (isPower(act) || screenAnswers.isEmpty())
            co_return std::nullopt;
        co_return screenAnswers.size() > 1 ? screenAnswers.takeFirst() : screenAnswers.first();
    }
    QList<MacAct> acts;
    // Shared by perform() and emptyTrash(); change() has its own `refusal`, so a test can have
    // settings work while acts fail.
    std::optional<MacControlFailure> actRefusal;
    QList<std::optional<bool>> screenAnswers;
    int screenReadings = 0;

private:
    // The last accepted change that no reading has shown yet, with the value it will show, which
    // is `takenInstead` where that was set.
    std::optional<std::pair<MacSetting, SettingValue>> m_pending;
    // How many more readings of the pending setting still show the old value. It passes below zero
    // at the reading that puts the new value into `settings`.
    int m_pendingReadings = 0;
    LatestValueChannel<std::optional<AwakeState>> m_channel;
};

// Processes by key: whether each answers the move back, and where it is afterwards.
class MapProcesses final : public ProcessControl {
public:
    // The two members are independent: `refusal` decides what setBackground() answers, and
    // `inBackgroundAfter` what isInBackground() reads. { {}, true } is thus a process that accepts
    // the move back and yet stays in the background.
    struct Task {
        std::optional<ProcessControlFailure> refusal;
        std::optional<bool> inBackgroundAfter; // none: it has ended
    };
    // The key is made of the process number and its start, written "1:10" for process 1 started at
    // 10, so a number used again by a later process is a different entry.
    QMap<QString, Task> tasks;

    QCoro::Task<std::optional<LoadReading>> readLoad(double) override { co_return std::nullopt; }
    // A key missing from the map gives a default Task, whose empty `inBackgroundAfter` reads as a
    // process that has ended.
    QCoro::Task<std::optional<bool>> isInBackground(qint32 pid, quint64 started) override
    {
        co_return tasks.value(processKey(pid, started)).inBackgroundAfter;
    }
    QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32 pid, quint64 started,
                                                                     bool) override
    {
        // The fallback Task refuses with gone(), so a process the test didn't list counts as
        // ended. A default Task would accept the move instead.
        const Task task = tasks.value(processKey(pid, started), Task { ProcessControlFailure::gone(), {} });
        if (task.refusal)
            co_return unexpected(*task.refusal);
        co_return Done {};
    }
    QCoro::Task<bool> quitApp(LoadApp) override { co_return true; }
};

// Wraps a payload as the undo step a tool would have recorded. Passing another domain, such as
// "files", gives a step whose payload is well formed but which isn't SystemUndo's to replay.
UndoStep systemStep(JSONValue payload, QString domain = QStringLiteral("system"))
{
    return undo::Domain { DomainUndo { std::move(domain), QStringLiteral("a change"), std::move(payload) } };
}

// The form in which a setting's earlier value is recorded, such as {"setting": "volume", "value":
// 30}. One test compares it with the step ChangeSettingTool records and then hands that step to
// SystemUndo, so both sides have to keep these two names.
JSONValue settingPayload(const char *setting, JSONValue value)
{
    return JSONValue::fromPairs({ { "setting", setting }, { "value", std::move(value) } });
}

// The tools under test share one MapMac and one ManualClock. That clock stands still until a test
// advances it, so a call that waits between readings has to be driven by a loop that moves the
// clock; QCoro::waitFor() by itself suits calls that end without such a wait.
class MacToolsTest : public ::testing::Test {
protected:
    // `clock` and `mac` are already built by their initializers when this body runs. Without this
    // line keepAwake() would have no clock to take a hold's start from.
    MacToolsTest() { mac->clock = clock; }

    // Passes the test home as the folder that relative paths and "~" start from, which is why
    // "Pictures/sea.jpg" and "~/Pictures/./sea.jpg" come out as the same full path.
    Expected<SettingValue, ToolFailure> requested(MacSetting setting, const QString &text,
                                                  std::optional<SettingValue> current = std::nullopt)
    {
        return QCoro::waitFor(requestedSettingValue(setting, text, std::move(current), *mac, home.root()));
    }

    HomeBuilder home;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MapMac> mac = std::make_shared<MapMac>();
};

// Runs texts as a person or a model might write them through requestedSettingValue(). A case with
// a `value` has to give exactly that value; one without has to be refused with the same kind and
// the whole message, since that message is what gets shown.
TEST_F(MacToolsTest, ARequestedTextBecomesAValueOfTheSettingsKind)
{
    // Puts in place what the path cases name: a picture, a file that isn't one, and a folder.
    // "Gone" isn't made, because its case needs a folder that is missing.
    home.file("Pictures/sea.jpg", 10).file("notes.txt", 10).folder("Shots");
    const auto level = [](double l) { return std::optional(SettingValue::level(l)); };
    // `current` is the setting's present value, which matters to relative steps alone. `kind` and
    // `message` are compared only when `value` is empty.
    struct Case {
        MacSetting setting;
        const char *text;
        std::optional<SettingValue> current;
        std::optional<SettingValue> value; // none: refused
        ToolFailure::Kind kind = ToolFailure::Kind::invalid;
        QString message = {};
    };
    // A sign makes a step from the present value, held to 0 to 100: +10 from 95 gives 100 and -200
    // gives 0. Steps are rounded, 40 and +2.5 making 43, while a plain 40.5 is kept as it is. A
    // percent sign makes it a level again, so "+10%" is 10 and not 95 plus something. "nan" and
    // "1e1" are refused although number parsers commonly take them.
    const Case cases[] = {
        { MacSetting::appearance, "DaRk", {}, SettingValue::text("dark") },
        { MacSetting::appearance,
          "dim",
          {},
          {},
          ToolFailure::Kind::invalid,
          "Orvane sets the appearance to Dark or Light, not dim." },
        { MacSetting::volume, "+10", level(95), SettingValue::level(100) },
        { MacSetting::volume, "-200", level(95), SettingValue::level(0) },
        { MacSetting::volume, "+2.5", level(40), SettingValue::level(43) },
        { MacSetting::volume,
          "+10",
          {},
          {},
          ToolFailure::Kind::precondition,
          "The volume can't be read, so it can't be turned up or down from where it is." },
        { MacSetting::volume, "+10%", level(95), SettingValue::level(10) },
        { MacSetting::volume, "40%", {}, SettingValue::level(40) },
        { MacSetting::volume, "40.5", {}, SettingValue::level(40.5) },
        { MacSetting::volume,
          "150",
          {},
          {},
          ToolFailure::Kind::invalid,
          "The volume is a level from 0 to 100, not 150." },
        { MacSetting::volume,
          "nan",
          {},
          {},
          ToolFailure::Kind::invalid,
          "The volume is a level from 0 to 100, not nan." },
        { MacSetting::dockSize,
          "1e1",
          {},
          {},
          ToolFailure::Kind::invalid,
          "The dock size is a level from 0 to 100, not 1e1." },
        { MacSetting::wallpaper, "Pictures/sea.jpg", {}, SettingValue::text(home.path("Pictures/sea.jpg")) },
        { MacSetting::wallpaper,
          "~/Pictures/./sea.jpg",
          {},
          SettingValue::text(home.path("Pictures/sea.jpg")) },
        { MacSetting::wallpaper,
          "Pictures",
          {},
          {},
          ToolFailure::Kind::notFound,
          "Pictures isn't there anymore, so it can't be the wallpaper." },
        { MacSetting::wallpaper,
          "notes.txt",
          {},
          {},
          ToolFailure::Kind::invalid,
          "notes.txt isn't a picture, so it can't be the wallpaper." },
        { MacSetting::dockPosition, "Left", {}, SettingValue::text("left") },
        { MacSetting::dockPosition,
          "top",
          {},
          {},
          ToolFailure::Kind::invalid,
          "The Dock sits on the left, the bottom or the right, not top." },
        { MacSetting::screenshotFolder, "Shots", {}, SettingValue::text(home.path("Shots")) },
        { MacSetting::screenshotFolder,
          "~/Gone",
          {},
          {},
          ToolFailure::Kind::notFound,
          "There's no folder at " + home.path("Gone") + ", so screenshots can't be saved there." },
        { MacSetting::screenshotFormat, "JPEG", {}, SettingValue::text("jpg") },
        { MacSetting::screenshotFormat,
          "BMP",
          {},
          {},
          ToolFailure::Kind::invalid,
          "Screenshots can be saved as PNG, JPEG, HEIC, PDF, TIFF or GIF, not BMP." },
        { MacSetting::defaultBrowser, "safari", {}, SettingValue::text("Safari") },
        { MacSetting::defaultBrowser,
          "Opera",
          {},
          {},
          ToolFailure::Kind::notFound,
          "Opera isn't a browser on this computer. The browsers here are Firefox and Safari." },
        { MacSetting::hiddenFiles, "Yes", {}, SettingValue::flag(true) },
        { MacSetting::wifi, "ON", {}, SettingValue::flag(true) },
        { MacSetting::muted, "off", {}, SettingValue::flag(false) },
        { MacSetting::muted, "maybe", {}, {}, ToolFailure::Kind::invalid, "Sound is on or off, not maybe." },
    };
    for (const Case &c : cases) {
        // Names the setting and the text in a failure's message; the checks below are the same
        // lines for each case and would not tell which one failed.
        SCOPED_TRACE(toString(c.setting).toStdString() + " " + c.text);
        const auto value = requested(c.setting, QString::fromUtf8(c.text), c.current);
        if (c.value) {
            // An assertion, not an expectation, because the next line dereferences the value.
            ASSERT_TRUE(value) << value.error().message.toStdString();
            EXPECT_EQ(*value, *c.value);
        } else {
            // Stops here if a value came back, as there would then be no error for the next line
            // to compare.
            ASSERT_FALSE(value);
            EXPECT_EQ(value.error(), (ToolFailure { c.kind, c.message }))
                << value.error().message.toStdString();
        }
    }
}

// The last argument of settingChangeSentence() picks the form: false for a change still to be made
// ("Mute the sound"), true for one that has been made ("Muted the sound"). Plans use the first and
// results the second, so the two have to stay in step.
TEST_F(MacToolsTest, SentencesOfAChangeItsStateAndItsPutBack)
{
    using S = MacSetting;
    const auto flag = SettingValue::flag;
    const auto level = SettingValue::level;
    const auto text = SettingValue::text;
    EXPECT_EQ(settingChangeSentence(S::muted, flag(true), false), "Mute the sound");
    EXPECT_EQ(settingChangeSentence(S::muted, flag(true), true), "Muted the sound");
    EXPECT_EQ(settingChangeSentence(S::appearance, text("Dark"), true), "Switched to Light Mode");
    // Levels are spoken as whole percentages and a half goes up: 49.5 is said as 50%.
    EXPECT_EQ(settingChangeSentence(S::volume, level(49.5), false), "Set the volume to 50%");
    // A value of a kind the setting doesn't take still gets a sentence, in a general form, so odd
    // input can't leave a change without words.
    EXPECT_EQ(settingChangeSentence(S::volume, flag(true), false), "Set volume to On");
    EXPECT_EQ(settingChangeSentence(S::wifi, flag(false), true), "Turned off Wi-Fi");
    EXPECT_EQ(settingChangeSentence(S::hiddenFiles, flag(false), true),
              "Hid hidden files in the file manager");
    EXPECT_EQ(settingChangeSentence(S::dockPosition, text("left"), true), "Moved the Dock to the left");
    EXPECT_EQ(settingChangeSentence(S::wallpaper, text("/p/sea.jpg"), false), "Set sea.jpg as the wallpaper");
    EXPECT_EQ(settingChangeSentence(S::screenshotFormat, text("jpg"), true), "Saved screenshots as JPEG");

    EXPECT_EQ(settingNowSentence(S::volume, level(40), level(25)), "The volume is at 40% now. It was 25%.");
    EXPECT_EQ(settingNowSentence(S::volume, level(40), std::nullopt), "The volume is at 40% now.");
    // Turning Wi-Fi off adds how to turn it back on, also when the earlier value isn't known. The
    // other settings here have no such addition.
    EXPECT_EQ(settingNowSentence(S::wifi, flag(false), std::nullopt),
              "Wi-Fi is off now. Say \u201Cturn on Wi-Fi\u201D to turn it back on.");
    EXPECT_EQ(settingNowSentence(S::muted, text("x"), std::nullopt), "Sound is x now.");

    // These sentences come from the "now" ones, with the ending changed where there is one to
    // change. For the hidden files there is none, so that sentence is expected without "already".
    EXPECT_EQ(settingAlreadySentence(S::wifi, flag(true)), "Wi-Fi is on already.");
    EXPECT_EQ(settingAlreadySentence(S::wifi, flag(false)),
              "Wi-Fi is off already. Say \u201Cturn on Wi-Fi\u201D to turn it back on.");
    EXPECT_EQ(settingAlreadySentence(S::hiddenFiles, flag(false)),
              "The file manager hides hidden files again.");
    EXPECT_EQ(settingAlreadySentence(S::volume, level(30)), "The volume is already at 30%.");
    // Only " now." gives way to " already.": the Dock's "now:" stays.
    EXPECT_EQ(settingAlreadySentence(S::dockHides, flag(true)),
              settingNowSentence(S::dockHides, flag(true), {}));

    // The summary is the label of an undo step or a finished put-back, and settingBackSentence()
    // further down is the full sentence about the same thing, so each setting needs both.
    EXPECT_EQ(settingPutBackSummary(S::volume, level(30)), "Put the volume back to 30%");
    EXPECT_EQ(settingPutBackSummary(S::dockSize, level(30)), "Put the dock size back to 30%");
    EXPECT_EQ(settingPutBackSummary(S::wifi, flag(false)), "Turned Wi-Fi back off");
    EXPECT_EQ(settingPutBackSummary(S::screenshotFormat, flag(true)), "Screenshots are saved as On again");
    EXPECT_EQ(settingBackSentence(S::dockSize, level(29.5)), "The Dock's size is back at 30%.");
    EXPECT_EQ(settingBackSentence(S::wifi, level(3)), "Wi-Fi is back to 3.");

    // The words keep the percentage while `level` and `beforeLevel` are shares from 0 to 1: 40
    // becomes 0.4 and 25 becomes 0.25.
    const auto row = settingsRow(S::volume, level(40), level(25));
    EXPECT_EQ(row.now, "40%");
    EXPECT_EQ(row.before, "25%");
    EXPECT_EQ(row.level, 0.4);
    EXPECT_EQ(row.beforeLevel, 0.25);
    // A setting whose value is a file gives its path in `file` and has no `level`. An unknown
    // earlier value leaves `before` empty instead of a placeholder text.
    const auto picture = settingsRow(S::wallpaper, text("/p/sea.jpg"), std::nullopt);
    EXPECT_EQ(picture.file, "/p/sea.jpg");
    EXPECT_EQ(picture.before, std::nullopt);
    EXPECT_EQ(picture.level, std::nullopt);
}

// Replays four steps of which SystemUndo can do two. The last change of a run has to be undone
// first, so Wi-Fi, recorded after the volume, is expected ahead of it in the report.
TEST_F(MacToolsTest, PutsSettingsBackLastFirstAndOnlyWhatReadsBack)
{
    mac->settleReadings = 6; // reads back only after about a second of readings
    SystemUndo undo(mac, nullptr, clock);
    // The last two are steps this domain can't replay: a file move, and a setting recorded under
    // "files". The latter has a payload that would otherwise work, so taking it by its payload
    // alone would set the volume to 1.
    const QList<UndoStep> steps { systemStep(settingPayload("volume", 30)),
                                  systemStep(settingPayload("wifi", true)), undo::Move { "/a", "/b" },
                                  systemStep(settingPayload("volume", 1), "files") };
    // QCoro tasks start as soon as they are made, so the replay already runs up to its first pause
    // here. `steps` stays in scope until the report is in.
    auto task = undo.replay(steps, Scope {});
    // Each pause between readings is 150 ms of the clock.
    UndoReport report;
    bool done = false;
    // QCoro::waitFor() would never return here: the replay waits on the manual clock, and only the
    // loop below moves that. This coroutine hands the report and the flag to locals that the loop
    // can look at.
    const auto body = [&]() -> QCoro::Task<void> {
        report = co_await std::move(task);
        done = true;
    };
    auto waiting = body(); // the lambda outlives its coroutine
    // Events are handled before the clock moves, so that a resumed coroutine can reach its next
    // pause and have that pause counted. The limit of 100 turns, 15 seconds of the clock, makes a
    // replay that hangs fail at the assertion below instead of blocking the run.
    for (int i = 0; i < 100 && !done; ++i) {
        QCoreApplication::processEvents();
        clock->advance(std::chrono::milliseconds(150));
    }
    ASSERT_TRUE(done);
    ASSERT_EQ(report.restored.size(), 2);
    EXPECT_EQ(report.restored[0].path, "system:setting:wifi");
    EXPECT_EQ(report.restored[0].summary, "Wi-Fi is back on.");
    EXPECT_EQ(report.restored[1].path, "system:setting:volume");
    EXPECT_EQ(report.restored[1].summary, "The volume is back at 30%.");
    // What couldn't be replayed is given back in its recorded order, not in the reversed order of
    // the replay, with one failure sentence for each step.
    EXPECT_EQ(report.remaining, (QList<UndoStep> { steps[2], steps[3] }));
    EXPECT_EQ(report.failures,
              (QStringList { "That change isn't one of the computer's settings.",
                             "That change isn't one of the computer's settings." }));
}

// Covers the ways a put-back fails: the value never shows, the computer refuses, and the payload
// can't be read. Each has its own sentence, since the reader has to know whether the system was
// asked at all.
TEST_F(MacToolsTest, ASettingThatNeverReadsBackOrIsRefusedIsNotBack)
{
    // Far more readings than a put-back makes before it gives up, so the accepted change stays
    // invisible throughout.
    mac->settleReadings = 1000;
    SystemUndo undo(mac, nullptr, clock);
    bool done = false;
    // Something has to be held here before the coroutine assigns the outcome. A failure with an
    // empty reason can't pass the checks below if the put-back never ends.
    Expected<SystemUndo::Back, SystemUndo::NotBack> outcome = unexpected(SystemUndo::NotBack {});
    const auto body = [&]() -> QCoro::Task<void> {
        outcome = co_await undo.putBack(settingPayload("dockSize", 40));
        done = true;
    };
    auto waiting = body(); // the lambda outlives its coroutine
    for (int i = 0; i < 100 && !done; ++i) {
        QCoreApplication::processEvents();
        clock->advance(std::chrono::milliseconds(150));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(outcome.error().reason,
              "Orvane asked the system to put dock size back to 40%, but it doesn't read that way.");

    // With a refusal set, change() fails at once and there is nothing to wait for, so waitFor() is
    // enough from here on. A `notHere` message is a whole sentence and is passed on as it stands.
    mac->refusal = MacControlFailure { MacControlFailure::Kind::notHere,
                                       "This desktop has no Dock that apps can change." };
    EXPECT_EQ(QCoro::waitFor(undo.putBack(settingPayload("dockSize", 40))).error().reason,
              "This desktop has no Dock that apps can change.");
    // A `failed` message is the tail of a sentence, so the put-back is expected to add what it was
    // trying to do in front of it.
    mac->refusal
        = MacControlFailure { MacControlFailure::Kind::failed, "the Dock's setting couldn't be saved." };
    EXPECT_EQ(QCoro::waitFor(undo.putBack(settingPayload("dockSize", 40))).error().reason,
              "The system didn't put dock size back: the Dock's setting couldn't be saved.");

    // Four payloads that can't be read: a balance that is no list, a setting's name in the wrong
    // case, a null value, and no object at all. The refusal from above is still set, so a payload
    // that got as far as change() would answer with other words.
    for (const JSONValue &payload :
         { JSONValue::fromPairs({ { "balance", "not a list" } }), settingPayload("Volume", 3),
           settingPayload("volume", JSONValue(nullptr)), JSONValue(3) })
        EXPECT_EQ(QCoro::waitFor(undo.putBack(payload)).error().reason,
                  "Orvane couldn't read how to put that back.");
}

// A payload holds either null, for a computer that wasn't kept awake, or the earlier hold. Putting
// back the first ends the present hold; putting back the second asks for a new one, for the time
// that was left of it.
TEST_F(MacToolsTest, PutsTheKeepAwakeStateBack)
{
    SystemUndo undo(mac, nullptr, clock);
    const QDateTime now = clock->wallNow();
    AwakeState held;
    held.since = now;
    mac->awake = held;
    const auto asleep = QCoro::waitFor(undo.putBack(JSONValue::fromPairs({ { "awake", nullptr } })));
    EXPECT_EQ(asleep,
              (SystemUndo::Back { "system:awake", "Your computer sleeps as it usually does again." }));
    EXPECT_FALSE(mac->awake);

    // This hold has half a minute left when it is put back. It is expected to be let go like one
    // that is over, so no request may be made.
    AwakeState ending;
    ending.since = now.addSecs(-600);
    ending.until = now.addSecs(30);
    // The put-back before this cleared the hold. Without setting it again the check that `awake`
    // ends up empty would pass even if nothing had been done.
    mac->awake = held;
    EXPECT_EQ(
        QCoro::waitFor(undo.putBack(JSONValue::fromPairs({ { "awake", awakeStateJSON(ending) } })))->said,
        "Your computer sleeps as it usually does again.");
    EXPECT_FALSE(mac->awake);
    EXPECT_TRUE(mac->requests.isEmpty());

    // The hold ran from 600 seconds ago to 1,800 seconds ahead, 40 minutes in all, but the request
    // is for 30: only what is left from now on counts. The clock isn't moved in between, so the
    // number is exact.
    AwakeState later = ending;
    later.until = now.addSecs(1800);
    later.display = true;
    EXPECT_EQ(
        QCoro::waitFor(undo.putBack(JSONValue::fromPairs({ { "awake", awakeStateJSON(later) } })))->said,
        "Your computer is kept awake again, as before.");
    ASSERT_EQ(mac->requests.size(), 1);
    EXPECT_EQ(mac->requests[0], (AwakeRequest { 30, true, std::nullopt }));

    // The refused request leaves the hold as it was, and the put-back reports it instead of
    // claiming the state is back.
    mac->awakeRefused = true;
    EXPECT_EQ(QCoro::waitFor(undo.putBack(JSONValue::fromPairs({ { "awake", awakeStateJSON(later) } })))
                  .error()
                  .reason,
              "Orvane couldn't keep this computer awake again.");

    // The payload's form: seconds since 1970; a state only with a "since".
    EXPECT_EQ(awakeStateFromJSON(awakeStateJSON(later)), later);
    // A hold without its start can't be told as it was, so the whole state is refused, though
    // "display" could be read.
    EXPECT_EQ(awakeStateFromJSON(JSONValue::fromPairs({ { "display", true } })), std::nullopt);
    EXPECT_EQ(awakeStateJSON(later).member("since")->numberValue(), double(later.since.toSecsSinceEpoch()));
}

// Putting a balance back means moving each recorded process to its usual priority and then reading
// where it is. The sentence has to tell apart those that are back, those that have ended and those
// that stay.
TEST_F(MacToolsTest, PutsBackgroundTasksBackAndNamesThoseThatStay)
{
    auto processes = std::make_shared<MapProcesses>();
    SystemUndo undo(mac, processes, clock);
    const auto entry = [](const char *key, const char *name) {
        return JSONValue::fromPairs({ { "key", key }, { "name", name } });
    };
    // Mirrors what BalanceLoadTool records: "balance" for the moved processes and "quit" for the
    // apps that were closed.
    const auto balance = [&](QList<JSONValue> entries, QList<JSONValue> quit = {}) {
        return JSONValue::fromPairs({ { "balance", JSONValue(entries) }, { "quit", JSONValue(quit) } });
    };
    // False here means the process reads as out of the background after the move, which is what
    // counts as being back.
    processes->tasks["1:10"] = { {}, false };
    processes->tasks["2:20"] = { {}, false };
    processes->tasks["3:30"] = { {}, std::nullopt }; // ended after the move

    EXPECT_EQ(
        QCoro::waitFor(undo.putBack(balance({ entry("1:10", "a"), entry("2:20", "b"), entry("3:30", "c") })))
            ->said,
        "2 background tasks are back at their usual priority; the others have ended.");
    // Apps that were closed aren't opened again, so the sentence says they stay closed, with the
    // verb fitting one name or several.
    EXPECT_EQ(QCoro::waitFor(undo.putBack(balance({ entry("1:10", "a") }, { "Mail" })))->said,
              "Your background task is back at its usual priority. Mail stays closed.");
    EXPECT_EQ(
        QCoro::waitFor(undo.putBack(balance({ entry("1:10", "a"), entry("2:20", "b") }, { "Mail", "Notes" })))
            ->said,
        "Your 2 background tasks are back at their usual priority. Mail and Notes stay closed.");
    // The first key has the right form but belongs to no process listed; the second isn't a number
    // and a start at all. Both come down to nothing left to move, which is reported as done and
    // not as a failure.
    EXPECT_EQ(QCoro::waitFor(undo.putBack(balance({ entry("9:90", "gone"), entry("bad", "x") })))->said,
              "The background tasks have ended, so there was nothing to put back.");

    // A refusal is named among those still in the background, never taken for an ended task.
    processes->tasks["4:40"] = { ProcessControlFailure::notAllowed(), {} };
    processes->tasks["5:50"] = { {}, true };
    processes->tasks["6:60"] = { ProcessControlFailure::failed("Operation not permitted"), {} };
    // Two refusals and one process that accepts the move but still reads as in the background. The
    // names are sorted and each is said once, so two processes called zip make one name; "a",
    // which did go back, isn't mentioned.
    EXPECT_EQ(QCoro::waitFor(undo.putBack(balance({ entry("4:40", "zip"), entry("5:50", "backupd"),
                                                    entry("6:60", "zip"), entry("1:10", "a") })))
                  .error()
                  .reason,
              "The system still runs backupd and zip in the background.");

    // Without a ProcessControl there is nobody to ask, so the put-back has to check for that
    // before it touches an entry.
    SystemUndo unreachable(mac, nullptr, clock);
    EXPECT_EQ(QCoro::waitFor(unreachable.putBack(balance({ entry("1:10", "a") }))).error().reason,
              "Orvane can't reach the background tasks in this copy, so they stay where they are.");
}

// Leaving `act` out builds a call that lacks the argument, which is refused with other words than
// one holding an unknown act.
ToolCall actCall(const char *tool, std::optional<JSONValue> act)
{
    ToolCall call { QString::fromUtf8(tool), {} };
    if (act)
        call.arguments.emplace(QStringLiteral("act"), *act);
    return call;
}

// Each tool has to refuse the other's acts, because their risk tiers differ: a restart let through
// by the screen tool would run under the milder tier. Names are matched by case, and spaces around
// one are cut before it is quoted back.
TEST_F(MacToolsTest, TheActToolsTakeOnlyTheirOwnActs)
{
    ScreenActTool screen(mac, clock);
    PowerMacTool power(mac);
    struct Case {
        Tool *tool;
        const char *name;
        std::optional<JSONValue> act;
        QString message;
    };
    const Case cases[] = {
        { &screen, "screen_act", JSONValue("restart"), "restart is not something this tool does." },
        { &power, "power_mac", JSONValue("Restart"), "Restart is not something this tool does." },
        { &power, "power_mac", JSONValue(" lockScreen "), "lockScreen is not something this tool does." },
    };
    for (const Case &c : cases) {
        const auto planned = QCoro::waitFor(c.tool->plan(actCall(c.name, c.act), ToolContext {}));
        ASSERT_FALSE(planned);
        EXPECT_EQ(planned.error(), (ToolFailure { ToolFailure::Kind::invalid, c.message }));
    }
    // run() checks its arguments by itself and doesn't rely on an earlier plan().
    const auto missing = QCoro::waitFor(power.run(actCall("power_mac", std::nullopt), ToolContext {}));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().failure().kind, ToolFailure::Kind::invalid);
    EXPECT_TRUE(missing.error().failure().message.startsWith("power_mac needs act. act: "))
        << missing.error().failure().message.toStdString();
    EXPECT_TRUE(mac->acts.isEmpty());
}

// Follows one screen act and some power acts from plan to result. plan() only describes; run()
// performs; neither kind leaves an undo step, even though the screen act is a reversible write.
TEST_F(MacToolsTest, TheActToolsPlanAndReportOneChange)
{
    ScreenActTool screen(mac, clock);
    PowerMacTool power(mac);
    EXPECT_EQ(screen.spec().tier, RiskTier::reversibleWrite);
    EXPECT_EQ(power.spec().tier, RiskTier::destructive);
    // These are the values a call may give for `act`, so a change in the list or its order shows
    // here.
    EXPECT_EQ(power.spec().parameters.value(0).options,
              (QStringList { "sleep", "restart", "shutDown", "logOut" }));

    const auto planned
        = QCoro::waitFor(screen.plan(actCall("screen_act", JSONValue("lockScreen")), ToolContext {}));
    ASSERT_TRUE(planned);
    ASSERT_EQ(planned->size(), 1);
    EXPECT_EQ(planned->first().path, "system:act:lockScreen");
    EXPECT_EQ(planned->first().summary, "Lock the screen");
    EXPECT_EQ(planned->first().kind, Change::Kind::acted);
    // The item names the kind and the act, which is what recheck() later uses to find what to
    // read.
    EXPECT_EQ(planned->first().item, (ItemReference { "system", "act", "lockScreen" }));
    EXPECT_TRUE(mac->acts.isEmpty());

    const auto ran
        = QCoro::waitFor(screen.run(actCall("screen_act", JSONValue("lockScreen")), ToolContext {}));
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->digest, "The screen is locked. Your password unlocks it.");
    EXPECT_EQ(ran->changes.value(0).summary, "Locked the screen");
    EXPECT_TRUE(ran->undo.isEmpty());
    // One act after both a plan and a run shows that the plan performed nothing and the run
    // performed it once.
    EXPECT_EQ(mac->acts, QList<MacAct> { MacAct::lockScreen });

    const auto shutDown
        = QCoro::waitFor(power.plan(actCall("power_mac", JSONValue("shutDown")), ToolContext {}));
    EXPECT_EQ(shutDown->first().path, "system:power:shutDown");
    EXPECT_EQ(shutDown->first().summary, "Shut down this computer");
    // A power act's change has no item, unlike a screen act's, so it gives a later recheck nothing
    // to look up.
    EXPECT_EQ(shutDown->first().item, std::nullopt);
    const auto sleeping = QCoro::waitFor(power.run(actCall("power_mac", JSONValue("sleep")), ToolContext {}));
    EXPECT_EQ(sleeping->digest, "Your computer is going to sleep now.");

    // A `failed` refusal becomes a transient failure, with the attempted act put in front of the
    // computer's own words.
    mac->actRefusal = MacControlFailure { MacControlFailure::Kind::failed, "the screen didn't lock." };
    const auto refused
        = QCoro::waitFor(screen.run(actCall("screen_act", JSONValue("lockScreen")), ToolContext {}));
    EXPECT_EQ(refused.error(),
              (ToolFailure { ToolFailure::Kind::transient,
                             "The system didn't lock the screen: the screen didn't lock." }));
}

// The system may take a moment to show a lock, so recheck() reads several times before it reports
// that the act didn't show, and stops at the first reading that does.
TEST_F(MacToolsTest, TheScreenToolRereadsItsActUntilItShows)
{
    ScreenActTool screen(mac, clock);
    const auto lock
        = QCoro::waitFor(screen.plan(actCall("screen_act", JSONValue("lockScreen")), ToolContext {}));
    // A plan for a screen act gives a change with an item, and copying it allows the id alone to
    // be altered, leaving all else as the tool makes it.
    Change sleepChange = lock->first();
    sleepChange.item->id = QStringLiteral("sleep"); // another tool's change named like a power act

    // Runs recheck() while moving the clock, as it pauses between its readings. The captures are
    // references to locals of this lambda, which stay alive until the loop is over and the
    // sentences are returned.
    const auto recheck = [&](QList<Change> changes) {
        QStringList sentences;
        bool done = false;
        const auto body = [&]() -> QCoro::Task<void> {
            sentences = co_await screen.recheck(changes);
            done = true;
        };
        auto waiting = body(); // the lambda outlives its coroutine
        for (int i = 0; i < 200 && !done; ++i) {
            QCoreApplication::processEvents();
            clock->advance(std::chrono::milliseconds(150));
        }
        EXPECT_TRUE(done);
        return sentences;
    };
    // The single answer is repeated for each reading, so the lock is read until the attempts run
    // out and is then reported. The change named like a power act gets no answer, is read once and
    // adds no sentence.
    mac->screenAnswers = { false };
    EXPECT_EQ(recheck({ lock->first(), sleepChange }),
              QStringList { "The system doesn't show the screen locked." });
    EXPECT_EQ(mac->screenReadings, 22); // 21 for the lock, 1 for the power act
    // The fifth answer is the first to show the lock, so the readings end there and nothing is
    // reported.
    mac->screenAnswers = { false, false, false, false, true };
    mac->screenReadings = 0;
    EXPECT_EQ(recheck({ lock->first() }), QStringList {});
    EXPECT_EQ(mac->screenReadings, 5);
}

// The tool counts the Trash, empties it and counts again, and its result rests on the second
// count, not on the answer of emptyTrash(). The lists of readings below have to match the number
// of looks plan() and run() take.
TEST_F(MacToolsTest, EmptiesTheTrashAndReportsOnlyWhatTheSecondCountShows)
{
    EmptyTrashTool tool(mac);
    const ToolCall call { "empty_trash", {} };
    const auto run = [&] { return QCoro::waitFor(tool.run(call, ToolContext {})); };
    const auto trash = [](qint64 items, std::optional<qint64> bytes) {
        return std::optional(TrashContents { items, bytes });
    };

    // One reading serves both plan() and run(). An empty Trash gives no change to approve and
    // emptyTrash() isn't called.
    mac->trashReadings = { trash(0, 0) };
    EXPECT_TRUE(QCoro::waitFor(tool.plan(call, ToolContext {}))->isEmpty());
    EXPECT_EQ(run()->digest, "The Trash is empty already.");
    EXPECT_EQ(mac->emptied, 0);

    // The plan uses up the first count, and the run takes the second before emptying and the third
    // after.
    mac->trashReadings = { trash(1, 2048), trash(1, 2048), trash(0, 0) };
    const auto planned = QCoro::waitFor(tool.plan(call, ToolContext {}));
    ASSERT_EQ(planned->size(), 1);
    EXPECT_EQ(planned->first().summary, "Delete 1 item in the Trash for good");
    const auto done = run();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->digest, "Emptied the Trash: 1 item, " + byteCountText(2048) + ", deleted for good.");
    ASSERT_EQ(done->changes.size(), 1);
    EXPECT_EQ(done->changes[0].summary, "Deleted 1 item in the Trash for good");
    EXPECT_EQ(done->changes[0].path, "system:trash");
    EXPECT_EQ(done->changes[0].bytes, 2048u);
    EXPECT_EQ(done->changes[0].item, (ItemReference { "system", "trash", "empty" }));
    // What is deleted from the Trash can't be brought back, so there is no undo step to offer.
    EXPECT_TRUE(done->undo.isEmpty());

    // A Trash whose size isn't known still gets its items counted; the size is left out of the
    // sentence instead of being given as zero.
    mac->trashReadings = { trash(3, std::nullopt), trash(0, std::nullopt) };
    EXPECT_EQ(run()->digest, "Emptied the Trash: 3 items deleted for good.");

    struct Case {
        QList<std::optional<TrashContents>> readings;
        ToolFailure failure;
    };
    // The first case can't count before and so stops without emptying. In the second, one of two
    // items is left, and the later count is named. In the third the later count can't be read, so
    // the earlier 2 is taken as still there: an unknown result isn't reported as a success.
    const Case failures[] = {
        { { std::nullopt },
          { ToolFailure::Kind::precondition,
            "Orvane couldn't read what's in the Trash, so it didn't empty it. The "
            "file manager does it: right-click the Trash and choose Empty Trash." } },
        { { trash(2, 10), trash(1, 5) },
          { ToolFailure::Kind::transient,
            "1 item are still in the Trash: something kept them. Emptying it in the file manager shows "
            "why." } },
        { { trash(2, 10), std::nullopt },
          { ToolFailure::Kind::transient,
            "2 items are still in the Trash: something kept them. Emptying it in the file manager shows "
            "why." } },
    };
    for (const Case &c : failures) {
        mac->trashReadings = c.readings;
        EXPECT_EQ(run().error(), c.failure);
    }

    // recheck() reads once and takes an unreadable Trash for one that isn't empty, so doubt is
    // reported and a count of 0 is the case that gives no sentence.
    mac->trashReadings = { std::nullopt };
    EXPECT_EQ(QCoro::waitFor(tool.recheck({})),
              QStringList { "The Trash still holds items Orvane can't count." });
    mac->trashReadings = { trash(4, 1) };
    EXPECT_EQ(QCoro::waitFor(tool.recheck({})), QStringList { "The Trash still holds 4 items." });
    mac->trashReadings = { trash(0, 0) };
    EXPECT_EQ(QCoro::waitFor(tool.recheck({})), QStringList {});
}

// Either argument can be left out, to build the calls that are refused for lacking it. The value
// is any JSON value, since a number, a text and a Boolean are treated differently.
ToolCall settingCall(std::optional<JSONValue> setting, std::optional<JSONValue> value)
{
    ToolCall call { QStringLiteral("change_setting"), {} };
    if (setting)
        call.arguments.emplace(QStringLiteral("setting"), *setting);
    if (value)
        call.arguments.emplace(QStringLiteral("value"), *value);
    return call;
}

// Starts `task` and moves the clock on 150 ms at a time until it is done.
template <typename T> QCoro::Task<void> macToolsAwaitInto(QCoro::Task<T> task, std::optional<T> *out)
{
    // The task is a parameter and so lives in this coroutine's own frame until the result is
    // there. `out` is a bare pointer: what it points to has to outlast the coroutine.
    T result = co_await std::move(task);
    // emplace() builds the result in place, so T needs no default constructor, and the optional
    // being filled doubles as the sign that the task has ended.
    out->emplace(std::move(result));
}

// Gives none if the task hasn't ended after 200 turns, 30 seconds of the clock. For a task that
// answers an Expected there are thus two things to check, as in `done && *done`: that it ended,
// and that it succeeded.
template <typename T> std::optional<T> macToolsDrive(QCoro::Task<T> task, ManualClock &clock)
{
    std::optional<T> out;
    auto waiting = macToolsAwaitInto(std::move(task), &out);
    for (int i = 0; i < 200 && !out; ++i) {
        QCoreApplication::processEvents();
        // Looked at again after the events, so the clock isn't moved once more when the task has
        // just ended.
        if (!out)
            clock.advance(std::chrono::milliseconds(150));
    }
    return out;
}

// Follows changes from the plan to the put-back. What the tool reports, shows on the card and
// records for Undo comes from readings before and after the change, not from the value it was
// asked for.
TEST_F(MacToolsTest, ChangingASettingReportsOnlyWhatReadsBack)
{
    ChangeSettingTool tool(mac, std::chrono::seconds(3), clock);
    ToolContext context;
    context.scope.home = QUrl::fromLocalFile(home.root());
    EXPECT_EQ(tool.spec().name, "change_setting");
    // The number of settings and the last of them are fixed here, so a setting added to the list
    // has to be added knowingly.
    EXPECT_EQ(tool.spec().parameters.at(0).options.size(), 16);
    EXPECT_EQ(tool.spec().parameters.at(0).options.last(), "defaultBrowser");

    // The plan names the request and the value asked, and changes nothing.
    mac->settings = { { MacSetting::muted, SettingValue::flag(false) },
                      { MacSetting::volume, SettingValue::level(20) } };
    const auto planned = QCoro::waitFor(tool.plan(settingCall("muted", "true"), context));
    ASSERT_TRUE(planned);
    ASSERT_EQ(planned->size(), 1);
    EXPECT_EQ(planned->at(0).summary, "Mute the sound");
    EXPECT_EQ(planned->at(0).path, "system:setting:muted");
    EXPECT_EQ(planned->at(0).kind, Change::Kind::setting);
    // The id has the form "setting=value". In a plan it holds the value asked for; in a result it
    // holds the value read, and recheck() takes it apart again.
    EXPECT_EQ(planned->at(0).item, (ItemReference { "system", "setting", "muted=true" }));
    EXPECT_TRUE(mac->changes.isEmpty());

    // A change that takes a few readings to show; 39.6 counts as the 40 asked, and is what is reported.
    mac->settleReadings = 3;
    mac->takenInstead = SettingValue::level(39.6);
    // The value is given as a JSON number here and as a text above; both count as one piece of
    // text, whereas a Boolean further down doesn't.
    const auto done = macToolsDrive(tool.run(settingCall("volume", 40), context), *clock);
    ASSERT_TRUE(done && *done);
    const ToolResult &result = **done;
    EXPECT_EQ(result.digest,
              settingNowSentence(MacSetting::volume, SettingValue::level(39.6), SettingValue::level(20)));
    EXPECT_EQ(result.digest, "The volume is at 40% now. It was 20%.");
    ASSERT_EQ(result.changes.size(), 1);
    // The 39.6 that was read is recorded, not the 40 asked for, so a later recheck compares with
    // what the computer really showed.
    EXPECT_EQ(result.changes[0].item->id, "volume=39.6");
    EXPECT_EQ(result.changes[0].summary, "Set the volume to 40%");
    ASSERT_EQ(result.undo.size(), 1);
    const DomainUndo &step = std::get<undo::Domain>(result.undo[0]).record;
    EXPECT_EQ(step.summary, "Put the volume back to 20%");
    // The step holds the value read before the change, which is why nothing can be recorded when
    // that reading fails.
    EXPECT_EQ(step.payload, settingPayload("volume", 20));
    ASSERT_TRUE(result.rich && result.rich->settingsChanged());
    EXPECT_EQ(
        result.rich->settingsChanged()->rows,
        (QList { settingsRow(MacSetting::volume, SettingValue::level(39.6), SettingValue::level(20)) }));
    // The step it recorded puts the volume back.
    mac->takenInstead.reset();
    // The first change has settled by now, so with a count of 0 the put-back shows at its first
    // reading.
    mac->settleReadings = 0;
    SystemUndo undo(mac, nullptr, clock);
    EXPECT_TRUE(macToolsDrive(undo.putBack(step.payload), *clock).value());
    EXPECT_EQ(mac->settings.value(MacSetting::volume), SettingValue::level(20));

    // Already so: nothing is asked of the computer.
    mac->changes.clear();
    // 20.5 is half a point from the 20 that reads, near enough to count as already so. The
    // sentence and the card give the 20 that was read, not the value asked for.
    const auto already = QCoro::waitFor(tool.run(settingCall("volume", "20.5"), context));
    ASSERT_TRUE(already);
    EXPECT_EQ(already->digest, "The volume is already at 20%.");
    EXPECT_TRUE(already->changes.isEmpty());
    EXPECT_TRUE(already->undo.isEmpty());
    EXPECT_EQ(already->rich->settingsChanged()->rows,
              (QList { settingsRow(MacSetting::volume, SettingValue::level(20), std::nullopt) }));
    EXPECT_TRUE(mac->changes.isEmpty());

    // Nothing to read before: the change stands, but cannot be put back; a relative one is refused.
    mac->settings.remove(MacSetting::muted);
    // The refusal comes from checking the call, before the computer is asked, so `changes` stays
    // empty.
    const auto unread = QCoro::waitFor(tool.run(settingCall("muted", true), context));
    EXPECT_EQ(unread.error().failure().kind,
              ToolFailure::Kind::invalid); // a Boolean is not one piece of text
    EXPECT_TRUE(mac->changes.isEmpty());
    // The value wanted doesn't depend on the old one, so the change goes ahead; with nothing to go
    // back to, the result says that Undo can't help and holds no step.
    const auto blind = macToolsDrive(tool.run(settingCall("muted", "true"), context), *clock);
    ASSERT_TRUE(blind && *blind);
    EXPECT_EQ((*blind)->digest,
              settingNowSentence(MacSetting::muted, SettingValue::flag(true), std::nullopt)
                  + " What it was before couldn't be read, so Undo can't put it back.");
    EXPECT_TRUE((*blind)->undo.isEmpty());
    // "+10" has no meaning without a present value, so the change that went through for `muted`
    // has to be refused for a relative volume.
    mac->settings.remove(MacSetting::volume);
    EXPECT_EQ(QCoro::waitFor(tool.run(settingCall("volume", "+10"), context)).error().failure().kind,
              ToolFailure::Kind::precondition);
}

// When the new value doesn't show, the tool has to decide whether anything moved. It asks for the
// old value again only if a different value is read; if the old one still reads, or nothing does,
// a second request is out of place.
TEST_F(MacToolsTest, AChangeThatDoesNotTakeFailsAndPutsBackOnlyWhatMoved)
{
    ChangeSettingTool tool(mac, std::chrono::seconds(3), clock);
    // The outer value() throws if the run hasn't ended in time, which fails the test; what is
    // returned is the run's own success or failure.
    const auto runVolume = [&](const char *value) {
        return macToolsDrive(tool.run(settingCall("volume", value), ToolContext {}), *clock).value();
    };

    // It keeps showing the old value: about twenty readings, then the old value is named; nothing put back.
    mac->settings = { { MacSetting::volume, SettingValue::level(20) } };
    mac->settleReadings = 1000;
    mac->readings = 0;
    EXPECT_EQ(runVolume("40").error(),
              (ToolFailure {
                  ToolFailure::Kind::transient,
                  "Orvane asked the system to set the volume to 40%, but the system still reports 20%, so it "
                  "didn't take." }));
    // The tool's 3 seconds hold twenty pauses of 150 ms. The band leaves room for the reading
    // before the change and those at either end of the wait.
    EXPECT_GE(mac->readings, 20);
    EXPECT_LE(mac->readings, 23);
    // The setting never left 20, so there is nothing to put back and the request for 40 stays the
    // only one.
    EXPECT_EQ(mac->changes.size(), 1);

    // It moves somewhere else: the value before is asked for once, and the other value is named.
    mac->changes.clear();
    // The change left pending from the part above still has over 900 readings to go, so the tool
    // first reads 20 here; its new request then replaces that pending change.
    mac->settleReadings = 0;
    mac->takenInstead = SettingValue::level(70);
    EXPECT_EQ(runVolume("40").error().failure().message,
              "Orvane asked the system to set the volume to 40%, but the system still reports 70%, so it "
              "didn't take.");
    // The put-back to 20 also shows 70, since `takenInstead` applies to it as well. It is still
    // asked for once and not repeated, and the failure names the 70 that was read.
    EXPECT_EQ(mac->changes,
              (QList { std::pair(MacSetting::volume, SettingValue::level(40)),
                       std::pair(MacSetting::volume, SettingValue::level(20)) }));

    // It reads nothing afterwards: nothing is put back either.
    mac->takenInstead.reset();
    mac->changes.clear();
    mac->settings = { { MacSetting::wifi, SettingValue::flag(true) } };
    mac->changeForgets = true;
    const auto wifi = macToolsDrive(tool.run(settingCall("wifi", "false"), ToolContext {}), *clock).value();
    EXPECT_EQ(wifi.error().failure().message,
              "Orvane asked the system to turn off Wi-Fi, but the system still reports nothing Orvane "
              "can read, so it didn't take.");
    // With no value to read, the tool can't tell that the setting moved elsewhere, so it doesn't
    // ask for Wi-Fi to be turned on again.
    EXPECT_EQ(mac->changes.size(), 1);
    mac->changeForgets = false;

    // The computer refuses, or the call is wrong.
    mac->settings = { { MacSetting::volume, SettingValue::level(10) } };
    // The reading before the change works and the refusal comes from change() itself. Its whole
    // sentence is passed on without anything in front.
    mac->refusal = MacControlFailure { MacControlFailure::Kind::notHere,
                                       "This desktop has no Dock that apps can change." };
    EXPECT_EQ(runVolume("40").error().failure().message, "This desktop has no Dock that apps can change.");
    // From here on a failure can come only from checking the call, not from the computer.
    mac->refusal.reset();
    const QString settingHint = "setting: Which setting.";
    struct Case {
        ToolCall call;
        QString message;
    };
    // A setting made of spaces counts as missing, while "Volume" is present but unknown, as names
    // are matched by case. Messages about a missing argument repeat that parameter's own
    // description, so rewording it in the tool's spec alters them.
    const Case refusals[] = {
        { settingCall(std::nullopt, "1"), "change_setting needs setting. " + settingHint },
        { settingCall("  ", "1"), "change_setting needs setting. " + settingHint },
        { settingCall("Volume", "1"), "Volume is not a setting Orvane changes." },
        { settingCall("volume", std::nullopt),
          "change_setting needs value. value: What it becomes: true or false, a number, +10 or -10 from now, "
          "a "
          "word, a file's path or an app's name." },
        { settingCall("volume", "150"), "The volume is a level from 0 to 100, not 150." },
    };
    for (const Case &c : refusals) {
        const auto refused = QCoro::waitFor(tool.run(c.call, ToolContext {}));
        ASSERT_FALSE(refused) << c.message.toStdString();
        EXPECT_EQ(refused.error().failure().message, c.message);
    }
}

// A cancelled run has already asked for its change and can't simply stop, or nobody would know how
// the setting was left. It reads once more and is judged by that reading; after that the test
// turns to recheck().
TEST_F(MacToolsTest, ACancelledChangeReadsOnceMoreAndRechecksTellWhatMoved)
{
    // Cancelled in its first wait: the one more reading shows the change, which is judged a success.
    CancellationFlag cancel;
    ChangeSettingTool tool(mac, std::chrono::seconds(3), clock, cancel);
    mac->settings = { { MacSetting::appearance, SettingValue::text("light") } };
    // The first reading after the change still shows "light" and the second shows "dark", so the
    // run is in its first wait when the test cancels it.
    mac->settleReadings = 1;
    std::optional<Expected<ToolResult, ToolError>> out;
    // Started by hand instead of through macToolsDrive(), because the clock has to stand still:
    // the cancellation alone may end the wait.
    auto waiting = macToolsAwaitInto(tool.run(settingCall("appearance", "dark"), ToolContext {}), &out);
    // Handles events until the tool sleeps on the clock. Cancelling earlier would meet another
    // moment of the run than the one under test.
    for (int i = 0; i < 100 && clock->sleeperCount() == 0; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(clock->sleeperCount(), 1);
    const int readingsBefore = mac->readings;
    cancel.cancel();
    // The clock isn't moved in this loop, so the run can end only because the cancellation woke
    // it.
    for (int i = 0; i < 100 && !out; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(out && *out);
    EXPECT_EQ(mac->readings, readingsBefore + 1);
    EXPECT_EQ((*out)->changes.at(0).item->id, "appearance=dark");

    // Cancelled before it starts: one reading after the change, judged as it is.
    mac->settleReadings = 5;
    // The flag given to the tool is still cancelled and no wait follows the change, so waitFor()
    // is enough. After one reading of the five that still show the old value, the run has to end
    // as a failure.
    const auto stopped = QCoro::waitFor(tool.run(settingCall("appearance", "light"), ToolContext {}));
    EXPECT_EQ(
        stopped.error().failure().message,
        "Orvane asked the system to "
            + lowerFirst(settingChangeSentence(MacSetting::appearance, SettingValue::text("light"), false))
            + ", but the system still reports Dark, so it didn't take.");

    // A second tool without the cancelled flag, so the rechecks below aren't affected by it.
    ChangeSettingTool checker(mac, std::chrono::seconds(3), clock);
    mac->settleReadings = 0;
    mac->settings = { { MacSetting::volume, SettingValue::level(55) },
                      { MacSetting::wifi, SettingValue::flag(true) },
                      { MacSetting::wallpaper, SettingValue::text("/home/me/Sea.jpg") } };
    // The domain is a made-up one on purpose: a change is found by its item's kind and id,
    // whatever the domain says.
    const auto changed = [](const char *kind, const char *id) {
        Change change;
        change.item = ItemReference { "elsewhere", kind, id };
        return change;
    };
    // Levels are compared with some leeway, so 55 holds for 55.4 but not for 40. An id has to name
    // a known setting and give a value after "="; others are passed over without a sentence.
    const QStringList sentences = QCoro::waitFor(checker.recheck({
        changed("setting", "volume=40"), // reads 55
        changed("setting", "volume=55.4"), // holds
        changed("setting", "wifi=true"), // holds
        changed("setting", "wallpaper=/home/me/sea.JPG"), // holds: texts ignore case
        changed("setting", "dockSize=30"), // reads nothing
        changed("setting", "brightness=30"), // not a setting: skipped
        changed("setting", "volume"), // no value: skipped
        changed("awake", "volume=10"), // another kind: skipped
        Change {}, // no item: skipped
    }));
    EXPECT_EQ(sentences, (QStringList { "Volume reads 55%, not 40%.", "Dock size reads nothing, not 30%." }));
}

// Takes any arguments, so that cases can mix numbers, texts and Booleans. An argument given twice
// keeps its first value, as emplace() doesn't replace an entry.
ToolCall awakeCall(std::initializer_list<std::pair<QString, JSONValue>> arguments)
{
    ToolCall call { QStringLiteral("keep_awake"), {} };
    for (const auto &[name, value] : arguments)
        call.arguments.emplace(name, value);
    return call;
}

// Starts with how a call's arguments become an AwakeRequest, then checks that the run reads the
// hold back before reporting it and records the state from before as its undo step.
TEST_F(MacToolsTest, KeepAwakeReadsItsRequestAndReportsWhatIsHeld)
{
    // The unfinished download has to exist for a call to wait on it; the case of "gone.zip.part"
    // names a file that isn't there.
    home.file("Downloads/report.pdf.crdownload", 10);
    KeepAwakeTool tool(mac);
    const QString download = home.path("Downloads/report.pdf.crdownload");
    struct Case {
        ToolCall call;
        std::optional<AwakeRequest> request; // none: refused with `failure`
        ToolFailure failure = {};
    };
    // The length runs from 1 minute to 10,080, which is 7 days of 1,440 minutes; both ends are
    // allowed, and 0.5 and 10,081 are just outside. Numbers and Booleans written as texts, such as
    // "30" and "no", are understood. No arguments at all means a hold without an end.
    const Case cases[] = {
        { awakeCall({}), AwakeRequest {} },
        { awakeCall({ { "minutes", 1 } }), AwakeRequest { 1.0, false, {} } },
        { awakeCall({ { "minutes", 10080 }, { "display", true } }), AwakeRequest { 10080.0, true, {} } },
        { awakeCall({ { "minutes", "30" }, { "display", "no" } }), AwakeRequest { 30.0, false, {} } },
        { awakeCall({ { "download", download } }), AwakeRequest { {}, false, download } },
        { awakeCall({ { "minutes", 0.5 } }),
          {},
          { ToolFailure::Kind::invalid,
            "Orvane keeps the computer awake for a minute to a week, not 0.5 minutes." } },
        { awakeCall({ { "minutes", 10081 } }),
          {},
          { ToolFailure::Kind::invalid,
            "Orvane keeps the computer awake for a minute to a week, not 10081.0 minutes." } },
        { awakeCall({ { "download", home.path("Downloads/gone.zip.part") } }),
          {},
          { ToolFailure::Kind::notFound,
            "gone.zip.part has finished or gone, so there's nothing to wait for." } },
    };
    for (const Case &c : cases) {
        // request() only reads the call and doesn't touch the computer, which the empty `requests`
        // further down confirms for the plan as well.
        const auto request = tool.request(c.call);
        if (c.request) {
            EXPECT_EQ(request.value(), *c.request);
        } else {
            EXPECT_EQ(request.error(), c.failure);
        }
    }
    EXPECT_EQ(tool.request(awakeCall({ { "minutes", "soon" } })).error().kind, ToolFailure::Kind::invalid);
    // A call addressed to another tool is refused, even though an empty set of arguments would be
    // fine for this one.
    EXPECT_EQ(tool.request(ToolCall { "let_mac_sleep", {} }).error().kind, ToolFailure::Kind::invalid);

    const auto planned = QCoro::waitFor(tool.plan(awakeCall({ { "minutes", 90 }, { "display", true } }), {}));
    ASSERT_EQ(planned->size(), 1);
    EXPECT_EQ(planned->at(0).summary, "Keep this computer awake for 1 hour 30 minutes, with the displays on");
    EXPECT_EQ(planned->at(0).path, "system:awake");
    EXPECT_EQ(planned->at(0).item, (ItemReference { "system", "awake", "on" }));
    EXPECT_TRUE(mac->requests.isEmpty());

    // Not kept awake before: the put-back lets it sleep.
    const auto first = QCoro::waitFor(tool.run(awakeCall({ { "display", true } }), {}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->digest,
              "Your computer stays awake, with the displays on, until you let it sleep, as long as Orvane is "
              "open.");
    ASSERT_EQ(first->undo.size(), 1);
    const DomainUndo &letSleep = std::get<undo::Domain>(first->undo[0]).record;
    EXPECT_EQ(letSleep.summary, "Let this computer sleep again");
    // A null under "awake" records that nothing was held before, which is different from a payload
    // without "awake": SystemUndo answers it by ending the hold.
    EXPECT_EQ(letSleep.payload, JSONValue::fromPairs({ { "awake", JSONValue(nullptr) } }));
    ASSERT_TRUE(first->rich && first->rich->settingsChanged());
    // The card shows the hold as the computer lists it after the request, not the request itself.
    EXPECT_EQ(first->rich->settingsChanged()->awake, mac->awake);
    EXPECT_FALSE(first->rich->settingsChanged()->sleepsAgain);
    EXPECT_TRUE(QCoro::waitFor(tool.recheck(first->changes)).isEmpty());

    // Kept awake before: the put-back holds the earlier state.
    const AwakeState earlier = *mac->awake;
    // `earlier` is copied before this run, since the new hold overwrites `awake`. The step has to
    // hold that earlier state, not the one being made.
    const auto second = QCoro::waitFor(tool.run(awakeCall({ { "minutes", 45 } }), {}));
    ASSERT_TRUE(second);
    const DomainUndo &asBefore = std::get<undo::Domain>(second->undo[0]).record;
    EXPECT_EQ(asBefore.summary, "Keep this computer awake as before");
    EXPECT_EQ(asBefore.payload, JSONValue::fromPairs({ { "awake", awakeStateJSON(earlier) } }));

    // The request is accepted but the hold can't be seen afterwards, so the run has to fail:
    // acceptance alone isn't proof.
    mac->awakeHidden = true;
    EXPECT_EQ(QCoro::waitFor(tool.run(awakeCall({}), {})).error(),
              (ToolFailure { ToolFailure::Kind::transient,
                             "Orvane asked the system to keep this computer awake, but the system "
                             "doesn't show it holding that, so it didn't take." }));
    EXPECT_EQ(QCoro::waitFor(tool.recheck({})),
              QStringList { "The system doesn't show this computer being kept awake." });
    // Shown again, so that the refusal set next is the only reason left for the run to fail.
    mac->awakeHidden = false;
    mac->awakeRefused = true;
    EXPECT_EQ(QCoro::waitFor(tool.run(awakeCall({}), {})).error(),
              MacControlFailure {}.toolFailure("keep this computer awake"));
}

// Goes through the tool with nothing held, with a hold it can't end, and with one it can. Ending
// counts as done only when a reading no longer shows the hold.
TEST_F(MacToolsTest, LetSleepEndsOnlyWhatIsHeldAndReadsItBack)
{
    LetMacSleepTool tool(mac);
    // With nothing held there is nothing to change or undo, yet the run succeeds, and the card
    // still says the computer sleeps as usual.
    const auto idle = QCoro::waitFor(tool.run(ToolCall { "let_mac_sleep", {} }, {}));
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->digest, "Orvane isn't keeping your computer awake, so it sleeps as it usually does.");
    EXPECT_TRUE(idle->changes.isEmpty());
    EXPECT_TRUE(idle->undo.isEmpty());
    EXPECT_TRUE(idle->rich->settingsChanged()->sleepsAgain);
    EXPECT_TRUE(QCoro::waitFor(tool.plan(ToolCall { "let_mac_sleep", {} }, {}))->isEmpty());

    const AwakeState held { clock->wallNow(), clock->wallNow().addSecs(600), true, {} };
    mac->awake = held;
    const auto planned = QCoro::waitFor(tool.plan(ToolCall { "let_mac_sleep", {} }, {}));
    ASSERT_EQ(planned->size(), 1);
    EXPECT_EQ(planned->at(0).item, (ItemReference { "system", "awake", "off" }));
    EXPECT_EQ(QCoro::waitFor(tool.recheck({})),
              QStringList { "The system still shows Orvane keeping this computer awake." });

    // stopKeepingAwake() has no answer to give, so the reading after it is the tool's one way to
    // notice that the hold is still there.
    mac->stopIgnored = true;
    EXPECT_EQ(
        QCoro::waitFor(tool.run(ToolCall { "let_mac_sleep", {} }, {})).error().failure().message,
        "Orvane let go of keeping your computer awake, but the system still shows it, so it didn't take.");
    mac->stopIgnored = false;
    const auto done = QCoro::waitFor(tool.run(ToolCall { "let_mac_sleep", {} }, {}));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->digest, "Your computer sleeps as it usually does again.");
    EXPECT_EQ(done->changes.at(0).summary, "Let this computer sleep again");
    const DomainUndo &keepAgain = std::get<undo::Domain>(done->undo.at(0)).record;
    EXPECT_EQ(keepAgain.summary, "Keep this computer awake again");
    // The recorded step holds the whole earlier hold with its end and its displays, so putting it
    // back can work out the time left. Times pass through whole seconds since 1970, and this
    // clock's survive that.
    EXPECT_EQ(awakeStateFromJSON(*keepAgain.payload.member("awake")),
              (AwakeState { held.since, held.until, true, {} }));
    EXPECT_FALSE(mac->awake);
    EXPECT_TRUE(QCoro::waitFor(tool.recheck({})).isEmpty());
}

TEST_F(MacToolsTest, WordsOfKeepingAwake)
{
    // Minutes are rounded before they are split into hours: 59.4 stays 59 minutes, but 59.5
    // becomes 60 and is said as 1 hour. Half a minute is said as 1 minute. Hours aren't gathered
    // into days, so a week is 168 hours.
    const std::pair<double, const char *> durations[] = {
        { 1, "1 minute" },      { 45, "45 minutes" },      { 59.4, "59 minutes" },      { 59.5, "1 hour" },
        { 60, "1 hour" },       { 61, "1 hour 1 minute" }, { 90, "1 hour 30 minutes" }, { 120, "2 hours" },
        { 10080, "168 hours" }, { 0.5, "1 minute" },
    };
    for (const auto &[minutes, words] : durations)
        EXPECT_EQ(awakeDurationText(minutes), words) << minutes;

    EXPECT_EQ(awakeChangeSentence(AwakeRequest {}), "Keep this computer awake until you let it sleep");
    // The ending of an unfinished download is dropped, so the sentence names the file as it will
    // be called; a name without such an ending stays whole, as "notes.txt" below.
    EXPECT_EQ(awakeChangeSentence(AwakeRequest { 30.0, false, "/d/report.pdf.crdownload" }),
              "Keep this computer awake until report.pdf finishes downloading");
    EXPECT_EQ(awakeChangeSentence(AwakeRequest { 61.0, true, {} }),
              "Keep this computer awake for 1 hour 1 minute, with the displays on");
    EXPECT_EQ(downloadDisplayName("/d/notes.txt"), "notes.txt");

    // A fixed locale, so that the time in the sentence doesn't follow the settings of the computer
    // the test runs on.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime since = clock->wallNow();
    EXPECT_EQ(awakeDigest(AwakeState { since, {}, false, "report.pdf" }, english),
              "Your computer stays awake until report.pdf finishes downloading, as long as Orvane is open.");
    const AwakeState timed { since, since.addSecs(3600), false, {} };
    // The expected text is built from untilText(), so this checks how the time is fitted into the
    // sentence and leaves its exact format open; the line after makes sure it begins with "until".
    EXPECT_EQ(awakeDigest(timed, english),
              "Your computer stays awake " + lowerFirst(timed.untilText(english))
                  + ", as long as Orvane is open.");
    EXPECT_TRUE(lowerFirst(timed.untilText(english)).startsWith("until "));
}

// A desktop whose settings panes, settings program and opening answer as the test sets.
class PaneWorkspace final : public MacWorkspace {
public:
    // None stands for a list of pages that can't be read, which doesn't stop a page from being
    // opened. A set stands for a desktop that has those pages and no others.
    std::optional<QSet<QString>> panes;
    // The program that answers for any link asked about. None means that nothing on the computer
    // opens the settings.
    std::optional<QUrl> opener = QUrl::fromLocalFile("/usr/bin/gnome-control-center");
    std::optional<WorkspaceFailure> refusal;
    // Links are noted before `refusal` is looked at, so this tells whether an opening was tried,
    // not whether it worked.
    QList<QUrl> opened;

    QCoro::Task<QList<MacApp>> runningApps() override { co_return {}; }
    QCoro::Task<QList<MacApp>> installedApps() override { co_return {}; }
    QCoro::Task<Outcome> open(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> open(QUrl, std::optional<QUrl>) override { co_return Done {}; }
    QCoro::Task<std::optional<QUrl>> defaultAppForFile(QUrl) override { co_return std::nullopt; }
    QCoro::Task<QList<QUrl>> appsToOpen(QUrl) override { co_return {}; }
    QCoro::Task<void> revealInFinder(QList<QUrl>) override { co_return; }
    QCoro::Task<bool> quit(MacApp) override { co_return true; }
    QCoro::Task<std::optional<QUrl>> defaultAppForLink(QUrl) override
    {
        co_return std::optional<QUrl>(opener);
    }
    QCoro::Task<Outcome> openSettingsLink(QUrl link) override
    {
        opened << link;
        if (refusal)
            co_return unexpected(*refusal);
        co_return Done {};
    }
    QCoro::Task<std::optional<QSet<QString>>> settingsExtensions() override
    {
        co_return std::optional<QSet<QString>>(panes);
    }
    QCoro::Task<Outcome> openMapsLink(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openWebPage(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openWebSearch(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openSupportMail(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openInBackground(QUrl) override { co_return Done {}; }
};

// match() has to find a page from the many ways people name it, without guessing: a name that fits
// none gives nothing instead of the nearest page.
TEST_F(MacToolsTest, SettingsPanesAreFoundByTheirNamesInWords)
{
    ASSERT_EQ(SettingsPane::all().size(), 42);
    EXPECT_EQ(SettingsPane::all().first().title, "Wi-Fi");
    EXPECT_EQ(SettingsPane::all().last().title, "Startup Disk");
    // Case, hyphens and outer spaces don't matter, "&" equals "and", and one "settings",
    // "preferences" or "pane" at the end is dropped. Other words lead to a page too, such as
    // "wireless" or "screen". A full name goes before a part of it: "screen time" is Screen Time,
    // not Displays or Date & Time.
    const std::pair<const char *, const char *> names[] = {
        { "Wi-Fi", "Wi-Fi" },
        { "wifi", "Wi-Fi" },
        { "WiFi settings", "Wi-Fi" },
        { "  Wi-Fi pane\t", "Wi-Fi" },
        { "wireless", "Wi-Fi" },
        { "Privacy & Security", "Privacy & Security" },
        { "privacy and security", "Privacy & Security" },
        { "Privacy and security preferences", "Privacy & Security" },
        { "Full Disk Access", "Full Disk Access" },
        { "sound pane", "Sound" },
        { "sound settings", "Sound" },
        { "sound settings pane", nullptr }, // each ending is cut once, in order
        { "screen", "Displays" },
        { "screen time", "Screen Time" },
        { "time", "Date & Time" },
        { "Printers & Scanners", "Printers & Scanners" },
        { "42", nullptr },
        { "Bluetooth\nsettings", nullptr }, // a line break is no space
    };
    for (const auto &[name, title] : names) {
        const auto pane = SettingsPane::match(QString::fromUtf8(name));
        // Both sides become an optional title, so a page missing where one is due and a page found
        // where none is both show up as a plain difference.
        EXPECT_EQ(pane ? std::optional(pane->title) : std::nullopt,
                  title ? std::optional(QString::fromUtf8(title)) : std::nullopt)
            << name;
    }
    // A part of a page is named after a question mark; a page as a whole has no such ending, as
    // Spotlight below.
    EXPECT_EQ(
        SettingsPane::link(*SettingsPane::match("Full Disk Access")),
        QUrl("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_AllFiles"));
    EXPECT_EQ(SettingsPane::link(*SettingsPane::match("Spotlight")),
              QUrl("x-apple.systempreferences:com.apple.Spotlight-Settings.extension"));
    // An id with spaces and a line break gives no link, so a malformed one can't reach the program
    // that opens settings.
    EXPECT_FALSE(SettingsPane::link(SettingsPane { "Broken", "bad id with spaces\n", {}, {} }));
}

// The run checks the name, then whether the desktop has the page, then whether something opens it,
// and only then opens it. The change itself is left to the user, so the result has neither an undo
// step nor a card.
TEST_F(MacToolsTest, OpeningASettingsPaneChecksThePaneAndTheOpener)
{
    const auto workspace = std::make_shared<PaneWorkspace>();
    OpenSettingsPaneTool tool(workspace);
    const auto paneCall = [](std::optional<JSONValue> pane) {
        ToolCall call { "open_settings_pane", {} };
        if (pane)
            call.arguments.emplace("pane", *pane);
        return call;
    };
    const QString sound = "x-apple.systempreferences:com.apple.Sound-Settings.extension";

    const auto planned = QCoro::waitFor(tool.plan(paneCall("sound"), {}));
    ASSERT_EQ(planned->size(), 1);
    EXPECT_EQ(planned->at(0).summary, "Open Sound in Settings");
    EXPECT_EQ(planned->at(0).path, sound);
    EXPECT_EQ(planned->at(0).kind, Change::Kind::opened);
    EXPECT_TRUE(workspace->opened.isEmpty());

    // The list of panes cannot be read: the pane is opened all the same.
    const auto done = QCoro::waitFor(tool.run(paneCall("Sound settings"), {}));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->digest, "Opened Sound in Settings. The user makes the change there.");
    EXPECT_EQ(done->changes.at(0).summary, "Opened Sound in Settings");
    EXPECT_TRUE(done->undo.isEmpty());
    EXPECT_FALSE(done->rich);
    EXPECT_EQ(workspace->opened, QList { QUrl(sound) });

    // The refusal of an unknown name lists the titles in the order of all(), so the expected text
    // is built from the same list and follows it when a page is added.
    QStringList titles;
    for (const SettingsPane &pane : SettingsPane::all())
        titles << pane.title;
    const QString hint = "pane: The pane's name, e.g. Wi-Fi, Bluetooth, Displays, Sound, Battery or Privacy.";
    struct Case {
        ToolCall call;
        std::optional<QSet<QString>> panes;
        bool opener;
        std::optional<WorkspaceFailure> refusal;
        ToolFailure failure;
    };
    // Spaces alone count as a missing name, and the number 42 is read as a text and then not
    // found. "Time Machine" is a known page that this desktop lacks. "volume" and "audio" both
    // lead to Sound: the first stops as nothing opens it, and the second gets as far as the
    // opening and is refused there.
    const Case cases[] = {
        { paneCall(std::nullopt),
          {},
          true,
          {},
          { ToolFailure::Kind::invalid, "open_settings_pane needs pane. " + hint } },
        { paneCall("  "),
          {},
          true,
          {},
          { ToolFailure::Kind::invalid, "open_settings_pane needs pane. " + hint } },
        { paneCall(" Time Travel "),
          {},
          true,
          {},
          { ToolFailure::Kind::notFound,
            "\"Time Travel\" is not a Settings pane Orvane knows. The panes are: " + titles.join(", ")
                + "." } },
        { paneCall(42),
          {},
          true,
          {},
          { ToolFailure::Kind::notFound,
            "\"42\" is not a Settings pane Orvane knows. The panes are: " + titles.join(", ") + "." } },
        { paneCall("Time Machine"),
          QSet<QString> { "com.apple.Sound-Settings.extension" },
          true,
          {},
          { ToolFailure::Kind::precondition,
            "This desktop's settings have no Time Machine page. Tell the user to open the desktop's settings "
            "and "
            "look for it there." } },
        { paneCall("volume"),
          {},
          false,
          {},
          { ToolFailure::Kind::precondition,
            "Nothing on this computer opens the desktop's settings, so Sound cannot be opened. Tell the user "
            "to "
            "open "
            "the desktop's settings." } },
        { paneCall("audio"),
          QSet<QString> { "com.apple.Sound-Settings.extension" },
          true,
          WorkspaceFailure { WorkspaceFailure::Kind::failed, "This computer has no settings page for that." },
          { ToolFailure::Kind::transient,
            "Could not open Sound in Settings: This computer has no settings page for that." } },
    };
    // The workspace is shared by the cases, so all four of its answers are set afresh for each one
    // and nothing carries over.
    for (const Case &c : cases) {
        workspace->opened.clear();
        workspace->panes = c.panes;
        workspace->opener = c.opener ? std::optional(QUrl::fromLocalFile("/bin/settings")) : std::nullopt;
        workspace->refusal = c.refusal;
        EXPECT_EQ(QCoro::waitFor(tool.run(c.call, {})).error(), c.failure) << c.failure.message.toStdString();
        // Where the opening itself isn't what fails, the run has to stop before a link is handed
        // over.
        if (!c.refusal) {
            EXPECT_TRUE(workspace->opened.isEmpty());
        }
    }
}

// Snapshots that are each `step` later than the one before (none: all at the same time), and the
// recent samples as the test sets them.
class SteppingVitals final : public VitalsProviding {
public:
    VitalsSnapshot reading;
    // The time between one snapshot and the next. Without it all carry the same time, like a
    // source that has stopped measuring.
    std::optional<std::chrono::milliseconds> step = std::chrono::milliseconds(200);
    QList<VitalsSample> recent;
    int snapshots = 0;

    QCoro::Task<VitalsSnapshot> snapshot() override
    {
        // The count is taken before it goes up, so the first snapshot has the reading's own time,
        // the second 200 ms later and the third 400 ms later.
        VitalsSnapshot next = reading;
        if (step)
            next.at = reading.at.addMSecs(qint64(snapshots) * step->count());
        ++snapshots;
        co_return next;
    }
    // Gives a stream that no method here feeds. Overriding one subscribe() would hide the base
    // class's other ones, hence the using line after it.
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds, ProcessFigures) override
    {
        return m_channel.subscribe();
    }
    using VitalsProviding::subscribe;
    QCoro::Task<QList<VitalsSample>> recentSamples() override { co_return QList<VitalsSample>(recent); }
    std::shared_ptr<HealthRecordReading> record() const override { return nullptr; }

private:
    LatestValueChannel<VitalsSnapshot> m_channel;
};

// Figures chosen to show how they are put into words. 0.125 is said as 13%; the memory of apps,
// wired and compressed adds up to the 9 billion bytes in use; -5 bytes per second is shown as 0
// and 2,048.9 as 2,048; 90,000 seconds are a day and an hour.
VitalsSnapshot statusReading()
{
    VitalsSnapshot s;
    s.at = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    s.cpu.total = 0.125;
    s.cpu.perCore = { 0.1, 0.2, 0.1, 0.1 };
    s.memory = { 16'000'000'000,
                 9'000'000'000,
                 6'000'000'000,
                 2'000'000'000,
                 1'000'000'000,
                 512'000'000,
                 VitalsSnapshot::Pressure::warning };
    s.disk = { 500'000'000'000, 120'000'000'000 };
    s.thermal = VitalsSnapshot::Thermal::fair;
    s.network = { -5, 2048.9 };
    s.uptimeSeconds = 90'000;
    s.topProcesses = { { 10, "Firefox", 12.5, 800'000'000, true }, { 11, "Files", 0.4, 90'000'000, true } };
    return s;
}

// Holds the digest, one sentence, and the detail, one line for each subject, against the same
// snapshot, then alters the snapshot to show which parts come and go with what was read.
TEST_F(MacToolsTest, TheMacStatusSaysOnlyWhatItRead)
{
    using B = VitalsSnapshot::Power;
    struct PowerCase {
        B power;
        const char *phrase;
    };
    // Without a charge level the phrase is the same as for no battery. 0.805 is rounded up to 81%,
    // and a level above 1 is held at 100%. Charging is said in place of being plugged in when both
    // are true.
    const PowerCase powers[] = {
        { B {}, "on wall power, no battery" },
        { B { true, std::nullopt, false, false, {} }, "on wall power, no battery" },
        { B { true, 0.805, false, true, {} }, "battery 81%, plugged in" },
        { B { true, 0.4, true, true, {} }, "battery 40%, charging" },
        { B { true, 1.2, false, false, {} }, "battery 100%, on battery" },
    };
    for (const PowerCase &c : powers)
        EXPECT_EQ(MacStatusTool::powerPhrase(c.power), c.phrase);

    VitalsSnapshot s = statusReading();
    const QString memory = byteCountText(9'000'000'000) + " of " + byteCountText(16'000'000'000);
    const QString disk = byteCountText(120'000'000'000) + " free of " + byteCountText(500'000'000'000);
    EXPECT_EQ(MacStatusTool::statusDigest(s),
              "This computer now: CPU 13% busy; memory " + memory + " used, pressure warning; disk " + disk
                  + "; on wall power, no battery; heat fair; busiest app Firefox at 13% of one core.");
    // The detail lists Files at 0%, since 0.4 is rounded down, while the digest names just the
    // busiest app. Network figures are bytes per second.
    EXPECT_EQ(MacStatusTool::statusDetail(s),
              "CPU: 13% busy across 4 cores\n"
              "Memory: "
                  + byteCountText(9'000'000'000) + " used of " + byteCountText(16'000'000'000) + " (apps "
                  + byteCountText(6'000'000'000) + ", wired " + byteCountText(2'000'000'000) + ", compressed "
                  + byteCountText(1'000'000'000) + "); swap in use " + byteCountText(512'000'000)
                  + "; pressure warning\nDisk: " + disk
                  + "\nPower: on wall power, no battery\nHeat: fair\nNetwork: " + byteCountText(0)
                  + " down and " + byteCountText(2048)
                  + " up per second\nRunning for: 1 day 1 hour\nBusiest apps: Firefox 13% of one core, "
                  + byteCountText(800'000'000) + "; Files 0% of one core, " + byteCountText(90'000'000));

    // Nothing at 1% of one core: five parts. Counted cores, graphics and a short uptime.
    s.topProcesses = { { 11, "Files", 0.9, 1, true } };
    // The two kinds of core now add up to 12, which takes the place of the 4 counted from the
    // per-core figures.
    s.cpu.performanceCores = 8;
    s.cpu.efficiencyCores = 4;
    s.gpu = 0.5;
    // One second short of an hour: a running time is cut to whole minutes, not rounded up.
    s.uptimeSeconds = 3599;
    EXPECT_TRUE(MacStatusTool::statusDigest(s).endsWith("; heat fair."));
    const QStringList lines = MacStatusTool::statusDetail(s).split('\n');
    EXPECT_EQ(lines.at(0), "CPU: 13% busy across 12 cores (8 performance, 4 efficiency)");
    EXPECT_TRUE(lines.contains("Graphics: 50% busy"));
    EXPECT_TRUE(lines.contains("Running for: 59 minutes"));
}

// The status tool changes nothing, so its plan is empty, but both plan() and run() have to fail
// when no source is connected; the message tells the model not to make up numbers.
TEST_F(MacToolsTest, TheMacStatusToolReadsTheSourceAndFillsTheCardsHistory)
{
    MacStatusTool tool(clock);
    const ToolCall call { "mac_status", {} };
    const ToolFailure none {
        ToolFailure::Kind::precondition,
        "This computer's status cannot be read: no source of live readings is connected. Tell the "
        "user the reading could not be taken; do not estimate any number."
    };
    EXPECT_EQ(QCoro::waitFor(tool.plan(call, {})).error(), none);
    EXPECT_EQ(QCoro::waitFor(tool.run(call, {})).error(), none);
    // There is still no source here, so getting `invalid` and not `precondition` shows that the
    // arguments are checked before the source is looked for.
    EXPECT_EQ(
        QCoro::waitFor(tool.run(ToolCall { "mac_status", { { "now", true } } }, {})).error().failure().kind,
        ToolFailure::Kind::invalid);

    const auto vitals = std::make_shared<SteppingVitals>();
    vitals->reading = statusReading();
    const QDateTime at = vitals->reading.at;
    const auto sampleAt = [](QDateTime when) {
        VitalsSample sample;
        sample.at = when;
        return sample;
    };
    // The last sample is later than the reading and has to be left out of the history, which would
    // otherwise run past what the card calls now.
    vitals->recent = { sampleAt(at.addSecs(-3)), sampleAt(at.addSecs(-2)), sampleAt(at.addSecs(-1)),
                       sampleAt(at.addSecs(5)) };
    ToolContext context;
    context.vitals = vitals;
    EXPECT_TRUE(QCoro::waitFor(tool.plan(call, context))->isEmpty());

    // The run waits on the clock between its snapshots, so it needs driving.
    const auto done = macToolsDrive(tool.run(call, context), *clock);
    ASSERT_TRUE(done && *done);
    const ToolResult &result = **done;
    EXPECT_EQ(result.digest, MacStatusTool::statusDigest(vitals->reading));
    EXPECT_EQ(result.detail, MacStatusTool::statusDetail(vitals->reading));
    ASSERT_TRUE(result.data);
    // The data has to survive the trip through JSON unchanged, as it is the exact form of the
    // reading that goes with the rounded words.
    EXPECT_EQ(json::fromJson<VitalsSnapshot>(result.data->member("reading")->toJson()).value(),
              vitals->reading);
    EXPECT_TRUE(result.changes.isEmpty());
    ASSERT_TRUE(result.rich && result.rich->macReading());
    const MacReading &card = *result.rich->macReading();
    EXPECT_EQ(card.now, vitals->reading);
    QList<QDateTime> times;
    for (const VitalsSample &sample : card.history)
        times << sample.at;
    // Three before, the reading itself, then two newer snapshots: six, oldest first.
    EXPECT_EQ(
        times,
        (QList { at.addSecs(-3), at.addSecs(-2), at.addSecs(-1), at, at.addMSecs(200), at.addMSecs(400) }));
    // One snapshot is the reading itself and two more fill the history; the digest and card stay
    // with the first one.
    EXPECT_EQ(vitals->snapshots, 3);

    // Snapshots that never move on: one more is taken, and the history stops at the reading's own sample.
    vitals->snapshots = 0;
    vitals->step.reset();
    // The recent samples already hold one with the reading's own time, so the reading isn't added
    // a second time and the history has one entry.
    vitals->recent = { sampleAt(at) };
    const auto stuck = macToolsDrive(tool.run(call, context), *clock);
    ASSERT_TRUE(stuck && *stuck);
    EXPECT_EQ((*stuck)->rich->macReading()->history.size(), 1);
    EXPECT_EQ(vitals->snapshots, 2);
}

// The apps of a reading, each quitting or not as the test sets.
class QuittingProcesses final : public ProcessControl {
public:
    // None stands for a system that doesn't say which apps are open. Tests alter it between calls,
    // as if the user had gone on working since the offer.
    std::optional<LoadReading> reading;
    QSet<QString> staying; // keys of apps that stay open when asked
    // The ids in the order the apps were asked to quit, those that stayed open included, so a test
    // can see that an app was left alone.
    QStringList asked;

    QCoro::Task<std::optional<LoadReading>> readLoad(double) override
    {
        co_return std::optional<LoadReading>(reading);
    }
    QCoro::Task<std::optional<bool>> isInBackground(qint32, quint64) override { co_return std::nullopt; }
    QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32, quint64, bool) override
    {
        co_return Done {};
    }
    QCoro::Task<bool> quitApp(LoadApp app) override
    {
        asked << app.id();
        co_return !staying.contains(app.id());
    }
};

// `unused` without a value is an app whose last use isn't known, which isn't the same as one
// unused for long. The start is 1000 plus the process number, so each app in a test gets its own
// id.
LoadApp idleApp(const char *name, qint32 pid, std::optional<double> unused, quint64 bytes = 900'000'000)
{
    LoadApp app;
    app.name = QString::fromUtf8(name);
    app.pid = pid;
    app.started = 1000 + quint64(pid);
    app.bundle = "/usr/share/applications/" + app.name.toLower() + ".desktop";
    app.unusedMinutes = unused;
    app.memoryBytes = bytes;
    return app;
}

// Names the apps by id, as the offer to quit them does; the tool has to find each id again in a
// fresh reading.
ToolCall quitCall(const QList<LoadApp> &apps)
{
    JSONValue::Array keys;
    for (const LoadApp &app : apps)
        keys.push_back(JSONValue(app.id()));
    return ToolCall { "quit_idle_apps", { { "apps", JSONValue(keys) } } };
}

// Between the offer and the call an app may have been closed or used again, so the tool reads
// afresh and quits just those listed apps that are still idle. Apps that may not be quit at all
// make it refuse the whole call.
TEST_F(MacToolsTest, QuitIdleAppsQuitsOnlyListedAppsStillIdle)
{
    const auto processes = std::make_shared<QuittingProcesses>();
    QuitIdleAppsTool tool(processes);
    // Mail and Notes have been idle long enough. Photos was used 5 minutes ago and the last use of
    // Maps isn't known; neither may be quit, though both are open and listed.
    const LoadApp mail = idleApp("Mail", 10, 40), notes = idleApp("Notes", 11, 95),
                  used = idleApp("Photos", 12, 5), unknown = idleApp("Maps", 13, std::nullopt);
    LoadReading reading;
    reading.processor = 0.5;
    reading.memoryUsed = 12'000'000'000;
    reading.memoryTotal = 16'000'000'000;
    reading.pressure = VitalsSnapshot::Pressure::warning;
    // The process number of the application itself, by which the app made below with the same
    // number is recognised and refused.
    reading.orvane = 99;
    reading.apps = { mail, notes, used, unknown };

    EXPECT_EQ(QCoro::waitFor(tool.run(quitCall({ mail }), {})).error(),
              (ToolFailure { ToolFailure::Kind::transient,
                             "The system didn't say which apps are open just now, so none was quit." }));
    processes->reading = reading;
    const ToolFailure noneLeft {
        ToolFailure::Kind::precondition,
        "The apps Orvane offered to quit are closed already, or you have used them since."
    };
    EXPECT_EQ(QCoro::waitFor(tool.run(quitCall({ idleApp("Gone", 50, 60) }), {})).error(), noneLeft);
    EXPECT_EQ(QCoro::waitFor(tool.run(quitCall({ used, unknown }), {})).error(), noneLeft);

    // Any listed app that may not be quit refuses the whole call before anything is asked.
    LoadApp front = idleApp("Terminal", 20, 60);
    front.isFront = true;
    LoadApp shell = idleApp("Settings", 21, 60);
    // Takes any one entry from the list of system bundles, so the test doesn't depend on which
    // names are in it.
    shell.bundleIdentifier = *LoadPlan::systemBundles().cbegin();
    LoadApp own = idleApp("Orvane", 99, 60);
    // Mail could be quit, but the other app in the list makes the call fail as a whole. Each is
    // put into the reading first, as an app that isn't open would be passed over instead of
    // refused.
    for (const LoadApp &refused : { front, shell, own }) {
        LoadReading withIt = reading;
        withIt.apps << refused;
        processes->reading = withIt;
        EXPECT_EQ(QCoro::waitFor(tool.plan(quitCall({ mail, refused }), {})).error(),
                  (ToolFailure { ToolFailure::Kind::refused,
                                 refused.name + " is not an app Orvane quits to free memory." }));
    }
    EXPECT_TRUE(processes->asked.isEmpty());

    processes->reading = reading;
    processes->reading->thermal = VitalsSnapshot::Thermal::fair;
    // Photos has been used lately and drops out without an error, as long as some listed app is
    // left to quit.
    const auto planned = QCoro::waitFor(tool.plan(quitCall({ mail, used, notes }), {}));
    ASSERT_EQ(planned->size(), 2);
    EXPECT_EQ(planned->at(0).summary, "Quit Mail");
    EXPECT_EQ(planned->at(0).path, mail.bundle);
    EXPECT_EQ(planned->at(1).kind, Change::Kind::quit);

    processes->staying = { notes.id() };
    const auto done = QCoro::waitFor(tool.run(quitCall({ mail, used, notes }), {}));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->digest, "Quit Mail. Notes is still open: it may be asking about unsaved work.");
    // Notes was asked too but stayed open, so it is in this list and not among the changes below.
    // Photos wasn't asked at all.
    EXPECT_EQ(processes->asked, (QStringList { mail.id(), notes.id() }));
    ASSERT_EQ(done->changes.size(), 1);
    EXPECT_EQ(done->changes[0].summary, "Quit Mail");
    EXPECT_TRUE(done->undo.isEmpty());
    ASSERT_EQ(done->records.size(), 1);
    // The kind under which a later balance_load in the same run finds what was quit, so the two
    // tools have to agree on it.
    EXPECT_EQ(done->records[0].kind, "balance-quit");
    const auto outcome = QuitIdleAppsOutcome::fromJSON(done->records[0].items.at(0));
    ASSERT_TRUE(outcome);
    // The figures are those read before quitting, which lets a later step compare them with the
    // state afterwards.
    EXPECT_EQ(outcome->before, LoadBalanced::Figures::fromReading(*processes->reading));
    EXPECT_EQ(outcome->quit,
              (QList { LoadBalanced::Closed { "Mail", mail.bundle, mail.memoryBytes, 40.0 } }));
    EXPECT_EQ(outcome->stillOpen,
              (QList { LoadBalanced::Closed { "Notes", notes.bundle, notes.memoryBytes, 95.0 } }));
    EXPECT_EQ(outcome->health, HealthScore::Reading::fromLoad(*processes->reading));
    EXPECT_FALSE(QuitIdleAppsOutcome::fromJSON(JSONValue(nullptr)));

    // Thirteen that quit are named twelve at most; several still open are named together.
    QList<LoadApp> many;
    // Each app is unused for 31 minutes, just past the 30 the offer speaks of, and gets a process
    // number and a name of its own.
    for (int i = 0; i < 13; ++i)
        many << idleApp(QString("App%1").arg(i).toUtf8().constData(), 100 + i, 31);
    LoadReading crowded = reading;
    crowded.apps = many;
    processes->reading = crowded;
    processes->staying.clear();
    const auto thirteen = QCoro::waitFor(tool.run(quitCall(many), {}));
    // App0 to App11 make twelve names, and App12 is the one counted as more.
    EXPECT_TRUE(thirteen->digest.endsWith("App11 and 1 more.")) << thirteen->digest.toStdString();
    processes->staying = { many[0].id(), many[1].id() };
    EXPECT_EQ(QCoro::waitFor(tool.run(quitCall(many.mid(0, 2)), {}))->digest,
              "App0 and App1 are still open: they may be asking about unsaved work.");
}

// The words of the question put to the user before apps are quit: which apps, why now, and what
// they hold. The step's sentence, button and reason come from the same functions that are tested
// one by one here.
TEST_F(MacToolsTest, AskingBeforeQuittingSaysWhatAndWhy)
{
    LoadReading reading;
    reading.memoryUsed = 12'000'000'000;
    reading.memoryTotal = 16'000'000'000;
    // The shortest known idle time is Mail's 47 minutes, which the reason rounds down to 45; Maps,
    // whose time isn't known, doesn't lower it. Together the three hold 1,000 and twice 500
    // million bytes, the 2 billion of `total`.
    const QList<LoadApp> three { idleApp("Mail", 1, 47, 1'000'000'000), idleApp("Notes", 2, 95, 500'000'000),
                                 idleApp("Maps", 3, std::nullopt, 500'000'000) };
    const QString total = byteCountText(2'000'000'000, ByteCountStyle::memory);
    EXPECT_EQ(QuitIdleAppsTool::stepSentence(three), "Quit Mail, Notes and Maps");
    EXPECT_EQ(QuitIdleAppsTool::stepConfirm(three), "Quit 3 Apps");
    const CompiledStep step = QuitIdleAppsTool::askFirstStep(three, reading);
    EXPECT_EQ(step.call.tool, QuitIdleAppsTool(nullptr).spec().name);
    // The call carries the ids in the order in which the sentence names the apps, so what is
    // confirmed is what is quit.
    EXPECT_EQ(
        step.call.arguments.at("apps"),
        JSONValue::array({ JSONValue(three[0].id()), JSONValue(three[1].id()), JSONValue(three[2].id()) }));
    EXPECT_EQ(step.sentence, "Quit Mail, Notes and Maps");
    EXPECT_EQ(step.confirm, "Quit 3 Apps");
    EXPECT_EQ(step.reason, QuitIdleAppsTool::stepReason(three, reading));
    EXPECT_FALSE(step.tier);
    EXPECT_FALSE(step.asks);
    EXPECT_TRUE(step.noSkips);
    EXPECT_TRUE(step.waitsWhenAlone);
    EXPECT_EQ(QuitIdleAppsTool::stepReason(three, reading),
              "You haven't used these in the last 45 minutes, and together they hold " + total
                  + ". Each saves your work or asks about it, as when you quit it yourself.");

    // Under pressure the reason opens with how much memory is in use; the reading above has no
    // pressure set and its reason begins with the apps. With no idle time known at all, the reason
    // falls back on 30 minutes.
    reading.pressure = VitalsSnapshot::Pressure::critical;
    const QList<LoadApp> one { idleApp("Maps", 3, std::nullopt, 500'000'000) };
    EXPECT_EQ(QuitIdleAppsTool::stepConfirm(one), "Quit Maps");
    EXPECT_EQ(QuitIdleAppsTool::stepReason(one, reading),
              "Memory is short: " + byteCountText(12'000'000'000, ByteCountStyle::memory) + " of "
                  + byteCountText(16'000'000'000, ByteCountStyle::memory)
                  + " is in use. You haven't used Maps in the last 30 minutes, and it holds "
                  + byteCountText(500'000'000, ByteCountStyle::memory)
                  + ". It saves your work or asks about it, as when you quit it yourself.");
    reading.pressure = VitalsSnapshot::Pressure::warning;
    EXPECT_TRUE(QuitIdleAppsTool::stepReason(one, reading).startsWith("Memory is tight: "));
}

// Readings in turn (the last repeated), and per process key how a move answers and reads back.
class BalancingProcesses final : public ProcessControl {
public:
    QList<std::optional<LoadReading>> readings;
    QMap<QString, ProcessControlFailure> refusals;
    // A key with an empty value is a process that has ended, while a key that is absent reads as
    // moved.
    QMap<QString, std::optional<bool>> readBack; // absent: true
    // Holds accepted moves only, as a refusal returns before the key is added.
    QStringList moved;
    // The length of each reading that was asked for, noted even when there is none to give, so
    // tests can tell how often and for how long the load was measured.
    QList<double> lengths;

    QCoro::Task<std::optional<LoadReading>> readLoad(double seconds) override
    {
        lengths << seconds;
        if (readings.isEmpty())
            co_return std::nullopt;
        co_return readings.size() > 1 ? readings.takeFirst() : readings.first();
    }
    QCoro::Task<std::optional<bool>> isInBackground(qint32 pid, quint64 started) override
    {
        co_return readBack.value(processKey(pid, started), true);
    }
    QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32 pid, quint64 started,
                                                                     bool) override
    {
        const QString key = processKey(pid, started);
        if (refusals.contains(key))
            co_return unexpected(refusals.value(key));
        moved << key;
        co_return Done {};
    }
    QCoro::Task<bool> quitApp(LoadApp) override { co_return true; }
};

// The start is 7 for each of these, so the keys read "10:7", "11:7" and so on. The process belongs
// to the user and lies in the home folder, which leaves its processor share as what decides
// whether it is moved.
LoadProcess heavyProcess(const char *name, qint32 pid, double cpu)
{
    LoadProcess process;
    process.pid = pid;
    process.started = 7;
    process.name = QString::fromUtf8(name);
    process.command = process.name.toLower();
    process.path = "/home/me/bin/" + process.command;
    process.isMine = true;
    process.cpuPercent = cpu;
    return process;
}

// No figure for the performance cores stands for a processor without them, and their count is then
// 0. The application's own process number is 1, which none of the test processes uses. Thermal
// state and pressure are left for a test to set.
LoadReading loadOf(QList<LoadProcess> processes, std::optional<double> performance, double processor)
{
    LoadReading reading;
    reading.performance = performance;
    reading.processor = processor;
    reading.performanceCores = performance ? 4 : 0;
    reading.memoryUsed = 8'000'000'000;
    reading.memoryTotal = 16'000'000'000;
    reading.processes = std::move(processes);
    reading.orvane = 1;
    return reading;
}

// A balancing measures, moves, waits, measures again and compares. The test goes through that,
// then the recheck, then a run in which no move is accepted, and last a call that only measures.
TEST_F(MacToolsTest, BalancingMovesHeavyWorkAndReportsBeforeAndAfter)
{
    const auto processes = std::make_shared<BalancingProcesses>();
    // The first reading lasts 1 second and the one after the move 3. In between the run waits 2
    // seconds on the clock, so a run that moves something has to be driven.
    BalanceLoadTool tool(processes, LoadTiming { 1, 2, 3, 0 }, clock);
    const ToolCall call { "balance_load", {} };

    EXPECT_EQ(QCoro::waitFor(tool.run(call, {})).error().failure().message,
              "The system didn't say what is running just now, so nothing was moved. Try again in a moment.");
    const auto planned = QCoro::waitFor(tool.plan(call, {}));
    ASSERT_EQ(planned->size(), 1);
    EXPECT_EQ(planned->at(0).summary, "Move heavy background work onto the efficiency cores");
    EXPECT_EQ(planned->at(0).item, (ItemReference { "system", "balance", "" }));
    // With "move" false the call only measures, so there is no change to approve.
    EXPECT_TRUE(QCoro::waitFor(tool.plan(ToolCall { "balance_load", { { "move", false } } }, {}))->isEmpty());

    // Two processes named alike and one other: one change with three keys, two groups.
    const QList<LoadProcess> heavy { heavyProcess("Builder", 10, 90), heavyProcess("Builder", 11, 60),
                                     heavyProcess("Indexer", 12, 40) };
    LoadReading first = loadOf(heavy, 0.62, 0.5);
    first.thermal = VitalsSnapshot::Thermal::nominal;
    LoadReading second = loadOf({}, 0.57, 0.3);
    second.thermal = VitalsSnapshot::Thermal::nominal;
    processes->readings = { first, second };
    const auto done = macToolsDrive(tool.run(call, {}), *clock);
    ASSERT_TRUE(done && *done);
    const ToolResult &result = **done;
    // The first entry is skipped, as it belongs to the failed run above. That just 1 and 3 follow
    // shows that neither plan measured anything.
    EXPECT_EQ(processes->lengths.mid(1), (QList<double> { 1, 3 }));
    ASSERT_EQ(result.changes.size(), 1);
    EXPECT_EQ(result.changes[0].path, "system:balance");
    EXPECT_EQ(result.changes[0].summary, "Moved 3 background tasks to the efficiency cores");
    // All moved processes share one change, with their keys joined in its id; recheck() takes them
    // apart again.
    EXPECT_EQ(result.changes[0].item->id, "10:7,11:7,12:7");
    const DomainUndo &step = std::get<undo::Domain>(result.undo.at(0)).record;
    EXPECT_EQ(step.summary, "Put 3 background tasks back at their usual priority");
    EXPECT_EQ(step.payload.member("balance")->asArray()->size(), 3);
    // An entry keeps the name beside the key, because a process that has ended can no longer be
    // asked for it.
    EXPECT_EQ(step.payload.member("balance")->asArray()->at(2),
              JSONValue::fromPairs({ { "key", "12:7" }, { "name", "Indexer" } }));
    EXPECT_EQ(step.payload.member("quit"), JSONValue(JSONValue::Array {}));
    ASSERT_TRUE(result.rich && result.rich->loadBalanced());
    const LoadBalanced &balanced = *result.rich->loadBalanced();
    // Processes are grouped by name for the card, Builder twice and Indexer once, while the change
    // and the undo step keep the three apart.
    EXPECT_EQ(balanced.moved.size(), 2);
    EXPECT_EQ(balanced.moved[0].processes, 2);
    // Worked out from the same two readings, so the test checks that the card uses both and
    // doesn't fix the score's formula.
    const qint64 scoreBefore = HealthScore::fromReading(HealthScore::Reading::fromLoad(first)).value;
    const qint64 scoreAfter = HealthScore::fromReading(HealthScore::Reading::fromLoad(second)).value;
    EXPECT_EQ(balanced.score, (LoadBalanced::Scores { scoreBefore, scoreAfter }));
    EXPECT_TRUE(
        result.digest.startsWith("Moved 3 background tasks to the efficiency cores. The performance cores "
                                 "went from 62% to 57% busy. "))
        << result.digest.toStdString();
    EXPECT_TRUE(result.digest.endsWith("The tasks stay there until you undo it or they end."));

    // Rechecking names the one that left the band; a gone one says nothing.
    processes->readBack = { { "10:7", false }, { "11:7", std::nullopt } };
    EXPECT_EQ(QCoro::waitFor(tool.recheck(result.changes)),
              QStringList { "The process 10 is not in the background when read again." });

    // Every move refused: the balanced sentence and what macOS kept.
    processes->readBack.clear();
    // Two refusals count as kept by the system, and as both are called Builder the name is said
    // once. Indexer has gone, so it wasn't kept and isn't named.
    processes->refusals = { { "10:7", ProcessControlFailure { ProcessControlFailure::NotAllowed {} } },
                            { "11:7", ProcessControlFailure { ProcessControlFailure::Failed { "no" } } },
                            { "12:7", ProcessControlFailure { ProcessControlFailure::Gone {} } } };
    processes->readings = { first };
    // With nothing moved there is no wait and no change, so waitFor() is enough.
    const auto kept = QCoro::waitFor(tool.run(call, {}));
    EXPECT_EQ(
        kept->digest,
        "Your computer is balanced: nothing in the background is using much. The system kept Builder as "
        "they were.");
    EXPECT_TRUE(kept->changes.isEmpty());
    EXPECT_FALSE(kept->rich);

    // Only measuring: nothing touched.
    processes->moved.clear();
    const auto measured = QCoro::waitFor(tool.run(ToolCall { "balance_load", { { "move", false } } }, {}));
    EXPECT_EQ(measured->digest, BalanceLoadTool::nothingClosedSentence(first));
    EXPECT_EQ(measured->digest,
              "No app you haven't used in the last 30 minutes is holding much memory, so nothing "
              "was closed. Memory pressure is normal: "
                  + byteCountText(8'000'000'000, ByteCountStyle::memory) + " of "
                  + byteCountText(16'000'000'000, ByteCountStyle::memory) + " is in use.");
    EXPECT_TRUE(processes->moved.isEmpty());
}

// assessLoad() comes in two forms: one gives a reading of its own, the other judges whether a
// snapshot's figures together with a reading call for balancing.
TEST_F(MacToolsTest, AssessingTheLoadReadsItOverTheFirstWindowAndJudgesASnapshot)
{
    const auto processes = std::make_shared<BalancingProcesses>();
    BalanceLoadTool tool(processes, LoadTiming { 1.5, 2, 3, 0 }, std::make_shared<ManualClock>());
    // Called through the interface, as other code would that knows the tool only as something that
    // assesses the load.
    AssessesLoad &assessing = tool;
    EXPECT_EQ(QCoro::waitFor(assessing.assessLoad()), LoadReading {}) << "nothing read: an empty reading";

    const LoadReading calm = loadOf({ heavyProcess("Indexer", 41, 5) }, 0.2, 0.1);
    processes->readings = { calm };
    EXPECT_EQ(QCoro::waitFor(assessing.assessLoad()), calm);
    // Each call measured once, over the first window's 1.5 seconds; the second window belongs to a
    // run that has moved something.
    EXPECT_EQ(processes->lengths, (QList<double> { 1.5, 1.5 }));

    // The snapshot's shares count where the reading saw less: the same process, busy now, is work.
    VitalsSnapshot snapshot;
    // The empty snapshot adds nothing, and Indexer's 5% in the reading isn't enough to count as
    // heavy work.
    EXPECT_FALSE(QCoro::waitFor(tool.assessLoad(snapshot)));
    VitalsSnapshot::Process busy;
    // The same number as Indexer's, which ties the snapshot's 180% to the process the reading saw
    // at 5%. Only the reading knows whose process it is; only the snapshot saw it busy.
    busy.pid = 41;
    busy.cpuPercent = 180;
    snapshot.topProcesses = { busy };
    EXPECT_TRUE(QCoro::waitFor(tool.assessLoad(snapshot)));
}

// Quitting apps and balancing are separate calls of one run. The second picks up the record the
// first left and reports both as one result, measured from before the apps were quit.
TEST_F(MacToolsTest, BalancingFoldsInTheAppsQuitEarlierInTheRun)
{
    const auto processes = std::make_shared<BalancingProcesses>();
    // No waits at all, so the run ends without the clock being moved.
    BalanceLoadTool tool(processes, LoadTiming { 0, 0, 0, 0 }, clock);
    QuitIdleAppsOutcome quit;
    quit.before = LoadBalanced::Figures { std::nullopt, 0.2, 12'000'000'000, 16'000'000'000,
                                          VitalsSnapshot::Pressure::warning };
    quit.quit = { LoadBalanced::Closed { "Mail", "/a/mail.desktop", 1, 40.0 },
                  LoadBalanced::Closed { "Notes", "/a/notes.desktop", 1, 50.0 } };
    ToolContext context;
    // The first record holds null and can't be read as an outcome. It has to be passed over so
    // that the readable one in the later result is found.
    context.earlier = { EarlierResult { 1,
                                        "quit_idle_apps",
                                        Provenance::personal,
                                        { Records { "balance-quit", { JSONValue(nullptr) } } } },
                        EarlierResult { 2,
                                        "quit_idle_apps",
                                        Provenance::personal,
                                        { Records { "balance-quit", { quit.toJSON() } } } } };
    EXPECT_EQ(BalanceLoadTool::earlierQuit(context), quit);

    // There is nothing to move in this reading, so what is reported comes from the quitting alone:
    // 12 billion bytes and warning pressure before, 8 billion and normal now.
    processes->readings = { loadOf({}, std::nullopt, 0.3) };
    const auto done = QCoro::waitFor(tool.run(ToolCall { "balance_load", {} }, context));
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->changes.isEmpty());
    EXPECT_TRUE(done->undo.isEmpty());
    EXPECT_EQ(done->rich->loadBalanced()->quit, quit.quit);
    EXPECT_EQ(done->digest,
              "Memory went from " + byteCountText(12'000'000'000, ByteCountStyle::memory) + " to "
                  + byteCountText(8'000'000'000, ByteCountStyle::memory)
                  + " in use, and its pressure from tight to normal.");
}

// Covers sentences that depend on which figures are there: without ones for the performance cores
// the text speaks of a lowered priority and of the processor as a whole, not of efficiency cores.
TEST_F(MacToolsTest, WordsOfABalancing)
{
    LoadBalanced balanced;
    balanced.moved = { LoadBalanced::Moved { "Builder", 1, 30, {}, "/b" } };
    balanced.before.processor = 0.62;
    balanced.after.processor = 0.58;
    EXPECT_EQ(BalanceLoadTool::movedSentence(balanced), "Lowered the priority of 1 background task");
    EXPECT_EQ(
        BalanceLoadTool::resultSentence(balanced, {}),
        "Lowered the priority of 1 background task. The processor was 62% busy before and is 58% now. The "
        "tasks stay there until you undo it or they end.");
    struct Case {
        qint64 before, after;
        const char *sentence;
    };
    // A rise is told with both numbers, as is fitting for a result. When the score is unchanged or
    // lower, just the present one is given, so a drop from 74 to 68 is told as 68.
    const Case scores[] = { { 71, 71, "Your computer's health score is 71." },
                            { 68, 74, "Your computer's health score went from 68 to 74." },
                            { 74, 68, "Your computer's health score is 68." } };
    LoadBalanced scored;
    for (const Case &c : scores) {
        scored.score = LoadBalanced::Scores { c.before, c.after };
        // The names of what the system kept are sorted and each is said once, whatever order they
        // were collected in.
        EXPECT_EQ(BalanceLoadTool::resultSentence(scored, { "b", "a", "b" }),
                  QString(c.sentence) + " The system kept a and b as they were.");
    }

    LoadReading reading = loadOf({}, std::nullopt, 0);
    reading.pressure = VitalsSnapshot::Pressure::critical;
    // Two processes named Zip become one name in the sentence, after Backup.
    QList<LoadProcess> already { heavyProcess("Zip", 2, 30), heavyProcess("Backup", 3, 30),
                                 heavyProcess("Zip", 4, 30) };
    EXPECT_EQ(
        BalanceLoadTool::balancedSentence(reading, already, true, { "Sync" }),
        "Your computer is balanced: Backup and Zip are in the background already, and nothing else there is "
        "using "
        "much. The system kept Sync as it was. Memory is short ("
            + byteCountText(8'000'000'000, ByteCountStyle::memory) + " of "
            + byteCountText(16'000'000'000, ByteCountStyle::memory)
            + " in use), but every app holding much of it was used in the last 30 minutes, so they stay "
              "open.");
}

// LoadWords recognises a plain request to lighten the load without a model, so it has to stay
// strict: a question, another subject or a mixed request gives none, and the text is then left to
// be understood elsewhere.
TEST_F(MacToolsTest, ARequestToBalanceTheLoadIsReadFromItsWords)
{
    using Q = LoadPlan::Quitting;
    using Order = LoadWords::Order;
    // The flag is false where only memory or unused apps are spoken of. Quitting goes by `asked`
    // where the words call for it, by `underPressure` where they just want speed, and is `never`
    // when ruled out. "free up memory but don't close anything" leaves nothing to do and gives
    // none. A slow video isn't the computer, so "speed it up" doesn't count there.
    const std::pair<const char *, std::optional<Order>> requests[] = {
        { "speed up my mac", Order { true, Q::underPressure } },
        { "Speed up my computer!", Order { true, Q::underPressure } },
        { "free up memory", Order { false, Q::asked } },
        { "why is my mac slow", std::nullopt },
        { "my mac is slow, fix it", Order { true, Q::underPressure } },
        { "quit apps I\u2019m not using", Order { false, Q::asked } },
        { "close everything I'm not using, tabs too", std::nullopt },
        { "speed up my mac but don't quit anything", Order { true, Q::never } },
        { "free up memory but don't close anything", std::nullopt },
        { "speed up my mac\n\"thanks\"", std::nullopt },
        { "speed up my mac\n\n\"\"", Order { true, Q::underPressure } },
        { "balance the load and quit the unused ones", Order { true, Q::asked } },
        { "the fans are loud, calm it down", Order { true, Q::underPressure } },
        { "this video is slow, speed it up", std::nullopt },
        { "my laptop is sluggish speed it up", Order { true, Q::underPressure } },
        { "improve performance", Order { true, Q::underPressure } },
        { "improve performance now", std::nullopt }, // that pattern must reach the end
        { "what's the weather", std::nullopt },
        { "  ", std::nullopt },
    };
    for (const auto &[request, order] : requests)
        EXPECT_EQ(LoadWords::order(QString::fromUtf8(request)), order) << request;
    // Curly apostrophes become straight ones, and case, other punctuation and runs of spaces go,
    // so that the patterns need one spelling each.
    EXPECT_EQ(LoadWords::normalized("  Don\u2018t -- QUIT   Mail!! "), "don't quit mail");
}

// ---- the catalogue ---------------------------------------------------------------------------------

TEST(ToolCatalog, OffersTheToolsOfTheGivenServicesInOrder)
{
    // The 18 tools that need no optional service. mac_status is among them although it needs a
    // source of readings: that comes with each call's context and not with the catalogue.
    const QStringList always {
        "find_files",         "list_folder",       "read_file",           "make_folder", "move_files",
        "rename_item",        "copy_files",        "write_text_file",     "trash_items", "make_zip",
        "reveal_in_finder",   "list_running_apps", "list_installed_apps", "open_app",    "quit_app",
        "open_file_with_app", "mac_status",        "open_settings_pane"
    };
    const QStringList ofMac { "change_setting", "keep_awake", "let_mac_sleep",
                              "screen_act",     "power_mac",  "empty_trash" };
    const QStringList ofProcesses { "balance_load", "quit_idle_apps" };
    const QStringList web { "get_weather", "find_places", "look_up", "web_search", "read_page" };
    const auto workspace = std::make_shared<orvane::testing::FakeWorkspace>();
    const auto mac = std::make_shared<MapMac>();
    const auto processes = std::make_shared<MapProcesses>();
    // Each optional service adds its own group between the fixed tools and the web ones: 18 and 5
    // make 23, processes add 2, the computer's settings add 6, and both together make 31. The
    // order is checked as well as the number.
    const struct {
        std::shared_ptr<MacControl> mac;
        std::shared_ptr<ProcessControl> processes;
        QStringList expected;
        qsizetype size;
    } cases[] = {
        { nullptr, nullptr, always + web, 23 },
        { nullptr, processes, always + ofProcesses + web, 25 },
        { mac, nullptr, always + ofMac + web, 29 },
        { mac, processes, always + ofMac + ofProcesses + web, 31 },
    };
    for (const auto &c : cases) {
        const auto tools = ToolCatalog::tools(
            workspace, [] { return QDateTime::currentDateTimeUtc(); }, c.mac, c.processes,
            LoadTiming::standard());
        QStringList names;
        for (const auto &tool : tools)
            names.append(tool->spec().name);
        EXPECT_EQ(names, c.expected);
        EXPECT_EQ(names.size(), c.size);
        const QHash<QString, QString> domains = ToolCatalog::domains(tools);
        EXPECT_EQ(domains.size(), c.expected.size());
        EXPECT_EQ(domains.value("read_file"), QStringLiteral("files"));
        EXPECT_EQ(domains.value("open_file_with_app"), QStringLiteral("apps"));
        EXPECT_EQ(domains.value("open_settings_pane"), QStringLiteral("system"));
        // A tool that isn't offered has no domain either, so looking it up gives the default empty
        // text.
        EXPECT_EQ(domains.value("empty_trash"), c.mac ? QStringLiteral("system") : QString());
        EXPECT_EQ(domains.value("read_page"), QStringLiteral("web"));
        // The web tools with the counts they are made with.
        const auto &places = dynamic_cast<const PlacesTool &>(*tools.at(names.indexOf("find_places")));
        const auto &lookUp = dynamic_cast<const LookUpTool &>(*tools.at(names.indexOf("look_up")));
        const auto &search = dynamic_cast<const WebSearchTool &>(*tools.at(names.indexOf("web_search")));
        const auto &page = dynamic_cast<const ReadPageTool &>(*tools.at(names.indexOf("read_page")));
        EXPECT_EQ((std::array { places.resultCount(), lookUp.resultCount(), search.resultCount(),
                                page.maximumCharacters() }),
                  (std::array<qint64, 4> { 6, 3, 6, 100'000 }));
    }
    EXPECT_TRUE(ToolCatalog::domains({}).isEmpty());
    // noSettle() differs from standard() in the second number alone, the wait after a move, so
    // tests that use it still measure over the usual lengths.
    EXPECT_EQ(LoadTiming::standard(), (LoadTiming { 2.5, 0.5, 2, 1 }));
    EXPECT_EQ(LoadTiming::noSettle(), (LoadTiming { 2.5, 0, 2, 1 }));
}

// Every outside service at once; each call is counted and answered with a failure.
class CountingOutside final : public WebSearching,
                              public PageReading,
                              public FactLooking,
                              public WeatherLooking,
                              public PlaceFinding {
public:
    // One count for all the outside services, as what matters is whether anything was asked of any
    // of them.
    int asked = 0;

    OutsideAnswer<QList<WebResult>> search(QString, qint64, std::optional<QUuid>, CancellationFlag) override
    {
        co_return failed<QList<WebResult>>();
    }
    OutsideAnswer<PageText> read(QUrl, qint64, std::optional<QUuid>, CancellationFlag) override
    {
        co_return failed<PageText>();
    }
    OutsideAnswer<QList<FactResult>> lookUp(QString, qint64, std::optional<QUuid>, CancellationFlag) override
    {
        co_return failed<QList<FactResult>>();
    }
    OutsideAnswer<WeatherReport> weather(QString, std::optional<QUuid>, CancellationFlag) override
    {
        co_return failed<WeatherReport>();
    }
    OutsideAnswer<QList<PlaceResult>> findPlaces(QString, qint64, std::optional<QUuid>,
                                                 CancellationFlag) override
    {
        co_return failed<QList<PlaceResult>>();
    }

private:
    // The five methods all answer through this one, which keeps the count complete. It answers a
    // failure, so a tool that did ask couldn't end as a success by chance.
    template <typename T> Expected<T, OutsideFailure> failed()
    {
        ++asked;
        return unexpected(OutsideFailure::problem(QStringLiteral("asked")));
    }
};

// Every entry under a folder with its size, to see that nothing changed.
QStringList treeOf(const QString &root)
{
    QStringList entries;
    // Hidden and system entries are included, because the holding folder's name begins with a dot
    // and a file set aside there would otherwise not show.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The root is cut off and the size added, so a file that was renamed, removed, added or
        // changed in length alters the list.
        entries.append(it.filePath().mid(root.size()) + u' ' + QString::number(it.fileInfo().size()));
    }
    // The iterator promises no order, and without sorting two walks over the same tree could
    // differ.
    entries.sort();
    return entries;
}

// Goes through the whole catalogue with a run that is already stopped. A tool added later is
// covered without a change here, except that the count of 31 has to be raised.
TEST(ToolCatalog, EveryToolOfARunThatWasStoppedEndsAsCancelledAndChangesNothing)
{
    HomeBuilder home;
    home.folder("Desktop")
        .folder("Downloads")
        .file("Documents/report.txt", QByteArray("kept"))
        .file("Documents/old.txt", QByteArray("old"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const auto workspace = std::make_shared<orvane::testing::FakeWorkspace>();
    // The app that the arguments name is really running, so quitting or opening it would be
    // possible and would show among the workspace's acts.
    workspace->running.append(MacApp { QStringLiteral("Editor"), QStringLiteral("editor"),
                                       QUrl::fromLocalFile(QStringLiteral("/usr/bin/editor")), 4242, false });
    const auto mac = std::make_shared<MapMac>();
    const auto processes = std::make_shared<MapProcesses>();
    const auto outside = std::make_shared<CountingOutside>();
    const auto tools = ToolCatalog::tools(
        workspace, [] { return QDateTime::currentDateTimeUtc(); }, mac, processes, LoadTiming::noSettle());
    ASSERT_EQ(tools.size(), 31);

    const CancellationFlag stopped;
    // Cancelled before it goes into the context, so no tool can see the run as still going,
    // however early it looks.
    stopped.cancel();
    // `vitals` isn't set, which mac_status would report as a failed precondition. That it has to
    // answer as cancelled shows how early the check must come.
    ToolContext context;
    context.run = QUuid::createUuid();
    context.scope = ToolCatalog::scope(home.root(), home.path(".holding"));
    context.web = outside;
    context.pages = outside;
    context.facts = outside;
    context.weather = outside;
    context.places = outside;
    context.cancel = stopped;
    // Arguments that every tool could act on were the run still going: the cancellation comes first.
    const JSONValue::Object arguments {
        { "paths", JSONValue::array({ JSONValue("Documents/old.txt") }) },
        { "path", JSONValue("Documents/old.txt") },
        { "to", JSONValue("Desktop") },
        { "destination", JSONValue("Desktop") },
        { "name", JSONValue("Editor") },
        { "new_name", JSONValue("new.txt") },
        { "text", JSONValue("written") },
        { "query", JSONValue("report") },
        { "place", JSONValue("Lisbon") },
        { "topic", JSONValue("Lisbon") },
        { "url", JSONValue("https://example.com/") },
        { "app", JSONValue("Editor") },
        { "setting", JSONValue("volume") },
        { "value", JSONValue(10) },
        { "act", JSONValue("lock") },
        { "action", JSONValue("sleep") },
        { "pane", JSONValue("sound") },
        { "move", JSONValue(true) },
    };
    const QStringList before = treeOf(home.root());
    for (const auto &tool : tools) {
        const QString name = tool->spec().name;
        // The same arguments go to each tool, although most are unknown to any one of them and
        // mac_status, for one, refuses an unknown argument. The cancellation therefore has to be
        // looked at before the arguments are.
        const ToolCall call { name, arguments };
        const auto planned = QCoro::waitFor(tool->plan(call, context));
        // plan() is held to the same rule as run(), since a plan may read files or ask the system
        // too.
        ASSERT_FALSE(planned) << name.toStdString();
        EXPECT_TRUE(planned.error().isCancelled()) << name.toStdString();
        const auto ran = QCoro::waitFor(tool->run(call, context));
        ASSERT_FALSE(ran) << name.toStdString();
        EXPECT_TRUE(ran.error().isCancelled()) << name.toStdString();
    }
    EXPECT_EQ(treeOf(home.root()), before) << "the home folder, the holding folder and its Trash";
    EXPECT_TRUE(workspace->acts.isEmpty()) << workspace->acts.join(u", ").toStdString();
    EXPECT_TRUE(mac->changes.isEmpty());
    EXPECT_TRUE(mac->requests.isEmpty());
    EXPECT_EQ(outside->asked, 0) << "nothing was sent out, so the ledger has no line";
}

// Cuts the home folder and the slash after it, so each URL has to lie inside `home`; the result is
// the short name the expectations are written in.
QStringList scopePaths(const QList<QUrl> &urls, const QString &home)
{
    QStringList paths;
    for (const QUrl &url : urls)
        paths.append(url.toLocalFile().mid(home.size() + 1));
    return paths;
}

// The scope holds the folders tools may work in and those that may not themselves be moved or
// removed. Its protected list is put together from the roots, what the home folder holds, and a
// fixed set of names, without repeats.
TEST(ToolCatalog, TheScopeProtectsTheRootsTheHomesOwnFoldersAndTheNamedOnes)
{
    HomeBuilder home;
    home.folder("Desktop").folder("Projects").folder(".config").file("notes.txt", QByteArray("n"));
    ASSERT_TRUE(home.ok());
    const Scope scope = ToolCatalog::scope(home.root(), home.path("Holding"));
    // Documents and Downloads weren't made in this home, yet they are roots: these are named
    // whether or not they exist.
    EXPECT_EQ(scopePaths(scope.roots, home.root()), (QStringList { "Desktop", "Documents", "Downloads" }));
    const QStringList places = scopePaths(scope.protectedFolders, home.root());
    // Three roots, two more folders from the listing and six fixed names make 11. Desktop is in
    // the listing too but counted once, and notes.txt isn't a folder.
    ASSERT_EQ(places.size(), 11);
    // The listed Desktop is already there; the others follow the listing, hidden ones too.
    EXPECT_EQ(places.mid(0, 3), (QStringList { "Desktop", "Documents", "Downloads" }));
    // Compared as a set, since the order in which the home folder is listed isn't part of what is
    // promised.
    EXPECT_EQ(QSet<QString>(places.begin() + 3, places.begin() + 5),
              (QSet<QString> { "Projects", ".config" }));
    EXPECT_EQ(places.mid(5),
              (QStringList { "Applications", "Library", "Movies", "Music", "Pictures", "Public" }));
    EXPECT_EQ(scope.holding, QUrl::fromLocalFile(home.path("Holding")));

    // The real home: the desktop's own folders, wherever they are and whatever they are called.
    platform::UserFolderPlaces places2;
    // Music and pictures are left unset, so the list is expected to pass over them: after
    // Applications and Library come just the two that were given.
    places2.desktop = home.path("Työpöytä");
    places2.documents = home.path("Asiakirjat");
    places2.downloads = home.path("Ladattavat");
    places2.videos = home.path("Videot");
    places2.publicShare = home.path("Julkinen");
    const Scope real = ToolCatalog::scope(home.root(), places2, home.path("Holding"));
    EXPECT_EQ(scopePaths(real.roots, home.root()), (QStringList { "Työpöytä", "Asiakirjat", "Ladattavat" }));
    const QStringList realPlaces = scopePaths(real.protectedFolders, home.root());
    EXPECT_EQ(realPlaces.mid(realPlaces.size() - 4),
              (QStringList { "Applications", "Library", "Videot", "Julkinen" }));
    EXPECT_TRUE(realPlaces.contains("Desktop")); // an ordinary folder of the home folder now
}

// On the real home the tools' roots are the desktop's own folders, named as the desktop names them.
TEST(ToolCatalog, TheRealHomesRootsAreItsUserFoldersUnderTheirOwnNames)
{
    // Stands in for the user's own home for as long as it lives, so it has to be made before the
    // scope is asked for.
    const test::ScopedUserHome scoped;
    ASSERT_TRUE(
        scoped.userDirs("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                        "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"));
    const QString home = scoped.home();
    // No places are passed, unlike in the test above: for the user's real home this form has to
    // find them from the desktop's own configuration.
    const Scope scope = ToolCatalog::scope(home, home + "/Holding");
    EXPECT_EQ(scopePaths(scope.roots, home),
              (QStringList { "Schreibtisch", "Dokumente", "Téléchargements" }));
    EXPECT_TRUE(scopePaths(scope.protectedFolders, home).contains("Bilder"));
}

// If the home folder can't be listed, the scope still has to protect the names it knows instead of
// ending up empty.
TEST(ToolCatalog, AHomeThatCannotBeListedGivesOnlyTheNamedPlaces)
{
    HomeBuilder parent;
    // Projects is made while the home folder can still be written to; taking the permission away
    // comes last.
    parent.shareWithUnprivilegedUser().folder("home/Projects").unreadable("home");
    ASSERT_TRUE(parent.ok()) << parent.errorText().toStdString();
    const QString home = parent.path("home");
    // Root may read a folder whatever its permissions say, so the listing is done as a user
    // without such rights. What comes back is bytes, so the names are joined by commas.
    const UnprivilegedResult result = HomeBuilder::runUnprivileged([&] {
        return scopePaths(ToolCatalog::scope(home, parent.path("Holding")).protectedFolders, home)
            .join(u',')
            .toUtf8();
    });
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    // Where the work couldn't be handed to another user and the test runs as root, the folder was
    // listable and the check below would mean nothing.
    if (!result.inChild && HomeBuilder::isRoot())
        GTEST_SKIP() << "root lists every folder";
    // The three roots and the six fixed names, and no Projects, which only the listing could have
    // given.
    EXPECT_EQ(result.output,
              QByteArray("Desktop,Documents,Downloads,Applications,Library,Movies,Music,Pictures,Public"));
}

} // namespace
