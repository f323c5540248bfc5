// A web page's HTML turned into the text a person reads there: the paragraphs in page order and the
// page's title, without scripts, styles, navigation, page furniture and what the page itself hides. A
// forgiving scanner over the UTF-8 bytes and a collector that walks its tokens once, with no document
// tree; it never fails and reads broken HTML as far as it goes. Pure functions, any thread.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::gate {

struct HTMLToken {
    enum class Kind { startTag, endTag, text };
    Kind kind = Kind::text;
    QString name; // lower case, for tags
    QMap<QString, QString> attributes; // lower-case names; the first of a name wins
    QString text; // references decoded

    bool operator==(const HTMLToken &) const = default;
};

class HTMLScanner {
public:
    explicit HTMLScanner(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }
    // The next token, or none at the end of the input.
    std::optional<HTMLToken> next();

private:
    std::optional<HTMLToken> rawTextContent();
    std::optional<HTMLToken> startTag();

    QByteArray m_bytes;
    qsizetype m_position = 0;
    std::optional<QByteArray> m_rawText; // the raw-text element whose content is read next
};

// The text of a range of bytes with its character references decoded; invalid UTF-8 becomes U+FFFD.
QString decodeCharacterReferences(QByteArrayView bytes);

// Whether an inline style hides its element (display none, visibility hidden or collapse, opacity 0,
// a zero font size).
bool hidesByStyle(const QString &style);

struct ReadableText {
    QString title; // possibly empty
    QString text; // paragraphs joined with line feeds
};

ReadableText readableText(const QString &html);

// The non-empty cleaned lines of plain text, joined with line feeds.
QString plainText(const QString &text);

// U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isLineEnd(char32_t c);

// One line: white space runs (Unicode White_Space, zero-width space and byte-order mark) made one
// blank, none at the ends; control characters, soft hyphens and tag characters dropped.
QString cleanLine(const QString &text);

} // namespace orvane::gate
