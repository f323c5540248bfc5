// The connections model and the knowledge page's words and flows over stand-in services: one ask at a
// time, a reading that replaces the whole map, the page's sentences for each kind of summary, an erase
// that works and one that fails, change events handled one at a time, and a source that needs a
// connection asking for it before it is turned on.
#include "OrvaneAgentUI/Knowledge/KnowledgePageState.h"
#include "OrvaneAgentUI/Knowledge/KnowledgeWords.h"
#include "OrvaneAgentUI/Settings/AgentSectionModel.h"
#include "OrvaneAgentUI/Settings/ConnectionsModel.h"
#include "OrvaneDesign/Chrome/OffScreenCapture.h"
#include "OrvaneSpec/Library/WhenWords.h"
#include "tests/Support/QtPrinting.h"

#include <QFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::agentui {
namespace {

using ConnectionKind = ConnectionState::Kind;

bool knowledgeSettles(const std::function<bool()> &condition)
{
    // Processes events while it waits and returns as soon as the condition holds; ten seconds is
    // only the limit for a failure.
    return QTest::qWaitFor(condition, 10'000);
}

// Answers states at once from `states`; an ask waits until the test answers it.
class StandInConnecting final : public Connecting {
public:
    QList<Connection> offered { Connection::calendar, Connection::mail };
    QHash<Connection, ConnectionState> states;
    QStringList calls;

    QList<Connection> connections() const override { return offered; }
    QCoro::Task<ConnectionState> state(Connection connection) override
    {
        calls.append(QStringLiteral("state:") + toString(connection));
        // A connection the test gave no state reads as not connected.
        co_return states.value(connection, ConnectionState::notConnected());
    }
    QCoro::Task<ConnectionState> connect(Connection connection) override
    {
        calls.append(QStringLiteral("connect:") + toString(connection));
        // A fresh promise for each ask. The caller stays suspended on its future below until
        // answer() finishes it, which lets a test look at the model in the middle of an ask.
        m_ask = std::make_shared<QPromise<ConnectionState>>();
        m_ask->start();
        co_return co_await m_ask->future();
    }
    void answer(const ConnectionState &state)
    {
        // Only valid between connect() and its answer; a second answer to the same ask fails here
        // because the promise has been dropped.
        ASSERT_TRUE(m_ask) << "nothing is being asked";
        // The result goes in before finish(), since finishing is what wakes the waiting coroutine
        // and it then takes the result.
        m_ask->addResult(state);
        m_ask->finish();
        m_ask.reset();
    }

private:
    std::shared_ptr<QPromise<ConnectionState>> m_ask;
};

class StandInKnowledge final : public KnowledgeProviding {
public:
    KnowledgeSummary current;
    // The answers to setSource() and erase() are fixed in advance and stay until the test replaces
    // them. Neither call alters `current`, so a test that wants a changed summary sets it itself.
    Expected<Done, KnowledgeFailure> setAnswer = Done {};
    Expected<qint64, KnowledgeFailure> eraseAnswer = qint64(0);
    EveryValueChannel<Done> changed;
    QStringList calls;
    bool holdsSummaries = false; // each reading waits for release()

    QCoro::Task<KnowledgeSummary> summary() override
    {
        calls.append(QStringLiteral("summary"));
        if (holdsSummaries) {
            auto held = std::make_shared<QPromise<void>>();
            held->start();
            m_held.push_back(held);
            // `current` is copied only after this wait, so a reading held back returns what the
            // test set in the meantime, not what was there when it was asked for.
            co_await held->future();
        }
        // A copy: the task's promise moves from what it is handed.
        KnowledgeSummary now = current;
        co_return now;
    }
    QCoro::Task<Expected<Done, KnowledgeFailure>> setSource(KnowledgeSource source, bool isOn) override
    {
        calls.append(QStringLiteral("set:") + toString(source) + (isOn ? ":on" : ":off"));
        Expected<Done, KnowledgeFailure> answer = setAnswer;
        co_return answer;
    }
    QCoro::Task<> update() override
    {
        calls.append(QStringLiteral("update"));
        co_return;
    }
    QCoro::Task<Expected<qint64, KnowledgeFailure>> erase() override
    {
        calls.append(QStringLiteral("erase"));
        Expected<qint64, KnowledgeFailure> answer = eraseAnswer;
        co_return answer;
    }
    EveryValueStream<Done> changes() override { return changed.subscribe(); }

    qsizetype heldReadings() const { return static_cast<qsizetype>(m_held.size()); }
    void release()
    {
        // Lets the oldest held reading go first. It leaves the queue at once, so a later count of
        // one means a new reading has started.
        ASSERT_FALSE(m_held.empty());
        m_held.front()->finish();
        m_held.pop_front();
    }

private:
    std::deque<std::shared_ptr<QPromise<void>>> m_held;
};

KnowledgeSourceState sourceState(KnowledgeSource source, bool isOn, qint64 items = 0, bool available = true)
{
    // Only these fields are set; a test that needs a waiting count, a time or a reason for being
    // unavailable adds it to the returned state.
    KnowledgeSourceState state { source, isOn, available };
    state.items = items;
    return state;
}

TEST(ConnectionsModelTest, OneAskAtATimeAndAReadingReplacesTheMap)
{
    StandInConnecting connecting;
    QStringList opened;
    ConnectionsModel model(connecting, [&opened](const QString &address) { opened.append(address); });

    connecting.offered = { Connection::calendar, Connection::contacts, Connection::mail };
    // Only contacts gets a state. Calendar and mail fall back to not connected, yet still get
    // entries, hence three in the map.
    connecting.states = { { Connection::contacts, ConnectionState::unavailable("No contacts app.") } };
    QSignalSpy changed(&model, &ConnectionsModel::statesChanged);
    QCoro::waitFor(model.refresh());
    EXPECT_EQ(model.states().size(), 3);
    EXPECT_EQ(changed.count(), 1) << "one change for the whole reading";
    EXPECT_EQ(connecting.calls, (QStringList { "state:calendar", "state:contacts", "state:mail" }));

    connecting.offered = { Connection::mail };
    QCoro::waitFor(model.refresh());
    EXPECT_EQ(model.states().keys(), QList<Connection> { Connection::mail }) << "no longer offered: dropped";
    QCoro::waitFor(model.refresh());
    // Three readings, two signals: the first fills the map, the second shrinks it to mail, the
    // third finds nothing different.
    EXPECT_EQ(changed.count(), 2) << "the same map again tells nobody";

    connecting.calls.clear();
    // Calendar is no longer among the offered connections, but an ask for it still goes through
    // and its answer is added to the map.
    model.startConnect(QStringLiteral("calendar"));
    EXPECT_TRUE(model.isAsking());
    model.startConnect(QStringLiteral("mail"));
    // Checked without running the event loop: startConnect() has reached the service by the time
    // it returns.
    EXPECT_EQ(connecting.calls, QStringList { "connect:calendar" }) << "the second ask returns at once";
    connecting.answer(ConnectionState::connected());
    ASSERT_TRUE(knowledgeSettles([&] { return !model.isAsking(); }));
    EXPECT_EQ(model.states().value(Connection::calendar), ConnectionState::connected());

    // The opener passed to the model only records the address, so nothing is opened. Notes leads
    // to the automation pane, while calendar has a pane of its own.
    model.openSettings(Connection::notes);
    model.openSettings(Connection::calendar);
    EXPECT_EQ(opened,
              (QStringList {
                  "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Automation",
                  "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Calendars",
              }));
}

TEST(ConnectionsModelTest, SectionWordsByState)
{
    // Columns: state, words, symbol, action, and whether the action starts an ask. Turned off has
    // an action too, but it leads to Settings, so `connects` stays false; only not connected sets
    // it.
    const QList<std::tuple<std::optional<ConnectionState>, QString, QString, QString, bool>> cases = {
        { std::nullopt, "", "", "", false },
        { ConnectionState::connected(), "Connected", "checkmark.circle.fill", "", false },
        { ConnectionState::notConnected(), "Not connected", "circle.dashed", "Connect", true },
        { ConnectionState::turnedOff(), "Turned off in Settings", "circle.dashed", "Open Settings", false },
        { ConnectionState::unavailable("Mail has no account."), "Not used", "circle.dashed", "", false },
    };
    for (const auto &[state, words, symbol, action, connects] : cases) {
        const QVariantMap row = ConnectionsSection::row(Connection::mail, state);
        EXPECT_EQ(row.value("words").toString(), words);
        EXPECT_EQ(row.value("symbol").toString(), symbol);
        EXPECT_EQ(row.value("action").toString(), action);
        EXPECT_EQ(row.value("connects").toBool(), connects) << action.toStdString();
        // The detail is the connection's standing sentence, except when it is unavailable: then
        // the reason carried by the state takes its place.
        EXPECT_EQ(row.value("detail").toString(),
                  state && state->kind == ConnectionKind::unavailable
                      ? "Mail has no account."
                      : ConnectionsSection::sentence(Connection::mail));
    }
    EXPECT_EQ(ConnectionsSection::actionHelp(Connection::mail, ConnectionState::turnedOff()),
              "Opens Mail in Settings");
    EXPECT_EQ(ConnectionsSection::actionHelp(Connection::photos, ConnectionState::notConnected()),
              "The system asks whether Orvane may use your photos");
}

TEST(AgentSectionModelTest, AFlipHandsBackTheSwitchesWithOneFieldChanged)
{
    AgentSwitches switches;
    // A lock is a sentence, not a flag: giving one is what locks the switch at row 1.
    switches.cleaningLock = QStringLiteral("Not in a sandbox.");
    QList<AgentSwitches> handed;
    AgentSectionModel section(switches, false, [&handed](const AgentSwitches &next) { handed.append(next); });
    section.turn(1, true);
    EXPECT_TRUE(handed.isEmpty()) << "a locked switch cannot be flipped";
    section.turn(0, true);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed[0].webSearch);
    // The callback receives the whole set of switches, so the fields that were not flipped must
    // come through unchanged.
    EXPECT_EQ(handed[0].cleaningLock, switches.cleaningLock);
    // The row still shows the old value after the flip: the new switches exist only in what the
    // callback was given.
    EXPECT_FALSE(section.rows()[0].toMap().value("isOn").toBool()) << "the section keeps nothing";
}

TEST(KnowledgeWordsTest, PageSentences)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    KnowledgeSummary allOff;
    allOff.sources
        = { sourceState(KnowledgeSource::files, false), sourceState(KnowledgeSource::mail, false) };
    KnowledgeSummary oneItem;
    // One item but no bytes: enough for the heading to count it, not enough for the storage line
    // or the erase button.
    oneItem.sources = { sourceState(KnowledgeSource::files, true, 1) };
    KnowledgeSummary busy;
    // Only sources that are on are counted: 1200 + 34 = 1234 items from 2 sources. The 99 in mail
    // stay out because it is off.
    busy.sources
        = { sourceState(KnowledgeSource::files, true, 1200), sourceState(KnowledgeSource::notes, true, 34),
            sourceState(KnowledgeSource::mail, false, 99) };
    busy.bytes = 12'345'678;
    busy.isExcludedFromBackup = true;

