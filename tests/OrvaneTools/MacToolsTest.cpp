// How the application speaks of the computer's settings (the check of a requested value and the
// sentences) and the put-back of a run's changes to the computer.
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/Core/Wording.h"
#include "OrvaneSpec/HealthServices/MacControl.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "OrvaneTools/MacTools/ActTools.h"
#include "OrvaneTools/MacTools/AwakeTools.h"
#include "OrvaneTools/MacTools/ChangeSettingTool.h"
#include "OrvaneTools/MacTools/EmptyTrashTool.h"
#include "OrvaneTools/MacTools/SettingWords.h"
#include "OrvaneTools/MacTools/SystemUndo.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>
#include <QMap>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;
using orvane::testing::HomeBuilder;

namespace {

// A computer whose settings live in a map; a change shows in readings only after `settleReadings`
// readings, as a desktop that takes a moment.
class MapMac final : public MacControl {
public:
    // A setting that isn't in the map reads as nothing. A change lands here only once it has
    // settled, so until then a test that looks at the map directly still finds the old value.
    QMap<MacSetting, SettingValue> settings;
    // While set, `change` fails with it before noting anything, so a refused change leaves no
    // trace in `changes`.
    std::optional<MacControlFailure> refusal;
    // With 3, the first three readings of the changed setting still give the old value and the
    // fourth gives the new one. With 0, the first reading after the change already shows it.
    int settleReadings = 0;
    // Counts readings of all settings together and isn't set back by anything here, so a test
    // either zeroes it first or compares it with an earlier count.
    int readings = 0;
    std::optional<SettingValue> takenInstead; // what a change shows in place of the value asked
    // Holds the values as they were asked for, even when `takenInstead` makes the setting show
    // something else.
    QList<std::pair<MacSetting, SettingValue>> changes;
    bool changeForgets = false; // a change after which the setting reads nothing
    // What is being held now; none means the computer sleeps as usual. Tests also write it
    // directly to set up a hold from before.
    std::optional<AwakeState> awake;
    bool awakeRefused = false;
    // Unlike `changes`, this includes requests that were refused, because `keepAwake` notes a
    // request before it looks at `awakeRefused`.
    QList<AwakeRequest> requests;
    QStringList browserNames { "Firefox", "Safari" };
    // Has to be set before `keepAwake` runs, which takes the start of the hold from it. The
    // fixture's constructor does that.
    std::shared_ptr<Clock> clock;

    // (Members are returned as copies: g++ 12 moves from a member named in co_return.)
    QCoro::Task<std::optional<AwakeState>> awakeState() override
    {
        // The hold itself stays in `awake`; just the answer is withheld. That is how a request can
        // succeed and still not be seen when it is read back.
        if (awakeHidden)
            co_return std::nullopt;
        co_return std::optional<AwakeState>(awake);
    }
    QCoro::Task<void> stopKeepingAwake() override
    {
        // With `stopIgnored` the call returns as usual but the hold remains, so a caller can learn
        // of it only by reading the state again.
        if (!stopIgnored)
            awake.reset();
        co_return;
    }
    bool awakeHidden = false; // a hold the system does not list
    bool stopIgnored = false;
    // Hands over the state held at the moment of subscribing. `keepAwake` and `stopKeepingAwake`
    // change `awake` without sending anything to the channel.
    LatestValueStream<std::optional<AwakeState>> awakeStates() override { return m_channel.subscribe(awake); }
    QCoro::Task<std::optional<SettingValue>> setting(MacSetting setting) override
    {
        // Counted before the lookup, so a reading that finds nothing counts as well.
        ++readings;
        // The order of the conditions matters: the countdown runs only for a reading of the
        // setting that was changed, so reading another setting doesn't bring the change any
        // closer. Because the count is lowered before it is compared, a count of 0 settles on this
        // very reading.
        if (m_pending && m_pending->first == setting && --m_pendingReadings < 0) {
            settings.insert(m_pending->first, m_pending->second);
            m_pending.reset();
        }
        // Without this check, `QMap::value` would answer a missing setting with a default-made
        // value, which a caller would take for a real reading.
        if (!settings.contains(setting))
            co_return std::nullopt;
        co_return settings.value(setting);
    }
    QCoro::Task<Outcome> change(MacSetting setting, SettingValue value) override
    {
        // Comes before the change is noted, as `changes` stands for what the computer accepted.
        if (refusal)
            co_return unexpected(*refusal);
        changes << std::pair(setting, value);
        // Takes effect at once, without regard to `settleReadings`, and leaves an earlier waiting
        // change in place.
        if (changeForgets) {
            settings.remove(setting);
            co_return Done {};
        }
        // There is one place for a waiting change. A second change made before the first has
        // settled replaces it, and the first then never shows.
        m_pending = std::pair(setting, takenInstead.value_or(value));
        m_pendingReadings = settleReadings;
        co_return Done {};
    }
    QCoro::Task<Outcome> perform(MacAct act) override
    {
        // Noted before the refusal is looked at, so `acts` tells what was attempted, not what
        // succeeded.
        acts << act;
        if (actRefusal)
            co_return unexpected(*actRefusal);
        co_return Done {};
    }
    QCoro::Task<Expected<AwakeState, MacControlFailure>> keepAwake(AwakeRequest request) override
    {
        // Noted first, so that a test can also count requests that are then refused.
        requests << request;
        if (awakeRefused)
            co_return unexpected(MacControlFailure {});
        AwakeState state;
        state.since = clock->wallNow();
        // Minutes may have a fraction and the clock counts in milliseconds: 30 minutes become
        // 1,800,000 ms, and 0.5 become 30,000. Without minutes, `until` stays empty and the hold
        // has no end of its own.
        if (request.minutes)
            state.until = state.since.addMSecs(qint64(*request.minutes * 60'000));
        state.display = request.display;
        awake = state;
        co_return state;
    }
    // The readings in turn, the last one repeated.
    QCoro::Task<std::optional<TrashContents>> trashContents() override
    {
        // An empty list stands for a Trash that can't be read, and it also keeps `first` below
        // from being called on an empty list.
        if (trashReadings.isEmpty())
            co_return std::nullopt;
        // With the readings 2 items and then 1 item, the first call gives 2 and all later ones
        // give 1. A test must therefore list one reading for each time the tool counts, the plan
        // included.
        co_return trashReadings.size() > 1 ? trashReadings.takeFirst() : trashReadings.first();
    }
    QCoro::Task<Outcome> emptyTrash() override
    {
        // Counts attempts, refused ones too. The readings don't follow from it: what the Trash
        // holds afterwards is whatever the test listed next.
        ++emptied;
        if (actRefusal)
            co_return unexpected(*actRefusal);
        co_return Done {};
    }
    QList<std::optional<TrashContents>> trashReadings;
    int emptied = 0;
    QCoro::Task<QStringList> browsers() override { co_return QStringList(browserNames); }
    QCoro::Task<std::optional<bool>> screenLockSettings() override { co_return std::nullopt; }
    // The answers in turn, the last one repeated; none for the power acts.
    QCoro::Task<std::optional<bool>> screenState(MacAct act) override
    {
        // Counted before the power acts are turned away, so a question about one of them still
        // shows in the total.
        ++screenReadings;
        // None means that the state can't be told, which is different from false, the answer that
        // the act hasn't happened.
        if (isPower(act) || screenAnswers.isEmpty())
            co_return std::nullopt;
        // The last answer stays in the list. With a single false, the screen stays unlocked
        // however often it is asked.
        co_return screenAnswers.size() > 1 ? screenAnswers.takeFirst() : screenAnswers.first();
    }
    QList<MacAct> acts;
    // Shared by `perform` and `emptyTrash`; `change` has its own `refusal`.
    std::optional<MacControlFailure> actRefusal;
    QList<std::optional<bool>> screenAnswers;
    int screenReadings = 0;

private:
    // The change that has been accepted but doesn't show yet.
    std::optional<std::pair<MacSetting, SettingValue>> m_pending;
    int m_pendingReadings = 0;
    LatestValueChannel<std::optional<AwakeState>> m_channel;
};

// Processes by key: whether each answers the move back, and where it is afterwards.
class MapProcesses final : public ProcessControl {
public:
    // The two fields are independent: a move can be accepted while the process is still found in
    // the background afterwards, so the caller has to look at both.
    struct Task {
        std::optional<ProcessControlFailure> refusal;
        std::optional<bool> inBackgroundAfter; // none: it has ended
    };
    // Keys have the form that `processKey` makes of the process number and its start, as in
    // "1:10". The start belongs to the key because process numbers are used again for later
    // processes.
    QMap<QString, Task> tasks;

    QCoro::Task<std::optional<LoadReading>> readLoad(double) override { co_return std::nullopt; }
    QCoro::Task<std::optional<bool>> isInBackground(qint32 pid, quint64 started) override
    {
        // An unknown key gives a default `Task`, whose state is none, so it reads as a process
        // that has ended.
        co_return tasks.value(processKey(pid, started)).inBackgroundAfter;
    }
    QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32 pid, quint64 started,
                                                                     bool) override
    {
        // Here an unknown key must answer that the process is gone. The plain default `Task` has
        // no refusal and would pass for a move that worked.
        const Task task = tasks.value(processKey(pid, started), Task { ProcessControlFailure::gone(), {} });
        if (task.refusal)
            co_return unexpected(*task.refusal);
        // Accepting the move doesn't touch `inBackgroundAfter`; the test decides beforehand what
        // the next look will find.
        co_return Done {};
    }
    QCoro::Task<bool> quitApp(LoadApp) override { co_return true; }
};

// The domain can be replaced to build a step that belongs to something other than the computer's
// settings, which `SystemUndo` has to leave alone.
UndoStep systemStep(JSONValue payload, QString domain = QStringLiteral("system"))
{
    return undo::Domain { DomainUndo { std::move(domain), QStringLiteral("a change"), std::move(payload) } };
}

// The same form that `ChangeSettingTool` records for its undo step. The name isn't checked here,
// so tests can also pass one that no setting has.
JSONValue settingPayload(const char *setting, JSONValue value)
{
    return JSONValue::fromPairs({ { "setting", setting }, { "value", std::move(value) } });
}

// The parts that the tests share. gtest builds a new fixture for each test, so settings, counters
// and the clock's time don't carry over from one test to the next.
class MacToolsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so both objects exist here. The tools and the fake
    // then go by the same time, which moves only when a test advances it.
    MacToolsTest() { mac->clock = clock; }

