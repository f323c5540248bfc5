/*
 * Checks three splitters, for words, lines and items, and the sort that puts longer phrases first.
 * One table drives the splitters and names the failing row; the sort changes its list in place and
 * is checked alone.
 */
#include "OrvaneSpec/Health/TextSplitting.h"

#include <gtest/gtest.h>

TEST(TextSplitting, Pieces)
{
    // The function pointer lets rows for different splitters share one loop; a new splitter needs
    // the same signature to join. Empty pieces are dropped: ",,a,:b:" gives "a" and "b" without
    // the blanks around them.
    const struct {
        const char *name;
        QStringList (*split)(const QString &);
        QString text;
        QStringList pieces;
    } cases[] = {
        { "words",
          orvane::splitWords,
          QStringLiteral("Find *.pdf files, please!"),
          { "Find", "*", "pdf", "files", "please" } },
        { "no words in nothing", orvane::splitWords, QString(), {} },
        { "no words in punctuation", orvane::splitWords, QStringLiteral("?!... -- ;"), {} },
        { "accents stay with their letters",
          orvane::splitWords,
          QStringLiteral("cafe\u0301 na\u00EFve 42\u00BD"),
          { QStringLiteral("cafe\u0301"), QStringLiteral("na\u00EFve"), QStringLiteral("42\u00BD") } },
        { "letters beyond the basic plane",
          orvane::splitWords,
          QStringLiteral("\U0001D400b c"),
          { QStringLiteral("\U0001D400b"), "c" } },
        { "Windows line ends", orvane::splitLines, QStringLiteral("a\r\nb"), { "a", "b" } },
        { "no empty lines", orvane::splitLines, QStringLiteral("\na\n\n\nb\n"), { "a", "b" } },
        { "every line end",
          orvane::splitLines,
          QStringLiteral("a\u2028b\u0085c\u2029d\ve\ff\rg"),
          { "a", "b", "c", "d", "e", "f", "g" } },
        { "tabs are not line ends", orvane::splitLines, QStringLiteral("x\ty"), { "x\ty" } },
        { "items keep their spaces",
          orvane::splitItems,
          QStringLiteral("kind: pdf, size"),
          { "kind", " pdf", " size" } },
        { "empty items dropped", orvane::splitItems, QStringLiteral(",,a,:b:"), { "a", "b" } },
        { "a comma with a mark is no comma",
          orvane::splitItems,
          QStringLiteral("a,\u0301b"),
          { QStringLiteral("a,\u0301b") } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.split(c.text), c.pieces) << c.name;
}

TEST(TextSplitting, PhrasesLongestFirstKeepTheirOrderOtherwise)
{
    // Length is counted in words. "a" and "d" have one word each and must stay in that order, so
    // the sort has to be stable.
    QList<QStringList> phrases = { { "a" }, { "b", "c" }, { "d" }, { "e", "f", "g" } };
    orvane::sortPhrasesLongestFirst(phrases);
    EXPECT_EQ(phrases, QList<QStringList>({ { "e", "f", "g" }, { "b", "c" }, { "a" }, { "d" } }));
}
