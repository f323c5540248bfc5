/*
 * Checks the state behind the Activity page, the removal sheet and the undo of a removal, without
 * any QML. Some tests build runs by hand and compare the row made from each; others ask a model
 * that replays recordings and fold its events until the runs settle. From there the page turns
 * runs into rows, newest first, and passes show and put back to the model by run id. The sheet and
 * the undo command act through the same model, and the tests read the engine's recorded calls to
 * see what reached it.
 */
#include "OrvaneAgentUI/Activity/ActivityPageState.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Runs/RemovalSheet.h"
#include "OrvaneMachineUI/Runs/RemovalUndo.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "tests/OrvaneMachineUI/ReplayedRuns.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/QtPrinting.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::agentui;
using namespace orvane::machineui;
using namespace orvane::live;

namespace {

// A fixed locale keeps the words and dates compared below independent of the machine's settings.
const QLocale activityPageUs(QLocale::English, QLocale::UnitedStates);

// The value of the role named `name` in the page's row at `row`, as a view reads it.
QVariant shownRole(const ActivityPageState &page, int row, const QByteArray &name)
{
    // roleNames() maps numbers to names, so key() searches it backwards. A name that is not there
    // gives 0, which is Qt's display role, so a misspelt name does not fail by itself. A row past
    // the end gives an invalid index and so an invalid value.
    const ActivityRows *rows = page.rowsModel();
    return rows->data(rows->index(row), rows->roleNames().key(name));
}

// A run model over recorded runs that asks once per recording.
struct ActivityPagePlayed : test::ReplayedRuns {
    using ReplayedRuns::ReplayedRuns;

    // Asks once per recording and folds until each run ended or waits for an answer.
    QList<QUuid> askAll(qsizetype count)
    {
        // The ids come back in the order asked, oldest first, which is the reverse of the page's
        // order.
        QList<QUuid> ids;
        for (qsizetype i = 0; i < count; ++i) {
            const std::optional<QUuid> id = model.ask(QStringLiteral("request %1").arg(i));
            EXPECT_TRUE(id);
            // ASSERT macros cannot be used in a function that returns a value. A refused ask
            // therefore only leaves the list shorter, and callers check its size before they index
            // it.
            if (id)
                ids.append(*id);
            // Folding inside the loop lets each run settle before the next is asked, so that runs
            // and recordings stay paired in order.
            fold();
        }
        return ids;
    }
};

// The start time is the same on each call and only the id is new, so the date part of a line can
// be worked out once and reused for other runs.
RunState activityPageRun(const QString &request = QStringLiteral("tidy my desktop"))
{
    return RunState(QUuid::createUuid(), request, QDateTime(QDate(2026, 3, 4), QTime(9, 41), Qt::UTC));
}

// Without a summary the step has only its sentence, which is then what the status shows while the
// step runs.
RunState::Step activityPageStep(int index, StepState state, const QString &sentence,
                                const std::optional<QString> &summary = std::nullopt)
{
    RunState::Step step;
    step.index = index;
    step.tool = QStringLiteral("move_files");
    step.sentence = sentence;
    step.summary = summary;
    step.state = state;
    return step;
}

// The request gets a fresh id on each call, and its changes stay empty unless the caller gives
// some.
RunState::Question activityPageQuestion(const QString &title, QList<Change> changes = {})
{
    RunState::Question question;
    question.request.id = QUuid::createUuid();
    question.request.title = title;
    question.request.changes = std::move(changes);
    return question;
}

} // namespace

