#include "NetworkGate/Outside/ReadableText.h"

#include "NetworkGate/Outside/HtmlEntities.h"

#include <QSet>

#include <algorithm>
#include <unicode/uchar.h>

namespace orvane::gate {
namespace {

bool isSpaceByte(char c)
{
    return (c >= 9 && c <= 13) || c == ' ';
}

bool isLetterByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

QString utf8(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes); // invalid sequences become U+FFFD
}

const QSet<QByteArray> &rawTextElements()
{
    static const QSet<QByteArray> names { "script", "style", "title", "textarea" };
    return names;
}

const QSet<QString> &voidElements()
{
    static const QSet<QString> names { "area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                       "input", "link", "meta", "param", "source", "track", "wbr" };
    return names;
}

const QSet<QString> &droppedElements()
{
    static const QSet<QString> names { "script", "style",    "noscript", "template", "nav",
                                       "footer", "aside",    "svg",      "math",     "iframe",
                                       "object", "canvas",   "video",    "audio",    "button",
                                       "select", "datalist", "textarea", "dialog",   "menu" };
    return names;
}

const QSet<QString> &droppedRoles()
{
    static const QSet<QString> roles { "navigation", "banner", "contentinfo", "complementary",
                                       "search",     "dialog", "menu" };
    return roles;
}

const QSet<QString> &blockElements()
{
    static const QSet<QString> names { "address",    "article", "blockquote", "body",   "caption", "center",
                                       "dd",         "details", "div",        "dl",     "dt",      "fieldset",
                                       "figcaption", "figure",  "form",       "h1",     "h2",      "h3",
                                       "h4",         "h5",      "h6",         "header", "hr",      "html",
                                       "li",         "main",    "ol",         "p",      "pre",     "section",
                                       "summary",    "table",   "tbody",      "tfoot",  "thead",   "tr",
                                       "ul",         "br",      "title",      "head" };
    return names;
}

// A character reference's character from its number: Windows-1252's meaning for 128 to 159, U+FFFD for
// 0, surrogates and beyond Unicode.
char32_t numericReference(quint32 number)
{
    static const char32_t windows1252[32]
        = { 0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178 };
    if (number >= 128 && number <= 159)
        return windows1252[number - 128];
    if (number == 0 || (number >= 0xD800 && number <= 0xDFFF) || number > 0x10FFFF)
        return 0xFFFD;
    return char32_t(number);
}

std::optional<char32_t> referenceCharacter(QByteArrayView name)
{
    if (name.startsWith('#')) {
        QByteArrayView digits = name.sliced(1);
        int base = 10;
        if (!digits.isEmpty() && (digits[0] == 'x' || digits[0] == 'X')) {
            base = 16;
            digits = digits.sliced(1);
        }
        if (digits.startsWith('+'))
            digits = digits.sliced(1);
        if (digits.isEmpty())
            return std::nullopt;
        quint64 number = 0;
        for (const char c : digits) {
            int value = -1;
            if (c >= '0' && c <= '9')
                value = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                value = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                value = c - 'A' + 10;
            if (value < 0)
                return std::nullopt;
            number = number * quint64(base) + quint64(value);
            if (number > 0xFFFFFFFFULL)
                return std::nullopt;
        }
        return numericReference(quint32(number));
    }
    return htmlEntity(name);
}

void appendUtf8(QByteArray &out, char32_t c)
{
    out.append(QString::fromUcs4(&c, 1).toUtf8());
}

bool blank(char32_t c)
{
    if (c <= 0x7F)
        return (c >= 9 && c <= 13) || c == 0x20;
    return c == 0x200B || c == 0xFEFF || u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE);
}

bool dropped(char32_t c)
{
    if (c <= 0x7F)
        return c <= 8 || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
    return c == 0xAD || (c >= 0xE0000 && c <= 0xE007F) || u_charType(UChar32(c)) == U_CONTROL_CHAR;
}

// Split at line ends (a CR LF pair is one), keeping empty pieces.
QStringList splitLines(const QString &text)
{
    QStringList pieces;
    QString piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isLineEnd(c)) {
            pieces.append(std::exchange(piece, QString()));
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            piece.append(text[i]);
        }
    }
    pieces.append(piece);
    return pieces;
}

