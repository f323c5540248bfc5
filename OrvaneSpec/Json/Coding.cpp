/*
 * Holds the non-template part of the JSON coding: failure reporting, the coders of bytes,
 * addresses, identifiers and dates, and the step between JSON text and QJsonValue. A decoder
 * checks the JSON type, parses, and assigns its output only once the checks have passed. Decoders
 * signal failure by returning false; encoders still return a value, so their caller has to ask the
 * Context whether it failed.
 */
#include "OrvaneSpec/Json/Coding.h"

#include "OrvaneCore/ReferenceDate.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace orvane::json {

QString CodingError::sentence() const
{
    const QString verb = writing ? QStringLiteral("written") : QStringLiteral("read");
    if (path.isEmpty())
        return QStringLiteral("The data could not be %1: %2").arg(verb, message);
    // The three texts go in with one arg call, so a "%1" inside the path or message is not taken
    // for a placeholder.
    return QStringLiteral("The data could not be %1 at %2: %3").arg(verb, path, message);
}

bool Context::fail(const QString &message)
{
    // Later failures are dropped, because the first one names the actual cause.
    if (!m_error) {
        QString path;
        for (const QString &segment : std::as_const(m_path)) {
            // List positions attach without a dot: the segments "items", "[2]" and "kind" give
            // "items[2].kind".
            if (!path.isEmpty() && !segment.startsWith(u'['))
                path += u'.';
            path += segment;
        }
        // The path is stored as text now, since the Step objects remove their segments as the
        // callers return.
        m_error = CodingError { m_writing, path, message };
    }
    return false;
}

QString describe(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a Boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        // Undefined, the value of an absent key, leaves the switch for the return below.
        break;
    }
    return QStringLiteral("nothing");
}

bool typeMismatch(Context &c, const char *expected, const QJsonValue &found)
{
    return c.fail(QStringLiteral("Expected %1 but found %2.").arg(QLatin1String(expected), describe(found)));
}

bool Coder<QByteArray>::decode(const QJsonValue &j, QByteArray &out, Context &c)
{
    if (!j.isString())
        return typeMismatch(c, "a string", j);
    // Without the abort option Qt skips characters outside the alphabet, and damaged text would
    // decode to wrong bytes without an error.
    auto decoded
        = QByteArray::fromBase64Encoding(j.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return c.fail(QStringLiteral("The text is not base64."));
    out = std::move(decoded.decoded);
    return true;
}

bool Coder<QUrl>::decode(const QJsonValue &j, QUrl &out, Context &c)
{
    if (!j.isString())
        return typeMismatch(c, "a string", j);
    const QUrl url(j.toString(), QUrl::StrictMode);
    if (!url.isValid() || j.toString().isEmpty())
        return c.fail(QStringLiteral("\"%1\" is not a valid address.").arg(j.toString()));
    out = url;
    return true;
}

bool Coder<QUuid>::decode(const QJsonValue &j, QUuid &out, Context &c)
{
    if (!j.isString())
        return typeMismatch(c, "a string", j);
    const QString text = j.toString();
    const QUuid uuid = QUuid::fromString(text);
    // Only the bare 36-character form, as written. The nil identifier is written like any other, so it
    // reads back too, although the parser answers it as it answers text that is no identifier.
    const bool nil = text == QUuid().toString(QUuid::WithoutBraces);
    // Text in braces also parses, but its 38 characters are turned down here. Lower-case letters
    // are accepted, though writing gives upper case.
    if (text.size() != 36 || (uuid.isNull() && !nil))
        return c.fail(QStringLiteral("\"%1\" is not an identifier.").arg(text));
    out = uuid;
    return true;
}

double Since2001::seconds(const QDateTime &v)
{
    // Half a second into 1 January 2001 UTC gives 0.5; earlier dates give negative numbers.
    return double(v.toMSecsSinceEpoch()) / 1000.0 - double(referenceDateUnixSeconds);
}

QDateTime Since2001::date(double seconds)
{
    // Rounded below rather than cut off, because a fraction such as 0.001 is inexact in a double
    // and could lose a millisecond.
    const double msecs = (seconds + double(referenceDateUnixSeconds)) * 1000.0;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(msecs)), Qt::UTC);
}

QJsonValue Since2001::encode(const QDateTime &v, Context &c)
{
    if (!v.isValid()) {
        c.fail(QStringLiteral("The date is not valid."));
        // Only a placeholder: toJson sees the recorded failure and discards the value.
        return QJsonValue();
    }
    return seconds(v);
}

bool Since2001::decode(const QJsonValue &j, QDateTime &out, Context &c)
{
    if (!j.isDouble())
        return typeMismatch(c, "a number of seconds", j);
    const double s = j.toDouble();
    // Beyond a few million years QDateTime cannot hold the date.
    if (!std::isfinite(s) || std::fabs(s) > 1e14)
        return c.fail(QStringLiteral("%1 seconds is not a date.").arg(s));
    // The limit above keeps the milliseconds near 1e17 at most, which fits a qint64.
    out = date(s);
    return true;
}

QJsonValue Iso8601Millis::encode(const QDateTime &v, Context &c)
{
    if (!v.isValid()) {
        c.fail(QStringLiteral("The date is not valid."));
        return QJsonValue();
    }
    // Converted first so that the text is in UTC: 12:00 at +02:00 is written as 10:00:00.000Z.
    return v.toUTC().toString(Qt::ISODateWithMs);
}

bool Iso8601Millis::decode(const QJsonValue &j, QDateTime &out, Context &c)
{
    if (!j.isString())
        return typeMismatch(c, "a date text", j);
    const QDateTime date = QDateTime::fromString(j.toString(), Qt::ISODateWithMs);
    if (!date.isValid())
        return c.fail(QStringLiteral("\"%1\" is not a date in ISO 8601 form.").arg(j.toString()));
    out = date.toUTC();
    return true;
}

QByteArray writeDocument(const QJsonValue &value, Layout layout)
{
    const auto format = layout == Layout::compact ? QJsonDocument::Compact : QJsonDocument::Indented;
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(format);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(format);
    // A bare value: QJsonDocument writes only arrays and objects at the top.
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // Cuts off the brackets of the one-element list: "[42]" becomes "42".
    QByteArray text = wrapped.mid(1, wrapped.size() - 2);
    // Qt ends indented documents with a newline, so a bare value gets one too.
    if (layout == Layout::pretty)
        text.append('\n');
    return text;
}

Expected<QJsonValue, CodingError> readDocument(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError) {
        if (document.isObject())
            return QJsonValue(document.object());
        return QJsonValue(document.array());
    }
    // A bare top-level value (a number, a string) is valid JSON too.
    QJsonParseError wrappedError;
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + text + "]", &wrappedError);
    // The count matters: "1,2" becomes the valid list "[1,2]" but is not one value, and blank text
    // becomes an empty list.
    if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    // Reports the first parse, whose offset refers to the caller's text; in the wrapped text every
    // byte sits one further on.
    return unexpected(CodingError { false, QString(),
                                    QStringLiteral("The text is not valid JSON (%1 at byte %2).")
                                        .arg(error.errorString())
                                        .arg(error.offset) });
}

} // namespace orvane::json
