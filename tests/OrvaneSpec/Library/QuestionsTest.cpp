/*
 * Fixes the expected results of the path from raw model numbers to a verdict. Raw weights become a
 * choice, score or yes/no answer with a confidence, Answer wraps the three behind one label and
 * confidence, and the gate weighs that confidence against a risk tier. The later tests cover the
 * questions put to the model, the wording for tools, and the lookup of earlier records by kind.
 * Much of the table data is bad or borderline input, because these types must still give a defined
 * result for it.
 */
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/ConfidenceGate.h"
#include "OrvaneSpec/Library/EarlierRecords.h"
#include "OrvaneSpec/Library/FileQuestions.h"
#include "OrvaneSpec/Library/StandardQuestions.h"
#include "OrvaneSpec/Library/ToolWords.h"
#include "tests/Support/QtPrinting.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane {
namespace {

// NaN compares false with everything, itself included, so the tables check the result that comes
// out of it, not the value.
const double nan = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(ChoiceAnswer, NormalisesChoosesTheFirstGreatestAndScoresConfidence)
{
    // The weights add up to 4, so the shares are 2/4, 1/4 and 1/4. Confidence is not the winning
    // share: a has 0.5 but scores 0.25.
    const ChoiceAnswer answer({ "a", "b", "c" }, { 2, 1, 1 });
    EXPECT_EQ(answer.choice, QStringLiteral("a"));
    EXPECT_EQ(answer.probabilities, (QMap<QString, double> { { "a", 0.5 }, { "b", 0.25 }, { "c", 0.25 } }));
    EXPECT_DOUBLE_EQ(answer.confidence, 0.25);

    struct Case {
        const char *name;
        QStringList options;
        QList<double> raw;
        const char *choice;
        double confidence;
    };
    // A sum that is zero, negative or NaN cannot be divided by, so the options share evenly and
    // the first one wins with confidence 0. The scale runs from 0 for an even split to 1 when one
    // option holds everything, which is also why a single option scores 1 whatever its weight.
    const Case cases[] = {
        { "all zero: uniform, first, no confidence", { "a", "b", "c" }, { 0, 0, 0 }, "a", 0 },
        { "negative sum: uniform", { "a", "b" }, { -1, -2 }, "a", 0 },
        { "not a number: uniform", { "a", "b" }, { nan, 1 }, "a", 0 },
        { "one option", { "only" }, { 0.2 }, "only", 1 },
        { "a tie", { "a", "b" }, { 0.5, 0.5 }, "a", 0 },
        { "sure", { "a", "b" }, { 0, 3 }, "b", 1 },
    };
    for (const Case &c : cases) {
        const ChoiceAnswer made(c.options, c.raw);
        EXPECT_EQ(made.choice, QString::fromLatin1(c.choice)) << c.name;
        EXPECT_DOUBLE_EQ(made.confidence, c.confidence) << c.name;
    }
    EXPECT_DOUBLE_EQ(ChoiceAnswer({ "only" }, { 0.2 }).probabilities.value("only"), 1.0);

    // The sum is 8. The third weight, 5, is the greatest and makes x the choice, yet the map keeps
    // 1/8 from the first x. With repeated options, the probability stored under the choice is
    // therefore not the one that won.
    const ChoiceAnswer twice({ "x", "y", "x" }, { 1, 2, 5 });
    EXPECT_EQ(twice.choice, QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(twice.probabilities.value("x"), 0.125) << "the first occurrence's value stands";
}

TEST(ScoreAnswer, ExpectedLevelAndSpreadConfidence)
{
    struct Case {
        QList<double> raw;
        int level;
        double score;
        double confidence;
    };
    // The score is the mean level: 0.2*1 + 0.7*2 = 1.6 in the second row. Its confidence falls
    // with distance from level 2: 0.1*2 + 0.2*1 = 0.4, an even spread over three levels lies 2/3
    // from the middle, and 1 - 0.4/(2/3) = 0.4. Weight far from the likely level thus costs more
    // than weight next to it. Even weights pick level 0 and score 0.
    const Case cases[] = {
        { { 0.05, 0.8, 0.1, 0.05 }, 1, 1.15, 0.75 },
        { { 0.1, 0.2, 0.7 }, 2, 1.6, 0.4 },
        { { 1, 1, 1, 1 }, 0, 1.5, 0 },
        { { 0, 0 }, 0, 0.5, 0 },
    };
    // Score and confidence are sums of rounded products, so they are compared within a tolerance,
    // while the level is a whole number and must match exactly.
    for (const Case &c : cases) {
        const ScoreAnswer answer(c.raw);
        EXPECT_EQ(answer.mostLikelyLevel, c.level);
        EXPECT_NEAR(answer.score, c.score, 1e-12);
        EXPECT_NEAR(answer.confidence, c.confidence, 1e-12);
    }
    // A single level leaves nothing to spread over, so it counts as certain.
    EXPECT_EQ(Confidence::score({ 1.0 }), 1.0);
}

TEST(NoulAnswer, ClampsItsProbability)
{
    struct Case {
        double raw;
        double probability;
        bool yes;
        double confidence;
    };
    // Confidence is the distance from 0.5, doubled: 0.25 gives 0.5, and both ends give 1. The
    // middle itself counts as yes, with confidence 0. NaN becomes probability 0, which makes it a
    // no with full confidence, unlike in ChoiceAnswer, where NaN leads to confidence 0.
    for (const Case c : { Case { 1.3, 1, true, 1 }, Case { -0.2, 0, false, 1 }, Case { 0.5, 0.5, true, 0 },
                          Case { nan, 0, false, 1 }, Case { 0.25, 0.25, false, 0.5 } }) {
        const NoulAnswer answer(c.raw);
        EXPECT_EQ(answer.probability, c.probability) << c.raw;
        EXPECT_EQ(answer.isYes(), c.yes) << c.raw;
        EXPECT_DOUBLE_EQ(answer.confidence(), c.confidence) << c.raw;
    }
    EXPECT_EQ(Answer { NoulAnswer(0.5) }.label(), QStringLiteral("yes"));
    EXPECT_EQ(Answer { NoulAnswer(0.1) }.label(), QStringLiteral("no"));
}

TEST(Answer, LabelsConfidencesAndViews)
{
    const Answer choice { ChoiceAnswer({ "a", "b" }, { 1, 3 }) };
    const Answer score { ScoreAnswer({ 0.1, 0.2, 0.7 }) };
    EXPECT_EQ(choice.label(), QStringLiteral("b"));
    EXPECT_EQ(score.label(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(choice.confidence(), 0.5);
    EXPECT_NEAR(score.confidence(), 0.4, 1e-12);
    EXPECT_TRUE(choice.choice().has_value());
    EXPECT_FALSE(choice.score().has_value());
    EXPECT_FALSE(score.noul().has_value());
    // The two zeros compare equal, so equal answers would land in different hash buckets if the
    // sign bit reached the hash.
    EXPECT_EQ(qHash(Answer { ScoreAnswer({ 0.0, 1.0 }) }), qHash(Answer { ScoreAnswer({ -0.0, 1.0 }) }))
        << "0 and -0 hash alike";
    // The same answer at the same number still differs when a rule decided it instead of the
    // model.
    const Decided decided { choice, DecisionRecord::Source::model, 40 };
    EXPECT_NE(decided, (Decided { choice, DecisionRecord::Source::rule, 40 }));
}

TEST(ConfidenceGate, StandardThresholdsByRiskTier)
{
    struct Case {
        RiskTier tier;
        double confidence;
        Verdict verdict;
    };
    // Both limits of a tier are inclusive: for read, 0.6 acts and 0.4 still confirms, while a
    // hundredth less drops one step. Destructive and outward calls stop at confirm even with full
    // confidence, and forbidden escalates even then. NaN meets no limit and ends at escalate.
    const Case cases[] = {
        { RiskTier::read, 0.6, Verdict::act },
        { RiskTier::read, 0.59, Verdict::confirm },
        { RiskTier::read, 0.4, Verdict::confirm },
        { RiskTier::read, 0.39, Verdict::escalate },
        { RiskTier::reversibleWrite, 0.79, Verdict::confirm },
        { RiskTier::reversibleWrite, 0.8, Verdict::act },
        { RiskTier::reversibleWrite, 0.49, Verdict::escalate },
        { RiskTier::destructive, 1.0, Verdict::confirm },
        { RiskTier::destructive, 0.49, Verdict::escalate },
        { RiskTier::outward, 1.0, Verdict::confirm },
        { RiskTier::forbidden, 1.0, Verdict::escalate },
        { RiskTier::read, nan, Verdict::escalate },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConfidenceGate::standard().verdict(c.confidence, c.tier), c.verdict)
            << toString(c.tier).toStdString() << ' ' << c.confidence;
    EXPECT_EQ(ConfidenceGate {}.verdict(1.0, RiskTier::read), Verdict::escalate) << "an empty gate escalates";
    // Only read has limits here, so another tier escalates even at confidence 1.0. A tier left out
    // of the map is refused instead of borrowing its neighbour's limits.
    ConfidenceGate partial { { { RiskTier::read, { 0.1, 0.0 } } } };
    EXPECT_EQ(partial.verdict(1.0, RiskTier::reversibleWrite), Verdict::escalate);
    EXPECT_EQ(qHash(partial), qHash(ConfidenceGate { partial.byTier }));
}

TEST(Verdict, CodedAsItsExactText)
{
    EXPECT_EQ(json::encode(Verdict::confirm).valueOr(QByteArray()), QByteArray("\"confirm\""));
    // The fallback differs from the expected value, so a failed decode cannot pass as a success.
    EXPECT_EQ(json::decode<Verdict>("\"escalate\"").valueOr(Verdict::act), Verdict::escalate);
    EXPECT_FALSE(json::decode<Verdict>("\"Act\"").hasValue());
    EXPECT_EQ(fromString<Verdict>(u"Act"), std::nullopt);
}

TEST(StandardQuestions, DomainsCalibrationAndCallState)
{
    // Tool names are matched exactly, case included, and a tool without a domain gives nullopt
    // instead of a default.
    EXPECT_EQ(StandardQuestions::domain(QStringLiteral("find_files")), QStringLiteral("files"));
    EXPECT_EQ(StandardQuestions::domain(QStringLiteral("free_space")), QStringLiteral("storage"));
    EXPECT_EQ(StandardQuestions::domain(QStringLiteral("chat")), std::nullopt);
    EXPECT_EQ(StandardQuestions::domain(QStringLiteral("Find_Files")), std::nullopt);

    QStringList ids;
    for (const Question &question : StandardQuestions::all())
        ids.append(question.id());
    EXPECT_EQ(ids, QStringList({ "intent", "destructive", "risk" }));
    EXPECT_EQ(StandardQuestions::intent().options.size(), 13);
    EXPECT_EQ(StandardQuestions::risk().levels.size(), 4);
    // The inner keys are answer texts. Risk is filed under its level numbers as text, the form a
    // ScoreAnswer's label takes, but destructive is filed under false and true, not under the yes
    // and no of a NoulAnswer's label.
    EXPECT_EQ(StandardQuestions::measuredModelAnswerAccuracy().value("destructive").keys(),
              QStringList({ "false", "true" }));
    EXPECT_EQ(StandardQuestions::measuredModelAnswerAccuracy().value("risk").keys(),
              QStringList({ "0", "1", "2", "3" }));
    EXPECT_EQ(CalendarQuestions::action().options.size(), 7);

    EXPECT_EQ(CalendarQuestions::callState(QStringLiteral("Standup"), QStringLiteral("Zoom")),
              QStringLiteral("Event: Standup\nWhere: Zoom"));
    EXPECT_EQ(CalendarQuestions::callState(QStringLiteral("Standup"), std::nullopt),
              QStringLiteral("Event: Standup"));
    // A null string is still a place that was given, so the Where line stays, with nothing after
    // it. Leaving the line out takes nullopt.
    EXPECT_EQ(CalendarQuestions::callState(QStringLiteral("Standup"), QString()),
              QStringLiteral("Event: Standup\nWhere: "));
}

TEST(FileQuestions, InstructionsHoldTheRequestUnchanged)
{
    // The inner quotes, the double space and the trailing space are there on purpose: trimming,
    // collapsing or escaping the request would make the containment check below fail.
    const QString request = QStringLiteral("Move \"them\" to  Archive ");
    const ChoiceQuestion act = FileQuestions::act(request);
    EXPECT_EQ(act.id, QStringLiteral("file_act"));
    EXPECT_EQ(act.options, FileQuestions::actOptions());
    EXPECT_EQ(act.options.size(), 11);
    EXPECT_TRUE(act.instructions.contains(QStringLiteral("\u201C") + request + QStringLiteral("\u201D")));
    EXPECT_TRUE(
        act.instructions.endsWith(QStringLiteral("What does that part ask Orvane to do with files?")));
    EXPECT_EQ(FileQuestions::role(request).options.size(), 8);

    const ChoiceQuestion refers = FileQuestions::refers(QStringLiteral("those"), request);
    ASSERT_EQ(refers.options.size(), 3);
    // Every option's criterion opens with the quoted words, so the wording passed in must reach
    // the options as well as the instructions.
    for (const ChoiceQuestion::Option &option : refers.options)
        EXPECT_TRUE(option.criterion.startsWith(QStringLiteral("\u201Cthose\u201D")))
            << qPrintable(option.name);
    EXPECT_EQ(
        refers.instructions,
        QStringLiteral("Orvane, an agent on the user's computer, is reading this request about files: \u201C")
            + request
            + QStringLiteral(
                "\u201D. The words \u201Cthose\u201D point at files. Which files do they mean?"));

    // An empty name is not refused or replaced; it leaves an empty pair of quotes in the
    // criterion.
    const ChoiceQuestion fill = FileQuestions::fill(QString(), request);
    ASSERT_EQ(fill.options.size(), 3);
    EXPECT_EQ(fill.options[1].criterion, QStringLiteral("Copies of \u201C\u201D go into the new folder."));
    EXPECT_EQ(FileQuestions::fill(QString(), request), fill);
}

TEST(ToolWords, PhrasesOpeningsAndLists)
{
    // Two tool names share one phrase, which matters for the lists below. A name without a phrase
    // of its own, such as sort_photos, falls back to its words with the underscores turned into
    // spaces.
    EXPECT_EQ(ToolWords::plain(QStringLiteral("draft_mail")), QStringLiteral("drafting an email"));
    EXPECT_EQ(ToolWords::plain(QStringLiteral("draft_email")), QStringLiteral("drafting an email"));
    EXPECT_EQ(ToolWords::plain(QStringLiteral("sort_photos")), QStringLiteral("sort photos"));
    EXPECT_EQ(ToolWords::opening(QStringLiteral("add_event")), QStringLiteral("Adding an event"));
    EXPECT_EQ(ToolWords::opening(QString()), QString());
    EXPECT_EQ(ToolWords::parameter(QStringLiteral("time_zone")), QStringLiteral("time zone"));

    const QStringList four { "add_event", "read_mail", "send_mail", "web_search" };
    struct Case {
        QStringList tools;
        int limit;
        const char *text;
    };
    // Repeats are dropped by phrase, not by tool name, so draft_mail and draft_email make one
    // entry. The limit counts phrases that are written out: four tools at limit 2 give two phrases
    // and "2 more", while a list that just fits ends with "and".
    const Case cases[] = {
        { {}, 3, "" },
        { { "draft_mail", "draft_email" }, 3, "drafting an email" },
        { { "add_event", "read_mail", "send_mail" }, 3, "adding an event, reading mail and sending mail" },
        { four, 4, "adding an event, reading mail, sending mail and searching the web" },
        { four, 2, "adding an event, reading mail and 2 more" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolWords::list(c.tools, c.limit), QString::fromLatin1(c.text)) << c.text;
}

TEST(EarlierRecords, FindsRecordsOfOneKindInOrderWithTheirResult)
{
    const Records photosA { QStringLiteral("photo"), { JSONValue(QStringLiteral("a")) } };
    const Records tables { QStringLiteral("table"), {} };
    const Records photosB { QStringLiteral("photo"), { JSONValue(QStringLiteral("b")) } };
    const EarlierResult first {
        1, QStringLiteral("find_photos"), Provenance::personal, { photosA, tables, photosB }
    };
    const EarlierResult second {
        std::nullopt, QStringLiteral("make_table"), Provenance::derived, { tables }
    };

    // One result can yield several entries, in the order it holds them, and each entry carries the
    // whole result it came from, not just the matching part.
    const QList<EarlierRecords> found = records({ first, second }, QStringLiteral("photo"));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0], (EarlierRecords { photosA, first }));
    EXPECT_EQ(found[1], (EarlierRecords { photosB, first }));
    // The table records hold no items but are still found, once per result. The kind alone
    // decides, and its case must match.
    EXPECT_EQ(records({ first, second }, QStringLiteral("table")).size(), 2);
    EXPECT_TRUE(records({ first }, QStringLiteral("Photo")).isEmpty());
    EXPECT_TRUE(records({}, QStringLiteral("photo")).isEmpty());
}

} // namespace orvane
