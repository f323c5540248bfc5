/*
 * Works out how a request's attached files are presented: which paths are shown, the words for the
 * rest, each file's thumbnail style, name and arrival time. It keeps no state, and the overloads
 * without a locale use the default one.
 */
#include "OrvaneMachineUI/Runs/RequestFiles.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "Platform/ContentTypes.h"

#include <algorithm>

namespace orvane::machineui {

using design::OrvaneFormat;

RequestFiles::RequestFiles(QObject *parent)
    : QObject(parent)
{
}

QStringList RequestFiles::shown(const QStringList &paths)
{
    // A shorter list comes back whole, since mid stops at the end.
    return paths.mid(0, shownLimit);
}

QString RequestFiles::more(const QStringList &paths, const QLocale &locale)
{
    if (paths.size() <= shownLimit)
        return {};
    // Eleven paths with eight shown give "and 3 more".
    return QStringLiteral("and ") + OrvaneFormat::count(paths.size() - shownLimit, locale)
        + QStringLiteral(" more");
}

QString RequestFiles::more(const QStringList &paths)
{
    return more(paths, QLocale());
}

QString RequestFiles::label(const QStringList &paths, const QLocale &locale)
{
    return OrvaneFormat::count(paths.size(), QStringLiteral("file"), QStringLiteral("files"), locale);
}

QString RequestFiles::label(const QStringList &paths)
{
    return label(paths, QLocale());
}

bool RequestFiles::showsContent(const QString &path)
{
    // Pictures, movies and documents (PDF, text, office documents) show what they hold.
    const platform::ContentType type = platform::ContentType::forPath(path);
    // Broad types on purpose: conformance lets a PNG match through public.image, so single formats
    // need no entry.
    const char *showing[]
        = { "public.image", "public.movie", "com.adobe.pdf", "public.text", "public.composite-content" };
    return std::any_of(std::begin(showing), std::end(showing), [&](const char *identifier) {
        return type.conformsTo(QString::fromLatin1(identifier));
    });
}

QString RequestFiles::thumbnailStyle(const QString &path)
{
    return showsContent(path) ? QStringLiteral("fill") : QStringLiteral("icon");
}

int RequestFiles::arrivalDelay(int position)
{
    // Position 3 waits 135 ms, position 8 and later 360 ms, and a negative one not at all.
    return 45 * std::clamp(position, 0, 8);
}

QString RequestFiles::name(const QString &path)
{
    QString trimmed = path;
    // A folder path may end in slashes, which would leave an empty last section: "/a/Docs/" gives
    // "Docs". The size check keeps a lone slash.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return trimmed.section(u'/', -1);
}

} // namespace orvane::machineui
