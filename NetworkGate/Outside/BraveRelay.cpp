/*
 * Builds the request for a web search relay and turns its JSON replies into results or worded
 * errors. BraveRelay::request joins the relay's address, the install code and a bounded count into
 * an endpoint; results then reads a good reply, and failure words the refusals it recognises. The
 * install code lives in a file which the first request creates if it is absent. Nothing is cached
 * in memory, so each request with an address reads that file again.
 */
#include "NetworkGate/Outside/BraveRelay.h"

#include "NetworkGate/Outside/ReadableText.h"
#include "OrvaneSpec/Json/DamagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace orvane::gate {
namespace {

// Shared by unavailableReason and request, so a missing address is worded the same whether it is
// asked about beforehand or met while searching.
const QString noRelaySentence = QStringLiteral(
    "Orvane doesn't search the web itself. Search in the Web Browser looks it up with your own search "
    "engine. Nothing was sent.");

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// The match is exact: capitals, inner blanks or any other length make the text no code. Blanks and
// line breaks at the ends are trimmed by kept before it asks.
bool InstallCode::isValid(const QString &text)
{
    return text.size() == 32 && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

Expected<std::optional<QString>, QString> InstallCode::kept() const
{
    // Opened without waiting: a FIFO at its name is set aside, and a new code made in its place. A file
    // that cannot be read now is no file without a code: a new code made then would replace the one the
    // relay knows this installation by.
    const Expected<QByteArray, json::FileError> bytes = json::readKeptFile(m_file, 4096);
    if (!bytes) {
        if (json::nameIsFree(bytes.error()))
            return std::optional<QString>();
        return unexpected(QStringLiteral("The file could not be read (%1).").arg(bytes.error().reason));
    }
    const QString code = QString::fromUtf8(*bytes).trimmed();
    // Text that is not a valid code, an empty file included, is reported as no code and not as a
    // failure, which lets value replace it.
    return isValid(code) ? std::optional(code) : std::nullopt;
}

// Folds a failure of kept into the empty answer and writes nothing, so asking for the code here
// does not create one.
std::optional<QString> InstallCode::read() const
{
    const Expected<std::optional<QString>, QString> code = kept();
    return code ? *code : std::nullopt;
}

// A new code is written in full to a temporary file and then takes the final name in one step, so
// a reader never meets half a code. A writer that finds a valid code already under the name drops
// its own and returns that one.
Expected<QString, QString> InstallCode::value() const
{
    const Expected<std::optional<QString>, QString> stored = kept();
    if (!stored)
        return unexpected(stored.error());
    if (*stored)
        return **stored;
    const QFileInfo info(m_file);
    if (!QDir().mkpath(info.absolutePath()))
        return unexpected(QStringLiteral("The folder %1 could not be made.").arg(info.absolutePath()));

    // Four 32-bit words give the 16 bytes that toHex writes as 32 lower-case characters, the form
    // isValid demands.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QString code = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), 16).toHex());

    // It must be in the same folder, since neither a hard link nor a rename works across file
    // systems. The UUID keeps writers running at once out of each other's temporary files.
    const QString temporary = info.absolutePath() + u"/." + info.fileName() + u'.'
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    {
        // NewOnly refuses a file that already exists, and the end of this block closes the file
        // before it is linked.
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(code.toUtf8()) != 32
            || !file.flush()) {
            const QString why = file.errorString();
            file.remove();
            return unexpected(why);
        }
        // Set before the link, so that the final name never shows a file still waiting for its
        // permissions.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(info.absoluteFilePath());
    // A hard link never replaces a file, so of two writers only one code takes the name.
    if (::link(from.constData(), to.constData()) == 0) {
        QFile::remove(temporary);
        return code;
    }
    // Saved at once, because the calls that follow may change errno.
    const int error = errno;
    if (error == EEXIST) {
        // The name is taken, either by another writer since the first look or by a file without a
        // code, so it is read again. A valid code there wins, and a file that cannot be read is
        // left as it is.
        const Expected<std::optional<QString>, QString> other = kept();
        if (!other || *other) {
            QFile::remove(temporary);
            if (!other)
                return unexpected(other.error());
            return **other;
        }
        // The name holds no valid code: this one replaces it.
        if (::rename(from.constData(), to.constData()) == 0)
            return code;
    }
    QFile::remove(temporary);
    return unexpected(QStringLiteral("The file could not be written (%1).").arg(systemError(error)));
}

BraveRelay::BraveRelay(std::optional<QUrl> address, InstallCode installCode)
    : m_address(std::move(address))
    , m_installCode(std::move(installCode))
{
}

std::optional<QString> BraveRelay::unavailableReason() const
{
    return m_address ? std::nullopt : std::optional(noRelaySentence);
}

Expected<SearchEndpoint, EgressError> BraveRelay::request(qint64 count) const
{
    // Tested before the install code is asked for, so that no code file is made while there is no
    // relay to send it to.
    if (!m_address)
        return unexpected(EgressError(EgressError::NotSetUp { noRelaySentence }));
    const Expected<QString, QString> code = m_installCode.value();
    if (!code)
        return unexpected(EgressError(EgressError::NotSetUp {
            u"Orvane could not keep its install code, which the web search relay needs: " + code.error()
            + u" Nothing was sent." }));
    SearchEndpoint endpoint;
    endpoint.url = *m_address;
    endpoint.method = SearchEndpoint::Method::post;
    endpoint.encoding = SearchEndpoint::Encoding::json;
    // Only the name of the field is set; the search words themselves are not known here.
    endpoint.queryParameter = QStringLiteral("q");
    // The count is held to 1 to 20: 0 is sent as 1, and 50 as 20.
    endpoint.parameters = { { QStringLiteral("install"), *code },
                            { QStringLiteral("count"), QString::number(std::clamp<qint64>(count, 1, 20)) } };
    endpoint.headers = { { QStringLiteral("Accept"), QStringLiteral("application/json") } };
    endpoint.identity = EgressIdentity::orvane;
    return endpoint;
}

Expected<QList<WebResult>, EgressError> BraveRelay::results(const QByteArray &body, qint64 count) const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject() || !document.object().value(u"results").isArray())
        return unexpected(EgressError(EgressError::Unreadable {
            QStringLiteral("The web search relay did not answer with search results.") }));
    QList<WebResult> found;
    // A negative count becomes 0 and gives an empty list.
    const qint64 wanted = std::max<qint64>(count, 0);
    for (const QJsonValue &element : document.object().value(u"results").toArray()) {
        if (qint64(found.size()) >= wanted)
            break;
        const QJsonObject result = element.toObject();
        // An unusable entry is passed over without counting towards the wanted number, so later
        // entries can still fill the list.
        if (!element.isObject() || !result.value(u"title").isString() || !result.value(u"url").isString())
            continue;
        const QString title = cleanLine(result.value(u"title").toString());
        const QString address = result.value(u"url").toString();
        const QUrl url(address, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (title.isEmpty() || !url.isValid() || url.host().isEmpty()
            || (scheme != u"http" && scheme != u"https"))
            continue;
        // The address is kept as the relay wrote it, not as QUrl would rewrite it. A missing
        // snippet reads as empty text and does not cost the entry its place.
        found.append(WebResult { title, address, cleanLine(result.value(u"snippet").toString()) });
    }
    return found;
}

std::optional<QString> BraveRelay::resetDay(const QString &text)
{
    static const char *const months[]
        = { "January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December" };
    // Pieces that are not whole numbers are dropped, so "2026-08-01T00:00" leaves only 2026 and 8
    // and fails the test for three numbers.
    QList<qint64> numbers;
    for (const QString &piece : text.split(u'-', Qt::SkipEmptyParts)) {
        bool whole = false;
        const qint64 number = piece.toLongLong(&whole, 10);
        if (whole)
            numbers.append(number);
    }
    // The month's range is tested before it serves as an index: 8 picks months[7], "August".
    if (numbers.size() != 3 || numbers[1] < 1 || numbers[1] > 12 || numbers[2] < 1 || numbers[2] > 31)
        return std::nullopt;
    return QString::number(numbers[2]) + u' ' + QString::fromLatin1(months[numbers[1] - 1]);
}

QString BraveRelay::notReady()
{
    return QStringLiteral("Orvane's web search isn't ready yet. Your words reached Orvane's relay, and "
                          "nothing was sent on to Brave.");
}

// With status 429, a limit of 1000 and a reset of "2026-08-01", the wording is "Orvane has used
// all 1000 of this month's searches of the open web on this computer. They start again on 1
// August. Nothing was sent to Brave."
std::optional<EgressError> BraveRelay::failure(qint64 status, const QByteArray &body) const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonObject refusal = document.object();
    if (!document.isObject() || !refusal.value(u"error").isString())
        return std::nullopt;
    const QString error = refusal.value(u"error").toString();
    if (status == 429 && error == u"limit") {
        QString sentence = QStringLiteral("Orvane has used ");
        // A limit that is absent or not a number only leaves out the "all 1000 of" part.
        if (refusal.value(u"limit").isDouble()) {
            // A count of searches is a whole number from 1 up to the largest a double holds exactly; any
            // other number (1e30 would not even fit the integer it is shown as) makes the answer malformed.
            constexpr double largestCount = 9'007'199'254'740'992.0; // 2^53
            const double limit = refusal.value(u"limit").toDouble();
            if (!std::isfinite(limit) || limit < 1 || limit > largestCount || limit != std::floor(limit))
                return std::nullopt;
            sentence += QStringLiteral("all %1 of ").arg(qint64(limit));
        }
        sentence += QStringLiteral("this month's searches of the open web on this computer.");
        // A reset day that is absent or unreadable falls back to "next month" and does not discard
        // the refusal.
        const std::optional<QString> day = refusal.value(u"resets").isString()
            ? resetDay(refusal.value(u"resets").toString())
            : std::nullopt;
        sentence
            += day ? u" They start again on " + *day + u'.' : QStringLiteral(" They start again next month.");
        return EgressError(EgressError::LimitReached { sentence + u" Nothing was sent to Brave." });
    }
    // Status and error word must both match, here as for the limit; either one alone gives no
    // error.
    if (status == 503 && error == u"not_configured")
        return EgressError(EgressError::NotSetUp { notReady() });
    return std::nullopt;
}

} // namespace orvane::gate