    // `current` is what the setting reads before the change. It matters for relative requests such
    // as "+10", and none stands for a setting that couldn't be read.
    Expected<SettingValue, ToolFailure> requested(MacSetting setting, const QString &text,
                                                  std::optional<SettingValue> current = std::nullopt)
    {
        // `waitFor` runs the event loop but doesn't advance the manual clock. It suits work that
        // finishes without a timed pause; a task that sleeps on the clock would keep it waiting
        // for good.
        return QCoro::waitFor(requestedSettingValue(setting, text, std::move(current), *mac, home.root()));
    }

    HomeBuilder home;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MapMac> mac = std::make_shared<MapMac>();
};

TEST_F(MacToolsTest, ARequestedTextBecomesAValueOfTheSettingsKind)
{
    // One picture, one file that isn't a picture, and one folder, so that wallpaper and screenshot
    // folder requests can be told apart by what is really there.
    home.file("Pictures/sea.jpg", 10).file("notes.txt", 10).folder("Shots");
    // Returns an optional because it fills the `current` column, where an empty entry means the
    // setting can't be read.
    const auto level = [](double l) { return std::optional(SettingValue::level(l)); };
    struct Case {
        MacSetting setting;
        const char *text;
        std::optional<SettingValue> current;
        std::optional<SettingValue> value; // none: refused
        ToolFailure::Kind kind = ToolFailure::Kind::invalid;
        QString message = {};
    };
    // Relative volumes are clamped and rounded: 95 with "+10" stops at 100, 95 with "-200" stops
    // at 0, and 40 with "+2.5" gives 42.5, rounded to 43. Absolute ones are neither: "40.5" keeps
    // its fraction and "150" is refused. A percent sign makes a signed number absolute, so "+10%"
    // means 10 even at 95. "nan" and "1e1" are refused although number parsers commonly accept
    // them.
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
          "Opera isn't a browser on this Mac. The browsers here are Firefox and Safari." },
        { MacSetting::hiddenFiles, "Yes", {}, SettingValue::flag(true) },
        { MacSetting::wifi, "ON", {}, SettingValue::flag(true) },
        { MacSetting::muted, "off", {}, SettingValue::flag(false) },
        { MacSetting::muted, "maybe", {}, {}, ToolFailure::Kind::invalid, "Sound is on or off, not maybe." },
    };
    for (const Case &c : cases) {
        // All rows share the assertions below, so the trace is what tells which row failed.
        SCOPED_TRACE(toString(c.setting).toStdString() + " " + c.text);
        const auto value = requested(c.setting, QString::fromUtf8(c.text), c.current);
        if (c.value) {
            // Fatal, since the next line takes the value out and there is none after a refusal.
            ASSERT_TRUE(value) << value.error().message.toStdString();
            EXPECT_EQ(*value, *c.value);
        } else {
            ASSERT_FALSE(value);
            // Compares the kind along with the sentence: a missing file has to come back as
            // `notFound` and a wrong word as `invalid`, even if the text is right.
            EXPECT_EQ(value.error(), (ToolFailure { c.kind, c.message }))
                << value.error().message.toStdString();
        }
    }
}