    EXPECT_EQ(KnowledgeWords::headingLine(std::nullopt, us),
              "A private index of your work, on this computer");
    EXPECT_EQ(KnowledgeWords::headingLine(allOff, us),
              "Nothing yet: every source is off. Turn on what Orvane may read.");
    EXPECT_EQ(KnowledgeWords::headingLine(oneItem, us), "1 item from 1 source, kept on this computer only");
    // The locale shapes the number, not the sentence: German grouping gives 1.234 inside English
    // words.
    EXPECT_EQ(KnowledgeWords::headingLine(busy, de),
              "1.234 items from 2 sources, kept on this computer only");

    const QString nothingKept
        = QStringLiteral("Nothing is kept yet. What Orvane reads stays in its own folder on "
                         "this computer, left out of backups, and never leaves.");
    EXPECT_EQ(KnowledgeWords::storageLine(std::nullopt, us), nothingKept);
    EXPECT_EQ(KnowledgeWords::storageLine(oneItem, us), nothingKept) << "nothing on the disk yet";
    // Sizes use decimal megabytes: 12,345,678 bytes become 12.3, written with a comma in German
    // and joined to the unit by a no-break space.
    EXPECT_EQ(KnowledgeWords::storageLine(busy, de),
              "12,3\u00A0MB in Orvane's own folder, left out of backups. Nothing in it leaves "
              "this computer.");
    // Having something on disk is what allows an erase: oneItem has an item and a source that is
    // on, but zero bytes.
    EXPECT_FALSE(KnowledgeWords::canErase(std::nullopt));
    EXPECT_FALSE(KnowledgeWords::canErase(oneItem));
    EXPECT_TRUE(KnowledgeWords::canErase(busy));

