// The panel view's decisions as values: key caps, the height budget, the question card, the receipt and
// its Undo, the answer area (cards, text, chips, offer), which pieces an ended or working run shows, the
// placeholder rows, long answers, the remove button, which list and which run state show, what the panel
// animates on, the history, the context row and the frame book's memo.
#include "OrvaneAgentUI/Panel/PanelView.h"

#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/QtPrinting.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

// A fixed locale keeps the expected words and numbers the same on machines set to another
// language.
const QLocale panelViewLocale(QLocale::English, QLocale::UnitedStates);
// The runs take a fixed moment in UTC, so nothing here depends on the clock or on the time zone of
// the machine.
const QDateTime panelViewNow = QDateTime(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);

// Without a path the number makes one, so change 1 is "/home/ada/Documents/f1.txt". The icon check
// further down expects that very path.
Change panelViewChange(int n, Change::Kind kind = Change::Kind::moved, const QString &path = QString())
{
    return test::runTestChange(n, kind,
                               path.isEmpty() ? QStringLiteral("/home/ada/Documents/f%1.txt").arg(n) : path);
}

// Numbering starts at 1 and gives the changes different paths. A count of 0 gives an empty list.
QList<Change> panelViewChanges(int count, Change::Kind kind = Change::Kind::moved)
{
    QList<Change> changes;
    for (int i = 1; i <= count; ++i)
        changes.append(panelViewChange(i, kind));
    return changes;
}

// The baseline question can be undone and carries no payload, reason or outbound service. With up
// to six changes its card can be confirmed in both ways, so a test that alters one field sees the
// effect of that field. The id is new at every call, so two questions never stand for the same
// request.
machineui::RunState::Question panelViewQuestion(QList<Change> changes,
                                                RiskTier tier = RiskTier::reversibleWrite)
{
    machineui::RunState::Question question;
    question.request.id = QUuid::createUuid();
    question.request.title = QStringLiteral("Move these files?");
    question.request.confirmLabel = QStringLiteral("Move");
    question.request.tier = tier;
    question.request.undoable = true;
    question.request.changes = std::move(changes);
    return question;
}

// The run has neither receipt, steps nor answer, so it counts as still working until a test adds
// what ends it. Its request has two lines.
machineui::RunState panelViewRun()
{
    return machineui::RunState(QUuid::createUuid(), QStringLiteral("tidy my desktop\nplease"), panelViewNow);
}

