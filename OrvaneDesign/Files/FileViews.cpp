/*
 * Turns a library record into the texts and values that a tile or row draws, and fits a name into
 * a tile's lines. fileViewValues gathers its map from fileSizeText, defaultDetail and the
 * thumbnail style, while tileName and sourceSymbol stand apart from it. tileName first replaces
 * line breaks through shownName, then tries the name whole, then broken at separators, and at last
 * with its middle cut out. The functions keep no state between calls.
 */
#include "OrvaneDesign/Files/FileViews.h"

#include "OrvaneDesign/Files/FileThumbnailStyle.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/Paths.h"

#include <QFontMetricsF>

#include <algorithm>
#include <iterator>

namespace orvane::design {

namespace {

const QChar breakMark(0x21B5); // "↵"
const QChar ellipsis(0x2026);

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85)
        || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// A name may be cut before `at` without splitting a character written as two code units.
bool cuttable(const QString &text, qsizetype at)
{
    // Either end of the text counts as a place to cut; inside it only a low surrogate is refused,
    // since its other half stands just before.
    return at <= 0 || at >= text.size() || !text.at(at).isLowSurrogate();
}

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'-' || c == u'_' || c == u'.' || c == u',' || c == u'+' || c == u'~';
}

// The longest beginning of `text` that fits `width`: ending after a separator when one lets at least
// half the width be used, else at any character.
qsizetype fittingHead(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    qsizetype fits = 0;
    while (fits < text.size()) {
        qsizetype next = fits + 1;
        while (!cuttable(text, next))
            ++next;
        if (metrics.horizontalAdvance(text.left(next)) > width)
            break;
        fits = next;
    }
    // Walks back from the last character that fits. At 10 per character and a width of 100,
    // "holiday-photos" fits 10 characters but ends after "holiday-" (80, at least 50), while
    // "my-holidayphotos" keeps all 10, as "my-" is only 30 wide.
    for (qsizetype at = fits; at > 0; --at)
        if (isSeparator(text.at(at - 1)) && metrics.horizontalAdvance(text.left(at)) >= width / 2)
            return at;
    return fits;
}

// The longest end of `text`, after `from`, that fits `width` behind the ellipsis.
qsizetype fittingTailStart(const QString &text, qsizetype from, const QFontMetricsF &metrics, qreal width)
{
    // Starting at the end means that when nothing fits the result is the text's size, and the
    // caller's line is the ellipsis alone.
    qsizetype start = text.size();
    while (start > from) {
        qsizetype next = start - 1;
        while (next > from && !cuttable(text, next))
            --next;
        if (metrics.horizontalAdvance(ellipsis + text.mid(next)) > width)
            break;
        start = next;
    }
    return start;
}

} // namespace

QString shownName(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (qsizetype at = 0; at < name.size(); ++at) {
        const QChar c = name.at(at);
        if (!isLineBreak(c)) {
            shown.append(c);
            continue;
        }
        shown.append(breakMark);
        if (c == u'\r' && at + 1 < name.size() && name.at(at + 1) == u'\n')
            ++at; // one break written as two characters
    }
    return shown;
}

QString tileName(const QString &name, const QFont &font, qreal width, int lines)
{
    const QString shown = shownName(name);
    const QFontMetricsF metrics(font);
    // Without a usable width or line count the name comes back whole rather than cut.
    if (width <= 0 || lines < 1 || metrics.horizontalAdvance(shown) <= width)
        return shown;
    if (lines == 1)
        return metrics.elidedText(shown, Qt::ElideMiddle, width);
    // Broken at its own separators: the latest break whose first part fits leaves the least for the
    // rest, and the rest breaks again the same way.
    QStringList broken;
    QString rest = shown;
    // The last line is kept back for the rest, so two lines allow one break.
    while (broken.size() < lines - 1 && metrics.horizontalAdvance(rest) > width) {
        qsizetype cut = -1;
        // Searched from the end, so the first hit is the latest break. At 10 per character and a
        // width of 160, "holiday-photos-2024.jpeg" breaks after "holiday-photos-"; the separator
        // stays on the upper line, and a space there is trimmed before measuring.
        for (qsizetype at = rest.size() - 1; at > 0 && cut < 0; --at)
            if (isSeparator(rest.at(at - 1)) && metrics.horizontalAdvance(rest.left(at).trimmed()) <= width)
                cut = at;
        if (cut < 0)
            break;
        broken.append(rest.left(cut).trimmed());
        rest = rest.mid(cut).trimmed();
    }
    if (metrics.horizontalAdvance(rest) <= width) {
        broken.append(rest);
        return broken.join(u'\n');
    }
    // The middle cut out: the beginning fills the lines but the last, which ends with the name's end.
    QStringList cut;
    // Starts again from the whole name, dropping the breaks tried above. At a width of 120 the
    // same name becomes "holiday-" and "…s-2024.jpeg".
    qsizetype at = 0;
    for (int line = 0; line < lines - 1 && at < shown.size(); ++line) {
        // At least 1, so that the position moves on even when not one character fits the width.
        const qsizetype head = std::max<qsizetype>(fittingHead(shown.mid(at), metrics, width), 1);
        cut.append(shown.mid(at, head).trimmed());
        at += head;
    }
    // The tail never reaches back before this position, so no character shows in both parts.
    const qsizetype tail = fittingTailStart(shown, at, metrics, width);
    cut.append(ellipsis + shown.mid(tail).trimmed());
    return cut.join(u'\n');
}

