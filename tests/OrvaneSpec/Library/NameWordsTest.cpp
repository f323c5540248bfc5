/*
 * Pins how names and phrases are cut into comparable words and then matched. The words are
 * lower-cased and made singular, a name may first lose its extension, and the two matching tests
 * build on that: one looks for the phrase inside a name, the other for its words in whatever
 * order. The boolean passed with a name decides whether the extension counts as a word.
 */
#include "OrvaneSpec/Library/NameWords.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane {

TEST(NameWords, WordsAreComposedLowerCaseAndSingular)
{
    EXPECT_EQ(NameWords::words(QStringLiteral("Tax-Returns_2023.PDF")),
              QStringList({ "tax", "return", "2023", "pdf" }));
    EXPECT_TRUE(NameWords::words(QString()).isEmpty());
    // A decomposed accent is composed first, so both spellings give the same word.
    EXPECT_EQ(NameWords::words(QStringLiteral("Cafe\u0301 menu")),
              NameWords::words(QStringLiteral("Caf\u00E9 menu")));
    // A no-break space parts words like a plain one, and digits of another script stay as written
    // instead of becoming 32.
    EXPECT_EQ(NameWords::words(QStringLiteral("Rechnung\u00A0٣٢")), QStringList({ "rechnung", "٣٢" }));
}

TEST(NameWords, Singular)
{
    // The ending ies turns into y in parties but not in the short word ties, and a final s stays
    // on class, as and ss.
    const std::pair<const char *, const char *> cases[] = {
        { "parties", "party" }, { "ties", "tie" }, { "files", "file" },  { "class", "class" },
        { "as", "as" },         { "ss", "ss" },    { "photo", "photo" },
    };
    for (const auto &[word, singular] : cases)
        EXPECT_EQ(NameWords::singular(QString::fromLatin1(word)), QString::fromLatin1(singular)) << word;
}

TEST(NameWords, NameWordsDropAFilesExtensionOnly)
{
    EXPECT_EQ(NameWords::nameWords(QStringLiteral("report.final.pdf"), false),
              QStringList({ "report", "final" }));
    EXPECT_EQ(NameWords::nameWords(QStringLiteral("report.final.pdf"), true),
              QStringList({ "report", "final", "pdf" }));
    // With nothing before the dot, pdf is the name itself, so it survives even when extensions are
    // dropped.
    EXPECT_EQ(NameWords::nameWords(QStringLiteral(".pdf"), false), QStringList({ "pdf" }));
}

TEST(NameWords, Holds)
{
    struct Case {
        const char *phrase;
        const char *name;
        bool holds;
    };
    // TaxReturn is one word, taxreturn, since capitals do not split a name; the phrase reaches it
    // by joining tax and return.
    const Case cases[] = {
        { "invoice", "inv_0042.pdf", true }, // abbreviation
        { "receipts", "RCPT-march.png", true }, // the phrase word becomes receipt
        { "invoice", "invoice-march.pdf", true }, // the full word still counts
        { "tax return", "TaxReturn.pdf", true }, // joined words
        { "tax return", "my tax return 2023.pdf", true }, // run of words
        { "return tax", "my tax return 2023.pdf", false },
        { "ab", "a b.txt", false }, // the joined phrase is shorter than 3
        { "abcde", "a b c d e.txt", false }, // joining stops at 4 words
        { "abcd", "x a b c d.txt", true },
        { "pdf", "report.pdf", false }, // the extension is no word of a file's name
        { "", "report.pdf", false },
        { "report", ".pdf", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(NameWords::holds(QString::fromUtf8(c.phrase), QString::fromUtf8(c.name), false), c.holds)
            << c.phrase << " in " << c.name;
}

TEST(NameWords, HoldsEvery)
{
    EXPECT_TRUE(NameWords::holdsEvery(QStringLiteral("return tax"), QStringLiteral("tax return.pdf"), false));
    // One word is refused although the name holds it, and so is "my tax" on the next line, where
    // both words are present.
    EXPECT_FALSE(NameWords::holdsEvery(QStringLiteral("tax"), QStringLiteral("tax return.pdf"), false));
    EXPECT_FALSE(NameWords::holdsEvery(QStringLiteral("my tax"), QStringLiteral("my tax.pdf"), false));
    EXPECT_FALSE(NameWords::holdsEvery(QStringLiteral("tax pdf"), QStringLiteral("tax return.pdf"), false));
    EXPECT_TRUE(NameWords::holdsEvery(QStringLiteral("tax pdf"), QStringLiteral("tax return.pdf"), true));
}

} // namespace orvane
