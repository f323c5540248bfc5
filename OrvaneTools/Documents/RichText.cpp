/*
 * Turns RTF bytes and zipped word processing XML into plain text, or into a sentence saying what
 * is wrong. RTF goes through RTFReader, a single forward pass with a stack of group states. The
 * two XML formats share mainPart, which unpacks and screens one part, and readWithinDepth, which
 * counts nesting; each then maps elements to text in a loop of its own. Finished text loses its
 * trailing line feeds before it is returned.
 */
#include "OrvaneTools/Documents/RichText.h"

#include "OrvaneTools/Documents/TextEncodings.h"
#include "OrvaneTools/Documents/ZipBudget.h"

#include <QList>
#include <QSet>
#include <QXmlStreamReader>

namespace orvane::tools::richText {

namespace {

// How deep groups or elements may nest, so a hostile file cannot grow the reader's state without
// bound: RTF groups nested deeper are read as text of the deepest level; XML nested deeper is
// refused, as the ZIP budget refuses what unpacks to too many bytes.
constexpr int deepestNesting = 512;
// Bounds the unpacked bytes of the one part that is read; a larger part is refused, not truncated.
constexpr qint64 mainPartLimit = 64'000'000;

// Groups that open with one of these words hold no body text. The match is case-sensitive, as RTF
// control words are. fldinst is listed but fldrslt is not, so a field gives its result and not its
// instruction.
const QSet<QByteArray> &skippedDestinations()
{
    static const QSet<QByteArray> names { "fonttbl",   "colortbl",     "stylesheet", "info",
                                          "pict",      "header",       "headerl",    "headerr",
                                          "headerf",   "footer",       "footerl",    "footerr",
                                          "footerf",   "object",       "themedata",  "colorschememapping",
                                          "datastore", "latentstyles", "listtable",  "listoverridetable",
                                          "rsidtbl",   "generator",    "xmlnstbl",   "fldinst",
                                          "filetbl",   "revtbl",       "pgdsctbl",   "nonshppict",
                                          "mmathPr",   "xe",           "tc",         "bkmkstart",
                                          "bkmkend" };
    return names;
}

struct GroupState {
    bool skip = false;
    int unicodeSkip = 1;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Holds a view, so the bytes must outlive the reader. m_at only moves forward, and each branch of
// read() advances it, which is what ends the loop.
class RTFReader {
public:
    explicit RTFReader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    QString read()
    {
        // The bottom state stands for text outside all groups and is never removed, so
        // stack.last() stays valid even after a stray closing brace.
        QList<GroupState> stack { GroupState {} };
        int tooDeep = 0;
        while (m_at < m_bytes.size()) {
            const char c = m_bytes[m_at];
            if (c == '{') {
                ++m_at;
                // The bottom state counts too, so 511 open groups get a state of their own. Deeper
                // ones are only counted, and their closing braces are used up first, which keeps
                // the outer braces paired.
                if (stack.size() >= deepestNesting)
                    ++tooDeep;
                else
                    stack.append(stack.last());
            } else if (c == '}') {
                ++m_at;
                if (tooDeep > 0)
                    --tooDeep;
                else if (stack.size() > 1)
                    stack.removeLast();
            } else if (c == '\\') {
                ++m_at;
                control(stack.last(), stack.size() > 1);
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks only lay out the RTF source; breaks in the text come from
                // control words such as \par.
                ++m_at;
            } else {
                ++m_at;
                if (!stack.last().skip)
                    appendByte(static_cast<unsigned char>(c));
            }
        }
        return m_text;
    }

private:
    void appendByte(unsigned char byte)
    {
        if (byte == 0)
            return;
        m_text.append(textEncodings::windows1252Character(byte));
    }

