/*
 * Pins how a typed request is read without a model. Text is cut into sentences, clauses and words,
 * polite lead-ins are stripped, and the phrase checks run on what remains, so that an order is
 * told apart from a question or a refusal. Further tests pick out the one file a question is
 * about, spot requests to write a message, and separate the first line from the text under it.
 */
#include "OrvaneSpec/Library/RequestWords.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane {

using Clause = RequestWords::Clause;
using Range = RequestWords::Range;

TEST(RequestWords, WordsSplitAtEverythingButLettersAndDigits)
{
    EXPECT_EQ(RequestWords::words(QStringLiteral("Don't e-mail report.pdf to Zoë")),
              QStringList({ "don", "t", "e", "mail", "report", "pdf", "to", "zoë" }));
    // The accent is kept in its decomposed form, while NameWords composes it, so words from the
    // two sides can differ in code points though they look alike.
    EXPECT_EQ(RequestWords::words(QStringLiteral("caf\u0065\u0301s")), QStringList({ "caf\u0065\u0301s" }))
        << "an accent written as a combining mark stays inside its word";
}

TEST(RequestWords, ClausesDropLeadInsAndTellQuestions)
{
    struct Case {
        const char *text;
        QList<Clause> clauses;
    };
    const QStringList deleteOld { "delete", "the", "old", "screenshots" };
    // The flag marks a clause that is not a plain order. "Zip my photos?" gets it, but "Can you
    // zip my photos?" does not, because the stripped lead-in was a polite request. It is set per
    // clause: in the Downloads row the question carries it and the order after the semicolon does
    // not. The dot in 2.5 ends no clause though it parts two words, and a trailing please stays.
    const Case cases[] = {
        { "Please can you delete the old screenshots and then empty the trash?",
          { { deleteOld, false }, { { "empty", "the", "trash" }, false } } },
        { "Zip my photos?", { { { "zip", "my", "photos" }, true } } },
        { "Can you zip my photos?", { { { "zip", "my", "photos" }, false } } },
        { "Don't delete anything", { { { "don", "t", "delete", "anything" }, true } } },
        { "Do not delete the old files", { { { "do", "not", "delete", "the", "old", "files" }, false } } },
        { "ok so just zip it", { { { "zip", "it" }, false } } },
        { "Hey orvane,", { { { "orvane" }, false } } },
        { "What is in Downloads; tidy it up.",
          { { { "what", "is", "in", "downloads" }, true }, { { "tidy", "it", "up" }, false } } },
        { "Version 2.5 please", { { { "version", "2", "5", "please" }, false } } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(RequestWords::clauses(QString::fromUtf8(c.text)), c.clauses) << c.text;
}

TEST(RequestWords, LeadInFlagIsSetOnlyByPhrases)
{
    // Single words such as ok, so and just are stripped without setting the flag. The next case
    // shows that stripping repeats: several lead-ins in a row go until sort is left, and the
    // phrases among them set the flag.
    EXPECT_EQ(RequestWords::strippingLeadIn({ "ok", "so", "just", "zip", "it" }),
              std::make_pair(QStringList { "zip", "it" }, false));
    EXPECT_EQ(RequestWords::strippingLeadIn(
                  { "i", "would", "like", "you", "to", "please", "could", "you", "sort" }),
              std::make_pair(QStringList { "sort" }, true));
    EXPECT_EQ(RequestWords::strippingLeadIn({ "can", "you" }),
              std::make_pair(QStringList { "can", "you" }, false))
        << "a lead-in never takes the last word";
}

TEST(RequestWords, AsksForAPhraseOnlyOutsideQuestionsAndNegations)
{
    struct Case {
        const char *text;
        const char *phrase;
        bool asks;
    };
    // "Do not delete the old files" has no flag on its clause in the test above, so the negation
    // itself has to stop the match here. The never in "Never mind" must not do so, or the order
    // after the comma would be lost.
    const Case cases[] = {
        { "Zip my photos?", "zip", false },
        { "Can you zip my photos?", "zip", true },
        { "Don't delete anything", "delete", false },
        { "Do not delete the old files", "delete", false },
        { "Delete the old files", "delete", true },
        { "Never mind, delete it", "delete", true },
        { "What would you delete? Nothing yet", "delete", false },
        { "please empty the trash", "empty the trash", true },
        { "clean up old screenshots", "old screen*", true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(RequestWords::asks(QString::fromUtf8(c.text), { QString::fromUtf8(c.phrase) }), c.asks)
            << c.text;
}

TEST(RequestWords, MatchesListRangesPhraseByPhraseWithStars)
{
    const QStringList words { "the", "old", "screenshots", "and", "old", "screens" };
    // Ranges are half open: { 1, 3 } covers words 1 and 2. All hits of the first phrase come
    // before those of the second, so { 2, 3 } stands last although it starts before { 4, 6 }, and
    // overlapping hits are all kept.
    EXPECT_EQ(RequestWords::matches({ QStringLiteral("old screen*"), QStringLiteral("screenshots") }, words),
              (QList<Range> { { 1, 3 }, { 4, 6 }, { 2, 3 } }));
    // A lone star stands for exactly one word, so two words give two ranges and not one long one.
    EXPECT_EQ(RequestWords::matches({ QStringLiteral("*") }, { "a", "b" }),
              (QList<Range> { { 0, 1 }, { 1, 2 } }));
    EXPECT_TRUE(RequestWords::matches({ QStringLiteral("a b c") }, { "a", "b" }).isEmpty());
    // A phrase without words matches nothing; otherwise a blank entry would hit every request.
    EXPECT_TRUE(RequestWords::matches({ QStringLiteral("  ") }, { "a" }).isEmpty());
    EXPECT_TRUE(
        RequestWords::mentions(QStringLiteral("Any old Screenshots?"), { QStringLiteral("SCREENSHOT*") }));
}

TEST(RequestWords, FileAskedAbout)
{
    struct Case {
        const char *text;
        std::optional<QString> file;
    };
    // The name comes back as typed, with its capitals, spaces and brackets, but without the
    // closing mark or a leading "the doc" or "the file". Two names, a second line of text, or a
    // name without an extension such as Downloads give nullopt instead of a guess.
    const Case cases[] = {
        { "What's in report.pdf?", QStringLiteral("report.pdf") },
        { "What does the doc plan.docx say?", QStringLiteral("plan.docx") },
        { "What are the contents of budget 2024.xlsx", QStringLiteral("budget 2024.xlsx") },
        { "what\u2019s in a.b", QStringLiteral("a.b") },
        { "Hey Orvane, please tell me what is inside the file Notes (old).txt!",
          QStringLiteral("Notes (old).txt") },
        { "What's in report.pdf and notes.txt?", std::nullopt },
        { "What's in report.pdf?\nThe second line", std::nullopt },
        { "What's in Downloads?", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(RequestWords::fileAskedAbout(QString::fromUtf8(c.text)), c.file) << c.text;
}

TEST(RequestWords, OrdersAMessage)
{
    // What follows the verb decides: "Email Bob" orders a message, while "email me" below does
    // not, and the word message alone is not enough either.
    for (const char *yes : { "Please write an email to Anna", "draft a quick reply", "Email Bob about lunch",
                             "Could you please write up a short note to Sam" })
        EXPECT_TRUE(RequestWords::ordersAMessage(QString::fromUtf8(yes))) << yes;
    for (const char *no : { "email me the report", "message settings", "Send the file to Anna", "" })
        EXPECT_FALSE(RequestWords::ordersAMessage(QString::fromUtf8(no))) << no;
}

TEST(RequestWords, SentenceAndLinesUnderIt)
{
    EXPECT_EQ(RequestWords::sentence(QString()), QString());
    EXPECT_EQ(RequestWords::sentence(QStringLiteral("\r\n\n")), QString());
    // Blank lines before the text are skipped, and trimming covers the em space and the tab as
    // well as plain spaces.
    EXPECT_EQ(RequestWords::sentence(QStringLiteral("\n \u2003Summarise these\t\r\nA")),
              QStringLiteral("Summarise these"));
    EXPECT_TRUE(RequestWords::linesUnder(QStringLiteral("Only one line")).isEmpty());
    EXPECT_TRUE(RequestWords::linesUnder(QStringLiteral("Translate this\n\"\"")).isEmpty());
    // U+2028 ends a line just as a newline does. Quotes come off only when they are the first and
    // last characters, so the indented line keeps both its spaces and its quotes. The line of
    // blanks is dropped, and a lone quote stays because it has no partner. In the check above, an
    // empty pair leaves nothing and so gives no line.
    EXPECT_EQ(RequestWords::linesUnder(QStringLiteral("Translate\r\n\"Guten Tag\"\u2028  \"kept\"\n \t\n\"")),
              QStringList({ "Guten Tag", "  \"kept\"", "\"" }));
}

TEST(RequestWords, SentencesEndAtMarksButNotInsideNumbers)
{
    const QList<RequestWords::Sentence> sentences
        = RequestWords::sentences(QStringLiteral("Is 2.5 enough? Yes. Then go;\n!!  trailing words"));
    // The line break and the gap between the two exclamation marks hold no words and make no
    // sentence, so the trailing words come fourth. Spaces at the start of a sentence are kept, so
    // callers that compare text have to allow for them. Text that runs out without a mark still
    // counts as a sentence.
    ASSERT_EQ(sentences.size(), 4);
    EXPECT_EQ(sentences[0].text, QStringLiteral("Is 2.5 enough"));
    EXPECT_TRUE(sentences[0].endsWithQuestionMark);
    EXPECT_EQ(sentences[1].text, QStringLiteral(" Yes"));
    EXPECT_EQ(sentences[3].text, QStringLiteral("  trailing words"));
    EXPECT_FALSE(sentences[3].endsWithQuestionMark);
}

} // namespace orvane
