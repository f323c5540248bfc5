// What a run card decides beside its words: the result cards' values once settings were put back, what
// gives way after an answer, the question card it hands the view, following an offer, and when the
// change list of a run that ends on screen is revealed.
#include "OrvaneMachineUI/Runs/RunCard.h"

#include "OrvaneDesign/Reply/ChangesCard.h"
#include "OrvaneDesign/Reply/DuplicatesCard.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneMachineUI/Runs/StepWords.h"
#include "OrvaneMachineUI/Runs/TurningIndicator.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneMachineUI/ReplayedRuns.h"
#include "tests/OrvaneMachineUI/RunTestEngine.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/QtPrinting.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::machineui;
using namespace std::chrono_literals;

namespace {

// The id ends in `n` and the path carries the same number, so `runCardSetting(1, …)` gives the
// change at "system:setting1". The kind `setting` is what makes the change count when a run is
// asked for its restored settings.
Change runCardSetting(int n, const QString &summary)
{
    return test::runTestChange(n, Change::Kind::setting, QStringLiteral("system:setting%1").arg(n), summary);
}

// Builds a new but equal value at each call, so a test can send one and compare the card's result
// with another by value. The row's two values differ, which makes `undone()` distinguishable from
// the original.
SettingsChanged runCardSettings()
{
    SettingsChanged changed;
    changed.rows.append({ MacSetting::appearance, QStringLiteral("Dark"), QStringLiteral("Light") });
    return changed;
}

// The request gets a fresh id at each call, while its changes are numbered from 1 again. With 2
// changes the ids end in 1 and 2 and the files are "Shot 0.png" and "Shot 1.png". Two requests are
// therefore told apart by `request.id`, not by the ids of their changes.
ApprovalRequest runCardRequest(int changes)
{
    ApprovalRequest request;
    request.id = QUuid::createUuid();
    request.title = QStringLiteral("Move %1 files to the Trash").arg(changes);
    for (int i = 0; i < changes; ++i)
        request.changes.append(test::runTestChange(i + 1, Change::Kind::trashed,
                                                   QStringLiteral("/home/ada/Desktop/Shot %1.png").arg(i)));
    return request;
}

class RunCardTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are destroyed, so events that the teardown of a card,
    // model or engine left in the queue are handled before the next test starts.
    void TearDown() override { test::runTestSettle(); }
};

} // namespace

// Works on `RunState` values alone, without an engine or a model: `shownResult` is given the run
// and a result, and what it returns is compared by value.
TEST_F(RunCardTest, ResultCardsReadAsPutBackOnceTheSettingsAre)
{
    const Change appearance = runCardSetting(1, QStringLiteral("Appearance is Light again."));
    RunState restored(QUuid::createUuid(), QStringLiteral("dark mode"), QDateTime::currentDateTimeUtc());
    // The receipt is applied by hand as the run's first event. The setting change must be in it,
    // since the put back below names that same change.
    restored.apply(
        { restored.id, 0, QDateTime::currentDateTimeUtc(), Lane::binder,
          engineEvent::RunFinished { test::runTestReceipt(Outcome::completed, { appearance }, true) } });
    // The copy has to be taken between the finish and the put back. It then holds the same
    // finished run with its settings still in force, and serves as the counterpart in the rows
    // below.
    RunState untouched = restored;
    restored.putBackSucceeded({ appearance });
    // A precondition for the "put back" rows: if the run did not count its settings as restored,
    // those rows would compare against the wrong expectation, so the test stops here.
    ASSERT_TRUE(restored.restoredSettings());

    LoadBalanced balanced;
    LoadBalanced balancedBack = balanced;
    balancedBack.putBack = true;
    const RichResult files = RichResult::files({});
    // The rows hold the runs by reference, so `untouched` and `restored` must outlive the table
    // and keep their state while it is read. The files row shows that restored settings leave a
    // result of another kind as it was.
    const struct {
        const char *name;
        const RunState &run;
        RichResult result;
        RichResult shown;
    } rows[] = {
        { "settings, not put back", untouched, RichResult::settings(runCardSettings()),
          RichResult::settings(runCardSettings()) },
        { "settings, put back", restored, RichResult::settings(runCardSettings()),
          RichResult::settings(runCardSettings().undone()) },
        { "balance, not put back", untouched, RichResult::balance(balanced), RichResult::balance(balanced) },
        { "balance, put back", restored, RichResult::balance(balanced), RichResult::balance(balancedBack) },
        { "files, put back", restored, files, files },
    };
    for (const auto &row : rows)
        EXPECT_EQ(RunCard::shownResult(row.run, row.result), row.shown) << row.name;
}

