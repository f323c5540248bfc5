/*
 * Checks which content types count as Markdown and which wider types Markdown then conforms to.
 * The first test settles recognition, by the declared identifier or by the extension inside a
 * dynamic one; the second relies on it, using a dynamic md type to show that it passes as text and
 * a JPEG to show that other types are unaffected.
 */
#include "OrvaneTools/Documents/Markdown.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;
using platform::ContentType;

namespace {

TEST(Markdown, RecognisesDeclaredAndDynamicTypes)
{
    const auto declared = ContentType::withIdentifier(markdownIdentifier);
    ASSERT_TRUE(declared);
    EXPECT_TRUE(isMarkdownContentType(*declared));
    // A type made up for an extension nothing declares: only md and markdown count, in any case.
    for (const char *ending : { "MD", "Markdown" }) {
        const auto dynamic
            = ContentType::withIdentifier(QStringLiteral("dyn.ext.") + QString::fromLatin1(ending));
        ASSERT_TRUE(dynamic);
        EXPECT_TRUE(isMarkdownContentType(*dynamic)) << ending;
    }
    // The extension has to match as a whole: "mdx" begins with "md" and is still refused.
    EXPECT_FALSE(isMarkdownContentType(*ContentType::withIdentifier(QStringLiteral("dyn.ext.mdx"))));
    EXPECT_FALSE(isMarkdownContentType(*ContentType::withIdentifier(QStringLiteral("public.plain-text"))));
}

TEST(Markdown, CountsAsTextOnly)
{
    const auto dynamic = *ContentType::withIdentifier(QStringLiteral("dyn.ext.md"));
    for (const char *text : { "public.utf8-plain-text", "public.plain-text", "public.text", "public.data",
                              "public.item", "public.content" })
        EXPECT_TRUE(conformsTreatingMarkdownAsText(dynamic, QString::fromLatin1(text))) << text;
    // Source code is itself a kind of plain text, narrower than text, so passing as text does not
    // make Markdown pass as this.
    for (const char *other : { "public.image", "public.movie", "public.source-code" })
        EXPECT_FALSE(conformsTreatingMarkdownAsText(dynamic, QString::fromLatin1(other))) << other;
    // Any other type gets exactly the catalogue's answer.
    const auto jpeg = *ContentType::withIdentifier(QStringLiteral("public.jpeg"));
    EXPECT_TRUE(conformsTreatingMarkdownAsText(jpeg, QStringLiteral("public.image")));
    EXPECT_FALSE(conformsTreatingMarkdownAsText(jpeg, QStringLiteral("public.text")));
}

} // namespace
