// The Settings page's own sections: the words of permissions, routines, updates and the ask-from-anywhere
// rows, and the page's state over a fake status reader (which sections show, the statuses read together,
// waiting for accessibility, the selected-text confirmation and the choices handed on).
#include "OrvaneAgentUI/Settings/SettingsPageState.h"
#include "OrvaneAgentUI/Settings/SettingsSectionWords.h"
#include "tests/Support/QtPrinting.h"

#include <QGuiApplication>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

using platform::Permission;
using platform::PermissionStatus;

// Answers each permission from a table the test may change; records what was asked.
class SettingsPageFakeReader final : public platform::PermissionsReading {
public:
    // One lock covers both the record and the lookup, so a read cannot overlap a change made under
    // the same mutex. A permission that is not in the table answers unknown.
    PermissionStatus status(Permission permission) override
    {
        const QMutexLocker lock(&mutex);
        asked.append(permission);
        return answers.value(permission, PermissionStatus::unknown);
    }

    // Hold this to change answers while a read may be running. Tests that fill the table before
    // the page exists, or look at asked once the read has finished, do without it.
    QMutex mutex;
    // Accessibility starts as not allowed, so a test can see a selection wait for it, or see it
    // become allowed.
    QHash<Permission, PermissionStatus> answers { { Permission::filesAndFolders, PermissionStatus::allowed },
                                                  { Permission::fullDiskAccess, PermissionStatus::allowed },
                                                  { Permission::accessibility,
                                                    PermissionStatus::notAllowed } };
    // Keeps order and repeats, so a test can check both the sequence of the questions and how many
    // reads were made.
    QList<Permission> asked;
};

TEST(SettingsSectionWordsTest, PermissionsAndTheirStatuses)
{
    EXPECT_EQ(PermissionWords::explanation(Permission::filesAndFolders),
              "Lets Orvane work in your Desktop, Documents and Downloads. Linux asks nothing: your own "
              "permissions apply.");
    EXPECT_EQ(PermissionWords::explanation(Permission::fullDiskAccess),
              "Linux has no such switch: Orvane measures all of this computer's storage you may read.");
    const std::pair<PermissionStatus, const char *> statuses[] = {
        { PermissionStatus::allowed, "Allowed" },
        { PermissionStatus::notAllowed, "Not allowed" },
        { PermissionStatus::askedWhenNeeded, "Asked when needed" },
        { PermissionStatus::unknown, "Not known" },
    };
    for (const auto &[status, words] : statuses)
        EXPECT_EQ(PermissionWords::words(status), words);
    const std::tuple<Permission, const char *, const char *> rows[] = {
        { Permission::filesAndFolders, "Files and Folders", "folder" },
        { Permission::fullDiskAccess, "Full Disk Access", "internaldrive" },
        { Permission::accessibility, "Accessibility", "accessibility" },
    };
    for (const auto &[permission, title, symbol] : rows) {
        EXPECT_EQ(PermissionWords::title(permission), title);
        EXPECT_EQ(PermissionWords::symbol(permission), symbol);
    }
}

