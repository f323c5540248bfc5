#include "OrvaneDesign/Media/ImageText.h"

#include "OrvaneDesign/Files/PictureText.h"
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/ContentTypes.h"
#include "Platform/OnThisMachine.h"
#include "Platform/Paths.h"

namespace orvane::design::imageText {

namespace {

// A scanned PDF has up to ten pages recognised, each drawn at 150 pixels an inch.
constexpr std::chrono::milliseconds readingTimeLimit { 120'000 };

bool isPdfType(const QString &typeIdentifier)
{
    const auto type = platform::ContentType::withIdentifier(typeIdentifier);
    return type && type->conformsTo(QStringLiteral("com.adobe.pdf"));
}

} // namespace

bool canRead(const QString &typeIdentifier)
{
    return PictureText::isReadFor(typeIdentifier) || isPdfType(typeIdentifier);
}

bool canRead(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    const QString path = platform::urlPath(url);
    // A pipe, socket or device is no picture or PDF, whatever its name says.
    return !path.isEmpty() && !platform::isSpecialFile(path)
        && canRead(platform::ContentType::forPath(path, platform::isFolder(path)).identifier());
}

Reading read(const QList<QUrl> &urls, const Reader &reader)
{
    QStringList texts;
    Reading reading;
    for (const QUrl &url : urls) {
        if (!canRead(url))
            continue;
        const QString path = platform::urlPath(url);
        // Files kept elsewhere are never opened: they are not counted either.
        if (!platform::isOnThisMachine(path))
            continue;
        ++reading.filesRead;
        const QString found = reader(path).value_or(QString()).trimmed();
        if (!found.isEmpty())
            texts.append(found);
    }
    reading.text = texts.join(QStringLiteral("\n\n"));
    reading.filesWithText = int(texts.size());
    return reading;
}

QFuture<Reading> read(const QList<QUrl> &urls)
{
    return offload(Quality::userInitiated,
                   [urls] { return read(urls, [](const QString &path) { return text(path); }); });
}

std::optional<QString> text(const QString &path, const CancellationFlag &cancel)
{
    return text(path, ThumbnailMaker::Options::forHome().helper, readingTimeLimit, cancel);
}

std::optional<QString> text(const QString &path, const QString &helper, std::chrono::milliseconds timeLimit,
                            const CancellationFlag &cancel)
{
    if (path.isEmpty() || platform::isFolder(path) || !platform::isOnThisMachine(path))
        return std::nullopt;
    ThumbnailMaker::Options options;
    options.helper = helper;
    options.timeLimit = timeLimit;
    const ThumbnailMaker::HelperRun run
        = ThumbnailMaker::runProgram(options, { QStringLiteral("--read-text"), path }, QByteArray(), cancel);
    if (run.end != ThumbnailMaker::HelperRun::End::finished)
        return std::nullopt;
    // The helper answers the text itself in UTF-8: a document's text can run to megabytes, and wrapping
    // it in JSON cost more than the helper's start.
    return QString::fromUtf8(run.output);
}

} // namespace orvane::design::imageText
