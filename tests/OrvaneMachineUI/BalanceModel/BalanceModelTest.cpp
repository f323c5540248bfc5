// Balance the Load's flow over an engine and a question whose answers the test gives one by one: the
// steps from reading to done and back, what is asked and carried out, the guards against overlapping
// calls (the open question counts as busy), and the words of the question.
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"

#include "HeldAnswers.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// Joins a BalanceModel to one queue of held answers for each engine operation and one for the
// question, so a test can stop the flow at any step and look at it there. Each lambda records its
// arguments before it waits, so what was asked can be checked while the call is still open. The
// queues and lists stand before the model: the lambdas reach them through this, and since members
// are destroyed in reverse order, the model goes first.
struct Fixture {
    testing::HeldAnswers<std::optional<BalanceFound>> finds;
    testing::HeldAnswers<BalanceOutcome> applies;
    testing::HeldAnswers<QString> undos;
    testing::HeldAnswers<bool> asks;
    QList<QList<BalanceCandidate>> asked;
    QList<QList<BalanceCandidate>> applied;
    QList<LoadReading> appliedOn;
    QList<QList<LoadProcess>> undone;
    int findCalls = 0;
    BalanceModel model;

    // The engine's three operations come in the order read, carry out, undo; the question is the
    // second argument of the model, not a part of the engine.
    Fixture()
        : model(BalanceModel::Engine { [this]() -> QCoro::Task<std::optional<BalanceFound>> {
                                          // Counted before the wait, so findCalls tells how many
                                          // checks were started, whether answered or not.
                                          ++findCalls;
                                          co_return co_await finds.wait();
                                      },
                                       [this](QList<BalanceCandidate> chosen,
                                              LoadReading reading) -> QCoro::Task<BalanceOutcome> {
                                           applied.append(chosen);
                                           appliedOn.append(reading);
                                           co_return co_await applies.wait();
                                       },
                                       [this](QList<LoadProcess> slowed) -> QCoro::Task<QString> {
                                           undone.append(slowed);
                                           co_return co_await undos.wait();
                                       } },
                [this](QList<BalanceCandidate> candidates) -> QCoro::Task<bool> {
                    asked.append(candidates);
                    co_return co_await asks.wait();
                })
    {
    }
};

// Runs the event loop until the condition holds, for ten seconds at most, and returns false on a
// timeout. It is needed after every answer, because finishing the future does not itself run the
// rest of the model's coroutine; that happens when events are processed. Callers wrap it in
// ASSERT_TRUE so that a flow that hangs ends the test.
bool balanceSettles(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10'000);
}

// Everything but the id and the name is fixed, so two calls with the same arguments give equal
// processes. The tests rely on this when they build an expected value anew rather than keep the
// first one.
LoadProcess process(qint32 pid, const QString &name)
{
    LoadProcess made;
    made.pid = pid;
    made.started = 7200;
    made.name = name;
    made.command = name;
    made.path = QStringLiteral("/home/me/bin/") + name;
    made.isMine = true;
    made.cpuPercent = 95;
    return made;
}

// The preferred flag decides whether the choice starts ticked, but it is not part of the
// candidate's id: slow(20, "cc1plus").id() also finds a candidate that was offered with preferred
// set to false.
BalanceCandidate slow(qint32 pid, const QString &name, bool preferred = true)
{
    return { BalanceCandidate::Slow { process(pid, name) }, QStringLiteral("Busy for an hour."), preferred };
}

BalanceCandidate quit(qint32 pid, const QString &name, bool preferred = true)
{
    LoadApp app;
    app.name = name;
    app.pid = pid;
    app.started = 100;
    app.bundle = QStringLiteral("/usr/share/applications/") + name + QStringLiteral(".desktop");
    app.memoryBytes = 900'000'000;
    return { BalanceCandidate::Quit { app }, QStringLiteral("Unused for a day."), preferred };
}