class Collector {
public:
    void take(const HTMLToken &token)
    {
        switch (token.kind) {
        case HTMLToken::Kind::startTag:
            start(token.name, token.attributes);
            break;
        case HTMLToken::Kind::endTag:
            end(token.name);
            break;
        case HTMLToken::Kind::text:
            text(token.text);
            break;
        }
    }

    void flush()
    {
        const QString line = cleanLine(std::exchange(m_buffer, QString()));
        if (line.isEmpty())
            return;
        if (m_inTitle)
            m_title = line;
        else
            m_paragraphs.append(line);
    }

    ReadableText result()
    {
        flush();
        return { m_title.value_or(m_heading.value_or(QString())), m_paragraphs.join(u'\n') };
    }

private:
    bool isDropped(const QString &name, const QMap<QString, QString> &attributes) const
    {
        if (droppedElements().contains(name))
            return true;
        if (name == u"header" && m_articleDepth == 0)
            return true;
        if (const auto role = attributes.constFind(QStringLiteral("role"));
            role != attributes.cend() && droppedRoles().contains(role->toLower()))
            return true;
        if (attributes.contains(QStringLiteral("hidden")))
            return true;
        const auto style = attributes.constFind(QStringLiteral("style"));
        return style != attributes.cend() && hidesByStyle(*style);
    }

    void start(const QString &name, const QMap<QString, QString> &attributes)
    {
        if (m_skipped) {
            if (name == *m_skipped && !voidElements().contains(name))
                ++m_skipDepth;
            return;
        }
        if (isDropped(name, attributes)) {
            if (!voidElements().contains(name)) {
                m_skipped = name;
                m_skipDepth = 1;
            }
            return;
        }
        if (blockElements().contains(name))
            flush();
        if (name == u"title") {
            m_inTitle = !m_title;
        } else if (name == u"h1") {
            if (m_heading) {
                m_headingClosed = true;
                m_headingStart = 0;
            } else {
                m_headingStart = m_paragraphs.size();
                m_headingClosed = false;
            }
        } else if (name == u"article") {
            ++m_articleDepth;
        } else if (name == u"pre") {
            ++m_preDepth;
        } else if (name == u"td" || name == u"th") {
            m_buffer.append(u' ');
        }
    }

    void end(const QString &name)
    {
        if (m_skipped) {
            if (name == *m_skipped) {
                if (m_skipDepth < 2) {
                    m_skipped.reset();
                    m_skipDepth = 0;
                } else {
                    --m_skipDepth;
                }
            }
            return;
        }
        if (blockElements().contains(name))
            flush();
        if (name == u"title") {
            m_inTitle = false;
        } else if (name == u"h1") {
            if (!m_headingClosed && m_headingStart < m_paragraphs.size())
                m_heading = m_paragraphs.mid(m_headingStart).join(u' ');
            m_headingStart = 0;
            m_headingClosed = true;
        } else if (name == u"article") {
            m_articleDepth = std::max(0, m_articleDepth - 1);
        } else if (name == u"pre") {
            m_preDepth = std::max(0, m_preDepth - 1);
        }
    }

    void text(const QString &text)
    {
        if (m_skipped)
            return;
        if (m_preDepth < 1) {
            m_buffer.append(text);
            return;
        }
        const QStringList lines = splitLines(text);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            m_buffer.append(lines[i]);
            flush();
        }
        m_buffer.append(lines.last());
    }

    QStringList m_paragraphs;
    QString m_buffer;
    std::optional<QString> m_title;
    bool m_inTitle = false;
    std::optional<QString> m_heading;
    qsizetype m_headingStart = 0;
    bool m_headingClosed = true;
    int m_articleDepth = 0;
    int m_preDepth = 0;
    std::optional<QString> m_skipped;
    int m_skipDepth = 0;
};

} // namespace