// The plus sign is both the separator and a possible key. Splitting "Ctrl++" at each plus would
// leave empty pieces instead of the key "+", and "+" alone would lose its only key. An empty
// shortcut gives no caps at all.
TEST(PanelViewKeycaps, SplitsTheChordIntoItsKeys)
{
    const QList<std::pair<QString, QStringList>> cases {
        { QStringLiteral("Alt+Space"), { QStringLiteral("Alt"), QStringLiteral("Space") } },
        { QStringLiteral("Ctrl+Shift+Space"),
          { QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Space") } },
        { QStringLiteral("Ctrl+Alt+Shift+K"),
          { QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("Shift"), QStringLiteral("K") } },
        { QStringLiteral("Space"), { QStringLiteral("Space") } },
        { QStringLiteral("Ctrl++"), { QStringLiteral("Ctrl"), QStringLiteral("+") } },
        { QStringLiteral("+"), { QStringLiteral("+") } },
        { QString(), {} },
    };
    for (const auto &[shortcut, keys] : cases)
        EXPECT_EQ(keycapsOf(shortcut), keys) << shortcut.toStdString();
}

TEST(PanelViewHeights, KeepTheLowerAreaWithinTheTallestWithAFloor)
{
    struct Case {
        double tallest;
        bool more;
        double limit;
    };
    // The numbers fit a fixed share taken off the tallest height: 520 - 172 = 348, and another 46
    // when there is more, 302. The result does not fall under 120: 250 - 172 would be 78, and 330
    // - 172 - 46 would be 112, so both give 120.
    for (const Case c : { Case { 520, false, 348 }, Case { 520, true, 302 }, Case { 250, false, 120 },
                          Case { 250, true, 120 }, Case { 330, true, 120 } })
        EXPECT_EQ(PanelHeights::maxBelow(c.tallest, c.more), c.limit) << c.tallest << " " << c.more;

    // The number of rows grows with the height held but stays between three and six: no height
    // still gives 3, 220 gives 4, 250 gives 5, and 5000 stops at 6.
    for (const auto &[held, rows] : QList<std::pair<double, int>> {
             { 0, 3 }, { 165, 3 }, { 220, 4 }, { 250, 5 }, { 292, 6 }, { 300, 6 }, { 5000, 6 } })
        EXPECT_EQ(PanelRunWords::placeholderRows(held), rows) << held;
}

// A row alters the baseline question of six changes through its function, and the other fields are
// what the card made from it must then report.
struct QuestionCase {
    // GoogleTest builds the test's name from this, so it must be unique in the suite and hold
    // nothing but letters, digits and underscores.
    const char *name;
    std::function<void(machineui::RunState::Question &)> change;
    int items;
    int more;
    bool canConfirm;
    bool returnConfirms;
    // GoogleTest finds this function by argument-dependent lookup when it prints a parameter.
    // Without it a failure would show the raw bytes of the struct.
    friend void PrintTo(const QuestionCase &c, std::ostream *out) { *out << c.name; }
};

class PanelViewQuestion : public ::testing::TestWithParam<QuestionCase> { };

// The card's rule is that nobody can confirm what the card leaves out: canConfirm turns false as
// soon as a change or a part of the payload does not fit. returnConfirms is stricter and also
// turns false when there is something to read first, such as a payload shown whole or a reason.
TEST_P(PanelViewQuestion, ListsWhatFitsAndConfirmsOnlyWhenEverythingIsShown)
{
    machineui::RunState::Question question = panelViewQuestion(panelViewChanges(6));
    GetParam().change(question);
    const PanelQuestion card = PanelQuestion::make(question, panelViewLocale);
    EXPECT_EQ(card.items.size(), GetParam().items);
    EXPECT_EQ(card.moreItems, GetParam().more);
    EXPECT_EQ(card.canConfirm(), GetParam().canConfirm);
    EXPECT_EQ(card.returnConfirms, GetParam().returnConfirms);
    // The line about further items must be empty exactly when no item is left out, so the count
    // and the words cannot drift apart.
    EXPECT_EQ(card.moreLine(panelViewLocale).isEmpty(), GetParam().more == 0);
}

// Both limits are tested on either side: six changes fit and the seventh is counted as 1 more; 280
// characters of payload fit and 281 do not. A payload of 280 still leaves canConfirm true but
// returnConfirms false.
INSTANTIATE_TEST_SUITE_P(
    Cards, PanelViewQuestion,
    ::testing::Values(
        QuestionCase { "sixChanges", [](auto &) {}, 6, 0, true, true },
        QuestionCase { "sevenChanges", [](auto &q) { q.request.changes = panelViewChanges(7); }, 6, 1, false,
                       false },
        QuestionCase { "payloadOf280", [](auto &q) { q.request.payload = QString(280, u'x'); }, 6, 0, true,
                       false },
        QuestionCase { "payloadOf281", [](auto &q) { q.request.payload = QString(281, u'x'); }, 6, 0, false,
                       false },
        QuestionCase { "reason", [](auto &q) { q.request.reason = QStringLiteral("You asked to tidy."); }, 6,
                       0, true, false },
        QuestionCase { "destructiveUndoable", [](auto &q) { q.request.tier = RiskTier::destructive; }, 6, 0,
                       true, true },
        QuestionCase { "destructive",
                       [](auto &q) {
                           // The tier alone is not enough to switch returnConfirms off, as the row
                           // before shows with a destructive request that can be undone. It takes
                           // the tier together with undoable being false.
                           q.request.tier = RiskTier::destructive;
                           q.request.undoable = false;
                       },
                       6, 0, true, false },
        QuestionCase { "sentLeftOutBesideOutbound",
                       [](auto &q) {
                           // This is a seventh change, yet 6 items and 0 more are expected. A sent
                           // change is already told by the outbound service beside it, so it is
                           // neither listed nor counted, and the card can still be confirmed.
                           q.request.changes.append(
                               panelViewChange(9, Change::Kind::sent, QStringLiteral("mail:x")));
                           q.request.outbound = { Outbound { Outbound::Service::mail, QStringLiteral("Mail"),
                                                             std::nullopt, std::nullopt, std::nullopt } };
                       },
                       6, 0, true, true }),
    [](const ::testing::TestParamInfo<QuestionCase> &param) { return std::string(param.param.name); });

TEST(PanelViewQuestionWords, PreviewsPayloadsNamesButtonsAndPicksIcons)
{
    machineui::RunState::Question seven = panelViewQuestion(panelViewChanges(7));
    // Ten characters are far below the limit, but the preview still ends in an ellipsis because
    // the seventh change is left out. The mark does not depend on the payload's own length alone.
    seven.request.payload = QStringLiteral("ten chars!");
    const PanelQuestion cut = PanelQuestion::make(seven, panelViewLocale);
    EXPECT_EQ(cut.payloadPreview(), QStringLiteral("ten chars!…"));
    EXPECT_EQ(cut.moreLine(panelViewLocale), QStringLiteral("And 1 more: see them all in Orvane"));

    machineui::RunState::Question longer = panelViewQuestion(panelViewChanges(1));
    // The text has 279 + 2 = 281 characters, so the preview keeps 280 of them, up to the "b", and
    // adds the ellipsis.
    longer.request.payload = QString(279, u'a') + QStringLiteral("bé");
    EXPECT_EQ(PanelQuestion::make(longer).payloadPreview(), QString(279, u'a') + QStringLiteral("b…"));
    // An "e" with a combining accent makes 281 code units but 280 characters as a reader sees
    // them, so nothing is cut. Counting units would part the accent from its letter.
    longer.request.payload = QString(279, u'a') + QStringLiteral("e\u0301");
    EXPECT_EQ(PanelQuestion::make(longer).payloadPreview(), longer.request.payload)
        << "one character, two code units";

    // The destinations show their icons for several services or for the payload standing in for them,
    // whatever the words of the one destination.
    const Outbound wikipedia { Outbound::Service::wikipedia, QStringLiteral("What would be sent"),
                               std::nullopt, std::nullopt, std::nullopt };
    const Outbound mail { Outbound::Service::mail, QStringLiteral("Mail"), std::nullopt, std::nullopt,
                          std::nullopt };
    const struct {
        const char *name;
        QList<Outbound> outbound;
        std::optional<QString> payload;
        bool icons;
    } destinationCases[] = {
        { "one service", { mail }, QStringLiteral("text"), false },
        { "one service worded like the preview", { wikipedia }, std::nullopt, false },
        { "two services", { mail, wikipedia }, std::nullopt, true },
        { "the payload alone", {}, QStringLiteral("text"), true },
        { "nothing sent", {}, std::nullopt, false },
    };
    // A single service needs no icon, with or without a payload. A payload with no service listed
    // does, and so do two services.
    for (const auto &c : destinationCases) {
        machineui::RunState::Question sending = panelViewQuestion(panelViewChanges(1));
        sending.request.outbound = c.outbound;
        sending.request.payload = c.payload;
        EXPECT_EQ(PanelQuestion::make(sending, panelViewLocale).destinationIcons(), c.icons) << c.name;
    }

    // Nothing is set beyond the baseline here, so the card falls back to its own word for
    // declining and takes its subtitle from the request being undoable.
    machineui::RunState::Question plain = panelViewQuestion(panelViewChanges(2));
    const PanelQuestion card = PanelQuestion::make(plain, panelViewLocale);
    EXPECT_EQ(card.decline, QStringLiteral("Not now"));
    EXPECT_EQ(card.subtitle, QStringLiteral("You can undo this."));
    plain.request.declineLabel = QStringLiteral("Keep them");
    plain.request.reason = QStringLiteral("Because.");
    const PanelQuestion reasoned = PanelQuestion::make(plain, panelViewLocale);
    EXPECT_EQ(reasoned.decline, QStringLiteral("Keep them"));
    EXPECT_EQ(reasoned.reason, QStringLiteral("Because."));
    // With the note set to empty text the sentence about undoing gives way, and the reason moves
    // up into the subtitle. The card's own reason must then be none, or the same sentence would
    // show twice.
    plain.request.note = QString();
    const PanelQuestion noted = PanelQuestion::make(plain, panelViewLocale);
    EXPECT_EQ(noted.subtitle, QStringLiteral("Because."));
    EXPECT_EQ(noted.reason, std::nullopt);

    using Kind = Change::Kind;
    // A symbol is given when all the changes agree on it. Trashed and deleted share one, so they
    // agree; trashed and moved do not, and an empty list has nothing to agree on.
    const QList<std::pair<QList<Change>, std::optional<QString>>> symbols {
        { { panelViewChange(1, Kind::trashed), panelViewChange(2, Kind::deleted) }, QStringLiteral("trash") },
        { { panelViewChange(1, Kind::acted, QStringLiteral("system:power:sleep")) },
          QStringLiteral("power") },
        { { panelViewChange(1, Kind::trashed), panelViewChange(2, Kind::moved) }, std::nullopt },
        { {}, std::nullopt },
    };
    for (const auto &[changes, symbol] : symbols) {
        ApprovalRequest request;
        request.changes = changes;
        EXPECT_EQ(PanelQuestion::confirmSymbolOf(request), symbol);
    }

    using Icon = PanelQuestion::Icon;
    ApprovalRequest sends;
    sends.changes = { panelViewChange(1, Kind::sent, QStringLiteral("web:x")) };
    sends.outbound = { Outbound { Outbound::Service::wikipedia, QStringLiteral("Wikipedia"), std::nullopt,
                                  std::nullopt, std::nullopt } };
    // The second pair of parentheses is needed: the preprocessor would otherwise take the comma
    // inside the braces as the end of the macro's argument.
    EXPECT_EQ(PanelQuestion::iconOf(sends), (Icon { Icon::Kind::symbol, QStringLiteral("books.vertical") }));
    // The rest of the request stays the same, so the step from a symbol to an app's icon comes
    // from the service alone.
    sends.outbound.first().service = Outbound::Service::appleMaps;
    EXPECT_EQ(PanelQuestion::iconOf(sends), (Icon { Icon::Kind::app, QStringLiteral("com.apple.Maps") }));
    // The request's one change is of the sent kind and an outbound service stands beside it, so
    // the card has no items left to list.
    EXPECT_TRUE(PanelQuestion::make(machineui::RunState::Question { sends, {}, {} }).items.isEmpty());
    ApprovalRequest moves;
    // With nothing sent, the icon comes from the change itself: a moved file is shown by its path.
    moves.changes = { panelViewChange(1) };
    EXPECT_EQ(PanelQuestion::iconOf(moves),
              (Icon { Icon::Kind::path, QStringLiteral("/home/ada/Documents/f1.txt") }));
    // The path of this change names a system action and not a file, so there is no file icon to
    // take and a symbol is used.
    moves.changes = { panelViewChange(1, Kind::acted, QStringLiteral("system:power:sleep")) };
    EXPECT_EQ(PanelQuestion::iconOf(moves).kind, Icon::Kind::symbol);
}

TEST(PanelViewReceipt, OffersUndoWhileThePutBackMayStart)
{
    using Undo = machineui::RunState::UndoState;
    // An undo that failed or restored just a part may be tried again, so those states offer it
    // like one not yet asked for. One that is under way, is finished or found nothing to put back
    // does not.
    const QList<std::pair<Undo::Value, bool>> states {
        { Undo::NotAsked {}, true }, { Undo::PartlyRestored {}, true }, { Undo::Failed {}, true },
        { Undo::Working {}, false }, { Undo::Restored {}, false },      { Undo::NothingToPutBack {}, false }
    };
    for (const auto &[undo, offers] : states) {
        machineui::RunState run = panelViewRun();
        run.receipt = test::runTestReceipt(Outcome::completed, { panelViewChange(1) }, true);
        run.undo.value = undo;
        // The state is a variant, so a failure names it by its position among the alternatives.
        EXPECT_EQ(PanelReceipt::undoRule(run), offers) << undo.index();
    }
    // The receipt alone decides from here on: without one there is nothing to undo, and a receipt
    // that lists nothing as restorable offers nothing either.
    machineui::RunState none = panelViewRun();
    EXPECT_FALSE(PanelReceipt::undoRule(none));
    none.receipt = test::runTestReceipt(Outcome::completed, { panelViewChange(1) }, false);
    EXPECT_FALSE(PanelReceipt::undoRule(none));
    // Adding one restorable id is the only difference from the check before it, and it is enough
    // to turn the offer on.
    none.receipt->restorable = { panelViewChange(1).id };
    EXPECT_TRUE(PanelReceipt::undoRule(none));

    machineui::RunState answered = panelViewRun();
    answered.answer = QStringLiteral("Your desktop is tidy.");
    answered.receipt = test::runTestReceipt(Outcome::answered);
    EXPECT_EQ(PanelReceipt::of(answered, panelViewLocale), std::nullopt);
    // White space does not count as an answer. The receipt line that the written answer made
    // needless comes back, so the run still has something to show.
    answered.answer = QStringLiteral("  \n ");
    ASSERT_TRUE(PanelReceipt::of(answered, panelViewLocale));

    // The same two files are looked at before and after the put back. In the Trash they have no
    // landing place to show.
    machineui::RunState trashed = panelViewRun();
    const QList<Change> moved { panelViewChange(1, Change::Kind::trashed),
                                panelViewChange(2, Change::Kind::trashed) };
    trashed.receipt = test::runTestReceipt(Outcome::completed, moved, true);
    const auto line = PanelReceipt::of(trashed, panelViewLocale);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->mark, PanelReceipt::Mark::done);
    EXPECT_TRUE(line->landing.isEmpty());
    // Once restored, the landing lists the paths the files came from, in the order of the changes,
    // and the undo is no longer offered.
    trashed.undo.value = Undo::Restored { moved };
    const auto back = PanelReceipt::of(trashed, panelViewLocale);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mark, PanelReceipt::Mark::putBack);
    EXPECT_EQ(back->landing, (QStringList { moved[0].path, moved[1].path }));
    EXPECT_FALSE(back->offersUndo);
}