// Giving way depends on the state of the questions: an answer counts from the moment it is being
// sent, before the engine confirms it, and a question still waiting holds it back even when an
// earlier one was answered.
TEST_F(RunCardTest, WhatArrivesAfterAnAnswerGivesWay)
{
    using Q = RunState::Question;
    // Puts the questions straight into a run, in the order given, each with a request of its own.
    // This reaches states such as `Sending` without having to catch them between two engine
    // events.
    const auto asked = [](QList<Q::Answer> answers) {
        RunState run(QUuid::createUuid(), QStringLiteral("x"), QDateTime::currentDateTimeUtc());
        for (const Q::Answer &answer : answers)
            run.questions.append(Q { runCardRequest(1), answer, std::nullopt });
        return run;
    };
    const struct {
        const char *name;
        QList<Q::Answer> answers;
        bool givesWay;
    } rows[] = {
        { "no question", {}, false },
        { "waiting", { Q::Waiting {} }, false },
        { "being sent", { Q::Sending { true } }, true },
        { "granted", { Q::Granted {} }, true },
        { "denied", { Q::Denied {} }, true },
        { "withdrawn", { Q::Withdrawn {} }, true },
        { "answered, then another waits", { Q::Granted {}, Q::Waiting {} }, false },
    };
    for (const auto &row : rows)
        EXPECT_EQ(RunCard::givesWay(asked(row.answers)), row.givesWay) << row.name;
}

// Follows three changes from the receipt through the model to the card, then through a put back
// that succeeds in part, and finally to the state the duplicates card derives for each copy.
TEST_F(RunCardTest, WhatBecameOfEachDuplicateCopy)
{
    const Change trashed
        = test::runTestChange(1, Change::Kind::trashed, QStringLiteral("/home/ada/a copy.png"));
    const Change deleted
        = test::runTestChange(2, Change::Kind::deleted, QStringLiteral("/home/ada/b copy.png"));
    // A moved copy is in the run's changes but not among the restorable ids of the receipt. It
    // later has to read as `extra`, since its original path was neither trashed nor deleted.
    const Change moved = test::runTestChange(3, Change::Kind::moved, QStringLiteral("/home/ada/c copy.png"));
    // The model is built on the engine and the clock, so both are declared before it and are
    // destroyed after it. The other tests that feed an engine by hand keep the same order.
    ManualClock clock;
    test::RunTestEngine engine;
    RunModel model(engine, clock);
    const QUuid id = *model.ask(QStringLiteral("remove the copies"));
    engine.send(id, 0,
                engineEvent::RunFinished { test::runTestReceipt(
                    Outcome::completed, { trashed, deleted, moved }, true, { trashed.id, deleted.id }) });
    // The clock does not move in this test. The stream is ended before settling, and the receipt
    // is expected to have reached the run without a batch window passing.
    engine.end(id);
    test::runTestSettle();
    RunCard card;
    card.setModel(&model);
    card.setRunID(id.toString());
    QStringList restorable = card.restorableIDs();
    // The receipt keeps the restorable ids in a `QSet`, which has no fixed order. Sorting gives
    // the order of the expected list, because the two ids differ in their last digit, 1 before 2.
    restorable.sort();
    EXPECT_EQ(restorable,
              (QStringList { trashed.id.toString(QUuid::WithoutBraces),
                             deleted.id.toString(QUuid::WithoutBraces) }));
    EXPECT_TRUE(card.putBackIDs().isEmpty());

    // Must be set before `putBack` is called, as the engine answers with whatever it holds then.
    // The put back fails as incomplete, yet names `trashed` as restored, and the card has to
    // report that one id although the whole did not succeed.
    engine.nextPutBack = unexpected(UndoError { UndoError::Reason::incomplete, { trashed }, {} });
    // Runs the event loop until the coroutine has finished, so the put back ids can be read on the
    // next line.
    QCoro::waitFor(model.putBack(id));
    EXPECT_EQ(card.putBackIDs(), QStringList { trashed.id.toString(QUuid::WithoutBraces) });

    // The duplicates card reads each later copy's state from the run's changes and the ids put back.
    const QStringList backIDs = card.putBackIDs();
    // The predicate refers to `backIDs` and may be called when `state` is, further down. The ids
    // are therefore kept in a named local and not in a temporary list.
    const auto state = design::DuplicatesCard::runStates(
        *design::changesIn(card.heldChanges()),
        [&](const Change &change) { return backIDs.contains(change.id.toString(QUuid::WithoutBraces)); });
    // Position 0 is the copy that is kept. Later copies are matched by their exact path:
    // "/home/ada/A copy.png" is not the trashed "/home/ada/a copy.png", so it stays an `extra`.
    const struct {
        const char *name;
        QString path;
        int position;
        design::DuplicatesCard::CopyState state;
    } rows[] = {
        { "the copy kept", QStringLiteral("/home/ada/a.png"), 0, design::DuplicatesCard::CopyState::keeps },
        { "trashed, then put back", trashed.path, 1, design::DuplicatesCard::CopyState::putBack },
        { "deleted", deleted.path, 1, design::DuplicatesCard::CopyState::removed },
        { "moved is not removed", moved.path, 2, design::DuplicatesCard::CopyState::extra },
        { "untouched", QStringLiteral("/home/ada/d copy.png"), 1, design::DuplicatesCard::CopyState::extra },
        { "a path differing in case", QStringLiteral("/home/ada/A copy.png"), 1,
          design::DuplicatesCard::CopyState::extra },
    };
    for (const auto &row : rows) {
        FileItem copy;
        copy.path = row.path;
        EXPECT_EQ(state(copy, row.position), row.state) << row.name;
    }
}