bool isLineEnd(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

QString decodeCharacterReferences(QByteArrayView bytes)
{
    if (!bytes.contains('&'))
        return utf8(bytes);
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '&') {
            out.append(bytes[i++]);
            continue;
        }
        const qsizetype reach = std::min(bytes.size(), i + 11);
        qsizetype semicolon = -1;
        for (qsizetype j = i + 1; j < reach; ++j) {
            if (bytes[j] == ';') {
                semicolon = j;
                break;
            }
        }
        if (semicolon > 0) {
            if (const auto c = referenceCharacter(bytes.sliced(i + 1, semicolon - i - 1))) {
                appendUtf8(out, *c);
                i = semicolon + 1;
                continue;
            }
        }
        out.append('&');
        ++i;
    }
    return utf8(out);
}

bool hidesByStyle(const QString &style)
{
    static const QSet<QString> zeroFontSizes { "0", "0px", "0pt", "0em", "0rem", "0%" };
    const QStringList declarations = style.toLower().split(u';', Qt::SkipEmptyParts);
    for (const QString &declaration : declarations) {
        const qsizetype colon = declaration.indexOf(u':');
        QStringList pieces;
        for (const QString &piece : colon < 0
                 ? QStringList { declaration }
                 : QStringList { declaration.left(colon), declaration.mid(colon + 1) }) {
            QString bare;
            for (const QChar c : piece)
                if (!c.isSpace())
                    bare.append(c);
            if (!piece.isEmpty())
                pieces.append(bare);
        }
        if (pieces.size() != 2)
            continue;
        const QString &property = pieces[0];
        const QString value = QString(pieces[1]).remove(QStringLiteral("!important"));
        bool number = false;
        if ((property == u"display" && value == u"none")
            || (property == u"visibility" && (value == u"hidden" || value == u"collapse"))
            || (property == u"opacity" && value.toDouble(&number) == 0 && number)
            || (property == u"font-size" && zeroFontSizes.contains(value)))
            return true;
    }
    return false;
}