TEST_F(MacToolsTest, SentencesOfAChangeItsStateAndItsPutBack)
{
    using S = MacSetting;
    // These three are pointers to the static makers of `SettingValue`, kept under short names for
    // the many calls below.
    const auto flag = SettingValue::flag;
    const auto level = SettingValue::level;
    const auto text = SettingValue::text;
    // The last argument picks the tense: false for a change that is planned, true for one that has
    // been made.
    EXPECT_EQ(settingChangeSentence(S::muted, flag(true), false), "Mute the sound");
    EXPECT_EQ(settingChangeSentence(S::muted, flag(true), true), "Muted the sound");
    // The words compare the value exactly. "Dark" with a capital isn't the stored "dark" and so
    // reads as Light, which is why a request is brought to lower case before it gets here.
    EXPECT_EQ(settingChangeSentence(S::appearance, text("Dark"), true), "Switched to Light Mode");
    // Levels are rounded for show, and a half goes up: 49.5 is written as 50%.
    EXPECT_EQ(settingChangeSentence(S::volume, level(49.5), false), "Set the volume to 50%");
    // A value of the wrong kind for its setting still has to give a sentence, so this falls back
    // to the plain name and the value. The `text("x")` for the sound and the 3 for Wi-Fi further
    // down check the same.
    EXPECT_EQ(settingChangeSentence(S::volume, flag(true), false), "Set volume to On");
    EXPECT_EQ(settingChangeSentence(S::wifi, flag(false), true), "Turned off Wi-Fi");
    EXPECT_EQ(settingChangeSentence(S::hiddenFiles, flag(false), true), "Hid hidden files in Finder");
    EXPECT_EQ(settingChangeSentence(S::dockPosition, text("left"), true), "Moved the Dock to the left");
    EXPECT_EQ(settingChangeSentence(S::wallpaper, text("/p/sea.jpg"), false), "Set sea.jpg as the wallpaper");
    // The stored form is "jpg", the shown one is "JPEG".
    EXPECT_EQ(settingChangeSentence(S::screenshotFormat, text("jpg"), true), "Saved screenshots as JPEG");

    EXPECT_EQ(settingNowSentence(S::volume, level(40), level(25)), "The volume is at 40% now. It was 25%.");
    // Without an earlier value the second sentence is dropped altogether rather than naming an
    // unknown one.
    EXPECT_EQ(settingNowSentence(S::volume, level(40), std::nullopt), "The volume is at 40% now.");
    EXPECT_EQ(settingNowSentence(S::wifi, flag(false), std::nullopt),
              "Wi-Fi is off now. Say \u201Cturn on Wi-Fi\u201D to turn it back on.");
    EXPECT_EQ(settingNowSentence(S::muted, text("x"), std::nullopt), "Sound is x now.");

    EXPECT_EQ(settingAlreadySentence(S::wifi, flag(true)), "Wi-Fi is on already.");
    EXPECT_EQ(settingAlreadySentence(S::wifi, flag(false)),
              "Wi-Fi is off already. Say \u201Cturn on Wi-Fi\u201D to turn it back on.");
    // This sentence has no " now." to replace, so it comes out without "already".
    EXPECT_EQ(settingAlreadySentence(S::hiddenFiles, flag(false)), "Finder hides hidden files again.");
    EXPECT_EQ(settingAlreadySentence(S::volume, level(30)), "The volume is already at 30%.");
    // Only " now." gives way to " already.": the Dock's "now:" stays.
    EXPECT_EQ(settingAlreadySentence(S::dockHides, flag(true)),
              settingNowSentence(S::dockHides, flag(true), {}));

    EXPECT_EQ(settingPutBackSummary(S::volume, level(30)), "Put the volume back to 30%");
    EXPECT_EQ(settingPutBackSummary(S::dockSize, level(30)), "Put the dock size back to 30%");
    EXPECT_EQ(settingPutBackSummary(S::wifi, flag(false)), "Turned Wi-Fi back off");
    EXPECT_EQ(settingPutBackSummary(S::screenshotFormat, flag(true)), "Screenshots are saved as On again");
    EXPECT_EQ(settingBackSentence(S::dockSize, level(29.5)), "The Dock's size is back at 30%.");
    EXPECT_EQ(settingBackSentence(S::wifi, level(3)), "Wi-Fi is back to 3.");

    // A row carries each level twice: as text for reading and as a part of 1 for drawing, so 40
    // gives "40%" and 0.4.
    const auto row = settingsRow(S::volume, level(40), level(25));
    EXPECT_EQ(row.now, "40%");
    EXPECT_EQ(row.before, "25%");
    EXPECT_EQ(row.level, 0.4);
    EXPECT_EQ(row.beforeLevel, 0.25);
    // A picture has no level, so that field must be none and not 0, which would stand for a real
    // level at the bottom.
    const auto picture = settingsRow(S::wallpaper, text("/p/sea.jpg"), std::nullopt);
    EXPECT_EQ(picture.file, "/p/sea.jpg");
    EXPECT_EQ(picture.before, std::nullopt);
    EXPECT_EQ(picture.level, std::nullopt);
}

TEST_F(MacToolsTest, PutsSettingsBackLastFirstAndOnlyWhatReadsBack)
{
    mac->settleReadings = 6; // reads back only after about a second of readings
    // Without a process control, which is enough here because no step concerns background tasks.
    SystemUndo undo(mac, nullptr, clock);
    // Two steps that can be put back, followed by two that aren't this class's business: a file
    // move, and a payload that looks like a volume change but belongs to the domain "files". The
    // second would set the volume to 1 if the domain weren't looked at.
    const QList<UndoStep> steps { systemStep(settingPayload("volume", 30)),
                                  systemStep(settingPayload("wifi", true)), undo::Move { "/a", "/b" },
                                  systemStep(settingPayload("volume", 1), "files") };
    auto task = undo.replay(steps, Scope {});
    // Each pause between readings is 150 ms of the clock.
    UndoReport report;
    bool done = false;
    // Everything is captured by reference, so `task`, `report` and `done` have to live until the
    // coroutine ends.
    const auto body = [&]() -> QCoro::Task<void> {
        report = co_await std::move(task);
        done = true;
    };
    auto waiting = body(); // the lambda outlives its coroutine
    // Events are handled before the clock moves, giving the coroutine the chance to run on to its
    // next pause. The limit of 100 turns, 15 seconds on the clock, turns a replay that never ends
    // into a failed assertion instead of a test that hangs.
    for (int i = 0; i < 100 && !done; ++i) {
        QCoreApplication::processEvents();
        clock->advance(std::chrono::milliseconds(150));
    }
    ASSERT_TRUE(done);
    ASSERT_EQ(report.restored.size(), 2);
    // Wi-Fi was changed after the volume, so it comes back first. The fake also relies on the
    // steps being done one by one: with its single waiting change, asking for the volume before
    // Wi-Fi had settled would lose Wi-Fi.
    EXPECT_EQ(report.restored[0].path, "system:setting:wifi");
    EXPECT_EQ(report.restored[0].summary, "Wi-Fi is back on.");
    EXPECT_EQ(report.restored[1].path, "system:setting:volume");
    EXPECT_EQ(report.restored[1].summary, "The volume is back at 30%.");
    // Steps that weren't put back are handed on in their original order, although they were gone
    // through from the end.
    EXPECT_EQ(report.remaining, (QList<UndoStep> { steps[2], steps[3] }));
    EXPECT_EQ(report.failures,
              (QStringList { "That change isn't one of the Mac's settings.",
                             "That change isn't one of the Mac's settings." }));
}

TEST_F(MacToolsTest, ASettingThatNeverReadsBackOrIsRefusedIsNotBack)
{
    // More readings than a put-back will wait for, so the change is accepted but doesn't show
    // before it gives up.
    mac->settleReadings = 1000;
    SystemUndo undo(mac, nullptr, clock);
    bool done = false;
    // Needs some value before the coroutine assigns the real one. An error with an empty reason
    // can't be mistaken for the sentence expected below.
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
              "Orvane asked macOS to put dock size back to 40%, but it doesn't read that way.");

    // A refusal comes before anything is read back, so there is no pause and `waitFor` is enough
    // from here on. The sentence of a `notHere` refusal is complete and is passed on unchanged.
    mac->refusal = MacControlFailure { MacControlFailure::Kind::notHere,
                                       "This desktop has no Dock that apps can change." };
    EXPECT_EQ(QCoro::waitFor(undo.putBack(settingPayload("dockSize", 40))).error().reason,
              "This desktop has no Dock that apps can change.");
    // A `failed` refusal carries only the cause, so the put-back adds in front what it was trying
    // to do.
    mac->refusal
        = MacControlFailure { MacControlFailure::Kind::failed, "the Dock's setting couldn't be saved." };
    EXPECT_EQ(QCoro::waitFor(undo.putBack(settingPayload("dockSize", 40))).error().reason,
              "macOS didn't put dock size back: the Dock's setting couldn't be saved.");

    // A list that isn't one, a setting name with the wrong capital, a null value and a payload
    // that isn't an object. The refusal set above is still in force, so getting this sentence also
    // shows that the payload is read before the computer is asked for anything.
    for (const JSONValue &payload :
         { JSONValue::fromPairs({ { "balance", "not a list" } }), settingPayload("Volume", 3),
           settingPayload("volume", JSONValue(nullptr)), JSONValue(3) })
        EXPECT_EQ(QCoro::waitFor(undo.putBack(payload)).error().reason,
                  "Orvane couldn't read how to put that back.");
}

