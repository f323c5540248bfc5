#include "OrvaneSpec/Tools/ShownNames.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(ShownNames, DirectionControlsAreReplaced)
{
    EXPECT_EQ(shownNames::safe(QStringLiteral("invoice\u202Efdp.exe")),
              QStringLiteral("invoice\uFFFDfdp.exe"));
    EXPECT_EQ(shownNames::safe(QStringLiteral("\u2066a\u2069")), QStringLiteral("\uFFFDa\uFFFD"));
    EXPECT_EQ(shownNames::safe(QStringLiteral("résumé.pdf")), QStringLiteral("résumé.pdf"));
    EXPECT_EQ(shownNames::safe(QString()), QString());
}

TEST(Slips, SmallTypingSlips)
{
    const struct {
        const char *known;
        const char *typed;
        bool matches;
    } cases[] = {
        { "receipt", "reciept", true }, // one exchange, allowance 1
        { "cat", "cta", true }, // neighbours exchanged in a short word
        { "cat", "cut", false },
        { "file", "files", true }, // four letters and one more
        { "files", "file", true },
        { "apple", "pple", false }, // first letters differ and are not exchanged
        { "Invoice", "INVOICE", true },
        { "documents", "documnts", true },
        { "documents", "dcuments", true }, // allowance 2 for long words
        { "documents", "docs", false }, // lengths too far apart
        { "a", "b", false },
        { "photo", "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(slips::matches(QString::fromUtf8(c.known), QString::fromUtf8(c.typed)), c.matches)
            << c.known << " / " << c.typed;
    EXPECT_EQ(slips::distance(QStringLiteral("abcdef"), QStringLiteral("ab")), 4);
    EXPECT_EQ(slips::distance(QString(), QStringLiteral("abc")), 3);
    EXPECT_EQ(slips::distance(QStringLiteral("ab"), QStringLiteral("ba")), 1);
    // Characters, not code units: an emoji and a decomposed é are one character each.
    EXPECT_EQ(slips::distance(QStringLiteral("😀a"), QStringLiteral("a")), 1);
    EXPECT_EQ(slips::distance(QStringLiteral("e\u0301"), QStringLiteral("x")), 1);
}
