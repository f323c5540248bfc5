/*
 * Decides whether a content type is Markdown and lets such a type stand in for the plain-text
 * types; conformsTreatingMarkdownAsText asks the type tree first and falls back on
 * isMarkdownContentType.
 */
#include "OrvaneTools/Documents/Markdown.h"

#include <algorithm>

namespace orvane::tools {

const QStringList &markdownExtensions()
{
    static const QStringList extensions { QStringLiteral("md"), QStringLiteral("markdown") };
    return extensions;
}

bool isMarkdownContentType(const platform::ContentType &type)
{
    if (type.identifier() == markdownIdentifier)
        return true;
    // A declared type with another identifier is not Markdown even if it lists md among its
    // extensions; extensions settle the matter for undeclared types only.
    if (type.isDeclared())
        return false;
    const QStringList extensions = type.extensions();
    return std::any_of(extensions.cbegin(), extensions.cend(), [](const QString &extension) {
        return markdownExtensions().contains(extension.toLower());
    });
}

bool conformsTreatingMarkdownAsText(const platform::ContentType &type, const QString &other)
{
    if (type.conformsTo(other))
        return true;
    if (!isMarkdownContentType(type))
        return false;
    // This fixed list answers in place of the type tree: "public.text" matches, "public.image"
    // does not.
    static const QStringList textTypes { QStringLiteral("public.utf8-plain-text"),
                                         QStringLiteral("public.plain-text"),
                                         QStringLiteral("public.text"),
                                         QStringLiteral("public.data"),
                                         QStringLiteral("public.item"),
                                         QStringLiteral("public.content") };
    return textTypes.contains(other);
}

} // namespace orvane::tools