TEST_F(MacToolsTest, PutsTheKeepAwakeStateBack)
{
    SystemUndo undo(mac, nullptr, clock);
    const QDateTime now = clock->wallNow();
    // No `until`: a hold without an end.
    AwakeState held;
    held.since = now;
    mac->awake = held;
    // A null state in the payload means that nothing was held before the run, so putting it back
    // ends the present hold.
    const auto asleep = QCoro::waitFor(undo.putBack(JSONValue::fromPairs({ { "awake", nullptr } })));
    EXPECT_EQ(asleep, (SystemUndo::Back { "system:awake", "Your Mac sleeps as it usually does again." }));
    EXPECT_FALSE(mac->awake);

    // This hold began ten minutes ago and has 30 seconds left. That is less than the one minute a
    // hold must last, so the put-back ends the present hold and asks for no new one.
    AwakeState ending;
    ending.since = now.addSecs(-600);
    ending.until = now.addSecs(30);
    mac->awake = held;
    EXPECT_EQ(
        QCoro::waitFor(undo.putBack(JSONValue::fromPairs({ { "awake", awakeStateJSON(ending) } })))->said,
        "Your Mac sleeps as it usually does again.");
    EXPECT_FALSE(mac->awake);
    EXPECT_TRUE(mac->requests.isEmpty());

    // Began 600 seconds ago and ends in 1800, so 40 minutes in all. The new request must be for
    // the 30 that remain, counted from now; asking for the whole span would keep the computer
    // awake ten minutes too long.
    AwakeState later = ending;
    later.until = now.addSecs(1800);
    later.display = true;
    EXPECT_EQ(
        QCoro::waitFor(undo.putBack(JSONValue::fromPairs({ { "awake", awakeStateJSON(later) } })))->said,
        "Your Mac is kept awake again, as before.");
    ASSERT_EQ(mac->requests.size(), 1);
    EXPECT_EQ(mac->requests[0], (AwakeRequest { 30, true, std::nullopt }));

    mac->awakeRefused = true;
    EXPECT_EQ(QCoro::waitFor(undo.putBack(JSONValue::fromPairs({ { "awake", awakeStateJSON(later) } })))
                  .error()
                  .reason,
              "Orvane couldn't keep this Mac awake again.");

    // The payload's form: seconds since 1970; a state only with a "since".
    EXPECT_EQ(awakeStateFromJSON(awakeStateJSON(later)), later);
    // A payload without a start isn't a state at all, even if its other members can be read.
    EXPECT_EQ(awakeStateFromJSON(JSONValue::fromPairs({ { "display", true } })), std::nullopt);
    EXPECT_EQ(awakeStateJSON(later).member("since")->numberValue(), double(later.since.toSecsSinceEpoch()));
}

TEST_F(MacToolsTest, PutsBackgroundTasksBackAndNamesThoseThatStay)
{
    auto processes = std::make_shared<MapProcesses>();
    SystemUndo undo(mac, processes, clock);
    // Builds one task as the payload lists it: the key finds the process again, the name serves
    // the sentences.
    const auto entry = [](const char *key, const char *name) {
        return JSONValue::fromPairs({ { "key", key }, { "name", name } });
    };
    // `quit` lists apps that the run closed. They aren't opened again, and the sentence says so.
    const auto balance = [&](QList<JSONValue> entries, QList<JSONValue> quit = {}) {
        return JSONValue::fromPairs({ { "balance", JSONValue(entries) }, { "quit", JSONValue(quit) } });
    };
    // Two tasks that accept the move and are then found out of the background.
    processes->tasks["1:10"] = { {}, false };
    processes->tasks["2:20"] = { {}, false };
    processes->tasks["3:30"] = { {}, std::nullopt }; // ended after the move

    // Three entries, of which one has ended since. An ended task isn't a failure; it is left out
    // of the count of 2 and mentioned apart.
    EXPECT_EQ(
        QCoro::waitFor(undo.putBack(balance({ entry("1:10", "a"), entry("2:20", "b"), entry("3:30", "c") })))
            ->said,
        "2 background tasks are back at their usual priority; the others have ended.");
    EXPECT_EQ(QCoro::waitFor(undo.putBack(balance({ entry("1:10", "a") }, { "Mail" })))->said,
              "Your background task is back at its usual priority. Mail stays closed.");
    EXPECT_EQ(
        QCoro::waitFor(undo.putBack(balance({ entry("1:10", "a"), entry("2:20", "b") }, { "Mail", "Notes" })))
            ->said,
        "Your 2 background tasks are back at their usual priority. Mail and Notes stay closed.");
    // An unknown process and a key that isn't in the right form both count as ended, and the
    // put-back succeeds with nothing to do.
    EXPECT_EQ(QCoro::waitFor(undo.putBack(balance({ entry("9:90", "gone"), entry("bad", "x") })))->said,
              "The background tasks have ended, so there was nothing to put back.");

    // A refusal is named among those still in the background, never taken for an ended task.
    processes->tasks["4:40"] = { ProcessControlFailure::notAllowed(), {} };
    // Accepts the move but is still in the background when looked at again, so the acceptance
    // alone must not count as being back.
    processes->tasks["5:50"] = { {}, true };
    processes->tasks["6:60"] = { ProcessControlFailure::failed("Operation not permitted"), {} };
    // One task that stays makes the whole put-back fail, even though "a" did come back. The names
    // are sorted and given once: two refused tasks called zip and one backupd become "backupd and
    // zip".
    EXPECT_EQ(QCoro::waitFor(undo.putBack(balance({ entry("4:40", "zip"), entry("5:50", "backupd"),
                                                    entry("6:60", "zip"), entry("1:10", "a") })))
                  .error()
                  .reason,
              "macOS still runs backupd and zip in the background.");

    // No process control was given, so the tasks can't even be asked about. That has its own
    // sentence, as saying they had ended would be wrong.
    SystemUndo unreachable(mac, nullptr, clock);
    EXPECT_EQ(QCoro::waitFor(unreachable.putBack(balance({ entry("1:10", "a") }))).error().reason,
              "Orvane can't reach the background tasks in this copy, so they stay where they are.");
}

// With no act given, the argument is left out of the call entirely, which isn't the same as
// passing null.
ToolCall actCall(const char *tool, std::optional<JSONValue> act)
{
    ToolCall call { QString::fromUtf8(tool), {} };
    if (act)
        call.arguments.emplace(QStringLiteral("act"), *act);
    return call;
}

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
    // Names are compared exactly, so "Restart" isn't "restart". Spaces around a name are removed
    // first, yet lockScreen is still refused by the power tool because it belongs to the other
    // one.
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
    // Goes through `run` rather than `plan`, so that a call without its act is shown to be stopped
    // there too.
    const auto missing = QCoro::waitFor(power.run(actCall("power_mac", std::nullopt), ToolContext {}));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ToolFailure::Kind::invalid);
    EXPECT_TRUE(missing.error().message.startsWith("power_mac needs act. act: "))
        << missing.error().message.toStdString();
    // Covers all the calls above: a refused call must not have reached the computer.
    EXPECT_TRUE(mac->acts.isEmpty());
}