std::optional<QString> fileSizeText(const FileItem &item, const QLocale &locale)
{
    const std::optional<platform::ContentType> type = platform::ContentType::withIdentifier(item.contentType);
    if (type && type->conformsTo(QStringLiteral("public.folder")))
        return std::nullopt;
    if (appLibraries::isLibraryName(item.name))
        return std::nullopt;
    // A negative size becomes 0 here, since the cast to quint64 would turn -1 into a huge number.
    const qint64 shown = std::max<qint64>(0, item.shownSize());
    return OrvaneFormat::bytes(quint64(shown), locale);
}

QString defaultDetail(const FileItem &item, const QLocale &locale, const QTimeZone &zone)
{
    const QString folder = platform::itemName(platform::parentPath(item.path));
    const std::optional<QDateTime> date = item.modified ? item.modified : item.created;
    return OrvaneFormat::joined(
        { folder.isEmpty() ? std::nullopt : std::optional(folder),
          date ? std::optional(OrvaneFormat::day(*date, locale, zone)) : std::nullopt });
}

QString sourceSymbol(const QString &source)
{
    // The first needle found anywhere in the lowered source wins, so the order matters and needles
    // must be lower case: "onedrive" stands before "drive", which it contains, and "dropbox"
    // before "x.com", or "dropbox.com" would get the symbol of the latter.
    static const std::pair<const char *, const char *> symbols[] = {
        { "mail", "envelope" },
        { "outlook", "envelope" },
        { "gmail", "envelope" },
        { "slack", "number" },
        { "whatsapp", "message" },
        { "telegram", "paperplane" },
        { "messages", "message" },
        { "teams", "person.2" },
        { "zoom", "video" },
        { "discord", "bubble.left.and.bubble.right" },
        { "github", "chevron.left.forwardslash.chevron.right" },
        { "gitlab", "chevron.left.forwardslash.chevron.right" },
        { "onedrive", "cloud" },
        { "drive", "externaldrive" },
        { "dropbox", "shippingbox" },
        { "icloud", "icloud" },
        { "notion", "doc.richtext" },
        { "figma", "pencil.and.ruler" },
        { "canva", "paintpalette" },
        { "chatgpt", "bubble.left" },
        { "openai", "bubble.left" },
        { "claude", "bubble.left" },
        { "x.com", "at" },
        { "twitter", "at" },
        { "linkedin", "person.crop.square" },
        { "pinterest", "pin" },
        { "youtube", "play.rectangle" },
        { "instagram", "camera" },
        { "apple", "apple.logo" },
        { "bank", "building.columns" },
        { "airbnb", "house" },
        { "booking", "bed.double" },
    };
    const QString lowered = source.toLower();
    for (const auto &[needle, symbol] : symbols)
        if (lowered.contains(QLatin1String(needle)))
            return QLatin1String(symbol);
    return QStringLiteral("globe");
}

QVariantMap fileViewValues(const FileItem &item, const QLocale &locale, const QTimeZone &zone)
{
    const std::optional<QString> size = fileSizeText(item, locale);
    // An unset date and a missing size become empty strings, so their keys are still present. The
    // style comes from automaticThumbnailStyle and is therefore "fill" or "icon" here.
    return {
        { QStringLiteral("path"), item.path },
        { QStringLiteral("url"), item.url() },
        { QStringLiteral("name"), item.name },
        { QStringLiteral("title"), item.shownName() },
        { QStringLiteral("contentType"), item.contentType },
        { QStringLiteral("modified"),
          item.modified ? item.modified->toString(Qt::ISODateWithMs) : QString() },
        { QStringLiteral("kindWord"), OrvaneFormat::shortKind(item.name, item.contentType) },
        { QStringLiteral("sizeText"), size.value_or(QString()) },
        { QStringLiteral("detail"), defaultDetail(item, locale, zone) },
        { QStringLiteral("style"), thumbnailStyleName(automaticThumbnailStyle(item)) },
    };
}

} // namespace orvane::design