TEST(ActivityPage, StatusFollowsHowTheRunEndedOrWhatItDoes)
{
    RunState asking = activityPageRun();
    asking.questions.append(activityPageQuestion(QStringLiteral("Move 3 items to the Trash?")));
    RunState running = activityPageRun();
    // One step is done and two are running. The label must be the summary of step 2, the first
    // that is running, not the sentence of step 3.
    running.steps = { activityPageStep(1, StepState::done, QStringLiteral("Find the files")),
                      activityPageStep(2, StepState::running, QStringLiteral("Move the files"),
                                       QStringLiteral("Moving 3 screenshots")),
                      activityPageStep(3, StepState::running, QStringLiteral("Check the folder")) };
    RunState runningWithoutSummary = activityPageRun();
    runningWithoutSummary.steps
        = { activityPageStep(1, StepState::running, QStringLiteral("Move the files")) };
    RunState working = activityPageRun();
    // A pending step is not a running one, so the label falls back to "Working" and the step's
    // sentence is not used.
    working.steps = { activityPageStep(1, StepState::pending, QStringLiteral("Move the files")) };
    // The receipt is what marks these runs as ended, and its outcome alone decides the symbol and
    // colour.
    const auto ended = [](Outcome outcome) {
        RunState run = activityPageRun();
        run.receipt = test::runTestReceipt(outcome);
        return run;
    };
    // This run ended but has no receipt to give an outcome, so it needs a status of its own
    // instead of looking as if it still worked.
    RunState stopped = activityPageRun();
    stopped.endedWithoutReceipt = true;

    // A row spins exactly when it has no symbol: the four runs under way show a spinner, the rest
    // an icon. An empty label stands for "any text but none".
    const struct {
        const char *name;
        RunState run;
        QString symbol;
        QString color;
        QString label;
        bool spins;
    } rows[] = {
        { "asking", asking, "questionmark.bubble", "orange", "Waiting for your answer", false },
        { "first running step's summary", running, "", "", "Moving 3 screenshots", true },
        { "running step without summary", runningWithoutSummary, "", "", "Move the files", true },
        { "nothing running", working, "", "", "Working", true },
        { "answered", ended(Outcome::answered), "checkmark.circle.fill", "green", "Answered", false },
        { "completed", ended(Outcome::completed), "checkmark.circle.fill", "green", "Done", false },
        { "partial", ended(Outcome::partial), "exclamationmark.circle.fill", "orange", "Done in part",
          false },
        { "failed", ended(Outcome::failed), "xmark.circle.fill", "red", "", false },
        { "asked back", ended(Outcome::asked), "questionmark.bubble", "secondary", "", false },
        { "stopped without receipt", stopped, "xmark.circle.fill", "red", "Orvane stopped without finishing",
          false },
    };
    for (const auto &row : rows) {
        const ActivityRow::Status status = ActivityRow::statusOf(row.run, activityPageUs);
        EXPECT_EQ(status.symbol, row.symbol) << row.name;
        EXPECT_EQ(status.color, row.color) << row.name;
        EXPECT_EQ(status.spins, row.spins) << row.name;
        // Ended runs are labelled by their summary's title, whatever it is worded.
        if (!row.label.isEmpty())
            EXPECT_EQ(status.label, row.label) << row.name;
        else
            EXPECT_FALSE(status.label.isEmpty()) << row.name;
    }
}

