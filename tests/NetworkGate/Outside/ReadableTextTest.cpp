/*
 * Checks the reduction of HTML to a title and plain paragraphs, from whole pages down to the parts
 * it rests on. The page table feeds broken markup, hidden elements and character references
 * through readableText and compares both results. The scanner test then reads single tokens in
 * sequence, and the last test covers the clean-up of one line and of text with several lines.
 */
#include "NetworkGate/Outside/ReadableText.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane::gate;

namespace {

struct ReadableCase {
    const char *name;
    const char *html;
    const char *title;
    const char *text;
};

} // namespace

TEST(ReadableText, PagesToParagraphs)
{
    // Unclosed comments, scripts and quoted values swallow what follows them, so nothing from
    // inside leaks into the text. References are decoded once: "&amp;amp;" gives "&amp;", and
    // number 150 is read as windows-1252 byte 0x96, an en dash. A hidden img must not open a
    // skipped region, as no end tag would ever close it. The first title wins, and without one the
    // first h1 serves while also staying in the text. The literal before "c" is split because c is
    // a hex digit and would join the \xAD escape.
    const ReadableCase cases[] = {
        { "comment never closed", "<p>One</p><!-- open <p>Two</p>", "", "One" },
        { "text after a comment", "<p>A</p><!-- x --><p>B</p>", "", "A\nB" },
        { "script holding an end tag", "<p>A</p><script>var s = '</div>';</SCRIPT ><p>B</p>", "", "A\nB" },
        { "script end needs its name", "<script>x</scripts>y</script><p>B</p>", "", "B" },
        { "tag cut by the end", "<p>A</p><a href=\"x", "", "A" },
        { "quoted value never closed", "<p>A</p><a title=\"x>gone</a><p>B</p>", "", "A" },
        { "end tag without >", "<p>A</p><div>B</div", "", "A\nB" },
        { "< before a space", "<p>a < b and 3<4</p>", "", "a < b and 3<4" },
        { "references once", "<p>&amp;amp; &copy &#x41;&#65; &bogus; &amp</p>", "",
          "&amp; &copy AA &bogus; &amp" },
        { "zero and surrogate", "<p>&#0;&#xD800;</p>", "", "\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "windows-1252 range", "<p>&#150;</p>", "", "\xE2\x80\x93" },
        { "semicolon out of reach", "<p>&abcdefghij;</p>", "", "&abcdefghij;" },
        { "hidden attribute", "<p>A</p><div hidden><p>B</p></div><p>C</p>", "", "A\nC" },
        { "display none important", "<div style=\"DISPLAY : None !IMPORTANT\">B</div><p>C</p>", "", "C" },
        { "opacity zero", "<div style=\"opacity:0.0\">B</div><p>C</p>", "", "C" },
        { "font size zero", "<span style=\"font-size: 0px\">B</span>C", "", "C" },
        { "opacity half shown", "<div style=\"opacity: .5\">B</div>", "", "B" },
        { "small font shown", "<div style=\"font-size:0.1em\">B</div>", "", "B" },
        { "page header left out", "<header>Menu</header><p>Body</p>", "", "Body" },
        { "article header read", "<article><header>Byline</header><p>Body</p></article>", "",
          "Byline\nBody" },
        { "nested nav", "<nav><nav>a</nav>b</nav><p>C</p>", "", "C" },
        { "hidden void element", "<img hidden><p>C</p>", "", "C" },
        { "role banner", "<div role=\"Banner\">Top</div><p>C</p>", "", "C" },
        { "table row", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "", "a b\nc" },
        { "preformatted lines", "<pre>one\n\n  two\r\nthree</pre>", "", "one\ntwo\nthree" },
        { "two titles", "<title>First</title><title>Second</title><p>x</p>", "First", "Second\nx" },
        { "heading as title", "<h1>Main <em>topic</em></h1><p>x</p>", "Main topic", "Main topic\nx" },
        { "heading with a break", "<h1>Top<br>line</h1><h1>Later</h1>", "Top line", "Top\nline\nLater" },
        { "spaces in a paragraph",
          "<p>a\xC2\xA0\t\nb\xC2\xAD"
          "c</p>",
          "", "a bc" },
        { "blank lines between", "<p>A</p>\n\n\n<div>\n<p>B</p></div>", "", "A\nB" },
        { "first attribute wins", "<div style=\"color:red\" style=\"display:none\">A</div>", "", "A" },
        { "attribute without =", "<div data-x hidden>A</div><p>B</p>", "", "B" },
        { "scripts only", "<script>document.write('x')</script>", "", "" },
    };
    for (const ReadableCase &c : cases) {
        const ReadableText page = readableText(QString::fromUtf8(c.html));
        EXPECT_EQ(page.title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(page.text, QString::fromUtf8(c.text)) << c.name;
    }
}

TEST(ReadableText, ScannerTokens)
{
    HTMLScanner scanner(QByteArray("<A HREF='x&amp;y' Data-X=1/2 flag>t</a >"));
    const auto start = scanner.next();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->kind, HTMLToken::Kind::startTag);
    EXPECT_EQ(start->name, QStringLiteral("a"));
    // Names are lowered and values are not. References inside values are decoded, an unquoted
    // value may contain a slash, and an attribute without a value maps to an empty string.
    EXPECT_EQ(start->attributes,
              (QMap<QString, QString> { { "href", "x&y" }, { "data-x", "1/2" }, { "flag", "" } }));
    // Each call to next() consumes a token, so these lines depend on their order: the text, the
    // end tag, then an empty result at the end of input.
    EXPECT_EQ(scanner.next()->text, QStringLiteral("t"));
    EXPECT_EQ(scanner.next()->name, QStringLiteral("a"));
    EXPECT_FALSE(scanner.next());
}

TEST(ReadableText, CleanLineAndPlainText)
{
    struct Case {
        const char16_t *text;
        const char16_t *line;
    };
    // A zero-width space separates words as a blank does, while soft hyphens, control characters
    // and the byte order mark vanish without leaving a gap. When a control character between two
    // blanks goes, those blanks still shrink to one. U+E0041 takes two UTF-16 units, so it has to
    // be recognised as a pair.
    const Case cases[] = {
        { u"  a \u00A0\u2003 b\t", u"a b" }, { u"a\u200Bb", u"a b" },    { u"co\u00ADop", u"coop" },
        { u"a \u0001 b", u"a b" },           { u"a\u0001b", u"ab" },     { u"\uFEFFtitle", u"title" },
        { u"flag\U000E0041", u"flag" },      { u"\u0085x\u2028", u"x" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(cleanLine(QString::fromUtf16(c.text)), QString::fromUtf16(c.line));
    // Unlike cleanLine, this keeps line breaks: each line is trimmed, empty ones are dropped and
    // U+2029 counts as a break.
    EXPECT_EQ(plainText(QStringLiteral("one\r\n\r\n  two  \n\u2029three")),
              QStringLiteral("one\ntwo\nthree"));
}
