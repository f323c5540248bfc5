/*
 * Decides what a double click does with a file and which words the selection bar shows. `make`
 * first counts the chosen files that lie outside the reach, and that number selects the rest:
 * suggestions or a Trash button when there are none, otherwise a note naming the folders. The
 * prompt for a request depends only on the files still inside. Nothing is kept between calls, so
 * equal arguments in an unchanged environment give the same words.
 */
#include "OrvaneHomeUI/Browser/FileInteractions.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneDesign/Files/PlayableMedia.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneHomeUI/HomeModel/HomeSpace.h"
#include "Platform/ContentTypes.h"
#include "Platform/UserFolders.h"

namespace orvane::homeui {

// The folder test comes first, so a plain folder is entered whatever its content type. Playing
// needs a known audio type that the player also accepts; everything else, an unknown type
// included, is previewed.
FileActivation fileActivation(const FileItem &item, bool canPlay)
{
    if (isPlainFolder(item))
        return FileActivation::browse;
    const auto type = platform::ContentType::withIdentifier(item.contentType);
    const QString identifier = type ? type->identifier() : QStringLiteral("public.data");
    if (canPlay && type && type->conformsTo(QStringLiteral("public.audio"))
        && design::isPlayableMedia(identifier))
        return FileActivation::play;
    return FileActivation::preview;
}

QList<FileItem> filesOutsideReach(const QList<FileItem> &chosen, const std::optional<QStringList> &reach)
{
    QList<FileItem> outside;
    // Without a reach there is no limit, so no file counts as outside.
    if (!reach)
        return outside;
    for (const FileItem &item : chosen)
        if (!isInsideFolders(*reach, item.path))
            outside.append(item);
    return outside;
}

QString reachNames(const std::optional<QStringList> &reach)
{
    // A missing or empty reach is worded as the three usual folders, so the sentence always has
    // names to show.
    if (!reach || reach->isEmpty())
        return nameList(
            { QStringLiteral("Desktop"), QStringLiteral("Documents"), QStringLiteral("Downloads") });
    QStringList names;
    for (const QString &folder : *reach)
        names.append(platform::folderName(folder, folder));
    return nameList(names);
}

QString reachNote(qsizetype outside, qsizetype total, const QString &folders, const QString &appName,
                  const QLocale &locale)
{
    const QString pronoun = outside == 1 ? QStringLiteral("it") : QStringLiteral("them");
    // Covers the case where nothing can be changed. The sentence after it is for a mixed choice: 2
    // of 5 outside takes that one, with "them".
    if (outside == total)
        return appName + QStringLiteral(" can change files only in ") + folders + QStringLiteral(". Show ")
            + pronoun + QStringLiteral(" in the file manager to move ") + pronoun
            + QStringLiteral(" yourself.");
    return design::OrvaneFormat::count(outside, QStringLiteral("of these is"), QStringLiteral("of these are"),
                                       locale)
        + QStringLiteral(" outside ") + folders + QStringLiteral(", so ") + appName
        + QStringLiteral(" leaves ") + pronoun + QStringLiteral(" out.");
}

SelectionBarWords SelectionBarWords::make(const QList<FileItem> &chosen,
                                          const std::optional<QStringList> &reach, bool asksOrvane,
                                          const QString &appName, const QLocale &locale)
{
    SelectionBarWords words;
    const qsizetype count = chosen.size();
    const QString noun = HomeRequests::noun(chosen, count);
    words.countLine = design::OrvaneFormat::count(count, locale) + u' ' + noun;
    words.sizeLine = design::OrvaneFormat::bytes(FileItem::shownTotal(chosen), locale);
    const qsizetype outside = filesOutsideReach(chosen, reach).size();
    // A single file out of reach is enough to drop the suggestions and the Trash button.
    if (outside == 0) {
        if (asksOrvane) {
            words.suggestions = HomeRequests::suggestions(chosen);
        } else {
            // One file gives "Move to Trash"; from two on the number is named, as in "Move 3 to
            // Trash".
            words.trashTitle = count == 1 ? QStringLiteral("Move to Trash")
                                          : QStringLiteral("Move ")
                    + design::OrvaneFormat::count(count, locale) + QStringLiteral(" to Trash");
            words.trashSentence = HomeRequest::deleteFiles(chosen).sentence;
        }
    } else {
        words.note = reachNote(outside, count, reachNames(reach), appName, locale);
    }
    // With 5 chosen and 2 outside, 3 remain and the placeholder speaks of "these 3". With none
    // left, or nothing chosen, there is no prompt.
    const qsizetype inside = count - outside;
    words.showsPrompt = inside > 0 && asksOrvane;
    // The noun agrees with the number the placeholder names ("this image", "these 2 images").
    if (words.showsPrompt)
        words.placeholder = QStringLiteral("Ask Orvane about ")
            + (inside == 1 ? QStringLiteral("this")
                           : QStringLiteral("these ") + design::OrvaneFormat::count(inside, locale))
            + u' ' + (inside == count ? noun : HomeRequests::noun(chosen, inside));
    return words;
}

} // namespace orvane::homeui