    KnowledgeSummary mailAndNotes;
    mailAndNotes.sources
        = { sourceState(KnowledgeSource::notes, true), sourceState(KnowledgeSource::mail, false) };
    // No summary and an empty summary differ: without one the usual sources are named, while an
    // empty one leaves only the files.
    EXPECT_EQ(KnowledgeWords::untouchedList(std::nullopt), "Your calendar, reminders, contacts and files");
    // The summary holds notes before mail, but the sentence puts mail first, so the order is the
    // list's own. Whether a source is on does not matter here: mail is off and still named.
    EXPECT_EQ(KnowledgeWords::untouchedList(mailAndNotes), "Your mail, notes and files");
    EXPECT_EQ(KnowledgeWords::untouchedList(KnowledgeSummary {}), "Your files");
    // The flag adds Health's record to what is deleted; the same flag adds "how this computer has
    // done" to the message below.
    EXPECT_EQ(KnowledgeWords::eraseLine(mailAndNotes, true),
              "Deletes the whole index and Health's record of this computer at once, and turns every source "
              "off. Your "
              "mail, notes and files are not touched.");
    EXPECT_EQ(
        KnowledgeWords::eraseLine(std::nullopt, false),
        "Deletes the whole index at once and turns every source off. Your calendar, reminders, contacts and "
        "files are not touched.");