namespace {

// Each row of `model` reads, role by role, as the map at its place in `maps`.
void expectRowsRead(const QAbstractItemModel &model, const QVariantList &maps)
{
    // A failed `ASSERT` returns from this helper and not from the test that called it. It keeps
    // the loop below from reading past the end of `maps`.
    ASSERT_EQ(model.rowCount(), maps.size());
    // The role names are the link between the two forms: the number asks the model, the name looks
    // up the map. A role whose name the map lacks yields an invalid value there, so it shows up as
    // a difference if the model has one.
    const QHash<int, QByteArray> names = model.roleNames();
    for (int row = 0; row < model.rowCount(); ++row)
        for (auto name = names.cbegin(); name != names.cend(); ++name)
            EXPECT_EQ(model.data(model.index(row, 0), name.key()),
                      maps[row].toMap().value(QString::fromLatin1(name.value())))
                << row << " " << name.value().constData();
}

// Asks `request` of the played runs with `card` showing the run, and plays it to its end.
void playIntoCard(test::ReplayedRuns &played, RunCard &card, const QString &request)
{
    // The card is given the model and the run before `fold` lets events through, so it sees the
    // run grow and does not find it complete. That is what lets the callers check for inserted
    // rows. `fold` makes 20 turns of 16 ms, 320 ms on the manual clock.
    card.setModel(&played.model);
    const std::optional<QUuid> id = played.model.ask(request);
    ASSERT_TRUE(id);
    card.setRunID(id->toString());
    played.fold();
}

} // namespace