TEST_F(MacToolsTest, TheActToolsPlanAndReportOneChange)
{
    ScreenActTool screen(mac, clock);
    PowerMacTool power(mac);
    // The tiers differ because of what the acts cost: a locked screen is opened again with the
    // password, while shutting down can't be taken back.
    EXPECT_EQ(screen.spec().tier, RiskTier::reversibleWrite);
    EXPECT_EQ(power.spec().tier, RiskTier::destructive);
    EXPECT_EQ(power.spec().parameters.value(0).options,
              (QStringList { "sleep", "restart", "shutDown", "logOut" }));

    const auto planned
        = QCoro::waitFor(screen.plan(actCall("screen_act", JSONValue("lockScreen")), ToolContext {}));
    ASSERT_TRUE(planned);
    ASSERT_EQ(planned->size(), 1);
    // The middle part of the path separates the two tools: "act" for the screen, "power" for the
    // Mac itself.
    EXPECT_EQ(planned->first().path, "system:act:lockScreen");
    EXPECT_EQ(planned->first().summary, "Lock the screen");
    EXPECT_EQ(planned->first().kind, Change::Kind::acted);
    // The item is what `recheck` goes by later to find out which act to look at.
    EXPECT_EQ(planned->first().item, (ItemReference { "system", "act", "lockScreen" }));
    // Planning describes the act but must not perform it.
    EXPECT_TRUE(mac->acts.isEmpty());

    const auto ran
        = QCoro::waitFor(screen.run(actCall("screen_act", JSONValue("lockScreen")), ToolContext {}));
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->digest, "The screen is locked. Your password unlocks it.");
    EXPECT_EQ(ran->changes.value(0).summary, "Locked the screen");
    // There is nothing to put back for a locked screen, although the tool's tier is a reversible
    // one.
    EXPECT_TRUE(ran->undo.isEmpty());
    EXPECT_EQ(mac->acts, QList<MacAct> { MacAct::lockScreen });

    const auto shutDown
        = QCoro::waitFor(power.plan(actCall("power_mac", JSONValue("shutDown")), ToolContext {}));
    EXPECT_EQ(shutDown->first().path, "system:power:shutDown");
    EXPECT_EQ(shutDown->first().summary, "Shut down this Mac");
    // A power act has no item.
    EXPECT_EQ(shutDown->first().item, std::nullopt);
    const auto sleeping = QCoro::waitFor(power.run(actCall("power_mac", JSONValue("sleep")), ToolContext {}));
    EXPECT_EQ(sleeping->digest, "Your Mac is going to sleep now.");

    mac->actRefusal = MacControlFailure { MacControlFailure::Kind::failed, "the screen didn't lock." };
    const auto refused
        = QCoro::waitFor(screen.run(actCall("screen_act", JSONValue("lockScreen")), ToolContext {}));
    // The cause from the computer is put behind the act that failed, and the kind becomes
    // `transient`, as trying again may work.
    EXPECT_EQ(refused.error(),
              (ToolFailure { ToolFailure::Kind::transient,
                             "macOS didn't lock the screen: the screen didn't lock." }));
}

TEST_F(MacToolsTest, TheScreenToolRereadsItsActUntilItShows)
{
    ScreenActTool screen(mac, clock);
    const auto lock
        = QCoro::waitFor(screen.plan(actCall("screen_act", JSONValue("lockScreen")), ToolContext {}));
    Change sleepChange = lock->first();
    // Possible because the screen tool fills in the item of its changes; writing through an empty
    // optional would be undefined.
    sleepChange.item->id = QStringLiteral("sleep"); // another tool's change named like a power act

    // Runs one recheck to its end while moving the clock, as the tool pauses between its looks at
    // the screen.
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
        // Not a fatal assertion, because gtest allows those only in functions that return nothing,
        // and this lambda returns the sentences.
        EXPECT_TRUE(done);
        return sentences;
    };
    // Stays false for good, so the tool looks until its time is up and then says so.
    mac->screenAnswers = { false };
    EXPECT_EQ(recheck({ lock->first(), sleepChange }),
              QStringList { "macOS doesn't show the screen locked." });
    // An answer of none ends the matter at once: no more looks and no sentence, as nothing is
    // known to be wrong.
    EXPECT_EQ(mac->screenReadings, 22); // 21 for the lock, 1 for the power act
    // The fifth look shows the lock. The tool has to stop there and stay silent, hence exactly 5
    // readings.
    mac->screenAnswers = { false, false, false, false, true };
    mac->screenReadings = 0;
    EXPECT_EQ(recheck({ lock->first() }), QStringList {});
    EXPECT_EQ(mac->screenReadings, 5);
}

TEST_F(MacToolsTest, EmptiesTheTrashAndReportsOnlyWhatTheSecondCountShows)
{
    EmptyTrashTool tool(mac);
    const ToolCall call { "empty_trash", {} };
    // No clock is involved in emptying the Trash, so `waitFor` can run the whole call.
    const auto run = [&] { return QCoro::waitFor(tool.run(call, ToolContext {})); };
    // The size is optional, since the number of items can be known without it.
    const auto trash = [](qint64 items, std::optional<qint64> bytes) {
        return std::optional(TrashContents { items, bytes });
    };

    mac->trashReadings = { trash(0, 0) };
    // An empty plan rather than a failure: with nothing in the Trash there is nothing to approve
    // or do.
    EXPECT_TRUE(QCoro::waitFor(tool.plan(call, ToolContext {}))->isEmpty());
    EXPECT_EQ(run()->digest, "The Trash is empty already.");
    EXPECT_EQ(mac->emptied, 0);

    // One reading for the plan, one for the count before emptying and one for the count after it.
    mac->trashReadings = { trash(1, 2048), trash(1, 2048), trash(0, 0) };
    const auto planned = QCoro::waitFor(tool.plan(call, ToolContext {}));
    ASSERT_EQ(planned->size(), 1);
    EXPECT_EQ(planned->first().summary, "Delete 1 item in the Trash for good");
    const auto done = run();
    ASSERT_TRUE(done);
    // The report is the difference between the two counts, 1 - 0 items, and not what the system's
    // answer claims.
    EXPECT_EQ(done->digest, "Emptied the Trash: 1 item, " + byteCountText(2048) + ", deleted for good.");
    ASSERT_EQ(done->changes.size(), 1);
    EXPECT_EQ(done->changes[0].summary, "Deleted 1 item in the Trash for good");
    EXPECT_EQ(done->changes[0].path, "system:trash");
    EXPECT_EQ(done->changes[0].bytes, 2048u);
    EXPECT_EQ(done->changes[0].item, (ItemReference { "system", "trash", "empty" }));
    EXPECT_TRUE(done->undo.isEmpty());

    // Without a size the sentence leaves it out, instead of giving 0 bytes.
    mac->trashReadings = { trash(3, std::nullopt), trash(0, std::nullopt) };
    EXPECT_EQ(run()->digest, "Emptied the Trash: 3 items deleted for good.");

    struct Case {
        QList<std::optional<TrashContents>> readings;
        ToolFailure failure;
    };
    // An unreadable Trash isn't emptied at all, since nothing could be reported about it. If items
    // are left, the second count names them: 1 of 2. If the second count can't be read, all 2 are
    // taken to be still there, so that nothing is reported as deleted without proof.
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
    // The list of readings is replaced for each case, so the repeated last reading of one can't
    // leak into the next.
    for (const Case &c : failures) {
        mac->trashReadings = c.readings;
        EXPECT_EQ(run().error(), c.failure);
    }

    mac->trashReadings = { std::nullopt };
    // A Trash that can't be counted must not pass for an empty one, so this gets a sentence too.
    EXPECT_EQ(QCoro::waitFor(tool.recheck({})),
              QStringList { "The Trash still holds items Orvane can't count." });
    mac->trashReadings = { trash(4, 1) };
    EXPECT_EQ(QCoro::waitFor(tool.recheck({})), QStringList { "The Trash still holds 4 items." });
    mac->trashReadings = { trash(0, 0) };
    EXPECT_EQ(QCoro::waitFor(tool.recheck({})), QStringList {});
}

