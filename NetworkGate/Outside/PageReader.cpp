/*
 * Fetches one address through the broker and reduces the answer to a title and a bounded text.
 * readPage does the work in a fixed order: send, check the status, find the media type, decode,
 * extract, then cut. read wraps it for the PageReading interface and only translates the failure
 * through outsideFailureOf.
 */
#include "NetworkGate/Outside/PageReader.h"

#include "NetworkGate/EgressBroker.h"
#include "NetworkGate/Outside/ReadableText.h"

namespace orvane::gate {

// A SendFailure without an EgressError in it is taken as a cancellation and carries no sentence.
OutsideFailure outsideFailureOf(const SendFailure &failure)
{
    if (const EgressError *error = std::get_if<EgressError>(&failure))
        return OutsideFailure::problem(error->sentence());
    return OutsideFailure::cancelled();
}

PageReader::PageReader(std::shared_ptr<EgressBroker> broker)
    : m_broker(std::move(broker))
{
}

QCoro::Task<Expected<PageText, SendFailure>>
PageReader::readPage(QUrl url, qint64 maximumCharacters, std::optional<QUuid> run, CancellationFlag cancel)
{
    EgressRequest request;
    request.purpose = LedgerEntry::Purpose::page;
    request.url = url;
    request.method = EgressRequest::Method::get;
    request.run = run;
    request.identity = EgressIdentity::browser;
    const SendResult sent = co_await m_broker->send(std::move(request), cancel);
    if (!sent)
        co_return unexpected(sent.error());
    const EgressResponse &answer = *sent;
    if (answer.status < 200 || answer.status > 299)
        co_return unexpected(SendFailure(EgressError(EgressError::Status { answer.status })));

    // Lower-cased once, so the comparisons below ignore case: "Text/HTML; Charset=UTF-8" gives the
    // media type "text/html".
    const QString contentType = answer.headers.value(QStringLiteral("content-type")).toLower();
    const QStringList pieces = contentType.split(u';', Qt::SkipEmptyParts);
    QString mediaType = pieces.isEmpty() ? QString() : pieces.first();
    while (!mediaType.isEmpty() && (mediaType.front() == u' ' || mediaType.front() == u'\t'))
        mediaType.remove(0, 1);
    while (!mediaType.isEmpty() && (mediaType.back() == u' ' || mediaType.back() == u'\t'))
        mediaType.chop(1);
    const QString decoded = decodePage(answer.body, pageCharset(contentType));

    QString title;
    QString text;
    // An answer that declares no type is read as HTML and not refused.
    if (mediaType.isEmpty() || mediaType == u"text/html" || mediaType == u"application/xhtml+xml") {
        const ReadableText page = readableText(decoded);
        title = page.title;
        text = page.text;
    } else if (mediaType.startsWith(u"text/")) {
        text = plainText(decoded);
        // Plain text has no title of its own, so the last part of the path serves, as "notes.txt"
        // for "/docs/notes.txt".
        title = answer.url.fileName();
        if (title.isEmpty() && answer.url.path() == u"/")
            title = QStringLiteral("/");
    } else {
        co_return unexpected(SendFailure(EgressError(
            EgressError::Unreadable { u"The address holds " + mediaType + u", not a page of text." })));
    }
    if (text.isEmpty())
        co_return unexpected(SendFailure(EgressError(EgressError::NoReadableText {})));
    // The host stands in for a page without a title, or for a text whose path ends in a slash,
    // such as "/docs/".
    if (title.isEmpty())
        title = hostOf(answer.url);
    co_return PageText { answer.url.toString(QUrl::FullyEncoded), title, fitText(text, maximumCharacters) };
}

OutsideAnswer<PageText> PageReader::read(QUrl address, qint64 maximumCharacters, std::optional<QUuid> run,
                                         CancellationFlag cancel)
{
    Expected<PageText, SendFailure> page
        = co_await readPage(std::move(address), maximumCharacters, run, cancel);
    if (!page)
        co_return unexpected(outsideFailureOf(page.error()));
    co_return std::move(*page);
}

} // namespace orvane::gate