TEST(ActivityPage, LineAnswerPutBackAndChangesOfOneCard)
{
    const QTimeZone utc = QTimeZone::utc();
    // Taken from another run than the ones below, which works because they all start at the same
    // fixed time. The zone is given as UTC so that the day cannot shift with the machine's own.
    const QString started = design::OrvaneFormat::day(activityPageRun().startedAt, activityPageUs, utc);

    RunState working = activityPageRun();
    const ActivityRow workingRow = ActivityRow::of(working, activityPageUs, utc);
    // A line has three parts: the day, the status label and what left the computer. This run has
    // no steps, answer or receipt, so there are no details to unfold.
    EXPECT_EQ(workingRow.line, started + QStringLiteral(" · Working · Nothing left this computer"));
    EXPECT_FALSE(workingRow.showsDetails);
    EXPECT_EQ(workingRow.request, QStringLiteral("tidy my desktop"));

    // The answer shows only for an answered question, trimmed.
    RunState answered = activityPageRun();
    // The blank space on both sides must go, while the text between stays as it is.
    answered.answer = QStringLiteral("  \n The Desktop holds 12 files.\n\n");
    answered.receipt = test::runTestReceipt(Outcome::answered);
    const ActivityRow answeredRow = ActivityRow::of(answered, activityPageUs, utc);
    EXPECT_EQ(answeredRow.answer, QStringLiteral("The Desktop holds 12 files."));
    EXPECT_EQ(answeredRow.line, started + QStringLiteral(" · Answered · Nothing left this computer"));
    EXPECT_TRUE(answeredRow.showsDetails);
    // The copy keeps the answer's text and changes only the outcome, which shows that the outcome
    // decides whether an answer is shown.
    RunState completedWithText = answered;
    completedWithText.receipt = test::runTestReceipt(Outcome::completed);
    EXPECT_EQ(ActivityRow::of(completedWithText, activityPageUs, utc).answer, QString());
    RunState emptyAnswer = answered;
    // Blank space alone trims to nothing, so the card has no answer rather than an empty block.
    emptyAnswer.answer = QStringLiteral(" \n");
    EXPECT_EQ(ActivityRow::of(emptyAnswer, activityPageUs, utc).answer, QString());

    // Changes show only under a receipt, and only when there are some.
    QList<Change> eight;
    for (int n = 1; n <= 8; ++n)
        eight.append(
            test::runTestChange(n, Change::Kind::trashed, QStringLiteral("/home/ada/shot%1.png").arg(n)));
    RunState stepsOnly = activityPageRun();
    RunState::Step step = activityPageStep(1, StepState::done, QStringLiteral("Move the files"));
    // The changes hang on a step here and not on a receipt, so the run has eight of them and the
    // card still shows none.
    step.changes = eight;
    stepsOnly.steps = { step };
    stepsOnly.endedWithoutReceipt = true;
    EXPECT_FALSE(ActivityRow::of(stepsOnly, activityPageUs, utc).showsChanges);
    RunState noChanges = activityPageRun();
    noChanges.receipt = test::runTestReceipt(Outcome::completed);
    EXPECT_FALSE(ActivityRow::of(noChanges, activityPageUs, utc).showsChanges);
    RunState removed = activityPageRun();
    // The same eight changes now come with a receipt. The card shows them and offers an undo, and
    // the put-back sentence stays empty until a put back begins.
    removed.receipt = test::runTestReceipt(Outcome::completed, eight, true);
    const ActivityRow removedRow = ActivityRow::of(removed, activityPageUs, utc);
    EXPECT_TRUE(removedRow.showsChanges);
    EXPECT_TRUE(removedRow.undoTitle.has_value());
    EXPECT_EQ(removedRow.putBackSentence, QString());

    // The put-back sentence once a put back was asked.
    RunState puttingBack = removed;
    // Copies are changed from here on, so that each case starts from the same finished removal.
    puttingBack.beginPutBack();
    EXPECT_EQ(ActivityRow::of(puttingBack, activityPageUs, utc).putBackSentence,
              QStringLiteral("Putting it back"));
    RunState restored = removed;
    // Two of the eight changes came back, and the sentence counts those two, not the receipt's
    // eight.
    restored.putBackSucceeded(eight.first(2));
    EXPECT_EQ(ActivityRow::of(restored, activityPageUs, utc).putBackSentence,
              QStringLiteral("Put back 2 items"));
}