TEST(SettingsSectionWordsTest, TheRoutinesNoteByHelperAndLock)
{
    using State = RoutinesHelper::State;
    const QString lock = RoutineSettingsWords::sandbox();
    struct Case {
        RoutinesHelper helper;
        std::optional<QString> lock;
        // Whether the lock may speak for the row. When false, a lock that is set leaves the
        // helper's ordinary note in place.
        bool showsLock;
        QString note;
    };
    // The last two rows differ only in showsLock: with the helper on and the same lock, true gives
    // the sandbox sentence and false gives the helper's. A failed helper's reason is appended as
    // it stands, so an empty one leaves the line ending in a colon and a space.
    const Case cases[] = {
        { { State::off, {} },
          std::nullopt,
          true,
          "Off: routines run while Orvane is open, and catch up once when it opens. On, a small helper of "
          "Orvane's runs them when it is closed; it starts when you log in." },
        { { State::on, {} },
          std::nullopt,
          true,
          "On: Orvane's helper runs your routines when Orvane is closed. It starts when you log in." },
        { { State::needsApproval, {} },
          std::nullopt,
          true,
          "The system needs you to allow Orvane's helper: open Login Items and turn it on there." },
        { { State::failed, QStringLiteral("the autostart folder is read-only.") },
          std::nullopt,
          true,
          "Orvane's helper could not be turned on: the autostart folder is read-only." },
        { { State::failed, {} }, std::nullopt, true, "Orvane's helper could not be turned on: " },
        { { State::on, {} },
          lock,
          true,
          "This is a sandbox, so Orvane adds nothing to what starts when you log in." },
        { { State::on, {} },
          lock,
          false,
          "On: Orvane's helper runs your routines when Orvane is closed. It starts when you log in." },
    };
    for (const Case &each : cases)
        EXPECT_EQ(RoutineSettingsWords::note(each.helper, each.lock, each.showsLock), each.note);
}

TEST(SettingsSectionWordsTest, EveryUpdateLineAndWhetherACheckMayStart)
{
    struct Case {
        UpdateStatus status;
        // Decides between the two Ready lines: true offers a restart, false asks for the move to
        // the Applications folder. The other states are tried with true only.
        bool canInstall;
        QString line;
        bool canCheck;
        const char *symbol;
    };
    // A check may start from Idle and after a failure, as well as from the up-to-date state tested
    // below. It may not start while one is running, while a version is downloading or ready, when
    // updates are not set up, or offline.
    const Case cases[] = {
        { { UpdateStatus::Downloading { QStringLiteral("2.1") } },
          true,
          "Downloading Orvane 2.1…",
          false,
          "arrow.down.circle" },
        { { UpdateStatus::Ready { QStringLiteral("2.1") } },
          true,
          "Orvane 2.1 is ready. Restart to update now, or it installs by itself while Orvane is in the "
          "background.",
          false,
          "checkmark.circle" },
        { { UpdateStatus::Ready { QStringLiteral("2.1") } },
          false,
          "Orvane 2.1 is ready, but Orvane can update itself only from your Applications folder. Drag Orvane "
          "there, then open it again.",
          false,
          "checkmark.circle" },
        { { UpdateStatus::Failed { QStringLiteral("The feed could not be read.") } },
          true,
          "The last look for a new version did not work. The feed could not be read.",
          true,
          "exclamationmark.circle" },
        { { UpdateStatus::NotSetUp {} },
          true,
          "Orvane 2.0. Updates are not set up yet: Orvane does not look for new versions, and sends nothing.",
          false,
          "arrow.triangle.2.circlepath" },
        { { UpdateStatus::Offline {} },
          true,
          "Orvane may not use the internet, so it does not look for new versions. Turn on Use the internet "
          "to "
          "have them.",
          false,
          "arrow.triangle.2.circlepath" },
        { { UpdateStatus::Idle {} }, true, "Orvane 2.0.", true, "arrow.triangle.2.circlepath" },
        { { UpdateStatus::Checking {} },
          true,
          "Looking for a new version…",
          false,
          "arrow.triangle.2.circlepath" },
    };
    // Passed in explicitly, so the expected English does not hang on the locale of the machine
    // running the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const Case &each : cases) {
        EXPECT_EQ(UpdateWords::line(each.status, QStringLiteral("2.0"), each.canInstall, english), each.line);
        EXPECT_EQ(UpdateWords::canCheck(each.status), each.canCheck) << qPrintable(each.line);
        EXPECT_EQ(UpdateWords::symbol(each.status), each.symbol) << qPrintable(each.line);
    }

    // A check made today reads "today" in lower case inside the sentence.
    const UpdateStatus upToDate { UpdateStatus::UpToDate { QDateTime::currentDateTimeUtc() } };
    // The moment of the check is taken as the test runs, so only the fixed start and the closing
    // full stop are compared.
    const QString line = UpdateWords::line(upToDate, QStringLiteral("2.0"), true, english);
    EXPECT_TRUE(line.startsWith("Orvane 2.0 is up to date. Checked today")) << qPrintable(line);
    EXPECT_TRUE(line.endsWith('.')) << qPrintable(line);
    EXPECT_TRUE(UpdateWords::canCheck(upToDate));
}

