// Markdown as text. A Markdown file carries either the declared Markdown type or, where nothing
// declares its extension, a dynamic type made up for the extension; both are recognised here, and
// Markdown counts as text wherever files are sorted, read, selected or handed over, whatever the
// type tree says. Pure functions: any thread.
#pragma once

#include "Platform/ContentTypes.h"

#include <QString>
#include <QStringList>

namespace orvane::tools {

// "net.daringfireball.markdown", compared exactly.
inline const QString markdownIdentifier = QStringLiteral("net.daringfireball.markdown");

// "md", "markdown": the extensions taken as Markdown, lower case.
const QStringList &markdownExtensions();

// The declared Markdown type, or a dynamic type made for the extension md or markdown (any case).
bool isMarkdownContentType(const platform::ContentType &type);

// type conforms to other; a Markdown type also counts as UTF-8 plain text, plain text, text, data,
// item and content.
bool conformsTreatingMarkdownAsText(const platform::ContentType &type, const QString &other);

} // namespace orvane::tools
