/*
 * Turns typed words and attached files into the text of a request, one file to a line, and keeps
 * the attachment list fit for that. accepted filters what is being added, prompt writes the lines,
 * and hasLineBreak guards both, since a path broken across lines would read as two entries. The
 * methods taking QVariant are thin wrappers that convert their arguments and call the typed
 * methods. Nothing is kept between calls.
 */
#include "OrvaneDesign/Prompt/RequestListing.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "Platform/Paths.h"

#include <QSet>
#include <QTextBoundaryFinder>

namespace orvane::design {

RequestListing::RequestListing(QObject *parent)
    : QObject(parent)
{
}

bool RequestListing::hasLineBreak(const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0085:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            break;
        }
    }
    return false;
}

std::optional<QString> RequestListing::fileLine(const QUrl &file)
{
    const QString path = platform::urlPath(file);
    if (hasLineBreak(path))
        return std::nullopt;
    // The quotes keep white space at either end of the path from being lost or overlooked. The
    // empty test comes first because front() and back() need a character.
    if (!path.isEmpty() && (path.front().isSpace() || path.back().isSpace()))
        return u'"' + path + u'"';
    return path;
}

QString RequestListing::pathLine(const QString &path, const QString &folder)
{
    // The folder itself is listed as nothing, what lies inside it relative to it, anything else whole.
    const QString line = platform::isSameOrInside(path, folder)
        ? platform::pathInside(path, folder).value_or(QString())
        : path;
    // The folder itself leaves here as an empty line, before front() and back() are called on it.
    if (line.isEmpty())
        return line;
    // Unlike fileLine, which gives no line for a path with a line break, this one quotes it.
    const bool quoted = line.front().isSpace() || line.back().isSpace() || hasLineBreak(line);
    return quoted ? u'"' + line + u'"' : line;
}

QString RequestListing::duplicatesSentence(qint64 extraCopies, const QLocale &locale)
{
    // One copy opens with "Delete this"; any other number, zero included, opens with "Delete
    // these".
    return QStringLiteral("Delete ") + (extraCopies == 1 ? QStringLiteral("this") : QStringLiteral("these"))
        + u' '
        + OrvaneFormat::count(extraCopies, QStringLiteral("extra copy"), QStringLiteral("extra copies"),
                              locale)
        + QStringLiteral(" of duplicate files. ") + keepsOneCopy;
}

QString RequestListing::prompt(const QString &text, const QList<QUrl> &files)
{
    const QString trimmed = text.trimmed();
    // Files alone make no request: blank text gives an empty prompt however many are attached, in
    // line with PromptRules::canSend.
    if (trimmed.isEmpty())
        return {};
    QStringList lines { trimmed };
    for (const QUrl &file : files)
        if (const auto line = fileLine(file))
            lines.append(*line);
    return lines.join(u'\n');
}

QList<QUrl> RequestListing::accepted(const QList<QUrl> &adding, const QList<QUrl> &attached)
{
    // Starts with the attached files and grows with each file kept, so a file is dropped whether
    // it repeats an attached one or an earlier one of the same batch. Paths are compared in their
    // lexical form, but the URL kept is the one that came in.
    QSet<QString> seen;
    for (const QUrl &file : attached)
        if (file.isLocalFile())
            seen.insert(platform::lexicalPath(platform::urlPath(file)));
    QList<QUrl> kept;
    for (const QUrl &file : adding) {
        if (!file.isLocalFile())
            continue;
        const QString path = platform::urlPath(file);
        if (path.isEmpty() || hasLineBreak(path) || !platform::itemExists(path))
            continue;
        const QString standard = platform::lexicalPath(path);
        if (seen.contains(standard))
            continue;
        seen.insert(standard);
        kept.append(file);
    }
    return kept;
}

QList<QUrl> RequestListing::without(const QList<QUrl> &files, const QUrl &file)
{
    QList<QUrl> kept = files;
    // Removes every entry equal to the URL. The URLs themselves are compared, not lexical paths as
    // in accepted, so pass the URL as it stands in the list.
    kept.removeAll(file);
    return kept;
}

QString RequestListing::fileName(const QUrl &file)
{
    return platform::itemName(platform::urlPath(file));
}

QList<QUrl> RequestListing::urlsOf(const QVariant &files)
{
    QList<QUrl> urls;
    // canConvert would also accept other types that merely convert, so the exact type is asked for
    // too. Other lists are read element by element below, and an element that cannot convert
    // becomes an empty URL.
    if (files.canConvert<QList<QUrl>>() && files.metaType() == QMetaType::fromType<QList<QUrl>>())
        return files.value<QList<QUrl>>();
    for (const QVariant &file : files.toList())
        urls.append(file.toUrl());
    return urls;
}

namespace {

QVariantList requestListingValues(const QList<QUrl> &urls)
{
    QVariantList values;
    for (const QUrl &url : urls)
        values.append(url);
    return values;
}

} // namespace

QVariantList RequestListing::acceptedFiles(const QVariant &adding, const QVariant &attached)
{
    return requestListingValues(accepted(urlsOf(adding), urlsOf(attached)));
}

QVariantList RequestListing::filesWithout(const QVariant &files, const QVariant &file)
{
    return requestListingValues(without(urlsOf(files), file.toUrl()));
}

QString RequestListing::nameOf(const QVariant &file)
{
    return fileName(file.toUrl());
}

QString RequestListing::pathOf(const QVariant &file)
{
    return platform::urlPath(file.toUrl());
}

QString RequestListing::namesAfter(const QVariant &files, int shown)
{
    return namesFrom(urlsOf(files), shown);
}

QString RequestListing::namesFrom(const QList<QUrl> &files, int from)
{
    QStringList names;
    // A negative start counts as 0, and one at or past the end gives an empty string. With five
    // files and a start of 3, the fourth and fifth names are joined.
    for (qsizetype i = std::max(0, from); i < files.size(); ++i)
        names.append(fileName(files[i]));
    return names.join(QStringLiteral(", "));
}

std::optional<QString> RequestListing::lastCharacter(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Goes by grapheme, so that an emoji or a letter with combining marks, which may take several
    // UTF-16 units, comes back whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.toEnd();
    const qsizetype start = graphemes.toPreviousBoundary();
    return text.mid(start < 0 ? 0 : start);
}

} // namespace orvane::design