TEST(PanelViewAnswers, LongAnswersAndOverflowingRuns)
{
    machineui::RunState run = panelViewRun();
    run.receipt = test::runTestReceipt(Outcome::completed, panelViewChanges(4));
    // Exactly 400 characters still count as short; the next one makes the answer long.
    run.answer = QString(400, u'a');
    EXPECT_FALSE(PanelRunWords::answerIsLong(run));
    run.answer += u'a';
    EXPECT_TRUE(PanelRunWords::answerIsLong(run));
    // The answer is emptied so that the number of changes decides alone: the four from above were
    // not too many, five are.
    run.answer = QString();
    run.receipt->changes = panelViewChanges(5);
    EXPECT_TRUE(PanelRunWords::answerIsLong(run));

    SummonState state;
    machineui::RunState working = panelViewRun();
    // The last two arguments are the height of the content and the limit. At 500 against 348 the
    // content is clearly too tall, but a working run does not count as overflowing.
    EXPECT_FALSE(runOverflows(working, state, 500, 348)) << "working";
    machineui::RunState ended = panelViewRun();
    ended.receipt = test::runTestReceipt(Outcome::answered);
    EXPECT_TRUE(runOverflows(ended, state, 349, 348));
    EXPECT_FALSE(runOverflows(ended, state, 348, 348)) << "exactly the limit";
    // The copy keeps its receipt, so it has ended and is too tall. The open question alone keeps
    // it from overflowing.
    machineui::RunState asking = ended;
    asking.questions = { panelViewQuestion(panelViewChanges(1)) };
    EXPECT_FALSE(runOverflows(asking, state, 500, 348)) << "waiting";
    // The removal is made from a new id and not from the id of the run being asked about, and it
    // still holds the overflow back.
    state.setRemoval(SummonState::Removal { QUuid::createUuid(), std::nullopt, {}, {} });
    EXPECT_FALSE(runOverflows(ended, state, 500, 348)) << "removing";
}