TEST(SettingsSectionWordsTest, TheShortcutLines)
{
    const std::optional<QString> none;
    const std::optional<QString> registered = QStringLiteral("Alt+Space");
    struct Case {
        std::optional<machineui::SummonShortcut> choice; // none: no chooser
        std::optional<QString> shortcut;
        // With no shortcut registered, false gives the same "not available" line with or without a
        // chooser, and it comes before any talk of a taken shortcut.
        bool available;
        QString line;
    };
    // Choosing off wins even while a shortcut is registered. When nothing is registered, the name
    // in the line comes from the choice: controlOptionSpace with none gives "Ctrl+Alt+Space is
    // taken by another app."
    const Case cases[] = {
        { machineui::SummonShortcut::off, registered, true,
          "No shortcut. Choose one to ask Orvane and find files from any app." },
        { machineui::SummonShortcut::optionSpace, registered, true,
          "Press Alt+Space in any app to ask Orvane or find a file." },
        { machineui::SummonShortcut::optionSpace, none, true,
          "Alt+Space is taken by another app. Choose another." },
        { machineui::SummonShortcut::controlOptionSpace, none, true,
          "Ctrl+Alt+Space is taken by another app. Choose another." },
        { machineui::SummonShortcut::shiftCommandSpace, none, true,
          "Ctrl+Shift+Space is taken by another app. Choose another." },
        { machineui::SummonShortcut::shiftCommandSpace, none, false,
          "Global shortcuts are not available on this desktop." },
        { std::nullopt, registered, true, "Press Alt+Space in any app to ask Orvane." },
        { std::nullopt, none, true,
          "No shortcut is set: Alt+Space and Ctrl+Alt+Space are both taken by other apps." },
        { std::nullopt, none, false, "Global shortcuts are not available on this desktop." },
    };
    for (const Case &each : cases) {
        // The two functions word the same state differently. For a registered Alt+Space,
        // shortcutLine also offers to find a file while fixedLine speaks only of asking; with none
        // registered, fixedLine names both shortcuts it found taken.
        const QString line = each.choice
            ? AskAnywhereWords::shortcutLine(each.shortcut, *each.choice, each.available)
            : AskAnywhereWords::fixedLine(each.shortcut, each.available);
        EXPECT_EQ(line, each.line);
    }
}

TEST(SettingsSectionWordsTest, TheSelectedTextLine)
{
    const QString lock = SelectionWords::sandbox();
    struct Case {
        bool waiting;
        std::optional<QString> shortcut;
        bool presentation;
        std::optional<QString> lock;
        QString line;
    };
    const QString explanationNone = SelectionWords::explanation(std::nullopt);
    // The order of precedence shows in the rows that have a lock. Outside presentation the lock
    // beats waiting, so the third row gives the sandbox sentence. In presentation the lock is
    // passed over: the last row, waiting and locked, gives the waiting sentence, and the fourth,
    // not waiting, gives the explanation.
    const Case cases[] = {
        { true, std::nullopt, false, std::nullopt,
          "Orvane reads nothing while this computer's accessibility support is off." },
        { false, std::nullopt, false, std::nullopt,
          "Press the shortcut with text selected in another app, and it comes with your request. Orvane only "
          "reads it, on this computer, and never reads a password field." },
        { true, std::nullopt, false, lock, lock },
        { false, QStringLiteral("Alt+Space"), true, lock,
          SelectionWords::explanation(QStringLiteral("Alt+Space")) },
        { true, std::nullopt, true, lock, SelectionWords::waiting() },
    };
    for (const Case &each : cases)
        EXPECT_EQ(AskAnywhereWords::selectionLine(each.waiting, each.shortcut, each.presentation, each.lock),
                  each.line);
}