// The reading is the same on every call, so found({}).reading serves as the expected reading
// anywhere. The sentence is filled in even when there are candidates; the model shows it only for
// an empty list.
BalanceFound found(QList<BalanceCandidate> candidates)
{
    BalanceFound made;
    made.candidates = std::move(candidates);
    made.nothing = QStringLiteral("Nothing needs balancing.");
    made.reading.processor = 0.9;
    made.reading.memoryTotal = 16'000'000'000;
    return made;
}

// Runs a check and answers it.
void offer(Fixture &f, const std::optional<BalanceFound> &answer)
{
    // The check has to start first, since answer() fails when no call is waiting. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    f.model.startCheck();
    f.finds.answer(answer);
    ASSERT_TRUE(balanceSettles([&] { return !f.model.isBusy(); }));
}

TEST(BalanceModelTest, ACheckEndsInNothingOrInChoicesTickedAsPreferred)
{
    // In the last case Mail is preferred and so arrives ticked, while cc1plus is not and arrives
    // unticked; the reading is kept beside the choices because carrying them out needs it later.
    const QList<std::tuple<QString, std::optional<BalanceFound>, BalanceModel::Phase>> cases = {
        { "no reading", std::nullopt, BalanceModel::Nothing { "The load could not be read just now." } },
        { "no candidates", found({}), BalanceModel::Nothing { "Nothing needs balancing." } },
        { "candidates", found({ quit(10, "Mail"), slow(20, "cc1plus", false) }),
          BalanceModel::Found { { { quit(10, "Mail"), true }, { slow(20, "cc1plus", false), false } },
                                found({}).reading } },
    };
    for (const auto &[name, answer, expected] : cases) {
        SCOPED_TRACE(name.toStdString());
        Fixture f;
        f.model.startCheck();
        EXPECT_EQ(f.model.phaseName(), "reading");
        EXPECT_TRUE(f.model.isBusy());
        // Both calls come while the first reading is still held. A second check let through would
        // raise findCalls to 2 and leave another caller waiting that nobody answers.
        f.model.startCheck();
        f.model.reset();
        EXPECT_EQ(f.findCalls, 1) << "a check while reading does nothing";
        EXPECT_EQ(f.model.phaseName(), "reading") << "nor does a reset";
        f.finds.answer(answer);
        ASSERT_TRUE(balanceSettles([&] { return !f.model.isBusy(); }));
        EXPECT_EQ(f.model.phase(), expected);
    }
}

// A card shown again reads the load again only where its sentence gives an old reading's figures.
TEST(BalanceModelTest, ShownAgainReadsAgainOnlyANothingCard)
{
    Fixture f;
    // Nothing has been read yet, so there is no old sentence to refresh, and being shown does not
    // start a check by itself.
    f.model.shownAgain();
    EXPECT_EQ(f.model.phaseName(), "idle");
    EXPECT_EQ(f.findCalls, 0);

    // The two sentences differ only in their figure, 45% and then 55%, so the last comparison
    // passes only if the second reading has replaced the first.
    BalanceFound quiet = found({});
    quiet.nothing = QStringLiteral("Nothing to balance. The processor is 45% in use.");
    offer(f, quiet);
    quiet.nothing = QStringLiteral("Nothing to balance. The processor is 55% in use.");
    f.model.shownAgain();
    EXPECT_EQ(f.findCalls, 2);
    EXPECT_EQ(f.model.phaseName(), "reading");
    f.finds.answer(quiet);
    ASSERT_TRUE(balanceSettles([&] { return !f.model.isBusy(); }));
    EXPECT_EQ(f.model.sentence(), quiet.nothing);

    // This is the third check, started from a card that says nothing needs balancing. With choices
    // on offer, shownAgain must leave the count at 3, since a new reading would throw away the
    // user's ticks.
    offer(f, found({ quit(10, "Mail") }));
    const BalanceModel::Phase offered = f.model.phase();
    f.model.shownAgain();
    EXPECT_EQ(f.findCalls, 3) << "the choices stay as they were ticked";
    EXPECT_EQ(f.model.phase(), offered);
}