TEST(PanelViewLists, ChoosesTheListAndItsTitleLine)
{
    using Kind = PanelListChoice::Kind;
    using Mode = SummonState::ListMode;
    // The first six fields are what goes into the choice. The expected value holds the kind, the
    // title, the name of the other list where there is one to switch to, and the sentence for an
    // empty list.
    struct Case {
        bool mentioning;
        const char *words;
        bool finding;
        bool available;
        Mode list;
        bool attachment;
        PanelListChoice expected;
    };
    // The rows set up conflicts to show what wins. Mentioning beats both the typed words and the
    // chosen list. With finding on, words give a search even when the agent is not available,
    // under the title "Files". Without words, an unavailable agent beats the chosen list. The
    // attachment changes nothing but the title of the suggestions.
    const Case cases[] {
        { true,
          "tidy",
          false,
          true,
          Mode::recents,
          false,
          { Kind::mentions,
            QStringLiteral("Apps and places"),
            {},
            QStringLiteral("No app or folder by that name.") } },
        { false,
          "tax",
          false,
          true,
          Mode::suggested,
          false,
          { Kind::search, QStringLiteral("Ask, or open a file"), {}, QStringLiteral("No files match.") } },
        { false,
          "tax",
          true,
          false,
          Mode::suggested,
          false,
          { Kind::search, QStringLiteral("Files"), {}, {} } },
        { false,
          "",
          false,
          false,
          Mode::suggested,
          false,
          { Kind::unavailable, QStringLiteral("Recents"), {}, {} } },
        { false,
          "",
          false,
          true,
          Mode::suggested,
          true,
          { Kind::suggested, QStringLiteral("Suggested for this window"), QStringLiteral("Recents"), {} } },
        { false,
          "",
          false,
          true,
          Mode::suggested,
          false,
          { Kind::suggested, QStringLiteral("Suggested on this computer"), QStringLiteral("Recents"), {} } },
        { false,
          "",
          false,
          true,
          Mode::recents,
          false,
          { Kind::recents, QStringLiteral("Recents"), QStringLiteral("Suggested"),
            QStringLiteral("Nothing yet: your downloads and requests show here.") } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PanelListChoice::of(c.mentioning, QString::fromUtf8(c.words), c.finding, c.available,
                                      c.list, c.attachment),
                  c.expected)
            << c.expected.title.toStdString();
}

// The answer texts, the receipt's links and the expected chips all use this one constant, so a
// chip can be compared with its address exactly.
const QString panelViewLisbon = QStringLiteral("https://en.wikipedia.org/wiki/Lisbon");
const EncyclopediaDomains panelViewDomains { QStringLiteral("wikipedia.org"),
                                             QStringLiteral("wikidata.org") };

// The offer travels to the receipt inside the turn's context, while the sources are set on the
// finished receipt. A test that resets the receipt therefore loses both and has a run that has not
// ended.
machineui::RunState panelViewAnswered(const QString &answer, QList<SourceLink> sources = {},
                                      std::optional<ReplyOffer> offer = std::nullopt)
{
    machineui::RunState run = panelViewRun();
    run.answer = answer;
    TurnContext context;
    context.offer = std::move(offer);
    run.receipt = test::runTestReceipt(Outcome::answered, {}, false, {}, context);
    run.receipt->sources = std::move(sources);
    return run;
}

// The result is stored with the number 1, the index of the step made above it, which ties the two
// together. The tier of that step matters: with the default, read, the run is a quiet one whose
// answer goes into its card, while a write leaves the answer as text under the card.
machineui::RunState panelViewShowing(RichResult result, const QString &answer, RiskTier tier = RiskTier::read)
{
    machineui::RunState run = panelViewAnswered(answer);
    machineui::RunState::Step step;
    step.index = 1;
    step.tier = tier;
    step.state = StepState::done;
    run.steps = { step };
    run.shown = { { 1, std::move(result) } };
    return run;
}

TEST(PanelViewAnswerArea, ShowsCardsTextAndChipsByTheirRules)
{
    FactResult fact;
    fact.title = QStringLiteral("Lisbon");
    SettingsChanged settings;
    settings.rows.append({ MacSetting::appearance, QStringLiteral("Light"), QStringLiteral("Dark") });
    // The second line names a source, so it must leave the text and turn into a chip. Just the
    // first line is expected as the answer.
    const QString twoLines = QStringLiteral("About 545,000 people.\nSource: ") + panelViewLisbon;
    const struct {
        const char *name;
        machineui::RunState run;
        qsizetype cards;
        QString cardAnswer; // of the first card
        QString text;
        // True where the panel shows the answer as text of its own. It is false when the answer
        // sits in a card, and also when nothing but source lines was written.
        bool copies;
        QStringList chips; // addresses
    } cases[] = {
        { "nothing to show", panelViewAnswered(QString()), 0, {}, {}, false, {} },
        { "blank answer", panelViewAnswered(QStringLiteral("  \n \n")), 0, {}, {}, false, {} },
        { "only source lines",
          panelViewAnswered(QStringLiteral("Sources: ") + panelViewLisbon),
          0,
          {},
          {},
          false,
          { panelViewLisbon } },
        { "text and a source line",
          panelViewAnswered(QStringLiteral("\n ") + twoLines + QStringLiteral("  ")),
          0,
          {},
          QStringLiteral("About 545,000 people."),
          true,
          { panelViewLisbon } },
        { "receipt link and the same address named",
          panelViewAnswered(twoLines,
                            { { QStringLiteral("Lisbon"), panelViewLisbon, QStringLiteral("Wikipedia") } }),
          0,
          {},
          QStringLiteral("About 545,000 people."),
          true,
          { panelViewLisbon } },
        { "receipt link and another address",
          panelViewAnswered(twoLines,
                            { { QStringLiteral("Census"), QStringLiteral("https://www.ine.pt/census"),
                                QStringLiteral("ine.pt") } }),
          0,
          {},
          QStringLiteral("About 545,000 people."),
          true,
          { QStringLiteral("https://www.ine.pt/census"), panelViewLisbon } },
        { "quiet run carries its answer in its card",
          panelViewShowing(RichResult::fact(fact), twoLines),
          1,
          QStringLiteral("About 545,000 people."),
          {},
          false,
          { panelViewLisbon } },
        { "a card and the text under it",
          panelViewShowing(RichResult::settings(settings), QStringLiteral("Dark mode is on."),
                           RiskTier::reversibleWrite),
          1,
          {},
          QStringLiteral("Dark mode is on."),
          true,
          {} },
    };
    for (const auto &c : cases) {
        const PanelAnswer answer = PanelAnswer::of(c.run, {}, false, panelViewDomains);
        EXPECT_EQ(answer.cards.size(), c.cards) << c.name;
        // The check for an empty list must come first, because first() may not be called on one.
        EXPECT_EQ(answer.cards.isEmpty() ? QString() : answer.cards.first().answer, c.cardAnswer) << c.name;
        EXPECT_EQ(answer.text, c.text) << c.name;
        EXPECT_EQ(answer.copies, c.copies) << c.name;
        // The order of the chips is checked too. Links from the receipt come first, then addresses
        // named in the text, and an address found in both gives one chip: the census row expects
        // two chips, the row with the same address one.
        QStringList chips;
        for (const design::SourceChipItem &item : answer.sources)
            chips.append(item.address);
        EXPECT_EQ(chips, c.chips) << c.name;
        // A run whose answer was nothing but a source line is not empty, since its chip still
        // shows.
        EXPECT_EQ(answer.isEmpty(), c.cards == 0 && c.text.isEmpty() && c.chips.isEmpty()) << c.name;
    }
}

TEST(PanelViewAnswerArea, PutBackSettingsReadAsUndone)
{
    const Change appearance
        = test::runTestChange(1, Change::Kind::setting, QStringLiteral("system:appearance"),
                              QStringLiteral("Turned on Dark mode."));
    const Change balance = test::runTestChange(2, Change::Kind::setting, QStringLiteral("system:balance"),
                                               QStringLiteral("Lowered 3 tasks."));
    // This change is in the receipt but not among those put back below. The two settings must read
    // as undone all the same.
    const Change quit
        = test::runTestChange(3, Change::Kind::quit, QStringLiteral("/usr/share/applications/x.desktop"));
    SettingsChanged settings;
    settings.rows.append({ MacSetting::appearance, QStringLiteral("Light"), QStringLiteral("Dark") });
    LoadBalanced balanced;
    machineui::RunState run = panelViewShowing(RichResult::settings(settings), QStringLiteral("Done."),
                                               RiskTier::reversibleWrite);
    // The second result belongs to the same step, so the run shows two cards and the test can
    // follow both kinds through the put back.
    run.shown.append({ 1, RichResult::balance(balanced) });
    run.receipt = test::runTestReceipt(Outcome::completed, { appearance, balance, quit }, true);

    // The state before the put back is checked first, so the differences found afterwards can come
    // from nothing else.
    const PanelAnswer before = PanelAnswer::of(run, {}, false, panelViewDomains);
    EXPECT_EQ(before.text, QStringLiteral("Done."));
    ASSERT_EQ(before.cards.size(), 2);
    EXPECT_EQ(before.cards[0].result, RichResult::settings(settings));

    // The changes handed over here carry new sentences. Joined by a space and in this order, they
    // take the place of the run's answer "Done.".
    run.putBackSucceeded({ test::runTestChange(1, Change::Kind::setting, QStringLiteral("system:appearance"),
                                               QStringLiteral("Dark mode is off again.")),
                           test::runTestChange(2, Change::Kind::setting, QStringLiteral("system:balance"),
                                               QStringLiteral("The tasks run as before.")) });
    const PanelAnswer after = PanelAnswer::of(run, {}, false, panelViewDomains);
    EXPECT_EQ(after.text, QStringLiteral("Dark mode is off again. The tasks run as before."));
    EXPECT_FALSE(after.copies) << "the sentences are the panel's, not the answer";
    ASSERT_EQ(after.cards.size(), 2);
    // The cards stay where they were, and their contents change: settings show the undone form of
    // the same rows, and the balance card is marked as put back.
    EXPECT_EQ(after.cards[0].result, RichResult::settings(settings.undone()));
    LoadBalanced back = balanced;
    back.putBack = true;
    EXPECT_EQ(after.cards[1].result, RichResult::balance(back));
}

TEST(PanelViewAnswerArea, OffersAFollowUpOnTheNewestRunOnly)
{
    const ReplyOffer offer { QStringLiteral("Search the web for more"),
                             QStringLiteral("search Lisbon"),
                             std::nullopt,
                             std::nullopt,
                             QStringLiteral("Lisbon population"),
                             std::nullopt };
    const machineui::RunState offering = panelViewAnswered(QStringLiteral("About 545,000."), {}, offer);
    const machineui::RunState plain = panelViewAnswered(QStringLiteral("About 545,000."));
    // The offer is part of the receipt, so dropping the receipt leaves a run that has not ended
    // and has nothing to offer, although it is the newest of its thread.
    machineui::RunState working = offering;
    working.receipt.reset();
    const QUuid other = QUuid::createUuid();
    // The thread lists its runs from oldest to newest, so a run is the newest when its id stands
    // last. Another run at work does not hide the offer but disables it. An empty thread has no
    // newest run and so gives no offer.
    const struct {
        const char *name;
        // The rows refer to the runs above and do not copy them, so those runs must stay declared
        // before the table.
        const machineui::RunState &run;
        QList<QUuid> thread;
        bool modelWorking;
        QString title; // empty: no offer
        bool enabled;
    } cases[] = {
        { "newest, idle", offering, { other, offering.id }, false, offer.title, true },
        { "newest, another run works", offering, { other, offering.id }, true, offer.title, false },
        { "an older run", offering, { offering.id, other }, false, {}, false },
        { "no conversation", offering, {}, false, {}, false },
        { "nothing offered", plain, { plain.id }, false, {}, false },
        { "not ended", working, { working.id }, false, {}, false },
    };
    for (const auto &c : cases) {
        const PanelAnswer answer = PanelAnswer::of(c.run, c.thread, c.modelWorking, panelViewDomains);
        EXPECT_EQ(answer.offer ? answer.offer->title : QString(), c.title) << c.name;
        EXPECT_EQ(answer.offerEnabled, c.enabled) << c.name;
    }
}

TEST(PanelViewRunLayout, EndedAndWorkingRunsShowTheirPieces)
{
    const QList<Change> moved { panelViewChange(1, Change::Kind::trashed),
                                panelViewChange(2, Change::Kind::trashed) };
    // The answer stays in the run when the receipt is replaced. That makes the first row
    // meaningful: the text is there, but for files moved to the Trash the receipt says it all.
    machineui::RunState trashed = panelViewAnswered(QStringLiteral("Moved them."));
    trashed.receipt = test::runTestReceipt(Outcome::completed, moved, true);
    machineui::RunState answered = panelViewAnswered(QStringLiteral("Your desktop is tidy."));
    machineui::RunState blank = panelViewAnswered(QStringLiteral(" \n "));
    machineui::RunState changed = panelViewAnswered(QStringLiteral("Moved 5 files."));
    changed.receipt = test::runTestReceipt(Outcome::completed, panelViewChanges(5), true);
    // Nothing but the outcome differs from the run above, and that is enough to drop the receipt
    // line while the answer and the changes stay.
    machineui::RunState answeredChanges = changed;
    answeredChanges.receipt->outcome = Outcome::answered;
    machineui::RunState noReceipt = panelViewRun();
    noReceipt.endedWithoutReceipt = true;
    machineui::RunState::Step step;
    // The steps hold two changes, but a run that ended without a receipt does not list them; its
    // layout is the receipt line alone.
    step.changes = panelViewChanges(2);
    noReceipt.steps = { step };
    const struct {
        const char *name;
        const machineui::RunState &run;
        bool receipt;
        bool answer;
        bool changes;
    } ended[] = {
        { "moved to the Trash: the receipt only", trashed, true, false, false },
        { "answered: the answer alone", answered, false, true, false },
        { "answered blank: the headline", blank, true, false, false },
        { "completed with changes", changed, true, true, true },
        { "answered with changes", answeredChanges, false, true, true },
        { "ended without a receipt", noReceipt, true, false, false },
    };
    for (const auto &c : ended) {
        const PanelRunLayout layout = PanelRunLayout::ended(c.run, panelViewLocale);
        EXPECT_EQ(layout.receipt.has_value(), c.receipt) << c.name;
        EXPECT_EQ(layout.answer, c.answer) << c.name;
        EXPECT_EQ(layout.changes, c.changes) << c.name;
        // The pieces of a working run must not show up in an ended one, whatever the row, or the
        // panel would hold space for content that no longer comes.
        EXPECT_FALSE(layout.workingLine) << c.name;
        EXPECT_EQ(layout.placeholders, 0) << c.name;
        EXPECT_EQ(layout.heldHeight, 0) << c.name;
    }

    machineui::RunState fresh = panelViewRun();
    machineui::RunState spaces = panelViewRun();
    spaces.answer = QStringLiteral(" ");
    machineui::RunState showing = panelViewRun();
    // The list of files is empty, but it is still a result that was shown, so the placeholders go
    // and the held height is given up.
    showing.shown = { { 1, RichResult::files({}) } };
    // The held height is that of the lists shown before, kept so the panel does not shrink while
    // there is little to show. A height of 250 gives 5 placeholder rows, as in the test of the
    // heights. A blank answer removes the placeholders but keeps the 250.
    const struct {
        const char *name;
        const machineui::RunState &run;
        double held;
        bool answer;
        int placeholders;
        double holds;
    } working[] = {
        { "nothing yet", fresh, 0, false, 3, 0 },
        { "nothing yet, lists 250 high", fresh, 250, false, 5, 250 },
        { "blank answer so far", spaces, 250, true, 0, 250 },
        { "a result shown", showing, 250, true, 0, 0 },
    };
    for (const auto &c : working) {
        const PanelRunLayout layout = PanelRunLayout::working(c.run, c.held);
        EXPECT_TRUE(layout.workingLine) << c.name;
        EXPECT_EQ(layout.answer, c.answer) << c.name;
        EXPECT_EQ(layout.placeholders, c.placeholders) << c.name;
        EXPECT_EQ(layout.heldHeight, c.holds) << c.name;
        EXPECT_FALSE(layout.receipt) << c.name;
        EXPECT_FALSE(layout.changes) << c.name;
    }
}

TEST(PanelViewAnimation, MovesOnlyWhenWhatShowsChanges)
{
    SummonState state;
    machineui::RunState run = panelViewRun();
    // The lambda reads the state by reference, so a later call sees the edits made in between, and
    // its defaults stand for a panel without a run, mention, rows or words.
    const auto key
        = [&](const machineui::RunState *displayed = nullptr, bool mentioning = false, qsizetype rows = 0,
              bool noWords = true) { return panelAnimationKey(state, displayed, mentioning, rows, noWords); };
    const QStringList start = key();
    // Without a run the key has seven parts. The first holds the run's id, or a dash for none, the
    // second the list, and the last whether there are no words.
    EXPECT_EQ(start,
              (QStringList { QStringLiteral("-"), QStringLiteral("suggested"), QStringLiteral("0"),
                             QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("0"),
                             QStringLiteral("true") }));

    // Edits that change nothing shown keep the key.
    state.setText(QStringLiteral("tidy my"));
    state.setLit(2);
    EXPECT_EQ(key(), start);

    // Each of these changes it.
    EXPECT_NE(key(nullptr, true), start) << "mentions";
    EXPECT_NE(key(nullptr, false, 3, false), start) << "search rows";
    state.setList(SummonState::ListMode::recents);
    EXPECT_NE(key(), start) << "list";
    // The list is put back before the files are tried, so that the next difference has one cause.
    state.setList(SummonState::ListMode::suggested);
    state.setFiles({ QUrl::fromLocalFile(QStringLiteral("/home/ada/a.txt")) });
    EXPECT_NE(key(), start) << "files";
    state.setFiles({});
    state.setShownRun(run.id);
    const QStringList shown = key(&run);
    EXPECT_EQ(shown.first(), run.id.toString(QUuid::WithoutBraces).toUpper());
    // A displayed run adds five parts after the first seven: its phase stands at position 7, the
    // number of its questions at 9 and the state of its undo at 10.
    EXPECT_EQ(shown.mid(7),
              (QStringList { QStringLiteral("understanding"), QStringLiteral("0"), QStringLiteral("0"),
                             QStringLiteral("notAsked"), QStringLiteral("true") }));

    // A streaming answer moves the panel once, when it starts, not with every word.
    run.answer = QStringLiteral("About");
    const QStringList answering = key(&run);
    EXPECT_NE(answering, shown);
    run.answer += QStringLiteral(" 545,000 people.");
    EXPECT_EQ(key(&run), answering);

    run.questions = { panelViewQuestion(panelViewChanges(1)) };
    EXPECT_EQ(key(&run).at(7), QStringLiteral("asking"));
    EXPECT_EQ(key(&run).at(9), QStringLiteral("1"));
    run.questions.clear();
    run.receipt = test::runTestReceipt(Outcome::completed, panelViewChanges(1), true);
    // The sentence of the failure is not expected in the key. The name of the state alone stands
    // there.
    run.undo.value = machineui::RunState::UndoState::Failed { QStringLiteral("It was gone.") };
    EXPECT_EQ(key(&run).at(7), QStringLiteral("finished"));
    EXPECT_EQ(key(&run).at(10), QStringLiteral("failed"));
}

TEST(PanelViewRunArea, ShowsTheFirstStateThatApplies)
{
    using Kind = RunAreaChoice::Kind;
    SummonState state;
    machineui::RunState run = panelViewRun();
    // The expected order is built up step by step on one run: working without a receipt, ended
    // with one, files ahead of ended, and a question ahead of files.
    EXPECT_EQ(RunAreaChoice::of(run, state, nullptr, false).kind, Kind::working);
    run.receipt = test::runTestReceipt(Outcome::answered);
    EXPECT_EQ(RunAreaChoice::of(run, state, nullptr, false).kind, Kind::ended);
    EXPECT_EQ(RunAreaChoice::of(run, state, nullptr, true).kind, Kind::files);
    run.questions = { panelViewQuestion(panelViewChanges(1)) };
    const RunAreaChoice asking = RunAreaChoice::of(run, state, nullptr, true);
    EXPECT_EQ(asking.kind, Kind::question);
    // The choice points into the run's own list and holds no copy, so it is valid just as long as
    // that run and its questions are left alone. Of several questions the last one counts.
    EXPECT_EQ(asking.question, &run.questions.last());

    machineui::RunState removing = panelViewRun();
    removing.questions = { panelViewQuestion(panelViewChanges(2)), panelViewQuestion(panelViewChanges(3)) };
    // The removal ties the run on show to a second run that does the removing and asks its own
    // questions. That second run is handed to the choice separately.
    state.setRemoval(SummonState::Removal { run.id, removing.id, {}, {} });
    // The held id names the first of two questions. As it is not the latest, it is passed over and
    // the shown run's own question is chosen.
    state.setHeldQuestion(removing.questions.first().request.id);
    EXPECT_EQ(RunAreaChoice::of(run, state, &removing, true).kind, Kind::question) << "not the latest";
    // Now the id matches the latest question of the removing run. It goes ahead of the shown run's
    // question, and the pointer must lead into the removing run.
    state.setHeldQuestion(removing.questions.last().request.id);
    const RunAreaChoice held = RunAreaChoice::of(run, state, &removing, true);
    EXPECT_EQ(held.kind, Kind::heldQuestion);
    EXPECT_EQ(held.question, &removing.questions.last());
}

TEST(PanelViewHeader, ListsTenEndedRunsByTheirFirstLines)
{
    QList<machineui::RunState> runs;
    for (int i = 0; i < 14; ++i) {
        machineui::RunState run(QUuid::createUuid(), QStringLiteral("request %1\nmore").arg(i), panelViewNow);
        // Numbers 3 and 10 get no receipt and are still working. The ten ended runs are then 0 to
        // 2, 4 to 9 and 11, so "request 11" comes last, the fourth entry is run 4, and 12 and 13
        // fall beyond the limit. The order of the runs is kept.
        if (i % 7 != 3)
            run.receipt = test::runTestReceipt(Outcome::answered);
        runs.append(run);
    }
    const auto history = PanelHeaderWords::history(runs);
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.first().second, QStringLiteral("request 0"));
    EXPECT_EQ(history[3].first, runs[4].id) << "a working run is skipped, not counted";
    EXPECT_EQ(history.last().second, QStringLiteral("request 11"));
    // A list with nothing but a working run has no history, not an entry without a result.
    EXPECT_TRUE(PanelHeaderWords::history({ panelViewRun() }).isEmpty());
    EXPECT_EQ(PanelHeaderWords::pinTitle(true), QStringLiteral("Unpin"));
}