TEST(ActivityPage, ListsTheModelsRunsNewestFirstAndActsOnThem)
{
    // Recordings are used in the order listed: the first request replays the answer, the second
    // the removal. So ids[0] is the answered run and ids[1] the removal.
    ActivityPagePlayed played({ QStringLiteral("answered.jsonl"), QStringLiteral("removal.jsonl") }, false);
    ActivityPageState page;
    EXPECT_EQ(page.headingLine(), QStringLiteral("What you ask appears here"));
    page.setModel(&played.model);
    EXPECT_TRUE(page.rows().isEmpty());

    const QList<QUuid> ids = played.askAll(2);
    ASSERT_EQ(ids.size(), 2);
    // The removal waits for its answer; answering lets it finish.
    ASSERT_EQ(page.rows().size(), 2);
    EXPECT_EQ(page.headingLine(), QStringLiteral("This session, newest first"));
    // The run asked last is row 0, so the page's order is the reverse of ids.
    EXPECT_EQ(page.rows()[0].id, ids[1]);
    EXPECT_EQ(page.rows()[1].id, ids[0]);
    EXPECT_EQ(page.ids(),
              QStringList({ ids[1].toString(QUuid::WithoutBraces), ids[0].toString(QUuid::WithoutBraces) }));

    ASSERT_EQ(page.rowsModel()->rowCount(), 2);
    // Names and delays come from a card's position, not from its run: row 0 has delay 0 and row 1
    // has 45.
    EXPECT_EQ(shownRole(page, 0, "frameName").toString(), QStringLiteral("activity.run.0"));
    EXPECT_EQ(shownRole(page, 1, "frameName").toString(), QStringLiteral("activity.run.1"));
    EXPECT_EQ(shownRole(page, 0, "delay").toInt(), 0);
    EXPECT_EQ(shownRole(page, 1, "delay").toInt(), 45);
    EXPECT_EQ(shownRole(page, 0, "runId").toString(), ids[1].toString(QUuid::WithoutBraces));

    // Without a host that shows runs, showing does nothing.
    QSignalSpy shows(&page, &ActivityPageState::showRequested);
    page.show(ids[0].toString(QUuid::WithoutBraces));
    EXPECT_EQ(shows.size(), 0);
    EXPECT_FALSE(played.model.revealed().has_value());
    page.setOffersShow(true);
    // With showing allowed, text that is no id and a well-formed id of no known run must both be
    // ignored without a signal.
    page.show(QStringLiteral("not an id"));
    page.show(QUuid::createUuid().toString(QUuid::WithoutBraces));
    EXPECT_EQ(shows.size(), 0);
    page.show(ids[0].toString(QUuid::WithoutBraces));
    ASSERT_EQ(shows.size(), 1);
    // One show does two things: it signals the host with the id as text, and it marks the run as
    // revealed in the model.
    EXPECT_EQ(shows[0][0].toString(), ids[0].toString(QUuid::WithoutBraces));
    ASSERT_TRUE(played.model.revealed().has_value());
    EXPECT_EQ(played.model.revealed()->run, ids[0]);

    // Putting back changes the card's words, not the list of cards: the row tells the roles that moved.
    const ActivityRows *rows = page.rowsModel();
    // These three spies catch any change to the set of rows. Their sum must stay 0, because a view
    // would otherwise rebuild a card that only got new words.
    QSignalSpy cardsCame(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy cardsWent(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy cardsRemade(rows, &QAbstractItemModel::modelReset);
    QSignalSpy wordsMoved(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy rowsMoved(&page, &ActivityPageState::rowsChanged);
    // The removal is the newest run and so row 0, which is why the changes below must name that
    // row.
    page.putBack(ids[1].toString(QUuid::WithoutBraces));
    played.fold();
    EXPECT_EQ(played.engine.calls().putBacks, QList<QUuid>({ ids[1] }));
    EXPECT_FALSE(page.rows()[0].putBackSentence.isEmpty());
    EXPECT_GE(rowsMoved.size(), 1);
    EXPECT_EQ(cardsCame.size() + cardsWent.size() + cardsRemade.size(), 0);
    QSet<int> moved;
    // dataChanged carries the first index, the last index and the roles, so change[0] is the row
    // and change[2] the roles. as_const keeps the loop from detaching the spy's list.
    for (const QList<QVariant> &change : std::as_const(wordsMoved)) {
        EXPECT_EQ(change[0].toModelIndex().row(), 0);
        for (const int role : change[2].value<QList<int>>())
            moved.insert(role);
    }
    // The put-back sentence must be among the roles told, and the frame name must not, since the
    // card did not change its place. An empty role list would mean "everything" to a view, but it
    // would fail here.
    EXPECT_TRUE(moved.contains(ActivityRows::PutBackSentenceRole));
    EXPECT_FALSE(moved.contains(ActivityRows::FrameNameRole));
    EXPECT_EQ(shownRole(page, 0, "putBackSentence").toString(), page.rows()[0].putBackSentence);
    EXPECT_FALSE(shownRole(page, 2, "putBackSentence").isValid()) << "no row past the end";
}

TEST(ActivityPage, CardsArriveOneAfterAnotherUpToTheNinth)
{
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names.append(i % 2 ? QStringLiteral("answered.jsonl") : QStringLiteral("failed.jsonl"));
    ActivityPagePlayed played(names, false);
    ActivityPageState page;
    page.setModel(&played.model);
    played.askAll(10);
    ASSERT_EQ(page.rowsModel()->rowCount(), 10);
    // Each place adds 45 up to the ninth: position 8 gives 8 × 45 = 360, and position 9 stays at
    // 360 instead of 405. Long lists therefore do not keep the last cards waiting ever longer.
    const int delays[] = { 0, 45, 90, 135, 180, 225, 270, 315, 360, 360 };
    for (int position = 0; position < 10; ++position)
        EXPECT_EQ(shownRole(page, position, "delay").toInt(), delays[position]) << position;
}

// Under Qt's model checks while runs arrive one by one, move on and are put back: each new run is a row
// inserted at the top, the cards below keep their rows and take their new places' names and delays.
TEST(ActivityPage, RowsFollowTheRunsAsAListModel)
{
    ActivityPagePlayed played(
        { QStringLiteral("answered.jsonl"), QStringLiteral("removal.jsonl"), QStringLiteral("failed.jsonl") },
        false);
    ActivityPageState page;
    // Attached before the model is set, so that it watches every insertion and change. In this
    // mode it aborts the program on the first broken rule of the list model, instead of leaving a
    // failed expectation.
    QAbstractItemModelTester tester(page.rowsModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(page.rowsModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(page.rowsModel(), &QAbstractItemModel::modelReset);
    page.setModel(&played.model);
    const QList<QUuid> ids = played.askAll(3);
    ASSERT_EQ(ids.size(), 3);
    ASSERT_EQ(page.rowsModel()->rowCount(), 3);
    // Neither setting the model nor a new run may reset the rows, or views would lose their cards.
    EXPECT_EQ(reset.size(), 0);
    ASSERT_EQ(inserted.size(), 3);
    // rowsInserted carries the parent, the first row and the last row. Both are 0, so each run
    // came alone and at the top.
    for (const QList<QVariant> &insertion : std::as_const(inserted)) {
        EXPECT_EQ(insertion[1].toInt(), 0) << "a new run comes first";
        EXPECT_EQ(insertion[2].toInt(), 0);
    }
    for (int row = 0; row < 3; ++row) {
        // With three runs, row 0 holds ids[2] and row 2 holds ids[0].
        EXPECT_EQ(shownRole(page, row, "runId").toString(), ids[2 - row].toString(QUuid::WithoutBraces));
        EXPECT_EQ(shownRole(page, row, "frameName").toString(), "activity.run." + QString::number(row));
        EXPECT_EQ(shownRole(page, row, "request").toString(), page.rows()[row].request);
        EXPECT_EQ(shownRole(page, row, "label").toString(), page.rows()[row].status.label);
    }
    const QHash<int, QByteArray> names = page.rowsModel()->roleNames();
    // The roles are numbered without gaps from IdRole to ShowsDetailsRole. A role added between
    // them without a name makes this count differ.
    EXPECT_EQ(names.size(), ActivityRows::ShowsDetailsRole - ActivityRows::IdRole + 1);

    // The model going takes every row away.
    page.setModel(nullptr);
    EXPECT_EQ(page.rowsModel()->rowCount(), 0);
    EXPECT_FALSE(page.hasRows());
}

TEST(RemovalSheet, ShowsTheWaitingQuestionAndAnswersItOnce)
{
    // Both answers are tried, each with a new model, engine and sheet, so that the call counts
    // start from nothing.
    for (const bool granted : { true, false }) {
        ActivityPagePlayed played({ QStringLiteral("removal.jsonl") }, true);
        const QList<QUuid> ids = played.askAll(1);
        ASSERT_EQ(ids.size(), 1);
        const RunState::Question *waiting = played.model.run(ids[0])->waitingQuestion();
        ASSERT_NE(waiting, nullptr);

        RemovalSheetState sheet;
        sheet.setModel(&played.model);
        // The sheet finds its question by looking up the run in the model, so it needs both before
        // hasQuestion() can hold.
        sheet.setRunID(ids[0].toString(QUuid::WithoutBraces));
        ASSERT_TRUE(sheet.hasQuestion());
        EXPECT_EQ(sheet.question()->request.id, waiting->request.id);
        EXPECT_EQ(sheet.card()->limit(), 6);
        EXPECT_TRUE(sheet.card()->inset());
        EXPECT_EQ(sheet.card()->title(), waiting->request.title);

        // The button is pressed twice and then confirm comes once more. After a cancel that last
        // call is the opposite answer, and it must not reach the engine or turn the refusal into a
        // consent.
        granted ? sheet.confirm() : sheet.cancel();
        granted ? sheet.confirm() : sheet.cancel();
        sheet.confirm();
        played.fold();
        EXPECT_TRUE(sheet.answered());
        ASSERT_EQ(played.engine.calls().answers.size(), 1) << granted;
        EXPECT_EQ(played.engine.calls().answers[0].first, waiting->request.id);
        // The one answer sent carries the first decision: true after confirm, false after cancel.
        EXPECT_EQ(played.engine.calls().answers[0].second, granted);
    }
}

TEST(RemovalSheet, ListsNoItemsForARequestAboutAnApp)
{
    // The photos question has a title and no changes, so the card names the app and has a limit of
    // 0. The question about files names no app and lists up to 6 items.
    const struct {
        const char *name;
        RunState::Question question;
        int limit;
        QString app;
    } rows[] = {
        { "photos", activityPageQuestion(QStringLiteral("Let Orvane look at your photos?")), 0,
          QStringLiteral("com.apple.Photos") },
        { "files",
          activityPageQuestion(
              QStringLiteral("Move 2 items to the Trash?"),
              { test::runTestChange(1, Change::Kind::trashed, QStringLiteral("/home/ada/a.png")),
                test::runTestChange(2, Change::Kind::trashed, QStringLiteral("/home/ada/b.png")) }),
          6, QString() },
    };
    for (const auto &row : rows) {
        RemovalSheetState sheet;
        // The question is handed over directly, with no model or run behind it.
        sheet.show(row.question);
        EXPECT_EQ(sheet.card()->limit(), row.limit) << row.name;
        EXPECT_EQ(sheet.card()->appBundleID(), row.app) << row.name;
        // No model to answer to: nothing is taken as answered.
        sheet.confirm();
        EXPECT_FALSE(sheet.answered()) << row.name;
    }
    RemovalSheetState none;
    // No question at all is allowed and simply leaves the sheet without one.
    none.show(std::nullopt);
    EXPECT_FALSE(none.hasQuestion());
}

TEST(RemovalUndo, RegistersAnUndoThatPutsTheRemovalBack)
{
    ActivityPagePlayed played({ QStringLiteral("removal.jsonl"), QStringLiteral("answered.jsonl") }, true);
    const QList<QUuid> ids = played.askAll(1);
    ASSERT_EQ(ids.size(), 1);
    // The removal stops at its question, so it must be answered and folded before the run can end
    // and have something to undo.
    played.model.answer(played.model.run(ids[0])->waitingQuestion()->request.id, true);
    played.fold();
    // This second request replays the other recording, which gives an ended run that removed
    // nothing.
    const QList<QUuid> answered = played.askAll(1);
    ASSERT_EQ(answered.size(), 1);
    const RunState removal = *played.model.run(ids[0]);
    ASSERT_TRUE(removal.hasEnded());
    // The same name must later appear as the stack's undo text, so it is read before anything is
    // registered.
    const std::optional<QString> name = RemovalUndo::actionName(removal);
    ASSERT_TRUE(name.has_value());

    // A run that moved nothing to the Trash leaves the stack untouched.
    QUndoStack stack;
    EXPECT_FALSE(RemovalUndo::registerUndo(*played.model.run(answered[0]), played.model, stack));
    EXPECT_EQ(stack.count(), 0);

    ASSERT_TRUE(RemovalUndo::registerUndo(removal, played.model, stack));
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), *name);
    EXPECT_TRUE(played.engine.calls().putBacks.isEmpty()); // registering puts nothing back
    // An undone command normally stays on the stack to be redone. This one must leave it, because
    // a put back is asked for once and cannot be repeated or reversed from here.
    stack.undo();
    played.fold();
    EXPECT_EQ(played.engine.calls().putBacks, QList<QUuid>({ ids[0] }));
    // Nothing is left to redo or to undo twice.
    EXPECT_FALSE(stack.canRedo());
    EXPECT_FALSE(stack.canUndo());
}

TEST(RemovalUndo, AnUndoOutlivingItsModelPutsNothingBack)
{
    // Declared outside the block, so the stack and its command live on when the model inside is
    // destroyed.
    QUndoStack stack;
    {
        ActivityPagePlayed played({ QStringLiteral("removal.jsonl") }, true);
        const QList<QUuid> ids = played.askAll(1);
        ASSERT_EQ(ids.size(), 1);
        played.model.answer(played.model.run(ids[0])->waitingQuestion()->request.id, true);
        played.fold();
        // The command refers to the model without keeping it alive, so it has to notice later that
        // the model is gone.
        ASSERT_TRUE(RemovalUndo::registerUndo(*played.model.run(ids[0]), played.model, stack));
    }
    stack.undo(); // the model is gone: no crash, nothing to put back through
    EXPECT_FALSE(stack.canUndo());
}