std::optional<HTMLToken> HTMLScanner::rawTextContent()
{
    const QByteArray name = *std::exchange(m_rawText, std::nullopt);
    qsizetype end = m_bytes.size();
    for (qsizetype at = m_bytes.indexOf("</", m_position); at >= 0; at = m_bytes.indexOf("</", at + 1)) {
        const qsizetype after = at + 2 + name.size();
        if (after > m_bytes.size())
            break;
        if (QByteArrayView(m_bytes).sliced(at + 2, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (after == m_bytes.size() || isSpaceByte(m_bytes[after]) || m_bytes[after] == '/'
            || m_bytes[after] == '>') {
            end = at;
            break;
        }
    }
    const QByteArrayView content = QByteArrayView(m_bytes).sliced(m_position, end - m_position);
    m_position = end;
    if ((name == "title" || name == "textarea") && !content.isEmpty())
        return HTMLToken { HTMLToken::Kind::text, {}, {}, decodeCharacterReferences(content) };
    return std::nullopt;
}

std::optional<HTMLToken> HTMLScanner::startTag()
{
    const qsizetype size = m_bytes.size();
    qsizetype at = m_position + 1;
    const qsizetype nameStart = at;
    while (at < size && !isSpaceByte(m_bytes[at]) && m_bytes[at] != '/' && m_bytes[at] != '>')
        ++at;
    if (at >= size) {
        m_position = size;
        return std::nullopt;
    }
    HTMLToken token { HTMLToken::Kind::startTag,
                      utf8(QByteArrayView(m_bytes).sliced(nameStart, at - nameStart)).toLower(),
                      {},
                      {} };
    while (true) {
        while (at < size && (isSpaceByte(m_bytes[at]) || m_bytes[at] == '/'))
            ++at;
        if (at >= size) {
            m_position = size;
            return std::nullopt;
        }
        if (m_bytes[at] == '>') {
            m_position = at + 1;
            const QByteArray latin = token.name.toLatin1();
            if (rawTextElements().contains(latin))
                m_rawText = latin;
            return token;
        }
        const qsizetype attributeStart = at;
        while (at < size && !isSpaceByte(m_bytes[at]) && m_bytes[at] != '/' && m_bytes[at] != '='
               && m_bytes[at] != '>')
            ++at;
        const QString name
            = utf8(QByteArrayView(m_bytes).sliced(attributeStart, at - attributeStart)).toLower();
        while (at < size && isSpaceByte(m_bytes[at]))
            ++at;
        QString value;
        if (at < size && m_bytes[at] == '=') {
            ++at;
            while (at < size && isSpaceByte(m_bytes[at]))
                ++at;
            if (at < size && (m_bytes[at] == '"' || m_bytes[at] == '\'')) {
                const char quote = m_bytes[at];
                const qsizetype close = m_bytes.indexOf(quote, at + 1);
                const qsizetype valueEnd = close < 0 ? size : close;
                value = decodeCharacterReferences(QByteArrayView(m_bytes).sliced(at + 1, valueEnd - at - 1));
                at = close < 0 ? size : close + 1;
            } else {
                const qsizetype valueStart = at;
                while (at < size && !isSpaceByte(m_bytes[at]) && m_bytes[at] != '>')
                    ++at;
                value
                    = decodeCharacterReferences(QByteArrayView(m_bytes).sliced(valueStart, at - valueStart));
            }
        }
        if (!token.attributes.contains(name))
            token.attributes.insert(name, value);
    }
}

std::optional<HTMLToken> HTMLScanner::next()
{
    const qsizetype size = m_bytes.size();
    while (m_position < size) {
        if (m_rawText) {
            if (auto content = rawTextContent())
                return content;
            continue;
        }
        const char here = m_bytes[m_position];
        const bool last = m_position + 1 >= size;
        const char after = last ? '\0' : m_bytes[m_position + 1];
        if (here != '<' || last || (!isLetterByte(after) && after != '!' && after != '?' && after != '/')) {
            qsizetype end = m_bytes.indexOf('<', m_position + 1);
            if (end < 0)
                end = size;
            const QByteArrayView run = QByteArrayView(m_bytes).sliced(m_position, end - m_position);
            m_position = end;
            return HTMLToken { HTMLToken::Kind::text, {}, {}, decodeCharacterReferences(run) };
        }
        if (after == '!' || after == '?') {
            if (QByteArrayView(m_bytes).sliced(m_position).startsWith("<!--")) {
                const qsizetype close = m_bytes.indexOf("-->", m_position + 4);
                m_position = close < 0 ? size : close + 3;
            } else {
                const qsizetype close = m_bytes.indexOf('>', m_position);
                m_position = close < 0 ? size : close + 1;
            }
            continue;
        }
        if (after == '/') {
            const qsizetype nameStart = m_position + 2;
            if (nameStart < size && isLetterByte(m_bytes[nameStart])) {
                qsizetype nameEnd = nameStart;
                while (nameEnd < size && !isSpaceByte(m_bytes[nameEnd]) && m_bytes[nameEnd] != '/'
                       && m_bytes[nameEnd] != '>')
                    ++nameEnd;
                const qsizetype close = m_bytes.indexOf('>', nameEnd);
                m_position = close < 0 ? size : close + 1;
                return HTMLToken {
                    HTMLToken::Kind::endTag,
                    utf8(QByteArrayView(m_bytes).sliced(nameStart, nameEnd - nameStart)).toLower(),
                    {},
                    {}
                };
            }
            const qsizetype close = m_bytes.indexOf('>', m_position + 1);
            m_position = close < 0 ? size : close + 1;
            continue;
        }
        if (auto tag = startTag())
            return tag;
    }
    return std::nullopt;
}

ReadableText readableText(const QString &html)
{
    HTMLScanner scanner(html.toUtf8());
    Collector collector;
    while (const std::optional<HTMLToken> token = scanner.next())
        collector.take(*token);
    return collector.result();
}

QString plainText(const QString &text)
{
    QStringList lines;
    for (const QString &piece : splitLines(text)) {
        const QString line = cleanLine(piece);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(u'\n');
}

QString cleanLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (const char32_t c : text.toUcs4()) {
        if (blank(c)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (dropped(c))
            continue;
        if (pendingSpace) {
            out.append(u' ');
            pendingSpace = false;
        }
        out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

} // namespace orvane::gate