TEST(PanelViewContextRow, ShowsWhatARequestIsSentWith)
{
    // Title and note are joined into one string, so that a single comparison checks the number of
    // chips, their order and both texts.
    const auto titles = [](const ContextRowValues &row) {
        QStringList shown;
        for (const ContextChip &chip : row.chips)
            shown.append(chip.title + (chip.note.isEmpty() ? QString() : QStringLiteral(" / ") + chip.note));
        return shown;
    };
    // With no text, front app or files attached, the row does not stay empty: one chip stands for
    // the computer itself.
    const ContextRowValues mac = ContextRowValues::of(std::nullopt, false, std::nullopt, {}, panelViewLocale);
    EXPECT_EQ(titles(mac), QStringList { QStringLiteral("This Computer / Your files and settings") });

    const SummonState::FrontApp editor { QStringLiteral("Text Editor"),
                                         QStringLiteral("/usr/bin/gedit"),
                                         {} };
    // The attached text names no app, so the front app lends its name and its icon. The flag set
    // to true is what makes the note speak of a selection and not of text that was sent.
    const ContextRowValues read = ContextRowValues::of(AttachedText { QStringLiteral("x"), std::nullopt },
                                                       true, editor, {}, panelViewLocale);
    EXPECT_EQ(titles(read), QStringList { QStringLiteral("Text Editor / Sees your selection") });
    EXPECT_EQ(read.chips.first().iconPath, QStringLiteral("/usr/bin/gedit"));
    // This text names its own app, which goes ahead of the front app. The front app's icon must
    // not be borrowed, since it would stand beside another app's name.
    const ContextRowValues sent = ContextRowValues::of(
        AttachedText { QStringLiteral("x"), QStringLiteral("Notes") }, false, editor, {}, panelViewLocale);
    EXPECT_EQ(titles(sent), QStringList { QStringLiteral("Notes / Sees the text you sent") });
    EXPECT_TRUE(sent.chips.first().iconPath.isEmpty()) << "the front app is another app";
    // With neither a named app nor a front app to fall back on, the chip uses general words.
    EXPECT_EQ(titles(ContextRowValues::of(AttachedText { QStringLiteral("x"), std::nullopt }, false,
                                          std::nullopt, {}, panelViewLocale)),
              QStringList { QStringLiteral("Another app / Sees the text you sent") });

    QList<QUrl> files;
    for (int i = 1; i <= 5; ++i)
        files.append(QUrl::fromLocalFile(QStringLiteral("/home/ada/f%1.pdf").arg(i)));
    // Two files at most get a chip and the rest are counted: 3 - 2 = 1 and 5 - 2 = 3. One or two
    // files leave the counting words empty.
    for (const auto &[count, more] : QList<std::pair<int, QString>> { { 1, {} },
                                                                      { 2, {} },
                                                                      { 3, QStringLiteral("and 1 more") },
                                                                      { 5, QStringLiteral("and 3 more") } }) {
        const ContextRowValues row
            = ContextRowValues::of(std::nullopt, false, std::nullopt, files.first(count), panelViewLocale);
        EXPECT_EQ(row.chips.size(), std::min(count, 2));
        EXPECT_EQ(row.chips.first().title, QStringLiteral("f1.pdf"));
        EXPECT_EQ(row.more, more);
    }
}

