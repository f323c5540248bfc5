/*
 * Builds the requests the home window sends and the words that go with a set of chosen files. Each
 * factory gives its HomeRequest a fresh id, so two requests with the same words and files still
 * compare as different. The suggestions borrow their deletion sentence from the factory that makes
 * the real request, so the words offered and the words sent stay alike. Which words come out
 * depends on the number, kinds and content types of the files passed in.
 */
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"

#include "OrvaneDesign/Prompt/RequestListing.h"
#include "Platform/ContentTypes.h"

#include <QSet>

namespace orvane::homeui {

namespace {

const QString deleteIt = QStringLiteral("Delete it");
const QString deleteThem = QStringLiteral("Delete them");

QString pronoun(qsizetype count)
{
    return count == 1 ? QStringLiteral("it") : QStringLiteral("them");
}

// The distinct kinds of the files, those without one left out.
QSet<LibraryKind> kindsOf(const QList<FileItem> &files)
{
    // Can be empty even when there are files. The callers compare it with a set of one kind, which
    // an empty set never equals.
    QSet<LibraryKind> kinds;
    for (const FileItem &file : files) {
        if (file.kind)
            kinds.insert(*file.kind);
    }
    return kinds;
}

} // namespace

HomeRequest HomeRequest::asked(const QString &sentence, const QList<FileItem> &files,
                               HomeRequestKind::Kind kind)
{
    // Filled by position: the two empty braces are `keep` and `duplicates`, so a change in the
    // order of the struct's fields must be followed here and in the other factories.
    return HomeRequest { QUuid::createUuid(), sentence.trimmed(), files, {}, {}, kind };
}

HomeRequest HomeRequest::deleteFiles(const QList<FileItem> &files)
{
    // An empty list is accepted and reads "Delete them", but isDeletion is then false for the
    // request.
    return HomeRequest {
        QUuid::createUuid(),         files.size() == 1 ? deleteIt : deleteThem, files, {}, {},
        HomeRequestKind::DeleteFiles
    };
}

HomeRequest HomeRequest::freeSpace(bool cleaningEnabled)
{
    return HomeRequest { QUuid::createUuid(),
                         cleaningEnabled ? HomeRequests::freeSpaceSafely : HomeRequests::showWhatCouldBeFreed,
                         {},
                         {},
                         {},
                         HomeRequestKind::FreeSpace };
}

HomeRequest HomeRequest::deleteDuplicates(const QList<FileItem> &extras, const QList<FileItem> &keep,
                                          const QList<DuplicateGroup> &groups, const QLocale &locale)
{
    // The extra copies go into `files`, the list that deletion works on and text() prints; the
    // copies that stay travel only in `keep`.
    return HomeRequest { QUuid::createUuid(),
                         design::RequestListing::duplicatesSentence(extras.size(), locale),
                         extras,
                         keep,
                         groups,
                         HomeRequestKind::DeleteDuplicates };
}

bool HomeRequest::isDeletion() const
{
    return !files.isEmpty()
        && (kind == HomeRequestKind::DeleteFiles || kind == HomeRequestKind::DeleteDuplicates);
}

bool HomeRequest::isPlainDeletion() const
{
    return !files.isEmpty() && kind == HomeRequestKind::DeleteFiles;
}

QString HomeRequest::text(const QString &folder) const
{
    QString text = sentence;
    // The line break comes before each path, so there is none at the end: two files give the
    // sentence and two lines below it, no files the sentence alone.
    for (const FileItem &file : files)
        text += u'\n' + design::RequestListing::pathLine(file.path, folder);
    return text;
}

size_t qHash(const HomeRequest &request, size_t seed)
{
    // Takes in the same fields as the defaulted ==. A field added to the struct belongs here too,
    // or requests that differ only in it will share a hash.
    return hashFields(seed, request.id, request.sentence, request.files, request.keep, request.duplicates,
                      int(request.kind));
}

namespace HomeRequests {

QList<Suggestion> suggestions(const QList<FileItem> &files)
{
    if (files.isEmpty())
        return {};
    const QString it = pronoun(files.size());
    // The request is built just for its sentence; its id and files are dropped.
    const Suggestion deletion { HomeRequestKind::DeleteFiles, HomeRequest::deleteFiles(files).sentence };
    const QSet<LibraryKind> kinds = kindsOf(files);
    // Returns before the other offers are made, so even several applications get no offer to move
    // them into a new folder.
    if (kinds == QSet<LibraryKind> { LibraryKind::apps })
        return { deletion };
    QList<Suggestion> offered;
    const auto ask = [&offered](const QString &sentence) {
        offered.append({ HomeRequestKind::Ask, sentence });
    };
    // A screenshot counts as a picture whatever its kind, even with none.
    const bool pictures = std::all_of(files.cbegin(), files.cend(), [](const FileItem &file) {
        return file.isScreenshot || file.kind == LibraryKind::images;
    });
    // At most one of these two is offered, pictures first. Three documents get "Summarize them",
    // "Move them into a new folder" and "Delete them", in that order.
    if (pictures)
        ask(QStringLiteral("Rename ") + it + QStringLiteral(" by what is in ") + it);
    else if (kinds == QSet<LibraryKind> { LibraryKind::documents })
        ask(QStringLiteral("Summarize ") + it);
    if (files.size() >= 2)
        ask(QStringLiteral("Move them into a new folder"));
    offered.append(deletion);
    return offered;
}

QString noun(const QList<FileItem> &files, std::optional<qint64> count)
{
    // A given count replaces only the number; the word still comes from the files. One song with a
    // count of 5 gives "songs".
    const bool one = count.value_or(files.size()) == 1;
    const auto word = [one](const char *singular, const char *plural) {
        return QString::fromLatin1(one ? singular : plural);
    };
    // Has to come first: all_of holds for an empty list, which would otherwise be called
    // screenshots, and files.first() below needs a file.
    if (files.isEmpty())
        return word("file", "files");
    // From here the narrower words are tried before the wider ones, since a screenshot may also be
    // of the images kind.
    if (std::all_of(files.cbegin(), files.cend(), [](const FileItem &file) { return file.isScreenshot; }))
        return word("screenshot", "screenshots");
    // A disk image is one of the library's archives, but a person knows it by its own kind, as the file
    // manager names it (an ".iso" as much as a ".dmg").
    if (std::all_of(files.cbegin(), files.cend(), [](const FileItem &file) {
            const auto type = platform::ContentType::withIdentifier(file.contentType);
            return type && type->conformsTo(QStringLiteral("public.disk-image"));
        }))
        return word("disk image", "disk images");
    const std::optional<LibraryKind> first = files.first().kind;
    // Compares optionals, so one file without a kind is enough to make this false.
    const bool shared = first && std::all_of(files.cbegin(), files.cend(), [&first](const FileItem &file) {
                            return file.kind == first;
                        });
    if (shared) {
        // Without a default, a kind that has no case here falls through to the folder test and
        // then to "file".
        switch (*first) {
        case LibraryKind::images:
            return word("image", "images");
        case LibraryKind::videos:
            return word("video", "videos");
        case LibraryKind::music:
            return word("song", "songs");
        case LibraryKind::documents:
            return word("document", "documents");
        case LibraryKind::archives:
            return word("archive", "archives");
        case LibraryKind::apps:
            return word("app", "apps");
        }
    }
    if (std::all_of(files.cbegin(), files.cend(), isPlainFolder))
        return word("folder", "folders");
    return word("file", "files");
}

} // namespace HomeRequests

bool isPlainFolder(const FileItem &item)
{
    // An item without a content type is never a folder here, and no lookup is made for it.
    if (item.contentType.isEmpty())
        return false;
    const auto type = platform::ContentType::withIdentifier(item.contentType);
    return type && type->conformsTo(QStringLiteral("public.folder"))
        && !type->conformsTo(QStringLiteral("com.apple.package"));
}

} // namespace orvane::homeui