TEST(SettingsPageStateTest, OnlyTheSectionsGivenShow)
{
    // The options take the reader by address, so it is declared before the page and is destroyed
    // after it.
    SettingsPageFakeReader reader;
    SettingsPageState::Options bare;
    bare.permissions = &reader;
    // Keeps a change of the application's state from starting a read of its own, so a test sees
    // only the reads it asks for.
    bare.readsWhenActive = false;
    const SettingsPageState empty(bare);
    EXPECT_TRUE(empty.windowRows().isEmpty());
    EXPECT_FALSE(empty.hasRoutines());
    EXPECT_FALSE(empty.showsUpdates());
    EXPECT_FALSE(empty.selectionRow().value("present").toBool());
    EXPECT_FALSE(empty.shortcutRow().value("hasChoice").toBool());

    struct Case {
        const char *what;
        // Unset and false differ: unset leaves the row out, while false still shows it. "readings
        // alone" passes false and expects its row.
        std::optional<bool> readings;
        std::optional<bool> downloads;
        QStringList rows;
    };
    // When both are given, the readings row comes before the downloads row, and the comparison of
    // lists checks that order.
    const Case cases[] = {
        { "downloads alone", std::nullopt, true, { "Show recent downloads in Recents" } },
        { "readings alone", false, std::nullopt, { "Show this computer's readings in the toolbar" } },
        { "both",
          true,
          false,
          { "Show this computer's readings in the toolbar", "Show recent downloads in Recents" } },
    };
    for (const Case &each : cases) {
        SettingsPageState::Options options = bare;
        options.showsReadings = each.readings;
        options.showsDownloads = each.downloads;
        const SettingsPageState page(options);
        QStringList titles;
        for (const QVariant &row : page.windowRows())
            titles.append(row.toMap().value("title").toString());
        EXPECT_EQ(titles, each.rows) << each.what;
    }

    // Updates not set up are hidden only in presentation.
    for (const bool presentation : { false, true }) {
        SettingsPageState::Options options = bare;
        options.presentation = presentation;
        options.updates = SettingsUpdates { { UpdateStatus::NotSetUp {} }, QStringLiteral("2.0"), {} };
        const SettingsPageState page(options);
        // The section hides when presentation is true and shows when it is false, while setUp
        // stays false both times: presentation changes what is shown and not what is reported.
        EXPECT_EQ(page.showsUpdates(), !presentation);
        EXPECT_FALSE(page.updates().value("setUp").toBool());
    }
}

TEST(SettingsPageStateTest, StatusesAreReadInOrderAndShownTogether)
{
    SettingsPageFakeReader reader;
    SettingsPageState::Options options;
    options.permissions = &reader;
    options.readsWhenActive = false;
    SettingsPageState page(options);
    // The rows exist before the first read and carry a "read" flag, so the view can tell a status
    // not yet fetched from one that came back unknown.
    for (const QVariant &row : page.permissionRows())
        EXPECT_FALSE(row.toMap().value("read").toBool()) << "nothing read yet";

    // The spy has to be in place before the read starts, or the signal it counts could be missed.
    QSignalSpy changed(&page, &SettingsPageState::statusesChanged);
    // Runs the event loop until the coroutine finishes, so the checks below see the completed
    // read.
    QCoro::waitFor(page.readStatuses());
    EXPECT_EQ(changed.size(), 1) << "the three rows change together";
    // The list must match in order and length, so a permission asked twice would fail here as
    // well.
    EXPECT_EQ(reader.asked,
              (QList<Permission> { Permission::filesAndFolders, Permission::fullDiskAccess,
                                   Permission::accessibility }));
    QStringList words;
    for (const QVariant &row : page.permissionRows())
        words.append(row.toMap().value("words").toString());
    EXPECT_EQ(words, (QStringList { "Allowed", "Allowed", "Not allowed" }));
}