TEST(PanelViewFiles, NamesTheRemoveButtonAndMemoisesTheAnswer)
{
    PanelFiles files;
    // The final true makes the entry removable, so all five can go at first.
    for (int i = 0; i < 5; ++i)
        files.entries.append(PanelFiles::Entry { QStringLiteral("/f%1").arg(i), {}, {}, 0, {}, true });
    EXPECT_EQ(PanelRunWords::removeTitle(files, false), QStringLiteral("Remove All"));
    EXPECT_EQ(PanelRunWords::removeHelp(files),
              QStringLiteral("Move these files to the Trash. Ctrl+Z puts them back."));
    // Two of the five can no longer be removed. The title stops saying all and gives the number
    // that will go, 5 - 2 = 3, and the help explains why the others stay.
    files.entries[1].removable = files.entries[3].removable = false;
    EXPECT_EQ(PanelRunWords::removeTitle(files, false), QStringLiteral("Remove 3"));
    EXPECT_EQ(PanelRunWords::removeHelp(files),
              QStringLiteral("Only files in Desktop, Documents and Downloads can be removed"));
    // A removal under way replaces the title whatever the entries allow.
    EXPECT_EQ(PanelRunWords::removeTitle(files, true), QStringLiteral("Removing…"));

    FrameBook book;
    machineui::RunState run = panelViewRun();
    int made = 0;
    // The function counts its calls and gives a different result after the first one. A repeated
    // answer from the book can thus be told from one made again.
    const auto make = [&]() -> std::optional<PanelFiles> {
        ++made;
        return made == 1 ? std::optional<PanelFiles>(files) : std::nullopt;
    };
    EXPECT_EQ(book.files(run, make), files);
    // A second call of the function would have given none, so getting the files again shows that
    // the result was remembered.
    EXPECT_EQ(book.files(run, make), files);
    EXPECT_EQ(made, 1);
    // One more step makes the remembered answer stale although the run is the same, so the
    // function runs a second time.
    run.steps.append(machineui::RunState::Step {});
    EXPECT_EQ(book.files(run, make), std::nullopt);
    // None is a result like any other and must be stored as one. A book that took it for a missing
    // entry would call the function on each request, and the count would be 3 here.
    EXPECT_EQ(book.files(run, make), std::nullopt) << "none is remembered";
    EXPECT_EQ(made, 2);
    run.receipt = test::runTestReceipt(Outcome::answered);
    // The returned value does not matter here. The count shows that a new receipt makes the answer
    // stale as well.
    book.files(run, make);
    EXPECT_EQ(made, 3);
}

TEST(PanelViewField, PlaceholderAndWhetherTheFieldTakesInput)
{
    // No availability value means nothing keeps the agent from being used. The second argument
    // says whether files can be searched: if they can, an unavailable agent still leaves a field
    // that takes input, with words that promise the search alone. If they cannot, the field is
    // disabled and its placeholder gives the reason.
    EXPECT_EQ(PanelFieldWords::placeholder(std::nullopt, false),
              QStringLiteral("Ask anything, or type @ for apps and places"));
    EXPECT_EQ(PanelFieldWords::placeholder(AgentAvailability::notEligible, true),
              QStringLiteral("Search your files"));
    EXPECT_EQ(PanelFieldWords::placeholder(AgentAvailability::notEligible, false),
              availability::sentence(AgentAvailability::notEligible));
    EXPECT_TRUE(PanelFieldWords::isDisabled(AgentAvailability::notEligible, false));
    EXPECT_FALSE(PanelFieldWords::isDisabled(AgentAvailability::notEligible, true));
    EXPECT_FALSE(PanelFieldWords::isDisabled(std::nullopt, false));
}

} // namespace
} // namespace orvane::agentui