TEST(BalanceModelTest, BalancingAsksCarriesOutTheTickedInOrderAndUndoesOnce)
{
    Fixture f;
    offer(f, found({ quit(10, "Mail"), slow(20, "cc1plus", false), slow(30, "node") }));
    // Mail starts ticked and one toggle clears it. The process cc1plus starts unticked and three
    // toggles leave it ticked, while node is untouched and stays ticked. That leaves cc1plus and
    // node, in the order in which they were offered.
    f.model.toggle(quit(10, "Mail").id());
    f.model.toggle(slow(20, "cc1plus").id());
    f.model.toggle(slow(20, "cc1plus").id());
    f.model.toggle(slow(20, "cc1plus").id());
    // The first keeps preferred as false although it is now ticked: a toggle changes the choice,
    // not the candidate inside it.
    const QList<BalanceCandidate> ticked = { slow(20, "cc1plus", false), slow(30, "node") };

    f.model.startApply();
    ASSERT_EQ(f.asked, QList<QList<BalanceCandidate>> { ticked });
    EXPECT_TRUE(f.model.isBusy()) << "the open question holds the card";
    // While the question is open the phase is still found, so the phase alone could not turn these
    // calls away; the busy state does.
    f.model.startCheck();
    f.model.reset();
    f.model.startApply();
    EXPECT_EQ(f.findCalls, 1);
    EXPECT_EQ(f.asked.size(), 1) << "a second Balance while asking asks nothing more";
    EXPECT_EQ(f.model.phaseName(), "found");

    f.asks.answer(true);
    ASSERT_TRUE(balanceSettles([&] { return f.model.phaseName() == "working"; }));
    EXPECT_EQ(f.applied, QList<QList<BalanceCandidate>> { ticked });
    // The engine gets the reading the candidates were found with, not a fresh one; findCalls has
    // stayed at 1.
    EXPECT_EQ(f.appliedOn.first(), found({}).reading);
    f.model.reset();
    f.model.startUndo();
    EXPECT_EQ(f.model.phaseName(), "working");

    // The outcome names the processes that were really slowed, and it is this list, not the ticked
    // choices, that undo hands back to the engine.
    const QList<LoadProcess> slowed = { process(20, "cc1plus"), process(30, "node") };
    f.applies.answer({ "Moved cc1plus and node to a lower priority.", slowed });
    ASSERT_TRUE(balanceSettles([&] { return f.model.phaseName() == "done"; }));
    EXPECT_EQ(f.model.sentence(), "Moved cc1plus and node to a lower priority.");
    EXPECT_TRUE(f.model.canUndo());

    f.model.startUndo();
    EXPECT_EQ(f.model.phaseName(), "working");
    f.undos.answer("Put cc1plus and node back on every core.");
    ASSERT_TRUE(balanceSettles([&] { return f.model.phaseName() == "done"; }));
    EXPECT_EQ(f.undone, QList<QList<LoadProcess>> { slowed });
    // The undo ends in the same phase as the work did, but with an empty list of slowed processes.
    // That empty list is what makes the next startUndo do nothing.
    EXPECT_EQ(
        f.model.phase(),
        (BalanceModel::Phase { BalanceModel::Done { "Put cc1plus and node back on every core.", {} } }));
    f.model.startUndo();
    EXPECT_EQ(f.undone.size(), 1) << "after the undo there is nothing left to put back";
    f.model.reset();
    EXPECT_EQ(f.model.phaseName(), "idle");
}