// Either argument can be left out, to test what the tool says when it is missing.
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
    // Fills the optional in place, so `T` needs no default value, and the optional being filled is
    // at the same time the sign that the task is done. What `out` points to has to live until
    // then.
    out->emplace(co_await std::move(task));
}

// For tasks that sleep on the manual clock, where `waitFor` would wait forever. It gives up after
// 200 turns, 30 seconds on the clock, and then returns an empty optional that the caller has to
// check.
template <typename T> std::optional<T> macToolsDrive(QCoro::Task<T> task, ManualClock &clock)
{
    std::optional<T> out;
    auto waiting = macToolsAwaitInto(std::move(task), &out);
    for (int i = 0; i < 200 && !out; ++i) {
        // Checked again after the events, so the clock doesn't move on once the task is done and
        // later steps start from a known time.
        QCoreApplication::processEvents();
        if (!out)
            clock.advance(std::chrono::milliseconds(150));
    }
    return out;
}

TEST_F(MacToolsTest, ChangingASettingReportsOnlyWhatReadsBack)
{
    // The three seconds are how long a change may take to show; at one pause of 150 ms each that
    // makes 20 pauses.
    ChangeSettingTool tool(mac, std::chrono::seconds(3), clock);
    ToolContext context;
    context.scope.home = QUrl::fromLocalFile(home.root());
    EXPECT_EQ(tool.spec().name, "change_setting");
    // The settings on offer and their order are fixed here, so adding one means changing this
    // number.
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
    // The id joins setting and asked value with "=", which is the form that `recheck` takes apart
    // again.
    EXPECT_EQ(planned->at(0).item, (ItemReference { "system", "setting", "muted=true" }));
    EXPECT_TRUE(mac->changes.isEmpty());

    // A change that takes a few readings to show; 39.6 counts as the 40 asked, and is what is reported.
    mac->settleReadings = 3;
    // A computer may store a level slightly off the one asked. The tool has to accept a small
    // difference, or it would report a change that worked as failed.
    mac->takenInstead = SettingValue::level(39.6);
    const auto done = macToolsDrive(tool.run(settingCall("volume", 40), context), *clock);
    ASSERT_TRUE(done && *done);
    const ToolResult &result = **done;
    EXPECT_EQ(result.digest,
              settingNowSentence(MacSetting::volume, SettingValue::level(39.6), SettingValue::level(20)));
    // Rounded for reading, so 39.6 shows as 40%. The id below keeps 39.6, the value a later
    // recheck should find.
    EXPECT_EQ(result.digest, "The volume is at 40% now. It was 20%.");
    ASSERT_EQ(result.changes.size(), 1);
    EXPECT_EQ(result.changes[0].item->id, "volume=39.6");
    EXPECT_EQ(result.changes[0].summary, "Set the volume to 40%");
    ASSERT_EQ(result.undo.size(), 1);
    // The payload holds the value read before the change, so the tool must read the setting first
    // and change it afterwards.
    const DomainUndo &step = std::get<undo::Domain>(result.undo[0]).record;
    EXPECT_EQ(step.summary, "Put the volume back to 20%");
    EXPECT_EQ(step.payload, settingPayload("volume", 20));
    ASSERT_TRUE(result.rich && result.rich->settingsChanged());
    EXPECT_EQ(
        result.rich->settingsChanged()->rows,
        (QList { settingsRow(MacSetting::volume, SettingValue::level(39.6), SettingValue::level(20)) }));
    // The step it recorded puts the volume back.
    mac->takenInstead.reset();
    // With `takenInstead` cleared and no delay left, the fake takes the 20 as it is asked;
    // otherwise the put-back would see 39.6.
    mac->settleReadings = 0;
    SystemUndo undo(mac, nullptr, clock);
    EXPECT_TRUE(macToolsDrive(undo.putBack(step.payload), *clock).value());
    EXPECT_EQ(mac->settings.value(MacSetting::volume), SettingValue::level(20));

    // Already so: nothing is asked of the computer.
    mac->changes.clear();
    // 20.5 is within the same small difference of 20, so it counts as reached. The answer names
    // what is read, 20%, and not what was asked.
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
    // A number was accepted as value above, but a JSON Boolean isn't; "true" has to come as text,
    // as the next call sends it.
    const auto unread = QCoro::waitFor(tool.run(settingCall("muted", true), context));
    EXPECT_EQ(unread.error().kind, ToolFailure::Kind::invalid); // a Boolean is not one piece of text
    EXPECT_TRUE(mac->changes.isEmpty());
    const auto blind = macToolsDrive(tool.run(settingCall("muted", "true"), context), *clock);
    ASSERT_TRUE(blind && *blind);
    // The change itself worked, so this is a success. The added sentence explains why there is no
    // undo step.
    EXPECT_EQ((*blind)->digest,
              settingNowSentence(MacSetting::muted, SettingValue::flag(true), std::nullopt)
                  + " What it was before couldn't be read, so Undo can't put it back.");
    EXPECT_TRUE((*blind)->undo.isEmpty());
    mac->settings.remove(MacSetting::volume);
    // "+10" needs a starting point. It is refused before anything is changed, and as a
    // `precondition`, since the request itself is well formed.
    EXPECT_EQ(QCoro::waitFor(tool.run(settingCall("volume", "+10"), context)).error().kind,
              ToolFailure::Kind::precondition);
}

TEST_F(MacToolsTest, AChangeThatDoesNotTakeFailsAndPutsBackOnlyWhatMoved)
{
    ChangeSettingTool tool(mac, std::chrono::seconds(3), clock);
    // `value` throws if the task didn't finish in time, so a tool that hangs shows as a failure
    // here.
    const auto runVolume = [&](const char *value) {
        return macToolsDrive(tool.run(settingCall("volume", value), ToolContext {}), *clock).value();
    };

    // It keeps showing the old value: about twenty readings, then the old value is named; nothing put back.
    mac->settings = { { MacSetting::volume, SettingValue::level(20) } };
    // The change is accepted but won't show within the three seconds.
    mac->settleReadings = 1000;
    mac->readings = 0;
    EXPECT_EQ(
        runVolume("40").error(),
        (ToolFailure { ToolFailure::Kind::transient,
                       "Orvane asked macOS to set the volume to 40%, but macOS still reports 20%, so it "
                       "didn't take." }));
    // The reading before the change is in this count too. The range leaves room for the exact
    // number of looks while still catching a tool that gives up early or goes on too long.
    EXPECT_GE(mac->readings, 20);
    EXPECT_LE(mac->readings, 23);
    // Just the request itself. The setting still has its old value, so asking for that again would
    // be a needless second change.
    EXPECT_EQ(mac->changes.size(), 1);

    // It moves somewhere else: the value before is asked for once, and the other value is named.
    mac->changes.clear();
    mac->settleReadings = 0;
    mac->takenInstead = SettingValue::level(70);
    EXPECT_EQ(runVolume("40").error().message,
              "Orvane asked macOS to set the volume to 40%, but macOS still reports 70%, so it didn't take.");
    // The second entry is the put-back to 20. The fake answers it with 70 again, which is fine:
    // what is checked is that the tool asks once and doesn't go on trying.
    EXPECT_EQ(mac->changes,
              (QList { std::pair(MacSetting::volume, SettingValue::level(40)),
                       std::pair(MacSetting::volume, SettingValue::level(20)) }));

    // It reads nothing afterwards: nothing is put back either.
    mac->takenInstead.reset();
    mac->changes.clear();
    mac->settings = { { MacSetting::wifi, SettingValue::flag(true) } };
    // After this the setting reads as nothing. That gives no sign of it having moved to another
    // value, so the tool leaves it alone.
    mac->changeForgets = true;
    const auto wifi = macToolsDrive(tool.run(settingCall("wifi", "false"), ToolContext {}), *clock).value();
    EXPECT_EQ(wifi.error().message,
              "Orvane asked macOS to turn off Wi-Fi, but macOS still reports nothing Orvane "
              "can read, so it didn't take.");
    EXPECT_EQ(mac->changes.size(), 1);
    mac->changeForgets = false;

    // The computer refuses, or the call is wrong.
    mac->settings = { { MacSetting::volume, SettingValue::level(10) } };
    // The sentence speaks of the Dock while the call is about the volume, which shows that the
    // tool passes it on word for word.
    mac->refusal = MacControlFailure { MacControlFailure::Kind::notHere,
                                       "This desktop has no Dock that apps can change." };
    EXPECT_EQ(runVolume("40").error().message, "This desktop has no Dock that apps can change.");
    mac->refusal.reset();
    const QString settingHint = "setting: Which setting.";
    struct Case {
        ToolCall call;
        QString message;
    };
    // Text made of spaces counts as missing, so it gets the same answer as no setting at all. The
    // hint after the first sentence is the parameter's own description.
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
        EXPECT_EQ(refused.error().message, c.message);
    }
}