TEST(SettingsPageStateTest, TheSelectionWaitsOnlyWhenOnUnlockedAndAccessibilityIsOff)
{
    struct Case {
        const char *what;
        bool isOn;
        std::optional<QString> lock;
        PermissionStatus accessibility;
        bool waiting;
    };
    // Each of the last three rows departs from the first in one condition: accessibility allowed,
    // a lock set, or the switch off. Any one of these is enough to end the waiting.
    const Case cases[] = {
        { "on, unlocked, not allowed", true, std::nullopt, PermissionStatus::notAllowed, true },
        { "on, unlocked, allowed", true, std::nullopt, PermissionStatus::allowed, false },
        { "on, locked", true, SelectionWords::sandbox(), PermissionStatus::notAllowed, false },
        { "off", false, std::nullopt, PermissionStatus::notAllowed, false },
    };
    for (const Case &each : cases) {
        SettingsPageFakeReader reader;
        // Set before the page is built, when nothing can be reading the table, so no lock is
        // needed.
        reader.answers[Permission::accessibility] = each.accessibility;
        SettingsPageState::Options options;
        options.permissions = &reader;
        options.readsWhenActive = false;
        options.selection = SettingsSelection { each.isOn, each.lock, [](bool) {} };
        SettingsPageState page(options);
        // Holds for the first case too, which is on, unlocked and not allowed: a status that has
        // not been read does not count as a refusal.
        EXPECT_FALSE(page.waiting()) << each.what << ": not before the statuses are read";
        QCoro::waitFor(page.readStatuses());
        EXPECT_EQ(page.waiting(), each.waiting) << each.what;
        // A lock makes the row show off whatever the stored switch says: "on, locked" expects true
        // && !lock, which is false.
        EXPECT_EQ(page.selectionRow().value("isOn").toBool(), each.isOn && !each.lock) << each.what;
    }
}

TEST(SettingsPageStateTest, TurningTheSelectionOnAsksFirstAndContinueTurnsAccessibilityOn)
{
    SettingsPageFakeReader reader;
    QList<bool> handed;
    bool enabled = false;
    SettingsPageState::Options options;
    options.permissions = &reader;
    options.readsWhenActive = false;
    options.selection
        = SettingsSelection { false, std::nullopt, [&handed](bool isOn) { handed.append(isOn); } };
    // Plays the part of the system: once it is called, later reads find accessibility allowed. It
    // takes the reader's mutex because a read may be under way when it runs.
    options.enableAccessibility = [&reader, &enabled] {
        const QMutexLocker lock(&reader.mutex);
        enabled = true;
        reader.answers[Permission::accessibility] = PermissionStatus::allowed;
    };
    SettingsPageState page(options);

    page.flipSelection(true);
    EXPECT_TRUE(page.asksToReadSelection());
    EXPECT_TRUE(handed.isEmpty()) << "turning on only asks";
    // False is the cancel answer: it closes the question, and the second flip below has to ask
    // again from the start.
    page.answerConfirmation(false);
    EXPECT_FALSE(page.asksToReadSelection());
    EXPECT_TRUE(handed.isEmpty()) << "cancel hands nothing on";

    page.flipSelection(true);
    // Made before the answer, because continuing is what leads to the new read, and its signal
    // could otherwise come before the spy.
    QSignalSpy read(&page, &SettingsPageState::statusesChanged);
    page.answerConfirmation(true);
    EXPECT_FALSE(page.asksToReadSelection());
    // Checked before any waiting: the choice is handed on within answerConfirmation itself, while
    // the new statuses arrive later through the event loop.
    EXPECT_EQ(handed, QList<bool> { true });
    ASSERT_TRUE(QTest::qWaitFor([&read] { return !read.isEmpty(); }));
    EXPECT_TRUE(enabled);
    // Proves the order of the steps. The table began with accessibility not allowed, so a read
    // made before enableAccessibility had run would still say so here.
    EXPECT_EQ(page.statuses().value(Permission::accessibility), PermissionStatus::allowed);

    page.flipSelection(false);
    EXPECT_EQ(handed, (QList<bool> { true, false })) << "turning off hands false on at once";
    EXPECT_FALSE(page.asksToReadSelection());
}