// Covers the two ways to end without a change: no choice is ticked, so the question is never put,
// or the question is answered with no.
TEST(BalanceModelTest, DecliningOrTickingNothingChangesNothing)
{
    Fixture f;
    offer(f, found({ quit(10, "Mail", false), slow(20, "node", false) }));
    const BalanceModel::Phase offered = f.model.phase();
    f.model.startApply();
    EXPECT_TRUE(f.asked.isEmpty()) << "nothing ticked: nothing is asked";
    EXPECT_FALSE(f.model.anyChosen());

    f.model.toggle(slow(20, "node").id());
    EXPECT_TRUE(f.model.anyChosen());
    f.model.startApply();
    f.asks.answer(false);
    ASSERT_TRUE(balanceSettles([&] { return !f.model.isBusy(); }));
    EXPECT_TRUE(f.applied.isEmpty());
    EXPECT_EQ(f.model.phaseName(), "found");
    EXPECT_EQ(std::get<BalanceModel::Found>(f.model.phase()).choices[1].chosen, true) << "the ticks stay";
    // The phase differs from the first offer by the one tick on node, so declining does not put
    // the choices back to how they were offered.
    EXPECT_NE(f.model.phase(), offered);

    f.model.reset();
    EXPECT_EQ(f.model.phaseName(), "idle");
}

TEST(BalanceModelTest, TogglingFlipsOnlyTheFirstMatchAndOnlyWhileFound)
{
    Fixture f;
    // The spy counts notifications as well as changes, so a toggle that finds nothing must not
    // even announce a phase.
    QSignalSpy changes(&f.model, &BalanceModel::phaseChanged);
    f.model.toggle(slow(20, "node").id());
    EXPECT_EQ(changes.count(), 0) << "idle: nothing to toggle";

    // Two equal candidates share one id. One toggle must flip the first and leave the second, and
    // the changes made by the check itself are cleared away before counting.
    offer(f, found({ slow(20, "node", false), slow(20, "node", false) }));
    changes.clear();
    f.model.toggle(QStringLiteral("slow-99:1"));
    EXPECT_EQ(changes.count(), 0) << "an identity that is not offered changes nothing";

    f.model.toggle(slow(20, "node").id());
    EXPECT_EQ(changes.count(), 1);
    const auto &choices = std::get<BalanceModel::Found>(f.model.phase()).choices;
    EXPECT_TRUE(choices[0].chosen);
    EXPECT_FALSE(choices[1].chosen);
    EXPECT_EQ(f.model.choiceList()[0].toMap()[QStringLiteral("title")].toString(), slow(20, "node").title());
}

TEST(BalanceModelTest, PresentedAndBusyTellOnlyOfChanges)
{
    Fixture f;
    QSignalSpy presented(&f.model, &BalanceModel::presentedChanged);
    QSignalSpy busy(&f.model, &BalanceModel::busyChanged);
    // Presented starts as false, so the first call changes nothing, the second does, and the third
    // repeats it: one signal for three calls.
    f.model.setPresented(false);
    f.model.setPresented(true);
    f.model.setPresented(true);
    EXPECT_EQ(presented.count(), 1);
    offer(f, found({ slow(20, "node") }));
    f.model.startCheck();
    f.finds.answer(found({ slow(20, "node") }));
    ASSERT_TRUE(balanceSettles([&] { return !f.model.isBusy(); }));
    // Two checks ran, and each turned busy on and off again: 2 x 2 = 4 signals.
    EXPECT_EQ(busy.count(), 4);
    EXPECT_TRUE(f.model.presented()) << "the model never closes what an owner shows";
}

