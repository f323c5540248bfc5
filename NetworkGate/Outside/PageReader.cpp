#include "NetworkGate/Outside/PageReader.h"

#include "NetworkGate/EgressBroker.h"
#include "NetworkGate/Outside/ReadableText.h"

#include <QRegularExpression>

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

namespace orvane::gate {
namespace {

// The body decoded strictly in the named character set; none when a byte does not decode.
std::optional<QString> decodeStrictly(const QByteArray &body, const char *name)
{
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(name, &error), &ucnv_close);
    if (U_FAILURE(error))
        return std::nullopt;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error))
        return std::nullopt;
    QString text(body.size() * 2 + 2, Qt::Uninitialized);
    const int32_t length
        = ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()), int32_t(text.size()),
                        body.constData(), int32_t(body.size()), &error);
    if (U_FAILURE(error))
        return std::nullopt;
    text.truncate(length);
    return text;
}

bool whiteSpace(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE);
}

char32_t firstCodePoint(const QString &text, qsizetype from)
{
    return text.size() > from ? QStringView(text).mid(from).toUcs4().value(0) : 0;
}

// The starts of the boundaries of the given kind in text, its end included.
QList<qsizetype> boundaries(const QString &text, bool sentences)
{
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        sentences ? icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), error)
                  : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), error));
    QList<qsizetype> found;
    if (U_FAILURE(error) || !iterator) {
        for (qsizetype i = 0; i <= text.size(); ++i)
            found.append(i);
        return found;
    }
    const icu::UnicodeString unicode(false, reinterpret_cast<const UChar *>(text.utf16()),
                                     int32_t(text.size()));
    iterator->setText(unicode);
    for (int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next())
        found.append(at);
    return found;
}

QString trimmedWhiteSpace(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    qsizetype start = 0;
    qsizetype end = codePoints.size();
    while (start < end && whiteSpace(codePoints[start]))
        ++start;
    while (end > start && whiteSpace(codePoints[end - 1]))
        --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()) + start, end - start);
}

} // namespace

std::optional<QString> pageCharset(const QString &contentType)
{
    static const QRegularExpression pattern(QStringLiteral(R"(charset\s*=\s*"?([^\s;"]+))"));
    const QRegularExpressionMatch match = pattern.match(contentType.toLower());
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

std::optional<QString> metaCharset(const QByteArray &body)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(<meta[^>]*charset\s*=\s*["']?([A-Za-z0-9_.:\-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(body.left(2048)));
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

QString decodePage(const QByteArray &body, const std::optional<QString> &headerCharset)
{
    const std::optional<QString> name = headerCharset ? headerCharset : metaCharset(body);
    if (name) {
        UErrorCode error = U_ZERO_ERROR;
        const QByteArray latin = name->toLatin1();
        // Only names that ICU knows as IANA names count.
        const char *canonical = ucnv_getCanonicalName(latin.constData(), "IANA", &error);
        if (U_SUCCESS(error) && canonical) {
            if (std::optional<QString> text = decodeStrictly(body, canonical))
                return *text;
            if (QString::fromLatin1(canonical).compare(u"UTF-8", Qt::CaseInsensitive) == 0)
                return QString::fromUtf8(body);
        }
    }
    if (body.startsWith("\xFE\xFF") || body.startsWith("\xFF\xFE")) {
        if (std::optional<QString> text = decodeStrictly(body, "UTF-16"))
            return *text;
    }
    if (std::optional<QString> text = decodeStrictly(body, "UTF-8"))
        return *text;
    if (std::optional<QString> text = decodeStrictly(body, "windows-1252"))
        return *text;
    return QString::fromUtf8(body);
}

QString fitText(const QString &text, qint64 limit)
{
    if (limit < 1)
        return QString();
    const QList<qsizetype> characters = boundaries(text, false); // starts, and the end
    if (characters.size() - 1 <= limit)
        return text;
    const qsizetype headEnd = characters[limit];
    const char32_t last = firstCodePoint(text, characters[limit - 1]);
    const char32_t next = firstCodePoint(text, headEnd);
    bool good = isLineEnd(last) || isLineEnd(next);
    if (!good && (whiteSpace(last) || whiteSpace(next))) {
        for (qsizetype i = limit - 1; i >= 0; --i) {
            if (whiteSpace(firstCodePoint(text, characters[i])))
                continue;
            const QStringView character
                = QStringView(text).mid(characters[i], characters[i + 1] - characters[i]);
            good = character.size() == 1 && QStringView(u".!?。！？…").contains(character[0]);
            break;
        }
    }
    qsizetype end = headEnd;
    if (!good) {
        const QString head = text.left(headEnd);
        const QList<qsizetype> sentences = boundaries(head, true);
        // Boundaries hold the start of each sentence and the end: two or more sentences when the
        // last start is inside the head.
        const qsizetype lastStart = sentences.size() >= 2 ? sentences[sentences.size() - 2] : 0;
        if (lastStart > 0) {
            end = lastStart;
        } else {
            end = headEnd;
            for (qsizetype i = limit - 1; i > 0; --i) {
                if (whiteSpace(firstCodePoint(text, characters[i]))) {
                    end = characters[i];
                    break;
                }
            }
        }
    }
    return trimmedWhiteSpace(text.left(end));
}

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

QCoro::Task<Expected<PageText, SendFailure>> PageReader::readPage(QUrl url, qint64 maximumCharacters,
                                                                  std::optional<QUuid> run)
{
    EgressRequest request;
    request.purpose = LedgerEntry::Purpose::page;
    request.url = url;
    request.method = EgressRequest::Method::get;
    request.run = run;
    request.identity = EgressIdentity::browser;
    const SendResult sent = co_await m_broker->send(std::move(request));
    if (!sent)
        co_return unexpected(sent.error());
    const EgressResponse &answer = *sent;
    if (answer.status < 200 || answer.status > 299)
        co_return unexpected(SendFailure(EgressError(EgressError::Status { answer.status })));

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
    if (mediaType.isEmpty() || mediaType == u"text/html" || mediaType == u"application/xhtml+xml") {
        const ReadableText page = readableText(decoded);
        title = page.title;
        text = page.text;
    } else if (mediaType.startsWith(u"text/")) {
        text = plainText(decoded);
        title = answer.url.fileName();
        if (title.isEmpty() && answer.url.path() == u"/")
            title = QStringLiteral("/");
    } else {
        co_return unexpected(SendFailure(EgressError(
            EgressError::Unreadable { u"The address holds " + mediaType + u", not a page of text." })));
    }
    if (text.isEmpty())
        co_return unexpected(SendFailure(EgressError(EgressError::NoReadableText {})));
    if (title.isEmpty())
        title = hostOf(answer.url);
    co_return PageText { answer.url.toString(QUrl::FullyEncoded), title, fitText(text, maximumCharacters) };
}

OutsideAnswer<PageText> PageReader::read(QUrl address, qint64 maximumCharacters, std::optional<QUuid> run)
{
    Expected<PageText, SendFailure> page = co_await readPage(std::move(address), maximumCharacters, run);
    if (!page)
        co_return unexpected(outsideFailureOf(page.error()));
    co_return std::move(*page);
}

} // namespace orvane::gate