TEST_F(MacToolsTest, ACancelledChangeReadsOnceMoreAndRechecksTellWhatMoved)
{
    // Cancelled in its first wait: the one more reading shows the change, which is judged a success.
    CancellationFlag cancel;
    ChangeSettingTool tool(mac, std::chrono::seconds(3), clock, cancel);
    mac->settings = { { MacSetting::appearance, SettingValue::text("light") } };
    // The first look after the change still shows light, which sends the tool into its pause; the
    // second look would show dark.
    mac->settleReadings = 1;
    std::optional<Expected<ToolResult, ToolFailure>> out;
    auto waiting = macToolsAwaitInto(tool.run(settingCall("appearance", "dark"), ToolContext {}), &out);
    // Runs events until the tool sleeps, without moving the clock. Cancelling any earlier would
    // test the other case, the one further down.
    for (int i = 0; i < 100 && clock->sleeperCount() == 0; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(clock->sleeperCount(), 1);
    // Taken while the tool sleeps, so the difference later is what it read after being cancelled.
    const int readingsBefore = mac->readings;
    cancel.cancel();
    // The clock stands still here as well, so it is the cancellation that ends the pause and not
    // the passing of time.
    for (int i = 0; i < 100 && !out; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(out && *out);
    // One look, neither none nor several: the change has already been asked for, and its outcome
    // has to be known to be reported.
    EXPECT_EQ(mac->readings, readingsBefore + 1);
    EXPECT_EQ((*out)->changes.at(0).item->id, "appearance=dark");

    // Cancelled before it starts: one reading after the change, judged as it is.
    mac->settleReadings = 5;
    // The flag is still cancelled, so the tool doesn't pause and `waitFor` is enough. The single
    // look comes too early for a delay of 5 readings and finds Dark, so this is a failure.
    const auto stopped = QCoro::waitFor(tool.run(settingCall("appearance", "light"), ToolContext {}));
    EXPECT_EQ(
        stopped.error().message,
        "Orvane asked macOS to "
            + lowerFirst(settingChangeSentence(MacSetting::appearance, SettingValue::text("light"), false))
            + ", but macOS still reports Dark, so it didn't take.");

    // A tool of its own, without the cancelled flag.
    ChangeSettingTool checker(mac, std::chrono::seconds(3), clock);
    mac->settleReadings = 0;
    mac->settings = { { MacSetting::volume, SettingValue::level(55) },
                      { MacSetting::wifi, SettingValue::flag(true) },
                      { MacSetting::wallpaper, SettingValue::text("/home/me/Sea.jpg") } };
    // The first part of the item is deliberately not "system": these changes are still checked, so
    // it is the kind and the id that decide.
    const auto changed = [](const char *kind, const char *id) {
        Change change;
        change.item = ItemReference { "elsewhere", kind, id };
        return change;
    };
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
    // The sentences keep the order of the changes. 55 against 55.4 is close enough to hold, 55
    // against 40 is not.
    EXPECT_EQ(sentences, (QStringList { "Volume reads 55%, not 40%.", "Dock size reads nothing, not 30%." }));
}

ToolCall awakeCall(std::initializer_list<std::pair<QString, JSONValue>> arguments)
{
    ToolCall call { QStringLiteral("keep_awake"), {} };
    for (const auto &[name, value] : arguments)
        call.arguments.emplace(name, value);
    return call;
}

TEST_F(MacToolsTest, KeepAwakeReadsItsRequestAndReportsWhatIsHeld)
{
    // The tool looks for the file itself, so a download to wait for has to exist on disk.
    home.file("Downloads/report.pdf.crdownload", 10);
    KeepAwakeTool tool(mac);
    const QString download = home.path("Downloads/report.pdf.crdownload");
    struct Case {
        ToolCall call;
        std::optional<AwakeRequest> request; // none: refused with `failure`
        ToolFailure failure = {};
    };
    // Both ends are allowed: 1 minute and 10080, which is 7 x 24 x 60, a week. 0.5 and 10081 are
    // refused and not moved to the nearest limit. Text such as "30" and "no" is understood as a
    // number and a Boolean. A download that isn't there is refused, as there would be no end to
    // wait for.
    const Case cases[] = {
        { awakeCall({}), AwakeRequest {} },
        { awakeCall({ { "minutes", 1 } }), AwakeRequest { 1.0, false, {} } },
        { awakeCall({ { "minutes", 10080 }, { "display", true } }), AwakeRequest { 10080.0, true, {} } },
        { awakeCall({ { "minutes", "30" }, { "display", "no" } }), AwakeRequest { 30.0, false, {} } },
        { awakeCall({ { "download", download } }), AwakeRequest { {}, false, download } },
        { awakeCall({ { "minutes", 0.5 } }),
          {},
          { ToolFailure::Kind::invalid,
            "Orvane keeps the Mac awake for a minute to a week, not 0.5 minutes." } },
        { awakeCall({ { "minutes", 10081 } }),
          {},
          { ToolFailure::Kind::invalid,
            "Orvane keeps the Mac awake for a minute to a week, not 10081.0 minutes." } },
        { awakeCall({ { "download", home.path("Downloads/gone.zip.part") } }),
          {},
          { ToolFailure::Kind::notFound,
            "gone.zip.part has finished or gone, so there's nothing to wait for." } },
    };
    for (const Case &c : cases) {
        const auto request = tool.request(c.call);
        if (c.request)
            EXPECT_EQ(request.value(), *c.request);
        else
            EXPECT_EQ(request.error(), c.failure);
    }
    EXPECT_EQ(tool.request(awakeCall({ { "minutes", "soon" } })).error().kind, ToolFailure::Kind::invalid);
    // A call meant for another tool must not be read as a request without arguments, which would
    // be valid and hold without end.
    EXPECT_EQ(tool.request(ToolCall { "let_mac_sleep", {} }).error().kind, ToolFailure::Kind::invalid);

    const auto planned = QCoro::waitFor(tool.plan(awakeCall({ { "minutes", 90 }, { "display", true } }), {}));
    ASSERT_EQ(planned->size(), 1);
    EXPECT_EQ(planned->at(0).summary, "Keep this Mac awake for 1 hour 30 minutes, with the displays on");
    EXPECT_EQ(planned->at(0).path, "system:awake");
    EXPECT_EQ(planned->at(0).item, (ItemReference { "system", "awake", "on" }));
    // Neither reading the requests nor planning may start a hold.
    EXPECT_TRUE(mac->requests.isEmpty());

    // Not kept awake before: the put-back lets it sleep.
    const auto first = QCoro::waitFor(tool.run(awakeCall({ { "display", true } }), {}));
    ASSERT_TRUE(first);
    EXPECT_EQ(
        first->digest,
        "Your Mac stays awake, with the displays on, until you let it sleep, as long as Orvane is open.");
    ASSERT_EQ(first->undo.size(), 1);
    const DomainUndo &letSleep = std::get<undo::Domain>(first->undo[0]).record;
    EXPECT_EQ(letSleep.summary, "Let this Mac sleep again");
    // Null records that nothing was held before, which `SystemUndo` answers by letting the Mac
    // sleep.
    EXPECT_EQ(letSleep.payload, JSONValue::fromPairs({ { "awake", JSONValue(nullptr) } }));
    ASSERT_TRUE(first->rich && first->rich->settingsChanged());
    EXPECT_EQ(first->rich->settingsChanged()->awake, mac->awake);
    EXPECT_FALSE(first->rich->settingsChanged()->sleepsAgain);
    EXPECT_TRUE(QCoro::waitFor(tool.recheck(first->changes)).isEmpty());

    // Kept awake before: the put-back holds the earlier state.
    const AwakeState earlier = *mac->awake;
    // This replaces the hold that is there, so the earlier one can be brought back only from the
    // undo step.
    const auto second = QCoro::waitFor(tool.run(awakeCall({ { "minutes", 45 } }), {}));
    ASSERT_TRUE(second);
    const DomainUndo &asBefore = std::get<undo::Domain>(second->undo[0]).record;
    EXPECT_EQ(asBefore.summary, "Keep this Mac awake as before");
    EXPECT_EQ(asBefore.payload, JSONValue::fromPairs({ { "awake", awakeStateJSON(earlier) } }));

    // The request is accepted, but the hold doesn't show when the tool reads it back, and that
    // reading is what decides.
    mac->awakeHidden = true;
    EXPECT_EQ(QCoro::waitFor(tool.run(awakeCall({}), {})).error(),
              (ToolFailure { ToolFailure::Kind::transient,
                             "Orvane asked macOS to keep this Mac awake, but macOS "
                             "doesn't show it holding that, so it didn't take." }));
    EXPECT_EQ(QCoro::waitFor(tool.recheck({})),
              QStringList { "macOS doesn't show this Mac being kept awake." });
    mac->awakeHidden = false;
    mac->awakeRefused = true;
    // The expected failure is built by the same function that words refusals in general, so the
    // test fixes which act is named and not the wording.
    EXPECT_EQ(QCoro::waitFor(tool.run(awakeCall({}), {})).error(),
              MacControlFailure {}.toolFailure("keep this Mac awake"));
}

TEST_F(MacToolsTest, LetSleepEndsOnlyWhatIsHeldAndReadsItBack)
{
    // Nothing is held at this point, so there is nothing to end: a success without changes or
    // undo, and with an empty plan.
    LetMacSleepTool tool(mac);
    const auto idle = QCoro::waitFor(tool.run(ToolCall { "let_mac_sleep", {} }, {}));
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->digest, "Orvane isn't keeping your Mac awake, so it sleeps as it usually does.");
    EXPECT_TRUE(idle->changes.isEmpty());
    EXPECT_TRUE(idle->undo.isEmpty());
    EXPECT_TRUE(idle->rich->settingsChanged()->sleepsAgain);
    EXPECT_TRUE(QCoro::waitFor(tool.plan(ToolCall { "let_mac_sleep", {} }, {}))->isEmpty());

    // Ten minutes with the displays on, so that the undo step has an end and a display choice to
    // keep.
    const AwakeState held { clock->wallNow(), clock->wallNow().addSecs(600), true, {} };
    mac->awake = held;
    const auto planned = QCoro::waitFor(tool.plan(ToolCall { "let_mac_sleep", {} }, {}));
    ASSERT_EQ(planned->size(), 1);
    EXPECT_EQ(planned->at(0).item, (ItemReference { "system", "awake", "off" }));
    // Rechecked while the hold is still there: here a hold that shows is the fault, the reverse of
    // what `KeepAwakeTool` looks for.
    EXPECT_EQ(QCoro::waitFor(tool.recheck({})),
              QStringList { "macOS still shows Orvane keeping this Mac awake." });

    // The stop is taken without an error and has no effect, so the tool can notice it just by
    // reading the state again.
    mac->stopIgnored = true;
    EXPECT_EQ(QCoro::waitFor(tool.run(ToolCall { "let_mac_sleep", {} }, {})).error().message,
              "Orvane let go of keeping your Mac awake, but macOS still shows it, so it didn't take.");
    mac->stopIgnored = false;
    const auto done = QCoro::waitFor(tool.run(ToolCall { "let_mac_sleep", {} }, {}));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->digest, "Your Mac sleeps as it usually does again.");
    EXPECT_EQ(done->changes.at(0).summary, "Let this Mac sleep again");
    // The state has to be read before the hold is ended, as nothing of it is left afterwards.
    const DomainUndo &keepAgain = std::get<undo::Domain>(done->undo.at(0)).record;
    EXPECT_EQ(keepAgain.summary, "Keep this Mac awake again");
    EXPECT_EQ(awakeStateFromJSON(*keepAgain.payload.member("awake")),
              (AwakeState { held.since, held.until, true, {} }));
    EXPECT_FALSE(mac->awake);
    EXPECT_TRUE(QCoro::waitFor(tool.recheck({})).isEmpty());
}

