#include "OrvaneTools/Documents/MailDraft.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneTools/Documents/TextEncodings.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

namespace orvane::tools::mailDraft {

namespace {

using Headers = QHash<QString, QString>;

QString utf8(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimmedBlanks(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from).toString();
}

int hexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// Two characters that read as a hexadecimal byte; -1 otherwise.
int hexByte(QStringView text, qsizetype at)
{
    if (at + 1 >= text.size())
        return -1;
    const int high = hexValue(text[at]);
    const int low = hexValue(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Every character's own UTF-8 bytes, except where `escape` at a position takes over.
QByteArray escapedBytes(QStringView text, QChar marker)
{
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == marker) {
            const int value = hexByte(text, at + 1);
            if (value >= 0) {
                bytes.append(char(value));
                at += 2;
                continue;
            }
        }
        // A surrogate pair is written whole.
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        bytes.append(text.mid(at, length).toUtf8());
        at += length - 1;
    }
    return bytes;
}

QString quotedPrintable(QString text)
{
    text.replace(QLatin1String("=\n"), QString());
    return utf8(escapedBytes(text, QLatin1Char('=')));
}

std::optional<QByteArray> strictBase64(QStringView text)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            compact.append(c.unicode() < 0x80 ? char(c.unicode()) : '!');
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Bytes in the named character set: Windows-1252 and ISO Latin 1 by name, UTF-8 otherwise.
QString inCharacterSet(const QByteArray &bytes, const std::optional<QString> &charset)
{
    if (charset) {
        const QString name = charset->toLower();
        if (name == QLatin1String("windows-1252")) {
            if (auto text = textEncodings::fromWindows1252(bytes))
                return *text;
        } else if (name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1")) {
            return QString::fromLatin1(bytes);
        }
    }
    return utf8(bytes);
}

QString extendedValue(const QString &value)
{
    const QStringList pieces = value.split(QLatin1Char('\''));
    if (pieces.size() < 3)
        return utf8(escapedBytes(value, QLatin1Char('%')));
    const QString rest = pieces.mid(2).join(QLatin1Char('\''));
    return inCharacterSet(escapedBytes(rest, QLatin1Char('%')), pieces.first());
}

QStringList splitParameters(QStringView value)
{
    QStringList segments;
    QString current;
    bool quoted = false;
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value[at];
        if (quoted && c == QLatin1Char('\\') && at + 1 < value.size()) {
            current.append(c);
            current.append(value[++at]);
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            segments.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    segments.append(current);
    return segments;
}

QString unquoted(const QString &value)
{
    if (value.size() <= 1 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        return value;
    QString plain;
    const QStringView inside = QStringView(value).mid(1, value.size() - 2);
    for (qsizetype at = 0; at < inside.size(); ++at) {
        if (inside[at] == QLatin1Char('\\') && at + 1 < inside.size())
            ++at;
        else if (inside[at] == QLatin1Char('\\'))
            continue;
        plain.append(inside[at]);
    }
    return plain;
}

std::optional<QString> parameter(const QString &wanted, const QString &header)
{
    const QString name = wanted.toLower();
    const QString starred = name + QLatin1Char('*');
    std::optional<QString> plain;
    std::optional<QString> extended;
    QMap<qint64, std::pair<QString, bool>> sections;
    for (const QString &segment : splitParameters(header)) {
        const qsizetype equals = segment.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = trimmedBlanks(QStringView(segment).left(equals)).toLower();
        const QString value = unquoted(trimmedBlanks(QStringView(segment).mid(equals + 1)));
        if (key == name) {
            plain = value;
        } else if (key == starred) {
            extended = extendedValue(value);
        } else if (key.startsWith(starred)) {
            QString rest = key.mid(starred.size());
            const bool encoded = rest.endsWith(QLatin1Char('*'));
            if (encoded)
                rest.chop(1);
            bool ok = false;
            const qint64 number = rest.toLongLong(&ok);
            if (rest.isEmpty() || !ok || rest.startsWith(QLatin1Char('+'))
                || rest.startsWith(QLatin1Char('-')))
                continue;
            sections.insert(number, { value, encoded });
        }
    }
    if (extended)
        return extended;
    if (!sections.isEmpty()) {
        QByteArray bytes;
        std::optional<QString> charset;
        for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
            const auto &[value, encoded] = it.value();
            if (!encoded) {
                bytes.append(value.toUtf8());
                continue;
            }
            QString text = value;
            if (it.key() == 0) {
                const QStringList pieces = value.split(QLatin1Char('\''));
                if (pieces.size() >= 3) {
                    charset = pieces.first();
                    text = pieces.mid(2).join(QLatin1Char('\''));
                }
            }
            bytes.append(escapedBytes(text, QLatin1Char('%')));
        }
        return inCharacterSet(bytes, charset);
    }
    return plain;
}

QString decodedWords(const QString &value)
{
    static const QRegularExpression word(QStringLiteral("=\\?[^?]+\\?([BbQq])\\?([^?]*)\\?="));
    if (!word.isValid())
        return value;
    QString result;
    qsizetype after = 0;
    bool first = true;
    QRegularExpressionMatchIterator matches = word.globalMatch(value);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QStringView between = QStringView(value).mid(after, match.capturedStart() - after);
        const bool onlyBlanks = std::all_of(between.begin(), between.end(), isBlank);
        if (first || !onlyBlanks)
            result.append(between);
        first = false;
        const QString encoding = match.captured(1);
        const QString text = match.captured(2);
        if (encoding.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0) {
            const std::optional<QByteArray> bytes = strictBase64(text);
            result.append(bytes ? utf8(*bytes) : text);
        } else {
            QString spaced = text;
            spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
            result.append(quotedPrintable(spaced));
        }
        after = match.capturedEnd();
    }
    result.append(QStringView(value).mid(after));
    return result;
}

QString decodedBody(const QString &source, const QString &encoding)
{
    const QString name = encoding.toLower();
    if (name == QLatin1String("base64")) {
        const std::optional<QByteArray> bytes = strictBase64(source);
        return bytes ? utf8(*bytes) : source;
    }
    if (name == QLatin1String("quoted-printable"))
        return quotedPrintable(source);
    return source;
}

Headers headerFields(QString block)
{
    block.replace(QLatin1String("\n "), QLatin1String(" "));
    block.replace(QLatin1String("\n\t"), QLatin1String(" "));
    Headers fields;
    for (const QStringView line : QStringView(block).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        fields.insert(line.left(colon).toString().toLower(), trimmedBlanks(line.mid(colon + 1)));
    }
    return fields;
}

struct Reading {
    QString body;
    QStringList attachments;
};

void readPart(const Headers &headers, const QString &source, int depth, Reading &reading)
{
    const QString type = headers.value(QStringLiteral("content-type"), QStringLiteral("text/plain"));
    const QString disposition = headers.value(QStringLiteral("content-disposition"));
    const QString lowerType = type.toLower();
    if (lowerType.startsWith(QLatin1String("multipart/"))) {
        const std::optional<QString> boundary = parameter(QStringLiteral("boundary"), type);
        if (boundary && !boundary->isEmpty()) {
            if (depth > 7)
                return;
            const QStringList pieces = source.split(QLatin1String("--") + *boundary);
            if (pieces.size() < 2)
                return;
            for (qsizetype at = 1; at < pieces.size(); ++at) {
                QStringView piece = pieces.at(at);
                if (piece.startsWith(QLatin1String("--")))
                    continue;
                if (piece.startsWith(QLatin1Char('\n')))
                    piece = piece.mid(1);
                Headers inner;
                QString body;
                if (piece.startsWith(QLatin1Char('\n'))) {
                    body = piece.mid(1).toString();
                } else {
                    const qsizetype end = piece.indexOf(QLatin1String("\n\n"));
                    if (end < 0)
                        continue;
                    inner = headerFields(piece.left(end).toString());
                    body = piece.mid(end + 2).toString();
                }
                readPart(inner, body, depth + 1, reading);
            }
            return;
        }
    }
    if (depth >= 1) {
        const std::optional<QString> filename = parameter(QStringLiteral("filename"), disposition);
        if (disposition.toLower().startsWith(QLatin1String("attachment")) || filename) {
            const QString name = filename
                ? *filename
                : parameter(QStringLiteral("name"), type).value_or(QStringLiteral("Attachment"));
            reading.attachments.append(decodedWords(name));
            return;
        }
    }
    if (!reading.body.isEmpty())
        return;
    if (depth >= 1 && !lowerType.startsWith(QLatin1String("text/plain")))
        return;
    reading.body = decodedBody(source, headers.value(QStringLiteral("content-transfer-encoding")));
}

bool isLineSpace(QChar c)
{
    return c.isSpace();
}

} // namespace

std::optional<DraftMessage> parse(QByteArrayView bytes)
{
    QString text = utf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const qsizetype end = text.indexOf(QLatin1String("\n\n"));
    if (end < 0)
        return std::nullopt;
    const Headers headers = headerFields(text.left(end));
    Reading reading;
    readPart(headers, text.mid(end + 2), 0, reading);
    DraftMessage draft;
    draft.to = decodedWords(headers.value(QStringLiteral("to")));
    draft.subject = decodedWords(headers.value(QStringLiteral("subject")));
    qsizetype from = 0;
    qsizetype to = reading.body.size();
    while (from < to && isLineSpace(reading.body[from]))
        ++from;
    while (to > from && isLineSpace(reading.body[to - 1]))
        --to;
    draft.body = reading.body.mid(from, to - from);
    draft.attachments = reading.attachments;
    return draft;
}

DraftMessage::FileReading read(const QString &path, qint64 limit)
{
    const Expected<QByteArray, FileReadFailure> bytes = readWholeFile(path, { .sizeLimit = limit });
    if (!bytes) {
        switch (bytes.error().kind) {
        case FileReadFailure::Kind::notRegular:
            return DraftMessage::NotAFile {};
        case FileReadFailure::Kind::tooLarge:
            return DraftMessage::TooLarge {};
        default:
            return DraftMessage::Unreadable {};
        }
    }
    if (bytes->isEmpty())
        return DraftMessage::Unreadable {};
    if (std::optional<DraftMessage> draft = parse(*bytes))
        return *draft;
    return DraftMessage::Unreadable {};
}

} // namespace orvane::tools::mailDraft