    EXPECT_EQ(KnowledgeWords::eraseTitle(std::nullopt, us), "Erase what Orvane knows?");
    // The size appears in the title only when there is a summary to take it from.
    EXPECT_EQ(KnowledgeWords::eraseTitle(busy, us), "Erase what Orvane knows (12.3 MB)?");
    EXPECT_EQ(KnowledgeWords::eraseMessage(busy, true),
              "Orvane forgets everything it read from your files, notes and mail and how this computer has "
              "done, and "
              "every source turns off. Your own files and apps are not touched. This cannot be undone.");
    EXPECT_TRUE(
        KnowledgeWords::eraseMessage(std::nullopt, false)
            .startsWith(
                "Orvane forgets everything it read from your files, pictures, calendar, reminders and "
                "contacts, and every"));
}

TEST(KnowledgeWordsTest, SourceAccessAndDetail)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const WhenWords words(QTimeZone::utc(), us);
    // Notes is left out on purpose of the case "notes never read": a connection without an entry
    // has to come out as unavailable, not as not asked.
    const QHash<Connection, ConnectionState> read { { Connection::calendar, ConnectionState::notConnected() },
                                                    { Connection::mail, ConnectionState::turnedOff() },
                                                    { Connection::contacts, ConnectionState::connected() } };
    // A source the index can read is available whatever its switch says. For the others the
    // connection decides: not connected gives notAsked, turned off gives turnedOff, and connected,
    // missing or no model at all gives unavailable.
    const QList<std::tuple<const char *, KnowledgeSourceState, bool, SourceAccess>> accesses = {
        { "files, readable", sourceState(KnowledgeSource::files, false), true, SourceAccess::available },
        { "files, unreadable", sourceState(KnowledgeSource::files, false, 0, false), true,
          SourceAccess::unavailable },
        { "calendar not asked", sourceState(KnowledgeSource::calendar, false, 0, false), true,
          SourceAccess::notAsked },
        { "mail turned off", sourceState(KnowledgeSource::mail, false, 0, false), true,
          SourceAccess::turnedOff },
        { "mail without a model", sourceState(KnowledgeSource::mail, false, 0, false), false,
          SourceAccess::unavailable },
        { "contacts connected, index cannot read", sourceState(KnowledgeSource::contacts, true, 0, false),
          true, SourceAccess::unavailable },
        { "notes never read", sourceState(KnowledgeSource::notes, false, 0, false), true,
          SourceAccess::unavailable },
    };
    for (const auto &[name, state, hasModel, access] : accesses)
        EXPECT_EQ(KnowledgeWords::access(state, hasModel ? std::optional(read) : std::nullopt), access)
            << name;

    KnowledgeSourceState notes = sourceState(KnowledgeSource::notes, true, 1234);
    // A waiting count adds a second part after the dot; an update time does the same for photos.
    notes.waiting = 12;
    KnowledgeSourceState photos = sourceState(KnowledgeSource::photos, true, 10);
    // The time and the WhenWords above both use UTC, so 10:42 comes out as 10:42 on a machine in
    // any time zone. The space before AM is a narrow no-break one.
    photos.updated = QDateTime(QDate(2026, 5, 4), QTime(10, 42), QTimeZone::utc());
    KnowledgeSourceState refused = sourceState(KnowledgeSource::images, false, 0, false);
    refused.unavailable = QStringLiteral("Text recognition is not installed.");
    // The flag says the connection has not been asked for yet. With it, an unreadable source gets
    // its description and the note that the system will ask; without it, mail reads "Not
    // connected." A reason in the state itself is shown as it stands.
    const QList<std::tuple<KnowledgeSourceState, bool, QString>> details = {
        { sourceState(KnowledgeSource::files, true, 1), false, "1 file" },
        { notes, false, "1,234 notes · 12 still to read" },
        { photos, false, "10 photos · up to date at 10:42\u202FAM" },
        { sourceState(KnowledgeSource::reminders, false), false, "Your reminders and when they are due." },
        { sourceState(KnowledgeSource::calendar, false, 0, false), true,
          "Your events from three months back to three months ahead, with who is in them. The system asks "
          "you "
          "first." },
        { refused, false, "Text recognition is not installed." },
        { sourceState(KnowledgeSource::mail, false, 0, false), false, "Not connected." },
    };
    for (const auto &[state, notAsked, detail] : details)
        EXPECT_EQ(KnowledgeWords::sourceDetail(state, notAsked, us, words), detail)
            << toString(state.source).toStdString();
    // Zero takes the plural, and contacts are counted as cards.
    EXPECT_EQ(KnowledgeWords::countWord(KnowledgeSource::contacts, 0), "cards");
}