// The step lines as a list model under Qt's checks while a recorded run plays: the steps arrive as rows
// inserted, never by a reset, and each row reads as the card's own step line.
TEST_F(RunCardTest, StepLinesFollowTheRunAsAListModel)
{
    test::ReplayedRuns played({ QStringLiteral("completed.jsonl") }, false);
    RunCard card;
    // The property gives the list model, while the method `stepLines()` gives the same lines as a
    // list of maps. The test compares one with the other, so it needs both.
    auto *lines = qobject_cast<QAbstractItemModel *>(card.property("stepLines").value<QObject *>());
    ASSERT_TRUE(lines);
    // In fatal mode a broken rule of the item model interface ends the program at the change that
    // broke it. The tester and the spies are attached while the list is still empty, so they watch
    // it from its first row.
    QAbstractItemModelTester tester(lines, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(lines, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(lines, &QAbstractItemModel::modelReset);
    playIntoCard(played, card, QStringLiteral("tidy the desktop"));
    ASSERT_TRUE(card.finished());
    const QVariantList shown = card.stepLines();
    // With no lines at all the comparisons below would hold without having checked anything, so an
    // empty list fails here.
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_EQ(lines->rowCount(), shown.size());
    // At least one insertion and not one per line: several steps that are folded in the same batch
    // may arrive as a single range of rows.
    EXPECT_GE(inserted.size(), 1);
    EXPECT_EQ(reset.size(), 0);
    // Lines are numbered from 1 while rows count from 0, so row 0 must read as number 1.
    for (int row = 0; row < lines->rowCount(); ++row)
        EXPECT_EQ(shown[row].toMap().value("number").toInt(), row + 1);
    expectRowsRead(*lines, shown);

    // Another run in the card's place: its own lines.
    card.setRunID(QUuid::createUuid().toString());
    // The new random id belongs to no run of the model, so the card has nothing to list and the
    // earlier run's rows must be gone.
    EXPECT_EQ(lines->rowCount(), 0);
}

// The answer's sources as a list model under Qt's checks while a recorded run plays: the chips come as
// rows, never by a reset, and read as the card's own; the compact style has none, and the window style
// has them again.
TEST_F(RunCardTest, SourcesFollowTheRunAsAListModel)
{
    test::ReplayedRuns played({ QStringLiteral("web-answer.jsonl") }, false);
    RunCard card;
    auto *sources = qobject_cast<QAbstractItemModel *>(card.property("sources").value<QObject *>());
    ASSERT_TRUE(sources);
    QAbstractItemModelTester tester(sources, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(sources, &QAbstractItemModel::modelReset);
    playIntoCard(played, card, QStringLiteral("how many people live in Lisbon"));
    ASSERT_TRUE(card.finished());
    // Read before the style is switched, so the count covers the playing of the run and says
    // nothing about how the rows leave and return afterwards.
    EXPECT_EQ(reset.size(), 0);
    const QVariantList shown = card.sources();
    ASSERT_FALSE(shown.isEmpty());
    expectRowsRead(*sources, shown);
    // `roleNames()` maps numbers to names, so `key("address")` finds the role number by its name,
    // as a test outside the model has no constant for it.
    EXPECT_TRUE(sources->data(sources->index(0, 0), sources->roleNames().key("address"))
                    .toString()
                    .startsWith(QStringLiteral("https://")));

    card.setCompact(true);
    EXPECT_EQ(sources->rowCount(), 0);
    card.setCompact(false);
    // Compared with the list taken before the compact style was set: switching there and back has
    // to bring the same sources in the same order.
    expectRowsRead(*sources, shown);
}

// How a run was done as a list model of sections under Qt's checks while a recorded run plays: the
// sections come as rows, never by a reset, and read as the card's own; the place the run works in is
// not among what was understood.
TEST_F(RunCardTest, FactSectionsFollowTheRunAsAListModel)
{
    test::ReplayedRuns played({ QStringLiteral("files-found.jsonl") }, false);
    RunCard card;
    auto *sections = qobject_cast<QAbstractItemModel *>(card.property("factSections").value<QObject *>());
    ASSERT_TRUE(sections);
    QAbstractItemModelTester tester(sections, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(sections, &QAbstractItemModel::modelReset);
    playIntoCard(played, card, QStringLiteral("find my invoices from March"));
    EXPECT_EQ(reset.size(), 0);
    const QVariantList shown = card.factSections();
    ASSERT_FALSE(shown.isEmpty());
    expectRowsRead(*sections, shown);
    // What was understood has to be the first section. The heading is asserted before the rows are
    // read, so a change in the order of sections fails there and not as a puzzling list of labels.
    const QVariantMap understood = shown.first().toMap();
    ASSERT_EQ(understood.value("heading").toString(), "Understood");
    QStringList labels;
    for (const QVariant &row : understood.value("rows").toList())
        labels.append(row.toMap().value("label").toString());
    // The whole list is compared, so an additional label, such as one for the place, fails as well
    // as a missing or reordered one.
    EXPECT_EQ(labels, (QStringList { "Looking for", "From" }));
}

// The result cards as a list model under Qt's checks: a card that comes is a row inserted after the
// cards shown, which stay as they were; the compact style lists none.
TEST_F(RunCardTest, ResultCardsArriveAsRowsInserted)
{
    ManualClock clock;
    test::RunTestEngine engine;
    RunModel model(engine, clock);
    const QUuid id = *model.ask(QStringLiteral("tidy the desktop"));
    RunCard card;
    auto *rows = qobject_cast<QAbstractItemModel *>(card.property("results").value<QObject *>());
    ASSERT_TRUE(rows);
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    card.setModel(&model);
    card.setRunID(id.toString());
    // Attached after the card has its model and run, so the counts below start from an empty list
    // and cover the arrival of the two cards alone.
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);

    engine.send(id, 0, engineEvent::ResultCard { 2, RichResult::settings(runCardSettings()) });
    // Folding between the two sends puts them in separate batches. Sent together they could arrive
    // as one insertion, and the count of 2 below would not tell whether the first card was left
    // alone.
    test::runTestFold(clock);
    ASSERT_EQ(rows->rowCount(), 1);
    engine.send(id, 1, engineEvent::ResultCard { 4, RichResult::settings(runCardSettings()) });
    test::runTestFold(clock);
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(reset.size(), 0);
    ASSERT_EQ(inserted.size(), 2);
    // The arguments of `rowsInserted` are the parent, the first row and the last row.
    // `inserted[1][1]` is thus the first row of the second insertion, and 1 means it went below
    // the card at row 0.
    EXPECT_EQ(inserted[1][1].toInt(), 1) << "the new card comes after the one shown";
    EXPECT_EQ(changed.size(), 0) << "the card shown is told nothing";
    ASSERT_EQ(rows->roleNames().size(), 4);
    expectRowsRead(*rows, card.results());
    // The two results are equal in content, so the step tells them apart: row 1 must be the card
    // sent for step 4.
    EXPECT_EQ(rows->data(rows->index(1, 0), rows->roleNames().key("step")).toInt(), 4);

    card.setCompact(true);
    EXPECT_EQ(rows->rowCount(), 0);
}

// Two cards, one in the window style and one compact, show the same run of the same model, so each
// difference between them comes from the style and not from the events.
TEST_F(RunCardTest, ResultCardsAndTheQuestionCardFollowTheRun)
{
    ManualClock clock;
    test::RunTestEngine engine;
    RunModel model(engine, clock);
    const QUuid id = *model.ask(QStringLiteral("tidy the desktop"));
    RunCard window;
    window.setModel(&model);
    window.setRunID(id.toString());
    RunCard compact;
    compact.setModel(&model);
    compact.setRunID(id.toString());
    compact.setCompact(true);

    engine.send(id, 0, engineEvent::ResultCard { 2, RichResult::settings(runCardSettings()) });
    // Nine changes are more than the compact limit of 2 expected below, so the request is one
    // whose items do not all fit in that style.
    const ApprovalRequest request = runCardRequest(9);
    engine.send(id, 1, engineEvent::ApprovalRequested { request });
    test::runTestFold(clock);

    const QVariantList results = window.results();
    ASSERT_EQ(results.size(), 1);
    const QVariantMap card = results.first().toMap();
    EXPECT_EQ(card.value(QStringLiteral("step")).toInt(), 2);
    // The result travels inside a `QVariant` in the map. It is unwrapped and checked first,
    // because the next line dereferences what `resultIn` returned.
    ASSERT_TRUE(design::resultIn(card.value(QStringLiteral("result"))));
    EXPECT_EQ(*design::resultIn(card.value(QStringLiteral("result"))),
              RichResult::settings(runCardSettings()));
    EXPECT_FALSE(card.value(QStringLiteral("isQuiet")).toBool());
    EXPECT_TRUE(compact.results().isEmpty()) << "the compact card shows no result cards";

    // The question card gets the request with the style's item limit and symbol.
    ASSERT_TRUE(window.asking());
    EXPECT_EQ(window.questionCard()->title(), request.title);
    EXPECT_EQ(window.questionCard()->symbol(), QuestionWords::symbol(request));
    EXPECT_EQ(window.questionCard()->limit(), QuestionWords::itemLimit(request));
    EXPECT_EQ(compact.questionCard()->limit(), 2);
    EXPECT_TRUE(window.questionCard()->inset());

    // The card's own state lasts while the same question waits, and starts afresh with the next one.
    window.questionCard()->toggleShowsAll();
    // An event that changes the run but not its question. It makes the card update while the same
    // request waits, which must not undo the toggle above.
    engine.send(id, 2, engineEvent::AnswerDelta { QStringLiteral("Working on it.") });
    test::runTestFold(clock);
    EXPECT_TRUE(window.questionCard()->showsAll());
    window.answerQuestion(true);
    test::runTestSettle();
    // The answer goes from the card through the model to the engine, which records it. The
    // question id must be that of the request, and there must be exactly one answer.
    EXPECT_EQ(engine.answers, (QList<std::pair<QUuid, bool>> { { request.id, true } }));
    const ApprovalRequest next = runCardRequest(2);
    // The resolution and the next request are sent before one fold, so the card passes from one
    // question straight to another. The new request's id is what tells it to start with a fresh
    // state.
    engine.send(id, 3, engineEvent::ApprovalResolved { request.id, true });
    engine.send(id, 4, engineEvent::ApprovalRequested { next });
    test::runTestFold(clock);
    EXPECT_EQ(window.questionCard()->title(), next.title);
    EXPECT_FALSE(window.questionCard()->showsAll());
    EXPECT_FALSE(window.givesWay()) << "a question waits";

    // A refusal also settles the question. With none left waiting, the card no longer asks and
    // what follows gives way.
    engine.send(id, 5, engineEvent::ApprovalResolved { next.id, false });
    test::runTestFold(clock);
    EXPECT_FALSE(window.asking());
    EXPECT_TRUE(window.givesWay());
    engine.end(id);
    test::runTestSettle();
}

// An offer that opens, searches or shows something goes to the host's action and starts no run. An
// offer with none of the three sends its request to the model as a new run.
TEST_F(RunCardTest, FollowingAnOfferUsesTheHostsActionsOrAsks)
{
    const auto offer
        = [](std::optional<QString> opens, std::optional<QString> searches, std::optional<QString> shows) {
              ReplyOffer made { QStringLiteral("Go on"),
                                QStringLiteral("and the Downloads folder too"),
                                std::nullopt,
                                std::move(opens),
                                std::move(searches),
                                std::move(shows) };
              return made;
          };
    // The fourth row has a target but a host without actions: the offer must then do nothing at
    // all, and in particular must not fall back to asking.
    const struct {
        const char *name;
        ReplyOffer offer;
        bool hostActs;
        QString called; // "openSettings:…", "searchInSafari:…", "showPage:…" or empty
        bool asks;
    } rows[] = {
        { "opens", offer(QStringLiteral("privacy"), std::nullopt, std::nullopt), true,
          QStringLiteral("openSettings:privacy"), false },
        { "searches", offer(std::nullopt, QStringLiteral("rain in Lyon"), std::nullopt), true,
          QStringLiteral("searchInSafari:rain in Lyon"), false },
        { "shows", offer(std::nullopt, std::nullopt, QStringLiteral("storage")), true,
          QStringLiteral("showPage:storage"), false },
        { "opens, the host offers nothing", offer(QStringLiteral("privacy"), std::nullopt, std::nullopt),
          false, QString(), false },
        { "a follow-up request", offer(std::nullopt, std::nullopt, std::nullopt), true, QString(), true },
    };
    for (const auto &row : rows) {
        ManualClock clock;
        test::RunTestEngine engine;
        RunModel model(engine, clock);
        const QUuid id = *model.ask(QStringLiteral("x"));
        TurnContext context;
        // The offer reaches the card by way of the receipt: it sits in the turn context that the
        // finished run carries, and the card reads its title from there.
        context.offer = row.offer;
        engine.send(
            id, 0,
            engineEvent::RunFinished { test::runTestReceipt(Outcome::completed, {}, false, {}, context) });
        engine.end(id);
        test::runTestSettle();
        RunCard card;
        card.setModel(&model);
        card.setRunID(id.toString());
        EXPECT_EQ(card.offerTitle(), QStringLiteral("Go on")) << row.name;

        QString called;
        design::ReplyActions actions;
        // When the host does not act, the three callbacks stay unset. `called` records the name of
        // the action with its argument, so a call to the wrong one is noticed too.
        if (row.hostActs) {
            actions.openSettings
                = [&](const QString &pane) { called = QStringLiteral("openSettings:") + pane; };
            actions.searchInSafari
                = [&](const QString &words) { called = QStringLiteral("searchInSafari:") + words; };
            actions.showPage = [&](const QString &page) { called = QStringLiteral("showPage:") + page; };
        }
        design::ReplyActionsValue host(actions);
        card.followOffer(&host);
        EXPECT_EQ(called, row.called) << row.name;
        // The count includes the run asked for at the start of the row: 1 means that following the
        // offer started nothing, 2 that it started one more.
        EXPECT_EQ(engine.started.size(), row.asks ? 2 : 1) << row.name;
        if (row.asks) {
            EXPECT_TRUE(
                engine.started.last().request.contains(QStringLiteral("and the Downloads folder too")))
                << row.name;
        }
        // A follow-up has opened a second stream, so the engine's channels are all ended, and not
        // just the one for `id`.
        for (const QUuid &run : engine.channels.keys())
            engine.end(run);
        test::runTestSettle();
    }
}

// The list appears when the preload is done, but not before 16 ms have passed: a preload of 5 ms
// reveals at 16, one of 30 ms at 30. Without a preloader the 16 ms still apply.
TEST_F(RunCardTest, TheChangeListIsRevealedAfterItsThumbnailsAndNeverSooner)
{
    const struct {
        const char *name;
        bool compact;
        std::optional<int> preloadMs; // none: no preloader
        // The number of changes the card asks to have preloaded, 12 in the window style and 3 in
        // the compact one. The 0 in the last row is not compared, as no preloader is set there.
        int limit;
        int revealedAfterMs;
    } rows[] = {
        { "quick preload", false, 5, 12, 16 },
        { "slow preload", false, 30, 12, 30 },
        { "compact", true, 0, 3, 16 },
        { "no preloader", false, std::nullopt, 0, 16 },
    };
    const Change a = test::runTestChange(1, Change::Kind::trashed, QStringLiteral("/home/ada/a.png"),
                                         QStringLiteral("Moved a"));
    const Change b = test::runTestChange(2, Change::Kind::trashed, QStringLiteral("/home/ada/b.png"),
                                         QStringLiteral("Moved b"));
    for (const auto &row : rows) {
        ManualClock clock;
        test::RunTestEngine engine;
        RunModel model(engine, clock);
        QList<std::pair<int, std::chrono::milliseconds>> asked;
        if (row.preloadMs) {
            // Stands in for loading thumbnails: it notes what it was asked and then sleeps on the
            // manual clock, so its duration is counted in the same milliseconds as the card's own
            // wait.
            model.setChangePreloader(
                [&, ms = *row.preloadMs](QList<Change> changes, int limit,
                                         std::function<bool(const Change &)>,
                                         std::chrono::milliseconds timeLimit) -> QCoro::Task<> {
                    EXPECT_EQ(changes.size(), 2);
                    asked.append({ limit, timeLimit });
                    co_await clock.sleep(std::chrono::milliseconds(ms));
                });
        }
        const QUuid id = *model.ask(QStringLiteral("x"));
        RunCard card;
        // Set before the run finishes, since the style decides the limit that is passed to the
        // preloader.
        card.setCompact(row.compact);
        card.setModel(&model);
        card.setRunID(id.toString());
        test::runTestSettle();
        EXPECT_FALSE(card.changesRevealed()) << row.name;

        engine.send(id, 0,
                    engineEvent::RunFinished { test::runTestReceipt(Outcome::completed, { a, b }, true) });
        // The stream is not ended here, so the finish is folded when the batch window passes. The
        // milliseconds counted below start from that moment.
        test::runTestFold(clock);
        ASSERT_TRUE(card.finished()) << row.name;
        int passed = 0;
        // Advances one millisecond at a time and settles after each, so a reveal is noticed in the
        // very millisecond it happens. The bound of 100 turns a list that is never revealed into a
        // failed comparison instead of an endless loop.
        while (!card.changesRevealed() && passed < 100) {
            clock.advance(1ms);
            test::runTestSettle();
            ++passed;
        }
        EXPECT_EQ(passed, row.revealedAfterMs) << row.name;
        if (row.preloadMs) {
            // Comparing the whole list also shows that the preloader was called once, with a time
            // limit of 400 ms.
            EXPECT_EQ(asked, (QList<std::pair<int, std::chrono::milliseconds>> { { row.limit, 400ms } }))
                << row.name;
        }

        // A card made for a run that has already ended lists its changes at once.
        RunCard later;
        later.setModel(&model);
        later.setRunID(id.toString());
        EXPECT_TRUE(later.changesRevealed()) << row.name;
        engine.end(id);
        test::runTestSettle();
    }
}

TEST_F(RunCardTest, ACardThatGoesAwayWhileRevealingRevealsNothing)
{
    ManualClock clock;
    test::RunTestEngine engine;
    RunModel model(engine, clock);
    const QUuid id = *model.ask(QStringLiteral("x"));
    // Held by pointer so that the card can be destroyed in the middle of the test while the model,
    // engine and clock live on.
    auto card = std::make_unique<RunCard>();
    card->setModel(&model);
    card->setRunID(id.toString());
    engine.send(id, 0,
                engineEvent::RunFinished { test::runTestReceipt(
                    Outcome::completed,
                    { test::runTestChange(1, Change::Kind::trashed, QStringLiteral("/home/ada/a"),
                                          QStringLiteral("Moved a")) },
                    true) });
    test::runTestFold(clock);
    QSignalSpy revealed(card.get(), &RunCard::changesRevealedChanged);
    // 5 ms lie within the 16 ms wait, so the card is destroyed while its reveal is pending. The 20
    // ms after that bring the total to 25, past the point where the wait would have come due.
    clock.advance(5ms);
    test::runTestSettle();
    card.reset();
    clock.advance(20ms);
    test::runTestSettle();
    EXPECT_TRUE(revealed.isEmpty());
    engine.end(id);
    test::runTestSettle();
}

TEST(TurningIndicator, TintByLookWithContrastBeforeTransparency)
{
    using Look = TurningIndicator::Look;
    // The fields are dark, increased contrast and reduced transparency. With contrast on in the
    // dark look the opacity is 0.52 whether or not transparency is reduced; with it off, reduced
    // transparency lowers it from 0.425 to 0.355.
    const struct {
        Look look;
        TurningIndicator::Tint tint;
    } rows[] = {
        { { true, true, true }, { 1, 0.52 } },    { { true, true, false }, { 1, 0.52 } },
        { { true, false, true }, { 1, 0.355 } },  { { true, false, false }, { 1, 0.425 } },
        { { false, true, true }, { 0, 0.59 } },   { { false, false, true }, { 0, 0.44 } },
        { { false, false, false }, { 0, 0.49 } },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(TurningIndicator::tint(row.look), row.tint)
            << row.look.dark << row.look.increasedContrast << row.look.reducedTransparency;
        const QColor colour = TurningIndicator::tintColor(row.look.dark, row.look.increasedContrast,
                                                          row.look.reducedTransparency);
        // `QColor` stores rounded channels, so the values are compared with a tolerance. At 0.001
        // it is still finer than one step of an 8-bit channel, about 0.004.
        EXPECT_NEAR(colour.redF(), row.tint.white, 1e-3);
        EXPECT_NEAR(colour.alphaF(), row.tint.opacity, 1e-3);
    }
}

// The same folder is looked for in four recordings that end differently, so being shown as a
// folder must not depend on how the run came out or on what was put back.
TEST_F(RunCardTest, AFolderARecordedRunMadeShowsAsAFolder)
{
    const QString invoices = QStringLiteral("/home/ada/Documents/Invoices");
    for (const char *name :
         { "completed.jsonl", "failed.jsonl", "put-back-part.jsonl", "put-back-whole.jsonl" }) {
        test::ReplayedRuns played({ QString::fromLatin1(name) }, false);
        const std::optional<QUuid> id = played.model.ask(QStringLiteral("gather the invoices"));
        ASSERT_TRUE(id) << name;
        played.fold();
        const RunState *run = played.model.run(*id);
        ASSERT_TRUE(run) << name;
        // Kept as a named list: `made` is an iterator into it and is still used after the gallery
        // has been built from the same changes.
        const QList<Change> changes = run->changes();
        const auto made = std::find_if(changes.begin(), changes.end(), [&](const Change &change) {
            return change.kind == Change::Kind::created && change.path == invoices;
        });
        // `made` is dereferenced next, so a recording without this change must stop the test here.
        // An `ASSERT` in the loop ends the whole test, which also leaves out the recordings that
        // follow.
        ASSERT_NE(made, changes.end()) << name;
        EXPECT_EQ(made->madeFolder(), true) << name;

        // The changes gallery draws it with a folder's picture.
        const QVariantMap gallery = design::ChangesGallery { changes, {}, 12 }.toVariant(true, QLocale::c());
        const QVariantList others = gallery.value(QStringLiteral("others")).toList();
        // The tile is found by the change's id, written without braces as the gallery does, and
        // not by its place, so the order of the tiles does not matter.
        const auto tile = std::find_if(others.begin(), others.end(), [&](const QVariant &shown) {
            return shown.toMap().value(QStringLiteral("id")).toString()
                == made->id.toString(QUuid::WithoutBraces);
        });
        ASSERT_NE(tile, others.end()) << name;
        EXPECT_EQ(
            tile->toMap().value(QStringLiteral("picture")).toMap().value(QStringLiteral("kind")).toString(),
            QStringLiteral("folder"))
            << name;
    }
}
