/*
 * Chooses the words for a report on copied text: noun picks a singular and plural from the types
 * of the files, and sentence fits them to the counts of a finished reading. Types come from names
 * and paths alone; no file is opened here.
 */
#include "OrvaneDesign/Media/CopyTextWords.h"

#include "Platform/ContentTypes.h"
#include "Platform/Paths.h"

#include <algorithm>

namespace orvane::design::copyTextWords {

namespace {

// The type of a URL's path by its name, a local folder being a folder whatever its name; none for a URL
// that names no path.
std::optional<platform::ContentType> copiedType(const QUrl &url)
{
    const QString path = url.isLocalFile() ? platform::urlPath(url) : url.path();
    if (path.isEmpty())
        return std::nullopt;
    return platform::ContentType::forPath(path, url.isLocalFile() && platform::isFolder(path));
}

bool allConform(const QList<QUrl> &urls, const QString &identifier)
{
    // One URL without a type makes the whole answer false, while an empty list makes it true.
    return std::all_of(urls.begin(), urls.end(), [&identifier](const QUrl &url) {
        const std::optional<platform::ContentType> type = copiedType(url);
        return type && type->conformsTo(identifier);
    });
}

} // namespace

Noun noun(const QList<QUrl> &urls)
{
    if (allConform(urls, QStringLiteral("public.image")))
        return { QStringLiteral("image"), QStringLiteral("images") };
    // A picture together with a PDF passes neither test and is called "files".
    if (allConform(urls, QStringLiteral("com.adobe.pdf")))
        return { QStringLiteral("PDF"), QStringLiteral("PDFs") };
    return { QStringLiteral("file"), QStringLiteral("files") };
}

QString sentence(const imageText::Reading &reading, const Noun &noun)
{
    const int withText = reading.filesWithText;
    const int read = reading.filesRead;
    if (withText > 0) {
        if (withText == read && withText == 1)
            return QStringLiteral("Copied the text of the ") + noun.singular;
        if (withText == read)
            return QStringLiteral("Copied the text of %1 %2").arg(withText).arg(noun.plural);
        // The plural follows the files read, not those with text: 1 of 2 gives "1 of 2 images".
        return QStringLiteral("Copied the text of %1 of %2 %3").arg(withText).arg(read).arg(noun.plural);
    }
    if (read == 1)
        return QStringLiteral("No text found in this ") + noun.singular;
    // This also takes a reading of no files, which gives "these 0 images".
    return QStringLiteral("No text found in these %1 %2").arg(read).arg(noun.plural);
}

} // namespace orvane::design::copyTextWords
