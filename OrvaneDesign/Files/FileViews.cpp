#include "OrvaneDesign/Files/FileViews.h"

#include "OrvaneDesign/Files/FileThumbnailStyle.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/Paths.h"

#include <algorithm>
#include <iterator>

namespace orvane::design {

std::optional<QString> fileSizeText(const FileItem &item, const QLocale &locale)
{
    const std::optional<platform::ContentType> type = platform::ContentType::withIdentifier(item.contentType);
    if (type && type->conformsTo(QStringLiteral("public.folder")))
        return std::nullopt;
    if (appLibraries::isLibraryName(item.name))
        return std::nullopt;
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