TEST_F(MacToolsTest, WordsOfKeepingAwake)
{
    // Minutes are rounded before they are split into hours. That is why 59.5 becomes "1 hour" and
    // not "60 minutes", and 0.5 becomes "1 minute". Parts that are zero are left out, as in "2
    // hours", and there is no unit above hours, so a week is "168 hours".
    const std::pair<double, const char *> durations[] = {
        { 1, "1 minute" },      { 45, "45 minutes" },      { 59.4, "59 minutes" },      { 59.5, "1 hour" },
        { 60, "1 hour" },       { 61, "1 hour 1 minute" }, { 90, "1 hour 30 minutes" }, { 120, "2 hours" },
        { 10080, "168 hours" }, { 0.5, "1 minute" },
    };
    for (const auto &[minutes, words] : durations)
        EXPECT_EQ(awakeDurationText(minutes), words) << minutes;

    EXPECT_EQ(awakeChangeSentence(AwakeRequest {}), "Keep this Mac awake until you let it sleep");
    // With both a download and minutes, the sentence names just the download. The folder and the
    // ending of the unfinished file are dropped from its name.
    EXPECT_EQ(awakeChangeSentence(AwakeRequest { 30.0, false, "/d/report.pdf.crdownload" }),
              "Keep this Mac awake until report.pdf finishes downloading");
    EXPECT_EQ(awakeChangeSentence(AwakeRequest { 61.0, true, {} }),
              "Keep this Mac awake for 1 hour 1 minute, with the displays on");
    // An ending that doesn't mark an unfinished download stays.
    EXPECT_EQ(downloadDisplayName("/d/notes.txt"), "notes.txt");

    // Fixed, so that the way times are written doesn't depend on the computer running the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime since = clock->wallNow();
    EXPECT_EQ(awakeDigest(AwakeState { since, {}, false, "report.pdf" }, english),
              "Your Mac stays awake until report.pdf finishes downloading, as long as Orvane is open.");
    const AwakeState timed { since, since.addSecs(3600), false, {} };
    // The expected text is put together from `untilText`, which would also match if that were
    // wrong or empty. The check after it makes sure that it does begin with "until ".
    EXPECT_EQ(awakeDigest(timed, english),
              "Your Mac stays awake " + lowerFirst(timed.untilText(english))
                  + ", as long as Orvane is open.");
    EXPECT_TRUE(lowerFirst(timed.untilText(english)).startsWith("until "));
}

} // namespace