TEST(KnowledgePageStateTest, EraseSucceedingAndFailingReadsTheSummaryAgain)
{
    StandInKnowledge knowledge;
    knowledge.current.bytes = 12'345'678;
    // The page starts with a summary that has bytes, so canErase() turning false below can only
    // come from a new reading. Locale and time zone are handed over as functions and fixed here,
    // which keeps the size's wording the same on each machine.
    KnowledgePageState page(knowledge,
                            { knowledge.current, false, nullptr,
                              [] { return QLocale(QLocale::English, QLocale::UnitedStates); },
                              [] { return QTimeZone::utc(); } });
    knowledge.eraseAnswer = qint64(12'345'678);
    // Set before the erase because the page reads the summary again within the same call.
    knowledge.current.bytes = 0;
    QCoro::waitFor(page.eraseIndex());
    EXPECT_EQ(knowledge.calls, (QStringList { "erase", "summary" }));
    // The size comes from the erase's own answer; by now the summary holds zero bytes and could
    // not supply it.
    EXPECT_EQ(page.eraseDetail(), "Erased: 12.3 MB deleted from this computer, and every source turned off.");
    EXPECT_FALSE(page.canErase()) << "the new summary is shown";

    knowledge.eraseAnswer = unexpected(KnowledgeFailure { QStringLiteral("The index is in use.") });
    QCoro::waitFor(page.eraseIndex());
    EXPECT_EQ(page.eraseDetail(), "Orvane could not erase its index: The index is in use.");
    // The failed erase reads the summary as well, which makes the second of two.
    EXPECT_EQ(knowledge.calls.count("summary"), 2);
}

TEST(KnowledgePageStateTest, ChangeEventsAreReadOneAtATime)
{
    StandInKnowledge knowledge;
    KnowledgePageState page(knowledge, {});
    knowledge.holdsSummaries = true;
    page.appear();
    // appear() gets as far as its first reading before it returns, so no waiting is needed here.
    ASSERT_EQ(knowledge.heldReadings(), 1);
    // Both events arrive while the first reading is still held, so they have to queue. In all
    // there are three readings: one for appearing and one for each event.
    knowledge.changed.publish({});
    knowledge.changed.publish({});
    knowledge.current.sources = { sourceState(KnowledgeSource::files, true, 3) };
    knowledge.release();
    ASSERT_TRUE(knowledgeSettles([&] { return knowledge.heldReadings() == 1; }))
        << "the first event's reading";
    // One turn of the event loop gives a second reading the chance to start, if the page were to
    // overlap them.
    QTest::qWait(0);
    EXPECT_EQ(knowledge.heldReadings(), 1) << "the next event waits for this reading";
    knowledge.release();
    ASSERT_TRUE(knowledgeSettles([&] { return knowledge.heldReadings() == 1; }));
    knowledge.release();
    // The last reading also has to finish and be taken up before its summary can be compared.
    ASSERT_TRUE(knowledgeSettles([&] { return page.summary().has_value(); }));
    EXPECT_EQ(knowledge.calls.count("summary"), 3);
    ASSERT_EQ(page.summary()->sources.size(), 1);
    EXPECT_TRUE(page.summary()->sources[0].isOn);
    EXPECT_EQ(page.headingLine(), "3 items from 1 source, kept on this computer only");

    page.disappear();
    // Summaries are still being held, so a page that went on listening would show up as one held
    // reading.
    knowledge.changed.publish({});
    QTest::qWait(0);
    EXPECT_EQ(knowledge.heldReadings(), 0) << "gone from the screen, the page follows nothing";
}