    // Skips what stands for one character after a \u: one byte, a \'hh, or one control word.
    void skipFallback(int count)
    {
        for (int i = 0; i < count && m_at < m_bytes.size(); ++i) {
            // A brace ends the fallback early and is left unread for read(); swallowing it here
            // would upset the group stack.
            const char c = m_bytes[m_at];
            if (c == '{' || c == '}')
                return;
            if (c != '\\') {
                ++m_at;
                continue;
            }
            if (m_at + 1 < m_bytes.size() && m_bytes[m_at + 1] == '\'') {
                // A \'hh takes four bytes; the minimum keeps m_at inside the input when it is cut
                // short.
                m_at = std::min<qsizetype>(m_at + 4, m_bytes.size());
                continue;
            }
            ++m_at;
            while (m_at < m_bytes.size() && isLetter(m_bytes[m_at]))
                ++m_at;
            while (m_at < m_bytes.size() && (isDigit(m_bytes[m_at]) || m_bytes[m_at] == '-'))
                ++m_at;
            if (m_at < m_bytes.size() && m_bytes[m_at] == ' ')
                ++m_at;
        }
    }

    // Entered with m_at just past the backslash. Consumes one control symbol, or one word with its
    // number and delimiting space. `state` belongs to the innermost group, so what is set here
    // lasts until that group closes.
    void control(GroupState &state, bool inGroup)
    {
        if (m_at >= m_bytes.size())
            return;
        const char c = m_bytes[m_at];
        if (!isLetter(c)) {
            ++m_at;
            switch (c) {
            case '\'': {
                const int high = m_at < m_bytes.size() ? hexValue(m_bytes[m_at]) : -1;
                const int low = m_at + 1 < m_bytes.size() ? hexValue(m_bytes[m_at + 1]) : -1;
                // Without two hex digits only the \' is consumed, and what follows is read as
                // ordinary text.
                if (high < 0 || low < 0)
                    return;
                m_at += 2;
                // For example, \'e9 gives 14 * 16 + 9 = 233, which Windows-1252 maps to é.
                if (!state.skip)
                    appendByte(static_cast<unsigned char>(high * 16 + low));
                return;
            }
            case '*':
                // \* marks a destination that a reader may ignore when it does not know it; here
                // the rest of the group is skipped whatever word follows. Outside a group there
                // would be no closing brace to end the skipping, so nothing is set.
                if (inGroup)
                    state.skip = true;
                return;
            case '\\':
            case '{':
            case '}':
                if (!state.skip)
                    m_text.append(QLatin1Char(c));
                return;
            case '~':
                if (!state.skip)
                    m_text.append(QChar(0x00A0));
                return;
            case '_':
                if (!state.skip)
                    m_text.append(QChar(0x2011));
                return;
            // A backslash before a line end means the same as \par. With CRLF the break comes from
            // the CR, and read() then drops the LF, so only one is added.
            case '\r':
            case '\n':
                if (!state.skip)
                    m_text.append(u'\n');
                return;
            default:
                return;
            }
        }
        const qsizetype start = m_at;
        // At most 32 letters are taken as the word; any beyond that are read as text.
        while (m_at < m_bytes.size() && isLetter(m_bytes[m_at]) && m_at - start < 32)
            ++m_at;
        const QByteArray word = m_bytes.sliced(start, m_at - start).toByteArray();
        std::optional<qint64> parameter;
        const qsizetype numberStart = m_at;
        if (m_at < m_bytes.size() && m_bytes[m_at] == '-')
            ++m_at;
        // The limit of eleven characters includes a minus sign, so the number fits a qint64.
        while (m_at < m_bytes.size() && isDigit(m_bytes[m_at]) && m_at - numberStart < 11)
            ++m_at;
        if (m_at > numberStart) {
            bool ok = false;
            const qint64 value
                = m_bytes.sliced(numberStart, m_at - numberStart).toByteArray().toLongLong(&ok);
            if (ok)
                parameter = value;
        }
        // One space merely delimits the control word and belongs to it; a second one is text.
        if (m_at < m_bytes.size() && m_bytes[m_at] == ' ')
            ++m_at;

        // Handled before any skip test, because the data may contain braces or backslashes, and
        // pictures put it inside skipped groups. Read as RTF, those bytes would unbalance the
        // groups.
        if (word == "bin") {
            // Binary data: its bytes are no text whatever they hold.
            const qint64 length = std::max<qint64>(0, parameter.value_or(0));
            m_at = std::min<qint64>(m_bytes.size(), m_at + length);
            return;
        }
        if (inGroup && skippedDestinations().contains(word)) {
            state.skip = true;
            return;
        }
        if (word == "uc") {
            state.unicodeSkip = int(std::clamp<qint64>(parameter.value_or(1), 0, 16));
            return;
        }
        if (word == "u") {
            if (parameter) {
                qint64 unit = *parameter;
                if (unit < 0)
                    unit += 65536;
                if (!state.skip && unit > 0 && unit <= 0xFFFF)
                    m_text.append(QChar(char16_t(unit)));
            }
            skipFallback(state.unicodeSkip);
            return;
        }
        // Tested only now, since the words above change state or consume bytes even while
        // skipping; those below only add text.
        if (state.skip)
            return;
        if (word == "par" || word == "line" || word == "sect" || word == "row")
            m_text.append(u'\n');
        else if (word == "tab" || word == "cell")
            m_text.append(u'\t');
        else if (word == "emdash")
            m_text.append(QChar(0x2014));
        else if (word == "endash")
            m_text.append(QChar(0x2013));
        else if (word == "bullet")
            m_text.append(QChar(0x2022));
        else if (word == "lquote")
            m_text.append(QChar(0x2018));
        else if (word == "rquote")
            m_text.append(QChar(0x2019));
        else if (word == "ldblquote")
            m_text.append(QChar(0x201C));
        else if (word == "rdblquote")
            m_text.append(QChar(0x201D));
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    QString m_text;
};

QString withoutTrailingBreaks(QString text)
{
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// The unpacked bytes of the named part, within the budget, or the sentence of what is wrong.
Expected<QByteArray, QString> mainPart(QByteArrayView archive, const QString &name)
{
    const zipBudget::Result<QList<zipBudget::Member>> members = zipBudget::members(archive);
    if (!members)
        return unexpected(members.error().sentence());
    for (const zipBudget::Member &member : *members) {
        // The name must match exactly, case included; if the archive lists it twice, the first
        // entry is used.
        if (member.name != name)
            continue;
        const zipBudget::Result<QByteArray> bytes = zipBudget::contents(member, archive, mainPartLimit);
        if (!bytes)
            return unexpected(bytes.error().sentence());
        // Screened on the raw bytes, before an XML parser sees them, so no entity is ever
        // expanded. The search ignores context: the same characters inside an XML comment also get
        // the part refused.
        if (zipBudget::declaresDocumentType(*bytes))
            return unexpected(
                QStringLiteral("It declares a document type or entities, which Orvane does not read."));
        return *bytes;
    }
    return unexpected(QStringLiteral("It has no ") + name + QStringLiteral(" part."));
}

QString xmlProblem(const QXmlStreamReader &xml)
{
    return QStringLiteral("Its XML is damaged (") + xml.errorString() + QStringLiteral(").");
}

// Reads the next token, keeping count of how deep the elements stand; false once they nest deeper
// than the bound.
bool readWithinDepth(QXmlStreamReader &xml, int &depth)
{
    const QXmlStreamReader::TokenType token = xml.readNext();
    // The root element counts as 1, so depth 512 still passes and the 513th level gives false.
    if (token == QXmlStreamReader::StartElement)
        return ++depth <= deepestNesting;
    if (token == QXmlStreamReader::EndElement)
        --depth;
    return true;
}

QString tooDeep()
{
    return QStringLiteral("Its XML elements nest more than ") + QString::number(deepestNesting)
        + QStringLiteral(" deep, deeper than Orvane reads.");
}

} // namespace

Expected<QString, QString> fromRTF(QByteArrayView bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()
           && (bytes[start] == ' ' || bytes[start] == '\r' || bytes[start] == '\n' || bytes[start] == '\t'))
        ++start;
    // Blank or empty input leaves an empty slice here and is refused as well.
    if (!bytes.sliced(start).startsWith("{\\rtf"))
        return unexpected(QStringLiteral("It is not an RTF document."));
    return withoutTrailingBreaks(RTFReader(bytes.sliced(start)).read());
}

Expected<QString, QString> fromWordprocessingML(QByteArrayView archive)
{
    const Expected<QByteArray, QString> part = mainPart(archive, QStringLiteral("word/document.xml"));
    if (!part)
        return unexpected(part.error());
    static const QString word
        = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    QXmlStreamReader xml(*part);
    QString text;
    int inText = 0;
    int depth = 0;
    while (!xml.atEnd()) {
        if (!readWithinDepth(xml, depth))
            return unexpected(tooDeep());
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            // Elements are told apart by namespace URI, not by prefix, so a file may bind any
            // prefix. A "t" from another namespace, such as that of drawings, adds nothing.
            if (xml.namespaceUri() != word)
                break;
            if (xml.name() == u"t")
                ++inText;
            else if (xml.name() == u"tab")
                text.append(u'\t');
            else if (xml.name() == u"br" || xml.name() == u"cr")
                text.append(u'\n');
            break;
        case QXmlStreamReader::EndElement:
            if (xml.namespaceUri() != word)
                break;
            // Each paragraph end adds a line feed, so an empty paragraph becomes a blank line.
            if (xml.name() == u"t" && inText > 0)
                --inText;
            else if (xml.name() == u"p")
                text.append(u'\n');
            break;
        case QXmlStreamReader::Characters:
            // Only characters inside a "t" element count, which leaves out the white space between
            // elements, field instructions (instrText) and deleted text (delText).
            if (inText > 0)
                text.append(xml.text());
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return unexpected(
                QStringLiteral("It declares a document type or entities, which Orvane does not read."));
        default:
            break;
        }
    }
    // A parse error also makes atEnd() true, so it has to be told from a proper end here; the text
    // gathered so far is discarded.
    if (xml.hasError())
        return unexpected(xmlProblem(xml));
    return withoutTrailingBreaks(text);
}

Expected<QString, QString> fromOpenDocument(QByteArrayView archive)
{
    const Expected<QByteArray, QString> part = mainPart(archive, QStringLiteral("content.xml"));
    if (!part)
        return unexpected(part.error());
    static const QString textSpace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    static const QString officeSpace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    QXmlStreamReader xml(*part);
    QString text;
    // A counter and not a flag, because a paragraph can hold a frame with paragraphs of its own;
    // text after the inner one ends still belongs to the outer one.
    int inParagraph = 0;
    int inAnnotation = 0;
    int depth = 0;
    while (!xml.atEnd()) {
        if (!readWithinDepth(xml, depth))
            return unexpected(tooDeep());
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            // Must come before the namespace test, as annotations belong to the office namespace.
            // While one is open its paragraphs are ignored, so a comment neither adds text nor
            // breaks the paragraph it is attached to.
            if (xml.namespaceUri() == officeSpace && xml.name() == u"annotation")
                ++inAnnotation;
            if (xml.namespaceUri() != textSpace || inAnnotation > 0)
                break;
            if (xml.name() == u"p" || xml.name() == u"h") {
                ++inParagraph;
            } else if (xml.name() == u"s") {
                // OpenDocument collapses runs of spaces and writes the extra ones as this element:
                // c="3" gives three. Without a readable count it stands for one, and the cap of
                // 1000 bounds what a single element can add.
                bool ok = false;
                const int count = xml.attributes().value(textSpace, QStringLiteral("c")).toInt(&ok);
                text.append(QString(ok ? std::clamp(count, 1, 1000) : 1, u' '));
            } else if (xml.name() == u"tab") {
                text.append(u'\t');
            } else if (xml.name() == u"line-break") {
                text.append(u'\n');
            }
            break;
        case QXmlStreamReader::EndElement:
            // The annotation's own end tag lowers the count, so the text after it in the same
            // paragraph is read again.
            if (xml.namespaceUri() == officeSpace && xml.name() == u"annotation" && inAnnotation > 0)
                --inAnnotation;
            if (xml.namespaceUri() == textSpace && inAnnotation == 0
                && (xml.name() == u"p" || xml.name() == u"h") && inParagraph > 0) {
                --inParagraph;
                text.append(u'\n');
            }
            break;
        case QXmlStreamReader::Characters:
            // Spans and links need no case of their own: their characters count because the
            // paragraph around them is open.
            if (inParagraph > 0 && inAnnotation == 0)
                text.append(xml.text());
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return unexpected(
                QStringLiteral("It declares a document type or entities, which Orvane does not read."));
        default:
            break;
        }
    }
    // As with Office Open XML, an error ends the loop like a normal end, and partial text is not
    // returned.
    if (xml.hasError())
        return unexpected(xmlProblem(xml));
    return withoutTrailingBreaks(text);
}

} // namespace orvane::tools::richText