TEST(BalanceModelTest, QuestionWords)
{
    const QString quitWords
        = ". Each quits as its own Quit command does: one with unsaved work asks you first and stays open.";
    // The flag tells whether the computer has efficiency cores, which changes the wording of a
    // move. A lone candidate is named in the title. Slowed names are listed once each and sorted
    // with capitals first: node, cc1plus, node makes "2 processes" and "cc1plus and node", and
    // Xorg comes before cc1plus. Names of apps to quit keep their order and their repeats, hence
    // "Mail and Mail".
    const QList<std::tuple<QList<BalanceCandidate>, bool, QString, QString>> cases = {
        { { quit(1, "Mail") }, true, "Quit Mail?", "Quit Mail" + quitWords },
        { { quit(1, "Mail"), quit(2, "Photos") },
          true,
          "Balance the load?",
          "Quit Mail and Photos" + quitWords },
        { { quit(1, "Mail"), slow(3, "node") },
          true,
          "Balance the load?",
          "Quit Mail" + quitWords
              + "\n\nMove node to the efficiency cores. Each keeps working, and Undo puts it back." },
        { { slow(3, "node"), slow(4, "cc1plus"), slow(5, "node") },
          true,
          "Move 2 processes to the efficiency cores?",
          "Move cc1plus and node to the efficiency cores. Each keeps working, and Undo puts it back." },
        { { slow(3, "node") },
          false,
          "Move node to a lower priority?",
          "Move node to a lower priority. Each keeps working, and Undo puts it back." },
        { { slow(3, "node"), slow(4, "Xorg"), slow(6, "cc1plus") },
          false,
          "Move 3 processes to a lower priority?",
          "Move Xorg, cc1plus and node to a lower priority. Each keeps working, and Undo puts it back." },
        { { quit(1, "Mail"), quit(2, "Mail") },
          false,
          "Balance the load?",
          "Quit Mail and Mail" + quitWords },
    };
    for (const auto &[candidates, efficiencyCores, title, message] : cases) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(BalanceModel::confirmationText(candidates, efficiencyCores),
                  (BalanceModel::Confirmation { title, message }));
    }
}

TEST(ProcessLookTest, AppIconThenAnAncestorsAppThenTheSystemsOrTheUsersSymbol)
{
    // Counts the calls for a process's own icon, which shows whether an answer came from the
    // look's memory or was worked out again.
    int asks = 0;
    QHash<qint32, QString> own = { { 10, "image://systemicon/app/firefox-esr" } };
    QHash<qint32, QString> ancestors = { { 11, "image://systemicon/app/org.gnome.TextEditor" } };
    ProcessLook look({ [&](qint32 pid, const QString &) {
                          ++asks;
                          return own.value(pid);
                      },
                       [&](qint32 pid) { return ancestors.value(pid); },
                       [](qint32 pid) { return pid < 100; } });
    // Joins picture and symbol with a bar, so one comparison also proves that the other of the two
    // is empty.
    const auto shown = [&](qint32 pid, const QString &started) -> QString {
        const QVariantMap found = look.look(pid, QStringLiteral("x"), started);
        return found.value("source").toString() + u'|' + found.value("symbol").toString();
    };
    // One process for each step of the search: 10 has its own icon, 11 takes an ancestor's, 12 has
    // neither but is below 100 and so the system's, and 500 is left with the user's symbol.
    EXPECT_EQ(shown(10, "1"), "image://systemicon/app/firefox-esr|");
    EXPECT_EQ(shown(11, "1"), "image://systemicon/app/org.gnome.TextEditor|");
    EXPECT_EQ(shown(12, "1"), "|applelogo");
    EXPECT_EQ(shown(500, "1"), "|terminal.fill");

    // Emptying the source shows where the next answer comes from. The icon is still given and the
    // count stays at 4, one for each of the four ids asked so far.
    own.clear();
    EXPECT_EQ(shown(10, "1"), "image://systemicon/app/firefox-esr|") << "kept for the same run";
    EXPECT_EQ(asks, 4);
    // The start time is part of what an answer is kept under, so "2" makes the fifth call. After
    // renew() even the known pair of 10 and "1" is asked again, which makes six.
    EXPECT_EQ(shown(10, "2"), "|applelogo") << "a later process under the id is looked at anew";
    look.renew();
    EXPECT_EQ(shown(10, "1"), "|applelogo") << "a new reading renews every answer";
    EXPECT_EQ(asks, 6);
}

} // namespace
} // namespace orvane::machineui