TEST(KnowledgePageStateTest, ChangingASourceAsksForItsConnectionFirst)
{
    StandInKnowledge knowledge;
    StandInConnecting connecting;
    connecting.offered = { Connection::calendar };
    ConnectionsModel connections(connecting, [](const QString &) {});
    QCoro::waitFor(connections.refresh());
    const KnowledgeSourceState calendar = sourceState(KnowledgeSource::calendar, false, 0, false);
    knowledge.current.sources = { calendar, sourceState(KnowledgeSource::files, true, 4) };
    KnowledgePageState page(knowledge, { knowledge.current, false, &connections });

    // Refused: no change of the source, only a new reading.
    QCoro::Task<> refused = page.changeSource(calendar, true);
    // changeSource() runs as far as the ask before it hands back its task, so the model is already
    // asking.
    ASSERT_TRUE(connections.isAsking());
    // Row 1 is files, a source that is on and needs no ask of its own; it is disabled all the same
    // while calendar's is open.
    EXPECT_FALSE(page.rows()[1].toMap().value("enabled").toBool()) << "every switch waits for the ask";
    // The answer has to come before waitFor(), which would otherwise wait for an ask that nobody
    // can answer.
    connecting.answer(ConnectionState::notConnected());
    QCoro::waitFor(std::move(refused));
    EXPECT_EQ(knowledge.calls, QStringList { "summary" });

    // Granted: set on, read, bring up to date, read again.
    knowledge.calls.clear();
    // The refusal left calendar not connected, so the same change asks a second time.
    QCoro::Task<> granted = page.changeSource(calendar, true);
    connecting.answer(ConnectionState::connected());
    QCoro::waitFor(std::move(granted));
    EXPECT_EQ(knowledge.calls, (QStringList { "set:calendar:on", "summary", "update", "summary" }));

    // A failure is said; a later success clears it; turning off reads twice without an update.
    knowledge.calls.clear();
    knowledge.setAnswer = unexpected(KnowledgeFailure { QStringLiteral("The index is busy.") });
    // applySource() goes straight to the service: the log below holds no connection step.
    QCoro::waitFor(page.applySource(KnowledgeSource::files, false));
    EXPECT_EQ(page.said(), QStringLiteral("The index is busy."));
    EXPECT_EQ(page.eraseDetail(), "The index is busy.");
    knowledge.setAnswer = Done {};
    QCoro::waitFor(page.applySource(KnowledgeSource::files, false));
    EXPECT_EQ(page.said(), std::nullopt);
    // The failed attempt is followed by one reading, the successful one by two, which makes three
    // in all.
    EXPECT_EQ(knowledge.calls,
              (QStringList { "set:files:off", "summary", "set:files:off", "summary", "summary" }));
}

TEST(KnowledgePageStateTest, RowsShowADrawnSwitchWhileDrawnOffScreen)
{
    StandInKnowledge knowledge;
    KnowledgePageState page(knowledge, {});
    // Without a summary the page still has rows to draw.
    EXPECT_EQ(page.rows().size(), 5) << "the standard five before any summary";
    EXPECT_EQ(page.rows()[0].toMap().value("control").toString(), "switch");
    // The flag is static and shared by the whole process, so it is put back after the loop;
    // otherwise later tests would get captured rows too.
    design::OffScreenCapture::setActive(true);
    // rows() is called anew and looks at the flag then, so the same page changes its controls
    // without being told.
    for (const QVariant &row : page.rows())
        EXPECT_EQ(row.toMap().value("control").toString(), "captured");
    design::OffScreenCapture::setActive(false);
}

} // namespace
} // namespace orvane::agentui