TEST(SettingsPageStateTest, TheApplicationTurningActiveReadsAgain)
{
    SettingsPageFakeReader reader;
    SettingsPageState::Options options;
    // readsWhenActive keeps its default here, unlike in the other page tests, because reading on
    // activation is what this one checks.
    options.permissions = &reader;
    SettingsPageState page(options);
    QSignalSpy read(&page, &SettingsPageState::statusesChanged);
    // The signal is emitted by hand, so the test needs no real window to gain or lose focus.
    // Inactive goes first, to show that leaving the application starts no read.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(QTest::qWaitFor([&read] { return !read.isEmpty(); }));
    // One pass asks for three permissions; a pass started by the inactive change would add to that
    // number.
    EXPECT_EQ(reader.asked.size(), 3) << "one read of the three, for turning active only";
}

TEST(SettingsPageStateTest, ChoicesAreHandedOnAndLocksRefuseThem)
{
    QList<machineui::SummonShortcut> chosen;
    QList<bool> routines;
    bool checked = false;
    SettingsPageFakeReader reader;
    SettingsPageState::Options options;
    options.permissions = &reader;
    options.readsWhenActive = false;
    options.shortcutChoice
        = SettingsShortcut { machineui::SummonShortcut::controlOptionSpace,
                             [&chosen](machineui::SummonShortcut s) { chosen.append(s); } };
    // The routines are stored as on but come with a lock, so the checks below can tell the stored
    // value from the shown one and see whether a change gets through.
    options.routines = SettingsRoutines { true, {}, RoutineSettingsWords::sandbox(), [&routines](bool on) {
                                             routines.append(on);
                                         } };
    // Checking is a state in which canCheck is false, so the callback must stay uncalled.
    options.updates = SettingsUpdates { { UpdateStatus::Checking {} }, QStringLiteral("2.0"), [&checked] {
                                           checked = true;
                                       } };
    SettingsPageState page(options);

    // The choice is a position in shortcutLabels: 1 is "Ctrl+Alt+Space", which matches
    // controlOptionSpace above. Reordering the labels without the choices would hand on the wrong
    // shortcut.
    EXPECT_EQ(page.shortcutRow().value("choice").toInt(), 1);
    EXPECT_EQ(page.shortcutLabels(),
              (QStringList { "Alt+Space", "Ctrl+Alt+Space", "Ctrl+Shift+Space", "None" }));
    // Position 3 is "None" and hands on off. Position 7 lies past the four labels and is ignored,
    // so the list below holds a single entry.
    page.chooseShortcut(3);
    page.chooseShortcut(7);
    EXPECT_EQ(chosen, QList<machineui::SummonShortcut> { machineui::SummonShortcut::off });

    EXPECT_FALSE(page.routines().value("isOn").toBool()) << "a locked switch shows off";
    EXPECT_EQ(page.routines().value("sentence").toString(), RoutineSettingsWords::sandbox());
    // Called directly, as a view might do: the page itself refuses under a lock and does not rely
    // on the switch being disabled.
    page.turnRoutines(true);
    EXPECT_TRUE(routines.isEmpty());

    page.checkForUpdates();
    EXPECT_FALSE(checked) << "no second look while one runs";
}

} // namespace
} // namespace orvane::agentui
